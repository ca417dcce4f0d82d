/*
 * Holds one wallet's phrase, seed and root key and hands out keys derived from them by path. An
 * Init overload must succeed first; until then key requests come back empty. A request passes
 * through a Guarded method to its Impl, which checks the policy and path, then takes the key from
 * the key store or derives it with DeriveKey. For MultipleKeys coins, address indices are walked
 * from 0 upwards, and the request's update_func reports on each new key before it is stored.
 */
#include "core/hdwallet/HDWallet.h"

#include "core/bip/Mnemonic.h"
#include "core/coins/Coin.h"
#include "core/coins/CoinEnums.h"
#include "core/hdwallet/KeyDataBuilder.h"
#include "core/private/crypto/Crypto.h"

#include "app/utils/Log.h"

#include <openssl/crypto.h>

#include <limits>
#include <stdexcept>

namespace velkor::core::hdwallet {
namespace {

// Child numbers from here up are hardened: 44' is 2147483648 + 44 = 2147483692.
constexpr uint32_t kIndexLimit = 0x80000000u;
// Parent keys kept for reuse; a wallet copy serves one coin, so a handful of accounts and
// changes at most. Past this the cache starts over rather than grow.
constexpr size_t kMaxCachedParents = 64;

void LogError(const char* operation, const std::string& text) {
    if (velkor::log::IsEnabled(velkor::log::Main, velkor::log::Severity::Error)) {
        // __LINE__ is the same for every message written here, so `operation` is what tells the
        // callers apart.
        velkor::log::Write(velkor::log::Main, velkor::log::Severity::Error, operation, __LINE__, text);
    }
}

// Runs a key operation and turns any exception into its empty result, logged with its text.
template <typename Result, typename Operation>
Result Guarded(const char* operation, Result empty, Operation&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        LogError(operation, e.what());
    } catch (...) {
        LogError(operation, "unknown exception");
    }
    return empty;
}

// Tests both the request's coin and the pointer inside it. Once a policy has come back, callers
// may dereference **request.coin without another check.
std::optional<coins::KeysPolicy> PolicyOf(const KeyRequest& request) {
    if (!request.coin || !*request.coin) {
        return std::nullopt;
    }
    const coins::KeysPolicy policy = (*request.coin)->keys_policy;
    if (policy != coins::KeysPolicy::SingleKey && policy != coins::KeysPolicy::MultipleKeys) {
        return std::nullopt;
    }
    return policy;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void InvalidPath() {
    throw std::runtime_error("invalid hd keychain path");
}

// The coin's base path with the request's account and change (and address index when asked).
std::optional<DerivationPath> CoinPath(const coins::Coin& coin, uint32_t account, uint32_t change,
                                       std::optional<uint32_t> addressIndex) {
    // Starting from the coin's own path means that just the numbers of a request's path are used,
    // not its leading components. Without an address index the coin path keeps the one it has.
    DerivationPath path = coin.GetDerivationPath();
    // The limit is tested before the casts, since a number of 2^31 or more does not fit an
    // int32_t. The setters also return false when the coin's path is itself invalid.
    if (account >= kIndexLimit || change >= kIndexLimit || !path.SetAccount(static_cast<int32_t>(account)) ||
        !path.SetChange(static_cast<int32_t>(change))) {
        return std::nullopt;
    }
    if (addressIndex &&
        (*addressIndex >= kIndexLimit || !path.SetAddressIndex(static_cast<int32_t>(*addressIndex)))) {
        return std::nullopt;
    }
    if (!path.IsValid()) {
        return std::nullopt;
    }
    return path;
}

// Moves the candidate to address index i; false when the index cannot be set or the path
// becomes invalid, which ends a walk.
bool MoveTo(DerivationPath& candidate, uint32_t i) {
    return i < kIndexLimit && candidate.SetAddressIndex(static_cast<int32_t>(i)) && candidate.IsValid();
}

}  // namespace

HDWallet::HDWallet(const WalletId& walletId, const database::DatabaseSettings& settings)
    : wallet_id_(walletId), settings_(settings), address_states_(settings) {}

HDWallet::HDWallet(const HDWallet& other) = default;

HDWallet::~HDWallet() {
    // Must happen before the member is destroyed, as freeing a string does not overwrite its text.
    bip::CleanseWords(mnemonic_);
}

bool HDWallet::Init(const std::vector<uint8_t>& entropy, bool testnet) {
    // Cleared before anything can fail, so a wallet that was ready earlier refuses key requests
    // after a failed Init.
    initialised_ = false;
    return Guarded("velkor::core::hdwallet::HDWallet::Init", false, [&] {
        std::vector<std::string> words = bip::MnemonicFromEntropy(entropy);
        const bip::WordsWipe wipe(words);
        return InitFromWords(words, testnet);
    });
}

bool HDWallet::Init(const std::vector<std::string>& words, bool testnet) {
    initialised_ = false;
    return Guarded("velkor::core::hdwallet::HDWallet::Init", false,
                   [&] { return InitFromWords(words, testnet); });
}

// Makes a wallet from fresh random bytes. The length counts bytes: 16 bytes are 128 bits, which
// BIP-39 turns into 12 words.
bool HDWallet::Init(size_t entropyLength, bool testnet) {
    initialised_ = false;
    return Guarded("velkor::core::hdwallet::HDWallet::Init", false, [&] {
        std::vector<uint8_t> entropy = crypto::RandomBytes(entropyLength);
        std::vector<std::string> words = bip::MnemonicFromEntropy(entropy);
        OPENSSL_cleanse(entropy.data(), entropy.size());
        const bool done = InitFromWords(words, testnet);
        bip::CleanseWords(words);
        return done;
    });
}

// Returns true or throws; the Guarded callers turn a throw into false. The phrase is checked and
// the seed and root key are worked out in locals first, so an invalid phrase leaves the members
// set below untouched.
bool HDWallet::InitFromWords(const std::vector<std::string>& words, bool testnet) {
    if (!bip::IsMnemonicValid(words)) {
        throw std::runtime_error("invalid mnemonic");
    }
    bip::SecureBytes seed = bip::MnemonicToSeed(words);
    bip::ExtendedPrivateKey root = bip::ExtendedPrivateKey::FromSeed(
        seed.data(), seed.size(), testnet ? bip::kTestnetPrefixes : bip::kMainnetPrefixes);
    bip::CleanseWords(mnemonic_);
    mnemonic_ = words;
    // The swap leaves the former seed in the local, which is released when this method ends.
    seed_.swap(seed);
    root_key_ = root;
    // These keys were derived from the former root. Left in place, they would answer requests with
    // keys that do not belong to the new phrase.
    parent_keys_.clear();
    testnet_ = testnet;
    initialised_ = true;
    return true;
}

bool HDWallet::IsMnemonicValid(const std::vector<std::string>& words) {
    return bip::IsMnemonicValid(words);
}

// Turns path text into child numbers, hardened ones with 2^31 added. For 44'/0/7 the mark stores
// 2147483692 and skips its slash, the next slash stores 0, and the end of the text stores 7.
// Malformed text throws.
std::vector<uint32_t> HDWallet::ParseKeychainPath(const std::string& text) {
    if (text.empty()) {
        InvalidPath();
    }
    std::vector<uint32_t> indices;
    uint64_t value = 0;
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        const bool last = i + 1 == size;
        if (IsDigit(c)) {
            value = value * 10 + static_cast<uint64_t>(c - '0');
            // Testing after each digit keeps `value` from overflowing. It also leaves room for the
            // hardened offset: 2147483647 + 2147483648 is exactly the largest 32-bit number.
            if (value >= kIndexLimit) {
                InvalidPath();
            }
            // A plain number is stored by the slash that follows it; the last one has none, so it
            // is stored here.
            if (last) {
                indices.push_back(static_cast<uint32_t>(value));
                value = 0;
            }
        } else if (c == '\'') {
            // The mark must end the text or be followed by a slash and a digit, which refuses 44''
            // and 44'/ alike.
            if (!last && !(text[i + 1] == '/' && i + 2 < size && IsDigit(text[i + 2]))) {
                InvalidPath();
            }
            indices.push_back(static_cast<uint32_t>(value) + kIndexLimit);
            value = 0;
            if (!last) {
                ++i;  // the "/" goes with the mark
            }
        } else if (c == '/') {
            if (last || !IsDigit(text[i + 1])) {
                InvalidPath();
            }
            indices.push_back(static_cast<uint32_t>(value));
            value = 0;
        } else if (c == 'm') {
            value = 0;
        } else {
            InvalidPath();
        }
    }
    return indices;
}

// Works from the root it is given and does not touch the parent cache, so each call derives the
// whole chain.
bip::ExtendedPrivateKey HDWallet::DerivePrivateKey(const bip::ExtendedPrivateKey& root,
                                                   const std::string& text) {
    bip::ExtendedPrivateKey key = root;
    for (uint32_t index : ParseKeychainPath(text)) {
        key = key.DeriveChild(index, false);
    }
    return key;
}

// Caches the parent of the key asked for, not the key itself. A walk over address indices then
// derives one child per step instead of the full chain.
bip::ExtendedPrivateKey HDWallet::DeriveKey(const std::string& text) {
    if (!root_key_.IsValid()) {
        throw std::runtime_error("wallet not initialised");
    }
    const std::vector<uint32_t> indices = ParseKeychainPath(text);
    // The text "m" yields no child numbers and stands for the root key. It has to leave here,
    // because the parent chain below needs at least one number.
    if (indices.empty()) {
        return root_key_;
    }
    // For 44'/0/7 this is the chain of 44'/0, which a later request for 44'/0/8 finds in the
    // cache.
    const std::vector<uint32_t> parentChain(indices.begin(), indices.end() - 1);
    auto parent = parent_keys_.find(parentChain);
    if (parent == parent_keys_.end()) {
        bip::ExtendedPrivateKey key = root_key_;
        for (uint32_t index : parentChain) {
            key = key.DeriveChild(index, false);
        }
        // Emptying comes before the insertion, so the map never exceeds the limit and `parent` is
        // set to an iterator that is still good. The new key is a local and survives the clearing.
        if (parent_keys_.size() >= kMaxCachedParents) {
            parent_keys_.clear();
        }
        parent = parent_keys_.emplace(parentChain, key).first;
    }
    return parent->second.DeriveChild(indices.back(), false);
}

std::string HDWallet::GetMnemonic() const {
    // Sized once, so that no growing step leaves a partial copy of the phrase in freed memory.
    size_t size = 0;
    for (const std::string& word : mnemonic_) {
        // One extra character per word covers the spaces and leaves one over: two words of two
        // letters reserve 6 for a text of 5.
        size += word.size() + 1;
    }
    std::string text;
    text.reserve(size);
    for (const std::string& word : mnemonic_) {
        if (!text.empty()) {
            text += ' ';
        }
        text += word;
    }
    return text;
}

// An uninitialised wallet gives an empty vector. Otherwise the caller gets its own copy of the
// secret, which the wallet does not overwrite later.
std::vector<uint8_t> HDWallet::GetRootPrivateKey() const {
    if (!root_key_.IsValid()) {
        return {};
    }
    const auto& secret = root_key_.GetSecret();
    return std::vector<uint8_t>(secret.begin(), secret.end());
}

void HDWallet::SetWalletId(const WalletId& walletId) { wallet_id_ = walletId; }

// Both holders must change together: address_states_ loads and saves the lock states, while
// settings_ is passed to each new guard.
void HDWallet::SetDatabaseSettings(const database::DatabaseSettings& settings) {
    settings_ = settings;
    address_states_.SetDatabaseSettings(settings);
}

// Derives the key pair and joins it with the lock mark saved for this coin and path, so a
// reservation kept in the database shows up again when the key is rebuilt. No saved state means
// unlocked. The key is not put into the store here.
KeyData HDWallet::BuildKey(const DerivationPath& path, const coins::Coin& coin) {
    const bip::ExtendedPrivateKey derived = DeriveKey(path.ToString());
    const auto state = address_states_.LoadState(coin.coin_uid, path);
    const auto& secret = derived.GetSecret();
    const auto& publicKey = derived.GetPublicKey();
    std::vector<uint8_t> privateBytes(secret.begin(), secret.end());
    KeyData key = KeyDataBuilder()
                      .SetLocked(state ? state->is_guard_locked : false)
                      .SetPath(path)
                      .SetPrivateKey(privateBytes)
                      .SetPublicKey(std::vector<uint8_t>(publicKey.begin(), publicKey.end()))
                      .Build();
    // The builder has its bytes by now; this local copy would otherwise stay readable in freed
    // memory.
    OPENSSL_cleanse(privateBytes.data(), privateBytes.size());
    return key;
}

// Needs request.coin and request.update_func to be set, as both are dereferenced untested; the
// callers check them first.
std::shared_ptr<KeyData> HDWallet::CreateKey(const DerivationPath& path, const KeyRequest& request) {
    KeyData key = BuildKey(path, **request.coin);
    const KeyStore::UpdateResult result = (*request.update_func)(key);
    // A key whose state could not be learned is not stored, so the next request builds it and asks
    // again instead of taking it for unused.
    if (!result.ok) {
        return nullptr;
    }
    KeyStore::Apply(key, result);
    if (!key_store_.Insert(key)) {
        return nullptr;
    }
    // Returns the store's object rather than the local one, so that guards and later lookups work
    // on the same key.
    return key_store_.Find(path);
}

void HDWallet::RefreshKey(KeyData& key, const KeyRequest& request) const {
    // A key already known as used is not marked by force_update. If it was marked needs_update
    // before, it is still refreshed below.
    if (KeyRequest::IsSet(request.force_update) && !key.used.load()) {
        key.needs_update.store(true);
    }
    if (key.needs_update.load() && request.update_func) {
        KeyStore::Apply(key, (*request.update_func)(key));
    }
}

std::shared_ptr<KeyData> HDWallet::RefreshOrCreate(const DerivationPath& path, const KeyRequest& request) {
    if (auto stored = key_store_.Find(path)) {
        RefreshKey(*stored, request);
        return stored;
    }
    return CreateKey(path, request);
}

std::shared_ptr<KeyDataGuard> HDWallet::MakeGuard(const coins::CoinPtr& coin,
                                                  const std::shared_ptr<KeyData>& key, bool lock) const {
    return std::make_shared<KeyDataGuard>(settings_, coin, key, lock);
}

// Gives no guard for a stored key that is locked. The guard is made with `lock` false, unlike the
// one GetCoinKeyDataGuardImpl makes for a key found by a walk.
std::shared_ptr<KeyDataGuard> HDWallet::SingleKeyGuard(const coins::CoinPtr& coin,
                                                       const DerivationPath& path) {
    if (auto stored = key_store_.Find(path)) {
        return stored->locked.load() ? nullptr : MakeGuard(coin, stored, false);
    }
    if (!key_store_.Insert(BuildKey(path, *coin))) {
        return nullptr;
    }
    const auto created = key_store_.Find(path);
    return created ? MakeGuard(coin, created, false) : nullptr;
}

// Starts at address index 0 whatever index `base` has, and refreshes or creates each key on the
// way before asking `stop`. A target at index 5 therefore touches six keys. The result is null
// when a key cannot be made or the path cannot take the next index.
std::shared_ptr<KeyData> HDWallet::WalkUntil(
    const DerivationPath& base, const KeyRequest& request,
    const std::function<bool(const DerivationPath&, const KeyData&)>& stop) {
    DerivationPath candidate = base;
    for (uint32_t i = 0;; ++i) {
        if (!MoveTo(candidate, i)) {
            return nullptr;
        }
        auto key = RefreshOrCreate(candidate, request);
        if (!key) {
            return nullptr;
        }
        if (stop(candidate, *key)) {
            return key;
        }
    }
}

std::optional<KeyData> HDWallet::GetCoinKeyData(const KeyRequest& request) {
    return Guarded("velkor::core::hdwallet::HDWallet::GetCoinKeyData", std::optional<KeyData>(),
                   [&] { return GetCoinKeyDataImpl(request); });
}

std::optional<KeyData> HDWallet::GetCoinKeyDataImpl(const KeyRequest& request) {
    const auto policy = PolicyOf(request);
    if (!initialised_ || !policy || !request.path || !request.path->IsValid()) {
        return std::nullopt;
    }
    const auto account = request.path->GetAccount();
    const auto change = request.path->GetChange();
    const auto addressIndex = request.path->GetAddressIndex();
    if (!account || !change || !addressIndex) {
        return std::nullopt;
    }
    const coins::CoinPtr& coin = *request.coin;
    const auto target = CoinPath(*coin, *account, *change, addressIndex);
    if (!target) {
        return std::nullopt;
    }
    const bool deriveOnly = KeyRequest::IsSet(request.derive_only);
    // derive_only takes precedence over the policy and avoids the walk, so it needs no
    // update_func. It prefers a stored key, and one derived just for this call is returned without
    // being stored.
    if (*policy == coins::KeysPolicy::SingleKey || deriveOnly) {
        if (auto stored = key_store_.Find(*target)) {
            return *stored;
        }
        KeyData key = BuildKey(*target, *coin);
        if (deriveOnly) {
            return key;
        }
        // Only the account's first key is kept without a walk that asked the account about it.
        if (*account != 0 || *change != 0 || *addressIndex != 0 || !key_store_.Insert(key)) {
            return std::nullopt;
        }
        const auto stored = key_store_.Find(*target);
        return stored ? std::optional<KeyData>(*stored) : std::nullopt;
    }
    // The walk creates keys through CreateKey, which calls update_func without testing it.
    if (!request.update_func) {
        return std::nullopt;
    }
    const auto key = WalkUntil(*target, request, [&](const DerivationPath& candidate, const KeyData&) {
        return candidate == *target;
    });
    return key ? std::optional<KeyData>(*key) : std::nullopt;
}

std::shared_ptr<KeyDataGuard> HDWallet::GetCoinKeyDataGuard(const KeyRequest& request) {
    return Guarded("velkor::core::hdwallet::HDWallet::GetCoinKeyDataGuard", std::shared_ptr<KeyDataGuard>(),
                   [&] { return GetCoinKeyDataGuardImpl(request); });
}

std::shared_ptr<KeyDataGuard> HDWallet::GetCoinKeyDataGuardImpl(const KeyRequest& request) {
    const auto policy = PolicyOf(request);
    if (!initialised_ || !policy || !request.path || !request.path->IsValid()) {
        return nullptr;
    }
    const auto account = request.path->GetAccount();
    const auto change = request.path->GetChange();
    if (!account || !change) {
        return nullptr;
    }
    const coins::CoinPtr& coin = *request.coin;
    // The request's address index plays no part: the walk below picks the first free one, and a
    // SingleKey coin uses the index in its own path.
    const auto base = CoinPath(*coin, *account, *change, std::nullopt);
    if (!base) {
        return nullptr;
    }
    std::shared_ptr<KeyDataGuard> guard;
    if (*policy == coins::KeysPolicy::SingleKey) {
        guard = SingleKeyGuard(coin, *base);
    } else if (request.update_func) {
        // With index 0 used and index 1 locked, the walk stops at index 2, and the guard made from
        // it is asked to lock that key.
        const auto key = WalkUntil(*base, request, [](const DerivationPath&, const KeyData& candidate) {
            return !candidate.locked.load() && !candidate.used.load();
        });
        if (key) {
            guard = MakeGuard(coin, key, true);
        }
    }
    if (!guard) {
        return nullptr;
    }
    // Makes the reservation outlast the guard: releasing it no longer unlocks the key, and the
    // saved state lets BuildKey restore the lock. Saving comes after the guard is made, since the
    // state records the guard's current lock mark.
    if (KeyRequest::IsSet(request.persist_lock)) {
        guard->SetUnlockOnRelease(false);
        address_states_.SaveState(coin->coin_uid, AddressState(*guard));
    }
    return guard;
}

std::shared_ptr<KeyDataGuard> HDWallet::FindCoinKeyDataGuard(const KeyRequest& request) {
    return Guarded("velkor::core::hdwallet::HDWallet::FindCoinKeyDataGuard", std::shared_ptr<KeyDataGuard>(),
                   [&] { return FindCoinKeyDataGuardImpl(request); });
}

// Returns a guard for exactly the path asked for. With MultipleKeys a used or locked key is handed
// out as well, while SingleKeyGuard still refuses a stored key that is locked. The path is taken
// as given, without CoinPath.
std::shared_ptr<KeyDataGuard> HDWallet::FindCoinKeyDataGuardImpl(const KeyRequest& request) {
    const auto policy = PolicyOf(request);
    if (!initialised_ || !policy || !request.path) {
        return nullptr;
    }
    const coins::CoinPtr& coin = *request.coin;
    const DerivationPath& target = *request.path;
    std::shared_ptr<KeyDataGuard> guard;
    if (*policy == coins::KeysPolicy::SingleKey) {
        guard = SingleKeyGuard(coin, target);
    } else if (request.update_func) {
        const auto key = WalkUntil(target, request, [&](const DerivationPath& candidate, const KeyData&) {
            return candidate == target;
        });
        if (key) {
            // Passing on the key's present mark means that looking a key up does not reserve it.
            guard = MakeGuard(coin, key, key->locked.load());
        }
    }
    if (!guard) {
        return nullptr;
    }
    // The key may be reserved by another holder, so releasing this guard must not unlock it.
    guard->SetUnlockOnRelease(false);
    return guard;
}

std::vector<KeyData> HDWallet::GetCoinUsedKeys(const KeyRequest& request) {
    return Guarded("velkor::core::hdwallet::HDWallet::GetCoinUsedKeys", std::vector<KeyData>(),
                   [&] { return GetCoinUsedKeysImpl(request); });
}

std::vector<KeyData> HDWallet::GetCoinUsedKeysImpl(const KeyRequest& request) {
    const auto policy = PolicyOf(request);
    if (!initialised_ || !policy || !request.path || !request.path->IsValid()) {
        return {};
    }
    const auto account = request.path->GetAccount();
    const auto change = request.path->GetChange();
    if (!account || !change) {
        return {};
    }
    const auto base = CoinPath(**request.coin, *account, *change, std::nullopt);
    if (!base) {
        return {};
    }
    std::vector<KeyData> used;
    if (*policy == coins::KeysPolicy::SingleKey) {
        // No scan and no update_func here: the keys come from the store alone, matched by the
        // request with its path replaced by the coin's.
        KeyRequest byBase = request;
        byBase.path = *base;
        for (const auto& key : key_store_.GetAll(byBase)) {
            used.push_back(*key);
        }
        return used;
    }
    if (!request.update_func) {
        return {};
    }
    const bool includeLocked = KeyRequest::IsSet(request.include_locked);
    uint64_t end = kFirstScanKeys;
    uint64_t last = 0;
    DerivationPath candidate = *base;
    for (uint32_t i = 0;; ++i) {
        // The scan reaches a fixed gap past the last hit and never shrinks. If both constants were
        // 20, a hit at index 7 would move `end` to 27 and make index 26 the last one visited.
        end = std::max(end, last + kUsedKeyGap);
        if (!MoveTo(candidate, i)) {
            return {};
        }
        if (auto stored = key_store_.Find(candidate)) {
            RefreshKey(*stored, request);
            // A locked key extends the scan even when it is unused, because it has been handed out
            // and later indices may be in use. It is listed only if it is used and the request
            // includes locked keys.
            if (stored->locked.load()) {
                if (includeLocked && stored->used.load()) {
                    used.push_back(*stored);
                }
                last = i;
            } else if (stored->used.load()) {
                used.push_back(*stored);
                last = i;
            }
        } else {
            const auto created = CreateKey(candidate, request);
            if (!created) {
                // A failure partway drops what was collected, so an empty list does not prove that
                // no key is used.
                return {};
            }
            if (created->used.load()) {
                used.push_back(*created);
                last = i;
            }
        }
        // Widened to 64 bits to match `end`, so the addition cannot wrap.
        if (uint64_t{i} + 1 >= end) {
            return used;
        }
    }
}

// Searches stored keys and derives nothing. This method and the two update methods below run
// outside Guarded, so an exception reaches the caller.
std::optional<KeyData> HDWallet::FindKeyData(const KeyRequest& request) const {
    if (!initialised_) {
        return std::nullopt;
    }
    return key_store_.FindIf(request);
}

bool HDWallet::UpdateKeyData(const KeyRequest& request) {
    // False also stands for a wallet that is not initialised; the store is not asked then.
    return initialised_ && key_store_.UpdateFirst(request);
}

void HDWallet::UpdateAllKeyData(const KeyRequest& request) {
    // Without a successful Init the call does nothing and gives the caller no sign of it.
    if (initialised_) {
        key_store_.UpdateAll(request);
    }
}

}  // namespace velkor::core::hdwallet
