/*
 * Builds a TLS configuration from extra CA files and checks a certificate against pinned SHA-256
 * fingerprints; the two functions share no state.
 */
#include "core/network/TlsTrust.h"

#include <QCryptographicHash>

#include <algorithm>

namespace velkor::core::network {

QSslConfiguration TlsConfigurationWithCaFiles(const std::vector<std::string>& caFiles,
                                              std::vector<std::string>* missing) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    for (const auto& file : caFiles) {
        const auto certificates = QSslCertificate::fromPath(QString::fromStdString(file), QSsl::Pem);
        if (certificates.isEmpty() && missing != nullptr) {
            missing->push_back(file);
        }
        // Appended to the CAs the configuration already holds, so those keep working; an empty
        // list adds nothing.
        tls.addCaCertificates(certificates);
    }
    return tls;
}

bool IsPinnedCertificate(const QSslCertificate& certificate, const std::vector<std::string>& fingerprints) {
    if (certificate.isNull()) {
        return false;
    }
    const QByteArray digest = certificate.digest(QCryptographicHash::Sha256).toHex();
    return std::any_of(fingerprints.begin(), fingerprints.end(), [&](const std::string& print) {
        QByteArray hex = QByteArray::fromStdString(print).toLower();
        // toHex gives lower-case digits without separators, so each print is brought to that form
        // before comparing: "AB:CD" becomes "abcd".
        hex.replace(':', QByteArray());
        return hex == digest;
    });
}

}  // namespace velkor::core::network
