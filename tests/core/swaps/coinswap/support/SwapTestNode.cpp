/*
 * Builds one side of a scripted swap for tests: a wallet with its database, a swap processor on a
 * relay, and a reduced state machine in which the two sides exchange numbers instead of coins.
 * Open prepares the wallet and database and gives the processor a maker of ScriptedTrackFactory;
 * starting the processor and the swap is left to the test. The exchange keeps its progress in the
 * swap's communication data, from which StoredSwap and ReceivedSteps read it back. The wait
 * functions poll such stored state while Qt events are still handled.
 */
#include "SwapTestNode.h"

#include "core/appdata/AppData.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/identity/DatabaseSecret.h"
#include "core/identity/DatabaseSettings.h"
#include "core/orders/LimitOrder.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateContext.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/trades/Trade.h"
#include "protocol/coin-swap-action.pb.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include <algorithm>
#include <utility>

namespace velkor::test {

namespace sm = core::statemachine;
namespace smc = core::statemachine::swaps::coinswap;
using core::swaps::coinswap::CoinSwap;

namespace {

// One fixed section is enough because each side keeps its own swap record. ReceivedSteps reads the
// same name as a literal, so the two must change together.
std::string RoleAddressSection(const CoinSwap&) {
    return "test";
}

// Does one step per call: send the next number, finish, or take in one number from the peer. It
// keeps no state outside the swap's data, so it can go on after a restart.
bool ExchangeSteps(sm::IState& state, int steps) {
    CoinSwap& swap = smc::SwapOf(state);
    smc::StateContextHelper& helper = smc::HelperOf(state);
    nlohmann::json& data = swap.GetCommunication().data;
    const std::string section = RoleAddressSection(swap);
    const int64_t sent = smc::v1::GetJsonInt64(data, section, "sent");
    const nlohmann::json received = smc::v1::GetJsonValue(data, section, "received");
    const int64_t got = received.is_array() ? int64_t(received.size()) : 0;
    // A side is at most one number ahead of what it has received. With sent 0 and got 0 it sends
    // 1, then waits with sent 1 and got 0 until the peer's first number makes got 1, and sends 2.
    if (sent < steps && sent <= got) {
        // The count is saved with the queued action, so a restart never sends a number twice.
        smc::v1::SetJsonInt64(data, section, "sent", sent + 1);
        helper.PeerTwoPeerSend(nlohmann::json{{"i", sent + 1}}, "step", swap);
        return true;
    }
    // Reached with got at the goal only once all own numbers are sent too, since the branch above
    // comes first: with 5 steps, sent 4 and got 5 still sends number 5.
    if (got >= steps) {
        return state.SetNextState("set-finished-state");
    }
    const auto action = helper.PopSwapAction("step");
    if (!action) {
        return false;
    }
    // Confirmed before it is parsed, so a malformed step is confirmed as well and then leads to
    // the error state.
    helper.SendMessageConfirmToPeer(action->uuid(), true, swap);
    nlohmann::json step;
    // The object check must come before the lookup, which throws on an array or a text. A missing
    // "i" reads as null and fails the integer test.
    if (!helper.ParseActionData(*action, step) || !step.is_object() || !step["i"].is_number_integer()) {
        return state.SetNextState("set-error-state");
    }
    // Repeats are not filtered here, so a step that was handed over twice shows up twice in the
    // list.
    nlohmann::json list = received.is_array() ? received : nlohmann::json::array();
    list.push_back(step["i"]);
    smc::v1::SetJsonValue(data, section, "received", list);
    helper.UpdateDatabase(swap);
    return true;
}

// Gives null for a code that is not among the mainnet coins. MakeScriptedTrade uses the result
// unchecked, so its beta code must be one of them.
core::coins::CoinPtr MainnetCoin(const std::string& code) {
    const core::coins::Coins coins(true);
    for (const auto& coin : coins.mainnet_coins) {
        if (coin->code == code) {
            return coin;
        }
    }
    return nullptr;
}

}  // namespace

// Adds all states first, then the links between them, and sets the start state last, because each
// stage looks up what the one before has added. A refused state or link ends the build with false.
bool ScriptedTrackFactory::BuildBtcBtcStates(const std::shared_ptr<sm::IStateMachine>& machine) {
    const std::shared_ptr<sm::IStateContext> common = machine->GetContext("common");
    if (!common) {
        return false;
    }
    const smc::v1::WorkerCreatorCommon shared;
    const smc::v1::WorkerCreatorXmrBtc closing;
    // A local copy, so that the handler below holds the number itself and not a pointer to this
    // factory.
    const int steps = steps_;
    // Most handlers come from the v1 worker creators. The state check-balance checks no balance
    // here but runs the number exchange, and process-error-state goes straight on to the finish.
    const std::vector<std::pair<const char*, sm::IState::Handler>> states = {
        {"start", shared.Start()},
        {"set-swap-info", shared.SetSwapInfo()},
        {"set-swap-roles",
         [](sm::IState& state) {
             CoinSwap& swap = smc::SwapOf(state);
             const std::string own = smc::HelperOf(state).GetPeerAddress(swap, false);
             // The side whose own address stands in the maker's order becomes Bob, the other
             // Alice. Both sides read the same trade, so they settle on opposite roles without a
             // message.
             const bool maker = swap.GetTrade()->GetMakerOrder()->GetMaker().network_address == own;
             swap.SetRole(maker ? core::swaps::coinswap::Role::Bob : core::swaps::coinswap::Role::Alice);
             return state.SetNextState("utc-time-check");
         }},
        {"utc-time-check", shared.UtcTimeCheck()},
        {"check-balance", [steps](sm::IState& state) { return ExchangeSteps(state, steps); }},
        {"set-error-state", closing.SetErrorState()},
        {"process-error-state", [](sm::IState& state) { return state.SetNextState("set-finished-state"); }},
        {"set-finished-state", closing.SetFinishedState()},
        {"wait-send-messages", closing.WaitSendMessages()},
        {"end", shared.End()},
        {"restore-[r]", closing.Restore()},
    };
    for (const auto& [name, handler] : states) {
        if (!machine->AddState(smc::MakeState(name, machine, common, handler))) {
            return false;
        }
    }
    const std::vector<std::pair<const char*, const char*>> transitions = {
        {"start", "set-swap-info"},         {"set-swap-info", "set-swap-roles"},
        {"set-swap-roles", "utc-time-check"}, {"set-swap-roles", "set-error-state"},
        {"utc-time-check", "check-balance"}, {"utc-time-check", "set-error-state"},
        {"check-balance", "set-finished-state"}, {"check-balance", "set-error-state"},
        {"set-error-state", "process-error-state"}, {"process-error-state", "set-finished-state"},
        {"set-finished-state", "wait-send-messages"}, {"wait-send-messages", "end"},
    };
    // The looked-up states are used unchecked, so each name in the transitions must also be in the
    // list of states.
    for (const auto& [from, to] : transitions) {
        if (!machine->GetState(from)->AddNextState(machine->GetState(to))) {
            return false;
        }
    }
    // Linked to every state, itself included, since a swap may have stopped at any of them.
    const std::shared_ptr<sm::IState> restore = machine->GetState("restore-[r]");
    for (const auto& [name, state] : machine->GetStates()) {
        if (!restore->AddNextState(state)) {
            return false;
        }
    }
    return machine->SetCurrentState(machine->GetState("start"));
}

SwapTestNode::SwapTestNode(LoopbackNetwork& network, const std::string& nodeAddress, const QString& folder,
                           const QUuid& id, int steps)
    : wallet_id(id), address(nodeAddress) {
    gateway = std::make_unique<LoopbackGateway>(network, address);
    relay = gateway.get();
    Open(folder, steps);
    // Comes after Open because Start reports Connected just once, to the listeners registered by
    // then.
    gateway->Start();
}

// Borrows the caller's relay, which must outlive this node as the destructor still uses it. It is
// not started here.
SwapTestNode::SwapTestNode(IP2PGateway& relayGateway, const QString& folder, const QUuid& id, int steps)
    : wallet_id(id), address(relayGateway.GetAddress()), relay(&relayGateway) {
    Open(folder, steps);
}

void SwapTestNode::Open(const QString& folder, int steps) {
    using core::appdata::AppData;
    // Created only the first time, so a node built again with the same id goes on with the same
    // wallet document.
    if (!AppData::Exists(wallet_id)) {
        AppData::Create(wallet_id, "password", false);
    }
    AppData::Load(wallet_id, "password");
    client_uuid = AppData::GetOrCreateClientUuid(wallet_id).value_or(QUuid());

    core::database::DatabaseSettings settings;
    settings.name = QStringLiteral("quorvex-testnet.db");
    settings.SetDirectory(folder);
    settings.SetWalletId(wallet_id);
    settings.SetClientUuid(client_uuid);
    // Depends only on the address, so a restarted node can open its old database again. The
    // address maker-node has 10 characters and gives 64 bytes of value 10.
    const std::vector<uint8_t> seed(64, uint8_t(address.size()));
    settings.SetDatabaseSecret(core::database::MakeDatabaseSecret(seed.data(), seed.size()));
    auto store = core::database::sql::MakeVelkorDatabase(settings);
    store->Open();
    // Prepares the database through this local store before the wallet is built from the same
    // settings.
    store->CreateOrUpdate(std::nullopt);

    wallet = std::make_unique<core::wallet::Wallet>(wallet_id, settings, nullptr, nullptr, nullptr);
    processor = std::make_unique<core::swaps::coinswap::SwapProcessor>(relay, wallet.get());
    // The number of steps is captured by value, as the maker may be called long after Open has
    // returned.
    processor->SetFactoryMaker([steps] { return std::make_shared<ScriptedTrackFactory>(steps); });
}

SwapTestNode::~SwapTestNode() {
    // A test may have closed the processor itself.
    if (processor) {
        processor->Stop();
        // On a GatewayListeners relay this waits for a delivery under way, so no message reaches
        // the processor while it is destroyed.
        relay->UnregisterReceiver(processor.get());
    }
}

std::shared_ptr<core::database::IVelkorDatabase> SwapTestNode::Database() const {
    return wallet->GetDatabase();
}

// Reads the database on each call and returns a snapshot: a test that waits for a change must call
// it again. The result is empty unless the database fills it.
std::optional<CoinSwap> SwapTestNode::StoredSwap(const std::string& swapId) const {
    std::optional<CoinSwap> swap;
    Database()->GetCoinSwap(swapId, swap, std::nullopt);
    return swap;
}

std::shared_ptr<core::trades::ITrade> MakeScriptedTrade(const std::string& id, const SwapTestNode& maker,
                                                        const SwapTestNode& taker) {
    return MakeScriptedTrade(id, maker.client_uuid, maker.address, taker.client_uuid, taker.address);
}

std::shared_ptr<core::trades::ITrade> MakeScriptedTrade(const std::string& id, const QUuid& makerClient,
                                                        const std::string& makerAddress, const QUuid& takerClient,
                                                        const std::string& takerAddress,
                                                        const std::string& betaCode) {
    using namespace core::orders;
    // The amounts agree with the price: 0.1 BTC at 100 makes 10 of the other coin. Ids and times
    // are fixed, so calling this again with the same arguments, as after a restart, describes the
    // same trade.
    const auto btc = MainnetCoin("BTC");
    const auto other = MainnetCoin(betaCode);
    const OrderAsset alpha(btc->coin_uid, "BTC", float100_t("0.1"), float100_t("0.1"), float100_t("0.1"));
    const OrderAsset beta(other->coin_uid, betaCode, float100_t("10"), float100_t("10"), float100_t(0));
    const auto makerOrder = std::make_shared<LimitOrder>(
        OrderOperation::Sell, "maker-order", alpha, beta, float100_t("100"),
        OrderMaker(makerClient.toString(QUuid::WithBraces).toStdString(), makerAddress), 1700000000000);
    // The opposite side of the same deal: assets and price are shared, and the OrderMaker here is
    // the taker, who made this order.
    const auto takerOrder = std::make_shared<LimitOrder>(
        OrderOperation::Buy, "taker-order", alpha, beta, float100_t("100"),
        OrderMaker(takerClient.toString(QUuid::WithBraces).toStdString(), takerAddress), 1700000000000);
    return std::make_shared<core::trades::Trade>(id, alpha, beta, makerOrder, takerOrder);
}

namespace {

// Checks the condition at once, then at a pace of a tenth of the time waited so far, at most every
// `slowest`, while queued signals are still handled, and `meanwhile` (when given) run, every 5 ms:
// a condition often reads and decrypts whole swap records or asks a node, and checked every 5 ms
// for minutes that kept a core busy.
bool WaitPaced(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds slowest, const std::function<void()>& meanwhile = {}) {
    using std::chrono::milliseconds;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + limit;
    auto nextCheck = start;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextCheck) {
            if (condition()) {
                return true;
            }
            // After 20 ms of waiting a tenth would be 2 ms and is raised to 5; after 200 ms the
            // gap is 20 ms; after 10 s it is cut from 1000 ms to `slowest`, which must not be
            // below 5 ms. The gap counts from before the check, so a slow condition does not
            // lengthen it.
            nextCheck = now + std::clamp(std::chrono::duration_cast<milliseconds>(now - start) / 10, milliseconds(5),
                                         slowest);
        }
        if (meanwhile) {
            meanwhile();
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(milliseconds(5));
    }
    // One last look, for a condition that came true between two checks or during the final sleep.
    return condition();
}

}  // namespace

bool WaitForCondition(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    // Every 50 ms at most: a case that acts as soon as a swap has reached a state (stops its wallet
    // there) must find it before the swap has gone much further.
    return WaitPaced(condition, limit, std::chrono::milliseconds(50));
}

bool WaitForLastingCondition(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    // A condition that stays true loses nothing by being seen late: a wait for both swap machines
    // to end lasts minutes through lock times, and reading and decrypting both records every 50 ms
    // took two fifths of the CPU of a whole refund case. It is now seen at most half a second late.
    return WaitPaced(condition, limit, std::chrono::milliseconds(500));
}

bool WaitForLastingCondition(const std::function<bool()>& condition, std::chrono::milliseconds limit,
                             const std::function<void()>& meanwhile) {
    return WaitPaced(condition, limit, std::chrono::milliseconds(500), meanwhile);
}

bool HasSwapLog(const CoinSwap& swap, const std::string& text) {
    return CountSwapLogs(swap, text) > 0;
}

int CountSwapLogs(const CoinSwap& swap, const std::string& text) {
    int count = 0;
    for (const auto& entry : swap.GetSwapLogs()) {
        // The whole line must be equal; a line that merely contains the text is not counted.
        count += entry.log == text ? 1 : 0;
    }
    return count;
}

std::vector<int64_t> ReceivedSteps(const CoinSwap& swap) {
    std::vector<int64_t> steps;
    const nlohmann::json list = smc::v1::GetJsonValue(swap.GetCommunication().data, "test", "received");
    if (list.is_array()) {
        for (const auto& value : list) {
            steps.push_back(value.get<int64_t>());
        }
    }
    // Sorted for easy comparison, so the order of arrival is lost, but a number received twice
    // still appears twice.
    std::sort(steps.begin(), steps.end());
    return steps;
}

}  // namespace velkor::test
