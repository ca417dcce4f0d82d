#include "core/swaps/coinswap/SwapWorker.h"

#include "app/utils/Log.h"
#include "core/Error.h"
#include "core/database/IVelkorDatabase.h"
#include "core/statemachine/IFactory.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/IStateContext.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace velkor::core::swaps::coinswap {

using statemachine::swaps::coinswap::Context;
using statemachine::swaps::coinswap::StateContextHelper;
using statemachine::swaps::coinswap::StateMachine;
namespace machines = statemachine::swaps::coinswap::machines;
namespace states = statemachine::swaps::coinswap::states;

namespace {

constexpr const char* kHistoryKey = "state-machine-history";
constexpr const char* kCurrentStateKey = "state-machine-current-state";
constexpr const char* kRestoreStateKey = "state-machine-restore-state";
// Ids of the peer actions the swap took, saved with what the swap did with them.
constexpr const char* kConsumedKey = "consumed-action-uuids";

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// How many resend intervals a finished swap's entry may wait at most between two sends.
constexpr int64_t kFinishedPaceFactor = 16;

}  // namespace

SwapWorker::SwapWorker(SwapProcessor* processor, std::shared_ptr<CoinSwap> swap)
    : processor_(processor), swap_(std::move(swap)) {
    swap_id_ = swap_ ? swap_->GetSwapId() : std::string();
    swap_finished_.exchange(swap_ && swap_->IsSwapFinished());
    if (swap_) {
        if (const auto consumed = swap_->GetCommonData(kConsumedKey); consumed && consumed->is_array()) {
            for (const auto& uuid : *consumed) {
                if (uuid.is_string()) {
                    consumed_uuids_.insert(uuid.get<std::string>());
                }
            }
        }
    }
    SetupStateMachine();
    utils::LockGuard lock(save_mutex_);
    if (!snapshot_ && swap_) {
        snapshot_ = std::make_unique<CoinSwap>(statemachine::swaps::coinswap::SwapSnapshot(*swap_));
    }
    if (context_ && swap_) {
        counterparty_address_ = StateContextHelper(context_).GetCounterpartyAddress(*swap_);
    }
}

SwapWorker::~SwapWorker() {
    if (started_.load() || running_.load()) {
        {
            utils::LockGuard lock(wake_mutex_);
            running_.exchange(false);
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
        started_.exchange(false);
    }
    {
        utils::LockGuard lock(actions_mutex_);
        actions_.clear();
    }
    // Sub machines hold the context that caches them; drop them so the record and its key guards go.
    utils::LockGuard lock(machine_mutex_);
    if (context_) {
        context_->sub_state_machines.clear();
    }
    machine_.reset();
}

IP2PGateway* SwapWorker::GetP2PGateway() const {
    return processor_ != nullptr ? processor_->GetP2PGateway() : nullptr;
}

std::shared_ptr<statemachine::IFactory> SwapWorker::MakeFactory() const {
    return SwapProcessor::MakeFactory(processor_);
}

void SwapWorker::SetupStateMachine() {
    utils::LockGuard lock(machine_mutex_);
    if (!swap_) {
        return;
    }
    context_ = std::make_shared<Context>(this, processor_ != nullptr ? processor_->GetWallet() : nullptr, swap_,
                                         processor_ != nullptr ? processor_->GetSignalProvider() : nullptr);
    std::shared_ptr<statemachine::IStateMachine> machine =
        MakeFactory()->CreateStateMachine(machines::kCoinSwap, "coin-swap", context_);
    auto* concrete = dynamic_cast<StateMachine*>(machine.get());
    if (concrete == nullptr) {
        context_.reset();
        return;
    }
    concrete->SetStateChangedCallback([this](const statemachine::IState& state) { SaveStateMachineHistory(state); });
    std::string first = states::kStart;
    if (const std::optional<std::string> restore = FindRestoreState(*swap_)) {
        swap_->SetCommonData(kRestoreStateKey, *restore);
        first = states::kRestore;
    }
    const std::shared_ptr<statemachine::IState> state = machine->GetState(first);
    if (!state || !machine->SetCurrentState(state)) {
        context_->sub_state_machines.clear();
        context_.reset();
        return;
    }
    machine_ = std::move(machine);
}

void SwapWorker::SaveStateMachineHistory(const statemachine::IState& state) {
    if (!context_ || !swap_) {
        return;
    }
    swap_->SetStatesData(kHistoryKey, state.GetName());
    swap_->SetCommonData(kCurrentStateKey, state.GetName());
    auto* stateContext = state.GetStateContext();
    auto* helper = stateContext != nullptr
                       ? dynamic_cast<StateContextHelper*>(stateContext->GetStateContextHelper())
                       : nullptr;
    if (helper != nullptr) {
        helper->UpdateDatabase(*swap_);
    } else {
        StateContextHelper(context_).UpdateDatabase(*swap_);
    }
}

std::optional<std::string> SwapWorker::FindRestoreState(const CoinSwap& swap) {
    if (const auto history = swap.GetStatesData(kHistoryKey)) {
        for (auto it = history->rbegin(); it != history->rend(); ++it) {
            std::string name = it->get<std::string>();
            if (!HasTag(name, "r")) {
                return name;
            }
        }
    }
    if (const auto current = swap.GetCommonData(kCurrentStateKey)) {
        return current->get<std::string>();
    }
    return std::nullopt;
}

bool SwapWorker::HasTag(const std::string& name, const std::string& tag) {
    const size_t open = name.find('[');
    const size_t close = name.find(']');
    if (name.empty() || open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }
    const std::string inner = name.substr(open + 1, close - open - 1);
    size_t i = 0;
    while (i < inner.size()) {
        if (!IsAsciiLetter(inner[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < inner.size() && IsAsciiLetter(inner[end])) {
            ++end;
        }
        if (inner.compare(i, end - i, tag) == 0 && end - i == tag.size()) {
            return true;
        }
        i = end;
    }
    return false;
}

void SwapWorker::Start() {
    if (!machine_ || started_.load()) {
        return;
    }
    started_.exchange(true);
    running_.exchange(true);
    thread_ = std::thread([this] { Run(); });
}

void SwapWorker::Run() {
    if (!machine_) {
        return;
    }
    while (running_.load()) {
        // Nothing below throws: the steps and the finish check log what fails.
        if (machine_mutex_.try_lock()) {
            ProcessStateMachine();
            const bool done = StateMachineFinished();
            machine_mutex_.unlock();
            if (done) {
                finished_.exchange(true);
                // The processor's loop may sleep; it drops the worker at its next cycle.
                if (processor_ != nullptr) {
                    processor_->WakeLoop();
                }
                return;
            }
        }
        const int64_t step = SwapClock::GetTimings().worker_step_ms;
        utils::UniqueLock wakeLock(wake_mutex_);
        wake_.wait_for(wakeLock, std::chrono::milliseconds(step), [this] { return !running_.load(); });
    }
}

bool SwapWorker::StateMachineFinished() const {
    try {
        return swap_->IsStateMachineFinished();
    } catch (const std::exception& exception) {
        // A value of the wrong kind is no end: the swap keeps running and the fault is seen.
        VLOG_ERROR(log::Main) << "Got exception: " << exception.what();
        return false;
    }
}

void SwapWorker::ProcessStateMachine() {
    try {
        while (true) {
            const std::shared_ptr<statemachine::IState> current = machine_->GetCurrentState();
            if (!current || current->GetName() == states::kEnd) {
                break;
            }
            if (!machine_->Process()) {
                break;
            }
        }
    } catch (const Error& error) {
        VLOG_ERROR(log::Main) << "Got error: " << error.message;
        SaveAndSendHeldMessages();
        return;
    } catch (const std::exception& exception) {
        VLOG_ERROR(log::Main) << "Got exception: " << exception.what();
        SaveAndSendHeldMessages();
        return;
    } catch (...) {
        VLOG_ERROR(log::Main) << "Got unknown exception";
        SaveAndSendHeldMessages();
        return;
    }
    SaveAndSendHeldMessages();
    ProcessSendQueue();
}

void SwapWorker::SaveAndSendHeldMessages() {
    {
        utils::LockGuard lock(actions_mutex_);
        if (held_messages_.empty() && repeats_to_answer_.empty()) {
            return;
        }
    }
    // The save writes the ids of the actions taken in this pass; a successful one sends what waits.
    StateContextHelper(context_).UpdateDatabase(*swap_);
}

void SwapWorker::ProcessSendQueue() {
    MessageQueueArray& queue = swap_->GetSendQueue();
    if (IsSendQueueEmpty(queue)) {
        return;
    }
    const std::shared_ptr<statemachine::IStateContext> stateContext = machine_->GetContext(machines::kCommonContext);
    auto* helper = stateContext != nullptr
                       ? dynamic_cast<StateContextHelper*>(stateContext->GetStateContextHelper())
                       : nullptr;
    if (helper == nullptr) {
        return;
    }
    const SwapTimings timings = SwapClock::GetTimings();
    const int64_t now = SwapClock::NowMs();

    bool removed = false;
    auto* messages = queue.mutable_messages();
    for (int i = 0; i < messages->size();) {
        const MessageQueue& entry = messages->Get(i);
        bool drop = SwapClock::MsApart(entry.create_timestamp_ms(), now) >= uint64_t(timings.message_lifetime_ms);
        if (!drop && processor_ != nullptr) {
            // Only the node the message went to can acknowledge it.
            const auto confirm = processor_->TakeMessageConfirm(entry.message_data().uuid(), entry.address());
            drop = confirm && confirm->confirmed();
        }
        if (drop) {
            messages->DeleteSubrange(i, 1);
            removed = true;
        } else {
            ++i;
        }
    }
    if (removed) {
        helper->UpdateDatabase(*swap_);
    }
    // A swap that ended in error has given the exchange up: an action of it the counterparty has
    // not acknowledged by now (a setup message, a balance check, a notice about a chain) could only
    // lead the counterparty on into a swap no longer run here, and resending it would keep the
    // swap running for the message's whole lifetime. An ended swap drops the rest too when every
    // entry was marked as not needed once it is over. The emptied queue is saved before anything
    // could be sent again, so a restart does not revive it.
    if (swap_->IsSwapFinished() && !IsSendQueueEmpty(queue) && (swap_->IsErrorMode() || AllMessagesMaybeSkipped(queue))) {
        if (!AllMessagesMaybeSkipped(queue)) {
            VLOG_INFO(log::Main) << "Dropped " << queue.messages_size()
                                 << " unacknowledged peer messages of swap " << swap_id_ << ", ended in error";
        }
        ClearSendQueue(queue);
        helper->UpdateDatabase(*swap_);
    }
    // A finished swap keeps an entry only for a peer that still has to take it. A peer that left
    // its wait by its own lock never will, and the entry would go out every interval for its whole
    // lifetime, each time a relay message every relay node carries and a write of the whole
    // record: such an entry is resent at a pace that doubles with every send, up to
    // kFinishedPaceFactor times the interval. The first resend after the end comes at the usual
    // pace, so a peer that lost the last copies still gets one soon.
    const bool finished = swap_->IsSwapFinished();
    std::map<std::string, int64_t> pace;
    bool resent = false;
    for (MessageQueue& entry : *queue.mutable_messages()) {
        const std::string& uuid = entry.message_data().uuid();
        int64_t interval = timings.resend_interval_ms;
        if (finished) {
            if (const auto kept = finished_pace_ms_.find(uuid); kept != finished_pace_ms_.end()) {
                interval = kept->second;
            }
            pace[uuid] = interval;
        }
        if (SwapClock::MsApart(entry.send_timestamp_ms(), now) >= uint64_t(interval)) {
            entry.set_send_timestamp_ms(now);
            helper->PeerTwoPeerSend(entry.address(), entry.message_data());
            resent = true;
            if (finished) {
                pace[uuid] = std::min(interval * 2, timings.resend_interval_ms * kFinishedPaceFactor);
            }
        }
    }
    // Only the entries still queued keep a pace.
    finished_pace_ms_.swap(pace);
    if (resent) {
        helper->UpdateDatabase(*swap_);
    }
}

void SwapWorker::AddSwapAction(const CoinSwapAction& action,
                               const velkor::swaps::coinswap::protocol::GenericP2pMessage* storedAnswer) {
    utils::LockGuard lock(actions_mutex_);
    if (consumed_uuids_.count(action.uuid()) != 0) {
        // Taken before: the peer lacks the acknowledgement. Answer again instead of acting twice,
        // once the record that shows it taken is on disk.
        if (storedAnswer != nullptr) {
            held_messages_.emplace_back(counterparty_address_, *storedAnswer);
        } else {
            repeats_to_answer_.push_back(action.uuid());
        }
        return;
    }
    if (!queued_uuids_.insert(action.uuid()).second) {
        return;
    }
    actions_[action.action()].push_back(action);
}

std::optional<SwapWorker::CoinSwapAction> SwapWorker::PopSwapAction(const std::string& action) {
    std::optional<CoinSwapAction> first;
    {
        utils::LockGuard lock(actions_mutex_);
        const auto it = actions_.find(action);
        if (it == actions_.end() || it->second.empty()) {
            return std::nullopt;
        }
        first = std::move(it->second.front());
        it->second.pop_front();
        queued_uuids_.erase(first->uuid());
        consumed_uuids_.insert(first->uuid());
    }
    // Saved with the handler's next save, together with what it did with the action.
    std::optional<nlohmann::json> consumed = swap_->GetCommonData(kConsumedKey);
    if (!consumed || !consumed->is_array()) {
        consumed = nlohmann::json::array();
    }
    consumed->push_back(first->uuid());
    swap_->SetCommonData(kConsumedKey, *consumed);
    return first;
}

void SwapWorker::HoldMessage(const std::string& address,
                             const velkor::swaps::coinswap::protocol::GenericP2pMessage& envelope) {
    utils::LockGuard lock(actions_mutex_);
    held_messages_.emplace_back(address, envelope);
}

void SwapWorker::SendHeldMessages() {
    std::vector<std::pair<std::string, velkor::swaps::coinswap::protocol::GenericP2pMessage>> held;
    std::vector<std::string> repeats;
    {
        utils::LockGuard lock(actions_mutex_);
        held.swap(held_messages_);
        repeats.swap(repeats_to_answer_);
    }
    if (!context_ || (held.empty() && repeats.empty())) {
        return;
    }
    const StateContextHelper helper(context_);
    for (const auto& [address, envelope] : held) {
        helper.PeerTwoPeerSend(address, envelope);
    }
    for (const std::string& uuid : repeats) {
        // Without a worker in the context the helper stores and sends at once.
        StateContextHelper(std::make_shared<Context>(nullptr, context_->wallet, swap_, context_->signal_provider))
            .SendMessageConfirm(counterparty_address_, uuid, true);
    }
}

bool SwapWorker::SaveRecord(const CoinSwap& swap, database::IVelkorDatabase& database) {
    utils::LockGuard lock(save_mutex_);
    const bool saved = database.AddOrUpdateCoinSwap(swap);
    if (saved) {
        snapshot_ = std::make_unique<CoinSwap>(statemachine::swaps::coinswap::SwapSnapshot(swap));
        swap_finished_.exchange(swap.IsSwapFinished());
    }
    return saved;
}

bool SwapWorker::SaveLatest(database::IVelkorDatabase& database) {
    if (machine_mutex_.try_lock()) {
        const bool saved = swap_ && SaveRecord(*swap_, database);
        const bool live = swap_ != nullptr;
        machine_mutex_.unlock();
        if (live) {
            return saved;
        }
    }
    utils::LockGuard lock(save_mutex_);
    return snapshot_ ? database.AddOrUpdateCoinSwap(*snapshot_) : true;
}

CoinSwap SwapWorker::GetSnapshot() const {
    utils::LockGuard lock(save_mutex_);
    return snapshot_ ? statemachine::swaps::coinswap::SwapSnapshot(*snapshot_) : CoinSwap();
}

}  // namespace velkor::core::swaps::coinswap
