// Whole swaps of BTC against ORV between two wallets, each with its real accounts on the local
// chains (btcd in regtest and the Orvelle test chain, both behind our Electrum front), joined by
// the relay stand-in. Lock times are seconds through the wallets' settings; blocks are mined
// every second.

#include "BtcOrvSwapFixture.h"

#include "core/accounts/BitcoinAccount.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/p2p/waku/RelayNetwork.h"
#include "support/SwapTestNode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace velkor::test {
namespace {

using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;

bool HasSectionKey(const CoinSwap& swap, const std::string& section, const std::string& key) {
    const auto& data = swap.GetBlockchainState().data;
    return data.is_object() && data.contains(section) && data[section].is_object() && data[section].contains(key);
}



class BtcOrvSwap : public BtcOrvSwapFixture {
protected:
    void ExpectExchange(const std::string& id);

    bool RunToEnd(const std::string& id, std::chrono::seconds limit) {
        const bool finished = WaitForLastingCondition(
            [&] {
                // Both machines end too: no finished side waits for a message the other no
                // longer takes. The taker's record is read only once the maker's machine has ended.
                const auto a = maker_->StoredSwap(id);
                if (!a || !a->IsStateMachineFinished()) {
                    return false;
                }
                const auto b = taker_->StoredSwap(id);
                return b && b->IsStateMachineFinished();
            },
            limit);
        Print(*maker_, id);
        Print(*taker_, id);
        return finished;
    }
};

// The contract output of a funding: the one that pays exactly the traded amount.
SwapChains::Output ContractOutput(const SwapChains::Tx& fund, int64_t amount) {
    for (const auto& output : fund.outputs) {
        if (output.value == amount) {
            return output;
        }
    }
    return {};
}

// Runs the trade between the open wallets to its end and checks that it ended in the exchange.
void BtcOrvSwap::ExpectExchange(const std::string& id) {
    StartTrade(id);
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(240)));

    const CoinSwap bob = *maker_->StoredSwap(id);
    const CoinSwap alice = *taker_->StoredSwap(id);
    EXPECT_FALSE(bob.IsErrorMode());
    EXPECT_FALSE(alice.IsErrorMode());
    EXPECT_TRUE(HasSwapLog(bob, "Start swap"));
    EXPECT_TRUE(HasSwapLog(alice, "Start swap"));

    // Each chain holds the funding of its contract and the other side's redeem of it, nothing more.
    struct Leg {
        CoinType coin;
        const CoinSwap& funder;
        const std::string funderSection;
        const CoinSwap& redeemer;
        const std::string redeemerSection;
        int64_t amount;
    };
    for (const Leg& leg : {Leg{CoinType::Orvelle, alice, "alice", bob, "bob", kOrvAmount},
                           Leg{CoinType::Bitcoin, bob, "bob", alice, "alice", kBtcAmount}}) {
        SCOPED_TRACE(leg.funderSection + " funds");
        const std::string fundTxid = ChainValue(leg.funder, leg.funderSection, "fund-txid");
        const std::string redeemTxid = ChainValue(leg.redeemer, leg.redeemerSection, "redeem-txid");
        ASSERT_FALSE(fundTxid.empty());
        ASSERT_FALSE(redeemTxid.empty());
        const auto fund = chains_->Transaction(leg.coin, fundTxid);
        const auto redeem = chains_->Transaction(leg.coin, redeemTxid);
        EXPECT_TRUE(fund.confirmed);
        EXPECT_TRUE(redeem.confirmed);
        const auto contract = ContractOutput(fund, leg.amount);
        ASSERT_FALSE(contract.script.empty());
        EXPECT_EQ(chains_->ScriptHistory(leg.coin, contract.script), (std::vector<std::string>{fundTxid, redeemTxid}));
        ASSERT_EQ(redeem.inputs.size(), 1u);
        EXPECT_EQ(redeem.inputs[0].first, fundTxid);
        ASSERT_EQ(redeem.outputs.size(), 1u);
        // The redeemer gets the amount less a small fee.
        EXPECT_LT(redeem.outputs[0].value, leg.amount);
        EXPECT_GT(redeem.outputs[0].value, leg.amount - 10'000);
    }

    // Balances moved by the traded amounts and the fees the chains show.
    const auto redeemValue = [&](CoinType coin, const CoinSwap& swap, const std::string& section) {
        return chains_->Transaction(coin, ChainValue(swap, section, "redeem-txid")).outputs[0].value;
    };
    const int64_t bobGets = redeemValue(CoinType::Orvelle, bob, "bob");
    const int64_t aliceGets = redeemValue(CoinType::Bitcoin, alice, "alice");
    EXPECT_TRUE(WaitForCondition([&] { return maker_->Balance(CoinType::Orvelle) == bobGets; }, std::chrono::seconds(60)));
    EXPECT_TRUE(WaitForCondition([&] { return taker_->Balance(CoinType::Bitcoin) == aliceGets; }, std::chrono::seconds(60)));
    const int64_t bobBtc = maker_->Balance(CoinType::Bitcoin);
    const int64_t aliceOrv = taker_->Balance(CoinType::Orvelle);
    EXPECT_LT(bobBtc, kStartBtc - kBtcAmount);
    EXPECT_GT(bobBtc, kStartBtc - kBtcAmount - 10'000);
    EXPECT_LT(aliceOrv, kStartOrv - kOrvAmount);
    EXPECT_GT(aliceOrv, kStartOrv - kOrvAmount - 10'000);
}

TEST_F(BtcOrvSwap, TwoWalletsTradeBtcForOrvAndBothSwapsFinishWithTheCoinsMoved) {
    OpenWallets(kSettings, 0);
    ExpectExchange("btc-orv-happy");
}

TEST_F(BtcOrvSwap, TwoWalletsTradeOverTheRealRelay) {
    std::string enr;
    const auto bootstrap = StartRelayBootstrap(enr);
    ASSERT_FALSE(enr.empty()) << "the relay node program did not start" << bootstrap->Report();
    OpenWallets(SwapRelay::Waku(SwapWalletId(0), enr), SwapRelay::Waku(SwapWalletId(1), enr), kSettings, 0);
    ExpectExchange("btc-orv-relay");
}

TEST_F(BtcOrvSwap, ASwapWhoseMessagesAreOftenLostOrDoubledStillEndsInTheExchange) {
    network_.SetFaults({0.2, 0.2, 20});
    OpenWallets(kSettings, 0);
    ExpectExchange("btc-orv-faults");
}

// The cases that end in refunds wait out Alice's whole lock, so they run on shorter locks:
// Alice's 110 s, Bob's 25 s; Bob still funds while 60 s of Alice's lock remain (by then his own
// lock leaves hers 25 s), and Alice would redeem while 12 s of his remain.
const nlohmann::json kRefundSettings = ShortSwapSettings(110, 25, 60, 12);

// Checks that a side's funding went back to it: its contract output holds the funding and the
// side's own refund, nothing more.
void ExpectRefunded(SwapChains& chains, CoinType coin, const CoinSwap& swap, const std::string& section,
                    int64_t amount) {
    SCOPED_TRACE(section + " refunds");
    const std::string fundTxid = ChainValue(swap, section, "fund-txid");
    const std::string refundTxid = ChainValue(swap, section, "refund-txid");
    ASSERT_FALSE(fundTxid.empty());
    ASSERT_FALSE(refundTxid.empty());
    const auto refund = chains.Transaction(coin, refundTxid);
    EXPECT_TRUE(refund.confirmed);
    const auto contract = ContractOutput(chains.Transaction(coin, fundTxid), amount);
    ASSERT_FALSE(contract.script.empty());
    EXPECT_EQ(chains.ScriptHistory(coin, contract.script), (std::vector<std::string>{fundTxid, refundTxid}));
    ASSERT_EQ(refund.outputs.size(), 1u);
    EXPECT_LT(refund.outputs[0].value, amount);
    EXPECT_GT(refund.outputs[0].value, amount - 10'000);
}

TEST_F(BtcOrvSwap, WhenBobNeverFundsAliceTakesHerCoinsBackAfterHerLock) {
    // Bob never hears of Alice's funding, so he never locks his coins.
    network_.SetFilter([](const std::string& from, const std::string&, const std::string& payload) {
        return !(from == "taker-node" && payload.find("xxx-fund-send") != std::string::npos);
    });
    OpenWallets(kRefundSettings, 0);
    chains_->StartMining(1000);
    const auto trade = MakeBtcOrvTrade("btc-orv-no-bob", *maker_, *taker_, kBtcAmount, kOrvAmount);
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(RunToEnd("btc-orv-no-bob", std::chrono::seconds(600)));
    const CoinSwap bob = *maker_->StoredSwap("btc-orv-no-bob");
    const CoinSwap alice = *taker_->StoredSwap("btc-orv-no-bob");
    EXPECT_TRUE(ChainValue(bob, "bob", "fund-txid").empty());
    ExpectRefunded(*chains_, CoinType::Orvelle, alice, "alice", kOrvAmount);
    EXPECT_EQ(maker_->Balance(CoinType::Bitcoin), kStartBtc);
    EXPECT_TRUE(WaitForCondition([&] { return taker_->Balance(CoinType::Orvelle) > kStartOrv - 20'000; },
                                 std::chrono::seconds(60)));
}

TEST_F(BtcOrvSwap, WhenAliceClosesHerWalletAfterBobFundsBothTakeTheirCoinsBack) {
    const std::string id = "btc-orv-no-redeem";
    // Alice never hears of Bob's funding while she runs, so she cannot have redeemed when she
    // closes her wallet.
    network_.SetFilter([](const std::string& from, const std::string&, const std::string& payload) {
        return !(from == "maker-node" && payload.find("xxx-fund-send") != std::string::npos);
    });
    OpenWallets(kRefundSettings, 0);
    StartTrade(id);
    ASSERT_TRUE(WaitSwap(*maker_, id, [](const CoinSwap& bob) { return !ChainValue(bob, "bob", "fund-txid").empty(); },
                         std::chrono::seconds(180)));
    taker_.reset();
    const auto closed = std::chrono::steady_clock::now();

    // Bob takes his coins back once his lock has passed, with Alice gone.
    const bool bobFinished = WaitSwap(*maker_, id, [](const CoinSwap& bob) { return bob.IsStateMachineFinished(); },
                                      std::chrono::seconds(300));
    const CoinSwap bob = *maker_->StoredSwap(id);
    std::printf("[ maker, %llds after Alice closed ] state %s\n%s",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::steady_clock::now() - closed).count()),
                SavedState(bob).c_str(), DescribeSwap(bob).c_str());
    ASSERT_TRUE(bobFinished);
    EXPECT_FALSE(bob.IsErrorMode());
    ExpectRefunded(*chains_, CoinType::Bitcoin, bob, "bob", kBtcAmount);

    // Alice comes back once her own lock has passed and takes hers back.
    const auto aliceLock = bob.GetCommunication().data["alice"]["locktime-expiration"].get<int64_t>();
    ASSERT_TRUE(WaitForCondition([&] { return core::swaps::coinswap::SwapClock::NowMs() / 1000 > aliceLock; },
                                 std::chrono::seconds(300)));
    taker_ = std::make_unique<BtcOrvSwapNode>(SwapRelay::Loopback(network_, "taker-node"), 1, chains_->Endpoints(),
                                              kRefundSettings);
    taker_->Start();
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(300)));
    const CoinSwap alice = *taker_->StoredSwap(id);
    EXPECT_FALSE(alice.IsErrorMode());
    ExpectRefunded(*chains_, CoinType::Orvelle, alice, "alice", kOrvAmount);
    EXPECT_TRUE(ChainValue(alice, "alice", "redeem-txid").empty());
    EXPECT_TRUE(ChainValue(bob, "bob", "redeem-txid").empty());

    // Each side is back to what it had, less the fees of its funding and its refund.
    EXPECT_TRUE(WaitForCondition([&] { return taker_->Balance(CoinType::Orvelle) > kStartOrv - 20'000; },
                                 std::chrono::seconds(60)));
    const int64_t bobBtc = maker_->Balance(CoinType::Bitcoin);
    EXPECT_LT(bobBtc, kStartBtc);
    EXPECT_GT(bobBtc, kStartBtc - 20'000);
    EXPECT_LT(taker_->Balance(CoinType::Orvelle), kStartOrv);
    EXPECT_EQ(maker_->Balance(CoinType::Orvelle), 0);
    EXPECT_EQ(taker_->Balance(CoinType::Bitcoin), 0);
}

// A hostile Bob names a fund transaction that does not exist: Alice, whose contract is funded,
// must not wait for it past her lock, and Bob, whose fund Alice never approves, refunds too.
TEST_F(BtcOrvSwap, WhenBobNamesAFundThatNeverConfirmsBothTakeTheirCoinsBack) {
    const std::string id = "btc-orv-phantom-fund";
    network_.SetFilter([](const std::string& from, const std::string&, std::string& payload) {
        if (from == "maker-node") {
            RewriteAction(payload, "xxx-fund-send", [](nlohmann::json& data) { data["fund-txid"] = std::string(64, 'a'); });
        }
        return true;
    });
    OpenWallets(kRefundSettings, 0);
    StartTrade(id);
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(450)));
    const CoinSwap bob = *maker_->StoredSwap(id);
    const CoinSwap alice = *taker_->StoredSwap(id);
    ExpectRefunded(*chains_, CoinType::Orvelle, alice, "alice", kOrvAmount);
    ExpectRefunded(*chains_, CoinType::Bitcoin, bob, "bob", kBtcAmount);
    EXPECT_TRUE(ChainValue(alice, "alice", "redeem-txid").empty());
    EXPECT_TRUE(ChainValue(bob, "bob", "redeem-txid").empty());
}

// A server that refuses every broadcast once Bob has funded keeps Alice's redeem out: she must
// not resend it for ever, but take her own coins back once her lock has passed.
TEST_F(BtcOrvSwap, WhenAlicesRedeemIsRefusedSheTakesHerCoinsBackAfterHerLock) {
    const std::string id = "btc-orv-redeem-refused";
    OpenWallets(kRefundSettings, 0);
    StartTrade(id);
    ASSERT_TRUE(WaitSwap(
        *maker_, id, [](const CoinSwap& bob) { return HasSectionKey(bob, "bob", "fund-send-timestamp-ms"); },
        std::chrono::seconds(180)));
    chains_->Chain(CoinType::Bitcoin).SetFaults(true, false);

    const bool aliceFinished = WaitSwap(
        *taker_, id, [](const CoinSwap& alice) { return alice.IsStateMachineFinished(); }, std::chrono::seconds(400));
    const CoinSwap alice = *taker_->StoredSwap(id);
    std::printf("[ taker ] state %s\n%s", SavedState(alice).c_str(), DescribeSwap(alice).c_str());
    ASSERT_TRUE(aliceFinished);
    ExpectRefunded(*chains_, CoinType::Orvelle, alice, "alice", kOrvAmount);
    EXPECT_FALSE(HasSectionKey(alice, "alice", "redeem-txid"));

    // With the server mended Bob takes his coins back as well.
    chains_->Chain(CoinType::Bitcoin).SetFaults(false, false);
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(300)));
    ExpectRefunded(*chains_, CoinType::Bitcoin, *maker_->StoredSwap(id), "bob", kBtcAmount);
}

// How many entries of the swap's log contain the text.
int CountSwapLogs(const CoinSwap& swap, const std::string& text) {
    int count = 0;
    for (const auto& entry : swap.GetSwapLogs()) {
        count += entry.log.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// A hostile Bitcoin server reports a fee rate at which Alice's redeem would pay nearly all of Bob's
// coins in fees (and Bob's fund more than the amount): every swap transaction on that chain stays
// within the fee ceiling of the amount, and the exchange still happens.
TEST_F(BtcOrvSwap, AServerThatReportsAHugeFeeRateCannotMakeTheSwapBurnTheCoins) {
    const std::string id = "btc-orv-fee-ceiling";
    chains_->Chain(CoinType::Bitcoin).SetFeeRate(0.069);
    OpenWallets(kSettings, 0);
    StartTrade(id);
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(300)));
    const CoinSwap bob = *maker_->StoredSwap(id);
    const CoinSwap alice = *taker_->StoredSwap(id);
    EXPECT_FALSE(bob.IsErrorMode());
    EXPECT_FALSE(alice.IsErrorMode());
    // The built-in ceiling: 5 % of the amount.
    const int64_t ceiling = kBtcAmount / 20;
    const auto fund = chains_->Transaction(CoinType::Bitcoin, ChainValue(bob, "bob", "fund-txid"));
    const auto redeem = chains_->Transaction(CoinType::Bitcoin, ChainValue(alice, "alice", "redeem-txid"));
    EXPECT_TRUE(fund.confirmed);
    EXPECT_TRUE(redeem.confirmed);
    EXPECT_LE(PaidFee(*chains_, CoinType::Bitcoin, fund), ceiling);
    EXPECT_LE(PaidFee(*chains_, CoinType::Bitcoin, redeem), ceiling);
    ASSERT_EQ(redeem.outputs.size(), 1u);
    EXPECT_GE(redeem.outputs[0].value, kBtcAmount - ceiling);
    EXPECT_TRUE(WaitForCondition([&] { return taker_->Balance(CoinType::Bitcoin) == redeem.outputs[0].value; },
                                 std::chrono::seconds(60)));
    EXPECT_GE(maker_->Balance(CoinType::Bitcoin), kStartBtc - kBtcAmount - ceiling);
}

// Alice's redeem waits in the mempool while the Bitcoin chain mines nothing: it is replaced by one
// paying a higher fee, spending the same contract output, and that one is mined once blocks come.
TEST_F(BtcOrvSwap, ARedeemThatStaysUnconfirmedIsReplacedWithAHigherFee) {
    const std::string id = "btc-orv-fee-bump";
    nlohmann::json settings = kSettings;
    settings["swap-timings"]["btc-btc"]["fee-bump-after"] = 3;
    OpenWallets(settings, 0);
    StartTrade(id);
    // Blocks stop as soon as Bob's fund is out and it gets the one block it needs: waiting for
    // Bob to see it confirmed first left a loaded machine time to mine Alice's redeem as well.
    std::string bobFund;
    ASSERT_TRUE(WaitSwap(
        *maker_, id,
        [&](const CoinSwap& bob) {
            bobFund = ChainValue(bob, "bob", "fund-txid");
            return !bobFund.empty();
        },
        std::chrono::seconds(180)));
    chains_->HoldBlocks(CoinType::Bitcoin, true);
    const auto fundSeen = [&] {
        try {
            return chains_->Transaction(CoinType::Bitcoin, bobFund).confirmed ? 2 : 1;
        } catch (const std::exception&) {
            return 0;
        }
    };
    ASSERT_TRUE(WaitForCondition([&] { return fundSeen() > 0; }, std::chrono::seconds(60)));
    if (fundSeen() == 1) {
        chains_->Chain(CoinType::Bitcoin).Mine(1);
    }
    ASSERT_TRUE(WaitForCondition([&] { return fundSeen() == 2; }, std::chrono::seconds(60)));
    // Blocks come back only once the replacement has left: it is recorded before it is sent, and a
    // block mined in between takes the first redeem, which the swap then keeps.
    std::string first;
    const bool replaced = WaitSwap(
        *taker_, id,
        [&](const CoinSwap& alice) {
            if (first.empty()) {
                first = ChainValue(alice, "alice", "redeem-txid");
            }
            const std::string now = ChainValue(alice, "alice", "redeem-txid");
            return !first.empty() && !now.empty() && now != first &&
                   CountSwapLogs(alice, "transaction was replaced with one paying a higher fee") > 0;
        },
        std::chrono::seconds(30));
    chains_->HoldBlocks(CoinType::Bitcoin, false);
    ASSERT_TRUE(replaced) << "the redeem was not replaced";
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(240)));
    const CoinSwap bob = *maker_->StoredSwap(id);
    const CoinSwap alice = *taker_->StoredSwap(id);
    EXPECT_FALSE(alice.IsErrorMode());
    EXPECT_FALSE(bob.IsErrorMode());

    const auto fundTxid = ChainValue(bob, "bob", "fund-txid");
    const auto mined = chains_->Transaction(CoinType::Bitcoin, ChainValue(alice, "alice", "redeem-txid"));
    EXPECT_TRUE(mined.confirmed);
    EXPECT_NE(mined.txid, first);
    ASSERT_EQ(mined.inputs.size(), 1u);
    EXPECT_EQ(mined.inputs[0].first, fundTxid);
    // The first redeem paid the server's rate (0.0001 per 1000 vbytes) for its 143 vbytes.
    EXPECT_GT(PaidFee(*chains_, CoinType::Bitcoin, mined), 1'430);
    const auto contract = ContractOutput(chains_->Transaction(CoinType::Bitcoin, fundTxid), kBtcAmount);
    EXPECT_EQ(chains_->ScriptHistory(CoinType::Bitcoin, contract.script),
              (std::vector<std::string>{fundTxid, mined.txid}));
}

// Both funds wait unconfirmed while their chains mine nothing. A fund cannot be replaced (the
// counterparty knows its id and output), so each side lifts its own with a child spending the
// fund's change, never its contract; on Bitcoin the child still waiting is replaced by one paying
// more. Once blocks come the swap completes, the children mined with their funds, fund and child
// together within the fee ceiling, and each child's coins back in its wallet.
TEST_F(BtcOrvSwap, AFundThatStaysUnconfirmedIsLiftedByAChildOfItsChangeAndTheSwapCompletes) {
    const std::string id = "btc-orv-fund-child";
    nlohmann::json settings = kSettings;
    settings["swap-timings"]["btc-btc"]["fee-bump-after"] = 3;
    OpenWallets(settings, 0);
    chains_->HoldBlocks(CoinType::Orvelle, true);
    chains_->HoldBlocks(CoinType::Bitcoin, true);
    StartTrade(id);
    const bool aliceLifted = WaitSwap(
        *taker_, id, [](const CoinSwap& alice) { return HasSectionKey(alice, "alice", "fund-child-send-timestamp-ms"); },
        std::chrono::seconds(120));
    if (!aliceLifted) {
        chains_->HoldBlocks(CoinType::Orvelle, false);
        chains_->HoldBlocks(CoinType::Bitcoin, false);
        FAIL() << "Alice's fund got no child";
    }
    // Alice closes and comes back while her fund and child still wait: she goes on with the child
    // she recorded (the Orvelle test chain would refuse a second one) and tries a bump again.
    const std::string aliceChild = ChainValue(*taker_->StoredSwap(id), "alice", "fund-child-txid");
    taker_.reset();
    const int64_t restarted = core::swaps::coinswap::SwapClock::NowMs();
    taker_ = std::make_unique<BtcOrvSwapNode>(SwapRelay::Loopback(network_, "taker-node"), 1, chains_->Endpoints(),
                                              settings);
    taker_->Start();
    const bool triedAgain = WaitSwap(
        *taker_, id,
        [&](const CoinSwap& alice) {
            const auto& data = alice.GetBlockchainState().data["alice"];
            return data.value("fund-bump-timestamp-ms", int64_t(0)) > restarted;
        },
        std::chrono::seconds(120));
    EXPECT_FALSE(taker_->StoredSwap(id)->GetBlockchainState().data["alice"].contains("fund-tx-confirmations"));
    chains_->HoldBlocks(CoinType::Orvelle, false);
    EXPECT_TRUE(triedAgain);
    // Blocks come back only once Bob's second child has left, not when the record names the first
    // as replaced: that is written before the second is sent, and a block mined in between takes
    // the first child, which the swap then keeps (its list of replaced children empty again).
    const bool bobReplaced = WaitSwap(
        *maker_, id,
        [](const CoinSwap& bob) {
            const auto& data = bob.GetBlockchainState().data;
            return HasSectionKey(bob, "bob", "fund-child-replaced") && data["bob"]["fund-child-replaced"].size() >= 1 &&
                   CountSwapLogs(bob, "a child paying a higher fee was sent") >= 2;
        },
        std::chrono::seconds(120));
    EXPECT_FALSE(maker_->StoredSwap(id)->GetBlockchainState().data["bob"].contains("fund-tx-confirmations"));
    chains_->HoldBlocks(CoinType::Bitcoin, false);
    ASSERT_TRUE(bobReplaced) << "Bob's child was not replaced";
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(240)));
    const CoinSwap bob = *maker_->StoredSwap(id);
    const CoinSwap alice = *taker_->StoredSwap(id);
    EXPECT_FALSE(alice.IsErrorMode());
    EXPECT_FALSE(bob.IsErrorMode());

    struct Leg {
        CoinType coin;
        const CoinSwap& funder;
        std::string section;
        BtcOrvSwapNode& node;
        int64_t start;
        int64_t amount;
    };
    for (const Leg& leg : {Leg{CoinType::Orvelle, alice, "alice", *taker_, kStartOrv, kOrvAmount},
                           Leg{CoinType::Bitcoin, bob, "bob", *maker_, kStartBtc, kBtcAmount}}) {
        SCOPED_TRACE(leg.section + "'s fund");
        const std::string fundTxid = ChainValue(leg.funder, leg.section, "fund-txid");
        const auto fund = chains_->Transaction(leg.coin, fundTxid);
        const auto child = chains_->Transaction(leg.coin, ChainValue(leg.funder, leg.section, "fund-child-txid"));
        EXPECT_TRUE(fund.confirmed);
        EXPECT_TRUE(child.confirmed);
        // The contract is output 0; the child spends the change, output 1, and pays it back.
        ASSERT_EQ(fund.outputs.size(), 2u);
        EXPECT_EQ(fund.outputs[0].value, leg.amount);
        ASSERT_EQ(child.inputs.size(), 1u);
        EXPECT_EQ(child.inputs[0], std::make_pair(fundTxid, 1));
        ASSERT_EQ(child.outputs.size(), 1u);
        EXPECT_EQ(child.outputs[0].script, fund.outputs[1].script);
        const int64_t fundFee = PaidFee(*chains_, leg.coin, fund);
        const int64_t childFee = PaidFee(*chains_, leg.coin, child);
        EXPECT_GT(childFee, 0);
        EXPECT_LE(fundFee + childFee, leg.amount / 20);
        // The contract output went to the counterparty's redeem only.
        const std::string redeemTxid =
            ChainValue(leg.section == "alice" ? bob : alice, leg.section == "alice" ? "bob" : "alice", "redeem-txid");
        EXPECT_EQ(chains_->ScriptHistory(leg.coin, fund.outputs[0].script),
                  (std::vector<std::string>{fundTxid, redeemTxid}));
        // The funder keeps all but the amount and the two fees.
        EXPECT_TRUE(WaitForCondition([&] { return leg.node.Balance(leg.coin) == leg.start - leg.amount - fundFee - childFee; },
                                     std::chrono::seconds(60)))
            << leg.node.Balance(leg.coin);
    }
    EXPECT_EQ(ChainValue(alice, "alice", "fund-child-txid"), aliceChild);
    EXPECT_EQ(CountSwapLogs(alice, "a child paying a higher fee was sent"), 1);
    // On Bitcoin the replaced child never made it into a block.
    const nlohmann::json& bobChain = bob.GetBlockchainState().data;
    ASSERT_TRUE(HasSectionKey(bob, "bob", "fund-child-replaced") && bobChain["bob"]["fund-child-replaced"].is_array() &&
                !bobChain["bob"]["fund-child-replaced"].empty())
        << bobChain.dump();
    const std::string firstChild = bobChain["bob"]["fund-child-replaced"][0].value("txid", std::string());
    EXPECT_NE(firstChild, ChainValue(bob, "bob", "fund-child-txid"));
    EXPECT_THROW(chains_->Transaction(CoinType::Bitcoin, firstChild), std::exception);
}

}  // namespace
}  // namespace velkor::test
