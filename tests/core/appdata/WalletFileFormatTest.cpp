// Format 3 of the wallet file read back by an independent decoder: the layout is read here from
// the bytes, and the key and the text come from libsodium called directly, not from the
// program's own cipher code.

#include "core/appdata/AppData.h"
#include "core/appdata/WalletFileCipher.h"

#include "FileBytes.h"
#include "common/FastWalletKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <algorithm>
#include <chrono>

using velkor::core::WalletId;
using velkor::core::appdata::AppData;
using velkor::core::appdata::WalletFileCipher;
using Bytes = std::vector<uint8_t>;

namespace {

WalletId FormatTestWallet() {
    return WalletId(QUuid::fromString(QStringLiteral("6a1c0b2e-8d4f-4e3a-9b5c-7d2e1f0a3b4c")));
}

uint64_t LittleEndian(const Bytes& bytes, size_t offset, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        value |= static_cast<uint64_t>(bytes.at(offset + i)) << (8 * i);
    }
    return value;
}

struct Decoded {
    uint64_t passes = 0;
    uint64_t memory = 0;
    Bytes salt;
    Bytes nonce;
    Bytes clientId;
    std::string text;  // empty when the password did not open it
};

// The file as this test reads the layout: format, algorithm, passes, memory, salt, nonce, client
// id, sealed text with its tag over the 80 header bytes, and a SHA-256 of everything before it.
Decoded Decode(const Bytes& file, const std::string& password) {
    Decoded decoded;
    EXPECT_GE(file.size(), 80u + 16 + 32);
    EXPECT_EQ(LittleEndian(file, 0, 4), 3u);
    EXPECT_EQ(LittleEndian(file, 4, 4), static_cast<uint64_t>(crypto_pwhash_ALG_ARGON2ID13));
    decoded.passes = LittleEndian(file, 8, 8);
    decoded.memory = LittleEndian(file, 16, 8);
    decoded.salt.assign(file.begin() + 24, file.begin() + 40);
    decoded.nonce.assign(file.begin() + 40, file.begin() + 64);
    decoded.clientId.assign(file.begin() + 64, file.begin() + 80);

    const size_t body = file.size() - 32;
    uint8_t checksum[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(checksum, file.data(), body);
    EXPECT_EQ(Bytes(checksum, checksum + 32), Bytes(file.begin() + static_cast<long>(body), file.end()));

    uint8_t key[32];
    EXPECT_EQ(crypto_pwhash(key, sizeof key, password.data(), password.size(), decoded.salt.data(),
                            decoded.passes, decoded.memory, crypto_pwhash_ALG_ARGON2ID13),
              0);
    Bytes text(body - 80);
    unsigned long long size = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(text.data(), &size, nullptr, file.data() + 80, body - 80,
                                                   file.data(), 80, decoded.nonce.data(), key) == 0) {
        decoded.text.assign(text.begin(), text.begin() + static_cast<long>(size));
    }
    sodium_memzero(key, sizeof key);
    return decoded;
}

}  // namespace

TEST(WalletFileFormat, AnIndependentDecoderOpensAFormatThreeFile) {
    ASSERT_GE(sodium_init(), 0);
    velkor::test::UseFastWalletKey();
    const WalletId id = FormatTestWallet();
    ASSERT_TRUE(AppData::Create(id, "correct horse", false));
    ASSERT_EQ(AppData::Load(id, "correct horse"), std::make_pair(true, std::string()));
    const std::vector<std::string> words = {"abandon", "ability", "zoo"};
    ASSERT_TRUE(AppData::SetMnemonic(id, words));
    const Bytes file = velkor::test::ReadFileBytes(AppData::GetWalletFilePath(id));

    const Decoded decoded = Decode(file, "correct horse");
    EXPECT_EQ(decoded.passes, 1u);
    EXPECT_EQ(decoded.memory, 8192u);
    ASSERT_FALSE(decoded.text.empty());
    EXPECT_EQ(nlohmann::json::parse(decoded.text),
              (nlohmann::json{{"version", 1}, {"wallet", {{"mnemonic", words}}}}));
    EXPECT_TRUE(Decode(file, "correct horsE").text.empty());
    EXPECT_EQ(decoded.clientId, Bytes(16, 0));

    // The client id, once the document has one, shows in the header as RFC 4122 bytes.
    const auto clientUuid = AppData::GetOrCreateClientUuid(id);
    ASSERT_TRUE(clientUuid.has_value());
    const QByteArray rfc = clientUuid->toRfc4122();
    const Decoded withId = Decode(velkor::test::ReadFileBytes(AppData::GetWalletFilePath(id)), "correct horse");
    EXPECT_EQ(withId.clientId, Bytes(rfc.begin(), rfc.end()));
    EXPECT_EQ(AppData::ReadClientUuid(id), clientUuid);

    // The saves of one session seal with the key stretched once for it: the salt stays and every
    // write takes a fresh nonce, so one password never gives one file twice.
    ASSERT_TRUE(AppData::SetMnemonic(id, words));
    const Decoded again = Decode(velkor::test::ReadFileBytes(AppData::GetWalletFilePath(id)), "correct horse");
    EXPECT_EQ(again.text, withId.text);
    EXPECT_EQ(again.salt, decoded.salt);
    EXPECT_NE(again.nonce, decoded.nonce);
    EXPECT_NE(again.nonce, withId.nonce);
}

// The other way round: a file sealed here by libsodium after the layout opens in the program.
TEST(WalletFileFormat, AFileMadeByAnIndependentEncoderOpens) {
    ASSERT_GE(sodium_init(), 0);
    const std::string text =
        R"({"version":1,"wallet":{"client-uuid":"{0e3f2d6c-1c52-4b8e-9a55-3b7f5e0c2d11}","mnemonic":["zoo","wrong"]}})";
    Bytes file(80 + text.size() + 16 + 32, 0);
    auto put = [&](size_t offset, uint64_t value, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            file[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    put(0, 3, 4);
    put(4, crypto_pwhash_ALG_ARGON2ID13, 4);
    put(8, 1, 8);
    put(16, 8192, 8);
    randombytes_buf(file.data() + 24, 16 + 24);
    const QByteArray id = QUuid::fromString(QStringLiteral("0e3f2d6c-1c52-4b8e-9a55-3b7f5e0c2d11")).toRfc4122();
    std::copy(id.begin(), id.end(), file.begin() + 64);
    uint8_t key[32];
    ASSERT_EQ(crypto_pwhash(key, sizeof key, "pass word", 9, file.data() + 24, 1, 8192, crypto_pwhash_ALG_ARGON2ID13), 0);
    unsigned long long sealed = 0;
    ASSERT_EQ(crypto_aead_xchacha20poly1305_ietf_encrypt(file.data() + 80, &sealed,
                                                         reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                                         file.data(), 80, nullptr, file.data() + 40, key),
              0);
    sodium_memzero(key, sizeof key);
    crypto_hash_sha256(file.data() + 80 + sealed, file.data(), 80 + sealed);

    const WalletId wallet = FormatTestWallet();
    const std::string path = AppData::GetWalletFilePath(wallet);
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    QFile out(QString::fromStdString(path));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
    out.close();
    EXPECT_EQ(AppData::ReadClientUuid(wallet), QUuid::fromString(QStringLiteral("0e3f2d6c-1c52-4b8e-9a55-3b7f5e0c2d11")));
    ASSERT_EQ(AppData::Load(wallet, "pass word"), std::make_pair(true, std::string()));
    EXPECT_EQ(AppData::GetMnemonic(wallet), (std::vector<std::string>{"zoo", "wrong"}));
    EXPECT_EQ(velkor::test::ReadFileBytes(path), file);  // already current: not rewritten
}

// The key the program writes with costs what one unlock may cost: about half a second and 256
// MiB, and a wrong password pays it in full before it is refused.
TEST(WalletFileFormat, TheWrittenKeyIsSlowAndAWrongPasswordPaysForIt) {
    // The program never changes the parameters; this binary's other tests lowered them.
    WalletFileCipher::SetWriteParameters(WalletFileCipher::KeyParameters{});

    const WalletId id = FormatTestWallet();
    ASSERT_TRUE(AppData::Create(id, "correct horse", false));
    const Bytes file = velkor::test::ReadFileBytes(AppData::GetWalletFilePath(id));
    EXPECT_EQ(LittleEndian(file, 8, 8), 2u);
    EXPECT_EQ(LittleEndian(file, 16, 8), uint64_t{256} << 20);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    EXPECT_EQ(AppData::Load(id, "wrong horse"), std::make_pair(false, std::string("invalid password")));
    const double wrong = std::chrono::duration<double>(Clock::now() - start).count();
    const auto second = Clock::now();
    EXPECT_EQ(AppData::Load(id, "correct horse"), std::make_pair(true, std::string()));
    const double right = std::chrono::duration<double>(Clock::now() - second).count();
    std::printf("wrong password refused in %.3f s, right password opened in %.3f s\n", wrong, right);
    // The floor proves the work factor (a shared machine only makes it slower); the ceiling only
    // catches a derivation that never ends.
    EXPECT_GT(wrong, 0.15);
    EXPECT_LT(wrong, 60.0);
}

TEST(WalletFileFormat, ParametersAFileCouldNotHaveBeenWrittenWithAreRefusedAsDamage) {
    ASSERT_GE(sodium_init(), 0);
    velkor::test::UseFastWalletKey();
    const WalletId id = FormatTestWallet();
    ASSERT_TRUE(AppData::Create(id, "pw", false));
    const std::string path = AppData::GetWalletFilePath(id);
    const Bytes good = velkor::test::ReadFileBytes(path);

    // A forger can recompute the checksum, but not make the reader spend unbounded time or
    // memory: such parameters are refused before any key is derived.
    struct Case {
        size_t offset;
        uint64_t value;
        size_t size;
    };
    for (const Case& c : {Case{8, 0, 8}, Case{8, 1000, 8}, Case{16, 1024, 8}, Case{16, uint64_t{1} << 40, 8},
                          Case{4, 1, 4}}) {
        Bytes file = good;
        for (size_t i = 0; i < c.size; ++i) {
            file[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
        }
        crypto_hash_sha256(file.data() + file.size() - 32, file.data(), file.size() - 32);
        QFile out(QString::fromStdString(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
        out.close();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(AppData::Load(id, "pw"), std::make_pair(false, std::string("wallet data file is damaged")))
            << c.offset << " " << c.value;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}
