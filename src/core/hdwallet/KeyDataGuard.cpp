#include "core/hdwallet/KeyDataGuard.h"

#include "app/utils/Log.h"
#include "core/coins/Coin.h"

namespace velkor::core::hdwallet {

KeyDataGuard::KeyDataGuard(const database::DatabaseSettings& settings, const coins::CoinPtr& coin,
                           const std::shared_ptr<KeyData>& key, bool lock)
    : address_states_(settings), coin_(coin), key_(key) {
    if (lock && key_) {
        key_->locked.store(true);
    }
}

KeyDataGuard::~KeyDataGuard() {
    if (remove_state_on_release_.load() && coin_ && key_) {
        try {
            address_states_.RemoveState(coin_->coin_uid, key_->path);
        } catch (const std::exception& e) {
            VLOG_ERROR(velkor::log::Main) << e.what();
        } catch (...) {
            VLOG_ERROR(velkor::log::Main) << "unknown exception";
        }
    }
    if (key_) {
        if (mark_on_release_.load()) {
            key_->needs_update.store(true);
        }
        if (unlock_on_release_.load()) {
            key_->locked.store(false);
        }
    }
}

// The state made from a guard is defined here, beside the guard: the key values' library, which
// holds AddressState, sits below the HD wallet's.
AddressState::AddressState(const KeyDataGuard& guard)
    : path(guard.GetKeyData()->path), is_guard_locked(guard.GetKeyData()->locked.load()) {}

AddressState::AddressState(const std::shared_ptr<KeyDataGuard>& guard) : AddressState(*guard) {}

}  // namespace velkor::core::hdwallet
