#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include "core/IWalletContext.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateContext.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateMachine.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorUtcTimeCheck.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/trades/ITrade.h"

#include <utility>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using CoinPtr = std::shared_ptr<velkor::core::coins::Coin>;

// The trade's alpha and beta coins from the wallet's coin table; empty pointers when unknown.
std::pair<CoinPtr, CoinPtr> TradeCoins(const IContext* context) {
    const auto* swapContext = dynamic_cast<const Context*>(context);
    if (swapContext == nullptr || swapContext->wallet == nullptr || !swapContext->swap) {
        return {};
    }
    const auto& coins = swapContext->WalletContext()->GetCoins();
    const auto& trade = swapContext->swap->GetTrade();
    if (!coins || !trade) {
        return {};
    }
    return {coins->FindByUid(trade->GetAlphaAsset().coin_uid), coins->FindByUid(trade->GetBetaAsset().coin_uid)};
}

// One state of a machine: its name, its handler and the states it may move to.
struct StateRow {
    const char* name;
    IState::Handler handler;
    std::vector<const char*> next;
};

// Adds the states in row order, then their moves, then lets each restore state move to every
// state; the machine starts at "start". False at the first refusal.
bool BuildStates(const std::shared_ptr<IStateMachine>& machine, const std::shared_ptr<IStateContext>& common,
                 const std::vector<StateRow>& rows, const std::vector<const char*>& restoreStates) {
    for (const StateRow& row : rows) {
        if (!machine->AddState(MakeState(row.name, machine, common, row.handler))) {
            return false;
        }
    }
    for (const StateRow& row : rows) {
        const std::shared_ptr<IState> from = machine->GetState(row.name);
        for (const char* next : row.next) {
            const std::shared_ptr<IState> to = machine->GetState(next);
            if (!to || !from->AddNextState(to)) {
                return false;
            }
        }
    }
    for (const auto& [name, state] : machine->GetStates()) {
        for (const char* restore : restoreStates) {
            const std::shared_ptr<IState> from = machine->GetState(restore);
            if (!from || !from->AddNextState(state)) {
                return false;
            }
        }
    }
    const std::shared_ptr<IState> start = machine->GetState("start");
    return start && machine->SetCurrentState(start);
}

uint32_t ChainType(const CoinPtr& coin) {
    if (coin->token_type == velkor::core::coins::TokenType::Token && coin->parent) {
        return static_cast<uint32_t>(coin->parent->coin_type);
    }
    return static_cast<uint32_t>(coin->coin_type);
}

}  // namespace

std::shared_ptr<IStateMachine> Factory::CreateStateMachine(const std::string& key, const std::string& name,
                                                           const std::shared_ptr<IContext>& context) {
    if (key == "coin-swap-sm") {
        return CreateCoinSwapStateMachine(name, context);
    }
    if (key == "utc-time-check-sm") {
        return CreateUtcTimeCheckStateMachine(name, context);
    }
    return nullptr;
}

std::shared_ptr<IStateContextHelper> Factory::CreateStateContextHelper(const std::shared_ptr<IContext>& context) {
    return std::make_shared<StateContextHelper>(std::dynamic_pointer_cast<Context>(context));
}

std::shared_ptr<IStateMachine> Factory::MakeMachine(const std::string& name, const std::shared_ptr<IContext>& context) {
    auto machine = std::make_shared<StateMachine>(name);
    std::shared_ptr<IStateMachine> base = machine;
    if (!machine->AddContext(MakeStateContext("common", context, base, CreateStateContextHelper(context)))) {
        return nullptr;
    }
    return base;
}

std::shared_ptr<IStateMachine> Factory::CreateCoinSwapStateMachine(const std::string& name,
                                                                   const std::shared_ptr<IContext>& context) {
    const auto [alpha, beta] = TradeCoins(context.get());
    if (!alpha || !beta) {
        return nullptr;
    }
    std::shared_ptr<IStateMachine> machine = MakeMachine(name, context);
    if (!machine || !BuildCoinSwapStates(machine)) {
        return nullptr;
    }
    return machine;
}

std::shared_ptr<IStateMachine> Factory::CreateUtcTimeCheckStateMachine(const std::string& name,
                                                                       const std::shared_ptr<IContext>& context) {
    std::shared_ptr<IStateMachine> machine = MakeMachine(name, context);
    if (!machine) {
        return nullptr;
    }
    const std::shared_ptr<IStateContext> common = machine->GetContext("common");
    const WorkerCreatorUtcTimeCheck creator;
    const std::vector<std::pair<const char*, IState::Handler>> states = {
        {"start", creator.Start()},       {"send-timestamp", creator.SendTimestamp()},
        {"wait-timestamp", creator.WaitTimestamp()}, {"verify", creator.Verify()},
        {"success", creator.Success()},   {"failed", creator.Failed()},
        {"timeout", creator.Timeout()},
    };
    for (const auto& [stateName, handler] : states) {
        if (!machine->AddState(MakeState(stateName, machine, common, handler))) {
            return nullptr;
        }
    }
    const std::vector<std::pair<const char*, const char*>> transitions = {
        {"start", "send-timestamp"}, {"send-timestamp", "wait-timestamp"}, {"wait-timestamp", "verify"},
        {"wait-timestamp", "timeout"}, {"wait-timestamp", "failed"},      {"verify", "success"},
        {"verify", "failed"},
    };
    for (const auto& [from, to] : transitions) {
        if (!machine->GetState(from)->AddNextState(machine->GetState(to))) {
            return nullptr;
        }
    }
    if (!machine->SetCurrentState(machine->GetState("start"))) {
        return nullptr;
    }
    return machine;
}

bool Factory::BuildCoinSwapStates(const std::shared_ptr<IStateMachine>& machine) {
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext("common") : nullptr;
    if (!common) {
        return false;
    }
    const auto [alphaCoin, betaCoin] = TradeCoins(common->GetContext());
    if (!alphaCoin || !betaCoin) {
        return false;
    }
    const uint32_t a = ChainType(alphaCoin);
    const uint32_t b = ChainType(betaCoin);
    const auto btcLike = [](uint32_t type) { return type == 0 || type == 185; };
    switch (a) {
    case 128:
        return btcLike(b) ? BuildXmrBtcStates(machine) : BuildXmrEthStates(machine);
    case 0:
        return b == 128 ? BuildXmrBtcStates(machine) : b == 185 ? BuildBtcBtcStates(machine) : BuildBtcEthStates(machine);
    case 185:
        return b == 128 ? BuildXmrBtcStates(machine) : b == 0 ? BuildBtcBtcStates(machine) : BuildBtcEthStates(machine);
    case 60:
        return b == 128 ? BuildXmrEthStates(machine) : btcLike(b) ? BuildBtcEthStates(machine) : BuildEthEthStates(machine);
    default:
        return b == 185 ? BuildBtcEthStates(machine) : BuildEthEthStates(machine);
    }
}

// The pairs' tracks come with their own builders; until a pair's builder is part of the program,
// a swap of that pair gets no machine and its worker never runs.
bool Factory::BuildXmrBtcStates(const std::shared_ptr<IStateMachine>&) {
    return false;
}

bool Factory::BuildXmrEthStates(const std::shared_ptr<IStateMachine>&) {
    return false;
}

bool Factory::BuildBtcBtcStates(const std::shared_ptr<IStateMachine>& machine) {
    const std::shared_ptr<IStateContext> common = machine ? machine->GetContext("common") : nullptr;
    if (!common) {
        return false;
    }
    const WorkerCreatorCommon shared;
    const WorkerCreatorBtcBtc pair;
    // Every state, in the order of creation, with its handler and the states it may move to.
    const std::vector<StateRow> rows = {
        {"start", shared.Start(), {"set-swap-info"}},
        {"end", shared.End(), {}},
        {"set-swap-info", shared.SetSwapInfo(), {"set-swap-roles"}},
        {"utc-time-check", shared.UtcTimeCheck(), {"check-balance", "set-error-state"}},
        {"start-swap", pair.StartSwap(), {"xxx-start"}},
        {"end-swap", pair.EndSwap(), {"swap-keys-free"}},
        {"set-swap-roles", pair.SetSwapRoles(), {"utc-time-check", "set-error-state"}},
        {"set-error-state", pair.SetErrorState(), {"process-error-state"}},
        {"process-error-state", pair.ProcessErrorState(), {"swap-keys-free"}},
        {"set-finished-state", pair.SetFinishedState(), {"wait-send-messages"}},
        {"wait-send-messages", pair.WaitSendMessages(), {"end"}},
        {"check-balance", pair.CheckBalance(), {"xxx-check-balance", "check-balance-error"}},
        {"xxx-check-balance", pair.XxxCheckBalance(), {"xxx-wait-check-balance", "check-balance-error"}},
        {"xxx-wait-check-balance", pair.XxxWaitCheckBalance(), {"check-balance-success", "check-balance-error"}},
        {"check-balance-success", pair.CheckBalanceSuccess(), {"setup-swap"}},
        {"check-balance-error", pair.CheckBalanceError(), {"set-error-state"}},
        {"restore-[r]", pair.Restore(), {}},
        {"swap-keys-restore-[r]", pair.SwapKeysRestore(), {}},
        {"setup-swap", pair.SetupSwap(), {"swap-keys-generate", "swap-init", "setup-swap-error"}},
        {"setup-swap-success", pair.SetupSwapSuccess(), {"setup-communication-data", "setup-swap-error"}},
        {"setup-swap-error", pair.SetupSwapError(), {"set-error-state"}},
        {"swap-keys-generate", pair.SwapKeysGenerate(), {"swap-init", "setup-swap-error"}},
        {"swap-keys-free", pair.SwapKeysFree(), {"set-finished-state"}},
        {"swap-init", pair.SwapInit(), {"setup-swap-success", "setup-swap-error"}},
        {"setup-communication-data", pair.SetupCommunicationData(),
         {"communication-data-send-request", "communication-data-wait-request", "setup-communication-data-error"}},
        {"setup-communication-data-success", pair.SetupCommunicationDataSuccess(), {"start-swap"}},
        {"setup-communication-data-error", pair.SetupCommunicationDataError(), {"set-error-state"}},
        {"communication-data-send-request", pair.CommunicationDataSendRequest(),
         {"communication-data-wait-response", "setup-communication-data-error"}},
        {"communication-data-send-response", pair.CommunicationDataSendResponse(),
         {"communication-data-wait-approve", "setup-communication-data-error"}},
        {"communication-data-wait-request", pair.CommunicationDataWaitRequest(),
         {"communication-data-validate-request", "setup-communication-data-error"}},
        {"communication-data-wait-response", pair.CommunicationDataWaitResponse(),
         {"communication-data-validate-response", "setup-communication-data-error"}},
        {"communication-data-validate-request", pair.CommunicationDataValidateRequest(),
         {"communication-data-send-response", "setup-communication-data-error"}},
        {"communication-data-validate-response", pair.CommunicationDataValidateResponse(),
         {"communication-data-wait-accept", "setup-communication-data-error"}},
        {"communication-data-wait-accept", pair.CommunicationDataWaitAccept(),
         {"setup-communication-data-success", "setup-communication-data-error"}},
        {"communication-data-wait-approve", pair.CommunicationDataWaitApprove(),
         {"setup-communication-data-success", "setup-communication-data-error"}},
        {"xxx-start", pair.XxxStart(), {"xxx-fund"}},
        {"xxx-end", pair.XxxEnd(), {"end-swap"}},
        {"xxx-fund", pair.XxxFund(), {"xxx-fund-send", "xxx-fund-wait", "xxx-fund-error"}},
        {"xxx-fund-send", pair.XxxFundSend(), {"xxx-fund-wait-confirm", "xxx-end", "xxx-fund-error"}},
        {"xxx-fund-wait-confirm", pair.XxxFundWaitConfirm(), {"xxx-fund-wait-verify", "xxx-fund-error"}},
        {"xxx-fund-wait-verify", pair.XxxFundWaitVerify(),
         {"xxx-fund-wait", "xxx-refund", "xxx-fund-success", "xxx-fund-error"}},
        {"xxx-fund-wait", pair.XxxFundWait(), {"xxx-fund-verify", "xxx-refund", "xxx-end", "xxx-fund-error"}},
        {"xxx-fund-verify", pair.XxxFundVerify(),
         {"xxx-fund-send", "xxx-fund-success", "xxx-refund", "xxx-end", "xxx-fund-error"}},
        {"xxx-fund-success", pair.XxxFundSuccess(), {"xxx-redeem"}},
        {"xxx-fund-error", pair.XxxFundError(), {"set-error-state"}},
        {"xxx-redeem", pair.XxxRedeem(), {"xxx-redeem-scan", "xxx-redeem-send", "xxx-redeem-error"}},
        {"xxx-redeem-scan", pair.XxxRedeemScan(),
         {"xxx-redeem-wait", "xxx-redeem-send", "xxx-refund", "xxx-redeem-error"}},
        {"xxx-redeem-wait", pair.XxxRedeemWait(),
         {"xxx-redeem-send", "xxx-redeem-scan", "xxx-refund", "xxx-redeem-error"}},
        {"xxx-redeem-send", pair.XxxRedeemSend(), {"xxx-redeem-wait-confirm", "xxx-refund", "xxx-redeem-error"}},
        {"xxx-redeem-wait-confirm", pair.XxxRedeemWaitConfirm(),
         {"xxx-redeem-success", "xxx-refund", "xxx-redeem-error"}},
        {"xxx-redeem-success", pair.XxxRedeemSuccess(), {"xxx-end"}},
        {"xxx-redeem-error", pair.XxxRedeemError(), {"set-error-state"}},
        {"xxx-refund", pair.XxxRefund(), {"xxx-refund-send", "xxx-refund-error"}},
        {"xxx-refund-send", pair.XxxRefundSend(), {"xxx-refund-wait-confirm", "xxx-redeem", "xxx-refund-error"}},
        {"xxx-refund-wait-confirm", pair.XxxRefundWaitConfirm(), {"xxx-refund-success", "xxx-refund-error"}},
        {"xxx-refund-success", pair.XxxRefundSuccess(), {"xxx-end"}},
        {"xxx-refund-error", pair.XxxRefundError(), {"set-error-state"}},
    };
    return BuildStates(machine, common, rows, {"restore-[r]", "swap-keys-restore-[r]"});
}

bool Factory::BuildBtcEthStates(const std::shared_ptr<IStateMachine>&) {
    return false;
}

bool Factory::BuildEthEthStates(const std::shared_ptr<IStateMachine>&) {
    return false;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
