// Swaps of BTC against ORV between two wallets while a chain reorganises: within the depth every
// transaction is asked to reach, nothing is acted on below it and the trade ends in the exchange;
// beyond it, a lock the winning chain cannot hold ends both swaps instead of a wait for ever.

#include "BtcOrvSwapFixture.h"

#include "chains/ElectrumChain.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "support/SwapTestNode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace velkor::test {
namespace {

using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::HasSectionKey;

// The short lock times with two confirmations asked of every transaction: Alice's lock 200 s,
// Bob's 70 s from his funding (at most 60 s after the start, so that Alice's lock stays 70 s
// beyond his), Alice's redeem margin 20 s.
nlohmann::json TwoConfirmations() {
    nlohmann::json settings = ShortSwapSettings(200, 70, 60, 20);
    for (const char* key : {"fund-confirmations-min", "redeem-confirmations-min", "refund-confirmations-min"}) {
        settings["transaction-confirmations"]["models"]["low"]["Default"][key] = 2;
    }
    return settings;
}

class BtcOrvSwapReorg : public BtcOrvSwapFixture {
protected:
    // Stops the periodic blocks of a chain; the miner's pass under way ends first.
    void Hold(CoinType coin) {
        chains_->HoldBlocks(coin, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    // Whether the chain's server knows the transaction, mined or in its pool.
    bool Known(CoinType coin, const std::string& txid) {
        try {
            return !txid.empty() && chains_->Transaction(coin, txid).txid == txid;
        } catch (const std::exception&) {
            return false;
        }
    }
    // The txid a side recorded of its own transaction once the chain's server knows it.
    std::string WaitKnown(BtcOrvSwapNode& node, const std::string& id, const std::string& section,
                          const std::string& key, CoinType coin) {
        std::string txid;
        WaitSwap(node, id,
                 [&](const CoinSwap& swap) {
                     txid = ChainValue(swap, section, key);
                     return Known(coin, txid);
                 },
                 std::chrono::seconds(180));
        return Known(coin, txid) ? txid : std::string();
    }
    bool BothFinished(const std::string& id, std::chrono::seconds limit) {
        const bool finished =
            WaitSwap(*maker_, id, [](const CoinSwap& bob) { return bob.IsStateMachineFinished(); }, limit) &&
            WaitSwap(*taker_, id, [](const CoinSwap& alice) { return alice.IsStateMachineFinished(); },
                     std::chrono::seconds(60));
        Print(*maker_, id);
        Print(*taker_, id);
        return finished;
    }
    // Waits until the wallets' balances are the given ones; false with what they are otherwise.
    ::testing::AssertionResult Balances(int64_t aliceBtc, int64_t aliceOrv, int64_t bobBtc, int64_t bobOrv) {
        const auto now = [&] {
            return std::vector<int64_t>{taker_->Balance(CoinType::Bitcoin), taker_->Balance(CoinType::Orvelle),
                                        maker_->Balance(CoinType::Bitcoin), maker_->Balance(CoinType::Orvelle)};
        };
        const std::vector<int64_t> expected{aliceBtc, aliceOrv, bobBtc, bobOrv};
        if (WaitForCondition([&] { return now() == expected; }, std::chrono::seconds(60))) {
            return ::testing::AssertionSuccess();
        }
        const auto seen = now();
        return ::testing::AssertionFailure() << "Alice " << seen[0] << " sat BTC, " << seen[1] << " sat ORV; Bob "
                                             << seen[2] << " sat BTC, " << seen[3] << " sat ORV";
    }
};

// Bob's funding has one of the two confirmations asked when a reorganisation takes its block back
// and mines it again in the second of two new blocks. Until the winning chain holds it at the
// depth, Bob tells Alice nothing of it and Alice, who would show her secret by redeeming it,
// neither checks nor redeems it; then the trade ends in the exchange, to the fees the chains show.
TEST_F(BtcOrvSwapReorg, AOneBlockReorganisationOfAFundingIsNotActedOnBelowTheDepthAndTheTradeEnds) {
    const std::string id = "btc-orv-reorg-within";
    OpenWallets(TwoConfirmations(), 0);
    chains_->HoldBlocks(CoinType::Bitcoin, true);
    StartTrade(id);
    ElectrumChain& btc = chains_->Chain(CoinType::Bitcoin);
    const std::string bobFundTxid = WaitKnown(*maker_, id, "bob", "fund-txid", CoinType::Bitcoin);
    ASSERT_FALSE(bobFundTxid.empty());
    // Below the depth, before and after the reorganisation: a few of the sides' passes each.
    const auto nothingActedOn = [&] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const CoinSwap bob = *maker_->StoredSwap(id);
        const CoinSwap alice = *taker_->StoredSwap(id);
        EXPECT_FALSE(HasSectionKey(bob.GetBlockchainState().data, "bob", "fund-tx-confirmations"));
        EXPECT_FALSE(HasSectionKey(alice.GetBlockchainState().data, "bob", "fund-verified"));
        EXPECT_TRUE(ChainValue(alice, "alice", "redeem-txid").empty());
    };
    btc.Mine(1);
    ASSERT_TRUE(chains_->Transaction(CoinType::Bitcoin, bobFundTxid).confirmed);
    nothingActedOn();
    const int height = btc.Height();
    btc.Reorganise(1, 2, QStringList{});
    ASSERT_EQ(btc.Height(), height + 1);
    ASSERT_TRUE(chains_->Transaction(CoinType::Bitcoin, bobFundTxid).confirmed);
    nothingActedOn();
    chains_->HoldBlocks(CoinType::Bitcoin, false);

    ASSERT_TRUE(BothFinished(id, std::chrono::seconds(240)));
    const CoinSwap bob = *maker_->StoredSwap(id);
    const CoinSwap alice = *taker_->StoredSwap(id);
    EXPECT_FALSE(bob.IsErrorMode());
    EXPECT_FALSE(alice.IsErrorMode());
    const auto aliceFund = chains_->Transaction(CoinType::Orvelle, ChainValue(alice, "alice", "fund-txid"));
    const auto bobFund = chains_->Transaction(CoinType::Bitcoin, bobFundTxid);
    const auto aliceRedeem = chains_->Transaction(CoinType::Bitcoin, ChainValue(alice, "alice", "redeem-txid"));
    const auto bobRedeem = chains_->Transaction(CoinType::Orvelle, ChainValue(bob, "bob", "redeem-txid"));
    EXPECT_EQ(aliceRedeem.inputs, (std::vector<std::pair<std::string, int>>{{bobFundTxid, 0}}));
    EXPECT_EQ(bobRedeem.inputs, (std::vector<std::pair<std::string, int>>{{aliceFund.txid, 0}}));
    EXPECT_TRUE(Balances(kBtcAmount - PaidFee(*chains_, CoinType::Bitcoin, aliceRedeem),
                         kStartOrv - kOrvAmount - PaidFee(*chains_, CoinType::Orvelle, aliceFund),
                         kStartBtc - kBtcAmount - PaidFee(*chains_, CoinType::Bitcoin, bobFund),
                         kOrvAmount - PaidFee(*chains_, CoinType::Orvelle, bobRedeem)));
}

// Alice redeemed Bob's BTC, and Bob's redeem of her ORV has one of its two confirmations, when a
// reorganisation deeper than the depth takes back her lock, his redeem and the payment that fed
// her wallet, whose coins the winning chain spends elsewhere. The lock can never come back: Bob's
// wait for his redeem ends (his log says why), his swap ends in error with its keys freed, as
// nothing of his can move any more, and Alice's ends with her redeem. The balances are what the
// chains left: Alice has the BTC she redeemed and no ORV, Bob has neither his BTC nor her ORV.
TEST_F(BtcOrvSwapReorg, ALockTakenBackBeyondTheDepthWithItsInputSpentElsewhereEndsBothSwaps) {
    const std::string id = "btc-orv-reorg-beyond";
    ElectrumChain& orv = chains_->Chain(CoinType::Orvelle);
    // Alice's payment is the block after this one.
    const int start = orv.Height();
    OpenWallets(TwoConfirmations(), 0);
    StartTrade(id);
    // Her redeem is recorded before it goes out, so Bob cannot redeem hers before this.
    ASSERT_TRUE(WaitSwap(*taker_, id, [](const CoinSwap& alice) { return !ChainValue(alice, "alice", "redeem-txid").empty(); },
                         std::chrono::seconds(180)));
    Hold(CoinType::Orvelle);
    const std::string bobRedeemTxid = WaitKnown(*maker_, id, "bob", "redeem-txid", CoinType::Orvelle);
    ASSERT_FALSE(bobRedeemTxid.empty());
    orv.Mine(1);
    const CoinSwap alice = *taker_->StoredSwap(id);
    const std::string aliceFundTxid = ChainValue(alice, "alice", "fund-txid");
    const auto aliceFund = chains_->Transaction(CoinType::Orvelle, aliceFundTxid);
    ASSERT_EQ(aliceFund.inputs.size(), 1u);
    const QString payment = QString::fromStdString(aliceFund.inputs[0].first);
    const int depth = orv.Height() - start;
    orv.Reorganise(depth, depth + 1, QStringList{orv.MinerRespend(payment)});
    ASSERT_TRUE(WaitForCondition([&] { return !Known(CoinType::Orvelle, aliceFundTxid); }, std::chrono::seconds(60)));
    ASSERT_FALSE(Known(CoinType::Orvelle, bobRedeemTxid));
    chains_->HoldBlocks(CoinType::Orvelle, false);

    ASSERT_TRUE(BothFinished(id, std::chrono::seconds(300)));
    const CoinSwap bob = *maker_->StoredSwap(id);
    const CoinSwap aliceEnd = *taker_->StoredSwap(id);
    EXPECT_TRUE(bob.IsErrorMode());
    EXPECT_EQ(CountSwapLogs(bob, "Taker ORV contract is no longer on the chain: a reorganisation took its funding "
                                 "back, and no redeem of it can be mined"),
              1);
    EXPECT_TRUE(PassedState(bob, "swap-keys-free"));
    EXPECT_FALSE(aliceEnd.IsErrorMode());
    const auto bobFund = chains_->Transaction(CoinType::Bitcoin, ChainValue(bob, "bob", "fund-txid"));
    const auto aliceRedeem = chains_->Transaction(CoinType::Bitcoin, ChainValue(aliceEnd, "alice", "redeem-txid"));
    EXPECT_TRUE(aliceRedeem.confirmed);
    EXPECT_EQ(aliceRedeem.inputs, (std::vector<std::pair<std::string, int>>{{bobFund.txid, 0}}));
    EXPECT_TRUE(Balances(kBtcAmount - PaidFee(*chains_, CoinType::Bitcoin, aliceRedeem), 0,
                         kStartBtc - kBtcAmount - PaidFee(*chains_, CoinType::Bitcoin, bobFund), 0));
}

}  // namespace
}  // namespace velkor::test
