/*
 * Runs AppData against real files and checks what lands on disk as well as what the calls return.
 * Create writes a wallet file, Load decrypts it into a record held in memory, and the phrase,
 * password and client id calls then work on that record and save it again. Tests also put bytes
 * straight into the wallet path, so file and record can differ on purpose, and a refused load must
 * leave both as they were. The tests share one wallet id and AppData's static state, so each
 * expects to start with an empty data folder and no loaded record.
 */
#include "core/appdata/AppData.h"
#include "core/appdata/AppDataWalletRecord.h"
#include "core/appdata/WalletFileCipher.h"
#include "core/private/crypto/Crypto.h"

#include "FileBytes.h"
#include "common/FastWalletKey.h"

#include "app/utils/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sodium.h>

#include <sys/resource.h>
#include <csignal>
#include <cstdlib>

namespace velkor::test::app_data_test {

using velkor::core::WalletId;
using velkor::core::appdata::AppData;
using velkor::core::appdata::WalletFileCipher;
using Bytes = std::vector<uint8_t>;

namespace {

// The comma operator runs the call while globals are initialized, before any test stretches a
// password, and then gives the constant the value true.
[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

// Bytes that format 3 adds to the JSON text, 128 in all. The text itself keeps its length, so a
// file holding 13 bytes of text is 141 bytes long.
constexpr size_t kFormatThreeOverhead = 80 + 16 + 32;  // header, tag, checksum

// "private" and "delay" each occur twice, so a comparison with this list also shows that repeated
// words and their order survive a save.
const std::vector<std::string> kWords = {"hamster", "diagram", "private", "dutch",   "cause", "delay",
                                         "private", "meat",    "slide",   "toddler", "razor", "book",
                                         "happy",   "fancy",   "gospel",  "tennis",  "maple", "dilemma",
                                         "loan",    "word",    "shrug",   "inflict", "delay", "length"};

// The id is fixed, so the tests resolve to the same wallet path. A file or record left over from
// another test would break checks such as the one that the wallet does not exist yet.
WalletId TestWallet() {
    return WalletId(QUuid::fromString(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427")));
}

Bytes ReadFile(const std::string& path) {
    return velkor::test::ReadFileBytes(path);
}

// Replaces the file behind AppData's back: the record in memory stays as it was until the next
// Load. The function must return void because ASSERT_TRUE leaves it with a plain return, and that
// ends only this helper, not the calling test.
void WriteFile(const std::string& path, const Bytes& bytes) {
    // The folder may not exist yet, as when a test writes the file before AppData has saved
    // anything.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

std::string IndexPath() {
    return (velkor::filesystem::GetAppDataPath() + QStringLiteral("/wallets.data")).toStdString();
}

// Makes every write past `limit` bytes of a file fail, as a full disk does part-way through a
// save; lifted again when the object goes.
class FileSizeLimit {
public:
    // The limit holds for the whole process, so the object should live only around the saves that
    // are meant to fail.
    explicit FileSizeLimit(rlim_t limit) {
        // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit
        // returns an error that the saving code can handle. This setting stays in force after the
        // object is gone.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Only the soft limit is lowered. The hard limit stays as it was, since an unprivileged
        // process could not raise it again in the destructor.
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// A wallet created, opened and given its phrase and client id, as the start screen does.
QUuid MakeLoadedWallet(const WalletId& id, const std::string& password) {
    // The steps depend on their order: SetMnemonic and GetOrCreateClientUuid fail until Load has
    // opened the record. EXPECT is used because the ASSERT macros cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(AppData::Create(id, password, false));
    EXPECT_EQ(AppData::Load(id, password), std::make_pair(true, std::string()));
    EXPECT_TRUE(AppData::SetMnemonic(id, kWords));
    const auto uuid = AppData::GetOrCreateClientUuid(id);
    EXPECT_TRUE(uuid.has_value());
    return uuid.value_or(QUuid());
}

// A format-1 file: the payload layout of format 2, but the text zero-filled to whole blocks and
// encrypted without padding.
Bytes MakeFormatOneFile(const std::string& text, const std::string& password) {
    using namespace velkor::core::crypto;
    // The AES key is the SHA-256 of the SHA-256 of the password, and the IV is the XOR of the
    // key's two halves. With no salt, the same password gives the same key and IV each time.
    const auto h1 = Sha256(password);
    const auto key = Sha256(h1.data(), h1.size());
    uint8_t iv[16];
    for (int i = 0; i < 16; ++i) {
        iv[i] = key[i] ^ key[i + 16];
    }
    Bytes plain(text.begin(), text.end());
    // Rounds up to whole 16-byte blocks: 33 bytes become 48, while 48 stay 48. Unlike PKCS#7, text
    // that already fits gets no extra block.
    plain.resize((plain.size() + 15) / 16 * 16, 0);
    Bytes cipher(plain.size());
    int written = 0;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key.data(), iv);
    // Padding can be switched off only once the cipher is set up. As the input is whole blocks,
    // EVP_EncryptUpdate then writes all of the output and no final call is needed.
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_EncryptUpdate(context, cipher.data(), &written, plain.data(), static_cast<int>(plain.size()));
    EVP_CIPHER_CTX_free(context);

    // The digest covers the text without its zero fill, so a reader has to cut the decrypted bytes
    // to the stored length before comparing.
    const auto first = Sha256(text);
    const auto digest = Sha256(first.data(), first.size());
    Bytes file;
    // 44 bytes come before the ciphertext: 4 for the format number, 32 for the digest and 8 for
    // the text length. Both numbers are little-endian, so the format is the byte 1 followed by
    // three zeros.
    file.reserve(44 + cipher.size());
    file.push_back(1);
    file.resize(4, 0);
    file.insert(file.end(), digest.begin(), digest.end());
    for (int i = 0; i < 8; ++i) {
        file.push_back(static_cast<uint8_t>(static_cast<uint64_t>(text.size()) >> (8 * i)));
    }
    file.insert(file.end(), cipher.begin(), cipher.end());
    return file;
}

}  // namespace

// Follows a wallet from creation through a reload. The saved bytes are put back after the phrase
// was changed, so the old phrase can only come from the file and not from the record in memory.
// The file must also be byte for byte the same after the load, because a file already in format 3
// is not rewritten.
TEST(AppData, CreatedWalletOpensAgainWithItsPhraseAndClientId) {
    const WalletId id = TestWallet();
    EXPECT_FALSE(AppData::Exists(id));
    ASSERT_TRUE(AppData::Create(id, "pass phrase", false));
    const std::string path = AppData::GetWalletFilePath(id);
    EXPECT_EQ(ReadFile(path).size(), kFormatThreeOverhead + 13);  // {"version":1}

    ASSERT_EQ(AppData::Load(id, "pass phrase"), std::make_pair(true, std::string()));
    ASSERT_TRUE(AppData::SetMnemonic(id, kWords));
    const QUuid clientId = AppData::GetOrCreateClientUuid(id).value_or(QUuid());
    EXPECT_FALSE(clientId.isNull());
    const Bytes saved = ReadFile(path);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 4), (Bytes{3, 0, 0, 0}));
    const std::string raw(saved.begin(), saved.end());
    EXPECT_EQ(raw.find("hamster"), std::string::npos);

    // Loading again replaces the record with what the file holds.
    ASSERT_TRUE(AppData::SetMnemonic(id, {"changed"}));
    WriteFile(path, saved);
    EXPECT_EQ(AppData::Load(id, "pass phrase"), std::make_pair(true, std::string()));
    EXPECT_EQ(AppData::GetMnemonic(id), kWords);
    EXPECT_EQ(AppData::GetOrCreateClientUuid(id), clientId);
    EXPECT_EQ(ReadFile(path), saved);
    EXPECT_TRUE(AppData::CheckPassword(id, "pass phrase"));
    EXPECT_FALSE(AppData::CheckPassword(id, "pass phrasE"));
}

// Format 2 has only a digest of the decrypted text: a changed digest or ciphertext reads as a
// wrong password, sizes that do not fit together as damage.
TEST(AppData, DamagedFormatTwoFiles) {
    const WalletId id = TestWallet();
    MakeLoadedWallet(id, "secret");
    const std::string path = AppData::GetWalletFilePath(id);
    // Pack returns the payload without the format number, so the four bytes are put in front by
    // hand. Saving through AppData would give format 3 instead.
    const auto document = nlohmann::json{{"version", 1u}, {"wallet", {{"mnemonic", kWords}}}};
    const auto payload = AppData::Pack(2, document, "secret");
    ASSERT_TRUE(payload.has_value());
    Bytes good = {2, 0, 0, 0};
    good.insert(good.end(), payload->begin(), payload->end());

    auto flipped = [&](size_t offset) {
        Bytes bytes = good;
        bytes[offset] ^= 0x01;
        return bytes;
    };
    auto truncated = [&](size_t size) { return Bytes(good.begin(), good.begin() + size); };
    Bytes formatSeven = good;
    formatSeven[0] = 7;
    Bytes ragged = good;  // ciphertext not made of whole blocks
    ragged.push_back(0);
    Bytes longer = good;  // stored text length past the decrypted text
    // The length starts at offset 36 and is little-endian, so bit 0x10 of its second byte adds
    // 4096, far more than the text of these 24 words.
    longer[36 + 1] ^= 0x10;

    struct Case {
        const char* name;
        Bytes file;
        std::string password;
        std::string error;
    };
    // Offset 4 is the first digest byte. Offset 38 is the third length byte, where the flipped bit
    // adds 65536. Offset 60 is 44 + 16, the start of the second ciphertext block. A cut at 59
    // leaves 15 bytes of ciphertext, one short of a block, and a cut at 3 does not even leave a
    // whole format number, which has an error of its own.
    const std::vector<Case> cases = {
        {"wrong password", good, "Secret", "invalid password"},
        {"flipped digest byte", flipped(4), "secret", "invalid password"},
        {"flipped length byte", flipped(38), "secret", "wallet data file is damaged"},
        {"flipped ciphertext byte", flipped(60), "secret", "invalid password"},
        {"flipped last byte", flipped(good.size() - 1), "secret", "invalid password"},
        {"stored length too large", longer, "secret", "wallet data file is damaged"},
        {"last block cut", truncated(good.size() - 16), "secret", "wallet data file is damaged"},
        {"ragged ciphertext", ragged, "secret", "wallet data file is damaged"},
        {"shorter than one block of payload", truncated(59), "secret", "wallet data file is damaged"},
        {"only the format", truncated(4), "secret", "wallet data file is damaged"},
        {"shorter than the format", truncated(3), "secret", "failed to unpack wallet data"},
        {"unknown format", formatSeven, "secret", "wallet data file is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.file);
        EXPECT_EQ(AppData::Load(id, c.password), std::make_pair(false, c.error));
        // A refused load must not write to the file, or a mistyped password could cost the user
        // the wallet.
        EXPECT_EQ(ReadFile(path), c.file);
        // The record opened earlier is kept.
        EXPECT_TRUE(AppData::CheckPassword(id, "secret"));
        EXPECT_EQ(AppData::GetMnemonic(id), kWords);
    }
    // A missing file has its own message, so it can be told from a damaged one.
    QFile::remove(QString::fromStdString(path));
    EXPECT_EQ(AppData::Load(id, "secret"), std::make_pair(false, std::string("wallet data file not exists")));
}

// Every byte of a format-3 file is covered: a flipped bit anywhere, or a cut anywhere, is
// reported as damage and never as a wrong password, and changes nothing.
TEST(AppData, FormatThreeTellsDamageFromAWrongPassword) {
    const WalletId id = TestWallet();
    MakeLoadedWallet(id, "secret");
    const std::string path = AppData::GetWalletFilePath(id);
    const Bytes good = ReadFile(path);
    ASSERT_EQ(good[0], 3);
    const auto damaged = std::make_pair(false, std::string("wallet data file is damaged"));

    // Writes the file, loads it and checks that the load left the bytes alone. It is used for the
    // good file as well, which is already in the newest format and so needs no rewriting.
    auto loadsAs = [&](const Bytes& file, const std::string& password) {
        WriteFile(path, file);
        const auto result = AppData::Load(id, password);
        EXPECT_EQ(ReadFile(path), file);
        return result;
    };
    // Offset 0 matters most: bit 0x01 turns format 3 into 2, and the file is then read by the
    // older rules, with salt and nonce bytes where format 2 keeps its length. That too has to be
    // reported as damage. ASSERT stops at the first failure instead of repeating it for hundreds
    // of bytes.
    for (size_t offset = 0; offset < good.size(); ++offset) {
        for (uint8_t bit : {0x01, 0x80}) {
            Bytes file = good;
            file[offset] ^= bit;
            ASSERT_EQ(loadsAs(file, "secret"), damaged) << "byte " << offset << " bit " << int(bit);
        }
    }
    // The cuts leave the bare format number, end just before and just after the last nonce byte,
    // take one byte more than the 32 of the checksum, and take a single byte.
    for (size_t size : {size_t{4}, size_t{63}, size_t{64}, good.size() - 33, good.size() - 1}) {
        ASSERT_EQ(loadsAs(Bytes(good.begin(), good.begin() + size), "secret"), damaged) << size;
    }
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_EQ(loadsAs(longer, "secret"), damaged);
    // The bytes are intact here, so the password is the one thing left to blame. An empty password
    // is treated like any other wrong one.
    EXPECT_EQ(loadsAs(good, "Secret"), std::make_pair(false, std::string("invalid password")));
    EXPECT_EQ(loadsAs(good, ""), std::make_pair(false, std::string("invalid password")));
    EXPECT_TRUE(AppData::CheckPassword(id, "secret"));
    EXPECT_EQ(AppData::GetMnemonic(id), kWords);
    EXPECT_EQ(loadsAs(good, "secret"), std::make_pair(true, std::string()));
}

TEST(AppData, FormatOneFileIsUpgradedOnLoad) {
    const WalletId id = TestWallet();
    const std::string path = AppData::GetWalletFilePath(id);
    const std::string text =
        R"({"version":1,"wallet":{"client-uuid":"{0e3f2d6c-1c52-4b8e-9a55-3b7f5e0c2d11}",)"
        R"("mnemonic":["zoo","wrong"]}})";
    // The text is 106 bytes, 10 past a block boundary, so the format-1 file really contains zero
    // fill that the load has to cut off.
    ASSERT_NE(text.size() % 16, 0u);
    const Bytes legacy = MakeFormatOneFile(text, "old format");

    const auto document = nlohmann::json::parse(text);
    const auto formatTwo = AppData::Pack(2, document, "old format");
    ASSERT_TRUE(formatTwo.has_value());
    Bytes formatTwoFile = {2, 0, 0, 0};
    formatTwoFile.insert(formatTwoFile.end(), formatTwo->begin(), formatTwo->end());
    // Format 2 carries PKCS#7 padding: the ciphertext is the text rounded up to whole blocks.
    EXPECT_EQ(formatTwoFile.size(), 44 + (text.size() / 16 + 1) * 16);

    // Both older formats must end up the same: the first load rewrites the file as format 3, and
    // the second finds nothing to upgrade and leaves it alone.
    for (const Bytes& old : {legacy, formatTwoFile}) {
        SCOPED_TRACE(int(old[0]));
        WriteFile(path, old);
        EXPECT_EQ(AppData::Load(id, "old format"), std::make_pair(true, std::string()));
        const Bytes upgraded = ReadFile(path);
        ASSERT_GE(upgraded.size(), 4u);
        EXPECT_EQ(Bytes(upgraded.begin(), upgraded.begin() + 4), (Bytes{3, 0, 0, 0}));
        // The lengths match because the text above is already compact with its keys in sorted
        // order, as the JSON library writes it: 128 + 106 = 234 bytes.
        EXPECT_EQ(upgraded.size(), kFormatThreeOverhead + text.size());
        EXPECT_EQ(AppData::Load(id, "old format"), std::make_pair(true, std::string()));
        EXPECT_EQ(ReadFile(path), upgraded);
        EXPECT_EQ(AppData::Load(id, "wrong"), std::make_pair(false, std::string("invalid password")));
        EXPECT_EQ(AppData::GetOrCreateClientUuid(id),
                  QUuid::fromString(QStringLiteral("0e3f2d6c-1c52-4b8e-9a55-3b7f5e0c2d11")));
        EXPECT_EQ(AppData::GetMnemonic(id), (std::vector<std::string>{"zoo", "wrong"}));
    }
}

TEST(AppData, PasswordChangeLeavesOnlyTheNewPassword) {
    const WalletId id = TestWallet();
    MakeLoadedWallet(id, "first");
    const std::string path = AppData::GetWalletFilePath(id);
    const Bytes before = ReadFile(path);

    // The old password is checked before anything is written, so a wrong one leaves the file
    // untouched.
    EXPECT_FALSE(AppData::ChangePassword(id, "First", "second"));
    EXPECT_EQ(ReadFile(path), before);

    ASSERT_TRUE(AppData::ChangePassword(id, "first", "second"));
    const Bytes after = ReadFile(path);
    ASSERT_GT(after.size(), 4u);
    EXPECT_EQ(after[0], 3);
    // A new salt and nonce: nothing of the old file is reused.
    EXPECT_NE(Bytes(after.begin() + 24, after.begin() + 64), Bytes(before.begin() + 24, before.begin() + 64));
    EXPECT_TRUE(AppData::CheckPassword(id, "second"));
    EXPECT_FALSE(AppData::CheckPassword(id, "first"));
    EXPECT_EQ(AppData::Load(id, "first"), std::make_pair(false, std::string("invalid password")));
    EXPECT_EQ(AppData::Load(id, "second"), std::make_pair(true, std::string()));
    EXPECT_EQ(AppData::GetMnemonic(id), kWords);
}

TEST(AppData, AnOpenedWalletStretchesItsPasswordOnceAndSealsEverySaveWithThatKey) {
    const WalletId id = TestWallet();
    // The counter runs on for the whole process, so the checks compare differences and not
    // absolute values.
    const uint64_t beforeCreate = WalletFileCipher::StretchCount();
    ASSERT_TRUE(AppData::Create(id, "pass phrase", false));
    const std::string path = AppData::GetWalletFilePath(id);
    // A new wallet is made and opened with one stretch.
    ASSERT_EQ(AppData::Load(id, "pass phrase"), std::make_pair(true, std::string()));
    EXPECT_EQ(WalletFileCipher::StretchCount(), beforeCreate + 1);
    const uint64_t opened = WalletFileCipher::StretchCount();
    const Bytes loaded = ReadFile(path);

    // The saves of the session: the phrase and a client id. No stretch; the salt stays, every
    // file gets a nonce of its own.
    ASSERT_TRUE(AppData::SetMnemonic(id, kWords));
    const Bytes first = ReadFile(path);
    ASSERT_TRUE(AppData::GetOrCreateClientUuid(id));
    const Bytes second = ReadFile(path);
    EXPECT_EQ(WalletFileCipher::StretchCount(), opened);
    // In a format-3 file the salt takes the 16 bytes from offset 24 and the nonce the 24 bytes
    // from offset 40.
    const auto salt = [](const Bytes& file) { return Bytes(file.begin() + 24, file.begin() + 40); };
    const auto nonce = [](const Bytes& file) { return Bytes(file.begin() + 40, file.begin() + 64); };
    EXPECT_EQ(salt(first), salt(loaded));
    EXPECT_EQ(salt(second), salt(loaded));
    // The kept key stays the same between saves, and a nonce must not be used twice under one key,
    // so a fresh nonce for each save is what makes keeping the key acceptable.
    EXPECT_NE(nonce(first), nonce(loaded));
    EXPECT_NE(nonce(second), nonce(first));

    // What was sealed with the kept key opens with the password, and with nothing else.
    EXPECT_EQ(AppData::Load(id, "pass phrasE"), std::make_pair(false, std::string("invalid password")));
    EXPECT_EQ(AppData::Load(id, "pass phrase"), std::make_pair(true, std::string()));
    EXPECT_EQ(AppData::GetMnemonic(id), kWords);

    // A new password gets a key of its own, which the next saves use.
    ASSERT_TRUE(AppData::ChangePassword(id, "pass phrase", "other"));
    // Read after the change, so the stretching done by ChangePassword itself is not counted
    // against the save that follows.
    const uint64_t afterChange = WalletFileCipher::StretchCount();
    ASSERT_TRUE(AppData::SetMnemonic(id, kWords));
    EXPECT_EQ(WalletFileCipher::StretchCount(), afterChange);
    EXPECT_EQ(AppData::Load(id, "pass phrase"), std::make_pair(false, std::string("invalid password")));
    EXPECT_EQ(AppData::Load(id, "other"), std::make_pair(true, std::string()));
    EXPECT_EQ(AppData::GetMnemonic(id), kWords);
}

TEST(AppData, TheKeyOfANewWalletOpensItOnlyWithItsOwnPasswordAndOnlyOnce) {
    const WalletId id = TestWallet();
    ASSERT_TRUE(AppData::Create(id, "pass phrase", false));
    // Taken after Create, so the one stretch of the creation is already included. From here each
    // Load adds one, the first with the right password too, because the wrong attempt before it
    // used up the kept key.
    const uint64_t created = WalletFileCipher::StretchCount();
    // Another password is stretched and refused; the key kept from the creation is dropped.
    EXPECT_EQ(AppData::Load(id, "pass phrasE"), std::make_pair(false, std::string("invalid password")));
    EXPECT_EQ(WalletFileCipher::StretchCount(), created + 1);
    ASSERT_EQ(AppData::Load(id, "pass phrase"), std::make_pair(true, std::string()));
    EXPECT_EQ(WalletFileCipher::StretchCount(), created + 2);
    // An unlock later in the run checks the password by stretching it again.
    ASSERT_EQ(AppData::Load(id, "pass phrase"), std::make_pair(true, std::string()));
    EXPECT_EQ(WalletFileCipher::StretchCount(), created + 3);
}

// A save that fails part-way, as on a full disk, leaves the earlier wallet file and index whole.
TEST(AppData, SaveFailingPartWayKeepsThePreviousFile) {
    const WalletId id = TestWallet();
    MakeLoadedWallet(id, "first");
    const std::string path = AppData::GetWalletFilePath(id);
    const Bytes before = ReadFile(path);
    ASSERT_TRUE(AppData::SetLanguage("de_DE"));
    const Bytes indexBefore = ReadFile(IndexPath());
    {
        // Half the old size lets a save begin and then fail, since the new wallet file would be
        // about as long as the old one.
        FileSizeLimit limit(before.size() / 2);
        EXPECT_FALSE(AppData::ChangePassword(id, "first", "second"));
        EXPECT_FALSE(AppData::SetMnemonic(id, kWords));
        // The index is normally short enough to fit under the limit. A language name as long as
        // the wallet file makes it too long, so this save fails as well.
        EXPECT_FALSE(AppData::SetLanguage(std::string(before.size(), 'x')));
    }
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(ReadFile(IndexPath()), indexBefore);
    // The failed change must not leave the new password in the record either, or memory and file
    // would disagree about which one is right.
    EXPECT_TRUE(AppData::CheckPassword(id, "first"));
    EXPECT_EQ(AppData::Load(id, "first"), std::make_pair(true, std::string()));
    EXPECT_EQ(AppData::GetLanguage(), "de_DE");
    // No temporary file is left beside the wallet file.
    const QDir folder = QFileInfo(QString::fromStdString(path)).absoluteDir();
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{QStringLiteral("quorvex.wallet")});

    // A format-1 file whose upgrade fails part-way opens for this run and stays as it was.
    const std::string text = R"({"version":1,"wallet":{"mnemonic":["zoo","wrong"]}})";
    const Bytes legacy = MakeFormatOneFile(text, "old format");
    // Written before the limit is set: the old file is 44 + 64 = 108 bytes and would itself not
    // fit into 70.
    WriteFile(path, legacy);
    {
        // The upgraded file would need 128 + 51 = 179 bytes, so its save fails. Load then returns
        // false although the record is open, and a caller has to tell this message from the other
        // errors.
        FileSizeLimit limit(70);
        EXPECT_EQ(AppData::Load(id, "old format"),
                  std::make_pair(false, std::string("failed to update wallet data file")));
    }
    EXPECT_EQ(ReadFile(path), legacy);
    EXPECT_EQ(AppData::GetMnemonic(id), (std::vector<std::string>{"zoo", "wrong"}));
}

TEST(AppData, CreateRespectsAnExistingFile) {
    const WalletId id = TestWallet();
    MakeLoadedWallet(id, "pw");
    const std::string path = AppData::GetWalletFilePath(id);
    const Bytes before = ReadFile(path);
    // The last argument decides whether an existing file may be replaced: with false the call
    // fails and the file stays, with true a new wallet without a phrase takes its place.
    EXPECT_FALSE(AppData::Create(id, "pw2", false));
    EXPECT_EQ(ReadFile(path), before);
    ASSERT_TRUE(AppData::Create(id, "pw2", true));
    EXPECT_EQ(ReadFile(path).size(), kFormatThreeOverhead + 13);
    ASSERT_EQ(AppData::Load(id, "pw2"), std::make_pair(true, std::string()));
    EXPECT_FALSE(AppData::GetMnemonic(id).has_value());
}

TEST(AppData, WalletOperationsNeedALoadedWallet) {
    const WalletId id = TestWallet();
    // Create writes the file but opens no record, so even the right password is refused below
    // until Load has been called.
    ASSERT_TRUE(AppData::Create(id, "pw", false));
    const std::string path = AppData::GetWalletFilePath(id);
    const Bytes before = ReadFile(path);
    EXPECT_FALSE(AppData::GetMnemonic(id).has_value());
    EXPECT_FALSE(AppData::SetMnemonic(id, kWords));
    EXPECT_FALSE(AppData::CheckPassword(id, "pw"));
    EXPECT_FALSE(AppData::ChangePassword(id, "pw", "new"));
    EXPECT_FALSE(AppData::GetOrCreateClientUuid(id).has_value());
    EXPECT_EQ(ReadFile(path), before);
}

TEST(AppData, ClientUuidIsKeptOrReplaced) {
    const WalletId id = TestWallet();
    struct Case {
        nlohmann::json stored;
        std::optional<QUuid> expected;  // empty: a new one is made and saved
    };
    const QUuid bare = QUuid::fromString(QStringLiteral("8f14e45f-ceea-467f-a9f5-3c1b0ad8b1e2"));
    const std::vector<Case> cases = {
        {"8f14e45f-ceea-467f-a9f5-3c1b0ad8b1e2", bare},
        {"not a uuid", std::nullopt},
        {"{00000000-0000-0000-0000-000000000000}", std::nullopt},
        {42, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        nlohmann::json document = {{"version", 1u}, {"wallet", {{"client-uuid", c.stored}}}};
        // Stores the value as it is, in place of the file from the previous case. Load accepts odd
        // values, and GetOrCreateClientUuid is what decides whether the id is usable.
        ASSERT_TRUE(AppData::SaveImpl(id, document, "pw"));
        ASSERT_EQ(AppData::Load(id, "pw"), std::make_pair(true, std::string()));
        const auto uuid = AppData::GetOrCreateClientUuid(id);
        ASSERT_TRUE(uuid.has_value());
        EXPECT_FALSE(uuid->isNull());
        if (c.expected) {
            EXPECT_EQ(*uuid, *c.expected);
        } else {
            // The new id was saved: a fresh load gives it back.
            ASSERT_EQ(AppData::Load(id, "pw"), std::make_pair(true, std::string()));
            EXPECT_EQ(AppData::GetOrCreateClientUuid(id), uuid);
        }
    }
}

TEST(AppData, PayloadPaddingAndNonAsciiText) {
    // {"a":"<24 characters>"} is 32 bytes: a whole extra block of padding follows in format 2.
    const nlohmann::json aligned = {{"a", std::string(24, 'q')}};
    ASSERT_EQ(aligned.dump().size(), 32u);
    const auto payload = AppData::Pack(2, aligned, "pw");
    ASSERT_TRUE(payload.has_value());
    // 40 bytes of digest and length, then 48 of ciphertext: 32 of text and 16 of padding.
    EXPECT_EQ(payload->size(), 40u + 48u);
    EXPECT_EQ(AppData::Unpack(2, *payload, "pw"), aligned);
    // Read as format 1 the padding stays in the plaintext, and the stored length cuts it off.
    EXPECT_EQ(AppData::Unpack(1, *payload, "pw"), aligned);
    // A payload does not say which format it has. Read as the wrong one it must be refused, not
    // decoded into something else.
    EXPECT_FALSE(AppData::Unpack(3, *payload, "pw").has_value());
    EXPECT_FALSE(AppData::Pack(4, aligned, "pw").has_value());

    // Format 3 needs no padding; the payload is what follows the format number.
    const auto sealed = AppData::Pack(aligned, "pw");
    ASSERT_TRUE(sealed.has_value());
    // 128 - 4 + 32 = 156 bytes, as Pack leaves the format number to its caller.
    EXPECT_EQ(sealed->size(), kFormatThreeOverhead - 4 + 32);
    EXPECT_EQ(AppData::Unpack(3, *sealed, "pw"), aligned);
    EXPECT_FALSE(AppData::Unpack(2, *sealed, "pw").has_value());

    // The bytes C3 A9 are one accented letter in UTF-8. The password has letters outside ASCII
    // too, so both must pass through unchanged.
    const nlohmann::json accented = {{"wallet", {{"mnemonic", {"caf\xc3\xa9"}}}}};
    for (uint32_t format : {2u, 3u}) {
        const auto packed = AppData::Pack(format, accented, "pässwörd");
        ASSERT_TRUE(packed.has_value());
        EXPECT_EQ(AppData::Unpack(format, *packed, "pässwörd"), accented);
        // Text that is not UTF-8 cannot be written.
        EXPECT_FALSE(AppData::Pack(format, nlohmann::json{{"bad", "\xff"}}, "pw").has_value());
    }
}

TEST(AppData, WalletsIndexKeepsOtherKeys) {
    EXPECT_FALSE(AppData::GetLanguage().has_value());
    EXPECT_FALSE(AppData::GetLastWallet().has_value());
    ASSERT_TRUE(AppData::SetLanguage("ja_JP"));
    // The whole document is compared, so a key added by accident would fail the test too.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(IndexPath())), (nlohmann::json{{"language", "ja_JP"}}));

    // Given with braces and capitals, but stored bare and in lower case, as the check below
    // expects.
    const QUuid last = QUuid::fromString(QStringLiteral("{A1B2C3D4-0000-4000-8000-00000000ABCD}"));
    ASSERT_TRUE(AppData::SetLastWallet(last));
    const auto index = nlohmann::json::parse(ReadFile(IndexPath()));
    EXPECT_EQ(index, (nlohmann::json{{"language", "ja_JP"},
                                     {"last-wallet", "a1b2c3d4-0000-4000-8000-00000000abcd"}}));
    const Bytes text = ReadFile(IndexPath());
    EXPECT_EQ(std::string(text.begin(), text.end()), index.dump(4));
    EXPECT_EQ(AppData::GetLastWallet(), last);
    EXPECT_EQ(AppData::GetLanguage(), "ja_JP");

    // The environment names the last wallet only when it holds a non-null UUID.
    const QUuid fromEnvironment = QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555"));
    // Text that is no UUID, the null UUID and an empty value all fall back to the id stored in the
    // index.
    for (const char* value : {"not-a-uuid", "00000000-0000-0000-0000-000000000000", ""}) {
        qputenv("DEV_QUORVEX_LAST_WALLET_UUID", value);
        EXPECT_EQ(AppData::GetLastWallet(), last) << value;
    }
    qputenv("DEV_QUORVEX_LAST_WALLET_UUID", "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(AppData::GetLastWallet(), fromEnvironment);
    // The environment belongs to the whole process, so a value left behind would override the
    // index in later calls to GetLastWallet.
    qunsetenv("DEV_QUORVEX_LAST_WALLET_UUID");
}

TEST(AppData, WalletsIndexWithCommentsOrBrokenSyntax) {
    WriteFile(IndexPath(), [] {
        const std::string text = "{\n  // chosen in the settings\n  \"language\": \"nl_NL\"\n}\n";
        return Bytes(text.begin(), text.end());
    }());
    // Comments in the index are skipped when it is read, so a file edited by hand still works.
    EXPECT_EQ(AppData::GetLanguage(), "nl_NL");

    const std::string broken = "{\"language\": \"nl_NL\", \"last-wallet\": ";
    WriteFile(IndexPath(), Bytes(broken.begin(), broken.end()));
    // The language is complete in the text, but the document as a whole does not parse, so nothing
    // is taken from it.
    EXPECT_FALSE(AppData::GetLanguage().has_value());
    EXPECT_FALSE(AppData::GetLastWallet().has_value());
    // A save over an unreadable index starts from an empty one, so the old language is gone
    // afterwards and only the new key remains.
    ASSERT_TRUE(
        AppData::SetLastWallet(QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555"))));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(IndexPath())),
              (nlohmann::json{{"last-wallet", "11111111-2222-4333-8444-555555555555"}}));
}

TEST(AppData, RandomPayloadsAreRejected) {
    // Random bytes of every size around the block boundaries, read as either format.
    for (size_t size = 0; size < 200; ++size) {
        const Bytes payload = velkor::core::crypto::RandomBytes(size);
        for (uint32_t format : {1u, 2u, 3u}) {
            EXPECT_FALSE(AppData::Unpack(format, payload, "pw").has_value()) << size << " " << format;
        }
    }
}
}  // namespace velkor::test::app_data_test
