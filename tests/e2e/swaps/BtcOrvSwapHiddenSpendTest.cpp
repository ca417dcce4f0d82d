// Swaps of BTC against ORV in which Alice also runs the Electrum server Bob reaches his contract's
// chain through: as soon as her wallet has redeemed his contract (which shows her secret), that
// server acts as if it never saw her redeem, and she never tells Bob of it. Bob's wallet lists that
// server first and an honest one of the same chain second, as a user who names more than one
// server would. Both wallets run the program's own handlers on the local chains. Bob must find the
// redeem through the honest server, take the secret from it and redeem Alice's contract; nobody
// refunds, and each side ends with the other's coins less the fees of its own transactions.

#include "BtcOrvSwapFixture.h"

#include "AccountWalletFixture.h"
#include "app/utils/Log.h"
#include "common/TempHome.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/appdata/AppData.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/database/IVelkorDatabase.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "support/SwapTestNode.h"

#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;

// A server entry of config.json: the servers of one chain in the order the wallet tries them.
nlohmann::json ServerEntry(const std::vector<std::string>& urls, const std::string& ca) {
    return {{"nodes", urls}, {"tls", {{"ca-files", {ca}}}}};
}

// One wallet of the run, as BtcOrvSwapNode builds it, but with the server entries given: the
// harness's node names one server per chain.
class ServersNode {
public:
    ServersNode(SwapRelay relay, int phraseWord, const nlohmann::json& servers, const nlohmann::json& settings)
        : relay_(std::move(relay)),
          address_(relay_.Gateway().GetAddress()),
          wallet_(SwapWalletPhrase(phraseWord),
                  {{"common", {{"net-type", "testnet"}}}, {"testnet", {{"servers", servers}}}}, settings) {
        client_uuid_ =
            core::appdata::AppData::GetOrCreateClientUuid(wallet_.GetWallet().GetWalletId()).value_or(QUuid());
        relay_.Gateway().RegisterNetworkStatusListener(&status_);
        processor_ = std::make_unique<core::swaps::coinswap::SwapProcessor>(&relay_.Gateway(), &wallet_.GetWallet());
    }

    ~ServersNode() {
        // As the program does on its way out: requests of running handlers end at once.
        wallet_.BeginStop();
        processor_->Stop();
        relay_.Gateway().UnregisterReceiver(processor_.get());
        processor_.reset();
        relay_.proxy.reset();
        relay_.node.reset();
    }

    void Start() {
        relay_.Gateway().Start();
        wallet_.GetWallet().GetBitcoinObserver()->Start();
        wallet_.GetWallet().GetOrvelleObserver()->Start();
        processor_->Start();
    }

    bool WaitConnected(int timeoutMs) {
        return SpinUntil([&] { return status_.connected.load(); }, timeoutMs);
    }

    core::wallet::Wallet& GetWallet() { return wallet_.GetWallet(); }
    core::swaps::coinswap::SwapProcessor& GetProcessor() { return *processor_; }

    SwapParty Party() const { return {client_uuid_.toString(QUuid::WithBraces).toStdString(), address_}; }

    // Confirmed plus unconfirmed balance of the coin, asked from the wallet's server now (in sats).
    int64_t Balance(CoinType type) {
        const core::Balance balance = AwaitBalance(wallet_.Account(type));
        return static_cast<int64_t>(balance.confirmed) + static_cast<int64_t>(balance.unconfirmed);
    }

    std::string ReceiveAddress(CoinType type) {
        auto& account = dynamic_cast<core::accounts::BitcoinAccount&>(wallet_.Account(type));
        std::optional<std::string> address;
        if (!SpinUntil([&] { return (address = account.GetCurrentAddress()).has_value() && !address->empty(); },
                       60000)) {
            throw std::runtime_error("no receive address");
        }
        return *address;
    }

    std::optional<CoinSwap> StoredSwap(const std::string& swapId) {
        std::optional<CoinSwap> swap;
        wallet_.GetWallet().GetDatabase()->GetCoinSwap(swapId, swap, std::nullopt);
        return swap;
    }

private:
    SwapRelay relay_;
    std::string address_;
    AccountWallet wallet_;
    QUuid client_uuid_;
    SwapRelayStatus status_;
    std::unique_ptr<core::swaps::coinswap::SwapProcessor> processor_;
};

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

    static std::string Url(const QUrl& url) { return url.toString().toStdString(); }

    // Bob reaches his contract's chain through the lying endpoint first and the honest one second;
    // Alice through the honest one, as the one who runs the lying server would. The other chain
    // tells no lies.
    void OpenWallets(CoinType bobCoin) {
        bob_coin_ = bobCoin;
        alice_coin_ = bobCoin == CoinType::Bitcoin ? CoinType::Orvelle : CoinType::Bitcoin;
        ElectrumChain& victim = chains_->Chain(bob_coin_);
        ElectrumChain& other = chains_->Chain(alice_coin_);
        lying_url_ = Url(victim.ElectrumUrl());
        honest_url_ = Url(victim.HonestElectrumUrl());
        const auto servers = [&](const std::vector<std::string>& victimUrls) {
            nlohmann::json entries;
            entries[bob_coin_ == CoinType::Bitcoin ? "bitcoin" : "orvelle"] =
                ServerEntry(victimUrls, victim.CaFile().toStdString());
            entries[alice_coin_ == CoinType::Bitcoin ? "bitcoin" : "orvelle"] =
                ServerEntry({Url(other.ElectrumUrl())}, other.CaFile().toStdString());
            return entries;
        };
        bob_ = std::make_unique<ServersNode>(SwapRelay::Loopback(network_, "maker-node"), 0,
                                             servers({lying_url_, honest_url_}), kSettings);
        alice_ = std::make_unique<ServersNode>(SwapRelay::Loopback(network_, "taker-node"), 1,
                                               servers({honest_url_}), kSettings);
        bob_->Start();
        alice_->Start();
        ASSERT_TRUE(bob_->WaitConnected(60000));
        ASSERT_TRUE(alice_->WaitConnected(60000));
        chains_->Pay(bob_coin_, bob_->ReceiveAddress(bob_coin_), StartAmount(bob_coin_));
        chains_->Pay(alice_coin_, alice_->ReceiveAddress(alice_coin_), StartAmount(alice_coin_));
        ASSERT_TRUE(WaitForCondition([&] { return bob_->Balance(bob_coin_) == StartAmount(bob_coin_); },
                                     std::chrono::seconds(60)));
        ASSERT_TRUE(WaitForCondition([&] { return alice_->Balance(alice_coin_) == StartAmount(alice_coin_); },
                                     std::chrono::seconds(60)));
    }

    void PrintBoth(const std::string& id) {
        for (ServersNode* node : {bob_.get(), alice_.get()}) {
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
    std::unique_ptr<ServersNode> bob_;
    std::unique_ptr<ServersNode> alice_;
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
    const auto trade = MakeBtcOrvTrade(id, bob_->GetWallet(), bob_->Party(), alice_->Party(), kBtcAmount, kOrvAmount,
                                       bob_coin_ == CoinType::Bitcoin);
    bob_->GetProcessor().StartNewSwap(trade);
    alice_->GetProcessor().StartNewSwap(trade);

    // Alice's wallet records her signed redeem before it sends it: the lie goes up the moment the
    // record shows it, inside the check, so that Bob's wallet (served by this thread's event loop)
    // hears nothing in between.
    std::string redeemTxid;
    nlohmann::json lies;
    const bool redeemed = WaitForCondition(
        [&] {
            const auto alice = alice_->StoredSwap(id);
            if (!alice) {
                return false;
            }
            redeemTxid = ChainValue(*alice, "alice", "redeem-txid");
            if (redeemTxid.empty()) {
                return false;
            }
            lies = victim.SetLies({{"hide", {redeemTxid}}});
            return true;
        },
        std::chrono::seconds(180));
    if (!redeemed) {
        PrintBoth(id);
    }
    ASSERT_TRUE(redeemed);
    ASSERT_EQ(lies.value("hide", nlohmann::json()), (nlohmann::json{redeemTxid}));
    std::printf("hid Alice's redeem %s\n", redeemTxid.c_str());

    // Bob's swap ends in his redeem of Alice's contract, and Alice's redeem of his is confirmed.
    const bool ended = WaitForLastingCondition(
        [&] {
            const auto bob = bob_->StoredSwap(id);
            const auto alice = alice_->StoredSwap(id);
            return bob && bob->IsStateMachineFinished() && alice &&
                   core::swaps::coinswap::HasSectionKey(alice->GetBlockchainState().data, "alice",
                                                        "redeem-tx-confirmations");
        },
        std::chrono::seconds(150));
    PrintBoth(id);
    ASSERT_TRUE(ended);
    const CoinSwap bob = *bob_->StoredSwap(id);
    const CoinSwap alice = *alice_->StoredSwap(id);

    // The lie held to the end, and Bob found the redeem through the honest server.
    EXPECT_EQ(victim.SetLies(nlohmann::json::object()).value("hide", nlohmann::json()), (nlohmann::json{redeemTxid}));
    EXPECT_TRUE(HasSwapLog(bob, "Server " + lying_url_ + " did not show transaction " + redeemTxid +
                                    ", which server " + honest_url_ + " lists"));

    // Bob holds Alice's redeem and the secret it shows, and redeemed her contract with it.
    EXPECT_FALSE(bob.IsErrorMode());
    EXPECT_FALSE(alice.IsErrorMode());
    EXPECT_EQ(ChainValue(bob, "alice", "redeem-txid"), redeemTxid);
    const std::string secret = SectionValue(alice.GetCommunication().data, "alice", "secret-plain");
    ASSERT_EQ(secret.size(), 64u);
    EXPECT_EQ(SectionValue(bob.GetCommunication().data, "alice", "secret-plain"), secret);
    EXPECT_TRUE(ChainValue(bob, "bob", "refund-txid").empty());
    EXPECT_TRUE(ChainValue(alice, "alice", "refund-txid").empty());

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
