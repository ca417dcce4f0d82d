#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "app/config/Confirmations.h"
#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/Coin.h"
#include "core/hdwallet/DerivationPath.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/private/crypto/ec/AdaptorSignature.h"
#include "core/private/crypto/ec/Secp256k1.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroLockClaim.h"
#include "core/statemachine/swaps/coinswap/v1/PeerClaim.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClaims.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

// Alice's lock of the BTC-like coin, its confirmations and Bob's verdict on it; and Bob's check of
// her lock, which he makes before he locks anything.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::BitcoinAccount;
using velkor::core::bitcoin::chain::Bytes;
using velkor::core::bitcoin::chain::Script;
using velkor::core::bitcoin::chain::ScriptVersion;
using velkor::core::bitcoin::chain::Transaction;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClaims;
using velkor::core::swaps::coinswap::SwapLog;
using velkor::core::transaction::BtcBuildParams;
using velkor::core::transaction::BtcBuildResult;

namespace secp = velkor::core::crypto::ec::secp256k1;

namespace xmrbtcfund {
namespace {

constexpr int64_t kFundSendPaceMs = 10'000;
constexpr int64_t kFundWaitConfirmPaceMs = 30'000;
constexpr int64_t kFundVerifyPaceMs = 10'000;

secp::Message RedeemMessage(BitcoinAccount& account, const Transaction& redeem, const BtcBuildParams& params) {
    if (!params.script || !params.amount || *params.amount > UINT64_MAX) {
        throw std::runtime_error("invalid redeem parameters");
    }
    const auto hash = account.GenerateSignatureHash(redeem, 0, *params.script, 0x01, ScriptVersion::WitnessV0,
                                                    static_cast<uint64_t>(*params.amount));
    secp::Message message{};
    std::copy(hash.begin(), hash.end(), message.begin());
    return message;
}

std::string CommunicationText(const CoinSwap& swap, const char* section, const char* key) {
    return GetJsonValue(swap.GetCommunication().data, section, key).get<std::string>();
}

// The 33 bytes of a point given as hex; nothing for anything else.
std::optional<secp::Point> PointOf(const std::string& hex) {
    if (hex.size() != 66 || !velkor::utils::IsPlainHex(hex)) {
        return std::nullopt;
    }
    try {
        return secp::PointFromHex(hex, false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// What Alice's notice names of her lock, as Bob holds it: where his check looks. It enters his
// chain record only once the check has found the lock the two exchanged, at depth, as agreed.
PeerClaim LockClaim() {
    return PeerClaim("alice", {"fund-vout", "fund-txid", "fund-tx-address"});
}

// Ends, at `end`, a swap whose funding window closed before this side locked anything: as one
// that did not happen, without the error path.
bool EndUnlocked(IState& state, const char* end) {
    return xmrbtc::EndWithNothingLocked(state, end, "Funds blocking time has expired");
}

// Bob's wait for Alice's lock ends with the funding window unless his own lock is on record: he
// has locked nothing, so the swap ends as one that did not happen, without the error path. What
// she locked she takes back with the cancel and refund she holds; nothing of his answers it.
std::optional<bool> FundingWindowOver(IState& state) {
    if (!WorkerCreatorXmrBtc().IsFundTimeoutExpired(state) ||
        !GetJsonString(SwapOf(state).GetBlockchainState().data, "bob", "fund-txid").empty()) {
        return std::nullopt;
    }
    return EndUnlocked(state, states::xmrbtc::kXmrEnd);
}

}  // namespace
}  // namespace xmrbtcfund

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcFundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kBtcFundError, [&] {
            CoinSwap& swap = SwapOf(state);
            const bool sent = btcbtc::IsPending(state, "alice", LegTransaction::kFund) ||
                              LegTransaction::Read(swap.GetBlockchainState().data, "alice", LegTransaction::kFund)
                                  .send_timestamp_ms.has_value();
            // A lock never built or sent (her server could not be reached, or the build kept
            // failing) is not sent once the funding window is over: Bob no longer waits for it, and
            // it would only hold her coins until the first lock. The swap ends as one that did not
            // happen.
            if (!sent && WorkerCreatorXmrBtc().IsFundTimeoutExpired(state)) {
                return xmrbtcfund::EndUnlocked(state, states::xmrbtc::kBtcEnd);
            }
            if (!HelperOf(state).CheckInterval("alice", "fund-send", xmrbtcfund::kFundSendPaceMs, swap)) {
                return false;
            }
            BitcoinAccount* account = xmrbtc::BtcAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::xmrbtc::kBtcFundError);
            }
            if (!account->IsReady()) {
                return false;
            }
            const WorkerCreatorXmrBtc creator;
            // A lock already sent (a restart after the broadcast) is not sent a second time.
            if (sent) {
                const btcbtc::SendOutcome again = btcbtc::ResendRecorded(state, *account, "alice", LegTransaction::kFund);
                if (!again.sent) {
                    return false;
                }
                return state.SetNextState(states::xmrbtc::kBtcFundWaitConfirm);
            }
            // Alice's adaptor signature of the redeem, encrypted to Bob's key: Bob completes it only
            // with his own secret, and his redeem then shows it to her.
            const auto params = creator.BuildTransactionParams(state, "redeem-tx");
            if (!params) {
                return state.SetNextState(states::xmrbtc::kBtcFundError);
            }
            const auto redeem = creator.BuildTransaction(params, state);
            if (redeem->HasError()) {
                VLOG_ERROR(velkor::log::Main) << "monero/btc-like redeem-tx: " << redeem->GetError();
                return false;
            }
            const secp::Message message = xmrbtcfund::RedeemMessage(*account, *redeem->GetTransaction(), *params);
            const std::string keyText = xmrbtcfund::CommunicationText(swap, "alice", "btc-prv-redeem-key");
            if (keyText.size() != 64 || !velkor::utils::IsPlainHex(keyText)) {
                throw std::runtime_error("invalid redeem key");
            }
            Bytes keyBytes = velkor::utils::FromHex(keyText);
            secp::Scalar signingKey{};
            std::copy(keyBytes.begin(), keyBytes.end(), signingKey.begin());
            std::fill(keyBytes.begin(), keyBytes.end(), uint8_t(0));
            const auto own = xmrbtcfund::PointOf(xmrbtcfund::CommunicationText(swap, "alice", "btc-pub-redeem-key"));
            const auto encryption = xmrbtcfund::PointOf(xmrbtcfund::CommunicationText(swap, "bob", "btc-pub-key"));
            std::optional<secp::AdaptorSignature> adaptor;
            if (own && encryption) {
                try {
                    adaptor = secp::AdaptorEncrypt(signingKey, *encryption, message);
                } catch (const std::exception&) {
                    adaptor.reset();
                }
            }
            std::fill(signingKey.begin(), signingKey.end(), uint8_t(0));
            if (!adaptor || !secp::AdaptorVerify(*own, *encryption, message, *adaptor)) {
                xmrbtc::LogStep(state, SwapLog::kFailure, "Failed to verify adaptor signature of the redeem transaction");
                return state.SetNextState(states::xmrbtc::kBtcFundError);
            }
            swap.SetTransactionData("btc-redeem-tx", redeem->GetTransaction()->ToHex());
            swap.SetTransactionData("btc-redeem-signed-tx", redeem->GetSignedTransaction()->ToHex());
            swap.SetTransactionData("btc-redeem-tx-adaptor-signature-alice",
                                    velkor::utils::ToHex(Bytes(adaptor->begin(), adaptor->end())));

            const auto fund = Transaction::FromHex(swap.GetTransactionData("btc-fund-signed-tx").value_or("").get<std::string>());
            if (!fund) {
                throw std::runtime_error("invalid btc-fund-signed-tx");
            }
            const std::string address = swap.GetTransactionData("btc-fund-tx-address").value_or("").get<std::string>();
            auto built = std::make_shared<BtcBuildResult>();
            built->SetTransaction(*fund).SetSignedTransaction(*fund);
            LegTransaction::Update(swap.GetBlockchainState().data, "alice", LegTransaction::kFund, [&](LegTransaction& tx) {
                tx.vout = 0;
                tx.address = address;
            });
            const btcbtc::SendOutcome outcome = btcbtc::SendRecorded(state, *account, "alice", LegTransaction::kFund, built);
            if (!outcome.sent) {
                if (!outcome.spent_inputs) {
                    return false;
                }
                // The coins of the lock went elsewhere: nothing was locked, so the transactions
                // are made anew and exchanged again.
                btcbtc::DropRecorded(state, "alice", LegTransaction::kFund);
                account->RescanBlockchain();
                for (const char* key :
                     {"btc-fund-tx", "btc-fund-signed-tx", "btc-fund-tx-address", "btc-fund-tx-key-paths", "btc-cancel-tx",
                      "btc-cancel-signed-tx", "btc-cancel-tx-address", "btc-cancel-tx-amount", "btc-cancel-tx-sig-alice",
                      "btc-cancel-tx-sig-bob", "btc-refund-tx", "btc-refund-signed-tx", "btc-refund-tx-amount",
                      "btc-refund-tx-adaptor-signature-bob", "btc-redeem-tx", "btc-redeem-signed-tx",
                      "btc-redeem-tx-adaptor-signature-alice"}) {
                    swap.SetTransactionData(key, nlohmann::json());
                }
                HelperOf(state).UpdateDatabase(swap);
                btcbtc::SendChainNotice(state, {{"status", "reinit"}}, "btc-fund-send");
                return creator.SetNextState(state, states::xmrbtc::kBtcInitTxSend, std::string("Prepare transactions"));
            }
            xmrbtc::LogStepTxid(state, xmrbtc::SideCoin(state, false, false) + " fund transaction broadcast, txid: ",
                                outcome.txid);
            return state.SetNextState(states::xmrbtc::kBtcFundWaitConfirm);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcFundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kBtcFundError, [&] {
            CoinSwap& swap = SwapOf(state);
            if (!HelperOf(state).CheckInterval("alice", "fund-wait-confirm", xmrbtcfund::kFundWaitConfirmPaceMs, swap)) {
                return false;
            }
            BitcoinAccount* account = xmrbtc::BtcAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::xmrbtc::kBtcFundError);
            }
            nlohmann::json& chain = swap.GetBlockchainState().data;
            const std::string txid = LegTransaction::Read(chain, "alice", LegTransaction::kFund).txid.value_or("");
            const int64_t required = xmrbtc::FundConfirmations(state, false);
            const btcbtc::ConfirmationPoll poll =
                btcbtc::PollRecordedConfirmation(state, *account, "alice", LegTransaction::kFund, required, false);
            HelperOf(state).UpdateDatabase(swap);
            if (poll.status != btcbtc::ConfirmationPoll::Status::Confirmed) {
                // A lock a reorganisation took back below the depth, its inputs spent on the
                // winning chain, can never be mined: nothing of Alice's is locked, and the error
                // mode ends the swap.
                if (!poll.known && xmrbtc::LockTakenBackBelowDepth(state, *account)) {
                    return state.SetNextState(states::xmrbtc::kBtcFundError);
                }
                return false;
            }
            // Her first lock counts from the lock's block: without its start the wait after this
            // step would take the lock for long passed and cancel at once. It is read at the depth
            // just reached, never from a block a reorganisation below it can take back, and again
            // whenever the block that holds the lock changes.
            if (!xmrbtc::RecordLockStart(state, *account, xmrbtc::CountedLock::Fund)) {
                return false;
            }
            btcbtc::SendChainNotice(state,
                                    {{"status", "success"},
                                     {"fund-txid", txid},
                                     {"fund-vout", 0},
                                     {"fund-tx-address", swap.GetTransactionData("btc-fund-tx-address").value_or(nlohmann::json())},
                                     {"btc-redeem-tx", swap.GetTransactionData("btc-redeem-tx").value_or(nlohmann::json())},
                                     {"btc-redeem-tx-adaptor-signature-alice",
                                      swap.GetTransactionData("btc-redeem-tx-adaptor-signature-alice").value_or(nlohmann::json())}},
                                    "btc-fund-send");
            xmrbtc::LogStep(state, SwapLog::kStepReached,
                            xmrbtc::SideCoin(state, false, false) +
                                " fund transaction confirmed, confirmations count: " + std::to_string(poll.confirmations));
            return state.SetNextState(states::xmrbtc::kBtcFundWaitVerify);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcFundWaitVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kBtcFundError, [&] {
            if (xmrbtc::FirstLockPassedOrLockGone(state)) {
                return xmrbtc::TurnToCancel(state, states::xmrbtc::kBtcCancelSend);
            }
            nlohmann::json data;
            const Received got = ReceiveAction(state, "btc-fund-verify", data);
            if (got == Received::None) {
                return false;
            }
            if (got == Received::Data && data.is_object() && JsonEqualsString(data.value("status", nlohmann::json()), "verified")) {
                xmrbtc::LogStep(state, SwapLog::kStepReached, xmrbtc::SideCoin(state, false, false) + " fund transaction verified");
                return state.SetNextState(states::xmrbtc::kBtcFundWait);
            }
            xmrbtc::LogStep(state, SwapLog::kFailure, xmrbtc::SideCoin(state, false, false) + " fund transaction not verified");
            return state.SetNextState(states::xmrbtc::kBtcFundError);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcFundWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kBtcFundError, [&] {
            if (xmrbtc::FirstLockPassedOrLockGone(state)) {
                return xmrbtc::TurnToCancel(state, states::xmrbtc::kBtcCancelSend);
            }
            nlohmann::json data;
            // An unreadable notice, refused and logged where it was read, is waited past as a
            // missing one is: lock 1 still ends the wait.
            if (ReceiveAction(state, "xmr-fund-send", data) != Received::Data) {
                return false;
            }
            if (data.is_object() && JsonEqualsString(data.value("status", nlohmann::json()), "success")) {
                // What Bob names is where Alice's check looks; her chain record holds his lock only
                // once the check has found it.
                MoneroLockClaim().Keep(SwapOf(state).GetCommunication().data, data);
                const nlohmann::json txid = data.value("fund-txid", nlohmann::json());
                xmrbtc::LogStepTxid(state, xmrbtc::SideCoin(state, true, true) + " fund transaction broadcast, txid: ",
                                    txid.is_string() ? txid.get<std::string>() : txid.dump());
                return state.SetNextState(states::xmrbtc::kBtcFundVerify);
            }
            xmrbtc::LogStep(state, SwapLog::kFailure, xmrbtc::SideCoin(state, true, true) + " fund transaction failed");
            return state.SetNextState(states::xmrbtc::kBtcFundError);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcFundSuccess() const {
    return [](IState& state) {
        const WorkerCreatorXmrBtc creator;
        xmrbtc::LogStep(state, SwapLog::kStepReached, xmrbtc::CoinCode(state, false) + " funding completed");
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kSecret);
        SaveAndSignal(state, SwapOf(state));
        return creator.SetNextState(state, states::xmrbtc::kBtcSecretSend, std::string("Secret exchange"));
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrFundError, [&] {
            const WorkerCreatorXmrBtc creator;
            CoinSwap& swap = SwapOf(state);
            if (const auto ended = xmrbtcfund::FundingWindowOver(state)) {
                return *ended;
            }
            nlohmann::json data;
            // An unreadable notice, refused and logged where it was read, is waited past as a
            // missing one is: the funding window still ends the wait.
            if (ReceiveAction(state, "btc-fund-send", data) != Received::Data) {
                return false;
            }
            if (!data.is_object()) {
                return state.SetNextState(states::xmrbtc::kXmrFundError);
            }
            const nlohmann::json status = data.value("status", nlohmann::json());
            if (JsonEqualsString(status, "success")) {
                xmrbtcfund::LockClaim().Keep(swap.GetCommunication().data, data);
                for (const char* key : {"btc-redeem-tx", "btc-redeem-tx-adaptor-signature-alice"}) {
                    swap.SetTransactionData(key, data.value(key, nlohmann::json()));
                }
                HelperOf(state).UpdateDatabase(swap);
                const nlohmann::json txid = data.value("fund-txid", nlohmann::json());
                xmrbtc::LogStepTxid(state, xmrbtc::SideCoin(state, true, false) + " fund transaction broadcast, txid: ",
                                    txid.is_string() ? txid.get<std::string>() : txid.dump());
                return state.SetNextState(states::xmrbtc::kXmrFundVerify);
            }
            if (JsonEqualsString(status, "reinit")) {
                for (const char* key : {"btc-fund-tx", "btc-cancel-tx", "btc-cancel-tx-address", "btc-cancel-tx-sig-alice",
                                        "btc-cancel-tx-sig-bob", "btc-cancel-tx-amount", "btc-refund-tx", "btc-refund-tx-amount",
                                        "btc-refund-tx-adaptor-signature-bob"}) {
                    swap.SetTransactionData(key, nlohmann::json());
                }
                HelperOf(state).UpdateDatabase(swap);
                return creator.SetNextState(state, states::xmrbtc::kXmrInitTxWait, std::string("Prepare transactions"));
            }
            xmrbtc::LogStep(state, SwapLog::kFailure, xmrbtc::SideCoin(state, true, false) + " fund transaction failed");
            return state.SetNextState(states::xmrbtc::kXmrFundError);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrFundError, [&] {
            const WorkerCreatorXmrBtc creator;
            CoinSwap& swap = SwapOf(state);
            // A lock reported but never confirmed holds Bob no longer than a lock never reported.
            if (const auto ended = xmrbtcfund::FundingWindowOver(state)) {
                return *ended;
            }
            if (!HelperOf(state).CheckInterval("bob", "fund-verify", xmrbtcfund::kFundVerifyPaceMs, swap)) {
                return false;
            }
            BitcoinAccount* account = xmrbtc::BtcAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::xmrbtc::kXmrFundError);
            }
            // Her redeem must be the one Bob builds, and her adaptor signature of it must complete
            // with Bob's secret to her signature: otherwise his redeem could not take her coins.
            const auto params = creator.BuildTransactionParams(state, "redeem-tx");
            if (!params) {
                return state.SetNextState(states::xmrbtc::kXmrFundError);
            }
            const auto own = creator.BuildTransaction(params, state);
            const nlohmann::json theirs = swap.GetTransactionData("btc-redeem-tx").value_or(nlohmann::json());
            const auto received = theirs.is_string() ? Transaction::FromHex(theirs.get<std::string>()) : std::nullopt;
            const bool redeemHolds = !own->HasError() && own->GetTransaction() && received &&
                                     own->GetTransaction()->ToHex() == received->ToHex();
            if (!redeemHolds) {
                VLOG_VERBOSE(velkor::log::Main) << "alice redeem tx not verified";
            }
            const bool signatureHolds =
                redeemHolds &&
                creator.CheckSpendAdaptorSignature(
                    state, swap.GetTransactionData("btc-redeem-tx-adaptor-signature-alice").value_or("").get<std::string>(),
                    xmrbtcfund::CommunicationText(swap, "alice", "btc-pub-redeem-key"),
                    xmrbtcfund::CommunicationText(swap, "bob", "btc-pub-key"), "btc-redeem-tx", *params->script,
                    static_cast<uint64_t>(*params->amount));
            if (!signatureHolds) {
                VLOG_VERBOSE(velkor::log::Main) << "alice tx adaptor signature not verified";
            }
            nlohmann::json& chain = swap.GetBlockchainState().data;
            nlohmann::json& talk = swap.GetCommunication().data;
            const PeerClaim claim = xmrbtcfund::LockClaim();
            claim.TakeOverOld(talk, chain);
            const nlohmann::json txidValue = claim.Claimed(talk, "fund-txid");
            const std::string txid = txidValue.is_string() ? velkor::utils::ToLower(txidValue.get<std::string>()) : "";
            // Bob's redeem and cancel spend output 0 of the lock the two exchanged before anything
            // was locked: that transaction is the lock, whatever Alice reports. Another one paying
            // the lock script, or another output, would pass a check of what she names and leave
            // every spend he signed with nothing to take once his Monero is locked.
            const std::string lockTxid = xmrbtc::ExchangedLockTxid(swap);
            const nlohmann::json voutValue = claim.Claimed(talk, "fund-vout");
            const bool voutHolds =
                voutValue.is_null() || (voutValue.is_number_unsigned() && voutValue.get<uint64_t>() == 0);
            const bool reportHolds = !lockTxid.empty() && txid == lockTxid && voutHolds;
            // A report of anything else is refused at once, without waiting on a transaction
            // that may never come.
            std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> seen;
            if (reportHolds) {
                seen = btcbtc::RequestTransaction(*account, lockTxid);
                if (!seen || seen->confirmations.value_or(0) < xmrbtc::FundConfirmations(state, false)) {
                    return false;
                }
                // A lock output already spent (Alice cancelled while Bob was away) is no lock any
                // more: he locks nothing against it, and her cancel leads her to her refund.
                const auto spent = xmrbtc::LockOutputSpent(state, *account, lockTxid);
                if (!spent) {
                    return false;
                }
                if (*spent) {
                    return xmrbtc::EndWithNothingLocked(state, states::xmrbtc::kXmrEnd, kLockAlreadySpent);
                }
            }
            // The lock is read from the transaction itself, in smallest units: output 0 pays the
            // agreed amount to the agreed script.
            const auto lockTx = seen ? Transaction::FromHex(seen->hex) : std::nullopt;
            const bool txidHolds = reportHolds && velkor::utils::ToLower(seen->txid) == lockTxid && lockTx &&
                                   velkor::core::bitcoin::chain::HashToHex(lockTx->Txid()) == lockTxid;
            const auto fundParams = creator.BuildTransactionParams(state, "fund-tx");
            const nlohmann::json addressValue = claim.Claimed(talk, "fund-tx-address");
            const bool addressHolds = fundParams && fundParams->address && addressValue.is_string() &&
                                      velkor::utils::ToLower(*fundParams->address) ==
                                          velkor::utils::ToLower(addressValue.get<std::string>());
            const Bytes lockScript = Script::PayToWitnessScriptHash(creator.BuildLockScriptBtc(state)).GetBytes();
            const bool amountHolds = lockTx && !lockTx->outputs.empty() &&
                                     lockTx->outputs[0].script.GetBytes() == lockScript &&
                                     lockTx->outputs[0].value == static_cast<uint64_t>(*params->amount);
            if (!txidHolds) {
                VLOG_VERBOSE(velkor::log::Main) << "fund txid not verified";
            }
            if (!addressHolds) {
                VLOG_VERBOSE(velkor::log::Main) << "fund tx address not verified";
            }
            if (!amountHolds) {
                VLOG_VERBOSE(velkor::log::Main) << "amount not verified";
            }
            // The first lock counts from the block that holds her lock, read at the same depth:
            // without it his redeem margin counted from nothing and had passed at once.
            if (txidHolds && addressHolds && amountHolds && !xmrbtc::RecordLockStart(state, *account, xmrbtc::CountedLock::Fund)) {
                return false;
            }
            bool verified = redeemHolds && signatureHolds && txidHolds && addressHolds && amountHolds;
            // The lock is this swap's alone: one another swap of the wallet names too would be
            // taken as payment twice.
            if (verified && !ClaimForSwap(state, {SwapClaims::Funding(lockTxid, 0)})) {
                AppendSwapLog(swap, SwapLog::kFailure, kFundingHeldElsewhere);
                verified = false;
            }
            if (verified) {
                // Only the lock found as agreed enters his chain record.
                claim.Confirm(chain, talk);
                btcbtc::SendChainNotice(state, {{"status", "verified"}}, "btc-fund-verify");
                xmrbtc::LogStep(state, SwapLog::kStepReached, xmrbtc::SideCoin(state, true, false) + " fund transaction verified");
                return state.SetNextState(states::xmrbtc::kXmrFundSend);
            }
            claim.Forget(chain);
            btcbtc::SendChainNotice(state, {{"status", "failed"}}, "btc-fund-verify");
            xmrbtc::LogStep(state, SwapLog::kFailure, xmrbtc::SideCoin(state, true, false) + " fund transaction not verified");
            return state.SetNextState(states::xmrbtc::kXmrFundError);
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
