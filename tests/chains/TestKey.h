#pragma once

#include <QByteArray>

#include <utility>

namespace velkor::test {

// A secp256k1 key for test transactions. Test keys are not secrets: they are made per test
// and only ever hold regtest coins.
class TestKey {
public:
    static TestKey Random();
    // Takes a 32-byte secret; throws std::runtime_error when it is not a valid key.
    explicit TestKey(const QByteArray& secret);

    QByteArray Secret() const { return secret_; }
    QByteArray PublicKey() const;  // 33 bytes, compressed
    QByteArray PublicKeyUncompressed() const;  // 65 bytes
    QByteArray PubKeyHash() const;  // HASH160 of the compressed key
    QByteArray P2wpkhScript() const;  // 0 <20-byte hash>
    QByteArray P2pkhScript() const;  // DUP HASH160 <hash> EQUALVERIFY CHECKSIG

    // DER signature (low S) of a 32-byte digest, without a sighash byte.
    QByteArray SignDer(const QByteArray& digest) const;
    // 64-byte r||s and the recovery id of a 32-byte digest.
    std::pair<QByteArray, int> SignRecoverable(const QByteArray& digest) const;

private:
    QByteArray secret_;
};

QByteArray Sha256(const QByteArray& data);
QByteArray DoubleSha256(const QByteArray& data);
QByteArray Hash160(const QByteArray& data);

}  // namespace velkor::test
