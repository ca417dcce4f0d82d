// After a wallet is made from fresh entropy, written, opened and re-keyed by a password change,
// the process's own memory (every readable and writable mapping, read through /proc/self/mem) may
// hold the phrase's words and the current password only where the unlocked wallet keeps them:
// no file key, no old password, no entropy, no joined phrase and no document text anywhere.
//
// The test never holds a secret it looks for in plain form either: each is kept xored with a
// random mask, and the scan compares memory xored with that mask. It looks for each secret from
// its 17th byte on, since the allocator writes its own pointers over the first 16 bytes of a
// freed block, and a copy left in freed memory would otherwise go unseen.

#include "core/appdata/AppData.h"
#include "core/appdata/AppDataWalletRecord.h"
#include "core/hdwallet/HDWallet.h"
#include "core/identity/DatabaseSettings.h"
#include "core/identity/WalletId.h"
#include "core/private/crypto/Crypto.h"

#include "FileBytes.h"
#include "common/FastWalletKey.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>
#include <sodium.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VELKOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define VELKOR_ASAN 1
#endif
#endif

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using velkor::core::WalletId;
using velkor::core::appdata::AppData;
using Bytes = std::vector<uint8_t>;

namespace {

// A secret as the test keeps it: its bytes xored with a random mask of the same length.
struct Needle {
    std::string name;
    Bytes masked;
    Bytes mask;
};

// What the allocator may overwrite at the start of a freed block.
constexpr size_t kSkipped = 16;

Needle Mask(const std::string& name, const void* secret, size_t size) {
    EXPECT_GE(size, kSkipped + 16) << name;
    Needle needle{name, Bytes(size), velkor::core::crypto::RandomBytes(size)};
    const auto* bytes = static_cast<const uint8_t*>(secret);
    for (size_t i = 0; i < size; ++i) {
        needle.masked[i] = bytes[i] ^ needle.mask[i];
    }
    return needle;
}

// A random password of printable letters, made here so that no copy sits in the program image.
std::string RandomPassword() {
    Bytes random = velkor::core::crypto::RandomBytes(40);
    std::string password(random.size(), 'a');
    for (size_t i = 0; i < random.size(); ++i) {
        password[i] = static_cast<char>('a' + random[i] % 26);
    }
    OPENSSL_cleanse(random.data(), random.size());
    return password;
}

void Wipe(std::string& text) {
    OPENSSL_cleanse(text.data(), text.size());
}

struct Region {
    uintptr_t start;
    uintptr_t end;
};

// Under AddressSanitizer, the shadow of the whole address space: terabytes of mappings that hold
// the sanitizer's own bookkeeping, never a byte of the program's data. Reading them through
// /proc/self/mem would only fault in zero pages for hours.
Region SanitizerShadow() {
#if defined(VELKOR_ASAN)
    size_t scale = 0;
    size_t offset = 0;
    __asan_get_shadow_mapping(&scale, &offset);
    constexpr uintptr_t kTopOfUserSpace = uintptr_t{1} << 47;
    return {offset, offset + (kTopOfUserSpace >> scale)};
#else
    return {0, 0};
#endif
}

std::vector<Region> WritableRegions() {
    const Region shadow = SanitizerShadow();
    std::vector<Region> regions;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range;
        std::string perms;
        fields >> range >> perms;
        if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w') {
            continue;
        }
        const size_t dash = range.find('-');
        const Region region{std::stoull(range.substr(0, dash), nullptr, 16),
                            std::stoull(range.substr(dash + 1), nullptr, 16)};
        if (shadow.start <= region.start && region.end <= shadow.end) {
            continue;
        }
        regions.push_back(region);
    }
    return regions;
}

// Addresses where each needle (from its 17th byte on) lies in the process's writable memory. The read buffer is a
// mapping of its own and is left out of the scan.
std::vector<std::vector<uintptr_t>> Scan(const std::vector<Needle>& needles) {
    constexpr size_t kChunk = size_t{1} << 20;
    size_t longest = 0;
    for (const Needle& needle : needles) {
        longest = std::max(longest, needle.masked.size());
    }
    const size_t bufferSize = kChunk + longest;
    auto* buffer = static_cast<uint8_t*>(
        mmap(nullptr, bufferSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(buffer, MAP_FAILED);
    const auto bufferStart = reinterpret_cast<uintptr_t>(buffer);
    const int mem = open("/proc/self/mem", O_RDONLY);
    EXPECT_GE(mem, 0);
    std::vector<std::vector<uintptr_t>> hits(needles.size());
    for (const Region& region : WritableRegions()) {
        if (region.start <= bufferStart && bufferStart < region.end) {
            continue;
        }
        for (uintptr_t at = region.start; at < region.end; at += kChunk) {
            const size_t want = std::min<uintptr_t>(bufferSize, region.end - at);
            const ssize_t got = pread(mem, buffer, want, static_cast<off_t>(at));
            if (got <= 0) {
                break;
            }
            const size_t size = static_cast<size_t>(got);
            for (size_t n = 0; n < needles.size(); ++n) {
                const Needle& needle = needles[n];
                const size_t length = needle.masked.size() - kSkipped;
                const int first = needle.masked[kSkipped] ^ needle.mask[kSkipped];
                // Matches that start past the chunk are found with the next chunk.
                const size_t starts = std::min(kChunk, size >= length ? size - length + 1 : 0);
                for (size_t i = 0; i < starts;) {
                    const void* found = std::memchr(buffer + i, first, starts - i);
                    if (found == nullptr) {
                        break;
                    }
                    i = static_cast<size_t>(static_cast<const uint8_t*>(found) - buffer);
                    bool same = true;
                    for (size_t j = 1; j < length && same; ++j) {
                        same = (buffer[i + j] ^ needle.mask[kSkipped + j]) == needle.masked[kSkipped + j];
                    }
                    if (same) {
                        // Where the whole secret would begin.
                        hits[n].push_back(at + i - kSkipped);
                    }
                    ++i;
                }
            }
        }
    }
    close(mem);
    OPENSSL_cleanse(buffer, bufferSize);
    munmap(buffer, bufferSize);
    return hits;
}

// The key of a format-3 file under a password, as the file's own salt and parameters give it.
Needle FileKeyOf(const std::string& name, const Bytes& file, const std::string& password) {
    uint64_t passes = 0;
    uint64_t memory = 0;
    for (size_t i = 0; i < 8; ++i) {
        passes |= static_cast<uint64_t>(file.at(8 + i)) << (8 * i);
        memory |= static_cast<uint64_t>(file.at(16 + i)) << (8 * i);
    }
    uint8_t key[32];
    EXPECT_EQ(crypto_pwhash(key, sizeof key, password.data(), password.size(), file.data() + 24, passes, memory,
                            crypto_pwhash_ALG_ARGON2ID13),
              0);
    Needle needle = Mask(name, key, sizeof key);
    sodium_memzero(key, sizeof key);
    return needle;
}

}  // namespace

TEST(SecretsInMemory, OnlyTheUnlockedWalletKeepsThePhraseAndThePassword) {
    ASSERT_GE(sodium_init(), 0);
    velkor::test::UseFastWalletKey();
    std::vector<Needle> needles;

    std::vector<uint8_t> entropy = velkor::core::crypto::RandomBytes(32);
    needles.push_back(Mask("entropy", entropy.data(), entropy.size()));
    velkor::core::database::DatabaseSettings settings;
    velkor::core::hdwallet::HDWallet wallet(settings.wallet_id, settings);
    ASSERT_TRUE(wallet.Init(entropy, false));
    OPENSSL_cleanse(entropy.data(), entropy.size());

    // The phrase as one text, and as the document's list of words.
    {
        std::string phrase = wallet.GetMnemonic();
        needles.push_back(Mask("joined phrase", phrase.data(), phrase.size()));
        // Built in place: a temporary or a grown copy would itself leave the phrase behind.
        std::string listed;
        listed.reserve(phrase.size() * 3 + 2);
        listed += '"';
        for (const char c : phrase) {
            listed += c == ' ' ? std::string_view("\",\"") : std::string_view(&c, 1);
        }
        listed += '"';
        needles.push_back(Mask("phrase as document text", listed.data(), listed.size()));
        Wipe(listed);
        Wipe(phrase);
    }

    std::string oldPassword = RandomPassword();
    std::string newPassword = RandomPassword();
    needles.push_back(Mask("old password", oldPassword.data(), oldPassword.size()));
    const WalletId id(QUuid::fromString(QStringLiteral("2b5f7c1e-9a3d-4e6f-8b2a-1c0d9e8f7a6b")));
    const std::string path = AppData::GetWalletFilePath(id);
    size_t fileVersion = 0;
    auto keyOfFile = [&](const std::string& password) {
        needles.push_back(
            FileKeyOf("file key " + std::to_string(++fileVersion), velkor::test::ReadFileBytes(path), password));
    };

    ASSERT_TRUE(AppData::Create(id, oldPassword, false));
    keyOfFile(oldPassword);
    ASSERT_TRUE(AppData::Load(id, oldPassword).first);
    {
        std::string phrase = wallet.GetMnemonic();
        std::vector<std::string> words;
        words.reserve(24);
        for (size_t start = 0; start < phrase.size();) {
            const size_t end = std::min(phrase.find(' ', start), phrase.size());
            words.emplace_back(phrase, start, end - start);
            start = end + 1;
        }
        Wipe(phrase);
        ASSERT_EQ(words.size(), 24u);
        ASSERT_TRUE(AppData::SetMnemonic(id, words));
        for (std::string& word : words) {
            Wipe(word);
        }
    }
    keyOfFile(oldPassword);
    ASSERT_TRUE(AppData::GetOrCreateClientUuid(id).has_value());
    keyOfFile(oldPassword);
    ASSERT_TRUE(AppData::ChangePassword(id, oldPassword, newPassword));
    keyOfFile(newPassword);
    ASSERT_TRUE(AppData::Load(id, newPassword).first);
    ASSERT_TRUE(AppData::CheckPassword(id, newPassword));
    needles.push_back(Mask("new password", newPassword.data(), newPassword.size()));
    Wipe(oldPassword);
    Wipe(newPassword);

    // A copy of the old password left on purpose shows that the scan finds what it looks for.
    const Needle& old = needles[3];
    ASSERT_EQ(old.name, "old password");
    std::vector<uint8_t> planted(old.masked.size());
    for (size_t i = 0; i < planted.size(); ++i) {
        planted[i] = old.masked[i] ^ old.mask[i];
    }
    needles.push_back(Mask("planted copy", planted.data(), planted.size()));

    const auto hits = Scan(needles);
    OPENSSL_cleanse(planted.data(), planted.size());
    const auto recordPassword = reinterpret_cast<uintptr_t>(AppData::GetRecord(id).password->data());
    ASSERT_NE(AppData::GetRecord(id).key, nullptr);
    const auto recordKey = reinterpret_cast<uintptr_t>(AppData::GetRecord(id).key->Data());
    for (size_t n = 0; n < needles.size(); ++n) {
        if (needles[n].name == "planted copy" || needles[n].name == "old password") {
            EXPECT_EQ(hits[n], std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(planted.data())})
                << needles[n].name;
        } else if (needles[n].name == "new password") {
            // The opened wallet keeps the password that opened it, once.
            EXPECT_EQ(hits[n], std::vector<uintptr_t>{recordPassword}) << needles[n].name;
        } else if (needles[n].name == "file key " + std::to_string(fileVersion)) {
            // And the key stretched from it for the file as it stands, once, to seal its saves.
            EXPECT_EQ(hits[n], std::vector<uintptr_t>{recordKey}) << needles[n].name;
        } else {
            EXPECT_TRUE(hits[n].empty()) << needles[n].name << ": " << hits[n].size() << " copies";
        }
    }
}
