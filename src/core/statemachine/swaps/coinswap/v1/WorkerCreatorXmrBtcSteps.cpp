/*
 * Holds the shared steps from which the handlers of a Monero/BTC-like swap are put together. Small
 * helpers build handlers, find accounts and amounts, and write the log. Others complete adaptor
 * signatures, recover the peer's Monero share from a published signature, and follow the lock,
 * cancel, redeem and refund transactions on the chain. To get at the shared Monero, a side finds
 * the peer's spend by scan or by notice, checks its depth, lets `watch.take` draw the share from
 * it, and saves before moving on. All steps share the swap's chain record and communication data,
 * kept in sections named "alice" and "bob".
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"

#include "app/utils/TextUtils.h"
#include "app/utils/Log.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/bitcoin/electrum/ScriptHash.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/private/crypto/ec/AdaptorSignature.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/private/crypto/ec/Secp256k1.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/RelativeLockStart.h"
#include "core/accounts/MoneroAccount.h"
#include "core/coins/Coin.h"
#include "core/monero/MoneroSwapSteps.h"
#include "core/monero/MoneroWallet.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/trades/ITrade.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"
#include "core/statemachine/swaps/coinswap/v1/XmrBtcFeeBounds.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapLog.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace velkor::core::statemachine::swaps::coinswap::v1::xmrbtc {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::RoleToString;
using velkor::core::swaps::coinswap::SwapLog;

// The handler keeps both texts as bare pointers and reads them when it runs, so they must outlive
// it, as string literals do. With a status the move goes through the creator's SetNextState, which
// takes the text along; without one the state is moved directly.
IState::Handler MoveOn(const char* next, std::optional<const char*> status) {
    if (status) {
        const char* text = *status;
        return [next, text](IState& state) { return WorkerCreatorXmrBtc().SetNextState(state, next, std::string(text)); };
    }
    return [next](IState& state) { return state.SetNextState(next); };
}

// Logs and saves before the move, so the reason is already in the swap's record when the error
// state is entered. `track` is kept as a pointer and must outlive the handler.
IState::Handler EndTrackInError(const char* track) {
    return [track](IState& state) {
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kFailure, std::string("Error while ") + track);
        SaveAndSignal(state, swap);
        return state.SetNextState(states::kSetErrorState);
    };
}

// The message tells the user that nothing was locked, so this handler fits only steps that come
// before this side's coins are locked. The state's name is read when the handler runs, which lets
// one handler serve several states.
IState::Handler NotInThisVersion(const char* error) {
    return [error](IState& state) {
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kFailure,
                      "This version cannot run the step \"" + state.GetName() + "\" of a Monero swap; nothing was locked");
        SaveAndSignal(state, swap);
        return state.SetNextState(error);
    };
}

// The action's name is this side's trade side name in lower case with the suffix put straight
// after it, so a suffix has to bring its own separator.
void SignalSideAction(IState& state, const std::string& suffix) {
    const std::string side = velkor::utils::ToLower(WorkerCreatorXmrBtc().GetTradeSideName(state, false));
    HelperOf(state).EmitSendSwapAction(SwapOf(state), side + suffix);
}

// True once this side's own section names at least one transaction. A missing section, or one that
// is not an object, counts as no record, and the peer's section is not looked at.
bool HasChainRecord(const IState& state) {
    const CoinSwap& swap = SwapOf(state);
    const nlohmann::json& chain = swap.GetBlockchainState().data;
    const std::string section = velkor::utils::ToLower(RoleToString(swap.GetRole()));
    if (!chain.is_object() || !chain.contains(section) || !chain[section].is_object()) {
        return false;
    }
    for (const auto& [key, value] : chain[section].items()) {
        // Matches the ending of the key: "fund-txid" counts, "fund-tx-confirmations" does not. The
        // length is tested first because size() - 5 would wrap round for a shorter key and
        // compare() would then throw. An empty or non-string value is passed over.
        const bool txid = key.size() >= 5 && key.compare(key.size() - 5, 5, "-txid") == 0;
        if (txid && value.is_string() && !value.get<std::string>().empty()) {
            return true;
        }
    }
    return false;
}

// Null when the swap has no BTC-like coin or the wallet has no account for it. The pointer is
// borrowed from the wallet, so callers test it and do not delete it.
velkor::core::accounts::BitcoinAccount* BtcAccount(IState& state) {
    velkor::core::accounts::BitcoinAccount* account = nullptr;
    const auto coin = WorkerCreatorXmrBtc().GetBtcCoin(state);
    return coin && FindBitcoinAccount(ContextOf(state).wallet, coin->coin_uid, account) ? account : nullptr;
}

// The Monero counterpart of BtcAccount, with the same null result and the same borrowed pointer.
velkor::core::accounts::MoneroAccount* XmrAccount(IState& state) {
    velkor::core::accounts::MoneroAccount* account = nullptr;
    const auto coin = WorkerCreatorXmrBtc().GetXmrCoin(state);
    return coin && FindMoneroAccount(ContextOf(state).wallet, coin->coin_uid, account) ? account : nullptr;
}

namespace {
// Lies in the side's own section of the chain record. It does not end in "-txid", so
// HasChainRecord does not take a kept height for a transaction.
constexpr char kSetupXmrHeight[] = "xmr-setup-node-block-height";
}  // namespace

// Keeps the Monero node's height at the time of the first call that gets one, for
// SharedRestoreHeight to use later.
void KeepSetupXmrHeight(IState& state) {
    CoinSwap& swap = SwapOf(state);
    const std::string own = velkor::utils::ToLower(RoleToString(swap.GetRole()));
    // A height already kept is left alone. A later one could lie above the block that holds the
    // shared output, and a wallet restored from there would not see it.
    if (GetJsonValue(swap.GetBlockchainState().data, own, kSetupXmrHeight).is_number()) {
        return;
    }
    velkor::core::accounts::MoneroAccount* account = XmrAccount(state);
    if (account == nullptr) {
        return;
    }
    uint64_t height = 0;
    try {
        height = account->GetNodeBlockHeight().get();
    } catch (const std::exception& error) {
        // An unreachable node does not stop the swap: nothing is recorded, so the next call asks
        // again.
        VLOG_WARN(velkor::log::Main) << "monero swap setup height: " << error.what();
        return;
    }
    SetJsonValue(swap.GetBlockchainState().data, own, kSetupXmrHeight, height);
    HelperOf(state).UpdateDatabase(swap);
}

// Brings together three sources for the restore height and leaves the choice to RestoreHeightFor:
// the height Bob told, the one this side kept at setup, and the account's own. Either of the first
// two may be absent.
uint64_t SharedRestoreHeight(IState& state, const velkor::core::accounts::MoneroAccount& account,
                             const nlohmann::json& bob_height) {
    const CoinSwap& swap = SwapOf(state);
    const std::string own = velkor::utils::ToLower(RoleToString(swap.GetRole()));
    return velkor::core::monero::MoneroWallet::RestoreHeightFor(
        bob_height, GetJsonValue(swap.GetBlockchainState().data, own, kSetupXmrHeight), account.GetSwapRestoreHeight());
}

// Empty when the coin is not resolved, so log texts can be built without a check of their own.
std::string CoinCode(IState& state, bool monero) {
    const WorkerCreatorXmrBtc creator;
    const auto coin = monero ? creator.GetXmrCoin(state) : creator.GetBtcCoin(state);
    return coin ? coin->code : std::string();
}

std::string SideCoin(IState& state, bool counterparty, bool monero) {
    return WorkerCreatorXmrBtc().GetTradeSideName(state, counterparty) + " " + CoinCode(state, monero);
}

// Saves as well as logs, so changes made to the swap before this call are kept along with the
// line.
void LogStep(IState& state, int32_t kind, const std::string& text) {
    AppendSwapLog(SwapOf(state), kind, text);
    SaveAndSignal(state, SwapOf(state));
}

void LogStepTxid(IState& state, const std::string& text, const std::string& txid) {
    btcbtc::LogWithTxid(SwapOf(state), SwapLog::kStepReached, text + txid, txid);
    SaveAndSignal(state, SwapOf(state));
}

// Puts the swap on the refund road at its cancel point, saves, and only then moves, so the saved
// road map already agrees with the state entered. The refund road is used for either side;
// UpdateSwapProgress leaves the secret exchange off it when the history shows that neither side
// got through that step.
bool TurnToCancel(IState& state, const char* cancelState) {
    const WorkerCreatorXmrBtc creator;
    creator.UpdateSwapProgress(state, roads::kRefund, roadpoints::kCancel);
    SaveAndSignal(state, SwapOf(state));
    return creator.SetNextState(state, cancelState, std::string("Canceling"));
}

// The Monero amount in its smallest units. It is read from the alpha asset because SetSwapRoles
// accepts the swap only with Monero as the alpha coin. Throws when the coin or the trade is
// missing.
uint64_t XmrAmount(IState& state) {
    const CoinSwap& swap = SwapOf(state);
    const auto coin = WorkerCreatorXmrBtc().GetXmrCoin(state);
    if (!coin || !swap.GetTrade()) {
        throw std::runtime_error("invalid monero coin");
    }
    const auto amount = coin->coin_value.ToSmallestUnits(swap.GetTrade()->GetAlphaAsset().total_amount);
    // Checked before the cast: an amount beyond 64 bits would lose its high bits and turn into a
    // smaller, valid-looking one. Zero is refused as well.
    if (amount == 0 || amount > UINT64_MAX) {
        throw std::runtime_error("invalid monero amount");
    }
    return static_cast<uint64_t>(amount);
}

// Derives the address from the shared public spend and view keys kept in this side's own section,
// for the network of this side's account. A key not yet agreed makes get<std::string>() throw, so
// call this only after the key exchange or be ready for an exception.
std::string SharedMoneroAddress(IState& state) {
    const CoinSwap& swap = SwapOf(state);
    const std::string own = velkor::utils::ToLower(RoleToString(swap.GetRole()));
    const nlohmann::json& talk = swap.GetCommunication().data;
    velkor::core::accounts::MoneroAccount* account = XmrAccount(state);
    if (account == nullptr) {
        throw std::runtime_error("invalid monero account");
    }
    const std::string address = velkor::core::monero::MoneroSwapSteps::SharedAddress(
        GetJsonValue(talk, own, "comm-xmr-pub-spend-key").get<std::string>(),
        GetJsonValue(talk, own, "comm-xmr-pub-view-key").get<std::string>(), account->IsTestnet());
    if (address.empty()) {
        throw std::runtime_error("invalid shared monero keys");
    }
    return address;
}

// Confirmation depths come from the settings the BTC/BTC swap uses, looked up for the coin chosen
// by `monero`. The redeem and refund variants below differ only in the depth they pick.
int64_t FundConfirmations(IState& state, bool monero) {
    const WorkerCreatorXmrBtc creator;
    return WorkerCreatorBtcBtc().GetCoinConfirmations(state, monero ? creator.GetXmrCoin(state) : creator.GetBtcCoin(state)).fund;
}

int64_t RedeemConfirmations(IState& state, bool monero) {
    const WorkerCreatorXmrBtc creator;
    return WorkerCreatorBtcBtc()
        .GetCoinConfirmations(state, monero ? creator.GetXmrCoin(state) : creator.GetBtcCoin(state))
        .redeem;
}

int64_t RefundConfirmations(IState& state, bool monero) {
    const WorkerCreatorXmrBtc creator;
    return WorkerCreatorBtcBtc()
        .GetCoinConfirmations(state, monero ? creator.GetXmrCoin(state) : creator.GetBtcCoin(state))
        .refund;
}

// Decrypts the peer's adaptor signature with this side's key into an ordinary ECDSA signature and
// encodes it for a witness. Publishing the result lets the holder of the adaptor signature work
// out the key, which is what RecoverShare does on the other side. Malformed input throws.
std::vector<uint8_t> CompleteAdaptorSignature(velkor::core::accounts::BitcoinAccount& account, const std::string& adaptor,
                                              const std::string& key) {
    namespace secp = velkor::core::crypto::ec::secp256k1;
    secp::AdaptorSignature adaptorSignature{};
    // The length has to be exact, because the bytes are copied below into a fixed array and a
    // longer input would be written past its end. Two hex digits stand for one byte.
    if (adaptor.size() != 2 * adaptorSignature.size() || !velkor::utils::IsPlainHex(adaptor)) {
        throw std::runtime_error("invalid adaptor signature");
    }
    // 64 hex digits are the 32 bytes of one secp256k1 scalar.
    if (key.size() != 64 || !velkor::utils::IsPlainHex(key)) {
        throw std::runtime_error("invalid key");
    }
    const auto adaptorBytes = velkor::utils::FromHex(adaptor);
    std::copy(adaptorBytes.begin(), adaptorBytes.end(), adaptorSignature.begin());
    auto keyBytes = velkor::utils::FromHex(key);
    secp::Scalar secret{};
    std::copy(keyBytes.begin(), keyBytes.end(), secret.begin());
    // The decoded key is wiped as soon as it is copied, and `secret` on both ways out of the
    // decryption below, which is why the exception is caught and thrown on.
    std::fill(keyBytes.begin(), keyBytes.end(), uint8_t(0));
    secp256k1_ecdsa_signature completed{};
    try {
        completed = secp::AdaptorDecrypt(adaptorSignature, secret);
    } catch (...) {
        std::fill(secret.begin(), secret.end(), uint8_t(0));
        throw;
    }
    std::fill(secret.begin(), secret.end(), uint8_t(0));
    std::array<uint8_t, 64> compact{};
    secp256k1_ecdsa_signature_serialize_compact(secp256k1_context_static, compact.data(), &completed);
    const auto endorsement = account.EncodeEndorsement(compact, 0x01);
    if (!endorsement) {
        throw std::runtime_error("invalid signature");
    }
    return *endorsement;
}

// The reverse of CompleteAdaptorSignature: the published signature and the adaptor signature it
// was made from together give the key that completed it. The input comes from a transaction, so
// anything malformed gives an empty result and does not throw from these checks.
std::optional<MoneroShare> RecoverShare(velkor::core::accounts::BitcoinAccount& account, const std::string& endorsement,
                                        const std::string& adaptor, const std::string& encryptionKey) {
    namespace secp = velkor::core::crypto::ec::secp256k1;
    secp::AdaptorSignature adaptorSignature{};
    // 66 hex digits are the 33 bytes of a compressed public key. The endorsement has no fixed
    // length, so it need only be whole bytes of hex; ParseEndorsement judges the rest.
    if (endorsement.size() % 2 != 0 || !velkor::utils::IsPlainHex(endorsement) ||
        adaptor.size() != 2 * adaptorSignature.size() || !velkor::utils::IsPlainHex(adaptor) ||
        encryptionKey.size() != 66 || !velkor::utils::IsPlainHex(encryptionKey)) {
        return std::nullopt;
    }
    const auto parsed = account.ParseEndorsement(velkor::utils::FromHex(endorsement));
    secp256k1_ecdsa_signature signature{};
    // The library returns 0 when either half of the compact signature is out of range, and such a
    // signature is refused before the recovery.
    if (!parsed || !secp256k1_ecdsa_signature_parse_compact(secp256k1_context_static, &signature, parsed->second.data())) {
        return std::nullopt;
    }
    const auto adaptorBytes = velkor::utils::FromHex(adaptor);
    std::copy(adaptorBytes.begin(), adaptorBytes.end(), adaptorSignature.begin());
    std::optional<secp::Scalar> recovered;
    try {
        recovered = secp::AdaptorRecover(secp::PointFromHex(encryptionKey, false), adaptorSignature, signature);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!recovered) {
        return std::nullopt;
    }
    // The recovery hands the key over least significant byte first, as the Monero shares are kept.
    MoneroShare share{};
    std::copy(recovered->begin(), recovered->end(), share.begin());
    // Wipes the recovered copy; the returned share is the caller's to look after.
    std::fill(recovered->begin(), recovered->end(), uint8_t(0));
    return share;
}

// Adds the peer's share to this side's private spend key and keeps the sum only if it is the
// private key of the agreed shared spend key. With toy numbers, shares 3 and 5 give 8, and 8 times
// the base point must equal the agreed point. On false nothing in the swap has changed.
bool TakeSpendKey(IState& state, const MoneroShare& peerShare) {
    namespace ed25519 = velkor::core::crypto::ed25519;
    CoinSwap& swap = SwapOf(state);
    const std::string own = velkor::utils::ToLower(RoleToString(swap.GetRole()));
    const std::string peer = own == "alice" ? "bob" : "alice";
    nlohmann::json& talk = swap.GetCommunication().data;
    ed25519::Key whole{};
    try {
        whole = ed25519::AddScalars(ed25519::KeyFromHex(GetJsonValue(talk, own, "xmr-prv-spend-key").get<std::string>(), false),
                                    peerShare);
        const ed25519::Key agreed =
            ed25519::KeyFromHex(GetJsonValue(talk, own, "comm-xmr-pub-spend-key").get<std::string>(), false);
        // This is what proves the share: a signature that gives some other scalar fails here,
        // before anything is written.
        if (ed25519::KeysDiffer(ed25519::ScalarToPoint(whole), agreed)) {
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    // The peer's share goes under the peer's section and the whole key under this side's. Both are
    // changed in memory only, so the caller has to save the swap.
    SetJsonString(talk, peer, "xmr-prv-spend-key", ed25519::KeyToHex(peerShare, false));
    SetJsonString(talk, own, "comm-xmr-prv-spend-key", ed25519::KeyToHex(whole, false));
    std::fill(whole.begin(), whole.end(), uint8_t(0));
    return true;
}

// Looks for the transaction that spends output 0 of `txid`, the output that holds the coins in
// this swap. `script` is the bare script, not its output form, and `accept` decides whether a
// spend found is the wanted one.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> FindSpendOf(
    IState& state, velkor::core::accounts::BitcoinAccount& account, const velkor::core::bitcoin::chain::Script& script,
    const std::string& txid, const std::function<bool(const velkor::core::bitcoin::electrum::TransactionVerbose&)>& accept) {
    const auto start = SwapOf(state).GetCommonData("start-timestamp-ms");
    // The swap's start time is handed on as the earliest time of interest, since no spend of its
    // outputs can be older. When it is missing or not an integer the search runs without that
    // limit.
    std::optional<int64_t> since;
    if (start && start->is_number_integer()) {
        since = start->get<int64_t>();
    }
    return btcbtc::FindOutputSpend(state, account, script, txid, 0, accept, since);
}

// Decodes the witness of an input that spends output 0 of `txid` through `script`. The number of
// items tells the branches of a script apart, so it must match exactly. The signatures among the
// items are not verified here.
std::optional<std::vector<std::vector<uint8_t>>> ScriptSpendWitness(
    const velkor::core::bitcoin::electrum::VinElement& input, const std::string& txid,
    const velkor::core::bitcoin::chain::Script& script, size_t items) {
    if (!input.txinwitness || input.txinwitness->size() != items || input.vout != 0 ||
        velkor::utils::ToLower(input.txid) != velkor::utils::ToLower(txid)) {
        return std::nullopt;
    }
    std::vector<std::vector<uint8_t>> witness;
    witness.reserve(items);
    for (const std::string& item : *input.txinwitness) {
        if (item.size() % 2 != 0 || !velkor::utils::IsPlainHex(item)) {
            return std::nullopt;
        }
        witness.push_back(velkor::utils::FromHex(item));
    }
    // In a pay-to-witness-script-hash spend the last witness item is the script itself. The empty
    // test comes first because back() on an empty vector is undefined, which `items` of 0 would
    // reach.
    if (witness.empty() || witness.back() != script.GetBytes()) {
        return std::nullopt;
    }
    return witness;
}

namespace {

// Gives this side's own way out precedence over the next state. When giveUp returns true it has
// dealt with the swap, and `moved` is then the handler's result; `next` is used only when it
// returns false.
bool GiveUpOrMove(IState& state, const SpendWatch& watch, const char* next) {
    bool moved = false;
    if (watch.giveUp(state, moved)) {
        return moved;
    }
    return state.SetNextState(next);
}

// Logs the peer's spend found and the share taken from it, saves, and moves on.
bool SpendFound(IState& state, const SpendWatch& watch, const std::string& txid) {
    CoinSwap& swap = SwapOf(state);
    btcbtc::LogWithTxid(swap, SwapLog::kStepReached,
                        SideCoin(state, true, false) + " " + watch.what + " transaction broadcast, txid: " + txid, txid);
    AppendSwapLog(swap, SwapLog::kStepReached, WorkerCreatorXmrBtc().GetTradeSideName(state, false) +
                                                   (std::string(watch.what) == "redeem" ? " extracted secrets successfully"
                                                                                        : " extracted keys successfully"));
    // This save also keeps what `watch.take` changed in the swap without saving, such as keys set
    // by TakeSpendKey, before the state changes.
    SaveAndSignal(state, swap);
    return state.SetNextState(watch.foundState);
}

}  // namespace

// Computed from the stored transaction, without asking a server. A segwit transaction id does not
// cover the witness, so it is the same before and after the signatures are added. Throws when no
// readable cancel is stored.
std::string CancelTxid(IState& state) {
    const nlohmann::json hex = SwapOf(state).GetTransactionData("btc-cancel-tx").value_or(nlohmann::json());
    const auto cancel = hex.is_string() ? velkor::core::bitcoin::chain::Transaction::FromHex(hex.get<std::string>())
                                        : std::nullopt;
    if (!cancel) {
        throw std::runtime_error("invalid btc-cancel-tx");
    }
    return velkor::core::bitcoin::chain::HashToHex(cancel->Txid());
}

// Like CancelTxid, but for the lock and with an empty string where none is readable, so callers
// must test for it. Lower case makes it comparable with other ids brought to lower case.
std::string ExchangedLockTxid(const velkor::core::swaps::coinswap::CoinSwap& swap) {
    const nlohmann::json stored = swap.GetTransactionData("btc-fund-tx").value_or(nlohmann::json());
    const auto tx = stored.is_string() ? velkor::core::bitcoin::chain::Transaction::FromHex(stored.get<std::string>())
                                       : std::nullopt;
    return tx ? velkor::utils::ToLower(velkor::core::bitcoin::chain::HashToHex(tx->Txid())) : std::string();
}

// Stores the start where the lock checks read it: the first lock's under "alice" whichever side
// runs this, the second's under this side's own section. The names "fund-lock" and "cancel-lock"
// belong to the keys "fund-lock-start" and "cancel-lock-start". False means no new start was read;
// an unreadable cancel throws.
bool RecordLockStart(IState& state, velkor::core::accounts::BitcoinAccount& account, CountedLock lock) {
    if (lock == CountedLock::Fund) {
        const std::string txid = ExchangedLockTxid(SwapOf(state));
        return !txid.empty() &&
               RefreshRelativeLockStart(state, account, txid, "alice", "fund-lock", FundConfirmations(state, false));
    }
    const std::string own = velkor::utils::ToLower(RoleToString(SwapOf(state).GetRole()));
    return RefreshRelativeLockStart(state, account, CancelTxid(state), own, "cancel-lock",
                                    RefundConfirmations(state, false));
}

namespace {

// The output form of the lock script, needed to look the lock up among the outputs paid to it.
// FindSpendOf takes the bare script instead.
velkor::core::bitcoin::chain::Script LockOutputScript(IState& state) {
    return velkor::core::bitcoin::chain::Script::PayToWitnessScriptHash(WorkerCreatorXmrBtc().BuildLockScriptBtc(state));
}

// Whether the lock is gone for good by `absence`; the swap's log says so the first time.
bool ToldIfLockGone(IState& state, btcbtc::Absence absence) {
    if (absence == btcbtc::Absence::NewlyGone) {
        LogStep(state, SwapLog::kFailure,
                SideCoin(state, false, false) +
                    " lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, "
                    "and nothing of this swap can be redeemed, cancelled or refunded from it");
    }
    return absence == btcbtc::Absence::Gone || absence == btcbtc::Absence::NewlyGone;
}

}  // namespace

// False also covers not knowing: a listing that could not be had is no proof that the lock is
// gone, and must not end the swap.
bool LockGone(IState& state, velkor::core::accounts::BitcoinAccount& account) {
    const auto listed = btcbtc::ListedUnderScript(account, LockOutputScript(state), ExchangedLockTxid(SwapOf(state)));
    if (!listed) {
        return false;
    }
    const std::string own = velkor::utils::ToLower(RoleToString(SwapOf(state).GetRole()));
    return ToldIfLockGone(state, btcbtc::FollowAbsence(state, own, "lock", *listed));
}

// Starts from this side's record of the mined lock, in the "alice" section, where LockGone starts
// from the script's listing. An empty answer again counts as not gone.
bool LockTakenBackBelowDepth(IState& state, velkor::core::accounts::BitcoinAccount& account) {
    const auto absence =
        btcbtc::FollowMinedAbsence(state, account, "alice", LegTransaction::kFund, LockOutputScript(state), "lock");
    return absence && ToldIfLockGone(state, *absence);
}

// The time check comes first as it settles the question by itself. Otherwise the chain is looked
// at no more than once in 30 seconds, and calls in between answer from the "lock-gone-ms" kept in
// the record, so a lock found gone stays gone from one look to the next.
bool FirstLockPassedOrLockGone(IState& state) {
    if (WorkerCreatorXmrBtc().IsLocktime1Expired(state)) {
        return true;
    }
    CoinSwap& swap = SwapOf(state);
    const std::string own = velkor::utils::ToLower(RoleToString(swap.GetRole()));
    if (!HelperOf(state).CheckInterval(own, "lock-look", 30'000, swap)) {
        return JsonHasKey(swap.GetBlockchainState().data, own, "lock-gone-ms");
    }
    velkor::core::accounts::BitcoinAccount* account = BtcAccount(state);
    return account != nullptr && LockGone(state, *account);
}

// A cancel still in the mempool, or one the server does not know, is not on the chain: a missing
// count of confirmations is read as 0.
bool CancelOnChain(IState& state, velkor::core::accounts::BitcoinAccount& account) {
    const auto seen = btcbtc::RequestTransaction(account, CancelTxid(state));
    return seen && seen->confirmations.value_or(0) > 0;
}

namespace {

// The spend of output 0 of `lockTxid` under the lock script, the mempool included.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> LockOutputSpend(
    IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& lockTxid) {
    return FindSpendOf(state, account, WorkerCreatorXmrBtc().BuildLockScriptBtc(state), lockTxid,
                       [](const velkor::core::bitcoin::electrum::TransactionVerbose&) { return true; });
}

// Alice's lock as this side's record holds it; empty when it holds none.
std::string RecordedLockTxid(IState& state) {
    const nlohmann::json fund = GetJsonValue(SwapOf(state).GetBlockchainState().data, "alice", "fund-txid");
    return fund.is_string() ? fund.get<std::string>() : std::string();
}

}  // namespace

// Keeps two cases apart: an empty result means the lock was looked up and no spend found, while a
// missing lock record throws. IsRedeemMined needs this, as it takes an empty result as a reason to
// cancel.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> LockSpend(
    IState& state, velkor::core::accounts::BitcoinAccount& account) {
    const std::string fund = RecordedLockTxid(state);
    if (fund.empty()) {
        throw std::runtime_error("no lock of alice recorded");
    }
    return LockOutputSpend(state, account, fund);
}

std::optional<bool> LockOutputSpent(IState& state, velkor::core::accounts::BitcoinAccount& account) {
    const std::string fund = RecordedLockTxid(state);
    return fund.empty() ? std::nullopt : LockOutputSpent(state, account, fund);
}

// Three answers: true for a spend found, also one still in the mempool, false for none, and empty
// when the lookup failed. Callers must not treat empty as unspent. The overload above also gives
// empty when no lock is recorded.
std::optional<bool> LockOutputSpent(IState& state, velkor::core::accounts::BitcoinAccount& account,
                                    const std::string& lockTxid) {
    try {
        return LockOutputSpend(state, account, lockTxid).has_value();
    } catch (const std::exception& error) {
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like lock spend lookup: " << error.what();
        return std::nullopt;
    }
}

// Sets the road to its finish without a swap before saving, so the log line and the road map are
// stored together. Only for swaps in which this side has nothing locked.
bool EndWithNothingLocked(IState& state, const char* end, const std::string& why) {
    CoinSwap& swap = SwapOf(state);
    AppendSwapLog(swap, SwapLog::kFailure, why);
    WorkerCreatorXmrBtc().UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
    SaveAndSignal(state, swap);
    return state.SetNextState(end);
}

// True when the recorded redeem is the lock's spend and is mined; false when it is unconfirmed,
// when there is no spend, or when another transaction took the lock; empty when the lookup failed.
// ProcessErrorState waits for the redeem on true, cancels on false and does nothing on empty.
std::optional<bool> IsRedeemMined(IState& state, velkor::core::accounts::BitcoinAccount& account) {
    const std::string recorded = velkor::utils::ToLower(
        LegTransaction::Read(SwapOf(state).GetBlockchainState().data, "bob", LegTransaction::kRedeem).txid.value_or(""));
    std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> spend;
    try {
        spend = LockSpend(state, account);
    } catch (const std::exception& error) {
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like lock spend lookup: " << error.what();
        return std::nullopt;
    }
    if (spend && velkor::utils::ToLower(spend->txid) == recorded) {
        return spend->confirmations.value_or(0) > 0;
    }
    if (spend) {
        // An output can be spent once, so a recorded redeem that lost the lock to another spend is
        // taken out of the record.
        btcbtc::DropRecorded(state, "bob", LegTransaction::kRedeem);
    }
    return false;
}

// Treats a mined spend of the lock that is not the agreed cancel as Bob's redeem. An unconfirmed
// spend does not count, since the cancel may still replace it, and a failed lookup gives false
// with the record untouched.
bool RedeemWonTheLock(IState& state, velkor::core::accounts::BitcoinAccount& account) {
    std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> spend;
    try {
        spend = LockSpend(state, account);
        if (!spend || spend->confirmations.value_or(0) <= 0 ||
            velkor::utils::ToLower(spend->txid) == velkor::utils::ToLower(CancelTxid(state))) {
            return false;
        }
    } catch (const std::exception& error) {
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like lock spend lookup: " << error.what();
        return false;
    }
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    // Read before AdoptSpend writes the redeem; read after it, the comparison below would meet the
    // new record and the log line would not appear.
    const LegTransaction before = LegTransaction::Read(chain, "bob", LegTransaction::kRedeem);
    btcbtc::AdoptSpend(state, "bob", LegTransaction::kRedeem, *spend);
    // The cancel must leave the record too: for Bob, ProcessErrorState looks at "cancel-txid"
    // before "redeem-txid" and would go on following a cancel that can no longer be mined.
    btcbtc::DropRecorded(state, "bob", "cancel");
    // Said once: a record that already held this redeem as sent learned nothing new.
    if (velkor::utils::ToLower(before.txid.value_or("")) != velkor::utils::ToLower(spend->txid) ||
        !before.send_timestamp_ms) {
        btcbtc::LogWithTxid(SwapOf(state), SwapLog::kStepReached,
                            SideCoin(state, false, false) + " redeem transaction mined ahead of the cancel, txid: " +
                                spend->txid,
                            spend->txid);
    }
    WorkerCreatorXmrBtc().UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
    SaveAndSignal(state, SwapOf(state));
    return true;
}

namespace {
// How often a spend that waits inside its margin is looked at, and how long a child that lifts it
// is given before one paying more replaces it.
constexpr int64_t kLiftLookPaceMs = 30'000;
constexpr int64_t kLiftPaceMs = 600'000;
}  // namespace

// Speeds up a redeem or refund that is still unmined late in its lock by spending its output in a
// child with a higher fee, which a miner can collect only along with the parent. Any kind but the
// redeem is handled as Alice's refund. A failure is logged and swallowed, so the caller's wait
// goes on.
void LiftSpendIfLate(IState& state, velkor::core::accounts::BitcoinAccount& account, const std::string& kind) {
    CoinSwap& swap = SwapOf(state);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    const bool redeem = kind == LegTransaction::kRedeem;
    const std::string own = redeem ? "bob" : "alice";
    const std::string childKind = redeem ? LegTransaction::kRedeemChild : LegTransaction::kRefundChild;
    const LegTransaction spend = LegTransaction::Read(chain, own, kind);
    if (!spend.txid || !spend.send_timestamp_ms) {
        return;
    }
    try {
        const WorkerCreatorXmrBtc creator;
        // Late means the last quarter of the lock. A lock of 40 units lasts 40 * 512 = 20480
        // seconds, a quarter is 5120, so lifting starts 15360 seconds after the lock's start.
        const bool late = redeem ? creator.IsRedeemMarginReached(state) : creator.IsRefundMarginReached(state);
        // The order matters: the pace is asked about only once the spend is late, and the earlier
        // child is looked at only when the pace allows.
        if (!late || !HelperOf(state).CheckInterval(own, kind + "-lift", kLiftLookPaceMs, swap) ||
            !btcbtc::RecordedChildWaits(state, account, own, childKind)) {
            return;
        }
        const auto seen = btcbtc::RequestTransaction(account, *spend.txid);
        // A parent the server does not know has no output a child could spend there, and a mined
        // one needs no lifting.
        if (!seen || seen->confirmations.value_or(0) > 0) {
            return;
        }
        // Read after the look above, which may have taken back an earlier child.
        const std::optional<int64_t> childSent = LegTransaction::Read(chain, own, childKind).send_timestamp_ms;
        // The distance is taken without its sign, so a clock set back by ten minutes or more does
        // not hold up the next child. A child 599999 ms old is still given time; at 600000 ms it
        // may be replaced.
        if (childSent && std::llabs(velkor::core::swaps::coinswap::SwapClock::NowMs() - *childSent) < kLiftPaceMs) {
            return;
        }
        const auto parent = velkor::core::bitcoin::chain::Transaction::FromHex(spend.hex.value_or(std::string()));
        const auto& keys = swap.GetSwapKeys();
        const auto guard = account.FindSwapKeyDataGuard(redeem ? keys.htlc_redeem_path : keys.htlc_refund_path).get();
        const nlohmann::json fee = swap.GetTransactionData(kind + "-tx-fee").value_or(nlohmann::json());
        // The child spends output 0, so the parent must have exactly that one output, and its fee
        // must be known to work out what the pair may pay.
        if (!parent || parent->outputs.size() != 1 || !guard || !guard->GetKeyData() || !fee.is_string()) {
            VLOG_WARN(velkor::log::Main) << "The " << kind << " transaction " << *spend.txid
                                         << " cannot be lifted by a child: its output or key is not known";
            return;
        }
        const velkor::core::hdwallet::KeyData key = *guard->GetKeyData();
        // The child is signed with the swap key, which can only spend an output paid to that key's
        // hash.
        if (parent->outputs[0].script != velkor::core::bitcoin::chain::Script::PayToWitnessPublicKeyHash(key.public_key)) {
            VLOG_WARN(velkor::log::Main) << "The " << kind << " transaction " << *spend.txid
                                         << " cannot be lifted by a child: it does not pay the swap's key";
            return;
        }
        // Output value plus fee is what the spend took in: an output of 990000 with a fee of 10000
        // gives 1000000, and the ceiling is worked out from that. A fee that is not a number
        // throws and ends in the warning below.
        const uint64_t spendFee = std::stoull(fee.get<std::string>());
        // Parent and child together pay no more than the spend alone may.
        const uint64_t spent = parent->outputs[0].value + spendFee;
        btcbtc::SendLiftingChild(state, account, own,
                                 {childKind, kind, *parent, spendFee, 0, key, guard, XmrBtcFeeBounds::Ceiling(spent)});
    } catch (const std::exception& error) {
        VLOG_WARN(velkor::log::Main) << "The " << kind << " transaction was not lifted: " << error.what();
    }
}

// `take` is tried last because it may change the swap: a spend not yet deep enough must leave no
// trace. Not found, too shallow and refused all give the same empty result, and the caller looks
// again later.
std::optional<std::string> FindAndTake(IState& state, const SpendWatch& watch,
                                       velkor::core::accounts::BitcoinAccount& account) {
    const auto found = watch.find(state, account);
    if (!found || found->confirmations.value_or(0) < watch.confirmations(state) || !watch.take(state, account, *found)) {
        return std::nullopt;
    }
    return found->txid;
}

// Looks for the peer's spend at most once a minute; in between it returns false and the state
// stays. The stamp it uses is also read by WaitForSpendNotice, so the two names have to stay the
// same in both places.
bool ScanForSpend(IState& state, const SpendWatch& watch) {
    CoinSwap& swap = SwapOf(state);
    const std::string own = velkor::utils::ToLower(RoleToString(swap.GetRole()));
    if (!HelperOf(state).CheckInterval(own, std::string(watch.what) == "redeem" ? "redeem-scan" : "refund-scan", 60'000, swap)) {
        return false;
    }
    velkor::core::accounts::BitcoinAccount* account = BtcAccount(state);
    if (account == nullptr) {
        return state.SetNextState(watch.error);
    }
    try {
        const auto found = FindAndTake(state, watch, *account);
        if (!found) {
            return GiveUpOrMove(state, watch, watch.waitState);
        }
        AppendSwapLog(swap, SwapLog::kNotice,
                      std::string("The blockchain was automatically scanned for the presence of a ") + watch.what +
                          " transaction.");
        return SpendFound(state, watch, *found);
    } catch (const std::exception& error) {
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like " << watch.what << " scan: " << error.what();
        // A failed lookup, such as a server that does not answer, is handled like a spend not
        // found and does not lead to the error state.
        return GiveUpOrMove(state, watch, watch.waitState);
    }
}

// Waits for the peer's message but does not depend on it: without one, this side's own way out is
// tried first, then a fresh scan when the last is old enough.
bool WaitForSpendNotice(IState& state, const SpendWatch& watch) {
    CoinSwap& swap = SwapOf(state);
    const std::string own = velkor::utils::ToLower(RoleToString(swap.GetRole()));
    nlohmann::json data;
    const Received got = ReceiveAction(state, watch.notice, data);
    if (got == Received::None) {
        bool moved = false;
        if (watch.giveUp(state, moved)) {
            return moved;
        }
        // The scan's own stamp: back to scanning ten minutes after the last scan.
        if (HelperOf(state).CheckInterval(own, std::string(watch.what) == "redeem" ? "redeem-scan" : "refund-scan", 600'000,
                                          swap)) {
            return state.SetNextState(watch.scanState);
        }
        return false;
    }
    // A notice that is no notice changes nothing: this side's own way out still runs on its time.
    if (got == Received::Unreadable || !data.is_object() ||
        !JsonEqualsString(data.value("status", nlohmann::json()), "success") ||
        !data.value(watch.noticeKey, nlohmann::json()).is_string()) {
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like " << watch.notice << " refused";
        return false;
    }
    velkor::core::accounts::BitcoinAccount* account = BtcAccount(state);
    if (account == nullptr) {
        return state.SetNextState(watch.error);
    }
    // The notice serves only as a hint of where to look. The transaction is fetched from the
    // server and has to pass the same depth and `take` checks as one found by scanning.
    const auto seen = btcbtc::RequestTransaction(*account, data[watch.noticeKey].get<std::string>());
    if (!seen || seen->confirmations.value_or(0) < watch.confirmations(state) || !watch.take(state, *account, *seen)) {
        // Not there yet, not deep enough, or not the spend: the scan of the output decides.
        return state.SetNextState(watch.scanState);
    }
    return SpendFound(state, watch, seen->txid);
}

// The watch is captured by copy, so the caller's may be gone by the time the handler runs.
IState::Handler ScanningHandler(const SpendWatch& watch) {
    return [watch](IState& state) { return OrGoTo(state, watch.error, [&] { return ScanForSpend(state, watch); }); };
}

IState::Handler WaitingHandler(const SpendWatch& watch) {
    return [watch](IState& state) { return OrGoTo(state, watch.error, [&] { return WaitForSpendNotice(state, watch); }); };
}

// Follows a transaction this side sent until it has `required` confirmations, asking at most every
// 30 seconds. `outrun` tells whether the peer's spend took the input; without one, an unconfirmed
// transaction is simply waited for.
bool WaitBtcConfirmed(IState& state, const char* kind, int64_t required, const std::string& notice,
                      const std::string& noticeKey, const char* error, const char* success, const Outrun& outrun) {
    CoinSwap& swap = SwapOf(state);
    const std::string own = velkor::utils::ToLower(RoleToString(swap.GetRole()));
    if (!HelperOf(state).CheckInterval(own, std::string(kind) + "-wait-confirm", 30'000, swap)) {
        return false;
    }
    velkor::core::accounts::BitcoinAccount* account = BtcAccount(state);
    if (account == nullptr) {
        return state.SetNextState(error);
    }
    const btcbtc::ConfirmationPoll poll = btcbtc::PollRecordedConfirmation(state, *account, own, kind, required, false);
    // Saved whatever the outcome, so that what the poll recorded survives a restart even when the
    // state does not move.
    HelperOf(state).UpdateDatabase(swap);
    if (poll.status != btcbtc::ConfirmationPoll::Status::Confirmed) {
        // Resent and waited for, a transaction whose input the peer's spend took would be waited
        // for without end, while the peer's spend is what settles this side's coins.
        if (poll.known || !outrun || !outrun(state, *account)) {
            return false;
        }
        // Dropped before the error state is entered, because ProcessErrorState chooses its next
        // step by the ids it finds in the record and would otherwise go on waiting for this one.
        btcbtc::DropRecorded(state, own, kind);
        LogStep(state, SwapLog::kFailure,
                SideCoin(state, false, false) + " " + kind + " transaction dropped: its input was spent by another transaction");
        return state.SetNextState(error);
    }
    // An empty notice name means the peer is not told of this confirmation.
    if (!notice.empty()) {
        const std::string txid = LegTransaction::Read(swap.GetBlockchainState().data, own, kind).txid.value_or("");
        btcbtc::SendChainNotice(state, {{"status", "success"}, {noticeKey, txid}}, notice);
    }
    LogStep(state, SwapLog::kStepReached,
            SideCoin(state, false, false) + " " + kind +
                " transaction confirmed, confirmations count: " + std::to_string(poll.confirmations));
    return state.SetNextState(success);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::xmrbtc
