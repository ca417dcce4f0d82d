#pragma once

// Turns one seed phrase into every key of every coin account. Holds the phrase, its seed and the
// root key, derives keys along the coins' paths on demand, keeps them in its key store and
// answers the key requests of the accounts. It has no lock of its own: callers hold the wallet's
// access lock (HDWalletWrapper) around every call.

#include "core/bip/ExtendedPrivateKey.h"
#include "core/bip/SecureAllocator.h"
#include "core/hdwallet/HDWalletState.h"
#include "core/hdwallet/KeyData.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/hdwallet/KeyRequest.h"
#include "core/hdwallet/KeyStore.h"
#include "core/identity/DatabaseSettings.h"
#include "core/identity/WalletId.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::hdwallet {

class HDWallet {
public:
    HDWallet(const WalletId& walletId, const database::DatabaseSettings& settings);
    // Copies every field; the copy shares the KeyData objects stored so far.
    HDWallet(const HDWallet& other);
    HDWallet& operator=(const HDWallet& other) = delete;
    // Wipes the phrase, the seed and the keys it owns.
    ~HDWallet();

    // Initialise from entropy (secret): its phrase must pass validation. False on failure (logged),
    // which leaves the wallet uninitialised and the key store as it was.
    bool Init(const std::vector<uint8_t>& entropy, bool testnet);
    // Initialise from a seed phrase (secret).
    bool Init(const std::vector<std::string>& words, bool testnet);
    // Initialise from `entropyLength` fresh random bytes (32 give 24 words).
    bool Init(size_t entropyLength, bool testnet);

    // True when the phrase passes validation over the English list; never throws.
    static bool IsMnemonicValid(const std::vector<std::string>& words);
    // The private derivation step: the root key followed by one child derivation per index read
    // from the text. A path text such as m/44'/0'/0'/0/5 yields the indices 0, 44', 0', 0', 0, 5:
    // the "/" after "m" adds a leading index 0, which every key of existing wallets carries.
    // Throws std::runtime_error("invalid hd keychain path") on a text it cannot read.
    static bip::ExtendedPrivateKey DerivePrivateKey(const bip::ExtendedPrivateKey& root,
                                                    const std::string& text);
    // The child indices DerivePrivateKey reads from the text; throws as above.
    static std::vector<uint32_t> ParseKeychainPath(const std::string& text);

    bool IsInitialised() const { return initialised_; }
    bool IsTestnet() const { return testnet_; }
    const WalletId& GetWalletId() const { return wallet_id_; }
    const database::DatabaseSettings& GetDatabaseSettings() const { return settings_; }
    // The words joined by single spaces (secret); empty before a successful Init.
    std::string GetMnemonic() const;
    // The phrase's 64-byte BIP-39 seed (secret), derived once by Init; empty before a successful
    // Init.
    bip::SecureBytes GetSeed() const { return seed_; }
    // The root key's 32-byte secret (secret); empty before a successful Init.
    std::vector<uint8_t> GetRootPrivateKey() const;
    // Replaces the settings copied into guards and used for saved states.
    void SetDatabaseSettings(const database::DatabaseSettings& settings);
    // Replaces the wallet id, which also names the wallet's registered access mutex.
    void SetWalletId(const WalletId& walletId);

    // The key at the request's account, change and address index of the coin; empty when the
    // wallet is uninitialised, the request lacks what it needs, or the key cannot be made.
    std::optional<KeyData> GetCoinKeyData(const KeyRequest& request);
    // A guard on the first free key of the request's account and change; empty when none.
    std::shared_ptr<KeyDataGuard> GetCoinKeyDataGuard(const KeyRequest& request);
    // A guard on the key at the request's exact path, leaving its locked mark as it is; empty
    // when none. Its release never unlocks the key.
    std::shared_ptr<KeyDataGuard> FindCoinKeyDataGuard(const KeyRequest& request);
    // Copies of the keys in use of the request's account and change; empty on any failure.
    std::vector<KeyData> GetCoinUsedKeys(const KeyRequest& request);
    // KeyStore::FindIf, UpdateFirst and UpdateAll on the stored keys; nothing while
    // uninitialised. Exceptions from the callbacks reach the caller.
    std::optional<KeyData> FindKeyData(const KeyRequest& request) const;
    bool UpdateKeyData(const KeyRequest& request);
    void UpdateAllKeyData(const KeyRequest& request);

    const KeyStore& GetKeyStore() const { return key_store_; }

    // A used-key scan of a chain checks its first kFirstScanKeys keys, and at least kUsedKeyGap
    // keys past the last used one.
    static constexpr uint32_t kFirstScanKeys = 20;
    static constexpr uint32_t kUsedKeyGap = 10;

    // DerivePrivateKey from this wallet's root (secret result), reusing the parent keys derived
    // before, so that neighbouring address indices cost one child step each. Throws as
    // DerivePrivateKey does, and std::runtime_error on an uninitialised wallet.
    bip::ExtendedPrivateKey DeriveKey(const std::string& text);

private:
    bool InitFromWords(const std::vector<std::string>& words, bool testnet);
    std::optional<KeyData> GetCoinKeyDataImpl(const KeyRequest& request);
    std::shared_ptr<KeyDataGuard> GetCoinKeyDataGuardImpl(const KeyRequest& request);
    std::shared_ptr<KeyDataGuard> FindCoinKeyDataGuardImpl(const KeyRequest& request);
    std::vector<KeyData> GetCoinUsedKeysImpl(const KeyRequest& request);

    // Creation steps 1 to 3: derive, read the saved state, build the key (not stored).
    KeyData BuildKey(const DerivationPath& path, const coins::Coin& coin);
    // Creation with the update callback, then insert and look up; empty when the callback
    // answers not ok or the insert fails.
    std::shared_ptr<KeyData> CreateKey(const DerivationPath& path, const KeyRequest& request);
    // Refresh of a stored key: forced or due keys go through the update callback.
    void RefreshKey(KeyData& key, const KeyRequest& request) const;
    // The stored key at the path after its refresh, or a new key made with the callback.
    std::shared_ptr<KeyData> RefreshOrCreate(const DerivationPath& path, const KeyRequest& request);
    // The guard of a single-key coin's key at the path, made with lock false: none when the
    // stored key is locked; a missing key is made and stored.
    std::shared_ptr<KeyDataGuard> SingleKeyGuard(const coins::CoinPtr& coin, const DerivationPath& path);
    // Walks the address indices of `base` from 0, refreshing or creating each key, and returns
    // the first key `stop` accepts; empty when an index cannot be set or a key cannot be made.
    std::shared_ptr<KeyData> WalkUntil(
        const DerivationPath& base, const KeyRequest& request,
        const std::function<bool(const DerivationPath&, const KeyData&)>& stop);
    std::shared_ptr<KeyDataGuard> MakeGuard(const coins::CoinPtr& coin, const std::shared_ptr<KeyData>& key,
                                            bool lock) const;

    WalletId wallet_id_;
    database::DatabaseSettings settings_;
    bool initialised_ = false;
    bool testnet_ = false;
    bip::SecureBytes seed_;
    std::vector<std::string> mnemonic_;
    bip::ExtendedPrivateKey root_key_;
    KeyStore key_store_;
    HDWalletState address_states_;
    // Parent keys of derived keys by their index chain; secrets, wiped with the wallet.
    std::map<std::vector<uint32_t>, bip::ExtendedPrivateKey> parent_keys_;
};

}  // namespace velkor::core::hdwallet
