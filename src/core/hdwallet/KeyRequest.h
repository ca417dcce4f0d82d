#pragma once

// The arguments of one key operation. Absent options count as false.

#include "core/coins/CoinPtr.h"
#include "core/hdwallet/DerivationPath.h"
#include "core/hdwallet/KeyStore.h"

#include <functional>
#include <optional>

namespace velkor::core::hdwallet {

struct KeyRequest {
    using Filter = std::function<bool(const KeyData&)>;
    using UpdateFunc = std::function<KeyStore::UpdateResult(const KeyData&)>;

    // The path, or the base path, of the request.
    std::optional<DerivationPath> path;
    // Keys policy, derivation path and uid of the coin.
    std::optional<coins::CoinPtr> coin;
    // Selects keys for FindIf and UpdateFirst.
    std::optional<Filter> filter;
    // The account's update callback: tells whether a key is used.
    std::optional<UpdateFunc> update_func;
    // Makes keys due for the callback (in the wallet's walks only those not used).
    std::optional<bool> force_update;
    // A free-key guard keeps its key locked after release and saves its state.
    std::optional<bool> persist_lock;
    // Derive the exact path without walking and without storing the key.
    std::optional<bool> derive_only;
    // Lists of keys in use include locked keys.
    std::optional<bool> include_locked;

    KeyRequest& SetPath(const DerivationPath& value);
    KeyRequest& SetCoin(const coins::CoinPtr& value);
    KeyRequest& SetFilter(const Filter& value);
    KeyRequest& SetUpdateFunc(const UpdateFunc& value);
    KeyRequest& SetForceUpdate(bool value);
    KeyRequest& SetPersistLock(bool value);
    KeyRequest& SetDeriveOnly(bool value);
    KeyRequest& SetIncludeLocked(bool value);

    // The option's value, false when absent.
    static bool IsSet(const std::optional<bool>& option) { return option.value_or(false); }
};

}  // namespace velkor::core::hdwallet
