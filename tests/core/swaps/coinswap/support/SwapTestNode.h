#pragma once

// One wallet node of a swap test: its wallet document, database, Wallet, loopback gateway and
// swap processor, with the swaps run on a short scripted track instead of a coin pair's track.

#include "LoopbackNetwork.h"

#include "app/wallet/Wallet.h"
#include "core/database/IVelkorDatabase.h"
#include "core/identity/WalletId.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/trades/ITrade.h"

#include <QString>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::test {

// Builds the scripted track for BTC/ORV trades: the common opening, the clock check, then
// "check-balance" exchanges `steps` numbered "step" actions with the peer in lock step (each
// received number is appended to the communication list "test"/"received"), then the common
// closing. Other pairs get no machine.
class ScriptedTrackFactory : public core::statemachine::swaps::coinswap::v1::Factory {
public:
    explicit ScriptedTrackFactory(int steps) : steps_(steps) {}
    bool BuildBtcBtcStates(const std::shared_ptr<core::statemachine::IStateMachine>& machine) override;

private:
    int steps_;
};

struct SwapTestNode {
    // Opens (or creates) the wallet document of `id` and the database in `folder`, and builds the
    // Wallet, the gateway of `address` and the processor running the scripted track.
    SwapTestNode(LoopbackNetwork& network, const std::string& address, const QString& folder, const QUuid& id,
                 int steps = 3);
    // The same over a relay gateway the test owns and starts (not owned; outlives the node), at
    // the gateway's own address.
    SwapTestNode(IP2PGateway& relay, const QString& folder, const QUuid& id, int steps = 3);
    ~SwapTestNode();

    std::shared_ptr<core::database::IVelkorDatabase> Database() const;
    std::optional<core::swaps::coinswap::CoinSwap> StoredSwap(const std::string& swapId) const;

    core::WalletId wallet_id;
    QUuid client_uuid;
    std::string address;
    std::unique_ptr<core::wallet::Wallet> wallet;
    // The loopback gateway, when the node has its own.
    std::unique_ptr<LoopbackGateway> gateway;
    // The gateway the processor uses.
    IP2PGateway* relay = nullptr;
    std::unique_ptr<core::swaps::coinswap::SwapProcessor> processor;

private:
    void Open(const QString& folder, int steps);
};

// A BTC/ORV trade whose maker order belongs to `maker` and taker order to `taker`.
std::shared_ptr<core::trades::ITrade> MakeScriptedTrade(const std::string& id, const SwapTestNode& maker,
                                                        const SwapTestNode& taker);
std::shared_ptr<core::trades::ITrade> MakeScriptedTrade(const std::string& id, const QUuid& makerClient,
                                                        const std::string& makerAddress, const QUuid& takerClient,
                                                        const std::string& takerAddress,
                                                        const std::string& betaCode = "ORV");

// Waits up to `limit` for the condition, handling queued signals meanwhile.
bool WaitForCondition(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(30));

// The same for a condition that stays true once met (a swap machine that has ended): it is checked
// less often the longer the wait lasts, at most every half second.
bool WaitForLastingCondition(const std::function<bool()>& condition, std::chrono::milliseconds limit);
// The same, running `meanwhile` every few milliseconds also between the checks (a fixture that
// mines a block when one is due keeps its chains' pace however seldom the condition is checked).
bool WaitForLastingCondition(const std::function<bool()>& condition, std::chrono::milliseconds limit,
                             const std::function<void()>& meanwhile);

// Whether the swap's step log holds an entry with the text.
bool HasSwapLog(const core::swaps::coinswap::CoinSwap& swap, const std::string& text);
// How many entries of the swap's step log have the text.
int CountSwapLogs(const core::swaps::coinswap::CoinSwap& swap, const std::string& text);

// The numbers a node's swap received on the scripted track, in ascending order (the relay keeps
// no order between messages, so they may have come in any).
std::vector<int64_t> ReceivedSteps(const core::swaps::coinswap::CoinSwap& swap);

}  // namespace velkor::test
