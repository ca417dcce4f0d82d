// Swaps of a BTC-like coin against ether in which the ether side (Alice) also runs the Electrum
// server the BTC-like side (Bob) reaches his script's chain through: as soon as her wallet has
// redeemed his script (which shows her secret), that server acts as if it never saw her redeem,
// and she never tells Bob of it. Bob's wallet lists that server first and an honest one of the same
// chain second. Both wallets run the program's own handlers, on the BTC-like chains behind the
// Electrum front and on a local geth node. Bob must find the redeem through the honest server, take
// the secret from it and redeem Alice's ether contract; nobody refunds, and each side ends with the
// other's coins less the fees of its own transactions.

#include "BtcEthSwapNode.h"
#include "BtcOrvSwapFixture.h"
#include "EthEthSwapNode.h"
#include "ServerLies.h"
#include "SwapChains.h"
#include "SwapPairRun.h"

#include "app/utils/Log.h"
#include "chains/EthereumChain.h"
#include "common/TempHome.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <QJsonObject>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <boost/multiprecision/cpp_int.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using boost::multiprecision::cpp_int;
using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;

const char* const kStartWei = "20000000000000000000";  // 20 ETH
constexpr int64_t kStartSats = 5'000'000;
constexpr int64_t kTradeSats = 1'000'000;  // 0.01 of the BTC-like coin
const cpp_int kWei("1000000000000000000");
const cpp_int kTradeWei = kWei / 2;  // 0.5 ETH
// Alice's lock 300 s, Bob's 90 s, Bob's funding window 120 s after Alice's set-up.
const nlohmann::json kSettings = ShortBtcEthSwapSettings(300, 90, 120);

// Bob (the maker) sells the BTC-like coin for ether: Alice locks her ether first, Bob his coin in
// the script, and Alice's redeem of the script is the one the lying server hides.
struct HiddenCase {
    const char* name;
    CoinType coin;
    const char* code;
};

void PrintTo(const HiddenCase& c, std::ostream* out) {
    *out << c.name;
}

class BtcEthSwapHiddenSpend : public ::testing::TestWithParam<HiddenCase> {
protected:
    void SetUp() override {
        // The wallets' warnings (a server that did not show a transaction another one lists among
        // them) go to the output a failed case shows beside the swap records.
        SetupLogging(3, (TemporaryHome() + "/logs-hidden-spend").toStdString());
        try {
            chains_ = std::make_unique<SwapChains>();
            geth_ = std::make_unique<EthereumChain>();
            geth_->KeepBlocksComing();
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        ShortenSwapPauses(5);
    }

    void TearDown() override {
        if (chains_) {
            chains_->StopMining();
        }
        bob_.reset();
        alice_.reset();
        core::swaps::coinswap::SwapClock::SetTimings({});
        ResetLogging();
    }

    // Bob reaches his script's chain through the lying endpoint first and the honest one second;
    // Alice through the honest one, as the one who runs the lying server would. The other BTC-like
    // chain tells no lies.
    void OpenWallets(CoinType coin) {
        coin_ = coin;
        ElectrumChain& victim = chains_->Chain(coin);
        lying_url_ = UrlText(victim.ElectrumUrl());
        honest_url_ = UrlText(victim.HonestElectrumUrl());
        const auto servers = [&](const std::vector<std::string>& victimUrls) {
            nlohmann::json entries = BtcLikeServerEntries(*chains_, coin, victimUrls);
            entries["ethereum-sepolia"] =
                EthereumServerEntry(geth_->RpcUrl().toStdString(), geth_->ExplorerUrl().toStdString());
            return entries;
        };
        bob_ = std::make_unique<BtcEthSwapNode>(SwapRelay::Loopback(network_, "maker-node"), 0,
                                                servers({lying_url_, honest_url_}), kSettings);
        alice_ = std::make_unique<BtcEthSwapNode>(SwapRelay::Loopback(network_, "taker-node"), 1,
                                                  servers({honest_url_}), kSettings);
        ASSERT_NO_FATAL_FAILURE(StartBoth(*bob_, *alice_));
        const auto funder = geth_->Accounts().at(0);
        for (BtcEthSwapNode* node : {bob_.get(), alice_.get()}) {
            geth_->WaitForReceipt(geth_->Send(funder, QString::fromStdString(node->Address()), kStartWei));
        }
        chains_->Pay(coin, bob_->ReceiveAddress(coin), kStartSats);
        chains_->StartMining(1000);
        ASSERT_TRUE(WaitForCondition([&] { return bob_->Balance(coin) == kStartSats; }, std::chrono::seconds(60)));
    }

    cpp_int Wei(BtcEthSwapNode& node) {
        return cpp_int(geth_->Balance(QString::fromStdString(node.Address())).toStdString());
    }
    // What a transaction of geth cost its sender in gas.
    cpp_int Gas(const std::string& txid) {
        const QJsonObject receipt = geth_->WaitForReceipt(QString::fromStdString(txid));
        return cpp_int(receipt["gasUsed"].toString().toStdString()) *
               cpp_int(receipt["effectiveGasPrice"].toString().toStdString());
    }
    std::string Nonce(BtcEthSwapNode& node) {
        return geth_->Call("eth_getTransactionCount", {QString::fromStdString(node.Address()), "latest"})
            .toString()
            .toStdString();
    }

    CoinType coin_ = CoinType::Bitcoin;
    std::string lying_url_;
    std::string honest_url_;
    std::unique_ptr<SwapChains> chains_;
    std::unique_ptr<EthereumChain> geth_;
    LoopbackNetwork network_;
    std::unique_ptr<BtcEthSwapNode> bob_;
    std::unique_ptr<BtcEthSwapNode> alice_;
};

TEST_P(BtcEthSwapHiddenSpend, BobFindsAlicesHiddenRedeemThroughHisOtherServerAndTakesHerEther) {
    const CoinType coin = GetParam().coin;
    const std::string id = std::string("hidden-") + GetParam().code + "-eth";
    // Alice never tells Bob of her redeem of his script: only the chain shows it.
    network_.SetFilter([](const std::string& from, const std::string&, std::string& payload) {
        return !(from == "taker-node" && SwapActionOf(payload) == "btc-redeem-send");
    });
    ASSERT_NO_FATAL_FAILURE(OpenWallets(coin));
    ElectrumChain& victim = chains_->Chain(coin);
    const cpp_int bobWei = Wei(*bob_);
    const cpp_int aliceWei = Wei(*alice_);

    const auto trade = MakeEthTrade(id, *bob_, *alice_, GetParam().code, "0.01", "ETH", "0.5");
    bob_->GetProcessor().StartNewSwap(trade);
    alice_->GetProcessor().StartNewSwap(trade);

    // Alice's wallet records her signed redeem before it sends it: the lie goes up the moment the
    // record shows it.
    std::string redeemTxid;
    nlohmann::json lies;
    const bool redeemed =
        HideRedeemOnceRecorded(*alice_, id, victim, std::chrono::seconds(240), redeemTxid, lies);
    if (!redeemed) {
        PrintStoredSwap(*bob_, id);
        PrintStoredSwap(*alice_, id);
    }
    ASSERT_TRUE(redeemed);
    ASSERT_EQ(lies.value("hide", nlohmann::json()), (nlohmann::json{redeemTxid}));
    std::printf("hid Alice's redeem %s\n", redeemTxid.c_str());

    // Bob's swap ends in his redeem of Alice's contract, and Alice's redeem of his script is
    // confirmed.
    const bool ended = WaitBobEndedAndAliceRedeemConfirmed(*bob_, *alice_, id, std::chrono::seconds(150));
    PrintStoredSwap(*bob_, id);
    PrintStoredSwap(*alice_, id);
    ASSERT_TRUE(ended);
    const CoinSwap bob = *bob_->StoredSwap(id);
    const CoinSwap alice = *alice_->StoredSwap(id);
    // The lie held to the end, Bob found the redeem through the honest server and redeemed Alice's
    // contract with the secret it shows.
    ASSERT_NO_FATAL_FAILURE(ExpectHiddenRedeemFound(victim, bob, alice, redeemTxid, lying_url_, honest_url_));

    // From here on the chain is read as it is.
    victim.SetLies({{"clear", true}});
    const std::string bobFundTxid = ChainText(bob, "bob", "fund-txid");
    const std::string bobRedeemTxid = ChainText(bob, "bob", "redeem-txid");
    const std::string aliceFundTxid = ChainText(alice, "alice", "fund-txid");
    const std::string contract = ChainText(alice, "alice", "fund-address");
    ASSERT_FALSE(bobFundTxid.empty());
    ASSERT_FALSE(bobRedeemTxid.empty());
    ASSERT_FALSE(aliceFundTxid.empty());
    ASSERT_FALSE(contract.empty());
    const auto aliceRedeem = chains_->ConfirmedTransaction(coin, redeemTxid);
    const auto bobFund = chains_->ConfirmedTransaction(coin, bobFundTxid);
    ASSERT_TRUE(aliceRedeem && bobFund);
    ASSERT_EQ(aliceRedeem->inputs.size(), 1u);
    EXPECT_EQ(aliceRedeem->inputs[0].first, bobFundTxid);
    const int vout = aliceRedeem->inputs[0].second;
    EXPECT_EQ(bobFund->outputs.at(size_t(vout)).value, kTradeSats);
    // The script output was spent once, by Alice's redeem.
    EXPECT_EQ(chains_->ConfirmedSpends(coin, bobFundTxid, vout, bobFund->outputs.at(size_t(vout)).script),
              (std::vector<std::string>{redeemTxid}));
    // Bob's redeem emptied Alice's contract.
    EXPECT_EQ(geth_->Balance(QString::fromStdString(contract)), "0");

    // To the unit: Bob's one transaction on geth is his redeem, which brought him the half ether less
    // its gas; Alice's one is her funding. Alice holds Bob's coin less her redeem's fee, Bob his
    // start less the amount and his funding's fee.
    EXPECT_EQ(Nonce(*bob_), "0x1");
    EXPECT_EQ(Nonce(*alice_), "0x1");
    EXPECT_EQ(Wei(*bob_), bobWei + kTradeWei - Gas(bobRedeemTxid));
    EXPECT_EQ(Wei(*alice_), aliceWei - kTradeWei - Gas(aliceFundTxid));
    const int64_t aliceRedeemFee = PaidFee(*chains_, coin, *aliceRedeem);
    const int64_t bobFundFee = PaidFee(*chains_, coin, *bobFund);
    for (const int64_t fee : {aliceRedeemFee, bobFundFee}) {
        EXPECT_GT(fee, 0);
        EXPECT_LT(fee, 10'000);
    }
    EXPECT_TRUE(
        WaitForCondition([&] { return alice_->Balance(coin) == kTradeSats - aliceRedeemFee; }, std::chrono::seconds(60)))
        << alice_->Balance(coin);
    EXPECT_EQ(bob_->Balance(coin), kStartSats - kTradeSats - bobFundFee);
}

INSTANTIATE_TEST_SUITE_P(BtcEthSwapHiddenSpend, BtcEthSwapHiddenSpend,
                         ::testing::Values(HiddenCase{"BobSellsBTC", CoinType::Bitcoin, "BTC"},
                                           HiddenCase{"BobSellsORV", CoinType::Orvelle, "ORV"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkor::test
