#pragma once

// The network services of one opened wallet in the order they must start and stop. The wallet
// owns the services; this table only holds them (not owned) in their fixed places, so that every
// service that is added later takes its turn without the order being restated anywhere else.
//
// The relay's start (its library brings the node up, tens of milliseconds) runs on a thread of its
// own, so the window that calls Start takes input at once; the two services that send on the relay,
// the order service and the swap processor, start on that thread once the relay start returned,
// never before it. Everything else starts on the calling thread.

#include "app/utils/ThreadSafety.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace velkor::common {
class IService;
}
namespace velkor::core::swaps {
class ISwapProcessor;
}

namespace velkor::core::wallet {

class WalletServices {
public:
    // The places of the single services. Start runs them in this order, after the relay (the
    // Ethereum observers come between OrvelleObserver and MoneroMain, the swap processor after
    // MoneroSwaps); with a relay, the order service and the swap processor run on the relay's
    // start thread after the relay start, the swap processor also after MoneroSwaps started. Stop
    // runs the swap processor, MoneroSwaps, MoneroMain, the Ethereum observers, OrvelleObserver,
    // BitcoinObserver, OrderService, then the relay.
    enum class Slot {
        OrderService,
        BitcoinObserver,
        OrvelleObserver,
        MoneroMain,
        MoneroSwaps
    };

    WalletServices() = default;
    WalletServices(const WalletServices&) = delete;
    WalletServices& operator=(const WalletServices&) = delete;
    // Waits for a relay start still running.
    ~WalletServices();

    // Puts `service` (not owned; null empties the place) in its place.
    void Set(Slot slot, common::IService* service);
    // The service in the place, or null.
    common::IService* Get(Slot slot) const;
    // The swap processor (not owned; null empties the place): it starts after the Monero observers
    // and stops first, while the chains and the relay its swaps talk to are still there.
    void SetSwapProcessor(swaps::ISwapProcessor* processor) { swap_processor_ = processor; }
    swaps::ISwapProcessor* GetSwapProcessor() const { return swap_processor_; }
    // Puts the observer of one Ethereum-chain network under its network id text (not owned).
    void SetEthereumObserver(const std::string& networkId, common::IService* observer);
    // Work done before the first service starts: stale wallet-rpc processes of an earlier run are
    // ended, so the Monero observers can take their ports.
    void SetBeforeStart(std::function<void()> work);
    // The relay gateway, which is not a service object: it starts first and stops after every
    // service, before the price index.
    void SetRelay(std::function<void()> start, std::function<void()> stop);
    // The price index, which is a process-wide instance rather than a service of the wallet: it
    // starts last and stops last.
    void SetPriceIndex(std::function<void()> start, std::function<void()> stop);

    // Starts every service present, in the order above; empty places are skipped. With a relay it
    // returns without waiting for the relay start and what follows it.
    void Start();
    // Waits for a relay start still running (what had not started by then is not started), then
    // stops every service present, in the order above. Services accept a second Stop.
    void Stop();
    // Returns once the relay start and the services that follow it have run; at once when none
    // runs. For whoever must not send on the relay before it is up.
    void WaitForRelayStart();
    // Empties every place.
    void Clear();

private:
    // The relay start and the services after it, on the relay thread.
    void RunRelayStart();
    void StartService(Slot slot) const;

    std::map<Slot, common::IService*> services_;
    swaps::ISwapProcessor* swap_processor_ = nullptr;
    // Ordered by network id text, the order both Start and Stop walk them in.
    std::map<std::string, common::IService*> ethereum_observers_;
    std::function<void()> before_start_;
    std::function<void()> relay_start_;
    std::function<void()> relay_stop_;
    std::function<void()> price_index_start_;
    std::function<void()> price_index_stop_;
    // Started by Start when there is a relay; joined by Stop, WaitForRelayStart and the destructor.
    std::thread relay_thread_;
    velkor::utils::Mutex relay_mutex_;
    std::condition_variable relay_changed_;
    // The calling thread's part of Start is done: MoneroSwaps runs, the swap processor may start.
    bool observers_started_ GUARDED_BY(relay_mutex_) = false;
    // Stop was called: the relay thread starts nothing more.
    bool stop_requested_ GUARDED_BY(relay_mutex_) = false;
};

}  // namespace velkor::core::wallet
