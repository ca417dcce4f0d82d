#pragma once

#include "app/utils/ThreadSafety.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-p2p.pb.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>
#include <string>
#include <thread>

class IP2PGateway;

namespace velkor::core::database {
class IVelkorDatabase;
}
namespace velkor::core::statemachine {
class IFactory;
class IState;
class IStateMachine;
}  // namespace velkor::core::statemachine
namespace velkor::core::statemachine::swaps::coinswap {
class Context;
}

namespace velkor::core::swaps::coinswap {

class SwapProcessor;

// Runs one swap: owns its machine, steps it on a thread of its own, records every state change in
// the record so the swap resumes after a restart, keeps the peer actions until a handler takes
// them and resends the unacknowledged peer messages, those of a finished swap at a pace that slows
// down, those of a swap ended in error no longer.
class SwapWorker {
public:
    using CoinSwapAction = velkor::swaps::coinswap::protocol::CoinSwapAction;

    // Builds the machine on the calling thread; without one the worker never runs.
    SwapWorker(SwapProcessor* processor, std::shared_ptr<CoinSwap> swap);
    SwapWorker(const SwapWorker&) = delete;
    SwapWorker& operator=(const SwapWorker&) = delete;
    // Stops and joins the thread; a running handler is let finish.
    ~SwapWorker();

    // Starts the thread once; nothing without a machine.
    void Start();
    // Files an action received for the swap under its name. An action already waiting is dropped;
    // one the swap already acted on is dropped and acknowledged again after the next save of the
    // record, with `storedAnswer` (the acknowledgement envelope the processor found stored for it)
    // when given. A stored acknowledgement of an action the record does not show taken is not
    // sent: the action is filed and acknowledged anew once taken and saved.
    void AddSwapAction(const CoinSwapAction& action,
                       const velkor::swaps::coinswap::protocol::GenericP2pMessage* storedAnswer = nullptr);
    // The oldest action filed under the name, removed and marked in the record as acted on;
    // nothing when none waits. Worker thread only.
    std::optional<CoinSwapAction> PopSwapAction(const std::string& action);
    // Holds a stored acknowledgement's envelope until the record that took the action is saved: the
    // peer never learns of an acceptance that is not on disk.
    void HoldMessage(const std::string& address, const velkor::swaps::coinswap::protocol::GenericP2pMessage& envelope);
    // Sends the held envelopes and answers the held repeats; worker thread, after a successful save.
    void SendHeldMessages();

    bool HasStateMachine() const { return machine_ != nullptr; }
    // Set once the record says "state-machine-finished"; the thread has ended then.
    bool IsFinished() const { return finished_.load(); }
    // "swap-is-finished" of the record as last saved.
    bool IsSwapFinished() const { return swap_finished_.load(); }
    const std::string& GetSwapId() const { return swap_id_; }
    // The relay address of the other side of the swap, the only sender whose actions count.
    const std::string& GetCounterpartyAddress() const { return counterparty_address_; }

    // Writes the record and keeps a deep copy of what was written, both under one lock, so a
    // save from another thread never writes an older record over a newer one.
    bool SaveRecord(const CoinSwap& swap, database::IVelkorDatabase& database);
    // Writes the newest state of the record: the live record when the worker is between steps,
    // else the copy of its last save. Used by the processor while the worker may be running.
    bool SaveLatest(database::IVelkorDatabase& database);
    // A deep copy of the record as last saved (the record itself before the first save).
    CoinSwap GetSnapshot() const;

    SwapProcessor* GetProcessor() const { return processor_; }
    IP2PGateway* GetP2PGateway() const;
    // A factory of the swap's machines (the processor's choice).
    std::shared_ptr<statemachine::IFactory> MakeFactory() const;

    // The state a stored swap resumes at: the newest history entry without the tag "r", else the
    // stored current state. Throws the JSON library's type error for entries that are not text.
    static std::optional<std::string> FindRestoreState(const CoinSwap& swap);
    // Whether one of the letter words between the first "[" and the first "]" equals the tag.
    static bool HasTag(const std::string& name, const std::string& tag);

private:
    void SetupStateMachine();
    void SaveStateMachineHistory(const statemachine::IState& state);
    void Run();
    void ProcessStateMachine() REQUIRES(machine_mutex_);
    bool StateMachineFinished() const;
    void ProcessSendQueue() REQUIRES(machine_mutex_);
    void SaveAndSendHeldMessages();

    SwapProcessor* processor_;
    std::shared_ptr<CoinSwap> swap_;
    std::string swap_id_;
    std::string counterparty_address_;
    std::shared_ptr<statemachine::swaps::coinswap::Context> context_;
    // Held while the machine takes its steps (the functions that step it require it); the machine
    // is set up in the constructor and dropped in the destructor.
    utils::Mutex machine_mutex_;
    std::shared_ptr<statemachine::IStateMachine> machine_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
    std::atomic<bool> started_{false};
    std::atomic<bool> running_{false};
    // Wakes the pause between two steps when the worker is destroyed.
    utils::Mutex wake_mutex_;
    std::condition_variable wake_;
    utils::Mutex actions_mutex_;
    std::map<std::string, std::deque<CoinSwapAction>> actions_ GUARDED_BY(actions_mutex_);
    // Ids of the actions waiting in actions_ and of those the record says were acted on.
    std::set<std::string> queued_uuids_ GUARDED_BY(actions_mutex_);
    std::set<std::string> consumed_uuids_ GUARDED_BY(actions_mutex_);
    // Acknowledgements to send once the record is saved, and repeats of taken actions to answer.
    std::vector<std::pair<std::string, velkor::swaps::coinswap::protocol::GenericP2pMessage>> held_messages_
        GUARDED_BY(actions_mutex_);
    std::vector<std::string> repeats_to_answer_ GUARDED_BY(actions_mutex_);
    // The resend interval of each entry of a finished swap's queue, by envelope id; entries not
    // here are resent at the configured interval. Worker thread only (memory only: a restart
    // starts again at the configured interval).
    std::map<std::string, int64_t> finished_pace_ms_ GUARDED_BY(machine_mutex_);
    mutable utils::Mutex save_mutex_;
    std::unique_ptr<CoinSwap> snapshot_ GUARDED_BY(save_mutex_);
    std::atomic<bool> swap_finished_{false};
};

}  // namespace velkor::core::swaps::coinswap
