// Alice's funding of a Monero/Ethereum swap against the local stand-in of the shared swap contract
// on geth in dev mode: the handlers send "newSwap" from the wallet's ETH account, follow it to its
// confirmation, read back what the contract decided and tell Bob; the swap they record is the one
// the contract holds, so readiness and the refund built from it are taken.

#include "EthereumWalletTest.h"
#include "NodeLink.h"

#include "chains/SpinUntil.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumErc20Account.h"
#include "core/accounts/MoneroAccount.h"
#include "core/orders/LimitOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/private/crypto/ec/Secp256k1.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/SentEthTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"
#include "core/swaps/FeeCalculator.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "core/trades/Trade.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthSendResult.h"
#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <future>
#include <set>

namespace velkor::test {
namespace {

using core::statemachine::IState;
using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::MakeState;
using core::statemachine::swaps::coinswap::v1::Factory;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorXmrEth;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::Role;
namespace states = core::statemachine::swaps::coinswap::states;
namespace secp = core::crypto::ec::secp256k1;
using uint256_t = WorkerCreatorXmrEth::uint256_t;

struct Secret {
    std::string hex;
    std::string point;
};

Secret NewSecret() {
    const secp::Scalar scalar = secp::GenerateRandomScalar();
    return {core::crypto::BytesToHex(scalar, false), secp::PointToHex(secp::Secp256k1Helper::Multiply(scalar), false)};
}

class XmrEthFundChainTest : public EthereumWalletTest {
protected:
    void SetUp() override {
        EthereumWalletTest::SetUp();
        Connect(NodeUrl());
        if (HasFatalFailure()) {
            return;
        }
        const auto eth = Coin("ETH");
        const auto xmr = Coin("XMR");
        ASSERT_TRUE(eth && xmr);
        account_ = AddToWallet(eth);
        ASSERT_TRUE(account_);
        own_ = QString::fromStdString(*account_->GetCurrentAddress());
        ASSERT_EQ(chain_.WaitForReceipt(chain_.Send(chain_.Accounts()[0], own_, "5000000000000000000"))["status"], "0x1");
        contract_ = chain_.Deploy(chain_.Accounts()[0], "SharedSwap");
        core::swaps::SetAssetPoolContracts("", contract_.toStdString());
        xxx_ = XxxCoin();
        ASSERT_TRUE(xxx_);

        using namespace core::orders;
        const OrderAsset alpha(xmr->coin_uid, "XMR", float100_t("2"), float100_t("2"), float100_t(0));
        const OrderAsset beta(xxx_->coin_uid, xxx_->code, float100_t("0.5"), float100_t("0.5"), float100_t(0));
        const auto maker = std::make_shared<LimitOrder>(OrderOperation::Sell, "maker-order", alpha, beta,
                                                        float100_t("0.25"), OrderMaker("maker", "maker-address"), 1);
        const auto taker = std::make_shared<LimitOrder>(OrderOperation::Buy, "taker-order", alpha, beta,
                                                        float100_t("0.25"), OrderMaker("taker", "taker-address"), 1);
        swap_ = std::make_shared<CoinSwap>(
            std::make_shared<core::trades::Trade>("xmr-eth-trade", alpha, beta, maker, taker), 1);
        swap_->SetRole(Role::Alice);
        swap_->GetAlphaCoin() = xmr;
        swap_->GetBetaCoin() = xxx_;
        claimer_ = QString::fromStdString("0x" + NewSecret().point.substr(26, 40));
        auto& talk = swap_->GetCommunication().data;
        talk["bob"]["wallet-redeem-identity"] = claimer_.toStdString();
        // Each side's keys as the key setup makes them (one secret below both curves' orders is
        // the Ethereum-side key and the Monero spend key), and the shared wallet's public spend
        // key, as both sides hold them after the exchange. The cross-curve proof the setup makes of
        // them, a second or two of CPU per side, is left out: no case here reads it.
        for (auto [side, secret] : {std::pair<const char*, Secret*>{"alice", &alice_}, {"bob", &bob_}}) {
            namespace ed = core::crypto::ed25519;
            const ed::Key k = ed::ReduceScalar(secp::GenerateRandomScalar(), false);
            const std::string prv = ed::KeyToHex(k, false);
            const std::string pub = secp::PointToHex(secp::Secp256k1Helper::Multiply(k), false);
            talk[side]["xxx-prv-key"] = prv;
            talk[side]["xxx-pub-key"] = pub;
            talk[side]["xmr-prv-spend-key"] = prv;
            talk[side]["xmr-pub-spend-key"] = ed::KeyToHex(ed::ScalarToPoint(k), false);
            *secret = {prv, pub};
        }
        const auto spend = core::crypto::ed25519::AddPoints(
            core::crypto::ed25519::KeyFromHex(talk["alice"]["xmr-pub-spend-key"].get<std::string>(), false),
            core::crypto::ed25519::KeyFromHex(talk["bob"]["xmr-pub-spend-key"].get<std::string>(), false));
        talk["alice"]["comm-xmr-pub-spend-key"] = talk["bob"]["comm-xmr-pub-spend-key"] =
            core::crypto::ed25519::KeyToHex(spend, false);

        BuildMachine();
        machine_->SetCurrentState(machine_->GetState(states::kXxxFund));
    }

    // A worker and a machine over the swap's record, as a start of the wallet makes them.
    void BuildMachine() {
        // A worker without a machine of its own holds the actions the peer sends.
        worker_ = std::make_unique<core::swaps::coinswap::SwapWorker>(nullptr, swap_);
        machine_ = Factory().MakeMachine("coin-swap", std::make_shared<Context>(worker_.get(), wallet_.get(), swap_, nullptr));
        const auto common = machine_->GetContext("common");
        const WorkerCreatorXmrEth creator;
        // The states past those under test record that they ran (the error path runs them in place).
        const auto stop = [this](IState& state) {
            reached_.insert(state.GetName());
            return false;
        };
        // The contract transactions' states with their real handlers and the states after them as
        // stops, wired as the machine wires them.
        const std::vector<std::pair<const char*, IState::Handler>> handlers = {
            {states::kXxxFund, creator.XxxFund()},
            {states::kXxxFundGetAssetSend, creator.XxxFundGetAssetSend()},
            {states::kXxxFundGetAssetWaitConfirm, creator.XxxFundGetAssetWaitConfirm()},
            {states::kXxxFundErc20Send, creator.XxxFundErc20Send()},
            {states::kXxxFundErc20WaitConfirm, creator.XxxFundErc20WaitConfirm()},
            {states::kXxxFundCreateSend, creator.XxxFundCreateSend()},
            {states::kXxxFundCreateWaitConfirm, creator.XxxFundCreateWaitConfirm()},
            {states::kXxxSetReadySend, creator.XxxSetReadySend()},
            {states::kXxxSetReadyWaitConfirm, creator.XxxSetReadyWaitConfirm()},
            {states::kXxxRefundSend, creator.XxxRefundSend()},
            {states::kXxxRefundWaitConfirm, creator.XxxRefundWaitConfirm()},
            {states::kXmrRedeemSend, creator.XmrRedeemSend()},
            {states::kXmrRedeemWaitConfirm, creator.XmrRedeemWaitConfirm()},
            {states::kXmrFundWait, creator.XmrFundWait()},
            {states::kXxxRedeemWait, creator.XxxRedeemWait()},
            {states::kXmrRefundWait, creator.XmrRefundWait()},
            {states::kXxxRedeemSend, stop},
            {states::kXmrRefundSend, stop},
            {states::kXxxRedeemError, stop},
            {states::kXmrRefundError, stop},
            {states::kXmrFundVerify, creator.XmrFundVerify()},
            {states::kXmrFundSend, stop},
            {states::kXmrFundError, stop},
            {states::kXmrEnd, stop},
            {states::kXxxFundWaitVerify, stop},
            {states::kXxxSetReadySuccess, stop},
            {states::kXxxRefundSuccess, stop},
            {states::kXmrRedeemSuccess, stop},
            {states::kXxxRedeemScan, creator.XxxRedeemScan()},
            {states::kXmrSetReadyScan, creator.XmrSetReadyScan()},
            {states::kXmrSetReadyWait, creator.XmrSetReadyWait()},
            {states::kXmrSetReadyVerify, creator.XmrSetReadyVerify()},
            {states::kXmrSetReadySuccess, stop},
            {states::kXmrSetReadyError, stop},
            {states::kXmrRefundScan, creator.XmrRefundScan()},
            {states::kXxxFundError, stop},
            {states::kXxxSetReadyError, stop},
            {states::kXxxRefundError, stop},
            {states::kXmrRedeemError, stop},
            {states::kProcessErrorState, creator.ProcessErrorState()},
            {states::kSwapKeysFree, stop},
        };
        for (const auto& [name, handler] : handlers) {
            machine_->AddState(MakeState(name, machine_, common, handler));
        }
        const std::vector<std::pair<const char*, std::vector<const char*>>> moves = {
            {states::kXxxFund, {states::kXxxFundGetAssetSend, states::kXxxFundCreateSend, states::kXxxFundError}},
            {states::kXxxFundGetAssetSend, {states::kXxxFundGetAssetWaitConfirm, states::kXxxFundError}},
            {states::kXxxFundGetAssetWaitConfirm,
             {states::kXxxFundGetAssetSend, states::kXxxFundErc20Send, states::kXxxFundError}},
            {states::kXxxFundErc20Send, {states::kXxxFundErc20WaitConfirm, states::kXxxFundError}},
            {states::kXxxFundErc20WaitConfirm,
             {states::kXxxFundErc20Send, states::kXxxFundCreateSend, states::kXxxFundError}},
            {states::kXxxFundCreateSend, {states::kXxxFundCreateWaitConfirm, states::kXxxFundError}},
            {states::kXxxFundCreateWaitConfirm,
             {states::kXxxFundCreateSend, states::kXxxFundWaitVerify, states::kXxxFundError}},
            {states::kXxxSetReadySend,
             {states::kXxxSetReadyWaitConfirm, states::kXxxRedeemScan, states::kXxxRefundSend, states::kXxxSetReadyError}},
            {states::kXxxSetReadyWaitConfirm,
             {states::kXxxSetReadySuccess, states::kXxxSetReadySend, states::kXxxRedeemScan, states::kXxxRefundSend,
              states::kXxxSetReadyError}},
            {states::kXxxRefundSend, {states::kXxxRefundWaitConfirm, states::kXxxRefundError}},
            {states::kXxxRefundWaitConfirm,
             {states::kXxxRefundSend, states::kXxxRedeemScan, states::kXxxRefundSuccess, states::kXxxRefundError}},
            {states::kXmrRedeemSend, {states::kXmrRedeemWaitConfirm, states::kXmrRefundScan, states::kXmrRedeemError}},
            {states::kXmrRedeemWaitConfirm,
             {states::kXmrRedeemSend, states::kXmrRefundScan, states::kXmrRedeemSuccess, states::kXmrRedeemError}},
            {states::kXmrFundWait, {states::kXmrFundVerify, states::kXmrEnd, states::kXmrFundError}},
            {states::kXmrFundVerify, {states::kXmrFundSend, states::kXmrEnd, states::kXmrFundError}},
            {states::kXxxRedeemWait,
             {states::kXxxRedeemSend, states::kXxxRedeemScan, states::kXxxRefundSend, states::kXxxRedeemError}},
            {states::kXmrRefundWait, {states::kXmrRefundScan, states::kXmrRefundSend, states::kXmrRefundError}},
            {states::kXxxRedeemScan,
             {states::kXxxRedeemWait, states::kXxxRedeemSend, states::kXxxRefundSend, states::kXxxRedeemError}},
            {states::kXmrRefundScan,
             {states::kXmrRefundWait, states::kXmrRefundSend, states::kXmrRedeemSend, states::kXmrRefundError}},
            {states::kXmrSetReadyScan,
             {states::kXmrSetReadyWait, states::kXmrSetReadyVerify, states::kXmrRedeemSend, states::kXmrRefundScan,
              states::kXmrSetReadyError}},
            {states::kXmrSetReadyWait,
             {states::kXmrSetReadyVerify, states::kXmrSetReadyScan, states::kXmrRedeemSend, states::kXmrRefundScan,
              states::kXmrSetReadyError}},
            {states::kXmrSetReadyVerify,
             {states::kXmrSetReadyScan, states::kXmrSetReadySuccess, states::kXmrRedeemSend, states::kXmrRefundScan,
              states::kXmrSetReadyError}},
            {states::kProcessErrorState, {states::kSwapKeysFree}},
        };
        for (const auto& [from, tos] : moves) {
            for (const char* to : tos) {
                machine_->GetState(from)->AddNextState(machine_->GetState(to));
            }
        }
    }

    // A restart at `at`: the swap read back from its stored form into a new record, with a new
    // worker and machine over it; what only the old ones held in memory is gone.
    void Restart(const char* at) {
        nlohmann::json stored;
        swap_->ToJson(stored);
        machine_.reset();
        worker_.reset();
        auto restored = std::make_shared<CoinSwap>(swap_->GetTrade(), 1);
        restored->FromJson(stored);
        ASSERT_TRUE(restored->ResolveCoins(wallet_->GetCoins()));
        swap_ = restored;
        BuildMachine();
        machine_->SetCurrentState(machine_->GetState(at));
    }

    // The Ethereum-side coin of the swap, with the wallet's account of it holding what the swap
    // locks: ether here.
    virtual core::coins::CoinPtr XxxCoin() { return Coin("ETH"); }
    // Where the wallet reaches the node: empty for the node's own address.
    virtual QString NodeUrl() const { return QString(); }

    void TearDown() override {
        core::swaps::SetAssetPoolContracts("", "");
        core::swaps::coinswap::SwapClock::SetTimings({});
        core::swaps::coinswap::SwapClock::SetClock({});
        EthereumWalletTest::TearDown();
    }

    // The handlers' pauses at a twentieth, as on a chain that mines at once.
    static void QuickPauses() {
        auto timings = core::swaps::coinswap::SwapClock::GetTimings();
        timings.retry_pace_percent = 5;
        core::swaps::coinswap::SwapClock::SetTimings(timings);
    }

    // Contract windows of seconds, as a wallet against a local chain has them in its settings, so
    // that both windows pass within the case.
    void ShortWindows(uint32_t first, uint32_t second) {
        // The wallet reads its settings only where it builds its network services, which this one
        // has none of: they are set in place.
        auto& settings = const_cast<nlohmann::json&>(wallet_->GetBlockchainSettings());
        settings["swap-timings"]["xmr-eth"] = {{"window-1", first}, {"window-2", second}, {"refund-margin", 1}};
        QuickPauses();
    }

    // Waits until the contract window of the record (1 or 2) has passed on this machine's clock,
    // which the dev chain's blocks follow.
    void PassWindow(const char* key) {
        const int64_t end = std::stoll(Chain(key));
        ASSERT_TRUE(SpinUntil([&] { return QDateTime::currentSecsSinceEpoch() > end + 1; }, 120000)) << key;
    }


    // Runs `work` on a worker thread, as the swap worker does, serving the observer meanwhile.
    template <typename Work>
    auto OnWorker(Work&& work) {
        auto future = std::async(std::launch::async, std::forward<Work>(work));
        EXPECT_TRUE(SpinUntil([&] { return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
                              120000));
        return future.get();
    }

    // Steps the machine once a second, as the worker does, from `from` when given, until it
    // reaches `target` or stays a minute.
    std::string RunUntil(const char* target, const char* from = nullptr) {
        if (from != nullptr) {
            machine_->SetCurrentState(machine_->GetState(from));
        }
        for (int tick = 0; tick < 60; ++tick) {
            OnWorker([&] {
                while (machine_->Process()) {
                }
            });
            const std::string name = machine_->GetCurrentState()->GetName();
            if (name == target || (name.size() > 6 && name.compare(name.size() - 6, 6, "-error") == 0)) {
                return name;
            }
            SpinFor(1000);
        }
        return machine_->GetCurrentState()->GetName();
    }

    // Runs the error path once a second, as the worker does, until `reached` ran or `ticks` passed.
    bool RunErrorPathUntil(const char* reached, int ticks = 60) {
        machine_->SetCurrentState(machine_->GetState(states::kProcessErrorState));
        for (int tick = 0; tick < ticks && reached_.count(reached) == 0; ++tick) {
            OnWorker([&] { return machine_->Process(); });
            if (reached_.count(reached) == 0) {
                SpinFor(1000);
            }
        }
        return reached_.count(reached) != 0;
    }

    // The name and data of the last message queued for the peer.
    std::pair<std::string, nlohmann::json> LastTold() const {
        const auto& queue = swap_->GetSendQueue();
        const auto& action = queue.messages(queue.messages_size() - 1).message_data().coin_swap_action();
        return {action.action(), nlohmann::json::parse(action.data())};
    }

    // Alice funds the swap and tells Bob; Bob, on the same record, finds her funding sound and
    // says so, and stands before his lock. Her notice as it reached him. Call under
    // ASSERT_NO_FATAL_FAILURE.
    void FundAndLetBobVerify(velkor::swaps::coinswap::protocol::CoinSwapAction& notice) {
        ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
        ASSERT_EQ(LastTold().first, "xxx-fund-send");
        const auto& queue = swap_->GetSendQueue();
        notice = queue.messages(queue.messages_size() - 1).message_data().coin_swap_action();
        swap_->SetRole(Role::Bob);
        worker_->AddSwapAction(notice);
        ASSERT_EQ(RunUntil(states::kXmrFundSend, states::kXmrFundWait), states::kXmrFundSend);
        ASSERT_EQ(LastTold().second.value("status", std::string()), "verified");
    }

    // Sends the contract transaction of `kind` as the creator builds it from the swap's data.
    QJsonObject SendKind(const std::string& kind) {
        const auto state = machine_->GetState(states::kXxxFundWaitVerify);
        const auto sent = OnWorker([&] {
            const WorkerCreatorXmrEth creator;
            const auto params = creator.BuildXxxTransactionParams(kind, *state, false);
            return std::dynamic_pointer_cast<core::transaction::EthSendResult>(
                account_->SendTransaction(creator.BuildXxxTransaction(params, *state)).get());
        });
        EXPECT_TRUE(sent && !sent->HasError()) << (sent ? sent->GetError() : "nothing sent");
        return chain_.WaitForReceipt(QString::fromStdString(sent->GetTxid().value_or("")));
    }

    std::string Chain(const char* key) const {
        const nlohmann::json& data = swap_->GetBlockchainState().data;
        const auto alice = data.is_object() ? data.find("alice") : data.end();
        return alice != data.end() && alice->is_object() ? alice->value(key, std::string()) : std::string();
    }

    // The time stamp of the node's newest block.
    int64_t LatestBlockTime() const {
        const QJsonObject block = chain_.Call("eth_getBlockByNumber", {"latest", false}).toObject();
        return int64_t(uint256_t(block["timestamp"].toString().toStdString()));
    }

    // A block mined now, as a chain that mines all the time has one: a transfer between two
    // accounts the swap does not use.
    void MineABlock() const {
        ASSERT_EQ(chain_.WaitForReceipt(chain_.Send(chain_.Accounts()[2], chain_.Accounts()[3].address, "1"))["status"],
                  "0x1");
    }

    // Every mined transaction whose call data holds the hex text, with the time stamp of its block.
    std::vector<std::pair<std::string, int64_t>> MinedWithData(const std::string& hex) const {
        std::vector<std::pair<std::string, int64_t>> found;
        const QString needle = QString::fromStdString(hex).toLower();
        const uint256_t head = NodeQuantity("eth_blockNumber", {});
        for (uint256_t number = 0; number <= head; ++number) {
            const QJsonObject block =
                chain_.Call("eth_getBlockByNumber", {QString::fromStdString("0x" + number.str(0, std::ios::hex)), true})
                    .toObject();
            for (const QJsonValue& transaction : block["transactions"].toArray()) {
                if (transaction.toObject()["input"].toString().toLower().contains(needle)) {
                    found.emplace_back(transaction.toObject()["hash"].toString().toStdString(),
                                       int64_t(uint256_t(block["timestamp"].toString().toStdString())));
                }
            }
        }
        return found;
    }

    // What a mined transaction cost its sender in gas.
    uint256_t GasPaid(const std::string& txid) const {
        const QJsonObject receipt = chain_.WaitForReceipt(QString::fromStdString(txid));
        return uint256_t(receipt["gasUsed"].toString().toStdString()) *
               uint256_t(receipt["effectiveGasPrice"].toString().toStdString());
    }

    // Every log the swap contract has emitted.
    QJsonArray ContractLogs() const {
        return chain_.Call("eth_getLogs", {QJsonObject{{"address", contract_}, {"fromBlock", "0x0"}, {"toBlock", "latest"}}})
            .toArray();
    }

    uint256_t NodeQuantity(const QString& method, const QJsonArray& params) const {
        return uint256_t(chain_.Call(method, params).toString().toStdString());
    }

    // The node's view of a transaction by its hash.
    QJsonObject NodeTransaction(const std::string& txid) const {
        return chain_.Call("eth_getTransactionByHash", {QString::fromStdString(txid)}).toObject();
    }

    // A transfer of 1000 wei from the account at the nonce and price given, as the account builds
    // and broadcasts it.
    std::shared_ptr<core::transaction::EthSendResult> Transfer(const uint256_t& nonce, const uint256_t& price) {
        auto params = std::make_shared<core::transaction::EthBuildParams>("send");
        params->address = chain_.Accounts()[1].address.toStdString();
        params->amount = uint256_t(1000);
        params->nonce = nonce;
        params->gas_price = price;
        const auto sent = OnWorker([&] {
            return std::dynamic_pointer_cast<core::transaction::EthSendResult>(
                account_->SendTransaction(account_->BuildTransaction(params).get()).get());
        });
        EXPECT_TRUE(sent && !sent->HasError()) << (sent ? sent->GetError() : "nothing sent");
        return sent;
    }

    // Sends Alice's call of `kind` from its send state one nonce ahead of the account's, where it
    // stays unmined until a transaction at the nonce before it is mined: a transfer at that nonce,
    // put on record as her last call of the kind, is what the send replaces. The free nonce.
    uint256_t SendAhead(const std::string& kind, const char* sendState) {
        const uint256_t free = NodeQuantity("eth_getTransactionCount", {own_, "pending"});
        const auto sent = Transfer(free + 1, NodeQuantity("eth_gasPrice", {}));
        EXPECT_TRUE(core::statemachine::swaps::coinswap::v1::RecordEthTransaction("alice", kind + "-tx", sent, *swap_));
        machine_->SetCurrentState(machine_->GetState(sendState));
        EXPECT_TRUE(OnWorker([&] { return machine_->Process(); }));
        const QJsonObject call = NodeTransaction(Chain((kind + "-txid").c_str()));
        EXPECT_EQ(uint256_t(call["nonce"].toString("0x0").toStdString()), free + 1) << kind;
        EXPECT_TRUE(call["blockNumber"].isNull()) << kind;
        return free;
    }

    // Alice's funding call of `kind`, sent from its send state, waits unmined after her last
    // attempt while the swap has failed, and is still unmined eleven minutes on: the error path
    // replaces it at its nonce and a higher price, without using an attempt. The transaction at
    // the free nonce before it then lets the replacement be mined.
    void RepriceStuckFundingInTheErrorPath(const std::string& kind, const char* sendState) {
        QuickPauses();
        const uint256_t free = SendAhead(kind, sendState);
        const std::string first = Chain((kind + "-txid").c_str());
        const QJsonObject stuck = NodeTransaction(first);
        const std::string attempts = "attempt::alice::" + kind + "-send";
        swap_->SetCommonData(attempts, 5);
        swap_->SetErrorMode(true);
        const int64_t later = 11 * 60 * 1000;
        core::swaps::coinswap::SwapClock::SetClock([later] { return QDateTime::currentMSecsSinceEpoch() + later; });

        EXPECT_FALSE(RunErrorPathUntil(states::kSwapKeysFree, 3));
        const std::string second = Chain((kind + "-txid").c_str());
        ASSERT_NE(second, first) << kind;
        const QJsonObject replaced = NodeTransaction(second);
        EXPECT_EQ(replaced["nonce"], stuck["nonce"]) << kind;
        EXPECT_GT(uint256_t(replaced["gasPrice"].toString().toStdString()),
                  uint256_t(stuck["gasPrice"].toString().toStdString()))
            << kind;
        EXPECT_EQ(swap_->GetCommonData(attempts).value_or(nlohmann::json()), 5) << kind;

        const auto fill = Transfer(free, NodeQuantity("eth_gasPrice", {}));
        ASSERT_EQ(chain_.WaitForReceipt(QString::fromStdString(fill->GetTxid().value_or("")))["status"], "0x1");
        ASSERT_EQ(chain_.WaitForReceipt(QString::fromStdString(second))["status"], "0x1") << kind;
    }

    core::accounts::EthereumAccount* account_ = nullptr;
    QString own_;
    QString contract_;
    QString claimer_;
    Secret alice_ = NewSecret();
    Secret bob_ = NewSecret();
    core::coins::CoinPtr xxx_;
    std::shared_ptr<CoinSwap> swap_;
    std::unique_ptr<core::swaps::coinswap::SwapWorker> worker_;
    std::shared_ptr<IStateMachine> machine_;
    std::set<std::string> reached_;
};

TEST_F(XmrEthFundChainTest, AliceLocksEtherTellsBobTheSwapAndCanTakeItBackBeforeReadiness) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const uint256_t amount("500000000000000000");
    EXPECT_EQ(uint256_t(chain_.Balance(contract_).toStdString()), amount);

    // What the contract decided is on record, and it names the swap the wallet computes.
    EXPECT_EQ(Chain("fund-wallet-owner-identity"), own_.toStdString());
    EXPECT_EQ(Chain("fund-swap-nonce").size(), 66u);
    const auto windows = uint256_t(Chain("fund-swap-timeout-2-sec")) - uint256_t(Chain("fund-swap-timeout-1-sec"));
    EXPECT_EQ(windows, 10800);
    const auto state = machine_->GetState(states::kXxxFundWaitVerify);
    const auto terms = OnWorker([&] { return WorkerCreatorXmrEth().BuildNewSwapArguments(*state); });
    EXPECT_EQ(Chain("fund-swap-id"), core::statemachine::swaps::coinswap::v1::SharedSwapContract::SwapId(terms));

    // Bob learns the swap: an ether swap names no asset holder and no token transfer.
    const auto& queue = swap_->GetSendQueue();
    ASSERT_EQ(queue.messages_size(), 1);
    const auto& action = queue.messages(0).message_data().coin_swap_action();
    EXPECT_EQ(action.action(), "xxx-fund-send");
    const nlohmann::json told = nlohmann::json::parse(action.data());
    EXPECT_EQ(told["status"], "success");
    EXPECT_EQ(told["fund-swap-id"], Chain("fund-swap-id"));
    EXPECT_EQ(told["fund-swap-nonce"], Chain("fund-swap-nonce"));
    EXPECT_FALSE(told.contains("fund-swap-asset-address"));
    EXPECT_FALSE(told.contains("fund-erc20-txid"));

    // Before readiness and the first window's end Alice's refund, built from the record, is taken.
    const QString before = chain_.Balance(own_);
    ASSERT_EQ(SendKind("refund-tx")["status"].toString(), "0x1");
    EXPECT_EQ(chain_.Balance(contract_), "0");
    EXPECT_GT(uint256_t(chain_.Balance(own_).toStdString()), uint256_t(before.toStdString()));
}

TEST_F(XmrEthFundChainTest, OnceReadyOnlyBobsSecretTakesTheEtherToHisAddress) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    ASSERT_EQ(SendKind("set-ready-tx")["status"].toString(), "0x1");
    // Alice's refund is refused now; the claim carries Bob's secret and pays his address.
    EXPECT_EQ(SendKind("refund-tx")["status"].toString(), "0x0");
    ASSERT_EQ(SendKind("redeem-tx")["status"].toString(), "0x1");
    EXPECT_EQ(chain_.Balance(claimer_), "500000000000000000");
    EXPECT_EQ(chain_.Balance(contract_), "0");
}

TEST_F(XmrEthFundChainTest, ReadinessThenBobsClaimGoThroughTheirStatesAndPayBob) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    // Bob may claim only once Alice made the swap ready (or the first window ended).
    ASSERT_EQ(RunUntil(states::kXxxSetReadySuccess, states::kXxxSetReadySend), states::kXxxSetReadySuccess);
    EXPECT_FALSE(Chain("set-ready-txid").empty());
    EXPECT_EQ(LastTold().first, "xxx-set-ready-send");
    EXPECT_EQ(LastTold().second["set-ready-txid"], Chain("set-ready-txid"));

    // The claim as Bob's handlers send it (from this wallet's account: the secret alone decides).
    swap_->SetRole(Role::Bob);
    ASSERT_EQ(RunUntil(states::kXmrRedeemSuccess, states::kXmrRedeemSend), states::kXmrRedeemSuccess);
    EXPECT_EQ(chain_.Balance(claimer_), "500000000000000000");
    EXPECT_EQ(chain_.Balance(contract_), "0");
    EXPECT_EQ(LastTold().first, "xmr-redeem-send");
    const auto redeem = swap_->GetBlockchainState().data["bob"];
    EXPECT_EQ(LastTold().second["redeem-txid"], redeem["redeem-txid"]);
    // The claim's call data ends in Bob's secret, reversed: what Alice's scan reads back.
    const QJsonObject claim =
        chain_.Call("eth_getTransactionByHash", {QString::fromStdString(redeem["redeem-txid"].get<std::string>())})
            .toObject();
    EXPECT_EQ(claim["input"].toString().toStdString().substr(claim["input"].toString().size() - 64),
              core::crypto::ed25519::KeyToHex(core::crypto::ed25519::KeyFromHex(bob_.hex, false), true));
}

TEST_F(XmrEthFundChainTest, AliceTakesTheEtherBackThroughHerRefundStates) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const QString before = chain_.Balance(own_);
    ASSERT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundSend), states::kXxxRefundSuccess);
    EXPECT_EQ(chain_.Balance(contract_), "0");
    // Back less the refund's gas.
    const uint256_t gained = uint256_t(chain_.Balance(own_).toStdString()) - uint256_t(before.toStdString());
    EXPECT_GT(gained, uint256_t("490000000000000000"));
    EXPECT_EQ(LastTold().first, "xxx-refund-send");
    EXPECT_EQ(LastTold().second["refund-txid"], Chain("refund-txid"));
    EXPECT_FALSE(Chain("refund-tx-confirmations").empty());
}

// Past the first window the contract refuses the refund of a ready swap until the second ends:
// Alice then watches for Bob's claim instead of spending her refund attempts on a call that fails.
TEST_F(XmrEthFundChainTest, ARefundRefusedAfterTheFirstWindowTurnsAliceToWatchForBobsClaim) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    ASSERT_EQ(SendKind("set-ready-tx")["status"].toString(), "0x1");
    // The first window over as the record has it; on the chain the second is hours away.
    swap_->GetBlockchainState().data["alice"]["fund-swap-timeout-1-sec"] =
        std::to_string(QDateTime::currentSecsSinceEpoch() - 10);
    EXPECT_EQ(RunUntil(states::kXxxRedeemWait, states::kXxxRefundSend), states::kXxxRedeemWait);
    EXPECT_EQ(swap_->GetCommonData("attempt::alice::refund-send").value_or(nlohmann::json()), 1);
    EXPECT_EQ(chain_.Balance(contract_), "500000000000000000");
}

TEST_F(XmrEthFundChainTest, BobLocksNothingUnlessTheContractHoldsTheSwapHeComputesHimself) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const auto& queue = swap_->GetSendQueue();
    const auto told = queue.messages(queue.messages_size() - 1).message_data().coin_swap_action();
    ASSERT_EQ(told.action(), "xxx-fund-send");
    swap_->SetRole(Role::Bob);
    int delivered = 0;
    // Delivers Alice's notice, changed as given, and runs Bob's funding check on it.
    const auto check = [&](const std::function<void(nlohmann::json&)>& change) {
        auto action = told;
        nlohmann::json data = nlohmann::json::parse(action.data());
        change(data);
        action.set_data(data.dump());
        action.set_uuid("notice-" + std::to_string(++delivered));
        worker_->AddSwapAction(action);
        swap_->SetCommonData("timestamp::bob::fund-verify", 0);
        const std::string reached = RunUntil(states::kXmrFundSend, states::kXmrFundWait);
        return std::make_pair(reached, LastTold().second.value("status", std::string()));
    };
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
    };
    const std::vector<Case> lies = {
        {"another owner", [](nlohmann::json& d) { d["fund-wallet-owner-identity"] = "0x" + std::string(40, '1'); }},
        {"a later first window",
         [](nlohmann::json& d) {
             d["fund-swap-timeout-1-sec"] = (uint256_t(d["fund-swap-timeout-1-sec"].get<std::string>()) + 1).str();
         }},
        {"another swap id", [](nlohmann::json& d) { d["fund-swap-id"] = "0x" + std::string(64, 'a'); }},
        {"another nonce", [](nlohmann::json& d) { d["fund-swap-nonce"] = "0x" + std::string(64, '2'); }},
    };
    for (const Case& lie : lies) {
        const auto [reached, status] = check(lie.change);
        EXPECT_EQ(reached, states::kXmrFundError) << lie.name;
        EXPECT_EQ(status, "failed") << lie.name;
        // What she said stays her claim: the chain record holds nothing of a refused funding.
        EXPECT_TRUE(Chain("fund-create-txid").empty()) << lie.name;
        EXPECT_TRUE(Chain("fund-swap-id").empty()) << lie.name;
        EXPECT_FALSE(swap_->GetCommunication().data["alice"].value("claimed-fund-swap-id", std::string()).empty())
            << lie.name;
    }
    // A claim that would pay someone else is not the swap Bob agreed to.
    auto& bobTalk = swap_->GetCommunication().data["bob"];
    bobTalk["wallet-redeem-identity"] = "0x" + std::string(40, '3');
    EXPECT_EQ(check([](nlohmann::json&) {}).first, states::kXmrFundError);
    bobTalk["wallet-redeem-identity"] = claimer_.toStdString();

    const auto [reached, status] = check([](nlohmann::json&) {});
    EXPECT_EQ(reached, states::kXmrFundSend);
    EXPECT_EQ(status, "verified");
    EXPECT_EQ(Chain("fund-swap-id"), nlohmann::json::parse(told.data())["fund-swap-id"].get<std::string>());
}

// Alice funded the swap and told Bob, then took her ether back before he came to check it (her
// side failed, or gave up on him). Bob, back, finds her refund of the swap on the chain and locks
// nothing: his swap ends as one that did not happen, with no verdict sent.
TEST_F(XmrEthFundChainTest, BobLocksNothingAgainstASwapAliceHasAlreadyRefunded) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const auto& queue = swap_->GetSendQueue();
    const auto notice = queue.messages(queue.messages_size() - 1).message_data().coin_swap_action();
    ASSERT_EQ(notice.action(), "xxx-fund-send");
    ASSERT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundSend), states::kXxxRefundSuccess);
    const int told = queue.messages_size();

    swap_->SetRole(Role::Bob);
    worker_->AddSwapAction(notice);
    EXPECT_EQ(RunUntil(states::kXmrEnd, states::kXmrFundWait), states::kXmrEnd);
    EXPECT_EQ(queue.messages_size(), told);
    const auto& logs = swap_->GetSwapLogs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const auto& entry) {
        return entry.log == core::statemachine::swaps::coinswap::kLockAlreadySpent;
    }));
}

// Bob found Alice's funding sound and said so; before his lock step runs, she takes her ether
// back. His lock step looks at her funding again and locks nothing: his swap ends as one that did
// not happen. His Monero account is not connected here: what is asked is whether the step sets out
// to lock at all.
TEST_F(XmrEthFundChainTest, BobLocksNothingWhenAliceRefundsBetweenHisCheckAndHisLock) {
    const auto xmr = Coin("XMR");
    auto entry = wallet_->FindCoinEntry(*xmr);
    ASSERT_TRUE(entry);
    wallet_->AddAccount(new core::accounts::MoneroAccount(wallet_.get(), std::get<0>(*entry).get(), xmr, nullptr,
                                                          &wallet_->GetThreadPool()));
    velkor::swaps::coinswap::protocol::CoinSwapAction notice;
    ASSERT_NO_FATAL_FAILURE(FundAndLetBobVerify(notice));

    swap_->SetRole(Role::Alice);
    ASSERT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundSend), states::kXxxRefundSuccess);
    ASSERT_EQ(chain_.Balance(contract_), "0");

    swap_->SetRole(Role::Bob);
    const auto lockStep = machine_->GetState(states::kXmrFundSend);
    lockStep->GetHandler() = WorkerCreatorXmrEth().XmrFundSend();
    machine_->AddState(MakeState(states::kXmrFundWaitConfirm, machine_, machine_->GetContext("common"),
                                 [](IState&) { return false; }));
    lockStep->AddNextState(machine_->GetState(states::kXmrFundWaitConfirm));
    lockStep->AddNextState(machine_->GetState(states::kXmrEnd));
    lockStep->AddNextState(machine_->GetState(states::kXmrFundError));
    EXPECT_EQ(RunUntil(states::kXmrEnd, states::kXmrFundSend), states::kXmrEnd);
    const nlohmann::json& chain = swap_->GetBlockchainState().data;
    EXPECT_FALSE(chain.contains("bob") && chain["bob"].contains("fund-txid"));
    const auto& logs = swap_->GetSwapLogs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const auto& entry) {
        return entry.log == core::statemachine::swaps::coinswap::kLockAlreadySpent;
    }));
}

// Alice runs two swaps with Bob and names in the second the swap she funded for the first: the
// shared contract's swap would be taken as payment twice. Bob's first swap finds it sound and
// holds it; his second refuses it, before he locks anything, and its log says why.
TEST_F(XmrEthFundChainTest, ASecondSwapNamingTheFirstSwapsFundingIsRefusedBeforeBobLocks) {
    velkor::swaps::coinswap::protocol::CoinSwapAction notice;
    ASSERT_NO_FATAL_FAILURE(FundAndLetBobVerify(notice));
    const auto first = swap_;
    const auto firstWorker = std::move(worker_);
    const auto firstMachine = machine_;

    const auto& trade = first->GetTrade();
    swap_ = std::make_shared<CoinSwap>(
        std::make_shared<core::trades::Trade>("xmr-eth-second", trade->GetAlphaAsset(), trade->GetBetaAsset(),
                                              trade->GetMakerOrder(), trade->GetTakerOrder()),
        1);
    swap_->SetRole(Role::Bob);
    swap_->GetAlphaCoin() = first->GetAlphaCoin();
    swap_->GetBetaCoin() = first->GetBetaCoin();
    swap_->GetCommunication().data = first->GetCommunication().data;
    BuildMachine();
    auto again = notice;
    again.set_swap_id(swap_->GetSwapId());
    worker_->AddSwapAction(again);
    EXPECT_EQ(RunUntil(states::kXmrFundError, states::kXmrFundWait), states::kXmrFundError);
    EXPECT_EQ(LastTold().second.value("status", std::string()), "failed");
    const auto& logs = swap_->GetSwapLogs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const auto& entry) {
        return entry.log == core::statemachine::swaps::coinswap::kFundingHeldElsewhere;
    }));
}

// The same with the test token in place of the testnet token's contract.
class XmrEthTokenFundChainTest : public XmrEthFundChainTest {
protected:
    core::coins::CoinPtr XxxCoin() override {
        token_ = chain_.DeployToken(chain_.Accounts()[0], 1000000000, TokenContract());
        auto coin = std::make_shared<core::coins::Coin>(*Coin("USDT"));
        coin->contract_address = token_.toStdString();
        auto entry = wallet_->FindCoinEntry(*coin);
        auto* account = new core::accounts::EthereumErc20Account(wallet_.get(), std::get<0>(*entry).get(), coin,
                                                                 observer_.get(), &wallet_->GetThreadPool());
        wallet_->AddAccount(account);
        account->OnEthereumObserverConnected();
        EXPECT_TRUE(SpinUntil([&] { return account->GetCurrentAddress().has_value(); }, 15000));
        EXPECT_EQ(QString::fromStdString(account->GetCurrentAddress().value_or("")), own_);
        chain_.TransferTokens(chain_.Accounts()[0], token_, own_, 2000000);
        return coin;
    }

    // The compiled test token the swap moves.
    virtual QString TokenContract() const { return QStringLiteral("TestToken"); }

    QString token_;
};

// Tokens of each kind a swap meets: one whose transfer returns true, and one whose transfer
// returns nothing at all, which the wallet's calls and checks must take alike.
class XmrEthTokenKindFundChainTest : public XmrEthTokenFundChainTest,
                                     public ::testing::WithParamInterface<const char*> {
protected:
    QString TokenContract() const override { return QString::fromLatin1(GetParam()); }
};

TEST_P(XmrEthTokenKindFundChainTest, AliceFillsAnAssetHolderBobChecksItAndHisClaimPaysHimTheTokens) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const std::string holder = Chain("fund-swap-asset-address");
    ASSERT_EQ(holder.size(), 42u);
    EXPECT_EQ(chain_.TokenBalance(token_, QString::fromStdString(holder)), "500000");
    EXPECT_EQ(chain_.TokenBalance(token_, own_), "1500000");
    const auto [name, told] = LastTold();
    EXPECT_EQ(name, "xxx-fund-send");
    EXPECT_EQ(told["fund-swap-asset-address"], holder);
    EXPECT_EQ(told["fund-erc20-txid"], Chain("fund-erc20-txid"));

    // Bob finds the holder filled and the swap the one he computes.
    const auto& queue = swap_->GetSendQueue();
    worker_->AddSwapAction(queue.messages(queue.messages_size() - 1).message_data().coin_swap_action());
    swap_->SetRole(Role::Bob);
    ASSERT_EQ(RunUntil(states::kXmrFundSend, states::kXmrFundWait), states::kXmrFundSend);
    EXPECT_EQ(LastTold().second["status"], "verified");

    swap_->SetRole(Role::Alice);
    ASSERT_EQ(RunUntil(states::kXxxSetReadySuccess, states::kXxxSetReadySend), states::kXxxSetReadySuccess);
    swap_->SetRole(Role::Bob);
    ASSERT_EQ(RunUntil(states::kXmrRedeemSuccess, states::kXmrRedeemSend), states::kXmrRedeemSuccess);
    EXPECT_EQ(chain_.TokenBalance(token_, claimer_), "500000");
    EXPECT_EQ(chain_.TokenBalance(token_, QString::fromStdString(holder)), "0");
}

INSTANTIATE_TEST_SUITE_P(Tokens, XmrEthTokenKindFundChainTest, ::testing::Values("TestToken", "NoReturnToken"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Whether the hex whole spend key's public form is the shared wallet's public spend key.
bool SpendsSharedWallet(const nlohmann::json& section) {
    namespace ed = core::crypto::ed25519;
    const auto whole = ed::KeyFromHex(section.value("comm-xmr-prv-spend-key", std::string(64, '0')), false);
    return ed::KeyToHex(ed::ScalarToPoint(whole), false) == section["comm-xmr-pub-spend-key"].get<std::string>();
}

TEST_F(XmrEthFundChainTest, AliceTakesBobsSecretFromHisClaimAndHoldsTheSharedWalletsSpendKey) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    ASSERT_EQ(RunUntil(states::kXxxSetReadySuccess, states::kXxxSetReadySend), states::kXxxSetReadySuccess);
    swap_->SetRole(Role::Bob);
    ASSERT_EQ(RunUntil(states::kXmrRedeemSuccess, states::kXmrRedeemSend), states::kXmrRedeemSuccess);
    const auto& queue = swap_->GetSendQueue();
    const auto notice = queue.messages(queue.messages_size() - 1).message_data().coin_swap_action();
    ASSERT_EQ(notice.action(), "xmr-redeem-send");

    // Alice forgets Bob's secret and his claim, as her own record never held them.
    auto& talk = swap_->GetCommunication().data;
    auto& bobChain = swap_->GetBlockchainState().data["bob"];
    const std::string bobSecret = talk["bob"]["xxx-prv-key"].get<std::string>();
    const std::string bobShare = talk["bob"]["xmr-prv-spend-key"].get<std::string>();
    const std::string claimTxid = bobChain["redeem-txid"].get<std::string>();
    talk["bob"].erase("xxx-prv-key");
    talk["bob"].erase("xmr-prv-spend-key");
    bobChain.erase("redeem-txid");
    swap_->SetRole(Role::Alice);

    // A notice naming another transaction of the contract (her own readiness) yields no secret,
    // and what it names stays Bob's claim: her chain record holds no claim of his.
    auto wrong = notice;
    wrong.set_uuid("wrong-notice");
    wrong.set_data(nlohmann::json{{"status", "success"}, {"redeem-txid", Chain("set-ready-txid")}}.dump());
    worker_->AddSwapAction(wrong);
    machine_->SetCurrentState(machine_->GetState(states::kXxxRedeemWait));
    EXPECT_FALSE(OnWorker([&] { return machine_->Process(); }));
    EXPECT_EQ(machine_->GetCurrentState()->GetName(), states::kXxxRedeemWait);
    EXPECT_FALSE(talk["alice"].contains("comm-xmr-prv-spend-key"));
    EXPECT_FALSE(bobChain.contains("redeem-txid"));
    EXPECT_EQ(talk["bob"].value("claimed-redeem-txid", std::string()), Chain("set-ready-txid"));

    worker_->AddSwapAction(notice);
    ASSERT_EQ(RunUntil(states::kXxxRedeemSend, states::kXxxRedeemWait), states::kXxxRedeemSend);
    EXPECT_EQ(bobChain.value("redeem-txid", std::string()), claimTxid);
    EXPECT_EQ(talk["bob"]["xxx-prv-key"], core::crypto::ed25519::KeyToHex(
                                              core::crypto::ed25519::KeyFromHex(bobSecret, false), true));
    EXPECT_EQ(talk["bob"]["xmr-prv-spend-key"], bobShare);
    EXPECT_TRUE(SpendsSharedWallet(talk["alice"]));
}

TEST_F(XmrEthFundChainTest, BobTakesAlicesSecretFromHerRefundAndHoldsTheSharedWalletsSpendKey) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    ASSERT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundSend), states::kXxxRefundSuccess);
    const auto& queue = swap_->GetSendQueue();
    const auto notice = queue.messages(queue.messages_size() - 1).message_data().coin_swap_action();
    ASSERT_EQ(notice.action(), "xxx-refund-send");
    auto& talk = swap_->GetCommunication().data;
    const std::string aliceShare = talk["alice"]["xmr-prv-spend-key"].get<std::string>();
    talk["alice"].erase("xxx-prv-key");
    talk["alice"].erase("xmr-prv-spend-key");
    swap_->SetRole(Role::Bob);
    worker_->AddSwapAction(notice);
    ASSERT_EQ(RunUntil(states::kXmrRefundSend, states::kXmrRefundWait), states::kXmrRefundSend);
    EXPECT_EQ(talk["alice"]["xmr-prv-spend-key"], aliceShare);
    EXPECT_TRUE(SpendsSharedWallet(talk["bob"]));
}

TEST_F(XmrEthFundChainTest, WithoutTheNoticesEachSideFindsThePeersCallInItsHistory) {
    // Bob claims from the address he named, whose history Alice reads.
    swap_->GetCommunication().data["bob"]["wallet-redeem-identity"] = own_.toStdString();
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    ASSERT_EQ(RunUntil(states::kXxxSetReadySuccess, states::kXxxSetReadySend), states::kXxxSetReadySuccess);
    swap_->SetRole(Role::Bob);
    ASSERT_EQ(RunUntil(states::kXmrRedeemSuccess, states::kXmrRedeemSend), states::kXmrRedeemSuccess);
    auto& talk = swap_->GetCommunication().data;
    const std::string bobShare = talk["bob"]["xmr-prv-spend-key"].get<std::string>();
    talk["bob"].erase("xxx-prv-key");
    talk["bob"].erase("xmr-prv-spend-key");
    swap_->SetRole(Role::Alice);
    ASSERT_EQ(RunUntil(states::kXxxRedeemSend, states::kXxxRedeemScan), states::kXxxRedeemSend);
    EXPECT_EQ(talk["bob"]["xmr-prv-spend-key"], bobShare);
    EXPECT_EQ(Chain("redeem-txid"), "");  // recorded under Bob's name
    EXPECT_EQ(swap_->GetBlockchainState().data["bob"]["redeem-txid"].get<std::string>().size(), 66u);
    EXPECT_TRUE(SpendsSharedWallet(talk["alice"]));
}

TEST_F(XmrEthFundChainTest, BobFindsAlicesRefundInHerHistoryAndHoldsTheSharedWalletsSpendKey) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    ASSERT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundSend), states::kXxxRefundSuccess);
    auto& talk = swap_->GetCommunication().data;
    const std::string aliceShare = talk["alice"]["xmr-prv-spend-key"].get<std::string>();
    talk["alice"].erase("xxx-prv-key");
    talk["alice"].erase("xmr-prv-spend-key");
    swap_->SetRole(Role::Bob);
    ASSERT_EQ(RunUntil(states::kXmrRefundSend, states::kXmrRefundScan), states::kXmrRefundSend);
    EXPECT_EQ(talk["alice"]["xmr-prv-spend-key"], aliceShare);
    EXPECT_TRUE(SpendsSharedWallet(talk["bob"]));
}

TEST_F(XmrEthFundChainTest, BobSeesAlicesReadinessFromHerNoticeOrHerHistoryAndChecksIt) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    swap_->SetRole(Role::Bob);
    // Nothing ready yet: the scan finds nothing and Bob waits for the notice.
    machine_->SetCurrentState(machine_->GetState(states::kXmrSetReadyScan));
    OnWorker([&] { return machine_->Process(); });
    EXPECT_EQ(machine_->GetCurrentState()->GetName(), states::kXmrSetReadyWait);

    swap_->SetRole(Role::Alice);
    ASSERT_EQ(RunUntil(states::kXxxSetReadySuccess, states::kXxxSetReadySend), states::kXxxSetReadySuccess);
    const auto& queue = swap_->GetSendQueue();
    const auto notice = queue.messages(queue.messages_size() - 1).message_data().coin_swap_action();
    ASSERT_EQ(notice.action(), "xxx-set-ready-send");
    const std::string readiness = Chain("set-ready-txid");
    swap_->SetRole(Role::Bob);

    // Found in Alice's history.
    swap_->GetBlockchainState().data["alice"].erase("set-ready-txid");
    swap_->SetCommonData("timestamp::bob::set-ready-scan", 0);
    ASSERT_EQ(RunUntil(states::kXmrSetReadySuccess, states::kXmrSetReadyScan), states::kXmrSetReadySuccess);
    EXPECT_EQ(Chain("set-ready-txid"), readiness);

    // From her notice; a transaction of another swap named as the readiness is not taken.
    swap_->GetBlockchainState().data["alice"].erase("set-ready-txid");
    auto other = notice;
    other.set_uuid("other-readiness");
    other.set_data(nlohmann::json{{"status", "success"}, {"set-ready-txid", Chain("fund-create-txid")}}.dump());
    worker_->AddSwapAction(other);
    swap_->SetCommonData("timestamp::bob::set-ready-verify", 0);
    EXPECT_EQ(RunUntil(states::kXmrSetReadyScan, states::kXmrSetReadyWait), states::kXmrSetReadyScan);
    worker_->AddSwapAction(notice);
    swap_->SetCommonData("timestamp::bob::set-ready-verify", 0);
    ASSERT_EQ(RunUntil(states::kXmrSetReadySuccess, states::kXmrSetReadyWait), states::kXmrSetReadySuccess);
    EXPECT_EQ(Chain("set-ready-txid"), readiness);
}

// Bob claims from an address other than the one he named, or through a contract of his, and tells
// Alice nothing. The contract takes a claim from any sender with the secret and pays the address
// the swap names, so nothing shows in that address's history: Alice finds the claim in the
// contract's own logs of the swap and takes his secret. Rows: a third address calling the
// contract, a contract calling it.
class XmrEthClaimElsewhereChainTest : public XmrEthFundChainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XmrEthClaimElsewhereChainTest, AliceFindsTheClaimInTheContractsLogsAndTakesBobsSecret) {
    const bool throughContract = GetParam();
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    ASSERT_EQ(RunUntil(states::kXxxSetReadySuccess, states::kXxxSetReadySend), states::kXxxSetReadySuccess);
    // The claim's call data as Bob's wallet builds it, sent by someone else.
    const auto state = machine_->GetState(states::kXxxRedeemScan);
    const auto params = OnWorker([&] { return WorkerCreatorXmrEth().BuildXxxTransactionParams("redeem-tx", *state, false); });
    ASSERT_TRUE(params && params->data);
    const QByteArray call(reinterpret_cast<const char*>(params->data->data()), qsizetype(params->data->size()));
    const auto sender = chain_.Accounts()[1];
    QString to = contract_;
    if (throughContract) {
        to = chain_.Deploy(sender, "CallRelay", QByteArray(12, '\0') + QByteArray::fromHex(contract_.mid(2).toLatin1()));
    }
    const QString claim = chain_.Send(sender, to, "0", call, 300000);
    ASSERT_EQ(chain_.WaitForReceipt(claim)["status"].toString(), "0x1");
    EXPECT_EQ(chain_.Balance(claimer_), "500000000000000000");
    EXPECT_EQ(chain_.Balance(contract_), "0");

    // Alice never held Bob's secret, and no notice comes.
    auto& talk = swap_->GetCommunication().data;
    const std::string bobShare = talk["bob"]["xmr-prv-spend-key"].get<std::string>();
    talk["bob"].erase("xxx-prv-key");
    talk["bob"].erase("xmr-prv-spend-key");
    ASSERT_EQ(RunUntil(states::kXxxRedeemSend, states::kXxxRedeemScan), states::kXxxRedeemSend);
    EXPECT_EQ(talk["bob"]["xmr-prv-spend-key"], bobShare);
    EXPECT_TRUE(SpendsSharedWallet(talk["alice"]));
    EXPECT_EQ(swap_->GetBlockchainState().data["bob"].value("redeem-txid", ""), claim.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Senders, XmrEthClaimElsewhereChainTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ThroughAContract" : "AThirdAddress");
                         });

// A scan whose requests the node cannot answer counts as a scan that found nothing: the side goes
// on waiting for the peer's notice and scans again later, instead of ending the phase in error.
// Rows: Bob's scan for Alice's readiness, Alice's for Bob's claim, Bob's for Alice's refund.
TEST_F(XmrEthFundChainTest, AScanTheNodeCannotAnswerFindsNothingAndTheWatchGoesOn) {
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    struct Row {
        Role role;
        const char* scan;
        const char* wait;
    };
    const std::vector<Row> rows = {{Role::Bob, states::kXmrSetReadyScan, states::kXmrSetReadyWait},
                                   {Role::Alice, states::kXxxRedeemScan, states::kXxxRedeemWait},
                                   {Role::Bob, states::kXmrRefundScan, states::kXmrRefundWait}};
    chain_.StopNode();
    for (const Row& row : rows) {
        swap_->SetRole(row.role);
        machine_->SetCurrentState(machine_->GetState(row.scan));
        OnWorker([&] { return machine_->Process(); });
        EXPECT_EQ(machine_->GetCurrentState()->GetName(), row.wait) << row.scan;
    }
    chain_.StartNode();
}

// Alice's error path with her ether in the contract and the swap never made ready. Past the first
// window Bob may claim without her readiness, and his claim is what makes the XMR hers: she looks
// for it between the windows, and after the second before she refunds, and sweeps with his secret.
// A refund after his claim is only refused. Rows: the path running while Bob claims between the
// windows, and running first after the second window.
class XmrEthAliceErrorPathChainTest : public XmrEthFundChainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XmrEthAliceErrorPathChainTest, TakesBobsClaimOfASwapNeverMadeReadyAndSweeps) {
    const bool afterSecondWindow = GetParam();
    ShortWindows(12, 20);
    // Bob claims from the address he named, whose history Alice reads.
    swap_->GetCommunication().data["bob"]["wallet-redeem-identity"] = own_.toStdString();
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    swap_->SetErrorMode(true);
    ASSERT_NO_FATAL_FAILURE(PassWindow("fund-swap-timeout-1-sec"));
    if (!afterSecondWindow) {
        // Nothing claimed yet: between the windows nothing of hers may go.
        EXPECT_FALSE(RunErrorPathUntil(states::kXxxRedeemSend, 3));
        EXPECT_EQ(Chain("refund-txid"), "");
    }
    ASSERT_EQ(SendKind("redeem-tx")["status"].toString(), "0x1");
    EXPECT_EQ(chain_.Balance(contract_), "0");
    // Alice never held Bob's secret.
    auto& talk = swap_->GetCommunication().data;
    const std::string bobShare = talk["bob"]["xmr-prv-spend-key"].get<std::string>();
    talk["bob"].erase("xxx-prv-key");
    talk["bob"].erase("xmr-prv-spend-key");
    if (afterSecondWindow) {
        ASSERT_NO_FATAL_FAILURE(PassWindow("fund-swap-timeout-2-sec"));
    }

    ASSERT_TRUE(RunErrorPathUntil(states::kXxxRedeemSend));
    EXPECT_EQ(talk["bob"]["xmr-prv-spend-key"], bobShare);
    EXPECT_TRUE(SpendsSharedWallet(talk["alice"]));
    // His claim was found before any refund went out, and the path goes on to the sweep's end.
    EXPECT_EQ(Chain("refund-txid"), "");
    EXPECT_EQ(Chain("refund-refused-txid"), "");
    EXPECT_EQ(reached_.count(states::kSwapKeysFree), 0u);
}

INSTANTIATE_TEST_SUITE_P(Windows, XmrEthAliceErrorPathChainTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AfterTheSecond" : "BetweenThem");
                         });

// Bob claims in the last seconds before the second window ends, after Alice's scan between the
// windows found nothing, and sends no notice. At the second window's end Alice refunds; the
// contract refuses the refund, and she then finds his claim in the contract's logs of the swap and
// sweeps the XMR with his secret. Rows: her first refund on her own track, and a fifth one that the
// error path finds still unconfirmed (no more refunds are left to send, but the one out there can
// still be refused).
class XmrEthLateClaimChainTest : public XmrEthFundChainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XmrEthLateClaimChainTest, AliceWhoseRefundIsRefusedTakesTheClaimsSecret) {
    const bool fifthRefund = GetParam();
    ShortWindows(12, 20);
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    ASSERT_NO_FATAL_FAILURE(PassWindow("fund-swap-timeout-1-sec"));
    machine_->SetCurrentState(machine_->GetState(states::kXxxRedeemScan));
    OnWorker([&] { return machine_->Process(); });
    ASSERT_EQ(machine_->GetCurrentState()->GetName(), states::kXxxRedeemWait);
    ASSERT_EQ(SendKind("redeem-tx")["status"].toString(), "0x1");
    ASSERT_LT(QDateTime::currentSecsSinceEpoch(), std::stoll(Chain("fund-swap-timeout-2-sec")));
    // Alice never held Bob's secret.
    auto& talk = swap_->GetCommunication().data;
    const std::string bobShare = talk["bob"]["xmr-prv-spend-key"].get<std::string>();
    talk["bob"].erase("xxx-prv-key");
    talk["bob"].erase("xmr-prv-spend-key");
    ASSERT_NO_FATAL_FAILURE(PassWindow("fund-swap-timeout-2-sec"));

    if (fifthRefund) {
        swap_->SetCommonData("attempt::alice::refund-send", 4);
        machine_->SetCurrentState(machine_->GetState(states::kXxxRefundSend));
        ASSERT_TRUE(OnWorker([&] { return machine_->Process(); }));
        ASSERT_FALSE(Chain("refund-txid").empty());
        swap_->SetErrorMode(true);
        ASSERT_TRUE(RunErrorPathUntil(states::kXxxRedeemSend));
        EXPECT_EQ(reached_.count(states::kSwapKeysFree), 0u);
    } else {
        ASSERT_EQ(RunUntil(states::kXxxRedeemSend, states::kXxxRedeemWait), states::kXxxRedeemSend);
    }
    EXPECT_EQ(swap_->GetCommonData("attempt::alice::refund-send").value_or(nlohmann::json()), fifthRefund ? 5 : 1);
    EXPECT_EQ(Chain("refund-txid"), "");
    EXPECT_FALSE(Chain("refund-refused-txid").empty());
    EXPECT_EQ(talk["bob"]["xmr-prv-spend-key"], bobShare);
    EXPECT_TRUE(SpendsSharedWallet(talk["alice"]));
    EXPECT_EQ(chain_.Balance(claimer_), "500000000000000000");
}

INSTANTIATE_TEST_SUITE_P(Refunds, XmrEthLateClaimChainTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TheFifthInTheErrorPath" : "TheFirstOnHerTrack");
                         });

// Bob's error path with a claim the contract refused, because Alice took her ether back first: the
// refused claim is set aside however many claims were sent, and Bob finds her refund in her
// history and sweeps with her secret. Rows: one claim sent, five sent.
class XmrEthBobErrorPathChainTest : public XmrEthFundChainTest, public ::testing::WithParamInterface<int> {};

TEST_P(XmrEthBobErrorPathChainTest, SetsARefusedClaimAsideAndSweepsWithAlicesSecret) {
    const int claimsSent = GetParam();
    QuickPauses();
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    ASSERT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundSend), states::kXxxRefundSuccess);
    auto& talk = swap_->GetCommunication().data;
    const std::string aliceShare = talk["alice"]["xmr-prv-spend-key"].get<std::string>();
    talk["alice"].erase("xxx-prv-key");
    talk["alice"].erase("xmr-prv-spend-key");
    swap_->SetRole(Role::Bob);
    auto& bob = swap_->GetBlockchainState().data["bob"];
    bob["fund-txid"] = std::string(64, 'a');
    bob["fund-tx-confirmations"] = 10;
    // A claim of his that the refunded swap refuses: one that passed its simulation before her
    // refund was mined and was mined after it. It is on record as his claim step records it.
    const QJsonObject refused = SendKind("redeem-tx");
    EXPECT_EQ(refused["status"].toString(), "0x0");
    const std::string claim = refused["transactionHash"].toString().toStdString();
    const QJsonObject sentClaim = NodeTransaction(claim);
    namespace v1 = core::statemachine::swaps::coinswap::v1;
    nlohmann::json record = swap_->GetTransactionData(v1::SentTxInfoKey).value_or(nlohmann::json::object());
    v1::AppendSentEthTransaction("bob", "redeem-tx",
                                 v1::SentEthTransactionToJson({core::swaps::coinswap::SwapClock::NowMs(),
                                                               uint256_t(sentClaim["gasPrice"].toString().toStdString()),
                                                               uint256_t(sentClaim["nonce"].toString().toStdString()),
                                                               claim}),
                                 record);
    swap_->SetTransactionData(v1::SentTxInfoKey, record);
    bob["redeem-txid"] = claim;
    machine_->SetCurrentState(machine_->GetState(states::kXmrRedeemWaitConfirm));
    swap_->SetCommonData("attempt::bob::redeem-send", claimsSent);
    swap_->SetErrorMode(true);

    ASSERT_TRUE(RunErrorPathUntil(states::kXmrRefundSend));
    EXPECT_EQ(talk["alice"]["xmr-prv-spend-key"], aliceShare);
    EXPECT_TRUE(SpendsSharedWallet(talk["bob"]));
    EXPECT_FALSE(bob.contains("redeem-txid"));
    EXPECT_EQ(bob.value("redeem-refused-txid", ""), claim);
    // No claim went out again.
    EXPECT_EQ(swap_->GetCommonData("attempt::bob::redeem-send").value_or(nlohmann::json()), claimsSent);
    EXPECT_EQ(reached_.count(states::kSwapKeysFree), 0u);
}

INSTANTIATE_TEST_SUITE_P(Claims, XmrEthBobErrorPathChainTest, ::testing::Values(1, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Sent" + std::to_string(info.param);
                         });

// A call of the side's on record that the node never had (lost before it spread), in error mode:
// the machine is locked there and drops the wait state's move back to the send state, so the error
// path itself sends the call again instead of waiting for it without end. Sent again at the lost
// call's nonce it is the same attempt, and goes out after the last one allowed as well. Rows:
// Alice's refund before readiness, Bob's claim of a ready swap; each lost at a nonce far ahead
// with attempts left, and lost at the account's next nonce after the last attempt.
class XmrEthLostCallChainTest : public XmrEthFundChainTest,
                                public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(XmrEthLostCallChainTest, TheErrorPathSendsTheCallAgainAndItTakesTheEther) {
    const auto [claim, lastAttempt] = GetParam();
    QuickPauses();
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const char* side = "alice";
    const char* kind = "refund";
    QString payee = own_;
    if (claim) {
        ASSERT_EQ(RunUntil(states::kXxxSetReadySuccess, states::kXxxSetReadySend), states::kXxxSetReadySuccess);
        swap_->SetRole(Role::Bob);
        auto& bob = swap_->GetBlockchainState().data["bob"];
        bob["fund-txid"] = std::string(64, 'a');
        bob["fund-tx-confirmations"] = 10;
        side = "bob";
        kind = "redeem";
        payee = claimer_;
    }
    const std::string lost = "0x" + std::string(64, 'c');
    swap_->GetBlockchainState().data[side][std::string(kind) + "-txid"] = lost;
    namespace v1 = core::statemachine::swaps::coinswap::v1;
    nlohmann::json sent = swap_->GetTransactionData(v1::SentTxInfoKey).value_or(nlohmann::json::object());
    const uint256_t nonce = lastAttempt ? NodeQuantity("eth_getTransactionCount", {own_, "pending"}) : 1000;
    v1::AppendSentEthTransaction(
        side, std::string(kind) + "-tx",
        v1::SentEthTransactionToJson({core::swaps::coinswap::SwapClock::NowMs(), 1000000000, nonce, lost}), sent);
    swap_->SetTransactionData(v1::SentTxInfoKey, sent);
    const std::string attempts = std::string("attempt::") + side + "::" + kind + "-send";
    swap_->SetCommonData(attempts, lastAttempt ? 5 : 1);
    const QString before = chain_.Balance(payee);
    swap_->SetErrorMode(true);

    ASSERT_TRUE(RunErrorPathUntil(states::kSwapKeysFree));
    const auto& record = swap_->GetBlockchainState().data[side];
    EXPECT_NE(record.value(std::string(kind) + "-txid", lost), lost);
    EXPECT_TRUE(record.contains(std::string(kind) + "-tx-confirmations"));
    EXPECT_EQ(chain_.Balance(contract_), "0");
    EXPECT_GT(uint256_t(chain_.Balance(payee).toStdString()),
              uint256_t(before.toStdString()) + uint256_t("490000000000000000"));
    EXPECT_EQ(swap_->GetCommonData(attempts).value_or(nlohmann::json()), lastAttempt ? 5 : 2);
}

INSTANTIATE_TEST_SUITE_P(Calls, XmrEthLostCallChainTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "BobsClaim" : "AlicesRefund") +
                                    (std::get<1>(info.param) ? "AfterTheLastAttempt" : "");
                         });

// Bob watching for a refund of an Alice who refused his lock, or went away, and never refunds: the
// contract lets him claim between the windows without her readiness, so he does, unless a claim of
// his was refused already.
TEST_F(XmrEthFundChainTest, BobWatchingForARefundThatNeverComesClaimsBetweenTheWindows) {
    ShortWindows(12, 30);
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    swap_->SetRole(Role::Bob);
    swap_->GetBlockchainState().data["bob"]["redeem-refused-txid"] = "0x" + std::string(64, 'b');
    ASSERT_NO_FATAL_FAILURE(PassWindow("fund-swap-timeout-1-sec"));
    machine_->SetCurrentState(machine_->GetState(states::kXmrRefundScan));
    OnWorker([&] {
        while (machine_->Process()) {
        }
    });
    EXPECT_EQ(machine_->GetCurrentState()->GetName(), states::kXmrRefundWait);
    EXPECT_EQ(chain_.Balance(claimer_), "0");

    swap_->GetBlockchainState().data["bob"].erase("redeem-refused-txid");
    swap_->SetCommonData("timestamp::bob::refund-scan", 0);
    // The claim goes once the chain's newest block is past the window.
    ASSERT_NO_FATAL_FAILURE(MineABlock());
    ASSERT_EQ(RunUntil(states::kXmrRedeemSuccess, states::kXmrRefundScan), states::kXmrRedeemSuccess);
    EXPECT_EQ(chain_.Balance(claimer_), "500000000000000000");
    EXPECT_EQ(chain_.Balance(contract_), "0");
}

// Bob's clock runs ahead of the chain's: by his clock the first window is over and he turns to his
// claim between the windows, but the chain's newest block is still before the window's end, when
// the contract would refuse the claim and Alice may still refund. A refused claim mined with his
// secret in its call data would let her take her ether back and sweep his XMR as well: his claim
// waits until the chain is past the window and the claim, simulated against the newest block, goes
// through. Rows: Alice stays away, and Bob claims once the chain has passed the window; Alice
// refunds meanwhile, the simulated claim is refused, and Bob takes her secret from her refund.
class XmrEthEarlyClaimChainTest : public XmrEthFundChainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XmrEthEarlyClaimChainTest, NoClaimShowsBobsSecretBeforeTheChainHasPassedTheWindow) {
    const bool aliceRefunds = GetParam();
    ShortWindows(30, 60);
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const int64_t first = std::stoll(Chain("fund-swap-timeout-1-sec"));
    swap_->SetRole(Role::Bob);
    auto& bob = swap_->GetBlockchainState().data["bob"];
    bob["fund-txid"] = std::string(64, 'a');
    bob["fund-tx-confirmations"] = 10;
    const int64_t ahead = (first - QDateTime::currentSecsSinceEpoch() + 5) * 1000;
    ASSERT_GT(ahead, 10000);
    core::swaps::coinswap::SwapClock::SetClock([ahead] { return QDateTime::currentMSecsSinceEpoch() + ahead; });
    // The secret as the claim's call data carries it.
    const std::string secret = core::crypto::ed25519::KeyToHex(core::crypto::ed25519::KeyFromHex(bob_.hex, false), true);
    const uint256_t sent = NodeQuantity("eth_getTransactionCount", {own_, "latest"});
    const uint256_t held = uint256_t(chain_.Balance(own_).toStdString());

    // No refund found, and by his clock between the windows: Bob turns to his claim, which waits.
    machine_->SetCurrentState(machine_->GetState(states::kXmrRefundScan));
    for (int tick = 0; tick < 4; ++tick) {
        OnWorker([&] {
            while (machine_->Process()) {
            }
        });
        SpinFor(1000);
    }
    ASSERT_LT(LatestBlockTime(), first);
    EXPECT_EQ(machine_->GetCurrentState()->GetName(), states::kXmrRedeemSend);
    EXPECT_TRUE(MinedWithData(secret).empty());
    EXPECT_FALSE(bob.contains("redeem-txid"));
    EXPECT_EQ(NodeQuantity("eth_getTransactionCount", {own_, "pending"}), sent);

    auto& talk = swap_->GetCommunication().data;
    std::string refund;
    if (aliceRefunds) {
        // Before the window on the chain, with the swap never made ready, her refund is taken.
        swap_->SetRole(Role::Alice);
        ASSERT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundSend), states::kXxxRefundSuccess);
        refund = Chain("refund-txid");
        ASSERT_LT(LatestBlockTime(), first);
        // Bob learns her secret only from the chain.
        talk["alice"].erase("xxx-prv-key");
        talk["alice"].erase("xmr-prv-spend-key");
        swap_->SetRole(Role::Bob);
        machine_->SetCurrentState(machine_->GetState(states::kXmrRedeemSend));
    }
    ASSERT_NO_FATAL_FAILURE(PassWindow("fund-swap-timeout-1-sec"));
    ASSERT_NO_FATAL_FAILURE(MineABlock());

    if (aliceRefunds) {
        ASSERT_EQ(RunUntil(states::kXmrRefundSend), states::kXmrRefundSend);
        EXPECT_TRUE(SpendsSharedWallet(talk["bob"]));
        // His secret was never on the chain, and only her refund left the account.
        EXPECT_TRUE(MinedWithData(secret).empty());
        EXPECT_FALSE(bob.contains("redeem-txid"));
        EXPECT_EQ(NodeQuantity("eth_getTransactionCount", {own_, "latest"}), sent + 1);
        EXPECT_EQ(chain_.Balance(claimer_), "0");
        EXPECT_EQ(chain_.Balance(contract_), "0");
        EXPECT_EQ(uint256_t(chain_.Balance(own_).toStdString()),
                  held + uint256_t("500000000000000000") - GasPaid(refund));
        return;
    }
    ASSERT_EQ(RunUntil(states::kXmrRedeemSuccess), states::kXmrRedeemSuccess);
    // One claim carries the secret, mined past the window, and it took the ether.
    const auto claims = MinedWithData(secret);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].first, bob.value("redeem-txid", ""));
    EXPECT_GE(claims[0].second, first);
    EXPECT_EQ(swap_->GetCommonData("attempt::bob::redeem-send").value_or(nlohmann::json()), 1);
    EXPECT_EQ(chain_.Balance(claimer_), "500000000000000000");
    EXPECT_EQ(chain_.Balance(contract_), "0");
    EXPECT_EQ(uint256_t(chain_.Balance(own_).toStdString()), held - GasPaid(claims[0].first));
}

INSTANTIATE_TEST_SUITE_P(Alice, XmrEthEarlyClaimChainTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "RefundsMeanwhile" : "StaysAway");
                         });

// Bob's claim shows his secret: mined after the second window's end it reverts, and Alice, who may
// refund then, takes her ether back and sweeps his XMR with it. He claims only while a quarter of
// the second window is left after the chain's newest block; later nothing of his goes out, and he
// takes his XMR back with the secret Alice's refund shows. Rows: the chain early in the second
// window (the claim goes and pays him), the chain in its last quarter (no claim; Alice refunds once
// the window is over and Bob holds the shared wallet's spend key).
class XmrEthClaimMarginChainTest : public XmrEthFundChainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XmrEthClaimMarginChainTest, BobClaimsOnlyWhileAQuarterOfTheSecondWindowIsLeftOnTheChain) {
    const bool late = GetParam();
    ShortWindows(12, 40);
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const int64_t first = std::stoll(Chain("fund-swap-timeout-1-sec"));
    const int64_t second = std::stoll(Chain("fund-swap-timeout-2-sec"));
    ASSERT_EQ(second - first, 40);
    swap_->SetRole(Role::Bob);
    auto& bob = swap_->GetBlockchainState().data["bob"];
    bob["fund-txid"] = std::string(64, 'a');
    bob["fund-tx-confirmations"] = 10;
    const std::string secret = core::crypto::ed25519::KeyToHex(core::crypto::ed25519::KeyFromHex(bob_.hex, false), true);
    const uint256_t sent = NodeQuantity("eth_getTransactionCount", {own_, "latest"});
    const uint256_t held = uint256_t(chain_.Balance(own_).toStdString());

    // The newest block past the first window: early in the second, or 8 s before its end, inside
    // the last quarter (10 s).
    const int64_t at = late ? second - 8 : first + 1;
    ASSERT_TRUE(SpinUntil([&] { return QDateTime::currentSecsSinceEpoch() >= at; }, 120000));
    ASSERT_NO_FATAL_FAILURE(MineABlock());
    const int64_t tip = LatestBlockTime();
    ASSERT_GE(tip, at);
    ASSERT_LT(tip, late ? second : second - 10);

    machine_->SetCurrentState(machine_->GetState(states::kXmrRedeemSend));
    if (!late) {
        ASSERT_EQ(RunUntil(states::kXmrRedeemSuccess), states::kXmrRedeemSuccess);
        const auto claims = MinedWithData(secret);
        ASSERT_EQ(claims.size(), 1u);
        EXPECT_LT(claims[0].second, second);
        EXPECT_EQ(chain_.Balance(claimer_), "500000000000000000");
        EXPECT_EQ(chain_.Balance(contract_), "0");
        EXPECT_EQ(uint256_t(chain_.Balance(own_).toStdString()), held - GasPaid(claims[0].first));
        return;
    }
    for (int tick = 0; tick < 3; ++tick) {
        OnWorker([&] {
            while (machine_->Process()) {
            }
        });
        SpinFor(1000);
    }
    ASSERT_LT(LatestBlockTime(), second);
    EXPECT_EQ(machine_->GetCurrentState()->GetName(), states::kXmrRefundWait);
    EXPECT_TRUE(MinedWithData(secret).empty());
    EXPECT_FALSE(bob.contains("redeem-txid"));
    EXPECT_EQ(NodeQuantity("eth_getTransactionCount", {own_, "pending"}), sent);
    const auto& logs = swap_->GetSwapLogs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const auto& entry) {
        return entry.log.find("redeem transaction not sent: less than a quarter") != std::string::npos;
    }));

    // Past the second window Alice takes her ether back, and her refund shows Bob her secret.
    ASSERT_NO_FATAL_FAILURE(PassWindow("fund-swap-timeout-2-sec"));
    ASSERT_NO_FATAL_FAILURE(MineABlock());
    swap_->SetRole(Role::Alice);
    ASSERT_EQ(RunUntil(states::kXxxRefundSuccess, states::kXxxRefundSend), states::kXxxRefundSuccess);
    const std::string refund = Chain("refund-txid");
    auto& talk = swap_->GetCommunication().data;
    talk["alice"].erase("xxx-prv-key");
    talk["alice"].erase("xmr-prv-spend-key");
    swap_->SetRole(Role::Bob);
    swap_->SetCommonData("timestamp::bob::refund-scan", 0);
    ASSERT_EQ(RunUntil(states::kXmrRefundSend, states::kXmrRefundScan), states::kXmrRefundSend);
    EXPECT_TRUE(SpendsSharedWallet(talk["bob"]));
    EXPECT_TRUE(MinedWithData(secret).empty());
    EXPECT_EQ(NodeQuantity("eth_getTransactionCount", {own_, "latest"}), sent + 1);
    EXPECT_EQ(chain_.Balance(claimer_), "0");
    EXPECT_EQ(chain_.Balance(contract_), "0");
    EXPECT_EQ(uint256_t(chain_.Balance(own_).toStdString()), held + uint256_t("500000000000000000") - GasPaid(refund));
}

INSTANTIATE_TEST_SUITE_P(Chain, XmrEthClaimMarginChainTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InTheLastQuarter" : "EarlyInTheSecondWindow");
                         });

// Alice reports a funding call that never confirms (one the node never saw): Bob, who has locked nothing, checks it only until the funding window closes, then ends the
// swap as one that did not happen, with nothing sent. The window counts from the swap's stored
// start, so a restart in between ends it the same. Rows: without and with a restart.
class XmrEthUnconfirmedFundingChainTest : public XmrEthFundChainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XmrEthUnconfirmedFundingChainTest, BobEndsTheSwapAtTheFundingWindowWithNothingLocked) {
    const bool restart = GetParam();
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const auto& queue = swap_->GetSendQueue();
    auto notice = queue.messages(queue.messages_size() - 1).message_data().coin_swap_action();
    ASSERT_EQ(notice.action(), "xxx-fund-send");
    nlohmann::json data = nlohmann::json::parse(notice.data());
    data["fund-create-txid"] = "0x" + std::string(64, 'c');
    notice.set_data(data.dump());
    notice.set_uuid("unconfirmed-funding");
    swap_->GetSendQueue().clear_messages();
    const QString held = chain_.Balance(own_);
    const QString locked = chain_.Balance(contract_);
    const uint256_t sent = NodeQuantity("eth_getTransactionCount", {own_, "pending"});

    swap_->SetRole(Role::Bob);
    swap_->SetCommonData("start-timestamp-ms", QDateTime::currentMSecsSinceEpoch());
    worker_->AddSwapAction(notice);
    machine_->SetCurrentState(machine_->GetState(states::kXmrFundWait));
    for (int tick = 0; tick < 2; ++tick) {
        OnWorker([&] {
            while (machine_->Process()) {
            }
        });
    }
    ASSERT_EQ(machine_->GetCurrentState()->GetName(), states::kXmrFundVerify);
    if (restart) {
        ASSERT_NO_FATAL_FAILURE(Restart(states::kXmrFundVerify));
    }

    // Past the funding window (three hours by default), and after the check's own pause.
    const int64_t later = 3 * 3600 * 1000 + 1000;
    core::swaps::coinswap::SwapClock::SetClock([later] { return QDateTime::currentMSecsSinceEpoch() + later; });
    for (int tick = 0; tick < 2 && machine_->GetCurrentState()->GetName() != states::kXmrEnd; ++tick) {
        OnWorker([&] {
            while (machine_->Process()) {
            }
        });
    }
    EXPECT_EQ(machine_->GetCurrentState()->GetName(), states::kXmrEnd);
    const auto& logs = swap_->GetSwapLogs();
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                            [](const auto& entry) { return entry.log == "Funds blocking time has expired"; }));
    EXPECT_FALSE(swap_->GetBlockchainState().data["bob"].contains("fund-txid"));
    // No verdict went to Alice, and nothing left this account: the funding never came.
    EXPECT_EQ(swap_->GetSendQueue().messages_size(), 0);
    EXPECT_EQ(NodeQuantity("eth_getTransactionCount", {own_, "pending"}), sent);
    EXPECT_EQ(chain_.Balance(own_), held);
    EXPECT_EQ(chain_.Balance(contract_), locked);
}

INSTANTIATE_TEST_SUITE_P(Bob, XmrEthUnconfirmedFundingChainTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AfterARestart" : "Running");
                         });

// Alice's error path with her last funding call allowed still unmined: ending there would leave
// her ether in the contract with nothing watching once the call is mined. The path follows it
// until it is mined, then takes the ether back, or until its nonce went to another transaction.
// Rows: the call mined, its nonce taken by a transfer.
class XmrEthPendingFundingChainTest : public XmrEthFundChainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XmrEthPendingFundingChainTest, TheErrorPathFollowsTheLastFundingCallToItsEnd) {
    const bool mined = GetParam();
    QuickPauses();
    const uint256_t free = SendAhead("fund-create", states::kXxxFundCreateSend);
    ASSERT_EQ(machine_->GetCurrentState()->GetName(), states::kXxxFundCreateWaitConfirm);
    const std::string call = Chain("fund-create-txid");
    const QJsonObject pending = NodeTransaction(call);
    swap_->SetCommonData("attempt::alice::fund-create-send", 5);
    swap_->SetErrorMode(true);

    EXPECT_FALSE(RunErrorPathUntil(states::kSwapKeysFree, 3));
    const QString before = chain_.Balance(own_);
    // The transfer takes the call's place while both wait behind the free nonce; the transaction
    // at the free nonce then lets whichever holds the next one be mined.
    std::shared_ptr<core::transaction::EthSendResult> other;
    if (!mined) {
        other = Transfer(free + 1, uint256_t(pending["gasPrice"].toString().toStdString()) * 2);
    }
    const auto fill = Transfer(free, NodeQuantity("eth_gasPrice", {}));
    ASSERT_EQ(chain_.WaitForReceipt(QString::fromStdString(fill->GetTxid().value_or("")))["status"], "0x1");
    if (other) {
        ASSERT_EQ(chain_.WaitForReceipt(QString::fromStdString(other->GetTxid().value_or("")))["status"], "0x1");
    }

    ASSERT_TRUE(RunErrorPathUntil(states::kSwapKeysFree));
    EXPECT_EQ(chain_.Balance(contract_), "0");
    if (mined) {
        EXPECT_EQ(chain_.WaitForReceipt(QString::fromStdString(call))["status"], "0x1");
        EXPECT_EQ(Chain("fund-create-txid"), call);
        EXPECT_FALSE(Chain("fund-create-tx-confirmations").empty());
        EXPECT_FALSE(Chain("refund-tx-confirmations").empty());
        // The ether came back, less the fees.
        EXPECT_GT(uint256_t(chain_.Balance(own_).toStdString()),
                  uint256_t(before.toStdString()) - uint256_t("10000000000000000"));
    } else {
        EXPECT_TRUE(NodeTransaction(call).isEmpty());
        EXPECT_EQ(Chain("fund-create-txid"), "");
        EXPECT_EQ(Chain("fund-create-dropped-txid"), call);
        EXPECT_EQ(Chain("refund-txid"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, XmrEthPendingFundingChainTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Mined" : "ItsNonceTakenByATransfer");
                         });

// Alice's refund, her last one allowed, waits unmined under its price: the replacement at its
// nonce and a higher price is the same refund, not a new attempt, and goes out; the refund then
// takes the ether back.
TEST_F(XmrEthFundChainTest, ARefundStuckAfterTheLastAttemptIsStillRepriced) {
    QuickPauses();
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const uint256_t free = SendAhead("refund", states::kXxxRefundSend);
    ASSERT_EQ(machine_->GetCurrentState()->GetName(), states::kXxxRefundWaitConfirm);
    const std::string first = Chain("refund-txid");
    const QJsonObject stuck = NodeTransaction(first);
    swap_->SetCommonData("attempt::alice::refund-send", 5);
    // Eleven minutes on, the refund is still unmined: the wait asks for its replacement.
    const int64_t later = 11 * 60 * 1000;
    core::swaps::coinswap::SwapClock::SetClock([later] { return QDateTime::currentMSecsSinceEpoch() + later; });

    OnWorker([&] {
        while (machine_->Process()) {
        }
    });
    ASSERT_EQ(machine_->GetCurrentState()->GetName(), states::kXxxRefundWaitConfirm);
    const std::string second = Chain("refund-txid");
    ASSERT_NE(second, first);
    const QJsonObject replaced = NodeTransaction(second);
    EXPECT_EQ(replaced["nonce"], stuck["nonce"]);
    EXPECT_GT(uint256_t(replaced["gasPrice"].toString().toStdString()),
              uint256_t(stuck["gasPrice"].toString().toStdString()));
    EXPECT_EQ(swap_->GetCommonData("attempt::alice::refund-send").value_or(nlohmann::json()), 5);

    const auto fill = Transfer(free, NodeQuantity("eth_gasPrice", {}));
    ASSERT_EQ(chain_.WaitForReceipt(QString::fromStdString(fill->GetTxid().value_or("")))["status"], "0x1");
    EXPECT_EQ(RunUntil(states::kXxxRefundSuccess), states::kXxxRefundSuccess);
    EXPECT_EQ(Chain("refund-txid"), second);
    EXPECT_EQ(chain_.Balance(contract_), "0");
}

// A swap stuck under its price once the swap failed: the error path re-prices it, follows the
// replacement to its confirmation and takes the ether back.
TEST_F(XmrEthFundChainTest, AStuckSwapIsRepricedInTheErrorPathAndTheEtherComesBack) {
    ASSERT_NO_FATAL_FAILURE(RepriceStuckFundingInTheErrorPath("fund-create", states::kXxxFundCreateSend));
    ASSERT_TRUE(RunErrorPathUntil(states::kSwapKeysFree));
    EXPECT_FALSE(Chain("fund-create-tx-confirmations").empty());
    EXPECT_FALSE(Chain("refund-tx-confirmations").empty());
    EXPECT_EQ(chain_.Balance(contract_), "0");
}

// Alice's swap, mined after the record set it aside as lost and after a call sent again at its
// nonce that the node never had: the mined one is her swap. The track takes it instead of locking
// the ether a second time, and the error path takes the ether back instead of waiting for good for
// a call that can no longer be mined. Rows: on the track, in the error path.
class XmrEthMinedAfterAllChainTest : public XmrEthFundChainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(XmrEthMinedAfterAllChainTest, TheSwapMinedIsTheOneFollowed) {
    const bool errorPath = GetParam();
    QuickPauses();
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const std::string mined = Chain("fund-create-txid");
    const std::string swapId = Chain("fund-swap-id");
    namespace v1 = core::statemachine::swaps::coinswap::v1;
    nlohmann::json sent = *swap_->GetTransactionData(v1::SentTxInfoKey);
    const auto entry = v1::ParseSentEthTransaction(*v1::GetLastSentEthTransaction("alice", "fund-create-tx", sent));
    ASSERT_TRUE(entry && entry->txid == mined);
    v1::RevertLastSentEthTransaction("alice", "fund-create-tx", sent);
    const std::string lost = "0x" + std::string(64, 'c');
    v1::AppendSentEthTransaction("alice", "fund-create-tx",
                                 v1::SentEthTransactionToJson({core::swaps::coinswap::SwapClock::NowMs(),
                                                               entry->gas_price * 2, entry->nonce, lost}),
                                 sent);
    swap_->SetTransactionData(v1::SentTxInfoKey, sent);
    auto& alice = swap_->GetBlockchainState().data["alice"];
    alice["fund-create-txid"] = lost;
    for (const char* key : {"fund-create-tx-confirmations", "fund-swap-id", "fund-swap-timeout-1-sec",
                            "fund-swap-timeout-2-sec"}) {
        alice.erase(key);
    }

    if (errorPath) {
        swap_->SetErrorMode(true);
        ASSERT_TRUE(RunErrorPathUntil(states::kSwapKeysFree));
        EXPECT_FALSE(Chain("refund-tx-confirmations").empty());
        EXPECT_EQ(chain_.Balance(contract_), "0");
    } else {
        ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify, states::kXxxFundCreateWaitConfirm), states::kXxxFundWaitVerify);
        EXPECT_EQ(chain_.Balance(contract_), "500000000000000000");
    }
    EXPECT_EQ(Chain("fund-create-txid"), mined);
    EXPECT_FALSE(Chain("fund-create-tx-confirmations").empty());
    EXPECT_EQ(Chain("fund-swap-id"), swapId);
    EXPECT_EQ(swap_->GetCommonData("attempt::alice::fund-create-send").value_or(nlohmann::json()), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, XmrEthMinedAfterAllChainTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InTheErrorPath" : "OnTheTrack");
                         });

// The token swap's holder and, with `transfer`, the tokens in it, sent as the creator builds them
// and put on record as their wait states do.
class XmrEthTokenErrorPathChainTest : public XmrEthTokenFundChainTest {
protected:
    void FillHolder(bool transfer) {
        auto& alice = swap_->GetBlockchainState().data["alice"];
        const QJsonObject holder = SendKind("fund-get-asset-tx");
        ASSERT_EQ(holder["status"].toString(), "0x1");
        const std::string topic =
            holder["logs"].toArray()[0].toObject()["topics"].toArray()[1].toString().toStdString();
        alice["fund-swap-asset-address"] = "0x" + topic.substr(26);
        alice["fund-get-asset-txid"] = holder["transactionHash"].toString().toStdString();
        alice["fund-get-asset-tx-confirmations"] = "1";
        if (!transfer) {
            return;
        }
        const QJsonObject tokens = SendKind("fund-erc20-tx");
        ASSERT_EQ(tokens["status"].toString(), "0x1");
        alice["fund-erc20-txid"] = tokens["transactionHash"].toString().toStdString();
        alice["fund-erc20-tx-confirmations"] = "1";
    }

    std::string Holder() const { return Chain("fund-swap-asset-address"); }
};

// A token transfer into the holder stuck under its price once the swap failed: the error path
// re-prices it, then makes the swap of the tokens and refunds it, which brings them back.
TEST_F(XmrEthTokenErrorPathChainTest, AStuckTokenTransferIsRepricedAndTheTokensComeBack) {
    ASSERT_NO_FATAL_FAILURE(FillHolder(false));
    ASSERT_NO_FATAL_FAILURE(RepriceStuckFundingInTheErrorPath("fund-erc20", states::kXxxFundErc20Send));
    EXPECT_EQ(chain_.TokenBalance(token_, QString::fromStdString(Holder())), "500000");
    ASSERT_TRUE(RunErrorPathUntil(states::kSwapKeysFree));
    EXPECT_FALSE(Chain("fund-create-tx-confirmations").empty());
    EXPECT_FALSE(Chain("refund-tx-confirmations").empty());
    EXPECT_EQ(chain_.TokenBalance(token_, QString::fromStdString(Holder())), "0");
    EXPECT_EQ(chain_.TokenBalance(token_, own_), "2000000");
}

// The tokens are in their holder and Alice's last swap of them allowed went to nothing: its nonce
// went to another transaction. No swap may be sent any more and none can lock them, so the error
// path ends (the tokens stay in the holder, which only a swap empties) instead of asking for a swap
// the attempt limit refuses at every pass for good.
TEST_F(XmrEthTokenErrorPathChainTest, ASwapOfTheTokensThatCanNoLongerBeMadeEndsTheErrorPath) {
    QuickPauses();
    ASSERT_NO_FATAL_FAILURE(FillHolder(true));
    const uint256_t free = SendAhead("fund-create", states::kXxxFundCreateSend);
    const std::string call = Chain("fund-create-txid");
    const QJsonObject pending = NodeTransaction(call);
    swap_->SetCommonData("attempt::alice::fund-create-send", 5);
    swap_->SetErrorMode(true);
    const auto other = Transfer(free + 1, uint256_t(pending["gasPrice"].toString().toStdString()) * 2);
    const auto fill = Transfer(free, NodeQuantity("eth_gasPrice", {}));
    ASSERT_EQ(chain_.WaitForReceipt(QString::fromStdString(fill->GetTxid().value_or("")))["status"], "0x1");
    ASSERT_EQ(chain_.WaitForReceipt(QString::fromStdString(other->GetTxid().value_or("")))["status"], "0x1");

    ASSERT_TRUE(RunErrorPathUntil(states::kSwapKeysFree));
    EXPECT_EQ(Chain("fund-create-dropped-txid"), call);
    EXPECT_EQ(swap_->GetCommonData("attempt::alice::fund-create-send").value_or(nlohmann::json()), 5);
    EXPECT_EQ(NodeQuantity("eth_getTransactionCount", {own_, "latest"}), free + 2);
    EXPECT_EQ(chain_.TokenBalance(token_, QString::fromStdString(Holder())), "500000");
}

// The same, but one of her swaps of the tokens was mined after all, after the record set it aside:
// the contract holds the tokens, and the error path follows that swap to its refund.
TEST_F(XmrEthTokenErrorPathChainTest, ASwapOfTheTokensMinedAfterAllIsRefundedAfterTheLastAttempt) {
    QuickPauses();
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const std::string mined = Chain("fund-create-txid");
    namespace v1 = core::statemachine::swaps::coinswap::v1;
    nlohmann::json sent = *swap_->GetTransactionData(v1::SentTxInfoKey);
    v1::RevertLastSentEthTransaction("alice", "fund-create-tx", sent);
    swap_->SetTransactionData(v1::SentTxInfoKey, sent);
    auto& alice = swap_->GetBlockchainState().data["alice"];
    alice["fund-create-dropped-txid"] = mined;
    alice.erase("fund-create-txid");
    alice.erase("fund-create-tx-confirmations");
    swap_->SetCommonData("attempt::alice::fund-create-send", 5);
    swap_->SetErrorMode(true);

    ASSERT_TRUE(RunErrorPathUntil(states::kSwapKeysFree));
    EXPECT_EQ(Chain("fund-create-txid"), mined);
    EXPECT_FALSE(Chain("refund-tx-confirmations").empty());
    EXPECT_EQ(swap_->GetCommonData("attempt::alice::fund-create-send").value_or(nlohmann::json()), 5);
    EXPECT_EQ(chain_.TokenBalance(token_, QString::fromStdString(Holder())), "0");
    EXPECT_EQ(chain_.TokenBalance(token_, own_), "2000000");
}

// The fixture with the wallet reaching geth through a relay on 127.0.0.1, which can pass a
// broadcast on to the node and keep its answer from the wallet.
template <typename Base>
class WithNodeLink : public Base {
protected:
    QString NodeUrl() const override { return QStringLiteral("http://") + link_.Address(); }

    // Runs the machine once with the link's answer to every broadcast spoilt as `submit` says: the
    // node takes the broadcast while the wallet learns of a failure.
    void RunWithAnswerSpoilt(NodeLink::Submit submit, int lateMs) {
        link_.SetSubmit(submit, lateMs);
        const int before = link_.Submitted();
        this->OnWorker([&] {
            while (this->machine_->Process()) {
            }
        });
        link_.SetSubmit(NodeLink::Submit::Pass);
        // The network layer may send a request again on a connection closed under it.
        EXPECT_GT(link_.Submitted(), before);
    }

    NodeLink link_{quint16(QUrl(this->chain_.RpcUrl()).port())};
};

struct SpoiltAnswer {
    const char* name;
    NodeLink::Submit submit;
    int late_ms;
    // What happens before Alice tries again.
    enum class Then {
        Nothing,
        // The account mines another transaction at the swap's nonce.
        NonceTaken,
        // The swap fails, so that its error path has to find the swap.
        SwapFails,
    } then = Then::Nothing;
};

void PrintTo(const SpoiltAnswer& answer, std::ostream* out) {
    *out << answer.name;
}

// Alice's "newSwap" reaches the node, but the wallet is told the broadcast failed (an error in
// place of the node's answer), or hears nothing before its time-out. A second swap sent for it
// would lock her ether a second time in a swap nothing follows: her retry finds the transaction
// she signed by its hash, sends no other, and exactly one swap holds her ether once. When the swap
// fails right after the lost answer, the error path finds that swap and takes the ether back
// instead of ending with the ether locked and nothing watching. When the broadcast never reached
// the node, the retry sends the same signed transaction; only once another transaction of the
// account took its nonce, so that it can never be mined, is the swap signed anew.
class XmrEthLostAnswerChainTest : public WithNodeLink<XmrEthFundChainTest>,
                                  public ::testing::WithParamInterface<SpoiltAnswer> {};

TEST_P(XmrEthLostAnswerChainTest, ASwapWhoseBroadcastAnswerIsLostLocksTheEtherOnce) {
    using Then = SpoiltAnswer::Then;
    const SpoiltAnswer answer = GetParam();
    QuickPauses();
    const uint256_t sent = NodeQuantity("eth_getTransactionCount", {own_, "latest"});
    const uint256_t held = uint256_t(chain_.Balance(own_).toStdString());
    const uint256_t amount("500000000000000000");
    ASSERT_NO_FATAL_FAILURE(RunWithAnswerSpoilt(answer.submit, answer.late_ms));
    ASSERT_EQ(machine_->GetCurrentState()->GetName(), states::kXxxFundCreateSend);
    // The signed swap was on record before it went out.
    const std::string signed_ = Chain("fund-create-txid");
    EXPECT_EQ(signed_.size(), 66u);

    if (answer.then == Then::SwapFails) {
        swap_->SetErrorMode(true);
        ASSERT_TRUE(RunErrorPathUntil(states::kSwapKeysFree));
        // Her swap, and her refund of it.
        const QJsonArray logs = ContractLogs();
        ASSERT_EQ(logs.size(), 2);
        EXPECT_EQ(logs[0].toObject()["transactionHash"].toString().toStdString(), signed_);
        EXPECT_EQ(logs[1].toObject()["transactionHash"].toString().toStdString(), Chain("refund-txid"));
        EXPECT_FALSE(Chain("refund-tx-confirmations").empty());
        EXPECT_EQ(chain_.Balance(contract_), "0");
        EXPECT_EQ(NodeQuantity("eth_getTransactionCount", {own_, "latest"}), sent + 2);
        EXPECT_EQ(uint256_t(chain_.Balance(own_).toStdString()), held - GasPaid(signed_) - GasPaid(Chain("refund-txid")));
        return;
    }
    uint256_t spentElsewhere = 0;
    if (answer.then == Then::NonceTaken) {
        const auto transfer = Transfer(sent, NodeQuantity("eth_gasPrice", {}));
        const std::string hash = transfer->GetTxid().value_or("");
        ASSERT_EQ(chain_.WaitForReceipt(QString::fromStdString(hash))["status"], "0x1");
        spentElsewhere = GasPaid(hash) + 1000;
    }
    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const QJsonArray logs = ContractLogs();
    ASSERT_EQ(logs.size(), 1);
    const std::string swap = Chain("fund-create-txid");
    EXPECT_EQ(logs[0].toObject()["topics"].toArray()[1].toString().toStdString(), Chain("fund-swap-id"));
    EXPECT_EQ(logs[0].toObject()["transactionHash"].toString().toStdString(), swap);
    if (answer.then == Then::NonceTaken) {
        EXPECT_NE(swap, signed_);
        if (!signed_.empty()) {
            EXPECT_TRUE(NodeTransaction(signed_).isEmpty());
        }
    } else {
        EXPECT_EQ(swap, signed_);
    }
    EXPECT_EQ(uint256_t(chain_.Balance(contract_).toStdString()), amount);
    EXPECT_EQ(NodeQuantity("eth_getTransactionCount", {own_, "latest"}), sent + (spentElsewhere > 0 ? 2 : 1));
    EXPECT_EQ(uint256_t(chain_.Balance(own_).toStdString()), held - amount - GasPaid(swap) - spentElsewhere);
    EXPECT_EQ(swap_->GetCommonData("attempt::alice::fund-create-send").value_or(nlohmann::json()),
              answer.then == Then::NonceTaken ? 2 : 1);
    EXPECT_EQ(Chain("fund-swap-nonce").size(), 66u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, XmrEthLostAnswerChainTest,
    ::testing::Values(SpoiltAnswer{"AnError", NodeLink::Submit::AnswerError, 0},
                      SpoiltAnswer{"ATimeOut", NodeLink::Submit::AnswerLate, 15000},
                      SpoiltAnswer{"AnErrorThenTheSwapFails", NodeLink::Submit::AnswerError, 0,
                                   SpoiltAnswer::Then::SwapFails},
                      SpoiltAnswer{"NotPassedOn", NodeLink::Submit::Cut, 0},
                      SpoiltAnswer{"NotPassedOnAndItsNonceTaken", NodeLink::Submit::Cut, 0,
                                   SpoiltAnswer::Then::NonceTaken}),
    [](const ::testing::TestParamInfo<SpoiltAnswer>& info) { return std::string(info.param.name); });

// The same for the token swap's transfer into the asset holder: the tokens move into it once.
class XmrEthTokenLostAnswerChainTest : public WithNodeLink<XmrEthTokenFundChainTest> {};

TEST_F(XmrEthTokenLostAnswerChainTest, ATokenTransferWhoseBroadcastAnswerIsLostMovesTheTokensOnce) {
    QuickPauses();
    const uint256_t sent = NodeQuantity("eth_getTransactionCount", {own_, "latest"});
    // One state at a time, so that the machine stops before the transfer's broadcast.
    for (int step = 0; step < 60 && machine_->GetCurrentState()->GetName() != states::kXxxFundErc20Send; ++step) {
        OnWorker([&] { return machine_->Process(); });
        SpinFor(250);
    }
    ASSERT_EQ(machine_->GetCurrentState()->GetName(), states::kXxxFundErc20Send);
    ASSERT_NO_FATAL_FAILURE(RunWithAnswerSpoilt(NodeLink::Submit::AnswerError, 0));
    ASSERT_EQ(machine_->GetCurrentState()->GetName(), states::kXxxFundErc20Send);

    ASSERT_EQ(RunUntil(states::kXxxFundWaitVerify), states::kXxxFundWaitVerify);
    const std::string holder = Chain("fund-swap-asset-address");
    EXPECT_EQ(chain_.TokenBalance(token_, QString::fromStdString(holder)).toStdString(), "500000");
    EXPECT_EQ(chain_.TokenBalance(token_, own_).toStdString(), "1500000");
    // The holder, its one transfer and one swap.
    EXPECT_EQ(NodeQuantity("eth_getTransactionCount", {own_, "latest"}), sent + 3);
    EXPECT_EQ(ContractLogs().size(), 2);
    EXPECT_EQ(swap_->GetCommonData("attempt::alice::fund-erc20-send").value_or(nlohmann::json()), 1);
}

}  // namespace
}  // namespace velkor::test
