// The BTC-like transactions of a Monero/BTC-like swap against btcd in regtest and against the
// Orvelle test chain, each behind our Electrum front, built by Alice's and Bob's handlers from their
// own records with the wallet's account of that coin: Alice's lock paid from her wallet, and the redeem, cancel and refund spends, which both
// sides build byte for byte alike and each signs, completed with both signatures and accepted by
// the node. The relative locks count two blocks here, which the test mines.

#include "AccountWalletFixture.h"

#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "chains/TestKey.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/private/crypto/ec/AdaptorSignature.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/private/crypto/ec/Secp256k1.h"
#include "core/orders/LimitOrder.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"
#include "core/statemachine/swaps/coinswap/v1/XmrBtcFeeBounds.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "core/trades/Trade.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"
#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <array>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace velkor::test::xmr_btc_transactions_chain_test {
namespace {

using core::bitcoin::chain::Bytes;
using core::bitcoin::chain::Transaction;
using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::v1::Factory;
using core::statemachine::swaps::coinswap::v1::SetJsonValue;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorXmrBtc;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::Role;
using nlohmann::json;

const std::vector<std::string> kPhrase = [] {
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    return words;
}();

constexpr int64_t kLockSats = 100000;
constexpr int kFee = 1000;
// How either side's log and its word to the peer begin when it refuses the swap for its fees.
const std::string kFeeRefusal = "Swap refused before anything was locked, a fee is out of bounds: ";
// 1 per virtual byte, as a fee estimate in coins per 1000 virtual bytes.
constexpr double kOnePerVbyte = 0.00001;

std::string Hex(const QByteArray& bytes) {
    return bytes.toHex().toStdString();
}

// A key that is also a Monero spend-key share: below the ed25519 group order, as the setup makes
// them.
TestKey ShareKey() {
    QByteArray secret = TestKey::Random().Secret();
    secret[0] = char(secret[0] & 0x0f);
    return TestKey(secret);
}

// One side's record of the swap and a state of a machine over it.
struct Side {
    std::shared_ptr<CoinSwap> swap;
    // Files the peer's actions as the processor would; this side's sends wait in the record's
    // send queue, from where the test hands them over.
    std::unique_ptr<core::swaps::coinswap::SwapWorker> worker;
    std::shared_ptr<IStateMachine> machine;
    std::shared_ptr<IState> state;

    Side(core::wallet::Wallet& wallet, const std::shared_ptr<core::trades::ITrade>& trade, Role role) {
        swap = std::make_shared<CoinSwap>(trade, 1);
        swap->SetRole(role);
        EXPECT_TRUE(swap->ResolveCoins(wallet.GetCoins()));
        worker = std::make_unique<core::swaps::coinswap::SwapWorker>(nullptr, swap);
        machine = Factory().MakeMachine("coin-swap", std::make_shared<Context>(worker.get(), &wallet, swap, nullptr));
        EXPECT_TRUE(Factory().BuildXmrBtcStateMachine(machine));
        state = core::statemachine::swaps::coinswap::MakeState("probe", machine, machine->GetContext("common"), nullptr);
    }
    ~Side() {
        machine.reset();
        worker.reset();
    }
    // Runs the handler of `name` once as the current state, on a thread of its own as the worker
    // does; the state it leaves the machine in.
    std::string Run(const std::string& name) {
        const auto current = machine->GetState(name);
        EXPECT_TRUE(machine->SetCurrentState(current));
        Await(std::async(std::launch::async, [&] { return current->Execute(); }));
        return machine->GetCurrentState()->GetName();
    }
    // Hands every action this side queued to `peer`, as the relay would, after `change` had its
    // way with each one's data.
    void DeliverTo(Side& peer, const std::function<void(const std::string&, json&)>& change = nullptr) {
        for (const auto& entry : swap->GetSendQueue().messages()) {
            if (!entry.message_data().has_coin_swap_action()) {
                continue;
            }
            auto action = entry.message_data().coin_swap_action();
            if (change) {
                json data = json::parse(action.data());
                change(action.action(), data);
                action.set_data(data.dump());
            }
            peer.worker->AddSwapAction(action);
        }
        swap->GetSendQueue().clear_messages();
    }
    // The transaction of that name as this side builds it, on a thread of its own as a swap
    // worker runs it while this thread serves the event loop; fails the test on a build error.
    std::shared_ptr<core::transaction::BtcBuildResult> Build(const std::string& name) {
        auto result = Await(std::async(std::launch::async, [this, name] {
            const WorkerCreatorXmrBtc creator;
            return creator.BuildTransaction(creator.BuildTransactionParams(*state, name), *state);
        }));
        EXPECT_FALSE(result->HasError()) << name << ": " << result->GetError();
        return result;
    }
};

class XmrBtcTransactionsChain : public ::testing::TestWithParam<ElectrumChain::Kind> {
protected:
    static void TearDownTestSuite() { chains_.clear(); }

    void SetUp() override {
        const ElectrumChain::Kind kind = GetParam();
        if (!chains_.count(kind)) {
            try {
                chains_[kind] = std::make_unique<ElectrumChain>(kind);
            } catch (const std::exception& error) {
                FAIL() << error.what();
            }
        }
        OpenWallet(json::object());
        client_ = std::make_unique<ElectrumTestClient>(Chain().ElectrumUrl(), Chain().CaFile());
    }

    // Opens the case's wallet (closing the one open) with these blockchain settings, connected.
    void OpenWallet(const json& settings, const std::vector<std::string>& phrase = kPhrase) {
        wallet_.reset();
        const bool bitcoin = GetParam() == ElectrumChain::Kind::Bitcoin;
        const json servers = {{bitcoin ? "bitcoin" : "orvelle",
                               {{"nodes", {Chain().ElectrumUrl().toString().toStdString()}},
                                {"tls", {{"ca-files", {Chain().CaFile().toStdString()}}}}}}};
        wallet_ = std::make_unique<AccountWallet>(
            phrase, json{{"common", {{"net-type", "testnet"}}}, {"testnet", {{"servers", servers}}}}, settings);
        ASSERT_TRUE(Reconnect());
        ASSERT_TRUE(SpinUntil([&] { return !Btc().GetCurrentAddress().value_or("").empty(); }, 30000));
    }

    void TearDown() override {
        if (fee_rate_fixed_) {
            Chain().SetFeeRate(0);
        }
        if (broadcasts_refused_) {
            RefuseBroadcasts(false);
        }
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    }

    // The wallet's connection to the server of the swap's coin, stopped until the account knows it
    // is, or started again until the account is ready; whether that came in time.
    bool Disconnect() {
        Observer().Stop();
        return SpinUntil([&] { return !Btc().IsConnected(); }, 30000);
    }
    bool Reconnect() {
        Observer().Start();
        return SpinUntil([&] { return Btc().IsReady(); }, 60000);
    }
    core::network::INetworkService& Observer() {
        if (GetParam() == ElectrumChain::Kind::Bitcoin) {
            return *wallet_->GetWallet().GetBitcoinObserver();
        }
        return *wallet_->GetWallet().GetOrvelleObserver();
    }

    // Whether the server knows Alice's signed lock.
    bool LockSent() {
        const auto fund = Transaction::FromHex(alice_->swap->GetTransactionData("btc-fund-signed-tx")->get<std::string>());
        if (!fund) {
            ADD_FAILURE() << "Alice's record holds no signed lock";
            return true;
        }
        const QString txid = QString::fromStdString(core::bitcoin::chain::HashToHex(fund->Txid()));
        return !client_->Call("blockchain.transaction.get", {txid}).isError;
    }

    // Makes the bitcoin front answer `coinsPerKvB` as its fee estimate until the case ends, after
    // which it asks btcd again, whose own estimate moves with the blocks. The Orvelle chain and
    // account keep their fixed rate of 1 per virtual byte.
    void FixFeeRate(double coinsPerKvB) {
        if (GetParam() != ElectrumChain::Kind::Bitcoin) {
            return;
        }
        fee_rate_fixed_ = true;
        Chain().SetFeeRate(coinsPerKvB);
    }

    // Makes the Electrum front refuse every broadcast, as a node refuses a transaction it will
    // not take, or take them again; the chain is shared by the cases, so TearDown lifts it.
    void RefuseBroadcasts(bool refuse) {
        broadcasts_refused_ = refuse;
        Chain().SetFaults(refuse, false);
    }

    // A reorganisation one block deeper than FundWallet's payment whose winning chain spends the
    // payment's coins elsewhere: the payment, and `txids` the swap built on it, are gone for good.
    void TakeThePaymentAwayForGood(const std::vector<std::string>& txids) {
        const int depth =
            client_->Result("blockchain.transaction.get", {paid_txid_, true}).toObject().value("confirmations").toInt();
        ASSERT_GT(depth, 1);
        Chain().Reorganise(depth, depth + 1, QStringList{Chain().MinerRespend(paid_txid_)});
        for (const std::string& txid : txids) {
            EXPECT_TRUE(client_->Call("blockchain.transaction.get", {QString::fromStdString(txid)}).isError) << txid;
        }
    }
    // The end of a swap whose lock a reorganisation took away for good with the wallet's only coins:
    // the swap's log told `side` once, and the wallet holds none of the payment, nor anything the
    // swap built on it.
    void ExpectLockGoneToldOnceAndNothingLeft(Side& side) {
        const auto& logs = side.swap->GetSwapLogs();
        EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                                [](const auto& entry) {
                                    return entry.log.find("lock is no longer on the chain") != std::string::npos;
                                }),
                  1);
        EXPECT_TRUE(SpinUntil([&] { return Await(Btc().UpdateBalance()).confirmed == 0; }, 30000));
    }

    // Runs the swap clock `seconds` ahead of the system clock.
    static void ClockAhead(int64_t seconds) {
        core::swaps::coinswap::SwapClock::SetClock([seconds] { return QDateTime::currentMSecsSinceEpoch() + seconds * 1000; });
    }
    // Stops the swap clock at `seconds` of Unix time.
    static void ClockAt(int64_t seconds) {
        core::swaps::coinswap::SwapClock::SetClock([seconds] { return seconds * 1000; });
    }

    // The BTC-like chain of this case: btcd or the Orvelle test chain, behind the Electrum front.
    ElectrumChain& Chain() { return *chains_.at(GetParam()); }

    core::accounts::IAccount& Btc() {
        return wallet_->Account(GetParam() == ElectrumChain::Kind::Bitcoin ? core::coins::CoinType::Bitcoin
                                                                        : core::coins::CoinType::Orvelle);
    }

    // The wallet's receive address, which moves on once paid: waits for the current one.
    QString ReceiveAddress() {
        std::optional<std::string> current;
        EXPECT_TRUE(SpinUntil([&] { return (current = Btc().GetCurrentAddress()).has_value(); }, 30000));
        return QString::fromStdString(current.value_or(""));
    }
    // Pays the wallet one BTC-like coin's hundredth and waits until it is confirmed.
    void FundWallet() {
        // By the output script: the chain's own launcher reads no address of another network.
        auto& account = dynamic_cast<core::accounts::BitcoinAccount&>(Btc());
        const auto program =
            core::bitcoin::chain::DecodeSegwitAddress(account.GetNetworkBech32Hrp(), ReceiveAddress().toStdString());
        ASSERT_TRUE(program);
        const auto script = core::bitcoin::chain::Script::PayToWitness(program->version, program->program).GetBytes();
        paid_txid_ = Chain().FundScript(QByteArray(reinterpret_cast<const char*>(script.data()), qsizetype(script.size())),
                                        1000000, true)
                         .txid;
        ASSERT_TRUE(SpinUntil([&] { return Await(Btc().UpdateBalance()).confirmed >= 1000000; }, 60000));
    }

    // An XMR/BTC trade of 0.001 BTC, and Alice's and Bob's records with their keys and the agreed
    // values written as the setup data exchange leaves them.
    void NewSwap() {
        using namespace core::orders;
        const auto& btc = Btc().GetCoin();
        core::coins::CoinPtr xmr;
        for (const auto& coin : wallet_->GetWallet().GetCoins()->testnet_coins) {
            if (coin->code == "XMR") {
                xmr = coin;
            }
        }
        ASSERT_TRUE(xmr);
        const OrderAsset a(xmr->coin_uid, xmr->code, float100_t("1"), float100_t("1"), float100_t(0));
        const OrderAsset b(btc->coin_uid, btc->code, float100_t("0.001"), float100_t("0.001"), float100_t(0));
        auto order = std::make_shared<LimitOrder>(OrderOperation::Sell, "order", a, b, float100_t("0.001"),
                                                  OrderMaker("client", "address"), 1700000000000);
        // Alice's order, the taker's, buys the Monero: a side whose node placed neither order, as
        // both here, takes the taker's side.
        auto taker = std::make_shared<LimitOrder>(OrderOperation::Buy, "taker-order", a, b, float100_t("0.001"),
                                                  OrderMaker("taker-client", "taker-address"), 1700000000000);
        auto trade = std::make_shared<core::trades::Trade>("xmr-btc", a, b, order, taker);
        alice_ = std::make_unique<Side>(wallet_->GetWallet(), trade, Role::Alice);
        bob_ = std::make_unique<Side>(wallet_->GetWallet(), trade, Role::Bob);
        alice_->swap->SetCommonData("from-coin-uid", btc->coin_uid);
        alice_->swap->SetCommonData("to-coin-uid", xmr->coin_uid);

        const std::string address = ReceiveAddress().toStdString();
        const auto publicKeys = [&](json& section, const TestKey& redeem, const TestKey& refund) {
            section["btc-pub-redeem-key"] = Hex(redeem.PublicKey());
            section["btc-pub-refund-key"] = Hex(refund.PublicKey());
        };
        // Private keys are kept least significant byte first.
        const auto stored = [](const TestKey& key) {
            QByteArray secret = key.Secret();
            std::reverse(secret.begin(), secret.end());
            return Hex(secret);
        };
        json shared;
        publicKeys(shared["alice"], alice_redeem_, alice_refund_);
        publicKeys(shared["bob"], bob_redeem_, bob_refund_);
        shared["alice"]["secret-hash"] = Hex(Sha256(secret_));
        shared["alice"]["btc-pub-key"] = Hex(alice_share_.PublicKey());
        shared["bob"]["btc-pub-key"] = Hex(bob_share_.PublicKey());
        shared["alice"]["locktime-1"] = 2;
        shared["alice"]["locktime-2"] = 2;
        shared["alice"]["wallet-refund-identity"] = address;
        shared["bob"]["wallet-redeem-identity"] = address;
        // As the setup makes them: Bob's redeem pays the redeem key his swap holds, Alice's refund
        // the refund key hers holds.
        for (auto [pays, side, section, key] :
             {std::tuple{spends_pay_swap_keys_, bob_.get(), "bob", "wallet-redeem-identity"},
              std::tuple{spends_pay_swap_keys_, alice_.get(), "alice", "wallet-refund-identity"}}) {
            if (!pays) {
                continue;
            }
            auto& account = dynamic_cast<core::accounts::BitcoinAccount&>(Btc());
            const auto guard = Await(account.GetSwapKeyDataGuard(core::coins::CategoryIndexType::Receive));
            ASSERT_TRUE(guard && guard->GetKeyData());
            side->swap->GetSwapKeys() = core::swaps::coinswap::SwapKeys(guard, guard);
            shared[section][key] = account.GetAddressByKey(*guard->GetKeyData());
        }
        for (Side* side : {alice_.get(), bob_.get()}) {
            side->swap->GetCommunication().data = shared;
            for (const char* fee : {"redeem-tx-fee", "cancel-tx-fee", "refund-tx-fee", "punish-tx-fee"}) {
                side->swap->SetTransactionData(fee, std::to_string(kFee));
            }
        }
        json& aliceOwn = alice_->swap->GetCommunication().data["alice"];
        aliceOwn["btc-prv-redeem-key"] = stored(alice_redeem_);
        aliceOwn["btc-prv-refund-key"] = stored(alice_refund_);
        aliceOwn["btc-prv-key"] = stored(alice_share_);
        json& bobOwn = bob_->swap->GetCommunication().data["bob"];
        bobOwn["btc-prv-redeem-key"] = stored(bob_redeem_);
        bobOwn["btc-prv-refund-key"] = stored(bob_refund_);
    }

    // Alice's lock, paid from her wallet into output 0 and mined; both records keep its
    // unsigned form as the spends take it.
    void Lock() {
        const auto fund = alice_->Build("fund-tx");
        ASSERT_FALSE(fund->HasError());
        const Transaction& signedFund = *fund->GetSignedTransaction();
        EXPECT_EQ(signedFund.outputs.at(0).value, uint64_t(kLockSats));
        Broadcast(signedFund);
        Chain().Mine(1);
        for (Side* side : {alice_.get(), bob_.get()}) {
            side->swap->SetTransactionData("btc-fund-tx", fund->GetTransaction()->ToHex());
        }
    }

    std::string Broadcast(const Transaction& tx) {
        return client_->Result("blockchain.transaction.broadcast", {QString::fromStdString(tx.ToHex())})
            .toString()
            .toStdString();
    }
    ElectrumTestClient::Reply TryBroadcast(const Transaction& tx) {
        return client_->Call("blockchain.transaction.broadcast", {QString::fromStdString(tx.ToHex())});
    }

    // Both sides' builds of the spend: the same transaction, each with its own signature.
    std::pair<Transaction, std::pair<Bytes, Bytes>> BuildBoth(const std::string& name) {
        const auto fromAlice = alice_->Build(name);
        const auto fromBob = bob_->Build(name);
        EXPECT_EQ(fromAlice->GetTransaction()->ToHex(), fromBob->GetTransaction()->ToHex()) << name;
        const Bytes aliceSignature = fromAlice->GetSignatures()->at(0);
        const Bytes bobSignature = fromBob->GetSignatures()->at(0);
        EXPECT_NE(aliceSignature, bobSignature);
        return {*fromAlice->GetTransaction(), {aliceSignature, bobSignature}};
    }

    // The side's record read back from its stored form into a new record, worker and machine: a
    // restart, after which nothing the old ones held in memory is left.
    std::unique_ptr<Side> Restarted(Side& side) {
        json stored;
        side.swap->ToJson(stored);
        auto restarted = std::make_unique<Side>(wallet_->GetWallet(), side.swap->GetTrade(), side.swap->GetRole());
        restarted->swap->FromJson(stored);
        EXPECT_TRUE(restarted->swap->ResolveCoins(wallet_->GetWallet().GetCoins()));
        return restarted;
    }

    // A new swap whose records hold the agreed shared spend key, Alice's secret and Bob's share,
    // with Alice's lock on the chain and both checks of the locks passed.
    void LockWithSecretsKept();
    // A new swap whose records hold the agreed shared spend key, with Alice's lock on the chain,
    // Bob's recorded as his (it is on no chain here), both checks passed and the swap clock moved
    // past both locks.
    void LockedPastBothLocks();
    // Alice cancels and refunds from the cancel, each mined deep enough; the refund's id.
    std::string AliceCancelsAndRefunds();
    // Runs the exchange of a new swap up to Alice's check of Bob's signatures, with `change`
    // applied to his answer on its way: she refuses it with `text` in her log and tells him, he
    // ends with the same text, and her lock is not on the chain.
    void ExpectAliceRefusesBobsAnswer(const std::function<void(json&)>& change, const std::string& text);
    // Whether the lock Alice built (her record's signed one) is known to the chain.
    bool AlicesLockOnChain();
    // LockWithSecretsKept, then Bob's Monero recorded as locked and confirmed (it is on no chain
    // here) and Alice's secret handed over: Bob stands at his redeem.
    void BobAtHisRedeem();
    // Bob's redeem `redeemTxid` is mined and Alice's cancel cannot be had: from `at` on her track
    // (nullptr: in error mode) she finds the redeem, takes Bob's share from it and goes on to the
    // sweep; on her track the cancel's record is dropped on the way.
    void AliceTakesBobsShareFromHisRedeem(const std::string& redeemTxid, const char* at);

    static std::map<ElectrumChain::Kind, std::unique_ptr<ElectrumChain>> chains_;
    std::unique_ptr<AccountWallet> wallet_;
    std::unique_ptr<ElectrumTestClient> client_;
    // The miner's payment of the last FundWallet.
    QString paid_txid_;
    bool fee_rate_fixed_ = false;
    bool broadcasts_refused_ = false;
    // NewSwap makes Bob's redeem and Alice's refund pay a swap key of each instead of the wallet's
    // receive address.
    bool spends_pay_swap_keys_ = false;
    TestKey alice_redeem_ = TestKey::Random();
    TestKey bob_redeem_ = TestKey::Random();
    TestKey alice_refund_ = TestKey::Random();
    // Alice's share of the Monero spend key, as her secp256k1 key "btc-pub-key".
    TestKey alice_share_ = ShareKey();
    // Bob's, to which Alice encrypts her signature of his redeem.
    TestKey bob_share_ = ShareKey();
    TestKey bob_refund_ = TestKey::Random();
    QByteArray secret_ = Sha256("xmr-btc swap secret");
    std::unique_ptr<Side> alice_;
    std::unique_ptr<Side> bob_;
};

std::map<ElectrumChain::Kind, std::unique_ptr<ElectrumChain>> XmrBtcTransactionsChain::chains_;

TEST_P(XmrBtcTransactionsChain, BothSidesSignTheSameRedeemAndTheSecretCompletesIt) {
    FundWallet();
    NewSwap();
    Lock();
    auto [tx, signatures] = BuildBoth("redeem-tx");
    EXPECT_EQ(tx.outputs.at(0).value, uint64_t(kLockSats - kFee));
    const Bytes lock = WorkerCreatorXmrBtc().BuildLockScriptBtc(*alice_->state).GetBytes();
    tx.inputs[0].witness = {{}, signatures.first, signatures.second, Bytes(secret_.begin(), secret_.end()), {0x01}, lock};
    EXPECT_EQ(Broadcast(tx), core::bitcoin::chain::HashToHex(tx.Txid()));
}

TEST_P(XmrBtcTransactionsChain, AfterTheFirstLockBothSidesCancelAndThenRefundAlice) {
    FundWallet();
    NewSwap();
    Lock();
    const WorkerCreatorXmrBtc creator;
    const Bytes lock = creator.BuildLockScriptBtc(*alice_->state).GetBytes();
    const Bytes cancelScript = creator.BuildCancelScriptBtc(*alice_->state).GetBytes();
    auto [cancel, cancelSignatures] = BuildBoth("cancel-tx");
    // The placeholder the records keep ends with the cancel script; the spend ends with the lock's.
    EXPECT_EQ(cancel.inputs.at(0).witness.back(), cancelScript);
    EXPECT_EQ(cancel.inputs.at(0).sequence, 2u);
    Transaction published = cancel;
    published.inputs[0].witness = {{}, cancelSignatures.first, cancelSignatures.second, {}, lock};
    EXPECT_TRUE(TryBroadcast(published).isError);
    Chain().Mine(1);
    EXPECT_EQ(Broadcast(published), core::bitcoin::chain::HashToHex(published.Txid()));
    Chain().Mine(1);
    for (Side* side : {alice_.get(), bob_.get()}) {
        side->swap->SetTransactionData("btc-cancel-tx", cancel.ToHex());
        side->swap->SetTransactionData("btc-cancel-tx-amount", std::to_string(cancel.outputs.at(0).value));
    }

    auto [refund, refundSignatures] = BuildBoth("refund-tx");
    EXPECT_EQ(refund.outputs.at(0).value, uint64_t(kLockSats - 2 * kFee));
    // Alice's signature alone does not take it back.
    Transaction alone = refund;
    alone.inputs[0].witness = {{}, refundSignatures.first, refundSignatures.first, {0x01}, cancelScript};
    EXPECT_TRUE(TryBroadcast(alone).isError);
    refund.inputs[0].witness = {{}, refundSignatures.first, refundSignatures.second, {0x01}, cancelScript};
    EXPECT_EQ(Broadcast(refund), core::bitcoin::chain::HashToHex(refund.Txid()));
}

// A 32-byte secret as the scalar routines take it: least significant byte first.
std::array<uint8_t, 32> Scalar(const TestKey& key) {
    std::array<uint8_t, 32> scalar{};
    const QByteArray secret = key.Secret();
    std::copy(secret.rbegin(), secret.rend(), scalar.begin());
    return scalar;
}

std::array<uint8_t, 33> Point(const TestKey& key) {
    std::array<uint8_t, 33> point{};
    const QByteArray bytes = key.PublicKey();
    std::copy(bytes.begin(), bytes.end(), point.begin());
    return point;
}

TEST_P(XmrBtcTransactionsChain, AliceChecksBobsSignaturesAndHerRefundWithHisAdaptorSignatureShowsBobHerShare) {
    FundWallet();
    NewSwap();
    // Alice's share of the Monero spend key, as her secp256k1 key.
    const TestKey aliceShare = TestKey::Random();
    Lock();
    const WorkerCreatorXmrBtc creator;
    IState& alice = *alice_->state;
    const Bytes lock = creator.BuildLockScriptBtc(alice).GetBytes();
    const core::bitcoin::chain::Script cancelScript = creator.BuildCancelScriptBtc(alice);
    auto [cancel, cancelSignatures] = BuildBoth("cancel-tx");
    alice_->swap->SetTransactionData("btc-cancel-tx", cancel.ToHex());
    const auto hexOf = [](const Bytes& bytes) { return Hex(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()))); };
    const std::string bobRefundKey = Hex(bob_refund_.PublicKey());
    const core::bitcoin::chain::Script lockScript(lock);
    EXPECT_TRUE(creator.CheckSpendSignature(alice, hexOf(cancelSignatures.second), bobRefundKey, "btc-cancel-tx",
                                            lockScript, kLockSats));
    // Her own signature passed off as Bob's, a signature over another amount, or garbage: refused.
    EXPECT_FALSE(creator.CheckSpendSignature(alice, hexOf(cancelSignatures.first), bobRefundKey, "btc-cancel-tx",
                                             lockScript, kLockSats));
    EXPECT_FALSE(creator.CheckSpendSignature(alice, hexOf(cancelSignatures.second), bobRefundKey, "btc-cancel-tx",
                                             lockScript, kLockSats - 1));
    EXPECT_FALSE(creator.CheckSpendSignature(alice, "30zz", bobRefundKey, "btc-cancel-tx", lockScript, kLockSats));

    Transaction published = cancel;
    published.inputs[0].witness = {{}, cancelSignatures.first, cancelSignatures.second, {}, lock};
    Chain().Mine(1);
    EXPECT_EQ(Broadcast(published), core::bitcoin::chain::HashToHex(published.Txid()));
    Chain().Mine(1);
    const uint64_t cancelAmount = cancel.outputs.at(0).value;
    for (Side* side : {alice_.get(), bob_.get()}) {
        side->swap->SetTransactionData("btc-cancel-tx", cancel.ToHex());
        side->swap->SetTransactionData("btc-cancel-tx-amount", std::to_string(cancelAmount));
    }

    // Bob signs Alice's refund encrypted to her share: she alone can complete it, and completing
    // it shows him the share.
    auto [refund, refundSignatures] = BuildBoth("refund-tx");
    alice_->swap->SetTransactionData("btc-refund-tx", refund.ToHex());
    auto& account = dynamic_cast<core::accounts::BitcoinAccount&>(Btc());
    const auto hash = account.GenerateSignatureHash(refund, 0, cancelScript, 0x01,
                                                    core::bitcoin::chain::ScriptVersion::WitnessV0, cancelAmount);
    namespace secp = core::crypto::ec::secp256k1;
    secp::Message message{};
    std::copy(hash.begin(), hash.end(), message.begin());
    const secp::AdaptorSignature adaptor = secp::AdaptorEncrypt(Scalar(bob_refund_), Point(aliceShare), message);
    const std::string adaptorHex = Hex(QByteArray(reinterpret_cast<const char*>(adaptor.data()), int(adaptor.size())));
    const std::string aliceShareKey = Hex(aliceShare.PublicKey());
    EXPECT_TRUE(creator.CheckSpendAdaptorSignature(alice, adaptorHex, bobRefundKey, aliceShareKey, "btc-refund-tx",
                                                   cancelScript, cancelAmount));
    EXPECT_FALSE(creator.CheckSpendAdaptorSignature(alice, adaptorHex, Hex(bob_redeem_.PublicKey()), aliceShareKey,
                                                    "btc-refund-tx", cancelScript, cancelAmount));
    EXPECT_FALSE(creator.CheckSpendAdaptorSignature(alice, adaptorHex, bobRefundKey, Hex(alice_refund_.PublicKey()),
                                                    "btc-refund-tx", cancelScript, cancelAmount));
    EXPECT_FALSE(creator.CheckSpendAdaptorSignature(alice, adaptorHex.substr(2), bobRefundKey, aliceShareKey,
                                                    "btc-refund-tx", cancelScript, cancelAmount));

    const secp256k1_ecdsa_signature completed = secp::AdaptorDecrypt(adaptor, Scalar(aliceShare));
    std::array<uint8_t, 64> compact{};
    secp256k1_ecdsa_signature_serialize_compact(secp256k1_context_static, compact.data(), &completed);
    const auto bobSignature = account.EncodeEndorsement(compact, 0x01);
    ASSERT_TRUE(bobSignature);
    refund.inputs[0].witness = {{}, refundSignatures.first, *bobSignature, {0x01}, cancelScript.GetBytes()};
    EXPECT_EQ(Broadcast(refund), core::bitcoin::chain::HashToHex(refund.Txid()));
    EXPECT_EQ(secp::AdaptorRecover(Point(aliceShare), adaptor, completed), Scalar(aliceShare));
}

bool HasLog(const CoinSwap& swap, const std::string& text) {
    const auto& logs = swap.GetSwapLogs();
    return std::any_of(logs.begin(), logs.end(), [&](const auto& entry) { return entry.log == text; });
}

// Bob ended his check with `text` in his log and signed nothing; Alice, told why, ends her wait
// for his signatures with the same text in hers.
void ExpectBobRefusedAndAliceTold(Side& alice, Side& bob, const std::string& text) {
    EXPECT_TRUE(HasLog(*bob.swap, text));
    EXPECT_FALSE(bob.swap->GetTransactionData("btc-cancel-tx-sig-bob").has_value());
    bob.DeliverTo(alice);
    EXPECT_EQ(alice.Run("btc-init-tx-wait"), "btc-init-tx-error");
    EXPECT_TRUE(HasLog(*alice.swap, text));
}

// Runs the exchange that comes before anything is locked up to Bob's check of Alice's
// transactions, with `change` applied to her message on its way.
std::string RunToBobsCheck(Side& alice, Side& bob, const std::function<void(json&)>& change) {
    EXPECT_EQ(alice.Run("btc-init-tx-send"), "btc-init-tx-wait");
    alice.DeliverTo(bob, [&](const std::string&, json& data) { change(data); });
    EXPECT_EQ(bob.Run("xmr-init-tx-wait"), "xmr-init-tx-verify");
    return bob.Run("xmr-init-tx-verify");
}

bool XmrBtcTransactionsChain::AlicesLockOnChain() {
    const auto fund = Transaction::FromHex(alice_->swap->GetTransactionData("btc-fund-signed-tx")->get<std::string>());
    EXPECT_TRUE(fund);
    return fund && !client_->Call("blockchain.transaction.get",
                                  {QString::fromStdString(core::bitcoin::chain::HashToHex(fund->Txid()))})
                        .isError;
}

void XmrBtcTransactionsChain::ExpectAliceRefusesBobsAnswer(const std::function<void(json&)>& change,
                                                           const std::string& text) {
    EXPECT_EQ(RunToBobsCheck(*alice_, *bob_, [](json&) {}), "xmr-init-tx-send");
    EXPECT_EQ(bob_->Run("xmr-init-tx-send"), "xmr-init-tx-wait-approve");
    bob_->DeliverTo(*alice_, [&](const std::string&, json& data) { change(data); });
    EXPECT_EQ(alice_->Run("btc-init-tx-wait"), "btc-init-tx-verify");
    EXPECT_EQ(alice_->Run("btc-init-tx-verify"), "btc-init-tx-error");
    EXPECT_TRUE(HasLog(*alice_->swap, text));
    alice_->DeliverTo(*bob_);
    EXPECT_EQ(bob_->Run("xmr-init-tx-wait-approve"), "xmr-init-tx-error");
    EXPECT_TRUE(HasLog(*bob_->swap, text));
    EXPECT_FALSE(AlicesLockOnChain());
}

TEST_P(XmrBtcTransactionsChain, BothSidesExchangeCancelAndRefundSignaturesThatTheNodeTakesBeforeAnythingIsLocked) {
    FundWallet();
    NewSwap();
    Side& alice = *alice_;
    Side& bob = *bob_;
    EXPECT_EQ(RunToBobsCheck(alice, bob, [](json&) {}), "xmr-init-tx-send");
    EXPECT_EQ(bob.Run("xmr-init-tx-send"), "xmr-init-tx-wait-approve");
    bob.DeliverTo(alice);
    EXPECT_EQ(alice.Run("btc-init-tx-wait"), "btc-init-tx-verify");
    EXPECT_EQ(alice.Run("btc-init-tx-verify"), "btc-init-tx-success");
    alice.DeliverTo(bob);
    EXPECT_EQ(bob.Run("xmr-init-tx-wait-approve"), "xmr-init-tx-success");
    EXPECT_EQ(alice.Run("btc-init-tx-success"), "btc-fund-send");
    EXPECT_EQ(bob.Run("xmr-init-tx-success"), "xmr-fund-wait");

    const auto stored = [&](Side& side, const char* key) { return side.swap->GetTransactionData(key).value_or(json()); };
    // Bob took Alice's transactions and fees as she sent them; her lock's change key is kept for the swap.
    for (const char* key : {"btc-fund-tx", "btc-cancel-tx", "btc-refund-tx", "cancel-tx-fee", "btc-refund-tx-amount"}) {
        EXPECT_EQ(stored(alice, key), stored(bob, key)) << key;
    }
    EXPECT_EQ(stored(alice, "btc-fund-tx-key-paths").size(), 1u);
    // Nothing went to the chain yet.
    const auto fund = Transaction::FromHex(stored(alice, "btc-fund-signed-tx").get<std::string>());
    ASSERT_TRUE(fund);
    const QString fundTxid = QString::fromStdString(core::bitcoin::chain::HashToHex(fund->Txid()));
    EXPECT_TRUE(client_->Call("blockchain.transaction.get", {fundTxid}).isError);

    // The signatures are the real ones: the lock, then the cancel with both, then Alice's refund
    // completed from Bob's adaptor signature with her share.
    EXPECT_EQ(Broadcast(*fund), fundTxid.toStdString());
    Chain().Mine(2);
    const WorkerCreatorXmrBtc creator;
    auto cancel = *Transaction::FromHex(stored(alice, "btc-cancel-tx").get<std::string>());
    const auto bytes = [](const json& hex) {
        const QByteArray raw = QByteArray::fromHex(QByteArray::fromStdString(hex.get<std::string>()));
        return Bytes(raw.begin(), raw.end());
    };
    cancel.inputs[0].witness = {{}, bytes(stored(alice, "btc-cancel-tx-sig-alice")), bytes(stored(bob, "btc-cancel-tx-sig-bob")),
                                {}, creator.BuildLockScriptBtc(*alice.state).GetBytes()};
    EXPECT_EQ(Broadcast(cancel), core::bitcoin::chain::HashToHex(cancel.Txid()));
    Chain().Mine(1);

    auto refund = *Transaction::FromHex(stored(alice, "btc-refund-tx").get<std::string>());
    namespace secp = core::crypto::ec::secp256k1;
    secp::AdaptorSignature adaptor{};
    const Bytes adaptorBytes = bytes(stored(alice, "btc-refund-tx-adaptor-signature-bob"));
    ASSERT_EQ(adaptorBytes.size(), adaptor.size());
    std::copy(adaptorBytes.begin(), adaptorBytes.end(), adaptor.begin());
    const secp256k1_ecdsa_signature completed = secp::AdaptorDecrypt(adaptor, Scalar(alice_share_));
    std::array<uint8_t, 64> compact{};
    secp256k1_ecdsa_signature_serialize_compact(secp256k1_context_static, compact.data(), &completed);
    const auto bobSignature = dynamic_cast<core::accounts::BitcoinAccount&>(Btc()).EncodeEndorsement(compact, 0x01);
    ASSERT_TRUE(bobSignature);
    const Bytes aliceSignature = alice.Build("refund-tx")->GetSignatures()->at(0);
    refund.inputs[0].witness = {{}, aliceSignature, *bobSignature, {0x01}, creator.BuildCancelScriptBtc(*alice.state).GetBytes()};
    EXPECT_EQ(Broadcast(refund), core::bitcoin::chain::HashToHex(refund.Txid()));
}

TEST_P(XmrBtcTransactionsChain, BobRefusesTransactionsHeDoesNotBuildHimselfAndTellsAlice) {
    FundWallet();
    auto& account = dynamic_cast<core::accounts::BitcoinAccount&>(Btc());
    // Alice's cancel transaction changed, and signed anew by her so that her signature holds.
    const auto resignedCancel = [&](json& data, const std::function<void(Transaction&)>& edit) {
        auto tx = *Transaction::FromHex(data["btc-cancel-tx"].get<std::string>());
        edit(tx);
        QByteArray secret = alice_refund_.Secret();
        Bytes signature;
        ASSERT_TRUE(account.CreateEndorsement(signature, Bytes(secret.begin(), secret.end()),
                                              WorkerCreatorXmrBtc().BuildLockScriptBtc(*alice_->state), tx, 0, 0x01,
                                              core::bitcoin::chain::ScriptVersion::WitnessV0, kLockSats));
        data["btc-cancel-tx"] = tx.ToHex();
        data["btc-cancel-tx-sig-alice"] = Hex(QByteArray(reinterpret_cast<const char*>(signature.data()), int(signature.size())));
    };
    const auto editFund = [](json& data, const std::function<void(Transaction&)>& edit) {
        auto tx = *Transaction::FromHex(data["btc-fund-tx"].get<std::string>());
        edit(tx);
        data["btc-fund-tx"] = tx.ToHex();
    };
    const std::vector<std::pair<std::string, std::function<void(json&)>>> cases = {
        {"Invalid outputs of the fund transaction",
         [&](json& data) { editFund(data, [](Transaction& tx) { tx.outputs[0].value -= 1; }); }},
        {"Invalid outputs of the fund transaction",
         [&](json& data) {
             editFund(data, [](Transaction& tx) { tx.outputs[0].script = core::bitcoin::chain::Script(Bytes(34, 0)); });
         }},
        {"Invalid endorsement of the cancel transaction", [](json& data) { data["btc-cancel-tx-sig-alice"] = "3006"; }},
        {"Invalid signature of the cancel transaction",
         [](json& data) {
             auto tx = *Transaction::FromHex(data["btc-cancel-tx"].get<std::string>());
             tx.outputs[0].value -= 500;
             data["btc-cancel-tx"] = tx.ToHex();
         }},
        // A cancel that pays a higher fee than agreed, with her signature of it.
        {"Invalid cancel transaction",
         [&](json& data) { resignedCancel(data, [](Transaction& tx) { tx.outputs[0].value -= 500; }); }},
        {"Invalid amount of the cancel transaction", [](json& data) { data["btc-cancel-tx-amount"] = "1"; }},
        {"Invalid refund transaction",
         [](json& data) {
             auto tx = *Transaction::FromHex(data["btc-refund-tx"].get<std::string>());
             tx.outputs[0].value -= 500;
             data["btc-refund-tx"] = tx.ToHex();
         }},
    };
    for (const auto& [text, change] : cases) {
        SCOPED_TRACE(text);
        NewSwap();
        EXPECT_EQ(RunToBobsCheck(*alice_, *bob_, change), "xmr-init-tx-error");
        ExpectBobRefusedAndAliceTold(*alice_, *bob_, text);
    }
}

TEST_P(XmrBtcTransactionsChain, AliceRefusesBobsSignaturesUnlessBothHoldAndLocksNothing) {
    FundWallet();
    const std::vector<std::pair<std::string, std::function<void(json&)>>> cases = {
        {"Invalid endorsement of the cancel transaction", [](json& data) { data["btc-cancel-tx-sig-bob"] = "zz"; }},
        // Her own signature passed off as his.
        {"Invalid signature of the cancel transaction", [](json&) {}},
        {"Failed to verify adaptor signature of the refund transaction",
         [](json& data) {
             std::string adaptor = data["btc-refund-tx-adaptor-signature-bob"].get<std::string>();
             adaptor.back() = adaptor.back() == '0' ? '1' : '0';
             data["btc-refund-tx-adaptor-signature-bob"] = adaptor;
         }},
        {"Failed to verify adaptor signature of the refund transaction",
         [](json& data) {
             data["btc-refund-tx-adaptor-signature-bob"] =
                 data["btc-refund-tx-adaptor-signature-bob"].get<std::string>().substr(2);
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [text, change] = cases[i];
        SCOPED_TRACE(text);
        NewSwap();
        ExpectAliceRefusesBobsAnswer(
            [&](json& data) {
                if (i == 1) {
                    data["btc-cancel-tx-sig-bob"] = *alice_->swap->GetTransactionData("btc-cancel-tx-sig-alice");
                }
                change(data);
            },
            text);
    }
}

// A message of the exchange before the lock whose status is neither a success nor a failure report
// ends the receiver's swap, as a refusal does, and its log says so: a swap that ended silently
// leaves the user no way to tell why. Nothing is locked.
TEST_P(XmrBtcTransactionsChain, AnAnswerWithoutAKnownStatusEndsTheExchangeWithTheReasonInTheLog) {
    FundWallet();
    const auto withStatus = [](const char* status) {
        return [status](const std::string&, json& data) {
            if (status == nullptr) {
                data.erase("status");
            } else {
                data["status"] = status;
            }
        };
    };
    const auto text = [](const std::string& action) { return "Counterparty's " + action + " message has no known status"; };
    // A new swap up to Bob's signatures, sent.
    const auto bobSigns = [&] {
        NewSwap();
        EXPECT_EQ(RunToBobsCheck(*alice_, *bob_, [](json&) {}), "xmr-init-tx-send");
        EXPECT_EQ(bob_->Run("xmr-init-tx-send"), "xmr-init-tx-wait-approve");
    };

    {
        SCOPED_TRACE("Alice's transactions");
        NewSwap();
        EXPECT_EQ(alice_->Run("btc-init-tx-send"), "btc-init-tx-wait");
        alice_->DeliverTo(*bob_, withStatus("pending"));
        EXPECT_EQ(bob_->Run("xmr-init-tx-wait"), "xmr-init-tx-error");
        EXPECT_TRUE(HasLog(*bob_->swap, text("btc-init-tx-send")));
    }
    {
        SCOPED_TRACE("Bob's signatures");
        bobSigns();
        bob_->DeliverTo(*alice_, withStatus(nullptr));
        EXPECT_EQ(alice_->Run("btc-init-tx-wait"), "btc-init-tx-error");
        EXPECT_TRUE(HasLog(*alice_->swap, text("xmr-init-tx-send")));
    }
    {
        SCOPED_TRACE("Alice's verdict");
        bobSigns();
        bob_->DeliverTo(*alice_);
        EXPECT_EQ(alice_->Run("btc-init-tx-wait"), "btc-init-tx-verify");
        EXPECT_EQ(alice_->Run("btc-init-tx-verify"), "btc-init-tx-success");
        alice_->DeliverTo(*bob_, withStatus("pending"));
        EXPECT_EQ(bob_->Run("xmr-init-tx-wait-approve"), "xmr-init-tx-error");
        EXPECT_TRUE(HasLog(*bob_->swap, text("btc-init-tx-verify")));
    }
    EXPECT_FALSE(AlicesLockOnChain());
}

// Bob holds every fee Alice names to his own fee estimate before he signs anything: a fee on the
// wrong side of a bound ends his swap with the fee and the bound in his log and tells Alice, whose
// swap ends too, and nothing goes to the chain. Alice holds her own fees to the same bounds: a
// lock too small for the going rate ends her swap before she sends anything.
TEST_P(XmrBtcTransactionsChain, FeesOutsideTheirBoundsEndTheSwapBeforeAnythingIsLocked) {
    FundWallet();
    const bool bitcoin = GetParam() == ElectrumChain::Kind::Bitcoin;
    FixFeeRate(kOnePerVbyte);
    struct Case {
        const char* refusal;
        std::function<void(json&)> change;
        // Bob's server's estimate while he judges (coins per 1000 vbytes); 0 leaves the node's.
        double bobsRate = 0;
    };
    const std::vector<Case> cases = {
        // A redeem that pays Bob 1% of the lock.
        {"The redeem fee of 99000 is above its ceiling of 5000 (5% of the 100000 the spend takes)",
         [](json& data) { data["redeem-tx-fee"] = "99000"; }},
        // A punish fee that takes the whole cancel output, which leaves Bob no punish.
        {"The punish fee of 99821 is above its ceiling of 4991 (5% of the 99821 the spend takes)",
         [](json& data) { data["punish-tx-fee"] = data["btc-cancel-tx-amount"]; }},
        // A refund fee past the ceiling by one unit.
        {"The refund fee of 4992 is above its ceiling of 4991 (5% of the 99821 the spend takes)",
         [](json& data) { data["refund-tx-fee"] = "4992"; }},
        // A cancel fee below what nodes relay.
        {"The cancel fee of 178 is below its floor of 179 (179 virtual bytes at the relay rate or 50% of this "
         "wallet's fee estimate)",
         [](json& data) { data["cancel-tx-fee"] = "178"; }},
        // A cancel at the ceiling over a redeem at the going rate: a node that keeps the better
        // paying of the two would mine the cancel in place of Bob's redeem.
        {"The cancel fee of 5000 for 179 virtual bytes pays a higher rate than the redeem fee of 176 for 176, so the "
         "cancel could be mined in place of a waiting redeem",
         [](json& data) { data["cancel-tx-fee"] = "5000"; }},
        // A redeem at 1 per virtual byte while the going rate is 20 waits in the pool with Bob's
        // share shown; so does one at half the going rate, which the other fees may pay.
        {"The redeem fee of 176 is below its floor of 3520 (176 virtual bytes at the relay rate or this wallet's "
         "whole fee estimate)",
         [](json&) {}, 0.0002},
        {"The redeem fee of 176 is below its floor of 352 (176 virtual bytes at the relay rate or this wallet's "
         "whole fee estimate)",
         [](json&) {}, 0.00002},
    };
    for (const Case& c : cases) {
        if (c.bobsRate > 0 && !bitcoin) {
            continue;  // the Orvelle account's rate is fixed
        }
        SCOPED_TRACE(c.refusal);
        NewSwap();
        EXPECT_EQ(alice_->Run("btc-init-tx-send"), "btc-init-tx-wait");
        EXPECT_EQ(alice_->swap->GetTransactionData("cancel-tx-fee").value_or(json()), json("179"));
        alice_->DeliverTo(*bob_, [&](const std::string&, json& data) { c.change(data); });
        EXPECT_EQ(bob_->Run("xmr-init-tx-wait"), "xmr-init-tx-verify");
        if (c.bobsRate > 0) {
            FixFeeRate(c.bobsRate);
        }
        const std::string bobEnds = bob_->Run("xmr-init-tx-verify");
        if (c.bobsRate > 0) {
            FixFeeRate(kOnePerVbyte);
        }
        EXPECT_EQ(bobEnds, "xmr-init-tx-error");
        ExpectBobRefusedAndAliceTold(*alice_, *bob_, kFeeRefusal + c.refusal);
        EXPECT_FALSE(LockSent());
    }
    // A fee that is no decimal amount of 64 bits is refused where Alice's message arrives, before
    // Bob judges any fee: he signs and locks nothing.
    NewSwap();
    EXPECT_EQ(alice_->Run("btc-init-tx-send"), "btc-init-tx-wait");
    alice_->DeliverTo(*bob_, [](const std::string&, json& data) { data["refund-tx-fee"] = "-1"; });
    EXPECT_EQ(bob_->Run("xmr-init-tx-wait"), "xmr-init-tx-error");
    EXPECT_TRUE(HasLog(*bob_->swap, "Counterparty's btc-init-tx-send message refused: refund-tx-fee is not a decimal "
                                    "amount of at most 64 bits"));
    EXPECT_FALSE(bob_->swap->GetTransactionData("btc-cancel-tx-sig-bob").has_value());
    EXPECT_FALSE(LockSent());
    if (!bitcoin) {
        return;
    }
    // At 30 per virtual byte Alice's own redeem fee takes more than 5% of her lock of 100000.
    NewSwap();
    FixFeeRate(0.0003);
    const std::string aliceEnds = alice_->Run("btc-init-tx-send");
    EXPECT_EQ(aliceEnds, "btc-init-tx-error");
    const std::string logged =
        kFeeRefusal + "The redeem fee of 5280 is above its ceiling of 5000 (5% of the 100000 the spend takes)";
    EXPECT_TRUE(HasLog(*alice_->swap, logged));
    EXPECT_FALSE(alice_->swap->GetTransactionData("btc-fund-tx").has_value());
    alice_->DeliverTo(*bob_);
    EXPECT_EQ(bob_->Run("xmr-init-tx-wait"), "xmr-init-tx-error");
    EXPECT_TRUE(HasLog(*bob_->swap, logged));
}

// Bob judges Alice's fees by his own estimate: a server that cannot be asked for it only delays
// his check until his setup time is over.
TEST_P(XmrBtcTransactionsChain, BobAsksForHisFeeEstimateAgainBeforeJudgingAlicesFees) {
    FundWallet();
    FixFeeRate(kOnePerVbyte);
    NewSwap();
    EXPECT_EQ(alice_->Run("btc-init-tx-send"), "btc-init-tx-wait");
    alice_->DeliverTo(*bob_);
    EXPECT_EQ(bob_->Run("xmr-init-tx-wait"), "xmr-init-tx-verify");
    ASSERT_TRUE(Disconnect());
    EXPECT_EQ(bob_->Run("xmr-init-tx-verify"), "xmr-init-tx-verify");
    EXPECT_FALSE(bob_->swap->IsErrorMode());
    ASSERT_TRUE(Reconnect());
    // At the step's next pace.
    core::swaps::coinswap::SwapClock::SetClock([] { return QDateTime::currentMSecsSinceEpoch() + 11'000; });
    EXPECT_EQ(bob_->Run("xmr-init-tx-verify"), "xmr-init-tx-send");
    core::swaps::coinswap::SwapClock::SetClock(nullptr);

    // Asked again only until the swap's setup time is over: then it ends with nothing signed.
    ASSERT_TRUE(Disconnect());
    NewSwap();
    bob_->swap->SetCommonData("start-timestamp-ms", QDateTime::currentMSecsSinceEpoch() - 2 * 86'400'000LL);
    EXPECT_EQ(bob_->Run("xmr-init-tx-verify"), "xmr-init-tx-error");
    ASSERT_TRUE(Reconnect());
}

// The hex of a witness signature with its last byte, the signature hash byte, made `byte`.
std::string WithSighashByte(std::string endorsement, uint8_t byte) {
    static const char digits[] = "0123456789abcdef";
    endorsement.replace(endorsement.size() - 2, 2, {digits[byte >> 4], digits[byte & 0x0f]});
    return endorsement;
}

// A peer's signature of the cancel goes into this side's cancel witness as it came, and the node
// hashes the cancel by the byte the signature carries. A signature of the whole cancel that
// carries another byte than the coin's ALL (0x01; 0x41 with the Orvelle chain's fork id) passes a
// check against the ALL hash, yet no node ever takes the cancel holding it: ALL|ANYONECANPAY above
// all, which a lying peer signs to freeze the coins once they are locked. Whichever side receives
// one, Alice Bob's or Bob Alice's, refuses it and tells the peer, and nothing is locked.
TEST_P(XmrBtcTransactionsChain, ACancelSignatureWithAnotherSighashByteIsRefusedEitherWayAndLocksNothing) {
    FundWallet();
    const uint8_t all = GetParam() == ElectrumChain::Kind::Bitcoin ? 0x01 : 0x41;
    // ALL|ANYONECANPAY, NONE, SINGLE, and the ALL byte of the other chain.
    const std::vector<uint8_t> bytes = {uint8_t(all | 0x80), uint8_t(all + 1), uint8_t(all + 2), uint8_t(all ^ 0x40)};
    const std::string refusal = "Invalid signature of the cancel transaction";
    for (const uint8_t byte : bytes) {
        SCOPED_TRACE(::testing::Message() << "sighash byte " << int(byte));
        {
            SCOPED_TRACE("Bob's signature to Alice");
            NewSwap();
            ExpectAliceRefusesBobsAnswer(
                [&](json& data) {
                    data["btc-cancel-tx-sig-bob"] = WithSighashByte(data["btc-cancel-tx-sig-bob"].get<std::string>(), byte);
                },
                refusal);
        }
        {
            SCOPED_TRACE("Alice's signature to Bob");
            NewSwap();
            EXPECT_EQ(RunToBobsCheck(*alice_, *bob_,
                                     [&](json& data) {
                                         data["btc-cancel-tx-sig-alice"] = WithSighashByte(
                                             data["btc-cancel-tx-sig-alice"].get<std::string>(), byte);
                                     }),
                      "xmr-init-tx-error");
            EXPECT_TRUE(HasLog(*bob_->swap, refusal));
            EXPECT_FALSE(bob_->swap->GetTransactionData("btc-cancel-tx-sig-bob").has_value());
            bob_->DeliverTo(*alice_);
            EXPECT_EQ(alice_->Run("btc-init-tx-wait"), "btc-init-tx-error");
            EXPECT_TRUE(HasLog(*alice_->swap, refusal));
            EXPECT_FALSE(AlicesLockOnChain());
        }
    }

    // What the refusal protects: once the lock is on the chain, the node takes the cancel only
    // with both signatures carrying the ALL byte.
    NewSwap();
    Lock();
    auto [cancel, signatures] = BuildBoth("cancel-tx");
    ASSERT_EQ(signatures.second.back(), all);
    Chain().Mine(2);
    const Bytes lock = WorkerCreatorXmrBtc().BuildLockScriptBtc(*alice_->state).GetBytes();
    for (const uint8_t byte : bytes) {
        Bytes altered = signatures.second;
        altered.back() = byte;
        Transaction published = cancel;
        published.inputs[0].witness = {{}, signatures.first, altered, {}, lock};
        EXPECT_TRUE(TryBroadcast(published).isError) << "sighash byte " << int(byte);
    }
    cancel.inputs[0].witness = {{}, signatures.first, signatures.second, {}, lock};
    EXPECT_EQ(Broadcast(cancel), core::bitcoin::chain::HashToHex(cancel.Txid()));
}

// Runs the whole exchange before the lock; both sides then stand at the start of their funding.
void RunExchange(Side& alice, Side& bob) {
    EXPECT_EQ(RunToBobsCheck(alice, bob, [](json&) {}), "xmr-init-tx-send");
    EXPECT_EQ(bob.Run("xmr-init-tx-send"), "xmr-init-tx-wait-approve");
    bob.DeliverTo(alice);
    EXPECT_EQ(alice.Run("btc-init-tx-wait"), "btc-init-tx-verify");
    EXPECT_EQ(alice.Run("btc-init-tx-verify"), "btc-init-tx-success");
    alice.DeliverTo(bob);
    EXPECT_EQ(bob.Run("xmr-init-tx-wait-approve"), "xmr-init-tx-success");
    EXPECT_EQ(alice.Run("btc-init-tx-success"), "btc-fund-send");
    EXPECT_EQ(bob.Run("xmr-init-tx-success"), "xmr-fund-wait");
}

// Runs the exchange, then Alice's lock until it is confirmed: her notice of it waits in her send
// queue and she waits for Bob's verdict.
void LockAfterTheExchange(Side& alice, Side& bob, ElectrumChain& chain) {
    RunExchange(alice, bob);
    EXPECT_EQ(alice.Run("btc-fund-send"), "btc-fund-wait-confirm");
    chain.Mine(6);
    EXPECT_EQ(alice.Run("btc-fund-wait-confirm"), "btc-fund-wait-verify");
}

// Alice's first step fixes the spends' fees from the server's estimate, before anything is locked.
// A server that cannot be asked for it then only delays the step, as a build that fails does; it
// used to end the swap in error.
TEST_P(XmrBtcTransactionsChain, AliceAsksForTheFeeEstimateAgainInsteadOfEndingTheSwap) {
    FundWallet();
    NewSwap();
    ASSERT_TRUE(Disconnect());
    EXPECT_EQ(alice_->Run("btc-init-tx-send"), "btc-init-tx-send");
    EXPECT_FALSE(alice_->swap->IsErrorMode());
    EXPECT_FALSE(alice_->swap->GetTransactionData("btc-fund-tx").has_value());

    ASSERT_TRUE(Reconnect());
    // At the step's next pace.
    core::swaps::coinswap::SwapClock::SetClock([] { return QDateTime::currentMSecsSinceEpoch() + 11'000; });
    EXPECT_EQ(alice_->Run("btc-init-tx-send"), "btc-init-tx-wait");
    core::swaps::coinswap::SwapClock::SetClock(nullptr);
    EXPECT_TRUE(alice_->swap->GetTransactionData("btc-fund-tx").has_value());

    // Asked again only until the swap's setup time is over: then it ends with nothing locked.
    NewSwap();
    alice_->swap->SetCommonData("start-timestamp-ms", QDateTime::currentMSecsSinceEpoch() - 2 * 86'400'000LL);
    EXPECT_EQ(alice_->Run("btc-init-tx-send"), "btc-init-tx-error");
}

TEST_P(XmrBtcTransactionsChain, AliceLocksBobChecksTheLockAndAliceTakesHerCoinsBackWhenBobNeverLocksHis) {
    FundWallet();
    NewSwap();
    Side& alice = *alice_;
    Side& bob = *bob_;
    RunExchange(alice, bob);
    const auto confirmed = [&] { return Await(Btc().UpdateBalance()).confirmed; };
    const auto before = confirmed();

    EXPECT_EQ(alice.Run("btc-fund-send"), "btc-fund-wait-confirm");
    Chain().Mine(6);
    EXPECT_EQ(alice.Run("btc-fund-wait-confirm"), "btc-fund-wait-verify");
    alice.DeliverTo(bob);
    EXPECT_EQ(bob.Run("xmr-fund-wait"), "xmr-fund-verify");
    EXPECT_EQ(bob.Run("xmr-fund-verify"), "xmr-fund-send");
    EXPECT_TRUE(bob.swap->GetBlockchainState().data["alice"].contains("fund-lock-start"));
    // The lock he found is his record's fact.
    EXPECT_EQ(bob.swap->GetBlockchainState().data["alice"]["fund-txid"],
              alice.swap->GetBlockchainState().data["alice"]["fund-txid"]);
    bob.DeliverTo(alice);
    EXPECT_EQ(alice.Run("btc-fund-wait-verify"), "btc-fund-wait");
    // Her lock holds her coins: her balance went down by the lock and its fee.
    ASSERT_TRUE(SpinUntil([&] { return confirmed() < before - uint64_t(kLockSats); }, 30000));
    const auto locked = confirmed();

    // Bob never says he locked his Monero; Alice waits until her first lock passes.
    EXPECT_EQ(alice.Run("btc-fund-wait"), "btc-fund-wait");
    const int64_t later = 2 * 42 * 512 * 1000;
    core::swaps::coinswap::SwapClock::SetClock([later] { return QDateTime::currentMSecsSinceEpoch() + later; });
    EXPECT_EQ(alice.Run("btc-fund-wait"), "btc-cancel-send");
    EXPECT_EQ(alice.Run("btc-cancel-send"), "btc-cancel-wait-confirm");
    // Bob, had he locked, would publish the same cancel; he takes the one the node has.
    SetJsonValue(bob.swap->GetBlockchainState().data, "bob", "fund-txid", std::string(64, 'b'));
    EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-cancel-wait-confirm");
    EXPECT_EQ(bob.swap->GetBlockchainState().data["bob"]["cancel-txid"],
              alice.swap->GetBlockchainState().data["alice"]["cancel-txid"]);
    Chain().Mine(6);
    EXPECT_EQ(alice.Run("btc-cancel-wait-confirm"), "btc-cancel-success");
    EXPECT_EQ(bob.Run("xmr-cancel-wait-confirm"), "xmr-cancel-success");
    EXPECT_EQ(alice.Run("btc-cancel-success"), "btc-refund-send");
    EXPECT_EQ(alice.Run("btc-refund-send"), "btc-refund-wait-confirm");
    Chain().Mine(6);
    EXPECT_EQ(alice.Run("btc-refund-wait-confirm"), "btc-refund-success");
    EXPECT_EQ(alice.Run("btc-refund-success"), "btc-end");
    core::swaps::coinswap::SwapClock::SetClock(nullptr);
    // Bob is told of the refund, whose witness shows him her share.
    bool told = false;
    for (const auto& entry : alice.swap->GetSendQueue().messages()) {
        told = told || entry.message_data().coin_swap_action().action() == "btc-refund-send";
    }
    EXPECT_TRUE(told);

    const uint64_t fees = std::stoull(alice.swap->GetTransactionData("cancel-tx-fee")->get<std::string>()) +
                          std::stoull(alice.swap->GetTransactionData("refund-tx-fee")->get<std::string>());
    EXPECT_TRUE(SpinUntil([&] { return confirmed() == locked + uint64_t(kLockSats) - fees; }, 30000))
        << "before the refund " << locked << ", now " << confirmed();
}

TEST_P(XmrBtcTransactionsChain, BobLocksNothingForALockWhoseRedeemHeCannotCompleteAndAliceTakesHerCoinsBack) {
    FundWallet();
    NewSwap();
    Side& alice = *alice_;
    Side& bob = *bob_;
    LockAfterTheExchange(alice, bob, Chain());
    alice.DeliverTo(bob, [](const std::string&, json& data) {
        std::string adaptor = data["btc-redeem-tx-adaptor-signature-alice"].get<std::string>();
        adaptor.back() = adaptor.back() == '0' ? '1' : '0';
        data["btc-redeem-tx-adaptor-signature-alice"] = adaptor;
    });
    EXPECT_EQ(bob.Run("xmr-fund-wait"), "xmr-fund-verify");
    EXPECT_EQ(bob.Run("xmr-fund-verify"), "xmr-fund-error");
    bob.DeliverTo(alice);
    EXPECT_EQ(alice.Run("btc-fund-wait-verify"), "btc-fund-error");
    EXPECT_TRUE(alice.swap->GetBlockchainState().data["alice"].contains("fund-txid"));

    // Her failed swap keeps working for her locked coins: the cancel once her first lock passed,
    // then the refund while the second has not.
    const auto confirmed = [&] { return Await(Btc().UpdateBalance()).confirmed; };
    const auto locked = confirmed();
    std::string at = alice.Run("btc-fund-error");
    for (int i = 0; i < 5 && at != "process-error-state"; ++i) {
        at = alice.Run(at);
    }
    ASSERT_EQ(at, "process-error-state");
    using core::swaps::coinswap::SwapClock;
    SwapClock::SetClock([] { return QDateTime::currentMSecsSinceEpoch() + 1100 * 1000; });
    EXPECT_EQ(alice.Run("process-error-state"), "process-error-state");
    const json& chain = alice.swap->GetBlockchainState().data["alice"];
    EXPECT_TRUE(chain.contains("cancel-txid"));
    Chain().Mine(6);
    EXPECT_EQ(alice.Run("process-error-state"), "process-error-state");
    EXPECT_TRUE(chain.contains("cancel-tx-confirmations")) << chain.dump();
    SwapClock::SetClock(nullptr);
    EXPECT_EQ(alice.Run("process-error-state"), "process-error-state");
    EXPECT_TRUE(chain.contains("refund-txid"));
    Chain().Mine(6);
    EXPECT_EQ(alice.Run("process-error-state"), "process-error-state");
    EXPECT_EQ(alice.Run("process-error-state"), "swap-keys-free");
    const uint64_t fees = std::stoull(alice.swap->GetTransactionData("cancel-tx-fee")->get<std::string>()) +
                          std::stoull(alice.swap->GetTransactionData("refund-tx-fee")->get<std::string>());
    EXPECT_TRUE(SpinUntil([&] { return confirmed() == locked + uint64_t(kLockSats) - fees; }, 30000))
        << "before the refund " << locked << ", now " << confirmed();
}

// Bob's redeem and cancel spend output 0 of the lock the two exchanged before anything was locked.
// A lying Alice's notice names another transaction that pays the lock script the agreed amount,
// on the chain and deep enough, as her lock: no spend Bob signed could take it. He refuses it
// before he locks his Monero, and tells her.
TEST_P(XmrBtcTransactionsChain, BobLocksNothingForALockReportedAsAnotherTransactionPayingTheLockScript) {
    FundWallet();
    NewSwap();
    Side& alice = *alice_;
    Side& bob = *bob_;
    LockAfterTheExchange(alice, bob, Chain());
    const Bytes lockOutput =
        core::bitcoin::chain::Script::PayToWitnessScriptHash(WorkerCreatorXmrBtc().BuildLockScriptBtc(*bob.state))
            .GetBytes();
    const auto other = Chain().FundScript(
        QByteArray(reinterpret_cast<const char*>(lockOutput.data()), qsizetype(lockOutput.size())), kLockSats);
    Chain().Mine(6);
    alice.DeliverTo(bob, [&](const std::string&, json& data) {
        if (data.contains("fund-txid")) {
            data["fund-txid"] = other.txid.toStdString();
            data["fund-vout"] = other.vout;
        }
    });
    EXPECT_EQ(bob.Run("xmr-fund-wait"), "xmr-fund-verify");
    EXPECT_EQ(bob.Run("xmr-fund-verify"), "xmr-fund-error");
    const auto& logs = bob.swap->GetSwapLogs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const auto& entry) {
        return entry.log.find("fund transaction not verified") != std::string::npos;
    }));
    // What she named stays her claim: his chain record holds no lock of hers.
    const json& chain = bob.swap->GetBlockchainState().data;
    for (const char* key : {"fund-txid", "fund-vout", "fund-tx-address"}) {
        EXPECT_FALSE(chain.contains("alice") && chain["alice"].contains(key)) << key;
    }
    EXPECT_EQ(bob.swap->GetCommunication().data["alice"].value("claimed-fund-txid", std::string()),
              other.txid.toStdString());
    bob.DeliverTo(alice);
    EXPECT_EQ(alice.Run("btc-fund-wait-verify"), "btc-fund-error");
}

// Alice's lock is reported to Bob, but he is away until her first lock passed and she cancelled.
// Back, he finds her lock output spent, by her cancel still in the pool or mined, and locks nothing
// against it: not at his check of her lock, nor at his own lock's step after a check made before
// the cancel. His swap ends as one that did not happen, with no verdict sent; she refunds.
TEST_P(XmrBtcTransactionsChain, BobLocksNothingAgainstALockAliceHasAlreadyCancelled) {
    for (const bool checkedBefore : {false, true}) {
        SCOPED_TRACE(checkedBefore ? "at his lock, the cancel mined" : "at his check, the cancel in the pool");
        FundWallet();
        NewSwap();
        Side& alice = *alice_;
        Side& bob = *bob_;
        LockAfterTheExchange(alice, bob, Chain());
        alice.DeliverTo(bob);
        EXPECT_EQ(bob.Run("xmr-fund-wait"), "xmr-fund-verify");
        const char* at = "xmr-fund-verify";
        if (checkedBefore) {
            EXPECT_EQ(bob.Run("xmr-fund-verify"), "xmr-fund-send");
            // His verdict never reached her.
            bob.swap->GetSendQueue().clear_messages();
            at = "xmr-fund-send";
        }
        ClockAhead(2 * 42 * 512);
        EXPECT_EQ(alice.Run("btc-fund-wait-verify"), "btc-cancel-send");
        EXPECT_EQ(alice.Run("btc-cancel-send"), "btc-cancel-wait-confirm");
        if (checkedBefore) {
            Chain().Mine(1);
        }
        core::swaps::coinswap::SwapClock::SetClock(nullptr);

        EXPECT_EQ(bob.Run(at), "xmr-end");
        EXPECT_FALSE(bob.swap->GetBlockchainState().data["bob"].contains("fund-txid"));
        EXPECT_FALSE(bob.swap->GetTransactionData("xmr-fund-tx-metadata").has_value());
        EXPECT_EQ(bob.swap->GetSendQueue().messages_size(), 0);
        const auto& logs = bob.swap->GetSwapLogs();
        EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const auto& entry) {
            return entry.log == core::statemachine::swaps::coinswap::kLockAlreadySpent;
        }));
        // Checked after the cancel, her lock was never taken as verified.
        EXPECT_EQ(std::any_of(logs.begin(), logs.end(),
                              [](const auto& entry) {
                                  const std::string verified = " fund transaction verified";
                                  return entry.log.size() > verified.size() &&
                                         entry.log.compare(entry.log.size() - verified.size(), verified.size(),
                                                           verified) == 0;
                              }),
                  checkedBefore);
    }
}

// Alice reports her lock, but it never confirms (the node refused it: it is on no chain). Bob, who
// has locked nothing, checks it only until the funding window closes, then ends the swap as one
// that did not happen, with no verdict sent and nothing spent. The window counts from the swap's
// stored start: a Bob restarted from his record while he checks ends the same.
TEST_P(XmrBtcTransactionsChain, BobEndsTheSwapAtTheFundingWindowWhenAlicesReportedLockNeverConfirms) {
    FundWallet();
    NewSwap();
    Side& alice = *alice_;
    Side& bob = *bob_;
    RunExchange(alice, bob);
    const auto confirmed = [&] { return Await(Btc().UpdateBalance()).confirmed; };
    const auto before = confirmed();
    RefuseBroadcasts(true);
    EXPECT_EQ(alice.Run("btc-fund-send"), "btc-fund-send");
    RefuseBroadcasts(false);
    ASSERT_FALSE(LockSent());
    const auto lock = Transaction::FromHex(alice.swap->GetTransactionData("btc-fund-signed-tx")->get<std::string>());
    ASSERT_TRUE(lock);
    // Her notice as her handler sends it once her lock is confirmed.
    core::statemachine::swaps::coinswap::v1::btcbtc::SendChainNotice(
        *alice.state,
        {{"status", "success"},
         {"fund-txid", core::bitcoin::chain::HashToHex(lock->Txid())},
         {"fund-vout", 0},
         {"fund-tx-address", *alice.swap->GetTransactionData("btc-fund-tx-address")},
         {"btc-redeem-tx", *alice.swap->GetTransactionData("btc-redeem-tx")},
         {"btc-redeem-tx-adaptor-signature-alice", *alice.swap->GetTransactionData("btc-redeem-tx-adaptor-signature-alice")}},
        "btc-fund-send");
    alice.DeliverTo(bob);
    bob.swap->SetCommonData("start-timestamp-ms", QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(bob.Run("xmr-fund-wait"), "xmr-fund-verify");
    EXPECT_EQ(bob.Run("xmr-fund-verify"), "xmr-fund-verify");
    const auto restarted = Restarted(bob);

    // Past the funding window (three hours by default).
    ClockAhead(3 * 3600 + 1);
    for (Side* side : {&bob, restarted.get()}) {
        EXPECT_EQ(side->Run("xmr-fund-verify"), "xmr-end");
        const auto& logs = side->swap->GetSwapLogs();
        EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                                [](const auto& entry) { return entry.log == "Funds blocking time has expired"; }));
        EXPECT_FALSE(side->swap->GetBlockchainState().data["bob"].contains("fund-txid"));
        for (const auto& entry : side->swap->GetSendQueue().messages()) {
            EXPECT_NE(entry.message_data().coin_swap_action().action(), "btc-fund-verify");
        }
    }
    core::swaps::coinswap::SwapClock::SetClock(nullptr);
    EXPECT_FALSE(LockSent());
    EXPECT_EQ(confirmed(), before);
}

// Alice's lock that never went out (her server cannot be reached) is not sent once the funding
// window is over, when Bob no longer waits for it: her swap ends as one that did not happen, with
// nothing spent.
TEST_P(XmrBtcTransactionsChain, AliceSendsNoLockPastTheFundingWindowAndEndsTheSwap) {
    FundWallet();
    NewSwap();
    Side& alice = *alice_;
    RunExchange(alice, *bob_);
    const auto confirmed = [&] { return Await(Btc().UpdateBalance()).confirmed; };
    const auto before = confirmed();
    alice.swap->SetCommonData("start-timestamp-ms", QDateTime::currentMSecsSinceEpoch());
    ASSERT_TRUE(Disconnect());
    EXPECT_EQ(alice.Run("btc-fund-send"), "btc-fund-send");
    ClockAhead(3 * 3600 + 1);
    EXPECT_EQ(alice.Run("btc-fund-send"), "btc-end");
    core::swaps::coinswap::SwapClock::SetClock(nullptr);
    ASSERT_TRUE(Reconnect());
    const auto& logs = alice.swap->GetSwapLogs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                            [](const auto& entry) { return entry.log == "Funds blocking time has expired"; }));
    EXPECT_FALSE(alice.swap->GetBlockchainState().data["alice"].contains("fund-txid"));
    EXPECT_FALSE(LockSent());
    EXPECT_EQ(confirmed(), before);
}

TEST(XmrBtcLockUnits, TheWalletsLockUnitsMakeAlicesLocksAndBobsCheckOfHers) {
    // A wallet run against local chains counts its locks in one unit of 512 seconds.
    AccountWallet wallet(kPhrase, json{{"common", {{"net-type", "testnet"}}}},
                         json{{"swap-timings", {{"xmr-btc", {{"lock-units", 1}}}}}});
    using namespace core::orders;
    core::coins::CoinPtr xmr;
    core::coins::CoinPtr btc;
    for (const auto& coin : wallet.GetWallet().GetCoins()->testnet_coins) {
        if (coin->code == "XMR") {
            xmr = coin;
        } else if (coin->code == "BTC") {
            btc = coin;
        }
    }
    ASSERT_TRUE(xmr && btc);
    const OrderAsset a(xmr->coin_uid, xmr->code, float100_t("1"), float100_t("1"), float100_t(0));
    const OrderAsset b(btc->coin_uid, btc->code, float100_t("0.001"), float100_t("0.001"), float100_t(0));
    auto order = std::make_shared<LimitOrder>(OrderOperation::Sell, "order", a, b, float100_t("0.001"),
                                              OrderMaker("client", "address"), 1700000000000);
    Side bob(wallet.GetWallet(), std::make_shared<core::trades::Trade>("units", a, b, order, order), Role::Bob);
    const WorkerCreatorXmrBtc creator;
    EXPECT_EQ(creator.GetLocktime1(*bob.state), 0x00400001u);
    EXPECT_EQ(creator.GetLocktime2(*bob.state), 0x00400001u);
    json& alice = bob.swap->GetCommunication().data["alice"];
    // Alice's wallet on the protocol's 42 units: Bob's wallet, set to one, refuses them.
    alice["locktime-1"] = 0x0040002A;
    alice["locktime-2"] = 0x0040002A;
    EXPECT_FALSE(creator.CheckRelativeLocktimes(*bob.state));
    alice["locktime-1"] = 0x00400001;
    alice["locktime-2"] = 0x00400001;
    EXPECT_TRUE(creator.CheckRelativeLocktimes(*bob.state));
}

namespace ed25519 = core::crypto::ed25519;

std::string ShareHex(const TestKey& key) {
    QByteArray secret = key.Secret();
    std::reverse(secret.begin(), secret.end());
    return Hex(secret);
}

// Both records hold their own Monero share and the shared spend key both agreed.
void AgreeSharedSpendKey(Side& alice, Side& bob, const TestKey& aliceShare, const TestKey& bobShare) {
    const auto point = [](const TestKey& key) { return ed25519::ScalarToPoint(ed25519::KeyFromHex(ShareHex(key), false)); };
    const std::string shared = ed25519::KeyToHex(ed25519::AddPoints(point(aliceShare), point(bobShare)), false);
    for (auto [side, own, share] : {std::tuple{&alice, "alice", &aliceShare}, std::tuple{&bob, "bob", &bobShare}}) {
        json& data = side->swap->GetCommunication().data[own];
        data["xmr-prv-spend-key"] = ShareHex(*share);
        data["comm-xmr-pub-spend-key"] = shared;
    }
}

std::string Text(const json& data, const char* section, const char* key) {
    return data.contains(section) && data[section].contains(key) && data[section][key].is_string()
               ? data[section][key].get<std::string>()
               : std::string();
}

// The side's record holds the whole Monero spend key, the one of the shared address both agreed.
void ExpectWholeSpendKey(const Side& side, const char* own) {
    const json& talk = side.swap->GetCommunication().data;
    const std::string whole = Text(talk, own, "comm-xmr-prv-spend-key");
    ASSERT_EQ(whole.size(), 64u);
    EXPECT_FALSE(ed25519::KeysDiffer(ed25519::ScalarToPoint(ed25519::KeyFromHex(whole, false)),
                                     ed25519::KeyFromHex(Text(talk, own, "comm-xmr-pub-spend-key"), false)));
}

// Bob's wallet stops after his signatures of Alice's cancel and refund went out to her but before his
// move to the wait for her verdict was saved, as a kill leaves it: started again, his record runs the
// sending step once more. It must not sign again: his adaptor signature of her refund is drawn with
// fresh randomness, and only the one Alice holds, completed in her refund, shows him her key share,
// without which he cannot take his Monero back. The exchange then ends as if nothing had stopped.
TEST_P(XmrBtcTransactionsChain, BobStoppedRightAfterSendingHisSignaturesKeepsTheOnesAliceHolds) {
    FundWallet();
    NewSwap();
    EXPECT_EQ(RunToBobsCheck(*alice_, *bob_, [](json&) {}), "xmr-init-tx-send");
    EXPECT_EQ(bob_->Run("xmr-init-tx-send"), "xmr-init-tx-wait-approve");
    std::unique_ptr<Side> restarted = Restarted(*bob_);
    bob_->DeliverTo(*alice_);
    bob_ = std::move(restarted);
    Side& alice = *alice_;
    Side& bob = *bob_;
    EXPECT_EQ(alice.Run("btc-init-tx-wait"), "btc-init-tx-verify");
    EXPECT_EQ(alice.Run("btc-init-tx-verify"), "btc-init-tx-success");

    EXPECT_EQ(bob.Run("xmr-init-tx-send"), "xmr-init-tx-wait-approve");
    const auto adaptor = [](Side& side) {
        return side.swap->GetTransactionData("btc-refund-tx-adaptor-signature-bob").value_or(json()).dump();
    };
    EXPECT_EQ(adaptor(bob), adaptor(alice));
    // What his restarted record still queues is what she already took.
    bob.DeliverTo(alice);
    alice.DeliverTo(bob);
    EXPECT_EQ(bob.Run("xmr-init-tx-wait-approve"), "xmr-init-tx-success");
    EXPECT_EQ(alice.Run("btc-init-tx-success"), "btc-fund-send");

    // Her refund carries his signature completed with her share; his record gives the share back.
    auto& account = dynamic_cast<core::accounts::BitcoinAccount&>(Btc());
    const json& talk = alice.swap->GetCommunication().data;
    const auto completed = core::statemachine::swaps::coinswap::v1::xmrbtc::CompleteAdaptorSignature(
        account, json::parse(adaptor(alice)).get<std::string>(), Text(talk, "alice", "btc-prv-key"));
    const auto share = core::statemachine::swaps::coinswap::v1::xmrbtc::RecoverShare(
        account, Hex(QByteArray(reinterpret_cast<const char*>(completed.data()), qsizetype(completed.size()))),
        json::parse(adaptor(bob)).get<std::string>(), Text(talk, "alice", "btc-pub-key"));
    ASSERT_TRUE(share);
    EXPECT_EQ(Hex(QByteArray(reinterpret_cast<const char*>(share->data()), qsizetype(share->size()))),
              ShareHex(alice_share_));
}

// Alice locks, Bob checks her lock and both go on as if his Monero were locked and checked.
void LockAndPassBothChecks(Side& alice, Side& bob, ElectrumChain& chain) {
    RunExchange(alice, bob);
    EXPECT_EQ(alice.Run("btc-fund-send"), "btc-fund-wait-confirm");
    chain.Mine(6);
    EXPECT_EQ(alice.Run("btc-fund-wait-confirm"), "btc-fund-wait-verify");
    alice.DeliverTo(bob);
    EXPECT_EQ(bob.Run("xmr-fund-wait"), "xmr-fund-verify");
    EXPECT_EQ(bob.Run("xmr-fund-verify"), "xmr-fund-send");
    bob.swap->GetSendQueue().clear_messages();
}

void XmrBtcTransactionsChain::LockWithSecretsKept() {
    FundWallet();
    NewSwap();
    AgreeSharedSpendKey(*alice_, *bob_, alice_share_, bob_share_);
    alice_->swap->GetCommunication().data["alice"]["secret-plain"] = Hex(secret_);
    bob_->swap->GetCommunication().data["bob"]["btc-prv-key"] = ShareHex(bob_share_);
    LockAndPassBothChecks(*alice_, *bob_, Chain());
}

void XmrBtcTransactionsChain::LockedPastBothLocks() {
    FundWallet();
    NewSwap();
    AgreeSharedSpendKey(*alice_, *bob_, alice_share_, bob_share_);
    LockAndPassBothChecks(*alice_, *bob_, Chain());
    SetJsonValue(bob_->swap->GetBlockchainState().data, "bob", "fund-txid", std::string(64, 'b'));
    const int64_t later = 2 * 42 * 512 * 1000;
    core::swaps::coinswap::SwapClock::SetClock([later] { return QDateTime::currentMSecsSinceEpoch() + later; });
}

void XmrBtcTransactionsChain::BobAtHisRedeem() {
    LockWithSecretsKept();
    Side& alice = *alice_;
    Side& bob = *bob_;
    json& bobChain = bob.swap->GetBlockchainState().data;
    SetJsonValue(bobChain, "bob", "fund-txid", std::string(64, 'b'));
    SetJsonValue(bobChain, "bob", "fund-tx-confirmations", 10);
    EXPECT_EQ(alice.Run("btc-secret-send"), "btc-secret-wait-verify");
    alice.DeliverTo(bob);
    EXPECT_EQ(bob.Run("xmr-secret-wait"), "xmr-secret-verify");
    EXPECT_EQ(bob.Run("xmr-secret-verify"), "xmr-secret-success");
    EXPECT_EQ(bob.Run("xmr-secret-success"), "xmr-redeem-send");
}

std::string XmrBtcTransactionsChain::AliceCancelsAndRefunds() {
    Side& alice = *alice_;
    EXPECT_EQ(alice.Run("btc-fund-wait-verify"), "btc-cancel-send");
    EXPECT_EQ(alice.Run("btc-cancel-send"), "btc-cancel-wait-confirm");
    Chain().Mine(6);
    EXPECT_EQ(alice.Run("btc-cancel-wait-confirm"), "btc-cancel-success");
    EXPECT_EQ(alice.Run("btc-cancel-success"), "btc-refund-send");
    EXPECT_EQ(alice.Run("btc-refund-send"), "btc-refund-wait-confirm");
    Chain().Mine(6);
    EXPECT_EQ(alice.Run("btc-refund-wait-confirm"), "btc-refund-success");
    return Text(alice.swap->GetBlockchainState().data, "alice", "refund-txid");
}

// Alice hands over her secret; a wrong one takes Bob nowhere. Bob's redeem then shows Alice his
// share, which she takes from the redeem she finds by following her lock output on the chain, not
// from a transaction Bob's notice names.
TEST_P(XmrBtcTransactionsChain, BobRedeemsWithTheSecretAndAliceReadsHisShareFromTheRedeemOnTheChain) {
    LockWithSecretsKept();
    Side& alice = *alice_;
    Side& bob = *bob_;

    EXPECT_EQ(alice.Run("btc-secret-send"), "btc-secret-wait-verify");
    // A secret that does not hash to the agreed hash: Bob waits for another and tells Alice nothing.
    alice.DeliverTo(bob, [](const std::string&, json& data) { data["alice-secret-plain"] = std::string(64, '7'); });
    EXPECT_EQ(bob.Run("xmr-secret-wait"), "xmr-secret-verify");
    EXPECT_EQ(bob.Run("xmr-secret-verify"), "xmr-secret-wait");
    EXPECT_TRUE(bob.swap->GetSendQueue().messages().empty());
    EXPECT_EQ(alice.Run("btc-secret-send"), "btc-secret-wait-verify");
    alice.DeliverTo(bob);
    EXPECT_EQ(bob.Run("xmr-secret-wait"), "xmr-secret-verify");
    EXPECT_EQ(bob.Run("xmr-secret-verify"), "xmr-secret-success");
    bob.DeliverTo(alice);
    EXPECT_EQ(alice.Run("btc-secret-wait-verify"), "btc-secret-success");
    EXPECT_EQ(alice.Run("btc-secret-success"), "btc-redeem-scan");
    EXPECT_EQ(bob.Run("xmr-secret-success"), "xmr-redeem-send");

    // Nothing spent the lock yet: Alice waits.
    EXPECT_EQ(alice.Run("btc-redeem-scan"), "btc-redeem-wait");
    EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-redeem-wait-confirm");
    const std::string redeemTxid = Text(bob.swap->GetBlockchainState().data, "bob", "redeem-txid");
    ASSERT_EQ(redeemTxid.size(), 64u);
    Chain().Mine(6);
    EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-redeem-success");

    // A notice naming Alice's own lock instead of the redeem shows her nothing.
    const std::string fundTxid = Text(alice.swap->GetBlockchainState().data, "alice", "fund-txid");
    bob.DeliverTo(alice, [&](const std::string&, json& data) { data["redeem-txid"] = fundTxid; });
    EXPECT_EQ(alice.Run("btc-redeem-wait"), "btc-redeem-scan");
    EXPECT_TRUE(Text(alice.swap->GetCommunication().data, "alice", "comm-xmr-prv-spend-key").empty());
    // The scan looks once a minute.
    const int64_t minuteLater = 61'000;
    core::swaps::coinswap::SwapClock::SetClock([=] { return QDateTime::currentMSecsSinceEpoch() + minuteLater; });
    EXPECT_EQ(alice.Run("btc-redeem-scan"), "btc-redeem-send");
    core::swaps::coinswap::SwapClock::SetClock(nullptr);
    EXPECT_EQ(Text(alice.swap->GetBlockchainState().data, "bob", "redeem-txid"), redeemTxid);
    EXPECT_EQ(Text(alice.swap->GetCommunication().data, "bob", "xmr-prv-spend-key"), ShareHex(bob_share_));
    ExpectWholeSpendKey(alice, "alice");
    // Bob's coins are the redeem's: the lock paid him the amount less the redeem's fee.
    const auto redeem = ElectrumTestClient(Chain().ElectrumUrl(), Chain().CaFile())
                            .Result("blockchain.transaction.get", {QString::fromStdString(redeemTxid), true})
                            .toObject();
    EXPECT_EQ(redeem.value("vin").toArray().at(0).toObject().value("txid").toString().toStdString(), fundTxid);
}

// Alice cancels and refunds once her first lock passed; Bob takes her share from her refund on the
// chain, whatever her notice names. When she never refunds, Bob punishes once the second lock
// passed and takes her coins; a notice of a refund that is not on the chain does not hold him off.
TEST_P(XmrBtcTransactionsChain, BobTakesAlicesShareFromHerRefundOrPunishesWhenNoneCame) {
    for (const bool aliceRefunds : {true, false}) {
        SCOPED_TRACE(aliceRefunds ? "alice refunds" : "alice vanishes");
        LockedPastBothLocks();
        Side& alice = *alice_;
        Side& bob = *bob_;
        EXPECT_EQ(bob.Run("xmr-fund-wait-verify"), "xmr-cancel-send");
        EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-cancel-wait-confirm");
        Chain().Mine(6);
        EXPECT_EQ(bob.Run("xmr-cancel-wait-confirm"), "xmr-cancel-success");
        EXPECT_EQ(bob.Run("xmr-cancel-success"), "xmr-refund-scan");
        const std::string cancelTxid = Text(bob.swap->GetBlockchainState().data, "bob", "cancel-txid");
        ASSERT_EQ(cancelTxid.size(), 64u);
        if (aliceRefunds) {
            AliceCancelsAndRefunds();
        }
        // A notice naming the cancel as Alice's refund: not a refund, so it neither gives Bob a
        // share nor stops his punish.
        velkor::swaps::coinswap::protocol::CoinSwapAction notice;
        notice.set_uuid("false-refund-notice");
        notice.set_action("btc-refund-send");
        notice.set_swap_id(bob.swap->GetSwapId());
        notice.set_data(json{{"status", "success"}, {"refund-txid", cancelTxid}}.dump());
        bob.worker->AddSwapAction(notice);
        EXPECT_EQ(bob.Run("xmr-refund-wait"), "xmr-refund-scan");
        EXPECT_TRUE(Text(bob.swap->GetBlockchainState().data, "alice", "refund-txid").empty());
        EXPECT_EQ(bob.Run("xmr-refund-scan"), aliceRefunds ? "xmr-refund-send" : "xmr-punish-send");
        if (aliceRefunds) {
            EXPECT_EQ(Text(bob.swap->GetCommunication().data, "alice", "xmr-prv-spend-key"), ShareHex(alice_share_));
            EXPECT_EQ(Text(bob.swap->GetBlockchainState().data, "alice", "refund-txid"),
                      Text(alice.swap->GetBlockchainState().data, "alice", "refund-txid"));
        } else {
            EXPECT_TRUE(Text(bob.swap->GetCommunication().data, "bob", "comm-xmr-prv-spend-key").empty());
            const auto before = Await(Btc().UpdateBalance()).confirmed;
            EXPECT_EQ(bob.Run("xmr-punish-send"), "xmr-punish-wait-confirm");
            Chain().Mine(6);
            EXPECT_EQ(bob.Run("xmr-punish-wait-confirm"), "xmr-punish-success");
            const uint64_t cancelAmount = std::stoull(bob.swap->GetTransactionData("btc-cancel-tx-amount")->get<std::string>());
            const uint64_t fee = std::stoull(bob.swap->GetTransactionData("punish-tx-fee")->get<std::string>());
            EXPECT_TRUE(SpinUntil([&] { return Await(Btc().UpdateBalance()).confirmed == before + cancelAmount - fee; }, 30000));
        }
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    }
}

void XmrBtcTransactionsChain::AliceTakesBobsShareFromHisRedeem(const std::string& redeemTxid, const char* at) {
    Side& alice = *alice_;
    const json& aliceChain = alice.swap->GetBlockchainState().data;
    if (at == nullptr) {
        // One step finds the redeem and takes the share; the next goes on to the sweep.
        EXPECT_EQ(alice.Run("process-error-state"), "process-error-state");
        EXPECT_EQ(Text(aliceChain, "bob", "redeem-txid"), redeemTxid);
        EXPECT_EQ(alice.Run("process-error-state"), "process-error-state");
        EXPECT_TRUE(alice.swap->GetCommonData("timestamp::alice::redeem-send").has_value());
    } else {
        EXPECT_EQ(alice.Run(at), "btc-redeem-scan");
        EXPECT_TRUE(Text(aliceChain, "alice", "cancel-txid").empty());
        EXPECT_EQ(alice.Run("btc-redeem-scan"), "btc-redeem-send");
        EXPECT_EQ(Text(aliceChain, "bob", "redeem-txid"), redeemTxid);
    }
    EXPECT_EQ(Text(alice.swap->GetCommunication().data, "bob", "xmr-prv-spend-key"), ShareHex(bob_share_));
}

// Bob redeems Alice's lock only after her first lock passed, which his redeem branch allows while
// her cancel is not out. Her cancel is then refused, as the lock output is spent: she must look
// for his redeem and take his share from it, both on her track and in error mode, instead of
// trying the cancel for ever and leaving the Monero she paid for in the shared wallet.
TEST_P(XmrBtcTransactionsChain, AliceWhoseCancelComesAfterBobsRedeemTakesHisShareFromIt) {
    for (const bool errorMode : {false, true}) {
        // On her track Alice's cancel is refused for the lock output Bob's redeem spent: btcd calls
        // it an orphan, the Orvelle test chain names the spent input.
        SCOPED_TRACE(errorMode ? "error mode" : "on her track");
        LockWithSecretsKept();
        Side& alice = *alice_;
        Side& bob = *bob_;
        EXPECT_EQ(alice.Run("btc-secret-send"), "btc-secret-wait-verify");
        alice.DeliverTo(bob);
        EXPECT_EQ(bob.Run("xmr-secret-wait"), "xmr-secret-verify");
        EXPECT_EQ(bob.Run("xmr-secret-verify"), "xmr-secret-success");
        EXPECT_EQ(bob.Run("xmr-secret-success"), "xmr-redeem-send");
        EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-redeem-wait-confirm");
        const std::string redeemTxid = Text(bob.swap->GetBlockchainState().data, "bob", "redeem-txid");
        ASSERT_EQ(redeemTxid.size(), 64u);
        Chain().Mine(6);

        const int64_t later = 2 * 42 * 512 * 1000;
        core::swaps::coinswap::SwapClock::SetClock([later] { return QDateTime::currentMSecsSinceEpoch() + later; });
        AliceTakesBobsShareFromHisRedeem(redeemTxid, errorMode ? nullptr : "btc-cancel-send");
        // No cancel of hers is left to wait for: the lock output is Bob's.
        EXPECT_TRUE(Text(alice.swap->GetBlockchainState().data, "alice", "cancel-txid").empty());
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    }
}

// Bob's redeem was recorded but never went out (its broadcast failed), and once her first lock
// passed Alice cancelled, which spent the lock output the redeem spends. Sending it again or
// waiting for it, on his track or in error mode, would hold Bob for ever while only the cancel's
// road (her refund, which shows him her share, or his punish) can give him anything: he drops
// the redeem and turns to the cancel.
TEST_P(XmrBtcTransactionsChain, BobWhoseRedeemNeverWentOutTurnsToTheCancelThatTookTheLock) {
    enum class At { RedeemSend, RedeemWaitConfirm, ErrorMode };
    for (const At at : {At::RedeemSend, At::RedeemWaitConfirm, At::ErrorMode}) {
        SCOPED_TRACE(at == At::RedeemSend ? "redeem send" : at == At::RedeemWaitConfirm ? "redeem wait" : "error mode");
        BobAtHisRedeem();
        Side& alice = *alice_;
        Side& bob = *bob_;
        json& bobChain = bob.swap->GetBlockchainState().data;
        const auto built = bob.Build("redeem-tx");
        core::statemachine::swaps::coinswap::v1::LegTransaction::Update(bobChain, "bob", "redeem", [&](auto& recorded) {
            recorded.txid = core::bitcoin::chain::HashToHex(built->GetTransaction()->Txid());
            recorded.hex = built->GetTransaction()->ToHex(true);
            if (at != At::RedeemSend) {
                recorded.send_timestamp_ms = QDateTime::currentMSecsSinceEpoch();
            }
        });

        const int64_t later = 2 * 42 * 512 * 1000;
        core::swaps::coinswap::SwapClock::SetClock([later] { return QDateTime::currentMSecsSinceEpoch() + later; });
        EXPECT_EQ(alice.Run("btc-cancel-send"), "btc-cancel-wait-confirm");
        Chain().Mine(6);
        const std::string cancelTxid = Text(alice.swap->GetBlockchainState().data, "alice", "cancel-txid");
        ASSERT_EQ(cancelTxid.size(), 64u);
        switch (at) {
        case At::RedeemSend:
            EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-cancel-send");
            EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-cancel-wait-confirm");
            break;
        case At::RedeemWaitConfirm:
            EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-cancel-send");
            EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-cancel-wait-confirm");
            break;
        case At::ErrorMode:
            for (int step = 1; step <= 4 && Text(bobChain, "bob", "cancel-txid").empty(); ++step) {
                EXPECT_EQ(bob.Run("process-error-state"), "process-error-state");
                core::swaps::coinswap::SwapClock::SetClock(
                    [later, step] { return QDateTime::currentMSecsSinceEpoch() + later + step * 61'000; });
            }
            break;
        }
        EXPECT_TRUE(Text(bobChain, "bob", "redeem-txid").empty());
        EXPECT_EQ(Text(bobChain, "bob", "cancel-txid"), cancelTxid);
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    }
}

// The second lock counts from the cancel's block. A record whose cancel was taken as confirmed
// without that block's time (a block came between two looks) counted it from nothing: Bob, with
// no refund of Alice found yet, turned to his punish at once, and Alice's error mode gave up her
// refund as too late. Both read the block time and wait for the lock instead.
TEST_P(XmrBtcTransactionsChain, TheSecondLockCountsFromTheCancelsBlockWhenTheRecordLacksItsTime) {
    FundWallet();
    NewSwap();
    Side& alice = *alice_;
    Side& bob = *bob_;
    AgreeSharedSpendKey(alice, bob, alice_share_, bob_share_);
    LockAndPassBothChecks(alice, bob, Chain());
    SetJsonValue(bob.swap->GetBlockchainState().data, "bob", "fund-txid", std::string(64, 'b'));
    SetJsonValue(bob.swap->GetBlockchainState().data, "bob", "fund-tx-confirmations", 10);
    EXPECT_EQ(alice.Run("btc-cancel-send"), "btc-cancel-wait-confirm");
    EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-cancel-wait-confirm");
    Chain().Mine(6);
    EXPECT_EQ(alice.Run("btc-cancel-wait-confirm"), "btc-cancel-success");
    EXPECT_EQ(bob.Run("xmr-cancel-wait-confirm"), "xmr-cancel-success");
    for (auto [side, own] : {std::pair{&alice, "alice"}, std::pair{&bob, "bob"}}) {
        json& chain = side->swap->GetBlockchainState().data;
        ASSERT_TRUE(chain[own].contains("cancel-lock-start"));
        chain[own].erase("cancel-lock-start");
    }

    EXPECT_EQ(bob.Run("xmr-refund-scan"), "xmr-refund-wait");
    EXPECT_TRUE(bob.swap->GetBlockchainState().data["bob"].contains("cancel-lock-start"));
    EXPECT_TRUE(Text(bob.swap->GetBlockchainState().data, "bob", "punish-txid").empty());

    // Paced steps a minute apart, all well inside the second lock.
    const json& aliceChain = alice.swap->GetBlockchainState().data;
    for (int step = 1; step <= 4 && Text(aliceChain, "alice", "refund-txid").empty(); ++step) {
        core::swaps::coinswap::SwapClock::SetClock([step] { return QDateTime::currentMSecsSinceEpoch() + step * 61'000; });
        EXPECT_EQ(alice.Run("process-error-state"), "process-error-state");
    }
    EXPECT_EQ(Text(aliceChain, "alice", "refund-txid").size(), 64u);
    core::swaps::coinswap::SwapClock::SetClock(nullptr);
}

// Alice refunds from the cancel while Bob's wallet is away, and Bob's swap is in error mode once
// both locks passed. Her refund shows him her share: he must take it and sweep his Monero back,
// not try a punish of an output her refund already spent, for ever. The same when his record
// already holds a punish that never went out (recorded, and then its broadcast failed): waited
// for, it would never confirm; on his track its wait ends in error mode, which sweeps.
TEST_P(XmrBtcTransactionsChain, BobInErrorModeAfterTheSecondLockTakesAlicesShareFromHerRefund) {
    enum class Punish { None, Recorded, WaitedOnTrack, SentOnTrack };
    for (const Punish punishKept : {Punish::None, Punish::Recorded, Punish::WaitedOnTrack, Punish::SentOnTrack}) {
        const bool punishRecorded = punishKept != Punish::None;
        SCOPED_TRACE(!punishRecorded                   ? "nothing recorded"
                     : punishKept == Punish::Recorded ? "a punish recorded"
                     : punishKept == Punish::WaitedOnTrack ? "a punish waited for"
                                                           : "a punish sent again");
        LockedPastBothLocks();
        Side& bob = *bob_;
        SetJsonValue(bob.swap->GetBlockchainState().data, "bob", "fund-tx-confirmations", 10);
        const std::string refundTxid = AliceCancelsAndRefunds();
        ASSERT_EQ(refundTxid.size(), 64u);
        if (punishRecorded) {
            const auto built = bob.Build("punish-tx");
            Transaction punish = *built->GetTransaction();
            punish.inputs.at(0).witness = {built->GetSignatures()->at(0), {},
                                           WorkerCreatorXmrBtc().BuildCancelScriptBtc(*bob.state).GetBytes()};
            EXPECT_TRUE(TryBroadcast(punish).isError);
            core::statemachine::swaps::coinswap::v1::LegTransaction::Update(
                bob.swap->GetBlockchainState().data, "bob", "punish", [&](auto& recorded) {
                    recorded.txid = core::bitcoin::chain::HashToHex(punish.Txid());
                    recorded.hex = punish.ToHex(true);
                });
        }
        if (punishKept == Punish::WaitedOnTrack) {
            EXPECT_EQ(bob.Run("xmr-punish-wait-confirm"), "xmr-punish-error");
            EXPECT_TRUE(Text(bob.swap->GetBlockchainState().data, "bob", "punish-txid").empty());
        }
        if (punishKept == Punish::SentOnTrack) {
            EXPECT_EQ(bob.Run("xmr-punish-send"), "xmr-refund-scan");
            EXPECT_TRUE(Text(bob.swap->GetBlockchainState().data, "bob", "punish-txid").empty());
        }

        // Bob's error mode first follows the cancel already on the chain to its confirmation, one
        // paced step a minute; the server may show a new block a moment late.
        const int64_t later = 2 * 42 * 512 * 1000;
        const json& bobChain = bob.swap->GetBlockchainState().data;
        for (int step = 1; step <= 8 && !bob.swap->GetCommonData("timestamp::bob::refund-send").has_value(); ++step) {
            EXPECT_EQ(bob.Run("process-error-state"), "process-error-state");
            core::swaps::coinswap::SwapClock::SetClock(
                [later, step] { return QDateTime::currentMSecsSinceEpoch() + later + step * 61'000; });
            SpinFor(1000);
        }
        EXPECT_EQ(Text(bobChain, "alice", "refund-txid"), refundTxid);
        EXPECT_EQ(Text(bob.swap->GetCommunication().data, "alice", "xmr-prv-spend-key"), ShareHex(alice_share_));
        EXPECT_TRUE(bob.swap->GetCommonData("timestamp::bob::refund-send").has_value());
        EXPECT_TRUE(Text(bobChain, "bob", "punish-txid").empty());
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    }
}

// The first lock here is two units, 1024 s; a quarter of it is Bob's margin for his redeem.
constexpr int64_t kLockSeconds = 2 * 512;
constexpr int64_t kInsideTheRedeemMargin = 850;
constexpr int64_t kPastBothLocks = 2 * 42 * 512;

// The start of a relative lock on the outputs of the mined transaction as consensus counts it, read
// from the chain's own headers: the median time of the eleven blocks before the one that holds it.
int64_t ConsensusLockStart(ElectrumTestClient& client, const std::string& txid) {
    const QJsonObject tx = client.Result("blockchain.transaction.get", {QString::fromStdString(txid), true}).toObject();
    const QString scriptHex =
        tx.value("vout").toArray().at(0).toObject().value("scriptPubKey").toObject().value("hex").toString();
    QByteArray scriptHash = Sha256(QByteArray::fromHex(scriptHex.toLatin1()));
    std::reverse(scriptHash.begin(), scriptHash.end());
    int height = 0;
    for (const QJsonValue item :
         client.Result("blockchain.scripthash.get_history", {QString::fromLatin1(scriptHash.toHex())}).toArray()) {
        if (item.toObject().value("tx_hash").toString().toStdString() == txid) {
            height = item.toObject().value("height").toInt();
        }
    }
    EXPECT_GT(height, 11) << "the lock is not mined";
    const QByteArray headers = QByteArray::fromHex(
        client.Result("blockchain.block.headers", {height - 11, 11}).toObject().value("hex").toString().toLatin1());
    std::vector<int64_t> times;
    for (qsizetype at = 0; at + 80 <= headers.size(); at += 80) {
        int64_t time = 0;
        for (int i = 0; i < 4; ++i) {
            time |= int64_t(uint8_t(headers[at + 68 + i])) << (8 * i);
        }
        times.push_back(time);
    }
    EXPECT_EQ(times.size(), 11u);
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

// Blockchain settings that ask a swap's locks for `depth` confirmations on every coin.
json FundDepth(int depth) {
    return {{"transaction-confirmations",
             {{"rick-model", "test"}, {"models", {{"test", {{"Default", {{"fund-confirmations-min", depth}}}}}}}}}};
}

// Runs the exchange, then Alice's lock until it is in one block, short of a depth of two: she still
// waits for its confirmations. Her lock's id.
std::string LockInOneBlockAfterTheExchange(Side& alice, Side& bob, ElectrumChain& chain) {
    RunExchange(alice, bob);
    EXPECT_EQ(alice.Run("btc-fund-send"), "btc-fund-wait-confirm");
    const std::string lockTxid = Text(alice.swap->GetBlockchainState().data, "alice", "fund-txid");
    chain.Mine(1);
    // At the wait's next pace.
    core::swaps::coinswap::SwapClock::SetClock([] { return QDateTime::currentMSecsSinceEpoch() + 31'000; });
    EXPECT_EQ(alice.Run("btc-fund-wait-confirm"), "btc-fund-wait-confirm");
    return lockTxid;
}

// Alice's lock is mined, and a one-block reorganisation takes its block back before the lock has the
// two confirmations asked: blocks stamped later win, and the lock is mined again on top of them. Both
// sides count the first lock from the block that holds the lock on the winning chain, as consensus
// counts a relative lock (from the median time past of the block before it), and so end it at the
// same second: Alice used to keep the taken-back block's header time, read at one confirmation, and
// Bob the new block's. A later reorganisation beyond the depth moves the lock once more: both read
// its start again, and Alice's log says so.
TEST_P(XmrBtcTransactionsChain, BothSidesCountTheFirstLockFromTheBlockThatHoldsTheLockOnTheWinningChain) {
    OpenWallet(FundDepth(2));
    FundWallet();
    NewSwap();
    Side& alice = *alice_;
    Side& bob = *bob_;
    const std::string lockTxid = LockInOneBlockAfterTheExchange(alice, bob, Chain());
    ASSERT_EQ(lockTxid.size(), 64u);
    const int64_t before = ConsensusLockStart(*client_, lockTxid);

    // Six later blocks move the median time past; the lock, back in the pool, is mined after them.
    Chain().Reorganise(1, 6, QStringList{}, true);
    Chain().Mine(2);
    const int64_t start = ConsensusLockStart(*client_, lockTxid);
    ASSERT_GT(start, before);
    ClockAhead(62);
    EXPECT_EQ(alice.Run("btc-fund-wait-confirm"), "btc-fund-wait-verify");
    alice.DeliverTo(bob);
    EXPECT_EQ(bob.Run("xmr-fund-wait"), "xmr-fund-verify");
    EXPECT_EQ(bob.Run("xmr-fund-verify"), "xmr-fund-send");
    // Asked off the test's thread, as the handlers ask: a look at the chain needs its event loop.
    const WorkerCreatorXmrBtc creator;
    const auto expired = [&](Side& side) {
        return Await(std::async(std::launch::async, [&] { return creator.IsLocktime1Expired(*side.state); }));
    };
    const auto marginReached = [&](Side& side) {
        return Await(std::async(std::launch::async, [&] { return creator.IsRedeemMarginReached(*side.state); }));
    };
    const auto expectLockEndsAt = [&](int64_t end) {
        ClockAt(end - 1);
        EXPECT_FALSE(expired(alice));
        EXPECT_FALSE(expired(bob));
        ClockAt(end - kLockSeconds / 4 - 1);
        EXPECT_FALSE(marginReached(bob));
        ClockAt(end - kLockSeconds / 4);
        EXPECT_TRUE(marginReached(bob));
        ClockAt(end);
        EXPECT_TRUE(expired(alice));
        EXPECT_TRUE(expired(bob));
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    };
    {
        SCOPED_TRACE("a reorganisation within the depth");
        expectLockEndsAt(start + kLockSeconds);
    }

    // Taken back with the block above it, the lock is mined again after six more later blocks.
    Chain().Reorganise(2, 6, QStringList{}, true);
    Chain().Mine(2);
    const int64_t moved = ConsensusLockStart(*client_, lockTxid);
    ASSERT_GT(moved, start);
    // A pass of each side's step, by the clock, reads the start again.
    EXPECT_EQ(alice.Run("btc-fund-wait-verify"), "btc-fund-wait-verify");
    EXPECT_FALSE(marginReached(bob));
    {
        SCOPED_TRACE("a reorganisation beyond the depth");
        expectLockEndsAt(moved + kLockSeconds);
    }
    const auto& logs = alice.swap->GetSwapLogs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [&](const auto& entry) {
        return entry.log.find("The block holding transaction " + lockTxid + " changed") != std::string::npos;
    }));
}

// A wallet of its own, whose only coins are what FundWallet pays it: Alice's lock then spends that
// payment, which a reorganisation can take away.
const std::vector<std::string> kOwnCoinsPhrase = {
    "legal", "winner", "thank", "year", "wave", "sausage", "worth", "useful", "legal", "winner", "thank", "year",
    "wave",  "sausage", "worth", "useful", "legal", "winner", "thank", "year", "wave", "sausage", "worth", "title"};

// A reorganisation deeper than the depth takes back the payment that fed Alice's lock, the lock and
// Bob's redeem of it, and the winning chain spends the payment's coins elsewhere: no redeem, cancel
// or refund of that lock can ever be mined. Bob's wait for his redeem used to ask for it every
// 30 s until the first lock, then turned to a cancel refused for ever; now it ends, the swap's log
// says why once, and error mode ends the swap: nothing of it can move on that lock any more.
TEST_P(XmrBtcTransactionsChain, BobsRedeemOfALockAReorganisationTookAwayEndsTheSwap) {
    OpenWallet(json::object(), kOwnCoinsPhrase);
    BobAtHisRedeem();
    Side& alice = *alice_;
    Side& bob = *bob_;
    json& bobChain = bob.swap->GetBlockchainState().data;
    EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-redeem-wait-confirm");
    const std::string lockTxid = Text(alice.swap->GetBlockchainState().data, "alice", "fund-txid");
    const std::string redeemTxid = Text(bobChain, "bob", "redeem-txid");
    ASSERT_EQ(redeemTxid.size(), 64u);
    Chain().Mine(1);

    ASSERT_NO_FATAL_FAILURE(TakeThePaymentAwayForGood({lockTxid, redeemTxid}));
    // Missing at one look, gone at the next, a minute later by the swap's clock.
    ClockAhead(31);
    EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-redeem-wait-confirm");
    ClockAhead(100);
    EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-redeem-error");
    EXPECT_TRUE(Text(bobChain, "bob", "redeem-txid").empty());
    ClockAhead(200);
    EXPECT_EQ(bob.Run("process-error-state"), "swap-keys-free");
    core::swaps::coinswap::SwapClock::SetClock(nullptr);
    ExpectLockGoneToldOnceAndNothingLeft(bob);
}

// The same reorganisation as above takes Alice's lock away for good wherever she stands after it was
// seen at depth: waiting for Bob's Monero lock (on her track or in error mode), scanning for his
// redeem, waiting for her cancel to be mined, sending her refund or waiting for it to be mined
// (against Bob's punish). Each wait used to go
// on until the first lock and then send a cancel refused for ever, or send and wait for a cancel or
// refund that could never be mined, with the swap's keys held. Now each ends once the lock has stayed
// away a minute, where its deadline row leads (the waits before the cancel through the cancel), the
// swap's log says so once, and error mode ends the swap: nothing of Alice's can move any more.
TEST_P(XmrBtcTransactionsChain, AlicesWaitsOnALockAReorganisationTookAwayEndTheSwap) {
    struct Place {
        const char* name;
        bool secretSent;  // Bob's Monero recorded as locked and Alice's secret handed over
        bool pastBothLocks;
        // Alice's steps from her wait for Bob's verdict, run before the reorganisation, each with
        // blocks mined after it.
        std::vector<std::pair<const char*, int>> before;
        // Her steps after it, one a look apart by the swap's clock, and where each leaves her.
        std::vector<std::pair<const char*, const char*>> after;
    };
    const std::vector<Place> places = {
        {"waiting for Bob's Monero lock", false, false, {},
         {{"btc-fund-wait-verify", "btc-fund-wait-verify"},
          {"btc-fund-wait-verify", "btc-cancel-send"},
          {"btc-cancel-send", "btc-cancel-error"}}},
        {"in error mode before the first lock", false, false, {},
         {{"process-error-state", "process-error-state"}, {"process-error-state", "swap-keys-free"}}},
        {"scanning for Bob's redeem", true, false, {},
         {{"btc-redeem-scan", "btc-redeem-wait"}, {"btc-redeem-wait", "btc-cancel-send"}, {"btc-cancel-send", "btc-cancel-error"}}},
        {"waiting for her cancel", false, true, {{"btc-fund-wait-verify", 0}, {"btc-cancel-send", 1}},
         {{"btc-cancel-wait-confirm", "btc-cancel-wait-confirm"}, {"btc-cancel-wait-confirm", "btc-cancel-error"}}},
        {"sending her refund", false, true,
         {{"btc-fund-wait-verify", 0}, {"btc-cancel-send", 6}, {"btc-cancel-wait-confirm", 0}, {"btc-cancel-success", 0}},
         {{"btc-refund-send", "btc-refund-send"}, {"btc-refund-send", "btc-refund-error"}}},
        {"waiting for her refund", false, true,
         {{"btc-fund-wait-verify", 0},
          {"btc-cancel-send", 6},
          {"btc-cancel-wait-confirm", 0},
          {"btc-cancel-success", 0},
          {"btc-refund-send", 1}},
         {{"btc-refund-wait-confirm", "btc-refund-wait-confirm"}, {"btc-refund-wait-confirm", "btc-refund-error"}}},
    };
    OpenWallet(json::object(), kOwnCoinsPhrase);
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        if (place.secretSent) {
            BobAtHisRedeem();
        } else {
            LockWithSecretsKept();
        }
        Side& alice = *alice_;
        const json& aliceChain = alice.swap->GetBlockchainState().data;
        const int64_t base = place.pastBothLocks ? kPastBothLocks : 0;
        ClockAhead(base);
        for (size_t step = 0; step < place.before.size(); ++step) {
            const auto [name, blocks] = place.before[step];
            const std::string next = step + 1 < place.before.size() ? place.before[step + 1].first : place.after[0].first;
            ASSERT_EQ(alice.Run(name), next);
            if (blocks > 0) {
                Chain().Mine(blocks);
            }
        }
        const std::string lockTxid = Text(aliceChain, "alice", "fund-txid");
        ASSERT_EQ(lockTxid.size(), 64u);

        ASSERT_NO_FATAL_FAILURE(TakeThePaymentAwayForGood({lockTxid}));
        // Missing at the first look, gone at the next, a minute later by the swap's clock.
        for (size_t look = 0; look < place.after.size(); ++look) {
            ClockAhead(base + 31 + 69 * int64_t(look));
            EXPECT_EQ(alice.Run(place.after[look].first), place.after[look].second) << "look " << look;
        }
        ClockAhead(base + 400);
        EXPECT_EQ(alice.Run("process-error-state"), "swap-keys-free");
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
        ExpectLockGoneToldOnceAndNothingLeft(alice);
    }
}

// Alice's lock is mined, and a reorganisation takes its block back before it has the two
// confirmations asked, the winning chain spending the payment that fed it elsewhere: the lock can
// never be mined. Her wait for its depth used to send it again every 30 s for ever with the swap's
// keys held. Now the lock, seen in a block before and not listed again a minute later, ends the wait
// in her funding's error, the swap's log says so once, and error mode ends the swap: nothing of hers
// is locked.
TEST_P(XmrBtcTransactionsChain, AlicesWaitForALockTakenBackBelowTheDepthWithItsInputsSpentElsewhereEnds) {
    OpenWallet(FundDepth(2), kOwnCoinsPhrase);
    FundWallet();
    NewSwap();
    Side& alice = *alice_;
    const std::string lockTxid = LockInOneBlockAfterTheExchange(alice, *bob_, Chain());
    ASSERT_EQ(lockTxid.size(), 64u);

    ASSERT_NO_FATAL_FAILURE(TakeThePaymentAwayForGood({lockTxid}));
    // Missing at the first look, gone at the next, a minute later by the swap's clock.
    ClockAhead(62);
    EXPECT_EQ(alice.Run("btc-fund-wait-confirm"), "btc-fund-wait-confirm");
    ClockAhead(132);
    EXPECT_EQ(alice.Run("btc-fund-wait-confirm"), "btc-fund-error");
    EXPECT_EQ(alice.Run("process-error-state"), "swap-keys-free");
    core::swaps::coinswap::SwapClock::SetClock(nullptr);
    ExpectLockGoneToldOnceAndNothingLeft(alice);
}

// Bob's redeem shows Alice his Monero share, so it must be mined before her cancel can be: once less
// than a quarter of her first lock is left he sends none, neither a first one nor one recorded and
// refused, and turns to the cancel, which goes out once the lock has passed. A redeem the node
// refused must not keep him from the cancel either: it used to be sent again for ever on his track,
// and again past the margin in error mode.
TEST_P(XmrBtcTransactionsChain, BobSendsNoRedeemCloseToTheFirstLockAndTurnsToTheCancel) {
    enum class Case { InsideTheMargin, RefusedUntilTheFirstLock, RefusedThenErrorMode };
    const auto run = [&](Case at) {
        BobAtHisRedeem();
        Side& bob = *bob_;
        const json& bobChain = bob.swap->GetBlockchainState().data;
        std::string refused;
        if (at == Case::InsideTheMargin) {
            ClockAhead(kInsideTheRedeemMargin);
            EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-cancel-send");
        } else {
            RefuseBroadcasts(true);
            EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-redeem-send");
            refused = Text(bobChain, "bob", "redeem-txid");
            ASSERT_EQ(refused.size(), 64u);
            if (at == Case::RefusedUntilTheFirstLock) {
                ClockAhead(kPastBothLocks);
                EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-cancel-send");
                RefuseBroadcasts(false);
            } else {
                RefuseBroadcasts(false);
                ClockAhead(kInsideTheRedeemMargin);
                EXPECT_EQ(bob.Run("process-error-state"), "process-error-state");
            }
        }
        EXPECT_TRUE(Text(bobChain, "bob", "redeem-txid").empty());
        EXPECT_TRUE(HasLog(*bob.swap, WorkerCreatorXmrBtc().GetTradeSideName(*bob.state, false) + " " +
                                          Btc().GetCoin()->code +
                                          " redeem transaction not sent: too little of the first lock is left for it "
                                          "to be mined ahead of the cancel"));

        ClockAhead(kPastBothLocks + 61);
        if (at == Case::RefusedThenErrorMode) {
            for (int step = 2; step <= 4 && Text(bobChain, "bob", "cancel-txid").empty(); ++step) {
                EXPECT_EQ(bob.Run("process-error-state"), "process-error-state");
                ClockAhead(kPastBothLocks + step * 61);
            }
        } else {
            EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-cancel-wait-confirm");
        }
        // The cancel, not a redeem, spent the lock output; the refused redeem never reached the node.
        const std::string cancelTxid = Text(bobChain, "bob", "cancel-txid");
        ASSERT_EQ(cancelTxid.size(), 64u);
        const auto cancel = client_->Call("blockchain.transaction.get", {QString::fromStdString(cancelTxid), true});
        ASSERT_FALSE(cancel.isError) << cancel.message.toStdString();
        EXPECT_EQ(cancel.result.toObject().value("vin").toArray().at(0).toObject().value("txid").toString().toStdString(),
                  Text(bobChain, "alice", "fund-txid"));
        if (!refused.empty()) {
            EXPECT_TRUE(client_->Call("blockchain.transaction.get", {QString::fromStdString(refused)}).isError);
        }
    };
    for (const Case at : {Case::InsideTheMargin, Case::RefusedUntilTheFirstLock, Case::RefusedThenErrorMode}) {
        SCOPED_TRACE(at == Case::InsideTheMargin            ? "inside the margin"
                     : at == Case::RefusedUntilTheFirstLock ? "refused until the first lock"
                                                            : "refused, then error mode");
        run(at);
        RefuseBroadcasts(false);
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    }
}

// Bob's redeem went out but is not mined when the first lock passes: it may never be, so Bob turns
// to the cancel, which races it, on his track or in error mode. Here the node keeps the redeem
// and refuses the cancel, and the redeem is mined: the lock output is Bob's, and he waits for his
// redeem again rather than for a cancel that can never confirm.
TEST_P(XmrBtcTransactionsChain, BobsRedeemNotMinedByTheFirstLockIsRacedByTheCancelAndKeptOnceMined) {
    for (const bool errorMode : {false, true}) {
        SCOPED_TRACE(errorMode ? "error mode" : "on his track");
        BobAtHisRedeem();
        Side& bob = *bob_;
        const json& bobChain = bob.swap->GetBlockchainState().data;
        EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-redeem-wait-confirm");
        const std::string redeemTxid = Text(bobChain, "bob", "redeem-txid");
        ASSERT_EQ(redeemTxid.size(), 64u);

        ClockAhead(kPastBothLocks);
        if (!errorMode) {
            EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-cancel-send");
            EXPECT_EQ(Text(bobChain, "bob", "redeem-txid"), redeemTxid);
            EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-cancel-send");
            Chain().Mine(6);
            ClockAhead(kPastBothLocks + 61);
            EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-redeem-wait-confirm");
            ClockAhead(kPastBothLocks + 122);
            EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-redeem-success");
        } else {
            // The cancel is tried, and refused while the redeem holds the lock output.
            EXPECT_EQ(bob.Run("process-error-state"), "process-error-state");
            EXPECT_EQ(Text(bobChain, "bob", "cancel-txid").size(), 64u);
            Chain().Mine(6);
            std::string at;
            for (int step = 1; step <= 4 && at != "swap-keys-free"; ++step) {
                ClockAhead(kPastBothLocks + step * 61);
                at = bob.Run("process-error-state");
            }
            EXPECT_EQ(at, "swap-keys-free");
        }
        EXPECT_TRUE(Text(bobChain, "bob", "cancel-txid").empty());
        EXPECT_EQ(Text(bobChain, "bob", "redeem-txid"), redeemTxid);
        EXPECT_TRUE(bobChain["bob"].contains("redeem-tx-confirmations"));
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    }
}

// Bob's redeem went out and waits in the pool when a block holds Alice's cancel instead, which
// spends the same lock output: the node drops the redeem, and it can never be mined. Waiting for it
// would hold Bob for ever with his Monero in the shared wallet: he drops it and takes the cancel's
// road, where Alice's refund shows him her share, or, when she never refunds, his punish takes the
// cancel's output once the second lock passed, and not before. A clock of his short of the first
// lock (his clock behind, the chain's block times ahead) still ends the wait, in error mode, which
// follows the cancel to her refund.
TEST_P(XmrBtcTransactionsChain, BobWhoseWaitingRedeemACancelDisplacedRefundsOrPunishesFromTheCancel) {
    if (GetParam() != ElectrumChain::Kind::Bitcoin) {
        GTEST_SKIP() << "only btcd mines a block the test makes; the Orvelle chain takes no spend that "
                        "conflicts with one in its pool";
    }
    enum class Case { AliceRefunds, AliceVanishes, ClockShortOfTheLock };
    for (const Case at : {Case::AliceRefunds, Case::AliceVanishes, Case::ClockShortOfTheLock}) {
        SCOPED_TRACE(at == Case::AliceRefunds    ? "alice refunds"
                     : at == Case::AliceVanishes ? "alice vanishes"
                                                 : "bob's clock short of the first lock");
        BobAtHisRedeem();
        Side& alice = *alice_;
        Side& bob = *bob_;
        const json& bobChain = bob.swap->GetBlockchainState().data;
        EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-redeem-wait-confirm");
        const std::string redeemTxid = Text(bobChain, "bob", "redeem-txid");
        ASSERT_EQ(redeemTxid.size(), 64u);

        // The cancel with both signatures, as either side publishes it, mined in the redeem's place.
        const auto stored = [&](const char* key) {
            const QByteArray raw =
                QByteArray::fromHex(QByteArray::fromStdString(alice.swap->GetTransactionData(key)->get<std::string>()));
            return Bytes(raw.begin(), raw.end());
        };
        auto cancel = *Transaction::FromHex(alice.swap->GetTransactionData("btc-cancel-tx")->get<std::string>());
        cancel.inputs[0].witness = {{}, stored("btc-cancel-tx-sig-alice"), stored("btc-cancel-tx-sig-bob"), {},
                                    WorkerCreatorXmrBtc().BuildLockScriptBtc(*alice.state).GetBytes()};
        const std::string cancelTxid = core::bitcoin::chain::HashToHex(cancel.Txid());
        Chain().MineWith({QString::fromStdString(cancel.ToHex())});
        Chain().Mine(5);
        EXPECT_TRUE(client_->Call("blockchain.transaction.get", {QString::fromStdString(redeemTxid)}).isError);
        ASSERT_TRUE(SpinUntil([&] { return Await(Btc().UpdateBalance()).unconfirmed == 0; }, 30000));
        const auto before = Await(Btc().UpdateBalance()).confirmed;
        const uint64_t cancelAmount = std::stoull(bob.swap->GetTransactionData("btc-cancel-tx-amount")->get<std::string>());
        const int64_t firstLock = bobChain.at("alice").at("fund-lock-start").get<int64_t>() + kLockSeconds;

        if (at == Case::ClockShortOfTheLock) {
            EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-redeem-error");
            EXPECT_TRUE(Text(bobChain, "bob", "redeem-txid").empty());
            EXPECT_TRUE(HasLog(*bob.swap, WorkerCreatorXmrBtc().GetTradeSideName(*bob.state, false) + " " +
                                              Btc().GetCoin()->code +
                                              " redeem transaction dropped: its input was spent by another transaction"));
            ClockAt(firstLock);
            const std::string refundTxid = AliceCancelsAndRefunds();
            ASSERT_EQ(refundTxid.size(), 64u);
            // Paced steps a minute apart.
            for (int step = 1; step <= 8 && !bob.swap->GetCommonData("timestamp::bob::refund-send").has_value(); ++step) {
                ClockAt(firstLock + step * 61);
                EXPECT_EQ(bob.Run("process-error-state"), "process-error-state");
            }
            EXPECT_EQ(Text(bobChain, "bob", "cancel-txid"), cancelTxid);
            EXPECT_EQ(Text(bobChain, "alice", "refund-txid"), refundTxid);
            EXPECT_EQ(Text(bob.swap->GetCommunication().data, "alice", "xmr-prv-spend-key"), ShareHex(alice_share_));
            EXPECT_TRUE(bob.swap->GetCommonData("timestamp::bob::refund-send").has_value());
            EXPECT_TRUE(Text(bobChain, "bob", "punish-txid").empty());
            core::swaps::coinswap::SwapClock::SetClock(nullptr);
            continue;
        }

        // The first lock has just passed; the second, counted from the cancel's later block, not yet.
        ClockAt(firstLock);
        EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-cancel-send");
        EXPECT_TRUE(Text(bobChain, "bob", "redeem-txid").empty());
        EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-cancel-wait-confirm");
        EXPECT_EQ(Text(bobChain, "bob", "cancel-txid"), cancelTxid);
        EXPECT_EQ(bob.Run("xmr-cancel-wait-confirm"), "xmr-cancel-success");
        EXPECT_EQ(bob.Run("xmr-cancel-success"), "xmr-refund-scan");
        const int64_t secondLock = bobChain.at("bob").at("cancel-lock-start").get<int64_t>() + kLockSeconds;
        ASSERT_GT(secondLock, firstLock);
        EXPECT_EQ(bob.Run("xmr-refund-scan"), "xmr-refund-wait");

        if (at == Case::AliceRefunds) {
            const std::string refundTxid = AliceCancelsAndRefunds();
            ASSERT_EQ(refundTxid.size(), 64u);
            // The scan looks once a minute.
            ClockAt(firstLock + 61);
            EXPECT_EQ(bob.Run("xmr-refund-scan"), "xmr-refund-send");
            EXPECT_EQ(Text(bobChain, "alice", "refund-txid"), refundTxid);
            EXPECT_EQ(Text(bob.swap->GetCommunication().data, "alice", "xmr-prv-spend-key"), ShareHex(alice_share_));
            ExpectWholeSpendKey(bob, "bob");
            EXPECT_TRUE(Text(bobChain, "bob", "punish-txid").empty());
            // Alice's coins came back to the wallet less the refund's fee, to the unit.
            const uint64_t fee = std::stoull(alice.swap->GetTransactionData("refund-tx-fee")->get<std::string>());
            EXPECT_TRUE(SpinUntil([&] { return Await(Btc().UpdateBalance()).confirmed == before + cancelAmount - fee; }, 30000));
        } else {
            ClockAt(secondLock - 1);
            EXPECT_EQ(bob.Run("xmr-refund-wait"), "xmr-refund-wait");
            ClockAt(secondLock);
            EXPECT_EQ(bob.Run("xmr-refund-wait"), "xmr-punish-send");
            EXPECT_EQ(bob.Run("xmr-punish-send"), "xmr-punish-wait-confirm");
            const std::string punishTxid = Text(bobChain, "bob", "punish-txid");
            ASSERT_EQ(punishTxid.size(), 64u);
            Chain().Mine(6);
            EXPECT_EQ(bob.Run("xmr-punish-wait-confirm"), "xmr-punish-success");
            const auto punish = client_->Call("blockchain.transaction.get", {QString::fromStdString(punishTxid), true});
            ASSERT_FALSE(punish.isError) << punish.message.toStdString();
            EXPECT_EQ(punish.result.toObject().value("vin").toArray().at(0).toObject().value("txid").toString().toStdString(),
                      cancelTxid);
            // The cancel's output came to Bob's wallet less the punish's fee, to the unit.
            const uint64_t fee = std::stoull(bob.swap->GetTransactionData("punish-tx-fee")->get<std::string>());
            EXPECT_TRUE(SpinUntil([&] { return Await(Btc().UpdateBalance()).confirmed == before + cancelAmount - fee; }, 30000));
        }
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    }
}

// Alice's cancel output is hers to refund until Bob's punish takes it, also once the second lock
// has passed: her error mode refunds while the output is unspent (it used to give up at the second
// lock and leave her coins there for Bob), and once his punish took it, records the punish and
// stops.
TEST_P(XmrBtcTransactionsChain, AliceInErrorModeAfterTheSecondLockRefundsUntilBobPunished) {
    for (const bool bobPunished : {false, true}) {
        SCOPED_TRACE(bobPunished ? "bob punished" : "bob did not punish");
        LockedPastBothLocks();
        Side& alice = *alice_;
        Side& bob = *bob_;
        const json& aliceChain = alice.swap->GetBlockchainState().data;
        const json& bobChain = bob.swap->GetBlockchainState().data;
        SetJsonValue(bob.swap->GetBlockchainState().data, "bob", "fund-tx-confirmations", 10);
        EXPECT_EQ(alice.Run("btc-fund-wait-verify"), "btc-cancel-send");
        EXPECT_EQ(alice.Run("btc-cancel-send"), "btc-cancel-wait-confirm");
        Chain().Mine(6);
        EXPECT_EQ(alice.Run("btc-cancel-wait-confirm"), "btc-cancel-success");
        std::string punishTxid;
        if (bobPunished) {
            EXPECT_EQ(bob.Run("xmr-fund-wait-verify"), "xmr-cancel-send");
            EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-cancel-wait-confirm");
            EXPECT_EQ(bob.Run("xmr-cancel-wait-confirm"), "xmr-cancel-success");
            EXPECT_EQ(bob.Run("xmr-cancel-success"), "xmr-refund-scan");
            EXPECT_EQ(bob.Run("xmr-refund-scan"), "xmr-punish-send");
            EXPECT_EQ(bob.Run("xmr-punish-send"), "xmr-punish-wait-confirm");
            punishTxid = Text(bobChain, "bob", "punish-txid");
            ASSERT_EQ(punishTxid.size(), 64u);
            Chain().Mine(6);
        }
        ASSERT_TRUE(SpinUntil([&] { return Await(Btc().UpdateBalance()).unconfirmed == 0; }, 30000));
        const auto before = Await(Btc().UpdateBalance()).confirmed;

        std::string at;
        for (int step = 1; step <= 6 && at != "swap-keys-free"; ++step) {
            ClockAhead(kPastBothLocks + step * 61);
            at = alice.Run("process-error-state");
            Chain().Mine(6);
        }
        EXPECT_EQ(at, "swap-keys-free");
        if (bobPunished) {
            EXPECT_EQ(Text(aliceChain, "bob", "punish-txid"), punishTxid);
            EXPECT_TRUE(Text(aliceChain, "alice", "refund-txid").empty());
            EXPECT_EQ(Await(Btc().UpdateBalance()).confirmed, before);
        } else {
            EXPECT_EQ(Text(aliceChain, "alice", "refund-txid").size(), 64u);
            EXPECT_TRUE(aliceChain["alice"].contains("refund-tx-confirmations"));
            // Her coins came back less the cancel's and the refund's fees, to the unit.
            const uint64_t cancelAmount =
                std::stoull(alice.swap->GetTransactionData("btc-cancel-tx-amount")->get<std::string>());
            const uint64_t fee = std::stoull(alice.swap->GetTransactionData("refund-tx-fee")->get<std::string>());
            EXPECT_TRUE(SpinUntil([&] { return Await(Btc().UpdateBalance()).confirmed == before + cancelAmount - fee; },
                                  30000));
        }
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    }
}

// Alice's cancel was recorded and taken as out, but the server lost it while Bob's redeem, which
// spends the same lock output, was mined (another node had the redeem first, or it replaced the
// cancel). Her cancel can never confirm: waiting for it, she waited for ever and left the Monero
// his redeem gives her in the shared wallet. She drops the cancel and takes his share from the
// redeem, on her track and in error mode.
TEST_P(XmrBtcTransactionsChain, AliceWhoseCancelTheServerLostWhileBobsRedeemWasMinedTakesHisShareFromIt) {
    for (const bool errorMode : {false, true}) {
        SCOPED_TRACE(errorMode ? "error mode" : "on her track");
        BobAtHisRedeem();
        Side& alice = *alice_;
        Side& bob = *bob_;
        json& aliceChain = alice.swap->GetBlockchainState().data;

        // The cancel is recorded before it leaves; the server takes none here, and the record is
        // then marked out, as a send the server answered and later lost leaves it.
        RefuseBroadcasts(true);
        EXPECT_EQ(alice.Run("btc-cancel-send"), "btc-cancel-send");
        RefuseBroadcasts(false);
        const std::string cancelTxid = Text(aliceChain, "alice", "cancel-txid");
        ASSERT_EQ(cancelTxid.size(), 64u);
        core::statemachine::swaps::coinswap::v1::LegTransaction::Update(
            aliceChain, "alice", "cancel",
            [](auto& recorded) { recorded.send_timestamp_ms = QDateTime::currentMSecsSinceEpoch(); });
        EXPECT_TRUE(client_->Call("blockchain.transaction.get", {QString::fromStdString(cancelTxid)}).isError);

        EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-redeem-wait-confirm");
        const std::string redeemTxid = Text(bob.swap->GetBlockchainState().data, "bob", "redeem-txid");
        ASSERT_EQ(redeemTxid.size(), 64u);
        Chain().Mine(6);

        ClockAhead(kPastBothLocks);
        AliceTakesBobsShareFromHisRedeem(redeemTxid, errorMode ? nullptr : "btc-cancel-wait-confirm");
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, XmrBtcTransactionsChain,
                         ::testing::Values(ElectrumChain::Kind::Bitcoin, ElectrumChain::Kind::Orvelle),
                         [](const auto& info) { return info.param == ElectrumChain::Kind::Bitcoin ? "Btc" : "Orv"; });

// The branch selectors a block may hold where nodes relay only 0x01: true by consensus all the same.
const std::vector<Bytes> kTrueSelectors = {{0x02}, {0x00, 0x01}, {0x81}};

std::string SelectorHex(const Bytes& selector) {
    return Hex(QByteArray(reinterpret_cast<const char*>(selector.data()), qsizetype(selector.size())));
}

// Bob's redeem carries a branch selector other than 0x01, which btcd's pool refuses even in regtest
// but a block may hold, since any true item opens the redeem branch. Alice must see it as his redeem
// all the same and take his share from it: she paid her coins, and the Monero is hers only with that
// share. The test mines the block itself, as a miner who takes such spends would.
TEST_P(XmrBtcTransactionsChain, AliceTakesBobsShareFromHisRedeemWhateverTrueBranchSelectorItCarries) {
    if (GetParam() != ElectrumChain::Kind::Bitcoin) {
        GTEST_SKIP() << "only btcd mines a block the test makes";
    }
    for (const Bytes& selector : kTrueSelectors) {
        SCOPED_TRACE(SelectorHex(selector));
        BobAtHisRedeem();
        Side& alice = *alice_;
        Side& bob = *bob_;
        // Bob's handler records his redeem; the node is kept from taking the 0x01 form of it.
        RefuseBroadcasts(true);
        EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-redeem-send");
        RefuseBroadcasts(false);
        const auto recorded = core::statemachine::swaps::coinswap::v1::LegTransaction::Read(
            bob.swap->GetBlockchainState().data, "bob", "redeem");
        auto redeem = Transaction::FromHex(recorded.hex.value_or(""));
        ASSERT_TRUE(redeem);
        ASSERT_EQ(redeem->inputs.at(0).witness.size(), 6u);
        redeem->inputs[0].witness[4] = selector;
        EXPECT_TRUE(TryBroadcast(*redeem).isError);
        const auto before = Await(Btc().UpdateBalance()).confirmed;
        Chain().MineWith({QString::fromStdString(redeem->ToHex())});
        Chain().Mine(5);

        EXPECT_EQ(alice.Run("btc-redeem-scan"), "btc-redeem-send");
        const std::string redeemTxid = core::bitcoin::chain::HashToHex(redeem->Txid());
        EXPECT_EQ(Text(alice.swap->GetBlockchainState().data, "bob", "redeem-txid"), redeemTxid);
        EXPECT_EQ(Text(alice.swap->GetCommunication().data, "bob", "xmr-prv-spend-key"), ShareHex(bob_share_));
        ExpectWholeSpendKey(alice, "alice");
        // The lock paid Bob its amount less the redeem's fee.
        const uint64_t fee = std::stoull(bob.swap->GetTransactionData("redeem-tx-fee")->get<std::string>());
        EXPECT_TRUE(SpinUntil([&] { return Await(Btc().UpdateBalance()).confirmed == before + kLockSats - fee; }, 30000));
    }
}

// Alice's refund carries a branch selector other than 0x01 and is mined by a miner who takes it. It
// is her refund all the same: Bob takes her share from it and goes on to take his Monero back,
// rather than punish a cancel output that is spent and wait there for ever with his Monero in the
// shared wallet.
TEST_P(XmrBtcTransactionsChain, BobTakesAlicesShareFromHerRefundWhateverTrueBranchSelectorItCarries) {
    if (GetParam() != ElectrumChain::Kind::Bitcoin) {
        GTEST_SKIP() << "only btcd mines a block the test makes";
    }
    for (const Bytes& selector : kTrueSelectors) {
        SCOPED_TRACE(SelectorHex(selector));
        LockedPastBothLocks();
        Side& alice = *alice_;
        Side& bob = *bob_;
        EXPECT_EQ(bob.Run("xmr-fund-wait-verify"), "xmr-cancel-send");
        EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-cancel-wait-confirm");
        Chain().Mine(6);
        EXPECT_EQ(bob.Run("xmr-cancel-wait-confirm"), "xmr-cancel-success");
        EXPECT_EQ(bob.Run("xmr-cancel-success"), "xmr-refund-scan");
        EXPECT_EQ(alice.Run("btc-fund-wait-verify"), "btc-cancel-send");
        EXPECT_EQ(alice.Run("btc-cancel-send"), "btc-cancel-wait-confirm");
        EXPECT_EQ(alice.Run("btc-cancel-wait-confirm"), "btc-cancel-success");
        EXPECT_EQ(alice.Run("btc-cancel-success"), "btc-refund-send");
        // Alice's handler records her refund; the node is kept from taking the 0x01 form of it.
        RefuseBroadcasts(true);
        EXPECT_EQ(alice.Run("btc-refund-send"), "btc-refund-send");
        RefuseBroadcasts(false);
        const auto recorded = core::statemachine::swaps::coinswap::v1::LegTransaction::Read(
            alice.swap->GetBlockchainState().data, "alice", "refund");
        auto refund = Transaction::FromHex(recorded.hex.value_or(""));
        ASSERT_TRUE(refund);
        ASSERT_EQ(refund->inputs.at(0).witness.size(), 5u);
        refund->inputs[0].witness[3] = selector;
        EXPECT_TRUE(TryBroadcast(*refund).isError);
        const auto before = Await(Btc().UpdateBalance()).confirmed;
        Chain().MineWith({QString::fromStdString(refund->ToHex())});
        Chain().Mine(5);

        EXPECT_EQ(bob.Run("xmr-refund-scan"), "xmr-refund-send");
        EXPECT_EQ(Text(bob.swap->GetCommunication().data, "alice", "xmr-prv-spend-key"), ShareHex(alice_share_));
        EXPECT_EQ(Text(bob.swap->GetBlockchainState().data, "alice", "refund-txid"),
                  core::bitcoin::chain::HashToHex(refund->Txid()));
        ExpectWholeSpendKey(bob, "bob");
        // Alice got the cancel's output back less the refund's fee; Bob punished nothing.
        const uint64_t cancelAmount = std::stoull(bob.swap->GetTransactionData("btc-cancel-tx-amount")->get<std::string>());
        const uint64_t fee = std::stoull(alice.swap->GetTransactionData("refund-tx-fee")->get<std::string>());
        EXPECT_TRUE(SpinUntil([&] { return Await(Btc().UpdateBalance()).confirmed == before + cancelAmount - fee; }, 30000));
        EXPECT_TRUE(Text(bob.swap->GetBlockchainState().data, "bob", "punish-txid").empty());
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
    }
}

// The redeem or refund as `side` recorded it and the child that lifts it, both from the record;
// the child spends the spend's output back to the same key and the two pay half as much again as
// the spend alone.
void ExpectChildLifts(Side& side, const char* section, const std::string& kind) {
    const json& chain = side.swap->GetBlockchainState().data;
    const auto spend = Transaction::FromHex(Text(chain, section, (kind + "-tx-hex").c_str()));
    const auto child = Transaction::FromHex(Text(chain, section, (kind + "-child-tx-hex").c_str()));
    ASSERT_TRUE(spend && child);
    ASSERT_EQ(child->inputs.size(), 1u);
    EXPECT_EQ(core::bitcoin::chain::HashToHex(child->inputs[0].previous.hash), Text(chain, section, (kind + "-txid").c_str()));
    EXPECT_EQ(child->inputs[0].previous.index, 0u);
    ASSERT_EQ(child->outputs.size(), 1u);
    EXPECT_EQ(child->outputs[0].script, spend->outputs.at(0).script);
    const uint64_t spendFee = std::stoull(side.swap->GetTransactionData(kind + "-tx-fee")->get<std::string>());
    const uint64_t childFee = spend->outputs[0].value - child->outputs[0].value;
    EXPECT_GE(spendFee + childFee, spendFee + spendFee / 2);
    EXPECT_TRUE(HasLog(*side.swap, "The " + kind + " transaction waits unconfirmed: a child paying a higher fee was sent, "
                                   "txid: " + Text(chain, section, (kind + "-child-txid").c_str())));
}

// Bob's redeem went out but is still unconfirmed once less than his margin of the first lock is
// left: his share shows in it, and once the lock passes a node may mine Alice's cancel instead. Its
// fee is fixed by her signature, but its output is his: he sends a child that pays for both, says
// so in the swap's log, replaces it by one paying more while both stay unconfirmed (where the
// chain takes replacements), and the child is mined with the redeem.
TEST_P(XmrBtcTransactionsChain, BobsRedeemStillUnconfirmedInsideTheMarginIsLiftedByAChild) {
    spends_pay_swap_keys_ = true;
    BobAtHisRedeem();
    Side& bob = *bob_;
    const json& bobChain = bob.swap->GetBlockchainState().data;
    EXPECT_EQ(bob.Run("xmr-redeem-send"), "xmr-redeem-wait-confirm");
    const std::string redeemTxid = Text(bobChain, "bob", "redeem-txid");
    ASSERT_EQ(redeemTxid.size(), 64u);
    // Outside the margin nothing is lifted.
    EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-redeem-wait-confirm");
    EXPECT_TRUE(Text(bobChain, "bob", "redeem-child-txid").empty());

    ClockAhead(kInsideTheRedeemMargin);
    EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-redeem-wait-confirm");
    const std::string childTxid = Text(bobChain, "bob", "redeem-child-txid");
    ASSERT_EQ(childTxid.size(), 64u);
    ExpectChildLifts(bob, "bob", "redeem");
    const auto childFee = [&] {
        const auto spend = Transaction::FromHex(Text(bobChain, "bob", "redeem-tx-hex"));
        const auto child = Transaction::FromHex(Text(bobChain, "bob", "redeem-child-tx-hex"));
        return spend && child ? spend->outputs.at(0).value - child->outputs.at(0).value : 0;
    };
    const uint64_t firstFee = childFee();

    // A look before the child had its ten minutes leaves it as it is.
    ClockAhead(kInsideTheRedeemMargin + 31);
    EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-redeem-wait-confirm");
    EXPECT_EQ(Text(bobChain, "bob", "redeem-child-txid"), childTxid);

    // Every ten minutes after, nothing mined: on Bitcoin the child is replaced by one paying more
    // until the fee ceiling of the spend leaves no room; the Orvelle chain replaces nothing, and
    // the recorded child stays the one it holds. The first lock has passed by the first of these
    // looks: Bob turns to the cancel that races his redeem, whose step lifts the redeem as well.
    const bool bitcoin = GetParam() == ElectrumChain::Kind::Bitcoin;
    const uint64_t spendFee = std::stoull(bob.swap->GetTransactionData("redeem-tx-fee")->get<std::string>());
    const uint64_t ceiling = core::statemachine::swaps::coinswap::v1::XmrBtcFeeBounds::Ceiling(kLockSats);
    std::vector<std::string> children{childTxid};
    uint64_t fee = firstFee;
    bool replacedAtLastLook = false;
    for (int look = 1; look <= 4; ++look) {
        SCOPED_TRACE("look " + std::to_string(look));
        ClockAhead(kInsideTheRedeemMargin + look * 601);
        EXPECT_EQ(bob.Run(look == 1 ? "xmr-redeem-wait-confirm" : "xmr-cancel-send"), "xmr-cancel-send");
        const std::string now = Text(bobChain, "bob", "redeem-child-txid");
        EXPECT_LE(spendFee + childFee(), ceiling);
        replacedAtLastLook = now != children.back();
        if (replacedAtLastLook) {
            EXPECT_GT(childFee(), fee);
            ExpectChildLifts(bob, "bob", "redeem");
            EXPECT_TRUE(client_->Call("blockchain.transaction.get", {QString::fromStdString(children.back())}).isError);
            children.push_back(now);
        }
        fee = childFee();
    }
    const json replaced =
        core::statemachine::swaps::coinswap::v1::GetJsonValue(bobChain, "bob", "redeem-child-replaced");
    if (bitcoin) {
        // Replaced at least once, and at the last look the ceiling left no room.
        EXPECT_GE(children.size(), 2u);
        EXPECT_FALSE(replacedAtLastLook);
        EXPECT_GT(spendFee + fee, ceiling - ceiling / 4);
        ASSERT_EQ(replaced.size(), children.size() - 1);
        for (size_t i = 0; i < replaced.size(); ++i) {
            EXPECT_EQ(replaced[i].value("txid", ""), children[i]);
        }
    } else {
        EXPECT_EQ(children.size(), 1u);
        EXPECT_EQ(fee, firstFee);
        EXPECT_TRUE(replaced.empty());
    }
    const std::string lastTxid = children.back();
    EXPECT_FALSE(client_->Call("blockchain.transaction.get", {QString::fromStdString(lastTxid)}).isError);

    // Mined with the redeem, the child that lifted it is the one recorded, and the redeem holds
    // the lock output against the cancel.
    Chain().Mine(6);
    ClockAhead(kInsideTheRedeemMargin + 4 * 601 + 11);
    EXPECT_EQ(bob.Run("xmr-cancel-send"), "xmr-redeem-wait-confirm");
    ClockAhead(kInsideTheRedeemMargin + 4 * 601 + 42);
    EXPECT_EQ(bob.Run("xmr-redeem-wait-confirm"), "xmr-redeem-success");
    EXPECT_EQ(Text(bobChain, "bob", "redeem-child-txid"), lastTxid);
    const auto mined = client_->Call("blockchain.transaction.get", {QString::fromStdString(lastTxid), true});
    ASSERT_FALSE(mined.isError) << mined.message.toStdString();
    EXPECT_GE(mined.result.toObject().value("confirmations").toInt(), 1);
    core::swaps::coinswap::SwapClock::SetClock(nullptr);
}

// Alice's refund likewise shows her share, and once the second lock passed Bob's punish may be
// mined in its place: still unconfirmed inside her margin of that lock, it is lifted by a child.
TEST_P(XmrBtcTransactionsChain, AlicesRefundStillUnconfirmedInsideTheMarginIsLiftedByAChild) {
    spends_pay_swap_keys_ = true;
    LockWithSecretsKept();
    Side& alice = *alice_;
    const json& aliceChain = alice.swap->GetBlockchainState().data;
    ClockAhead(kPastBothLocks);
    EXPECT_EQ(alice.Run("btc-fund-wait-verify"), "btc-cancel-send");
    EXPECT_EQ(alice.Run("btc-cancel-send"), "btc-cancel-wait-confirm");
    Chain().Mine(6);
    EXPECT_EQ(alice.Run("btc-cancel-wait-confirm"), "btc-cancel-success");
    EXPECT_EQ(alice.Run("btc-cancel-success"), "btc-refund-send");
    EXPECT_EQ(alice.Run("btc-refund-send"), "btc-refund-wait-confirm");
    EXPECT_EQ(alice.Run("btc-refund-wait-confirm"), "btc-refund-wait-confirm");
    const std::string childTxid = Text(aliceChain, "alice", "refund-child-txid");
    ASSERT_EQ(childTxid.size(), 64u);
    ExpectChildLifts(alice, "alice", "refund");

    Chain().Mine(6);
    ClockAhead(kPastBothLocks + 31);
    EXPECT_EQ(alice.Run("btc-refund-wait-confirm"), "btc-refund-success");
    const auto mined = client_->Call("blockchain.transaction.get", {QString::fromStdString(childTxid), true});
    ASSERT_FALSE(mined.isError) << mined.message.toStdString();
    EXPECT_GE(mined.result.toObject().value("confirmations").toInt(), 1);
    core::swaps::coinswap::SwapClock::SetClock(nullptr);
}

// The same transactions with both locks counted in time (one unit of 512 s), as the wallet makes
// them; only the Orvelle chain's clock can be moved for a test.
class XmrBtcLocksInTime : public XmrBtcTransactionsChain {};

INSTANTIATE_TEST_SUITE_P(MovableClock, XmrBtcLocksInTime, ::testing::Values(ElectrumChain::Kind::Orvelle),
                         [](const ::testing::TestParamInfo<ElectrumChain::Kind>&) { return std::string("Orv"); });

// Both locks are counted as consensus counts them, from the median time past of the block before
// the one that holds the lock (the cancel), and the chain takes a spend they hold only once its own
// median time past has passed them, which on the main network runs about an hour behind the clock.
// With the swap's clock ten minutes past each lock and the chain's median short of it, Alice's cancel
// and then Bob's punish are neither recorded nor sent (they used to be sent and refused as not final,
// again at every pace); once the chain's median passes the lock each goes out and is mined: the
// cancel holds the amount agreed for it, and the punish pays Bob that less its fee, to the unit.
TEST_P(XmrBtcLocksInTime, AlicesCancelAndBobsPunishGoOutOnlyOnceTheChainsMedianTimePassesTheirLocks) {
    constexpr uint32_t kOneUnitInTime = 0x00400001;
    constexpr int64_t kUnit = 512;
    FundWallet();
    NewSwap();
    Side& alice = *alice_;
    Side& bob = *bob_;
    for (Side* side : {alice_.get(), bob_.get()}) {
        side->swap->GetCommunication().data["alice"]["locktime-1"] = kOneUnitInTime;
        side->swap->GetCommunication().data["alice"]["locktime-2"] = kOneUnitInTime;
    }
    AgreeSharedSpendKey(alice, bob, alice_share_, bob_share_);
    LockAndPassBothChecks(alice, bob, Chain());
    SetJsonValue(bob.swap->GetBlockchainState().data, "bob", "fund-txid", std::string(64, 'b'));
    SetJsonValue(bob.swap->GetBlockchainState().data, "bob", "fund-tx-confirmations", 10);
    const json& aliceChain = alice.swap->GetBlockchainState().data;
    const json& bobChain = bob.swap->GetBlockchainState().data;
    const int64_t lockStart = ConsensusLockStart(*client_, Text(aliceChain, "alice", "fund-txid"));
    const auto before = Await(Btc().UpdateBalance()).confirmed;

    // Each step runs a pace after the one before by the swap's clock.
    int64_t now = lockStart + kUnit + 600;
    const auto runAt = [&](Side& side, const char* name) {
        ClockAt(now += 31);
        return side.Run(name);
    };
    const auto unknownToTheServer = [&](const std::string& txid) {
        return client_->Call("blockchain.transaction.get", {QString::fromStdString(txid)}).isError;
    };
    const auto cancelTx = Transaction::FromHex(alice.swap->GetTransactionData("btc-cancel-tx")->get<std::string>());
    ASSERT_TRUE(cancelTx);
    const std::string cancelTxid = core::bitcoin::chain::HashToHex(cancelTx->Txid());
    ASSERT_LT(Chain().MedianTimePast(), lockStart + kUnit);
    EXPECT_EQ(runAt(alice, "btc-fund-wait-verify"), "btc-cancel-send");
    for (int look = 0; look < 2; ++look) {
        EXPECT_EQ(runAt(alice, "btc-cancel-send"), "btc-cancel-send");
    }
    EXPECT_TRUE(Text(aliceChain, "alice", "cancel-txid").empty());
    EXPECT_TRUE(unknownToTheServer(cancelTxid));

    ASSERT_GE(Chain().AdvanceTime(kUnit + 60), lockStart + kUnit);
    EXPECT_EQ(runAt(alice, "btc-cancel-send"), "btc-cancel-wait-confirm");
    EXPECT_EQ(Text(aliceChain, "alice", "cancel-txid"), cancelTxid);
    Chain().Mine(6);
    EXPECT_EQ(runAt(alice, "btc-cancel-wait-confirm"), "btc-cancel-success");
    // The amounts both sides agreed in the exchange, the fees within their bounds.
    const auto agreed = [&](const char* key) {
        return int64_t(std::stoull(alice.swap->GetTransactionData(key)->get<std::string>()));
    };
    const int64_t cancelAmount = agreed("btc-cancel-tx-amount");
    EXPECT_GT(cancelAmount, kLockSats - 5 * kFee);
    const QJsonObject cancel =
        client_->Result("blockchain.transaction.get", {QString::fromStdString(cancelTxid), true}).toObject();
    EXPECT_EQ(std::llround(cancel.value("vout").toArray().at(0).toObject().value("value").toDouble() * 1e8), cancelAmount);

    // Bob turns to his punish by the swap's clock, ten minutes past the second lock.
    const int64_t cancelStart = ConsensusLockStart(*client_, cancelTxid);
    now = std::max(now, cancelStart + kUnit + 600);
    EXPECT_EQ(runAt(bob, "xmr-refund-scan"), "xmr-punish-send");
    ASSERT_LT(Chain().MedianTimePast(), cancelStart + kUnit);
    for (int look = 0; look < 2; ++look) {
        EXPECT_EQ(runAt(bob, "xmr-punish-send"), "xmr-punish-send");
    }
    EXPECT_TRUE(Text(bobChain, "bob", "punish-txid").empty());

    ASSERT_GE(Chain().AdvanceTime(kUnit + 60), cancelStart + kUnit);
    EXPECT_EQ(runAt(bob, "xmr-punish-send"), "xmr-punish-wait-confirm");
    const std::string punishTxid = Text(bobChain, "bob", "punish-txid");
    ASSERT_EQ(punishTxid.size(), 64u);
    Chain().Mine(6);
    EXPECT_EQ(runAt(bob, "xmr-punish-wait-confirm"), "xmr-punish-success");
    const int64_t punishFee = agreed("punish-tx-fee");
    EXPECT_TRUE(SpinUntil([&] { return Await(Btc().UpdateBalance()).confirmed == before + cancelAmount - punishFee; }, 30000))
        << Await(Btc().UpdateBalance()).confirmed << " after " << before;
    core::swaps::coinswap::SwapClock::SetClock(nullptr);
}

}  // namespace
}  // namespace velkor::test::xmr_btc_transactions_chain_test
