#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/IWalletContext.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/coins/Coin.h"
#include "core/hdwallet/AddressState.h"
#include "core/hdwallet/HDWalletState.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/private/crypto/ec/AdaptorSignature.h"
#include "core/private/crypto/ec/Secp256k1.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/XmrBtcFeeBounds.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

// The exchange that comes before anything is locked: Alice builds the lock, the cancel and the
// refund and signs the cancel; Bob checks that they are the transactions he builds himself and
// gives her his signature of the cancel and his adaptor signature of the refund, which she checks
// in turn. Either side refuses what does not hold, tells the peer, and nothing is locked.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::BitcoinAccount;
using velkor::core::bitcoin::chain::Bytes;
using velkor::core::bitcoin::chain::Script;
using velkor::core::bitcoin::chain::ScriptVersion;
using velkor::core::bitcoin::chain::Transaction;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapLog;
using velkor::core::transaction::BtcBuildParams;
using velkor::core::transaction::BtcBuildResult;

namespace secp = velkor::core::crypto::ec::secp256k1;

namespace inittx {
namespace {

constexpr uint8_t kSighashAll = 0x01;
// The pace at which a step before the lock asks the server again.
constexpr int64_t kInitTxPaceMs = 10'000;
// Set in the record that queues Alice's set of transactions and Bob's signatures of them: once
// either went out, that one is the swap's for good.
constexpr char kInitTxSentKey[] = "btc-init-tx-sent";
constexpr char kSignaturesSentKey[] = "xmr-init-tx-sent";

// The log's and the peer's text of a swap either side refuses for its fees, before the bound
// that one of them broke; the same on both sides, whichever refused.
const std::string kFeeRefusal = "Swap refused before anything was locked, a fee is out of bounds: ";

// What Alice sends, in this order, after its status.
const char* const kInitTxKeys[] = {"redeem-tx-fee", "cancel-tx-fee",         "refund-tx-fee",        "punish-tx-fee",
                                   "btc-fund-tx",   "btc-cancel-tx",         "btc-cancel-tx-address", "btc-cancel-tx-sig-alice",
                                   "btc-cancel-tx-amount", "btc-refund-tx", "btc-refund-tx-amount"};

BitcoinAccount& SwapAccount(IState& state) {
    BitcoinAccount* account = nullptr;
    const auto coin = WorkerCreatorXmrBtc().GetBtcCoin(state);
    if (!coin || !FindBitcoinAccount(ContextOf(state).wallet, coin->coin_uid, account)) {
        throw std::runtime_error("invalid account");
    }
    return *account;
}

std::string Stored(const CoinSwap& swap, const char* key) {
    const std::optional<nlohmann::json> value = swap.GetTransactionData(key);
    if (!value || !value->is_string()) {
        throw std::runtime_error(std::string("invalid ") + key);
    }
    return value->get<std::string>();
}

std::string Hex(const Bytes& bytes) {
    return velkor::utils::ToHex(bytes);
}

std::shared_ptr<BtcBuildParams> Params(IState& state, const char* name) {
    auto params = WorkerCreatorXmrBtc().BuildTransactionParams(state, name);
    if (!params) {
        throw std::runtime_error(std::string("no parameters of ") + name);
    }
    return params;
}

// This side's fee estimate per 1000 virtual bytes, raised to the rate nodes relay; nothing while
// the server cannot be asked, which only delays the step: a server that did not answer in time,
// or is not connected now, says nothing about the swap.
std::optional<uint64_t> OwnFeeRate(BitcoinAccount& account) {
    decltype(account.UpdateNetworkFee().get().value) rate = 0;
    try {
        rate = account.UpdateNetworkFee().get().value;
    } catch (const std::exception& error) {
        VLOG_ERROR(velkor::log::Main) << "monero/btc-like fee estimate: " << error.what();
        return std::nullopt;
    }
    const uint64_t rate64 = rate > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(rate);
    return std::max(rate64, XmrBtcFeeBounds::kMinRelayRate);
}

// A transaction the peer sent, as hex; an unreadable one is empty, which every check refuses.
Transaction PeerTransaction(const CoinSwap& swap, const char* key) {
    return Transaction::FromHex(Stored(swap, key)).value_or(Transaction());
}

// The signature hash of input 0 of the spend, over the script and value its parameters hold.
secp::Message SpendMessage(BitcoinAccount& account, const Transaction& tx, const BtcBuildParams& params) {
    if (!params.script || !params.amount || *params.amount > UINT64_MAX) {
        throw std::runtime_error("invalid spend parameters");
    }
    const auto hash = account.GenerateSignatureHash(tx, 0, *params.script, kSighashAll, ScriptVersion::WitnessV0,
                                                    static_cast<uint64_t>(*params.amount));
    secp::Message message{};
    std::copy(hash.begin(), hash.end(), message.begin());
    return message;
}

// Ends the exchange in `error` with `reason` in the log. Every way the exchange ends names its
// reason there: a swap that ended without one leaves the user no way to tell why.
bool EndWithReason(IState& state, const std::string& reason, const char* error) {
    CoinSwap& swap = SwapOf(state);
    AppendSwapLog(swap, SwapLog::kFailure, reason);
    SaveAndSignal(state, swap);
    return state.SetNextState(error);
}

// The swap's setup time ran out before the exchange was done; nothing is locked.
bool EndTimedOut(IState& state, const char* error) {
    return EndWithReason(state, "The swap setup timed out before anything was locked", error);
}

// A peer's message of `action` that is neither a success nor a failure report.
bool EndUnknownAnswer(IState& state, const char* action, const char* error) {
    return EndWithReason(state, std::string("Counterparty's ") + action + " message has no known status", error);
}

// A step of the exchange; one that fails on an exception ends it in `error` with the failure in
// the swap's log, as every other end of the exchange does.
template <typename F>
bool Step(IState& state, const char* error, F&& body) {
    std::string failure;
    try {
        return body();
    } catch (const std::exception& e) {
        LogHandlerFailure(state, std::current_exception());
        failure = e.what();
    } catch (...) {
        LogHandlerFailure(state, std::current_exception());
        failure = "unknown failure";
    }
    try {
        return EndWithReason(state, "Swap ended before anything was locked: " + failure, error);
    } catch (...) {
        LogHandlerFailure(state, std::current_exception());
    }
    return state.SetNextState(error);
}

// Logs the failed check, tells the peer in `action`, and ends the exchange in `error`.
bool ReportInitTxFailure(IState& state, const std::string& message, const char* action, const char* error) {
    CoinSwap& swap = SwapOf(state);
    AppendSwapLog(swap, SwapLog::kFailure, message);
    HelperOf(state).PeerTwoPeerSend({{"status", "failed"}, {"message", message}}, action, swap, true);
    SaveAndSignal(state, swap);
    return state.SetNextState(error);
}

bool ReportBtcInitTxVerifyFailure(IState& state, const std::string& message) {
    return ReportInitTxFailure(state, message, "btc-init-tx-verify", states::xmrbtc::kBtcInitTxError);
}

bool ReportXmrInitTxVerifyFailure(IState& state, const std::string& message) {
    return ReportInitTxFailure(state, message, "xmr-init-tx-verify", states::xmrbtc::kXmrInitTxError);
}

bool ReportXmrInitTxSendFailure(IState& state, const std::string& message) {
    return ReportInitTxFailure(state, message, "xmr-init-tx-send", states::xmrbtc::kXmrInitTxError);
}

// The peer's failure report ends the exchange with its text in the log.
bool TakePeerFailure(IState& state, const nlohmann::json& data, const char* error) {
    CoinSwap& swap = SwapOf(state);
    const nlohmann::json message = data.value("message", nlohmann::json());
    AppendSwapLog(swap, SwapLog::kFailure, message.is_string() ? message.get<std::string>() : message.dump());
    SaveAndSignal(state, swap);
    return state.SetNextState(error);
}

bool IsStatus(const nlohmann::json& data, const char* status) {
    return data.is_object() && data.contains("status") && JsonEqualsString(data["status"], status);
}

// Builds one of Alice's transactions; a build error is logged and leaves the step to try again.
std::shared_ptr<BtcBuildResult> BuildOrLog(IState& state, const char* name, std::shared_ptr<BtcBuildParams>& params) {
    const WorkerCreatorXmrBtc creator;
    params = Params(state, name);
    auto result = creator.BuildTransaction(params, state);
    if (result->HasError()) {
        VLOG_ERROR(velkor::log::Main) << "monero/btc-like " << name << ": " << result->GetError();
        return nullptr;
    }
    return result;
}

// Keeps the change key of Alice's lock out of other use while the swap may still need it.
void LockChangeKeys(IState& state, const BtcBuildResult& fund) {
    const auto& guards = fund.GetKeyDataGuards();
    if (!guards) {
        return;
    }
    const auto* wallet = ContextOf(state).wallet;
    const auto coin = WorkerCreatorXmrBtc().GetBtcCoin(state);
    if (wallet == nullptr || !coin) {
        throw std::runtime_error("invalid wallet");
    }
    const velkor::core::hdwallet::HDWalletState store(
        velkor::core::wallet::IWalletContext::Of(wallet)->GetDatabaseSettings());
    nlohmann::json paths = nlohmann::json::array();
    for (const auto& guard : *guards) {
        if (!guard || !guard->GetKeyData()) {
            continue;
        }
        paths.push_back(guard->GetKeyData()->path.ToString());
        if (!store.SaveState(coin->coin_uid, velkor::core::hdwallet::AddressState(guard).SetSwapLocked(true))) {
            throw std::runtime_error("the change key's state cannot be saved");
        }
    }
    SwapOf(state).SetTransactionData("btc-fund-tx-key-paths", paths);
}

// Bob's rebuild of a spend Alice sent: whether it is byte for byte the one he makes.
bool SameAsRebuilt(IState& state, const char* name, const Transaction& received) {
    try {
        const WorkerCreatorXmrBtc creator;
        const auto rebuilt = creator.BuildTransaction(creator.BuildTransactionParams(state, name), state);
        return !rebuilt->HasError() && rebuilt->GetTransaction() &&
               rebuilt->GetTransaction()->ToHex() == received.ToHex();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace
}  // namespace inittx

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcInitTxSend() const {
    return [](IState& state) {
        // The creator that made the handler is gone by the time it runs.
        const WorkerCreatorXmrBtc self;
        return inittx::Step(state, states::xmrbtc::kBtcInitTxError, [&] {
            CoinSwap& swap = SwapOf(state);
            StateContextHelper& helper = HelperOf(state);
            // The set went out before a stop that came before the move on was saved: Bob may hold
            // it and sign it, so it is the only set of this swap. Built again it would spend
            // other coins (the first lock's change key is taken), and his signatures of the first
            // would not hold for it. The queued message goes out again on its own.
            if (swap.GetTransactionData(inittx::kInitTxSentKey)) {
                return state.SetNextState(states::xmrbtc::kBtcInitTxWait);
            }
            // Nothing is locked yet: the step is tried again at its pace until the swap's setup
            // time is over.
            if (self.IsStartTimeoutExpired(state)) {
                return inittx::EndTimedOut(state, states::xmrbtc::kBtcInitTxError);
            }
            if (!helper.CheckInterval("alice", "init-tx-send", inittx::kInitTxPaceMs, swap)) {
                return false;
            }
            BitcoinAccount& account = inittx::SwapAccount(state);
            // Without an estimate the step waits, as it does for a build that fails.
            const std::optional<uint64_t> rate = inittx::OwnFeeRate(account);
            if (!rate) {
                return false;
            }
            const auto coin = self.GetBtcCoin(state);
            if (!coin) {
                throw std::runtime_error("invalid coin");
            }
            const XmrBtcFeeBounds::Spends fees =
                XmrBtcFeeBounds::FeesAt(*rate, XmrBtcFeeBounds::Vsizes(int32_t(coin->coin_type)));
            const std::pair<const char*, uint64_t> named[] = {{"redeem-tx-fee", fees.redeem},
                                                              {"cancel-tx-fee", fees.cancel},
                                                              {"refund-tx-fee", fees.refund},
                                                              {"punish-tx-fee", fees.punish}};
            for (const auto& [key, fee] : named) {
                swap.SetTransactionData(key, std::to_string(fee));
            }
            helper.UpdateDatabase(swap);
            // Her own fees are held to the bounds Bob holds them to: a lock too small for the
            // going rate would pay most of a spend to the miners. Bob hears why and ends too.
            if (const auto refusal = self.CheckSpendFees(state, *rate)) {
                return inittx::ReportInitTxFailure(state, inittx::kFeeRefusal + *refusal,
                                                   "btc-init-tx-send", states::xmrbtc::kBtcInitTxError);
            }

            std::shared_ptr<BtcBuildParams> params;
            const auto fund = inittx::BuildOrLog(state, "fund-tx", params);
            if (!fund) {
                return false;
            }
            inittx::LockChangeKeys(state, *fund);
            swap.SetTransactionData("btc-fund-tx", fund->GetTransaction()->ToHex());
            swap.SetTransactionData("btc-fund-signed-tx", fund->GetSignedTransaction()->ToHex());
            swap.SetTransactionData("btc-fund-tx-address", params->address.value_or(""));
            helper.UpdateDatabase(swap);

            const auto cancel = inittx::BuildOrLog(state, "cancel-tx", params);
            if (!cancel) {
                return false;
            }
            const auto& signatures = cancel->GetSignatures();
            if (!signatures || signatures->count(0) == 0) {
                throw std::runtime_error("the cancel transaction holds no signature");
            }
            swap.SetTransactionData("btc-cancel-tx", cancel->GetTransaction()->ToHex());
            swap.SetTransactionData("btc-cancel-signed-tx", cancel->GetSignedTransaction()->ToHex());
            swap.SetTransactionData("btc-cancel-tx-address", params->address.value_or(""));
            swap.SetTransactionData("btc-cancel-tx-amount", cancel->GetSendAmount()->str());
            swap.SetTransactionData("btc-cancel-tx-sig-alice", inittx::Hex(signatures->at(0)));
            helper.UpdateDatabase(swap);

            const auto refund = inittx::BuildOrLog(state, "refund-tx", params);
            if (!refund) {
                return false;
            }
            swap.SetTransactionData("btc-refund-tx", refund->GetTransaction()->ToHex());
            swap.SetTransactionData("btc-refund-signed-tx", refund->GetSignedTransaction()->ToHex());
            swap.SetTransactionData("btc-refund-tx-amount", refund->GetSendAmount()->str());
            helper.UpdateDatabase(swap);

            nlohmann::json data = {{"status", "success"}};
            for (const char* key : inittx::kInitTxKeys) {
                data[key] = swap.GetTransactionData(key).value_or(nlohmann::json());
            }
            // Marked sent in the save that queues the message, before it leaves.
            swap.SetTransactionData(inittx::kInitTxSentKey, true);
            // None of the exchange before the lock holds up an ended swap: the peer without it
            // ends on its own waits, and what it needs later it reads from the chain.
            helper.PeerTwoPeerSend(data, "btc-init-tx-send", swap, true);
            helper.UpdateDatabase(swap);
            return state.SetNextState(states::xmrbtc::kBtcInitTxWait);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcInitTxWait() const {
    return [](IState& state) {
        // The creator that made the handler is gone by the time it runs.
        const WorkerCreatorXmrBtc self;
        return inittx::Step(state, states::xmrbtc::kBtcInitTxError, [&] {
            if (self.IsStartTimeoutExpired(state)) {
                return inittx::EndTimedOut(state, states::xmrbtc::kBtcInitTxError);
            }
            nlohmann::json data;
            Received got = ReceiveAction(state, "xmr-init-tx-verify", data);
            // An unreadable message has its reason in the log already, from where it arrived.
            if (got == Received::Unreadable || (got == Received::Data && data.is_null())) {
                return state.SetNextState(states::xmrbtc::kBtcInitTxError);
            }
            if (got == Received::Data && inittx::IsStatus(data, "failed")) {
                return inittx::TakePeerFailure(state, data, states::xmrbtc::kBtcInitTxError);
            }
            data = nlohmann::json();
            got = ReceiveAction(state, "xmr-init-tx-send", data);
            if (got == Received::None) {
                return false;
            }
            if (got == Received::Unreadable || data.is_null()) {
                return state.SetNextState(states::xmrbtc::kBtcInitTxError);
            }
            if (inittx::IsStatus(data, "success")) {
                CoinSwap& swap = SwapOf(state);
                for (const char* key : {"btc-cancel-tx-sig-bob", "btc-refund-tx-adaptor-signature-bob"}) {
                    swap.SetTransactionData(key, data.value(key, nlohmann::json()));
                }
                HelperOf(state).UpdateDatabase(swap);
                return state.SetNextState(states::xmrbtc::kBtcInitTxVerify);
            }
            if (inittx::IsStatus(data, "failed")) {
                return inittx::TakePeerFailure(state, data, states::xmrbtc::kBtcInitTxError);
            }
            return inittx::EndUnknownAnswer(state, "xmr-init-tx-send", states::xmrbtc::kBtcInitTxError);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcInitTxVerify() const {
    return [](IState& state) {
        // The creator that made the handler is gone by the time it runs.
        const WorkerCreatorXmrBtc self;
        return inittx::Step(state, states::xmrbtc::kBtcInitTxError, [&] {
            CoinSwap& swap = SwapOf(state);
            BitcoinAccount& account = inittx::SwapAccount(state);
            const nlohmann::json& data = swap.GetCommunication().data;
            const std::string bobRefundKey = GetJsonValue(data, "bob", "btc-pub-refund-key").get<std::string>();
            const std::string cancelSignature = inittx::Stored(swap, "btc-cancel-tx-sig-bob");
            const bool parses = cancelSignature.size() % 2 == 0 && velkor::utils::IsPlainHex(cancelSignature) &&
                                account.ParseEndorsement(velkor::utils::FromHex(cancelSignature)).has_value();
            if (!parses) {
                return inittx::ReportBtcInitTxVerifyFailure(state, "Invalid endorsement of the cancel transaction");
            }
            const auto cancel = inittx::Params(state, "cancel-tx");
            if (!cancel->amount || *cancel->amount > UINT64_MAX) {
                throw std::runtime_error("invalid locked amount");
            }
            if (!self.CheckSpendSignature(state, cancelSignature, bobRefundKey, "btc-cancel-tx", self.BuildLockScriptBtc(state),
                                     static_cast<uint64_t>(*cancel->amount))) {
                return inittx::ReportBtcInitTxVerifyFailure(state, "Invalid signature of the cancel transaction");
            }
            const auto refund = inittx::Params(state, "refund-tx");
            const std::string adaptor = inittx::Stored(swap, "btc-refund-tx-adaptor-signature-bob");
            const std::string encryptionKey = GetJsonValue(data, "alice", "btc-pub-key").get<std::string>();
            if (!refund->script || !refund->amount || *refund->amount > UINT64_MAX ||
                !self.CheckSpendAdaptorSignature(state, adaptor, bobRefundKey, encryptionKey, "btc-refund-tx",
                                            *refund->script, static_cast<uint64_t>(*refund->amount))) {
                return inittx::ReportBtcInitTxVerifyFailure(state,
                                                            "Failed to verify adaptor signature of the refund transaction");
            }
            HelperOf(state).PeerTwoPeerSend({{"status", "success"}}, "btc-init-tx-verify", swap, true);
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(states::xmrbtc::kBtcInitTxSuccess);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcInitTxSuccess() const {
    return [](IState& state) {
        // The creator that made the handler is gone by the time it runs.
        const WorkerCreatorXmrBtc self;
        self.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kFund);
        SaveAndSignal(state, SwapOf(state));
        return self.SetNextState(state, states::xmrbtc::kBtcFundSend, std::string("Funding"));
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrInitTxWait() const {
    return [](IState& state) {
        // The creator that made the handler is gone by the time it runs.
        const WorkerCreatorXmrBtc self;
        return inittx::Step(state, states::xmrbtc::kXmrInitTxError, [&] {
            if (self.IsStartTimeoutExpired(state)) {
                return inittx::EndTimedOut(state, states::xmrbtc::kXmrInitTxError);
            }
            nlohmann::json data;
            const Received got = ReceiveAction(state, "btc-init-tx-send", data);
            if (got == Received::None) {
                return false;
            }
            if (got == Received::Data && inittx::IsStatus(data, "failed")) {
                return inittx::TakePeerFailure(state, data, states::xmrbtc::kXmrInitTxError);
            }
            // An unreadable message has its reason in the log already, from where it arrived.
            if (got == Received::Unreadable) {
                return state.SetNextState(states::xmrbtc::kXmrInitTxError);
            }
            if (!inittx::IsStatus(data, "success")) {
                return inittx::EndUnknownAnswer(state, "btc-init-tx-send", states::xmrbtc::kXmrInitTxError);
            }
            CoinSwap& swap = SwapOf(state);
            for (const char* key : inittx::kInitTxKeys) {
                swap.SetTransactionData(key, data.value(key, nlohmann::json()));
            }
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(states::xmrbtc::kXmrInitTxVerify);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrInitTxVerify() const {
    return [](IState& state) {
        // The creator that made the handler is gone by the time it runs.
        const WorkerCreatorXmrBtc self;
        return inittx::Step(state, states::xmrbtc::kXmrInitTxError, [&] {
            CoinSwap& swap = SwapOf(state);
            BitcoinAccount& account = inittx::SwapAccount(state);
            // Alice's fees first, by this side's own estimate: a fee taken as she named it could
            // leave Bob's redeem racing her cancel, or take his punish's output to the miners.
            if (!HelperOf(state).CheckInterval("bob", "init-tx-verify", inittx::kInitTxPaceMs, swap)) {
                return false;
            }
            const std::optional<uint64_t> ownRate = inittx::OwnFeeRate(account);
            if (!ownRate) {
                return self.IsStartTimeoutExpired(state) ? inittx::EndTimedOut(state, states::xmrbtc::kXmrInitTxError) : false;
            }
            if (const auto refusal = self.CheckSpendFees(state, *ownRate)) {
                return inittx::ReportXmrInitTxVerifyFailure(state, inittx::kFeeRefusal + *refusal);
            }
            const nlohmann::json& data = swap.GetCommunication().data;
            const Transaction fund = inittx::PeerTransaction(swap, "btc-fund-tx");
            const auto cancelParams = inittx::Params(state, "cancel-tx");
            if (!cancelParams->amount || *cancelParams->amount > UINT64_MAX) {
                throw std::runtime_error("invalid locked amount");
            }
            const uint64_t locked = static_cast<uint64_t>(*cancelParams->amount);
            const Script lock = self.BuildLockScriptBtc(state);
            // Output 0 must lock the agreed amount in the agreed script; Alice's change may follow.
            const Bytes expected = Script::PayToWitnessScriptHash(lock).GetBytes();
            if (fund.outputs.empty() || fund.outputs[0].value != locked ||
                fund.outputs[0].script.GetBytes() != expected) {
                return inittx::ReportXmrInitTxVerifyFailure(state, "Invalid outputs of the fund transaction");
            }
            const std::string aliceSignature = inittx::Stored(swap, "btc-cancel-tx-sig-alice");
            const bool parses = aliceSignature.size() % 2 == 0 && velkor::utils::IsPlainHex(aliceSignature) &&
                                account.ParseEndorsement(velkor::utils::FromHex(aliceSignature)).has_value();
            if (!parses) {
                return inittx::ReportXmrInitTxVerifyFailure(state, "Invalid endorsement of the cancel transaction");
            }
            const std::string aliceRefundKey = GetJsonValue(data, "alice", "btc-pub-refund-key").get<std::string>();
            if (!self.CheckSpendSignature(state, aliceSignature, aliceRefundKey, "btc-cancel-tx", lock, locked)) {
                return inittx::ReportXmrInitTxVerifyFailure(state, "Invalid signature of the cancel transaction");
            }
            const Transaction cancel = inittx::PeerTransaction(swap, "btc-cancel-tx");
            if (cancel.inputs.empty()) {
                return inittx::ReportXmrInitTxVerifyFailure(state, "Invalid inputs of the cancel transaction");
            }
            if (cancel.outputs.empty()) {
                return inittx::ReportXmrInitTxVerifyFailure(state, "Invalid outputs of the cancel transaction");
            }
            if (!inittx::SameAsRebuilt(state, "cancel-tx", cancel)) {
                return inittx::ReportXmrInitTxVerifyFailure(state, "Invalid cancel transaction");
            }
            if (!JsonEqualsString(swap.GetTransactionData("btc-cancel-tx-amount").value_or(nlohmann::json()),
                                  std::to_string(cancel.outputs[0].value))) {
                return inittx::ReportXmrInitTxVerifyFailure(state, "Invalid amount of the cancel transaction");
            }
            const Transaction refund = inittx::PeerTransaction(swap, "btc-refund-tx");
            if (refund.inputs.empty()) {
                return inittx::ReportXmrInitTxVerifyFailure(state, "Invalid inputs of the refund transaction");
            }
            if (!inittx::SameAsRebuilt(state, "refund-tx", refund)) {
                return inittx::ReportXmrInitTxVerifyFailure(state, "Invalid refund transaction");
            }
            if (refund.outputs.empty() ||
                !JsonEqualsString(swap.GetTransactionData("btc-refund-tx-amount").value_or(nlohmann::json()),
                                  std::to_string(refund.outputs[0].value))) {
                return inittx::ReportXmrInitTxVerifyFailure(state, "Invalid amount of the refund transaction");
            }
            return state.SetNextState(states::xmrbtc::kXmrInitTxSend);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrInitTxSend() const {
    return [](IState& state) {
        // The creator that made the handler is gone by the time it runs.
        const WorkerCreatorXmrBtc self;
        return inittx::Step(state, states::xmrbtc::kXmrInitTxError, [&] {
            CoinSwap& swap = SwapOf(state);
            // The signatures went out before a stop that came before the move on was saved: Alice
            // may hold them. The adaptor signature is drawn with fresh randomness, and only the
            // one she holds turns her refund into the key share Bob needs to take his Monero
            // back, so none is made again. The queued message goes out again on its own.
            if (swap.GetTransactionData(inittx::kSignaturesSentKey)) {
                return state.SetNextState(states::xmrbtc::kXmrInitTxWaitApprove);
            }
            BitcoinAccount& account = inittx::SwapAccount(state);
            const nlohmann::json& data = swap.GetCommunication().data;
            const auto cancelParams = inittx::Params(state, "cancel-tx");
            if (!cancelParams->keys || cancelParams->keys->count(0) == 0 || !cancelParams->script ||
                !cancelParams->amount || *cancelParams->amount > UINT64_MAX) {
                throw std::runtime_error("invalid cancel parameters");
            }
            const Transaction cancel = inittx::PeerTransaction(swap, "btc-cancel-tx");
            // Keys are stored least significant byte first; the curve takes them the other way round.
            Bytes secret = cancelParams->keys->at(0).private_key;
            std::reverse(secret.begin(), secret.end());
            Bytes endorsement;
            const bool signedOk =
                account.CreateEndorsement(endorsement, secret, *cancelParams->script, cancel, 0, inittx::kSighashAll,
                                          ScriptVersion::WitnessV0, static_cast<uint64_t>(*cancelParams->amount));
            std::fill(secret.begin(), secret.end(), uint8_t(0));
            if (!signedOk) {
                return inittx::ReportXmrInitTxSendFailure(state, "Failed to sign cancel transaction");
            }
            swap.SetTransactionData("btc-cancel-tx-sig-bob", inittx::Hex(endorsement));

            const auto refundParams = inittx::Params(state, "refund-tx");
            const Transaction refund = inittx::PeerTransaction(swap, "btc-refund-tx");
            const secp::Message message = inittx::SpendMessage(account, refund, *refundParams);
            const std::string keyText = GetJsonValue(data, "bob", "btc-prv-refund-key").get<std::string>();
            if (keyText.size() != 64 || !velkor::utils::IsPlainHex(keyText)) {
                throw std::runtime_error("invalid refund key");
            }
            Bytes keyBytes = velkor::utils::FromHex(keyText);
            secp::Scalar signingKey{};
            std::copy(keyBytes.begin(), keyBytes.end(), signingKey.begin());
            std::fill(keyBytes.begin(), keyBytes.end(), uint8_t(0));
            const secp::Point publicKey =
                secp::PointFromHex(GetJsonValue(data, "bob", "btc-pub-refund-key").get<std::string>(), false);
            const secp::Point encryptionKey =
                secp::PointFromHex(GetJsonValue(data, "alice", "btc-pub-key").get<std::string>(), false);
            secp::AdaptorSignature adaptor{};
            try {
                adaptor = secp::AdaptorEncrypt(signingKey, encryptionKey, message);
            } catch (...) {
                std::fill(signingKey.begin(), signingKey.end(), uint8_t(0));
                throw;
            }
            std::fill(signingKey.begin(), signingKey.end(), uint8_t(0));
            if (!secp::AdaptorVerify(publicKey, encryptionKey, message, adaptor)) {
                return inittx::ReportXmrInitTxSendFailure(state, "Failed to verify adaptor signature of the refund transaction");
            }
            swap.SetTransactionData("btc-refund-tx-adaptor-signature-bob", inittx::Hex(Bytes(adaptor.begin(), adaptor.end())));
            // Marked sent in the save that queues the message, before it leaves.
            swap.SetTransactionData(inittx::kSignaturesSentKey, true);
            HelperOf(state).PeerTwoPeerSend(
                {{"status", "success"},
                 {"btc-cancel-tx-sig-bob", *swap.GetTransactionData("btc-cancel-tx-sig-bob")},
                 {"btc-refund-tx-adaptor-signature-bob", *swap.GetTransactionData("btc-refund-tx-adaptor-signature-bob")}},
                "xmr-init-tx-send", swap, true);
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(states::xmrbtc::kXmrInitTxWaitApprove);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrInitTxWaitApprove() const {
    return [](IState& state) {
        // The creator that made the handler is gone by the time it runs.
        const WorkerCreatorXmrBtc self;
        return inittx::Step(state, states::xmrbtc::kXmrInitTxError, [&] {
            if (self.IsStartTimeoutExpired(state)) {
                return inittx::EndTimedOut(state, states::xmrbtc::kXmrInitTxError);
            }
            nlohmann::json data;
            const Received got = ReceiveAction(state, "btc-init-tx-verify", data);
            if (got == Received::None) {
                return false;
            }
            if (got == Received::Data && inittx::IsStatus(data, "success")) {
                return state.SetNextState(states::xmrbtc::kXmrInitTxSuccess);
            }
            if (got == Received::Data && inittx::IsStatus(data, "failed")) {
                return inittx::TakePeerFailure(state, data, states::xmrbtc::kXmrInitTxError);
            }
            // An unreadable message has its reason in the log already, from where it arrived.
            if (got == Received::Unreadable) {
                return state.SetNextState(states::xmrbtc::kXmrInitTxError);
            }
            return inittx::EndUnknownAnswer(state, "btc-init-tx-verify", states::xmrbtc::kXmrInitTxError);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrInitTxSuccess() const {
    return [](IState& state) {
        // The creator that made the handler is gone by the time it runs.
        const WorkerCreatorXmrBtc self;
        self.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kFund);
        SaveAndSignal(state, SwapOf(state));
        return self.SetNextState(state, states::xmrbtc::kXmrFundWait, std::string("Funding"));
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
