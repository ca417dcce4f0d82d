/*
 * Starts and stops a wallet's network services in a fixed order, split between the calling thread
 * and a relay thread when a relay is set. The relay thread goes on to the swap processor only when
 * the caller has set observers_started_, and gives up once stop_requested_ is set; both flags are
 * guarded by relay_mutex_ and announced through relay_changed_. The places and callbacks
 * themselves have no lock, and the relay thread reads them, so they must not be changed while it
 * runs.
 */
#include "app/wallet/WalletServices.h"

#include "app/utils/Log.h"
#include "common/IService.h"
#include "core/swaps/ISwapProcessor.h"

#include <exception>

namespace velkor::core::wallet {

WalletServices::~WalletServices() {
    {
        // The flag is set before the join because the relay thread may be waiting for
        // observers_started_, and would otherwise never end. Services are not stopped here; that
        // takes a call to Stop.
        utils::LockGuard lock(relay_mutex_);
        stop_requested_ = true;
    }
    relay_changed_.notify_all();
    WaitForRelayStart();
}

void WalletServices::Set(Slot slot, common::IService* service) {
    if (service) {
        services_[slot] = service;
    } else {
        services_.erase(slot);
    }
}

common::IService* WalletServices::Get(Slot slot) const {
    const auto found = services_.find(slot);
    return found == services_.end() ? nullptr : found->second;
}

void WalletServices::SetEthereumObserver(const std::string& networkId, common::IService* observer) {
    if (observer) {
        ethereum_observers_[networkId] = observer;
    } else {
        ethereum_observers_.erase(networkId);
    }
}

void WalletServices::SetBeforeStart(std::function<void()> work) {
    before_start_ = std::move(work);
}

void WalletServices::SetRelay(std::function<void()> start, std::function<void()> stop) {
    relay_start_ = std::move(start);
    relay_stop_ = std::move(stop);
}

void WalletServices::SetPriceIndex(std::function<void()> start, std::function<void()> stop) {
    price_index_start_ = std::move(start);
    price_index_stop_ = std::move(stop);
}

void WalletServices::StartService(Slot slot) const {
    if (common::IService* service = Get(slot)) {
        service->Start();
    }
}

void WalletServices::Start() {
    // An earlier relay thread must be joined first: assigning to a std::thread that is still
    // joinable ends the program, and the reset below would hide a stop request that thread has not
    // yet seen.
    WaitForRelayStart();
    {
        utils::LockGuard lock(relay_mutex_);
        // Cleared before the new thread exists, so a true left from an earlier Start cannot let
        // the swap processor run ahead of MoneroSwaps.
        observers_started_ = false;
        stop_requested_ = false;
    }
    if (before_start_) {
        before_start_();
    }
    if (relay_start_) {
        relay_thread_ = std::thread([this] { RunRelayStart(); });
    } else {
        StartService(Slot::OrderService);
    }
    StartService(Slot::BitcoinObserver);
    StartService(Slot::OrvelleObserver);
    for (const auto& [networkId, observer] : ethereum_observers_) {
        observer->Start();
    }
    StartService(Slot::MoneroMain);
    StartService(Slot::MoneroSwaps);
    if (relay_start_) {
        {
            // Set under the mutex, so the change cannot fall between the relay thread's check of
            // the flag and its going to sleep, where the wake-up would be lost.
            utils::LockGuard lock(relay_mutex_);
            observers_started_ = true;
        }
        relay_changed_.notify_all();
    } else if (swap_processor_ != nullptr) {
        swap_processor_->Start();
    }
    if (price_index_start_) {
        price_index_start_();
    }
}

void WalletServices::RunRelayStart() {
    // Holds the mutex only for the read, so Stop can still set the flag while a service is
    // starting.
    const auto stopRequested = [this] {
        utils::LockGuard lock(relay_mutex_);
        return stop_requested_;
    };
    try {
        relay_start_();
        // Both send on the relay: before its start returned, a send would reach a node that is
        // not running.
        if (stopRequested()) {
            return;
        }
        // A Stop that arrives just after the check leaves nothing running: it joins this thread
        // before it stops the OrderService.
        StartService(Slot::OrderService);
        {
            utils::UniqueLock lock(relay_mutex_);
            // The condition is tested before sleeping, so the order of arrival does not matter: if
            // the observers took 20 ms and the relay 50 ms, the flag is already true and the wait
            // returns at once.
            relay_changed_.wait(lock, [this]() REQUIRES(relay_mutex_) { return observers_started_ || stop_requested_; });
            if (stop_requested_) {
                return;
            }
        }
        if (swap_processor_ != nullptr) {
            swap_processor_->Start();
        }
    } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the program. After a throw the
        // remaining starts on this thread are skipped, so a failed relay start leaves both the
        // order service and the swap processor unstarted.
        VLOG_ERROR(log::Main) << "Starting the relay and the services on it failed: " << e.what();
    } catch (...) {
        VLOG_ERROR(log::Main) << "Starting the relay and the services on it failed";
    }
}

void WalletServices::WaitForRelayStart() {
    // A thread cannot join itself, so a call made from the relay thread returns at once. After a
    // join the thread is no longer joinable, which makes repeated calls harmless.
    if (relay_thread_.joinable() && relay_thread_.get_id() != std::this_thread::get_id()) {
        relay_thread_.join();
    }
}

void WalletServices::Stop() {
    {
        utils::LockGuard lock(relay_mutex_);
        stop_requested_ = true;
    }
    relay_changed_.notify_all();
    // What the relay thread started is stopped below, what it had not started stays stopped.
    WaitForRelayStart();
    // Stop is also called on services that never started, as the table does not record which ones
    // did.
    auto stop = [this](Slot slot) {
        if (common::IService* service = Get(slot)) {
            service->Stop();
        }
    };
    // Swaps stop first, while the chains and the relay they talk to are still there.
    if (swap_processor_ != nullptr) {
        swap_processor_->Stop();
    }
    stop(Slot::MoneroSwaps);
    stop(Slot::MoneroMain);
    for (const auto& [networkId, observer] : ethereum_observers_) {
        observer->Stop();
    }
    stop(Slot::OrvelleObserver);
    stop(Slot::BitcoinObserver);
    stop(Slot::OrderService);
    if (relay_stop_) {
        relay_stop_();
    }
    if (price_index_stop_) {
        price_index_stop_();
    }
}

void WalletServices::Clear() {
    // The relay thread reads these places, so it must end before they are emptied. No stop is
    // requested here: the thread completes its starts, and services still running stay so unless
    // Stop was called first.
    WaitForRelayStart();
    swap_processor_ = nullptr;
    services_.clear();
    ethereum_observers_.clear();
    before_start_ = nullptr;
    relay_start_ = nullptr;
    relay_stop_ = nullptr;
    price_index_start_ = nullptr;
    price_index_stop_ = nullptr;
}

}  // namespace velkor::core::wallet
