#pragma once

#include "core/statemachine/IStateContextHelper.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace velkor::swaps::coinswap::protocol {
class CoinSwapAction;
class GenericP2pMessage;
}  // namespace velkor::swaps::coinswap::protocol
namespace velkor::core::swaps::coinswap {
class CoinSwap;
}
namespace velkor::core::statemachine {
class IStateMachine;
}

namespace velkor::core::statemachine::swaps::coinswap {

class Context;

// The handlers' way to the peer, the store and the views. Runs on the swap worker's thread; takes
// no lock of its own.
class StateContextHelper : public IStateContextHelper {
public:
    using CoinSwap = velkor::core::swaps::coinswap::CoinSwap;
    using CoinSwapAction = velkor::swaps::coinswap::protocol::CoinSwapAction;
    using GenericP2pMessage = velkor::swaps::coinswap::protocol::GenericP2pMessage;

    explicit StateContextHelper(std::shared_ptr<Context> context);

    // Queues a new action for the counterparty in the record's send queue, saves the record, then
    // sends it once. A `skippable` action is no longer resent once the swap is finished.
    void PeerTwoPeerSend(const nlohmann::json& data, const std::string& action, CoinSwap& swap,
                         bool skippable = false) const;
    // Sends the envelope again; the record is not touched.
    void PeerTwoPeerSend(const std::string& address, const GenericP2pMessage& message) const;
    // Acknowledges the message to the address: a new acknowledgement is stored at once and sent
    // once the record that took the message is saved (at once for a machine run without a
    // worker); nothing is stored or sent without a database, a failed store is logged and sent.
    void SendMessageConfirm(const std::string& address, const std::string& msgUuid, bool confirmed) const;
    // SendMessageConfirm to the counterparty.
    void SendMessageConfirmToPeer(const std::string& msgUuid, bool confirmed, const CoinSwap& swap) const;
    // Writes the record to the store; false (logged) when there is no store or the write failed.
    bool UpdateDatabase(const CoinSwap& swap) const;
    // Tells the views the record changed (with a copy that shares nothing with the record).
    void EmitSwapUpdated(const CoinSwap& swap) const;
    void EmitSendSwapAction(const CoinSwap& swap, const std::string& action) const;
    // The oldest action of the name the worker received, removed; nothing when none waits.
    std::optional<CoinSwapAction> PopSwapAction(const std::string& action) const;
    // The action's data as JSON (comments allowed); false for no data, null or malformed text.
    bool ParseActionData(const CoinSwapAction& action, nlohmann::json& out) const;
    // Sleeps in steps up to the time-out; ends early when the wallet stops.
    void WaitFor(int64_t timeoutMs, int64_t stepMs) const;
    // Whether the counter "attempt::first::second" is below the limit (created as 0).
    bool CheckAttempts(const std::string& first, const std::string& second, int64_t limit, CoinSwap& swap) const;
    // The counter "attempt::first::second" (created as 0).
    int64_t CountAttempts(const std::string& first, const std::string& second, CoinSwap& swap) const;
    void IncrementAttempts(const std::string& first, const std::string& second, CoinSwap& swap) const;
    // True, storing now, when at least the interval (its share kept by the swap timings' retry
    // pace) lies between now and "timestamp::first::second".
    bool CheckInterval(const std::string& first, const std::string& second, int64_t intervalMs,
                       CoinSwap& swap) const;
    // The counterparty's relay address (true) or this node's address as its own order carries it.
    std::string GetPeerAddress(const CoinSwap& swap, bool counterparty) const;
    std::string GetCounterpartyAddress(const CoinSwap& swap) const;
    // The sub machine of the key made once per swap and suffix, restored from the record; empty
    // when it cannot be made or restored.
    std::shared_ptr<IStateMachine> GetStateMachine(const std::string& name,
                                                   const std::optional<std::string>& suffix = std::nullopt) const;

    // This node's relay address: the worker's gateway, else the wallet's; empty without either.
    std::string OwnAddress() const;

    const std::shared_ptr<Context>& GetContext() const { return context_; }

private:

    std::shared_ptr<Context> context_;
};

// A copy of the record with a road map of its own, safe to hand to another thread.
velkor::core::swaps::coinswap::CoinSwap SwapSnapshot(const velkor::core::swaps::coinswap::CoinSwap& swap);

}  // namespace velkor::core::statemachine::swaps::coinswap
