#include "app/wallet/WalletServices.h"

#include "common/IService.h"
#include "core/swaps/ISwapProcessor.h"

namespace velkor::core::wallet {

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

void WalletServices::Start() const {
    auto start = [this](Slot slot) {
        if (common::IService* service = Get(slot)) {
            service->Start();
        }
    };
    if (before_start_) {
        before_start_();
    }
    if (relay_start_) {
        relay_start_();
    }
    start(Slot::OrderService);
    start(Slot::BitcoinObserver);
    start(Slot::OrvelleObserver);
    for (const auto& [networkId, observer] : ethereum_observers_) {
        observer->Start();
    }
    start(Slot::MoneroMain);
    start(Slot::MoneroSwaps);
    if (swap_processor_ != nullptr) {
        swap_processor_->Start();
    }
    if (price_index_start_) {
        price_index_start_();
    }
}

void WalletServices::Stop() const {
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
