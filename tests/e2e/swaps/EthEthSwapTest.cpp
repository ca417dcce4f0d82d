// Whole swaps between two Ethereum-chain assets (ether and ERC-20 test tokens standing for the
// wallet's tokens), between two wallets with their real accounts on a local geth node and its
// explorer stand-in, joined by the relay stand-in or, where the wallets meet through their order
// services, by nodes of the real relay. Lock times are seconds through the wallets'
// settings; geth mines a block as soon as a transaction is pending.

#include "EthEthSwapNode.h"
#include "EthStandIns.h"
#include "SwapOrderDesk.h"
#include "SwapPairRun.h"

#include "chains/EthRpcForwarder.h"
#include "chains/EthereumChain.h"
#include "core/accounts/EthereumAccount.h"
#include "core/coins/Coin.h"
#include "core/orders/LimitOrder.h"
#include "core/orderservice_distributed/OrderBookController.h"
#include "core/orderservice_distributed/OrderService.h"
#include "core/p2p/waku/RelayNetwork.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <boost/multiprecision/cpp_int.hpp>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using boost::multiprecision::cpp_int;
using core::swaps::coinswap::CoinSwap;

// What the wallets start with: ether for the gas on both sides, and the tokens they give.
const char* const kStartWei = "20000000000000000000";  // 20 ETH
constexpr quint64 kStartTokens = 1'000'000'000;           // 1000 units of a 6-decimal token
// Alice's lock 300 s, Bob's 90 s, a funding window of 120 s.
const nlohmann::json kSettings = ShortEthSwapSettings(300, 90, 120);
// The cases that end in refunds wait out Alice's whole lock, so they run on shorter locks:
// Alice's 120 s, Bob's 50 s, a funding window of 60 s. Her lock leaves ten seconds of margin over
// the window and Bob's lock, which is all she asks of his expiry: what the cases rely on in between
// (a lie of 15 s about his expiry still passing that check when he funds within 45 s of the start,
// half of his lock left when she checks his contract) depends on his lock and the window alone,
// and every second taken off hers is a second less that a refund case waits.
constexpr uint32_t kRefundAliceLock = 120;
constexpr uint32_t kRefundBobLock = 50;
constexpr uint32_t kRefundFundWindow = 60;
const nlohmann::json kRefundSettings = ShortEthSwapSettings(kRefundAliceLock, kRefundBobLock, kRefundFundWindow);
const cpp_int kWei("1000000000000000000");
// What a side may pay in fees for its contract's transactions, in wei.
const cpp_int kWeiFees = kWei / 100;

// A number the node writes as a hex quantity ("0x...").
int64_t Quantity(const QJsonValue& value) {
    return value.toString().mid(2).toLongLong(nullptr, 16);
}

class EthEthSwap : public SwapPairCase<EthEthSwapNode> {
protected:
    void StartChains() override { StartGethWithTwoTokens(chain_, usdt_, usdc_, 100 * kStartTokens); }

    // The wallet of `phrase` on `relay`; a second one of the same phrase opens the store the first
    // left, as the program does after a restart.
    std::unique_ptr<EthEthSwapNode> OpenNode(SwapRelay relay, int phrase) {
        const std::map<std::string, std::string> tokens = {{"USDT", usdt_.toStdString()},
                                                           {"USDC", usdc_.toStdString()}};
        const auto url = [phrase](const std::map<int, QString>& urls, const QString& own) {
            const auto found = urls.find(phrase);
            return (found == urls.end() ? own : found->second).toStdString();
        };
        return std::make_unique<EthEthSwapNode>(std::move(relay), phrase, url(rpcUrls_, chain_->RpcUrl()),
                                                url(explorerUrls_, chain_->ExplorerUrl()), tokens, settings_);
    }
    // The same on the relay stand-in at `address`.
    std::unique_ptr<EthEthSwapNode> OpenNode(const std::string& address, int phrase) {
        return OpenNode(SwapRelay::Loopback(network_, address), phrase);
    }

    // Both wallets on the relay stand-in, each paid ether and `makerToken` / `takerToken` (empty
    // for none) of the tokens.
    void OpenWallets(const std::string& makerToken, const std::string& takerToken) {
        OpenWallets(SwapRelay::Loopback(network_, "maker-node"), SwapRelay::Loopback(network_, "taker-node"),
                    makerToken, takerToken);
    }
    // The same on the given relays; `beforeStart` runs once both wallets are open, before their
    // relay nodes start.
    void OpenWallets(SwapRelay makerRelay, SwapRelay takerRelay, const std::string& makerToken,
                     const std::string& takerToken, const std::function<void()>& beforeStart = {}) {
        maker_ = OpenNode(std::move(makerRelay), 0);
        taker_ = OpenNode(std::move(takerRelay), 1);
        ASSERT_NO_FATAL_FAILURE(StartBoth(*maker_, *taker_, beforeStart));
        makerAddress_ = maker_->Address();
        takerAddress_ = taker_->Address();
        const auto funder = chain_->Accounts().at(0);
        for (auto* node : {maker_.get(), taker_.get()}) {
            chain_->WaitForReceipt(chain_->Send(funder, QString::fromStdString(node->Address()), kStartWei));
        }
        const auto payTokens = [&](EthEthSwapNode& node, const std::string& code) {
            if (!code.empty()) {
                chain_->TransferTokens(funder, code == "USDT" ? usdt_ : usdc_, QString::fromStdString(node.Address()),
                                       kStartTokens);
            }
        };
        payTokens(*maker_, makerToken);
        payTokens(*taker_, takerToken);
    }

    // Opens both wallets (the taker's paid the tokens) and starts swap `id` of the maker's 0.5 ETH
    // for the taker's 100 USDT; each side's ether before it through `makerWei` and `takerWei`.
    // Call it under ASSERT_NO_FATAL_FAILURE.
    void StartHalfAnEtherFor100Usdt(const std::string& id, cpp_int& makerWei, cpp_int& takerWei) {
        ASSERT_NO_FATAL_FAILURE(OpenWallets("", "USDT"));
        makerWei = Wei(*maker_);
        takerWei = Wei(*taker_);
        const auto trade = MakeEthTrade(id, *maker_, *taker_, "ETH", "0.5", "USDT", "100");
        maker_->GetProcessor().StartNewSwap(trade);
        taker_->GetProcessor().StartNewSwap(trade);
    }

    cpp_int Wei(EthEthSwapNode& node) { return Wei(node.Address()); }
    cpp_int Tokens(EthEthSwapNode& node, const QString& token) { return Tokens(node.Address(), token); }
    // The same of an address, whether or not a wallet of it is open.
    cpp_int Wei(const std::string& address) {
        return cpp_int(chain_->Balance(QString::fromStdString(address)).toStdString());
    }
    cpp_int Tokens(const std::string& address, const QString& token) {
        return cpp_int(chain_->TokenBalance(token, QString::fromStdString(address)).toStdString());
    }

    bool RunToEnd(const std::string& id, std::chrono::seconds limit) {
        return RunBothToEnd(*maker_, *taker_, id, limit);
    }

    // Both records finished without error, each contract created once and emptied by the redeem.
    void ExpectExchange(const std::string& id, const QString& aliceToken, const QString& bobToken) {
        const auto bob = maker_->StoredSwap(id);
        const auto alice = taker_->StoredSwap(id);
        ASSERT_TRUE(bob && alice);
        EXPECT_FALSE(bob->IsErrorMode());
        EXPECT_FALSE(alice->IsErrorMode());
        EXPECT_FALSE(ChainText(*alice, "alice", "redeem-txid").empty());
        EXPECT_FALSE(ChainText(*bob, "bob", "redeem-txid").empty());
        EXPECT_TRUE(ChainText(*alice, "alice", "refund-txid").empty());
        EXPECT_TRUE(ChainText(*bob, "bob", "refund-txid").empty());
        // Each contract holds nothing any more.
        const auto emptied = [&](const CoinSwap& swap, const std::string& section, const QString& token) {
            const std::string contract =
                ChainText(swap, section, token.isEmpty() ? "fund-address" : "deploy-address");
            ASSERT_FALSE(contract.empty()) << section;
            if (token.isEmpty()) {
                EXPECT_EQ(chain_->Balance(QString::fromStdString(contract)), "0") << section;
            } else {
                EXPECT_EQ(chain_->TokenBalance(token, QString::fromStdString(contract)), "0") << section;
            }
        };
        emptied(*alice, "alice", aliceToken);
        emptied(*bob, "bob", bobToken);
        // Each transaction is named once in a log: one txid under two names ("deploy" and "fund")
        // reads as two payments.
        for (const CoinSwap* swap : {&*bob, &*alice}) {
            std::map<std::string, std::vector<std::string>> named;
            for (const auto& entry : swap->GetSwapLogs()) {
                const std::string marker = " broadcast, txid: ";
                const size_t at = entry.log.find(marker);
                if (at != std::string::npos) {
                    named[entry.log.substr(at + marker.size())].push_back(entry.log);
                }
            }
            EXPECT_GE(named.size(), 2u);
            for (const auto& [txid, lines] : named) {
                EXPECT_EQ(lines.size(), 1u) << txid << ": " << ::testing::PrintToString(lines);
            }
        }
    }

    // After the maker's 0.5 ETH went for the taker's 100 USDT: the tokens moved whole, the ether
    // less the fees, which stay small.
    void ExpectHalfAnEtherMovedFor100Usdt(const cpp_int& makerWei, const cpp_int& takerWei) {
        EXPECT_EQ(Tokens(makerAddress_, usdt_), cpp_int(100'000'000));
        EXPECT_EQ(Tokens(takerAddress_, usdt_), cpp_int(kStartTokens - 100'000'000));
        const cpp_int half = kWei / 2;
        EXPECT_LT(makerWei - Wei(makerAddress_), half + kWeiFees);
        EXPECT_GT(makerWei - Wei(makerAddress_), half);
        EXPECT_LT(Wei(takerAddress_) - takerWei, half);
        EXPECT_GT(Wei(takerAddress_) - takerWei, half - kWeiFees);
    }

    // The 0.5 ETH for 100 USDT of swap `id` ended in both refunds: Alice never redeemed and never
    // showed the secret in a redeem of Bob's contract, each side's refund is confirmed, both
    // contracts are empty, and each side holds its own again: the tokens whole, the ether less the
    // fees.
    void ExpectBothRefunded(const std::string& id, const cpp_int& makerWei, const cpp_int& takerWei) {
        const auto alice = taker_->StoredSwap(id);
        const auto bob = maker_->StoredSwap(id);
        ASSERT_TRUE(alice && bob);
        EXPECT_TRUE(ChainText(*alice, "alice", "redeem-txid").empty());
        for (const auto& [swap, section] : {std::pair{&*alice, "alice"}, std::pair{&*bob, "bob"}}) {
            const std::string refund = ChainText(*swap, section, "refund-txid");
            ASSERT_FALSE(refund.empty()) << section;
            EXPECT_FALSE(ChainText(*swap, section, "refund-tx-confirmations").empty()) << section;
            EXPECT_EQ(chain_->WaitForReceipt(QString::fromStdString(refund))["status"].toString().toStdString(), "0x1")
                << section;
        }
        const std::string bobContract = ChainText(*bob, "bob", "fund-address");
        const std::string aliceContract = ChainText(*alice, "alice", "deploy-address");
        ASSERT_FALSE(bobContract.empty());
        ASSERT_FALSE(aliceContract.empty());
        EXPECT_EQ(RedeemLogs(bobContract), 0);
        EXPECT_EQ(Wei(bobContract), 0);
        EXPECT_EQ(Tokens(aliceContract, usdt_), 0);
        EXPECT_EQ(Tokens(takerAddress_, usdt_), cpp_int(kStartTokens));
        EXPECT_EQ(Tokens(makerAddress_, usdt_), cpp_int(0));
        EXPECT_GT(makerWei - Wei(makerAddress_), 0);
        EXPECT_LT(makerWei - Wei(makerAddress_), kWeiFees);
        EXPECT_GT(takerWei - Wei(takerAddress_), 0);
        EXPECT_LT(takerWei - Wei(takerAddress_), kWeiFees);
    }

    // Waits until Alice's record of swap `id` holds her secret, and has her node's stand-in `rpc`
    // refuse from then on every transaction of hers that shows it; then waits until she has sent
    // Bob her verdict on his contract and stops her wallet, so that no redeem of hers reaches the
    // node either way. Her secret's hex through `secret`. Call it under ASSERT_NO_FATAL_FAILURE.
    void StopAliceAfterHerVerdict(const std::string& id, EthRpcForwarder& rpc, std::string& secret) {
        ASSERT_TRUE(WaitForCondition(
            [&] {
                const auto alice = taker_->StoredSwap(id);
                return alice && !(secret = TalkText(*alice, "alice", "secret-plain")).empty();
            },
            std::chrono::seconds(60)));
        // Refused rather than dropped: her record then holds no redeem she believes sent.
        const QByteArray shown = QByteArray::fromStdString(secret).toLower();
        rpc.SetRule([shown](const EthRpcForwarder::RawTransaction& tx) {
            return tx.data.toHex().contains(shown) ? EthRpcForwarder::Verdict::Refuse : EthRpcForwarder::Verdict::Pass;
        });
        // The verdict is sent before the record that notes it is saved.
        const bool verdict = WaitForCondition(
            [&] {
                const auto alice = taker_->StoredSwap(id);
                const auto& chain = alice ? alice->GetBlockchainState().data : nlohmann::json();
                return chain.is_object() && chain.contains("bob") && chain["bob"].contains("fund-verified");
            },
            std::chrono::seconds(180));
        if (!verdict) {
            PrintStoredSwap(*maker_, id);
            PrintStoredSwap(*taker_, id);
        }
        ASSERT_TRUE(verdict);
        taker_.reset();
    }

    // Waits up to `limit` for Bob's machine of swap `id` to end, whatever became of Alice's;
    // prints his record, and Alice's too when his did not end and her wallet is open; whether it
    // ended.
    bool RunBobToEnd(const std::string& id, std::chrono::seconds limit) {
        const bool ended = WaitForLastingCondition(
            [&] {
                const auto bob = maker_->StoredSwap(id);
                return bob && bob->IsStateMachineFinished();
            },
            limit);
        PrintStoredSwap(*maker_, id);
        if (!ended && taker_) {
            PrintStoredSwap(*taker_, id);
        }
        return ended;
    }

    // How many logs of `contract` on the whole chain have the topic of its redeem.
    int RedeemLogs(const std::string& contract) {
        const QString redeemed = "0x" + QString::fromLatin1(QByteArray("redeemed").toHex()).leftJustified(64, '0');
        const QJsonObject filter{{"fromBlock", "0x0"},
                                 {"toBlock", "latest"},
                                 {"address", QString::fromStdString(contract)},
                                 {"topics", QJsonArray{redeemed}}};
        return static_cast<int>(chain_->Call("eth_getLogs", {filter}).toArray().size());
    }

    // How many transactions on the whole chain carry `hex` in their call data.
    int TransactionsCarrying(const std::string& hex) {
        const QString wanted = QString::fromStdString(hex).toLower();
        int found = 0;
        const int64_t head = Quantity(chain_->Call("eth_blockNumber"));
        for (int64_t number = 0; number <= head; ++number) {
            const QJsonValue block = chain_->Call("eth_getBlockByNumber", {"0x" + QString::number(number, 16), true});
            for (const QJsonValue& tx : block["transactions"].toArray()) {
                found += tx["input"].toString().toLower().contains(wanted) ? 1 : 0;
            }
        }
        return found;
    }

    // The time of the block holding the mined transaction, in Unix seconds.
    int64_t BlockTime(const std::string& txid) {
        const QJsonObject receipt = chain_->WaitForReceipt(QString::fromStdString(txid));
        return Quantity(chain_->Call("eth_getBlockByHash", {receipt["blockHash"], false})["timestamp"]);
    }

    // The settings the wallets open with.
    nlohmann::json settings_ = kSettings;
    // Where the wallet of a phrase (0 the maker's, 1 the taker's) reaches the node and the
    // explorer, where not at the chain's own.
    std::map<int, QString> rpcUrls_;
    std::map<int, QString> explorerUrls_;
    // The wallets' addresses on the chain, kept for when a wallet is closed.
    std::string makerAddress_;
    std::string takerAddress_;
    LoopbackNetwork network_;
    std::unique_ptr<EthereumChain> chain_;
    QString usdt_;
    QString usdc_;
};

// The maker sells 0.5 ETH for 100 USDT: Alice (the taker) deploys and funds a token contract,
// Bob funds an ETH contract; both redeem.
TEST_F(EthEthSwap, EtherAgainstATokenEndsInTheExchange) {
    OpenWallets("", "USDT");
    const cpp_int makerWei = Wei(*maker_);
    const cpp_int takerWei = Wei(*taker_);
    const auto trade = MakeEthTrade("eth-usdt", *maker_, *taker_, "ETH", "0.5", "USDT", "100");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(RunToEnd("eth-usdt", std::chrono::seconds(400)));
    ExpectExchange("eth-usdt", usdt_, {});
    ExpectHalfAnEtherMovedFor100Usdt(makerWei, takerWei);
}

// The same trade reached as the user reaches it: each wallet places its order in its order
// service over the real relay, the sell and the crossing buy match, and the agreed trade becomes
// the swap on both sides.
TEST_F(EthEthSwap, CrossingOrdersOverTheRealRelayBecomeTheSwap) {
    std::string enr;
    const auto bootstrap = StartRelayBootstrap(enr);
    ASSERT_FALSE(enr.empty()) << "the relay node program did not start" << bootstrap->Report();
    std::unique_ptr<SwapOrderDesk> makerDesk;
    std::unique_ptr<SwapOrderDesk> takerDesk;
    OpenWallets(SwapRelay::Waku(SwapWalletId(0), enr), SwapRelay::Waku(SwapWalletId(1), enr), "", "USDT", [&] {
        makerDesk = std::make_unique<SwapOrderDesk>(*maker_);
        takerDesk = std::make_unique<SwapOrderDesk>(*taker_);
    });
    const cpp_int makerWei = Wei(*maker_);
    const cpp_int takerWei = Wei(*taker_);

    core::trades::TradePtr trade;
    ASSERT_NO_FATAL_FAILURE(CrossOrders(*makerDesk, *takerDesk, "ETH", "USDT", "0.5", "200", trade));

    const std::string id = trade->GetId();
    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(400)));
    ExpectExchange(id, usdt_, {});
    ExpectHalfAnEtherMovedFor100Usdt(makerWei, takerWei);
}

// A token against another token on the same chain (the trade page's USDC/USDT pair).
TEST_F(EthEthSwap, ATokenAgainstAnotherTokenEndsInTheExchange) {
    OpenWallets("USDC", "USDT");
    const auto trade = MakeEthTrade("usdc-usdt", *maker_, *taker_, "USDC", "50", "USDT", "49");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(RunToEnd("usdc-usdt", std::chrono::seconds(400)));
    ExpectExchange("usdc-usdt", usdt_, usdc_);
    EXPECT_EQ(Tokens(*maker_, usdt_), cpp_int(49'000'000));
    EXPECT_EQ(Tokens(*maker_, usdc_), cpp_int(kStartTokens - 50'000'000));
    EXPECT_EQ(Tokens(*taker_, usdc_), cpp_int(50'000'000));
    EXPECT_EQ(Tokens(*taker_, usdt_), cpp_int(kStartTokens - 49'000'000));
}

// A fifth of the peer messages lost and a fifth delivered twice: the resends carry the swap
// through all the same.
TEST_F(EthEthSwap, LostAndDoubledMessagesStillEndInTheExchange) {
    // With a fifth of the messages lost, the setup alone took up to 93 s, and Alice's funding
    // notice then came after the funding window of 120 s had closed on Bob: each side took its own
    // coins back, safely, but the exchange the case is about never happened. A window of 240 s
    // (and Alice's lock to match, past it and Bob's lock) leaves room for the resends.
    settings_ = ShortEthSwapSettings(420, 90, 240);
    network_.SetFaults({0.2, 0.2, 200});
    OpenWallets("", "USDT");
    const auto trade = MakeEthTrade("lossy", *maker_, *taker_, "ETH", "0.5", "USDT", "100");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(RunToEnd("lossy", std::chrono::seconds(500)));
    ExpectExchange("lossy", usdt_, {});
    EXPECT_EQ(Tokens(*maker_, usdt_), cpp_int(100'000'000));
}

// Bob never learns of Alice's funding, so he never funds: after her lock time Alice takes her
// tokens back, and Bob gives up once his funding window has closed, having locked nothing.
TEST_F(EthEthSwap, TheFirstFunderRefundsWhenTheSecondNeverFunds) {
    settings_ = kRefundSettings;
    network_.SetFilter([](const std::string&, const std::string&, std::string& payload) {
        return SwapActionOf(payload) != "xxx-fund-send";
    });
    OpenWallets("", "USDT");
    const auto trade = MakeEthTrade("no-second", *maker_, *taker_, "ETH", "0.5", "USDT", "100");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(RunToEnd("no-second", std::chrono::seconds(600)));
    const auto alice = taker_->StoredSwap("no-second");
    const auto bob = maker_->StoredSwap("no-second");
    ASSERT_TRUE(alice && bob);
    EXPECT_FALSE(ChainText(*alice, "alice", "refund-tx-confirmations").empty());
    EXPECT_TRUE(ChainText(*bob, "bob", "fund-txid").empty());
    EXPECT_EQ(Tokens(*taker_, usdt_), cpp_int(kStartTokens));
    EXPECT_EQ(Tokens(*maker_, usdt_), cpp_int(0));
}


// Alice never hears Bob's verdict on her contract, so she never redeems his: each side takes its
// own coins back after its lock time, and neither loses anything but fees.
TEST_F(EthEthSwap, BothRefundWhenTheFirstNeverRedeems) {
    settings_ = kRefundSettings;
    network_.SetFilter([](const std::string&, const std::string&, std::string& payload) {
        return SwapActionOf(payload) != "xxx-fund-verify";
    });
    OpenWallets("", "USDT");
    const cpp_int makerWei = Wei(*maker_);
    const auto trade = MakeEthTrade("no-redeem", *maker_, *taker_, "ETH", "0.5", "USDT", "100");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(RunToEnd("no-redeem", std::chrono::seconds(600)));
    const auto alice = taker_->StoredSwap("no-redeem");
    const auto bob = maker_->StoredSwap("no-redeem");
    ASSERT_TRUE(alice && bob);
    EXPECT_FALSE(ChainText(*alice, "alice", "refund-tx-confirmations").empty());
    EXPECT_FALSE(ChainText(*bob, "bob", "refund-tx-confirmations").empty());
    EXPECT_TRUE(ChainText(*alice, "alice", "redeem-txid").empty());
    EXPECT_TRUE(ChainText(*bob, "bob", "redeem-txid").empty());
    EXPECT_EQ(Tokens(*taker_, usdt_), cpp_int(kStartTokens));
    EXPECT_EQ(Tokens(*maker_, usdt_), cpp_int(0));
    EXPECT_LT(makerWei - Wei(*maker_), kWei / 100);
}

// Bob announces a later expiry for his contract than the one it was made with. Alice rebuilds
// the contract from what he announced, finds other bytes on the chain and refuses it: she never
// shows the secret, and both sides take their coins back. The later expiry still leaves Alice's
// lock the margin she asks of Bob's, so only the contract's bytes can show the lie.
TEST_F(EthEthSwap, AContractThatDiffersFromWhatItsFunderAnnouncedIsRefused) {
    settings_ = kRefundSettings;
    network_.SetFilter([](const std::string&, const std::string& to, std::string& payload) {
        if (to == "taker-node") {
            RewriteAction(payload, "xxx-fund-send", [](nlohmann::json& data) {
                data["locktime-expiration"] = data["locktime-expiration"].get<int64_t>() + 15;
            });
        }
        return true;
    });
    OpenWallets("", "USDT");
    const auto trade = MakeEthTrade("lying-bob", *maker_, *taker_, "ETH", "0.5", "USDT", "100");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(RunToEnd("lying-bob", std::chrono::seconds(600)));
    const auto alice = taker_->StoredSwap("lying-bob");
    const auto bob = maker_->StoredSwap("lying-bob");
    ASSERT_TRUE(alice && bob);
    EXPECT_TRUE(HasSwapLog(*alice, "Maker ETH fund transaction not verified"));
    // Alice's lock passes the announced one of Bob by at least her lock less the funding window
    // and Bob's lock.
    const auto& talk = alice->GetCommunication().data;
    EXPECT_GE(talk["alice"]["locktime-expiration"].get<int64_t>() - talk["bob"]["locktime-expiration"].get<int64_t>(),
              kRefundAliceLock - kRefundFundWindow - kRefundBobLock);
    EXPECT_TRUE(ChainText(*alice, "alice", "redeem-txid").empty());
    EXPECT_TRUE(ChainText(*bob, "bob", "redeem-txid").empty());
    EXPECT_FALSE(ChainText(*alice, "alice", "refund-tx-confirmations").empty());
    EXPECT_FALSE(ChainText(*bob, "bob", "refund-tx-confirmations").empty());
    EXPECT_EQ(Tokens(*taker_, usdt_), cpp_int(kStartTokens));
    // Refusing a contract other than the agreed one is no fault of either side: Bob takes Alice's
    // verdict, and both records end on the refund road, finished, out of error mode.
    EXPECT_TRUE(HasSwapLog(*bob, "Maker ETH fund transaction not verified"));
    EXPECT_FALSE(alice->IsErrorMode());
    EXPECT_FALSE(bob->IsErrorMode());
    EXPECT_EQ(alice->GetRoadMap().GetCurrentRoad(),
              (std::vector<std::string>{"start", "deploy", "fund", "refund", "finish"}));
    EXPECT_EQ(bob->GetRoadMap().GetCurrentRoad(), (std::vector<std::string>{"start", "fund", "refund", "finish"}));
}

// Alice's notice of her redeem names another transaction: a confirmed one whose call data is 32
// bytes, sent elsewhere. Bob takes no secret from it; he follows his own contract on the chain,
// finds her real redeem there and redeems hers, so the lie gains her nothing.
TEST_F(EthEthSwap, ARedeemNoticeNamingAnotherTransactionGainsNothing) {
    OpenWallets("", "USDT");
    const auto funder = chain_->Accounts().at(0);
    const QString decoy = chain_->Send(funder, QString::fromStdString(taker_->Address()), "0",
                                       QByteArray(32, '\x07'), 60000);
    chain_->WaitForReceipt(decoy);
    network_.SetFilter([decoy](const std::string&, const std::string& to, std::string& payload) {
        if (to == "maker-node") {
            RewriteAction(payload, "xxx-redeem-send",
                          [&decoy](nlohmann::json& data) { data["redeem-txid"] = decoy.toStdString(); });
        }
        return true;
    });
    const auto trade = MakeEthTrade("decoy-redeem", *maker_, *taker_, "ETH", "0.5", "USDT", "100");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(RunToEnd("decoy-redeem", std::chrono::seconds(400)));
    ExpectExchange("decoy-redeem", usdt_, {});
    const auto bob = maker_->StoredSwap("decoy-redeem");
    const auto alice = taker_->StoredSwap("decoy-redeem");
    ASSERT_TRUE(bob && alice);
    // The secret came from Alice's real redeem, not from the transaction she named.
    const std::string realRedeem = ChainText(*alice, "alice", "redeem-txid");
    EXPECT_TRUE(HasSwapLog(*bob, "Taker ETH redeem transaction broadcast, txid: " + realRedeem));
    EXPECT_FALSE(HasSwapLog(*bob, "Taker ETH redeem transaction broadcast, txid: " + decoy.toStdString()));
    EXPECT_EQ(Tokens(*maker_, usdt_), cpp_int(100'000'000));
}


// Alice's redeem of Bob's contract reaches it unannounced: her notice of it is lost, and Bob's
// explorer cannot show it, because it came as an internal call through another contract (sent by
// a third account, Alice's wallet gone before any redeem of hers reached the node) or because his
// explorer lists nothing at all. The redeem shows the secret in his contract's "redeemed" log all
// the same: Bob takes it from there on his node and redeems Alice's contract before her lock.
struct UnannouncedRedeem {
    const char* name;
    bool through_relay;  // else Alice's wallet redeems, and Bob's explorer lists nothing
};

void PrintTo(const UnannouncedRedeem& way, std::ostream* out) {
    *out << way.name;
}

class EthEthSwapUnannouncedRedeem : public EthEthSwap, public ::testing::WithParamInterface<UnannouncedRedeem> {};

TEST_P(EthEthSwapUnannouncedRedeem, BobTakesTheSecretFromHisContractsLogAndRedeemsBeforeAlicesLock) {
    const bool relayed = GetParam().through_relay;
    settings_ = kRefundSettings;
    network_.SetFilter([](const std::string&, const std::string&, std::string& payload) {
        return SwapActionOf(payload) != "xxx-redeem-send";
    });
    std::unique_ptr<EthRpcForwarder> aliceRpc;
    std::unique_ptr<LocalHttpsServer> explorer;
    if (relayed) {
        aliceRpc = std::make_unique<EthRpcForwarder>(chain_->RpcUrl());
        rpcUrls_[1] = aliceRpc->Url();
    } else {
        explorer = StartEmptyExplorer();
        explorerUrls_[0] = explorer->BaseUrl();
    }
    cpp_int makerWei;
    cpp_int takerWei;
    ASSERT_NO_FATAL_FAILURE(StartHalfAnEtherFor100Usdt("unannounced", makerWei, takerWei));
    if (relayed) {
        std::string secret;
        ASSERT_NO_FATAL_FAILURE(StopAliceAfterHerVerdict("unannounced", *aliceRpc, secret));
        const auto bob = maker_->StoredSwap("unannounced");
        ASSERT_TRUE(bob);
        const std::string contract = ChainText(*bob, "bob", "fund-address");
        ASSERT_FALSE(contract.empty());
        const QString relay =
            chain_->Deploy(chain_->Accounts().at(0), "CallRelay",
                           QByteArray::fromHex(QString::fromStdString(contract).mid(2).rightJustified(64, '0').toLatin1()));
        const QString call = chain_->Send(chain_->Accounts().at(2), relay, "0",
                                          QByteArray::fromHex(QByteArray::fromStdString(secret)), 200000);
        ASSERT_EQ(chain_->WaitForReceipt(call)["status"].toString(), "0x1");
        ASSERT_EQ(Wei(contract), 0);
    }
    // Alice's lock ends kRefundAliceLock after the swap's start.
    ASSERT_TRUE(RunBobToEnd("unannounced", std::chrono::seconds(kRefundAliceLock + 20)));
    const auto bob = maker_->StoredSwap("unannounced");
    ASSERT_TRUE(bob);
    EXPECT_FALSE(bob->IsErrorMode());
    const std::string redeem = ChainText(*bob, "bob", "redeem-txid");
    ASSERT_FALSE(redeem.empty());
    EXPECT_EQ(chain_->WaitForReceipt(QString::fromStdString(redeem))["status"].toString(), "0x1");
    // Mined while Alice could not yet take her tokens back.
    EXPECT_LE(BlockTime(redeem), bob->GetCommunication().data["alice"]["locktime-expiration"].get<int64_t>());
    const std::string aliceContract = ChainText(*bob, "alice", "deploy-address");
    ASSERT_FALSE(aliceContract.empty());
    EXPECT_EQ(Tokens(aliceContract, usdt_), 0);
    ExpectHalfAnEtherMovedFor100Usdt(makerWei, takerWei);
}

INSTANTIATE_TEST_SUITE_P(Ways, EthEthSwapUnannouncedRedeem,
                         ::testing::Values(UnannouncedRedeem{"ThroughAnotherContractWithAliceGone", true},
                                           UnannouncedRedeem{"WithAnExplorerThatListsNothing", false}),
                         [](const ::testing::TestParamInfo<UnannouncedRedeem>& info) { return info.param.name; });

// Alice sends her verdict on Bob's contract and is gone (no redeem of hers reached the node) until
// Bob's lock has passed and he has taken his ether back. Back before her own lock, she finds his
// contract refunded: a redeem of it would move nothing and show Bob the secret, with which her
// tokens could still be taken. She sends none, the secret never reaches the chain, and after her
// lock she takes her tokens back.
TEST_F(EthEthSwap, ALateAliceNeverRedeemsARefundedContractAndTakesHerOwnBack) {
    settings_ = kRefundSettings;
    EthRpcForwarder aliceRpc(chain_->RpcUrl());
    rpcUrls_[1] = aliceRpc.Url();
    cpp_int makerWei;
    cpp_int takerWei;
    ASSERT_NO_FATAL_FAILURE(StartHalfAnEtherFor100Usdt("late", makerWei, takerWei));
    std::string secret;
    ASSERT_NO_FATAL_FAILURE(StopAliceAfterHerVerdict("late", aliceRpc, secret));
    ASSERT_TRUE(RunBobToEnd("late", std::chrono::seconds(180)));
    const auto bob = maker_->StoredSwap("late");
    ASSERT_TRUE(bob);
    ASSERT_FALSE(ChainText(*bob, "bob", "refund-tx-confirmations").empty());
    // She must come back while her own contract is still locked, or she would only refund.
    ASSERT_LT(QDateTime::currentSecsSinceEpoch(),
              bob->GetCommunication().data["alice"]["locktime-expiration"].get<int64_t>());
    // Back on the node itself, where nothing of hers is withheld any more.
    rpcUrls_.erase(1);
    taker_ = OpenNode("taker-node", 1);
    taker_->Start();
    ASSERT_TRUE(RunToEnd("late", std::chrono::seconds(240)));
    ExpectBothRefunded("late", makerWei, takerWei);
    EXPECT_EQ(TransactionsCarrying(secret), 0);
}

// Bob's notice of his funding names a contract Alice's node never sees: one funded on a second
// chain with another chain id, from his contract's very creation code and amount, its funding
// and its address. Alice's wait for that funding ends at her own lock with her refund; Bob, never
// told that his contract was verified, takes his ether back after his.
TEST_F(EthEthSwap, AFundingNamedOnAnotherChainEndsInBothRefunds) {
    settings_ = kRefundSettings;
    std::unique_ptr<EthereumChain> other;
    try {
        other = std::make_unique<EthereumChain>(chain_->ChainId() + 1);
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    struct Forged {
        std::mutex lock;
        std::string txid;
        std::string address;
    };
    const auto forged = std::make_shared<Forged>();
    network_.SetFilter([forged](const std::string&, const std::string& to, std::string& payload) {
        if (to != "taker-node" || SwapActionOf(payload) != "xxx-fund-send") {
            return true;
        }
        std::lock_guard guard(forged->lock);
        // Held back (Bob sends it again) until the funding on the other chain is made.
        if (forged->txid.empty()) {
            return false;
        }
        RewriteAction(payload, "xxx-fund-send", [&forged](nlohmann::json& data) {
            data["fund-txid"] = forged->txid;
            data["fund-address"] = forged->address;
        });
        return true;
    });
    cpp_int makerWei;
    cpp_int takerWei;
    ASSERT_NO_FATAL_FAILURE(StartHalfAnEtherFor100Usdt("other-chain", makerWei, takerWei));
    std::optional<CoinSwap> bob;
    ASSERT_TRUE(WaitForCondition(
        [&] {
            return (bob = maker_->StoredSwap("other-chain")) && !ChainText(*bob, "bob", "fund-tx-confirmations").empty();
        },
        std::chrono::seconds(120)));
    const QJsonValue funding =
        chain_->Call("eth_getTransactionByHash", {QString::fromStdString(ChainText(*bob, "bob", "fund-txid"))});
    const QString copy = other->Send(other->Accounts().at(0), {},
                                     QString::fromStdString(cpp_int(funding["value"].toString().toStdString()).str()),
                                     QByteArray::fromHex(funding["input"].toString().mid(2).toLatin1()), 1'000'000);
    const QJsonObject copied = other->WaitForReceipt(copy);
    ASSERT_EQ(copied["status"].toString(), "0x1");
    {
        std::lock_guard guard(forged->lock);
        forged->txid = copy.toStdString();
        forged->address = copied["contractAddress"].toString().toStdString();
    }
    ASSERT_TRUE(RunToEnd("other-chain", std::chrono::seconds(240)));
    ExpectBothRefunded("other-chain", makerWei, takerWei);
}


// Alice's swap is put in error mode while her token funding is on its way, and the node has lost
// that funding: her stand-in of the node held it back, so geth never saw it, and her wallet, closed
// meanwhile, is opened again on the node itself. The error mode finds the funding gone and sends it
// again (its machine is locked there, so the send runs in place instead of being asked for on every
// pass), follows it to its confirmation and refunds the contract at her lock. Bob never hears of
// her funding and locks nothing. Alice ends with her tokens to the unit and her ether less the fees.
TEST_F(EthEthSwap, ErrorModeSendsAgainAFundingTheNodeLostAndRefundsItAtTheLock) {
    const std::string id = "lost-fund";
    settings_ = kRefundSettings;
    network_.SetFilter([](const std::string&, const std::string&, std::string& payload) {
        return SwapActionOf(payload) != "xxx-fund-send";
    });
    EthRpcForwarder aliceRpc(chain_->RpcUrl());
    aliceRpc.SetRule([token = usdt_.toLower()](const EthRpcForwarder::RawTransaction& tx) {
        return tx.to == token ? EthRpcForwarder::Verdict::Hold : EthRpcForwarder::Verdict::Pass;
    });
    rpcUrls_[1] = aliceRpc.Url();
    cpp_int makerWei;
    cpp_int takerWei;
    ASSERT_NO_FATAL_FAILURE(StartHalfAnEtherFor100Usdt(id, makerWei, takerWei));
    std::optional<CoinSwap> alice;
    ASSERT_TRUE(WaitForCondition(
        [&] { return (alice = taker_->StoredSwap(id)) && !ChainText(*alice, "alice", "fund-txid").empty(); },
        std::chrono::seconds(120)));
    taker_.reset();
    const std::string lost = ChainText(*alice, "alice", "fund-txid");
    ASSERT_EQ(aliceRpc.Held(), std::vector<QString>{QString::fromStdString(lost)});
    ASSERT_TRUE(chain_->Call("eth_getTransactionByHash", {QString::fromStdString(lost)}).isNull());
    rpcUrls_.erase(1);
    taker_ = OpenNode("taker-node", 1);
    ASSERT_NO_FATAL_FAILURE(StoreInErrorMode(*taker_, id));
    taker_->Start();

    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(300)));
    alice = taker_->StoredSwap(id);
    const auto bob = maker_->StoredSwap(id);
    ASSERT_TRUE(alice && bob);
    EXPECT_TRUE(alice->IsErrorMode());
    EXPECT_TRUE(HasSwapLog(*alice, "Transaction not found, txid: " + lost));
    // Sent again once, not announced for resending on every pass.
    EXPECT_EQ(CountSwapLogs(*alice, "Resend transaction"), 1);
    // The funding sent again (the same nonce and price: the very transaction the node lost) is
    // mined and recorded as confirmed.
    const std::string fund = ChainText(*alice, "alice", "fund-txid");
    ASSERT_FALSE(fund.empty());
    ASSERT_FALSE(ChainText(*alice, "alice", "fund-tx-confirmations").empty());
    EXPECT_EQ(chain_->WaitForReceipt(QString::fromStdString(fund))["status"].toString(), "0x1");
    const std::string refund = ChainText(*alice, "alice", "refund-txid");
    ASSERT_FALSE(refund.empty());
    EXPECT_FALSE(ChainText(*alice, "alice", "refund-tx-confirmations").empty());
    EXPECT_EQ(chain_->WaitForReceipt(QString::fromStdString(refund))["status"].toString(), "0x1");
    EXPECT_TRUE(ChainText(*alice, "alice", "redeem-txid").empty());
    EXPECT_TRUE(ChainText(*bob, "bob", "fund-txid").empty());
    EXPECT_EQ(Tokens(ChainText(*alice, "alice", "deploy-address"), usdt_), 0);
    EXPECT_EQ(Tokens(takerAddress_, usdt_), cpp_int(kStartTokens));
    EXPECT_GT(takerWei - Wei(takerAddress_), 0);
    EXPECT_LT(takerWei - Wei(takerAddress_), kWeiFees);
    EXPECT_EQ(Wei(makerAddress_), makerWei);
}

// Bob sells 50 of a token whose issuer can stop its transfers for a while, for Alice's 49 USDT.
// Alice's first redeem of his contract is mined while the token's transfers are stopped: it shows
// the secret and succeeds with the contract's log, but moves nothing, and the contract still holds
// the tokens. (Nothing makes a redeem of the swap contract revert once its secret is right: its
// gas is fixed, and the contract does not check the token's transfer; this is how a redeem fails.)
// Alice sends the redeem again at once: Bob has the secret now and takes her tokens, and once his
// lock has passed he could take his own back as well. Her paying redeem is mined before his lock.
TEST_F(EthEthSwap, ARedeemThatMovedNothingIsSentAgainWhileTheContractCanStillPay) {
    const std::string id = "paused-token";
    settings_ = kRefundSettings;
    const auto funder = chain_->Accounts().at(0);
    try {
        usdc_ = chain_->DeployToken(funder, 100 * kStartTokens, "PausableToken");
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    // Alice's redeem is her only call with 32 bytes of call data: the secret.
    EthRpcForwarder aliceRpc(chain_->RpcUrl());
    aliceRpc.SetRule([](const EthRpcForwarder::RawTransaction& tx) {
        return tx.data.size() == 32 ? EthRpcForwarder::Verdict::Hold : EthRpcForwarder::Verdict::Pass;
    });
    rpcUrls_[1] = aliceRpc.Url();
    ASSERT_NO_FATAL_FAILURE(OpenWallets("USDC", "USDT"));
    const auto trade = MakeEthTrade(id, *maker_, *taker_, "USDC", "50", "USDT", "49");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    const bool redeeming = WaitForCondition([&] { return !aliceRpc.Held().empty(); }, std::chrono::seconds(180));
    if (!redeeming) {
        PrintStoredSwap(*maker_, id);
        PrintStoredSwap(*taker_, id);
    }
    ASSERT_TRUE(redeeming) << "Alice sent no redeem";
    const auto bob = maker_->StoredSwap(id);
    ASSERT_TRUE(bob);
    const std::string bobContract = ChainText(*bob, "bob", "deploy-address");
    ASSERT_FALSE(bobContract.empty());
    const std::string first = aliceRpc.Held().front().toStdString();
    ASSERT_NO_THROW(chain_->PauseToken(funder, usdc_, true));
    aliceRpc.SetRule({});
    const auto released = aliceRpc.ReleaseHeld();
    ASSERT_FALSE(released.empty());
    ASSERT_TRUE(released.front().contains("result")) << released.front().value("message").toString().toStdString();
    const QJsonObject moved = chain_->WaitForReceipt(QString::fromStdString(first));
    ASSERT_EQ(moved["status"].toString(), "0x1");
    ASSERT_FALSE(moved["logs"].toArray().isEmpty());
    ASSERT_EQ(Tokens(bobContract, usdc_), cpp_int(50'000'000));
    ASSERT_NO_THROW(chain_->PauseToken(funder, usdc_, false));

    ASSERT_TRUE(RunToEnd(id, std::chrono::seconds(300)));
    const auto alice = taker_->StoredSwap(id);
    const auto bobEnd = maker_->StoredSwap(id);
    ASSERT_TRUE(alice && bobEnd);
    EXPECT_FALSE(alice->IsErrorMode());
    EXPECT_FALSE(bobEnd->IsErrorMode());
    EXPECT_TRUE(ChainText(*alice, "alice", "refund-txid").empty());
    const std::string redeem = ChainText(*alice, "alice", "redeem-txid");
    ASSERT_FALSE(redeem.empty());
    EXPECT_NE(redeem, first);
    EXPECT_FALSE(ChainText(*alice, "alice", "redeem-tx-confirmations").empty());
    EXPECT_EQ(chain_->WaitForReceipt(QString::fromStdString(redeem))["status"].toString(), "0x1");
    EXPECT_LE(BlockTime(redeem), alice->GetCommunication().data["bob"]["locktime-expiration"].get<int64_t>());
    // Each side holds the other's tokens to the unit, and both contracts are empty.
    EXPECT_EQ(Tokens(*taker_, usdc_), cpp_int(50'000'000));
    EXPECT_EQ(Tokens(bobContract, usdc_), 0);
    EXPECT_EQ(Tokens(*maker_, usdt_), cpp_int(49'000'000));
    EXPECT_EQ(Tokens(ChainText(*alice, "alice", "deploy-address"), usdt_), 0);
}

// One wallet stops as soon as its swap has reached a state, and a new one opens its store again:
// the swap goes on from where it was saved and still ends in the exchange, with nothing sent twice.
class EthEthSwapRestart : public EthEthSwap, public ::testing::WithParamInterface<std::pair<bool, const char*>> {};

TEST_P(EthEthSwapRestart, AWalletStoppedAtAStateAndOpenedAgainStillEndsInTheExchange) {
    const auto [stopTaker, at] = GetParam();
    OpenWallets("", "USDT");
    const auto trade = MakeEthTrade("restart", *maker_, *taker_, "ETH", "0.5", "USDT", "100");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    std::unique_ptr<EthEthSwapNode>& node = stopTaker ? taker_ : maker_;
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
    ASSERT_TRUE(RunToEnd("restart", std::chrono::seconds(600)));
    ExpectExchange("restart", usdt_, {});
    EXPECT_EQ(Tokens(*maker_, usdt_), cpp_int(100'000'000));
    EXPECT_EQ(Tokens(*taker_, usdt_), cpp_int(kStartTokens - 100'000'000));
}

INSTANTIATE_TEST_SUITE_P(States, EthEthSwapRestart,
                         ::testing::Values(std::pair{true, "xxx-deploy-send"}, std::pair{true, "xxx-fund-wait-confirm"},
                                           std::pair{true, "xxx-fund-wait-verify"}, std::pair{true, "xxx-redeem-send"},
                                           std::pair{false, "xxx-fund-verify"}, std::pair{false, "xxx-fund-wait-confirm"},
                                           std::pair{false, "xxx-redeem-scan"}),
                         [](const ::testing::TestParamInfo<std::pair<bool, const char*>>& info) {
                             std::string name = std::string(info.param.first ? "Taker_" : "Maker_") + info.param.second;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });


// A swap of two native coins is not one this pair serves: both sides refuse it when they settle
// their roles, end in the error state and lock nothing.
TEST_F(EthEthSwap, TwoNativeCoinsAreRefusedBeforeAnythingIsLocked) {
    OpenWallets("", "");
    const cpp_int makerWei = Wei(*maker_);
    const cpp_int takerWei = Wei(*taker_);
    const auto trade = MakeEthTrade("eth-eth", *maker_, *taker_, "ETH", "0.5", "ETH", "0.6");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(RunToEnd("eth-eth", std::chrono::seconds(120)));
    for (auto* node : {maker_.get(), taker_.get()}) {
        const auto swap = node->StoredSwap("eth-eth");
        ASSERT_TRUE(swap);
        EXPECT_TRUE(swap->IsErrorMode());
        EXPECT_FALSE(PassedState(*swap, "check-balance"));
    }
    EXPECT_EQ(Wei(*maker_), makerWei);
    EXPECT_EQ(Wei(*taker_), takerWei);
}

}  // namespace
}  // namespace velkor::test
