// Swaps of BTC against ORV in which Alice also runs the Electrum server Bob reaches his contract's
// chain through: as soon as her wallet has redeemed his contract (which shows her secret), that
// server acts as if it never saw her redeem, and she never tells Bob of it. Bob's wallet lists that
// server first and an honest one of the same chain second, as a user who names more than one
// server would. Both wallets run the program's own handlers on the local chains. Bob must find the
// redeem through the honest server, take the secret from it and redeem Alice's contract; nobody
// refunds, and each side ends with the other's coins less the fees of its own transactions.

#include "BtcOrvSwapFixture.h"
#include "ServerLies.h"
#include "SwapPairRun.h"

#include "app/utils/Log.h"
#include "common/TempHome.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "support/SwapTestNode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;

// The coin Bob (the maker) locks: his contract is on its chain.
struct HiddenCase {
    const char* name;
    CoinType bob_coin;
};

void PrintTo(const HiddenCase& c, std::ostream* out) {
    *out << c.name;
}

class BtcOrvSwapHiddenSpend : public BtcOrvSwapFixture, public ::testing::WithParamInterface<HiddenCase> {
protected:
    void SetUp() override {
        // The wallets' warnings (a server that did not show a transaction another one lists among
        // them) go to the output a failed case shows beside the swap records.
        SetupLogging(3, (TemporaryHome() + "/logs-hidden-spend").toStdString());
        BtcOrvSwapFixture::SetUp();
    }

    void TearDown() override {
        BtcOrvSwapFixture::TearDown();
        bob_.reset();
        alice_.reset();
        ResetLogging();
    }

    // Bob reaches his contract's chain through the lying endpoint first and the honest one second;
    // Alice through the honest one, as the one who runs the lying server would. The other chain
    // tells no lies.
    void OpenWallets(CoinType bobCoin) {
        bob_coin_ = bobCoin;
        alice_coin_ = bobCoin == CoinType::Bitcoin ? CoinType::Orvelle : CoinType::Bitcoin;
        ElectrumChain& victim = chains_->Chain(bob_coin_);
        lying_url_ = UrlText(victim.ElectrumUrl());
        honest_url_ = UrlText(victim.HonestElectrumUrl());
        bob_ = std::make_unique<BtcOrvSwapNode>(SwapRelay::Loopback(network_, "maker-node"), 0,
                                                BtcLikeServerEntries(*chains_, bob_coin_, {lying_url_, honest_url_}),
                                                kSettings);
        alice_ = std::make_unique<BtcOrvSwapNode>(SwapRelay::Loopback(network_, "taker-node"), 1,
                                                  BtcLikeServerEntries(*chains_, bob_coin_, {honest_url_}), kSettings);
        ASSERT_NO_FATAL_FAILURE(StartBoth(*bob_, *alice_));
        chains_->Pay(bob_coin_, bob_->ReceiveAddress(bob_coin_), StartAmount(bob_coin_));
        chains_->Pay(alice_coin_, alice_->ReceiveAddress(alice_coin_), StartAmount(alice_coin_));
        ASSERT_TRUE(WaitForCondition([&] { return bob_->Balance(bob_coin_) == StartAmount(bob_coin_); },
                                     std::chrono::seconds(60)));
        ASSERT_TRUE(WaitForCondition([&] { return alice_->Balance(alice_coin_) == StartAmount(alice_coin_); },
                                     std::chrono::seconds(60)));
    }

    void PrintBoth(const std::string& id) {
        for (BtcOrvSwapNode* node : {bob_.get(), alice_.get()}) {
            const auto swap = node->StoredSwap(id);
            std::printf("[ %s ] %s\n%s", node == bob_.get() ? "bob" : "alice",
                        swap ? ("state " + SavedState(*swap)).c_str() : "no stored swap",
                        swap ? DescribeSwap(*swap).c_str() : "");
        }
    }

    CoinType bob_coin_ = CoinType::Bitcoin;
    CoinType alice_coin_ = CoinType::Orvelle;
    std::string lying_url_;
    std::string honest_url_;
    std::unique_ptr<BtcOrvSwapNode> bob_;
    std::unique_ptr<BtcOrvSwapNode> alice_;
};

TEST_P(BtcOrvSwapHiddenSpend, BobFindsAlicesHiddenRedeemThroughHisOtherServerAndRedeemsHerContract) {
    const std::string id = std::string("btc-orv-hidden-") + GetParam().name;
    // Alice never tells Bob of her redeem: only the chain shows it.
    network_.SetFilter([](const std::string& from, const std::string&, std::string& payload) {
        return !(from == "taker-node" && SwapActionOf(payload) == "xxx-redeem-send");
    });
    ASSERT_NO_FATAL_FAILURE(OpenWallets(GetParam().bob_coin));
    ElectrumChain& victim = chains_->Chain(bob_coin_);

    chains_->StartMining(1000);
    const auto trade = MakeBtcOrvTrade(id, *bob_, *alice_, kBtcAmount, kOrvAmount, bob_coin_ == CoinType::Bitcoin);
    bob_->GetProcessor().StartNewSwap(trade);
    alice_->GetProcessor().StartNewSwap(trade);

    // Alice's wallet records her signed redeem before it sends it: the lie goes up the moment the
    // record shows it.
    std::string redeemTxid;
    nlohmann::json lies;
    const bool redeemed =
        HideRedeemOnceRecorded(*alice_, id, victim, std::chrono::seconds(180), redeemTxid, lies);
    if (!redeemed) {
        PrintBoth(id);
    }
    ASSERT_TRUE(redeemed);
    ASSERT_EQ(lies.value("hide", nlohmann::json()), (nlohmann::json{redeemTxid}));
    std::printf("hid Alice's redeem %s\n", redeemTxid.c_str());

    // Bob's swap ends in his redeem of Alice's contract, and Alice's redeem of his is confirmed.
    const bool ended = WaitBobEndedAndAliceRedeemConfirmed(*bob_, *alice_, id, std::chrono::seconds(150));
    PrintBoth(id);
    ASSERT_TRUE(ended);
    const CoinSwap bob = *bob_->StoredSwap(id);
    const CoinSwap alice = *alice_->StoredSwap(id);
    // The lie held to the end, Bob found the redeem through the honest server and redeemed Alice's
    // contract with the secret it shows.
    ASSERT_NO_FATAL_FAILURE(ExpectHiddenRedeemFound(victim, bob, alice, redeemTxid, lying_url_, honest_url_));

    // From here on the chains are read as they are.
    victim.SetLies({{"clear", true}});
    const std::string bobFundTxid = ChainValue(bob, "bob", "fund-txid");
    const std::string aliceFundTxid = ChainValue(alice, "alice", "fund-txid");
    const std::string bobRedeemTxid = ChainValue(bob, "bob", "redeem-txid");
    ASSERT_FALSE(bobFundTxid.empty());
    ASSERT_FALSE(aliceFundTxid.empty());
    ASSERT_FALSE(bobRedeemTxid.empty());
    const auto aliceRedeem = chains_->ConfirmedTransaction(bob_coin_, redeemTxid);
    const auto bobRedeem = chains_->ConfirmedTransaction(alice_coin_, bobRedeemTxid);
    const auto bobFund = chains_->ConfirmedTransaction(bob_coin_, bobFundTxid);
    const auto aliceFund = chains_->ConfirmedTransaction(alice_coin_, aliceFundTxid);
    ASSERT_TRUE(aliceRedeem && bobRedeem && bobFund && aliceFund);
    ASSERT_EQ(aliceRedeem->inputs.size(), 1u);
    ASSERT_EQ(bobRedeem->inputs.size(), 1u);
    EXPECT_EQ(aliceRedeem->inputs[0].first, bobFundTxid);
    EXPECT_EQ(bobRedeem->inputs[0].first, aliceFundTxid);
    // Each contract output was spent once, by the other side's redeem.
    const int bobVout = aliceRedeem->inputs[0].second;
    const int aliceVout = bobRedeem->inputs[0].second;
    EXPECT_EQ(bobFund->outputs.at(size_t(bobVout)).value, Amount(bob_coin_));
    EXPECT_EQ(aliceFund->outputs.at(size_t(aliceVout)).value, Amount(alice_coin_));
    EXPECT_EQ(chains_->ConfirmedSpends(bob_coin_, bobFundTxid, bobVout, bobFund->outputs.at(size_t(bobVout)).script),
              (std::vector<std::string>{redeemTxid}));
    EXPECT_EQ(
        chains_->ConfirmedSpends(alice_coin_, aliceFundTxid, aliceVout, aliceFund->outputs.at(size_t(aliceVout)).script),
        (std::vector<std::string>{bobRedeemTxid}));

    // To the unit: each side holds the other's amount less its own redeem's fee, and its own start
    // less the amount and its funding's fee.
    const int64_t bobRedeemFee = PaidFee(*chains_, alice_coin_, *bobRedeem);
    const int64_t aliceRedeemFee = PaidFee(*chains_, bob_coin_, *aliceRedeem);
    const int64_t bobFundFee = PaidFee(*chains_, bob_coin_, *bobFund);
    const int64_t aliceFundFee = PaidFee(*chains_, alice_coin_, *aliceFund);
    for (const int64_t fee : {bobRedeemFee, aliceRedeemFee, bobFundFee, aliceFundFee}) {
        EXPECT_GT(fee, 0);
        EXPECT_LT(fee, 10'000);
    }
    EXPECT_TRUE(WaitForCondition(
        [&] { return bob_->Balance(alice_coin_) == Amount(alice_coin_) - bobRedeemFee; }, std::chrono::seconds(60)))
        << bob_->Balance(alice_coin_);
    EXPECT_TRUE(WaitForCondition(
        [&] { return alice_->Balance(bob_coin_) == Amount(bob_coin_) - aliceRedeemFee; }, std::chrono::seconds(60)))
        << alice_->Balance(bob_coin_);
    EXPECT_EQ(bob_->Balance(bob_coin_), StartAmount(bob_coin_) - Amount(bob_coin_) - bobFundFee);
    EXPECT_EQ(alice_->Balance(alice_coin_), StartAmount(alice_coin_) - Amount(alice_coin_) - aliceFundFee);
}

INSTANTIATE_TEST_SUITE_P(BtcOrvSwapHiddenSpend, BtcOrvSwapHiddenSpend,
                         ::testing::Values(HiddenCase{"BobLocksBitcoin", CoinType::Bitcoin},
                                           HiddenCase{"BobLocksOrvelle", CoinType::Orvelle}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkor::test
