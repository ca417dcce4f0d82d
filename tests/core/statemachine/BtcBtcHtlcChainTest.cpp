// The contract and the swap transactions of the BTC-like/BTC-like swap against the local chains
// behind our Electrum front, whose nodes check every script: a contract pays its redeemer only
// with the secret and its funder only after its lock time.

#include "AccountWalletFixture.h"
#include "support/LoopbackNetwork.h"

#include "chains/ElectrumChain.h"
#include "chains/TestKey.h"
#ifdef VELKOR_TXCHECK
#include "core/bitcoin/chain/BtcdCheck.h"
#endif
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/hdwallet/KeyData.h"
#include "core/hdwallet/HDWalletState.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/orders/LimitOrder.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "core/trades/Trade.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"
#include "core/transaction/ISendResult.h"
#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <future>
#include <ostream>
#include <thread>

namespace velkor::test {
namespace {

using core::accounts::BitcoinAccount;
using core::bitcoin::chain::Bytes;
using core::statemachine::IState;
using core::statemachine::swaps::coinswap::v1::SetJsonValue;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorBtcBtc;
using core::swaps::coinswap::CoinSwap;
using core::transaction::BtcBuildParams;
using core::transaction::BtcBuildResult;
using nlohmann::json;

const std::vector<std::string> kPhrase = [] {
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    return words;
}();

// Trade amounts small enough for the chains' test funds: the alpha asset in BTC, the beta in ORV.
constexpr uint64_t kBtcAmount = 100'000;
constexpr uint64_t kOrvAmount = 200'000;

core::coins::CoinPtr TestnetCoin(const std::string& code) {
    const core::coins::Coins coins(true);
    for (const auto& coin : coins.testnet_coins) {
        if (coin->code == code) {
            return coin;
        }
    }
    throw std::runtime_error("no testnet coin " + code);
}

// A trade of 0.001 of the alpha coin against 0.002 of the beta coin.
std::shared_ptr<core::trades::ITrade> SmallTrade(const std::string& alphaCode = "BTC",
                                                 const std::string& betaCode = "ORV",
                                                 const std::string& id = "htlc-trade") {
    using namespace core::orders;
    const auto first = TestnetCoin(alphaCode);
    const auto second = TestnetCoin(betaCode);
    const OrderAsset alpha(first->coin_uid, alphaCode, float100_t("0.001"), float100_t("0.001"), float100_t("0.001"));
    const OrderAsset beta(second->coin_uid, betaCode, float100_t("0.002"), float100_t("0.002"), float100_t(0));
    const auto maker = std::make_shared<LimitOrder>(OrderOperation::Sell, "maker-order", alpha, beta, float100_t("2"),
                                                    OrderMaker("{maker}", "maker-node"), 1700000000000);
    const auto taker = std::make_shared<LimitOrder>(OrderOperation::Buy, "taker-order", alpha, beta, float100_t("2"),
                                                    OrderMaker("{taker}", "taker-node"), 1700000000000);
    return std::make_shared<core::trades::Trade>(id, alpha, beta, maker, taker);
}

// Builds no machine: the workers here only carry a swap's context.
class NoMachineFactory : public core::statemachine::swaps::coinswap::v1::Factory {
public:
    bool BuildBtcBtcStates(const std::shared_ptr<core::statemachine::IStateMachine>&) override { return false; }
};

// One side's record of the swap, over the shared wallet, reached through a state as the handlers
// reach it. The side is the taker (Alice) or the maker (Bob) by its relay address.
struct Side {
    Side(LoopbackNetwork& network, const std::string& address, core::wallet::Wallet& wallet,
         const std::shared_ptr<core::trades::ITrade>& trade)
        : gateway(network, address), processor(&gateway, &wallet) {
        processor.SetFactoryMaker([] { return std::make_shared<NoMachineFactory>(); });
        swap = std::make_shared<CoinSwap>(trade, 1);
        if (!swap->ResolveCoins(wallet.GetCoins())) {
            throw std::runtime_error("coins not resolved");
        }
        worker = std::make_unique<core::swaps::coinswap::SwapWorker>(&processor, swap);
        auto context = std::make_shared<core::statemachine::swaps::coinswap::Context>(worker.get(), &wallet, swap,
                                                                                      nullptr);
        machine = core::statemachine::swaps::coinswap::v1::Factory().MakeMachine("probe", context);
        state = core::statemachine::swaps::coinswap::MakeState("probe", machine, machine->GetContext("common"),
                                                               nullptr);
    }
    ~Side() {
        state.reset();
        machine.reset();
        worker.reset();
        gateway.UnregisterReceiver(&processor);
    }
    json& Communication() { return swap->GetCommunication().data; }
    json& Chain() { return swap->GetBlockchainState().data; }

    LoopbackGateway gateway;
    core::swaps::coinswap::SwapProcessor processor;
    std::shared_ptr<CoinSwap> swap;
    std::unique_ptr<core::swaps::coinswap::SwapWorker> worker;
    std::shared_ptr<core::statemachine::IStateMachine> machine;
    std::shared_ptr<IState> state;
};

// Runs a blocking operation off the test thread and serves the event loop meanwhile, as a swap
// worker's thread does while the GUI thread runs the accounts.
template <typename F>
auto OffThread(F&& f) {
    return Await(std::async(std::launch::async, std::forward<F>(f)), 120000);
}

QByteArray Q(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

Bytes B(const QByteArray& bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

// The chain a case runs on and the Electrum server its wallet asks: our front, or ElectrumX over
// the same node (Bitcoin only).
struct ChainCase {
    // Implicit, so that a list of chains alone gives cases on our front.
    ChainCase(ElectrumChain::Kind k, ElectrumChain::Server s = ElectrumChain::Server::Front) : kind(k), server(s) {}
    ElectrumChain::Kind kind;
    ElectrumChain::Server server;
};

void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << (c.kind == ElectrumChain::Kind::Bitcoin ? "Bitcoin" : "Orvelle")
         << (c.server == ElectrumChain::Server::ElectrumX ? " through ElectrumX" : "");
}

std::string ChainCaseName(const ::testing::TestParamInfo<ChainCase>& info) {
    return std::string(info.param.kind == ElectrumChain::Kind::Bitcoin ? "Bitcoin" : "Orvelle") +
           (info.param.server == ElectrumChain::Server::ElectrumX ? "OnElectrumX" : "");
}

class BtcBtcHtlcChain : public ::testing::TestWithParam<ChainCase> {
protected:
    void SetUp() override {
        kind_ = GetParam().kind;
        chain_ = std::make_unique<ElectrumChain>(kind_, 101, ChainServer());
        const bool bitcoin = kind_ == ElectrumChain::Kind::Bitcoin;
        hrp_ = bitcoin ? "tb" : "torv";
        const std::string server = bitcoin ? "bitcoin" : "orvelle";
        wallet_ = std::make_unique<AccountWallet>(
            kPhrase, ServersConfig("testnet", {{server, {chain_->ElectrumUrl().toString().toStdString()}}},
                                   chain_->CaFile().toStdString()),
            BlockchainSettings());
        account_ = &dynamic_cast<BitcoinAccount&>(
            wallet_->Account(bitcoin ? core::coins::CoinType::Bitcoin : core::coins::CoinType::Orvelle));
        if (bitcoin) {
            chain_->SetFeeRate(0.0001);
            wallet_->GetWallet().GetBitcoinObserver()->Start();
        } else {
            wallet_->GetWallet().GetOrvelleObserver()->Start();
        }
        ASSERT_TRUE(SpinUntil([&] { return account_->IsReady() && account_->GetCurrentAddress(); }, 60000));
    }
    void TearDown() override {
        alice_.reset();
        bob_.reset();
        // A chain that did not start left no wallet to stop.
        if (!wallet_) {
        } else if (kind_ == ElectrumChain::Kind::Bitcoin) {
            wallet_->GetWallet().GetBitcoinObserver()->Stop();
        } else {
            wallet_->GetWallet().GetOrvelleObserver()->Stop();
        }
        wallet_.reset();
        chain_.reset();
    }

    // The Electrum server the wallet asks: the case's, unless a fixture needs another.
    virtual ElectrumChain::Server ChainServer() const { return GetParam().server; }
    // The wallet's blockchain settings: the built-in ones unless a case needs others.
    virtual json BlockchainSettings() const { return json::object(); }

    // Pays the wallet's current address and waits until the account lists the new output.
    void Pay(uint64_t sats) {
        // The current address is briefly absent while the account moves on to the next one.
        std::optional<std::string> current;
        ASSERT_TRUE(SpinUntil([&] { return (current = account_->GetCurrentAddress()).has_value(); }, 30000));
        const std::string address = *current;
        const auto program = core::bitcoin::chain::DecodeSegwitAddress(hrp_, address);
        ASSERT_TRUE(program) << address;
        const auto payment = chain_->FundScript(
            Q(core::bitcoin::chain::Script::PayToWitness(0, program->program).GetBytes()), static_cast<qint64>(sats),
            true);
        const std::string txid = payment.txid.toStdString();
        paid_txid_ = payment.txid;
        const bool listed = SpinUntil(
            [&] {
                const auto utxos = OffThread([this] { return account_->GetUtxo().get(); });
                for (const auto& group : utxos) {
                    for (const auto& utxo : group.utxos) {
                        if (utxo.tx_hash == txid) {
                            return true;
                        }
                    }
                }
                SpinFor(1000);
                return false;
            },
            60000);
        ASSERT_TRUE(listed) << "payment " << txid << " not among the account's outputs";
    }

    // Both records of a swap where Alice locks this chain's coin and Bob the other one (the other
    // BTC-like coin, or the coin of `otherCode`), with Alice's secret, her lock at `locktime` and
    // the identities of keys held by the wallet.
    void MakeSwap(uint32_t locktime, const std::string& otherCode = "") {
        const auto own = account_->GetCoin();
        const auto other = TestnetCoin(!otherCode.empty() ? otherCode : own->code == "BTC" ? "ORV" : "BTC");
        const auto trade = otherCode.empty() ? SmallTrade() : SmallTrade(own->code, otherCode);
        alice_ = std::make_unique<Side>(network_, "taker-node", wallet_->GetWallet(), trade);
        bob_ = std::make_unique<Side>(network_, "maker-node", wallet_->GetWallet(), trade);
        alice_->swap->SetCommonData("from-coin-uid", own->coin_uid);
        alice_->swap->SetCommonData("to-coin-uid", other->coin_uid);
        bob_->swap->SetCommonData("from-coin-uid", other->coin_uid);
        bob_->swap->SetCommonData("to-coin-uid", own->coin_uid);

        const auto guard = [&] {
            return OffThread([this] {
                return account_->GetSwapKeyDataGuard(core::coins::CategoryIndexType::Receive).get();
            });
        };
        alice_->swap->GetSwapKeys() = core::swaps::coinswap::SwapKeys(guard(), guard());
        bob_->swap->GetSwapKeys() = core::swaps::coinswap::SwapKeys(guard(), guard());
        const auto address = [&](const core::swaps::coinswap::SwapKeys::GuardPtr& key) {
            return account_->GetAddressByKey(*key->GetKeyData());
        };
        secret_ = TestKey::Random().Secret();
        json communication;
        SetJsonValue(communication, "alice", "secret-plain", Q(B(secret_)).toHex().toStdString());
        SetJsonValue(communication, "alice", "secret-hash", Sha256(secret_).toHex().toStdString());
        SetJsonValue(communication, "alice", "locktime-expiration", locktime);
        SetJsonValue(communication, "alice", "wallet-refund-identity", address(alice_->swap->GetSwapKeys().refund_key));
        SetJsonValue(communication, "bob", "wallet-redeem-identity", address(bob_->swap->GetSwapKeys().redeem_key));
        alice_->Communication() = communication;
        bob_->Communication() = communication;
    }

    std::shared_ptr<BtcBuildResult> Build(Side& side, const std::string& name) {
        return OffThread([&] {
            const WorkerCreatorBtcBtc creator;
            return creator.BuildSwapTransaction(creator.GetBuildParams(name, *side.state), *side.state);
        });
    }

    std::shared_ptr<core::transaction::ISendResult> Send(const std::shared_ptr<BtcBuildResult>& built) {
        return Await(account_->SendTransaction(built), 60000);
    }

    // Confirmations of a transaction as the account's server reports them; -1 when it is unknown.
    int64_t Confirmations(const std::string& txid) {
        const auto tx = OffThread([&] { return core::statemachine::swaps::coinswap::v1::btcbtc::RequestTransaction(*account_, txid); });
        return tx ? tx->confirmations.value_or(0) : -1;
    }

    // Alice funds her contract; both records learn the fund transaction.
    std::string Fund() {
        const auto built = Build(*alice_, "fund-tx");
        EXPECT_FALSE(built->HasError()) << built->GetError();
        const auto sent = Send(built);
        EXPECT_FALSE(sent->HasError()) << sent->GetError();
        const std::string txid = core::bitcoin::chain::HashToHex(built->GetSignedTransaction()->Txid());
        chain_->Mine(1);
        SetJsonValue(alice_->Chain(), "alice", "fund-txid", txid);
        SetJsonValue(bob_->Chain(), "alice", "fund-txid", txid);
        // The contract is the fund's first output.
        SetJsonValue(alice_->Chain(), "alice", "fund-vout", 0);
        SetJsonValue(bob_->Chain(), "alice", "fund-vout", 0);
        return txid;
    }

    ElectrumChain::Kind kind_ = ElectrumChain::Kind::Bitcoin;
    std::string hrp_;
    std::unique_ptr<ElectrumChain> chain_;
    std::unique_ptr<AccountWallet> wallet_;
    BitcoinAccount* account_ = nullptr;
    LoopbackNetwork network_;
    std::unique_ptr<Side> alice_;
    std::unique_ptr<Side> bob_;
    QByteArray secret_;
    // The last payment of Pay.
    QString paid_txid_;
};

TEST_P(BtcBtcHtlcChain, ContractPaysTheRedeemerOnlyWithTheSecretAndTheFunderOnlyAfterItsLock) {
    const bool bitcoin = kind_ == ElectrumChain::Kind::Bitcoin;
    const uint64_t amount = bitcoin ? kBtcAmount : kOrvAmount;
    // Two outputs that only together cover the amount and the fee.
    Pay(amount * 6 / 10);
    Pay(amount * 5 / 10);
    const uint32_t locktime = static_cast<uint32_t>(chain_->MedianTimePast() + (bitcoin ? 10 : 3600));
    MakeSwap(locktime);
    const WorkerCreatorBtcBtc creator;

    // The contract, assembled here byte by byte; Bob builds the same one as the counterparty's.
    const auto keyHash = [](const core::swaps::coinswap::SwapKeys::GuardPtr& key) {
        return Hash160(Q(key->GetKeyData()->public_key));
    };
    QByteArray lockBytes(4, 0);
    for (int i = 0; i < 4; ++i) {
        lockBytes[i] = static_cast<char>((locktime >> (8 * i)) & 0xff);
    }
    const QByteArray expected = QByteArray::fromHex("6382012088a820") + Sha256(secret_) +
                                QByteArray::fromHex("8876a914") + keyHash(bob_->swap->GetSwapKeys().redeem_key) +
                                QByteArray::fromHex("6704") + lockBytes + QByteArray::fromHex("b17576a914") +
                                keyHash(alice_->swap->GetSwapKeys().refund_key) + QByteArray::fromHex("6888ac");
    const auto script = OffThread([&] { return creator.GetHtlcScript(*alice_->state, false); });
    EXPECT_EQ(Q(script.GetBytes()).toHex(), expected.toHex());
    EXPECT_EQ(script.GetBytes().size(), 97u);
    EXPECT_EQ(OffThread([&] { return creator.GetHtlcScript(*bob_->state, true); }), script);

    // The fund pays the contract's P2WSH address, spends both outputs and returns the change.
    const auto params = OffThread([&] { return creator.GetBuildParams("fund-tx", *alice_->state); });
    ASSERT_TRUE(params);
    const Bytes scriptHash = B(Sha256(Q(script.GetBytes())));
    EXPECT_EQ(*params->address, core::bitcoin::chain::EncodeSegwitAddress(hrp_, 0, scriptHash));
    EXPECT_EQ(*params->amount, amount);
    const auto fund = Build(*alice_, "fund-tx");
    ASSERT_FALSE(fund->HasError()) << fund->GetError();
    const auto& fundTx = *fund->GetSignedTransaction();
    EXPECT_EQ(fundTx.inputs.size(), 2u);
    ASSERT_EQ(fundTx.outputs.size(), 2u);
    EXPECT_EQ(fundTx.outputs[0].value, amount);
    const uint64_t fundFee = static_cast<uint64_t>(*fund->GetSendTxFee());
    EXPECT_GE(fundFee, core::accounts::CalculateTxFee(bitcoin ? 10'000 : 1'000, fundTx.VirtualSize()));
    EXPECT_EQ(fundTx.outputs[1].value, amount * 11 / 10 - amount - fundFee);
    EXPECT_EQ(fund->GetValue("send-total-amount"), std::to_string(amount + fundFee));

    const std::string fundTxid = Fund();

    // A wrong secret is refused by the chain's script check.
    SetJsonValue(bob_->Communication(), "alice", "secret-plain", TestKey::Random().Secret().toHex().toStdString());
    const auto forged = Build(*bob_, "redeem-tx");
    ASSERT_FALSE(forged->HasError()) << forged->GetError();
    EXPECT_TRUE(Send(forged)->HasError());

    // With the secret, Bob takes the coins at once, and the chain shows the secret in the redeem.
    SetJsonValue(bob_->Communication(), "alice", "secret-plain", secret_.toHex().toStdString());
    const auto redeem = Build(*bob_, "redeem-tx");
    ASSERT_FALSE(redeem->HasError()) << redeem->GetError();
    const auto& redeemTx = *redeem->GetSignedTransaction();
    EXPECT_EQ(redeemTx.lock_time, 0u);
    ASSERT_EQ(redeemTx.inputs.size(), 1u);
    EXPECT_EQ(core::bitcoin::chain::HashToHex(redeemTx.inputs[0].previous.hash), fundTxid);
    EXPECT_EQ(redeemTx.inputs[0].sequence, 0xFFFFFFFDu);
    ASSERT_EQ(redeemTx.inputs[0].witness.size(), 5u);
    EXPECT_EQ(Q(redeemTx.inputs[0].witness[2]), secret_);
    EXPECT_EQ(redeemTx.inputs[0].witness[3], Bytes{1});
    EXPECT_EQ(redeem->GetTransaction()->inputs[0].witness[0], Bytes(73, 0));
    const uint64_t redeemFee = core::accounts::CalculateTxFee(bitcoin ? 10'000 : 1'000, 143);
    EXPECT_EQ(redeemTx.outputs.at(0).value, amount - redeemFee);
    EXPECT_EQ(redeem->GetValue("send-total-amount"), std::to_string(amount));
    const auto redeemed = Send(redeem);
    EXPECT_FALSE(redeemed->HasError()) << redeemed->GetError();
    chain_->Mine(1);
    const std::string redeemTxid = core::bitcoin::chain::HashToHex(redeemTx.Txid());
    ASSERT_TRUE(SpinUntil([&] { return Confirmations(redeemTxid) >= 1; }, 30000));

    // A second contract of the same terms, left alone: its funder takes the coins back, but only
    // once the lock time has passed.
    Pay(amount * 2);
    Fund();
    const auto early = Build(*alice_, "refund-tx");
    ASSERT_FALSE(early->HasError()) << early->GetError();
    const auto& earlyTx = *early->GetSignedTransaction();
    EXPECT_EQ(earlyTx.lock_time, locktime);
    EXPECT_EQ(earlyTx.inputs.at(0).sequence, 0xFFFFFFFDu);
    const std::string refundTxid = core::bitcoin::chain::HashToHex(earlyTx.Txid());
    EXPECT_TRUE(Send(early)->HasError());
    if (bitcoin) {
        // Bitcoin blocks carry real time: the median time past follows the clock once blocks come.
        ASSERT_TRUE(SpinUntil([&] { return QDateTime::currentSecsSinceEpoch() > locktime + 1; }, 120000));
        for (int i = 0; i < 20 && chain_->MedianTimePast() <= locktime; ++i) {
            chain_->Mine(1);
        }
    } else {
        chain_->AdvanceTime(3700);
    }
    ASSERT_GT(chain_->MedianTimePast(), static_cast<qint64>(locktime));
    const auto refunded = Send(Build(*alice_, "refund-tx"));
    EXPECT_FALSE(refunded->HasError()) << refunded->GetError();
    chain_->Mine(1);
    EXPECT_TRUE(SpinUntil([&] { return Confirmations(refundTxid) >= 1; }, 30000));
}

// A lock time from 2^31 on (after 19 January 2038) is pushed as a five-byte script number: its
// four little-endian bytes read as a negative number, and such a contract could never be refunded.
// A fund can be lifted only through its change. With one output just above the amount and its
// fee the wallet funds from it alone, its change too small to pay any child; given more coins,
// the fund takes them too and keeps change that can pay a child all the fee the ceiling allows.
TEST_P(BtcBtcHtlcChain, AFundKeepsChangeEnoughToLiftItWheneverTheWalletsCoinsAllow) {
    const uint64_t amount = kind_ == ElectrumChain::Kind::Bitcoin ? kBtcAmount : kOrvAmount;
    const uint64_t ceiling = amount / 20;
    Pay(amount + 2'000);
    MakeSwap(static_cast<uint32_t>(chain_->MedianTimePast() + 30000));
    alice_->swap->SetRole(core::swaps::coinswap::Role::Alice);
    struct Row {
        const char* name;
        uint64_t more;  // paid before the build; 0 for none
        size_t inputs;
    };
    for (const Row& row : {Row{"only the close output", 0, 1}, Row{"more coins", amount * 2, 2}}) {
        SCOPED_TRACE(row.name);
        if (row.more > 0) {
            Pay(row.more);
        }
        const auto built = Build(*alice_, "fund-tx");
        ASSERT_FALSE(built->HasError()) << built->GetError();
        const auto& tx = *built->GetSignedTransaction();
        const uint64_t fee = static_cast<uint64_t>(*built->GetSendTxFee());
        EXPECT_EQ(tx.inputs.size(), row.inputs);
        ASSERT_EQ(tx.outputs.size(), 2u);
        EXPECT_EQ(tx.outputs[0].value, amount);
        EXPECT_LE(fee, ceiling);
        if (row.inputs == 1) {
            EXPECT_EQ(tx.outputs[1].value, 2'000 - fee);
        } else {
            EXPECT_GE(tx.outputs[1].value, ceiling - fee + BitcoinAccount::kDustLimit);
        }
    }
}

TEST_P(BtcBtcHtlcChain, AContractLockedPast2038IsStillRefundedByItsFunder) {
    const bool bitcoin = kind_ == ElectrumChain::Kind::Bitcoin;
    const uint64_t amount = bitcoin ? kBtcAmount : kOrvAmount;
    Pay(amount * 2);
    const uint32_t locktime = 0x80000000u + 12345;
    MakeSwap(locktime);
    const WorkerCreatorBtcBtc creator;
    const auto script = OffThread([&] { return creator.GetHtlcScript(*alice_->state, false); });
    EXPECT_EQ(script.GetBytes().size(), 98u);
    EXPECT_NE(Q(script.GetBytes()).toHex().indexOf("67053930008000b17576"), -1) << Q(script.GetBytes()).toHex().toStdString();
    EXPECT_EQ(OffThread([&] { return creator.GetHtlcScript(*bob_->state, true); }), script);

    const std::string fundTxid = Fund();
    const auto refund = Build(*alice_, "refund-tx");
    ASSERT_FALSE(refund->HasError()) << refund->GetError();
    const auto& refundTx = *refund->GetSignedTransaction();
    EXPECT_EQ(refundTx.lock_time, locktime);
    ASSERT_EQ(refundTx.inputs.size(), 1u);
    EXPECT_EQ(core::bitcoin::chain::HashToHex(refundTx.inputs[0].previous.hash), fundTxid);
    ASSERT_EQ(refundTx.inputs[0].witness.size(), 4u);
    EXPECT_EQ(refundTx.inputs[0].witness[3], script.GetBytes());
    // Until 2038 the refund is not final, whatever its script.
    EXPECT_TRUE(Send(refund)->HasError());

    if (bitcoin) {
#ifdef VELKOR_TXCHECK
        // btcd's own chain refuses a transaction that is not final before it runs any script, so
        // its script engine checks the refund alone.
        const std::vector<core::bitcoin::chain::Output> prevouts{
            {amount, core::bitcoin::chain::Script::PayToWitnessScriptHash(script)}};
        const json verdicts = core::bitcoin::chain::test::RunBtcd(refundTx, prevouts);
        EXPECT_FALSE(verdicts.contains("error")) << verdicts.dump();
        EXPECT_EQ(verdicts.value("verify", json::array()), json::array({""})) << verdicts.dump();
#else
        GTEST_SKIP() << "go not found: the btcd script engine is not built";
#endif
        return;
    }
    // The Orvelle chain's clock moves: past the lock time its node runs the refund's scripts and
    // mines it.
    chain_->AdvanceTime(static_cast<qint64>(locktime) - chain_->MedianTimePast() + 60);
    ASSERT_GT(chain_->MedianTimePast(), static_cast<qint64>(locktime));
    const auto refunded = Send(Build(*alice_, "refund-tx"));
    EXPECT_FALSE(refunded->HasError()) << refunded->GetError();
    chain_->Mine(1);
    EXPECT_TRUE(SpinUntil([&] { return Confirmations(core::bitcoin::chain::HashToHex(refundTx.Txid())) >= 1; }, 30000));
}

TEST_P(BtcBtcHtlcChain, BuildsRefuseWhatCouldNotBeSpentOrWouldLoseCoins) {
    const bool bitcoin = kind_ == ElectrumChain::Kind::Bitcoin;
    MakeSwap(static_cast<uint32_t>(chain_->MedianTimePast() + 3600));
    SetJsonValue(alice_->Chain(), "alice", "fund-txid", std::string(64, 'a'));
    SetJsonValue(alice_->Chain(), "alice", "fund-vout", 0);
    const WorkerCreatorBtcBtc creator;
    const auto build = [&](const std::shared_ptr<BtcBuildParams>& params) {
        return OffThread([&] { return creator.BuildSwapTransaction(params, *alice_->state); });
    };

    // The server's rate for the fixed refund size would take more than the wallet's 5 % of so
    // small an amount: the fee is held to that ceiling (a server that lies about the rate must not
    // make the spend burn the coins), and the swap's log says so. What is left must still be worth
    // an output.
    const uint64_t fee = core::accounts::CalculateTxFee(bitcoin ? 10'000 : 1'000, 135);
    ASSERT_GT(fee, 100u);
    auto params = OffThread([&] { return creator.GetBuildParams("refund-tx", *alice_->state); });
    params->amount = 2'000;
    const auto capped = build(params);
    ASSERT_FALSE(capped->HasError()) << capped->GetError();
    EXPECT_EQ(*capped->GetSendTxFee(), 100u);
    EXPECT_EQ(capped->GetSignedTransaction()->outputs.at(0).value, 1'900u);
    const std::string held = "Fee held at the cap of 100 sat, below the " + std::to_string(fee) +
                             " sat the chain asks: the refund transaction may wait";
    ASSERT_FALSE(alice_->swap->GetSwapLogs().empty());
    EXPECT_EQ(alice_->swap->GetSwapLogs().back().log, held);
    params->amount = 308;
    EXPECT_EQ(build(params)->GetError(), "amount after the fee is below the dust limit");
    params->amount = 309;
    EXPECT_FALSE(build(params)->HasError());
    params->keys.reset();
    EXPECT_EQ(build(params)->GetError(), "invalid keys");
    params = OffThread([&] { return creator.GetBuildParams("some-other-name", *alice_->state); });
    EXPECT_EQ(params->GetType(), "some-other-name");
    EXPECT_EQ(*params->sequence, 0xFFFFFFFDu);

    // Nothing to fund with.
    const auto fund = build(OffThread([&] { return creator.GetBuildParams("fund-tx", *alice_->state); }));
    EXPECT_EQ(fund->GetError(), "not enought utxos amount");

    // Identities must be key hashes of the coin's own network; a secret hash must be 32 bytes.
    const json identity = alice_->Communication()["bob"]["wallet-redeem-identity"];
    const std::string otherNetwork = bitcoin ? "bc" : "orv";
    const auto program = core::bitcoin::chain::DecodeSegwitAddress(hrp_, identity.get<std::string>());
    ASSERT_TRUE(program);
    const std::vector<std::string> foreign = {
        core::bitcoin::chain::EncodeSegwitAddress(otherNetwork, 0, program->program),
        core::bitcoin::chain::EncodeSegwitAddress(hrp_, 0, Bytes(32, 7)),
        core::bitcoin::chain::EncodeSegwitAddress(hrp_, 1, Bytes(32, 7)),
    };
    const auto failure = [&](const std::function<void()>& f) {
        try {
            OffThread([&] {
                f();
                return 0;
            });
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    for (const auto& address : foreign) {
        SetJsonValue(alice_->Communication(), "bob", "wallet-redeem-identity", address);
        EXPECT_EQ(failure([&] { creator.GetHtlcScript(*alice_->state, false); }), "invalid htlc address") << address;
        EXPECT_EQ(failure([&] { creator.GetBuildParams("fund-tx", *alice_->state); }), "invalid htlc address")
            << address;
    }
    SetJsonValue(alice_->Communication(), "bob", "wallet-redeem-identity", identity);
    for (const std::string& hash : {std::string(62, 'a'), std::string(63, 'a') + "g"}) {
        SetJsonValue(alice_->Communication(), "alice", "secret-hash", hash);
        EXPECT_EQ(failure([&] { creator.GetHtlcScript(*alice_->state, false); }), "invalid secret hash") << hash;
    }
}

// The handlers on the same records, one state at a time (the probe state has no successors, so
// each handler does its work and its move is refused).
class BtcBtcHandlersChain : public BtcBtcHtlcChain {
protected:
    void TearDown() override {
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
        BtcBtcHtlcChain::TearDown();
    }
    // Moves the swap clock past every pace of the handlers.
    void PassPaces() {
        offset_ += 700'000;
        const int64_t offset = offset_;
        core::swaps::coinswap::SwapClock::SetClock(
            [offset] { return QDateTime::currentMSecsSinceEpoch() + offset; });
    }
    std::string Own(Side& side, const char* key) {
        return core::statemachine::swaps::coinswap::v1::GetJsonString(side.Chain(), side.swap->GetRole() ==
            core::swaps::coinswap::Role::Alice ? "alice" : "bob", key);
    }
    // Bob checks Alice's contract on the chain (the fund named by its id, output index and
    // contract address); returns the step log line the check wrote, empty when it wrote none.
    // The counterparty's fund is put where a record of an earlier version kept what its notice
    // named (the chain section, no claim beside it), which the check still reads as the claim.
    std::string VerifyFund(const std::string& txid, uint64_t vout, const std::string& address) {
        SetJsonValue(bob_->Chain(), "alice", "fund-txid", txid);
        SetJsonValue(bob_->Chain(), "alice", "fund-vout", vout);
        SetJsonValue(bob_->Chain(), "alice", "fund-address", address);
        const size_t logs = bob_->swap->GetSwapLogs().size();
        // A pass whose request to the server failed gives no verdict and looks again at the next
        // one, as a loaded server makes happen now and then.
        for (int pass = 0; pass < 5 && logs == bob_->swap->GetSwapLogs().size(); ++pass) {
            PassPaces();
            OffThread([&] { return WorkerCreatorBtcBtc().XxxFundVerify()(*bob_->state); });
        }
        return logs < bob_->swap->GetSwapLogs().size() ? bob_->swap->GetSwapLogs().back().log : std::string();
    }
    // Pays the wallet `sats`, makes a swap whose lock leaves Bob's funding window open, and has
    // Alice's handler fund her contract; its txid, once it has a confirmation. Call under
    // ASSERT_NO_FATAL_FAILURE.
    void FundConfirmed(uint64_t sats, std::string& txid) {
        Pay(sats);
        MakeSwap(static_cast<uint32_t>(chain_->MedianTimePast() + 30000));
        alice_->swap->SetRole(core::swaps::coinswap::Role::Alice);
        bob_->swap->SetRole(core::swaps::coinswap::Role::Bob);
        OffThread([&] { return WorkerCreatorBtcBtc().XxxFundSend()(*alice_->state); });
        txid = Own(*alice_, "fund-txid");
        ASSERT_EQ(txid.size(), 64u);
        chain_->Mine(1);
        ASSERT_TRUE(SpinUntil([&] { return Confirmations(txid) >= 1; }, 60000));
    }
    int64_t offset_ = 0;
};

TEST_P(BtcBtcHandlersChain, FundingIsRecordedFirstAndARefundOfATakenContractRedeemsTheOtherSide) {
    const uint64_t amount = kOrvAmount;
    Pay(amount * 3);
    // Alice's lock leaves Bob's funding window open through the handler runs below.
    const uint32_t locktime = static_cast<uint32_t>(chain_->MedianTimePast() + 30000);
    MakeSwap(locktime);
    alice_->swap->SetRole(core::swaps::coinswap::Role::Alice);
    bob_->swap->SetRole(core::swaps::coinswap::Role::Bob);
    const WorkerCreatorBtcBtc creator;
    const auto run = [&](const IState::Handler& handler, Side& side) {
        return OffThread([&] { return handler(*side.state); });
    };

    // The fund is recorded, with its transaction, before it leaves; then it is known to be out.
    run(creator.XxxFundSend(), *alice_);
    const std::string fundTxid = Own(*alice_, "fund-txid");
    ASSERT_EQ(fundTxid.size(), 64u);
    EXPECT_FALSE(Own(*alice_, "fund-tx-hex").empty());
    EXPECT_FALSE(Own(*alice_, "fund-script").empty());
    EXPECT_TRUE(core::statemachine::swaps::coinswap::v1::JsonHasKey(alice_->Chain(), "alice", "fund-send-timestamp-ms"));
    EXPECT_GE(Confirmations(fundTxid), 0);

    // A restart that lost the news of the broadcast finds the same transaction out there and
    // funds nothing more.
    alice_->Chain()["alice"].erase("fund-send-timestamp-ms");
    const std::string fundHex = Own(*alice_, "fund-tx-hex");
    PassPaces();
    run(creator.XxxFundSend(), *alice_);
    EXPECT_EQ(Own(*alice_, "fund-txid"), fundTxid);
    EXPECT_EQ(Own(*alice_, "fund-tx-hex"), fundHex);
    EXPECT_TRUE(core::statemachine::swaps::coinswap::v1::JsonHasKey(alice_->Chain(), "alice", "fund-send-timestamp-ms"));
    chain_->Mine(1);
    ASSERT_TRUE(SpinUntil([&] { return Confirmations(fundTxid) >= 1; }, 30000));
    // All the wallet holds now is the change of that one funding.
    const auto fundTx = core::bitcoin::chain::Transaction::FromHex(fundHex);
    ASSERT_TRUE(fundTx);
    ASSERT_EQ(fundTx->outputs.size(), 2u);
    EXPECT_TRUE(SpinUntil(
        [&] {
            const auto balance = OffThread([this] { return account_->UpdateBalance().get(); });
            return balance.confirmed == fundTx->outputs[1].value && balance.unconfirmed == 0;
        },
        30000));

    // Bob checks Alice's contract on the chain: the transaction, the contract address its output
    // pays and the amount, whatever the letter case of the id.
    const auto verify = [&](const std::string& txid, uint64_t vout, const std::string& address) {
        return VerifyFund(txid, vout, address);
    };
    const std::string contract = Own(*alice_, "fund-address");
    std::string upper = fundTxid;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(verify(fundTxid, 0, contract), "Taker ORV fund transaction verified");
    EXPECT_EQ(verify(upper, 0, contract), "Taker ORV fund transaction verified");
    EXPECT_EQ(verify(fundTxid, 1, contract), "Taker ORV fund transaction not verified");
    EXPECT_EQ(verify(fundTxid, 2, contract), "Taker ORV fund transaction not verified");
    EXPECT_EQ(verify(fundTxid, 0, *account_->GetCurrentAddress()), "Taker ORV fund transaction not verified");

    // Bob, whose own lock has not passed, takes Alice's contract with the secret.
    SetJsonValue(bob_->Communication(), "bob", "locktime-expiration", QDateTime::currentSecsSinceEpoch() + 10800);
    // As his check of her fund recorded it (the refused checks above left nothing there).
    EXPECT_FALSE(core::statemachine::swaps::coinswap::v1::JsonHasKey(bob_->Chain(), "alice", "fund-txid"));
    SetJsonValue(bob_->Chain(), "alice", "fund-txid", fundTxid);
    SetJsonValue(bob_->Chain(), "alice", "fund-vout", 0);
    bob_->Communication()["alice"].erase("secret-plain");
    SetJsonValue(bob_->Communication(), "alice", "secret-plain", secret_.toHex().toStdString());
    run(creator.XxxRedeemSend(), *bob_);
    const std::string redeemTxid = Own(*bob_, "redeem-txid");
    ASSERT_EQ(redeemTxid.size(), 64u);
    chain_->Mine(1);
    ASSERT_TRUE(SpinUntil([&] { return Confirmations(redeemTxid) >= 1; }, 30000));

    // In the error state, a side whose funded contract the counterparty took finds the secret in
    // that redeem (and would redeem the counterparty's contract with it).
    SetJsonValue(alice_->Chain(), "alice", "fund-tx-confirmations", 1);
    SetJsonValue(alice_->Chain(), "bob", "fund-txid", std::string(64, 'c'));
    alice_->Communication()["alice"].erase("secret-plain");
    PassPaces();
    run(creator.ProcessErrorState(), *alice_);
    EXPECT_EQ(core::statemachine::swaps::coinswap::v1::GetJsonString(alice_->Chain(), "bob", "redeem-txid"), redeemTxid);
    EXPECT_EQ(core::statemachine::swaps::coinswap::v1::GetJsonString(alice_->Communication(), "bob", "secret-plain"),
              secret_.toHex().toStdString());
    alice_->Chain()["bob"].erase("redeem-txid");
    alice_->Communication()["bob"].erase("secret-plain");

    // Alice, past her lock time, finds her contract spent: she learns the secret from Bob's
    // redeem and turns to redeeming his contract instead of trying the refund again and again.
    chain_->AdvanceTime(30100);
    PassPaces();
    run(creator.XxxRefundSend(), *alice_);
    EXPECT_FALSE(core::statemachine::swaps::coinswap::v1::JsonHasKey(alice_->Chain(), "alice", "refund-txid"));
    EXPECT_EQ(core::statemachine::swaps::coinswap::v1::GetJsonString(alice_->Chain(), "bob", "redeem-txid"), redeemTxid);
    EXPECT_EQ(core::statemachine::swaps::coinswap::v1::GetJsonString(alice_->Communication(), "bob", "secret-plain"),
              secret_.toHex().toStdString());
}

// In a second swap with the same wallet, the counterparty names as its funding the output Bob
// took as funding in the first (with the same terms the script is the same): the one output would
// be taken as payment twice. Bob refuses it before he locks anything, tells the counterparty, and
// the swap's log says why.
TEST_P(BtcBtcHandlersChain, AFundingAnotherSwapOfTheWalletTookIsRefusedBeforeBobLocks) {
    using core::statemachine::swaps::coinswap::kFundingHeldElsewhere;
    std::string fundTxid;
    ASSERT_NO_FATAL_FAILURE(FundConfirmed(kOrvAmount * 3, fundTxid));
    const std::string contract = Own(*alice_, "fund-address");
    ASSERT_EQ(VerifyFund(fundTxid, 0, contract), "Taker ORV fund transaction verified");

    // The second swap's record on the maker's node, in place of the first one's.
    const auto keys = bob_->swap->GetSwapKeys();
    const json communication = bob_->Communication();
    const json chain = bob_->Chain();
    bob_.reset();
    Side second(network_, "maker-node", wallet_->GetWallet(), SmallTrade("BTC", "ORV", "htlc-trade-2"));
    second.swap->SetRole(core::swaps::coinswap::Role::Bob);
    second.swap->SetCommonData("from-coin-uid", TestnetCoin("BTC")->coin_uid);
    second.swap->SetCommonData("to-coin-uid", account_->GetCoin()->coin_uid);
    second.swap->GetSwapKeys() = keys;
    second.Communication() = communication;
    second.Chain() = chain;
    second.Chain()["alice"].erase("fund-verified");
    const size_t logs = second.swap->GetSwapLogs().size();
    PassPaces();
    OffThread([&] { return WorkerCreatorBtcBtc().XxxFundVerify()(*second.state); });
    std::vector<std::string> written;
    for (size_t i = logs; i < second.swap->GetSwapLogs().size(); ++i) {
        written.push_back(second.swap->GetSwapLogs()[i].log);
    }
    EXPECT_EQ(written, (std::vector<std::string>{kFundingHeldElsewhere, "Taker ORV fund transaction not verified"}));
    bool failedSent = false;
    for (const auto& entry : second.swap->GetSendQueue().messages()) {
        const auto& action = entry.message_data().coin_swap_action();
        failedSent = failedSent || (action.action() == "xxx-fund-verify" && json::parse(action.data()) == json{{"status", "failed"}});
    }
    EXPECT_TRUE(failedSent);
    EXPECT_FALSE(core::statemachine::swaps::coinswap::v1::JsonHasKey(second.Chain(), "alice", "fund-verified"));
    EXPECT_FALSE(core::statemachine::swaps::coinswap::v1::JsonHasKey(second.Chain(), "bob", "fund-txid"));
}

// Alice refunded her contract before Bob came to check it (the chain's time ran past her lock
// ahead of Bob's clock): its output is spent and holds nothing. Bob refuses it before he locks
// anything, mined or still in the pool, and tells her.
TEST_P(BtcBtcHandlersChain, AContractAlreadyRefundedIsRefusedBeforeBobLocks) {
    std::string fundTxid;
    ASSERT_NO_FATAL_FAILURE(FundConfirmed(kOrvAmount * 3, fundTxid));
    const std::string contract = Own(*alice_, "fund-address");
    chain_->AdvanceTime(30100);
    const auto refund = Build(*alice_, "refund-tx");
    ASSERT_FALSE(refund->HasError()) << refund->GetError();
    const auto refunded = Send(refund);
    ASSERT_FALSE(refunded->HasError()) << refunded->GetError();
    for (const bool mined : {false, true}) {
        SCOPED_TRACE(mined ? "the refund mined" : "the refund in the pool");
        if (mined) {
            chain_->Mine(1);
        }
        bob_->swap->GetSendQueue().clear_messages();
        EXPECT_EQ(VerifyFund(fundTxid, 0, contract), "Taker ORV fund transaction not verified");
        EXPECT_FALSE(core::statemachine::swaps::coinswap::v1::JsonHasKey(bob_->Chain(), "alice", "fund-verified"));
        ASSERT_EQ(bob_->swap->GetSendQueue().messages_size(), 1);
        const auto& told = bob_->swap->GetSendQueue().messages(0).message_data().coin_swap_action();
        EXPECT_EQ(told.action(), "xxx-fund-verify");
        EXPECT_EQ(json::parse(told.data()), (json{{"status", "failed"}}));
    }
}

// Bob's redeem of Alice's contract went out and vanished, and Alice refunded that contract
// instead: the redeem can never confirm, so Bob stops waiting for it. With his own contract still
// his, he refunds it; with his own contract taken as well nothing is left, which he records once
// (the error branch ends the swap on it) instead of trying the redeem again and again.
TEST_P(BtcBtcHandlersChain, ARedeemOfAContractTheCounterpartyRefundedIsNotAwaitedForEver) {
    using core::statemachine::swaps::coinswap::v1::JsonHasKey;
    Pay(kOrvAmount * 6);
    MakeSwap(static_cast<uint32_t>(chain_->MedianTimePast() + 60));
    alice_->swap->SetRole(core::swaps::coinswap::Role::Alice);
    bob_->swap->SetRole(core::swaps::coinswap::Role::Bob);
    // Alice's lock has passed: she may refund at once.
    chain_->AdvanceTime(3700);
    const WorkerCreatorBtcBtc creator;
    const auto run = [&](const IState::Handler& handler, Side& side) {
        return OffThread([&] { return handler(*side.state); });
    };
    for (const bool ownTaken : {false, true}) {
        SCOPED_TRACE(ownTaken ? "Bob's own contract taken" : "Bob's own contract still his");
        Fund();
        const auto redeem = Build(*bob_, "redeem-tx");
        ASSERT_FALSE(redeem->HasError()) << redeem->GetError();
        const auto refund = Build(*alice_, "refund-tx");
        ASSERT_FALSE(refund->HasError()) << refund->GetError();
        const auto refunded = Send(refund);
        ASSERT_FALSE(refunded->HasError()) << refunded->GetError();
        chain_->Mine(1);
        const auto& redeemTx = *redeem->GetSignedTransaction();
        SetJsonValue(bob_->Chain(), "bob", "redeem-txid", core::bitcoin::chain::HashToHex(redeemTx.Txid()));
        SetJsonValue(bob_->Chain(), "bob", "redeem-tx-hex", redeemTx.ToHex(true));
        SetJsonValue(bob_->Chain(), "bob", "redeem-send-timestamp-ms", QDateTime::currentMSecsSinceEpoch());
        if (ownTaken) {
            SetJsonValue(bob_->Chain(), "alice", "redeem-txid", std::string(64, 'd'));
        }
        bob_->swap->SetSwapStatusText("Redeeming");
        const size_t logs = bob_->swap->GetSwapLogs().size();

        PassPaces();
        run(creator.XxxRedeemWaitConfirm(), *bob_);
        EXPECT_FALSE(JsonHasKey(bob_->Chain(), "bob", "redeem-txid"));
        EXPECT_EQ(JsonHasKey(bob_->Chain(), "bob", "redeem-lost-timestamp-ms"), ownTaken);
        EXPECT_EQ(bob_->swap->GetSwapStatusText(), std::optional<std::string>(ownTaken ? "Redeeming" : "Refunding"));
        if (ownTaken) {
            // Tried again, the refused redeem adds nothing to the swap's log.
            for (int pass = 0; pass < 3; ++pass) {
                PassPaces();
                run(creator.XxxRedeemSend(), *bob_);
            }
            EXPECT_EQ(bob_->swap->GetSwapLogs().size(), logs + 1);
            EXPECT_EQ(bob_->swap->GetSwapLogs().back().log, "Taker ORV contract is already spent");
        }
    }
}

// A reorganisation deeper than the one confirmation asked takes back the payment that fed Alice's
// funding, the funding and Bob's redeem of it, and the winning chain spends the payment's coins
// elsewhere: her contract is gone, and no redeem of it can ever be mined. Bob's wait for his redeem
// ends instead of asking for it every 30 s for ever: his log says why, once, and the wait leads
// where its deadline leads, to his refund while his own contract is still his, or, once Alice took
// it with her redeem, to the end of the swap with nothing left to take. The wallet holds what it
// held before the payment: nothing was spent on the lost contract's account.
// The handlers' cases that need no clock of the chain, on both chains, with two confirmations asked
// of every funding.
class BtcBtcReorgChain : public BtcBtcHandlersChain {
protected:
    json BlockchainSettings() const override {
        return {{"transaction-confirmations",
                 {{"rick-model", "test"}, {"models", {{"test", {{"Default", {{"fund-confirmations-min", 2}}}}}}}}}};
    }

    // Waits until the server no longer lists `txid` under Alice's contract. The waits read that
    // history, which ElectrumX rebuilds from its own index: on a busy machine it still lists a
    // taken-back transaction a while after the node dropped it.
    bool AwaitUnlistedUnderAlicesContract(const std::string& txid) {
        const auto contract = core::bitcoin::chain::Script::PayToWitnessScriptHash(
            OffThread([&] { return WorkerCreatorBtcBtc().GetHtlcScript(*alice_->state, false); }));
        return SpinUntil(
            [&] {
                return OffThread([&] {
                           return core::statemachine::swaps::coinswap::v1::btcbtc::ListedUnderScript(*account_,
                                                                                                     contract, txid);
                       }) == std::optional<bool>(false);
            },
            60000);
    }
};

// Alice's funding has one of the two confirmations asked when a reorganisation takes its block back.
// Bob acts on nothing below the depth: mined again on the winning chain, it is verified only once it
// has the depth there; with its inputs spent elsewhere on the winning chain, it is never verified,
// and Bob tells Alice nothing and locks nothing.
TEST_P(BtcBtcReorgChain, AFundingBelowTheDepthIsActedOnOnlyOnceTheWinningChainHoldsItAtTheDepth) {
    for (const bool respent : {false, true}) {
        SCOPED_TRACE(respent ? "its inputs spent elsewhere" : "mined again");
        // Each swap's paces count from now: the earlier one's passes ran its clock hours ahead.
        offset_ = 0;
        core::swaps::coinswap::SwapClock::SetClock(nullptr);
        std::string fundTxid;
        ASSERT_NO_FATAL_FAILURE(FundConfirmed(kOrvAmount * 3, fundTxid));
        const std::string contract = Own(*alice_, "fund-address");
        bob_->swap->GetSendQueue().clear_messages();
        EXPECT_EQ(VerifyFund(fundTxid, 0, contract), "");
        if (respent) {
            chain_->Reorganise(2, 3, QStringList{chain_->MinerRespend(paid_txid_)});
            ASSERT_TRUE(SpinUntil([&] { return Confirmations(fundTxid) == -1; }, 60000));
            EXPECT_EQ(VerifyFund(fundTxid, 0, contract), "");
            chain_->Mine(2);
            // Bob's wait for a funding the chain no longer holds ends at his funding window, with
            // nothing of his locked.
            EXPECT_EQ(VerifyFund(fundTxid, 0, contract), "Funds blocking time has expired");
        } else {
            // Taken back, then mined again in the second of two later blocks: one confirmation.
            chain_->Reorganise(1, 2, QStringList{});
            ASSERT_TRUE(SpinUntil([&] { return Confirmations(fundTxid) == 1; }, 60000));
            EXPECT_EQ(VerifyFund(fundTxid, 0, contract), "");
            chain_->Mine(1);
            ASSERT_TRUE(SpinUntil([&] { return Confirmations(fundTxid) == 2; }, 60000));
            EXPECT_EQ(VerifyFund(fundTxid, 0, contract), "Taker " + account_->GetCoin()->code + " fund transaction verified");
        }
        EXPECT_EQ(core::statemachine::swaps::coinswap::v1::JsonHasKey(bob_->Chain(), "alice", "fund-verified"), !respent);
        EXPECT_FALSE(core::statemachine::swaps::coinswap::v1::JsonHasKey(bob_->Chain(), "bob", "fund-txid"));
        int verdicts = 0;
        for (const auto& entry : bob_->swap->GetSendQueue().messages()) {
            const auto& action = entry.message_data().coin_swap_action();
            verdicts += action.action() == "xxx-fund-verify" && json::parse(action.data()) == json{{"status", "verified"}};
        }
        EXPECT_EQ(verdicts, respent ? 0 : 1);
    }
}

// Alice's funding has one of the two confirmations asked when a reorganisation takes its block back
// and the winning chain spends the payment that fed it elsewhere: it can never be mined. Her wait for
// its depth used to send it again every 30 s for ever on btcd, whose refusal of it is worded unlike
// the Orvelle node's. Now the funding, seen in a block before and not listed again a minute later, is
// forgotten, her log says so once, and the wait ends in the funding's error, where the error mode
// finds nothing funded. The wallet holds what it held before the payment.
TEST_P(BtcBtcReorgChain, AFundingTakenBackBelowTheDepthWithItsInputsSpentElsewhereIsNotAwaitedForEver) {
    const auto confirmed = [&] { return OffThread([this] { return account_->UpdateBalance().get(); }).confirmed; };
    const auto waitConfirm = [&] {
        PassPaces();
        OffThread([&] { return WorkerCreatorBtcBtc().XxxFundWaitConfirm()(*alice_->state); });
    };
    const auto before = confirmed();
    std::string fundTxid;
    ASSERT_NO_FATAL_FAILURE(FundConfirmed(kOrvAmount * 3, fundTxid));
    waitConfirm();
    EXPECT_EQ(Own(*alice_, "fund-txid"), fundTxid);

    chain_->Reorganise(2, 3, QStringList{chain_->MinerRespend(paid_txid_)});
    ASSERT_TRUE(SpinUntil([&] { return Confirmations(fundTxid) == -1; }, 60000));
    ASSERT_TRUE(AwaitUnlistedUnderAlicesContract(fundTxid));
    // Missing at one look, gone at the next, paced later.
    for (int pass = 0; pass < 2; ++pass) {
        waitConfirm();
    }
    EXPECT_TRUE(Own(*alice_, "fund-txid").empty());
    const auto& logs = alice_->swap->GetSwapLogs();
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const auto& entry) {
                                return entry.log.find("fund transaction can never be mined") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(SpinUntil([&] { return confirmed() == before; }, 30000)) << "before " << before << ", now " << confirmed();
}

TEST_P(BtcBtcReorgChain, ARedeemOfAContractAReorganisationTookAwayIsNotAwaitedForEver) {
    using core::statemachine::swaps::coinswap::v1::JsonHasKey;
    const WorkerCreatorBtcBtc creator;
    const auto run = [&](const IState::Handler& handler, Side& side) {
        return OffThread([&] { return handler(*side.state); });
    };
    const auto confirmed = [&] { return OffThread([this] { return account_->UpdateBalance().get(); }).confirmed; };
    const std::string gone = "Taker " + account_->GetCoin()->code + " contract is no longer on the chain";
    for (const bool ownTaken : {false, true}) {
        SCOPED_TRACE(ownTaken ? "Bob's own contract taken" : "Bob's own contract still his");
        const auto before = confirmed();
        Pay(kOrvAmount * 3);
        MakeSwap(static_cast<uint32_t>(chain_->MedianTimePast() + 30000));
        alice_->swap->SetRole(core::swaps::coinswap::Role::Alice);
        bob_->swap->SetRole(core::swaps::coinswap::Role::Bob);
        const std::string fundTxid = Fund();
        const auto redeem = Build(*bob_, "redeem-tx");
        ASSERT_FALSE(redeem->HasError()) << redeem->GetError();
        ASSERT_FALSE(Send(redeem)->HasError());
        chain_->Mine(1);
        const auto& redeemTx = *redeem->GetSignedTransaction();
        const std::string redeemTxid = core::bitcoin::chain::HashToHex(redeemTx.Txid());
        ASSERT_TRUE(SpinUntil([&] { return Confirmations(redeemTxid) >= 1; }, 60000));
        SetJsonValue(bob_->Chain(), "bob", "redeem-txid", redeemTxid);
        SetJsonValue(bob_->Chain(), "bob", "redeem-tx-hex", redeemTx.ToHex(true));
        SetJsonValue(bob_->Chain(), "bob", "redeem-send-timestamp-ms", QDateTime::currentMSecsSinceEpoch());
        if (ownTaken) {
            SetJsonValue(bob_->Chain(), "alice", "redeem-txid", std::string(64, 'd'));
        }
        bob_->swap->SetSwapStatusText("Redeeming");

        chain_->Reorganise(3, 4, QStringList{chain_->MinerRespend(paid_txid_)});
        ASSERT_TRUE(SpinUntil([&] { return Confirmations(fundTxid) == -1 && Confirmations(redeemTxid) == -1; }, 60000));
        ASSERT_TRUE(AwaitUnlistedUnderAlicesContract(fundTxid));
        // Missing at one look, gone at the next, paced later: the redeem is given up.
        for (int pass = 0; pass < 2; ++pass) {
            PassPaces();
            run(creator.XxxRedeemWaitConfirm(), *bob_);
        }
        EXPECT_FALSE(JsonHasKey(bob_->Chain(), "bob", "redeem-txid"));
        EXPECT_EQ(JsonHasKey(bob_->Chain(), "bob", "redeem-lost-timestamp-ms"), ownTaken);
        EXPECT_EQ(bob_->swap->GetSwapStatusText(), std::optional<std::string>(ownTaken ? "Redeeming" : "Refunding"));
        const auto told = [&] {
            const auto& logs = bob_->swap->GetSwapLogs();
            return std::count_if(logs.begin(), logs.end(),
                                 [&](const auto& entry) { return entry.log.find(gone) == 0; });
        };
        EXPECT_EQ(told(), 1);
        if (ownTaken) {
            // The error mode's redeem, tried again, is refused and given up at once, told no more.
            for (int pass = 0; pass < 2; ++pass) {
                PassPaces();
                run(creator.XxxRedeemSend(), *bob_);
            }
            EXPECT_EQ(told(), 1);
            EXPECT_FALSE(JsonHasKey(bob_->Chain(), "bob", "redeem-txid"));
        }
        EXPECT_TRUE(SpinUntil([&] { return confirmed() == before; }, 30000)) << "before " << before << ", now " << confirmed();
    }
}

// A swap in error mode, run through the machine's own error states. Where nothing is left to take
// or to wait for (nothing funded, both contracts taken by the counterparty, the own refund
// confirmed) it releases its swap keys (unlocked, their saved lock removed), ends marked
// finished in error, and stays ended, sending nothing. A side whose funded contract is still its
// own before its lock time holds on to everything.
TEST_P(BtcBtcHandlersChain, ASwapEndedInErrorReleasesItsKeysAndStopsOnlyWhenNothingIsLeftToTake) {
    struct Case {
        const char* name;
        json record;  // Alice's own section of the chain record
        bool released;
    };
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    const std::string txid(64, 'e');
    const std::vector<Case> cases = {
        {"nothing funded", json::object(), true},
        {"both contracts taken", {{"fund-txid", txid}, {"fund-tx-confirmations", 1}, {"redeem-lost-timestamp-ms", now}}, true},
        {"refund confirmed", {{"fund-txid", txid}, {"fund-tx-confirmations", 1}, {"refund-txid", txid}, {"refund-tx-confirmations", 1}}, true},
        {"funded, lock ahead", {{"fund-txid", txid}, {"fund-tx-confirmations", 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A lock far beyond every pace the runs below pass.
        MakeSwap(static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch() + 1'000'000));
        Side& alice = *alice_;
        alice.swap->SetRole(core::swaps::coinswap::Role::Alice);
        alice.Chain() = json{{"alice", c.record}};
        ASSERT_TRUE(core::statemachine::swaps::coinswap::v1::Factory().BuildBtcBtcStates(alice.machine));
        // The keys' data and paths, not their guards: a copy of a guard would hold the key itself.
        const std::shared_ptr<core::hdwallet::KeyData> redeemKey = alice.swap->GetSwapKeys().redeem_key->GetKeyData();
        const std::shared_ptr<core::hdwallet::KeyData> refundKey = alice.swap->GetSwapKeys().refund_key->GetKeyData();
        const auto redeemPath = alice.swap->GetSwapKeys().htlc_redeem_path;
        const auto refundPath = alice.swap->GetSwapKeys().htlc_refund_path;
        const core::hdwallet::HDWalletState saved(wallet_->GetWallet().GetDatabaseSettings());
        const std::string coinUid = account_->GetCoin()->coin_uid;
        ASSERT_TRUE(saved.LoadState(coinUid, redeemPath));
        ASSERT_TRUE(saved.LoadState(coinUid, refundPath));
        ASSERT_TRUE(redeemKey->locked.load());
        ASSERT_TRUE(refundKey->locked.load());

        ASSERT_TRUE(alice.machine->SetCurrentState(alice.machine->GetState("set-error-state")));
        std::vector<std::string> visited;
        for (int step = 0; step < 12; ++step) {
            visited.push_back(alice.machine->GetCurrentState()->GetName());
            PassPaces();
            OffThread([&] { return alice.machine->Process(); });
        }
        const std::vector<std::string> ending = {"set-error-state", "process-error-state", "swap-keys-free",
                                                 "set-finished-state", "wait-send-messages", "end"};
        EXPECT_TRUE(alice.swap->IsErrorMode());
        // Nothing sent, nothing recorded.
        EXPECT_EQ(alice.Chain(), json({{"alice", c.record}}));
        if (c.released) {
            EXPECT_EQ(std::vector<std::string>(visited.begin(), visited.begin() + 6), ending);
            // Ended, it stays ended.
            EXPECT_TRUE(std::all_of(visited.begin() + 5, visited.end(), [](const std::string& n) { return n == "end"; }));
            EXPECT_TRUE(alice.swap->IsSwapFinished());
            EXPECT_TRUE(alice.swap->IsStateMachineFinished());
            EXPECT_EQ(alice.swap->GetSwapStatusText(), std::optional<std::string>("Error"));
            EXPECT_FALSE(alice.swap->GetSwapKeys().redeem_key);
            EXPECT_FALSE(alice.swap->GetSwapKeys().refund_key);
            EXPECT_FALSE(redeemKey->locked.load());
            EXPECT_FALSE(refundKey->locked.load());
            EXPECT_FALSE(saved.LoadState(coinUid, redeemPath));
            EXPECT_FALSE(saved.LoadState(coinUid, refundPath));
        } else {
            EXPECT_EQ(visited.back(), "process-error-state");
            EXPECT_FALSE(alice.swap->IsSwapFinished());
            EXPECT_FALSE(alice.swap->IsStateMachineFinished());
            EXPECT_TRUE(alice.swap->GetSwapKeys().IsValid());
            EXPECT_TRUE(redeemKey->locked.load());
            EXPECT_TRUE(refundKey->locked.load());
            EXPECT_TRUE(saved.LoadState(coinUid, redeemPath));
            EXPECT_TRUE(saved.LoadState(coinUid, refundPath));
        }
    }
}

// Alice's fund waits in the mempool while no block is mined. Once her bump time has passed a
// child spends the fund's change, never its contract, and lifts the two to a higher fee rate; a
// look before the next bump time sends nothing new. On Bitcoin the waiting child is replaced by
// one paying more each bump time until fund and child reach the fee ceiling, which they never
// pass; the Orvelle test chain refuses any replacement, and the recorded child stays the one the
// chain holds. Once mined, fund and child are confirmed together and the wait moves on.
// Against ElectrumX, which writes a regtest output's address as "bcrt1..." where the wallet writes
// "tb1...": what an output pays is read from the transaction's own bytes, never from the server's
// text, so the contract is recognised whatever form the server would write.
class BtcBtcFundVerifyOnElectrumX : public BtcBtcHandlersChain {
protected:
    ElectrumChain::Server ChainServer() const override { return ElectrumChain::Server::ElectrumX; }
};

TEST_P(BtcBtcFundVerifyOnElectrumX, AContractIsRecognisedByItsScriptWhateverAddressFormTheServerWrites) {
    std::string fundTxid;
    ASSERT_NO_FATAL_FAILURE(FundConfirmed(kBtcAmount * 3, fundTxid));

    const std::string contract = Own(*alice_, "fund-address");
    ASSERT_EQ(contract.rfind("tb1", 0), 0u) << contract;
    const auto tx = OffThread(
        [&] { return core::statemachine::swaps::coinswap::v1::btcbtc::RequestTransaction(*account_, fundTxid); });
    ASSERT_TRUE(tx);
    ASSERT_FALSE(tx->vout.empty());
    EXPECT_EQ(tx->txid, fundTxid);
    EXPECT_GE(tx->confirmations.value_or(0), 1);

    EXPECT_EQ(VerifyFund(fundTxid, 0, contract), "Taker BTC fund transaction verified");
    // The change output, and an address that is not the contract's, are still refused.
    EXPECT_EQ(VerifyFund(fundTxid, 1, contract), "Taker BTC fund transaction not verified");
    EXPECT_EQ(VerifyFund(fundTxid, 0, *account_->GetCurrentAddress()), "Taker BTC fund transaction not verified");
}

INSTANTIATE_TEST_SUITE_P(Chains, BtcBtcFundVerifyOnElectrumX, ::testing::Values(ElectrumChain::Kind::Bitcoin),
                         [](const auto&) { return std::string("Bitcoin"); });

class BtcBtcFundChildChain : public BtcBtcHandlersChain {};

TEST_P(BtcBtcFundChildChain, AFundLeftUnconfirmedIsLiftedByAChildOfItsChangeWithinTheFeeCeiling) {
    using core::statemachine::swaps::coinswap::v1::GetJsonUInt64;
    using core::statemachine::swaps::coinswap::v1::JsonHasKey;
    using core::bitcoin::chain::Transaction;
    const bool bitcoin = kind_ == ElectrumChain::Kind::Bitcoin;
    Pay(kOrvAmount * 3);
    const auto paid = OffThread([this] { return account_->UpdateBalance().get(); }).confirmed;
    MakeSwap(static_cast<uint32_t>(chain_->MedianTimePast() + 30000));
    alice_->swap->SetRole(core::swaps::coinswap::Role::Alice);
    bob_->swap->SetRole(core::swaps::coinswap::Role::Bob);
    const WorkerCreatorBtcBtc creator;
    const auto run = [&](const IState::Handler& handler) { return OffThread([&] { return handler(*alice_->state); }); };

    run(creator.XxxFundSend());
    const std::string fundTxid = Own(*alice_, "fund-txid");
    const auto fund = Transaction::FromHex(Own(*alice_, "fund-tx-hex"));
    ASSERT_TRUE(fund);
    ASSERT_EQ(fund->outputs.size(), 2u);
    const uint64_t amount = fund->outputs[0].value;
    const uint64_t change = fund->outputs[1].value;
    const uint64_t fundFee = GetJsonUInt64(alice_->Chain(), "alice", "fund-fee");
    EXPECT_EQ(boost::multiprecision::uint256_t(fundFee + amount + change), paid);
    const uint64_t ceiling = amount / 20;

    // Too early: nothing but the fund.
    PassPaces();
    run(creator.XxxFundWaitConfirm());
    EXPECT_FALSE(JsonHasKey(alice_->Chain(), "alice", "fund-child-txid"));

    // The child it gets once the bump time has passed, and what it pays.
    const auto childFee = [&](const std::string& txid) -> uint64_t {
        EXPECT_EQ(Own(*alice_, "fund-child-txid"), txid);
        const auto child = Transaction::FromHex(Own(*alice_, "fund-child-tx-hex"));
        if (!child || child->inputs.size() != 1 || child->outputs.size() != 1) {
            ADD_FAILURE() << "unreadable child";
            return 0;
        }
        EXPECT_EQ(core::bitcoin::chain::HashToHex(child->inputs[0].previous.hash), fundTxid);
        EXPECT_EQ(child->inputs[0].previous.index, 1u);
        EXPECT_EQ(child->inputs[0].sequence, 0xFFFFFFFDu);
        EXPECT_EQ(child->outputs[0].script, fund->outputs[1].script);
        EXPECT_LT(child->outputs[0].value, change);
        return change - child->outputs[0].value;
    };
    PassPaces();
    run(creator.XxxFundWaitConfirm());
    std::string childTxid = Own(*alice_, "fund-child-txid");
    ASSERT_EQ(childTxid.size(), 64u);
    EXPECT_EQ(Confirmations(childTxid), 0);
    EXPECT_EQ(Confirmations(fundTxid), 0);
    uint64_t fee = childFee(childTxid);
    // Half as much again for both together, at most the ceiling.
    EXPECT_GE(fundFee + fee, fundFee * 3 / 2);
    EXPECT_LE(fundFee + fee, ceiling);

    // A look before the next bump time leaves the child as it is.
    PassPaces();
    run(creator.XxxFundWaitConfirm());
    EXPECT_EQ(childFee(childTxid), fee);
    EXPECT_FALSE(JsonHasKey(alice_->Chain(), "alice", "fund-child-replaced"));

    // Each bump time after that: on Bitcoin a replacement paying more until the ceiling leaves no
    // room; on the Orvelle test chain the one child it holds.
    std::vector<std::string> children{childTxid};
    for (int bump = 0; bump < 4; ++bump) {
        SCOPED_TRACE("bump " + std::to_string(bump));
        PassPaces();
        PassPaces();
        run(creator.XxxFundWaitConfirm());
        const std::string now = Own(*alice_, "fund-child-txid");
        const uint64_t nowFee = childFee(now);
        EXPECT_LE(fundFee + nowFee, ceiling);
        EXPECT_GE(Confirmations(now), 0);
        if (now != childTxid) {
            EXPECT_GT(nowFee, fee);
            EXPECT_EQ(Confirmations(childTxid), -1);
            children.push_back(now);
        }
        childTxid = now;
        fee = nowFee;
    }
    if (bitcoin) {
        // 10 units per vbyte: three children, the last within reach of the ceiling.
        EXPECT_EQ(children.size(), 3u);
        EXPECT_GT(fundFee + fee, ceiling - ceiling / 4);
        const json replaced = alice_->Chain()["alice"]["fund-child-replaced"];
        ASSERT_EQ(replaced.size(), 2u);
        EXPECT_EQ(replaced[0]["txid"], children[0]);
        EXPECT_EQ(replaced[1]["txid"], children[1]);
    } else {
        EXPECT_EQ(children.size(), 1u);
        EXPECT_TRUE(core::statemachine::swaps::coinswap::v1::GetJsonValue(alice_->Chain(), "alice",
                                                                            "fund-child-replaced").empty());
    }

    // Mined together; the wait moves on and the wallet holds all but the amount and both fees.
    chain_->Mine(1);
    ASSERT_TRUE(SpinUntil([&] { return Confirmations(childTxid) >= 1; }, 30000));
    EXPECT_GE(Confirmations(fundTxid), 1);
    PassPaces();
    run(creator.XxxFundWaitConfirm());
    EXPECT_TRUE(JsonHasKey(alice_->Chain(), "alice", "fund-tx-confirmations"));
    EXPECT_TRUE(SpinUntil(
        [&] {
            const auto balance = OffThread([this] { return account_->UpdateBalance().get(); });
            return balance.confirmed == change - fee && balance.unconfirmed == 0;
        },
        30000));
}

// The BTC-like track of a BTC-like/Ethereum swap, on the chain: Alice locks the coin in the same
// script as in a BTC/ORV swap, announces the fund once confirmed, takes Bob's verdict on it (a
// refusal turns her to the refund, which waits for her lock), and, with no verdict before her lock
// time, refunds the script and gets the coins back.
class BtcEthBtcTrackChain : public BtcBtcHandlersChain {};

TEST_P(BtcEthBtcTrackChain, AliceFundsTheScriptAndRefundsItWhenNoVerdictComesBeforeHerLock) {
    using core::statemachine::swaps::coinswap::v1::JsonHasKey;
    using core::statemachine::swaps::coinswap::v1::WorkerCreatorBtcEth;
    constexpr uint64_t amount = 100'000;  // the trade's 0.001 of the chain's coin
    Pay(amount * 3);
    const uint32_t locktime = static_cast<uint32_t>(chain_->MedianTimePast() + 30000);
    MakeSwap(locktime, "ETH");
    alice_->swap->SetRole(core::swaps::coinswap::Role::Alice);
    bob_->swap->SetRole(core::swaps::coinswap::Role::Bob);
    const WorkerCreatorBtcEth creator;
    const auto run = [&](const IState::Handler& handler) { return OffThread([&] { return handler(*alice_->state); }); };
    const auto lastLog = [&] { return alice_->swap->GetSwapLogs().back().log; };
    const std::string side = "Taker " + account_->GetCoin()->code;

    // The fund pays the trade amount to the script of the agreed terms, the one the BTC/ORV swap
    // builds, and is recorded before it leaves.
    run(creator.BtcFundSend());
    const std::string fundTxid = Own(*alice_, "fund-txid");
    ASSERT_EQ(fundTxid.size(), 64u);
    EXPECT_EQ(lastLog(), side + " fund transaction broadcast, txid: " + fundTxid);
    const auto params = OffThread([&] { return WorkerCreatorBtcBtc().GetBuildParams("fund-tx", *alice_->state); });
    ASSERT_TRUE(params && params->address);
    EXPECT_EQ(Own(*alice_, "fund-address"), *params->address);
    const auto fundTx = core::bitcoin::chain::Transaction::FromHex(Own(*alice_, "fund-tx-hex"));
    ASSERT_TRUE(fundTx);
    EXPECT_EQ(fundTx->outputs.at(0).value, amount);

    // It is announced only with its confirmations.
    PassPaces();
    run(creator.BtcFundWaitConfirm());
    EXPECT_FALSE(JsonHasKey(alice_->Chain(), "alice", "fund-tx-confirmations"));
    chain_->Mine(6);
    ASSERT_TRUE(SpinUntil([&] { return Confirmations(fundTxid) >= 6; }, 30000));
    PassPaces();
    run(creator.BtcFundWaitConfirm());
    EXPECT_TRUE(JsonHasKey(alice_->Chain(), "alice", "fund-tx-confirmations"));
    EXPECT_EQ(lastLog().rfind(side + " fund transaction confirmed, confirmations count: ", 0), 0u) << lastLog();

    // Bob's verdict: only "verified" is taken as one. Any other is a refusal that is no fault of
    // hers: she turns to the refund of her script (the status says so), not to an error.
    const auto status = [&] { return alice_->swap->GetSwapStatusText().value_or(""); };
    const auto verdict = [&](const json& data) {
        alice_->swap->SetSwapStatusText("Funding");
        velkor::swaps::coinswap::protocol::CoinSwapAction action;
        action.set_uuid(QUuid::createUuid().toString(QUuid::WithBraces).toStdString());
        action.set_action("btc-fund-verify");
        action.set_swap_id("swap");
        action.set_data(data.dump());
        alice_->worker->AddSwapAction(action);
        run(creator.BtcFundWaitVerify());
        return lastLog() + " / " + status();
    };
    EXPECT_EQ(verdict({{"status", "failed"}}), side + " fund transaction not verified / Refunding");
    EXPECT_EQ(verdict(json::object()), side + " fund transaction not verified / Refunding");
    EXPECT_EQ(verdict({{"status", "verified"}}), side + " fund transaction verified / Funding");
    EXPECT_FALSE(alice_->swap->IsErrorMode());

    // Before her lock the refund is neither built nor sent: the chain would refuse it.
    PassPaces();
    run(creator.BtcRefundSend());
    EXPECT_FALSE(JsonHasKey(alice_->Chain(), "alice", "refund-txid"));

    // Past her lock time she waits for no verdict: she turns to the refund, which the chain takes
    // once its clock has passed the lock too.
    EXPECT_EQ(status(), "Funding");
    offset_ += 31'000'000;
    PassPaces();
    run(creator.BtcFundWaitVerify());
    EXPECT_EQ(status(), "Refunding");
    chain_->AdvanceTime(static_cast<qint64>(locktime) - chain_->MedianTimePast() + 60);
    ASSERT_GT(chain_->MedianTimePast(), static_cast<qint64>(locktime));
    run(creator.BtcRefundSend());
    const std::string refundTxid = Own(*alice_, "refund-txid");
    ASSERT_EQ(refundTxid.size(), 64u);
    EXPECT_EQ(lastLog(), side + " refund transaction broadcast, txid: " + refundTxid);
    chain_->Mine(6);
    ASSERT_TRUE(SpinUntil([&] { return Confirmations(refundTxid) >= 6; }, 30000));
    PassPaces();
    run(creator.BtcRefundWaitConfirm());
    EXPECT_TRUE(JsonHasKey(alice_->Chain(), "alice", "refund-tx-confirmations"));
    // The wallet holds its coins again, less the two fees.
    const auto refundTx = core::bitcoin::chain::Transaction::FromHex(Own(*alice_, "refund-tx-hex"));
    ASSERT_TRUE(refundTx);
    EXPECT_LT(refundTx->outputs.at(0).value, amount);
    EXPECT_GT(refundTx->outputs.at(0).value, amount / 2);
    EXPECT_TRUE(SpinUntil(
        [&] {
            const auto balance = OffThread([this] { return account_->UpdateBalance().get(); });
            return balance.confirmed == fundTx->outputs.at(1).value + refundTx->outputs.at(0).value &&
                   balance.unconfirmed == 0;
        },
        30000));
}

// A server that refuses the BTC-like side's questions while a redeem or a refund goes out (as a
// busy one that does not answer in time, or every request of a wallet that is stopping) leaves the
// swap where it is, to try again at its next look; it is never taken for the end of the swap. Run
// through the pair's own machine: Bob redeems Alice's script and waits for the redeem's
// confirmation, then Alice, asking the chain before her refund, finds his redeem there.
// BTC-like/ETH: Bob's redeem of Alice's BTC-like contract is mined, and a reorganisation deeper
// than the depth takes back the payment that fed her funding, the funding and the redeem, the
// winning chain spending the payment's coins elsewhere. Bob's wait for his redeem ends, told once in
// his log, and leads to his own refund; before, it asked for the redeem every 30 s for ever.
TEST_P(BtcEthBtcTrackChain, ARedeemOfAContractAReorganisationTookAwayIsNotAwaitedForEver) {
    using core::statemachine::swaps::coinswap::v1::Factory;
    Pay(100'000 * 3);
    MakeSwap(static_cast<uint32_t>(chain_->MedianTimePast() + 30000), "ETH");
    alice_->swap->SetRole(core::swaps::coinswap::Role::Alice);
    bob_->swap->SetRole(core::swaps::coinswap::Role::Bob);
    SetJsonValue(bob_->Communication(), "bob", "locktime-expiration", QDateTime::currentSecsSinceEpoch() + 10800);
    Fund();
    ASSERT_TRUE(Factory().BuildBtcEthStates(bob_->machine));
    const auto look = [&](const std::string& from) {
        if (bob_->machine->GetCurrentState()->GetName() != from) {
            EXPECT_TRUE(bob_->machine->SetCurrentState(bob_->machine->GetState(from))) << from;
        }
        PassPaces();
        OffThread([&] { return bob_->machine->Process(); });
        return bob_->machine->GetCurrentState()->GetName();
    };
    ASSERT_EQ(look("xxx-redeem-send"), "xxx-redeem-wait-confirm");
    const std::string redeemTxid = Own(*bob_, "redeem-txid");
    ASSERT_EQ(redeemTxid.size(), 64u);
    chain_->Mine(1);
    ASSERT_TRUE(SpinUntil([&] { return Confirmations(redeemTxid) >= 1; }, 60000));

    chain_->Reorganise(3, 4, QStringList{chain_->MinerRespend(paid_txid_)});
    ASSERT_TRUE(SpinUntil([&] { return Confirmations(redeemTxid) == -1; }, 60000));
    EXPECT_EQ(look("xxx-redeem-wait-confirm"), "xxx-redeem-wait-confirm");
    const std::string after = look("xxx-redeem-wait-confirm");
    EXPECT_NE(after, "xxx-redeem-wait-confirm");
    EXPECT_NE(after, "xxx-redeem-send");
    EXPECT_EQ(bob_->swap->GetSwapStatusText(), std::optional<std::string>("Refunding")) << after;
    EXPECT_TRUE(Own(*bob_, "redeem-txid").empty());
    const auto& logs = bob_->swap->GetSwapLogs();
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const auto& entry) { return entry.log.find("contract is no longer on the chain") != std::string::npos; }),
              1);
}

TEST_P(BtcEthBtcTrackChain, ARedeemOrRefundTheServerDoesNotAnswerIsTriedAgainNotGivenUp) {
    using core::statemachine::swaps::coinswap::v1::Factory;
    using core::statemachine::swaps::coinswap::v1::JsonHasKey;
    Pay(100'000 * 3);
    MakeSwap(static_cast<uint32_t>(chain_->MedianTimePast() + 30000), "ETH");
    alice_->swap->SetRole(core::swaps::coinswap::Role::Alice);
    bob_->swap->SetRole(core::swaps::coinswap::Role::Bob);
    // Bob's own lock is far ahead: his redeem has its time.
    SetJsonValue(bob_->Communication(), "bob", "locktime-expiration", QDateTime::currentSecsSinceEpoch() + 10800);
    SetJsonValue(alice_->Communication(), "bob", "locktime-expiration", QDateTime::currentSecsSinceEpoch() + 10800);
    Fund();
    ASSERT_TRUE(Factory().BuildBtcEthStates(alice_->machine));
    ASSERT_TRUE(Factory().BuildBtcEthStates(bob_->machine));
    // One look of the side's machine at `from`; the state it is in afterwards.
    const auto look = [&](Side& side, const std::string& from) {
        if (side.machine->GetCurrentState()->GetName() != from) {
            EXPECT_TRUE(side.machine->SetCurrentState(side.machine->GetState(from))) << from;
        }
        PassPaces();
        OffThread([&] { return side.machine->Process(); });
        return side.machine->GetCurrentState()->GetName();
    };
    const QStringList history = {"blockchain.scripthash.get_history"};
    const QStringList broadcast = {"blockchain.scripthash.get_history", "blockchain.transaction.broadcast"};
    const QStringList unknown = {"blockchain.scripthash.get_history", "blockchain.transaction.broadcast",
                                 "blockchain.transaction.get"};
    struct Step {
        const char* name;
        Side* side;
        const char* state;
        QStringList refused;
        const char* next;  // once the server answers again
    };
    const std::vector<Step> steps = {
        // The redeem is refused, and so is the look at who spent the script.
        {"Bob's redeem", bob_.get(), "xxx-redeem-send", broadcast, "xxx-redeem-wait-confirm"},
        // The server knows nothing of the sent redeem and refuses it again.
        {"Bob's wait for his redeem", bob_.get(), "xxx-redeem-wait-confirm", unknown, "xxx-redeem-success"},
        // The look at who spent her script, before the refund, finds the secret in Bob's redeem.
        {"Alice's refund", alice_.get(), "btc-refund-send", history, "btc-redeem"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        chain_->RefuseMethods(step.refused);
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(look(*step.side, step.state), step.state);
        }
        EXPECT_FALSE(step.side->swap->IsErrorMode());
        chain_->RefuseMethods({});
        // Looks until the machine moves on, a block mined between two (for the confirmation).
        std::string now;
        EXPECT_TRUE(SpinUntil(
            [&] {
                if ((now = look(*step.side, step.state)) != step.state) {
                    return true;
                }
                chain_->Mine(1);
                return false;
            },
            30000));
        EXPECT_EQ(now, step.next);
    }
    const std::string redeem = Own(*bob_, "redeem-txid");
    ASSERT_EQ(redeem.size(), 64u);
    EXPECT_GE(Confirmations(redeem), 1);
    EXPECT_EQ(core::statemachine::swaps::coinswap::v1::GetJsonString(alice_->Chain(), "bob", "redeem-txid"), redeem);
    EXPECT_FALSE(JsonHasKey(alice_->Chain(), "alice", "refund-txid"));
}

INSTANTIATE_TEST_SUITE_P(Chains, BtcBtcFundChildChain,
                         ::testing::Values(ElectrumChain::Kind::Bitcoin, ElectrumChain::Kind::Orvelle),
                         ChainCaseName);

// ElectrumX follows the node's reorganisations on its own: the wallet must see them through a
// stock server as through our front.
INSTANTIATE_TEST_SUITE_P(Chains, BtcBtcReorgChain,
                         ::testing::Values(ChainCase(ElectrumChain::Kind::Bitcoin), ChainCase(ElectrumChain::Kind::Orvelle),
                                           ChainCase(ElectrumChain::Kind::Bitcoin, ElectrumChain::Server::ElectrumX)),
                         ChainCaseName);

INSTANTIATE_TEST_SUITE_P(Chains, BtcBtcHandlersChain, ::testing::Values(ElectrumChain::Kind::Orvelle),
                         [](const auto&) { return std::string("Orvelle"); });

// The Orvelle chain's clock can be moved past a lock time.
INSTANTIATE_TEST_SUITE_P(Chains, BtcEthBtcTrackChain, ::testing::Values(ElectrumChain::Kind::Orvelle),
                         [](const auto&) { return std::string("Orvelle"); });

INSTANTIATE_TEST_SUITE_P(Chains, BtcBtcHtlcChain,
                         ::testing::Values(ElectrumChain::Kind::Bitcoin, ElectrumChain::Kind::Orvelle),
                         ChainCaseName);

}  // namespace
}  // namespace velkor::test
