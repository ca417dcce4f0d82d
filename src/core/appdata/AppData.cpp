#include "core/appdata/AppData.h"

#include "app/utils/ThreadSafety.h"
#include "core/appdata/AppDataWalletRecord.h"
#include "core/appdata/WalletFileCipher.h"
#include "core/bip/SecureAllocator.h"
#include "core/private/crypto/Crypto.h"

#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "app/utils/ValueCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace velkor::core::appdata {
namespace {

constexpr uint32_t kWriteFormat = WalletFileCipher::kFormat;
constexpr uint32_t kLegacyFormat = 2;
constexpr size_t kDigestSize = 32;
constexpr size_t kLengthSize = 8;
constexpr size_t kMinPayloadSize = kDigestSize + kLengthSize + 16;
const char* const kWalletFileName = "quorvex.wallet";
// The old wallet file while a new one replaces it.
const char* const kReplacedSuffix = ".replaced";
const char* const kWalletsDataFileName = "wallets.data";
const char* const kLastWalletVariable = "DEV_QUORVEX_LAST_WALLET_UUID";

utils::Mutex& StoreMutex() {
    static utils::Mutex mutex;
    return mutex;
}

std::map<std::string, AppData::WalletRecord>& Records() {
    static std::map<std::string, AppData::WalletRecord> records;
    return records;
}

using crypto::ByteVector;

// Bytes that are wiped when they go: keys, IVs and document texts.
struct WipedBytes {
    ByteVector bytes;
    WipedBytes() = default;
    explicit WipedBytes(ByteVector value) : bytes(std::move(value)) {}
    WipedBytes(WipedBytes&& other) noexcept : bytes(std::move(other.bytes)) {}
    WipedBytes(const WipedBytes&) = delete;
    WipedBytes& operator=(const WipedBytes&) = delete;
    ~WipedBytes() {
        if (!bytes.empty()) {
            OPENSSL_cleanse(bytes.data(), bytes.size());
        }
    }
};

// The AES-256 key and IV of a password: key = SHA-256(SHA-256(password)), IV = the key's two
// halves xored. The same password always gives the same pair.
struct FileKey {
    WipedBytes key;
    WipedBytes iv;
};

FileKey MakeFileKey(const std::string& password) {
    auto first = crypto::Sha256(password);
    auto second = crypto::Sha256(first.data(), first.size());
    FileKey result;
    result.key.bytes.assign(second.begin(), second.end());
    result.iv.bytes.resize(crypto::AesIvSize());
    for (size_t i = 0; i < crypto::AesIvSize(); ++i) {
        result.iv.bytes[i] = second[i] ^ second[i + 16];
    }
    OPENSSL_cleanse(first.data(), first.size());
    OPENSSL_cleanse(second.data(), second.size());
    return result;
}

crypto::Digest DoubleSha256(const uint8_t* data, size_t size) {
    const auto first = crypto::Sha256(data, size);
    return crypto::Sha256(first.data(), first.size());
}

// Compact JSON, keys in byte order, non-ASCII as raw UTF-8; throws on text that is not UTF-8.
// Written into memory that is wiped as it grows and when it goes: the text holds the phrase.
ByteVector DocumentText(const nlohmann::json& document) {
    std::vector<char, bip::SecureAllocator<char>> text;
    nlohmann::detail::serializer<nlohmann::json> serializer(nlohmann::detail::output_adapter<char>(text), ' ',
                                                            nlohmann::json::error_handler_t::strict);
    serializer.dump(document, false, false, 0);
    ByteVector bytes(text.begin(), text.end());
    return bytes;
}

// The format number followed by the payload: the bytes of a whole wallet file.
std::vector<uint8_t> WithFormat(uint32_t format, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes;
    bytes.reserve(4 + payload.size());
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(format >> shift));
    }
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

std::optional<nlohmann::json> ParseDocument(const std::string& text) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false, true);
    if (parsed.is_discarded() || parsed.is_null()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<nlohmann::json> ParseDocument(const ByteVector& text) {
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, true);
    if (parsed.is_discarded() || parsed.is_null()) {
        return std::nullopt;
    }
    return parsed;
}

// The document's client UUID as the file header keeps it: zero when it holds none.
WalletFileCipher::ClientId ClientIdOf(const nlohmann::json& document) {
    WalletFileCipher::ClientId id{};
    if (!document.is_object()) {
        return id;
    }
    const auto wallet = document.find("wallet");
    if (wallet == document.end() || !wallet->is_object()) {
        return id;
    }
    const auto stored = wallet->find("client-uuid");
    if (stored == wallet->end() || !stored->is_string()) {
        return id;
    }
    const QUuid uuid = QUuid::fromString(QString::fromStdString(stored->get<std::string>()));
    if (!uuid.isNull()) {
        const QByteArray bytes = uuid.toRfc4122();
        std::copy_n(bytes.begin(), std::min<size_t>(id.size(), static_cast<size_t>(bytes.size())), id.begin());
    }
    return id;
}

// Wipes the words of the document's phrase before the document (or the list) goes.
void WipeMnemonic(nlohmann::json& document) {
    if (!document.is_object()) {
        return;
    }
    const auto wallet = document.find("wallet");
    if (wallet == document.end() || !wallet->is_object()) {
        return;
    }
    const auto mnemonic = wallet->find("mnemonic");
    if (mnemonic == wallet->end() || !mnemonic->is_array()) {
        return;
    }
    for (auto& word : *mnemonic) {
        if (word.is_string()) {
            auto& text = word.get_ref<std::string&>();
            OPENSSL_cleanse(text.data(), text.size());
        }
    }
}

// The failure result of an operation that answers with its error text, logged under its name.
std::pair<bool, std::string> Failure(const char* operation, int line, const char* text) {
    if (velkor::log::IsEnabled(velkor::log::Main, velkor::log::Severity::Error)) {
        velkor::log::Write(velkor::log::Main, velkor::log::Severity::Error, operation, line, text);
    }
    return {false, text};
}

// Replaces a held password, wiping the old bytes first.
void ReplacePassword(std::optional<std::string>& held, const std::string& password) {
    if (held) {
        OPENSSL_cleanse(held->data(), held->size());
    }
    held = password;
}

bool SamePassword(const std::string& stored, const std::string& given) {
    return stored.size() == given.size() && CRYPTO_memcmp(stored.data(), given.data(), stored.size()) == 0;
}

QString WalletsDataPath() {
    return QDir::fromNativeSeparators(filesystem::GetAppDataPath() + QStringLiteral("/") +
                                      QString::fromLatin1(kWalletsDataFileName));
}

// The "wallet" object of a document, made when missing; null when the document or an existing
// "wallet" member is not an object (such a document is never written by this store).
nlohmann::json* WalletSection(nlohmann::json& document) {
    if (!document.is_object()) {
        return nullptr;
    }
    auto found = document.find("wallet");
    if (found == document.end()) {
        return &(document["wallet"] = nlohmann::json::object());
    }
    return found->is_object() ? &*found : nullptr;
}

// Held from the read of the index to the write of its change: the updater changes it on a thread
// of its own while the GUI thread may change another key.
utils::Mutex& IndexChangeMutex() {
    static utils::Mutex mutex;
    return mutex;
}

// The index read for a change of one key; starts from an empty object when it is missing,
// unreadable or not an object, so a damaged index never blocks the change.
nlohmann::json IndexForChange() {
    auto index = AppData::LoadWalletsData();
    if (!index || !index->is_object()) {
        return nlohmann::json::object();
    }
    return *index;
}

std::optional<QUuid> ParseUuid(const QString& text) {
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull()) {
        return std::nullopt;
    }
    return uuid;
}

// The value under `key` in the wallets index; absent when there is none or the index is unreadable.
std::optional<nlohmann::json> IndexEntry(const char* key) {
    const auto index = AppData::LoadWalletsData();
    if (!index || !index->is_object()) {
        return std::nullopt;
    }
    const auto found = index->find(key);
    if (found == index->end()) {
        return std::nullopt;
    }
    return *found;
}

// The non-null UUID held as text under `key` in the wallets index; absent otherwise.
std::optional<QUuid> IndexUuid(const char* key) {
    const auto found = IndexEntry(key);
    if (!found || !found->is_string()) {
        return std::nullopt;
    }
    return ParseUuid(QString::fromStdString(found->get<std::string>()));
}

}  // namespace

AppData::WalletRecord& AppData::GetRecord(const WalletId& id) {
    // Keyed by the wallet's folder: the application-data folder follows the environment, and a
    // document opened from one folder must never answer for the file of another.
    return Records()[(filesystem::GetAppDataPath() + QStringLiteral("/")).toStdString() + id.text];
}

std::string AppData::GetWalletFilePath(const WalletId& id) {
    filesystem::EnsureAppDataPath();
    const QString path = filesystem::GetAppDataPath() + QStringLiteral("/") +
                         QString::fromStdString(id.text) + QStringLiteral("/") +
                         QString::fromLatin1(kWalletFileName);
    return QDir::fromNativeSeparators(path).toStdString();
}

bool AppData::Exists(const WalletId& id) {
    if (filesystem::GetContext() == nullptr) {
        return false;
    }
    return filesystem::File::Exists(GetWalletFilePath(id));
}

bool AppData::Create(const WalletId& id, const std::string& password, bool overwrite) {
    if (!overwrite && Exists(id)) {
        VLOG_ERROR(velkor::log::Main) << "wallet data file already exists";
        return false;
    }
    nlohmann::json document = nlohmann::json::object();
    document["version"] = 1u;
    WalletFileCipher::SessionKeyPtr key;
    if (!SaveImpl(id, document, password, &key)) {
        return false;
    }
    // A new wallet is opened right after it is made: its key is kept for that one Load.
    utils::LockGuard lock(StoreMutex());
    WalletRecord& record = GetRecord(id);
    ReplacePassword(record.created_password, password);
    record.created_key = std::move(key);
    return true;
}

bool AppData::SaveImpl(const WalletId& id, const nlohmann::json& document, const std::string& password,
                       WalletFileCipher::SessionKeyPtr* key) {
    filesystem::Context* context = filesystem::GetContext();
    if (context == nullptr) {
        VLOG_ERROR(velkor::log::Main) << "file system is not initialilzed";
        return false;
    }
    const std::string path = GetWalletFilePath(id);
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    if (!filesystem::Dir::Exists(folder)) {
        context->dir.MakePath(folder);
    }
    const auto payload = Pack(kWriteFormat, document, password, key);
    if (!payload) {
        return false;
    }
    const std::vector<uint8_t> bytes = WithFormat(kWriteFormat, *payload);
    // The write goes to a temporary file that replaces the wallet file only once complete, so a
    // crash or a full disk keeps the previous file (and the phrase in it) intact.
    if (!context->file.WriteBinFile(path, bytes, QIODevice::WriteOnly)) {
        VLOG_ERROR(velkor::log::Main) << "failed to open app data file";
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> AppData::Pack(const nlohmann::json& document,
                                                  const std::string& password) {
    return Pack(kWriteFormat, document, password);
}

std::optional<std::vector<uint8_t>> AppData::Pack(uint32_t format, const nlohmann::json& document,
                                                  const std::string& password, WalletFileCipher::SessionKeyPtr* key) {
    WipedBytes text;
    try {
        text.bytes = DocumentText(document);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (format == WalletFileCipher::kFormat) {
        WalletFileCipher::SessionKeyPtr sealing = key != nullptr ? *key : nullptr;
        if (!sealing) {
            sealing = WalletFileCipher::DeriveSessionKey(password);
        }
        if (!sealing) {
            return std::nullopt;
        }
        auto file = WalletFileCipher::Seal(text.bytes.data(), text.bytes.size(), *sealing, ClientIdOf(document));
        if (key != nullptr) {
            *key = sealing;
        }
        if (!file) {
            return std::nullopt;
        }
        return std::vector<uint8_t>(file->begin() + 4, file->end());
    }
    if (format != kLegacyFormat) {
        return std::nullopt;
    }
    const auto digest = DoubleSha256(text.bytes.data(), text.bytes.size());
    const FileKey fileKey = MakeFileKey(password);
    const auto ciphertext = crypto::AesCbcEncrypt(256, fileKey.iv.bytes, fileKey.key.bytes, text.bytes);
    if (!ciphertext) {
        return std::nullopt;
    }
    std::vector<uint8_t> payload(digest.begin(), digest.end());
    const uint64_t length = text.bytes.size();
    for (size_t i = 0; i < kLengthSize; ++i) {
        payload.push_back(static_cast<uint8_t>(length >> (8 * i)));
    }
    payload.insert(payload.end(), ciphertext->begin(), ciphertext->end());
    return payload;
}

std::optional<nlohmann::json> AppData::Unpack(uint32_t format, const std::vector<uint8_t>& payload,
                                              const std::string& password, UnpackError* error,
                                              WalletFileCipher::SessionKeyPtr* key) {
    auto fail = [error](UnpackError reason) {
        if (error != nullptr) {
            *error = reason;
        }
        return std::nullopt;
    };
    if (format == WalletFileCipher::kFormat) {
        WalletFileCipher::OpenError openError = WalletFileCipher::OpenError::Damaged;
        auto opened = WalletFileCipher::Open(WithFormat(format, payload), password, &openError, key);
        if (!opened) {
            switch (openError) {
            case WalletFileCipher::OpenError::WrongPassword:
                return fail(UnpackError::WrongPassword);
            case WalletFileCipher::OpenError::OutOfMemory:
                return fail(UnpackError::OutOfMemory);
            case WalletFileCipher::OpenError::Damaged:
                break;
            }
            return fail(UnpackError::Damaged);
        }
        WipedBytes text(std::move(*opened));
        auto document = ParseDocument(text.bytes);
        if (!document) {
            // Authenticated text that is not a document was never written by this program.
            return fail(UnpackError::Damaged);
        }
        return document;
    }
    if (format != 1 && format != kLegacyFormat) {
        return fail(UnpackError::Damaged);
    }
    // Formats 1 and 2 check only a digest of the decrypted text, so a changed digest or
    // ciphertext reads as a wrong password; sizes that do not fit together are damage.
    if (payload.size() < kMinPayloadSize) {
        return fail(UnpackError::Damaged);
    }
    uint64_t length = 0;
    for (size_t i = 0; i < kLengthSize; ++i) {
        length |= static_cast<uint64_t>(payload[kDigestSize + i]) << (8 * i);
    }
    const ByteVector ciphertext(payload.begin() + kDigestSize + kLengthSize, payload.end());
    const bool sizesFit = ciphertext.size() % 16 == 0 && length <= ciphertext.size() &&
                          (format == 1 || ciphertext.size() == (length / 16 + 1) * 16);
    if (!sizesFit) {
        return fail(UnpackError::Damaged);
    }
    const FileKey fileKey = MakeFileKey(password);
    std::optional<ByteVector> decrypted;
    if (format == 1) {
        decrypted = DecryptLegacy(fileKey.iv.bytes, fileKey.key.bytes, ciphertext);
    } else {
        decrypted = crypto::AesCbcDecrypt(256, fileKey.iv.bytes, fileKey.key.bytes, ciphertext);
    }
    if (!decrypted) {
        return fail(UnpackError::WrongPassword);
    }
    WipedBytes plaintext(std::move(*decrypted));
    if (plaintext.bytes.size() < length) {
        return fail(UnpackError::WrongPassword);
    }
    plaintext.bytes.resize(static_cast<size_t>(length));
    const auto digest = DoubleSha256(plaintext.bytes.data(), plaintext.bytes.size());
    if (CRYPTO_memcmp(digest.data(), payload.data(), kDigestSize) != 0) {
        return fail(UnpackError::WrongPassword);
    }
    auto document = ParseDocument(plaintext.bytes);
    if (!document) {
        return fail(UnpackError::WrongPassword);
    }
    return document;
}

std::optional<std::vector<uint8_t>> AppData::DecryptLegacy(const std::vector<uint8_t>& iv,
                                                           const std::vector<uint8_t>& key,
                                                           const std::vector<uint8_t>& ciphertext) {
    const EVP_CIPHER* cipher = nullptr;
    switch (key.size()) {
        case 16:
            cipher = EVP_aes_128_cbc();
            break;
        case 24:
            cipher = EVP_aes_192_cbc();
            break;
        case 32:
            cipher = EVP_aes_256_cbc();
            break;
        default:
            return std::nullopt;
    }
    if (iv.size() < crypto::AesIvSize() || ciphertext.size() % 16 != 0) {
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    if (!context || EVP_DecryptInit_ex(context.get(), cipher, nullptr, key.data(), iv.data()) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        return std::nullopt;
    }
    std::vector<uint8_t> plaintext(ciphertext.size() + 16);
    int written = 0;
    int finalWritten = 0;
    if (EVP_DecryptUpdate(context.get(), plaintext.data(), &written, ciphertext.data(),
                          static_cast<int>(ciphertext.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plaintext.data() + written, &finalWritten) != 1) {
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return std::nullopt;
    }
    plaintext.resize(static_cast<size_t>(written + finalWritten));
    return plaintext;
}

// The error texts reach the user after "Failed to load wallet data: "; they are marked for
// translation in the context "AppData" and stay English in the log.
std::pair<bool, std::string> AppData::Load(const WalletId& id, const std::string& password) {
    auto fail = [](const char* text) { return Failure("velkor::core::appdata::AppData::Load", __LINE__, text); };
    if (filesystem::GetContext() == nullptr) {
        return fail(QT_TRANSLATE_NOOP("AppData", "file system is not initialilzed"));
    }
    if (!Exists(id)) {
        return fail(QT_TRANSLATE_NOOP("AppData", "wallet data file not exists"));
    }
    // Files and folders left readable to others by earlier versions (or by a copy) are made
    // private before anything is read from them.
    filesystem::Dir::RestrictToOwner(filesystem::GetAppDataPath());
    filesystem::Dir::RestrictTreeToOwner(QFileInfo(QString::fromStdString(GetWalletFilePath(id))).absolutePath());
    const auto content = filesystem::File::ReadBinFile(GetWalletFilePath(id), QIODevice::ReadOnly);
    if (!content) {
        return fail(QT_TRANSLATE_NOOP("AppData", "failed to open wallet data file"));
    }
    if (content->size() < 4) {
        return fail(QT_TRANSLATE_NOOP("AppData", "failed to unpack wallet data"));
    }
    const uint32_t format =
        static_cast<uint32_t>((*content)[0]) | (static_cast<uint32_t>((*content)[1]) << 8) |
        (static_cast<uint32_t>((*content)[2]) << 16) | (static_cast<uint32_t>((*content)[3]) << 24);
    const std::vector<uint8_t> payload(content->begin() + 4, content->end());
    UnpackError error = UnpackError::WrongPassword;
    WalletFileCipher::SessionKeyPtr key;
    {
        utils::LockGuard lock(StoreMutex());
        WalletRecord& record = GetRecord(id);
        if (record.created_password && record.created_key && SamePassword(*record.created_password, password)) {
            key = record.created_key;
        }
        if (record.created_password) {
            OPENSSL_cleanse(record.created_password->data(), record.created_password->size());
            record.created_password.reset();
        }
        record.created_key.reset();
    }
    auto document = Unpack(format, payload, password, &error, &key);
    if (!document) {
        switch (error) {
        case UnpackError::Damaged:
            return fail(QT_TRANSLATE_NOOP("AppData", "wallet data file is damaged"));
        case UnpackError::OutOfMemory:
            return fail(QT_TRANSLATE_NOOP("AppData", "not enough memory to open wallet data file"));
        case UnpackError::WrongPassword:
            break;
        }
        return fail(QT_TRANSLATE_NOOP("AppData", "invalid password"));
    }
    {
        utils::LockGuard lock(StoreMutex());
        WalletRecord& record = GetRecord(id);
        record.document = std::move(*document);
        ReplacePassword(record.password, password);
        // The key that opened the file seals the saves of this session; an older file has none
        // and gets one with its rewrite below.
        record.key = std::move(key);
    }
    if (format == kWriteFormat) {
        return {true, std::string()};
    }
    // An older file is rewritten at once in the current format, with its slow salted key.
    bool saved = false;
    {
        utils::LockGuard lock(StoreMutex());
        WalletRecord& record = GetRecord(id);
        if (record.document && record.password) {
            saved = SaveImpl(id, *record.document, *record.password, &record.key);
        }
    }
    if (!saved) {
        return {false, QT_TRANSLATE_NOOP("AppData", "failed to update wallet data file")};
    }
    return {true, std::string()};
}

std::optional<QUuid> AppData::ReadClientUuid(const WalletId& id) {
    if (filesystem::GetContext() == nullptr) {
        return std::nullopt;
    }
    const QString path = QString::fromStdString(GetWalletFilePath(id));
    for (const QString& candidate : {path, path + QString::fromLatin1(kReplacedSuffix)}) {
        const auto content = filesystem::File::ReadBinFile(candidate, QIODevice::ReadOnly);
        if (!content) {
            continue;
        }
        if (const auto clientId = WalletFileCipher::ReadClientId(*content)) {
            return QUuid::fromRfc4122(QByteArrayView(clientId->data(), static_cast<qsizetype>(clientId->size())));
        }
    }
    return std::nullopt;
}

std::pair<bool, std::string> AppData::Recreate(const WalletId& id, const std::string& password,
                                               const std::vector<std::string>& words) {
    auto fail = [](const char* text) {
        return Failure("velkor::core::appdata::AppData::Recreate", __LINE__, text);
    };
    if (filesystem::GetContext() == nullptr) {
        return fail("file system is not initialilzed");
    }
    // The client id keys the encrypted store rows: the new file keeps the old one when the old
    // file still shows it.
    const std::optional<QUuid> clientUuid = ReadClientUuid(id);
    const QString path = QString::fromStdString(GetWalletFilePath(id));
    const QString aside = path + QString::fromLatin1(kReplacedSuffix);
    // The old file stays aside until the new one has been written and read back; an aside file
    // left by an interrupted attempt is the older of the two and goes first.
    if (QFile::exists(path)) {
        if ((QFile::exists(aside) && !QFile::remove(aside)) || !QFile::rename(path, aside)) {
            return fail("failed to move wallet data file aside");
        }
    }
    nlohmann::json document = {{"version", 1u}, {"wallet", {{"mnemonic", words}}}};
    if (clientUuid) {
        document["wallet"]["client-uuid"] = clientUuid->toString(QUuid::WithBraces).toStdString();
    }
    const bool written = SaveImpl(id, document, password);
    WipeMnemonic(document);
    bool readBack = written && Load(id, password).first;
    if (readBack) {
        auto stored = GetMnemonic(id);
        readBack = stored && *stored == words;
        if (stored) {
            bip::CleanseWords(*stored);
        }
    }
    if (!readBack) {
        QFile::remove(path);
        QFile::rename(aside, path);
        return fail("failed to re-create wallet data file");
    }
    QFile::remove(aside);
    return {true, std::string()};
}

bool AppData::ChangePassword(const WalletId& id, const std::string& oldPassword,
                             const std::string& newPassword) {
    utils::LockGuard lock(StoreMutex());
    WalletRecord& record = GetRecord(id);
    if (!record.password || !record.document || !SamePassword(*record.password, oldPassword)) {
        return false;
    }
    WalletFileCipher::SessionKeyPtr key;
    if (!SaveImpl(id, *record.document, newPassword, &key)) {
        return false;
    }
    ReplacePassword(record.password, newPassword);
    record.key = std::move(key);
    return true;
}

bool AppData::CheckPassword(const WalletId& id, const std::string& password) {
    utils::LockGuard lock(StoreMutex());
    const WalletRecord& record = GetRecord(id);
    return record.password && record.document && SamePassword(*record.password, password);
}

std::optional<std::vector<std::string>> AppData::GetMnemonic(const WalletId& id) {
    utils::LockGuard lock(StoreMutex());
    const WalletRecord& record = GetRecord(id);
    if (!record.document || !record.document->is_object()) {
        return std::nullopt;
    }
    const nlohmann::json& document = *record.document;
    const auto wallet = document.find("wallet");
    if (wallet == document.end() || !wallet->is_object()) {
        return std::nullopt;
    }
    const auto mnemonic = wallet->find("mnemonic");
    if (mnemonic == wallet->end() || !mnemonic->is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> words;
    for (const auto& word : *mnemonic) {
        if (!word.is_string()) {
            return std::nullopt;
        }
        words.push_back(word.get<std::string>());
    }
    return words;
}

bool AppData::SetMnemonic(const WalletId& id, const std::vector<std::string>& words) {
    utils::LockGuard lock(StoreMutex());
    WalletRecord& record = GetRecord(id);
    if (!record.password || !record.document) {
        return false;
    }
    nlohmann::json* wallet = WalletSection(*record.document);
    if (wallet == nullptr) {
        return false;
    }
    WipeMnemonic(*record.document);
    (*wallet)["mnemonic"] = words;
    return SaveImpl(id, *record.document, *record.password, &record.key);
}

std::optional<QUuid> AppData::GetOrCreateClientUuid(const WalletId& id) {
    utils::LockGuard lock(StoreMutex());
    WalletRecord& record = GetRecord(id);
    if (!record.document || !record.password) {
        return std::nullopt;
    }
    nlohmann::json* wallet = WalletSection(*record.document);
    if (wallet == nullptr) {
        return std::nullopt;
    }
    const auto stored = wallet->find("client-uuid");
    if (stored != wallet->end() && stored->is_string()) {
        if (auto uuid = ParseUuid(QString::fromStdString(stored->get<std::string>()))) {
            return uuid;
        }
    }
    const QUuid created = velkor::utils::NewRandomUuid();
    (*wallet)["client-uuid"] = created.toString(QUuid::WithBraces).toStdString();
    if (!SaveImpl(id, *record.document, *record.password, &record.key)) {
        return std::nullopt;
    }
    return created;
}

std::optional<std::string> AppData::GetLanguage() {
    const auto language = IndexEntry("language");
    if (!language || !language->is_string()) {
        return std::nullopt;
    }
    return language->get<std::string>();
}

bool AppData::SetLanguage(const std::string& language) {
    utils::LockGuard lock(IndexChangeMutex());
    nlohmann::json index = IndexForChange();
    index["language"] = language;
    return SaveWalletsData(index);
}

std::optional<uint64_t> AppData::GetUpdateManifestSequence() {
    const auto sequence = IndexEntry("update-manifest-sequence");
    if (!sequence || !sequence->is_number_unsigned()) {
        return std::nullopt;
    }
    return sequence->get<uint64_t>();
}

bool AppData::SetUpdateManifestSequence(uint64_t sequence) {
    utils::LockGuard lock(IndexChangeMutex());
    nlohmann::json index = IndexForChange();
    index["update-manifest-sequence"] = sequence;
    return SaveWalletsData(index);
}

std::optional<QUuid> AppData::GetLastWallet() {
    const QString fromEnvironment = qEnvironmentVariable(kLastWalletVariable);
    if (!fromEnvironment.isEmpty()) {
        if (auto uuid = ParseUuid(fromEnvironment)) {
            return uuid;
        }
    }
    return IndexUuid("last-wallet");
}

bool AppData::SetLastWallet(const QUuid& uuid) {
    utils::LockGuard lock(IndexChangeMutex());
    nlohmann::json index = IndexForChange();
    const std::string text = uuid.toString(QUuid::WithoutBraces).toStdString();
    // The wallet used before stays named, so that a last wallet that turns out unusable (its
    // creation cut short) can give way to it.
    const auto last = index.find("last-wallet");
    if (last != index.end() && last->is_string() && last->get<std::string>() != text) {
        index["previous-wallet"] = *last;
    }
    index["last-wallet"] = text;
    return SaveWalletsData(index);
}

std::optional<QUuid> AppData::GetPreviousWallet() {
    return IndexUuid("previous-wallet");
}

std::optional<nlohmann::json> AppData::LoadWalletsData() {
    if (filesystem::GetContext() == nullptr) {
        VLOG_ERROR(velkor::log::Main) << "file system is not initialilzed";
        return std::nullopt;
    }
    // Before the first wallet is made there is no index yet: that is the normal first start, not
    // a fault worth an error in the log.
    if (!filesystem::File::Exists(WalletsDataPath())) {
        return std::nullopt;
    }
    filesystem::File::RestrictToOwner(WalletsDataPath());
    const auto text = filesystem::File::ReadTextFile(WalletsDataPath(), QIODevice::ReadOnly);
    if (!text) {
        VLOG_ERROR(velkor::log::Main) << "failed to open wallets.data file";
        return std::nullopt;
    }
    return ParseDocument(text->toStdString());
}

bool AppData::SaveWalletsData(const nlohmann::json& document) {
    filesystem::Context* context = filesystem::GetContext();
    if (context == nullptr) {
        VLOG_ERROR(velkor::log::Main) << "file system is not initialilzed";
        return false;
    }
    filesystem::EnsureAppDataPath();
    std::string text;
    try {
        text = document.dump(4);
    } catch (const std::exception&) {
        VLOG_ERROR(velkor::log::Main) << "failed to open wallets.data file";
        return false;
    }
    // Replaced only once the new index is completely written.
    if (!context->file.WriteTextFile(WalletsDataPath(), text, QIODevice::WriteOnly)) {
        VLOG_ERROR(velkor::log::Main) << "failed to open wallets.data file";
        return false;
    }
    return true;
}

}  // namespace velkor::core::appdata
