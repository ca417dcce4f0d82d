#pragma once

// The trust a user configured for one server whose certificate no system CA signs: extra CA files
// added to the TLS configuration, and SHA-256 fingerprints of certificates accepted as they are.
// Nothing else lets a certificate error pass.

#include <QSslCertificate>
#include <QSslConfiguration>

#include <string>
#include <vector>

namespace velkor::core::network {

// The default configuration restricted to TLS 1.2 or later, with the certificates of the PEM
// files added as CAs; a file without a certificate is reported through `missing`.
QSslConfiguration TlsConfigurationWithCaFiles(const std::vector<std::string>& caFiles,
                                              std::vector<std::string>* missing = nullptr);

// Whether the certificate's SHA-256 equals one of the fingerprints (hex, any case, colons
// allowed). False for a null certificate.
bool IsPinnedCertificate(const QSslCertificate& certificate, const std::vector<std::string>& fingerprints);

}  // namespace velkor::core::network
