/*
 * Checks BIP32 key derivation from a seed down to the serialised text. Hex seeds become a master
 * key, Derive walks a chain from it, and Encode turns the serialised result into the Base58Check
 * form in which the expected values are given. The remaining tests cover the network prefixes,
 * refused input, the shortcut without a parent fingerprint, and the wiping of secrets on
 * destruction.
 */
#include "core/bip/ExtendedPrivateKey.h"
#include "core/bitcoin/chain/Base58Check.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velkor::test::extended_private_key_test {

using namespace velkor::core::bip;

namespace {

std::vector<uint8_t> FromHex(const std::string& hex) {
    const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(hex));
    return {bytes.begin(), bytes.end()};
}

std::string Encode(const SerializedKey& key) {
    return velkor::core::bitcoin::chain::EncodeBase58Check({key.begin(), key.end()});
}

// Walks a chain text such as m/0H/1/2H from the master key.
ExtendedPrivateKey Derive(const ExtendedPrivateKey& master, const std::string& chain) {
    // A chain of just "m" never enters the loop and gives back the master key itself.
    ExtendedPrivateKey key = master;
    std::stringstream stream(chain);
    std::string step;
    std::getline(stream, step, '/');  // "m"
    while (std::getline(stream, step, '/')) {
        // The step must not be empty, since back() needs a character. "2H" is parsed as 2 and
        // raised by kHardenedOffset, while "2" is used as it stands.
        const bool hardened = step.back() == 'H';
        uint32_t index = static_cast<uint32_t>(std::stoul(hardened ? step.substr(0, step.size() - 1) : step));
        key = key.DeriveChild(hardened ? index + kHardenedOffset : index);
    }
    return key;
}

}  // namespace

TEST(ExtendedPrivateKey, PublishedVectorsOneAndTwo) {
    std::ifstream file(VELKOR_TESTS_DIR "/core/bip/data/bip32-vectors.txt");
    ASSERT_TRUE(file.is_open());
    std::string line;
    ExtendedPrivateKey master;
    int seeds = 0;
    int checked = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::stringstream fields(line);
        std::string first;
        std::string second;
        std::string third;
        fields >> first >> second >> third;
        if (first == "seed") {
            const auto seed = FromHex(second);
            // Each seed line replaces the master key, so the chains below it belong to that seed
            // and a seed has to come before its chains.
            master = ExtendedPrivateKey::FromSeed(seed.data(), seed.size(), kMainnetPrefixes);
            ++seeds;
            continue;
        }
        SCOPED_TRACE(first);
        const ExtendedPrivateKey key = Derive(master, first);
        EXPECT_EQ(Encode(key.SerializePublic()), second);
        EXPECT_EQ(Encode(key.SerializePrivate()), third);
        ++checked;
    }
    // The counts keep the test from passing when the data file is cut short or its lines are no
    // longer recognised.
    EXPECT_EQ(seeds, 2);
    EXPECT_EQ(checked, 12);
}

TEST(ExtendedPrivateKey, TestnetPrefixesChangeOnlyTheVersion) {
    const auto seed = FromHex("000102030405060708090a0b0c0d0e0f");
    const auto mainnet = ExtendedPrivateKey::FromSeed(seed.data(), seed.size(), kMainnetPrefixes);
    const auto testnet = ExtendedPrivateKey::FromSeed(seed.data(), seed.size(), kTestnetPrefixes);
    EXPECT_EQ(mainnet.GetSecret(), testnet.GetSecret());
    EXPECT_EQ(mainnet.GetPublicKey(), testnet.GetPublicKey());
    const auto main = mainnet.SerializePrivate();
    const auto test = testnet.SerializePrivate();
    // The first four bytes of a serialised key are the version, which gives the text its "tprv"
    // start; everything after them must be equal for both networks.
    EXPECT_EQ(std::vector<uint8_t>(test.begin(), test.begin() + 4),
              (std::vector<uint8_t>{0x04, 0x35, 0x83, 0x94}));
    EXPECT_TRUE(std::equal(main.begin() + 4, main.end(), test.begin() + 4));
    EXPECT_EQ(Encode(testnet.SerializePublic()).substr(0, 4), "tpub");
    EXPECT_EQ(Encode(testnet.SerializePrivate()).substr(0, 4), "tprv");
}

TEST(ExtendedPrivateKey, RejectsUnusableInput) {
    // BIP32 allows seeds of 16 to 64 bytes, so these two lie one byte outside either end.
    const std::vector<uint8_t> shortSeed(15, 1);
    const std::vector<uint8_t> longSeed(65, 1);
    EXPECT_THROW(ExtendedPrivateKey::FromSeed(shortSeed.data(), shortSeed.size(), kMainnetPrefixes),
                 std::runtime_error);
    EXPECT_THROW(ExtendedPrivateKey::FromSeed(longSeed.data(), longSeed.size(), kMainnetPrefixes),
                 std::runtime_error);
    // A default-constructed key holds no secret, so using it must throw rather than derive from
    // nothing.
    const ExtendedPrivateKey empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW(empty.DeriveChild(0), std::runtime_error);
    EXPECT_THROW(empty.GetPublicKey(), std::runtime_error);
}

TEST(ExtendedPrivateKey, ChildWithoutParentFingerprintHasTheSameKeys) {
    const auto seed = FromHex("000102030405060708090a0b0c0d0e0f");
    const auto master = ExtendedPrivateKey::FromSeed(seed.data(), seed.size(), kMainnetPrefixes);
    const auto full = master.DeriveChild(kHardenedOffset);
    // Passing false leaves out the parent's fingerprint. Keys, chain code and depth do not depend
    // on it, but the serialised form contains it, so both serialisations must throw instead of
    // writing a wrong one.
    const auto fast = master.DeriveChild(kHardenedOffset, false);
    EXPECT_EQ(fast.GetSecret(), full.GetSecret());
    EXPECT_EQ(fast.GetChainCode(), full.GetChainCode());
    EXPECT_EQ(fast.GetDepth(), full.GetDepth());
    EXPECT_THROW(fast.SerializePrivate(), std::runtime_error);
    EXPECT_THROW(fast.SerializePublic(), std::runtime_error);
    // Its own children name it by its own public key as usual.
    const auto normal = fast.DeriveChild(1);
    // This is the public key at m/0H/1 of the seed, so a missing fingerprint in the parent does
    // not spread to its children.
    EXPECT_EQ(Encode(normal.SerializePublic()),
              "xpub6ASuArnXKPbfEwhqN6e3mwBcDTgzisQN1wXN9BJcM47sSikHjJf3UFHKkNAWbWMiGj7Wf5uMash7SyYq527Hqck2Ax"
              "YysAA7xmALppuCkwQ");
}

TEST(ExtendedPrivateKey, SecretAndChainCodeAreWipedWhenTheKeyGoes) {
    const auto seed = FromHex("000102030405060708090a0b0c0d0e0f");
    // The key is built inside a local buffer, so its bytes can still be searched after the
    // destructor has run; alignas makes the buffer fit for the object.
    alignas(ExtendedPrivateKey) unsigned char storage[sizeof(ExtendedPrivateKey)];
    auto* key = new (storage)
        ExtendedPrivateKey(ExtendedPrivateKey::FromSeed(seed.data(), seed.size(), kMainnetPrefixes)
                               .DeriveChild(kHardenedOffset));
    // Copies are taken first because the key can no longer be asked for them once it is destroyed.
    const Secret secret = key->GetSecret();
    const ChainCode chainCode = key->GetChainCode();
    auto holds = [&](const auto& bytes) {
        return std::search(std::begin(storage), std::end(storage), bytes.begin(), bytes.end()) !=
               std::end(storage);
    };
    // Finding both values before destruction proves that they lie inside the object itself.
    // Without this the later checks would also pass for values kept elsewhere.
    ASSERT_TRUE(holds(secret));
    ASSERT_TRUE(holds(chainCode));
    // Placement new needs an explicit destructor call, which ends the key but leaves the buffer in
    // place.
    key->~ExtendedPrivateKey();
    EXPECT_FALSE(holds(secret));
    EXPECT_FALSE(holds(chainCode));
}
}  // namespace velkor::test::extended_private_key_test
