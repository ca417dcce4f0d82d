// The witness scripts of the BTC-like side of a Monero/BTC-like swap: their bytes, and what btcd in
// regtest lets each branch do. On the chain the relative locks count blocks, which the test can
// mine, instead of the swap's 512-second units: the scripts and the node's checks are the same
// for both kinds.

#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "chains/TestKey.h"
#include "chains/TestTransaction.h"
#include "protocol/bitcoin/SwapLockScripts.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velkor::test {
namespace {

using velkor::protocol::bitcoin::SwapLockScripts;
using Bytes = SwapLockScripts::Bytes;

Bytes ToBytes(const QByteArray& data) {
    return Bytes(data.begin(), data.end());
}

QByteArray ToQBytes(const Bytes& data) {
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

// 42 units of 512 seconds; two blocks.
constexpr uint32_t kLock42 = 0x0040002A;
constexpr uint32_t kLockTwoBlocks = 2;

struct Parties {
    TestKey aliceRedeem = TestKey::Random();
    TestKey bobRedeem = TestKey::Random();
    TestKey aliceRefund = TestKey::Random();
    TestKey bobRefund = TestKey::Random();
    QByteArray secret = Sha256(QByteArray::number(qint64(reinterpret_cast<intptr_t>(this))) + "secret");

    SwapLockScripts::Keys Keys() const {
        return {ToBytes(Sha256(secret)), ToBytes(aliceRedeem.PublicKey()), ToBytes(bobRedeem.PublicKey()),
                ToBytes(aliceRefund.PublicKey()), ToBytes(bobRefund.PublicKey())};
    }
};

TEST(SwapLockScripts, BothScriptsHaveTheirFixedLayoutWithAlicesKeyFirst) {
    const Parties p;
    const QByteArray lock = ToQBytes(SwapLockScripts::Lock(p.Keys(), kLock42));
    const QByteArray cancel = ToQBytes(SwapLockScripts::Cancel(p.Keys(), kLock42));
    ASSERT_EQ(lock.size(), 186);
    ASSERT_EQ(cancel.size(), 115);
    const QByteArray redeemPair = QByteArray::fromHex("5221") + p.aliceRedeem.PublicKey() + QByteArray::fromHex("21") +
                                  p.bobRedeem.PublicKey() + QByteArray::fromHex("52ae");
    const QByteArray refundPair = QByteArray::fromHex("5221") + p.aliceRefund.PublicKey() + QByteArray::fromHex("21") +
                                  p.bobRefund.PublicKey() + QByteArray::fromHex("52ae");
    EXPECT_EQ(lock, QByteArray::fromHex("63a820") + Sha256(p.secret) + QByteArray::fromHex("88") + redeemPair +
                        QByteArray::fromHex("67032a0040b275") + refundPair + QByteArray::fromHex("68"));
    EXPECT_EQ(cancel, QByteArray::fromHex("63") + refundPair + QByteArray::fromHex("67032a0040b27521") +
                          p.bobRedeem.PublicKey() + QByteArray::fromHex("ac68"));

    EXPECT_EQ(SwapLockScripts::LocktimeToBytes(kLock42, false), (Bytes{0x2a, 0x00, 0x40}));
    EXPECT_EQ(SwapLockScripts::LocktimeToBytes(kLock42, true), (Bytes{0x40, 0x00, 0x2a}));
    EXPECT_EQ(SwapLockScripts::LocktimeToBytes(0x12345678, false), (Bytes{0x78, 0x56, 0x34}));

    // A lock counted in blocks is pushed in the shortest form the nodes relay.
    const struct {
        uint32_t lock;
        const char* push;
    } counts[] = {{2, "52"}, {16, "60"}, {17, "0111"}, {0x80, "028000"}, {0xFFFF, "03ffff00"}, {0x00400001, "03010040"}};
    for (const auto& c : counts) {
        const QByteArray script = ToQBytes(SwapLockScripts::Cancel(p.Keys(), c.lock));
        EXPECT_EQ(script.mid(73, script.size() - 73 - 38).toHex(), QByteArray(c.push)) << c.lock;
    }
}

TEST(SwapLockScripts, AScriptThatWouldGiveATimeLockedBranchAwayOrTakeNoKeyIsNotBuilt) {
    const Parties p;
    for (const uint32_t lock : {0u, 0x00400000u, 0x80400001u}) {
        EXPECT_THROW(SwapLockScripts::Lock(p.Keys(), lock), std::invalid_argument) << lock;
        EXPECT_THROW(SwapLockScripts::Cancel(p.Keys(), lock), std::invalid_argument) << lock;
    }
    auto shortKey = p.Keys();
    shortKey.bobRefund.pop_back();
    EXPECT_THROW(SwapLockScripts::Lock(shortKey, kLock42), std::invalid_argument);
    auto longHash = p.Keys();
    longHash.secretHash.push_back(0);
    EXPECT_THROW(SwapLockScripts::Lock(longHash, kLock42), std::invalid_argument);
}

constexpr uint8_t kSighashAll = 0x01;

class SwapLockScriptsOnChain : public ::testing::Test {
protected:
    ElectrumChain chain{ElectrumChain::Kind::Bitcoin};
    ElectrumTestClient client{chain.ElectrumUrl(), chain.CaFile()};
    Parties p;
    QByteArray lock = ToQBytes(SwapLockScripts::Lock(p.Keys(), kLockTwoBlocks));
    QByteArray cancel = ToQBytes(SwapLockScripts::Cancel(p.Keys(), kLockTwoBlocks));
    static constexpr int64_t kValue = 200000;
    static constexpr int64_t kFee = 1000;

    ElectrumTestClient::Reply Broadcast(const TestTransaction& tx) {
        return client.Call("blockchain.transaction.broadcast", {tx.Hex()});
    }
    QByteArray Sign(const TestKey& key, const TestTransaction& tx, const QByteArray& script, int64_t value) {
        const QByteArray digest = tx.WitnessSighash(0, script, value, kSighashAll, kSighashAll);
        return key.SignDer(digest) + QByteArray(1, static_cast<char>(kSighashAll));
    }
    // A spend of txid:vout (held by `script` with `value`) to `to`, with the input's sequence.
    TestTransaction Spend(const QString& txid, int vout, uint32_t sequence, const QByteArray& to, int64_t value) {
        TestTransaction tx;
        tx.AddInput(txid, static_cast<uint32_t>(vout), sequence);
        tx.AddOutput(value - kFee, to);
        return tx;
    }
    // The cancel of a funded lock output: both refund keys on the time-locked branch.
    TestTransaction Cancel(const ElectrumChain::Payment& fund) {
        TestTransaction tx = Spend(fund.txid, fund.vout, kLockTwoBlocks, P2wshScript(cancel), kValue);
        tx.inputs[0].witness = {QByteArray(), Sign(p.aliceRefund, tx, lock, kValue), Sign(p.bobRefund, tx, lock, kValue),
                                QByteArray(), lock};
        return tx;
    }
};

TEST_F(SwapLockScriptsOnChain, TheSecretAndBothRedeemKeysTakeTheLockAndNothingLessDoes) {
    const auto fund = chain.FundScript(P2wshScript(lock), kValue, true);
    const auto redeem = [&](const QByteArray& secret, const TestKey& second) {
        TestTransaction tx = Spend(fund.txid, fund.vout, 0xffffffff, p.bobRedeem.P2wpkhScript(), kValue);
        tx.inputs[0].witness = {QByteArray(), Sign(p.aliceRedeem, tx, lock, kValue), Sign(second, tx, lock, kValue),
                                secret, QByteArray(1, '\x01'), lock};
        return tx;
    };
    EXPECT_TRUE(Broadcast(redeem(Sha256("another secret"), p.bobRedeem)).isError);
    // Bob's refund key is no redeem key.
    EXPECT_TRUE(Broadcast(redeem(p.secret, p.bobRefund)).isError);
    // The cancel branch waits for its lock.
    const auto early = Broadcast(Cancel(fund));
    EXPECT_TRUE(early.isError);
    EXPECT_TRUE(early.message.contains("final") || early.message.contains("sequence")) << early.message.toStdString();
    const auto good = redeem(p.secret, p.bobRedeem);
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {good.Hex()}).toString(), good.Txid());
}

TEST_F(SwapLockScriptsOnChain, AfterTheFirstLockBothRefundKeysCancelThenBothRefundKeysRefundOrAfterTheSecondLockBobsKeyPunishes) {
    const auto forRefund = chain.FundScript(P2wshScript(lock), kValue, false);
    const auto forPunish = chain.FundScript(P2wshScript(lock), kValue, true);
    chain.Mine(1);
    const TestTransaction cancelA = Cancel(forRefund);
    const TestTransaction cancelB = Cancel(forPunish);
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {cancelA.Hex()}).toString(), cancelA.Txid());
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {cancelB.Hex()}).toString(), cancelB.Txid());
    chain.Mine(1);
    const int64_t held = kValue - kFee;

    // Alice's refund needs both refund keys, and no wait.
    const auto refund = [&](const TestKey& second) {
        TestTransaction tx = Spend(cancelA.Txid(), 0, 0xffffffff, p.aliceRefund.P2wpkhScript(), held);
        tx.inputs[0].witness = {QByteArray(), Sign(p.aliceRefund, tx, cancel, held), Sign(second, tx, cancel, held),
                                QByteArray(1, '\x01'), cancel};
        return tx;
    };
    EXPECT_TRUE(Broadcast(refund(p.bobRedeem)).isError);
    const auto refunded = refund(p.bobRefund);
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {refunded.Hex()}).toString(), refunded.Txid());

    // Bob's punish takes his redeem key alone, once the second lock has passed.
    const auto punish = [&](const TestKey& signer) {
        TestTransaction tx = Spend(cancelB.Txid(), 0, kLockTwoBlocks, p.bobRedeem.P2wpkhScript(), held);
        tx.inputs[0].witness = {Sign(signer, tx, cancel, held), QByteArray(), cancel};
        return tx;
    };
    EXPECT_TRUE(Broadcast(punish(p.bobRedeem)).isError);
    chain.Mine(1);
    EXPECT_TRUE(Broadcast(punish(p.aliceRedeem)).isError);
    const auto punished = punish(p.bobRedeem);
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {punished.Hex()}).toString(), punished.Txid());
}

}  // namespace
}  // namespace velkor::test
