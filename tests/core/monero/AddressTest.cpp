/*
 * Checks the text form of Monero addresses from the bottom up: first the encoding of one byte
 * block, then whole addresses built from two 32-byte public keys, then the way back from text to
 * keys. The cases need no node or wallet. The parsing cases take their input from the address
 * builder, so they rely on the properties checked before them.
 */
#include "core/monero/Address.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace velkor::core::monero {
namespace {

TEST(MoneroAddress, Base58BlocksKeepZeroBytesAndFillFromTheRight) {
    struct Case {
        std::vector<uint8_t> block;
        std::size_t chars;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {std::vector<uint8_t>(8, 0x00), 11, "11111111111"},
        {{0xFF}, 2, "5Q"},  // 255 = 4 * 58 + 23
        {{0x00, 0x01}, 3, "112"},
        {{0x01, 0x00}, 3, "15R"},  // 256 = 4 * 58 + 24
    };
    for (const Case& c : cases) {
        // The caller picks the width and fills it with '1', the digit for zero, so leading zeros
        // stay visible: 00 01 in three characters is "112".
        std::string out(c.chars, '1');
        Base58Block(c.block, out);
        EXPECT_EQ(out, c.expected);
    }
    // The largest full block needs every one of its 11 characters.
    std::string full(11, '1');
    // 2^64 - 1 divided by 58^10 is about 42.8, so the leading digit is 42 and not zero.
    Base58Block(std::vector<uint8_t>(8, 0xFF), full);
    EXPECT_NE(full.front(), '1');
}

TEST(MoneroAddress, StandardAddressesHave95CharactersAndTheNetworkInTheChecksum) {
    const std::vector<uint8_t> spend(32, 0x11);
    const std::vector<uint8_t> view(32, 0x22);
    const std::string mainnet = PublicAddressFromKeys(0, false, spend, view);
    const std::string testnet = PublicAddressFromKeys(1, false, spend, view);
    const std::string stagenet = PublicAddressFromKeys(2, false, spend, view);
    for (const std::string& address : {mainnet, testnet, stagenet}) {
        // Tag, two keys and a 4-byte checksum make 69 bytes: eight full blocks of 11 characters
        // and a 5-byte rest of 7, so 95.
        EXPECT_EQ(address.size(), 95u);
    }
    EXPECT_EQ(mainnet.front(), '4');
    EXPECT_EQ(stagenet.front(), '5');
    // Pins both the tag of network 2 and the payload order, spend key before view key.
    EXPECT_EQ(stagenet, AddressToText(24, [&] {
                  std::vector<uint8_t> payload = spend;
                  payload.insert(payload.end(), view.begin(), view.end());
                  return payload;
              }()));
    EXPECT_EQ(PublicAddressFromKeys(0, true, spend, view).front(), '8');
    // Same keys, other network: the tag and so the checksum differ, not only the first block.
    EXPECT_NE(mainnet.substr(88), PublicAddressFromKeys(0, true, spend, view).substr(88));
    // Character 88 starts the last block, which holds the final view key byte and the checksum.
    // That key byte is equal here, so a difference comes from the checksum.
    EXPECT_NE(mainnet.substr(88), testnet.substr(88));
}

TEST(MoneroAddress, StandardAddressesGiveTheirKeysBackAndOtherTextsNothing) {
    std::vector<uint8_t> spend(32);
    std::vector<uint8_t> view(32);
    for (std::size_t i = 0; i < 32; ++i) {
        // Spend bytes run from 1 to 218 and view bytes from 255 down to 224, so swapped or
        // reordered keys cannot compare equal.
        spend[i] = static_cast<uint8_t>(i * 7 + 1);
        view[i] = static_cast<uint8_t>(0xFF - i);
    }
    for (int network : {0, 1, 2}) {
        // The parser is not told the network, so it has to accept the tags of all three.
        const auto keys = PublicKeysFromAddress(PublicAddressFromKeys(network, false, spend, view));
        ASSERT_TRUE(keys) << network;
        EXPECT_EQ(keys->public_spend_key, spend);
        EXPECT_EQ(keys->public_view_key, view);
    }
    // Keys of all zero and all one bits fill the first and the last blocks' ranges.
    for (const uint8_t fill : {0x00, 0xFF}) {
        const std::vector<uint8_t> key(32, fill);
        const auto keys = PublicKeysFromAddress(PublicAddressFromKeys(0, false, key, key));
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->public_view_key, key);
    }

    const std::string address = PublicAddressFromKeys(0, false, spend, view);
    std::string changed = address;
    // The text keeps its length and alphabet, so only the decoded bytes can give the change away.
    changed[40] = changed[40] == 'a' ? 'b' : 'a';
    std::string zero = address;
    zero[10] = '0';  // not in the alphabet
    std::string overflow = address;
    // Offset 11 is a block boundary, so the second block alone is replaced and the length stays
    // 95.
    overflow.replace(11, 11, "zzzzzzzzzzz");  // 58^11 - 1 does not fit 8 bytes
    std::string nul = address;
    nul[5] = '\0';
    // The first text is a well-formed subaddress, refused because only standard addresses are
    // taken. The last has the right length and alphabet but decodes to zero bytes.
    for (const std::string& text : {PublicAddressFromKeys(0, true, spend, view), changed, zero, overflow, nul,
                                    address.substr(0, 94), address + "1", std::string(), std::string(95, '1')}) {
        EXPECT_FALSE(PublicKeysFromAddress(text)) << text;
    }
}

}  // namespace
}  // namespace velkor::core::monero
