#include "core/bip/Mnemonic.h"

#include "core/private/crypto/Crypto.h"

#include <QFile>
#include <QString>

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <stdexcept>

static void InitBipResources() {
    Q_INIT_RESOURCE(bip);
}

namespace velkor::core::bip {
namespace {

constexpr std::size_t kWordCount = 2048;
constexpr std::size_t kMaxWordLength = 8;
constexpr int kSeedRounds = 2048;
// BIP-39's largest phrase: 32 bytes of entropy, 8 checksum bits, 24 words. Longer input would
// need more checksum bits than one SHA-256 digest has.
constexpr std::size_t kMaxEntropySize = 32;
constexpr std::size_t kMaxWordCount = 24;

// The list in a form that can be searched without branching on a secret word: every word in a
// zero-padded slot of fixed width.
struct WordTable {
    std::vector<std::string> words;
    // The word's bytes zero-padded to 8, read as one number: no word holds a zero byte, so equal
    // numbers mean equal words, lengths included.
    std::vector<uint64_t> slots;
};

uint64_t Pack(const std::string& word) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < word.size() && i < kMaxWordLength; ++i) {
        value |= static_cast<uint64_t>(static_cast<uint8_t>(word[i])) << (8 * i);
    }
    return value;
}

WordTable LoadWordTable() {
    InitBipResources();
    QFile file(QStringLiteral(":/bip39/english.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("bip39 word list unavailable");
    }
    const QByteArray content = file.readAll();
    WordTable table;
    for (const QByteArray& line : content.split('\n')) {
        const QByteArray word = line.trimmed();
        if (word.isEmpty()) {
            continue;
        }
        if (word.size() > static_cast<qsizetype>(kMaxWordLength) ||
            !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
            throw std::runtime_error("bip39 word list unavailable");
        }
        table.words.emplace_back(word.constData(), static_cast<std::size_t>(word.size()));
    }
    if (table.words.size() != kWordCount) {
        throw std::runtime_error("bip39 word list unavailable");
    }
    for (const std::string& word : table.words) {
        table.slots.push_back(Pack(word));
    }
    return table;
}

const WordTable& Table() {
    static const WordTable table = LoadWordTable();
    return table;
}

// All ones when the value is zero, else zero, without a branch.
uint64_t ZeroMask(uint64_t value) {
    return ((value | (0 - value)) >> 63) - 1;
}

// Index of the word in the list, or -1; the whole list is compared for every word so the time
// does not depend on where (or whether) the word is found.
int FindWord(const WordTable& table, const std::string& word) {
    if (word.empty() || word.size() > kMaxWordLength || word.find('\0') != std::string::npos) {
        return -1;
    }
    uint64_t packed = Pack(word);
    uint64_t found = 0;
    uint64_t index = 0;
    for (uint64_t i = 0; i < kWordCount; ++i) {
        const uint64_t match = ZeroMask(table.slots[i] ^ packed);
        found |= match;
        index |= i & match;
    }
    OPENSSL_cleanse(&packed, sizeof(packed));
    return found != 0 ? static_cast<int>(index) : -1;
}

// The word at a secret index, read by touching every slot.
std::string WordAt(const WordTable& table, uint32_t index) {
    uint64_t packed = 0;
    for (uint64_t i = 0; i < kWordCount; ++i) {
        packed |= table.slots[i] & ZeroMask(i ^ index);
    }
    std::string word;
    for (std::size_t i = 0; i < kMaxWordLength; ++i) {
        const char c = static_cast<char>(packed >> (8 * i));
        if (c == 0) {
            break;
        }
        word.push_back(c);
    }
    OPENSSL_cleanse(&packed, sizeof(packed));
    return word;
}

uint32_t ReadBits(const SecureBytes& bytes, std::size_t bitOffset, std::size_t count) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bit = bitOffset + i;
        value = (value << 1) | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
    }
    return value;
}

void WriteBits(SecureBytes& bytes, std::size_t bitOffset, std::size_t count, uint32_t value) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bit = bitOffset + i;
        const uint8_t set = static_cast<uint8_t>((value >> (count - 1 - i)) & 1u);
        bytes[bit / 8] = static_cast<uint8_t>(bytes[bit / 8] | (set << (7 - bit % 8)));
    }
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// NFKD form of UTF-8 text; ASCII text is already in that form and is copied without going
// through Qt strings, which would leave unwiped copies of the secret behind.
SecureBytes Nfkd(std::string_view text) {
    if (IsAscii(text)) {
        return SecureBytes(text.begin(), text.end());
    }
    QString normalised = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                             .normalized(QString::NormalizationForm_KD);
    QByteArray utf8 = normalised.toUtf8();
    SecureBytes result(utf8.begin(), utf8.end());
    OPENSSL_cleanse(utf8.data(), static_cast<std::size_t>(utf8.size()));
    OPENSSL_cleanse(normalised.data(), static_cast<std::size_t>(normalised.size()) * sizeof(QChar));
    return result;
}

}  // namespace

const std::vector<std::string>& EnglishWords() {
    return Table().words;
}

std::vector<std::string> MnemonicFromEntropy(const uint8_t* entropy, std::size_t size) {
    if (size == 0 || size % 4 != 0 || size > kMaxEntropySize) {
        return {};
    }
    const WordTable& table = Table();
    const std::size_t checksumBits = size / 4;
    const auto digest = velkor::core::crypto::Sha256(entropy, size);
    SecureBytes bits(entropy, entropy + size);
    bits.insert(bits.end(), digest.begin(), digest.end());
    const std::size_t wordCount = (size * 8 + checksumBits) / 11;
    std::vector<std::string> words;
    words.reserve(wordCount);
    for (std::size_t i = 0; i < wordCount; ++i) {
        words.push_back(WordAt(table, ReadBits(bits, i * 11, 11)));
    }
    return words;
}

std::vector<std::string> MnemonicFromEntropy(const std::vector<uint8_t>& entropy) {
    return MnemonicFromEntropy(entropy.data(), entropy.size());
}

bool IsMnemonicValid(const std::vector<std::string>& words) {
    try {
        if (words.empty() || words.size() % 3 != 0 || words.size() > kMaxWordCount) {
            return false;
        }
        const WordTable& table = Table();
        const std::size_t totalBits = words.size() * 11;
        const std::size_t checksumBits = totalBits / 33;
        const std::size_t entropyBytes = (totalBits - checksumBits) / 8;
        SecureBytes bits((totalBits + 7) / 8, 0);
        bool allKnown = true;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const int index = FindWord(table, words[i]);
            allKnown = allKnown && index >= 0;
            WriteBits(bits, i * 11, 11, static_cast<uint32_t>(std::max(index, 0)));
        }
        const auto digest = velkor::core::crypto::Sha256(bits.data(), entropyBytes);
        SecureBytes digestBits(digest.begin(), digest.end());
        const uint32_t stored = ReadBits(bits, entropyBytes * 8, checksumBits);
        const uint32_t expected = ReadBits(digestBits, 0, checksumBits);
        return allKnown && stored == expected;
    } catch (...) {
        return false;
    }
}

SecureBytes MnemonicToSeed(const std::vector<std::string>& words, std::string_view passphrase) {
    SecureBytes phrase;
    for (const std::string& word : words) {
        if (!phrase.empty()) {
            phrase.push_back(' ');
        }
        phrase.insert(phrase.end(), word.begin(), word.end());
    }
    const SecureBytes normalisedPhrase =
        Nfkd(std::string_view(reinterpret_cast<const char*>(phrase.data()), phrase.size()));
    static constexpr std::string_view kSaltPrefix = "mnemonic";
    SecureBytes salt(kSaltPrefix.begin(), kSaltPrefix.end());
    const SecureBytes normalisedPassphrase = Nfkd(passphrase);
    salt.insert(salt.end(), normalisedPassphrase.begin(), normalisedPassphrase.end());

    SecureBytes seed(64, 0);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(normalisedPhrase.data()),
                          static_cast<int>(normalisedPhrase.size()), salt.data(),
                          static_cast<int>(salt.size()), kSeedRounds, EVP_sha512(),
                          static_cast<int>(seed.size()), seed.data()) != 1) {
        throw std::runtime_error("seed derivation failed");
    }
    return seed;
}

}  // namespace velkor::core::bip
