/*
 * Checks Script from both ends: scripts built from operations or template factories are compared
 * with exact hex, and raw bytes are read back through Operations(), Type() and
 * GetWitnessProgram(). The push encodings come first because the template and swap scripts are
 * assembled from them. Expected bytes are literals, so a change in encoding fails here even if the
 * builder and the parser still agree with each other.
 */
#include "ChainTestData.h"

#include "core/bitcoin/chain/Script.h"

#include <gtest/gtest.h>

namespace velkor::core::bitcoin::chain {
namespace {

using test::Hex;

TEST(ScriptTest, PushesTakeTheShortestForm) {
    struct Case {
        Bytes data;
        std::string prefix;
    };
    // The boundaries sit where the form changes: single bytes 1 to 16 become opcodes 0x51 to 0x60
    // and 0x81 becomes 0x4f, while 0x00 stays a real one-byte push because opcode 0x00 pushes an
    // empty item. Lengths up to 75 are their own opcode, then 0x4c, 0x4d and 0x4e carry a one-,
    // two- or four-byte little-endian length: 256 gives 4d 00 01.
    const std::vector<Case> cases{
        {{}, "00"},
        {{0x01}, "51"},
        {{0x10}, "60"},
        {{0x11}, "0111"},
        {{0x81}, "4f"},
        {{0x00}, "0100"},
        {Bytes(75, 0xaa), "4b"},
        {Bytes(76, 0xaa), "4c4c"},
        {Bytes(255, 0xaa), "4cff"},
        {Bytes(256, 0xaa), "4d0001"},
        {Bytes(65536, 0xaa), "4e00000100"},
    };
    for (const Case& c : cases) {
        const Script script({Operation::Push(c.data)});
        const std::string hex = Hex(script.GetBytes());
        EXPECT_EQ(hex.substr(0, c.prefix.size()), c.prefix) << c.data.size();
        const auto ops = script.Operations();
        ASSERT_TRUE(ops);
        ASSERT_EQ(ops->size(), 1u);
        // Parsing and rebuilding must give the same script, so a parsed push keeps its opcode as
        // well as its data.
        EXPECT_EQ(Script(*ops), script);
    }
    struct Number {
        int64_t value;
        const char* hex;
    };
    // The top bit of the last byte is the sign. 128 (0x80) therefore needs a zero byte after it
    // and -128 a second 0x80, while 4194346 (0x40002a) ends in 0x40 and fits in three bytes, 2a 00
    // 40.
    for (const Number& n : {Number{0, "00"}, Number{-1, "4f"}, Number{16, "60"}, Number{17, "0111"},
                            Number{128, "028000"}, Number{-128, "028080"}, Number{-255, "02ff80"},
                            Number{4194346, "032a0040"}, Number{0x7fffffff, "04ffffff7f"}}) {
        EXPECT_EQ(Hex(Script({Operation::PushNumber(n.value)}).GetBytes()), n.hex) << n.value;
    }
}

TEST(ScriptTest, OutputTemplatesAreRecognised) {
    const Bytes key = Hex("025476c2e83188368da1ff3e292e7acafcdb3566bb0ad253f62fc70f07aeee6357");
    const Hash20 hash{};
    struct Case {
        Script script;
        UtxoType type;
    };
    // Near misses sit beside the templates: a version 0 program must be 20 or 32 bytes, so 21 is
    // nonstandard, while later versions with other sizes are merely unknown. OP_RETURN counts as
    // data only when pushes follow, and a lone 0x4c does not parse at all.
    const std::vector<Case> cases{
        {Script::PayToPublicKey(key), UtxoType::PUBKEY},
        {Script::PayToPublicKeyHash(hash), UtxoType::PUBKEYHASH},
        {Script::PayToScriptHash(hash), UtxoType::SCRIPTHASH},
        {Script::Multisig(1, {key, key}), UtxoType::MULTISIG},
        {Script({Operation(Opcode::OP_RETURN), Operation::Push({1, 2, 3})}), UtxoType::NULL_DATA},
        {Script::PayToWitnessPublicKeyHash(key), UtxoType::WITNESS_V0_KEYHASH},
        {Script::PayToWitness(0, Bytes(32, 1)), UtxoType::WITNESS_V0_SCRIPTHASH},
        {Script::PayToWitness(1, Bytes(32, 1)), UtxoType::WITNESS_V1_TAPROOT},
        {Script::PayToWitness(1, Bytes(20, 1)), UtxoType::WITNESS_UNKNOWN},
        {Script::PayToWitness(16, Bytes(2, 1)), UtxoType::WITNESS_UNKNOWN},
        {Script::PayToWitness(0, Bytes(21, 1)), UtxoType::NONSTANDARD},
        {Script({Operation(Opcode::OP_RETURN), Operation(Opcode::OP_DUP)}), UtxoType::NONSTANDARD},
        {Script(Bytes{0x4c}), UtxoType::NONSTANDARD},
        {Script(), UtxoType::NONSTANDARD},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].script.Type(), cases[i].type) << i << " " << Hex(cases[i].script.GetBytes());
    }
    EXPECT_EQ(Hex(Script::PayToPublicKeyHash(hash).GetBytes()), "76a914" + std::string(40, '0') + "88ac");
    EXPECT_EQ(Hex(Script::PayToScriptHash(hash).GetBytes()), "a914" + std::string(40, '0') + "87");
    // A one-byte program is a push of that byte, not a small-number opcode.
    EXPECT_THROW(Script::PayToWitness(0, Bytes{1}), std::runtime_error);
    // 0x15 announces 21 bytes but only 20 follow, so the push is cut short and there is no witness
    // program.
    EXPECT_FALSE(Script(Hex("0015" + std::string(40, '0'))).GetWitnessProgram());
}

TEST(ScriptTest, TruncatedPushesDoNotParseButKeepTheirBytes) {
    // Each one ends too early: no data, no length byte, one byte of two, a length of 1 with
    // nothing after it (twice), and 2 bytes of a 20-byte hash.
    for (const char* hex : {"01", "4c", "4c02aa", "4d0100", "4e01000000", "76a914aabb"}) {
        const Script script(Hex(hex));
        EXPECT_FALSE(script.Operations()) << hex;
        EXPECT_EQ(Hex(script.GetBytes()), hex);
    }
    // Serialize() puts the length before the bytes, which GetBytes() does not.
    EXPECT_EQ(Hex(Script(Hex("ab")).Serialize()), "01ab");
}

// The hash-time-locked contract of the BTC-like swaps: 97 bytes with 20-byte key hashes and a
// four-byte lock time that is never shortened.
TEST(ScriptTest, SwapContractScriptsHaveTheirFixedShape) {
    const Bytes secretHash(32, 0x11);
    const Bytes redeemHash(20, 0x22);
    const Bytes refundHash(20, 0x33);
    const Bytes lockTime{0, 0, 0, 0};
    // Uses the data length as the opcode, which holds only for 1 to 75 bytes. It fixes the width:
    // PushNumber(0) would shrink the lock time to the single byte 00.
    const auto raw = [](const Bytes& data) { return Operation::FromParts(static_cast<Opcode>(data.size()), data); };
    const Script htlc({Operation(Opcode::OP_IF), Operation(Opcode::OP_SIZE), Operation::Push({0x20}),
                       Operation(Opcode::OP_EQUALVERIFY), Operation(Opcode::OP_SHA256), Operation::Push(secretHash),
                       Operation(Opcode::OP_EQUALVERIFY), Operation(Opcode::OP_DUP), Operation(Opcode::OP_HASH160),
                       Operation::Push(redeemHash), Operation(Opcode::OP_ELSE), raw(lockTime),
                       Operation(Opcode::OP_CHECKLOCKTIMEVERIFY), Operation(Opcode::OP_DROP), Operation(Opcode::OP_DUP),
                       Operation(Opcode::OP_HASH160), Operation::Push(refundHash), Operation(Opcode::OP_ENDIF),
                       Operation(Opcode::OP_EQUALVERIFY), Operation(Opcode::OP_CHECKSIG)});
    EXPECT_EQ(htlc.GetBytes().size(), 97u);
    EXPECT_EQ(Hex(htlc.GetBytes()).substr(0, 14), "6382012088a820");
    // The first branch takes 63 bytes, so OP_ELSE (67) is at offset 63, doubled for hex digits.
    // The remaining 34 bytes make 97.
    EXPECT_EQ(Hex(htlc.GetBytes()).substr(2 * 63, 18), "670400000000b17576");
    EXPECT_EQ(htlc.Operations()->size(), 20u);

    // The adaptor-signature lock script: two 2-of-2 multisignatures and a relative lock time.
    const Bytes key(33, 0x02);
    const Script lock({Operation(Opcode::OP_IF), Operation(Opcode::OP_SHA256), Operation::Push(secretHash),
                       Operation(Opcode::OP_EQUALVERIFY), Operation(Opcode::OP_2), Operation::Push(key),
                       Operation::Push(key), Operation(Opcode::OP_2), Operation(Opcode::OP_CHECKMULTISIG),
                       Operation(Opcode::OP_ELSE), raw({0x2a, 0x00, 0x40}), Operation(Opcode::OP_CHECKSEQUENCEVERIFY),
                       Operation(Opcode::OP_DROP), Operation(Opcode::OP_2), Operation::Push(key), Operation::Push(key),
                       Operation(Opcode::OP_2), Operation(Opcode::OP_CHECKMULTISIG), Operation(Opcode::OP_ENDIF)});
    // 107 bytes up to the first OP_CHECKMULTISIG and 79 from OP_ELSE on.
    EXPECT_EQ(lock.GetBytes().size(), 186u);
    EXPECT_NE(Hex(lock.GetBytes()).find("67032a0040b27552"), std::string::npos);
    const Script p2wsh = Script::PayToWitnessScriptHash(lock);
    EXPECT_EQ(p2wsh.Type(), UtxoType::WITNESS_V0_SCRIPTHASH);
}

}  // namespace
}  // namespace velkor::core::bitcoin::chain
