#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/BtcBuildResult.h"
#include "core/transaction/ISendResult.h"
#include "protocol/coin-swap-action.pb.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

using velkor::core::accounts::BitcoinAccount;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

namespace {

// Refusals that mean the network already has the transaction.
bool AlreadyKnown(const BitcoinAccount& account, const std::string& error) {
    const std::string text = velkor::utils::ToLower(error);
    return account.CheckBroadcastError(false, error) || text.find("already have transaction") != std::string::npos ||
           text.find("txn-already") != std::string::npos || text.find("already in the mempool") != std::string::npos ||
           text.find("already known") != std::string::npos;
}

SendOutcome Broadcast(IState& state, BitcoinAccount& account, const std::string& own, const std::string& kind,
                      const std::shared_ptr<velkor::core::transaction::BtcBuildResult>& built,
                      const std::string& txid) {
    SendOutcome outcome;
    outcome.txid = txid;
    const auto result = account.SendTransaction(built).get();
    if (!result) {
        outcome.error = "no send result";
    } else if (!result->HasError()) {
        outcome.sent = true;
    } else if (AlreadyKnown(account, result->GetError())) {
        outcome.sent = true;
    } else {
        outcome.error = result->GetError();
        outcome.spent_inputs = account.CheckBroadcastError(true, outcome.error);
    }
    if (outcome.sent) {
        CoinSwap& swap = SwapOf(state);
        SetJsonInt64(swap.GetBlockchainState().data, own, kind + "-send-timestamp-ms", SwapClock::NowMs());
    } else {
        VLOG_ERROR(velkor::log::Main) << "Failed to send the " << kind << " transaction " << txid << ": "
                                      << outcome.error;
    }
    return outcome;
}

}  // namespace

int32_t RoleOf(IState& state) {
    return static_cast<int32_t>(SwapOf(state).GetRole());
}

bool StartRefund(IState& state) {
    const WorkerCreatorBtcBtc creator;
    creator.UpdateSwapProgress(state, "refund", "refund");
    return creator.SetNextState(state, "xxx-refund", "Refunding");
}

BitcoinAccount* AccountOf(IState& state, const CoinPtr& coin) {
    BitcoinAccount* account = nullptr;
    if (!coin || !FindBitcoinAccount(ContextOf(state).wallet, coin->coin_uid, account)) {
        return nullptr;
    }
    return account;
}

void LogWithTxid(CoinSwap& swap, int32_t kind, const std::string& text, const std::string& txid) {
    swap.AddSwapLog(SwapLog(kind, text, {{"txid", txid}}, SwapClock::NowMs()));
}

void Save(IState& state) {
    HelperOf(state).UpdateDatabase(SwapOf(state));
}

std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> RequestTransaction(BitcoinAccount& account,
                                                                                       const std::string& txid) {
    auto* observer = dynamic_cast<velkor::core::bitcoin::BitcoinObserver*>(account.GetNetworkObserver());
    if (observer == nullptr || txid.empty()) {
        return std::nullopt;
    }
    return RequestTransactionVerbose(*observer, txid);
}

void SendChainNotice(IState& state, const nlohmann::json& data, const std::string& action) {
    HelperOf(state).PeerTwoPeerSend(data, action, SwapOf(state), true);
}

Received ReceiveAction(IState& state, const std::string& name, nlohmann::json& data) {
    StateContextHelper& helper = HelperOf(state);
    const auto action = helper.PopSwapAction(name);
    if (!action) {
        return Received::None;
    }
    helper.SendMessageConfirmToPeer(action->uuid(), true, SwapOf(state));
    return helper.ParseActionData(*action, data) ? Received::Data : Received::Unreadable;
}

bool IsPending(IState& state, const std::string& own, const std::string& kind) {
    const nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    return JsonHasKey(chain, own, kind + "-txid") && !JsonHasKey(chain, own, kind + "-send-timestamp-ms");
}

void DropRecorded(IState& state, const std::string& own, const std::string& kind) {
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    if (chain.is_object() && chain.contains(own) && chain[own].is_object()) {
        for (const char* suffix : {"-txid", "-tx-hex", "-send-timestamp-ms"}) {
            chain[own].erase(kind + suffix);
        }
    }
    Save(state);
}

SendOutcome SendRecorded(IState& state, BitcoinAccount& account, const std::string& own, const std::string& kind,
                         const std::shared_ptr<velkor::core::transaction::BtcBuildResult>& built) {
    const auto& signedTx = built->GetSignedTransaction();
    if (!signedTx) {
        SendOutcome outcome;
        outcome.error = "no signed transaction";
        return outcome;
    }
    const std::string txid = velkor::core::bitcoin::chain::HashToHex(signedTx->Txid());
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    SetJsonString(chain, own, kind + "-txid", txid);
    SetJsonString(chain, own, kind + "-tx-hex", signedTx->ToHex(true));
    if (!HelperOf(state).UpdateDatabase(SwapOf(state))) {
        // Without the record a crash could lose track of the coins: do not send yet.
        SendOutcome outcome;
        outcome.txid = txid;
        outcome.error = "the swap could not be saved";
        return outcome;
    }
    return Broadcast(state, account, own, kind, built, txid);
}

SendOutcome ResendRecorded(IState& state, BitcoinAccount& account, const std::string& own, const std::string& kind) {
    const nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    const std::string txid = GetJsonString(chain, own, kind + "-txid");
    if (RequestTransaction(account, txid)) {
        SendOutcome outcome;
        outcome.sent = true;
        outcome.txid = txid;
        SetJsonInt64(SwapOf(state).GetBlockchainState().data, own, kind + "-send-timestamp-ms", SwapClock::NowMs());
        return outcome;
    }
    const auto tx = velkor::core::bitcoin::chain::Transaction::FromHex(GetJsonString(chain, own, kind + "-tx-hex"));
    if (!tx || velkor::core::bitcoin::chain::HashToHex(tx->Txid()) != txid) {
        SendOutcome outcome;
        outcome.txid = txid;
        outcome.error = "the recorded " + kind + " transaction is unreadable";
        return outcome;
    }
    auto built = std::make_shared<velkor::core::transaction::BtcBuildResult>();
    built->SetTransaction(*tx).SetSignedTransaction(*tx);
    return Broadcast(state, account, own, kind, built, txid);
}

void AdoptSpend(IState& state, const std::string& own, const std::string& kind,
                const velkor::core::bitcoin::electrum::TransactionVerbose& tx) {
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    SetJsonString(chain, own, kind + "-txid", tx.txid);
    SetJsonString(chain, own, kind + "-tx-hex", tx.hex);
    SetJsonInt64(chain, own, kind + "-send-timestamp-ms", SwapClock::NowMs());
    Save(state);
}

ConfirmationPoll PollRecordedConfirmation(IState& state, BitcoinAccount& account, const std::string& own,
                                          const std::string& kind, int64_t required, bool dropWhenInputsSpent) {
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    const std::string txid = GetJsonValue(chain, own, kind + "-txid").get<std::string>();
    ConfirmationPoll poll;
    const auto tx = RequestTransaction(account, txid);
    if (!tx) {
        if (JsonHasKey(chain, own, kind + "-tx-hex")) {
            const SendOutcome outcome = ResendRecorded(state, account, own, kind);
            if (dropWhenInputsSpent && !outcome.sent && outcome.spent_inputs && !RequestTransaction(account, txid)) {
                DropRecorded(state, own, kind);
                account.RescanBlockchain();
                poll.status = ConfirmationPoll::Status::Abandoned;
            }
        }
        return poll;
    }
    if (!tx->confirmations || *tx->confirmations < required) {
        return poll;
    }
    SetJsonInt64(chain, own, kind + "-tx-confirmations", *tx->confirmations);
    SetJsonInt64(chain, own, kind + "-confirm-timestamp-ms", tx->time.value_or(0));
    poll.status = ConfirmationPoll::Status::Confirmed;
    poll.confirmations = *tx->confirmations;
    return poll;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc
