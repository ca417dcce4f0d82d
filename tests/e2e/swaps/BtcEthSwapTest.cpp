// Whole swaps between a BTC-like coin (BTC, ORV) and an Ethereum-chain asset (ether, or an ERC-20
// test token standing for one of the wallet's tokens), between two wallets with their real
// accounts on btcd and the Orvelle chain behind the Electrum front and on a local geth node,
// joined by the relay stand-in. Lock times are seconds through the wallets' settings; the
// BTC-like chains make a block every second and geth one as soon as a transaction is pending.

#include "BtcEthSwapNode.h"
#include "BtcOrvSwapFixture.h"
#include "ScriptRedeemByHand.h"
#include "SwapChains.h"
#include "SwapOrderDesk.h"
#include "SwapPairRun.h"

#include "app/utils/Log.h"
#include "chains/EthRpcForwarder.h"
#include "chains/EthereumChain.h"
#include "common/TempHome.h"
#include "core/accounts/EthereumAccount.h"
#include "core/database/IVelkorDatabase.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/SentEthTransaction.h"
#include "core/p2p/waku/RelayNetwork.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapRoadPoint.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <QDateTime>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using boost::multiprecision::cpp_int;
using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;

const char* const kStartWei = "20000000000000000000";  // 20 ETH
constexpr quint64 kStartTokens = 1'000'000'000;           // 1000 units of a 6-decimal token
constexpr int64_t kStartSats = 5'000'000;
// Alice's lock 300 s, Bob's 90 s, Bob's funding window 120 s after Alice's set-up.
const nlohmann::json kSettings = ShortBtcEthSwapSettings(300, 90, 120);
// The cases that end in refunds wait out the locks: Alice's 60 s, Bob's 16 s, his window 32 s
// (wide enough for him to fund on a loaded machine; Alice's lock ends 12 s after the latest end of
// his).
const nlohmann::json kShortSettings = ShortBtcEthSwapSettings(60, 16, 32);
// The cases of a funding the node lost: Alice's lock 100 s, Bob's 20 s, his window 60 s, wide
// enough for his funding to go out again after his wallet was closed and opened again.
constexpr uint32_t kLostFundAliceLock = 100;
constexpr uint32_t kLostFundWindow = 60;
const cpp_int kWei("1000000000000000000");
// What a side may pay in fees for its fund (with a child) and its redeem or refund of a
// BTC-like script, in sats, and on geth for its contract's transactions, in wei.
constexpr int64_t kSatFees = 20'000;
const cpp_int kWeiFees = kWei / 100;

// Whether the swap's chain record holds the key in the section, whatever its value's type (a
// BTC-like confirmation count is a number, an Ethereum one a text).
bool HasChain(const CoinSwap& swap, const std::string& section, const std::string& key) {
    const auto& data = swap.GetBlockchainState().data;
    return data.is_object() && data.contains(section) && data[section].is_object() && data[section].contains(key);
}

// Rewrites one field of the notices of `action` sent to `to`.
void Rewrite(LoopbackNetwork& network, const std::string& to, const std::string& action,
             const std::function<void(nlohmann::json&)>& change) {
    network.SetFilter([to, action, change](const std::string&, const std::string& target, std::string& payload) {
        if (target == to) {
            RewriteAction(payload, action, change);
        }
        return true;
    });
}

class BtcEthSwap : public ::testing::Test {
protected:
    void SetUp() override {
        // The wallets' warnings and errors (a handler's failure, a request that timed out) go to
        // the output a failed case shows beside the swap records.
        velkor::SetupLogging(3, (TemporaryHome() + "/logs").toStdString());
        try {
            chains_ = std::make_unique<SwapChains>();
            geth_ = std::make_unique<EthereumChain>();
            geth_->KeepBlocksComing();
            usdt_ = geth_->DeployToken(geth_->Accounts().at(0), 100 * kStartTokens);
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        core::swaps::coinswap::SwapTimings timings;
        timings.resend_interval_ms = 2'000;
        timings.retry_pace_percent = 5;
        core::swaps::coinswap::SwapClock::SetTimings(timings);
    }
    void TearDown() override {
        maker_.reset();
        taker_.reset();
        core::swaps::coinswap::SwapClock::SetTimings({});
        velkor::ResetLogging();
    }

    std::unique_ptr<BtcEthSwapNode> OpenNode(const std::string& address, int phrase) {
        return OpenNode(SwapRelay::Loopback(network_, address), phrase);
    }
    std::unique_ptr<BtcEthSwapNode> OpenNode(SwapRelay relay, int phrase) {
        const auto rpc = rpcUrls_.find(phrase);
        return std::make_unique<BtcEthSwapNode>(std::move(relay), phrase, chains_->Endpoints(),
                                                (rpc == rpcUrls_.end() ? geth_->RpcUrl() : rpc->second).toStdString(),
                                                geth_->ExplorerUrl().toStdString(),
                                                std::map<std::string, std::string>{{"USDT", usdt_.toStdString()}},
                                                phrase == 0 && makerSettings_ ? *makerSettings_ : settings_);
    }

    // Both wallets on the relay stand-in, each paid ether for its gas, `makerCoin` and
    // `takerCoin` of the BTC-like coin it gives (none for the Ethereum side), and `takerTokens`
    // of USDT.
    void OpenWallets(std::optional<CoinType> makerCoin, std::optional<CoinType> takerCoin, quint64 takerTokens = 0) {
        OpenWallets(SwapRelay::Loopback(network_, "maker-node"), SwapRelay::Loopback(network_, "taker-node"), makerCoin,
                    takerCoin, takerTokens);
    }
    // The same on the given relays; `beforeStart` runs once both wallets are open, before their
    // relay nodes start.
    void OpenWallets(SwapRelay makerRelay, SwapRelay takerRelay, std::optional<CoinType> makerCoin,
                     std::optional<CoinType> takerCoin, quint64 takerTokens = 0,
                     const std::function<void()>& beforeStart = {}) {
        maker_ = OpenNode(std::move(makerRelay), 0);
        taker_ = OpenNode(std::move(takerRelay), 1);
        if (beforeStart) {
            beforeStart();
        }
        maker_->Start();
        taker_->Start();
        // On nodes of the real relay a wallet takes live messages only once its relay reports the
        // connection, after the replay of the relay's history has been fetched (which may wait some
        // seconds for a store peer). A match request sent to it before then comes only with that
        // replay, after the asker has given up on its answer: the maker would have the trade and
        // the taker none.
        ASSERT_TRUE(maker_->WaitConnected(60000));
        ASSERT_TRUE(taker_->WaitConnected(60000));
        const auto funder = geth_->Accounts().at(0);
        for (auto* node : {maker_.get(), taker_.get()}) {
            geth_->WaitForReceipt(geth_->Send(funder, QString::fromStdString(node->EthAddress()), kStartWei));
        }
        if (takerTokens > 0) {
            geth_->TransferTokens(funder, usdt_, QString::fromStdString(taker_->EthAddress()), takerTokens);
        }
        if (makerCoin) {
            chains_->Pay(*makerCoin, maker_->ReceiveAddress(*makerCoin), kStartSats);
        }
        if (takerCoin) {
            chains_->Pay(*takerCoin, taker_->ReceiveAddress(*takerCoin), kStartSats);
        }
        chains_->StartMining(1000);
        // The balances a case starts from include what was just paid.
        ASSERT_TRUE(WaitForCondition(
            [&] {
                return (!makerCoin || maker_->Balance(*makerCoin) >= kStartSats) &&
                       (!takerCoin || taker_->Balance(*takerCoin) >= kStartSats);
            },
            std::chrono::seconds(60)));
    }

    // The wallets on the short settings, Bob's notice of his contract naming its lock as 2^32 + T
    // where his contract holds T: Alice refuses it where it arrives, and her swap goes on in error
    // mode with her bitcoin locked.
    void OpenWithBobsLockPast32Bits() {
        settings_ = kShortSettings;
        Rewrite(network_, "taker-node", "xxx-fund-send", [](nlohmann::json& data) {
            if (data.contains("locktime-expiration")) {
                data["locktime-expiration"] = data["locktime-expiration"].get<int64_t>() + (int64_t(1) << 32);
            }
        });
        OpenWallets(std::nullopt, CoinType::Bitcoin);
    }

    // The taker's whole ether goes away through her wallet's own send, less its fee.
    void SpendTakersEther() {
        core::accounts::EthereumAccount::SendBuildParams spend;
        spend.address = geth_->Accounts().at(0).address.toStdString();
        spend.amount = core::accounts::EthereumAccount::uint256_t(Wei(*taker_).str());
        spend.subtract_fee = true;
        const auto built = Await(taker_->Account("ETH").BuildTransactionForSend(spend));
        ASSERT_FALSE(built.has_error) << built.error;
        geth_->WaitForReceipt(QString::fromStdString(Await(taker_->Account("ETH").SendTransaction(
            static_cast<const core::accounts::EthereumAccount::TransactionData&>(built)))));
        ASSERT_EQ(Wei(*taker_), 0);
    }

    // Opens the closed wallet of the maker or the taker again with its swap `id` set as a wallet
    // leaves it whose `kind` ("redeem", "refund") transaction went out and was lost by the node
    // while the swap was in error mode: the txid and its send noted, neither known to geth. Starts
    // the wallet; the lost txid.
    std::string ReopenWithLostSend(bool taker, const std::string& id, const std::string& kind,
                                   const std::string& ethAddress) {
        std::unique_ptr<BtcEthSwapNode>& node = taker ? taker_ : maker_;
        node = OpenNode(taker ? "taker-node" : "maker-node", taker ? 1 : 0);
        const std::string section = taker ? "alice" : "bob";
        const std::string lost = "0x" + std::string(64, 'e');
        StoreInErrorMode(*node, id, [&](CoinSwap& swap) {
            EXPECT_FALSE(HasChain(swap, section, kind + "-txid"));
            swap.GetBlockchainState().data[section][kind + "-txid"] = lost;
            namespace v1 = core::statemachine::swaps::coinswap::v1;
            nlohmann::json sent = swap.GetTransactionData(v1::SentTxInfoKey).value_or(nlohmann::json::object());
            const QString nonce =
                geth_->Call("eth_getTransactionCount", {QString::fromStdString(ethAddress), "pending"}).toString();
            v1::AppendSentEthTransaction(
                section, kind + "-tx",
                v1::SentEthTransactionToJson({QDateTime::currentMSecsSinceEpoch(), 2'000'000'000,
                                              boost::multiprecision::uint256_t(nonce.toStdString()), lost}),
                sent);
            swap.SetTransactionData(v1::SentTxInfoKey, sent);
        });
        if (::testing::Test::HasFatalFailure()) {
            return {};
        }
        node->Start();
        return lost;
    }

    // Runs the maker's 0.5 ETH for the taker's 0.01 BTC as swap `id` on the lost-funding settings,
    // Alice never told of Bob's contract, until Bob's funding has gone out through a stand-in of
    // the node that holds it back, and closes his wallet: his record holds as sent a funding geth
    // never saw (its txid through `lost`). What Alice's bitcoin and Bob's ether came to before the
    // swap through `takerSats` and `makerWei`. Call it under ASSERT_NO_FATAL_FAILURE.
    void CloseBobWithHisFundingLost(const std::string& id, int64_t& takerSats, cpp_int& makerWei, std::string& lost) {
        settings_ = ShortBtcEthSwapSettings(kLostFundAliceLock, 20, kLostFundWindow);
        Withhold("xxx-fund-send");
        EthRpcForwarder bobRpc(geth_->RpcUrl());
        // Bob's one contract creation is his funding.
        bobRpc.SetRule([](const EthRpcForwarder::RawTransaction& tx) {
            return tx.to.isEmpty() ? EthRpcForwarder::Verdict::Hold : EthRpcForwarder::Verdict::Pass;
        });
        rpcUrls_[0] = bobRpc.Url();
        OpenWallets(std::nullopt, CoinType::Bitcoin);
        rpcUrls_.erase(0);
        ASSERT_FALSE(HasFatalFailure());
        takerSats = Sats(*taker_, CoinType::Bitcoin);
        makerWei = Wei(*maker_);
        Start(MakeBtcEthTrade(id, *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
        std::optional<CoinSwap> bob;
        ASSERT_TRUE(WaitForCondition(
            [&] { return (bob = maker_->StoredSwap(id)) && HasChain(*bob, "bob", "fund-txid"); },
            std::chrono::seconds(120)));
        maker_.reset();
        lost = ChainValue(*bob, "bob", "fund-txid");
        ASSERT_EQ(bobRpc.Held(), std::vector<QString>{QString::fromStdString(lost)});
        ASSERT_TRUE(geth_->Call("eth_getTransactionByHash", {QString::fromStdString(lost)}).isNull());
    }

    // No notice of `action` reaches either wallet.
    void Withhold(const std::string& action) {
        network_.SetFilter([action](const std::string&, const std::string&, std::string& payload) {
            return SwapActionOf(payload) != action;
        });
    }

    void Start(const std::shared_ptr<core::trades::ITrade>& trade) {
        maker_->GetProcessor().StartNewSwap(trade);
        taker_->GetProcessor().StartNewSwap(trade);
    }

    cpp_int Wei(BtcEthSwapNode& node) {
        return cpp_int(geth_->Balance(QString::fromStdString(node.EthAddress())).toStdString());
    }
    cpp_int Tokens(BtcEthSwapNode& node) {
        return cpp_int(geth_->TokenBalance(usdt_, QString::fromStdString(node.EthAddress())).toStdString());
    }
    // The balance once the wallet's view has caught up with the chain's last blocks.
    int64_t Sats(BtcEthSwapNode& node, CoinType coin) {
        int64_t last = -1;
        for (int i = 0; i < 20; ++i) {
            const int64_t now = node.Balance(coin);
            if (now == last) {
                return now;
            }
            last = now;
            WaitForCondition([] { return false; }, std::chrono::seconds(2));
        }
        return last;
    }

    bool RunToEnd(const std::string& id, std::chrono::seconds limit) {
        return RunBothToEnd(*maker_, *taker_, id, limit);
    }
    void Print(BtcEthSwapNode& node, const std::string& id) { PrintStoredSwap(node, id); }

    // Both records finished out of error mode with a confirmed redeem and no refund, and the
    // swap contract on geth emptied.
    void ExpectExchange(const std::string& id, const char* contractSection, bool tokenContract) {
        const auto bob = maker_->StoredSwap(id);
        const auto alice = taker_->StoredSwap(id);
        ASSERT_TRUE(bob && alice);
        EXPECT_FALSE(bob->IsErrorMode());
        EXPECT_FALSE(alice->IsErrorMode());
        for (const auto& [swap, section] : {std::pair{&*alice, "alice"}, std::pair{&*bob, "bob"}}) {
            EXPECT_TRUE(HasChain(*swap, section, "redeem-txid")) << section;
            EXPECT_FALSE(HasChain(*swap, section, "refund-txid")) << section;
        }
        // The contract of the side that gave the Ethereum-side asset.
        const CoinSwap& funder = std::string(contractSection) == "alice" ? *alice : *bob;
        const std::string contract = ChainValue(funder, contractSection, tokenContract ? "deploy-address" : "fund-address");
        ASSERT_FALSE(contract.empty());
        if (tokenContract) {
            EXPECT_EQ(geth_->TokenBalance(usdt_, QString::fromStdString(contract)), "0");
        } else {
            EXPECT_EQ(geth_->Balance(QString::fromStdString(contract)), "0");
        }
    }

    // Neither side redeemed; Alice (and Bob, when he locked) took the coins back, each side losing
    // no more than fees.
    void ExpectRefunds(const std::string& id, bool bobLocked, int64_t takerSats, const cpp_int& makerWei) {
        const auto alice = taker_->StoredSwap(id);
        const auto bob = maker_->StoredSwap(id);
        ASSERT_TRUE(alice && bob);
        EXPECT_FALSE(HasChain(*alice, "alice", "redeem-txid"));
        EXPECT_FALSE(HasChain(*bob, "bob", "redeem-txid"));
        EXPECT_TRUE(HasChain(*alice, "alice", "refund-tx-confirmations"));
        EXPECT_EQ(HasChain(*bob, "bob", "refund-tx-confirmations"), bobLocked);
        EXPECT_EQ(HasChain(*bob, "bob", "fund-txid"), bobLocked);
        EXPECT_LE(makerWei - Wei(*maker_), bobLocked ? kWeiFees : cpp_int(0));
        const int64_t lost = takerSats - Sats(*taker_, CoinType::Bitcoin);
        EXPECT_GT(lost, 0);
        EXPECT_LT(lost, kSatFees);
    }

    // Alice locked 0.01 BTC from one payment and Bob ether in his contract, and each took them back:
    // to the unit, Alice holds her start less her fund's and her refund's fees, Bob his less the gas
    // of his fund and his refund (his only sends on geth), Alice's ether is untouched and Bob's
    // contract is empty.
    void ExpectExactRefunds(const CoinSwap& alice, const CoinSwap& bob, int64_t takerSats, const cpp_int& makerWei,
                            const cpp_int& takerWei) {
        const auto fund = chains_->ConfirmedTransaction(CoinType::Bitcoin, ChainValue(alice, "alice", "fund-txid"));
        const auto refund = chains_->ConfirmedTransaction(CoinType::Bitcoin, ChainValue(alice, "alice", "refund-txid"));
        ASSERT_TRUE(fund && refund);
        ASSERT_EQ(fund->inputs.size(), 1u);
        ASSERT_EQ(refund->outputs.size(), 1u);
        int64_t fundOut = 0;
        for (const auto& output : fund->outputs) {
            fundOut += output.value;
        }
        const int64_t fundFee = takerSats - fundOut;
        const int64_t refundFee = 1'000'000 - refund->outputs[0].value;
        EXPECT_GT(fundFee, 0);
        EXPECT_GT(refundFee, 0);
        EXPECT_LT(fundFee + refundFee, kSatFees);
        EXPECT_EQ(Sats(*taker_, CoinType::Bitcoin), takerSats - fundFee - refundFee);
        EXPECT_EQ(Sats(*maker_, CoinType::Bitcoin), 0);
        EXPECT_EQ(Wei(*taker_), takerWei);
        const auto gas = [&](const std::string& txid) {
            const QJsonObject receipt = geth_->WaitForReceipt(QString::fromStdString(txid));
            return cpp_int(receipt["gasUsed"].toString().toStdString()) *
                   cpp_int(receipt["effectiveGasPrice"].toString().toStdString());
        };
        EXPECT_EQ(geth_->Call("eth_getTransactionCount", {QString::fromStdString(maker_->EthAddress()), "latest"}).toString(),
                  "0x2");
        EXPECT_EQ(Wei(*maker_), makerWei - gas(ChainValue(bob, "bob", "fund-txid")) - gas(ChainValue(bob, "bob", "refund-txid")));
        EXPECT_EQ(geth_->Balance(QString::fromStdString(ChainValue(bob, "bob", "fund-address"))), "0");
    }

    // The record finished out of error mode, with the status that says so and every point of
    // `road` (the road it ended on) passed.
    void ExpectEndedOn(const CoinSwap& swap, const std::vector<std::string>& road) {
        EXPECT_FALSE(swap.IsErrorMode());
        EXPECT_FALSE(PassedState(swap, "set-error-state"));
        EXPECT_EQ(swap.GetSwapStatusText().value_or(""), "Finished");
        EXPECT_EQ(swap.GetRoadMap().GetCurrentRoad(), road);
        for (const auto& point : swap.GetRoadMap().GetRoad()) {
            EXPECT_EQ(point.GetState(), core::swaps::SwapRoadPoint::State::Previous) << point.GetName();
        }
    }

    nlohmann::json settings_ = kSettings;
    // Where the wallet of a phrase (0 the maker's, 1 the taker's) reaches geth, where not at the
    // node itself.
    std::map<int, QString> rpcUrls_;
    std::optional<nlohmann::json> makerSettings_;  // the maker's own, when they differ
    std::unique_ptr<SwapChains> chains_;
    std::unique_ptr<EthereumChain> geth_;
    QString usdt_;
    LoopbackNetwork network_;
    std::unique_ptr<BtcEthSwapNode> maker_;
    std::unique_ptr<BtcEthSwapNode> taker_;
};

// The maker sells 0.5 ETH for 0.01 BTC: Alice (the taker) locks her bitcoin in the script first,
// Bob funds an ETH contract once her script is confirmed and checked, Alice takes the ether with
// the secret and Bob the bitcoin with the secret her redeem shows.
TEST_F(BtcEthSwap, TheTakerBuysEtherWithBitcoin) {
    OpenWallets(std::nullopt, CoinType::Bitcoin);
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const int64_t makerSats = Sats(*maker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    const cpp_int takerWei = Wei(*taker_);
    Start(MakeBtcEthTrade("eth-btc", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    ASSERT_TRUE(RunToEnd("eth-btc", std::chrono::seconds(500)));
    ExpectExchange("eth-btc", "bob", false);
    const cpp_int half = kWei / 2;
    EXPECT_GT(makerWei - Wei(*maker_), half);
    EXPECT_LT(makerWei - Wei(*maker_), half + kWeiFees);
    EXPECT_LT(Wei(*taker_) - takerWei, half);
    EXPECT_GT(Wei(*taker_) - takerWei, half - kWeiFees);
    const int64_t paid = takerSats - Sats(*taker_, CoinType::Bitcoin);
    const int64_t got = Sats(*maker_, CoinType::Bitcoin) - makerSats;
    EXPECT_GT(paid, 1'000'000);
    EXPECT_LT(paid, 1'000'000 + kSatFees);
    EXPECT_LT(got, 1'000'000);
    EXPECT_GT(got, 1'000'000 - kSatFees);
}

// The maker sells 0.2 ORV for 50 USDT, the two wallets speaking over nodes of the real relay:
// Alice deploys and funds a token contract first, Bob locks his ORV in the script once her
// contract is checked on geth, Alice takes the ORV with the secret and Bob the tokens with it.
TEST_F(BtcEthSwap, TheTakerPaysTokensForOrvelle) {
    std::string enr;
    const auto bootstrap = StartRelayBootstrap(enr);
    ASSERT_FALSE(enr.empty()) << "the relay node program did not start" << bootstrap->Report();
    OpenWallets(SwapRelay::Waku(SwapWalletId(0), enr), SwapRelay::Waku(SwapWalletId(1), enr), CoinType::Orvelle,
                std::nullopt, kStartTokens);
    const int64_t makerSats = Sats(*maker_, CoinType::Orvelle);
    const int64_t takerSats = Sats(*taker_, CoinType::Orvelle);
    Start(MakeBtcEthTrade("orv-usdt", *maker_, *taker_, "ORV", "0.02", "USDT", "50"));
    ASSERT_TRUE(RunToEnd("orv-usdt", std::chrono::seconds(500)));
    ExpectExchange("orv-usdt", "alice", true);
    EXPECT_EQ(Tokens(*maker_), cpp_int(50'000'000));
    EXPECT_EQ(Tokens(*taker_), cpp_int(kStartTokens - 50'000'000));
    const int64_t paid = makerSats - Sats(*maker_, CoinType::Orvelle);
    const int64_t got = Sats(*taker_, CoinType::Orvelle) - takerSats;
    EXPECT_GT(paid, 2'000'000);
    EXPECT_LT(paid, 2'000'000 + kSatFees);
    EXPECT_LT(got, 2'000'000);
    EXPECT_GT(got, 2'000'000 - kSatFees);
}

// A fifth of the peer messages lost and a fifth delivered twice, each delivery late by up to
// 200 ms so that some pass others: the resends and the chains carry the swap to the exchange all
// the same, and no notice taken twice moves a coin twice.
TEST_F(BtcEthSwap, LostAndDoubledMessagesStillEndInTheExchange) {
    network_.SetFaults({0.2, 0.2, 200});
    OpenWallets(std::nullopt, CoinType::Bitcoin);
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    Start(MakeBtcEthTrade("lossy", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    ASSERT_TRUE(RunToEnd("lossy", std::chrono::seconds(500)));
    ExpectExchange("lossy", "bob", false);
    EXPECT_GT(makerWei - Wei(*maker_), kWei / 2);
    EXPECT_LT(makerWei - Wei(*maker_), kWei / 2 + kWeiFees);
    const int64_t paid = takerSats - Sats(*taker_, CoinType::Bitcoin);
    EXPECT_GT(paid, 1'000'000);
    EXPECT_LT(paid, 1'000'000 + kSatFees);
}

// Alice's verdict on Bob's funding is what Bob waits on before he may redeem, and her swap ends
// seconds after she sends it, once her redeem of his lock confirms. Every copy of it is lost until
// Alice's swap has ended: it must still reach Bob, who then redeems hers at once instead of first
// waiting for his own lock to pass and turning to his refund.
struct LateVerdict {
    const char* name;
    std::optional<CoinType> maker_coin;
    std::optional<CoinType> taker_coin;
    quint64 taker_tokens;
    const char* alpha;
    const char* alpha_amount;
    const char* beta;
    const char* beta_amount;
    const char* verdict;        // Alice's verdict on Bob's funding
    const char* bob_waits;      // Bob's state while he waits for it
    const char* bob_refund;     // the state Bob turns to at his lock
    const char* contract_side;  // whose Ethereum contract holds the asset
    bool token;
};

class BtcEthSwapLateVerdict : public BtcEthSwap, public ::testing::WithParamInterface<LateVerdict> {};

TEST_P(BtcEthSwapLateVerdict, AVerdictLostUntilAliceHasEndedStillReachesBob) {
    const LateVerdict c = GetParam();
    const std::string id = "late-verdict";
    struct Hold {
        std::atomic<bool> on{true};
        std::atomic<int> dropped{0};
    };
    const auto hold = std::make_shared<Hold>();
    const std::string verdict = c.verdict;
    network_.SetFilter([hold, verdict](const std::string&, const std::string& to, std::string& payload) {
        if (!hold->on.load() || to != "maker-node" || SwapActionOf(payload) != verdict) {
            return true;
        }
        ++hold->dropped;
        return false;
    });
    OpenWallets(c.maker_coin, c.taker_coin, c.taker_tokens);
    Start(MakeBtcEthTrade(id, *maker_, *taker_, c.alpha, c.alpha_amount, c.beta, c.beta_amount));
    const bool aliceEnded = WaitForLastingCondition(
        [&] {
            const auto alice = taker_->StoredSwap(id);
            return alice && alice->IsSwapFinished();
        },
        std::chrono::seconds(300));
    if (!aliceEnded) {
        Print(*maker_, id);
        Print(*taker_, id);
    }
    ASSERT_TRUE(aliceEnded);
    EXPECT_GT(hold->dropped.load(), 0);
    const auto waiting = maker_->StoredSwap(id);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(SavedState(*waiting), c.bob_waits);
    hold->on = false;
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(300)));
    ExpectExchange(id, c.contract_side, c.token);
    const auto bob = maker_->StoredSwap(id);
    ASSERT_TRUE(bob);
    EXPECT_FALSE(PassedState(*bob, c.bob_refund));
}

INSTANTIATE_TEST_SUITE_P(
    BtcEthSwap, BtcEthSwapLateVerdict,
    ::testing::Values(LateVerdict{"OnHisEtherContract", std::nullopt, CoinType::Bitcoin, 0, "ETH", "0.5", "BTC", "0.01",
                                  "xxx-fund-verify", "xxx-fund-wait-verify", "xxx-refund", "bob", false},
                      LateVerdict{"OnHisOrvelleScript", CoinType::Orvelle, std::nullopt, kStartTokens, "ORV", "0.02",
                                  "USDT", "50", "btc-fund-verify", "btc-fund-wait-verify", "btc-refund", "alice", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The same trade reached as the user reaches it: each wallet places its order in its order service
// over the real relay, the maker's sell of ether for bitcoin and the taker's crossing buy match,
// and the agreed trade becomes the swap on both sides.
TEST_F(BtcEthSwap, CrossingOrdersOverTheRealRelayBecomeTheSwap) {
    std::string enr;
    const auto bootstrap = StartRelayBootstrap(enr);
    ASSERT_FALSE(enr.empty()) << "the relay node program did not start" << bootstrap->Report();
    std::unique_ptr<SwapOrderDesk> makerDesk;
    std::unique_ptr<SwapOrderDesk> takerDesk;
    OpenWallets(SwapRelay::Waku(SwapWalletId(0), enr), SwapRelay::Waku(SwapWalletId(1), enr), std::nullopt,
                CoinType::Bitcoin, 0, [&] {
                    makerDesk = std::make_unique<SwapOrderDesk>(*maker_);
                    takerDesk = std::make_unique<SwapOrderDesk>(*taker_);
                });
    const cpp_int makerWei = Wei(*maker_);

    core::trades::TradePtr trade;
    ASSERT_NO_FATAL_FAILURE(CrossOrders(*makerDesk, *takerDesk, "ETH", "BTC", "0.5", "0.02", trade));

    const std::string id = trade->GetId();
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(500)));
    ExpectExchange(id, "bob", false);
    EXPECT_GT(makerWei - Wei(*maker_), kWei / 2);
    EXPECT_LT(makerWei - Wei(*maker_), kWei / 2 + kWeiFees);
}

// Bob never learns of Alice's funding, so he never funds: after her lock time Alice takes her
// bitcoin back less the fees, and Bob gives up once his funding window has closed, having locked
// nothing.
TEST_F(BtcEthSwap, TheFirstFunderRefundsWhenTheSecondNeverFunds) {
    settings_ = kShortSettings;
    Withhold("btc-fund-send");
    OpenWallets(std::nullopt, CoinType::Bitcoin);
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    Start(MakeBtcEthTrade("no-second", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    ASSERT_TRUE(RunToEnd("no-second", std::chrono::seconds(600)));
    ExpectRefunds("no-second", false, takerSats, makerWei);
}

// Alice never hears of Bob's contract, so she never redeems it: each side takes its own coins
// back after its lock time, and neither loses anything but fees.
TEST_F(BtcEthSwap, BothRefundWhenTheFirstNeverRedeems) {
    settings_ = kShortSettings;
    Withhold("xxx-fund-send");
    OpenWallets(std::nullopt, CoinType::Bitcoin);
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    Start(MakeBtcEthTrade("no-redeem", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    ASSERT_TRUE(RunToEnd("no-redeem", std::chrono::seconds(600)));
    ExpectRefunds("no-redeem", true, takerSats, makerWei);
}

// A peer that lies in its notice of its funding gains nothing: the other side checks the chain
// against the agreed terms, refuses, and each side ends with its own coins less fees.
struct Lie {
    const char* name;
    const char* to;      // whom the lie reaches
    const char* action;  // the notice rewritten
    std::function<void(nlohmann::json&)> change;
    const char* refusal;  // the step-log entry of the side that refuses
    bool bobLocked;       // whether Bob funded before the lie was found
    // Whether the lie is found by the check on the chain, a refusal that is no fault of either
    // record: both end out of error mode (a notice refused as it comes still ends the refusing
    // record in error mode).
    bool refusedOnChain;
};

const std::vector<Lie>& Lies() {
    static const std::vector<Lie> lies = {
        // Bob says his contract expires later than the one he made: Alice rebuilds the contract
        // from what he said and finds other bytes on geth.
        {"BobsLaterExpiry", "taker-node", "xxx-fund-send",
         [](nlohmann::json& data) { data["locktime-expiration"] = data["locktime-expiration"].get<int64_t>() + 60; },
         "Maker ETH fund transaction not verified", true, true},
        // Alice says her script is locked until earlier than agreed, so that she could take her
        // coins back before Bob can use the secret.
        {"AlicesOtherLock", "maker-node", "btc-fund-send",
         [](nlohmann::json& data) { data["locktime-expiration"] = data["locktime-expiration"].get<int64_t>() - 30; },
         "Taker BTC fund transaction has another lock time than agreed", false, false},
        // Alice names another output of her fund than the script's: Bob reads the output she
        // named, which does not pay the script.
        {"AlicesOtherOutput", "maker-node", "btc-fund-send", [](nlohmann::json& data) { data["fund-vout"] = 1; },
         "Taker BTC fund transaction not verified", false, true},
    };
    return lies;
}

class BtcEthSwapLie : public BtcEthSwap, public ::testing::WithParamInterface<size_t> {};

TEST_P(BtcEthSwapLie, IsRefusedAndEachSideKeepsItsCoins) {
    const Lie& lie = Lies().at(GetParam());
    settings_ = kShortSettings;
    Rewrite(network_, lie.to, lie.action, lie.change);
    OpenWallets(std::nullopt, CoinType::Bitcoin);
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    Start(MakeBtcEthTrade("lie", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    ASSERT_TRUE(RunToEnd("lie", std::chrono::seconds(600)));
    const auto refusing = (std::string(lie.to) == "taker-node" ? *taker_ : *maker_).StoredSwap("lie");
    ASSERT_TRUE(refusing);
    EXPECT_TRUE(HasSwapLog(*refusing, lie.refusal));
    ExpectRefunds("lie", lie.bobLocked, takerSats, makerWei);
    if (lie.refusedOnChain) {
        const auto alice = taker_->StoredSwap("lie");
        const auto bob = maker_->StoredSwap("lie");
        ASSERT_TRUE(alice && bob);
        ExpectEndedOn(*alice, {"start", "fund", "refund", "finish"});
        // Bob, who locked nothing, ends on the road of a swap that did not happen.
        ExpectEndedOn(*bob, lie.bobLocked ? std::vector<std::string>{"start", "fund", "refund", "finish"}
                                          : std::vector<std::string>{"start", "finish"});
    }
}

INSTANTIATE_TEST_SUITE_P(Lies, BtcEthSwapLie, ::testing::Range<size_t>(0, 3),
                         [](const ::testing::TestParamInfo<size_t>& info) { return Lies().at(info.param).name; });

// Bob names his contract's lock as 2^32 + T, where T is the lock his contract holds (the template
// takes 4 bytes). Read cut to 32 bits by her check of his lock and whole by her late-redeem guard,
// it would let Alice redeem past his lock: her redeem would move nothing and show him the secret.
// Alice refuses the notice where it arrives, shows no secret, and each side takes its coins back
// at its own lock, to the unit.
TEST_F(BtcEthSwap, BobsLockTimePast32BitsIsRefusedWhereItArrivesAndEachSideTakesItsCoinsBack) {
    ASSERT_NO_FATAL_FAILURE(OpenWithBobsLockPast32Bits());
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    const cpp_int takerWei = Wei(*taker_);
    Start(MakeBtcEthTrade("wide-lock", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    ASSERT_TRUE(RunToEnd("wide-lock", std::chrono::seconds(600)));
    const auto alice = taker_->StoredSwap("wide-lock");
    const auto bob = maker_->StoredSwap("wide-lock");
    ASSERT_TRUE(alice && bob);
    EXPECT_TRUE(HasSwapLog(*alice, "Counterparty's xxx-fund-send message refused: locktime-expiration is not a lock "
                                   "time in seconds of at most 32 bits"));
    EXPECT_FALSE(alice->GetCommunication().data["bob"].contains("locktime-expiration"));
    EXPECT_FALSE(bob->GetCommunication().data["alice"].contains("secret-plain"));
    ExpectRefunds("wide-lock", true, takerSats, makerWei);
    ExpectExactRefunds(*alice, *bob, takerSats, makerWei, takerWei);
}

// The BTC chain's median time past decides when Alice's refund may be mined, and it runs behind the
// clock: here no block comes from shortly before her lock until well after it. Her refund step
// builds and sends no refund while the chain's median time has not passed her lock, however far
// her clock is past it, and keeps looking: once blocks come again and their median time passes
// the lock, the refund goes out and is mined. She has her bitcoin back to the unit, less the fees
// of her two transactions.
TEST_F(BtcEthSwap, ARefundWaitsForTheChainsMedianTimeToPassTheLockAndThenLands) {
    ASSERT_NO_FATAL_FAILURE(OpenWithBobsLockPast32Bits());
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    const cpp_int takerWei = Wei(*taker_);
    Start(MakeBtcEthTrade("median-time", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    std::optional<CoinSwap> alice;
    ASSERT_TRUE(WaitForCondition(
        [&] {
            alice = taker_->StoredSwap("median-time");
            return alice && HasChain(*alice, "alice", "fund-tx-confirmations");
        },
        std::chrono::seconds(120)));
    const int64_t lock = alice->GetCommunication().data["alice"]["locktime-expiration"].get<int64_t>();
    ASSERT_TRUE(WaitForCondition([&] { return QDateTime::currentSecsSinceEpoch() >= lock - 8; },
                                 std::chrono::seconds(120)));
    chains_->StopMining();
    // Well past her lock by every clock but the chain's.
    ASSERT_TRUE(WaitForCondition([&] { return QDateTime::currentSecsSinceEpoch() >= lock + 25; },
                                 std::chrono::seconds(60)));
    alice = taker_->StoredSwap("median-time");
    ASSERT_TRUE(alice);
    EXPECT_FALSE(HasChain(*alice, "alice", "refund-txid"));
    chains_->StartMining(1000);

    ASSERT_TRUE(RunToEnd("median-time", std::chrono::seconds(300)));
    alice = taker_->StoredSwap("median-time");
    const auto bob = maker_->StoredSwap("median-time");
    ASSERT_TRUE(alice && bob);
    ExpectRefunds("median-time", true, takerSats, makerWei);
    ExpectExactRefunds(*alice, *bob, takerSats, makerWei, takerWei);
}

// Bob's wallet locks his ether for 6 s where Alice's expects 16 s (he told her his wallet agreed
// to hers): however far his lock lies before hers, Alice refuses a contract that leaves her too
// little time to redeem it before Bob may take it back, and never shows the secret; each side
// takes its own coins back.
TEST_F(BtcEthSwap, AContractWhoseLockLeavesTooLittleTimeIsRefused) {
    settings_ = kShortSettings;
    makerSettings_ = ShortBtcEthSwapSettings(60, 6, 32);
    Rewrite(network_, "maker-node", "communication-data-request", [](nlohmann::json& data) {
        data["alice-locktime-2"] = 6;
    });
    OpenWallets(std::nullopt, CoinType::Bitcoin);
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    Start(MakeBtcEthTrade("short-lock", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    ASSERT_TRUE(RunToEnd("short-lock", std::chrono::seconds(600)));
    const auto alice = taker_->StoredSwap("short-lock");
    ASSERT_TRUE(alice);
    EXPECT_TRUE(HasSwapLog(*alice, "Maker ETH fund transaction not verified"));
    ExpectRefunds("short-lock", true, takerSats, makerWei);
}

// Alice's wallet is closed after Bob's verdict on her script and opened again once less than half
// of Bob's lock is left. She rightly refuses his contract and never shows the secret; her "failed"
// verdict turns Bob to his refund, and each side takes its coins back at its own lock. A refund
// chosen for safety is no error: both records end out of error mode on the refund road, finished,
// and the coins come back exactly, less the fees of the transactions each side sent.
TEST_F(BtcEthSwap, AliceBackWithLessThanHalfOfBobsLockLeftRefusesAndBothEndRefunded) {
    constexpr int64_t kBobLock = 50;
    // Alice's lock 100 s, Bob's 50 s, his funding window 40 s: Alice's lock ends at least 10 s
    // after any lock of his she accepts.
    settings_ = ShortBtcEthSwapSettings(100, kBobLock, 40);
    const std::string id = "late-return";
    // Bob's notice of his contract reaches Alice only once she is back.
    const auto hold = std::make_shared<std::atomic<bool>>(true);
    network_.SetFilter([hold](const std::string&, const std::string& to, std::string& payload) {
        return !hold->load() || to != "taker-node" || SwapActionOf(payload) != "xxx-fund-send";
    });
    OpenWallets(std::nullopt, CoinType::Bitcoin);
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    const cpp_int takerWei = Wei(*taker_);
    Start(MakeBtcEthTrade(id, *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    std::optional<CoinSwap> alice;
    std::optional<CoinSwap> bob;
    ASSERT_TRUE(WaitForCondition([&] { return (alice = taker_->StoredSwap(id)) && PassedState(*alice, "btc-fund-wait"); },
                                 std::chrono::seconds(120)));
    taker_.reset();
    const bool bobFunded = WaitForCondition(
        [&] { return (bob = maker_->StoredSwap(id)) && HasChain(*bob, "bob", "fund-tx-confirmations"); },
        std::chrono::seconds(120));
    if (!bobFunded) {
        Print(*maker_, id);
    }
    ASSERT_TRUE(bobFunded);
    // Three seconds less than half of Bob's lock left, and most of it before him still.
    const int64_t bobExpiry = bob->GetCommunication().data["bob"]["locktime-expiration"].get<int64_t>();
    const auto back = std::chrono::system_clock::time_point(std::chrono::seconds(bobExpiry - kBobLock / 2 + 3));
    ASSERT_LT(std::chrono::system_clock::now(), back);
    WaitForCondition([&] { return std::chrono::system_clock::now() >= back; }, std::chrono::seconds(kBobLock));
    hold->store(false);
    taker_ = OpenNode("taker-node", 1);
    taker_->Start();
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(400)));

    alice = taker_->StoredSwap(id);
    bob = maker_->StoredSwap(id);
    ASSERT_TRUE(alice && bob);
    // Alice refused, Bob took her verdict, and the secret never left her.
    EXPECT_TRUE(HasSwapLog(*alice, "Maker ETH fund transaction not verified"));
    EXPECT_TRUE(HasSwapLog(*bob, "Maker ETH fund transaction not verified"));
    EXPECT_FALSE(HasChain(*alice, "alice", "redeem-txid"));
    EXPECT_FALSE(HasChain(*bob, "bob", "redeem-txid"));
    EXPECT_FALSE(bob->GetCommunication().data["alice"].contains("secret-plain"));
    for (const auto& [swap, section] : {std::pair{&*alice, "alice"}, std::pair{&*bob, "bob"}}) {
        SCOPED_TRACE(section);
        EXPECT_TRUE(HasChain(*swap, section, "refund-tx-confirmations"));
        ExpectEndedOn(*swap, {"start", "fund", "refund", "finish"});
    }

    ExpectExactRefunds(*alice, *bob, takerSats, makerWei, takerWei);
}

// Alice checked Bob's contract with enough of his lock left, but her redeem cannot go out (she has
// spent the ether for its gas since her balance check) until less than a quarter of his lock
// length is left. A redeem mined that
// late could show Bob the secret while he may already take his ether back, so she never sends it:
// she takes her bitcoin back after her own lock, Bob his ether after his, and the secret never
// reaches him.
TEST_F(BtcEthSwap, AliceNeverRedeemsWhenLessThanAQuarterOfBobsLockIsLeft) {
    // Bob's lock of 24 s leaves Alice's check of his contract (half of it left) ample time.
    constexpr int64_t kBobLock = 24;
    settings_ = ShortBtcEthSwapSettings(66, kBobLock, 30);
    OpenWallets(std::nullopt, CoinType::Bitcoin);
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    Start(MakeBtcEthTrade("late", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    std::optional<CoinSwap> alice;
    ASSERT_TRUE(WaitForCondition(
        [&] { return (alice = taker_->StoredSwap("late")) && PassedState(*alice, "btc-fund-send"); },
        std::chrono::seconds(120)));
    SpendTakersEther();
    if (HasFatalFailure()) {
        return;
    }
    const bool trying = WaitForCondition(
        [&] { return (alice = taker_->StoredSwap("late")) && PassedState(*alice, "btc-redeem-send"); },
        std::chrono::seconds(120));
    if (!trying) {
        Print(*maker_, "late");
        Print(*taker_, "late");
    }
    ASSERT_TRUE(trying);
    EXPECT_TRUE(HasSwapLog(*alice, "Maker ETH fund transaction verified"));
    const int64_t bobExpiry = alice->GetCommunication().data["bob"]["locktime-expiration"].get<int64_t>();
    // Less than a quarter of Bob's lock length left, and still before its end.
    const auto late = std::chrono::system_clock::time_point(std::chrono::seconds(bobExpiry - kBobLock / 4 + 2));
    ASSERT_LT(std::chrono::system_clock::now(), late);
    WaitForCondition([&] { return std::chrono::system_clock::now() >= late; }, std::chrono::seconds(kBobLock));
    geth_->WaitForReceipt(
        geth_->Send(geth_->Accounts().at(0), QString::fromStdString(taker_->EthAddress()), kStartWei));
    ASSERT_TRUE(RunToEnd("late", std::chrono::seconds(300)));
    alice = taker_->StoredSwap("late");
    const auto bob = maker_->StoredSwap("late");
    ASSERT_TRUE(alice && bob);
    EXPECT_FALSE(HasChain(*alice, "alice", "redeem-txid"));
    EXPECT_FALSE(bob->GetCommunication().data["alice"].contains("secret-plain"));
    ExpectRefunds("late", true, takerSats, makerWei);
}

// Bob sells bitcoin for ether, and Alice never hears of a script of his. Before her lock has passed
// her ether contract is redeemed with her secret (a redeem sent by hand, standing for one made
// from a secret that leaked): her refund can move nothing, and she has no script of his to redeem.
// She must not turn between refund and redeem, writing her record on every pass: within a fixed
// time she passes her refund step at most twice, and she ends, her keys released, her log naming
// the redeem that took her ether.
TEST_F(BtcEthSwap, AliceWhoseContractWasTakenWithNothingToRedeemEndsAndSaysWhoTookIt) {
    const std::string id = "taken-both";
    settings_ = kShortSettings;
    Withhold("btc-fund-send");
    OpenWallets(CoinType::Bitcoin, std::nullopt);
    Start(MakeBtcEthTrade(id, *maker_, *taker_, "BTC", "0.01", "ETH", "0.5"));
    std::optional<CoinSwap> alice;
    ASSERT_TRUE(WaitForCondition(
        [&] { return (alice = taker_->StoredSwap(id)) && HasChain(*alice, "alice", "fund-tx-confirmations"); },
        std::chrono::seconds(120)));
    const std::string secret = SectionValue(alice->GetCommunication().data, "alice", "secret-plain");
    ASSERT_EQ(secret.size(), 64u);
    const QString contract = QString::fromStdString(ChainValue(*alice, "alice", "fund-address"));
    const QJsonObject taken = geth_->WaitForReceipt(geth_->Send(
        geth_->Accounts().at(2), contract, "0", QByteArray::fromHex(QByteArray::fromStdString(secret)), 300000));
    ASSERT_EQ(taken["status"].toString(), "0x1");
    ASSERT_EQ(geth_->Balance(contract), "0");
    const std::string redeemTxid = taken["transactionHash"].toString().toStdString();

    // Past her lock her refund step finds the contract emptied; from then on a fixed time.
    const auto count = [](const CoinSwap& swap, const std::string& text) {
        const auto& logs = swap.GetSwapLogs();
        return std::count_if(logs.begin(), logs.end(), [&](const auto& entry) { return entry.log == text; });
    };
    ASSERT_TRUE(WaitForCondition(
        [&] { return (alice = taker_->StoredSwap(id)) && count(*alice, "Refund transaction failed") > 0; },
        std::chrono::seconds(180)));
    WaitForCondition([] { return false; }, std::chrono::seconds(30));
    alice = taker_->StoredSwap(id);
    ASSERT_TRUE(alice);
    // Every move is added to the record's history and saved with it: the passes are the saves.
    const std::vector<nlohmann::json> history =
        alice->GetStatesData("state-machine-history").value_or(std::vector<nlohmann::json>{});
    const auto passes = std::count(history.begin(), history.end(), nlohmann::json("xxx-refund-send"));
    EXPECT_LE(count(*alice, "Refund transaction failed"), 2);
    EXPECT_LE(passes, 2);
    EXPECT_LT(alice->GetSwapLogs().size(), 40u);

    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(120)));
    alice = taker_->StoredSwap(id);
    ASSERT_TRUE(alice);
    EXPECT_TRUE(PassedState(*alice, "swap-keys-free"));
    EXPECT_FALSE(HasChain(*alice, "alice", "refund-txid"));
    EXPECT_FALSE(HasChain(*alice, "alice", "redeem-txid"));
    EXPECT_EQ(ChainValue(*alice, "bob", "redeem-txid"), redeemTxid);
    EXPECT_EQ(count(*alice, "Maker ETH redeem transaction broadcast, txid: " + redeemTxid), 1);
}

// Bob sells bitcoin for ether: Alice funds her ether contract first, Bob locks his bitcoin second,
// under the shorter lock. Alice never redeems his script in its time (her wallet never hears of his
// funding); she holds back until his lock has passed and his refund waits in btcd's mempool, then
// spends his script herself with the secret, signalling replacement and paying more, so that btcd
// takes her redeem in place of his refund. Bob's wait for his refund must see who spent his script:
// he takes the secret from her redeem and her ether with it, and sends no refund again.
TEST_F(BtcEthSwap, BobWhoseRefundARedeemDisplacedTakesTheSecretAndAlicesEther) {
    const std::string id = "displaced-refund";
    // Alice's lock outlasts the case by far: her wallet never takes her ether back before Bob can.
    settings_ = ShortBtcEthSwapSettings(300, 16, 32);
    Withhold("btc-fund-send");
    OpenWallets(CoinType::Bitcoin, std::nullopt);
    const int64_t makerSats = Sats(*maker_, CoinType::Bitcoin);
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    Start(MakeBtcEthTrade(id, *maker_, *taker_, "BTC", "0.01", "ETH", "0.5"));

    // From Bob's confirmed funding on, the case makes the blocks of btcd, and none once the chain's
    // median time has passed his lock: his refund, valid from then on, stays in the mempool.
    std::optional<CoinSwap> bob;
    ASSERT_TRUE(WaitForCondition(
        [&] { return (bob = maker_->StoredSwap(id)) && HasChain(*bob, "bob", "fund-tx-confirmations"); },
        std::chrono::seconds(120)));
    chains_->HoldBlocks(CoinType::Bitcoin, true);
    ElectrumChain& btc = chains_->Chain(CoinType::Bitcoin);
    const int64_t bobLock = bob->GetCommunication().data["bob"]["locktime-expiration"].get<int64_t>();
    ASSERT_LT(btc.MedianTimePast(), bobLock);
    // What Bob's funding took from his wallet, read now that it is confirmed and nothing came back.
    const int64_t makerSatsFunded = Sats(*maker_, CoinType::Bitcoin);
    while (btc.MedianTimePast() <= bobLock) {
        btc.Mine(1);
        WaitForCondition([] { return false; }, std::chrono::seconds(1));
    }
    std::string refundTxid;
    const bool refundOut = WaitForCondition(
        [&] {
            // Sent, and Bob waits for its confirmation.
            bob = maker_->StoredSwap(id);
            if (!bob || SavedState(*bob) != "btc-refund-wait-confirm") {
                return false;
            }
            refundTxid = ChainValue(*bob, "bob", "refund-txid");
            try {
                return !refundTxid.empty() && !chains_->Transaction(CoinType::Bitcoin, refundTxid).confirmed;
            } catch (const std::runtime_error&) {
                return false;  // recorded, not yet taken by btcd
            }
        },
        std::chrono::seconds(60));
    if (!refundOut) {
        Print(*maker_, id);
    }
    ASSERT_TRUE(refundOut);

    // Alice's redeem of Bob's contract output, found by its script in his funding.
    const auto hex = [](const std::string& text) { return QByteArray::fromHex(QByteArray::fromStdString(text)); };
    const CoinSwap alice = *taker_->StoredSwap(id);
    const QByteArray script = hex(ChainValue(*bob, "bob", "fund-script"));
    const std::string contractScript = P2wshScript(script).toHex().toStdString();
    const std::string fundTxid = ChainValue(*bob, "bob", "fund-txid");
    const SwapChains::Tx fund = chains_->Transaction(CoinType::Bitcoin, fundTxid);
    const auto contract = std::find_if(fund.outputs.begin(), fund.outputs.end(),
                                       [&](const SwapChains::Output& out) { return out.script == contractScript; });
    ASSERT_NE(contract, fund.outputs.end());
    const uint32_t vout = static_cast<uint32_t>(contract - fund.outputs.begin());
    const int64_t locked = contract->value;
    const SwapChains::Tx refund = chains_->Transaction(CoinType::Bitcoin, refundTxid);
    ASSERT_EQ(refund.inputs, (std::vector<std::pair<std::string, int>>{{fundTxid, int(vout)}}));
    ASSERT_EQ(refund.outputs.size(), 1u);
    // Twice the refund's fee and more: a higher rate and a higher sum than it, as replacement asks.
    const int64_t redeemFee = 2 * (locked - refund.outputs[0].value) + 1'000;
    const std::string secret = SectionValue(alice.GetCommunication().data, "alice", "secret-plain");
    ASSERT_EQ(secret.size(), 64u);
    const SwapRedeemKey key = RedeemKeyOf(taker_->BtcAccount(CoinType::Bitcoin), alice);
    const QByteArray payee = hex(SwapChains::OutputScript(taker_->ReceiveAddress(CoinType::Bitcoin)));
    const TestTransaction redeem = ScriptRedeem(CoinType::Bitcoin, QString::fromStdString(fundTxid), vout, locked,
                                                script, key.key, hex(secret), payee, redeemFee);
    const std::string redeemTxid = chains_->Broadcast(CoinType::Bitcoin, redeem.Hex().toStdString());
    // btcd took the redeem in place of the refund, which it no longer knows.
    EXPECT_THROW(chains_->Transaction(CoinType::Bitcoin, refundTxid), std::runtime_error);
    chains_->HoldBlocks(CoinType::Bitcoin, false);

    const bool bobEnded = WaitForLastingCondition(
        [&] { return (bob = maker_->StoredSwap(id)) && bob->IsStateMachineFinished(); }, std::chrono::seconds(180));
    Print(*maker_, id);
    ASSERT_TRUE(bobEnded);
    EXPECT_FALSE(bob->IsErrorMode());
    EXPECT_TRUE(PassedState(*bob, "btc-redeem-send"));
    EXPECT_FALSE(PassedState(*bob, "btc-refund-success"));
    // The secret came from that redeem, and Bob's refund is no longer his to send.
    EXPECT_EQ(ChainValue(*bob, "alice", "redeem-txid"), redeemTxid);
    EXPECT_EQ(SectionValue(bob->GetCommunication().data, "alice", "secret-plain"), secret);
    EXPECT_FALSE(HasChain(*bob, "bob", "refund-txid"));
    // On btcd only the redeem ever spent Bob's contract.
    ASSERT_TRUE(WaitForCondition(
        [&] { return chains_->ConfirmedTransaction(CoinType::Bitcoin, redeemTxid).has_value(); },
        std::chrono::seconds(30)));
    EXPECT_EQ(chains_->ConfirmedSpends(CoinType::Bitcoin, fundTxid, int(vout), contractScript),
              std::vector<std::string>{redeemTxid});

    // Bob's bitcoin went to Alice, to the sat: he got nothing back of what his funding locked, and
    // she has what was locked less the fee of her redeem.
    EXPECT_FALSE(HasChain(*bob, "bob", "fund-child-txid"));
    EXPECT_EQ(makerSats - makerSatsFunded, locked + bob->GetBlockchainState().data["bob"]["fund-fee"].get<int64_t>());
    EXPECT_EQ(Sats(*maker_, CoinType::Bitcoin), makerSatsFunded);
    EXPECT_EQ(Sats(*taker_, CoinType::Bitcoin) - takerSats, locked - redeemFee);
    // Alice's ether went to Bob, to the wei: half an ether less the gas of his one redeem, and her
    // contract is empty.
    const QJsonObject receipt = geth_->WaitForReceipt(QString::fromStdString(ChainValue(*bob, "bob", "redeem-txid")));
    EXPECT_EQ(receipt["status"].toString(), "0x1");
    const cpp_int gas = cpp_int(receipt["gasUsed"].toString().toStdString()) *
                        cpp_int(receipt["effectiveGasPrice"].toString().toStdString());
    EXPECT_EQ(Wei(*maker_) - makerWei, kWei / 2 - gas);
    const std::string aliceContract = ChainValue(*taker_->StoredSwap(id), "alice", "fund-address");
    ASSERT_FALSE(aliceContract.empty());
    EXPECT_EQ(geth_->Balance(QString::fromStdString(aliceContract)), "0");
}

// Bob's swap is in error mode once his lock has passed, and the refund of his contract that went
// out has been lost by the node (his record is set so while his wallet is closed). Opened again,
// the error mode sends the refund anew, follows it to its confirmation and only then releases his
// keys: his ether comes back less the fees, and the contract is empty.
TEST_F(BtcEthSwap, ErrorModeSendsAgainARefundTheNodeLost) {
    settings_ = kShortSettings;
    // Alice never hears of Bob's contract, so she never redeems it.
    Withhold("xxx-fund-send");
    OpenWallets(std::nullopt, CoinType::Bitcoin);
    const int64_t takerSats = Sats(*taker_, CoinType::Bitcoin);
    const cpp_int makerWei = Wei(*maker_);
    Start(MakeBtcEthTrade("lost-refund", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    std::optional<CoinSwap> bob;
    ASSERT_TRUE(WaitForCondition(
        [&] { return (bob = maker_->StoredSwap("lost-refund")) && HasChain(*bob, "bob", "fund-tx-confirmations"); },
        std::chrono::seconds(120)));
    const std::string bobAddress = maker_->EthAddress();
    maker_.reset();
    const auto expired = std::chrono::system_clock::time_point(
        std::chrono::seconds(bob->GetCommunication().data["bob"]["locktime-expiration"].get<int64_t>() + 1));
    WaitForCondition([&] { return std::chrono::system_clock::now() > expired; }, std::chrono::seconds(60));
    const std::string lost = ReopenWithLostSend(false, "lost-refund", "refund", bobAddress);
    ASSERT_FALSE(lost.empty());

    ASSERT_TRUE(RunToEnd("lost-refund", std::chrono::seconds(300)));
    bob = maker_->StoredSwap("lost-refund");
    ASSERT_TRUE(bob);
    EXPECT_TRUE(bob->IsErrorMode());
    EXPECT_TRUE(HasSwapLog(*bob, "Transaction not found, txid: " + lost));
    const std::string refund = ChainValue(*bob, "bob", "refund-txid");
    EXPECT_NE(refund, lost);
    EXPECT_EQ(geth_->WaitForReceipt(QString::fromStdString(refund))["status"].toString(), "0x1");
    EXPECT_EQ(geth_->Balance(QString::fromStdString(ChainValue(*bob, "bob", "fund-address"))), "0");
    ExpectRefunds("lost-refund", true, takerSats, makerWei);
}

// Bob's swap is put in error mode while the funding of his ether contract is on its way, and the
// node has lost it: his stand-in of the node held it back, so geth never saw it, and his wallet,
// closed meanwhile, is opened again on the node itself. The error mode finds the funding gone and
// sends it again in place (its machine is locked there, so asking for the send step would only
// note a resend on every pass), follows it to its confirmation and refunds the contract at his
// lock. Alice, never told of his contract, takes her bitcoin back at hers.
TEST_F(BtcEthSwap, ErrorModeSendsAgainAFundingTheNodeLostAndRefundsItAtTheLock) {
    const std::string id = "lost-fund";
    int64_t takerSats = 0;
    cpp_int makerWei;
    std::string lost;
    ASSERT_NO_FATAL_FAILURE(CloseBobWithHisFundingLost(id, takerSats, makerWei, lost));
    maker_ = OpenNode("maker-node", 0);
    ASSERT_NO_FATAL_FAILURE(StoreInErrorMode(*maker_, id));
    maker_->Start();

    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(300)));
    const auto bob = maker_->StoredSwap(id);
    ASSERT_TRUE(bob);
    EXPECT_TRUE(bob->IsErrorMode());
    EXPECT_TRUE(HasSwapLog(*bob, "Transaction not found, txid: " + lost));
    // Sent again once, not announced for resending on every pass.
    EXPECT_EQ(CountSwapLogs(*bob, "Resend transaction"), 1);
    // The funding sent again (the same nonce and price: the very transaction the node lost) is
    // mined and recorded as confirmed.
    const std::string fund = ChainValue(*bob, "bob", "fund-txid");
    ASSERT_FALSE(fund.empty());
    ASSERT_TRUE(HasChain(*bob, "bob", "fund-tx-confirmations"));
    EXPECT_EQ(geth_->WaitForReceipt(QString::fromStdString(fund))["status"].toString(), "0x1");
    const std::string refund = ChainValue(*bob, "bob", "refund-txid");
    ASSERT_FALSE(refund.empty());
    EXPECT_EQ(geth_->WaitForReceipt(QString::fromStdString(refund))["status"].toString(), "0x1");
    EXPECT_EQ(geth_->Balance(QString::fromStdString(ChainValue(*bob, "bob", "fund-address"))), "0");
    ExpectRefunds(id, true, takerSats, makerWei);
}

// Alice's swap is in error mode after her redeem of Bob's contract went out and the node lost it
// (her record is set so while her wallet is closed; till then her redeem could not go out, for want
// of gas). Opened again, the error mode sends the redeem anew with the secret it knows and follows
// it to its confirmation: she takes the ether, Bob takes her bitcoin with the secret it shows, and
// the contract is empty.
TEST_F(BtcEthSwap, ErrorModeSendsAgainARedeemTheNodeLost) {
    OpenWallets(std::nullopt, CoinType::Bitcoin);
    const int64_t makerSats = Sats(*maker_, CoinType::Bitcoin);
    Start(MakeBtcEthTrade("lost-redeem", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    std::optional<CoinSwap> alice;
    ASSERT_TRUE(WaitForCondition(
        [&] { return (alice = taker_->StoredSwap("lost-redeem")) && PassedState(*alice, "btc-fund-send"); },
        std::chrono::seconds(120)));
    SpendTakersEther();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(WaitForCondition(
        [&] { return (alice = taker_->StoredSwap("lost-redeem")) && PassedState(*alice, "btc-redeem-send"); },
        std::chrono::seconds(120)));
    const std::string aliceAddress = taker_->EthAddress();
    taker_.reset();
    geth_->WaitForReceipt(geth_->Send(geth_->Accounts().at(0), QString::fromStdString(aliceAddress), kStartWei));
    const std::string lost = ReopenWithLostSend(true, "lost-redeem", "redeem", aliceAddress);
    ASSERT_FALSE(lost.empty());

    ASSERT_TRUE(RunToEnd("lost-redeem", std::chrono::seconds(300)));
    alice = taker_->StoredSwap("lost-redeem");
    const auto bob = maker_->StoredSwap("lost-redeem");
    ASSERT_TRUE(alice && bob);
    EXPECT_TRUE(alice->IsErrorMode());
    EXPECT_FALSE(bob->IsErrorMode());
    // The wait for the lost redeem found it gone and asked for the new one.
    EXPECT_TRUE(HasSwapLog(*alice, "Transaction not found, txid: " + lost));
    const std::string redeem = ChainValue(*alice, "alice", "redeem-txid");
    EXPECT_NE(redeem, lost);
    EXPECT_EQ(geth_->WaitForReceipt(QString::fromStdString(redeem))["status"].toString(), "0x1");
    EXPECT_EQ(geth_->Balance(QString::fromStdString(ChainValue(*bob, "bob", "fund-address"))), "0");
    EXPECT_TRUE(HasChain(*bob, "bob", "redeem-txid"));
    const int64_t got = Sats(*maker_, CoinType::Bitcoin) - makerSats;
    EXPECT_GT(got, 1'000'000 - kSatFees);
    EXPECT_LT(got, 1'000'000);
}

// One wallet stops as soon as its swap has reached a state, and a new one opens its store again:
// the swap goes on from where it was saved and still ends in the exchange.
class BtcEthSwapRestart : public BtcEthSwap, public ::testing::WithParamInterface<std::pair<bool, const char*>> {};

TEST_P(BtcEthSwapRestart, AWalletStoppedAtAStateAndOpenedAgainStillEndsInTheExchange) {
    const auto [stopTaker, at] = GetParam();
    OpenWallets(std::nullopt, CoinType::Bitcoin);
    Start(MakeBtcEthTrade("restart", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"));
    std::unique_ptr<BtcEthSwapNode>& node = stopTaker ? taker_ : maker_;
    ASSERT_TRUE(WaitForCondition(
        [&] {
            const auto swap = node->StoredSwap("restart");
            return swap && PassedState(*swap, at);
        },
        std::chrono::seconds(120)))
        << at;
    node.reset();
    node = OpenNode(stopTaker ? "taker-node" : "maker-node", stopTaker ? 1 : 0);
    node->Start();
    ASSERT_TRUE(RunToEnd("restart", std::chrono::seconds(500)));
    ExpectExchange("restart", "bob", false);
}

INSTANTIATE_TEST_SUITE_P(States, BtcEthSwapRestart,
                         ::testing::Values(std::pair{true, "btc-fund-wait-confirm"}, std::pair{true, "btc-fund-verify"},
                                           std::pair{true, "btc-redeem-send"}, std::pair{false, "xxx-fund-verify"},
                                           std::pair{false, "xxx-fund-wait-confirm"},
                                           std::pair{false, "xxx-redeem-scan"}, std::pair{false, "xxx-redeem-send"}),
                         [](const ::testing::TestParamInfo<std::pair<bool, const char*>>& info) {
                             std::string name = std::string(info.param.first ? "Taker_" : "Maker_") + info.param.second;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace velkor::test
