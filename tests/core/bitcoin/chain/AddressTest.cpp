/*
 * Checks Bitcoin address text in both directions against published vectors and fixed examples.
 * Most cases decode a string, compare the parts, then encode those parts again and expect the same
 * string, so an error in either direction shows up. Bech32 strings come first, then the segwit
 * addresses built on them, then addresses derived from a mnemonic phrase, and last the older
 * Base58Check form. Refused input is told by an empty optional when decoding and by an empty
 * string when encoding.
 */
#include "ChainTestData.h"

#include "core/bip/ExtendedPrivateKey.h"
#include "core/bip/Mnemonic.h"
#include "core/bitcoin/chain/Base58Check.h"
#include "core/bitcoin/chain/Bech32.h"
#include "core/bitcoin/chain/PaymentAddress.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velkor::core::bitcoin::chain {
namespace {

using test::Hex;
using test::LoadVectors;

std::string Lower(std::string text) {
    for (char& c : text) {
        // std::tolower is undefined for negative values other than EOF, so the character goes
        // through unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

TEST(AddressTest, Bech32AndBech32mStringsFromTheBips) {
    const auto vectors = LoadVectors("bech32.json");
    for (const auto& [key, encoding] : {std::pair{"valid_bech32", Bech32Encoding::Bech32},
                                        std::pair{"valid_bech32m", Bech32Encoding::Bech32m}}) {
        for (const auto& item : vectors.at(key)) {
            const std::string text = item.get<std::string>();
            const auto decoded = DecodeBech32(text);
            ASSERT_TRUE(decoded) << text;
            EXPECT_EQ(decoded->encoding, encoding) << text;
            // The encoder writes lower case only, so an upper-case vector comes back lowered.
            EXPECT_EQ(EncodeBech32(encoding, decoded->hrp, decoded->values), Lower(text));
            // One changed character breaks the checksum.
            std::string broken = text;
            // The replacement keeps the letter's case, because a string of mixed case is refused
            // before its checksum matters. A final q becomes p and any other character becomes q,
            // so the string really changes.
            char& last = broken.back();
            last = last == 'q' || last == 'Q' ? (std::isupper(static_cast<unsigned char>(last)) ? 'P' : 'p')
                                              : (std::isupper(static_cast<unsigned char>(last)) ? 'Q' : 'q');
            EXPECT_FALSE(DecodeBech32(broken)) << broken;
        }
    }
    for (const char* key : {"invalid_bech32", "invalid_bech32m"}) {
        for (const auto& item : vectors.at(key)) {
            EXPECT_FALSE(DecodeBech32(item.get<std::string>())) << item;
        }
    }
}

TEST(AddressTest, SegwitAddressesFromTheBips) {
    const auto vectors = LoadVectors("bech32.json");
    for (const auto& item : vectors.at("valid_addresses")) {
        const std::string address = item.at("address");
        const std::string hrp = Lower(address.substr(0, 2));
        const auto program = DecodeSegwitAddress(hrp, address);
        ASSERT_TRUE(program) << address;
        // The decoded program is turned into an output script and read back out of it, which ties
        // the address, the script bytes and GetWitnessProgram to one another.
        const Script script = Script::PayToWitness(program->version, program->program);
        EXPECT_EQ(Hex(script.GetBytes()), item.at("script")) << address;
        EXPECT_EQ(script.GetWitnessProgram(), program);
        EXPECT_EQ(EncodeSegwitAddress(hrp, program->version, program->program), Lower(address));
        // The address belongs to its own network only.
        EXPECT_FALSE(DecodeSegwitAddress(hrp == "bc" ? "tb" : "bc", address));
    }
    for (const auto& item : vectors.at("invalid_addresses")) {
        const std::string address = item;
        // Each bad address is tried under both prefixes, so that a mere mismatch of network cannot
        // be what hides a decoder that accepts it.
        EXPECT_FALSE(DecodeSegwitAddress("bc", address)) << address;
        EXPECT_FALSE(DecodeSegwitAddress("tb", address)) << address;
    }
    // A fork's own human-readable part works the same way and refuses Bitcoin's.
    const Bytes program(20, 0xab);
    const std::string orv = EncodeSegwitAddress("orv", 0, program);
    // The 1 is the separator, and the q after it is witness version 0 in the Bech32 alphabet.
    EXPECT_EQ(orv.rfind("orv1q", 0), 0u);
    EXPECT_EQ(DecodeSegwitAddress("orv", orv)->program, program);
    EXPECT_FALSE(DecodeSegwitAddress("bc", orv));
    // Encoding refuses what decoding would refuse.
    EXPECT_EQ(EncodeSegwitAddress("bc", 0, Bytes(21, 1)), "");
    EXPECT_EQ(EncodeSegwitAddress("bc", 17, Bytes(32, 1)), "");
    EXPECT_EQ(EncodeSegwitAddress("bc", 1, Bytes(41, 1)), "");
}

TEST(AddressTest, Bip84AddressesOfTheTestPhrase) {
    const auto vectors = LoadVectors("bip84.json");
    std::vector<std::string> words;
    std::istringstream stream(vectors.at("mnemonic").get<std::string>());
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    const auto seed = bip::MnemonicToSeed(words);
    const auto master = bip::ExtendedPrivateKey::FromSeed(seed.data(), seed.size(), bip::kMainnetPrefixes);
    for (const auto& item : vectors.at("keys")) {
        auto key = master;
        for (const auto& index : item.at("path")) {
            // The vector's index is passed on unchanged, so a hardened step has to carry its high
            // bit in the file already.
            key = key.DeriveChild(index.get<uint32_t>());
        }
        const Bytes publicKey(key.GetPublicKey().begin(), key.GetPublicKey().end());
        EXPECT_EQ(Hex(publicKey), item.at("public_key"));
        const auto program = Script::PayToWitnessPublicKeyHash(publicKey).GetWitnessProgram();
        EXPECT_EQ(EncodeSegwitAddress("bc", 0, program->program), item.at("address"));
    }
}

TEST(AddressTest, Base58CheckPaymentAddresses) {
    struct Case {
        const char* address;
        uint8_t version;
        const char* hash;
    };
    // Well-known addresses: a key hash on the main network, a script hash, and a test network key hash.
    for (const Case& c : {Case{"1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN2", 0x00, "77bff20c60e522dfaa3350c39b030a5d004e839a"},
                          Case{"3J98t1WpEZ73CNmQviecrnyiWrnqRhWNLy", 0x05, "b472a266d0bd89c13706a4132ccfb16f7c3b9fcb"},
                          Case{"1111111111111111111114oLvT2", 0x00, "0000000000000000000000000000000000000000"}}) {
        const auto parsed = PaymentAddress::Parse(c.address);
        ASSERT_TRUE(parsed) << c.address;
        EXPECT_EQ(parsed->version, c.version);
        EXPECT_EQ(Hex(Bytes(parsed->hash.begin(), parsed->hash.end())), c.hash);
        // The all-zero hash tests leading zeros: the version and 20 hash bytes are 21 zero bytes,
        // each written as one 1 at the front.
        EXPECT_EQ(parsed->ToString(), c.address);
    }
    // A wrong checksum, a character outside the alphabet (0, O, I, l), a payload of the wrong size.
    for (const char* bad : {"1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN3", "1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN0",
                            "1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVNl", "", "1"}) {
        EXPECT_FALSE(PaymentAddress::Parse(bad)) << bad;
    }
    // The checksum is right here; only the length is wrong, 22 bytes instead of a version and 20
    // hash bytes.
    EXPECT_FALSE(PaymentAddress::Parse(EncodeBase58Check(Bytes(22, 1))));
    EXPECT_EQ(DecodeBase58Check(EncodeBase58Check(Bytes{0, 0, 7})), (Bytes{0, 0, 7}));
    EXPECT_FALSE(DecodeBase58Check(std::string(1001, '2')));
}

}  // namespace
}  // namespace velkor::core::bitcoin::chain
