#include "core/swaps/coinswap/SwapProcessor.h"

#include "app/utils/Log.h"
#include "app/utils/ValueCache.h"
#include "core/Error.h"
#include "core/IWalletContext.h"
#include "core/database/IVelkorDatabase.h"
#include "core/identity/DatabaseSettings.h"
#include "core/p2p/IP2PGateway.h"
#include "core/statemachine/swaps/coinswap/SwapSignalProvider.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroSwapWalletFiles.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "core/trades/ITrade.h"
#include "protocol/coin-swap-msg-p2p.pb.h"

#include <QUuid>

#include <algorithm>
#include <chrono>

namespace velkor::core::swaps::coinswap {

using statemachine::swaps::coinswap::SwapSignalProvider;

namespace {

constexpr int kActionKind = 1;
// A received acknowledgement waits this long at most for the queue pass of the entry it answers.
// A worker looks at its queue about once a second, so one still kept by then answers an entry that
// is gone (a second copy of a doubled acknowledgement, one of a message already acknowledged, one
// of an ended swap) or nothing at all; kept until the processor goes, such copies would add up for
// as long as the wallet runs. Dropping one a busy worker had still to take costs one resend,
// which the peer answers again.
constexpr int64_t kKeptConfirmLifetimeMs = 600'000;
constexpr int64_t kKeptConfirmSweepMs = 60'000;

// Runs one step of the processor's work and logs what escapes it, as the loop must go on. The work
// runs under the locks its caller holds: the analysis checks them where the caller's lambda
// states them, not here.
template <typename F>
void LogFailures(F&& work) NO_THREAD_SAFETY_ANALYSIS {
    try {
        work();
    } catch (const Error& error) {
        VLOG_ERROR(log::Main) << "Got error: " << error.message;
    } catch (const std::exception& exception) {
        VLOG_ERROR(log::Main) << "Got exception: " << exception.what();
    } catch (...) {
        VLOG_ERROR(log::Main) << "Got unknown exception";
    }
}

}  // namespace

SwapProcessor::SwapProcessor(IP2PGateway* gateway, wallet::Wallet* wallet, QObject* parent)
    : QObject(parent), wallet_(wallet), context_(wallet::IWalletContext::Of(wallet)), gateway_(gateway) {
    signal_provider_ = std::make_shared<SwapSignalProvider>();
    velkor::swaps::coinswap::protocol::RegisterSwapMessageMetaTypes();
    RegisterCoinSwapMetaTypes();
    qRegisterMetaType<MessageConfirm>("velkor::swaps::coinswap::protocol::MessageConfirm");
    connect(signal_provider_.get(), &SwapSignalProvider::SwapUpdated, this, &SwapProcessor::OnCoinSwapUpdated,
            Qt::QueuedConnection);
    if (gateway_ != nullptr) {
        gateway_->RegisterReceiver(this);
        gateway_->RegisterNetworkStatusListener(this);
    }
}

SwapProcessor::~SwapProcessor() {
    // The relay node may still report a peer change while the processor goes.
    if (gateway_ != nullptr) {
        gateway_->UnregisterNetworkStatusListener(this);
    }
    pool_.wait_for_tasks();
    if (started_.load() || running_.load()) {
        Stop();
    }
    // The gateway is not touched here: its owner ends its message deliveries before the processor
    // goes.
    utils::LockGuard lock(workers_mutex_);
    workers_.clear();
}

void SwapProcessor::SetFactoryMaker(FactoryMaker maker) {
    utils::LockGuard lock(factory_mutex_);
    factory_maker_ = std::move(maker);
}

std::shared_ptr<statemachine::IFactory> SwapProcessor::MakeFactory(const SwapProcessor* processor) {
    if (processor != nullptr) {
        auto* self = const_cast<SwapProcessor*>(processor);
        utils::LockGuard lock(self->factory_mutex_);
        if (self->factory_maker_) {
            return self->factory_maker_();
        }
    }
    return std::make_shared<statemachine::swaps::coinswap::v1::Factory>();
}

bool SwapProcessor::IsRunning() const {
    return started_.load() || running_.load();
}

void SwapProcessor::Start() {
    if (IsRunning()) {
        return;
    }
    started_.exchange(true);
    running_.exchange(true);
    loaded_.exchange(false);
    loop_ = std::thread([this] { Run(); });
    pool_.submit([this] {
        LoadSwaps();
        loaded_.exchange(true);
        WakeLoop();
    });
}

void SwapProcessor::Run() {
    while (running_.load()) {
        // Busy while a swap runs (or the workers are held elsewhere): those are looked at every
        // cycle. Otherwise the loop sleeps until a trade or a peer's action comes in, or until a
        // worker's thread ends: a finished swap whose worker still waits for its peer to take a
        // message (up to a day) steps on its own thread and needs no cycle.
        bool busy = true;
        // LogFailures lets nothing escape, so the lock is always given back.
        if (workers_mutex_.try_lock()) {
            LogFailures([this]() REQUIRES(workers_mutex_) { ProcessCycle(); });
            // One more cycle after the last running swap finished or went, so the active flag
            // (set at the cycle's start) is brought up to date.
            busy = active_swaps_.load() ||
                   std::any_of(workers_.begin(), workers_.end(), [](const auto& entry) {
                       return !entry.second->IsSwapFinished() || entry.second->IsFinished();
                   });
            workers_mutex_.unlock();
        }
        const auto pending = [this]() REQUIRES(wake_mutex_) { return !running_.load() || work_pending_; };
        utils::UniqueLock wakeLock(wake_mutex_);
        if (busy) {
            const int64_t pause = SwapClock::GetTimings().processor_cycle_ms;
            wake_.wait_for(wakeLock, std::chrono::milliseconds(pause), pending);
        } else {
            wake_.wait(wakeLock, pending);
        }
        work_pending_ = false;
    }
}

void SwapProcessor::WakeLoop() {
    {
        utils::LockGuard lock(wake_mutex_);
        work_pending_ = true;
    }
    wake_.notify_all();
}

void SwapProcessor::ProcessCycle() {
    bool active = false;
    for (const auto& [id, worker] : workers_) {
        active = active || !worker->IsSwapFinished();
    }
    active_swaps_.exchange(active);
    ProcessNewTrades();
    ProcessMessages();
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->second->IsFinished()) {
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void SwapProcessor::ProcessNewTrades() {
    utils::LockGuard lock(trades_mutex_);
    while (!new_trades_.empty()) {
        const std::shared_ptr<trades::ITrade> trade = new_trades_.front();
        new_trades_.pop_front();
        AddNewSwap(trade);
    }
}

void SwapProcessor::ProcessMessages() {
    utils::LockGuard lock(messages_mutex_);
    while (!messages_.empty()) {
        const ReceivedMessage entry = std::move(messages_.front());
        messages_.pop_front();
        if (entry.kind != kActionKind || !entry.message.canConvert<CoinSwapAction>()) {
            continue;
        }
        const CoinSwapAction action = entry.message.value<CoinSwapAction>();
        const auto it = workers_.find(action.swap_id());
        if (it == workers_.end()) {
            // Once the stored swaps are loaded, a swap without a worker has ended: a repeat of an
            // action it took is answered from the store. Before that its worker may be on the way
            // and its record alone tells whether the action was taken.
            if (entry.stored_answer && loaded_.load()) {
                Q_EMIT signal_provider_->PeerTwoPeerSend(QString::fromStdString(entry.sender), *entry.stored_answer);
            }
            continue;
        }
        // A node that is not the other side of this swap cannot act in it.
        if (entry.sender.empty() || entry.sender != it->second->GetCounterpartyAddress()) {
            VLOG_WARN(log::Main) << "Dropped swap action " << action.action() << " of swap "
                << action.swap_id()
                                 << " from an address that is not the swap's counterparty";
            continue;
        }
        it->second->AddSwapAction(action, entry.stored_answer ? &*entry.stored_answer : nullptr);
    }
}

void SwapProcessor::AddNewSwap(const std::shared_ptr<trades::ITrade>& trade) {
    if (!trade || workers_.count(trade->GetId()) != 0) {
        return;
    }
    // The id of a trade is chosen by its proposer: one that a stored swap already has (finished,
    // or not yet resumed) would replace that swap's record, keys and all. A store without its key
    // holds no swap record.
    const auto database = context_ != nullptr && context_->GetDatabaseSettings().HasRowKeys() ? context_->GetDatabase()
                                                                                             : nullptr;
    if (database) {
        std::optional<CoinSwap> stored;
        if (!database->GetCoinSwap(trade->GetId(), stored, std::nullopt) || stored) {
            VLOG_ERROR(log::Main) << "Refused new trade " << trade->GetId()
                << ": a swap of that id is stored, or the store cannot tell";
            return;
        }
    }
    auto swap = std::make_shared<CoinSwap>(trade, SwapClock::NowMs());
    auto worker = std::make_shared<SwapWorker>(this, swap);
    workers_.emplace(swap->GetSwapId(), worker);
    workers_[swap->GetSwapId()]->Start();
}

void SwapProcessor::StartNewSwap(std::shared_ptr<trades::ITrade> trade) {
    pool_.submit([this, trade = std::move(trade)] {
        {
            utils::LockGuard lock(trades_mutex_);
            new_trades_.push_back(trade);
        }
        WakeLoop();
    });
}

void SwapProcessor::OnP2PMessage(P2PMessage message) {
    // A swap's messages go to the counterparty's own address; one on the shared topic, which
    // every node reads and may have replayed, is no part of any swap.
    if (!message.direct) {
        return;
    }
    GenericP2pMessage envelope;
    if (!envelope.ParseFromString(message.payload)) {
        return;
    }
    OnNewPointToPointMessage(QString::fromStdString(message.sender), envelope);
}

void SwapProcessor::OnNewPointToPointMessage(QString address, GenericP2pMessage message) {
    const std::string sender = address.toStdString();
    VLOG_VERBOSE(log::Main) << "SwapProcessor::OnNewPointToPointMessage: Enter: address=" << sender;
    if (message.type() != GenericP2pMessage::MessageConfirm && message.has_coin_swap_action()) {
        SubmitAction(sender, message.coin_swap_action());
    } else if (message.type() == GenericP2pMessage::MessageConfirm && message.has_message_confirm()) {
        SubmitConfirm(sender, message.message_confirm());
    }
    VLOG_VERBOSE(log::Main) << "SwapProcessor::OnNewPointToPointMessage: Exit";
}

void SwapProcessor::OnCoinSwapAction(QString address, CoinSwapAction data) {
    SubmitAction(address.toStdString(), data);
}

void SwapProcessor::OnMessageConfirm(QString address, MessageConfirm data) {
    SubmitConfirm(address.toStdString(), data);
}

void SwapProcessor::SubmitAction(const std::string& address, const CoinSwapAction& action) {
    pool_.submit([this, address, action] {
        // A stored acknowledgement is not sent from here: it is stored before the record that took
        // the action, and the peer that gets it drops its action for good. The swap's worker sends
        // it only when its saved record shows the action taken.
        std::optional<GenericP2pMessage> stored = CheckConfirmedMessage(address, action.uuid());
        if (!stored) {
            VLOG_DEBUG(log::Main) << "SwapProcessor::OnCoinSwapAction: message.action=" << action.action()
                << ", message.swap_id=" << action.swap_id();
        }
        {
            utils::LockGuard lock(messages_mutex_);
            messages_.push_back(
                ReceivedMessage{kActionKind, QVariant::fromValue(action), address, std::move(stored)});
        }
        WakeLoop();
    });
}

void SwapProcessor::SubmitConfirm(const std::string& address, const MessageConfirm& confirm) {
    pool_.submit([this, address, confirm] {
        const int64_t now = SwapClock::NowMs();
        utils::LockGuard lock(confirms_mutex_);
        if (SwapClock::MsApart(now, confirms_swept_at_ms_) >= uint64_t(kKeptConfirmSweepMs)) {
            confirms_swept_at_ms_ = now;
            for (auto it = confirms_.begin(); it != confirms_.end();) {
                auto& kept = it->second;
                kept.erase(std::remove_if(kept.begin(), kept.end(),
                                          [now](const KeptConfirm& k) {
                                              return SwapClock::MsApart(now, k.kept_at_ms) >= uint64_t(kKeptConfirmLifetimeMs);
                                          }),
                           kept.end());
                it = kept.empty() ? confirms_.erase(it) : std::next(it);
            }
        }
        auto& kept = confirms_[confirm.msg_uuid()];
        for (const KeptConfirm& first : kept) {
            if (first.sender == address) {
                return;  // the first one of a sender stays
            }
        }
        kept.push_back(KeptConfirm{address, confirm, now});
    });
}

size_t SwapProcessor::KeptConfirmCount() const {
    utils::LockGuard lock(confirms_mutex_);
    size_t count = 0;
    for (const auto& [uuid, kept] : confirms_) {
        count += kept.size();
    }
    return count;
}

std::optional<SwapProcessor::MessageConfirm> SwapProcessor::TakeMessageConfirm(const std::string& msgUuid,
                                                                               const std::string& sender) {
    utils::LockGuard lock(confirms_mutex_);
    const auto it = confirms_.find(msgUuid);
    if (it == confirms_.end()) {
        return std::nullopt;
    }
    std::optional<MessageConfirm> result;
    for (const KeptConfirm& kept : it->second) {
        if (kept.sender == sender) {
            result = kept.confirm;
            break;
        }
    }
    confirms_.erase(it);
    return result;
}

std::optional<SwapProcessor::GenericP2pMessage> SwapProcessor::CheckConfirmedMessage(const std::string& address,
                                                                                     const std::string& uuid) {
    VLOG_VERBOSE(log::Main) << "SwapProcessor::CheckConfirmedMessage: Enter: address=" << address << ", uuid="
        << uuid;
    const auto database = context_ != nullptr ? context_->GetDatabase() : nullptr;
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        VLOG_VERBOSE(log::Main) << "SwapProcessor::CheckConfirmedMessage: Exit: false (no database)";
        return std::nullopt;
    }
    std::optional<MessageConfirm> stored;
    if (!database->GetMessageConfirm(uuid, stored)) {
        VLOG_ERROR(log::Database) << "Failed to get message confirm by uuid";
        VLOG_VERBOSE(log::Main) << "SwapProcessor::CheckConfirmedMessage: Exit: false (no message confirm)";
        return std::nullopt;
    }
    if (stored && stored->confirmed() && stored->address() == address) {
        auto* confirm = new MessageConfirm(*stored);
        GenericP2pMessage envelope;
        envelope.set_uuid(velkor::utils::NewRandomUuid().toString(QUuid::WithBraces).toStdString());
        envelope.set_type(GenericP2pMessage::MessageConfirm);
        envelope.set_allocated_message_confirm(confirm);
        VLOG_VERBOSE(log::Main) << "SwapProcessor::CheckConfirmedMessage: Exit: true (message confirmed)";
        return envelope;
    }
    VLOG_VERBOSE(log::Main) << "SwapProcessor::CheckConfirmedMessage: Exit: false (no matching confirmation)";
    return std::nullopt;
}

void SwapProcessor::NetworkStatusChanged(P2PNetworkStatus status) {
    if (status != P2PNetworkStatus::Connected) {
        return;
    }
    // One connection however often the relay reconnects, so every envelope leaves once.
    if (!send_connected_.exchange(true)) {
        connect(signal_provider_.get(), &SwapSignalProvider::PeerTwoPeerSend, this,
                &SwapProcessor::OnPeerTwoPeerSend, Qt::DirectConnection);
    }
}

void SwapProcessor::OnPeerTwoPeerSend(QString address, GenericP2pMessage message) {
    const std::string to = address.toStdString();
    VLOG_VERBOSE(log::Main) << "SwapProcessor::OnPeerTwoPeerSend: Enter: address=" << to;
    std::string bytes;
    if (gateway_ != nullptr && message.SerializeToString(&bytes)) {
        gateway_->SendDirect(bytes, to);
    }
    VLOG_VERBOSE(log::Main) << "SwapProcessor::OnPeerTwoPeerSend: Exit";
}

void SwapProcessor::OnCoinSwapUpdated(CoinSwap swap) {
    VLOG_VERBOSE(log::Main) << "SwapProcessor::OnCoinSwapUpdated: Enter: swap_id=" << swap.GetSwapId();
    Q_EMIT CoinSwapUpdated(swap);
    VLOG_VERBOSE(log::Main) << "SwapProcessor::OnCoinSwapUpdated: Exit";
}

void SwapProcessor::LoadSwaps() {
    utils::LockGuard lock(workers_mutex_);
    const auto database = context_ != nullptr ? context_->GetDatabase() : nullptr;
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        return;
    }
    std::optional<std::vector<CoinSwap>> swaps;
    std::optional<std::string> client;
    if (context_ != nullptr) {
        client = context_->GetClientUuid().toStdString();
    }
    if (!database->GetAllCoinSwaps(swaps, client, false)) {
        VLOG_ERROR(log::Database) << "Failed to get all coin swaps";
    }
    // Before any swap is resumed, so that none has a wallet open whose files go.
    RemoveSwapWalletLeftovers(*database, client);
    if (!swaps) {
        return;
    }
    for (const CoinSwap& stored : *swaps) {
        // One record that cannot be resumed must not keep the others from resuming.
        try {
            if (stored.IsStateMachineFinished() || workers_.count(stored.GetSwapId()) != 0) {
                continue;
            }
            auto worker = std::make_shared<SwapWorker>(this, std::make_shared<CoinSwap>(stored));
            workers_.emplace(stored.GetSwapId(), worker);
            worker->Start();
        } catch (const std::exception& exception) {
            VLOG_ERROR(log::Main) << "Failed to resume swap " << stored.GetSwapId() << ": "
                << exception.what();
        } catch (...) {
            VLOG_ERROR(log::Main) << "Failed to resume swap " << stored.GetSwapId();
        }
    }
}

void SwapProcessor::RemoveSwapWalletLeftovers(database::IVelkorDatabase& database, const std::optional<std::string>& client) {
    using statemachine::swaps::coinswap::v1::MoneroSwapWalletFiles;
    // The finished swaps are read only when some swap wallet's files are there at all.
    if (context_ == nullptr || !MoneroSwapWalletFiles::AnyLeft(context_->GetWalletId(), context_->IsTestnet())) {
        return;
    }
    std::optional<std::vector<CoinSwap>> finished;
    if (!database.GetAllCoinSwaps(finished, client, true)) {
        VLOG_ERROR(log::Database) << "Failed to get the finished coin swaps";
        return;
    }
    MoneroSwapWalletFiles::RemoveLeftovers(context_->GetWalletId(), context_->IsTestnet(),
                                           finished.value_or(std::vector<CoinSwap>()));
}

void SwapProcessor::SaveSwaps() {
    const auto database = context_ != nullptr ? context_->GetDatabase() : nullptr;
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        return;
    }
    for (const auto& [id, worker] : workers_) {
        if (!worker->SaveLatest(*database)) {
            VLOG_ERROR(log::Database) << "Failed to add or update coin swap";
        }
    }
}

void SwapProcessor::Stop() {
    if (!started_.load() && !running_.load()) {
        return;
    }
    {
        utils::LockGuard lock(wake_mutex_);
        running_.exchange(false);
    }
    wake_.notify_all();
    if (loop_.joinable()) {
        loop_.join();
    }
    started_.exchange(false);
    utils::LockGuard lock(workers_mutex_);
    SaveSwaps();
    workers_.clear();
}

std::vector<std::string> SwapProcessor::GetSwapIds() const {
    utils::LockGuard lock(workers_mutex_);
    std::vector<std::string> ids;
    for (const auto& [id, worker] : workers_) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace velkor::core::swaps::coinswap

#include "moc_SwapProcessor.cpp"
