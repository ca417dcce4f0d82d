#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/ScriptNumber.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/private/crypto/Crypto.h"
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
#include <array>
#include <optional>
#include <stdexcept>

// The redeem of Alice's BTC-like lock: Bob completes her adaptor signature with his share and
// publishes the redeem with the secret, and Alice, who finds that redeem by following her lock
// output, reads Bob's share out of it and completes the shared Monero spend key.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::BitcoinAccount;
using velkor::core::bitcoin::chain::Bytes;
using velkor::core::bitcoin::chain::Transaction;
using velkor::core::bitcoin::electrum::TransactionVerbose;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapLog;
using velkor::core::transaction::BtcBuildResult;


namespace xmrbtcredeem {
namespace {

constexpr int64_t kSendPaceMs = 10'000;
constexpr int64_t kDeadlinePaceMs = 30'000;

std::string Text(const nlohmann::json& data, const char* section, const char* key) {
    return GetJsonValue(data, section, key).get<std::string>();
}

Bytes HexBytes(const std::string& hex, size_t size, const char* what) {
    if (hex.size() != 2 * size || !velkor::utils::IsPlainHex(hex)) {
        throw std::runtime_error(std::string("invalid ") + what);
    }
    return velkor::utils::FromHex(hex);
}

// Whether the input is Bob's redeem of the lock output, judged as a block's check judges it: the
// lock script, the six items of its redeem branch, a true branch selector (any that a miner may
// mine, not only the 0x01 nodes relay) and the secret that hashes to the agreed hash.
bool IsRedeemInput(const CoinSwap& swap, const velkor::core::bitcoin::chain::Script& lock,
                   const velkor::core::bitcoin::electrum::VinElement& input) {
    const std::string fundTxid = GetJsonValue(swap.GetBlockchainState().data, "alice", "fund-txid").get<std::string>();
    const auto witness = xmrbtc::ScriptSpendWitness(input, fundTxid, lock, 6);
    if (!witness || !velkor::core::bitcoin::chain::StackItemIsTrue((*witness)[4])) {
        return false;
    }
    const Bytes& secret = (*witness)[3];
    const Bytes hash = HexBytes(Text(swap.GetCommunication().data, "alice", "secret-hash"), 32, "secret hash");
    const auto digest = velkor::core::crypto::Sha256(secret.data(), secret.size());
    return std::equal(digest.begin(), digest.end(), hash.begin(), hash.end());
}

// Takes Bob's redeem in `tx`: Alice's signature in it completes her adaptor signature, which shows
// Bob's share; kept with the full spend key only when that key is the shared address's. False
// when no input of `tx` is such a redeem.
bool TakeRedeem(IState& state, BitcoinAccount& account, const TransactionVerbose& tx) {
    CoinSwap& swap = SwapOf(state);
    const nlohmann::json& talk = swap.GetCommunication().data;
    const nlohmann::json adaptor = swap.GetTransactionData("btc-redeem-tx-adaptor-signature-alice").value_or(nlohmann::json());
    const velkor::core::bitcoin::chain::Script lock = WorkerCreatorXmrBtc().BuildLockScriptBtc(state);
    for (const auto& input : tx.vin) {
        bool redeem = false;
        try {
            redeem = IsRedeemInput(swap, lock, input);
        } catch (const std::exception&) {
            redeem = false;
        }
        if (!redeem) {
            continue;
        }
        auto share = xmrbtc::RecoverShare(account, (*input.txinwitness)[1], adaptor.is_string() ? adaptor.get<std::string>() : "",
                                          Text(talk, "bob", "btc-pub-key"));
        const bool taken = share && xmrbtc::TakeSpendKey(state, *share);
        if (share) {
            std::fill(share->begin(), share->end(), uint8_t(0));
        }
        if (taken) {
            SetJsonString(swap.GetBlockchainState().data, "bob", "redeem-txid", tx.txid);
            HelperOf(state).UpdateDatabase(swap);
            return true;
        }
    }
    return false;
}

// Alice turns to her cancel once her first lock passed, or her lock is gone for good and no redeem
// of it can come, unless Bob's redeem is known: then the lock output is his and only the Monero is
// left to take.
bool CheckRedeemLocktime(IState& state, bool& moved) {
    const nlohmann::json known = GetJsonValue(SwapOf(state).GetBlockchainState().data, "bob", "redeem-txid");
    if ((known.is_string() && !known.get_ref<const std::string&>().empty()) ||
        !xmrbtc::FirstLockPassedOrLockGone(state)) {
        return false;
    }
    moved = xmrbtc::TurnToCancel(state, states::xmrbtc::kBtcCancelSend);
    return true;
}

// Alice's watch of her lock output for Bob's redeem.
xmrbtc::SpendWatch Watch() {
    xmrbtc::SpendWatch watch;
    watch.what = "redeem";
    watch.notice = "btc-redeem-send";
    watch.noticeKey = "redeem-txid";
    watch.scanState = states::xmrbtc::kBtcRedeemScan;
    watch.waitState = states::xmrbtc::kBtcRedeemWait;
    watch.foundState = states::xmrbtc::kBtcRedeemSend;
    watch.error = states::xmrbtc::kBtcRedeemError;
    watch.confirmations = [](IState& state) { return xmrbtc::RedeemConfirmations(state, false); };
    // Bob's redeem is found by following the lock output, not by where he said it pays.
    watch.find = [](IState& state, BitcoinAccount& account) {
        return xmrbtc::FindSpendOf(state, account, WorkerCreatorXmrBtc().BuildLockScriptBtc(state),
                                   GetJsonValue(SwapOf(state).GetBlockchainState().data, "alice", "fund-txid").get<std::string>(),
                                   [](const TransactionVerbose&) { return true; });
    };
    watch.take = TakeRedeem;
    watch.giveUp = CheckRedeemLocktime;
    return watch;
}

// Bob's redeem with both signatures: his own from the build, Alice's from her adaptor signature
// completed with his share, and the secret that opens the redeem branch.
std::shared_ptr<BtcBuildResult> SignedRedeem(IState& state, BitcoinAccount& account) {
    const WorkerCreatorXmrBtc creator;
    const CoinSwap& swap = SwapOf(state);
    const auto params = creator.BuildTransactionParams(state, "redeem-tx");
    if (!params || !params->script) {
        throw std::runtime_error("invalid redeem parameters");
    }
    auto built = creator.BuildTransaction(params, state);
    if (built->HasError()) {
        throw std::runtime_error(built->GetError());
    }
    const nlohmann::json& talk = swap.GetCommunication().data;
    const Bytes secret = HexBytes(velkor::utils::ToLower(Text(talk, "alice", "secret-plain")), 32, "secret");
    const nlohmann::json adaptor = swap.GetTransactionData("btc-redeem-tx-adaptor-signature-alice").value_or(nlohmann::json());
    const Bytes aliceSignature = xmrbtc::CompleteAdaptorSignature(account, adaptor.is_string() ? adaptor.get<std::string>() : "",
                                                                  Text(talk, "bob", "btc-prv-key"));
    Transaction redeem = *built->GetTransaction();
    redeem.inputs.at(0).witness = {{}, aliceSignature, built->GetSignatures().value().at(0), secret, {0x01},
                                   params->script->GetBytes()};
    built->SetSignedTransaction(redeem);
    return built;
}

// Past the redeem margin Bob sends no redeem, since one mined late would race Alice's cancel with
// his share shown. A recorded redeem that is out (it is the spend of the lock output on the
// server) is waited for; one that is not is forgotten, so that no later step sends it, and he
// turns to the cancel. `account` may be null when nothing is recorded.
bool StopRedeeming(IState& state, BitcoinAccount* account) {
    CoinSwap& swap = SwapOf(state);
    const std::optional<std::string> recorded =
        LegTransaction::Read(swap.GetBlockchainState().data, "bob", LegTransaction::kRedeem).txid;
    if (recorded) {
        if (account == nullptr) {
            return state.SetNextState(states::xmrbtc::kXmrRedeemError);
        }
        std::optional<TransactionVerbose> spend;
        try {
            spend = xmrbtc::LockSpend(state, *account);
        } catch (const std::exception& error) {
            VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like lock spend lookup: " << error.what();
            return false;
        }
        if (spend && velkor::utils::ToLower(spend->txid) == velkor::utils::ToLower(*recorded)) {
            btcbtc::AdoptSpend(state, "bob", LegTransaction::kRedeem, *spend);
            return state.SetNextState(states::xmrbtc::kXmrRedeemWaitConfirm);
        }
        btcbtc::DropRecorded(state, "bob", LegTransaction::kRedeem);
    }
    xmrbtc::LogStep(state, SwapLog::kFailure,
                    xmrbtc::SideCoin(state, false, false) +
                        " redeem transaction not sent: too little of the first lock is left for it to be mined "
                        "ahead of the cancel");
    return xmrbtc::TurnToCancel(state, states::xmrbtc::kXmrCancelSend);
}

}  // namespace
}  // namespace xmrbtcredeem

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemScan() const {
    return xmrbtc::ScanningHandler(xmrbtcredeem::Watch());
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemWait() const {
    return xmrbtc::WaitingHandler(xmrbtcredeem::Watch());
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRedeemSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrRedeemError, [&] {
            CoinSwap& swap = SwapOf(state);
            const bool recorded =
                LegTransaction::Read(swap.GetBlockchainState().data, "bob", LegTransaction::kRedeem).txid.has_value();
            // Looked at on every step, a redeem recorded or not: one refused until the margin
            // must not hold Bob here past the first lock, where only the cancel is his way back.
            const bool late = WorkerCreatorXmrBtc().IsRedeemMarginReached(state);
            if (late && !recorded) {
                return xmrbtcredeem::StopRedeeming(state, nullptr);
            }
            if (!HelperOf(state).CheckInterval("bob", "redeem-send", xmrbtcredeem::kSendPaceMs, swap)) {
                return false;
            }
            BitcoinAccount* account = xmrbtc::BtcAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::xmrbtc::kXmrRedeemError);
            }
            if (late) {
                return xmrbtcredeem::StopRedeeming(state, account);
            }
            btcbtc::SendOutcome outcome;
            try {
                outcome = recorded ? btcbtc::ResendRecorded(state, *account, "bob", LegTransaction::kRedeem)
                                   : btcbtc::SendRecorded(state, *account, "bob", LegTransaction::kRedeem,
                                                          xmrbtcredeem::SignedRedeem(state, *account));
            } catch (const std::exception& error) {
                VLOG_ERROR(velkor::log::Main) << "monero/btc-like redeem: " << error.what();
                return false;
            }
            if (!outcome.sent) {
                // A redeem recorded before the cancel took the lock output (its broadcast failed,
                // and Alice cancelled once her first lock passed) can never go out: Bob takes the
                // cancel's road, on which her refund shows him her share.
                if (xmrbtc::CancelOnChain(state, *account)) {
                    btcbtc::DropRecorded(state, "bob", LegTransaction::kRedeem);
                    return xmrbtc::TurnToCancel(state, states::xmrbtc::kXmrCancelSend);
                }
                HelperOf(state).UpdateDatabase(swap);
                return false;
            }
            xmrbtc::LogStepTxid(state, xmrbtc::SideCoin(state, false, false) + " redeem transaction broadcast, txid: ",
                                outcome.txid);
            return state.SetNextState(states::xmrbtc::kXmrRedeemWaitConfirm);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRedeemWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrRedeemError, [&] {
            if (BitcoinAccount* account = xmrbtc::BtcAccount(state)) {
                xmrbtc::LiftSpendIfLate(state, *account, LegTransaction::kRedeem);
            }
            // A redeem not mined when the first lock passed may never be (its fee too low, the
            // nodes dropped it), and waiting for it would keep Bob from his way back: he turns to
            // the cancel, which races it. A mined one holds the lock output and is waited for.
            if (WorkerCreatorXmrBtc().IsLocktime1Expired(state)) {
                CoinSwap& swap = SwapOf(state);
                if (!HelperOf(state).CheckInterval("bob", "redeem-deadline", xmrbtcredeem::kDeadlinePaceMs, swap)) {
                    return false;
                }
                BitcoinAccount* account = xmrbtc::BtcAccount(state);
                if (account == nullptr) {
                    return state.SetNextState(states::xmrbtc::kXmrRedeemError);
                }
                const std::optional<bool> mined = xmrbtc::IsRedeemMined(state, *account);
                if (!mined) {
                    return false;
                }
                if (!*mined) {
                    xmrbtc::LogStep(state, SwapLog::kFailure,
                                    xmrbtc::SideCoin(state, false, false) +
                                        " redeem transaction not mined before the first lock passed: canceling");
                    return xmrbtc::TurnToCancel(state, states::xmrbtc::kXmrCancelSend);
                }
            }
            // Once the cancel took the lock output the redeem can never confirm; the error mode
            // then cancels and refunds. Nor can it once a reorganisation took the lock away with
            // its inputs: the error mode then ends the swap, as nothing can move on that lock.
            return xmrbtc::WaitBtcConfirmed(state, LegTransaction::kRedeem, xmrbtc::RedeemConfirmations(state, false),
                                            "btc-redeem-send", "redeem-txid", states::xmrbtc::kXmrRedeemError,
                                            states::xmrbtc::kXmrRedeemSuccess,
                                            [](IState& s, BitcoinAccount& account) {
                                                return xmrbtc::CancelOnChain(s, account) || xmrbtc::LockGone(s, account);
                                            });
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
