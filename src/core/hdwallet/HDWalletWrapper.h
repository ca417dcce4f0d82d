#pragma once

// The wallet's access lock: every user of an HDWallet locks its wrapper, works on the wallet
// through the handle and lets the handle go. Wrappers made with the registered mutex share one
// mutex per wallet id; others have a mutex of their own. The mutexes are not recursive: never
// lock one wrapper, or two registered wrappers of one wallet id, twice on a thread.

#include <memory>
#include <mutex>
#include <string>

namespace velkor::core::hdwallet {

class HDWallet;

class HDWalletWrapper {
public:
    // Holds the wrapper's mutex locked for its lifetime and gives access to the wallet.
    class LockHandle {
    public:
        LockHandle(HDWalletWrapper* wrapper, std::shared_ptr<std::mutex> mutex);
        LockHandle(LockHandle&& other) noexcept;
        LockHandle(const LockHandle&) = delete;
        LockHandle& operator=(const LockHandle&) = delete;
        LockHandle& operator=(LockHandle&&) = delete;
        // Unlocks the wrapper.
        ~LockHandle();

        HDWallet* operator->() const;
        HDWallet& operator*() const;

    private:
        friend class HDWalletWrapper;
        HDWalletWrapper* wrapper_;
        // The mutex this handle locked: the wallet's id, and with it the registered mutex, may
        // change while the handle is held (an unlocked wallet takes its real id).
        std::shared_ptr<std::mutex> mutex_;
    };

    // `wallet` is not owned. With `useRegisteredMutex` the wrapper uses the process-wide mutex of
    // the wallet's id; otherwise a new mutex of its own.
    HDWalletWrapper(HDWallet* wallet, bool useRegisteredMutex);

    // Blocks until the mutex is held; the handle unlocks it when it goes.
    LockHandle Lock();
    // Unlocks the mutex the handle holds; the handle's destructor calls it.
    void Unlock(LockHandle& handle);

    HDWallet* GetWallet() const { return wallet_; }

private:
    std::shared_ptr<std::mutex> Mutex() const;

    HDWallet* wallet_;
    std::shared_ptr<std::mutex> own_mutex_;
};

// The mutex of a wallet id text, created on first use and kept until the process ends.
std::shared_ptr<std::mutex> GetWalletMutex(const std::string& walletIdText);

}  // namespace velkor::core::hdwallet
