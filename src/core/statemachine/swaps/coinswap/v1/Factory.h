#pragma once

#include "core/statemachine/IContext.h"
#include "core/statemachine/IStateContextHelper.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/BaseFactory.h"
#include "core/statemachine/swaps/coinswap/v1/StateRows.h"

#include <memory>
#include <string>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Makes the machines of a swap: the main machine of the swap's coin pair ("coin-swap-sm") and the
// clock check ("utc-time-check-sm"). Holds no data; one is made per use.
class Factory : public BaseFactory {
public:
    std::shared_ptr<IStateMachine> CreateStateMachine(const std::string& key, const std::string& name,
                                                      const std::shared_ptr<IContext>& context) override;
    virtual std::shared_ptr<IStateContextHelper> CreateStateContextHelper(const std::shared_ptr<IContext>& context);
    virtual std::shared_ptr<IStateMachine> CreateCoinSwapStateMachine(const std::string& name,
                                                                      const std::shared_ptr<IContext>& context);
    virtual std::shared_ptr<IStateMachine> CreateUtcTimeCheckStateMachine(const std::string& name,
                                                                          const std::shared_ptr<IContext>& context);
    // The Monero/BTC-like machine (106 states): false when the machine has no "common" context or
    // a state, a move or the first move to "start" is refused.
    virtual bool BuildXmrBtcStateMachine(const std::shared_ptr<IStateMachine>& machine);
    // Picks the pair's builder by the SLIP-44 types of the two coins (a token counts as its chain).
    virtual bool BuildCoinSwapStates(const std::shared_ptr<IStateMachine>& machine);
    // The pair builders: false when the machine has no "common" context or a state, transition or
    // the first move is refused. A pair whose track is not part of this program yet builds nothing.
    // The Monero/Ethereum machine (89 states): false likewise.
    virtual bool BuildXmrEthStateMachine(const std::shared_ptr<IStateMachine>& machine);
    virtual bool BuildBtcBtcStates(const std::shared_ptr<IStateMachine>& machine);
    virtual bool BuildBtcEthStates(const std::shared_ptr<IStateMachine>& machine);
    virtual bool BuildEthEthStates(const std::shared_ptr<IStateMachine>& machine);

    // Each pair's table, from which its builder makes the machine: every state in the order of
    // creation with its handler, the states it may move to and what ends its wait.
    static std::vector<StateRow> BtcBtcRows();
    static std::vector<StateRow> BtcEthRows();
    static std::vector<StateRow> EthEthRows();
    static std::vector<StateRow> XmrBtcRows();
    static std::vector<StateRow> XmrEthRows();

    // The machine and its "common" state context with a new helper; empty when the context is
    // refused.
    std::shared_ptr<IStateMachine> MakeMachine(const std::string& name, const std::shared_ptr<IContext>& context);
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
