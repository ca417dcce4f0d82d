// The start of a Monero/Ethereum swap on two wallet nodes joined by the loopback relay, with the
// real machine of the pair: the Ethereum-side asset is locked in the shared swap contract, which is
// deployed outside the program, so a swap whose network has no contract named in the wallet's
// settings must end at its start, before anything is locked, with the reason in its log, instead
// of waiting for a funding that can never be sent.

#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include "app/utils/WalletRunState.h"
#include "common/FastWalletKey.h"
#include "common/TempHome.h"
#include "common/TestAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/database/sql/RecordsFixture.h"
#include "core/orders/LimitOrder.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/swaps/FeeCalculator.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "core/trades/Trade.h"
#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <QCoreApplication>
#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace velkor::test::xmr_eth_start_test {
namespace {

using namespace std::chrono_literals;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::SwapClock;
using core::swaps::coinswap::SwapTimings;

[[maybe_unused]] const bool kFastKey = (UseFastWalletKey(), true);

// A trade of 2 XMR for 0.5 ETH: the maker sells the XMR (Bob), the taker buys it (Alice).
std::shared_ptr<core::trades::ITrade> XmrEthTrade(const std::string& id, const SwapTestNode& maker,
                                                  const SwapTestNode& taker) {
    using namespace core::orders;
    const OrderAsset alpha(MainnetCoin("XMR")->coin_uid, "XMR", float100_t("2"), float100_t("2"), float100_t(0));
    const OrderAsset beta(MainnetCoin("ETH")->coin_uid, "ETH", float100_t("0.5"), float100_t("0.5"), float100_t(0));
    const auto order = [&](OrderOperation operation, const char* orderId, const SwapTestNode& node) {
        return std::make_shared<LimitOrder>(
            operation, orderId, alpha, beta, float100_t("0.25"),
            OrderMaker(node.client_uuid.toString(QUuid::WithBraces).toStdString(), node.address), 1700000000000);
    };
    return std::make_shared<core::trades::Trade>(id, alpha, beta, order(OrderOperation::Sell, "maker-order", maker),
                                                 order(OrderOperation::Buy, "taker-order", taker));
}

// Gives the node's wallet XMR and ETH accounts that can pay for either side of the trade, so that
// the balance check has no reason to stop the swap.
void FundAccounts(SwapTestNode& node) {
    struct Funds {
        const char* code;
        uint64_t balance;
        uint64_t fee;
    };
    for (const Funds& funds : {Funds{"XMR", 5'000'000'000'000ULL, 100'000'000ULL},
                               Funds{"ETH", 5'000'000'000'000'000'000ULL, 1'000'000'000ULL}}) {
        const auto coin = node.wallet->GetCoins()->FindByUid(MainnetCoin(funds.code)->coin_uid);
        auto* account = new TestAccount(node.wallet.get(), coin, &node.wallet->GetThreadPool());
        node.wallet->AddAccount(account);
        account->EmitBalanceFromPool(core::Balance{funds.balance, 0});
        account->SetNetworkFee(core::FeeInfo{account->GetCoin(), funds.fee});
    }
}

bool Reached(const CoinSwap& swap, const std::string& state) {
    const auto history = swap.GetStatesData("state-machine-history");
    return history && std::any_of(history->begin(), history->end(),
                                  [&state](const nlohmann::json& name) { return name == state; });
}

// The states a node's swap went through and its log, for a failure's message.
std::string Describe(const std::optional<CoinSwap>& swap) {
    if (!swap) {
        return "no swap stored";
    }
    std::string text = "states:";
    for (const nlohmann::json& name : swap->GetStatesData("state-machine-history").value_or(std::vector<nlohmann::json>{})) {
        text += " " + name.dump();
    }
    text += "; log:";
    for (const auto& entry : swap->GetSwapLogs()) {
        text += " [" + entry.log + "]";
    }
    return text;
}

// Two wallet nodes with funded accounts running one XMR/ETH swap with the pair's real machine,
// its steps at a fast pace; the swap contracts of both networks as given.
struct StartRun {
    LoopbackNetwork network;
    SwapTestNode maker;
    SwapTestNode taker;
    std::string id;

    StartRun(const std::string& swapId, const std::string& mainnet, const std::string& testnet)
        : maker(network, "maker-node", TemporaryHome() + "/" + QString::fromStdString(swapId) + "-maker",
                QUuid::createUuid()),
          taker(network, "taker-node", TemporaryHome() + "/" + QString::fromStdString(swapId) + "-taker",
                QUuid::createUuid()),
          id(swapId) {
        SwapTimings timings;
        timings.worker_step_ms = 10;
        timings.processor_cycle_ms = 5;
        SwapClock::SetTimings(timings);
        core::swaps::SetAssetPoolContracts(mainnet, testnet);
        const auto trade = XmrEthTrade(id, maker, taker);
        for (SwapTestNode* node : {&maker, &taker}) {
            FundAccounts(*node);
            // The real machines of the pairs, not the scripted track of the processor tests.
            node->processor->SetFactoryMaker([] { return std::make_shared<core::statemachine::swaps::coinswap::v1::Factory>(); });
            node->processor->Start();
        }
        for (SwapTestNode* node : {&maker, &taker}) {
            node->processor->StartNewSwap(trade);
        }
    }
    ~StartRun() {
        // As a closing wallet does: a swap that went on (waiting for keys the test accounts do not
        // have) lets its worker go.
        for (const SwapTestNode* node : {&maker, &taker}) {
            utils::WalletRunState::SetStopping(node->wallet_id.text, true);
        }
        network.Stop();
        core::swaps::SetAssetPoolContracts("", "");
        SwapClock::SetTimings(SwapTimings());
    }

    std::optional<CoinSwap> Stored(const SwapTestNode& node) const { return node.StoredSwap(id); }
};

TEST(XmrEthStart, WithoutASwapContractForItsNetworkTheSwapEndsAtItsStartOnBothSidesWithTheReasonLogged) {
    const std::string contract = "0x" + std::string(40, 'a');
    const QString refusal =
        QCoreApplication::translate("SwapContract", "%1/%2 cannot be swapped: no swap contract is set "
                                                    "(\"swap-contracts\"/\"%3\" in blockchain-settings.json)")
            .arg("XMR", "ETH", "mainnet");
    // The trade is of main-network coins: a contract of the test network is none for it.
    struct Case {
        const char* id;
        std::string mainnet;
        std::string testnet;
    };
    for (const Case& c : {Case{"none-set", "", ""}, Case{"testnet-only", "", contract}}) {
        SCOPED_TRACE(c.id);
        StartRun run(c.id, c.mainnet, c.testnet);
        const auto ended = [&run](const SwapTestNode& node) {
            const auto swap = run.Stored(node);
            return swap && swap->IsStateMachineFinished();
        };
        ASSERT_TRUE(WaitForLastingCondition([&] { return ended(run.maker) && ended(run.taker); }, 60s))
            << "maker: " << Describe(run.Stored(run.maker)) << "\ntaker: " << Describe(run.Stored(run.taker));
        for (const SwapTestNode* node : {&run.maker, &run.taker}) {
            SCOPED_TRACE(node->address);
            const CoinSwap swap = *run.Stored(*node);
            EXPECT_TRUE(HasSwapLog(swap, refusal.toStdString()));
            EXPECT_TRUE(swap.IsErrorMode());
            // It ended at the balance check: no keys made, no data exchanged, nothing sent to a chain.
            EXPECT_TRUE(Reached(swap, "check-balance-error"));
            for (const char* later : {"check-balance-success", "setup-swap", "xxx-start", "xmr-start"}) {
                EXPECT_FALSE(Reached(swap, later)) << later;
            }
            EXPECT_TRUE(swap.GetBlockchainState().data.empty() || swap.GetBlockchainState().data.is_null())
                << swap.GetBlockchainState().data.dump();
        }
    }

    // With the contract of its network named, the same swap passes its start on both sides.
    StartRun named("mainnet-set", contract, "");
    const auto passed = [&named](const SwapTestNode& node) {
        const auto swap = named.Stored(node);
        return swap && Reached(*swap, "check-balance-success");
    };
    ASSERT_TRUE(WaitForLastingCondition([&] { return passed(named.maker) && passed(named.taker); }, 60s))
        << "maker: " << Describe(named.Stored(named.maker)) << "\ntaker: " << Describe(named.Stored(named.taker));
    for (const SwapTestNode* node : {&named.maker, &named.taker}) {
        EXPECT_FALSE(HasSwapLog(*named.Stored(*node), refusal.toStdString())) << node->address;
    }
}

// The side that refuses does not leave its peer waiting for its balance check until the setup
// time runs out: it answers that check at once with a failure, as a side that cannot pay does.
TEST(XmrEthStart, TheSideThatRefusesAnswersItsPeersBalanceWaitAtOnce) {
    core::swaps::SetAssetPoolContracts("", "");
    for (const auto& [role, action] : {std::pair{core::swaps::coinswap::Role::Alice, "xxx-check-balance"},
                                       std::pair{core::swaps::coinswap::Role::Bob, "xmr-check-balance"}}) {
        SCOPED_TRACE(action);
        using namespace core::orders;
        const OrderAsset alpha(MainnetCoin("XMR")->coin_uid, "XMR", float100_t("2"), float100_t("2"), float100_t(0));
        const OrderAsset beta(MainnetCoin("ETH")->coin_uid, "ETH", float100_t("0.5"), float100_t("0.5"), float100_t(0));
        const auto order = std::make_shared<LimitOrder>(OrderOperation::Sell, "order", alpha, beta, float100_t("0.25"),
                                                        OrderMaker("client", "address"), 1700000000000);
        const auto swap = std::make_shared<CoinSwap>(std::make_shared<core::trades::Trade>("swap", alpha, beta, order, order), 1);
        ASSERT_TRUE(swap->ResolveCoins(std::make_shared<core::coins::Coins>(true)));
        swap->SetRole(role);
        core::swaps::coinswap::SwapWorker worker(nullptr, swap);
        namespace smc = core::statemachine::swaps::coinswap;
        const auto machine = smc::v1::Factory().MakeMachine(
            "coin-swap", std::make_shared<smc::Context>(&worker, nullptr, swap, nullptr));
        ASSERT_TRUE(smc::v1::Factory().BuildXmrEthStateMachine(machine));
        ASSERT_TRUE(machine->SetCurrentState(machine->GetState("check-balance")));
        machine->GetState("check-balance")->Execute();
        EXPECT_EQ(machine->GetCurrentState()->GetName(), "check-balance-error");
        const auto& queue = swap->GetSendQueue();
        ASSERT_EQ(queue.messages_size(), 1);
        const auto& told = queue.messages(0).message_data().coin_swap_action();
        EXPECT_EQ(told.action(), action);
        EXPECT_EQ(nlohmann::json::parse(told.data()), (nlohmann::json{{"status", "failed"}}));
    }
}

}  // namespace
}  // namespace velkor::test::xmr_eth_start_test
