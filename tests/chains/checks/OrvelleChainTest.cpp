/*
 * Spends outputs on an Orvelle chain with hand-signed transactions, sent through the Electrum
 * server, and checks which ones are accepted and why the others are refused. The fixture starts
 * the chain first and connects the client to its URL with its CA file. Each test funds a script,
 * builds spends of that output in a lambda and broadcasts the bad variants before the good one, so
 * a refusal is shown to leave the output spendable. The tests cover witness key spends, legacy key
 * spends and both branches of a hash and time locked contract.
 */
#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "chains/TestKey.h"
#include "chains/TestTransaction.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace velkor::test {
namespace {

// Orvelle's witness signatures: sighash byte 0x41, preimage ending 41 5D 00 00.
constexpr uint8_t kOrvelleSighashByte = 0x41;
constexpr uint32_t kOrvelleLastField = 0x5D41;

// The trailing byte tells the node which sighash to compute, so it normally matches the one used
// for the digest.
QByteArray Endorse(const TestKey& key, const QByteArray& digest, uint8_t sighashByte) {
    return key.SignDer(digest) + QByteArray(1, static_cast<char>(sighashByte));
}

// The swap contract: redeem with the secret and the redeemer's key, or refund with the
// funder's key once lockTime has passed.
QByteArray HtlcScript(const QByteArray& secretHash, const TestKey& redeemer, const TestKey& funder, uint32_t lockTime) {
    // The IF branch first requires a preimage of exactly 32 bytes (82 01 20 88), then compares its
    // SHA-256 with secretHash and begins the redeemer's key hash check.
    QByteArray s = QByteArray::fromHex("6382012088a8") + PushData(secretHash) + QByteArray::fromHex("8876a9") +
                   PushData(redeemer.PubKeyHash()) + QByteArray::fromHex("67");
    QByteArray lock(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // Script numbers are little-endian with the sign in the top bit, so four bytes hold lock
        // times below 0x80000000.
        lock[i] = static_cast<char>((lockTime >> (8 * i)) & 0xff);
    }
    // The ELSE branch checks the lock time, drops it and begins the funder's key hash check. Both
    // branches leave the hash comparison and signature check to the shared tail after ENDIF (68 88
    // ac).
    s += PushData(lock) + QByteArray::fromHex("b17576a9") + PushData(funder.PubKeyHash()) + QByteArray::fromHex("6888ac");
    return s;
}

class OrvelleChainTest : public ::testing::Test {
protected:
    ElectrumChain chain{ElectrumChain::Kind::Orvelle};
    // Declared after chain because its initializer reads the chain's URL and CA file; it is also
    // destroyed first.
    ElectrumTestClient client{chain.ElectrumUrl(), chain.CaFile()};

    ElectrumTestClient::Reply Broadcast(const TestTransaction& tx) {
        return client.Call("blockchain.transaction.broadcast", {tx.Hex()});
    }
};

// One refused spend: the fields go into the spend lambda, and refusal is a text the server's error
// must contain.
struct BadSpend {
    const char* name;
    bool otherKey;
    uint8_t sighashByte;
    uint32_t lastField;
    int64_t signedValue;  // the amount the signature commits to
    int64_t outValue;
    const char* refusal;
};

TEST_F(OrvelleChainTest, SpendsAreRefusedForBadSignatureWrongAmountAndDoubleSpend) {
    const TestKey key = TestKey::Random();
    const TestKey other = TestKey::Random();
    const int64_t value = 100000;
    const auto pay = chain.FundScript(key.P2wpkhScript(), value, true);

    // The witness always shows key's public key, even when other signs, so the key hash matches
    // and it is the signature check that fails. The script code of a P2WPKH spend is the P2PKH
    // script of the same key.
    auto spend = [&](bool byOther, uint8_t sighashByte, uint32_t lastField, int64_t signedValue, int64_t outValue) {
        TestTransaction tx;
        tx.AddInput(pay.txid, static_cast<uint32_t>(pay.vout));
        tx.AddOutput(outValue, other.P2wpkhScript());
        const QByteArray digest = tx.WitnessSighash(0, key.P2pkhScript(), signedValue, sighashByte, lastField);
        tx.inputs[0].witness = {Endorse(byOther ? other : key, digest, sighashByte), key.PublicKey()};
        return tx;
    };

    // The first four rows each break the signature and leave a fee of 1000. The last one is signed
    // correctly over the true amount but pays out 100001 from 100000, so it has to fail on the
    // amounts instead.
    const BadSpend cases[] = {
        {"signed with another key", true, kOrvelleSighashByte, kOrvelleLastField, value, 99000,
         "mandatory-script-verify-flag-failed"},
        {"bitcoin's sighash", false, 0x01, 0x01, value, 99000, "mandatory-script-verify-flag-failed"},
        {"orvelle byte over bitcoin's preimage", false, kOrvelleSighashByte, 0x41, value, 99000,
         "mandatory-script-verify-flag-failed"},
        {"signature over a wrong amount", false, kOrvelleSighashByte, kOrvelleLastField, value + 1, 99000,
         "mandatory-script-verify-flag-failed"},
        {"outputs above inputs", false, kOrvelleSighashByte, kOrvelleLastField, value, value + 1, "bad-txns-in-belowout"},
    };
    for (const BadSpend& c : cases) {
        const auto reply = Broadcast(spend(c.otherKey, c.sighashByte, c.lastField, c.signedValue, c.outValue));
        ASSERT_TRUE(reply.answered) << c.name;
        EXPECT_TRUE(reply.isError) << c.name;
        EXPECT_TRUE(reply.message.contains(c.refusal)) << c.name << ": " << reply.message.toStdString();
    }

    const auto good = spend(false, kOrvelleSighashByte, kOrvelleLastField, value, 99000);
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {good.Hex()}).toString(), good.Txid());

    // Spends the same output with 1000 less paid out, which makes it a different transaction from
    // the accepted one.
    const auto doubleSpend = spend(false, kOrvelleSighashByte, kOrvelleLastField, value, 98000);
    auto reply = Broadcast(doubleSpend);
    EXPECT_TRUE(reply.isError);
    EXPECT_TRUE(reply.message.contains("txn-mempool-conflict")) << reply.message.toStdString();
    // Until now the conflict was with an unconfirmed spend; once that is mined the output is gone,
    // and the refusal changes.
    chain.Mine(1);
    reply = Broadcast(doubleSpend);
    EXPECT_TRUE(reply.isError);
    EXPECT_TRUE(reply.message.contains("bad-txns-inputs-missingorspent")) << reply.message.toStdString();
}

TEST_F(OrvelleChainTest, LegacyPayToPubKeyHashSpendUsesTheLegacySighash) {
    const TestKey key = TestKey::Random();
    const TestKey other = TestKey::Random();
    const auto pay = chain.FundScript(key.P2pkhScript(), 50000, true);
    auto spend = [&](const TestKey& signer) {
        TestTransaction tx;
        tx.AddInput(pay.txid, static_cast<uint32_t>(pay.vout));
        tx.AddOutput(49000, other.P2wpkhScript());
        // Unlike the witness digest, this one takes no amount, and the signature carries the plain
        // 0x01 byte.
        const QByteArray digest = tx.LegacySighash(0, key.P2pkhScript());
        tx.inputs[0].scriptSig = PushData(Endorse(signer, digest, 0x01)) + PushData(key.PublicKey());
        return tx;
    };
    EXPECT_TRUE(Broadcast(spend(other)).isError);
    const auto good = spend(key);
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {good.Hex()}).toString(), good.Txid());
}

TEST_F(OrvelleChainTest, HtlcRedeemNeedsTheSecretAndRefundWaitsForTheLockTime) {
    const TestKey redeemer = TestKey::Random();
    const TestKey funder = TestKey::Random();
    // Hashing the text gives the 32 bytes that the contract's size check demands.
    const QByteArray secret = Sha256("velkor test secret");
    // Time locks are judged against the median time of recent blocks, not the wall clock, so the
    // contract's lock time is derived from it.
    const qint64 mtp = chain.MedianTimePast();
    const uint32_t lockTime = static_cast<uint32_t>(mtp + 3600);
    const QByteArray script = HtlcScript(Sha256(secret), redeemer, funder, lockTime);
    // 97 bytes: 33 for the pushed secret hash, 21 for each of the two key hashes, 5 for the lock
    // time and 17 opcode and constant bytes.
    ASSERT_EQ(script.size(), 97);
    const int64_t value = 200000;
    const auto forRedeem = chain.FundScript(P2wshScript(script), value, false);
    const auto forRefund = chain.FundScript(P2wshScript(script), value, true);

    auto redeem = [&](const QByteArray& preimage) {
        TestTransaction tx;
        tx.AddInput(forRedeem.txid, static_cast<uint32_t>(forRedeem.vout));
        tx.AddOutput(value - 1000, redeemer.P2wpkhScript());
        const QByteArray digest = tx.WitnessSighash(0, script, value, kOrvelleSighashByte, kOrvelleLastField);
        // The script pops from the end: the 0x01 item selects the IF branch, which then takes the
        // preimage, and the tail uses public key and signature.
        tx.inputs[0].witness = {Endorse(redeemer, digest, kOrvelleSighashByte), redeemer.PublicKey(), preimage,
                                QByteArray(1, '\x01'), script};
        return tx;
    };
    auto refund = [&](uint32_t txLockTime) {
        TestTransaction tx;
        tx.lockTime = txLockTime;
        // With the default final sequence 0xffffffff the lock time check in the script would fail,
        // so the input uses one less.
        tx.AddInput(forRefund.txid, static_cast<uint32_t>(forRefund.vout), 0xfffffffe);
        tx.AddOutput(value - 1000, funder.P2wpkhScript());
        const QByteArray digest = tx.WitnessSighash(0, script, value, kOrvelleSighashByte, kOrvelleLastField);
        // The empty item counts as false and selects the ELSE branch.
        tx.inputs[0].witness = {Endorse(funder, digest, kOrvelleSighashByte), funder.PublicKey(), QByteArray(), script};
        return tx;
    };

    // This wrong preimage is 32 bytes as well, so it passes the size check and fails on the hash.
    auto reply = Broadcast(redeem(Sha256("wrong secret")));
    EXPECT_TRUE(reply.isError);
    EXPECT_TRUE(reply.message.contains("mandatory-script-verify-flag-failed")) << reply.message.toStdString();
    const auto good = redeem(secret);
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {good.Hex()}).toString(), good.Txid());

    // A refund whose own lock time is final but below the contract's fails the script; one
    // carrying the contract's lock time is not final yet.
    reply = Broadcast(refund(static_cast<uint32_t>(mtp - 10)));
    EXPECT_TRUE(reply.isError);
    EXPECT_TRUE(reply.message.contains("locktime requirement not satisfied")) << reply.message.toStdString();
    const auto onTime = refund(lockTime);
    reply = Broadcast(onTime);
    EXPECT_TRUE(reply.isError);
    EXPECT_TRUE(reply.message.contains("non-final")) << reply.message.toStdString();

    // Moving on by 3700 seconds passes the 3600 second lock with some margin; the very transaction
    // refused above then becomes valid without new signing.
    EXPECT_GE(chain.AdvanceTime(3700), static_cast<qint64>(lockTime));
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {onTime.Hex()}).toString(), onTime.Txid());
    chain.Mine(1);
    const QJsonObject verbose = client.Result("blockchain.transaction.get", {onTime.Txid(), true}).toObject();
    EXPECT_EQ(verbose.value("confirmations").toInt(), 1);
    EXPECT_EQ(verbose.value("locktime").toInteger(), static_cast<qint64>(lockTime));
    const QJsonArray redeemWitness = client.Result("blockchain.transaction.get", {good.Txid(), true})
                                         .toObject().value("vin").toArray().at(0).toObject().value("txinwitness").toArray();
    ASSERT_EQ(redeemWitness.size(), 5);
    // Item 2 is the preimage: redeeming publishes the secret on the chain, where the other side of
    // a swap can read it.
    EXPECT_EQ(redeemWitness[2].toString(), QString::fromLatin1(secret.toHex()));
}

}  // namespace
}  // namespace velkor::test
