/*
 * Checks transaction parsing, serialization, signature hashing and signing against the BIP-143
 * examples in bip143.json, and adds hand-made edge cases around them. The signing tests run one
 * path: parse the unsigned hex, compare the signature hash, create an endorsement (DER signature
 * plus one type byte), place it in the input's script or witness, then compare the serialized
 * result with the signed hex. A mismatch therefore shows up at the first stage that differs. The
 * remaining tests feed bad indices, keys, encodings and hex to the same functions and expect a
 * refusal. Tests share no state and load their vectors afresh.
 */
#include "ChainTestData.h"

#include "core/bitcoin/chain/Endorsement.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/private/crypto/Crypto.h"

#include <gtest/gtest.h>

namespace velkor::core::bitcoin::chain {
namespace {

using test::Hex;
using test::LoadVectors;

// Throws on a vector that does not parse, so the test fails there with a message instead of
// dereferencing an empty optional.
Transaction Parse(const std::string& hex) {
    auto tx = Transaction::FromHex(hex);
    if (!tx) {
        throw std::runtime_error("vector does not parse");
    }
    return *tx;
}

// Copies the bytes in the order written, without the reversal that HashFromHex applies. The hex
// must be exactly 64 digits: std::copy takes its length from the input, and a shorter one would
// leave the tail zero.
Hash32 HashOf(const std::string& hex) {
    Hash32 hash{};
    const Bytes bytes = Hex(hex);
    std::copy(bytes.begin(), bytes.end(), hash.begin());
    return hash;
}

// The BIP's first input is a legacy pay-to-public-key spend and its second a native key-hash
// witness spend: both signatures and the whole signed transaction must come out byte for byte,
// which pins the legacy hash, the BIP-143 hash, RFC 6979 signing, low s, DER and the witness form.
TEST(TransactionTest, Bip143NativeP2wpkhExampleSignsByteForByte) {
    const auto v = LoadVectors("bip143.json").at("native_p2wpkh");
    Transaction tx = Parse(v.at("unsigned"));
    // The round trip is checked before anything is changed, so a later difference from the signed
    // vector comes from the signing steps and not from parsing.
    EXPECT_EQ(tx.ToHex(), v.at("unsigned"));

    // For a key-hash witness program BIP-143 hashes the classic pay-to-public-key-hash script of
    // the same key, not the witness program itself. The same script must be passed again when
    // signing and checking.
    const Script witnessCode = Script::KeyHashScriptCode(Hex(v.at("input1_public_key").get<std::string>()));
    EXPECT_EQ(Hex(Script::PayToWitnessPublicKeyHash(Hex(v.at("input1_public_key").get<std::string>())).GetBytes()),
              v.at("input1_script"));
    const Hash32 sighash = GenerateSignatureHash(tx, 1, witnessCode, sighash::kAll, ScriptVersion::WitnessV0,
                                                 v.at("input1_value"), {});
    EXPECT_EQ(Hex(Bytes(sighash.begin(), sighash.end())), v.at("input1_sighash"));

    const Bytes secret0 = Hex(v.at("input0_secret").get<std::string>());
    const Bytes secret1 = Hex(v.at("input1_secret").get<std::string>());
    Bytes endorsement0;
    Bytes endorsement1;
    // The legacy hash does not commit to the amount spent, so 0 is passed for input 0. Input 1
    // needs its real value, because BIP-143 puts it in the preimage.
    ASSERT_TRUE(CreateEndorsement(endorsement0, secret0, Script(Hex(v.at("input0_script").get<std::string>())),
                                  tx, 0, sighash::kAll, ScriptVersion::Unversioned, 0, {}, {}));
    ASSERT_TRUE(CreateEndorsement(endorsement1, secret1, witnessCode, tx, 1, sighash::kAll,
                                  ScriptVersion::WitnessV0, v.at("input1_value"), {}, {}));
    // The pay-to-public-key output already holds the key, so its spend pushes the signature alone.
    // The witness spend has to reveal the key too, with the signature first.
    tx.inputs[0].script = Script({Operation::Push(endorsement0)});
    tx.inputs[1].witness = {endorsement1, *PublicKeyOf(secret1)};
    EXPECT_EQ(tx.ToHex(), v.at("signed"));

    // The txid leaves the witness out and the wtxid includes it, so the two differ as soon as one
    // input has a witness.
    const Transaction signedTx = Parse(v.at("signed"));
    EXPECT_EQ(signedTx, tx);
    EXPECT_NE(signedTx.Txid(), signedTx.Wtxid());
    const uint64_t stripped = signedTx.Serialize(false).size();
    const uint64_t total = Hex(v.at("signed").get<std::string>()).size();
    EXPECT_EQ(signedTx.SerializedSize(true), total);
    // Bytes outside the witness count four times and witness bytes once: three times the stripped
    // size plus the total. The virtual size divides by four and rounds up. With 100 stripped and
    // 150 total bytes the weight is 450, and (450 + 3) / 4 gives 113.
    EXPECT_EQ(signedTx.Weight(), 3 * stripped + total);
    EXPECT_EQ(signedTx.VirtualSize(), (3 * stripped + total + 3) / 4);

    // The parsed signature verifies only against its own input's hash and key.
    const auto parsed = ParseEndorsement(endorsement1);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->first, sighash::kAll);
    EXPECT_TRUE(CheckSignature(parsed->second, sighash::kAll, *PublicKeyOf(secret1), witnessCode, tx, 1,
                               ScriptVersion::WitnessV0, v.at("input1_value"), {}));
    // One satoshi more gives another BIP-143 hash, so the same signature no longer fits.
    EXPECT_FALSE(CheckSignature(parsed->second, sighash::kAll, *PublicKeyOf(secret1), witnessCode, tx, 1,
                                ScriptVersion::WitnessV0, v.at("input1_value").get<uint64_t>() + 1, {}));
    EXPECT_FALSE(CheckSignature(parsed->second, sighash::kAll, *PublicKeyOf(secret0), witnessCode, tx, 1,
                                ScriptVersion::WitnessV0, v.at("input1_value"), {}));
    // An empty public key has to give a plain false, not an exception.
    EXPECT_FALSE(CheckSignature(parsed->second, sighash::kAll, {}, witnessCode, tx, 1, ScriptVersion::WitnessV0,
                                v.at("input1_value"), {}));
}

TEST(TransactionTest, Bip143P2shP2wpkhExampleSignsByteForByte) {
    const auto v = LoadVectors("bip143.json").at("p2sh_p2wpkh");
    Transaction tx = Parse(v.at("unsigned"));
    const Bytes secret = Hex(v.at("input0_secret").get<std::string>());
    const Bytes publicKey = *PublicKeyOf(secret);
    EXPECT_EQ(Hex(publicKey), v.at("input0_public_key"));
    const Script redeem = Script::PayToWitnessPublicKeyHash(publicKey);
    EXPECT_EQ(Hex(redeem.GetBytes()), v.at("redeem_script"));
    EXPECT_EQ(Hex(Script::PayToScriptHash(crypto::Hash160(redeem.GetBytes())).GetBytes()), v.at("input0_script"));

    // The output commits to the hash of the redeem script, but the signature hash uses the
    // key-hash script code, just as for a native witness spend.
    const Script code = Script::KeyHashScriptCode(publicKey);
    const Hash32 hash = GenerateSignatureHash(tx, 0, code, sighash::kAll, ScriptVersion::WitnessV0,
                                              v.at("input0_value"), {});
    EXPECT_EQ(Hex(Bytes(hash.begin(), hash.end())), v.at("input0_sighash"));
    Bytes endorsement;
    ASSERT_TRUE(CreateEndorsement(endorsement, secret, code, tx, 0, sighash::kAll, ScriptVersion::WitnessV0,
                                  v.at("input0_value"), {}, {}));
    // The input script holds a single push, the serialized redeem script. The signature and key go
    // into the witness.
    tx.inputs[0].script = Script({Operation::Push(redeem.GetBytes())});
    tx.inputs[0].witness = {endorsement, publicKey};
    EXPECT_EQ(tx.ToHex(), v.at("signed"));
}

// The Orvelle fork writes 0x5D41 as the preimage's sighash field and 0x41 after the DER bytes,
// while the base type of the hash stays the one passed.
TEST(TransactionTest, SighashConvertersChangeOnlyTheLastPreimageFieldAndTheEndorsementByte) {
    const auto v = LoadVectors("bip143.json").at("native_p2wpkh");
    const Transaction tx = Parse(v.at("unsigned"));
    const Bytes secret = Hex(v.at("input1_secret").get<std::string>());
    const Bytes publicKey = *PublicKeyOf(secret);
    const Script code = Script::KeyHashScriptCode(publicKey);
    const uint64_t value = v.at("input1_value");
    // Both converters ignore their argument and return a constant, so the values expected in the
    // preimage and after the DER bytes are known in advance.
    const SighashTypeConverter orvelle = [](uint32_t) { return 0x5D41u; };
    const DerSighashTypeConverter orvelleDer = [](uint32_t) { return uint8_t{0x41}; };

    const Hash32 plain = GenerateSignatureHash(tx, 1, code, sighash::kAll, ScriptVersion::WitnessV0, value, {});
    const Hash32 forked = GenerateSignatureHash(tx, 1, code, sighash::kAll, ScriptVersion::WitnessV0, value, orvelle);
    EXPECT_NE(plain, forked);
    // The legacy hash takes no converter.
    EXPECT_EQ(GenerateSignatureHash(tx, 1, code, sighash::kAll, ScriptVersion::Unversioned, value, orvelle),
              LegacySignatureHash(tx, 1, code, sighash::kAll));

    Bytes endorsement;
    ASSERT_TRUE(CreateEndorsement(endorsement, secret, code, tx, 1, sighash::kAll, ScriptVersion::WitnessV0,
                                  value, orvelle, orvelleDer));
    EXPECT_EQ(endorsement.back(), 0x41);
    const auto parsed = ParseEndorsement(endorsement);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->first, 0x41);
    EXPECT_TRUE(VerifyCompact(forked, parsed->second, publicKey));
    EXPECT_FALSE(VerifyCompact(plain, parsed->second, publicKey));
    // The check is given the base type and the converter, not the 0x41 parsed from the
    // endorsement. Whoever verifies must use the converter the signer used: without it the hash is
    // the plain one and the check below fails.
    EXPECT_TRUE(CheckSignature(parsed->second, sighash::kAll, publicKey, code, tx, 1, ScriptVersion::WitnessV0, value,
                               orvelle));
    EXPECT_FALSE(CheckSignature(parsed->second, sighash::kAll, publicKey, code, tx, 1, ScriptVersion::WitnessV0, value,
                                {}));
    // Encoding the parsed signature again gives back the same bytes, so nothing is lost between
    // the DER and compact forms. Without a converter the last byte is the type itself, 0x01.
    EXPECT_EQ(EncodeEndorsement(parsed->second, sighash::kAll, orvelleDer), endorsement);
    EXPECT_EQ(EncodeEndorsement(parsed->second, sighash::kAll, {})->back(), 0x01);
}

TEST(TransactionTest, SignatureHashRefusesWhatItCannotHash) {
    const Transaction tx = Parse(LoadVectors("bip143.json").at("native_p2wpkh").at("unsigned"));
    EXPECT_THROW(ToScriptVersion(1), std::runtime_error);
    EXPECT_EQ(ToScriptVersion(0), ScriptVersion::WitnessV0);
    EXPECT_EQ(ToScriptVersion(2), ScriptVersion::Unversioned);
    // The transaction has inputs 0 and 1, so index 2 is the first one out of range.
    // GenerateSignatureHash throws for it, while CreateEndorsement below reports the same
    // condition by returning false.
    EXPECT_THROW(GenerateSignatureHash(tx, 2, Script(), sighash::kAll, ScriptVersion::WitnessV0, 0, {}),
                 std::runtime_error);
    // Filled beforehand to show that a failed call empties the output, so a caller cannot mistake
    // old bytes for a signature.
    Bytes endorsement{1, 2, 3};
    const Bytes secret(32, 1);
    EXPECT_FALSE(CreateEndorsement(endorsement, secret, Script(), tx, 2, sighash::kAll, ScriptVersion::WitnessV0,
                                   0, {}, {}));
    EXPECT_TRUE(endorsement.empty());
    // A zero secret, or one not below the group order, signs nothing.
    const Bytes zero(32, 0);
    // This is the order of the secp256k1 group. Valid secrets run from 1 to one less than it, so
    // it is the smallest value too large to sign with.
    const Bytes order = Hex("fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141");
    EXPECT_FALSE(CreateEndorsement(endorsement, zero, Script(), tx, 0, sighash::kAll, ScriptVersion::WitnessV0, 0,
                                   {}, {}));
    EXPECT_FALSE(SignCompact(Hash32{}, order));
    // A stored key of the wrong length is refused, not read past its end.
    EXPECT_FALSE(SignCompact(Hash32{}, Bytes(31, 1)));
    EXPECT_FALSE(PublicKeyOf(Bytes(33, 1)));
    EXPECT_FALSE(CreateEndorsement(endorsement, Bytes(33, 1), Script(), tx, 0, sighash::kAll, ScriptVersion::WitnessV0,
                                   0, {}, {}));
    // SINGLE without an output of the same index hashes to 1 under the legacy rules.
    Transaction lonely = tx;
    // Two inputs and one output remain, so input 1 has no output 1 to pair with.
    lonely.outputs.resize(1);
    Hash32 one{};
    // The number 1 is stored least significant byte first: byte 0 is 1 and the other 31 are zero.
    one[0] = 1;
    EXPECT_EQ(LegacySignatureHash(lonely, 1, Script(), sighash::kSingle), one);
}

TEST(TransactionTest, StrictDerOnly) {
    const Bytes secret(32, 7);
    const auto signature = *SignCompact(HashOf(std::string(64, 'a')), secret);
    const Bytes der = *CompactToDer(signature);
    EXPECT_EQ(DerToCompact(der), signature);
    // Signing twice gives the same deterministic signature, low s.
    EXPECT_EQ(SignCompact(HashOf(std::string(64, 'a')), secret), signature);
    // The compact form holds r in bytes 0 to 31 and s in bytes 32 to 63, most significant byte
    // first. Half the group order starts with 0x7f, so a low s has a first byte below 0x80.
    EXPECT_LT(signature[32], 0x80);

    Bytes trailing = der;
    trailing.push_back(0);
    Bytes longLength = der;  // the sequence length in the long form
    // A sequence starting 30 44 becomes 30 81 44. The length is still right, but DER demands the
    // short form for lengths below 128.
    longLength.insert(longLength.begin() + 1, 0x81);
    Bytes padded = der;  // r with a needless leading zero
    // Byte 1 is the sequence length and byte 3 the length of r. Both grow by one to match the zero
    // inserted at offset 4, so the needless zero is the only thing wrong.
    padded[1] = static_cast<uint8_t>(padded[1] + 1);
    padded[3] = static_cast<uint8_t>(padded[3] + 1);
    padded.insert(padded.begin() + 4, 0x00);
    for (const Bytes& bad : {trailing, longLength, padded, Bytes{}, Bytes{0x30, 0x00}}) {
        EXPECT_FALSE(DerToCompact(bad)) << Hex(bad);
    }
    EXPECT_FALSE(ParseEndorsement(Bytes{}));
    // The last byte of an endorsement is the type, so this one carries a type and an empty
    // signature.
    EXPECT_FALSE(ParseEndorsement(Bytes{0x01}));

    // The high-s twin of a valid signature is refused.
    const Bytes order = Hex("fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141");
    CompactSignature high = signature;
    int borrow = 0;
    for (int i = 31; i >= 0; --i) {
        // Computes order minus s byte by byte from the least significant end, carrying a borrow.
        // For example 0x41 - 0x50 is -15, which is stored as 0xF1 with a borrow of 1. The result
        // satisfies the same ECDSA equation, so only the low-s rule can refuse it.
        const int difference = order[static_cast<size_t>(i)] - signature[static_cast<size_t>(32 + i)] - borrow;
        high[static_cast<size_t>(32 + i)] = static_cast<uint8_t>(difference & 0xFF);
        borrow = difference < 0 ? 1 : 0;
    }
    const Bytes publicKey = *PublicKeyOf(secret);
    EXPECT_TRUE(VerifyCompact(HashOf(std::string(64, 'a')), signature, publicKey));
    EXPECT_FALSE(VerifyCompact(HashOf(std::string(64, 'a')), high, publicKey));
}

TEST(TransactionTest, ParsingRefusesMalformedBytes) {
    const auto v = LoadVectors("bip143.json").at("native_p2wpkh");
    const std::string legacy = v.at("unsigned");
    const std::string witness = v.at("signed");
    struct Case {
        std::string hex;
        const char* why;
    };
    // Offsets count hex digits: the version takes 0 to 7 and the input count follows at 8.
    // "fd0200" is the same count of 2 in a three-byte form, and "fe10270000" is 0x2710, or 10000
    // inputs. In the signed form digits 8 to 11 are the marker and flag. The itemless witness case
    // inserts marker and flag after the version and two empty stacks before the eight digits of
    // the lock time.
    const std::vector<Case> cases{
        {legacy.substr(0, legacy.size() - 2), "truncated lock time"},
        {legacy + "00", "trailing byte"},
        {legacy.substr(0, 8) + "fd0200" + legacy.substr(10), "input count in a longer form than needed"},
        {legacy.substr(0, 8) + "fe10270000" + legacy.substr(10), "more inputs than bytes"},
        {witness.substr(0, 10) + "02" + witness.substr(12), "witness flag other than 1"},
        {legacy.substr(0, 8) + "0001" + legacy.substr(8, legacy.size() - 16) + "0000" + legacy.substr(legacy.size() - 8),
         "witness section without items"},
        {"", "empty"},
        {"0g", "not hex"},
        {"0x" + legacy, "prefixed"},
        {"123", "odd length"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Transaction::FromHex(c.hex)) << c.why;
    }
    // The unedited strings parse, so the refusals above come from the edits.
    EXPECT_TRUE(Transaction::FromHex(legacy));
    EXPECT_TRUE(Transaction::FromHex(witness));
}

TEST(TransactionTest, OutpointHashesInDisplayOrder) {
    const std::string display = "9f96ade4b41d5433f4eda31e1738ec2b36f6e7d1420d94a6af99801a88f7f7ff";
    const auto hash = HashFromHex(display);
    ASSERT_TRUE(hash);
    // The stored order is the reverse of the displayed one: the last two digits shown, ff, are
    // byte 0.
    EXPECT_EQ((*hash)[0], 0xff);
    EXPECT_EQ(HashToHex(*hash), display);
    EXPECT_FALSE(HashFromHex(display.substr(1)));
    EXPECT_FALSE(HashFromHex(display + "0"));
    EXPECT_FALSE(HashFromHex(std::string(63, '0') + "x"));
    EXPECT_FALSE(HashFromHex("0x" + display.substr(2)));
    // The first input of the BIP example spends this output.
    const Transaction tx = Parse(LoadVectors("bip143.json").at("native_p2wpkh").at("unsigned"));
    EXPECT_EQ(tx.inputs[0].previous.hash, *hash);
    EXPECT_TRUE(tx.IsValid());
    Transaction empty;
    EXPECT_FALSE(empty.IsValid());
}

}  // namespace
}  // namespace velkor::core::bitcoin::chain
