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
    auto& mutex = Registry()[walletIdText];
    if (!mutex) {
        mutex = std::make_shared<std::mutex>();
    }
    return mutex;
}

HDWalletWrapper::HDWalletWrapper(HDWallet* wallet, bool useRegisteredMutex)
    : wallet_(wallet), own_mutex_(useRegisteredMutex ? nullptr : std::make_shared<std::mutex>()) {}

std::shared_ptr<std::mutex> HDWalletWrapper::Mutex() const {
    return own_mutex_ ? own_mutex_ : GetWalletMutex(wallet_->GetWalletId().text);
}

HDWalletWrapper::LockHandle HDWalletWrapper::Lock() {
    Mutex()->lock();
    return LockHandle(this);
}

void HDWalletWrapper::Unlock(LockHandle& handle) {
    if (handle.wrapper_ != this) {
        return;
    }
    handle.wrapper_ = nullptr;
    Mutex()->unlock();
}

HDWalletWrapper::LockHandle::LockHandle(HDWalletWrapper* wrapper) : wrapper_(wrapper) {}

HDWalletWrapper::LockHandle::LockHandle(LockHandle&& other) noexcept : wrapper_(other.wrapper_) {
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
