#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include "app/wallet/Wallet.h"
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
    const auto& coins = swapContext->wallet->GetCoins();
    const auto& trade = swapContext->swap->GetTrade();
    if (!coins || !trade) {
        return {};
    }
    return {coins->FindByUid(trade->GetAlphaAsset().coin_uid), coins->FindByUid(trade->GetBetaAsset().coin_uid)};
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

bool Factory::BuildBtcBtcStates(const std::shared_ptr<IStateMachine>&) {
    return false;
}

bool Factory::BuildBtcEthStates(const std::shared_ptr<IStateMachine>&) {
    return false;
}

bool Factory::BuildEthEthStates(const std::shared_ptr<IStateMachine>&) {
    return false;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
