// Whole swaps of XMR against ether or an ERC-20 test token between two wallets with their real
// accounts: the XMR account on monerod in regtest through the monero-wallet-rpc processes each
// Wallet starts, the Ethereum-chain accounts on a local geth node with its explorer stand-in and
// the shared swap contract's stand-in deployed there, joined by the relay stand-in. A miner makes a
// Monero block every second; geth mines as soon as a transaction is pending.

#include "XmrEthSwapNode.h"
#include "XmrSwapChains.h"
// The wallet's own header first: the desk reads its accounts.
#include "SwapOrderDesk.h"
#include "SwapPairRun.h"

#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "chains/EthereumChain.h"
#include "common/TestLength.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/MoneroAccount.h"
#include "core/p2p/waku/RelayNetwork.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroSwapWalletFiles.h"
#include "core/statemachine/swaps/coinswap/v1/SharedSwapContract.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using boost::multiprecision::cpp_int;
using core::statemachine::swaps::coinswap::v1::MoneroSwapWalletFiles;
using core::swaps::coinswap::CoinSwap;

const char* const kStartWei = "20000000000000000000";  // 20 ETH
constexpr quint64 kStartTokens = 1'000'000'000;           // 1000 units of a 6-decimal token
const cpp_int kWei("1000000000000000000");
const cpp_int kPiconero("1000000000000");
// Bob's lock must be checked within the first window less the last hour, in which nobody locks.
constexpr uint32_t kLockTime = 420;

class XmrEthSwap : public ::testing::Test {
protected:
    static QString LogFolder() { return velkor::filesystem::GetAppDataPath() + "/test-logs"; }

    void SetUp() override {
        // Warnings and errors into this case's own folder, shown when the case fails.
        velkor::SetupLogging(static_cast<uint8_t>(velkor::log::Severity::Warning), LogFolder().toStdString(), {});
        try {
            // The main network's chain id: the wallets run on the main network, where XMR in regtest lives.
            chain_ = std::make_unique<EthereumChain>(1);
            const auto funder = chain_->Accounts().at(0);
            usdt_ = chain_->DeployToken(funder, 100 * kStartTokens);
            contract_ = chain_->Deploy(funder, "SharedSwap");
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        ShortenSwapPauses(2);
    }
    void TearDown() override {
        if (HasFailure()) {
            for (const char* name : {"quorvex.log", "accounts.log", "ethereumobserver.log", "moneroobserver.log"}) {
                QFile file(LogFolder() + "/" + name);
                if (file.open(QIODevice::ReadOnly)) {
                    std::printf("--- %s\n%s\n", name, file.readAll().right(8000).constData());
                }
            }
        }
        xmr_.StopMining();
        maker_.reset();
        taker_.reset();
        core::swaps::coinswap::SwapClock::SetTimings({});
    }

    std::unique_ptr<XmrEthSwapNode> OpenNode(const std::string& address, int phrase, const nlohmann::json& monero,
                                             uint32_t lockTime) {
        return OpenNode(SwapRelay::Loopback(network_, address), phrase, monero, lockTime);
    }
    std::unique_ptr<XmrEthSwapNode> OpenNode(SwapRelay relay, int phrase, const nlohmann::json& monero,
                                             uint32_t lockTime) {
        nlohmann::json settings = ShortXmrEthSwapSettings(margin_ + lockTime, window2_, contract_.toStdString());
        settings["swap-timings"]["xmr-eth"]["refund-margin"] = margin_;
        // Bob gives up locking when the lock time has passed since the start, as he would once
        // only the refund margin of the first window is left.
        settings["swap-timings"]["fund-timeout-ms"] = uint64_t(lockTime) * 1000;
        return std::make_unique<XmrEthSwapNode>(std::move(relay), phrase,
                                                chain_->RpcUrl().toStdString(), chain_->ExplorerUrl().toStdString(),
                                                monero, std::map<std::string, std::string>{{"USDT", usdt_.toStdString()}},
                                                settings);
    }

    // Both wallets: the maker (Bob) with mined XMR, the taker (Alice) with ether and tokens.
    void OpenWallets(uint32_t lockTime = kLockTime) {
        OpenWallets(SwapRelay::Loopback(network_, "maker-node"), SwapRelay::Loopback(network_, "taker-node"), lockTime);
    }
    // The same on the given relays; `beforeStart` runs once both wallets are open, before their
    // relay nodes start.
    void OpenWallets(SwapRelay makerRelay, SwapRelay takerRelay, uint32_t lockTime,
                     const std::function<void()>& beforeStart = {}) {
        makerMonero_ = xmr_.ServerEntry();
        takerMonero_ = xmr_.ServerEntry();
        maker_ = OpenNode(std::move(makerRelay), 0, makerMonero_, lockTime);
        taker_ = OpenNode(std::move(takerRelay), 1, takerMonero_, lockTime);
        ASSERT_NO_FATAL_FAILURE(StartBoth(*maker_, *taker_, beforeStart));
        // Two coinbases to the maker (the wallet of the first phrase): in the chain from its start.
        const std::string makerXmr = maker_->MoneroAddress();
        if (!xmr_.ClaimPrepaid(kAbandonArtAddress, 2)) {
            xmr_.Pay(makerXmr, 2);
        }
        (void)taker_->MoneroAddress();
        const auto funder = chain_->Accounts().at(0);
        for (auto* node : {maker_.get(), taker_.get()}) {
            chain_->WaitForReceipt(chain_->Send(funder, QString::fromStdString(node->Address()), kStartWei));
        }
        chain_->TransferTokens(funder, usdt_, QString::fromStdString(taker_->Address()), kStartTokens);
        ASSERT_TRUE(WaitForLastingCondition([&] { return maker_->MoneroBalance().first > 0; },
                                            std::chrono::seconds(300)));
        xmr_.StartMining(1000);
    }

    cpp_int Wei(XmrEthSwapNode& node) { return cpp_int(chain_->Balance(QString::fromStdString(node.Address())).toStdString()); }
    cpp_int Tokens(XmrEthSwapNode& node) {
        return cpp_int(chain_->TokenBalance(usdt_, QString::fromStdString(node.Address())).toStdString());
    }
    cpp_int Piconero(XmrEthSwapNode& node) {
        const auto [unlocked, rest] = node.MoneroBalance();
        return cpp_int(unlocked) + cpp_int(rest);
    }

    void Start(const std::shared_ptr<core::trades::ITrade>& trade) {
        maker_->GetProcessor().StartNewSwap(trade);
        taker_->GetProcessor().StartNewSwap(trade);
    }

    bool RunToEnd(const std::string& id, std::chrono::seconds limit) {
        return RunBothToEnd(*maker_, *taker_, id, limit);
    }

    // Both records finished without error: Bob claimed the contract's swap, Alice swept the XMR.
    void ExpectExchange(const std::string& id) {
        const auto bob = maker_->StoredSwap(id);
        const auto alice = taker_->StoredSwap(id);
        ASSERT_TRUE(bob && alice);
        EXPECT_FALSE(bob->IsErrorMode());
        EXPECT_FALSE(alice->IsErrorMode());
        EXPECT_FALSE(ChainText(*bob, "bob", "redeem-txid").empty());
        EXPECT_FALSE(ChainText(*alice, "alice", "redeem-txid").empty());
        EXPECT_TRUE(ChainText(*alice, "alice", "refund-txid").empty());
        EXPECT_TRUE(ChainText(*bob, "bob", "refund-txid").empty());
    }

    // Bob's XMR comes back to him, `before` less no more than the lock's and the sweep's fees.
    void ExpectMakersXmrBackLessFees(const cpp_int& before) {
        EXPECT_TRUE(WaitForLastingCondition(
            [&] {
                const cpp_int now = Piconero(*maker_);
                return now < before && before - now < kPiconero / 100;
            },
            std::chrono::seconds(120)));
    }

    // Waits until the node's record of the swap holds a text under `section` and `key`: at most
    // half a second late, as the text stays once written, or, `quick`, within 50 ms, for a case
    // that must act before the swap goes much further.
    static bool WaitForChainText(XmrEthSwapNode& node, const std::string& id, const char* section, const char* key,
                                 std::chrono::seconds limit, bool quick = false) {
        const auto written = [&] {
            const auto swap = node.StoredSwap(id);
            return swap && !ChainText(*swap, section, key).empty();
        };
        return quick ? WaitForCondition(written, limit) : WaitForLastingCondition(written, limit);
    }

    LoopbackNetwork network_;
    std::unique_ptr<EthereumChain> chain_;
    // The maker's two coinbases of OpenWallets are in the chain from its start.
    XmrSwapChains xmr_{{{kAbandonArtAddress, 2}}};
    QString usdt_;
    QString contract_;
    nlohmann::json makerMonero_;
    nlohmann::json takerMonero_;
    std::unique_ptr<XmrEthSwapNode> maker_;
    std::unique_ptr<XmrEthSwapNode> taker_;
    // The contract's refund margin and second window, in seconds, of the wallets opened next.
    uint32_t margin_ = 3600;
    uint32_t window2_ = 300;
};

// The maker sells 2 XMR for 0.5 ETH: Alice (the taker) locks the ether in the shared contract,
// Bob the XMR at the shared address; Bob claims the ether, which shows Alice his secret, and she
// sweeps the XMR to her own wallet. Her wallets of the swap, the view-only one of her lock check
// and the full one she swept, are gone from her folder once it ended.
TEST_F(XmrEthSwap, XmrAgainstEtherEndsInTheExchange) {
    OpenWallets();
    const cpp_int makerWei = Wei(*maker_);
    const cpp_int takerWei = Wei(*taker_);
    const cpp_int makerXmr = Piconero(*maker_);
    const cpp_int takerXmr = Piconero(*taker_);
    Start(MakeXmrEthTrade("xmr-eth", *maker_, *taker_, "2", "ETH", "0.5"));
    ASSERT_TRUE(RunToEnd("xmr-eth", std::chrono::seconds(600)));
    ExpectExchange("xmr-eth");
    EXPECT_EQ(chain_->Balance(contract_), "0");
    // The ether moved less the gas; the XMR less the two Monero fees, which stay small.
    EXPECT_GT(Wei(*maker_) - makerWei, kWei / 2 - kWei / 100);
    EXPECT_LT(Wei(*maker_) - makerWei, kWei / 2);
    EXPECT_GT(takerWei - Wei(*taker_), kWei / 2);
    EXPECT_LT(takerWei - Wei(*taker_), kWei / 2 + kWei / 100);
    ASSERT_TRUE(WaitForLastingCondition([&] { return Piconero(*taker_) > takerXmr; },
                                        std::chrono::seconds(120)));
    EXPECT_GT(Piconero(*taker_) - takerXmr, 2 * kPiconero - kPiconero / 100);
    EXPECT_LT(Piconero(*taker_) - takerXmr, 2 * kPiconero);
    EXPECT_GT(makerXmr - Piconero(*maker_), 2 * kPiconero);
    EXPECT_LT(makerXmr - Piconero(*maker_), 2 * kPiconero + kPiconero / 100);

    const auto alice = taker_->StoredSwap("xmr-eth");
    ASSERT_TRUE(alice);
    const QDir folder(taker_->GetWallet().GetMoneroSwapsObserver()->GetRpcServer()->GetWalletDir());
    for (const bool viewOnly : {false, true}) {
        const QString name = QString::fromStdString(MoneroSwapWalletFiles::XmrEthName(*alice, viewOnly));
        for (const char* suffix : {"", ".keys", ".address.txt"}) {
            EXPECT_FALSE(QFile::exists(folder.filePath(name + suffix))) << (name + suffix).toStdString();
        }
    }
}

// Each wait between the locks first gets a notice of the peer's step that cannot be read, then the
// real one: Bob's waits for Alice's funding call and for her verdict on his lock, Alice's for his
// verdict on her call and for his lock. Each refusal is logged and waited past, as a notice not yet
// come is, and the swap ends in the exchange: each side's coins moved by the traded amounts and the
// fees of its own transactions, to the unit.
TEST_F(XmrEthSwap, AnUnreadableNoticeInEachWaitIsWaitedPastAndTheSwapStillEndsInTheExchange) {
    const std::set<std::pair<std::string, std::string>> waits = {{"maker-node", "xxx-fund-send"},
                                                                 {"taker-node", "xxx-fund-verify"},
                                                                 {"taker-node", "xmr-fund-send"},
                                                                 {"maker-node", "xmr-fund-verify"}};
    // Shared with the filter, which the network may still call after the case's body; the filter
    // runs under the network's lock, one call at a time.
    const auto spoiled = std::make_shared<std::set<std::pair<std::string, std::string>>>();
    const auto count = std::make_shared<std::atomic<int>>(0);
    network_.SetFilter([waits, spoiled, count](const std::string&, const std::string& to, std::string& payload) {
        const std::pair<std::string, std::string> wait{to, SwapActionOf(payload)};
        if (waits.count(wait) != 0 && spoiled->insert(wait).second) {
            // Delivered under new ids in place of the first real notice: the sender, whose notice
            // is never acknowledged, sends it again.
            velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
            envelope.ParseFromString(payload);
            payload = ActionPayload(envelope.coin_swap_action().swap_id(), wait.second, {{"status", 5}});
            ++*count;
        }
        return true;
    });
    OpenWallets();
    const cpp_int makerWei = Wei(*maker_);
    const cpp_int takerWei = Wei(*taker_);
    const cpp_int makerXmr = Piconero(*maker_);
    const cpp_int takerXmr = Piconero(*taker_);
    Start(MakeXmrEthTrade("unreadable", *maker_, *taker_, "2", "ETH", "0.5"));
    const bool ended = RunToEnd("unreadable", std::chrono::seconds(600));
    PrintStoredSwap(*maker_, "unreadable");
    PrintStoredSwap(*taker_, "unreadable");
    ASSERT_TRUE(ended);
    ExpectExchange("unreadable");
    EXPECT_EQ(count->load(), 4);
    const auto bob = maker_->StoredSwap("unreadable");
    const auto alice = taker_->StoredSwap("unreadable");
    ASSERT_TRUE(bob && alice);
    for (const auto& [to, action] : waits) {
        EXPECT_TRUE(HasSwapLog(to == "maker-node" ? *bob : *alice,
                               "Counterparty's " + action + " message refused: status is not text"))
            << to << " " << action;
    }

    EXPECT_EQ(chain_->Balance(contract_), "0");
    const auto gas = [&](const std::string& txid) {
        const QJsonObject receipt = chain_->WaitForReceipt(QString::fromStdString(txid));
        return cpp_int(receipt["gasUsed"].toString().toStdString()) *
               cpp_int(receipt["effectiveGasPrice"].toString().toStdString());
    };
    // Alice's funding call and her readiness, Bob's claim: nothing else was sent on geth.
    EXPECT_EQ(chain_->Call("eth_getTransactionCount", {QString::fromStdString(taker_->Address()), "latest"}).toString().toStdString(), "0x2");
    EXPECT_EQ(chain_->Call("eth_getTransactionCount", {QString::fromStdString(maker_->Address()), "latest"}).toString().toStdString(), "0x1");
    EXPECT_EQ(Wei(*taker_),
              takerWei - kWei / 2 - gas(ChainText(*alice, "alice", "fund-create-txid")) -
                  gas(ChainText(*alice, "alice", "set-ready-txid")));
    EXPECT_EQ(Wei(*maker_), makerWei + kWei / 2 - gas(ChainText(*bob, "bob", "redeem-txid")));
    // Bob's lock and Alice's sweep of it (one transaction or several).
    std::vector<std::string> sweep;
    const nlohmann::json swept = alice->GetBlockchainState().data["alice"].value("redeem-txids", nlohmann::json());
    for (const auto& txid : swept.is_array() ? swept : nlohmann::json::array()) {
        sweep.push_back(txid.get<std::string>());
    }
    if (sweep.empty()) {
        sweep.push_back(ChainText(*alice, "alice", "redeem-txid"));
    }
    const cpp_int lockFee = xmr_.Fees({ChainText(*bob, "bob", "fund-txid")});
    const cpp_int sweepFee = xmr_.Fees(sweep);
    EXPECT_TRUE(WaitForLastingCondition([&] { return Piconero(*taker_) == takerXmr + 2 * kPiconero - sweepFee; },
                                        std::chrono::seconds(120)));
    EXPECT_EQ(Piconero(*taker_), takerXmr + 2 * kPiconero - sweepFee);
    EXPECT_EQ(Piconero(*maker_), makerXmr - 2 * kPiconero - lockFee);
}

// The same with 100 test tokens standing for USDT: Alice fills the contract's asset holder first.
// The peers talk over the real relay here (a local relay node), over the in-process one above.
TEST_F(XmrEthSwap, XmrAgainstATokenEndsInTheExchange) {
    std::string enr;
    const auto bootstrap = StartRelayBootstrap(enr);
    ASSERT_FALSE(enr.empty()) << "the relay node program did not start" << bootstrap->Report();
    OpenWallets(SwapRelay::Waku(SwapWalletId(0), enr), SwapRelay::Waku(SwapWalletId(1), enr), kLockTime);
    if (HasFatalFailure()) {
        return;
    }
    const cpp_int takerXmr = Piconero(*taker_);
    Start(MakeXmrEthTrade("xmr-usdt", *maker_, *taker_, "2", "USDT", "100"));
    ASSERT_TRUE(RunToEnd("xmr-usdt", std::chrono::seconds(600)));
    ExpectExchange("xmr-usdt");
    EXPECT_EQ(Tokens(*maker_), cpp_int(100'000'000));
    EXPECT_EQ(Tokens(*taker_), cpp_int(kStartTokens - 100'000'000));
    ASSERT_TRUE(WaitForLastingCondition([&] { return Piconero(*taker_) > takerXmr; },
                                        std::chrono::seconds(120)));
    EXPECT_GT(Piconero(*taker_) - takerXmr, 2 * kPiconero - kPiconero / 100);
}

// A fifth of the peer messages lost and a fifth delivered twice: the resends carry the swap
// through all the same, the XMR locked once.
TEST_F(XmrEthSwap, LostAndDoubledMessagesStillEndInTheExchange) {
    network_.SetFaults({0.2, 0.2, 200});
    OpenWallets();
    const cpp_int makerXmr = Piconero(*maker_);
    Start(MakeXmrEthTrade("lossy", *maker_, *taker_, "2", "ETH", "0.5"));
    ASSERT_TRUE(RunToEnd("lossy", std::chrono::seconds(600)));
    ExpectExchange("lossy");
    EXPECT_EQ(chain_->Balance(contract_), "0");
    ASSERT_TRUE(WaitForLastingCondition([&] { return Piconero(*maker_) < makerXmr - 2 * kPiconero; },
                                        std::chrono::seconds(120)));
    EXPECT_GT(Piconero(*maker_), makerXmr - 2 * kPiconero - kPiconero / 100);
}

// The same trade reached as the user reaches it: each wallet places its order in its order service
// over the real relay, the maker's sell of 1 XMR (a lot size of XMR) for 0.5 ETH and the taker's
// crossing buy match, and the agreed trade becomes the swap on both sides.
TEST_F(XmrEthSwap, CrossingOrdersOverTheRealRelayBecomeTheSwap) {
    std::string enr;
    const auto bootstrap = StartRelayBootstrap(enr);
    ASSERT_FALSE(enr.empty()) << "the relay node program did not start" << bootstrap->Report();
    std::unique_ptr<SwapOrderDesk> makerDesk;
    std::unique_ptr<SwapOrderDesk> takerDesk;
    OpenWallets(SwapRelay::Waku(SwapWalletId(0), enr), SwapRelay::Waku(SwapWalletId(1), enr), kLockTime, [&] {
        makerDesk = std::make_unique<SwapOrderDesk>(*maker_);
        takerDesk = std::make_unique<SwapOrderDesk>(*taker_);
    });
    const cpp_int takerXmr = Piconero(*taker_);

    core::trades::TradePtr trade;
    ASSERT_NO_FATAL_FAILURE(CrossOrders(*makerDesk, *takerDesk, "XMR", "ETH", "1", "0.5", trade));

    const std::string id = trade->GetId();
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(600)));
    ExpectExchange(id);
    EXPECT_EQ(chain_->Balance(contract_), "0");
    ASSERT_TRUE(WaitForLastingCondition([&] { return Piconero(*taker_) > takerXmr; },
                                        std::chrono::seconds(120)));
    EXPECT_GT(Piconero(*taker_) - takerXmr, kPiconero - kPiconero / 100);
}

// Bob never hears of Alice's lock, so he never locks his XMR: once less than an hour of the first
// window is left Alice takes her ether or her tokens back, and Bob gives up having locked nothing.
// The token's run, which checks the asset holder besides, runs every time; the ether's with the
// long runs (VELKOR_LONG_TESTS=1): Alice's refund of ether runs every time in the case where Bob
// locks and never claims.
class XmrEthSwapNoLock : public XmrEthSwap, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {
protected:
    void SetUp() override {
        if (std::string(GetParam().first) == "ETH" && !LongTestsAsked()) {
            GTEST_SKIP() << "the ether's run of the refund without a lock runs with VELKOR_LONG_TESTS=1";
        }
        XmrEthSwap::SetUp();
    }
};

TEST_P(XmrEthSwapNoLock, AliceTakesHerAssetBackWhenBobNeverLocks) {
    const auto [code, amount] = GetParam();
    const bool token = std::string(code) != "ETH";
    network_.SetFilter([](const std::string&, const std::string&, std::string& payload) {
        return SwapActionOf(payload) != "xxx-fund-send";
    });
    OpenWallets(60);
    const cpp_int makerXmr = Piconero(*maker_);
    const cpp_int takerWei = Wei(*taker_);
    Start(MakeXmrEthTrade("no-lock", *maker_, *taker_, "2", code, amount));
    ASSERT_TRUE(RunToEnd("no-lock", std::chrono::seconds(600)));
    const auto alice = taker_->StoredSwap("no-lock");
    const auto bob = maker_->StoredSwap("no-lock");
    ASSERT_TRUE(alice && bob);
    EXPECT_FALSE(alice->IsErrorMode());
    EXPECT_FALSE(ChainText(*alice, "alice", "refund-txid").empty());
    EXPECT_TRUE(ChainText(*bob, "bob", "fund-txid").empty());
    EXPECT_EQ(chain_->Balance(contract_), "0");
    // Alice paid the gas of her lock and refund only.
    EXPECT_LT(takerWei - Wei(*taker_), kWei / 100);
    if (token) {
        // Every token is back, and the asset holder the contract made for the swap keeps none.
        const std::string holder = ChainText(*alice, "alice", "fund-swap-asset-address");
        ASSERT_FALSE(holder.empty());
        EXPECT_EQ(chain_->TokenBalance(usdt_, QString::fromStdString(holder)), "0");
        EXPECT_EQ(Tokens(*taker_), cpp_int(kStartTokens));
        EXPECT_EQ(Tokens(*maker_), cpp_int(0));
    }
    EXPECT_EQ(Piconero(*maker_), makerXmr);
}

INSTANTIATE_TEST_SUITE_P(Assets, XmrEthSwapNoLock,
                         ::testing::Values(std::pair{"ETH", "0.5"}, std::pair{"USDT", "100"}),
                         [](const ::testing::TestParamInfo<std::pair<const char*, const char*>>& info) {
                             return std::string(info.param.first);
                         });

// Bob locks his XMR and then goes away before he claims: Alice takes her ether back once the
// second window is over (or, had she not seen his lock in time, within the refund margin), and Bob,
// back after her refund, sweeps his XMR back with the secret it shows. The refund margin is a few
// seconds here instead of an hour, so both windows pass within the case.
TEST_F(XmrEthSwap, BobWhoLocksButNeverClaimsSweepsHisXmrBackAfterAlicesRefund) {
    margin_ = 20;
    window2_ = 20;
    constexpr uint32_t kShortLock = 90;
    OpenWallets(kShortLock);
    const cpp_int makerXmr = Piconero(*maker_);
    const cpp_int makerWei = Wei(*maker_);
    const cpp_int takerWei = Wei(*taker_);
    Start(MakeXmrEthTrade("no-claim", *maker_, *taker_, "2", "ETH", "0.5"));
    // Bob stops as soon as Alice has his report of the lock: she has still to check it and make the
    // swap ready before he could claim.
    ASSERT_TRUE(WaitForChainText(*taker_, "no-claim", "bob", "fund-txid", std::chrono::seconds(300), true));
    maker_.reset();
    // Alice's swap ends only once Bob has her last messages, so what is awaited is her refund.
    ASSERT_TRUE(WaitForChainText(*taker_, "no-claim", "alice", "refund-tx-confirmations", std::chrono::seconds(300)));
    // With her ether back the swap is over for her, and her record says so while her machine waits
    // to hand Bob her last messages.
    ASSERT_TRUE(WaitForLastingCondition(
        [&] {
            const auto swap = taker_->StoredSwap("no-claim");
            return swap && swap->IsSwapFinished();
        },
        std::chrono::seconds(60)));
    // Back once the second window is over, when only a sweep is left to him.
    const std::string window2 = ChainText(*taker_->StoredSwap("no-claim"), "alice", "fund-swap-timeout-2-sec");
    ASSERT_FALSE(window2.empty());
    ASSERT_TRUE(WaitForLastingCondition(
        [&] { return QDateTime::currentSecsSinceEpoch() > std::stoll(window2); }, std::chrono::seconds(300)));
    maker_ = OpenNode("maker-node", 0, xmr_.ServerEntry(), kShortLock);
    maker_->Start();
    // Alice's record stays in its last state while Bob has not taken her verdict on his lock,
    // which he no longer needs: Bob's ending is what is awaited.
    const bool ended = WaitForLastingCondition(
        [&] {
            const auto swap = maker_->StoredSwap("no-claim");
            return swap && swap->IsStateMachineFinished();
        },
        std::chrono::seconds(300));
    PrintStoredSwap(*maker_, "no-claim");
    PrintStoredSwap(*taker_, "no-claim");
    ASSERT_TRUE(ended);

    const auto alice = taker_->StoredSwap("no-claim");
    const auto bob = maker_->StoredSwap("no-claim");
    ASSERT_TRUE(alice && bob);
    EXPECT_FALSE(alice->IsErrorMode());
    EXPECT_FALSE(bob->IsErrorMode());
    EXPECT_FALSE(ChainText(*alice, "alice", "refund-txid").empty());
    EXPECT_TRUE(ChainText(*alice, "alice", "redeem-txid").empty());
    EXPECT_TRUE(ChainText(*bob, "bob", "redeem-txid").empty());
    EXPECT_FALSE(ChainText(*bob, "bob", "refund-txid").empty());
    EXPECT_EQ(chain_->Balance(contract_), "0");
    // Alice has her ether back less the gas; Bob never claimed, so his ether did not move.
    EXPECT_LT(takerWei - Wei(*taker_), kWei / 100);
    EXPECT_EQ(Wei(*maker_), makerWei);
    // Bob has his XMR back less the lock's and the sweep's fees.
    ExpectMakersXmrBackLessFees(makerXmr);
}

// Alice never hears of Bob's lock and takes her ether back once her refund margin is reached, long
// before the first window ends; Bob, locked and waiting for her verdict on his lock, reads her
// refund on the contract, sweeps his XMR back with the secret it shows and ends, well before the
// first window would have sent him to claim a contract already emptied.
TEST_F(XmrEthSwap, BobWaitingForAlicesVerdictSweepsHisXmrBackAsSoonAsSheRefunds) {
    margin_ = 400;
    window2_ = 60;
    constexpr uint32_t kShortLock = 90;
    network_.SetFilter([](const std::string&, const std::string& to, std::string& payload) {
        return to != "taker-node" || SwapActionOf(payload) != "xmr-fund-send";
    });
    OpenWallets(kShortLock);
    const cpp_int makerXmr = Piconero(*maker_);
    const cpp_int makerWei = Wei(*maker_);
    Start(MakeXmrEthTrade("refund-while-verifying", *maker_, *taker_, "2", "ETH", "0.5"));
    ASSERT_TRUE(WaitForChainText(*maker_, "refund-while-verifying", "bob", "fund-txid", std::chrono::seconds(300)));
    ASSERT_TRUE(WaitForChainText(*taker_, "refund-while-verifying", "alice", "refund-tx-confirmations",
                                 std::chrono::seconds(300)));
    const std::string window1 =
        ChainText(*taker_->StoredSwap("refund-while-verifying"), "alice", "fund-swap-timeout-1-sec");
    ASSERT_FALSE(window1.empty());
    // His machine then waits to hand Alice his notice of the lock, which never reaches her: his
    // swap's end is what is awaited.
    const bool ended = WaitForLastingCondition(
        [&] {
            const auto swap = maker_->StoredSwap("refund-while-verifying");
            return swap && swap->IsSwapFinished();
        },
        std::chrono::seconds(600));
    PrintStoredSwap(*maker_, "refund-while-verifying");
    PrintStoredSwap(*taker_, "refund-while-verifying");
    ASSERT_TRUE(ended);
    EXPECT_LT(QDateTime::currentSecsSinceEpoch(), std::stoll(window1));

    const auto bob = maker_->StoredSwap("refund-while-verifying");
    ASSERT_TRUE(bob);
    EXPECT_FALSE(bob->IsErrorMode());
    EXPECT_TRUE(PassedState(*bob, "xmr-fund-wait-verify"));
    EXPECT_FALSE(PassedState(*bob, "xmr-redeem-send"));
    EXPECT_TRUE(ChainText(*bob, "bob", "redeem-txid").empty());
    EXPECT_FALSE(ChainText(*bob, "bob", "refund-txid").empty());
    EXPECT_EQ(chain_->Balance(contract_), "0");
    // Bob sent nothing on geth; his XMR is back less the lock's and the sweep's fees.
    EXPECT_EQ(Wei(*maker_), makerWei);
    ExpectMakersXmrBackLessFees(makerXmr);
}

// Bob misstates where he locked his XMR: Alice, who checks the address her own keys make, refuses
// the lock and takes her ether back at once, which shows Bob her secret, and he sweeps his XMR
// back. Neither side loses more than fees.
TEST_F(XmrEthSwap, ALockReportedAtAnotherAddressIsRefusedAndBothTakeTheirCoinsBack) {
    network_.SetFilter([](const std::string&, const std::string& to, std::string& payload) {
        if (to != "taker-node" || SwapActionOf(payload) != "xmr-fund-send") {
            return true;
        }
        velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
        envelope.ParseFromString(payload);
        nlohmann::json data = nlohmann::json::parse(envelope.coin_swap_action().data());
        data["fund-address"] = "44AFFq5kSiGBoZ4NMDwYtN18obc8AemS33DBLWs3H7otXft3XjrpDtQGv7SqSsaBYBb98uNbr2VBBEt7f2wfn3RVGQBEP3A";
        envelope.mutable_coin_swap_action()->set_data(data.dump());
        payload = envelope.SerializeAsString();
        return true;
    });
    OpenWallets();
    const cpp_int makerXmr = Piconero(*maker_);
    const cpp_int takerWei = Wei(*taker_);
    Start(MakeXmrEthTrade("other-address", *maker_, *taker_, "2", "ETH", "0.5"));
    ASSERT_TRUE(RunToEnd("other-address", std::chrono::seconds(900)));
    const auto alice = taker_->StoredSwap("other-address");
    const auto bob = maker_->StoredSwap("other-address");
    ASSERT_TRUE(alice && bob);
    EXPECT_TRUE(HasSwapLog(*alice, "Maker XMR fund transaction not verified"));
    EXPECT_FALSE(ChainText(*alice, "alice", "refund-txid").empty());
    EXPECT_FALSE(ChainText(*bob, "bob", "fund-txid").empty());
    EXPECT_FALSE(ChainText(*bob, "bob", "refund-txid").empty());
    EXPECT_TRUE(ChainText(*bob, "bob", "redeem-txid").empty());
    EXPECT_EQ(chain_->Balance(contract_), "0");
    EXPECT_LT(takerWei - Wei(*taker_), kWei / 100);
    // Bob lost only the two Monero fees.
    ExpectMakersXmrBackLessFees(makerXmr);
}


// Alice refuses Bob's lock (her verdict says "failed", though the lock is right) and goes away for
// good without taking her ether back. Bob, left watching for a refund that never comes, claims the
// ether between the windows, which the contract allows without her readiness: his XMR stays where
// his secret, now on the chain, lets her sweep it, and he has the ether.
TEST_F(XmrEthSwap, BobWhoseLockAliceRefusesBeforeSheGoesAwayClaimsBetweenTheWindows) {
    margin_ = 20;
    window2_ = 120;
    constexpr uint32_t kShortLock = 90;
    // Shared with the filter, which the network may still call after the case's body.
    const auto refused = std::make_shared<std::atomic<bool>>(false);
    network_.SetFilter([refused](const std::string&, const std::string& to, std::string& payload) {
        if (to != "maker-node") {
            return true;
        }
        if (*refused) {
            // Gone: nothing of Alice's reaches Bob any more.
            return false;
        }
        if (SwapActionOf(payload) != "xmr-fund-verify") {
            return true;
        }
        velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
        envelope.ParseFromString(payload);
        envelope.mutable_coin_swap_action()->set_data(nlohmann::json{{"status", "failed"}}.dump());
        payload = envelope.SerializeAsString();
        *refused = true;
        return true;
    });
    OpenWallets(kShortLock);
    const cpp_int makerXmr = Piconero(*maker_);
    const cpp_int makerWei = Wei(*maker_);
    Start(MakeXmrEthTrade("refused", *maker_, *taker_, "2", "ETH", "0.5"));
    ASSERT_TRUE(WaitForCondition([&] { return refused->load(); }, std::chrono::seconds(300)));
    taker_.reset();
    // His claim goes only once the chain's newest block is past the first window: blocks keep
    // coming meanwhile, as on a chain that mines all the time, from accounts the swap does not use.
    auto lastBlock = std::chrono::steady_clock::now();
    const bool claimed = WaitForLastingCondition(
        [&] {
            const auto swap = maker_->StoredSwap("refused");
            return swap && !ChainText(*swap, "bob", "redeem-tx-confirmations").empty();
        },
        std::chrono::seconds(400),
        [&] {
            if (std::chrono::steady_clock::now() - lastBlock > std::chrono::seconds(5)) {
                lastBlock = std::chrono::steady_clock::now();
                try {
                    chain_->Send(chain_->Accounts().at(2), chain_->Accounts().at(3).address, "1");
                } catch (const std::exception&) {
                    // No block this time; the next try comes in five seconds.
                }
            }
        });
    PrintStoredSwap(*maker_, "refused");
    ASSERT_TRUE(claimed);

    const auto bob = maker_->StoredSwap("refused");
    ASSERT_TRUE(bob);
    EXPECT_TRUE(HasSwapLog(*bob, "Maker XMR fund transaction not verified"));
    EXPECT_FALSE(bob->IsErrorMode());
    EXPECT_TRUE(ChainText(*bob, "bob", "refund-txid").empty());
    EXPECT_EQ(chain_->Balance(contract_), "0");
    // Bob has the ether less the claim's gas, and gave his XMR and the lock's fee.
    EXPECT_GT(Wei(*maker_) - makerWei, kWei / 2 - kWei / 100);
    EXPECT_LT(Wei(*maker_) - makerWei, kWei / 2);
    ASSERT_TRUE(WaitForLastingCondition([&] { return Piconero(*maker_) < makerXmr - 2 * kPiconero; },
                                        std::chrono::seconds(120)));
    EXPECT_GT(Piconero(*maker_), makerXmr - 2 * kPiconero - kPiconero / 100);
}

// Bob claims the ether from an address other than the one he named and sends Alice no notice: the
// contract pays the named address whoever sends the claim, so nothing shows in that address's
// history. Alice finds the claim in the contract's logs of the swap, takes Bob's secret from it and
// sweeps the XMR.
TEST_F(XmrEthSwap, AClaimFromAnotherAddressWithoutANoticeStillLetsAliceSweepTheXmr) {
    OpenWallets();
    const cpp_int takerXmr = Piconero(*taker_);
    const QString bobAddress = QString::fromStdString(maker_->Address());
    const cpp_int bobWei(chain_->Balance(bobAddress).toStdString());
    Start(MakeXmrEthTrade("elsewhere", *maker_, *taker_, "2", "ETH", "0.5"));
    // Bob goes away once Alice has his report of the lock; the case claims for him, with his secret.
    ASSERT_TRUE(WaitForChainText(*taker_, "elsewhere", "bob", "fund-txid", std::chrono::seconds(300), true));
    const auto bob = maker_->StoredSwap("elsewhere");
    ASSERT_TRUE(bob);
    const std::string secret = bob->GetCommunication().data["bob"].value("xxx-prv-key", "");
    ASSERT_EQ(secret.size(), 64u);
    maker_.reset();
    // Alice checks his lock and makes the swap ready.
    ASSERT_TRUE(WaitForChainText(*taker_, "elsewhere", "alice", "set-ready-tx-confirmations", std::chrono::seconds(300)));
    const auto alice = taker_->StoredSwap("elsewhere");
    ASSERT_TRUE(alice);
    using core::statemachine::swaps::coinswap::v1::SharedSwapContract;
    const auto& talk = alice->GetCommunication().data;
    SharedSwapContract::Terms terms;
    terms.owner = ChainText(*alice, "alice", "fund-wallet-owner-identity");
    terms.claimer = talk["bob"].value("wallet-redeem-identity", "");
    terms.claim_commitment = SharedSwapContract::PublicKeyCommitment(talk["bob"].value("xxx-pub-key", ""));
    terms.refund_commitment = SharedSwapContract::PublicKeyCommitment(talk["alice"].value("xxx-pub-key", ""));
    terms.timeout1 = SharedSwapContract::uint256_t(ChainText(*alice, "alice", "fund-swap-timeout-1-sec"));
    terms.timeout2 = SharedSwapContract::uint256_t(ChainText(*alice, "alice", "fund-swap-timeout-2-sec"));
    terms.asset = terms.asset_holder = SharedSwapContract::kZeroAddress;
    terms.value = SharedSwapContract::uint256_t("500000000000000000");
    terms.nonce = SharedSwapContract::uint256_t(ChainText(*alice, "alice", "fund-swap-nonce"));
    ASSERT_EQ(SharedSwapContract::SwapId(terms), ChainText(*alice, "alice", "fund-swap-id"));
    const auto call = SharedSwapContract::ClaimCall(terms, secret);
    const QString claim = chain_->Send(chain_->Accounts().at(2), contract_, "0",
                                       QByteArray(reinterpret_cast<const char*>(call.data()), qsizetype(call.size())),
                                       300000);
    ASSERT_EQ(chain_->WaitForReceipt(claim)["status"].toString(), "0x1");
    EXPECT_EQ(chain_->Balance(contract_), "0");
    EXPECT_EQ(cpp_int(chain_->Balance(bobAddress).toStdString()) - bobWei, kWei / 2);

    const bool swept = WaitForChainText(*taker_, "elsewhere", "alice", "redeem-txid", std::chrono::seconds(400));
    PrintStoredSwap(*taker_, "elsewhere");
    ASSERT_TRUE(swept);
    const auto after = taker_->StoredSwap("elsewhere");
    ASSERT_TRUE(after);
    EXPECT_EQ(ChainText(*after, "bob", "redeem-txid"), claim.toStdString());
    EXPECT_TRUE(ChainText(*after, "alice", "refund-txid").empty());
    // The XMR less the two Monero fees.
    ASSERT_TRUE(WaitForLastingCondition(
        [&] { return Piconero(*taker_) - takerXmr > 2 * kPiconero - kPiconero / 100; },
        std::chrono::seconds(120)));
    EXPECT_LT(Piconero(*taker_) - takerXmr, 2 * kPiconero);
}


// Whether the swap has been in the state (or is in it).
bool Passed(const CoinSwap& swap, const std::string& name) {
    if (SavedState(swap) == name) {
        return true;
    }
    const auto history = swap.GetStatesData("state-machine-history");
    if (!history) {
        return false;
    }
    return std::any_of(history->begin(), history->end(),
                       [&](const nlohmann::json& entry) { return entry.is_string() && entry.get<std::string>() == name; });
}

// One wallet stops as soon as its swap has reached a state and a new one opens its store again:
// the swap goes on from where it was saved and still ends in the exchange, the XMR locked once.
// The stop while Alice sends her sweep runs every time; the others with the long runs
// (VELKOR_LONG_TESTS=1): those in the waits only read the chains again once restored, and the
// kill test's run of every length kills Bob around his lock and starts him again, where its judge
// fails a second lock.
class XmrEthSwapRestart : public XmrEthSwap, public ::testing::WithParamInterface<std::pair<bool, const char*>> {
protected:
    void SetUp() override {
        const std::string at = GetParam().second;
        if (at != "xxx-redeem-send" && !LongTestsAsked()) {
            GTEST_SKIP() << "the stop at " << at << " runs with VELKOR_LONG_TESTS=1";
        }
        XmrEthSwap::SetUp();
    }
};

TEST_P(XmrEthSwapRestart, AWalletStoppedAtAStateAndOpenedAgainStillEndsInTheExchange) {
    const auto [stopTaker, at] = GetParam();
    OpenWallets();
    const cpp_int makerXmr = Piconero(*maker_);
    Start(MakeXmrEthTrade("restart", *maker_, *taker_, "2", "ETH", "0.5"));
    std::unique_ptr<XmrEthSwapNode>& node = stopTaker ? taker_ : maker_;
    ASSERT_TRUE(WaitForCondition(
        [&] {
            const auto swap = node->StoredSwap("restart");
            return swap && Passed(*swap, at);
        },
        std::chrono::seconds(300)))
        << at;
    node.reset();
    node = OpenNode(stopTaker ? "taker-node" : "maker-node", stopTaker ? 1 : 0, xmr_.ServerEntry(), kLockTime);
    node->Start();
    ASSERT_TRUE(RunToEnd("restart", std::chrono::seconds(600)));
    ExpectExchange("restart");
    EXPECT_EQ(chain_->Balance(contract_), "0");
    // Bob paid 2 XMR and one fee, not a second lock.
    ASSERT_TRUE(WaitForLastingCondition([&] { return Piconero(*maker_) < makerXmr - 2 * kPiconero; },
                                        std::chrono::seconds(120)));
    EXPECT_GT(Piconero(*maker_), makerXmr - 2 * kPiconero - kPiconero / 100);
}

INSTANTIATE_TEST_SUITE_P(States, XmrEthSwapRestart,
                         ::testing::Values(std::pair{false, "xmr-fund-send"}, std::pair{false, "xmr-fund-wait-confirm"},
                                           std::pair{true, "xxx-fund-verify"}, std::pair{true, "xxx-redeem-send"}),
                         [](const ::testing::TestParamInfo<std::pair<bool, const char*>>& info) {
                             std::string name = std::string(info.param.first ? "Taker_" : "Maker_") + info.param.second;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace velkor::test
