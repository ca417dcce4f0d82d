/*
 * Builds a small certificate chain in memory with OpenSSL and hands it over as Qt objects. Make
 * creates a P-256 key and a self-signed authority, then a second key and a server certificate
 * signed with the authority's key, so the authority has to exist first. PEM text is the bridge
 * between the two libraries: ToPem writes the OpenSSL objects and Qt parses the result. Failures
 * that Require checks end in a std::runtime_error, while the two Write methods report theirs by
 * returning false.
 */
#include "common/TestCertificates.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace velkor::test {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

void Require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificates: ") + what);
    }
}

KeyPtr MakeKey() {
    KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Require(key != nullptr, "key");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context names the issuer and subject certificates that some values are worked out from:
    // "hash" is computed from the subject's public key, so the key must be in `cert` before that
    // extension is added.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Require(extension != nullptr, "extension");
    // X509_add_ext stores a copy (-1 appends it), so the extension made here still has to be
    // freed.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

CertPtr MakeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey) {
    CertPtr cert(X509_new(), X509_free);
    Require(cert != nullptr, "certificate");
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // The validity starts an hour in the past, so a slightly slow clock on the checking side does
    // not reject the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                               -1, 0);
    // Without an issuer the certificate names itself as issuer and is signed with its own key
    // below.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (issuer == nullptr) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert.get(), signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    }
    AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    // Signed last, because the signature covers every field and extension set above. X509_sign
    // returns the signature's size, or zero on failure.
    Require(X509_sign(cert.get(), issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return cert;
}

QByteArray ToPem(X509* cert) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The BIO owns the memory behind `data`; QByteArray copies it before the BIO is freed on
    // return.
    return QByteArray(data, int(size));
}

QByteArray ToPem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, int(size));
}

}  // namespace

TestCertificates TestCertificates::Make() {
    const KeyPtr caKey = MakeKey();
    const CertPtr ca = MakeCertificate(caKey.get(), "velkor test authority", 1, nullptr, nullptr);
    const KeyPtr serverKey = MakeKey();
    const CertPtr server = MakeCertificate(serverKey.get(), "localhost", 2, ca.get(), caKey.get());
    TestCertificates made;
    made.ca = QSslCertificate(ToPem(ca.get()), QSsl::Pem);
    made.server = QSslCertificate(ToPem(server.get()), QSsl::Pem);
    made.server_key = QSslKey(ToPem(serverKey.get()), QSsl::Ec, QSsl::Pem);
    // Qt answers PEM it cannot parse with a null object, not an exception, so a failed conversion
    // would otherwise surface only later, in a TLS handshake.
    Require(!made.ca.isNull() && !made.server.isNull() && !made.server_key.isNull(), "conversion");
    return made;
}

bool TestCertificates::WriteCaFile(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ca.toPem()) == ca.toPem().size();
}

bool TestCertificates::WriteServerFiles(const QString& certificatePath, const QString& keyPath) const {
    QFile certificate(certificatePath);
    const QByteArray certificatePem = server.toPem();
    if (!certificate.open(QIODevice::WriteOnly) || certificate.write(certificatePem) != certificatePem.size()) {
        return false;
    }
    QFile key(keyPath);
    const QByteArray keyPem = server_key.toPem();
    // NewOnly makes the open fail when the file already exists, so the owner-only permissions hold
    // from the file's creation. A second call with the same key path therefore returns false,
    // after the certificate file has been written again.
    return key.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           key.write(keyPem) == keyPem.size();
}

}  // namespace velkor::test
