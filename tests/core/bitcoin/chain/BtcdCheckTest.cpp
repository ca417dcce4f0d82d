// Every kind of transaction the wallet and the swaps build, signed with our primitives and handed
// to an independent implementation: btcd's wire package parses it and must find the same txid,
// wtxid, weight and virtual size, and btcd's script engine must accept every input under the
// standard verification flags (low s, strict DER, minimal pushes, CLTV and CSV).

#include "BtcdCheck.h"
#include "ChainTestData.h"

#include "core/bitcoin/chain/Endorsement.h"
#include "core/private/crypto/Crypto.h"

#include <iostream>

#include <gtest/gtest.h>

namespace velkor::core::bitcoin::chain {
namespace {

using nlohmann::json;
using test::Hex;
using test::RunBtcd;

// A private key of 32 bytes with the public key derived from it, which goes into scripts and
// witnesses.
struct Key {
    Bytes secret;
    Bytes publicKey;
};

// Makes a repeatable key from one byte. The leading 0x01 keeps the number above zero and below the
// curve order, whatever the fill, so taking the public key out of the optional is sound.
Key MakeKey(uint8_t fill) {
    Bytes secret(32, fill);
    secret[0] = 0x01;
    return {secret, *PublicKeyOf(secret)};
}

// An input spending a made-up output whose transaction hash is one byte repeated. With the default
// final sequence the lock time has no effect, so a spend that relies on a lock passes its own
// sequence.
Input Spending(uint8_t txFill, uint32_t index, uint32_t sequence = Input::kFinalSequence) {
    Input input;
    input.previous.hash.fill(txFill);
    input.previous.index = index;
    input.sequence = sequence;
    return input;
}

Bytes Sign(const Key& key, const Transaction& tx, uint32_t index, const Script& code, uint64_t value,
           uint8_t type = sighash::kAll, ScriptVersion version = ScriptVersion::WitnessV0,
           const SighashTypeConverter& converter = {}, const DerSighashTypeConverter& derConverter = {}) {
    // The signature covers the transaction as it stands, so inputs, outputs, sequences and lock
    // time have to be final before this call. Unversioned callers pass a value of 0, because the
    // legacy hash does not include the amount. Empty converters leave the sighash type as plain
    // Bitcoin uses it.
    Bytes endorsement;
    EXPECT_TRUE(CreateEndorsement(endorsement, key.secret, code, tx, index, type, version, value, converter,
                                  derConverter));
    return endorsement;
}

// btcd reads the same transaction and accepts every input.
void ExpectAccepted(const Transaction& tx, const std::vector<Output>& prevouts) {
    // Ids and sizes are compared before the scripts. A field that is absent from the reply falls
    // back to an empty string or zero, which fails its comparison instead of throwing.
    const json result = RunBtcd(tx, prevouts);
    EXPECT_FALSE(result.contains("error")) << result.dump();
    EXPECT_EQ(result.value("txid", ""), HashToHex(tx.Txid()));
    EXPECT_EQ(result.value("wtxid", ""), HashToHex(tx.Wtxid()));
    EXPECT_EQ(result.value("weight", 0u), tx.Weight());
    EXPECT_EQ(result.value("vsize", 0u), tx.VirtualSize());
    // The count has to match before the loop indexes the verdicts; a shorter list stops here.
    ASSERT_EQ(result.value("verify", json::array()).size(), prevouts.size());
    for (size_t i = 0; i < prevouts.size(); ++i) {
        EXPECT_EQ(result["verify"][i], "") << "input " << i;
    }
}

// btcd reads the transaction and refuses its first input; returns the engine's reason.
std::string ExpectRefused(const json& result) {
    // Takes the reply instead of the transaction, so a caller can use the same run for other
    // checks. These are EXPECT checks because ASSERT returns without a value and cannot be used in
    // a function that returns a string; the guard on the reason therefore has to cope with an
    // empty list itself.
    EXPECT_FALSE(result.contains("error")) << result.dump();
    const json verify = result.value("verify", json::array());
    EXPECT_FALSE(verify.empty()) << result.dump();
    const std::string reason = verify.empty() || !verify[0].is_string() ? "" : verify[0].get<std::string>();
    EXPECT_NE(reason, "") << result.dump();
    return reason;
}

TEST(BtcdCheckTest, KeyHashSpendsWithEveryOutputKindAndSighashType) {
    const Key a = MakeKey(0xa1);
    const Key b = MakeKey(0xb2);
    const Key c = MakeKey(0xc3);
    const std::vector<Output> prevouts{{50'000, Script::PayToWitnessPublicKeyHash(a.publicKey)},
                                       {70'000, Script::PayToPublicKeyHash(crypto::Hash160(b.publicKey))},
                                       {90'000, Script::PayToWitnessPublicKeyHash(c.publicKey)},
                                       {20'000, Script::PayToPublicKey(b.publicKey)}};
    // Four kinds of output are spent and four kinds are created. There are as many outputs as
    // inputs because SINGLE signs the output at the input's own index: input 3 needs the fourth
    // output and input 2 the third.
    Transaction tx;
    tx.inputs = {Spending(1, 0), Spending(2, 3), Spending(3, 1), Spending(4, 0)};
    tx.outputs = {{60'000, Script::PayToWitness(1, Bytes(32, 0x44))},
                  {40'000, Script::PayToScriptHash(Hash20{})},
                  {30'000, Script::PayToPublicKeyHash(Hash20{})},
                  {99'000, Script::PayToWitnessPublicKeyHash(a.publicKey)}};
    // Sign last the inputs whose signatures cover the others' scripts.
    const Bytes legacy = Sign(b, tx, 1, prevouts[1].script, 0, sighash::kNone | sighash::kAnyoneCanPay,
                              ScriptVersion::Unversioned);
    const Bytes pubKeyOnly = Sign(b, tx, 3, prevouts[3].script, 0, sighash::kSingle, ScriptVersion::Unversioned);
    // Witness data is not part of any of these signature hashes, and the legacy hash blanks the
    // scripts of the other inputs. Filling in one input therefore leaves the signatures of the
    // others valid.
    tx.inputs[0].witness = {Sign(a, tx, 0, Script::KeyHashScriptCode(a.publicKey), 50'000), a.publicKey};
    tx.inputs[2].witness = {
        Sign(c, tx, 2, Script::KeyHashScriptCode(c.publicKey), 90'000, sighash::kSingle | sighash::kAnyoneCanPay),
        c.publicKey};
    // Paying to a key hash needs the signature and then the key, since the output holds only the
    // hash. The plain key output below already contains the key and takes the signature alone.
    tx.inputs[1].script = Script({Operation::Push(legacy), Operation::Push(b.publicKey)});
    tx.inputs[3].script = Script({Operation::Push(pubKeyOnly)});
    ExpectAccepted(tx, prevouts);

    // btcd's own hashes of the same inputs agree with ours for the flag combinations.
    const json sighashes = json::array({
        {{"index", 1}, {"script", Hex(prevouts[1].script.GetBytes())}, {"value", 0}, {"hash_type", 0x82}, {"legacy", true}},
        {{"index", 3}, {"script", Hex(prevouts[3].script.GetBytes())}, {"value", 0}, {"hash_type", 0x03}, {"legacy", true}},
        {{"index", 2}, {"script", Hex(Script::KeyHashScriptCode(c.publicKey).GetBytes())}, {"value", 90'000}, {"hash_type", 0x02}},
        {{"index", 0}, {"script", Hex(Script::KeyHashScriptCode(a.publicKey).GetBytes())}, {"value", 50'000}, {"hash_type", 0x83}},
    });
    // The types asked for need not be those the inputs were signed with: input 0 was signed with
    // ALL but is hashed here with 0x83, which is SINGLE with ANYONECANPAY, and input 2 with 0x02,
    // which is NONE.
    const json result = RunBtcd(tx, prevouts, sighashes);
    const auto ours = [&](uint32_t index, const Script& code, uint64_t value, uint8_t type, ScriptVersion version) {
        const Hash32 hash = GenerateSignatureHash(tx, index, code, type, version, value, {});
        // The bytes are written in their own order, not reversed as HashToHex does for transaction
        // ids.
        return Hex(Bytes(hash.begin(), hash.end()));
    };
    ASSERT_EQ(result.value("sighashes", json::array()).size(), 4u) << result.dump();
    EXPECT_EQ(result["sighashes"][0], ours(1, prevouts[1].script, 0, 0x82, ScriptVersion::Unversioned));
    EXPECT_EQ(result["sighashes"][1], ours(3, prevouts[3].script, 0, 0x03, ScriptVersion::Unversioned));
    EXPECT_EQ(result["sighashes"][2], ours(2, Script::KeyHashScriptCode(c.publicKey), 90'000, 0x02, ScriptVersion::WitnessV0));
    EXPECT_EQ(result["sighashes"][3], ours(0, Script::KeyHashScriptCode(a.publicKey), 50'000, 0x83, ScriptVersion::WitnessV0));
}

TEST(BtcdCheckTest, OneOfOneWitnessScriptSpend) {
    const Key a = MakeKey(0xa1);
    const Script multisig = Script::Multisig(1, {a.publicKey});
    const std::vector<Output> prevouts{{80'000, Script::PayToWitnessScriptHash(multisig)}};
    Transaction tx;
    tx.inputs = {Spending(5, 2)};
    tx.outputs = {{79'000, Script::PayToWitnessPublicKeyHash(a.publicKey)}};
    // CHECKMULTISIG takes one item more than it uses, so an empty one goes first. The witness
    // script comes last, and it is also the script code that is signed, not the output script
    // holding its hash.
    tx.inputs[0].witness = {Bytes{}, Sign(a, tx, 0, multisig, 80'000), multisig.GetBytes()};
    ExpectAccepted(tx, prevouts);
}

// The hash-time-locked contract of the BTC-like swaps, spent through the secret and through the
// absolute lock time.
TEST(BtcdCheckTest, HashTimeLockedContractRedeemAndRefund) {
    const Key redeemer = MakeKey(0x51);
    const Key funder = MakeKey(0x52);
    // The length matters: the redeem branch compares OP_SIZE with 0x20 before it hashes the
    // secret.
    const Bytes secret(32, 0x5e);
    const auto secretHash = crypto::Sha256(secret);
    const Hash20 redeemHash = crypto::Hash160(redeemer.publicKey);
    const Hash20 refundHash = crypto::Hash160(funder.publicKey);
    const uint32_t lockTime = 1'700'000'000;
    // Script numbers are little-endian. 1,700,000,000 is 0x6553F100, pushed as 00 F1 53 65; the
    // top byte is below 0x80, so no extra byte is needed to keep the number positive.
    const Bytes lockBytes{static_cast<uint8_t>(lockTime), static_cast<uint8_t>(lockTime >> 8),
                          static_cast<uint8_t>(lockTime >> 16), static_cast<uint8_t>(lockTime >> 24)};
    // The top witness item picks the branch. Either branch ends with the signature, the key, the
    // key's hash and the expected hash on the stack, so the EQUALVERIFY and CHECKSIG after
    // OP_ENDIF serve both.
    const Script htlc({Operation(Opcode::OP_IF), Operation(Opcode::OP_SIZE), Operation::Push({0x20}),
                       Operation(Opcode::OP_EQUALVERIFY), Operation(Opcode::OP_SHA256),
                       Operation::Push(Bytes(secretHash.begin(), secretHash.end())), Operation(Opcode::OP_EQUALVERIFY),
                       Operation(Opcode::OP_DUP), Operation(Opcode::OP_HASH160),
                       Operation::Push(Bytes(redeemHash.begin(), redeemHash.end())), Operation(Opcode::OP_ELSE),
                       Operation::Push(lockBytes), Operation(Opcode::OP_CHECKLOCKTIMEVERIFY), Operation(Opcode::OP_DROP),
                       Operation(Opcode::OP_DUP), Operation(Opcode::OP_HASH160),
                       Operation::Push(Bytes(refundHash.begin(), refundHash.end())), Operation(Opcode::OP_ENDIF),
                       Operation(Opcode::OP_EQUALVERIFY), Operation(Opcode::OP_CHECKSIG)});
    // The redeem side up to and including OP_ELSE is 64 bytes, with pushes of 33 and 21 bytes in
    // it, and the rest is 33.
    ASSERT_EQ(htlc.GetBytes().size(), 97u);
    const std::vector<Output> prevouts{{100'000, Script::PayToWitnessScriptHash(htlc)}};

    Transaction redeem;
    redeem.inputs = {Spending(6, 0)};
    redeem.outputs = {{99'857, Script::PayToWitnessPublicKeyHash(redeemer.publicKey)}};
    // Witness items are listed from the bottom of the stack up: signature, key, secret, then 0x01
    // to take the OP_IF side. The refund below puts an empty item there instead and has no secret.
    redeem.inputs[0].witness = {Sign(redeemer, redeem, 0, htlc, 100'000), redeemer.publicKey, secret, Bytes{0x01},
                                htlc.GetBytes()};
    ExpectAccepted(redeem, prevouts);

    Transaction refund;
    refund.lock_time = lockTime;
    // CHECKLOCKTIMEVERIFY fails on an input with the final sequence, so the refund uses the value
    // one below it.
    refund.inputs = {Spending(6, 0, 0xFFFFFFFE)};
    refund.outputs = {{99'865, Script::PayToWitnessPublicKeyHash(funder.publicKey)}};
    refund.inputs[0].witness = {Sign(funder, refund, 0, htlc, 100'000), funder.publicKey, Bytes{}, htlc.GetBytes()};
    ExpectAccepted(refund, prevouts);

    // Before the lock time the refund is refused; with the wrong secret the redeem is.
    Transaction early = refund;
    early.lock_time = lockTime - 1;
    // The lock time is part of the signature hash, so the refund is signed again; otherwise its
    // old signature would be wrong as well.
    early.inputs[0].witness[0] = Sign(funder, early, 0, htlc, 100'000);
    EXPECT_NE(ExpectRefused(RunBtcd(early, prevouts)).find("locktime requirement not satisfied"), std::string::npos);
    Transaction wrongSecret = redeem;
    // The replacement is 32 bytes too, so it passes the size check and fails on the hash. The
    // signature stays valid, as the witness is not signed.
    wrongSecret.inputs[0].witness[2] = Bytes(32, 0x5f);
    ExpectRefused(RunBtcd(wrongSecret, prevouts));
}

// The adaptor-signature swap's lock script: the secret with two redeem signatures, or the relative
// lock time with two refund signatures, alice's key first in each multisignature.
TEST(BtcdCheckTest, TwoOfTwoLockScriptRedeemAndCancel) {
    const Key aliceRedeem = MakeKey(0x61);
    const Key bobRedeem = MakeKey(0x62);
    const Key aliceRefund = MakeKey(0x63);
    const Key bobRefund = MakeKey(0x64);
    const Bytes secret(32, 0x77);
    const auto secretHash = crypto::Sha256(secret);
    // The value is 4194304, the bit that selects time instead of blocks, plus 42, so the wait is
    // 42 * 512 = 21504 seconds. In hex it is 0x40002A, which the script pushes as 2A 00 40.
    const uint32_t relative = 4194346;  // 42 units of 512 seconds
    const Script lock({Operation(Opcode::OP_IF), Operation(Opcode::OP_SHA256),
                       Operation::Push(Bytes(secretHash.begin(), secretHash.end())), Operation(Opcode::OP_EQUALVERIFY),
                       Operation(Opcode::OP_2), Operation::Push(aliceRedeem.publicKey), Operation::Push(bobRedeem.publicKey),
                       Operation(Opcode::OP_2), Operation(Opcode::OP_CHECKMULTISIG), Operation(Opcode::OP_ELSE),
                       Operation::Push({0x2a, 0x00, 0x40}), Operation(Opcode::OP_CHECKSEQUENCEVERIFY),
                       Operation(Opcode::OP_DROP), Operation(Opcode::OP_2), Operation::Push(aliceRefund.publicKey),
                       Operation::Push(bobRefund.publicKey), Operation(Opcode::OP_2), Operation(Opcode::OP_CHECKMULTISIG),
                       Operation(Opcode::OP_ENDIF)});
    // The part up to and including OP_ELSE is 108 bytes and the refund part 78, with each key
    // taking 34 bytes including its push.
    ASSERT_EQ(lock.GetBytes().size(), 186u);
    const std::vector<Output> prevouts{{500'000, Script::PayToWitnessScriptHash(lock)}};

    Transaction redeem;
    redeem.inputs = {Spending(7, 0)};
    redeem.outputs = {{499'000, Script::PayToWitnessPublicKeyHash(bobRedeem.publicKey)}};
    // The empty item feeds the extra pop of CHECKMULTISIG, and the signatures follow the order of
    // the keys in the script.
    redeem.inputs[0].witness = {Bytes{}, Sign(aliceRedeem, redeem, 0, lock, 500'000),
                                Sign(bobRedeem, redeem, 0, lock, 500'000), secret, Bytes{0x01}, lock.GetBytes()};
    ExpectAccepted(redeem, prevouts);

    Transaction cancel;
    // The input's sequence has to carry the same time bit and at least 42 units. The opcode also
    // needs a transaction version of 2 or more, which is left to Transaction's default here.
    cancel.inputs = {Spending(7, 0, relative)};
    cancel.outputs = {{499'000, Script::PayToWitness(0, Bytes(32, 0x99))}};
    cancel.inputs[0].witness = {Bytes{}, Sign(aliceRefund, cancel, 0, lock, 500'000),
                                Sign(bobRefund, cancel, 0, lock, 500'000), Bytes{}, lock.GetBytes()};
    ExpectAccepted(cancel, prevouts);

    // The signatures in the wrong order fail the multisignature.
    Transaction swapped = cancel;
    // CHECKMULTISIG goes through keys and signatures once in the same order, so two valid
    // signatures fail when swapped.
    std::swap(swapped.inputs[0].witness[1], swapped.inputs[0].witness[2]);
    ExpectRefused(RunBtcd(swapped, prevouts));
}

// The Orvelle fork's signatures: Bitcoin's rules refuse them, and btcd's BIP-143 hash with the
// fork's 32-bit sighash value is the one they sign.
TEST(BtcdCheckTest, ForkSignaturesMatchTheForkPreimageOnly) {
    const Key a = MakeKey(0xa1);
    const std::vector<Output> prevouts{{50'000, Script::PayToWitnessPublicKeyHash(a.publicKey)}};
    Transaction tx;
    tx.inputs = {Spending(8, 0)};
    tx.outputs = {{49'000, Script::PayToWitnessPublicKeyHash(a.publicKey)}};
    const Script code = Script::KeyHashScriptCode(a.publicKey);
    // The two converters change different things: this one replaces the 32-bit type inside the
    // signed hash, and the next one the single type byte appended to the signature. Both ignore
    // their argument, so kAll signs as 0x5D41 and is marked 0x41.
    const SighashTypeConverter orvelle = [](uint32_t) { return 0x5D41u; };
    const DerSighashTypeConverter orvelleDer = [](uint32_t) { return uint8_t{0x41}; };
    const Bytes endorsement = Sign(a, tx, 0, code, 50'000, sighash::kAll, ScriptVersion::WitnessV0, orvelle, orvelleDer);
    tx.inputs[0].witness = {endorsement, a.publicKey};

    const json result = RunBtcd(tx, prevouts,
                                json::array({{{"index", 0}, {"script", Hex(code.GetBytes())}, {"value", 50'000},
                                              {"hash_type", 0x5D41}}}));
    std::cout << "btcd on the fork signature: " << ExpectRefused(result) << std::endl;
    // Our hash is made from kAll through the converter, while btcd was given 0x5D41 directly;
    // equal results show that only the type value differs from Bitcoin's hash.
    const Hash32 ours = GenerateSignatureHash(tx, 0, code, sighash::kAll, ScriptVersion::WitnessV0, 50'000, orvelle);
    EXPECT_EQ(result["sighashes"][0], Hex(Bytes(ours.begin(), ours.end())));
    const auto parsed = ParseEndorsement(endorsement);
    ASSERT_TRUE(parsed);
    // Checks the signature itself against the fork hash, since btcd's engine refused the input and
    // so says nothing about it.
    EXPECT_TRUE(VerifyCompact(ours, parsed->second, a.publicKey));
}

}  // namespace
}  // namespace velkor::core::bitcoin::chain
