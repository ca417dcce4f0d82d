// Whole Monero/BTC-like swaps between two wallets with their real accounts: BTC (or ORV) on a local
// chain behind the Electrum front and XMR on a regtest monerod through each wallet's own
// monero-wallet-rpc processes, joined by the relay stand-in. Both chains mine a block every
// moment while a swap runs; the relative locks are one or a few units of 512 seconds, which the
// Orvelle chain passes at once by moving its clock, together with the swap clock of both wallets.

#include "XmrBtcSwapNode.h"

#include "chains/ElectrumChain.h"
#include "common/TestLength.h"
#include "SwapOrderDesk.h"
#include "SwapPairRun.h"
#include "XmrSwapChains.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/MoneroAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/database/IVelkorDatabase.h"
#include "core/p2p/waku/RelayNetwork.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroSwapWalletFiles.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/transaction/XmrBuildParams.h"
#include "core/transaction/XmrBuildResult.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::statemachine::swaps::coinswap::v1::MoneroSwapWalletFiles;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::SwapClock;

constexpr uint64_t kPiconero = 1'000'000'000'000;
constexpr int64_t kTradeSats = 100'000;
constexpr int64_t kStartSats = 1'000'000;

// Whether a step-log line of the swap holds `text`.
bool Logged(const CoinSwap& swap, const std::string& text) {
    const auto& logs = swap.GetSwapLogs();
    return std::any_of(logs.begin(), logs.end(), [&](const auto& entry) { return entry.log.find(text) != std::string::npos; });
}

// Lets `edit` change the data of the swap action that a relay payload carries, given the
// action's swap id and name; the payload takes the change when `edit` returns true. A payload
// without an action whose data is a JSON object is left as it is.
void EditActionData(std::string& payload,
                    const std::function<bool(const std::string&, const std::string&, nlohmann::json&)>& edit) {
    velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
    if (!envelope.ParseFromString(payload) || !envelope.has_coin_swap_action()) {
        return;
    }
    auto* action = envelope.mutable_coin_swap_action();
    nlohmann::json data = nlohmann::json::parse(action->data(), nullptr, false);
    if (!data.is_object() || !edit(action->swap_id(), action->action(), data)) {
        return;
    }
    action->set_data(data.dump());
    payload = envelope.SerializeAsString();
}

// Swap ids as the order book draws them (32 letters and digits): the Monero/BTC-like sweep's
// wallet is named by the id.
constexpr char kHappyId[] = "XmrBtcHappy7Qm2Rk9Tz4Lv8Bn1Wc6Yh";
constexpr char kUnfinishedId[] = "XmrBtcUnfinished3Kd8Lq1Zx6Vn2Bmq";
static_assert(sizeof(kHappyId) == 33 && sizeof(kUnfinishedId) == 33);

// How many of the three files a wallet-rpc keeps of wallet `name` are in `folder`.
int WalletFiles(const QString& folder, const QString& name) {
    int found = 0;
    for (const char* suffix : {"", ".keys", ".address.txt"}) {
        found += QFile::exists(QDir(folder).filePath(name + suffix)) ? 1 : 0;
    }
    return found;
}

void MakeWalletFiles(const QString& folder, const QString& name) {
    for (const char* suffix : {"", ".keys", ".address.txt"}) {
        QFile file(QDir(folder).filePath(name + suffix));
        if (file.open(QIODevice::WriteOnly)) {
            file.write("left behind");
        }
    }
}

// The swap clock of both wallets runs ahead of the system clock by what the test moved the
// Orvelle chain's clock forward.
std::atomic<int64_t> clock_offset_ms{0};

class XmrBtcSwap : public ::testing::TestWithParam<ElectrumChain::Kind> {
protected:
    void SetUp() override {
        // A Monero chain of its own for every case, also when one program runs them all: both
        // wallets restore from the chain's start, so coins an earlier case left them would come in
        // while this case runs and count in its balances. The maker's two coinbases of OpenWallets
        // are in the chain from its start.
        try {
            monero_ = std::make_unique<XmrSwapChains>(std::vector<std::pair<std::string, int>>{{kAbandonArtAddress, 2}});
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        try {
            chain_ = std::make_unique<ElectrumChain>(GetParam());
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        core::swaps::coinswap::SwapTimings timings;
        timings.resend_interval_ms = 2'000;
        timings.retry_pace_percent = 5;
        SwapClock::SetTimings(timings);
        clock_offset_ms = 0;
        SwapClock::SetClock([] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count() +
                   clock_offset_ms.load();
        });
    }
    void TearDown() override {
        maker_.reset();
        taker_.reset();
        monero_.reset();
        SwapClock::SetClock({});
        SwapClock::SetTimings({});
    }

    core::coins::CoinType BtcType() const {
        return GetParam() == ElectrumChain::Kind::Bitcoin ? core::coins::CoinType::Bitcoin : core::coins::CoinType::Orvelle;
    }

    // Both wallets on the relay stand-in with relative locks of `lockUnits`; the taker, who buys
    // the Monero, gets BTC-like coins and the maker Monero to trade.
    void OpenWallets(uint32_t lockUnits) {
        OpenWallets(lockUnits, SwapRelay::Loopback(network_, "maker-node"), SwapRelay::Loopback(network_, "taker-node"));
    }
    // The same on the given relays; `beforeStart` runs once both wallets are open, before their
    // relay nodes start.
    void OpenWallets(uint32_t lockUnits, SwapRelay makerRelay, SwapRelay takerRelay,
                     const std::function<void()>& beforeStart = {}) {
        endpoints_.btc_type = BtcType();
        endpoints_.btc_url = chain_->ElectrumUrl().toString().toStdString();
        endpoints_.btc_ca = chain_->CaFile().toStdString();
        endpoints_.monero = monero_->ServerEntry();
        lock_units_ = lockUnits;
        maker_ = Open(0, std::move(makerRelay));
        taker_ = Open(1, std::move(takerRelay));
        if (beforeStart) {
            beforeStart();
        }
        maker_->Start();
        taker_->Start();
        // On nodes of the real relay a wallet takes live messages only once its relay reports the
        // connection, after the replay of the relay's history has been fetched: a match request
        // sent before then comes only with that replay, after the asker has given up on its answer.
        ASSERT_TRUE(maker_->WaitConnected(60000));
        ASSERT_TRUE(taker_->WaitConnected(60000));

        const std::string btcAddress = taker_->BtcReceiveAddress();
        const auto program = core::bitcoin::chain::DecodeSegwitAddress(taker_->Btc().GetNetworkBech32Hrp(), btcAddress);
        ASSERT_TRUE(program) << btcAddress;
        const auto script = core::bitcoin::chain::Script::PayToWitness(program->version, program->program).GetBytes();
        chain_->FundScript(QByteArray(reinterpret_cast<const char*>(script.data()), qsizetype(script.size())), kStartSats);
        ASSERT_TRUE(WaitForLastingCondition([&] { return taker_->BtcBalance() >= kStartSats; },
                                            std::chrono::seconds(60)));

        // Two coinbases to the maker (the wallet of the first phrase), unlocked by the 60 blocks
        // after them: in the chain from its start for its first pair of wallets. A later pair is
        // paid at the same first address: the daemon mines to no subaddress, and a wallet that has
        // seen coins there shows one as its receive address.
        maker_->XmrAddress();
        if (!monero_->ClaimPrepaid(kAbandonArtAddress, 2)) {
            monero_->Pay(kAbandonArtAddress, 2);
        }
        ASSERT_TRUE(WaitForLastingCondition(
            [&] { return static_cast<uint64_t>(AwaitBalance(maker_->Xmr(), 120000).confirmed) >= 2 * kPiconero; },
            std::chrono::seconds(180)));
        // The taker's Monero wallet is up to date too before the swap moves coins to it.
        taker_->XmrAddress();
    }

    // The wallet of phrase 0 (the maker) or 1 (the taker) on the relay stand-in, with wallet-rpc
    // ports of its own; a second one of the same phrase opens the store the first left, as the
    // program does after a restart.
    std::unique_ptr<XmrBtcSwapNode> Open(int phrase) {
        return Open(phrase, SwapRelay::Loopback(network_, phrase == 0 ? "maker-node" : "taker-node"));
    }
    std::unique_ptr<XmrBtcSwapNode> Open(int phrase, SwapRelay relay) {
        XmrSwapChainEndpoints endpoints = endpoints_;
        endpoints.monero = monero_->ServerEntry();
        return std::make_unique<XmrBtcSwapNode>(std::move(relay), phrase, endpoints, ShortXmrSwapSettings(lock_units_));
    }

    // Mines a block on the BTC-like chain every second while waiting, and one on the Monero chain
    // while a Monero transaction is pending or not yet spendable: a Monero lock or sweep can be
    // spent only ten blocks after it, which is what a swap waits on most.
    void Pump() {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_block_ < std::chrono::seconds(1)) {
            return;
        }
        last_block_ = now;
        // A node too busy to answer in time on a loaded machine is asked again on the next pump.
        try {
            chain_->Mine(1);
            monero_->MineIfUnsettled();
        } catch (const std::exception& error) {
            std::printf("mining failed, tried again: %s\n", error.what());
        }
    }

    // Moves the Orvelle chain's clock and the wallets' swap clock forward together.
    void AdvanceTime(int64_t seconds) {
        chain_->AdvanceTime(seconds);
        clock_offset_ms += seconds * 1000;
    }

    bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
        return WaitForCondition(
            [&] {
                Pump();
                return condition();
            },
            limit);
    }

    // WaitFor for a condition that stays true once met (a machine ended, a fact recorded, a balance
    // reached): each check reads and decrypts whole records, up to a megabyte each, so it is checked
    // at most every half second, while the chains are still mined at their pace. A wait that must
    // catch a state the swap passes through keeps WaitFor.
    bool WaitForLasting(const std::function<bool()>& condition, std::chrono::seconds limit) {
        return WaitForLastingCondition(condition, limit, [this] { Pump(); });
    }

    // WaitFor and WaitForLasting, showing the records of swap `id` of the wallets still open when
    // the condition is not met in time: where a side stopped is what a failed run must tell.
    bool WaitForOrShow(const std::string& id, const std::function<bool()>& condition, std::chrono::seconds limit) {
        return WaitFor(condition, limit) || Show(id);
    }
    bool WaitForLastingOrShow(const std::string& id, const std::function<bool()>& condition,
                              std::chrono::seconds limit) {
        return WaitForLasting(condition, limit) || Show(id);
    }
    // Prints the records of swap `id` of the wallets still open; false.
    bool Show(const std::string& id) {
        for (XmrBtcSwapNode* node : {maker_.get(), taker_.get()}) {
            if (node != nullptr) {
                PrintStoredSwap(*node, id);
            }
        }
        return false;
    }

    bool InState(XmrBtcSwapNode& node, const std::string& id, const std::string& state) {
        return InAnyState(node, id, {state});
    }
    // Whether the node's record of swap `id`, read once, is in one of the states.
    bool InAnyState(XmrBtcSwapNode& node, const std::string& id, const std::vector<std::string>& states) {
        const auto swap = node.StoredSwap(id);
        return swap && std::find(states.begin(), states.end(), SavedState(*swap)) != states.end();
    }

    // Whether both machines of swap `id` ended or either side recorded a lock of its own, each
    // record read once.
    bool EndedOrLocked(const std::string& id) {
        const auto bob = maker_->StoredSwap(id);
        const auto alice = taker_->StoredSwap(id);
        const bool ended = bob && alice && bob->IsStateMachineFinished() && alice->IsStateMachineFinished();
        return ended || (bob && !ChainText(*bob, "bob", "fund-txid").empty()) ||
               (alice && !ChainText(*alice, "alice", "fund-txid").empty());
    }

    bool Finished(XmrBtcSwapNode& node, const std::string& id) {
        const auto swap = node.StoredSwap(id);
        return swap && swap->IsStateMachineFinished();
    }

    bool RunToEnd(const std::string& id, std::chrono::seconds limit) {
        return RunBothToEnd(*maker_, *taker_, id, limit,
                            [this](const std::function<bool()>& ended, std::chrono::seconds wait) {
                                return WaitForLasting(ended, wait);
                            });
    }

    struct Balances {
        int64_t taker_sats = 0;
        int64_t maker_sats = 0;
        uint64_t taker_xmr = 0;
        uint64_t maker_xmr = 0;
    };
    Balances Read() { return {taker_->BtcBalance(), maker_->BtcBalance(), taker_->XmrBalance(), maker_->XmrBalance()}; }

    // Opens the wallets on locks of four units and starts the trade of one XMR as swap `id` on both;
    // the balances before it.
    Balances OpenAndStart(const std::string& id) {
        OpenWallets(4);
        const Balances before = Read();
        const auto trade = MakeXmrBtcTrade(id, *maker_, *taker_, "1", kTradeSats);
        maker_->GetProcessor().StartNewSwap(trade);
        taker_->GetProcessor().StartNewSwap(trade);
        return before;
    }

    // Both records finished without error and the coins moved once: the BTC-like coin from Alice to
    // Bob less the lock's and the redeem's fees, the Monero from Bob to Alice less the lock's and
    // the sweep's; with `thirdParty` more paid to the shared address, that too less the fees of a
    // sweep of many coins.
    void ExpectExchange(const std::string& id, const Balances& before, uint64_t thirdParty = 0) {
        const auto bob = maker_->StoredSwap(id);
        const auto alice = taker_->StoredSwap(id);
        ASSERT_TRUE(bob && alice);
        EXPECT_FALSE(bob->IsErrorMode());
        EXPECT_FALSE(alice->IsErrorMode());
        EXPECT_FALSE(ChainText(*bob, "bob", "redeem-txid").empty());
        EXPECT_FALSE(ChainText(*alice, "alice", "redeem-txid").empty());
        EXPECT_TRUE(ChainText(*alice, "alice", "cancel-txid").empty());
        ASSERT_TRUE(WaitForLasting([&] { return taker_->XmrBalance() > before.taker_xmr; },
                                   std::chrono::seconds(120)));
        const uint64_t received = taker_->XmrBalance() - before.taker_xmr;
        EXPECT_LE(received, kPiconero + thirdParty);
        EXPECT_GT(received, kPiconero + thirdParty - (thirdParty == 0 ? kPiconero / 100 : kPiconero / 2));
        const uint64_t sent = before.maker_xmr - maker_->XmrBalance();
        EXPECT_GE(sent, kPiconero);
        EXPECT_LT(sent, kPiconero + kPiconero / 100);
        // The wallets follow the chain on their own: a balance read right at the end may not show
        // the lock's change or the redeem yet, so it is read again for a while.
        int64_t paid = 0;
        int64_t got = 0;
        WaitForLasting(
            [&] {
                paid = before.taker_sats - taker_->BtcBalance();
                got = maker_->BtcBalance() - before.maker_sats;
                return paid >= kTradeSats && paid < kTradeSats + 10'000 && got <= kTradeSats && got > kTradeSats - 10'000;
            },
            std::chrono::seconds(60));
        EXPECT_GE(paid, kTradeSats);
        EXPECT_LT(paid, kTradeSats + 10'000);
        EXPECT_LE(got, kTradeSats);
        EXPECT_GT(got, kTradeSats - 10'000);
    }

    // A third party (a miner here) pays the shared address of swap `id` `coins` coins once Bob has
    // formed it, and the blocks after which they can be spent follow; what it paid.
    uint64_t PayTheSharedAddress(const std::string& id, int coins) {
        std::string shared;
        EXPECT_TRUE(WaitForLasting(
            [&] {
                const auto bob = maker_->StoredSwap(id);
                shared = bob ? ChainText(*bob, "bob", "fund-address") : std::string();
                return !shared.empty();
            },
            std::chrono::seconds(400)));
        if (shared.empty()) {
            return 0;
        }
        return monero_->Pay(shared, coins);
    }

    std::unique_ptr<XmrSwapChains> monero_;
    std::unique_ptr<ElectrumChain> chain_;
    XmrSwapChainEndpoints endpoints_;
    uint32_t lock_units_ = 4;
    LoopbackNetwork network_;
    std::unique_ptr<XmrBtcSwapNode> maker_;
    std::unique_ptr<XmrBtcSwapNode> taker_;
    std::chrono::steady_clock::time_point last_block_;
};

// The maker sells one XMR for 0.001 of the BTC-like coin: Alice (the taker) locks hers, Bob locks
// his Monero at the shared address, Alice checks it there and hands over her secret, Bob redeems,
// and Alice reads his share from his redeem and sweeps the shared wallet to her own. On BTC a
// third party also pays the shared address 200 coins meanwhile, more than one transaction can
// spend: Alice's sweep takes several transactions, every one goes out and is confirmed before her
// swap ends, and she receives the whole of the shared wallet. On the Orvelle chain the peers talk
// over the real relay (a local relay node), on BTC over the in-process one. The swap's id is one
// as the order book draws it: once the swap ended, Alice's wallets of it (the view-only one of her
// lock check, the full one she swept) are gone from her folder; files of them that a run left
// behind go at her next start, and the files of a swap that is not finished stay.
TEST_P(XmrBtcSwap, TakerBuyingMoneroEndsInTheExchange) {
    std::unique_ptr<WakuNodeProgram> bootstrap;
    if (GetParam() == ElectrumChain::Kind::Orvelle) {
        std::string enr;
        bootstrap = StartRelayBootstrap(enr);
        ASSERT_FALSE(enr.empty()) << "the relay node program did not start" << bootstrap->Report();
        OpenWallets(4, SwapRelay::Waku(SwapWalletId(0), enr), SwapRelay::Waku(SwapWalletId(1), enr));
    } else {
        OpenWallets(4);
    }
    if (HasFatalFailure()) {
        return;
    }
    const Balances before = Read();
    const auto trade = MakeXmrBtcTrade(kHappyId, *maker_, *taker_, "1", kTradeSats);
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    const bool crowded = GetParam() == ElectrumChain::Kind::Bitcoin;
    const uint64_t thirdParty = crowded ? PayTheSharedAddress(kHappyId, 200) : 0;
    ASSERT_TRUE(!crowded || thirdParty > 0);
    ASSERT_TRUE(RunToEnd(kHappyId, std::chrono::seconds(900)));
    if (crowded) {
        const auto alice = taker_->StoredSwap(kHappyId);
        ASSERT_TRUE(alice);
        const nlohmann::json swept = alice->GetBlockchainState().data["alice"].value("redeem-txids", nlohmann::json());
        ASSERT_TRUE(swept.is_array());
        EXPECT_GE(swept.size(), 2u);
    }
    ExpectExchange(kHappyId, before, thirdParty);

    const auto alice = taker_->StoredSwap(kHappyId);
    ASSERT_TRUE(alice);
    const QString folder = taker_->GetWallet().GetMoneroSwapsObserver()->GetRpcServer()->GetWalletDir();
    const QString lockCheck = QString::fromStdString(MoneroSwapWalletFiles::XmrBtcLockCheckName(*alice));
    EXPECT_EQ(WalletFiles(folder, kHappyId), 0);
    EXPECT_EQ(WalletFiles(folder, lockCheck), 0);
    // Left by a run whose removal failed, as every run before the removal took such ids did.
    MakeWalletFiles(folder, kHappyId);
    MakeWalletFiles(folder, lockCheck);
    MakeWalletFiles(folder, kUnfinishedId);
    taker_.reset();
    taker_ = Open(1);
    taker_->Start();
    EXPECT_TRUE(WaitForLasting(
        [&] { return WalletFiles(folder, kHappyId) == 0 && WalletFiles(folder, lockCheck) == 0; },
        std::chrono::seconds(60)));
    EXPECT_EQ(WalletFiles(folder, kUnfinishedId), 3);
}

INSTANTIATE_TEST_SUITE_P(Chains, XmrBtcSwap, ::testing::Values(ElectrumChain::Kind::Bitcoin, ElectrumChain::Kind::Orvelle),
                         [](const auto& info) { return info.param == ElectrumChain::Kind::Bitcoin ? "Btc" : "Orv"; });

// The restart runs with the long runs (VELKOR_LONG_TESTS=1): the kill test's run of every length
// kills the maker around his lock and starts him again, and its judge fails a second lock (the
// taker would sweep more than the trade's Monero).
class XmrBtcSwapRestart : public XmrBtcSwap {
protected:
    void SetUp() override {
        if (!LongTestsAsked()) {
            GTEST_SKIP() << "the maker's restart after his lock runs with VELKOR_LONG_TESTS=1";
        }
        XmrBtcSwap::SetUp();
    }
};

// Bob's wallet stops once his Monero lock is out and starts again from its store: the lock is
// found, not paid a second time, and the swap still ends in the exchange.
TEST_P(XmrBtcSwapRestart, MakerRestartedAfterHisLockPaysItOnceAndStillEndsInTheExchange) {
    OpenWallets(4);
    const Balances before = Read();
    const auto trade = MakeXmrBtcTrade("xmr-btc-restart", *maker_, *taker_, "1", kTradeSats);
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(WaitFor([&] { return InState(*maker_, "xmr-btc-restart", "xmr-fund-wait-confirm"); },
                        std::chrono::seconds(400)));
    maker_.reset();
    maker_ = Open(0);
    maker_->Start();
    ASSERT_TRUE(RunToEnd("xmr-btc-restart", std::chrono::seconds(900)));
    ExpectExchange("xmr-btc-restart", before);
}

INSTANTIATE_TEST_SUITE_P(Chains, XmrBtcSwapRestart,
                         ::testing::Values(ElectrumChain::Kind::Bitcoin, ElectrumChain::Kind::Orvelle),
                         [](const auto& info) { return info.param == ElectrumChain::Kind::Bitcoin ? "Btc" : "Orv"; });

// How the peers' messages travel does not depend on the BTC-like chain: these cases run on
// bitcoin only.
class XmrBtcSwapMessages : public XmrBtcSwap {};

// The same trade reached as the user reaches it: each wallet places its order in its order service
// over the real relay, the maker's sell of Monero for bitcoin and the taker's crossing buy match,
// and the agreed trade becomes the swap on both sides.
TEST_P(XmrBtcSwapMessages, CrossingOrdersOverTheRealRelayBecomeTheSwap) {
    std::string enr;
    const auto bootstrap = StartRelayBootstrap(enr);
    ASSERT_FALSE(enr.empty()) << "the relay node program did not start" << bootstrap->Report();
    std::unique_ptr<SwapOrderDesk> makerDesk;
    std::unique_ptr<SwapOrderDesk> takerDesk;
    OpenWallets(4, SwapRelay::Waku(SwapWalletId(0), enr), SwapRelay::Waku(SwapWalletId(1), enr), [&] {
        makerDesk = std::make_unique<SwapOrderDesk>(*maker_);
        takerDesk = std::make_unique<SwapOrderDesk>(*taker_);
    });
    if (HasFatalFailure()) {
        return;
    }
    const Balances before = Read();

    core::trades::TradePtr trade;
    ASSERT_NO_FATAL_FAILURE(CrossOrders(*makerDesk, *takerDesk, "XMR", "BTC", "1", "0.001", trade));

    ASSERT_TRUE(RunToEnd(trade->GetId(), std::chrono::seconds(900)));
    ExpectExchange(trade->GetId(), before);
}

// A fifth of the peer messages lost and a fifth delivered twice, each late by up to 200 ms: the
// resends carry the swap through all the same.
TEST_P(XmrBtcSwapMessages, LostAndDoubledMessagesStillEndInTheExchange) {
    network_.SetFaults({0.2, 0.2, 200});
    OpenWallets(4);
    const Balances before = Read();
    const auto trade = MakeXmrBtcTrade("xmr-btc-lossy", *maker_, *taker_, "1", kTradeSats);
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(RunToEnd("xmr-btc-lossy", std::chrono::seconds(900)));
    ExpectExchange("xmr-btc-lossy", before);
}

// Bob's word that Alice's secret is right is what Alice waits on before she looks for his redeem,
// and his swap ends seconds after he sends it, once his redeem confirms. Every copy of it is lost
// until Bob's swap has ended: it must still reach her, so that she sweeps the Monero now and not
// only after her first lock has passed.
TEST_P(XmrBtcSwapMessages, TheSecretsVerdictLostUntilBobHasEndedStillReachesAlice) {
    const std::string id = "xmr-btc-late-verdict";
    struct Hold {
        std::atomic<bool> on{true};
        std::atomic<int> dropped{0};
    };
    const auto hold = std::make_shared<Hold>();
    network_.SetFilter([hold](const std::string&, const std::string& to, std::string& payload) {
        if (!hold->on.load() || to != "taker-node" || SwapActionOf(payload) != "xmr-secret-verify") {
            return true;
        }
        ++hold->dropped;
        return false;
    });
    const Balances before = OpenAndStart(id);
    ASSERT_TRUE(WaitForLastingOrShow(
        id,
        [&] {
            const auto bob = maker_->StoredSwap(id);
            return bob && bob->IsSwapFinished();
        },
        std::chrono::seconds(400)));
    EXPECT_GT(hold->dropped.load(), 0);
    EXPECT_TRUE(InState(*taker_, id, "btc-secret-wait-verify"));
    hold->on = false;
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(240)));
    ExpectExchange(id, before);
}

// Alice's wallet stops after her lock, cancel and refund went out to Bob but before her move to the
// wait for his signatures was saved, as a kill leaves it: her record is set back to the sending
// step while her wallet is closed, after Bob signed what he got. Started again she sends the set
// Bob holds, not one built anew (other coins, which his signatures would not fit), takes his
// signatures, and the swap ends in the exchange.
TEST_P(XmrBtcSwapMessages, TakerStoppedRightAfterSendingHerTransactionsSendsTheSameSetAgain) {
    const std::string id = "xmr-btc-init-tx-again";
    const auto hold = std::make_shared<std::atomic<bool>>(true);
    network_.SetFilter([hold](const std::string&, const std::string& to, std::string& payload) {
        return !hold->load() || to != "taker-node" || SwapActionOf(payload) != "xmr-init-tx-send";
    });
    const Balances before = OpenAndStart(id);
    ASSERT_TRUE(WaitForLastingOrShow(
        id,
        [&] {
            return InState(*maker_, id, "xmr-init-tx-wait-approve") && InState(*taker_, id, "btc-init-tx-wait");
        },
        std::chrono::seconds(400)));
    const auto sent = taker_->StoredSwap(id);
    ASSERT_TRUE(sent);
    const nlohmann::json fund = sent->GetTransactionData("btc-fund-tx").value_or(nlohmann::json());
    ASSERT_TRUE(fund.is_string());
    taker_.reset();
    taker_ = Open(1);
    std::optional<CoinSwap> alice = taker_->StoredSwap(id);
    ASSERT_TRUE(alice);
    alice->SetStatesData("state-machine-history", "btc-init-tx-send");
    alice->SetCommonData("state-machine-current-state", "btc-init-tx-send");
    ASSERT_TRUE(taker_->GetWallet().GetDatabase()->AddOrUpdateCoinSwap(*alice));
    hold->store(false);
    taker_->Start();
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(900)));
    alice = taker_->StoredSwap(id);
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->GetTransactionData("btc-fund-tx").value_or(nlohmann::json()), fund);
    EXPECT_FALSE(Logged(*alice, "Invalid signature of the cancel transaction"));
    ExpectExchange(id, before);
}

INSTANTIATE_TEST_SUITE_P(Chains, XmrBtcSwapMessages, ::testing::Values(ElectrumChain::Kind::Bitcoin),
                         [](const auto&) { return "Btc"; });

// Fees that Alice names and Bob's spends pay, judged by Bob before anything is locked.
class XmrBtcSwapFees : public XmrBtcSwap {};

// A lying Alice names a punish fee that takes the whole output of the cancel: were she to vanish
// after both locks, Bob would have no punish to take her coins with while his Monero stayed
// locked. Bob refuses the swap before anything is locked and tells her why; both swaps end in
// error and not one unit of either coin moved in either wallet.
TEST_P(XmrBtcSwapFees, MakerRefusesAPunishFeeThatTakesTheWholeCancelOutputAndNothingMoves) {
    const std::string id = "xmr-btc-punish-fee";
    struct Lie {
        std::mutex mutex;
        std::string fee;
    };
    const auto lie = std::make_shared<Lie>();
    network_.SetFilter([lie](const std::string&, const std::string& to, std::string& payload) {
        if (to != "maker-node" || SwapActionOf(payload) != "btc-init-tx-send") {
            return true;
        }
        velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
        envelope.ParseFromString(payload);
        nlohmann::json data = nlohmann::json::parse(envelope.coin_swap_action().data());
        if (data.contains("btc-cancel-tx-amount") && data["btc-cancel-tx-amount"].is_string()) {
            data["punish-tx-fee"] = data["btc-cancel-tx-amount"];
            std::lock_guard lock(lie->mutex);
            lie->fee = data["btc-cancel-tx-amount"].get<std::string>();
        }
        envelope.mutable_coin_swap_action()->set_data(data.dump());
        payload = envelope.SerializeAsString();
        return true;
    });
    OpenWallets(4);
    if (HasFatalFailure()) {
        return;
    }
    const Balances before = Read();
    const auto trade = MakeXmrBtcTrade(id, *maker_, *taker_, "1", kTradeSats);
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    // Either both swaps end, or a side records a lock of its own, which must not happen.
    const auto locked = [&](XmrBtcSwapNode& node, const char* section) {
        const auto swap = node.StoredSwap(id);
        return swap && !ChainText(*swap, section, "fund-txid").empty();
    };
    ASSERT_TRUE(WaitForLastingOrShow(id, [&] { return EndedOrLocked(id); }, std::chrono::seconds(600)));
    PrintStoredSwap(*maker_, id);
    PrintStoredSwap(*taker_, id);
    std::string fee;
    {
        std::lock_guard lock(lie->mutex);
        fee = lie->fee;
    }
    ASSERT_FALSE(fee.empty());
    EXPECT_FALSE(locked(*maker_, "bob"));
    EXPECT_FALSE(locked(*taker_, "alice"));
    const auto bob = maker_->StoredSwap(id);
    const auto alice = taker_->StoredSwap(id);
    ASSERT_TRUE(bob && alice);
    EXPECT_TRUE(bob->IsErrorMode());
    EXPECT_TRUE(alice->IsErrorMode());
    EXPECT_FALSE(bob->GetTransactionData("btc-cancel-tx-sig-bob").has_value());
    // Both logs say which fee was refused and why.
    const std::string refusal = "The punish fee of " + fee + " is above its ceiling";
    const auto told = [&](const CoinSwap& swap) {
        const auto& logs = swap.GetSwapLogs();
        return std::any_of(logs.begin(), logs.end(),
                           [&](const auto& entry) { return entry.log.find(refusal) != std::string::npos; });
    };
    EXPECT_TRUE(told(*bob));
    EXPECT_TRUE(told(*alice));
    const Balances after = Read();
    EXPECT_EQ(after.taker_sats, before.taker_sats);
    EXPECT_EQ(after.maker_sats, before.maker_sats);
    EXPECT_EQ(after.taker_xmr, before.taker_xmr);
    EXPECT_EQ(after.maker_xmr, before.maker_xmr);
}

INSTANTIATE_TEST_SUITE_P(Chains, XmrBtcSwapFees, ::testing::Values(ElectrumChain::Kind::Bitcoin),
                         [](const auto&) { return "Btc"; });

// Peers that lie in what they sign or report, on both BTC-like chains.
class XmrBtcSwapLyingPeer : public XmrBtcSwap {
protected:
    // Swap `id` of the two wallets ended before either side locked anything: both records in
    // error, neither with a lock of its own, and the refuser's log saying why.
    void ExpectRefusedBeforeAnyLock(const std::string& id, XmrBtcSwapNode& refuser, const std::string& refusal) {
        const auto alice = taker_->StoredSwap(id);
        const auto bob = maker_->StoredSwap(id);
        const auto refused = refuser.StoredSwap(id);
        ASSERT_TRUE(alice && bob && refused);
        EXPECT_TRUE(ChainText(*alice, "alice", "fund-txid").empty());
        EXPECT_TRUE(ChainText(*bob, "bob", "fund-txid").empty());
        EXPECT_TRUE(alice->IsErrorMode());
        EXPECT_TRUE(bob->IsErrorMode());
        EXPECT_TRUE(Logged(*refused, refusal));
        if (::testing::Test::HasFailure()) {
            PrintStoredSwap(*maker_, id);
            PrintStoredSwap(*taker_, id);
        }
    }
};

// A lying peer's signature of the cancel carries ALL|ANYONECANPAY (0x81; 0xc1 on the Orvelle
// chain) where the coin's ALL byte belongs. It is a valid signature of the whole cancel, but the
// node hashes the cancel by the byte it carries: the cancel holding it would never go out, and
// once the coins were locked the receiver could never take its own back from a peer who stops
// (Alice her coins; Bob his Monero, and his punish with them). Bob's signature to Alice, then, in
// another swap of the same wallets, Alice's to Bob: each is refused before anything is locked, and
// no coin of either wallet moves.
TEST_P(XmrBtcSwapLyingPeer, ACancelSignatureWithAnotherSighashByteIsRefusedEitherWayBeforeAnythingIsLocked) {
    struct Case {
        std::string id;
        std::string action;
        std::string key;
    };
    const std::vector<Case> cases = {{"xmr-btc-sighash-bob", "xmr-init-tx-send", "btc-cancel-tx-sig-bob"},
                                     {"xmr-btc-sighash-alice", "btc-init-tx-send", "btc-cancel-tx-sig-alice"}};
    network_.SetFilter([cases](const std::string&, const std::string&, std::string& payload) {
        EditActionData(payload, [&](const std::string& swapId, const std::string& action, nlohmann::json& data) {
            for (const Case& lie : cases) {
                if (swapId != lie.id || action != lie.action || !data.contains(lie.key) || !data[lie.key].is_string()) {
                    continue;
                }
                // The signature's last byte is its hash byte; ANYONECANPAY is its top bit.
                std::string signature = data[lie.key].get<std::string>();
                static const char digits[] = "0123456789abcdef";
                const unsigned byte = (std::stoul(signature.substr(signature.size() - 2), nullptr, 16) | 0x80) & 0xff;
                signature.replace(signature.size() - 2, 2, {digits[byte >> 4], digits[byte & 0x0f]});
                data[lie.key] = signature;
                return true;
            }
            return false;
        });
        return true;
    });
    // Both sides read one fee rate. Alice names the fees by her estimate and Bob holds them to his
    // own before he signs or checks a signature: had his estimate come out higher than hers (the
    // node answers from what it has seen mined, and a node too busy to answer sends a side to the
    // relay fee), he would refuse the fees first, rightly, and the signature would never be judged.
    if (GetParam() == ElectrumChain::Kind::Bitcoin) {
        chain_->SetFeeRate(0.0001);
    }
    OpenWallets(4);
    if (HasFatalFailure()) {
        return;
    }
    const Balances before = Read();
    for (const Case& lie : cases) {
        SCOPED_TRACE(lie.key);
        const auto trade = MakeXmrBtcTrade(lie.id, *maker_, *taker_, "1", kTradeSats);
        maker_->GetProcessor().StartNewSwap(trade);
        taker_->GetProcessor().StartNewSwap(trade);
        // Ends as soon as either side locks: on a swap that took the signature, that is the fault.
        ASSERT_TRUE(WaitForLastingOrShow(lie.id, [&] { return EndedOrLocked(lie.id); },
                                         std::chrono::seconds(400)));
        ASSERT_NO_FATAL_FAILURE(ExpectRefusedBeforeAnyLock(lie.id, lie.key == "btc-cancel-tx-sig-bob" ? *taker_ : *maker_,
                                                           "Invalid signature of the cancel transaction"));
    }
    const Balances after = Read();
    EXPECT_EQ(after.taker_sats, before.taker_sats);
    EXPECT_EQ(after.maker_sats, before.maker_sats);
    EXPECT_EQ(after.taker_xmr, before.taker_xmr);
    EXPECT_EQ(after.maker_xmr, before.maker_xmr);
}

INSTANTIATE_TEST_SUITE_P(Chains, XmrBtcSwapLyingPeer,
                         ::testing::Values(ElectrumChain::Kind::Bitcoin, ElectrumChain::Kind::Orvelle),
                         [](const auto& info) { return info.param == ElectrumChain::Kind::Bitcoin ? "Btc" : "Orv"; });

// The cases whose relative locks must pass run on the Orvelle chain, whose clock the test moves.
class XmrOrvSwapWaysBack : public XmrBtcSwap {
protected:
    // Starts the trade of one XMR for 0.001 ORV with locks of `lockUnits` units.
    void StartTrade(const std::string& id, uint32_t lockUnits = 1) {
        OpenWallets(lockUnits);
        taker_sats_ = taker_->BtcBalance();
        maker_sats_ = maker_->BtcBalance();
        maker_xmr_ = maker_->XmrBalance();
        const auto trade = MakeXmrBtcTrade(id, *maker_, *taker_, "1", kTradeSats);
        maker_->GetProcessor().StartNewSwap(trade);
        taker_->GetProcessor().StartNewSwap(trade);
    }
    // Both locks are on their chains, Bob's Monero just sent; Alice's wallet then stops before she
    // checks his lock or hands over her secret.
    void StopTakerOnceBothLocked(const std::string& id) {
        ASSERT_TRUE(WaitForOrShow(
            id, [&] { return InAnyState(*maker_, id, {"xmr-fund-wait-confirm", "xmr-fund-wait-verify"}); },
            std::chrono::seconds(400)));
        taker_.reset();
    }
    // Bob's cancel is confirmed once his first lock passed.
    void PassFirstLockUntilBobCancelled(const std::string& id) {
        AdvanceTime(700);
        ASSERT_TRUE(WaitForOrShow(
            id, [&] { return InAnyState(*maker_, id, {"xmr-refund-wait", "xmr-refund-scan"}); },
            std::chrono::seconds(300)));
    }

    // Bob's notice of his lock is held back until the test has paid `amount` from his wallet to
    // the shared address (or, when not `toShared`, to his own), and then names that payment instead
    // of his lock, which stays at the shared address. Alice must refuse it, hand over no secret,
    // cancel once her first lock passed and refund; Bob sweeps his real lock back with the share
    // her refund shows him. Both lose only fees.
    void RunLyingLockNotice(const std::string& id, bool toShared, uint64_t amount) {
        struct Lie {
            std::mutex mutex;
            std::string txid;
            std::string address;
        };
        const auto lie = std::make_shared<Lie>();
        network_.SetFilter([lie](const std::string&, const std::string&, std::string& payload) {
            if (SwapActionOf(payload) != "xmr-fund-send") {
                return true;
            }
            std::lock_guard lock(lie->mutex);
            if (lie->txid.empty()) {
                return false;
            }
            EditActionData(payload, [&](const std::string&, const std::string&, nlohmann::json& data) {
                data["fund-txid"] = lie->txid;
                data["fund-address"] = lie->address;
                return true;
            });
            return true;
        });
        StartTrade(id);
        std::string shared;
        ASSERT_TRUE(WaitForLasting(
            [&] {
                const auto bob = maker_->StoredSwap(id);
                shared = bob ? ChainText(*bob, "bob", "fund-address") : std::string();
                return bob && bob->GetBlockchainState().data.contains("bob") &&
                       bob->GetBlockchainState().data["bob"].contains("fund-tx-confirmations");
            },
            std::chrono::seconds(400)));
        const std::string destination = toShared ? shared : maker_->XmrAddress();
        auto params = std::make_shared<core::transaction::XmrBuildParams>("send");
        params->amount = amount;
        params->address = destination;
        // Bob's lock leaves his change locked for ten blocks: the payment is built once an output
        // of his is spendable again.
        std::shared_ptr<core::transaction::IBuildResult> built;
        const core::transaction::XmrBuildResult* xmr = nullptr;
        ASSERT_TRUE(WaitForLasting(
            [&] {
                built = Await(maker_->Xmr().BuildTransaction(params), 120000);
                xmr = dynamic_cast<const core::transaction::XmrBuildResult*>(built.get());
                return xmr && !xmr->HasError() && xmr->GetTransferResponse();
            },
            std::chrono::seconds(120)));
        const std::string paid = Await(maker_->Xmr().RelayTransaction(xmr->GetTransferResponse()->tx_metadata), 120000);
        ASSERT_EQ(paid.size(), 64u);
        {
            std::lock_guard lock(lie->mutex);
            lie->txid = paid;
            lie->address = destination;
        }
        // Alice takes the notice and judges the payment it names at least once.
        ASSERT_TRUE(WaitForLasting(
            [&] {
                const auto alice = taker_->StoredSwap(id);
                return alice &&
                       (TalkText(*alice, "bob", "claimed-fund-txid") == paid ||
                        ChainText(*alice, "bob", "fund-txid") == paid) &&
                       (alice->GetCommonData("monero-lock-refused").value_or(false) == true ||
                        (!toShared && alice->GetCommonData("timestamp::alice::fund-verify").has_value()));
            },
            std::chrono::seconds(300)));
        if (!toShared) {
            WaitFor([] { return false; }, std::chrono::seconds(30));
        }
        AdvanceTime(700);
        ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(900)));
        const auto bob = maker_->StoredSwap(id);
        ASSERT_TRUE(bob);
        const nlohmann::json& told = bob->GetCommunication().data;
        EXPECT_FALSE(told.contains("alice") && told["alice"].contains("secret-plain"));
        // What Bob named stays his claim in Alice's record: her chain record holds no lock of his,
        // as her check never found one.
        const auto alice = taker_->StoredSwap(id);
        ASSERT_TRUE(alice);
        EXPECT_EQ(TalkText(*alice, "bob", "claimed-fund-txid"), paid);
        for (const char* key : {"fund-txid", "fund-address", "fund-node-block-height"}) {
            EXPECT_FALSE(alice->GetBlockchainState().data.contains("bob") &&
                         alice->GetBlockchainState().data["bob"].contains(key))
                << key;
        }
        ExpectBothTookTheirCoinsBack(id);
    }

    // `node` is the wallet of `phrase` opened again, not started, with swap `id` in error mode: its
    // record set so while the wallet was closed.
    void OpenInErrorMode(std::unique_ptr<XmrBtcSwapNode>& node, int phrase, const std::string& id) {
        node = Open(phrase);
        std::optional<CoinSwap> stored = node->StoredSwap(id);
        ASSERT_TRUE(stored);
        stored->SetErrorMode(true);
        stored->SetStatesData("state-machine-history", core::statemachine::swaps::coinswap::states::kProcessErrorState);
        ASSERT_TRUE(node->GetWallet().GetDatabase()->AddOrUpdateCoinSwap(*stored));
    }

    // Both took their coins back: Alice refunded and lost only fees, Bob swept his Monero back
    // less fees and neither redeemed nor punished.
    void ExpectBothTookTheirCoinsBack(const std::string& id) {
        const auto bob = maker_->StoredSwap(id);
        const auto alice = taker_->StoredSwap(id);
        ASSERT_TRUE(bob && alice);
        EXPECT_FALSE(ChainText(*alice, "alice", "refund-txid").empty());
        EXPECT_TRUE(ChainText(*alice, "alice", "redeem-txid").empty());
        EXPECT_FALSE(ChainText(*bob, "bob", "refund-txid").empty());
        EXPECT_TRUE(ChainText(*bob, "bob", "redeem-txid").empty());
        EXPECT_TRUE(ChainText(*bob, "bob", "punish-txid").empty());
        const int64_t lost = taker_sats_ - taker_->BtcBalance();
        EXPECT_GT(lost, 0);
        EXPECT_LT(lost, 10'000);
        EXPECT_EQ(maker_->BtcBalance(), maker_sats_);
        ASSERT_TRUE(
            WaitForLasting([&] { return maker_->XmrBalance() + kPiconero / 100 > maker_xmr_; },
                           std::chrono::seconds(120)));
        EXPECT_LE(maker_->XmrBalance(), maker_xmr_);
    }

    // ExpectBothTookTheirCoinsBack, to the unit: Alice's wallet, whose one payment of kStartSats
    // her lock spent, holds what her lock's change and her refund paid her, so she lost the lock's
    // fee and the agreed cancel and refund fees; Bob's BTC-like balance did not move; and Bob has
    // his Monero back less exactly the fees of his lock and of his sweep as the daemon shows them.
    void ExpectBothTookTheirCoinsBackToTheUnit(const std::string& id) {
        ExpectBothTookTheirCoinsBack(id);
        const auto bob = maker_->StoredSwap(id);
        const auto alice = taker_->StoredSwap(id);
        ASSERT_TRUE(bob && alice);
        ASSERT_EQ(taker_sats_, kStartSats);
        const auto signedFund = alice->GetTransactionData("btc-fund-signed-tx");
        ASSERT_TRUE(signedFund && signedFund->is_string());
        const auto fund = core::bitcoin::chain::Transaction::FromHex(signedFund->get<std::string>());
        ASSERT_TRUE(fund);
        int64_t paidOut = 0;
        for (const auto& output : fund->outputs) {
            paidOut += int64_t(output.value);
        }
        const auto fee = [&](const char* key) {
            const auto text = alice->GetTransactionData(key);
            return text && text->is_string() ? std::stoll(text->get<std::string>()) : -1;
        };
        ASSERT_GT(fee("cancel-tx-fee"), 0);
        ASSERT_GT(fee("refund-tx-fee"), 0);
        const int64_t aliceHas = paidOut - fee("cancel-tx-fee") - fee("refund-tx-fee");
        WaitForLasting([&] { return taker_->BtcBalance() == aliceHas; }, std::chrono::seconds(60));
        EXPECT_EQ(taker_->BtcBalance(), aliceHas);

        std::vector<std::string> moneroTxids = {ChainText(*bob, "bob", "fund-txid")};
        const nlohmann::json& chain = bob->GetBlockchainState().data;
        const nlohmann::json sweeps = chain["bob"].value("refund-txids", nlohmann::json());
        if (sweeps.is_array() && !sweeps.empty()) {
            for (const auto& txid : sweeps) {
                moneroTxids.push_back(txid.get<std::string>());
            }
        } else {
            moneroTxids.push_back(ChainText(*bob, "bob", "refund-txid"));
        }
        const uint64_t fees = monero_->Fees(moneroTxids);
        ASSERT_GT(fees, 0u);
        WaitForLasting([&] { return maker_->XmrBalance() + fees == maker_xmr_; }, std::chrono::seconds(120));
        EXPECT_EQ(maker_->XmrBalance() + fees, maker_xmr_);
    }

    int64_t taker_sats_ = 0;
    int64_t maker_sats_ = 0;
    uint64_t maker_xmr_ = 0;
};

// Bob never locks his Monero: Alice's answer to his signatures never reaches him, so it stays
// unacknowledged, and his wallet stops for good before her lock is confirmed. Once her first lock
// passes Alice cancels and takes her coins back less the fees, and her swap ends without waiting
// for an acknowledgement that will never come.
TEST_P(XmrOrvSwapWaysBack, TakerWhoseMoneroNeverComesCancelsAndRefunds) {
    network_.SetFilter([](const std::string&, const std::string&, std::string& payload) {
        return SwapActionOf(payload) != "btc-init-tx-verify";
    });
    StartTrade("xmr-orv-no-lock");
    ASSERT_TRUE(WaitFor([&] { return InState(*taker_, "xmr-orv-no-lock", "btc-fund-wait-confirm"); },
                        std::chrono::seconds(400)));
    maker_.reset();
    ASSERT_TRUE(WaitFor([&] { return InState(*taker_, "xmr-orv-no-lock", "btc-fund-wait-verify"); },
                        std::chrono::seconds(300)));
    AdvanceTime(700);
    const bool finished = WaitForLasting([&] { return Finished(*taker_, "xmr-orv-no-lock"); },
                                         std::chrono::seconds(400));
    PrintStoredSwap(*taker_, "xmr-orv-no-lock");
    ASSERT_TRUE(finished);
    const auto alice = taker_->StoredSwap("xmr-orv-no-lock");
    EXPECT_FALSE(ChainText(*alice, "alice", "refund-txid").empty());
    const int64_t lost = taker_sats_ - taker_->BtcBalance();
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, 10'000);
}

// Alice's wallet stops once both coins are locked and comes back only after Bob cancelled: she
// refunds, which shows Bob her share, and he sweeps his Monero back.
TEST_P(XmrOrvSwapWaysBack, TakerWhoComesBackAfterTheCancelRefundsAndTheMakerSweepsHisMoneroBack) {
    StartTrade("xmr-orv-refund");
    StopTakerOnceBothLocked("xmr-orv-refund");
    PassFirstLockUntilBobCancelled("xmr-orv-refund");
    taker_ = Open(1);
    taker_->Start();
    ASSERT_TRUE(RunToEnd("xmr-orv-refund", std::chrono::seconds(900)));
    ExpectBothTookTheirCoinsBack("xmr-orv-refund");
}

// Alice's wallet stops once both coins are locked and never comes back: Bob cancels after the
// first lock and, once the second passed without her refund, punishes and takes her coins.
TEST_P(XmrOrvSwapWaysBack, MakerWhoseTakerVanishesAfterTheLocksPunishes) {
    StartTrade("xmr-orv-punish");
    StopTakerOnceBothLocked("xmr-orv-punish");
    PassFirstLockUntilBobCancelled("xmr-orv-punish");
    AdvanceTime(700);
    ASSERT_TRUE(
        WaitForLastingOrShow("xmr-orv-punish", [&] { return Finished(*maker_, "xmr-orv-punish"); },
                             std::chrono::seconds(400)));
    const auto bob = maker_->StoredSwap("xmr-orv-punish");
    EXPECT_FALSE(bob->IsErrorMode());
    EXPECT_FALSE(ChainText(*bob, "bob", "punish-txid").empty());
    const int64_t got = maker_->BtcBalance() - maker_sats_;
    EXPECT_LE(got, kTradeSats);
    EXPECT_GT(got, kTradeSats - 10'000);
}

// Bob cancelled and his wallet stops; Alice comes back meanwhile and refunds, and both locks have
// passed when Bob's wallet opens again with his swap in error mode (his record set so while it
// was closed). Her refund spent the cancel output, so no punish can go out: the error mode takes
// her share from her refund and Bob sweeps his Monero back.
TEST_P(XmrOrvSwapWaysBack, MakerInErrorModeAfterBothLocksSweepsHisMoneroBackFromTheTakersRefund) {
    const std::string id = "xmr-orv-error-refund";
    StartTrade(id);
    StopTakerOnceBothLocked(id);
    PassFirstLockUntilBobCancelled(id);
    maker_.reset();
    taker_ = Open(1);
    taker_->Start();
    ASSERT_TRUE(WaitForLastingOrShow(
        id,
        [&] {
            const auto alice = taker_->StoredSwap(id);
            return alice && alice->GetBlockchainState().data.contains("alice") &&
                   alice->GetBlockchainState().data["alice"].contains("refund-tx-confirmations");
        },
        std::chrono::seconds(400)));
    AdvanceTime(700);
    ASSERT_NO_FATAL_FAILURE(OpenInErrorMode(maker_, 0, id));
    maker_->Start();

    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(600)));
    const auto bob = maker_->StoredSwap(id);
    ASSERT_TRUE(bob);
    EXPECT_TRUE(bob->IsErrorMode());
    ExpectBothTookTheirCoinsBack(id);
}

// Bob's redeem is refused by the node until Alice's first lock has passed, and Alice, who handed
// over her secret, is away. Bob must not hold to the refused redeem, sent again for ever, while
// only the cancel can give him anything back: he turns to the cancel, which goes out once the node
// takes transactions again, Alice comes back and refunds, and Bob sweeps his Monero back.
TEST_P(XmrOrvSwapWaysBack, MakerWhoseRedeemTheNodeRefusesCancelsAfterTheFirstLockAndSweepsHisMoneroBack) {
    const std::string id = "xmr-orv-redeem-refused";
    // Locks of two units: Bob's redeem, due before the last quarter of the first lock, comes well
    // inside the rest.
    StartTrade(id, 2);
    // Once Bob's Monero lock is out, no BTC-like transaction is due before his redeem: from here
    // the node refuses every one.
    ASSERT_TRUE(WaitForOrShow(
        id,
        [&] {
            return InAnyState(*maker_, id,
                              {"xmr-fund-wait-confirm", "xmr-fund-wait-verify", "xmr-secret-wait"});
        },
        std::chrono::seconds(400)));
    chain_->SetFaults(true, false);
    // Bob's redeem is recorded and refused; Alice, who took his word that her secret is right,
    // watches her lock for it, and then her wallet stops.
    ASSERT_TRUE(WaitForOrShow(
        id,
        [&] {
            const auto bob = maker_->StoredSwap(id);
            return bob && SavedState(*bob) == "xmr-redeem-send" && !ChainText(*bob, "bob", "redeem-txid").empty() &&
                   InAnyState(*taker_, id, {"btc-redeem-scan", "btc-redeem-wait"});
        },
        std::chrono::seconds(400)));
    taker_.reset();
    AdvanceTime(1100);
    const bool cancelling = WaitForOrShow(id, [&] { return InState(*maker_, id, "xmr-cancel-send"); },
                                          std::chrono::seconds(180));
    chain_->SetFaults(false, false);
    ASSERT_TRUE(cancelling);
    ASSERT_TRUE(WaitForOrShow(
        id, [&] { return InAnyState(*maker_, id, {"xmr-refund-wait", "xmr-refund-scan"}); },
        std::chrono::seconds(300)));
    taker_ = Open(1);
    taker_->Start();
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(900)));
    ExpectBothTookTheirCoinsBackToTheUnit(id);
}

// Alice's wallet is away from both locks until after Bob cancelled, and Bob's wallet stops before
// her second lock passes; she comes back in error mode after it. The cancel output is still hers
// to refund while Bob has not punished: her error mode refunds (it used to give up at the second
// lock, leaving her coins to Bob's punish), and Bob, back, sweeps his Monero with her share.
TEST_P(XmrOrvSwapWaysBack, TakerInErrorModeAfterTheSecondLockStillRefundsAndTheMakerSweepsHisMoneroBack) {
    const std::string id = "xmr-orv-error-late-refund";
    StartTrade(id);
    StopTakerOnceBothLocked(id);
    PassFirstLockUntilBobCancelled(id);
    maker_.reset();
    AdvanceTime(700);
    ASSERT_NO_FATAL_FAILURE(OpenInErrorMode(taker_, 1, id));
    taker_->Start();
    ASSERT_TRUE(WaitForLastingOrShow(id, [&] { return Finished(*taker_, id); }, std::chrono::seconds(600)));
    const auto alice = taker_->StoredSwap(id);
    ASSERT_TRUE(alice);
    EXPECT_TRUE(alice->IsErrorMode());
    ASSERT_FALSE(ChainText(*alice, "alice", "refund-txid").empty());

    maker_ = Open(0);
    maker_->Start();
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(600)));
    ExpectBothTookTheirCoinsBackToTheUnit(id);
}

// A lying Bob's notice names a payment of half the agreed Monero to the shared address as his lock.
TEST_P(XmrOrvSwapWaysBack, TakerRefusesANoticeNamingTooLittleMoneroAndRefunds) {
    RunLyingLockNotice("xmr-orv-lie-amount", true, kPiconero / 2);
}

// A lying Bob's notice names a payment of the agreed Monero to an address of his own as his lock.
TEST_P(XmrOrvSwapWaysBack, TakerRefusesANoticeNamingAPaymentElsewhereAndRefunds) {
    RunLyingLockNotice("xmr-orv-lie-address", false, kPiconero);
}

// A lying Alice's notice of her lock names another transaction that pays the lock script the
// agreed amount (a third party's here), deep enough on the chain. Bob's redeem and cancel spend
// output 0 of the lock the two exchanged: had he taken that other one for hers, he would lock his
// Monero where no spend of his could ever reach her coins. He refuses it and locks nothing, and
// his coins stay exactly as they were; her failed swap cancels her lock once her first lock time
// passed and refunds it, so she loses only fees.
TEST_P(XmrOrvSwapWaysBack, MakerRefusesALockReportedAsAnotherTransactionPayingTheLockScriptAndLocksNothing) {
    const std::string id = "xmr-orv-other-lock";
    struct Lie {
        std::mutex mutex;
        std::string txid;
        int vout = 0;
    };
    const auto lie = std::make_shared<Lie>();
    network_.SetFilter([lie](const std::string&, const std::string&, std::string& payload) {
        if (SwapActionOf(payload) != "btc-fund-send") {
            return true;
        }
        // Her notice of the lock is held back until the other transaction is paid.
        std::lock_guard lock(lie->mutex);
        bool held = false;
        EditActionData(payload, [&](const std::string&, const std::string&, nlohmann::json& data) {
            if (!data.contains("fund-txid")) {
                return false;
            }
            held = lie->txid.empty();
            data["fund-txid"] = lie->txid;
            data["fund-vout"] = lie->vout;
            return !held;
        });
        return !held;
    });
    StartTrade(id);
    const uint64_t taker_xmr = taker_->XmrBalance();
    std::string lockAddress;
    ASSERT_TRUE(WaitForLastingOrShow(
        id,
        [&] {
            const auto alice = taker_->StoredSwap(id);
            const auto address = alice ? alice->GetTransactionData("btc-fund-tx-address") : std::nullopt;
            lockAddress = address && address->is_string() ? address->get<std::string>() : std::string();
            return !lockAddress.empty();
        },
        std::chrono::seconds(400)));
    const auto program = core::bitcoin::chain::DecodeSegwitAddress(taker_->Btc().GetNetworkBech32Hrp(), lockAddress);
    ASSERT_TRUE(program) << lockAddress;
    const auto script = core::bitcoin::chain::Script::PayToWitness(program->version, program->program).GetBytes();
    const ElectrumChain::Payment other =
        chain_->FundScript(QByteArray(reinterpret_cast<const char*>(script.data()), qsizetype(script.size())), kTradeSats);
    {
        std::lock_guard lock(lie->mutex);
        lie->txid = other.txid.toStdString();
        lie->vout = other.vout;
    }
    // Ends as soon as Bob locks: on a wallet that took the other transaction, that is the fault.
    ASSERT_TRUE(WaitForLastingOrShow(
        id,
        [&] {
            const auto bob = maker_->StoredSwap(id);
            return bob && (bob->IsStateMachineFinished() || !ChainText(*bob, "bob", "fund-txid").empty());
        },
        std::chrono::seconds(400)));
    {
        const auto bob = maker_->StoredSwap(id);
        ASSERT_TRUE(ChainText(*bob, "bob", "fund-txid").empty());
        EXPECT_TRUE(bob->IsErrorMode());
        EXPECT_TRUE(Logged(*bob, "fund transaction not verified"));
    }
    AdvanceTime(700);
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(900)));
    const auto alice = taker_->StoredSwap(id);
    ASSERT_TRUE(alice);
    EXPECT_FALSE(ChainText(*alice, "alice", "refund-txid").empty());
    EXPECT_TRUE(ChainText(*alice, "alice", "redeem-txid").empty());
    EXPECT_EQ(maker_->XmrBalance(), maker_xmr_);
    EXPECT_EQ(maker_->BtcBalance(), maker_sats_);
    EXPECT_EQ(taker_->XmrBalance(), taker_xmr);
    const int64_t lost = taker_sats_ - taker_->BtcBalance();
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, 10'000);
}

INSTANTIATE_TEST_SUITE_P(Chains, XmrOrvSwapWaysBack, ::testing::Values(ElectrumChain::Kind::Orvelle),
                         [](const auto&) { return "Orv"; });

}  // namespace
}  // namespace velkor::test
