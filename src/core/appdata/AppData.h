#pragma once

// The encrypted wallet files ("quorvex.wallet", one per wallet folder) and the wallets index
// ("wallets.data") in the application-data folder, plus the in-memory copy of every wallet
// document opened in this run. Every member is static; failures are answered, never thrown.

#include "core/appdata/WalletFileCipher.h"
#include "core/identity/WalletId.h"

#include <QUuid>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core::appdata {

class AppData {
public:
    // The opened wallet's password and decrypted document; defined in AppDataWalletRecord.h.
    struct WalletRecord;

    // Why a wallet file did not open. Formats 1 and 2 cannot tell damage from a wrong password
    // and report every failure as a wrong password.
    enum class UnpackError { WrongPassword, Damaged, OutOfMemory };

    // Writes a new wallet file holding {"version": 1}; false when the file exists and `overwrite`
    // is false ("wallet data file already exists") or the save fails. The password is secret.
    static bool Create(const WalletId& id, const std::string& password, bool overwrite);
    // Decrypts the wallet file into the wallet's record; a file of format 1 or 2 is rewritten as
    // format 3. (true, "") on success, else (false, the error text): "invalid password" for a
    // wrong password, "wallet data file is damaged" for a format-3 file changed on disk.
    static std::pair<bool, std::string> Load(const WalletId& id, const std::string& password);
    // True when the wallet file exists.
    static bool Exists(const WalletId& id);
    // <app data>/<wallet id>/quorvex.wallet; creates the application-data folder when missing.
    static std::string GetWalletFilePath(const WalletId& id);

    // Replaces the wallet file by a new one holding the phrase (secret) under the new password
    // (secret), for a user who has the phrase but lost the password: the phrase is the authority.
    // The client id of an undamaged format-3 file is kept, so the wallet's encrypted store rows
    // stay readable. The old file is moved aside and removed only once the new one has been
    // written and read back; on failure it is put back. Leaves the wallet loaded on success.
    static std::pair<bool, std::string> Recreate(const WalletId& id, const std::string& password,
                                                 const std::vector<std::string>& words);
    // The client UUID a format-3 wallet file (or one moved aside by Recreate) shows without its
    // password; absent for older formats, damaged files and files without one.
    static std::optional<QUuid> ReadClientUuid(const WalletId& id);

    // Re-encrypts the loaded document under the new password; false (nothing changed) unless
    // the wallet is loaded, the old password is the loaded one and the save succeeds.
    static bool ChangePassword(const WalletId& id, const std::string& oldPassword,
                               const std::string& newPassword);
    // True when the wallet is loaded and the password is the one it was opened with.
    static bool CheckPassword(const WalletId& id, const std::string& password);
    // The stored seed phrase of a loaded wallet (secret); absent when there is none.
    static std::optional<std::vector<std::string>> GetMnemonic(const WalletId& id);
    // Stores the seed phrase (secret) in the loaded document and saves it; false when the wallet
    // is not loaded or the save fails.
    static bool SetMnemonic(const WalletId& id, const std::vector<std::string>& words);
    // The stored client UUID, or a new random one saved with the document; absent when the
    // wallet is not loaded or the new one cannot be saved.
    static std::optional<QUuid> GetOrCreateClientUuid(const WalletId& id);

    // The UI language of the wallets index; absent when there is none or the index is unreadable.
    static std::optional<std::string> GetLanguage();
    // Sets the language in the index and writes it back; false when the write fails.
    static bool SetLanguage(const std::string& language);
    // The sequence of the newest update manifest the program has taken, kept in the index so that
    // no wallet of this installation takes an older one again; absent when none with a sequence
    // was taken or the index is unreadable.
    static std::optional<uint64_t> GetUpdateManifestSequence();
    // Sets it in the index and writes it back; false when the write fails.
    static bool SetUpdateManifestSequence(uint64_t sequence);
    // DEV_QUORVEX_LAST_WALLET_UUID when it holds a non-null UUID, else the index's last wallet.
    static std::optional<QUuid> GetLastWallet();
    // Sets the last wallet in the index and writes it back; the wallet it replaces becomes the
    // previous wallet. False when the write fails.
    static bool SetLastWallet(const QUuid& uuid);
    // The wallet that was the last wallet before the current one; absent when there is none.
    static std::optional<QUuid> GetPreviousWallet();

    // Encrypts and writes the document as a format-3 file, replacing the old file only once the
    // new one is completely on disk; false on any failure. With `key` holding a key of the
    // password, the file is sealed with it; otherwise the password is stretched anew and `key`,
    // when given, receives the new key.
    static bool SaveImpl(const WalletId& id, const nlohmann::json& document, const std::string& password,
                         WalletFileCipher::SessionKeyPtr* key = nullptr);
    // The bytes after the format number of a file holding the document in the current format
    // (3); absent when it cannot be encrypted.
    static std::optional<std::vector<uint8_t>> Pack(const nlohmann::json& document,
                                                    const std::string& password);
    // The same in format 3 or 2 (format 2 only to make files as earlier versions wrote them);
    // absent for another format.
    static std::optional<std::vector<uint8_t>> Pack(uint32_t format, const nlohmann::json& document,
                                                    const std::string& password,
                                                    WalletFileCipher::SessionKeyPtr* key = nullptr);
    // The document of a format-1, 2 or 3 payload; absent for a wrong password, a damaged or
    // truncated payload, or another format, with the reason in `error` when given.
    // A format-3 payload's key goes to `key` when given; a key passed in for this very password
    // is used instead of stretching it when it was made for the payload's salt and cost.
    static std::optional<nlohmann::json> Unpack(uint32_t format, const std::vector<uint8_t>& payload,
                                                const std::string& password, UnpackError* error = nullptr,
                                                WalletFileCipher::SessionKeyPtr* key = nullptr);
    // AES-CBC decryption without padding handling (format 1); the key (secret) is 16, 24 or 32
    // bytes. Absent on a bad key or IV size, a ciphertext not made of whole blocks, or a failure.
    static std::optional<std::vector<uint8_t>> DecryptLegacy(const std::vector<uint8_t>& iv,
                                                             const std::vector<uint8_t>& key,
                                                             const std::vector<uint8_t>& ciphertext);
    // The parsed wallets index; absent when it is missing, unreadable or not JSON.
    static std::optional<nlohmann::json> LoadWalletsData();
    // Writes the index with 4-space indentation, replacing the old file only once the new one is
    // completely on disk; false on failure.
    static bool SaveWalletsData(const nlohmann::json& document);
    // The wallet's record, made empty on first use. Call only with the store's mutex held.
    static WalletRecord& GetRecord(const WalletId& id);
};

}  // namespace velkor::core::appdata
