/*
 * Checks BIP39 phrases from entropy to words, seed and master key, mainly against a file of
 * published vectors. ReadBip39Vectors supplies the rows, and the hex and split helpers bring them
 * into the form the functions take. Further tests fix the word list, the normalising of the
 * passphrase, and which phrases and entropy lengths are refused.
 */
#include "core/bitcoin/chain/Base58Check.h"

#include "core/bip/ExtendedPrivateKey.h"
#include "core/bip/Mnemonic.h"
#include "core/private/crypto/Crypto.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velkor::test::mnemonic_test {

using namespace velkor::core::bip;

namespace {

// Two separators in a row give an empty part, but a separator at the very end does not add one.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<uint8_t> FromHex(const std::string& hex) {
    const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(hex));
    return {bytes.begin(), bytes.end()};
}

std::string ToHex(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
        .toHex()
        .toStdString();
}

struct Bip39Vector {
    std::string entropy;
    std::string phrase;
    std::string seed;
    std::string xprv;
};

// A missing file gives an empty list and a line without exactly four fields is skipped, so callers
// have to check the count or use at(), which throws.
std::vector<Bip39Vector> ReadBip39Vectors() {
    std::ifstream file(VELKOR_TESTS_DIR "/core/bip/data/bip39-english-vectors.txt");
    std::vector<Bip39Vector> vectors;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto fields = Split(line, '|');
        if (fields.size() == 4) {
            vectors.push_back({fields[0], fields[1], fields[2], fields[3]});
        }
    }
    return vectors;
}

}  // namespace

TEST(Mnemonic, ShippedWordListIsTheStandardList) {
    QFile file(QStringLiteral(":/bip39/english.txt"));
    EnglishWords();  // registers the resource
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    const auto digest =
        velkor::core::crypto::Sha256(content.constData(), static_cast<size_t>(content.size()));
    // The hash covers order and line ends as well as spelling. Order matters because a word's
    // position in the list is the value it stands for.
    EXPECT_EQ(ToHex(digest.data(), digest.size()),
              "2f5eed53a4727b4bf8880d8f3f199efc90e58503646d9ff8eff3a2ed3b24dbda");

    const auto& words = EnglishWords();
    // 2048 is 2 to the power of 11, so each word carries 11 bits.
    ASSERT_EQ(words.size(), 2048u);
    EXPECT_EQ(words.front(), "abandon");
    EXPECT_EQ(words.back(), "zoo");
}

TEST(Mnemonic, PublishedVectorsFromEntropyToMasterKey) {
    const auto vectors = ReadBip39Vectors();
    ASSERT_EQ(vectors.size(), 24u);
    for (const auto& vector : vectors) {
        SCOPED_TRACE(vector.entropy);
        const auto words = MnemonicFromEntropy(FromHex(vector.entropy));
        EXPECT_EQ(words, Split(vector.phrase, ' '));
        EXPECT_TRUE(IsMnemonicValid(words));

        // The expected seeds were made with this passphrase; any other gives different ones.
        const SecureBytes seed = MnemonicToSeed(words, "TREZOR");
        EXPECT_EQ(ToHex(seed.data(), seed.size()), vector.seed);

        const auto master = ExtendedPrivateKey::FromSeed(seed.data(), seed.size(), kMainnetPrefixes);
        const auto serialized = master.SerializePrivate();
        EXPECT_EQ(velkor::core::bitcoin::chain::EncodeBase58Check({serialized.begin(), serialized.end()}), vector.xprv);
    }
}

TEST(Mnemonic, SeedWithEmptyPassphrase) {
    // This is the phrase for 16 zero bytes: eleven words cover 121 zero bits, and the last holds 7
    // more plus the 4 checksum bits 0011, which is position 3, "about".
    std::vector<std::string> words(11, "abandon");
    words.push_back("about");
    const SecureBytes seed = MnemonicToSeed(words);
    EXPECT_EQ(ToHex(seed.data(), seed.size()),
              "5eb00bbddcf069084889a8ab9155568165f5c453ccb85e70811aaed6f6da5fc19a5ac40b389cd370d086206dec8aa6"
              "c43daea66"
              "90f20ad3d8d48b2d2ce9e38e4");
}

TEST(Mnemonic, PassphraseIsNormalisedBeforeUse) {
    const std::vector<std::string> words = Split(ReadBip39Vectors().at(0).phrase, ' ');
    // "café" written with one composed letter and with "e" plus a combining accent.
    const SecureBytes composed = MnemonicToSeed(words, "caf\xc3\xa9");
    const SecureBytes decomposed = MnemonicToSeed(words, "cafe\xcc\x81");
    EXPECT_EQ(composed, decomposed);
    // The accent must still count: dropping it would also make the two spellings above equal.
    EXPECT_NE(composed, MnemonicToSeed(words, "cafe"));
}

TEST(Mnemonic, RejectsDamagedPhrases) {
    const std::vector<std::string> good = Split(ReadBip39Vectors().at(14).phrase, ' ');
    ASSERT_EQ(good.size(), 24u);
    ASSERT_TRUE(IsMnemonicValid(good));

    auto swapped = good;  // two words exchanged: every word known, checksum wrong
    std::swap(swapped[0], swapped[1]);
    auto lastChanged = good;  // the last word carries the checksum bits
    // Choosing between two words makes sure that the last one really changes. In a 24-word phrase
    // it holds 3 bits of entropy and 8 of checksum.
    lastChanged.back() = lastChanged.back() == "zoo" ? "abandon" : "zoo";
    auto unknown = good;
    unknown[5] = "bitcoins";
    auto prefix = good;  // "hams" is the start of a listed word, not a word
    prefix[0] = "hams";
    auto longer = good;
    longer[0] = "hamsters";
    auto upperCase = good;
    upperCase[0] = "Hamster";
    auto tooShort = good;
    tooShort.pop_back();

    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"bad checksum", swapped},
        {"checksum word replaced", lastChanged},
        {"word outside the list", unknown},
        {"prefix of a word", prefix},
        {"word with a letter added", longer},
        {"upper-case word", upperCase},
        {"count not a multiple of three", tooShort},
        {"empty phrase", {}},
        {"twelve times abandon", std::vector<std::string>(12, "abandon")},
        {"27 words with a matching checksum",
         [] {
             // 36 zero bytes: 26 times the first word, then 2 zero bits and 9 checksum bits.
             const auto digest = velkor::core::crypto::Sha256(std::vector<uint8_t>(36, 0));
             // 27 words are 297 bits: 288 of entropy and 9 of checksum. The 9 bits are the whole
             // first digest byte and the top bit of the second, so bytes 0xAB, 0x80 would give
             // 343. As the checksum is right, only the word count can cause the refusal.
             const unsigned checksum = (unsigned{digest[0]} << 1) | (digest[1] >> 7);
             std::vector<std::string> words(26, EnglishWords().front());
             words.push_back(EnglishWords().at(checksum));
             return words;
         }()},
        {"thousands of words", std::vector<std::string>(3000, "zoo")},
    };
    for (const auto& [name, words] : cases) {
        EXPECT_FALSE(IsMnemonicValid(words)) << name;
    }
}

TEST(Mnemonic, EntropyLengthDecidesWordCount) {
    // Most of these are not multiples of 4 bytes; 36 and 2048 are, but exceed the 32 bytes that
    // make the longest phrase of 24 words.
    for (size_t size : {0u, 1u, 3u, 15u, 31u, 33u, 36u, 2048u}) {
        EXPECT_TRUE(MnemonicFromEntropy(std::vector<uint8_t>(size, 0x5a)).empty()) << size;
    }
    for (size_t size : {4u, 16u, 32u}) {
        const auto words = MnemonicFromEntropy(velkor::core::crypto::RandomBytes(size));
        // Every 4 bytes bring 32 bits plus 1 checksum bit, and 33 bits are 3 words, so 16 bytes
        // give 12 words and 32 bytes give 24.
        EXPECT_EQ(words.size(), size / 4 * 3);
        EXPECT_TRUE(IsMnemonicValid(words)) << size;
    }
}
}  // namespace velkor::test::mnemonic_test
