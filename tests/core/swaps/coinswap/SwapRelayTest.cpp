// Two swap processors over the real relay: go-waku's node program as bootstrap node and a node of
// our relay library per wallet, each on a loopback address of its own. The swap's direct actions,
// their acknowledgements and the sender check all take the relay's real path, where a sender is
// the key that signed the message.

#include "core/p2p/waku/RelayNetwork.h"
#include "core/p2p/waku/WalletGateway.h"
#include "support/SwapTestNode.h"

#include "common/FastWalletKey.h"
#include "common/TempHome.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/p2p/waku/WakuGateway.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-p2p.pb.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace velkor::test {
namespace {

using namespace std::chrono_literals;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::SwapClock;
using core::swaps::coinswap::SwapTimings;
using core::wallet::P2PGatewayProxy;

[[maybe_unused]] const bool kFastKey = (UseFastWalletKey(), true);

QString Folder(const QString& name) {
    const QString path = TemporaryHome() + "/relay-" + name;
    QDir().mkpath(path);
    return path;
}

// One relay node with its proxy and, with `steps`, a swap node over it. The swap node comes
// before the relay starts, as in the wallet: its processor learns of the connection from the
// relay's status.
struct RelayNode {
    RelayNode(const std::string& enr, const QString& name, int steps)
        : owned(MakeWalletGateway("wallet-" + name.toStdString(), std::vector{enr})),
          gateway(AsWaku(*owned)),
          proxy(gateway, P2PGatewayProxy::Ticks(1'200'000'000)),
          name(name) {
        if (steps > 0) {
            node = std::make_unique<SwapTestNode>(proxy, Folder(name), QUuid::createUuid(), steps);
        }
        proxy.RegisterNetworkStatusListener(&status);
        gateway.Start();
    }
    ~RelayNode() {
        if (node) {
            // The relay stops while the processor still listens; then no delivery can reach it.
            node->processor->Stop();
            gateway.Stop();
            proxy.UnregisterReceiver(node->processor.get());
            proxy.WaitForDeliveries();
            node.reset();
        }
    }
    bool Connected() {
        return status.WaitFor([](const Recorder& r) { return r.LastStatus() == P2PNetworkStatus::Connected; }, 60s);
    }

    // Told by the gateway until it goes, so it goes after the gateway.
    Recorder status;
    std::unique_ptr<IP2PGateway> owned;
    WakuGateway& gateway;
    P2PGatewayProxy proxy;
    QString name;
    std::unique_ptr<SwapTestNode> node;
};

bool Finished(const SwapTestNode& node, const std::string& swapId) {
    const auto swap = node.StoredSwap(swapId);
    return swap && swap->IsStateMachineFinished();
}

// A "step" action of the swap as its counterparty would send it.
std::string ForgedStep(const std::string& swapId, int number) {
    velkor::swaps::coinswap::protocol::CoinSwapAction action;
    action.set_uuid(QUuid::createUuid().toString(QUuid::WithBraces).toStdString());
    action.set_action("step");
    action.set_swap_id(swapId);
    action.set_data(R"({"i":)" + std::to_string(number) + "}");
    velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
    envelope.set_uuid(action.uuid());
    envelope.set_type(velkor::swaps::coinswap::protocol::GenericP2pMessage::CoinSwapAction);
    *envelope.mutable_coin_swap_action() = action;
    std::string bytes;
    envelope.SerializeToString(&bytes);
    return bytes;
}

class SwapRelay : public ::testing::Test {
protected:
    void SetUp() override {
        // Real time, with pauses and a resend short enough for a test: an action that reaches a
        // node before its worker exists is dropped and comes again.
        SwapTimings timings;
        timings.worker_step_ms = 100;
        timings.processor_cycle_ms = 50;
        timings.resend_interval_ms = 1000;
        SwapClock::SetTimings(timings);
        program = std::make_unique<WakuNodeProgram>("127.0.0.1", 60000, 9000, Folder("program").toStdString());
        enr = program->Start();
        ASSERT_FALSE(enr.empty()) << "the node program did not start" << program->Report();
    }
    void TearDown() override { SwapClock::SetTimings(SwapTimings()); }

    std::unique_ptr<WakuNodeProgram> program;
    std::string enr;
};

TEST_F(SwapRelay, TwoProcessorsRunASwapOverTheRelayAndASignedMessageOfAThirdNodeIsNotHeard) {
    RelayNode maker(enr, "maker", 3);
    RelayNode taker(enr, "taker", 3);
    RelayNode intruder(enr, "intruder", 0);
    ASSERT_TRUE(maker.Connected());
    ASSERT_TRUE(taker.Connected());
    ASSERT_TRUE(intruder.Connected());
    const std::string swapId = "relay-swap";
    const auto trade = MakeScriptedTrade(swapId, *maker.node, *taker.node);
    for (RelayNode* side : {&maker, &taker}) {
        side->node->processor->Start();
        side->node->processor->StartNewSwap(trade);
    }

    // While the two exchange their steps, the third node keeps sending the maker steps of its
    // own, properly signed by its own key, under the swap's id.
    int forged = 0;
    const bool done = WaitForCondition(
        [&] {
            if (forged < 40) {
                intruder.proxy.SendDirect(ForgedStep(swapId, 90 + forged % 9), maker.gateway.GetAddress());
                ++forged;
            }
            std::this_thread::sleep_for(50ms);
            return Finished(*maker.node, swapId) && Finished(*taker.node, swapId);
        },
        120s);
    ASSERT_TRUE(done);
    for (const RelayNode* side : {&maker, &taker}) {
        const CoinSwap swap = *side->node->StoredSwap(swapId);
        EXPECT_EQ(ReceivedSteps(swap), (std::vector<int64_t>{1, 2, 3})) << side->name.toStdString();
        EXPECT_TRUE(HasSwapLog(swap, "UTC time checking successfully passed")) << side->name.toStdString();
        EXPECT_FALSE(swap.IsErrorMode()) << side->name.toStdString();
        // Every action was acknowledged over the relay.
        EXPECT_TRUE(core::swaps::coinswap::IsSendQueueEmpty(swap.GetSendQueue())) << side->name.toStdString();
    }
}

}  // namespace
}  // namespace velkor::test
