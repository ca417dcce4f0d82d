/*
 * Carries a handler's work out to the peer, the database and the views, and keeps retry counters
 * and sub machines in the swap record. An outgoing action is queued in the record, saved, then
 * emitted through the signal provider. An incoming one is popped from the worker, and its
 * acknowledgement is held there until UpdateDatabase has saved the context's own record. A handler
 * that takes a message must therefore save the record afterwards, or the acknowledgement stays
 * held.
 */
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"

#include "app/utils/Log.h"
#include "app/utils/ValueCache.h"
#include "app/utils/WalletRunState.h"
#include "core/IWalletContext.h"
#include "core/database/IVelkorDatabase.h"
#include "core/identity/WalletId.h"
#include "core/orders/IOrder.h"
#include "core/p2p/IP2PGateway.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/SwapSignalProvider.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "core/trades/ITrade.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <nlohmann/json.hpp>

#include <QUuid>

#include <algorithm>
#include <chrono>
#include <thread>

namespace velkor::core::statemachine::swaps::coinswap {

using velkor::core::swaps::coinswap::SwapClock;
using velkor::swaps::coinswap::protocol::MessageConfirm;
using velkor::swaps::coinswap::protocol::MessageQueue;

namespace {

std::string NewUuidText() {
    return velkor::utils::NewRandomUuid().toString(QUuid::WithBraces).toStdString();
}

// The kind comes first so that an attempt count and a timestamp for the same pair of names do not
// overwrite each other.
std::string CounterKey(const char* kind, const std::string& first, const std::string& second) {
    return std::string(kind) + "::" + first + "::" + second;
}

// The common value of `key`, created as 0 (and saved) when absent.
int64_t ReadCounter(const StateContextHelper& helper, const std::string& key,
                    velkor::core::swaps::coinswap::CoinSwap& swap) {
    // Even a check that looks read-only writes to the database the first time its key is used. A
    // stored value that is not a number makes the conversion at the end throw.
    const std::optional<nlohmann::json> value = swap.GetCommonData(key);
    if (!value) {
        swap.SetCommonData(key, 0);
        helper.UpdateDatabase(swap);
        return 0;
    }
    return value->get<int64_t>();
}

}  // namespace

// The road map is replaced by a clone after the plain copy; without that step the copy would go on
// sharing it with the record the worker keeps changing.
velkor::core::swaps::coinswap::CoinSwap SwapSnapshot(const velkor::core::swaps::coinswap::CoinSwap& swap) {
    velkor::core::swaps::coinswap::CoinSwap copy(swap);
    copy.GetRoadMap() = swap.GetRoadMap().Clone();
    return copy;
}

StateContextHelper::StateContextHelper(std::shared_ptr<Context> context) : context_(std::move(context)) {}

void StateContextHelper::PeerTwoPeerSend(const nlohmann::json& data, const std::string& action, CoinSwap& swap,
                                         bool skippable) const {
    auto* message_action = new CoinSwapAction();
    message_action->set_uuid(NewUuidText());
    message_action->set_action(action);
    message_action->set_swap_id(swap.GetSwapId());
    // Compact text on one line. Invalid UTF-8 in a string is replaced instead of making dump
    // throw, so a bad byte in the data cannot stop the message.
    message_action->set_data(data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));

    GenericP2pMessage envelope;
    // The envelope takes the action's own id, so both carry the same one. It then owns the action
    // through set_allocated, and the raw pointer must not be deleted here.
    envelope.set_uuid(message_action->uuid());
    envelope.set_type(GenericP2pMessage::CoinSwapAction);
    envelope.set_allocated_coin_swap_action(message_action);

    const std::string address = GetCounterpartyAddress(swap);
    const int64_t now = SwapClock::NowMs();
    MessageQueue entry;
    entry.set_maybe_skipped(skippable);
    entry.set_create_timestamp_ms(now);
    entry.set_send_timestamp_ms(now);
    entry.set_address(address);
    *entry.mutable_message_data() = envelope;
    // Queued and saved before the first send, so a crash between the two still sends it later.
    velkor::core::swaps::coinswap::AddToSendQueue(swap.GetSendQueue(), entry);
    // When the swap is the context's own record, a successful save also releases held
    // acknowledgements, so the answer to a message is sent after the acknowledgement of that
    // message has been let go.
    UpdateDatabase(swap);
    PeerTwoPeerSend(address, envelope);
}

void StateContextHelper::PeerTwoPeerSend(const std::string& address, const GenericP2pMessage& message) const {
    VLOG_VERBOSE(log::Main) << "StateContextHelper::PeerTwoPeerSend: Enter: address=" << address;
    // An envelope can also carry an acknowledgement, which has no action or swap id to log.
    if (message.has_coin_swap_action()) {
        VLOG_DEBUG(log::Main) << "StateContextHelper::PeerTwoPeerSend: message.action="
            << message.coin_swap_action().action() << ", message.swap_id="
            << message.coin_swap_action().swap_id();
    }
    // Without a signal provider nothing is sent and nothing is reported; an action queued by the
    // other overload still stays in the record's send queue.
    if (context_ && context_->signal_provider) {
        Q_EMIT context_->signal_provider->PeerTwoPeerSend(QString::fromStdString(address), message);
    }
    VLOG_VERBOSE(log::Main) << "StateContextHelper::PeerTwoPeerSend: Exit";
}

void StateContextHelper::SendMessageConfirm(const std::string& address, const std::string& msgUuid,
                                            bool confirmed) const {
    auto* confirm = new MessageConfirm();
    confirm->set_uuid(NewUuidText());
    confirm->set_msg_uuid(msgUuid);
    confirm->set_confirmed(confirmed);
    confirm->set_timestamp_ms(SwapClock::NowMs());
    confirm->set_address(address);
    GenericP2pMessage envelope;
    // The envelope owns the confirmation from here and frees it on the early return too; the
    // pointer stays usable below because the envelope lives to the end of the method.
    envelope.set_allocated_message_confirm(confirm);

    const auto database = context_ && context_->wallet ? context_->WalletContext()->GetDatabase() : nullptr;
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        return;
    }
    // Stored before the record that took the message is saved: a repeat of the message that
    // arrives after a restart finds it, and the processor still hands the message to a swap
    // whose record does not show it taken.
    if (!database->AddOrUpdateMessageConfirm(*confirm)) {
        VLOG_ERROR(log::Database) << "Failed to add or update message confirm";
    }
    envelope.set_uuid(NewUuidText());
    envelope.set_type(GenericP2pMessage::MessageConfirm);
    // The context is known to be set here, since without it there is no database and the method
    // has already returned. The worker holds the acknowledgement until the record is saved: sent
    // earlier, it would stop the peer resending a message that a crash could still make this side
    // forget.
    if (context_->worker != nullptr) {
        context_->worker->HoldMessage(address, envelope);
        return;
    }
    PeerTwoPeerSend(address, envelope);
}

void StateContextHelper::SendMessageConfirmToPeer(const std::string& msgUuid, bool confirmed,
                                                  const CoinSwap& swap) const {
    SendMessageConfirm(GetCounterpartyAddress(swap), msgUuid, confirmed);
}

bool StateContextHelper::UpdateDatabase(const CoinSwap& swap) const {
    const auto database = context_ && context_->wallet ? context_->WalletContext()->GetDatabase() : nullptr;
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        return false;
    }
    // With a worker the save goes through it, and the direct write serves a machine run without
    // one.
    const bool saved = context_->worker != nullptr ? context_->worker->SaveRecord(swap, *database)
                                                   : database->AddOrUpdateCoinSwap(swap);
    if (!saved) {
        VLOG_ERROR(log::Database) << "Failed to add or update coin swap data";
        return false;
    }
    // The actions this record took are on disk now; their acknowledgements may leave.
    if (context_->worker != nullptr && &swap == context_->swap.get()) {
        // The record is compared by address, not by swap id, so saving a copy or another record
        // does not release what is held for this one.
        context_->worker->SendHeldMessages();
    }
    return true;
}

void StateContextHelper::EmitSwapUpdated(const CoinSwap& swap) const {
    if (context_ && context_->signal_provider) {
        Q_EMIT context_->signal_provider->SwapUpdated(SwapSnapshot(swap));
    }
}

// Hands over a snapshot like EmitSwapUpdated, so the receiver does not read the live record; does
// nothing without a signal provider.
void StateContextHelper::EmitSendSwapAction(const CoinSwap& swap, const std::string& action) const {
    if (context_ && context_->signal_provider) {
        Q_EMIT context_->signal_provider->SendSwapAction(SwapSnapshot(swap), QString::fromStdString(action));
    }
}

// A missing worker gives the same empty result as an empty inbox, so a caller simply sees that
// nothing waits.
std::optional<StateContextHelper::CoinSwapAction> StateContextHelper::PopSwapAction(const std::string& action) const {
    if (!context_ || context_->worker == nullptr) {
        return std::nullopt;
    }
    return context_->worker->PopSwapAction(action);
}

bool StateContextHelper::ParseActionData(const CoinSwapAction& action, nlohmann::json& out) const {
    // The arguments mean no callback, no exceptions and comments ignored: malformed or empty text
    // comes back as a discarded value instead of throwing. The caller's `out` is left untouched
    // unless parsing succeeds.
    nlohmann::json parsed = nlohmann::json::parse(action.data(), nullptr, false, true);
    if (parsed.is_discarded() || parsed.is_null()) {
        return false;
    }
    out = std::move(parsed);
    return true;
}

void StateContextHelper::WaitFor(int64_t timeoutMs, int64_t stepMs) const {
    const std::string walletId = context_ && context_->wallet ? context_->WalletContext()->GetWalletId().text : std::string();
    // The steady clock keeps the wait right when the system time is changed. A negative time-out
    // counts as 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<int64_t>(timeoutMs, 0));
    while (!velkor::utils::WalletRunState::IsStopping(walletId)) {
        if (stepMs > 0) {
            std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(stepMs));
        }
        // Checked after the sleep, so the wait can overrun by up to about a step: with a time-out
        // of 1000 and a step of 300 it looks at 300, 600 and 900 and returns at about 1200. A stop
        // of the wallet is likewise noticed at the next look.
        if (velkor::utils::WalletRunState::IsStopping(walletId) || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
    }
}

// Checking does not count an attempt; the caller does that with IncrementAttempts. With a limit of
// 3, the counts 0, 1 and 2 pass and 3 is refused.
bool StateContextHelper::CheckAttempts(const std::string& first, const std::string& second, int64_t limit,
                                       CoinSwap& swap) const {
    return ReadCounter(*this, CounterKey("attempt", first, second), swap) < limit;
}

int64_t StateContextHelper::CountAttempts(const std::string& first, const std::string& second, CoinSwap& swap) const {
    return ReadCounter(*this, CounterKey("attempt", first, second), swap);
}

// Saved at once, so the count survives a restart and a limit holds across it.
void StateContextHelper::IncrementAttempts(const std::string& first, const std::string& second,
                                           CoinSwap& swap) const {
    const std::string key = CounterKey("attempt", first, second);
    swap.SetCommonData(key, ReadCounter(*this, key, swap) + 1);
    UpdateDatabase(swap);
}

// A true result also starts the next interval, so the caller should act on it at once: asking
// again straight away normally gives false. On first use the stored time is 0, so the elapsed time
// is the whole clock reading.
bool StateContextHelper::CheckInterval(const std::string& first, const std::string& second, int64_t intervalMs,
                                       CoinSwap& swap) const {
    const std::string key = CounterKey("timestamp", first, second);
    const int64_t last = ReadCounter(*this, key, swap);
    const int64_t now = SwapClock::NowMs();
    // Differences of absolute times: a clock set back counts like one set forward.
    const uint64_t elapsed = now >= last ? uint64_t(now) - uint64_t(last) : uint64_t(last) - uint64_t(now);
    // The clamp lets the pace shorten an interval but not lengthen it. An interval of 60000 at a
    // pace of 50 needs 30000 ms: 29999 is refused and 30000 passes. A pace of 0 lets the check
    // pass at once. Multiplying before dividing by 100 keeps the fraction that dividing first
    // would lose.
    const int64_t pace = std::clamp<int64_t>(SwapClock::GetTimings().retry_pace_percent, 0, 100);
    if (elapsed < uint64_t(std::max<int64_t>(intervalMs, 0)) * uint64_t(pace) / 100) {
        return false;
    }
    swap.SetCommonData(key, now);
    UpdateDatabase(swap);
    return true;
}

std::string StateContextHelper::OwnAddress() const {
    if (!context_) {
        return std::string();
    }
    IP2PGateway* gateway = nullptr;
    if (context_->worker != nullptr) {
        gateway = context_->worker->GetP2PGateway();
    }
    // The wallet's gateway is also used when there is a worker but it has no gateway.
    if (gateway == nullptr && context_->wallet != nullptr) {
        gateway = context_->WalletContext()->GetP2PGateway();
    }
    return gateway != nullptr ? gateway->GetAddress() : std::string();
}

std::string StateContextHelper::GetPeerAddress(const CoinSwap& swap, bool counterparty) const {
    const auto& trade = swap.GetTrade();
    if (!trade) {
        return std::string();
    }
    const auto maker = trade->GetMakerOrder();
    const auto taker = trade->GetTakerOrder();
    const std::string makerAddress = maker ? maker->GetMaker().network_address : std::string();
    const std::string takerAddress = taker ? taker->GetMaker().network_address : std::string();
    // The side is found by comparing addresses, not from a stored role. With maker A and taker B,
    // a node at A gets B as counterparty, and a node at B gets A. An address that is not the
    // maker's is treated as the taker's.
    const bool isMaker = OwnAddress() == makerAddress;
    if (counterparty) {
        return isMaker ? takerAddress : makerAddress;
    }
    return isMaker ? makerAddress : takerAddress;
}

std::string StateContextHelper::GetCounterpartyAddress(const CoinSwap& swap) const {
    return GetPeerAddress(swap, true);
}

std::shared_ptr<IStateMachine> StateContextHelper::GetStateMachine(const std::string& name,
                                                                   const std::optional<std::string>& suffix) const {
    if (!context_) {
        return nullptr;
    }
    // The full name, suffix included, keys both the cache and the data in the record, while the
    // factory also gets the plain name to choose what to build. Runs with different suffixes thus
    // keep separate states and histories.
    const std::string machineName = suffix ? name + *suffix : name;
    const auto cached = context_->sub_state_machines.find(machineName);
    if (cached != context_->sub_state_machines.end()) {
        return cached->second;
    }
    const std::shared_ptr<IFactory> factory =
        context_->worker != nullptr ? context_->worker->MakeFactory() : std::make_shared<v1::Factory>();
    std::shared_ptr<IStateMachine> machine = factory->CreateStateMachine(name, machineName, context_);
    auto* concrete = dynamic_cast<StateMachine*>(machine.get());
    // The cast of an empty machine gives null as well, so this covers a factory that made nothing,
    // a machine of another type that cannot take the callback, and a context without a record to
    // restore from.
    if (!machine || concrete == nullptr || !context_->swap) {
        return nullptr;
    }
    CoinSwap& swap = *context_->swap;
    const std::optional<nlohmann::json> current =
        swap.GetSubStateMachineData(machineName, "state-machine-current-state");
    // A record without a saved state leaves the machine as the factory made it. A saved name the
    // machine does not know returns null before anything is cached, so a later call tries again.
    if (current) {
        const std::shared_ptr<IState> state = machine->GetState(current->get<std::string>());
        if (!state || !machine->SetCurrentState(state)) {
            return nullptr;
        }
    }
    // Installed after the restore, so restoring adds nothing to the sub machine's history.
    std::weak_ptr<Context> weakContext = context_;
    // The context caches the machine, so the callback only observes the context.
    concrete->SetStateChangedCallback([weakContext, machineName](const IState& state) {
        // Runs inside the sub machine's move. The record gets the new state in its history and as
        // the current one, then is saved, so a restart resumes from there.
        const std::shared_ptr<Context> context = weakContext.lock();
        if (!context || !context->swap) {
            return;
        }
        CoinSwap& record = *context->swap;
        record.SetSubStateMachineStates(machineName, "state-machine-history", state.GetName());
        record.SetSubStateMachineData(machineName, "state-machine-current-state", state.GetName());
        // Uses a helper made on the spot, because the one that installed the callback may be gone
        // by the time the state changes.
        StateContextHelper(context).UpdateDatabase(record);
    });
    // Cached last, so later calls find a machine that is already restored and has its callback.
    context_->sub_state_machines.emplace(machineName, machine);
    return machine;
}

}  // namespace velkor::core::statemachine::swaps::coinswap
