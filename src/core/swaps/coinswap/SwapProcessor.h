#pragma once

#include "app/utils/ThreadPool.h"
#include "app/utils/ThreadSafety.h"
#include "core/p2p/IP2PMessageListener.h"
#include "core/p2p/IP2PNetworkStatusListener.h"
#include "core/swaps/ISwapProcessor.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "protocol/SwapMessageMetaTypes.h"
#include "protocol/coin-swap-msg-confirm.pb.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class IP2PGateway;

namespace velkor::core::wallet {
class Wallet;
class IWalletContext;
}  // namespace velkor::core::wallet
namespace velkor::core::statemachine {
class IFactory;
}
namespace velkor::core::database {
class IVelkorDatabase;
}
namespace velkor::core::statemachine::swaps::coinswap {
class SwapSignalProvider;
}

namespace velkor::core::swaps::coinswap {

class SwapWorker;

// Runs every swap of the wallet: reloads the unfinished ones, makes a worker per swap, takes the
// peers' swap messages from the relay, answers repeats of accepted actions with the stored
// acknowledgement, routes actions to their swap's worker, keeps acknowledgements for the workers'
// send queues and sends what the handlers emit.
class SwapProcessor : public QObject,
                      public ISwapProcessor,
                      public IP2PNetworkStatusListener,
                      public IP2PMessageListener {
    Q_OBJECT

public:
    using CoinSwapAction = velkor::swaps::coinswap::protocol::CoinSwapAction;
    using GenericP2pMessage = velkor::swaps::coinswap::protocol::GenericP2pMessage;
    using MessageConfirm = velkor::swaps::coinswap::protocol::MessageConfirm;
    using FactoryMaker = std::function<std::shared_ptr<statemachine::IFactory>()>;

    // Registers itself with the gateway (not owned, may be null) as message and status listener;
    // the gateway must stop delivering messages to it before the processor is destroyed, while
    // status changes may come until the destructor starts.
    SwapProcessor(IP2PGateway* gateway, wallet::Wallet* wallet, QObject* parent = nullptr);
    ~SwapProcessor() override;

    void Start() override;
    void Stop() override;
    bool IsRunning() const override;
    bool HasActiveSwaps() const override { return active_swaps_.load(); }
    void StartNewSwap(std::shared_ptr<trades::ITrade> trade) override;

    void NetworkStatusChanged(P2PNetworkStatus status) override;
    void OnP2PMessage(P2PMessage message) override;

    // The acknowledgement kept for the message uuid when it came from `sender`; every one kept
    // under the uuid is removed.
    std::optional<MessageConfirm> TakeMessageConfirm(const std::string& msgUuid, const std::string& sender);
    // How many received acknowledgements wait for a worker to take them.
    size_t KeptConfirmCount() const;

    wallet::Wallet* GetWallet() const { return wallet_; }
    IP2PGateway* GetP2PGateway() const { return gateway_; }
    const std::shared_ptr<statemachine::swaps::coinswap::SwapSignalProvider>& GetSignalProvider() const {
        return signal_provider_;
    }
    // Replaces how machines are made for this processor's swaps (tests build their own tracks).
    void SetFactoryMaker(FactoryMaker maker);
    // The processor's factory, or the built-in one without a processor or maker.
    static std::shared_ptr<statemachine::IFactory> MakeFactory(const SwapProcessor* processor);
    // The swap ids that have a worker.
    std::vector<std::string> GetSwapIds() const;
    // Has the loop run a cycle soon even when it sleeps (no swap left that runs): a worker whose
    // thread has ended calls it so that the worker goes.
    void WakeLoop();

Q_SIGNALS:
    void CoinSwapUpdated(velkor::core::swaps::coinswap::CoinSwap swap);

public Q_SLOTS:
    void OnCoinSwapUpdated(velkor::core::swaps::coinswap::CoinSwap swap);
    void OnPeerTwoPeerSend(QString address, velkor::swaps::coinswap::protocol::GenericP2pMessage message);
    void OnNewPointToPointMessage(QString address, velkor::swaps::coinswap::protocol::GenericP2pMessage message);
    void OnMessageConfirm(QString address, velkor::swaps::coinswap::protocol::MessageConfirm data);
    void OnCoinSwapAction(QString address, velkor::swaps::coinswap::protocol::CoinSwapAction data);

private:
    struct ReceivedMessage {
        int kind = 0;
        QVariant message;
        std::string sender;
        // The acknowledgement stored for the action, in a new envelope, when the sender matches.
        std::optional<GenericP2pMessage> stored_answer;
    };

    void Run();
    void ProcessCycle() REQUIRES(workers_mutex_);
    void ProcessNewTrades() REQUIRES(workers_mutex_);
    void ProcessMessages() REQUIRES(workers_mutex_);
    void AddNewSwap(const std::shared_ptr<trades::ITrade>& trade) REQUIRES(workers_mutex_);
    void LoadSwaps();
    // Removes the files that finished Monero swaps left of their wallets (see
    // MoneroSwapWalletFiles::RemoveLeftovers); reads the finished swaps only when such files exist.
    void RemoveSwapWalletLeftovers(database::IVelkorDatabase& database, const std::optional<std::string>& client);
    void SaveSwaps() REQUIRES(workers_mutex_);
    // The stored acknowledgement of the action `uuid` from `address`, ready to send again.
    std::optional<GenericP2pMessage> CheckConfirmedMessage(const std::string& address, const std::string& uuid);
    void SubmitAction(const std::string& address, const CoinSwapAction& action);
    void SubmitConfirm(const std::string& address, const MessageConfirm& confirm);

    thread_pool pool_{4};
    wallet::Wallet* wallet_;
    // What the processor uses of `wallet_`; null with it.
    wallet::IWalletContext* context_;
    std::shared_ptr<statemachine::swaps::coinswap::SwapSignalProvider> signal_provider_;
    std::atomic<bool> active_swaps_{false};
    // The stored swaps of this start have their workers (or failed to load).
    std::atomic<bool> loaded_{false};
    std::thread loop_;
    std::atomic<bool> started_{false};
    std::atomic<bool> running_{false};
    utils::Mutex wake_mutex_;
    std::condition_variable wake_;
    // Work came in for the loop (a trade, a peer's action, the loaded swaps).
    bool work_pending_ GUARDED_BY(wake_mutex_) = false;
    // Held by the loop for a whole cycle, so the trades and messages locks are taken inside it.
    mutable utils::Mutex workers_mutex_;
    std::map<std::string, std::shared_ptr<SwapWorker>> workers_ GUARDED_BY(workers_mutex_);
    utils::Mutex trades_mutex_;
    std::deque<std::shared_ptr<trades::ITrade>> new_trades_ GUARDED_BY(trades_mutex_);
    utils::Mutex messages_mutex_;
    std::deque<ReceivedMessage> messages_ GUARDED_BY(messages_mutex_);
    struct KeptConfirm {
        std::string sender;
        MessageConfirm confirm;
        int64_t kept_at_ms = 0;
    };
    mutable utils::Mutex confirms_mutex_;
    std::map<std::string, std::vector<KeptConfirm>> confirms_ GUARDED_BY(confirms_mutex_);
    // When the kept acknowledgements were last looked through for old ones.
    int64_t confirms_swept_at_ms_ GUARDED_BY(confirms_mutex_) = 0;
    IP2PGateway* gateway_;
    utils::Mutex factory_mutex_;
    FactoryMaker factory_maker_ GUARDED_BY(factory_mutex_);
    std::atomic<bool> send_connected_{false};
};

}  // namespace velkor::core::swaps::coinswap
