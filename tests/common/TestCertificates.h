#pragma once

// A certificate authority made at run time for tests that talk TLS to a local server: the
// server's certificate is issued by it for 127.0.0.1 and localhost, and the client side trusts
// the authority through its configuration, never by turning verification off.

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace velkor::test {

struct TestCertificates {
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey server_key;

    // A fresh authority (valid for a day) and a server certificate issued by it.
    static TestCertificates Make();

    // The authority written as a PEM file at `path`; false when it cannot be written.
    bool WriteCaFile(const QString& path) const;
    // The server's certificate and key as PEM files, for a server program that reads them; the
    // key file is readable by its owner only. False when either cannot be written.
    bool WriteServerFiles(const QString& certificatePath, const QString& keyPath) const;
};

}  // namespace velkor::test
