#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace velkor::test {

// A Bitcoin-format transaction built by hand in tests, with the two signature hashes the
// BTC-like chains use. Independent of the product's own builder, so that tests can check the
// chains and, later, the product against it.
class TestTransaction {
public:
    struct Input {
        QByteArray prevTxid;  // internal byte order (reversed display order)
        uint32_t vout = 0;
        uint32_t sequence = 0xffffffff;
        QByteArray scriptSig;
        QList<QByteArray> witness;
    };
    struct Output {
        int64_t value = 0;
        QByteArray script;
    };

    int32_t version = 2;
    uint32_t lockTime = 0;
    QList<Input> inputs;
    QList<Output> outputs;

    // Adds an input spending txid (display order hex) : vout.
    void AddInput(const QString& txid, uint32_t vout, uint32_t sequence = 0xffffffff);
    void AddOutput(int64_t value, const QByteArray& script);

    QByteArray Serialize(bool withWitness = true) const;
    QString Hex() const;
    QString Txid() const;  // display order

    // Witness version 0 signature hash (BIP-143). lastField is the preimage's final four bytes:
    // the sighash type on Bitcoin, a fork's own value on a fork.
    QByteArray WitnessSighash(int input, const QByteArray& scriptCode, int64_t value, uint8_t sighashType,
                              uint32_t lastField) const;
    // Legacy signature hash (SIGHASH_ALL only) over scriptCode.
    QByteArray LegacySighash(int input, const QByteArray& scriptCode) const;
};

// Bitcoin script helpers.
QByteArray PushData(const QByteArray& data);
QByteArray P2wshScript(const QByteArray& witnessScript);

}  // namespace velkor::test
