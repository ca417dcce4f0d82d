/*
 * Serialises work on a wallet by tying a locked mutex to a movable handle. Lock picks the mutex,
 * blocks on it and passes it to the handle; destroying the handle, or giving it to Unlock earlier,
 * releases that same mutex. The handle's wrapper pointer doubles as its ownership mark: once null,
 * after a move or an unlock, the handle must not be dereferenced.
 */
#include "core/hdwallet/HDWalletWrapper.h"

#include "core/hdwallet/HDWallet.h"

#include <map>

namespace velkor::core::hdwallet {
namespace {

// Held only around the map lookup, never while waiting for a wallet's mutex, so it cannot take
// part in a lock cycle.
std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::shared_ptr<std::mutex>>& Registry() {
    static std::map<std::string, std::shared_ptr<std::mutex>> registry;
    return registry;
}

}  // namespace

std::shared_ptr<std::mutex> GetWalletMutex(const std::string& walletIdText) {
    std::lock_guard lock(RegistryMutex());
    // A new id gets a null entry here, filled under the same lock, so threads racing on its first
    // use receive one mutex.
    auto& mutex = Registry()[walletIdText];
    if (!mutex) {
        mutex = std::make_shared<std::mutex>();
    }
    return mutex;
}

HDWalletWrapper::HDWalletWrapper(HDWallet* wallet, bool useRegisteredMutex)
    : wallet_(wallet), own_mutex_(useRegisteredMutex ? nullptr : std::make_shared<std::mutex>()) {}

std::shared_ptr<std::mutex> HDWalletWrapper::Mutex() const {
    // The id is looked up at each call, so a changed id selects its own mutex from the next Lock
    // on.
    return own_mutex_ ? own_mutex_ : GetWalletMutex(wallet_->GetWalletId().text);
}

HDWalletWrapper::LockHandle HDWalletWrapper::Lock() {
    std::shared_ptr<std::mutex> mutex = Mutex();
    mutex->lock();
    return LockHandle(this, std::move(mutex));
}

void HDWalletWrapper::Unlock(LockHandle& handle) {
    if (handle.wrapper_ != this) {
        return;
    }
    // Cleared first, so the handle's destructor does not unlock again after an explicit Unlock.
    handle.wrapper_ = nullptr;
    std::shared_ptr<std::mutex> mutex = std::move(handle.mutex_);
    mutex->unlock();
}

HDWalletWrapper::LockHandle::LockHandle(HDWalletWrapper* wrapper, std::shared_ptr<std::mutex> mutex)
    : wrapper_(wrapper), mutex_(std::move(mutex)) {}

HDWalletWrapper::LockHandle::LockHandle(LockHandle&& other) noexcept
    : wrapper_(other.wrapper_), mutex_(std::move(other.mutex_)) {
    other.wrapper_ = nullptr;
}

HDWalletWrapper::LockHandle::~LockHandle() {
    if (wrapper_ != nullptr) {
        wrapper_->Unlock(*this);
    }
}

HDWallet* HDWalletWrapper::LockHandle::operator->() const {
    return wrapper_->GetWallet();
}

HDWallet& HDWalletWrapper::LockHandle::operator*() const {
    return *wrapper_->GetWallet();
}

}  // namespace velkor::core::hdwallet
