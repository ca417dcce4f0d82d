/*
 * Turns hand-filled inputs and outputs into transaction bytes, the txid and the hashes that
 * signatures commit to. Fill in the inputs and outputs before asking for a signature hash, since a
 * later change to them can make the signature invalid; then put the signature into the input's
 * witness or scriptSig. Neither hash reads signatures already in place, so inputs can be signed in
 * any order.
 */
#include "chains/TestTransaction.h"

#include "chains/TestKey.h"

#include <algorithm>
#include <stdexcept>

namespace velkor::test {

namespace {

void PutLe(QByteArray& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

// Values below 253 take one byte, so 252 is fc; 253 becomes fd fd 00 and 65536 becomes fe 00 00 01
// 00.
void PutVarInt(QByteArray& out, uint64_t n) {
    if (n < 0xfd) {
        PutLe(out, n, 1);
    } else if (n <= 0xffff) {
        out.append(static_cast<char>(0xfd));
        PutLe(out, n, 2);
    } else {
        out.append(static_cast<char>(0xfe));
        PutLe(out, n, 4);
    }
}

void PutBytes(QByteArray& out, const QByteArray& b) {
    PutVarInt(out, static_cast<uint64_t>(b.size()));
    out.append(b);
}

QByteArray Reversed(QByteArray b) {
    std::reverse(b.begin(), b.end());
    return b;
}

}  // namespace

QByteArray PushData(const QByteArray& data) {
    QByteArray out;
    // Up to 75 bytes the length is itself the opcode. 80 bytes get 4c 50 and 300 bytes get 4d 2c
    // 01.
    if (data.size() < 0x4c) {
        out.append(static_cast<char>(data.size()));
    } else if (data.size() <= 0xff) {
        out.append(static_cast<char>(0x4c));
        out.append(static_cast<char>(data.size()));
    } else {
        out.append(static_cast<char>(0x4d));
        PutLe(out, static_cast<uint64_t>(data.size()), 2);
    }
    return out + data;
}

QByteArray P2wshScript(const QByteArray& witnessScript) {
    return QByteArray::fromHex("0020") + Sha256(witnessScript);
}

void TestTransaction::AddInput(const QString& txid, uint32_t vout, uint32_t sequence) {
    const QByteArray id = QByteArray::fromHex(txid.toLatin1());
    // fromHex skips characters that are not hex digits, so a mistyped id can show up here as a
    // wrong length.
    if (id.size() != 32) {
        throw std::runtime_error("a transaction id has 32 bytes");
    }
    inputs.append(Input{Reversed(id), vout, sequence, {}, {}});
}

void TestTransaction::AddOutput(int64_t value, const QByteArray& script) {
    outputs.append(Output{value, script});
}

QByteArray TestTransaction::Serialize(bool withWitness) const {
    // Marker and flag go in only when some input has a witness; with none, the plain form is the
    // valid one.
    const bool segwit = withWitness && std::any_of(inputs.begin(), inputs.end(),
                                                   [](const Input& in) { return !in.witness.isEmpty(); });
    QByteArray out;
    PutLe(out, static_cast<uint32_t>(version), 4);
    if (segwit) {
        out.append('\0');
        out.append('\1');
    }
    PutVarInt(out, static_cast<uint64_t>(inputs.size()));
    for (const Input& in : inputs) {
        out.append(in.prevTxid);
        PutLe(out, in.vout, 4);
        PutBytes(out, in.scriptSig);
        PutLe(out, in.sequence, 4);
    }
    PutVarInt(out, static_cast<uint64_t>(outputs.size()));
    for (const Output& o : outputs) {
        PutLe(out, static_cast<uint64_t>(o.value), 8);
        PutBytes(out, o.script);
    }
    if (segwit) {
        for (const Input& in : inputs) {
            // An input without a witness still writes a zero count, because stacks are matched to
            // inputs by position.
            PutVarInt(out, static_cast<uint64_t>(in.witness.size()));
            for (const QByteArray& item : in.witness) {
                PutBytes(out, item);
            }
        }
    }
    PutLe(out, lockTime, 4);
    return out;
}

QString TestTransaction::Hex() const {
    return QString::fromLatin1(Serialize().toHex());
}

QString TestTransaction::Txid() const {
    // Hashing without the witness keeps the id the same before and after a witness is filled in.
    return QString::fromLatin1(Reversed(DoubleSha256(Serialize(false))).toHex());
}

QByteArray TestTransaction::WitnessSighash(int input, const QByteArray& scriptCode, int64_t value,
                                           uint8_t sighashType, uint32_t lastField) const {
    // The low five bits choose the outputs: 2 none, 3 the one at the input's index, others all.
    // 0x41 gives 1, so it covers all outputs.
    const uint8_t base = sighashType & 0x1f;
    const bool anyoneCanPay = (sighashType & 0x80) != 0;
    const QByteArray zero(32, '\0');
    QByteArray prevouts, sequences, outs;
    for (const Input& in : inputs) {
        prevouts.append(in.prevTxid);
        PutLe(prevouts, in.vout, 4);
        PutLe(sequences, in.sequence, 4);
    }
    for (const Output& o : outputs) {
        PutLe(outs, static_cast<uint64_t>(o.value), 8);
        PutBytes(outs, o.script);
    }
    // Stays zero for type 2, and for type 3 when no output has the input's index.
    QByteArray hashOutputs = zero;
    if (base != 2 && base != 3) {
        hashOutputs = DoubleSha256(outs);
    } else if (base == 3 && input < outputs.size()) {
        QByteArray one;
        PutLe(one, static_cast<uint64_t>(outputs[input].value), 8);
        PutBytes(one, outputs[input].script);
        hashOutputs = DoubleSha256(one);
    }
    const Input& in = inputs.at(input);
    QByteArray pre;
    PutLe(pre, static_cast<uint32_t>(version), 4);
    pre.append(anyoneCanPay ? zero : DoubleSha256(prevouts));
    pre.append(anyoneCanPay || base == 2 || base == 3 ? zero : DoubleSha256(sequences));
    pre.append(in.prevTxid);
    PutLe(pre, in.vout, 4);
    PutBytes(pre, scriptCode);
    PutLe(pre, static_cast<uint64_t>(value), 8);
    PutLe(pre, in.sequence, 4);
    pre.append(hashOutputs);
    PutLe(pre, lockTime, 4);
    // Passed separately from sighashType, so 0x5D41 ends the preimage as 41 5d 00 00 while 0x41
    // still picks what is covered.
    PutLe(pre, lastField, 4);
    return DoubleSha256(pre);
}

QByteArray TestTransaction::LegacySighash(int input, const QByteArray& scriptCode) const {
    TestTransaction copy = *this;
    for (int i = 0; i < copy.inputs.size(); ++i) {
        copy.inputs[i].witness.clear();
        // The script code stands in the signed input's scriptSig and the others are blank, which
        // ties the hash to that one input.
        copy.inputs[i].scriptSig = i == input ? scriptCode : QByteArray();
    }
    QByteArray pre = copy.Serialize(false);
    PutLe(pre, 1, 4);  // SIGHASH_ALL
    return DoubleSha256(pre);
}

}  // namespace velkor::test
