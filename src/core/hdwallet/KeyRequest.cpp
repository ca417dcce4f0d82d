/*
 * Chained setters that make single options of a key request present; a stored false reads the same
 * as an absent option through IsSet.
 */
#include "core/hdwallet/KeyRequest.h"

namespace velkor::core::hdwallet {

KeyRequest& KeyRequest::SetPath(const DerivationPath& value) {
    path = value;
    return *this;
}

KeyRequest& KeyRequest::SetCoin(const coins::CoinPtr& value) {
    coin = value;
    return *this;
}

// The filter must be callable: the key store tests only that the option is present, and calling an
// empty std::function throws std::bad_function_call.
KeyRequest& KeyRequest::SetFilter(const Filter& value) {
    filter = value;
    return *this;
}

KeyRequest& KeyRequest::SetUpdateFunc(const UpdateFunc& value) {
    update_func = value;
    return *this;
}

KeyRequest& KeyRequest::SetForceUpdate(bool value) {
    force_update = value;
    return *this;
}

KeyRequest& KeyRequest::SetPersistLock(bool value) {
    persist_lock = value;
    return *this;
}

KeyRequest& KeyRequest::SetDeriveOnly(bool value) {
    derive_only = value;
    return *this;
}

KeyRequest& KeyRequest::SetIncludeLocked(bool value) {
    include_locked = value;
    return *this;
}

}  // namespace velkor::core::hdwallet
