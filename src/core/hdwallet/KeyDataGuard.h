#pragma once

// The handle that reserves a key. Always made inside a shared pointer; when the last pointer
// goes, the release removes the saved state, marks the key due for refresh and unlocks it, each
// as its flag says.

#include "core/coins/CoinPtr.h"
#include "core/hdwallet/HDWalletState.h"
#include "core/hdwallet/IKeyGuard.h"
#include "core/hdwallet/KeyData.h"
#include "core/identity/DatabaseSettings.h"

#include <atomic>
#include <memory>

namespace velkor::core::hdwallet {

class KeyDataGuard : public IKeyGuard {
public:
    // Shares the coin and the key; with `lock` true sets the key's locked mark.
    KeyDataGuard(const database::DatabaseSettings& settings, const coins::CoinPtr& coin,
                 const std::shared_ptr<KeyData>& key, bool lock);
    KeyDataGuard(const KeyDataGuard&) = delete;
    KeyDataGuard& operator=(const KeyDataGuard&) = delete;
    // The release; never throws (a failed state removal is only logged).
    ~KeyDataGuard() override;

    // Clear the key's locked mark on release (starts true).
    void SetUnlockOnRelease(bool value) override { unlock_on_release_.store(value); }
    // Set the key's needs_update mark on release (starts true).
    void SetMarkOnRelease(bool value) { mark_on_release_.store(value); }
    // Delete the key's saved state on release (starts false).
    void SetRemoveStateOnRelease(bool value) override { remove_state_on_release_.store(value); }

    bool GetUnlockOnRelease() const { return unlock_on_release_.load(); }
    bool GetMarkOnRelease() const { return mark_on_release_.load(); }
    bool GetRemoveStateOnRelease() const { return remove_state_on_release_.load(); }

    const std::shared_ptr<KeyData>& GetKeyData() const override { return key_; }
    const coins::CoinPtr& GetCoin() const { return coin_; }
    const database::DatabaseSettings& GetDatabaseSettings() const {
        return address_states_.GetDatabaseSettings();
    }

private:
    HDWalletState address_states_;
    coins::CoinPtr coin_;
    std::shared_ptr<KeyData> key_;
    std::atomic<bool> unlock_on_release_{true};
    std::atomic<bool> mark_on_release_{true};
    std::atomic<bool> remove_state_on_release_{false};
};

}  // namespace velkor::core::hdwallet
