// The witness scripts of the BTC-like side of a Monero/BTC-like swap: their bytes, and what btcd in
// regtest and the Orvelle test chain let each branch do. On btcd, whose blocks carry the wall
// clock, the relative locks count blocks, which the test can mine; on the Orvelle chain they
// count the swap's 512-second units, passed by moving the chain's clock.

#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "chains/TestKey.h"
#include "chains/TestTransaction.h"
#include "protocol/bitcoin/SwapLockScripts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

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

// How a chain signs witness inputs, and how the test passes a relative lock on it.
struct ChainCase {
    const char* name;
    ElectrumChain::Kind kind;
    uint8_t sighash;      // the signature's last byte
    uint32_t lastField;   // the last field of the signature hash's preimage
    uint32_t lock;        // the relative lock both scripts hold
    qint64 lockSeconds;   // 0: the lock counts blocks
};

void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << c.name;
}

class SwapLockScriptsOnChain : public ::testing::TestWithParam<ChainCase> {
protected:
    const ChainCase c = GetParam();
    ElectrumChain chain{c.kind};
    ElectrumTestClient client{chain.ElectrumUrl(), chain.CaFile()};
    Parties p;
    QByteArray lock = ToQBytes(SwapLockScripts::Lock(p.Keys(), c.lock));
    QByteArray cancel = ToQBytes(SwapLockScripts::Cancel(p.Keys(), c.lock));
    static constexpr int64_t kValue = 200000;
    static constexpr int64_t kFee = 1000;

    ElectrumTestClient::Reply Broadcast(const TestTransaction& tx) {
        return client.Call("blockchain.transaction.broadcast", {tx.Hex()});
    }
    QByteArray Sign(const TestKey& key, const TestTransaction& tx, const QByteArray& script, int64_t value) {
        const QByteArray digest = tx.WitnessSighash(0, script, value, c.sighash, c.lastField);
        return key.SignDer(digest) + QByteArray(1, static_cast<char>(c.sighash));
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
        TestTransaction tx = Spend(fund.txid, fund.vout, c.lock, P2wshScript(cancel), kValue);
        tx.inputs[0].witness = {QByteArray(), Sign(p.aliceRefund, tx, lock, kValue), Sign(p.bobRefund, tx, lock, kValue),
                                QByteArray(), lock};
        return tx;
    }
    // Lets the chain go on until a coin confirmed in the last block is past the lock: one more
    // block, or the lock's time and a margin for the blocks' clock running ahead of the wall.
    void PassTheLock() {
        if (c.lockSeconds == 0) {
            chain.Mine(1);
        } else {
            chain.AdvanceTime(c.lockSeconds + 120);
        }
    }
    // Lets the chain go on without passing the lock: more blocks than a block count of the
    // same number would need, but less time than the lock's.
    void GoOnShortOfTheLock() {
        if (c.lockSeconds != 0) {
            chain.AdvanceTime(c.lockSeconds / 2);
        }
    }
};

TEST_P(SwapLockScriptsOnChain, TheSecretAndBothRedeemKeysTakeTheLockAndNothingLessDoes) {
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

TEST_P(SwapLockScriptsOnChain, AfterTheFirstLockBothRefundKeysCancelThenBothRefundKeysRefundOrAfterTheSecondLockBobsKeyPunishes) {
    const auto forRefund = chain.FundScript(P2wshScript(lock), kValue, false);
    const auto forPunish = chain.FundScript(P2wshScript(lock), kValue, true);
    GoOnShortOfTheLock();
    EXPECT_TRUE(Broadcast(Cancel(forRefund)).isError);
    PassTheLock();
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
        TestTransaction tx = Spend(cancelB.Txid(), 0, c.lock, p.bobRedeem.P2wpkhScript(), held);
        tx.inputs[0].witness = {Sign(signer, tx, cancel, held), QByteArray(), cancel};
        return tx;
    };
    EXPECT_TRUE(Broadcast(punish(p.bobRedeem)).isError);
    GoOnShortOfTheLock();
    EXPECT_TRUE(Broadcast(punish(p.bobRedeem)).isError);
    PassTheLock();
    EXPECT_TRUE(Broadcast(punish(p.aliceRedeem)).isError);
    const auto punished = punish(p.bobRedeem);
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {punished.Hex()}).toString(), punished.Txid());
}

// One unit of 512 seconds on the Orvelle chain, with its fork's signature hash.
INSTANTIATE_TEST_SUITE_P(SwapLockScripts, SwapLockScriptsOnChain,
                         ::testing::Values(ChainCase{"OnBtcd", ElectrumChain::Kind::Bitcoin, 0x01, 0x01, kLockTwoBlocks, 0},
                                           ChainCase{"OnTheOrvelleChain", ElectrumChain::Kind::Orvelle, 0x41, 0x5D41,
                                                     0x00400001, 512}),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkor::test
