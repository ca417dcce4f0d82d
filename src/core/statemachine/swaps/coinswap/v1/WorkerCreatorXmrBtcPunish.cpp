#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/ScriptNumber.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

// Bob's watch of the cancel output once the cancel is confirmed: Alice's refund from it shows him
// her Monero share, with which he takes his Monero back; if she has not refunded once the second
// lock passed, he punishes and takes her BTC-like coin instead.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::BitcoinAccount;
using velkor::core::bitcoin::chain::Bytes;
using velkor::core::bitcoin::chain::Transaction;
using velkor::core::bitcoin::electrum::TransactionVerbose;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapLog;
using velkor::core::transaction::BtcBuildResult;


namespace xmrbtcpunish {
namespace {

constexpr char kPunish[] = "punish";
constexpr int64_t kSendPaceMs = 10'000;

std::string Text(const nlohmann::json& data, const char* section, const char* key) {
    return GetJsonValue(data, section, key).get<std::string>();
}

// Whether the input is Alice's refund from the cancel output, judged as a block's check judges
// it: the cancel script, the five items of its refund branch and a true branch selector (any that
// a miner may mine, not only the 0x01 nodes relay). The punish takes three items.
bool IsRefundInput(const velkor::core::bitcoin::electrum::VinElement& input, const std::string& cancelTxid,
                   const velkor::core::bitcoin::chain::Script& cancelScript) {
    const auto witness = xmrbtc::ScriptSpendWitness(input, cancelTxid, cancelScript, 5);
    return witness && velkor::core::bitcoin::chain::StackItemIsTrue((*witness)[3]);
}

// Takes Alice's refund in `tx`: Bob's signature in it completes his adaptor signature of her
// refund, which shows her share; kept with the full spend key only when that key is the shared
// address's, and with the refund's id, which ends the watch for the punish. False when no input
// of `tx` is such a refund.
bool TakeRefund(IState& state, BitcoinAccount& account, const TransactionVerbose& tx) {
    CoinSwap& swap = SwapOf(state);
    const std::string cancelTxid = velkor::utils::ToLower(xmrbtc::CancelTxid(state));
    const nlohmann::json adaptor = swap.GetTransactionData("btc-refund-tx-adaptor-signature-bob").value_or(nlohmann::json());
    const velkor::core::bitcoin::chain::Script cancelScript = WorkerCreatorXmrBtc().BuildCancelScriptBtc(state);
    for (const auto& input : tx.vin) {
        if (!IsRefundInput(input, cancelTxid, cancelScript)) {
            continue;
        }
        auto share = xmrbtc::RecoverShare(account, (*input.txinwitness)[2], adaptor.is_string() ? adaptor.get<std::string>() : "",
                                          Text(swap.GetCommunication().data, "alice", "btc-pub-key"));
        const bool taken = share && xmrbtc::TakeSpendKey(state, *share);
        if (share) {
            std::fill(share->begin(), share->end(), uint8_t(0));
        }
        if (taken) {
            SetJsonString(swap.GetBlockchainState().data, "alice", "refund-txid", tx.txid);
            HelperOf(state).UpdateDatabase(swap);
            return true;
        }
    }
    return false;
}

// Once the second lock passed and no refund of Alice is known, Bob punishes. A record that reached
// this watch without the second lock's start has it read first.
bool TryStartPunish(IState& state, bool& moved) {
    if (BitcoinAccount* account = xmrbtc::BtcAccount(state)) {
        xmrbtc::RecordLockStart(state, *account, xmrbtc::CountedLock::Cancel);
    }
    const nlohmann::json known = GetJsonValue(SwapOf(state).GetBlockchainState().data, "alice", "refund-txid");
    if ((known.is_string() && !known.get_ref<const std::string&>().empty()) ||
        !WorkerCreatorXmrBtc().IsLocktime2Expired(state)) {
        return false;
    }
    const WorkerCreatorXmrBtc creator;
    creator.UpdateSwapProgress(state, roads::kPunish, roadpoints::kPunish);
    SaveAndSignal(state, SwapOf(state));
    moved = creator.SetNextState(state, states::xmrbtc::kXmrPunishSend, std::string("Punishing"));
    return true;
}

// Bob's watch of the cancel output for Alice's refund.
xmrbtc::SpendWatch Watch() {
    xmrbtc::SpendWatch watch;
    watch.what = "refund";
    watch.notice = "btc-refund-send";
    watch.noticeKey = "refund-txid";
    watch.scanState = states::xmrbtc::kXmrRefundScan;
    watch.waitState = states::xmrbtc::kXmrRefundWait;
    watch.foundState = states::xmrbtc::kXmrRefundSend;
    watch.error = states::xmrbtc::kXmrRefundError;
    watch.confirmations = [](IState& state) { return xmrbtc::RefundConfirmations(state, false); };
    // The refund is found by following the cancel output, wherever it pays.
    watch.find = [](IState& state, BitcoinAccount& account) {
        const std::string cancelTxid = velkor::utils::ToLower(xmrbtc::CancelTxid(state));
        const velkor::core::bitcoin::chain::Script cancelScript = WorkerCreatorXmrBtc().BuildCancelScriptBtc(state);
        return xmrbtc::FindSpendOf(state, account, cancelScript, cancelTxid,
                                   [cancelTxid, cancelScript](const TransactionVerbose& tx) {
                                       return std::any_of(tx.vin.begin(), tx.vin.end(), [&](const auto& input) {
                                           return IsRefundInput(input, cancelTxid, cancelScript);
                                       });
                                   });
    };
    watch.take = TakeRefund;
    watch.giveUp = TryStartPunish;
    return watch;
}

// Alice's refund from the cancel output, found on the chain deep enough and taken (her share
// kept). A server that cannot be asked now counts as nothing found.
bool RefundTakenInstead(IState& state, BitcoinAccount& account) {
    try {
        return xmrbtc::FindAndTake(state, Watch(), account).has_value();
    } catch (const std::exception& error) {
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like refund look-up: " << error.what();
        return false;
    }
}

}  // namespace
}  // namespace xmrbtcpunish

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundScan() const {
    return xmrbtc::ScanningHandler(xmrbtcpunish::Watch());
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundWait() const {
    return xmrbtc::WaitingHandler(xmrbtcpunish::Watch());
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrPunishSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrPunishError, [&] {
            CoinSwap& swap = SwapOf(state);
            if (!HelperOf(state).CheckInterval("bob", "punish-send", xmrbtcpunish::kSendPaceMs, swap)) {
                return false;
            }
            BitcoinAccount* account = xmrbtc::BtcAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::xmrbtc::kXmrPunishError);
            }
            const WorkerCreatorXmrBtc creator;
            btcbtc::SendOutcome outcome;
            // Before the chain's median time past has passed the second lock the node would refuse
            // the punish as not final: nothing is sent, and the cancel output is looked at as after
            // a refusal (Alice may refund meanwhile).
            const bool final = xmrbtc::LockPassedOnChain(state, *account, xmrbtc::CountedLock::Cancel);
            if (final && LegTransaction::Read(swap.GetBlockchainState().data, "bob", xmrbtcpunish::kPunish).txid) {
                outcome = btcbtc::ResendRecorded(state, *account, "bob", xmrbtcpunish::kPunish);
            } else if (final) {
                const auto params = creator.BuildTransactionParams(state, "punish-tx");
                if (!params || !params->script) {
                    return state.SetNextState(states::xmrbtc::kXmrPunishError);
                }
                const auto built = creator.BuildTransaction(params, state);
                if (built->HasError() || !built->GetSignatures() || built->GetSignatures()->empty()) {
                    VLOG_ERROR(velkor::log::Main) << "monero/btc-like punish-tx: " << built->GetError();
                    return false;
                }
                Transaction punish = *built->GetTransaction();
                punish.inputs.at(0).witness = {built->GetSignatures()->at(0), {}, params->script->GetBytes()};
                built->SetSignedTransaction(punish);
                outcome = btcbtc::SendRecorded(state, *account, "bob", xmrbtcpunish::kPunish, built);
            }
            if (!outcome.sent) {
                // The cancel output went elsewhere: Alice refunded after all, and her refund
                // shows Bob her share, so he takes his Monero back. Her refund on the chain tells
                // it whatever words the node refused the punish with.
                const bool outrun = outcome.spent_inputs || xmrbtcpunish::RefundTakenInstead(state, *account);
                if (outrun && !btcbtc::MarkSentIfKnown(state, *account, "bob", xmrbtcpunish::kPunish)) {
                    btcbtc::DropRecorded(state, "bob", xmrbtcpunish::kPunish);
                    AppendSwapLog(swap, SwapLog::kFailure, "Failed to send punish transaction (inputs missing or spent)");
                    SaveAndSignal(state, swap);
                    return state.SetNextState(states::xmrbtc::kXmrRefundScan);
                }
                HelperOf(state).UpdateDatabase(swap);
                return false;
            }
            xmrbtc::LogStepTxid(state, xmrbtc::SideCoin(state, false, false) + " punish transaction broadcast, txid: ",
                                outcome.txid);
            return state.SetNextState(states::xmrbtc::kXmrPunishWaitConfirm);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrPunishWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrPunishError, [&] {
            // Alice's refund may have won the cancel output (the punish was recorded but refused,
            // or lost the race): it shows Bob her share, and the error mode sweeps his Monero
            // back with it.
            return xmrbtc::WaitBtcConfirmed(state, xmrbtcpunish::kPunish, xmrbtc::RedeemConfirmations(state, false), "",
                                            "", states::xmrbtc::kXmrPunishError, states::xmrbtc::kXmrPunishSuccess,
                                            xmrbtcpunish::RefundTakenInstead);
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
