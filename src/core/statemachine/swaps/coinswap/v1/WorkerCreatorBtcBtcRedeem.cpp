/*
 * Runs the redeem half of the BTC-like swap as state handlers, each a lambda that does one step
 * and names the next state. The send, confirm, scan and notice steps pass a fresh RedeemTrack to
 * shared btcbtc functions, with the redeem error state as the way out on failure. Around them,
 * FindContractSpend and FindRedeemSecret look at transactions, TakeRedeemSecret writes what they
 * yield into the swap's JSON, and KnownSecret and IsCounterpartyRedeemShown answer later from that
 * JSON alone. ProcessErrorState uses the same pieces, so they must also work outside the normal
 * order of states.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/electrum/ScriptHash.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/Coin.h"
#include "core/private/crypto/Crypto.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/BtcHtlcRedeem.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

// Redeem: Alice takes Bob's contract with her secret; Bob finds the secret in Alice's redeem on
// his own chain and takes Alice's contract with it.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

// Both parts must match, since one transaction can have several outputs and only one is the
// contract. The txids are hex text, so they are compared without regard to letter case; the output
// index is widened to the signed type of input.vout, so no value wraps in the comparison.
bool SpendsOutpoint(const velkor::core::bitcoin::electrum::VinElement& input, const std::string& txid, uint32_t vout) {
    return input.vout == static_cast<int64_t>(vout) && velkor::utils::ToLower(input.txid) == velkor::utils::ToLower(txid);
}

// This pair's redeem, in the terms of the steps every BTC-like redeemer shares.
btcbtc::HtlcRedeemTrack RedeemTrack() {
    btcbtc::HtlcRedeemTrack track;
    track.send = states::kXxxRedeemSend;
    track.wait_confirm = states::kXxxRedeemWaitConfirm;
    track.success = states::kXxxRedeemSuccess;
    track.error = states::kXxxRedeemError;
    track.scan = states::kXxxRedeemScan;
    track.wait = states::kXxxRedeemWait;
    track.notice = actions::kXxxRedeemSend;
    // Both sides announce a redeem under the same action name, so this equals the notice sent.
    track.their_notice = actions::kXxxRedeemSend;
    track.refund = btcbtc::StartRefund;
    // The callbacks build their own creator and capture nothing, so the track can be copied or
    // kept after the handler returns.
    track.lock_passed = [](IState& s, Role role) { return WorkerCreatorBtcBtc().IsLocktimeExpired(s, role); };
    track.redeem_time_left = [](IState& s) { return WorkerCreatorBtcBtc().IsRedeemTimeLeft(s); };
    return track;
}

}  // namespace

// Returns the raw secret, not its hex text, and expects secretHash as raw bytes too. A spend that
// reveals no matching item, such as a refund, gives nullopt, which is how callers tell a redeem
// from another spend of the contract.
std::optional<WorkerCreatorBtcBtc::Bytes> WorkerCreatorBtcBtc::FindRedeemSecret(
    const velkor::core::bitcoin::electrum::TransactionVerbose& tx, const std::string& fundTxid, uint32_t fundVout,
    const Bytes& secretHash) {
    for (const auto& input : tx.vin) {
        if (!SpendsOutpoint(input, fundTxid, fundVout) || !input.txinwitness) {
            continue;
        }
        // The contract checks only the size and the hash of the secret: where the spender puts
        // it among the other items is not bound by the chain's rules, so every item is tried.
        for (const std::string& item : *input.txinwitness) {
            // A 32-byte secret is 64 hex digits. A compressed public key, at 33 bytes or 66
            // digits, is skipped here without being hashed.
            if (item.size() != 64 || !velkor::utils::IsHex(item)) {
                continue;
            }
            const Bytes candidate = velkor::utils::FromHex(item);
            const auto digest = velkor::core::crypto::Sha256(candidate);
            // The hash decides, not the position or size: another 32-byte item fails here and the
            // search goes on.
            if (Bytes(digest.begin(), digest.end()) == secretHash) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

bool WorkerCreatorBtcBtc::IsRedeemTimeLeft(IState& state) const {
    const auto timings = GetTimings(state);
    // The redeem must be mined before Bob's lock passes, or Bob could take his coins back and,
    // with the secret it reveals, Alice's too. A margin as long as Bob's whole lock would leave
    // no moment to redeem, so it is at most half of it.
    const int64_t margin = std::min<int64_t>(timings.btc_btc_spare_locktime, timings.btc_btc_locktime_2 / 2);
    // Bob's section is read whichever side is running, because his lock is the one that limits
    // Alice's redeem.
    const int64_t bobLock = GetJsonUInt32(SwapOf(state).GetCommunication().data, "bob", "locktime-expiration");
    // The clock gives milliseconds and the lock is in seconds. With a spare time of 3600 and a
    // second lock of 4000, the margin is 2000; for a bobLock of 10000 the answer is true up to
    // 8000 and false from 8001.
    return SwapClock::NowMs() / 1000 + margin <= bobLock;
}

// Alice has held the secret since InitSwap and can spend at once. Bob has only its hash, so he
// must first look for her spend.
WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeem() const {
    return [](IState& state) { return state.SetNextState(btcbtc::RoleOf(state) == Role::Alice ? states::kXxxRedeemSend : states::kXxxRedeemScan); };
}

// ProcessErrorState also runs this state, with the machine locked, until a redeem txid is
// recorded; from then on it runs the confirmation state instead.
WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&] { return btcbtc::SendHtlcRedeem(state, RedeemTrack()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&] { return btcbtc::WaitHtlcRedeemConfirm(state, RedeemTrack()); });
    };
}

// Returns false, with the swap data untouched, when the output index or hash is unusable or tx
// does not reveal the secret. The shownTxid goes only to the log; the recorded id is tx.txid.
bool WorkerCreatorBtcBtc::TakeRedeemSecret(IState& state, const velkor::core::bitcoin::electrum::TransactionVerbose& tx,
                                           const std::string& shownTxid) const {
    CoinSwap& swap = SwapOf(state);
    const std::string own = GetSwapRoleName(state, false);
    const std::string counterparty = GetSwapRoleName(state, true);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    nlohmann::json& communication = swap.GetCommunication().data;
    // The own contract must already be funded: value() throws if no funding txid is recorded.
    const std::string fundTxid = LegTransaction::Read(chain, own, LegTransaction::kFund).txid.value();
    const auto fundVout = GetFundVout(state, false);
    const std::string hashText = GetJsonValue(communication, "alice", "secret-hash").get<std::string>();
    // The hash is compared with a 32-byte SHA-256 digest, so text of any other length than 64
    // digits could not match.
    if (!fundVout || hashText.size() != 64 || !velkor::utils::IsHex(hashText)) {
        return false;
    }
    const auto secret = FindRedeemSecret(tx, fundTxid, *fundVout, velkor::utils::FromHex(hashText));
    if (!secret) {
        return false;
    }
    // The txid and the secret are both set before the single Save, because
    // IsCounterpartyRedeemShown needs the two together.
    LegTransaction::Update(chain, counterparty, LegTransaction::kRedeem,
                           [&](LegTransaction& theirRedeem) { theirRedeem.txid = tx.txid; });
    // For Bob the counterparty is Alice, so the secret lands in the section KnownSecret reads.
    SetJsonString(communication, counterparty, "secret-plain", velkor::utils::ToHex(*secret));
    btcbtc::Save(state);
    btcbtc::LogBroadcast(state, true, GetFromCoin(state), LegTransaction::kRedeem, shownTxid);
    AppendSwapLog(swap, SwapLog::kStepReached, GetTradeSideName(state, false) + " extracted secrets successfully");
    return true;
}

// Reads Alice's section for both roles: InitSwap puts the secret there on her side,
// TakeRedeemSecret on Bob's. Stored text counts as known only if it hashes to the agreed hash, so
// a missing or wrong value gives nullopt.
std::optional<WorkerCreatorBtcBtc::Bytes> WorkerCreatorBtcBtc::KnownSecret(IState& state) const {
    const nlohmann::json& communication = SwapOf(state).GetCommunication().data;
    const std::string secretText = GetJsonString(communication, "alice", "secret-plain");
    const std::string hashText = GetJsonString(communication, "alice", "secret-hash");
    if (secretText.size() != 64 || !velkor::utils::IsHex(secretText) || hashText.size() != 64 ||
        !velkor::utils::IsHex(hashText)) {
        return std::nullopt;
    }
    Bytes secret = velkor::utils::FromHex(secretText);
    const auto digest = velkor::core::crypto::Sha256(secret);
    // Comparing bytes instead of text keeps the letter case of the stored hash from mattering.
    if (Bytes(digest.begin(), digest.end()) != velkor::utils::FromHex(hashText)) {
        return std::nullopt;
    }
    return secret;
}

// Asks the records, not the chain. The secret alone proves nothing, as Alice has it from the
// setup, and a txid alone gives nothing to redeem with, so both are required.
bool WorkerCreatorBtcBtc::IsCounterpartyRedeemShown(IState& state) const {
    return LegTransaction::Read(SwapOf(state).GetBlockchainState().data, GetSwapRoleName(state, true),
                                LegTransaction::kRedeem)
               .txid.has_value() &&
           KnownSecret(state).has_value();
}

// With counterparty false this looks at the own contract on the coin given, with true at the other
// side's contract on the coin received. It throws when the search cannot be made and returns
// nullopt when no spend is found. A refund matches as well as a redeem, so the caller must tell
// them apart.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> WorkerCreatorBtcBtc::FindContractSpend(
    IState& state, bool counterparty) const {
    const CoinPtr coin = counterparty ? GetToCoin(state) : GetFromCoin(state);
    auto* account = btcbtc::AccountOf(state, coin);
    if (account == nullptr) {
        throw std::runtime_error("no account of the contract's coin");
    }
    const std::string funder = GetSwapRoleName(state, counterparty);
    const std::string fundTxid = LegTransaction::Read(SwapOf(state).GetBlockchainState().data, funder, LegTransaction::kFund)
                                     .txid.value_or(std::string());
    const auto fundVout = GetFundVout(state, counterparty);
    if (fundTxid.empty() || !fundVout) {
        throw std::runtime_error("the contract is not funded");
    }
    // The server lists under the contract's own script every transaction that pays it or spends
    // from it, whatever the spender pays to: the spend is found by the coins, not by an address
    // the peer named.
    const auto output = velkor::core::bitcoin::chain::Script::PayToWitnessScriptHash(GetHtlcScript(state, counterparty));
    // Electrum servers index history by a hash of the output script, not by address.
    const std::string scriptHash = velkor::core::bitcoin::electrum::ScriptHashOf(output);
    const uint32_t vout = *fundVout;
    return btcbtc::FindScriptTransaction(
        state, *account, scriptHash,
        [fundTxid, vout](const velkor::core::bitcoin::electrum::TransactionVerbose& tx) {
            // The listed history also holds the funding transaction, which pays the script;
            // requiring an input on the funded output leaves it out.
            return std::any_of(tx.vin.begin(), tx.vin.end(),
                               [&](const auto& input) { return SpendsOutpoint(input, fundTxid, vout); });
        },
        std::nullopt);
}

// Looks at the own contract and accepts only a spend that reveals the secret. Exceptions from
// FindContractSpend pass through to the caller.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> WorkerCreatorBtcBtc::FindCounterpartyRedeem(
    IState& state, int64_t minConfirmations) const {
    const CoinSwap& swap = SwapOf(state);
    const std::string own = GetSwapRoleName(state, false);
    const std::string hashText = GetJsonString(swap.GetCommunication().data, "alice", "secret-hash");
    if (hashText.size() != 64 || !velkor::utils::IsHex(hashText)) {
        return std::nullopt;
    }
    const auto spend = FindContractSpend(state, false);
    // A spend without a confirmation count is taken as having 0: a minimum of 1 rejects it, while
    // the 0 passed by ProcessErrorState lets an unmined spend through.
    if (!spend || spend->confirmations.value_or(0) < minConfirmations) {
        return std::nullopt;
    }
    // FindContractSpend has already thrown if the txid or output index was missing, so the
    // fallbacks below are not expected to be used.
    const std::string fundTxid =
        LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kFund).txid.value_or(std::string());
    if (!FindRedeemSecret(*spend, fundTxid, GetFundVout(state, false).value_or(0), velkor::utils::FromHex(hashText))) {
        return std::nullopt;
    }
    return spend;
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemScan() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&] { return btcbtc::ScanHtlcRedeem(state, RedeemTrack()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&] { return btcbtc::WaitHtlcRedeemNotice(state, RedeemTrack()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemSuccess() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kFinish);
        // The coin received is named because that is the chain redeemed on; the last argument is
        // false here and true in XxxRedeemError.
        btcbtc::LogTrackEnd(state, creator.GetToCoin(state), "redeeming", false);
        return state.SetNextState(states::kXxxEnd);
    };
}

// Clears no swap record itself: ProcessErrorState chooses between redeeming, refunding and
// releasing from those records.
WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemError() const {
    return [](IState& state) {
        btcbtc::LogTrackEnd(state, WorkerCreatorBtcBtc().GetToCoin(state), "redeeming", true);
        return state.SetNextState(states::kSetErrorState);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
