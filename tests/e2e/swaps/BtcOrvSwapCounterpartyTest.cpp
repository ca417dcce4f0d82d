// Swaps of BTC against ORV in which one side lies: an honest wallet runs the program's own handlers
// against the local chains, while its counterparty's messages are rewritten on the relay stand-in
// and its transactions are built by hand with its own swap keys. Whatever the counterparty does,
// the honest side must end with its own coins or the other side's.

#include "BtcOrvSwapFixture.h"
#include "ScriptRedeemByHand.h"

#include "app/utils/Log.h"
#include "chains/TestKey.h"
#include "chains/TestTransaction.h"
#include "common/TempHome.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "support/SwapTestNode.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace velkor::test {
namespace {

using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;
using velkor::swaps::coinswap::protocol::GenericP2pMessage;

std::string CommunicationValue(const CoinSwap& swap, const std::string& section, const std::string& key) {
    return SectionValue(swap.GetCommunication().data, section, key);
}

QByteArray Hex(const std::string& text) {
    return QByteArray::fromHex(QByteArray::fromStdString(text));
}

// The data of a swap action in a relay payload of that action; nothing for any other payload.
std::optional<nlohmann::json> ActionData(const std::string& payload, const std::string& action) {
    GenericP2pMessage message;
    if (!message.ParseFromString(payload) || !message.has_coin_swap_action() ||
        message.coin_swap_action().action() != action) {
        return std::nullopt;
    }
    return nlohmann::json::parse(message.coin_swap_action().data(), nullptr, false);
}

// The payload with the action's data replaced; the message keeps its id, so the acknowledgement
// of the lie settles the liar's own queue.
std::string WithActionData(const std::string& payload, const nlohmann::json& data) {
    GenericP2pMessage message;
    message.ParseFromString(payload);
    message.mutable_coin_swap_action()->set_data(data.dump());
    return message.SerializeAsString();
}

class BtcOrvSwapCounterparty : public BtcOrvSwapFixture {
protected:
    // Both wallets, started and paid with what each locks: the maker's and the taker's from-coin.
    void OpenWallets(bool makerSellsBtc, const nlohmann::json& settings = kSettings) {
        bob_coin_ = makerSellsBtc ? CoinType::Bitcoin : CoinType::Orvelle;
        alice_coin_ = makerSellsBtc ? CoinType::Orvelle : CoinType::Bitcoin;
        BtcOrvSwapFixture::OpenWallets(settings, 0, makerSellsBtc);
    }

    // Bob's swap ended without error in his redeem of Alice's contract, and the coins are his.
    void ExpectBobRedeemedAlice(const std::string& id, const std::string& aliceFundTxid, int aliceVout) {
        const CoinSwap bob = *maker_->StoredSwap(id);
        EXPECT_FALSE(bob.IsErrorMode());
        const std::string redeemTxid = ChainValue(bob, "bob", "redeem-txid");
        ASSERT_FALSE(redeemTxid.empty());
        const auto redeem = chains_->Transaction(alice_coin_, redeemTxid);
        EXPECT_EQ(redeem.inputs, (std::vector<std::pair<std::string, int>>{{aliceFundTxid, aliceVout}}));
        EXPECT_TRUE(WaitForCondition([&] { return maker_->Balance(alice_coin_) > Amount(alice_coin_) - 10'000; },
                                     std::chrono::seconds(60)));
    }

    // Waits until Bob's funding has the confirmations asked of it.
    bool WaitBobFunded(const std::string& id) {
        return WaitSwap(*maker_, id,
                        [](const CoinSwap& bob) {
                            return core::swaps::coinswap::HasSectionKey(bob.GetBlockchainState().data, "bob",
                                                                        "fund-tx-confirmations");
                        },
                        std::chrono::seconds(180));
    }

    // The redeem key of a wallet's swap: the key the contract it redeems names.
    TestKey RedeemKey(BtcOrvSwapNode& node, CoinType coin, const CoinSwap& swap) {
        SwapRedeemKey found = RedeemKeyOf(node.Account(coin), swap);
        held_keys_.push_back(found.guard);
        return found.key;
    }

    CoinType bob_coin_ = CoinType::Bitcoin;
    CoinType alice_coin_ = CoinType::Orvelle;
    std::vector<std::shared_ptr<core::hdwallet::KeyDataGuard>> held_keys_;
};

// Alice funds her contract at output 1 behind her change and says so, or says output 0. Bob must
// check the output she names and, once he has checked it, spend that very output.
struct VoutCase {
    const char* name;
    int announced;  // the contract is output 1 of the announced funding
};

class AliceNamesHerContractOutput : public BtcOrvSwapCounterparty, public ::testing::WithParamInterface<VoutCase> {};

TEST_P(AliceNamesHerContractOutput, BobRedeemsTheOutputHeCheckedOrRefusesBeforeHeFunds) {
    const VoutCase c = GetParam();
    const std::string id = std::string("btc-orv-vout-") + std::to_string(c.announced);
    // Alice's own notice of her funding is held back until the funding she names instead exists.
    struct Lie {
        std::mutex mutex;
        std::optional<nlohmann::json> fund;
    };
    auto lie = std::make_shared<Lie>();
    network_.SetFilter([lie](const std::string& from, const std::string&, std::string& payload) {
        auto data = from == "taker-node" ? ActionData(payload, "xxx-fund-send") : std::nullopt;
        if (!data) {
            return true;
        }
        std::lock_guard lock(lie->mutex);
        if (!lie->fund) {
            return false;
        }
        (*data)["fund-txid"] = (*lie->fund)["fund-txid"];
        (*data)["fund-vout"] = (*lie->fund)["fund-vout"];
        payload = WithActionData(payload, *data);
        return true;
    });
    OpenWallets(true);
    StartTrade(id, true);

    // The contract Alice's wallet made, funded again by hand at output 1 behind a change output.
    std::string script;
    ASSERT_TRUE(WaitSwap(*taker_, id,
                         [&](const CoinSwap& alice) {
                             script = ChainValue(alice, "alice", "fund-script");
                             return !script.empty() && !ChainValue(alice, "alice", "fund-txid").empty();
                         },
                         std::chrono::seconds(120)));
    const TestKey payer = TestKey::Random();
    const int64_t change = 100'000;
    const int64_t paidValue = kOrvAmount + change + 5'000;
    const auto paid = chains_->Chain(CoinType::Orvelle).FundScript(payer.P2wpkhScript(), paidValue);
    TestTransaction fund;
    fund.AddInput(paid.txid, static_cast<uint32_t>(paid.vout));
    fund.AddOutput(change, payer.P2wpkhScript());
    fund.AddOutput(kOrvAmount, P2wshScript(Hex(script)));
    const WitnessSigning signing = SigningOf(CoinType::Orvelle);
    const QByteArray digest = fund.WitnessSighash(0, payer.P2pkhScript(), paidValue, signing.byte, signing.last_field);
    fund.inputs[0].witness = {payer.SignDer(digest) + QByteArray(1, char(signing.byte)), payer.PublicKey()};
    const std::string fundTxid = chains_->Broadcast(CoinType::Orvelle, fund.Hex().toStdString());
    ASSERT_EQ(fundTxid, fund.Txid().toStdString());
    {
        std::lock_guard lock(lie->mutex);
        lie->fund = nlohmann::json{{"fund-txid", fundTxid}, {"fund-vout", c.announced}};
    }

    const bool finished = WaitSwap(*maker_, id, [](const CoinSwap& bob) { return bob.IsStateMachineFinished(); },
                                   std::chrono::seconds(240));
    Print(*maker_, id);
    ASSERT_TRUE(finished);
    if (c.announced == 1) {
        ExpectBobRedeemedAlice(id, fundTxid, 1);
    } else {
        // No contract where Alice says: Bob never locks his coins.
        EXPECT_TRUE(ChainValue(*maker_->StoredSwap(id), "bob", "fund-txid").empty());
        EXPECT_EQ(maker_->Balance(CoinType::Bitcoin), kStartBtc);
    }
}

INSTANTIATE_TEST_SUITE_P(BtcOrvSwapCounterparty, AliceNamesHerContractOutput,
                         ::testing::Values(VoutCase{"ContractAtTheOutputAnnounced", 1},
                                           VoutCase{"ChangeAtTheOutputAnnounced", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Alice never tells Bob of her redeem of his contract: she builds it herself, paying to an address
// she never announced, or to her own with a fee so low that it stays in the mempool. Bob must find
// it by following his contract's output and use its secret at once.
struct RedeemCase {
    const char* name;
    bool elsewhere;  // pays to an address Alice never named
    bool unmined;    // no block is made on Bob's chain from then on
};

class AliceRedeemsBobOnHerOwnTerms : public BtcOrvSwapCounterparty,
                                     public ::testing::WithParamInterface<RedeemCase> {};

TEST_P(AliceRedeemsBobOnHerOwnTerms, BobTakesTheSecretFromTheSpendOfHisContractAndRedeemsHers) {
    const RedeemCase c = GetParam();
    const std::string id = "btc-orv-own-terms";
    // Every channel writes all it has; the secret must reach none of the files.
    const QString logs = TemporaryHome() + "/swap-logs-" + QString::fromLatin1(c.name);
    ResetLogging();
    SetupLogging(6, logs.toStdString());
    // Alice's wallet never hears of Bob's funding, so only the redeem built here spends his contract;
    // Bob is told his funding was verified, as Alice would.
    network_.SetFilter([](const std::string& from, const std::string&, std::string& payload) {
        return !(from == "maker-node" && ActionData(payload, "xxx-fund-send"));
    });
    OpenWallets(true);
    StartTrade(id, true);
    std::optional<CoinSwap> bob;
    ASSERT_TRUE(WaitSwap(*maker_, id,
                         [&](const CoinSwap& swap) {
                             if (!core::swaps::coinswap::HasSectionKey(swap.GetBlockchainState().data, "bob",
                                                                       "fund-tx-confirmations")) {
                                 return false;
                             }
                             bob = swap;
                             return true;
                         },
                         std::chrono::seconds(180)));
    network_.Send("taker-node", "maker-node", ActionPayload(id, "xxx-fund-verify", {{"status", "verified"}}));
    const CoinSwap alice = *taker_->StoredSwap(id);
    const std::string secret = CommunicationValue(alice, "alice", "secret-plain");
    ASSERT_EQ(secret.size(), 64u);
    const QByteArray script = Hex(ChainValue(*bob, "bob", "fund-script"));
    ASSERT_FALSE(script.isEmpty());
    const TestKey key = RedeemKey(*taker_, CoinType::Bitcoin, alice);

    if (c.unmined) {
        chains_->HoldBlocks(CoinType::Bitcoin, true);
    }
    const QByteArray payee = c.elsewhere ? TestKey::Random().P2wpkhScript()
                                         : Hex(SwapChains::OutputScript(
                                               CommunicationValue(alice, "alice", "wallet-redeem-identity")));
    // 300 sats is about the least a node relays for this size.
    const TestTransaction redeem =
        ScriptRedeem(CoinType::Bitcoin, QString::fromStdString(ChainValue(*bob, "bob", "fund-txid")), 0, kBtcAmount,
                     script, key, Hex(secret), payee, c.unmined ? 300 : 2'000);
    const std::string redeemTxid = chains_->Broadcast(CoinType::Bitcoin, redeem.Hex().toStdString());

    const bool finished = WaitSwap(*maker_, id, [](const CoinSwap& swap) { return swap.IsStateMachineFinished(); },
                                   std::chrono::seconds(150));
    Print(*maker_, id);
    ASSERT_TRUE(finished);
    ExpectBobRedeemedAlice(id, ChainValue(*taker_->StoredSwap(id), "alice", "fund-txid"), 0);
    if (c.unmined) {
        EXPECT_FALSE(chains_->Transaction(CoinType::Bitcoin, redeemTxid).confirmed);
    }

    maker_.reset();
    taker_.reset();
    ResetLogging();
    int files = 0;
    for (QDirIterator it(logs, QDir::Files); it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().toLower().contains(QByteArray::fromStdString(secret))) << file.fileName().toStdString();
        ++files;
    }
    EXPECT_GT(files, 0);
}

INSTANTIATE_TEST_SUITE_P(BtcOrvSwapCounterparty, AliceRedeemsBobOnHerOwnTerms,
                         ::testing::Values(RedeemCase{"ToAnAddressNeverNamed", true, false},
                                           RedeemCase{"WithALowFeeKeptInTheMempool", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Alice tells Bob she redeemed his contract with a transaction that does not exist, then sends a
// notice of it that cannot be read. Her word is no redeem: Bob must follow his contract on the
// chain, refund it at his lock when nothing took it, or take Alice's coins with the secret her
// real redeem shows when she makes it later.
struct FalseRedeemCase {
    const char* name;
    bool redeems_later;  // Alice redeems Bob's contract after her notices
};

class AliceNamesARedeemThatDoesNotExist : public BtcOrvSwapCounterparty,
                                          public ::testing::WithParamInterface<FalseRedeemCase> {};

TEST_P(AliceNamesARedeemThatDoesNotExist, BobEndsWithHisCoinsOrHers) {
    const FalseRedeemCase c = GetParam();
    const std::string id = std::string("btc-orv-false-redeem-") + c.name;
    // Alice's wallet never hears of Bob's funding, so it never redeems on its own: the case speaks
    // and redeems for her.
    network_.SetFilter([](const std::string& from, const std::string&, std::string& payload) {
        return !(from == "maker-node" && ActionData(payload, "xxx-fund-send"));
    });
    OpenWallets(true);
    StartTrade(id, true);
    ASSERT_TRUE(WaitBobFunded(id));
    network_.Send("taker-node", "maker-node", ActionPayload(id, "xxx-fund-verify", {{"status", "verified"}}));
    ASSERT_TRUE(WaitSwap(*maker_, id, [](const CoinSwap& bob) { return SavedState(bob) == "xxx-redeem-wait"; },
                         std::chrono::seconds(60)));
    const std::string noSuchTxid(64, 'a');
    network_.Send("taker-node", "maker-node",
                  ActionPayload(id, "xxx-redeem-send", {{"status", "success"}, {"redeem-txid", noSuchTxid}}));
    network_.Send("taker-node", "maker-node",
                  ActionPayload(id, "xxx-redeem-send", {{"status", "success"}, {"redeem-txid", 5}}));
    ASSERT_TRUE(WaitSwap(*maker_, id,
                         [](const CoinSwap& bob) {
                             return HasSwapLog(bob, "Counterparty's xxx-redeem-send message refused: redeem-txid is "
                                                    "not text");
                         },
                         std::chrono::seconds(60)));

    const CoinSwap alice = *taker_->StoredSwap(id);
    const std::string aliceFundTxid = ChainValue(alice, "alice", "fund-txid");
    if (c.redeems_later) {
        const CoinSwap bob = *maker_->StoredSwap(id);
        const TestTransaction redeem = ScriptRedeem(
            CoinType::Bitcoin, QString::fromStdString(ChainValue(bob, "bob", "fund-txid")), 0, kBtcAmount,
            Hex(ChainValue(bob, "bob", "fund-script")), RedeemKey(*taker_, CoinType::Bitcoin, alice),
            Hex(CommunicationValue(alice, "alice", "secret-plain")),
            Hex(SwapChains::OutputScript(CommunicationValue(alice, "alice", "wallet-redeem-identity"))), 2'000);
        chains_->Broadcast(CoinType::Bitcoin, redeem.Hex().toStdString());
    }

    const bool finished = WaitSwap(*maker_, id, [](const CoinSwap& bob) { return bob.IsStateMachineFinished(); },
                                   std::chrono::seconds(240));
    Print(*maker_, id);
    ASSERT_TRUE(finished);
    const CoinSwap bob = *maker_->StoredSwap(id);
    const auto fund = chains_->Transaction(CoinType::Bitcoin, ChainValue(bob, "bob", "fund-txid"));
    const int64_t fundFee = PaidFee(*chains_, CoinType::Bitcoin, fund);
    if (c.redeems_later) {
        const auto redeem = chains_->Transaction(CoinType::Orvelle, ChainValue(bob, "bob", "redeem-txid"));
        EXPECT_EQ(redeem.inputs, (std::vector<std::pair<std::string, int>>{{aliceFundTxid, 0}}));
        const int64_t orv = kOrvAmount - PaidFee(*chains_, CoinType::Orvelle, redeem);
        EXPECT_TRUE(WaitForCondition([&] { return maker_->Balance(CoinType::Orvelle) == orv; },
                                     std::chrono::seconds(60)));
        EXPECT_EQ(maker_->Balance(CoinType::Bitcoin), kStartBtc - kBtcAmount - fundFee);
    } else {
        EXPECT_TRUE(ChainValue(bob, "bob", "redeem-txid").empty());
        const auto refund = chains_->Transaction(CoinType::Bitcoin, ChainValue(bob, "bob", "refund-txid"));
        ASSERT_EQ(refund.inputs.size(), 1u);
        EXPECT_EQ(refund.inputs[0].first, fund.txid);
        const int64_t btc = kStartBtc - fundFee - PaidFee(*chains_, CoinType::Bitcoin, refund);
        EXPECT_TRUE(WaitForCondition([&] { return maker_->Balance(CoinType::Bitcoin) == btc; },
                                     std::chrono::seconds(60)));
        EXPECT_EQ(maker_->Balance(CoinType::Orvelle), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BtcOrvSwapCounterparty, AliceNamesARedeemThatDoesNotExist,
                         ::testing::Values(FalseRedeemCase{"AndNeverRedeems", false},
                                           FalseRedeemCase{"AndRedeemsLater", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Alice's wallet fails after she found Bob's contract sound on the chain and before any redeem of
// hers went out: the BTC server refuses her redeem, her wallet stops, and her record is set to the
// error state a failing step leaves (the refused redeem forgotten, as nothing of it is out). Back
// while Bob's lock still leaves her redeem time to be mined, her error mode redeems his contract
// and Bob takes hers with the secret: the trade ends in the exchange. Back when too little of his
// lock is left, she does not redeem (the secret would show when Bob can take back his coins too):
// each side refunds at its own lock.
struct ErrorModeCase {
    const char* name;
    bool late;  // Alice's wallet comes back once less than her redeem margin of Bob's lock is left
    // Alice's lock and Bob's (from his funding, at most `funding` s after the start, so that
    // Alice's lock stays a whole lock of his beyond his); her redeem margin is 20 s.
    uint32_t alice_lock;
    uint32_t bob_lock;
    uint32_t funding;
};

class AliceInErrorModeWithBobsContractVerified : public BtcOrvSwapCounterparty,
                                                 public ::testing::WithParamInterface<ErrorModeCase> {};

TEST_P(AliceInErrorModeWithBobsContractVerified, RedeemsWhileBobsLockLeavesHerTimeAndRefundsOtherwise) {
    const ErrorModeCase c = GetParam();
    const std::string id = std::string("btc-orv-alice-error-") + c.name;
    const nlohmann::json settings = ShortSwapSettings(c.alice_lock, c.bob_lock, c.funding, 20);
    constexpr int64_t kRedeemMargin = 20;
    // Bob's notice of his funding waits until the BTC server refuses broadcasts.
    const auto hold = std::make_shared<std::atomic<bool>>(true);
    network_.SetFilter([hold](const std::string& from, const std::string&, std::string& payload) {
        return !(hold->load() && from == "maker-node" && ActionData(payload, "xxx-fund-send"));
    });
    OpenWallets(true, settings);
    StartTrade(id, true);
    ASSERT_TRUE(WaitBobFunded(id));
    ElectrumChain& btc = chains_->Chain(CoinType::Bitcoin);
    btc.SetFaults(true, false);
    hold->store(false);
    // Bob's contract verified; whatever Alice sends of her redeem is refused.
    ASSERT_TRUE(WaitSwap(*taker_, id,
                         [](const CoinSwap& alice) {
                             return core::swaps::coinswap::HasSectionKey(alice.GetBlockchainState().data, "bob",
                                                                         "fund-verified");
                         },
                         std::chrono::seconds(60)));
    taker_.reset();
    const CoinSwap bobFunded = *maker_->StoredSwap(id);
    const int64_t bobLock = bobFunded.GetCommunication().data["bob"]["locktime-expiration"].get<int64_t>();
    if (c.late) {
        ASSERT_TRUE(WaitForCondition(
            [&] { return core::swaps::coinswap::SwapClock::NowMs() / 1000 > bobLock - kRedeemMargin; },
            std::chrono::seconds(120)));
    }

    taker_ = std::make_unique<BtcOrvSwapNode>(SwapRelay::Loopback(network_, "taker-node"), 1, chains_->Endpoints(),
                                              settings);
    std::optional<CoinSwap> stopped = taker_->StoredSwap(id);
    ASSERT_TRUE(stopped);
    ASSERT_FALSE(stopped->IsErrorMode());
    // Nothing of her redeem is known to be out.
    ASSERT_FALSE(core::swaps::coinswap::HasSectionKey(stopped->GetBlockchainState().data, "alice",
                                                      "redeem-send-timestamp-ms"));
    core::statemachine::swaps::coinswap::v1::LegTransaction::Update(
        stopped->GetBlockchainState().data, "alice", core::statemachine::swaps::coinswap::v1::LegTransaction::kRedeem,
        [](auto& redeem) { redeem.ForgetSent(); });
    stopped->SetStatesData("state-machine-history", "set-error-state");
    stopped->SetCommonData("state-machine-current-state", "set-error-state");
    ASSERT_TRUE(taker_->GetWallet().GetDatabase()->AddOrUpdateCoinSwap(*stopped));
    btc.SetFaults(false, false);
    taker_->Start();

    const bool finished = WaitSwap(*taker_, id, [](const CoinSwap& alice) { return alice.IsStateMachineFinished(); },
                                   std::chrono::seconds(360)) &&
                          WaitSwap(*maker_, id, [](const CoinSwap& bob) { return bob.IsStateMachineFinished(); },
                                   std::chrono::seconds(120));
    Print(*taker_, id);
    Print(*maker_, id);
    ASSERT_TRUE(finished);
    const CoinSwap alice = *taker_->StoredSwap(id);
    const CoinSwap bob = *maker_->StoredSwap(id);
    EXPECT_TRUE(alice.IsErrorMode());
    const auto aliceFund = chains_->Transaction(CoinType::Orvelle, ChainValue(alice, "alice", "fund-txid"));
    const auto bobFund = chains_->Transaction(CoinType::Bitcoin, ChainValue(bob, "bob", "fund-txid"));
    const int64_t aliceFundFee = PaidFee(*chains_, CoinType::Orvelle, aliceFund);
    const int64_t bobFundFee = PaidFee(*chains_, CoinType::Bitcoin, bobFund);
    // Each wallet's balances as the spends that ended the swap leave them: `btcSpend` of Bob's
    // contract, `orvSpend` of Alice's, each to the side its coins go to.
    int64_t aliceBtc = 0;
    int64_t aliceOrv = kStartOrv - kOrvAmount - aliceFundFee;
    int64_t bobBtc = kStartBtc - kBtcAmount - bobFundFee;
    int64_t bobOrv = 0;
    if (!c.late) {
        ASSERT_FALSE(ChainValue(alice, "alice", "redeem-txid").empty());
        const auto redeem = chains_->Transaction(CoinType::Bitcoin, ChainValue(alice, "alice", "redeem-txid"));
        EXPECT_EQ(redeem.inputs, (std::vector<std::pair<std::string, int>>{{bobFund.txid, 0}}));
        EXPECT_TRUE(ChainValue(alice, "alice", "refund-txid").empty());
        aliceBtc = kBtcAmount - PaidFee(*chains_, CoinType::Bitcoin, redeem);
        ASSERT_FALSE(ChainValue(bob, "bob", "redeem-txid").empty());
        const auto taken = chains_->Transaction(CoinType::Orvelle, ChainValue(bob, "bob", "redeem-txid"));
        EXPECT_EQ(taken.inputs, (std::vector<std::pair<std::string, int>>{{aliceFund.txid, 0}}));
        bobOrv = kOrvAmount - PaidFee(*chains_, CoinType::Orvelle, taken);
    } else {
        EXPECT_TRUE(ChainValue(alice, "alice", "redeem-txid").empty());
        ASSERT_FALSE(ChainValue(alice, "alice", "refund-txid").empty());
        const auto refund = chains_->Transaction(CoinType::Orvelle, ChainValue(alice, "alice", "refund-txid"));
        EXPECT_EQ(refund.inputs, (std::vector<std::pair<std::string, int>>{{aliceFund.txid, 0}}));
        aliceOrv += kOrvAmount - PaidFee(*chains_, CoinType::Orvelle, refund);
        ASSERT_FALSE(ChainValue(bob, "bob", "refund-txid").empty());
        const auto bobRefund = chains_->Transaction(CoinType::Bitcoin, ChainValue(bob, "bob", "refund-txid"));
        EXPECT_EQ(bobRefund.inputs, (std::vector<std::pair<std::string, int>>{{bobFund.txid, 0}}));
        bobBtc += kBtcAmount - PaidFee(*chains_, CoinType::Bitcoin, bobRefund);
    }
    EXPECT_TRUE(WaitForCondition(
        [&] {
            return taker_->Balance(CoinType::Bitcoin) == aliceBtc && taker_->Balance(CoinType::Orvelle) == aliceOrv &&
                   maker_->Balance(CoinType::Bitcoin) == bobBtc && maker_->Balance(CoinType::Orvelle) == bobOrv;
        },
        std::chrono::seconds(60)))
        << "Alice " << taker_->Balance(CoinType::Bitcoin) << " sat BTC, " << taker_->Balance(CoinType::Orvelle)
        << " sat ORV; Bob " << maker_->Balance(CoinType::Bitcoin) << " sat BTC, " << maker_->Balance(CoinType::Orvelle)
        << " sat ORV";
}

INSTANTIATE_TEST_SUITE_P(BtcOrvSwapCounterparty, AliceInErrorModeWithBobsContractVerified,
                         // 50 s for her redeem once Bob funds; the late case waits for her lock.
                         ::testing::Values(ErrorModeCase{"WhileBobsLockLeavesHerTime", false, 190, 70, 50},
                                           ErrorModeCase{"OnceTooLittleOfBobsLockIsLeft", true, 120, 40, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bob funds and his wallet closes; Alice redeems his contract meanwhile and Bob comes back after his
// own lock. His refund can only be refused, in each node's own words: he must see the redeem on
// the chain first and take Alice's coins with its secret.
struct OfflineCase {
    const char* name;
    bool makerSellsBtc;  // Bob's contract on btcd, or on the Orvelle chain
};

class BobBackAfterHisLock : public BtcOrvSwapCounterparty, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(BobBackAfterHisLock, BobFindsAliceRedeemOfHisContractAndTakesHersInsteadOfRefunding) {
    const OfflineCase c = GetParam();
    const std::string id = "btc-orv-offline";
    OpenWallets(c.makerSellsBtc);
    StartTrade(id, c.makerSellsBtc);
    // Closed once his funding is confirmed and its notice out.
    ASSERT_TRUE(WaitSwap(*maker_, id, [](const CoinSwap& bob) { return SavedState(bob) == "xxx-fund-wait-verify"; },
                         std::chrono::seconds(180)));
    maker_.reset();
    ASSERT_TRUE(WaitSwap(*taker_, id,
                         [](const CoinSwap& alice) {
                             return core::swaps::coinswap::HasSectionKey(alice.GetBlockchainState().data, "alice",
                                                                         "redeem-tx-confirmations");
                         },
                         std::chrono::seconds(120)));
    const CoinSwap alice = *taker_->StoredSwap(id);
    const int64_t bobLock = alice.GetCommunication().data["bob"]["locktime-expiration"].get<int64_t>();
    // Past the lock by more than the chains' median time lags behind the clock.
    ASSERT_TRUE(WaitForCondition([&] { return core::swaps::coinswap::SwapClock::NowMs() / 1000 > bobLock + 15; },
                                 std::chrono::seconds(120)));

    maker_ = std::make_unique<BtcOrvSwapNode>(SwapRelay::Loopback(network_, "maker-node"), 0, chains_->Endpoints(),
                                              kSettings);
    maker_->Start();
    const bool finished = WaitSwap(*maker_, id, [](const CoinSwap& bob) { return bob.IsStateMachineFinished(); },
                                   std::chrono::seconds(120));
    Print(*maker_, id);
    ASSERT_TRUE(finished);
    ExpectBobRedeemedAlice(id, ChainValue(alice, "alice", "fund-txid"), 0);
}

INSTANTIATE_TEST_SUITE_P(BtcOrvSwapCounterparty, BobBackAfterHisLock,
                         ::testing::Values(OfflineCase{"HisContractOnBtcd", true},
                                           OfflineCase{"HisContractOnTheOrvelleChain", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkor::test
