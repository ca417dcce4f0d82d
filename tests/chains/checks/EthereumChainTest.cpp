/*
 * Encodes and signs Ethereum transactions by hand and checks how the chain's node handles them.
 * The RLP helpers feed SignLegacy, which hashes the unsigned fields, signs the hash and encodes
 * the final list; the fixture's Send takes nonce and gas price from the node and submits the
 * result. One test follows a plain transfer to its receipt, the new balance and the end of the
 * node process. The other deploys a tiny contract and looks for its inner call in the trace.
 */
#include "chains/ChainProcess.h"
#include "chains/EthereumChain.h"
#include "chains/TestKey.h"

#include "core/private/crypto/Crypto.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace velkor::test {
namespace {

QByteArray Keccak(const QByteArray& data) {
    const auto d = core::crypto::Keccak256(data.constData(), static_cast<size_t>(data.size()));
    return QByteArray(reinterpret_cast<const char*>(d.data()), 32);
}

// The header before an RLP payload; offset is 0x80 for strings and 0xc0 for lists. Up to 55 bytes
// the length fits in the header byte; above that the byte tells how many big-endian length bytes
// follow. A list body of 110 bytes gets f8 6e, as 0xc0 + 55 + 1 is 0xf8.
QByteArray RlpLength(qsizetype length, uint8_t offset) {
    if (length < 56) {
        return QByteArray(1, static_cast<char>(offset + length));
    }
    QByteArray len;
    for (qsizetype n = length; n > 0; n >>= 8) {
        len.prepend(static_cast<char>(n & 0xff));
    }
    return QByteArray(1, static_cast<char>(offset + 55 + len.size())) + len;
}

QByteArray RlpBytes(const QByteArray& b) {
    // A single byte below 0x80 is its own encoding; a header on it would make the RLP
    // non-canonical.
    if (b.size() == 1 && static_cast<uint8_t>(b[0]) < 0x80) {
        return b;
    }
    return RlpLength(b.size(), 0x80) + b;
}

// Integers go in big-endian without leading zeros: 21000 becomes 82 52 08, and zero leaves b
// empty, which encodes as 80.
QByteArray RlpNumber(quint64 n) {
    QByteArray b;
    for (; n > 0; n >>= 8) {
        b.prepend(static_cast<char>(n & 0xff));
    }
    return RlpBytes(b);
}

QByteArray RlpList(const QList<QByteArray>& items) {
    QByteArray body;
    for (const QByteArray& i : items) {
        body += i;
    }
    return RlpLength(body.size(), 0xc0) + body;
}

// A JSON-RPC quantity; 128 bits hold the pre-funded balances of 1000 ETH.
unsigned __int128 Quantity(const QJsonValue& v) {
    unsigned __int128 n = 0;
    for (const QChar c : v.toString().mid(2)) {
        n = n * 16 + static_cast<unsigned>(QString(c).toUInt(nullptr, 16));
    }
    return n;
}

QString Hex(const QByteArray& b) {
    return "0x" + QString::fromLatin1(b.toHex());
}

// A legacy transaction signed with the chain id of EIP-155.
QString SignLegacy(const TestKey& key, quint64 chainId, quint64 nonce, quint64 gasPrice, quint64 gas,
                   const QByteArray& to, quint64 value, const QByteArray& data) {
    const QList<QByteArray> fields{RlpNumber(nonce), RlpNumber(gasPrice), RlpNumber(gas), RlpBytes(to),
                                   RlpNumber(value), RlpBytes(data)};
    // EIP-155 signs nine items, the six fields plus chain id, 0 and 0, which binds the signature
    // to one chain.
    const auto [sig, recid] = key.SignRecoverable(Keccak(RlpList(fields + QList<QByteArray>{
                                                                   RlpNumber(chainId), RlpNumber(0), RlpNumber(0)})));
    // r and s are RLP integers too, so a leading zero byte in either half of the signature has to
    // go.
    auto trimmed = [](QByteArray b) {
        while (!b.isEmpty() && b[0] == '\0') {
            b.remove(0, 1);
        }
        return RlpBytes(b);
    };
    // v carries both chain id and recovery id: for chain 11155111 and recid 0 it is 22310257.
    return Hex(RlpList(fields + QList<QByteArray>{RlpNumber(chainId * 2 + 35 + static_cast<quint64>(recid)),
                                                  trimmed(sig.left(32)), trimmed(sig.mid(32))}));
}

class EthereumChainTest : public ::testing::Test {
protected:
    EthereumChain chain;

    // The nonce is read for account 0, so key must be that account's. The pending count also
    // covers transactions not mined yet. An empty `to` creates a contract.
    QString Send(const TestKey& key, const QByteArray& to, quint64 value, const QByteArray& data, quint64 gas) {
        const QString from = chain.Accounts().at(0).address;
        const auto nonce = static_cast<quint64>(Quantity(chain.Call("eth_getTransactionCount", {from, "pending"})));
        const auto gasPrice = static_cast<quint64>(Quantity(chain.Call("eth_gasPrice"))) * 2;
        return chain.Call("eth_sendRawTransaction", {SignLegacy(key, chain.ChainId(), nonce, gasPrice, gas, to, value, data)})
            .toString();
    }
};

TEST_F(EthereumChainTest, LegacyEip155TransferIsMinedWithTheProjectChainIdAndNothingOutlivesStop) {
    ASSERT_TRUE(Quantity(chain.Call("eth_chainId")) == 11155111u);
    const auto accounts = chain.Accounts();
    ASSERT_EQ(accounts.size(), 4);
    const TestKey key(accounts[0].secret);
    // An address is the last 20 bytes of the Keccak hash of the 64-byte public key, taken without
    // its format prefix.
    EXPECT_EQ(Hex(Keccak(key.PublicKeyUncompressed().mid(1)).mid(12)), accounts[0].address);

    const QByteArray to = QByteArray::fromHex(accounts[1].address.mid(2).toLatin1());
    const auto before = Quantity(chain.Call("eth_getBalance", {accounts[1].address, "latest"}));
    EXPECT_TRUE(before > 0u);
    const quint64 value = 1000000000000000ull;

    // The same transfer signed for another chain id is refused.
    EXPECT_THROW(chain.Call("eth_sendRawTransaction", {SignLegacy(key, 1337, 0, 2000000000, 21000, to, value, {})}),
                 std::runtime_error);

    const QString hash = Send(key, to, value, {}, 21000);

    const QJsonObject receipt = chain.WaitForReceipt(hash);
    EXPECT_EQ(receipt.value("status").toString(), "0x1");
    // The sender pays the gas, so the recipient gains exactly the value.
    EXPECT_TRUE(Quantity(chain.Call("eth_getBalance", {accounts[1].address, "latest"})) == before + value);
    const QJsonObject tx = chain.Call("eth_getTransactionByHash", {hash}).toObject();
    EXPECT_EQ(tx.value("type").toString(), "0x0");
    EXPECT_TRUE(Quantity(tx.value("chainId")) == 11155111u);

    // The pid has to be read while the node still runs, to look for it after Stop.
    const qint64 node = chain.Process().NodePid();
    ASSERT_TRUE(ProcessAlive(node));
    EXPECT_TRUE(chain.Stop());
    EXPECT_FALSE(ProcessAlive(node));
}

TEST_F(EthereumChainTest, CallTracerShowsTheInternalCall) {
    const TestKey key(chain.Accounts().at(0).secret);
    const QByteArray target = QByteArray::fromHex(chain.Accounts().at(2).address.mid(2).toLatin1());
    // Runtime code: CALL(gas, target, 0, 0, 0, 0, 0); STOP. The init code copies it out and returns it.
    const QByteArray runtime = QByteArray::fromHex("6000600060006000600073") + target +
                               QByteArray::fromHex("5af100");
    // The init code below has this length written into it as 0x22.
    ASSERT_EQ(runtime.size(), 34);
    // The init code is 11 bytes long, so it copies 0x22 bytes from offset 0x0b to memory 0 and
    // returns them as the contract's code.
    const QByteArray init = QByteArray::fromHex("602280600b6000396000f3") + runtime;
    const QJsonObject created = chain.WaitForReceipt(Send(key, {}, 0, init, 200000));
    ASSERT_EQ(created.value("status").toString(), "0x1");
    const QString contract = created.value("contractAddress").toString();
    ASSERT_FALSE(contract.isEmpty());

    const QString call = Send(key, QByteArray::fromHex(contract.mid(2).toLatin1()), 0, {}, 100000);
    ASSERT_EQ(chain.WaitForReceipt(call).value("status").toString(), "0x1");
    const QJsonObject trace =
        chain.Call("debug_traceTransaction", {call, QJsonObject{{"tracer", "callTracer"}}}).toObject();
    EXPECT_EQ(trace.value("to").toString(), contract);
    const QJsonArray calls = trace.value("calls").toArray();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].toObject().value("type").toString(), "CALL");
    EXPECT_EQ(calls[0].toObject().value("to").toString(), Hex(target));
}

}  // namespace
}  // namespace velkor::test
