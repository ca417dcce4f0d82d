#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "app/config/Confirmations.h"
#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/Context.h"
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
#include <stdexcept>

// Alice's way back: the cancel of her lock once her first lock time passed, signed by both sides
// since the exchange before the lock, and her refund from the cancel output, completed with Bob's
// adaptor signature, which shows Bob her Monero share.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::BitcoinAccount;
using velkor::core::bitcoin::chain::Bytes;
using velkor::core::bitcoin::chain::Transaction;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapLog;
using velkor::core::transaction::BtcBuildResult;


namespace xmrbtcrefund {
namespace {

// Whether a transaction other than the cancel spends Alice's lock output on the chain: Bob's
// redeem, which leaves the Monero to her. Read from the output's history, since nodes word their
// refusal of a spent input differently (btcd calls the cancel an orphan); false when the server
// cannot be asked now.
bool LockSpentElsewhere(IState& state, BitcoinAccount& account) {
    try {
        const nlohmann::json fund = GetJsonValue(SwapOf(state).GetBlockchainState().data, "alice", "fund-txid");
        if (!fund.is_string() || fund.get_ref<const std::string&>().empty()) {
            return false;
        }
        const std::string cancel = velkor::utils::ToLower(xmrbtc::CancelTxid(state));
        return xmrbtc::FindSpendOf(state, account, WorkerCreatorXmrBtc().BuildLockScriptBtc(state), fund.get<std::string>(),
                                   [&](const velkor::core::bitcoin::electrum::TransactionVerbose& tx) {
                                       return velkor::utils::ToLower(tx.txid) != cancel;
                                   })
            .has_value();
    } catch (const std::exception& error) {
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like lock spend lookup: " << error.what();
        return false;
    }
}

// Bob's punish of the cancel output, mined as deep as Alice would take her refund: a spend of that
// output other than her refund (only her refund and his punish can spend it). Kept in Bob's section
// of her record as "punish-txid": the cancel output is then his, and her refund can never go out.
// False while there is none, or the server cannot be asked now.
bool PunishTookTheCancel(IState& state, BitcoinAccount& account) {
    try {
        nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
        const std::string refund = velkor::utils::ToLower(
            LegTransaction::Read(chain, "alice", LegTransaction::kRefund).txid.value_or(std::string()));
        const auto punish = xmrbtc::FindSpendOf(state, account, WorkerCreatorXmrBtc().BuildCancelScriptBtc(state),
                                                xmrbtc::CancelTxid(state),
                                                [&](const velkor::core::bitcoin::electrum::TransactionVerbose& tx) {
                                                    return velkor::utils::ToLower(tx.txid) != refund;
                                                });
        if (!punish || punish->confirmations.value_or(0) < xmrbtc::RefundConfirmations(state, false)) {
            return false;
        }
        SetJsonString(chain, "bob", "punish-txid", punish->txid);
        HelperOf(state).UpdateDatabase(SwapOf(state));
        return true;
    } catch (const std::exception& error) {
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like cancel spend lookup: " << error.what();
        return false;
    }
}

constexpr char kCancel[] = "cancel";
constexpr int64_t kSendPaceMs = 10'000;
constexpr int64_t kWaitConfirmPaceMs = 30'000;

// Alice's cancel that the server does not know, while another spend holds her lock output: Bob's
// redeem, mined or kept ahead of the cancel by the network, which leaves the Monero to her. The
// cancel can never confirm then; its record is dropped so that no later step waits for it or
// sends it again, and she looks for his redeem.
bool CancelOutrunByRedeem(IState& state, BitcoinAccount& account) {
    if (!LockSpentElsewhere(state, account)) {
        return false;
    }
    btcbtc::DropRecorded(state, "alice", kCancel);
    return true;
}

Bytes StoredBytes(const CoinSwap& swap, const char* key) {
    const nlohmann::json value = swap.GetTransactionData(key).value_or(nlohmann::json());
    if (!value.is_string() || value.get_ref<const std::string&>().size() % 2 != 0 ||
        !velkor::utils::IsPlainHex(value.get<std::string>())) {
        throw std::runtime_error(std::string("invalid ") + key);
    }
    return velkor::utils::FromHex(value.get<std::string>());
}

// The cancel with both signatures, as either side publishes it.
std::shared_ptr<BtcBuildResult> SignedCancel(IState& state) {
    const CoinSwap& swap = SwapOf(state);
    const nlohmann::json hex = swap.GetTransactionData("btc-cancel-tx").value_or(nlohmann::json());
    auto cancel = hex.is_string() ? Transaction::FromHex(hex.get<std::string>()) : std::nullopt;
    if (!cancel || cancel->inputs.empty()) {
        throw std::runtime_error("invalid btc-cancel-tx");
    }
    cancel->inputs[0].witness = {{},
                                 StoredBytes(swap, "btc-cancel-tx-sig-alice"),
                                 StoredBytes(swap, "btc-cancel-tx-sig-bob"),
                                 {},
                                 WorkerCreatorXmrBtc().BuildLockScriptBtc(state).GetBytes()};
    auto built = std::make_shared<BtcBuildResult>();
    built->SetTransaction(*cancel).SetSignedTransaction(*cancel);
    return built;
}

// The cancel sent from `own`'s record, once the chain takes it: before its median time past has
// passed the first lock nothing is sent (the node would refuse it as not final), and the outcome
// is a refusal of the cancel, after which the step looks at the lock output as after any other.
btcbtc::SendOutcome SendCancel(IState& state, BitcoinAccount& account, const std::string& own) {
    if (!xmrbtc::LockPassedOnChain(state, account, xmrbtc::CountedLock::Fund)) {
        btcbtc::SendOutcome notYet;
        notYet.txid = xmrbtc::CancelTxid(state);
        return notYet;
    }
    return btcbtc::SendRecorded(state, account, own, kCancel, SignedCancel(state));
}

// One look at the own cancel while it waits for its confirmations; `success` once there are enough.
// While the server does not know the cancel and `outrun` finds the lock output taken by another
// spend that settles this side's coins (and drops the cancel's record), the side moves to
// `outrunState` instead.
bool WaitCancelConfirmed(IState& state, const std::string& own, const char* error, const char* success,
                         const xmrbtc::Outrun& outrun = nullptr, const char* outrunState = nullptr) {
    return OrGoTo(state, error, [&] {
        CoinSwap& swap = SwapOf(state);
        if (!HelperOf(state).CheckInterval(own, "cancel-wait-confirm", kWaitConfirmPaceMs, swap)) {
            return false;
        }
        BitcoinAccount* account = xmrbtc::BtcAccount(state);
        if (account == nullptr) {
            return state.SetNextState(error);
        }
        const btcbtc::ConfirmationPoll poll =
            btcbtc::PollRecordedConfirmation(state, *account, own, kCancel, xmrbtc::RefundConfirmations(state, false), false);
        HelperOf(state).UpdateDatabase(swap);
        if (poll.status != btcbtc::ConfirmationPoll::Status::Confirmed) {
            if (!poll.known && outrun && outrun(state, *account)) {
                return WorkerCreatorXmrBtc().SetNextState(state, outrunState, std::string("Redeeming"));
            }
            // A cancel of a lock a reorganisation took away with its inputs can never be mined.
            if (!poll.known && xmrbtc::LockGone(state, *account)) {
                return state.SetNextState(error);
            }
            return false;
        }
        // The second lock counts from the cancel's block: without its start the steps after this
        // one took that lock for long passed, and Bob punished at once. It is read at the depth
        // just reached, and again should the block that holds the cancel change.
        if (!xmrbtc::RecordLockStart(state, *account, xmrbtc::CountedLock::Cancel)) {
            return false;
        }
        HelperOf(state).UpdateDatabase(swap);
        xmrbtc::LogStep(state, SwapLog::kStepReached,
            xmrbtc::SideCoin(state, false, false) + " cancel transaction confirmed, confirmations count: " + std::to_string(poll.confirmations));
        return state.SetNextState(success);
    });
}

}  // namespace
}  // namespace xmrbtcrefund

// Either side may publish the cancel; Bob has nothing to take back while he never locked.
WorkerCreator::Handler WorkerCreatorXmrBtc::XmrCancelSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrCancelError, [&] {
            CoinSwap& swap = SwapOf(state);
            const nlohmann::json fund = GetJsonValue(swap.GetBlockchainState().data, "bob", "fund-txid");
            if (!fund.is_string() || fund.get_ref<const std::string&>().empty()) {
                xmrbtc::LogStep(state, SwapLog::kFailure, "Locktime of funding expired");
                return state.SetNextState(states::xmrbtc::kXmrEnd);
            }
            if (!HelperOf(state).CheckInterval("bob", "cancel-send", xmrbtcrefund::kSendPaceMs, swap)) {
                return false;
            }
            BitcoinAccount* account = xmrbtc::BtcAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::xmrbtc::kXmrCancelError);
            }
            // A redeem of Bob's that went out races the cancel: lifted, it may still win the lock.
            xmrbtc::LiftSpendIfLate(state, *account, LegTransaction::kRedeem);
            btcbtc::SendOutcome outcome;
            try {
                outcome = xmrbtcrefund::SendCancel(state, *account, "bob");
            } catch (const std::exception& error) {
                VLOG_ERROR(velkor::log::Main) << "monero/btc-like cancel: " << error.what();
                return false;
            }
            // A cancel the server has is out, whatever words its node refused it with (Alice may
            // have published it). Otherwise the lock output tells: a redeem of Bob's that went out
            // before he turned here may be mined ahead of the cancel, and then the coins are his.
            // While it is only in the mempool the cancel races it and is tried again.
            if (!outcome.sent && !btcbtc::MarkSentIfKnown(state, *account, "bob", xmrbtcrefund::kCancel)) {
                if (xmrbtc::RedeemWonTheLock(state, *account)) {
                    return WorkerCreatorXmrBtc().SetNextState(state, states::xmrbtc::kXmrRedeemWaitConfirm,
                                                              std::string("Redeeming"));
                }
                // A cancel of a lock a reorganisation took away is refused for ever.
                if (xmrbtc::LockGone(state, *account)) {
                    return state.SetNextState(states::xmrbtc::kXmrCancelError);
                }
                HelperOf(state).UpdateDatabase(swap);
                return false;
            }
            nlohmann::json& chain = swap.GetBlockchainState().data;
            SetJsonValue(chain, "bob", "cancel-vout", 0);
            SetJsonValue(chain, "bob", "cancel-tx-address",
                         swap.GetTransactionData("btc-cancel-tx-address").value_or(nlohmann::json()));
            btcbtc::LogWithTxid(swap, SwapLog::kStepReached,
                                xmrbtc::SideCoin(state, false, false) + " cancel transaction broadcast, txid: " + outcome.txid,
                                outcome.txid);
            SaveAndSignal(state, swap);
            return state.SetNextState(states::xmrbtc::kXmrCancelWaitConfirm);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcCancelSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kBtcCancelError, [&] {
            CoinSwap& swap = SwapOf(state);
            if (!HelperOf(state).CheckInterval("alice", "cancel-send", xmrbtcrefund::kSendPaceMs, swap)) {
                return false;
            }
            BitcoinAccount* account = xmrbtc::BtcAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::xmrbtc::kBtcCancelError);
            }
            btcbtc::SendOutcome outcome;
            try {
                outcome = xmrbtcrefund::SendCancel(state, *account, "alice");
            } catch (const std::exception& error) {
                VLOG_ERROR(velkor::log::Main) << "monero/btc-like cancel: " << error.what();
                return false;
            }
            // Refused before the first lock passed: tried again on the next round, unless the
            // cancel itself is what the chain has. Refused for a lock a reorganisation took away
            // with its inputs: refused for ever, and nothing of the swap can move any more. Refused
            // for a lock output already spent by another: Bob redeemed, which leaves the Monero to
            // Alice, so she looks for his redeem.
            if (!outcome.sent && !btcbtc::MarkSentIfKnown(state, *account, "alice", xmrbtcrefund::kCancel)) {
                if (xmrbtc::LockGone(state, *account)) {
                    return state.SetNextState(states::xmrbtc::kBtcCancelError);
                }
                if (outcome.spent_inputs || xmrbtcrefund::LockSpentElsewhere(state, *account)) {
                    btcbtc::DropRecorded(state, "alice", xmrbtcrefund::kCancel);
                    return state.SetNextState(states::xmrbtc::kBtcRedeemScan);
                }
                HelperOf(state).UpdateDatabase(swap);
                return false;
            }
            nlohmann::json& chain = swap.GetBlockchainState().data;
            SetJsonValue(chain, "alice", "cancel-vout", 0);
            SetJsonValue(chain, "alice", "cancel-tx-address",
                         swap.GetTransactionData("btc-cancel-tx-address").value_or(nlohmann::json()));
            btcbtc::LogWithTxid(swap, SwapLog::kStepReached,
                                xmrbtc::SideCoin(state, false, false) + " cancel transaction broadcast, txid: " + outcome.txid,
                                outcome.txid);
            SaveAndSignal(state, swap);
            return state.SetNextState(states::xmrbtc::kBtcCancelWaitConfirm);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcCancelWaitConfirm() const {
    return [](IState& state) {
        return xmrbtcrefund::WaitCancelConfirmed(state, "alice", states::xmrbtc::kBtcCancelError,
                                                 states::xmrbtc::kBtcCancelSuccess, xmrbtcrefund::CancelOutrunByRedeem,
                                                 states::xmrbtc::kBtcRedeemScan);
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrCancelWaitConfirm() const {
    return [](IState& state) {
        if (BitcoinAccount* account = xmrbtc::BtcAccount(state)) {
            xmrbtc::LiftSpendIfLate(state, *account, LegTransaction::kRedeem);
        }
        return xmrbtcrefund::WaitCancelConfirmed(state, "bob", states::xmrbtc::kXmrCancelError,
                                                 states::xmrbtc::kXmrCancelSuccess, xmrbtc::RedeemWonTheLock,
                                                 states::xmrbtc::kXmrRedeemWaitConfirm);
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcCancelSuccess() const {
    return [](IState& state) {
        const WorkerCreatorXmrBtc creator;
        xmrbtc::LogStep(state, SwapLog::kStepReached, xmrbtc::CoinCode(state, false) + " canceling completed");
        creator.UpdateSwapProgress(state, roads::kRefund, roadpoints::kRefund);
        SaveAndSignal(state, SwapOf(state));
        return creator.SetNextState(state, states::xmrbtc::kBtcRefundSend, std::string("Refunding"));
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRefundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kBtcRefundError, [&] {
            const WorkerCreatorXmrBtc creator;
            CoinSwap& swap = SwapOf(state);
            if (!HelperOf(state).CheckInterval("alice", "refund-send", xmrbtcrefund::kSendPaceMs, swap)) {
                return false;
            }
            BitcoinAccount* account = xmrbtc::BtcAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::xmrbtc::kBtcRefundError);
            }
            const auto params = creator.BuildTransactionParams(state, "refund-tx");
            if (!params) {
                return state.SetNextState(states::xmrbtc::kBtcRefundError);
            }
            std::shared_ptr<BtcBuildResult> built;
            try {
                built = creator.BuildTransaction(params, state);
                if (built->HasError()) {
                    VLOG_ERROR(velkor::log::Main) << "monero/btc-like refund-tx: " << built->GetError();
                    return false;
                }
                // Bob's signature is his adaptor signature completed with Alice's share.
                const nlohmann::json adaptor = swap.GetTransactionData("btc-refund-tx-adaptor-signature-bob").value_or(nlohmann::json());
                const Bytes bobSignature = xmrbtc::CompleteAdaptorSignature(
                    *account, adaptor.is_string() ? adaptor.get<std::string>() : "",
                    GetJsonValue(swap.GetCommunication().data, "alice", "btc-prv-key").get<std::string>());
                Transaction refund = *built->GetTransaction();
                refund.inputs.at(0).witness = {{}, built->GetSignatures().value().at(0), bobSignature, {0x01},
                                               params->script.value().GetBytes()};
                built->SetSignedTransaction(refund);
            } catch (const std::exception& error) {
                VLOG_ERROR(velkor::log::Main) << "monero/btc-like refund: " << error.what();
                return false;
            }
            const btcbtc::SendOutcome outcome = btcbtc::SendRecorded(state, *account, "alice", LegTransaction::kRefund, built);
            if (!outcome.sent) {
                // Refused, the refund is tried again while the cancel output is unspent, also
                // after the second lock: until Bob punishes the output is hers. Whether he did is
                // read from the output, whatever words the node refused the refund with.
                if (btcbtc::MarkSentIfKnown(state, *account, "alice", LegTransaction::kRefund)) {
                    HelperOf(state).UpdateDatabase(swap);
                    return false;
                }
                // The cancel output is gone with the lock a reorganisation took away with its
                // inputs: no refund of it can ever be mined.
                if (xmrbtc::LockGone(state, *account)) {
                    return state.SetNextState(states::xmrbtc::kBtcRefundError);
                }
                if (!xmrbtcrefund::PunishTookTheCancel(state, *account)) {
                    HelperOf(state).UpdateDatabase(swap);
                    return false;
                }
                btcbtc::DropRecorded(state, "alice", LegTransaction::kRefund);
                AppendSwapLog(swap, SwapLog::kFailure, "Failed to send refund transaction (inputs missing or spent)");
                AppendSwapLog(swap, SwapLog::kFailure,
                              creator.GetTradeSideName(state, false) + " did not complete the refund on time");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::xmrbtc::kBtcEnd);
            }
            btcbtc::LogWithTxid(swap, SwapLog::kStepReached,
                                xmrbtc::SideCoin(state, false, false) + " refund transaction broadcast, txid: " + outcome.txid,
                                outcome.txid);
            SaveAndSignal(state, swap);
            return state.SetNextState(states::xmrbtc::kBtcRefundWaitConfirm);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRefundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kBtcRefundError, [&] {
            if (BitcoinAccount* account = xmrbtc::BtcAccount(state)) {
                xmrbtc::LiftSpendIfLate(state, *account, LegTransaction::kRefund);
            }
            // A refund that Bob's punish outran can never confirm: its wait ends in the error mode,
            // which finds the punish recorded and stops. Nor can one of a lock a reorganisation
            // took away with its inputs: the error mode then ends the swap.
            return xmrbtc::WaitBtcConfirmed(state, LegTransaction::kRefund, xmrbtc::RefundConfirmations(state, false),
                                            "btc-refund-send", "refund-txid", states::xmrbtc::kBtcRefundError,
                                            states::xmrbtc::kBtcRefundSuccess, [](IState& s, BitcoinAccount& account) {
                                                return xmrbtcrefund::PunishTookTheCancel(s, account) ||
                                                       xmrbtc::LockGone(s, account);
                                            });
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRefundSuccess() const {
    return [](IState& state) {
        const WorkerCreatorXmrBtc creator;
        xmrbtc::LogStep(state, SwapLog::kStepReached, xmrbtc::CoinCode(state, false) + " refunding completed");
        creator.UpdateSwapProgress(state, roads::kRefund, roadpoints::kFinish);
        SaveAndSignal(state, SwapOf(state));
        return state.SetNextState(states::xmrbtc::kBtcEnd);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
