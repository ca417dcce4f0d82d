/*
 * Carries payloads between gateways through one queue and one thread. Send applies the filter and
 * the faults on the caller's thread and queues up to two copies, each with a due time; Deliver
 * hands every due copy to the gateway attached at its address by then. Gateways attach and detach
 * themselves, so the network must outlive them.
 */
#include "LoopbackNetwork.h"

#include <algorithm>

namespace velkor::test {

// The thread starts at once and uses the other members, so thread_ has to stay the last one
// declared.
LoopbackNetwork::LoopbackNetwork(uint32_t seed) : random_(seed), thread_([this] { Deliver(); }) {}

LoopbackNetwork::~LoopbackNetwork() {
    Stop();
}

void LoopbackNetwork::SetFaults(const Faults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

void LoopbackNetwork::SetFilter(Filter filter) {
    std::lock_guard lock(mutex_);
    filter_ = std::move(filter);
}

void LoopbackNetwork::Attach(LoopbackGateway* gateway) {
    std::lock_guard lock(mutex_);
    gateways_[gateway->GetAddress()] = gateway;
}

void LoopbackNetwork::Detach(LoopbackGateway* gateway) {
    std::lock_guard lock(mutex_);
    gateways_.erase(gateway->GetAddress());
}

void LoopbackNetwork::Send(const std::string& from, const std::string& to, const std::string& sent) {
    // Counted before the filter and the faults, so dropped payloads are included.
    sent_.fetch_add(1);
    std::string payload = sent;
    std::lock_guard lock(mutex_);
    // The filter gets the local copy, which it may rewrite. It runs under mutex_ and must not call
    // back into the network.
    if (!running_ || (filter_ && !filter_(from, to, payload))) {
        return;
    }
    std::uniform_real_distribution<double> share(0, 1);
    if (share(random_) < faults_.drop) {
        return;
    }
    const int copies = share(random_) < faults_.duplicate ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
        // Drawn for each copy, so a duplicate may arrive well after its twin or after later
        // payloads.
        const int delay = faults_.max_delay_ms > 0
                              ? std::uniform_int_distribution<int>(0, faults_.max_delay_ms)(random_)
                              : 0;
        pending_.push_back(Pending{std::chrono::steady_clock::now() + std::chrono::milliseconds(delay), order_++,
                                   from, to, payload});
    }
    wake_.notify_all();
}

void LoopbackNetwork::Stop() {
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        pending_.clear();
    }
    wake_.notify_all();
    // Lets the destructor call Stop again after a test has done so.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void LoopbackNetwork::Deliver() {
    std::unique_lock lock(mutex_);
    while (running_) {
        if (pending_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            // Equal due times fall back to the order of sending.
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next->due > std::chrono::steady_clock::now()) {
            // A copy: a Send during the wait may grow the list and free the element, and the wait
            // reads its deadline again on waking.
            const auto due = next->due;
            wake_.wait_until(lock, due);
            // Looks again from the start, as an earlier payload or a Stop may have ended the wait.
            continue;
        }
        Pending message = std::move(*next);
        pending_.erase(next);
        const auto target = gateways_.find(message.to);
        if (target == gateways_.end()) {
            continue;
        }
        LoopbackGateway* gateway = target->second;
        // Delivered outside the lock: a receiver may send at once.
        lock.unlock();
        gateway->Receive(P2PMessage{message.payload, message.from, true});
        lock.lock();
    }
}

LoopbackGateway::LoopbackGateway(LoopbackNetwork& network, std::string address)
    : network_(network), address_(std::move(address)) {
    network_.Attach(this);
}

LoopbackGateway::~LoopbackGateway() {
    network_.Detach(this);
}

void LoopbackGateway::Start() {
    ReportStatus(P2PNetworkStatus::Connected);
}

void LoopbackGateway::SendDirect(const std::string& payload, const std::string& address) {
    network_.Send(address_, address, payload);
}

}  // namespace velkor::test
