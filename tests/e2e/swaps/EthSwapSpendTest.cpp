// Whole swaps whose counterparty spends or funds the Ethereum contracts in hostile ways, between
// two wallets with their real accounts on a local geth node (and, for the BTC/ETH pair, btcd behind
// the Electrum front), each wallet reaching geth through a stand-in of its own that can drop or
// hold back the transactions it sends. Lock times are seconds through the wallets' settings; geth
// mines a block as soon as a transaction is pending, btcd one every second.

#include "BtcEthSwapNode.h"
#include "EthEthSwapNode.h"
#include "SwapChains.h"
#include "SwapPairRun.h"

#include "chains/EthRpcForwarder.h"
#include "chains/EthereumChain.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <boost/multiprecision/cpp_int.hpp>

#include <chrono>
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
using Verdict = EthRpcForwarder::Verdict;

const char* const kStartWei = "20000000000000000000";  // 20 ETH
constexpr quint64 kStartTokens = 1'000'000'000;           // 1000 units of a 6-decimal token
// Alice's lock 120 s, Bob's 40 s, his funding window 50 s: Alice's lock ends at least 30 s after
// Bob's, and she takes his contract only with half of his lock left.
const nlohmann::json kSettings = ShortEthSwapSettings(120, 40, 50);

// The text of a swap's communication record under `section` and `key`; empty when there is none.
std::string Told(const CoinSwap& swap, const std::string& section, const std::string& key) {
    const auto& data = swap.GetCommunication().data;
    return data.contains(section) && data[section].contains(key) && data[section][key].is_string()
               ? data[section][key].get<std::string>()
               : std::string();
}

// Whether the swap's chain record holds the key in the section, whatever its value's type (a
// BTC-like confirmation count is a number, an Ethereum one a text).
bool HasChainKey(const CoinSwap& swap, const std::string& section, const std::string& key) {
    const auto& data = swap.GetBlockchainState().data;
    return data.is_object() && data.contains(section) && data[section].is_object() && data[section].contains(key);
}

// Alice never redeems Bob's contract in the open: her node stand-in passes her deployment and
// funding of a contract (a creation, a call of `token`) and drops everything else she sends, and
// no notice of a redeem reaches Bob. Bob's stand-in holds back his refund (a call without call
// data).
void WithholdTheRedeem(EthRpcForwarder& aliceRpc, EthRpcForwarder& bobRpc, LoopbackNetwork& network,
                       const QString& token) {
    aliceRpc.SetRule([token = token.toLower()](const EthRpcForwarder::RawTransaction& tx) {
        return tx.to.isEmpty() || tx.to == token ? Verdict::Pass : Verdict::Drop;
    });
    bobRpc.SetRule([](const EthRpcForwarder::RawTransaction& tx) {
        return !tx.to.isEmpty() && tx.data.isEmpty() ? Verdict::Hold : Verdict::Pass;
    });
    network.SetFilter([](const std::string&, const std::string& to, std::string& payload) {
        return to != "maker-node" || SwapActionOf(payload) != "xxx-redeem-send";
    });
}

// Once Bob's refund of his ether contract is held back: Alice's redeem of the contract with her
// secret (sent by the test from an account of its own) is mined first, and the ether goes to her;
// then Bob's refund goes to the node and is mined with success and its log, paying nothing. Call
// under ASSERT_NO_FATAL_FAILURE.
template <typename Node>
void SlipARedeemAheadOfTheRefund(EthereumChain& chain, EthRpcForwarder& bobRpc, Node& maker, Node& taker,
                                 const std::string& id) {
    const bool refunding = WaitForCondition([&] { return !bobRpc.Held().empty(); }, std::chrono::seconds(240));
    if (!refunding) {
        PrintStoredSwap(maker, id);
        PrintStoredSwap(taker, id);
    }
    ASSERT_TRUE(refunding) << "Bob sent no refund";
    const auto alice = taker.StoredSwap(id);
    const auto bob = maker.StoredSwap(id);
    ASSERT_TRUE(alice && bob);
    const std::string secret = Told(*alice, "alice", "secret-plain");
    const QString contract = QString::fromStdString(ChainText(*bob, "bob", "fund-address"));
    ASSERT_EQ(secret.size(), 64u);
    ASSERT_FALSE(contract.isEmpty());
    const QString redeem =
        chain.Send(chain.Accounts().at(1), contract, "0", QByteArray::fromHex(QByteArray::fromStdString(secret)), 200000);
    ASSERT_EQ(chain.WaitForReceipt(redeem)["status"].toString(), "0x1");
    ASSERT_EQ(chain.Balance(contract), "0");
    bobRpc.SetRule({});
    const auto released = bobRpc.ReleaseHeld();
    ASSERT_FALSE(released.empty());
    ASSERT_TRUE(released.front().contains("result")) << released.front().value("message").toString().toStdString();
    const QJsonObject refund = chain.WaitForReceipt(released.front().value("result").toString());
    ASSERT_EQ(refund["status"].toString(), "0x1");
    ASSERT_FALSE(refund["logs"].toArray().isEmpty());
    ASSERT_EQ(chain.Balance(contract), "0");
}

// Waits until Bob has confirmed a redeem or his machine has ended; prints both records.
template <typename Node>
bool WaitForBobsRedeem(Node& maker, Node& taker, const std::string& id, std::chrono::seconds limit) {
    const bool ended = WaitForLastingCondition(
        [&] {
            const auto bob = maker.StoredSwap(id);
            return bob && (bob->IsStateMachineFinished() || HasChainKey(*bob, "bob", "redeem-tx-confirmations"));
        },
        limit);
    PrintStoredSwap(maker, id);
    PrintStoredSwap(taker, id);
    return ended;
}

// What the cases of both pairs share: the geth node, each wallet's stand-in in front of it, the
// relay stand-in, the two wallets, and the swap engine's short pauses.
template <typename Node>
class SpendRun : public SwapPairCase<Node> {
protected:
    using SwapPairCase<Node>::maker_;
    using SwapPairCase<Node>::taker_;

    void StartChains() final {
        StartPairChains();
        bobRpc_ = std::make_unique<EthRpcForwarder>(chain_->RpcUrl());
        aliceRpc_ = std::make_unique<EthRpcForwarder>(chain_->RpcUrl());
    }
    // Starts geth as `chain_`, and the pair's other chains.
    virtual void StartPairChains() = 0;
    // Starts both wallets and pays each its ether.
    void StartAndPayEther() {
        ASSERT_NO_FATAL_FAILURE(StartBoth(*maker_, *taker_));
        for (Node* node : {maker_.get(), taker_.get()}) {
            chain_->WaitForReceipt(chain_->Send(chain_->Accounts().at(0), QString::fromStdString(node->Address()), kStartWei));
        }
    }

    // Runs `trade` between the open wallets with Alice's redeem withheld (see WithholdTheRedeem;
    // `token` is the one whose calls of hers pass) and slipped in ahead of Bob's refund, until Bob
    // has confirmed a redeem or his machine has ended; both records then. Call under
    // ASSERT_NO_FATAL_FAILURE.
    void RunASlippedRedeem(const std::shared_ptr<core::trades::ITrade>& trade, const QString& token,
                           std::optional<CoinSwap>& alice, std::optional<CoinSwap>& bob) {
        const std::string id = trade->GetId();
        WithholdTheRedeem(*aliceRpc_, *bobRpc_, network_, token);
        maker_->GetProcessor().StartNewSwap(trade);
        taker_->GetProcessor().StartNewSwap(trade);
        ASSERT_NO_FATAL_FAILURE(SlipARedeemAheadOfTheRefund(*chain_, *bobRpc_, *maker_, *taker_, id));
        EXPECT_TRUE(WaitForBobsRedeem(*maker_, *taker_, id, std::chrono::seconds(240)));
        alice = taker_->StoredSwap(id);
        bob = maker_->StoredSwap(id);
        ASSERT_TRUE(alice && bob);
    }

    LoopbackNetwork network_;
    std::unique_ptr<EthereumChain> chain_;
    // Each wallet's way to the node.
    std::unique_ptr<EthRpcForwarder> bobRpc_;
    std::unique_ptr<EthRpcForwarder> aliceRpc_;
};

class EthSwapSpend : public SpendRun<EthEthSwapNode> {
protected:
    void StartPairChains() override { StartGethWithTwoTokens(chain_, usdt_, usdc_, 100 * kStartTokens); }

    // Bob (the maker) and Alice (the taker), each on its own node stand-in and settings, paid
    // ether and `makerToken` / `takerToken` (empty for none) of the tokens.
    void OpenWallets(const std::string& makerToken, const std::string& takerToken,
                     const nlohmann::json& takerSettings = kSettings) {
        const std::map<std::string, std::string> tokens = {{"USDT", usdt_.toStdString()},
                                                           {"USDC", usdc_.toStdString()}};
        maker_ = std::make_unique<EthEthSwapNode>(SwapRelay::Loopback(network_, "maker-node"), 0,
                                                  bobRpc_->Url().toStdString(), chain_->ExplorerUrl().toStdString(),
                                                  tokens, kSettings);
        taker_ = std::make_unique<EthEthSwapNode>(SwapRelay::Loopback(network_, "taker-node"), 1,
                                                  aliceRpc_->Url().toStdString(), chain_->ExplorerUrl().toStdString(),
                                                  tokens, takerSettings);
        ASSERT_NO_FATAL_FAILURE(StartAndPayEther());
        const auto funder = chain_->Accounts().at(0);
        for (const auto& [node, code] : {std::pair{maker_.get(), makerToken}, std::pair{taker_.get(), takerToken}}) {
            if (!code.empty()) {
                chain_->TransferTokens(funder, Token(code), QString::fromStdString(node->Address()), kStartTokens);
            }
        }
    }

    QString Token(const std::string& code) const { return code == "USDT" ? usdt_ : usdc_; }
    cpp_int Tokens(EthEthSwapNode& node, const QString& token) {
        return cpp_int(chain_->TokenBalance(token, QString::fromStdString(node.Address())).toStdString());
    }
    cpp_int TokensAt(const std::string& holder, const QString& token) {
        return cpp_int(chain_->TokenBalance(token, QString::fromStdString(holder)).toStdString());
    }

    // Whether a transaction of any block carries the hex text in its call data.
    bool ChainShows(const std::string& hex) {
        const QString needle = QString::fromStdString(hex).toLower();
        const qint64 head = chain_->Call("eth_blockNumber").toString().toLongLong(nullptr, 16);
        for (qint64 number = 0; number <= head; ++number) {
            const QJsonObject block =
                chain_->Call("eth_getBlockByNumber", {"0x" + QString::number(number, 16), true}).toObject();
            for (const QJsonValue& tx : block.value("transactions").toArray()) {
                if (tx.toObject().value("input").toString().toLower().contains(needle)) {
                    return true;
                }
            }
        }
        return false;
    }

    QString usdt_;
    QString usdc_;
};

// Bob sells 0.5 ETH for Alice's 100 USDT. Alice never redeems his contract in the open; once his
// lock has passed and his refund is on its way, her redeem slips in ahead of it, and his refund is
// mined with success and its log, paying nothing. Bob must not end with neither coin: the redeem
// shows him the secret, and he takes Alice's tokens before her lock.
TEST_F(EthSwapSpend, ARedeemSlippedAheadOfTheHonestRefundStillLetsBobRedeem) {
    ASSERT_NO_FATAL_FAILURE(OpenWallets("", "USDT"));
    std::optional<CoinSwap> alice;
    std::optional<CoinSwap> bob;
    ASSERT_NO_FATAL_FAILURE(
        RunASlippedRedeem(MakeEthTrade("slipped-redeem", *maker_, *taker_, "ETH", "0.5", "USDT", "100"), usdt_, alice, bob));
    const std::string aliceContract = ChainText(*alice, "alice", "deploy-address");
    ASSERT_FALSE(aliceContract.empty());
    const std::string bobRedeem = ChainText(*bob, "bob", "redeem-txid");
    EXPECT_FALSE(bobRedeem.empty()) << "Bob ended without redeeming Alice's contract";
    if (!bobRedeem.empty()) {
        const QJsonObject tx = chain_->Call("eth_getTransactionByHash", {QString::fromStdString(bobRedeem)}).toObject();
        EXPECT_EQ(tx.value("to").toString().toLower().toStdString(), QString::fromStdString(aliceContract).toLower().toStdString());
        EXPECT_EQ(chain_->WaitForReceipt(QString::fromStdString(bobRedeem))["status"].toString(), "0x1");
    }
    // Bob holds Alice's tokens in full, and her contract nothing.
    EXPECT_EQ(Tokens(*maker_, usdt_), cpp_int(100'000'000));
    EXPECT_EQ(TokensAt(aliceContract, usdt_), cpp_int(0));
}

// Bob sells 50 USDC for Alice's 49 USDT, and Alice takes his token funding only at three
// confirmations. Bob's notice of his contract names instead a copy of it (the test deploys his
// contract's creation code from an account of its own) whose named funding moves one unit less
// than the amount; a later transfer tops it up, in a block that has fewer confirmations than Alice
// asks for. Alice refuses that contract: she never redeems it, her secret never reaches the chain,
// and she takes her own tokens back at her lock.
TEST_F(EthSwapSpend, AnUnderfundedTokenContractToppedUpOnlyInAnUnconfirmedBlockIsRefused) {
    const std::string id = "short-token";
    constexpr quint64 kAmount = 50'000'000;
    struct Copy {
        std::mutex mutex;
        nlohmann::json named;  // what Bob's notice names instead, once the copy is funded
        std::string error;
        qint64 shortBlock = 0;  // the blocks of the named funding and of the top-up
        qint64 topUpBlock = 0;
        qint64 head = 0;  // the chain's head when the notice went on
    };
    const auto copy = std::make_shared<Copy>();
    EthereumChain& chain = *chain_;
    const QString usdc = usdc_;
    // The notice stops Bob while the copy is made, so that no block of his comes between.
    const auto makeCopy = [&chain, usdc, copy](const std::string& bobDeploy) {
        const auto funder = chain.Accounts().at(0);
        const QString code =
            chain.Call("eth_getTransactionByHash", {QString::fromStdString(bobDeploy)}).toObject().value("input").toString();
        const QString deploy = chain.Send(funder, {}, "0", QByteArray::fromHex(code.mid(2).toLatin1()), 3000000);
        const QString address = chain.WaitForReceipt(deploy)["contractAddress"].toString();
        const QString shortFund = chain.TransferTokens(funder, usdc, address, kAmount - 1);
        chain.WaitForReceipt(chain.Send(funder, funder.address, "0"));
        const QString topUp = chain.TransferTokens(funder, usdc, address, 1);
        const auto block = [&chain](const QString& hash) {
            return chain.WaitForReceipt(hash)["blockNumber"].toString().toLongLong(nullptr, 16);
        };
        copy->shortBlock = block(shortFund);
        copy->topUpBlock = block(topUp);
        copy->named = {{"deploy-txid", deploy.toStdString()},
                       {"deploy-address", address.toStdString()},
                       {"fund-txid", shortFund.toStdString()}};
    };
    network_.SetFilter([copy, makeCopy, &chain](const std::string&, const std::string& to, std::string& payload) {
        if (to != "taker-node" || SwapActionOf(payload) != "xxx-fund-send") {
            return true;
        }
        velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
        envelope.ParseFromString(payload);
        nlohmann::json data = nlohmann::json::parse(envelope.coin_swap_action().data());
        std::lock_guard<std::mutex> lock(copy->mutex);
        if (copy->named.is_null()) {
            try {
                makeCopy(data.value("deploy-txid", ""));
            } catch (const std::exception& error) {
                copy->error = error.what();
                return false;
            }
        }
        copy->head = chain.Call("eth_blockNumber").toString().toLongLong(nullptr, 16);
        data.update(copy->named);
        envelope.mutable_coin_swap_action()->set_data(data.dump());
        payload = envelope.SerializeAsString();
        return true;
    });
    nlohmann::json aliceSettings = kSettings;
    aliceSettings["transaction-confirmations"]["models"]["low"]["USDC"] = {{"deploy-confirmations-min", 1},
                                                                          {"fund-confirmations-min", 3},
                                                                          {"redeem-confirmations-min", 1},
                                                                          {"refund-confirmations-min", 1}};
    ASSERT_NO_FATAL_FAILURE(OpenWallets("USDC", "USDT", aliceSettings));
    const auto trade = MakeEthTrade(id, *maker_, *taker_, "USDC", "50", "USDT", "49");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);
    ASSERT_TRUE(RunBothToEnd(*maker_, *taker_, id, std::chrono::seconds(400)));

    std::string copyAddress;
    {
        std::lock_guard<std::mutex> lock(copy->mutex);
        ASSERT_TRUE(copy->error.empty()) << copy->error;
        ASSERT_TRUE(copy->named.is_object()) << "Bob announced no contract";
        copyAddress = copy->named["deploy-address"].get<std::string>();
        // When Alice first heard of the copy its named funding had three confirmations, the top-up
        // fewer.
        EXPECT_GE(copy->head - copy->shortBlock + 1, 3);
        EXPECT_LT(copy->head - copy->topUpBlock + 1, 3);
    }
    const auto alice = taker_->StoredSwap(id);
    const auto bob = maker_->StoredSwap(id);
    ASSERT_TRUE(alice && bob);
    const std::string secret = Told(*alice, "alice", "secret-plain");
    const std::string aliceContract = ChainText(*alice, "alice", "deploy-address");
    ASSERT_EQ(secret.size(), 64u);
    ASSERT_FALSE(aliceContract.empty());
    // Alice never redeemed the copy, nor anything else: her secret is nowhere on the chain.
    EXPECT_TRUE(ChainText(*alice, "alice", "redeem-txid").empty());
    EXPECT_FALSE(ChainShows(secret));
    EXPECT_TRUE(Told(*bob, "alice", "secret-plain").empty());
    EXPECT_EQ(TokensAt(copyAddress, usdc_), cpp_int(kAmount));
    EXPECT_EQ(Tokens(*taker_, usdc_), cpp_int(0));
    // She took her tokens back in full.
    EXPECT_FALSE(ChainText(*alice, "alice", "refund-tx-confirmations").empty());
    EXPECT_EQ(Tokens(*taker_, usdt_), cpp_int(kStartTokens));
    EXPECT_EQ(TokensAt(aliceContract, usdt_), cpp_int(0));
}

// Alice runs two swaps with the same Bob, gives the second the secret hash, lock and refund address
// of the first and names the first one's contract in the second one's notice: Bob's redeem address
// is the same in every swap, so her one contract would answer both of his checks while one secret
// opens both of his contracts. Bob refuses the second setup before he locks anything and its log
// says why; the first runs to its end, and Bob has paid his ether once and holds her tokens once.
TEST_F(EthSwapSpend, ASecondSwapNamingTheFirstSwapsSecretHashIsRefusedBeforeBobLocks) {
    ASSERT_NO_FATAL_FAILURE(OpenWallets("", "USDT"));
    const std::string firstId = "first-swap";
    const std::string secondId = "second-swap";
    struct Copied {
        std::mutex mutex;
        nlohmann::json first;  // Alice's first request and notice of her contract, as Bob got them
        nlohmann::json notice;
        bool rewritten = false;
    };
    const auto copied = std::make_shared<Copied>();
    network_.SetFilter([copied, firstId, secondId](const std::string&, const std::string& to, std::string& payload) {
        const std::string action = SwapActionOf(payload);
        if (to != "maker-node" || (action != "communication-data-request" && action != "xxx-fund-send")) {
            return true;
        }
        velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
        envelope.ParseFromString(payload);
        const std::string swap = envelope.coin_swap_action().swap_id();
        nlohmann::json data = nlohmann::json::parse(envelope.coin_swap_action().data());
        std::lock_guard<std::mutex> lock(copied->mutex);
        if (action == "xxx-fund-send") {
            if (swap == firstId) {
                copied->notice = data;
                return true;
            }
            // The second notice names the first contract, once there is one to name.
            if (swap == secondId && copied->notice.is_null()) {
                return false;
            }
            if (swap == secondId) {
                envelope.mutable_coin_swap_action()->set_data(copied->notice.dump());
                payload = envelope.SerializeAsString();
            }
            return true;
        }
        if (swap == firstId && data.contains("alice-secret-hash")) {
            copied->first = data;
            return true;
        }
        if (swap != secondId || copied->first.is_null()) {
            return swap != secondId;
        }
        for (const char* key : {"alice-secret-hash", "alice-locktime-expiration", "alice-wallet-refund-identity"}) {
            data[key] = copied->first[key];
        }
        copied->rewritten = true;
        envelope.mutable_coin_swap_action()->set_data(data.dump());
        payload = envelope.SerializeAsString();
        return true;
    });
    const QString bobAddress = QString::fromStdString(maker_->Address());
    const cpp_int bobWei(chain_->Balance(bobAddress).toStdString());
    const auto first = MakeEthTrade(firstId, *maker_, *taker_, "ETH", "0.5", "USDT", "100");
    maker_->GetProcessor().StartNewSwap(first);
    taker_->GetProcessor().StartNewSwap(first);
    ASSERT_TRUE(WaitForCondition(
        [&] {
            const auto bob = maker_->StoredSwap(firstId);
            return bob && !Told(*bob, "alice", "secret-hash").empty();
        },
        std::chrono::seconds(120)));
    const auto second = MakeEthTrade(secondId, *maker_, *taker_, "ETH", "0.5", "USDT", "100");
    maker_->GetProcessor().StartNewSwap(second);
    taker_->GetProcessor().StartNewSwap(second);
    EXPECT_TRUE(RunBothToEnd(*maker_, *taker_, secondId, std::chrono::seconds(300)));
    EXPECT_TRUE(RunBothToEnd(*maker_, *taker_, firstId, std::chrono::seconds(400)));
    {
        std::lock_guard<std::mutex> lock(copied->mutex);
        ASSERT_TRUE(copied->rewritten) << "the second request never reached Bob";
    }
    const auto bobSecond = maker_->StoredSwap(secondId);
    const auto bobFirst = maker_->StoredSwap(firstId);
    ASSERT_TRUE(bobSecond && bobFirst);
    bool refused = false;
    for (const auto& entry : bobSecond->GetSwapLogs()) {
        refused = refused || entry.log == "Secret hash is used by another swap";
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(ChainText(*bobSecond, "bob", "fund-txid").empty()) << "Bob funded the second swap";
    EXPECT_FALSE(ChainText(*bobFirst, "bob", "redeem-txid").empty()) << "Bob did not redeem in the first swap";
    // Bob holds Alice's tokens once and paid 0.5 ETH once, plus gas.
    EXPECT_EQ(Tokens(*maker_, usdt_), cpp_int(100'000'000));
    const cpp_int spent = bobWei - cpp_int(chain_->Balance(bobAddress).toStdString());
    EXPECT_GE(spent, cpp_int("500000000000000000"));
    EXPECT_LT(spent, cpp_int("600000000000000000"));
}

// The same attack where Alice gives bitcoin and Bob's contract holds his ether.
class BtcEthSwapSpend : public SpendRun<BtcEthSwapNode> {
protected:
    void StartPairChains() override {
        chains_ = std::make_unique<SwapChains>();
        chain_ = std::make_unique<EthereumChain>();
        chain_->KeepBlocksComing();
    }

    // Bob (the maker) paid ether, Alice (the taker) ether for her gas and `kStartSats` of bitcoin,
    // each wallet on its own geth stand-in.
    void OpenWallets() {
        const auto open = [&](const char* address, int phrase, EthRpcForwarder& rpc) {
            return std::make_unique<BtcEthSwapNode>(SwapRelay::Loopback(network_, address), phrase,
                                                    chains_->Endpoints(), rpc.Url().toStdString(),
                                                    chain_->ExplorerUrl().toStdString(),
                                                    std::map<std::string, std::string>{}, kBtcSettings);
        };
        maker_ = open("maker-node", 0, *bobRpc_);
        taker_ = open("taker-node", 1, *aliceRpc_);
        ASSERT_NO_FATAL_FAILURE(StartAndPayEther());
        chains_->Pay(core::coins::CoinType::Bitcoin, taker_->ReceiveAddress(core::coins::CoinType::Bitcoin), kStartSats);
        chains_->StartMining(1000);
        ASSERT_TRUE(WaitForCondition([&] { return taker_->Balance(core::coins::CoinType::Bitcoin) >= kStartSats; },
                                     std::chrono::seconds(60)));
    }

    // Alice's lock 90 s, Bob's 30 s, his funding window 40 s.
    const nlohmann::json kBtcSettings = ShortBtcEthSwapSettings(90, 30, 40);
    static constexpr int64_t kStartSats = 5'000'000;
    std::unique_ptr<SwapChains> chains_;
};

// Bob sells 0.5 ETH for Alice's 0.01 BTC; Alice's redeem of his contract slips in ahead of his
// refund as above. Bob takes the secret from it and Alice's bitcoin before her lock: his redeem is
// the one spend of her script, and he holds the 0.01 BTC less its fee.
TEST_F(BtcEthSwapSpend, ARedeemSlippedAheadOfTheHonestRefundStillLetsBobRedeem) {
    using core::coins::CoinType;
    ASSERT_NO_FATAL_FAILURE(OpenWallets());
    std::optional<CoinSwap> alice;
    std::optional<CoinSwap> bob;
    ASSERT_NO_FATAL_FAILURE(
        RunASlippedRedeem(MakeBtcEthTrade("slipped-redeem", *maker_, *taker_, "ETH", "0.5", "BTC", "0.01"), {}, alice, bob));
    const std::string fund = ChainText(*alice, "alice", "fund-txid");
    const std::string script = SwapChains::OutputScript(ChainText(*alice, "alice", "fund-address"));
    ASSERT_TRUE(HasChainKey(*alice, "alice", "fund-vout"));
    const int vout = alice->GetBlockchainState().data["alice"]["fund-vout"].get<int>();
    const std::string bobRedeem = ChainText(*bob, "bob", "redeem-txid");
    EXPECT_FALSE(bobRedeem.empty()) << "Bob ended without redeeming Alice's script";
    EXPECT_EQ(chains_->ConfirmedSpends(CoinType::Bitcoin, fund, vout, script), std::vector<std::string>{bobRedeem});
    // Bob holds Alice's bitcoin, less the fee of his redeem, once his wallet has seen it.
    constexpr int64_t kFees = 20'000;
    if (!bobRedeem.empty()) {
        WaitForCondition([&] { return maker_->Balance(CoinType::Bitcoin) > 1'000'000 - kFees; }, std::chrono::seconds(30));
    }
    const int64_t got = maker_->Balance(CoinType::Bitcoin);
    EXPECT_GT(got, 1'000'000 - kFees);
    EXPECT_LT(got, 1'000'000);
}

}  // namespace
}  // namespace velkor::test
