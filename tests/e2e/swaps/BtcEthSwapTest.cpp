// Whole swaps between a BTC-like coin (BTC, ORV) and an Ethereum-chain asset (ether, or an ERC-20
// test token standing for one of the wallet's tokens), between two wallets with their real
// accounts on btcd and the Orvelle chain behind the Electrum front and on a local geth node,
// joined by the relay stand-in. Lock times are seconds through the wallets' settings; the
// BTC-like chains make a block every second and geth one as soon as a transaction is pending.

#include "BtcEthSwapNode.h"
#include "SwapChains.h"

#include "chains/EthereumChain.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <boost/multiprecision/cpp_int.hpp>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>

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
const cpp_int kWei("1000000000000000000");
// What a side may pay in fees for its fund (with a child) and its redeem or refund of a
// BTC-like script, in sats, and on geth for its contract's transactions, in wei.
constexpr int64_t kSatFees = 20'000;
const cpp_int kWeiFees = kWei / 100;

std::string ChainText(const CoinSwap& swap, const std::string& section, const std::string& key) {
    const auto& data = swap.GetBlockchainState().data;
    if (!data.is_object() || !data.contains(section) || !data[section].is_object() || !data[section].contains(key) ||
        !data[section][key].is_string()) {
        return {};
    }
    return data[section][key].get<std::string>();
}

// The action name of a relay payload; empty for anything else.
std::string ActionOf(const std::string& payload) {
    velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
    if (!envelope.ParseFromString(payload) || !envelope.has_coin_swap_action()) {
        return {};
    }
    return envelope.coin_swap_action().action();
}

// Rewrites one field of the notices of `action` sent to `to`.
void Rewrite(LoopbackNetwork& network, const std::string& to, const std::string& action,
             const std::function<void(nlohmann::json&)>& change) {
    network.SetFilter([to, action, change](const std::string&, const std::string& target, std::string& payload) {
        if (target != to || ActionOf(payload) != action) {
            return true;
        }
        velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
        envelope.ParseFromString(payload);
        nlohmann::json data = nlohmann::json::parse(envelope.coin_swap_action().data());
        change(data);
        envelope.mutable_coin_swap_action()->set_data(data.dump());
        payload = envelope.SerializeAsString();
        return true;
    });
}

class BtcEthSwap : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            chains_ = std::make_unique<SwapChains>();
            geth_ = std::make_unique<EthereumChain>();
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
    }

    std::unique_ptr<BtcEthSwapNode> OpenNode(const std::string& address, int phrase) {
        return std::make_unique<BtcEthSwapNode>(SwapRelay::Loopback(network_, address), phrase, chains_->Endpoints(),
                                                geth_->RpcUrl().toStdString(), geth_->ExplorerUrl().toStdString(),
                                                std::map<std::string, std::string>{{"USDT", usdt_.toStdString()}},
                                                kSettings);
    }

    // Both wallets on the relay stand-in, each paid ether for its gas, `makerCoin` and
    // `takerCoin` of the BTC-like coin it gives (none for the Ethereum side), and `takerTokens`
    // of USDT.
    void OpenWallets(std::optional<CoinType> makerCoin, std::optional<CoinType> takerCoin, quint64 takerTokens = 0) {
        maker_ = OpenNode("maker-node", 0);
        taker_ = OpenNode("taker-node", 1);
        maker_->Start();
        taker_->Start();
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
        const bool finished = WaitForCondition(
            [&] {
                const auto a = maker_->StoredSwap(id);
                const auto b = taker_->StoredSwap(id);
                return a && b && a->IsStateMachineFinished() && b->IsStateMachineFinished();
            },
            limit);
        Print(*maker_, id);
        Print(*taker_, id);
        return finished;
    }
    void Print(BtcEthSwapNode& node, const std::string& id) {
        const auto swap = node.StoredSwap(id);
        std::printf("[ %s ] %s\n%s", node.GetAddress().c_str(),
                    swap ? ("state " + SavedState(*swap)).c_str() : "no stored swap",
                    swap ? DescribeSwap(*swap).c_str() : "");
    }

    // Both records finished out of error mode with a confirmed redeem and no refund, and the
    // swap contract on geth emptied.
    void ExpectExchange(const std::string& id, const char* contractSection, bool tokenContract) {
        const auto bob = maker_->StoredSwap(id);
        const auto alice = taker_->StoredSwap(id);
        ASSERT_TRUE(bob && alice);
        EXPECT_FALSE(bob->IsErrorMode());
        EXPECT_FALSE(alice->IsErrorMode());
        for (const auto& [swap, section] : {std::pair{&*alice, "alice"}, std::pair{&*bob, "bob"}}) {
            EXPECT_FALSE(ChainText(*swap, section, "redeem-txid").empty()) << section;
            EXPECT_TRUE(ChainText(*swap, section, "refund-txid").empty()) << section;
        }
        // The contract of the side that gave the Ethereum-side asset.
        const CoinSwap& funder = std::string(contractSection) == "alice" ? *alice : *bob;
        const std::string contract = ChainText(funder, contractSection, tokenContract ? "deploy-address" : "fund-address");
        ASSERT_FALSE(contract.empty());
        if (tokenContract) {
            EXPECT_EQ(geth_->TokenBalance(usdt_, QString::fromStdString(contract)), "0");
        } else {
            EXPECT_EQ(geth_->Balance(QString::fromStdString(contract)), "0");
        }
    }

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

// The maker sells 0.2 ORV for 50 USDT: Alice deploys and funds a token contract first, Bob locks
// his ORV in the script once her contract is checked on geth, Alice takes the ORV with the secret
// and Bob the tokens with it.
TEST_F(BtcEthSwap, TheTakerPaysTokensForOrvelle) {
    OpenWallets(CoinType::Orvelle, std::nullopt, kStartTokens);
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

}  // namespace
}  // namespace velkor::test
