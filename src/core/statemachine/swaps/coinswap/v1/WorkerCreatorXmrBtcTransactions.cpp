/*
 * Prepares, signs and checks the BTC-like transactions of the swap. BuildTransactionParams
 * collects amount, fee, address, script and key for a named transaction from the trade and the
 * swap's stored data; BuildTransaction then hands the fund to the BTC/BTC creator and the other
 * names to BuildSpendTransactionBtc, which signs input 0. Spends form a chain: redeem and cancel
 * need the stored fund transaction, refund and punish the stored cancel transaction. The Check
 * methods work on what the swap has stored: the agreed fees, and the peer's plain or adaptor
 * signatures over a stored spend.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/Error.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/coins/Coin.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/private/crypto/ec/AdaptorSignature.h"
#include "core/private/crypto/ec/Secp256k1.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/statemachine/swaps/coinswap/v1/XmrBtcFeeBounds.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/trades/ITrade.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <tuple>
#include <stdexcept>

// The transactions of the BTC-like side of a Monero/BTC-like swap: Alice's lock, and the redeem,
// cancel, refund and punish spends that both sides build alike from the agreed values.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::BitcoinAccount;
using velkor::core::bitcoin::chain::Bytes;
using velkor::core::bitcoin::chain::Script;
using velkor::core::bitcoin::chain::Transaction;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::transaction::BtcBuildParams;
using velkor::core::transaction::BtcBuildResult;

namespace xmrbtc {
namespace {

constexpr uint8_t kSighashAll = 0x01;
// The placeholder of a signature in a witness before the real one is put in.
const Bytes kSignatureSpace(73, 0);

// Null when the swap has no BTC-like coin or the wallet has no account for it. The pointer is
// borrowed, so callers test it and never delete it.
BitcoinAccount* SwapBitcoinAccount(IState& state) {
    BitcoinAccount* account = nullptr;
    const auto coin = WorkerCreatorXmrBtc().GetBtcCoin(state);
    return coin && FindBitcoinAccount(ContextOf(state).wallet, coin->coin_uid, account) ? account : nullptr;
}

// A decimal amount of the transaction data; absent or not decimal text throws.
boost::multiprecision::uint256_t StoredAmount(const CoinSwap& swap, const char* key) {
    const std::optional<nlohmann::json> value = swap.GetTransactionData(key);
    // The string test has to come first, because `get_ref` throws a JSON type error on other
    // types. The digit test then keeps out signs, spaces, fractions and a hex prefix, which the
    // integer's own parser may read differently or reject with another message.
    if (!value || !value->is_string() || value->get_ref<const std::string&>().empty() ||
        !std::all_of(value->get_ref<const std::string&>().begin(), value->get_ref<const std::string&>().end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        throw std::runtime_error(std::string("invalid ") + key);
    }
    return boost::multiprecision::uint256_t(value->get<std::string>());
}

// The stored transaction of that key (hex); absent or unreadable throws.
Transaction StoredTransaction(const CoinSwap& swap, const char* key) {
    const std::optional<nlohmann::json> value = swap.GetTransactionData(key);
    const auto tx = value && value->is_string() ? Transaction::FromHex(value->get<std::string>()) : std::nullopt;
    if (!tx) {
        throw std::runtime_error(std::string("invalid ") + key);
    }
    return *tx;
}

// The 32-byte private key of that name of a section (stored least significant byte first).
Bytes StoredKey(const nlohmann::json& data, const std::string& section, const char* key) {
    // Demands exactly 64 hex digits, so a shortened or padded key throws here and never reaches
    // the signer.
    const std::string text = GetJsonValue(data, section, key).get<std::string>();
    if (text.size() != 64 || !velkor::utils::IsPlainHex(text)) {
        throw std::runtime_error("invalid private key");
    }
    return velkor::utils::FromHex(text);
}

// Empty when the script yields no witness program. BuildTransactionParams tests for that and
// returns null, so no transaction is built towards an empty address.
std::string ScriptAddress(const BitcoinAccount& account, const Script& script) {
    const auto program = Script::PayToWitnessScriptHash(script).GetWitnessProgram();
    return program ? velkor::core::bitcoin::chain::EncodeSegwitAddress(account.GetNetworkBech32Hrp(), 0, program->program)
                   : std::string();
}

// The bytes of peer-given hex of exactly `size` bytes; nothing otherwise.
std::optional<Bytes> PeerBytes(const std::string& hex, size_t size) {
    // Two hex digits make one byte: a 33-byte compressed public key must come as exactly 66
    // characters. Checking before decoding keeps wrong lengths out of the fixed-size copies made
    // later.
    if (hex.size() != 2 * size || !velkor::utils::IsPlainHex(hex)) {
        return std::nullopt;
    }
    return velkor::utils::FromHex(hex);
}

// For failures worth a log line. The text also reaches the caller, since BuildTransaction turns
// the exception into the error of its result.
[[noreturn]] void FailLogged(const std::string& text) {
    VLOG_ERROR(velkor::log::Main) << "monero/btc-like spend: " << text;
    throw std::runtime_error(text);
}

}  // namespace
}  // namespace xmrbtc

// Has two ways to fail: null when the account, coin, trade or script address is unavailable, and
// an exception when a stored amount, transaction or key is unusable. BuildTransaction reports a
// null as "invalid params", but an exception from here is thrown before BuildTransaction is
// entered, so callers must handle it themselves.
std::shared_ptr<BtcBuildParams> WorkerCreatorXmrBtc::BuildTransactionParams(IState& state, const std::string& name) const {
    BitcoinAccount* account = xmrbtc::SwapBitcoinAccount(state);
    if (account == nullptr) {
        return nullptr;
    }
    const CoinSwap& swap = SwapOf(state);
    const nlohmann::json& data = swap.GetCommunication().data;
    const std::string own = swap.GetRole() == Role::Alice ? "alice" : "bob";
    auto params = std::make_shared<BtcBuildParams>(name);
    // Redeem and cancel both spend the whole lock output, so they share the fund's amount. It is
    // the value of the output being spent, before the fee, and the signature commits to it: a
    // different number would give a signature that nodes reject.
    if (name == "fund-tx" || name == "redeem-tx" || name == "cancel-tx") {
        const auto coin = GetBtcCoin(state);
        const auto& trade = swap.GetTrade();
        if (!coin || !trade) {
            return nullptr;
        }
        params->amount = coin->coin_value.ToSmallestUnits(trade->GetBetaAsset().total_amount);
    }
    const Script lock = BuildLockScriptBtc(state);
    // The fund returns before any stored transaction is read, since none exists yet at that point.
    // CheckSpendFees relies on this to learn the locked amount early.
    if (name == "fund-tx") {
        params->address = xmrbtc::ScriptAddress(*account, lock);
        return params->address->empty() ? nullptr : params;
    }
    // Each spend takes output 0 of the transaction before it; the witness is a placeholder of the
    // final one's size, which the side that publishes fills in.
    const bool spendsLock = name == "redeem-tx" || name == "cancel-tx";
    const Transaction spent = xmrbtc::StoredTransaction(swap, spendsLock ? "btc-fund-tx" : "btc-cancel-tx");
    // A segwit txid leaves out the witness, so the id is the same whether the stored transaction
    // still carries placeholders or the final signatures.
    params->txid = velkor::core::bitcoin::chain::HashToHex(spent.Txid());
    params->vout = 0;
    if (!spendsLock) {
        // Refund and punish spend the cancel output, which is smaller than the lock by the cancel
        // fee, so its amount is read from the stored data.
        params->amount = xmrbtc::StoredAmount(swap, "btc-cancel-tx-amount");
    }
    const Script cancel = BuildCancelScriptBtc(state);
    using velkor::core::transaction::BtcBuildParams;
    BtcBuildParams::KeyEntry key;
    if (name == "redeem-tx") {
        params->fee = xmrbtc::StoredAmount(swap, "redeem-tx-fee");
        params->address = GetJsonValue(data, "bob", "wallet-redeem-identity").get<std::string>();
        params->script = lock;
        // Neither the txid nor the signature hash covers the witness, so the slots can be replaced
        // later without invalidating a signature already exchanged.
        params->data_stack = std::vector<Bytes>{{}, xmrbtc::kSignatureSpace, xmrbtc::kSignatureSpace, Bytes(32, 0),
                                                Bytes{0x01}, lock.GetBytes()};
        key.private_key = xmrbtc::StoredKey(data, own, "btc-prv-redeem-key");
    } else if (name == "cancel-tx") {
        params->fee = xmrbtc::StoredAmount(swap, "cancel-tx-fee");
        // Redeem and refund leave the sequence unset and get the final one; cancel and punish each
        // carry their own agreed lock time here. Both sides must use the same value, because the
        // signatures commit to it.
        params->sequence = JsonToUInt32(GetJsonValue(data, "alice", "locktime-1"));
        // The cancel transaction pays into the cancel script, not to a wallet, and its output is
        // what refund and punish later spend.
        params->address = xmrbtc::ScriptAddress(*account, cancel);
        if (params->address->empty()) {
            return nullptr;
        }
        params->script = lock;
        params->data_stack =
            std::vector<Bytes>{{}, xmrbtc::kSignatureSpace, xmrbtc::kSignatureSpace, {}, cancel.GetBytes()};
        key.private_key = xmrbtc::StoredKey(data, own, "btc-prv-refund-key");
    } else if (name == "refund-tx") {
        params->fee = xmrbtc::StoredAmount(swap, "refund-tx-fee");
        params->address = GetJsonValue(data, "alice", "wallet-refund-identity").get<std::string>();
        params->script = cancel;
        // Refund and punish unlock the same script with different stacks: two signatures and 0x01
        // here, one signature and an empty item for the punish.
        params->data_stack = std::vector<Bytes>{{}, xmrbtc::kSignatureSpace, xmrbtc::kSignatureSpace, Bytes{0x01},
                                                cancel.GetBytes()};
        key.private_key = xmrbtc::StoredKey(data, own, "btc-prv-refund-key");
    } else {
        params->fee = xmrbtc::StoredAmount(swap, "punish-tx-fee");
        params->sequence = JsonToUInt32(GetJsonValue(data, "alice", "locktime-2"));
        params->address = GetJsonValue(data, "bob", "wallet-redeem-identity").get<std::string>();
        params->script = cancel;
        params->data_stack = std::vector<Bytes>{xmrbtc::kSignatureSpace, {}, cancel.GetBytes()};
        // The key comes from Bob's section whatever the local role: this spend has a single
        // signature slot, where the other three have two.
        key.private_key = xmrbtc::StoredKey(data, "bob", "btc-prv-redeem-key");
    }
    // Keys are filed by input index, and each spend has just the one input, 0.
    params->keys = std::map<uint32_t, BtcBuildParams::KeyEntry>{{0, key}};
    return params;
}

// Exceptions end here and become a result with the error flag set. Callers should test the flag
// and not the text, which is empty when something other than a known exception type was thrown.
std::shared_ptr<BtcBuildResult> WorkerCreatorXmrBtc::BuildTransaction(const std::shared_ptr<BtcBuildParams>& params,
                                                                      IState& state) const {
    try {
        if (!params) {
            throw std::runtime_error("invalid params");
        }
        if (params->GetType() == "fund-tx") {
            // Alice's lock is paid like any fund from her wallet: coin selection, change, the
            // fee ceiling and the dust rule as the BTC-like swaps keep them.
            return WorkerCreatorBtcBtc().BuildFundTransactionXxx(params, state);
        }
        return BuildSpendTransactionBtc(params, state);
    } catch (const velkor::core::Error& e) {
        auto result = std::make_shared<BtcBuildResult>();
        result->SetHasError(true);
        result->SetError(e.message);
        return result;
    } catch (const std::exception& e) {
        auto result = std::make_shared<BtcBuildResult>();
        result->SetHasError(true);
        result->SetError(e.what());
        return result;
    } catch (...) {
        auto result = std::make_shared<BtcBuildResult>();
        result->SetHasError(true);
        result->SetError(std::string());
        return result;
    }
}

// Throws on bad input and leaves the reporting to BuildTransaction. The transaction depends only
// on the params, so two sides with equal values get the same txid and can sign for each other.
std::shared_ptr<BtcBuildResult> WorkerCreatorXmrBtc::BuildSpendTransactionBtc(const std::shared_ptr<BtcBuildParams>& params,
                                                                              IState& state) const {
    BitcoinAccount* account = xmrbtc::SwapBitcoinAccount(state);
    if (account == nullptr) {
        throw std::runtime_error("invalid account");
    }
    const BtcBuildParams& p = *params;
    // The first failing entry gives the error, so the order sets which message wins. Once all have
    // passed, the optionals below can be dereferenced without another test.
    const std::pair<bool, const char*> checks[] = {
        {p.keys.has_value() && p.keys->count(0) != 0, "invalid keys"},
        {p.amount.has_value(), "invalid amount"},
        {p.fee.has_value(), "invalid tx fee"},
        {p.address.has_value(), "invalid address"},
        {p.txid.has_value(), "invalid txid"},
        {p.vout.has_value() && *p.vout <= UINT32_MAX, "invalid vout"},
        {p.script.has_value(), "invalid script"},
        {p.data_stack.has_value(), "invalid data stack"},
    };
    for (const auto& [present, text] : checks) {
        if (!present) {
            throw std::runtime_error(text);
        }
    }
    // Both limits matter: the upper one keeps the cast to 64 bits from cutting the value. The fee
    // must then be smaller than the amount, so its cast fits too and at least one unit is left for
    // the output.
    if (*p.amount == 0 || *p.amount > UINT64_MAX) {
        xmrbtc::FailLogged("amount is zero");
    }
    if (*p.fee >= *p.amount) {
        xmrbtc::FailLogged("commission fee exceeds amount");
    }
    const uint64_t amount = static_cast<uint64_t>(*p.amount);
    const uint64_t fee = static_cast<uint64_t>(*p.fee);
    const auto program =
        WorkerCreatorBtcBtc().GetAddressWitnessProgram(state, GetBtcCoin(state), *p.address, account->IsTestnet());
    if (!program) {
        throw std::runtime_error("invalid address");
    }
    const auto hash = velkor::core::bitcoin::chain::HashFromHex(*p.txid);
    if (!hash) {
        throw std::runtime_error("invalid txid");
    }
    Transaction tx;
    // Nodes apply relative lock times in the sequence field (BIP 68) only from version 2 on, which
    // the cancel and punish sequences need. The zero lock time adds no absolute lock.
    tx.version = 2;
    tx.lock_time = 0;
    // The fee is simply what the single output leaves out: an amount of 100000 with a fee of 300
    // pays 99700, and there is no change.
    tx.outputs.push_back({amount - fee, Script::PayToWitness(0, *program)});
    velkor::core::bitcoin::chain::Input input;
    input.previous = {*hash, static_cast<uint32_t>(*p.vout)};
    input.sequence = p.sequence.value_or(velkor::core::bitcoin::chain::Input::kFinalSequence);
    input.witness = *p.data_stack;
    tx.inputs.push_back(input);

    // The key is stored least significant byte first; the curve takes it the other way round.
    Bytes secret = p.keys->at(0).private_key;
    std::reverse(secret.begin(), secret.end());
    Bytes signature;
    // A version 0 witness signature covers the value of the spent output, so the full `amount`
    // goes in here, not the output value after the fee.
    const bool signedOk = account->CreateEndorsement(signature, secret, *p.script, tx, 0, xmrbtc::kSighashAll,
                                                     velkor::core::bitcoin::chain::ScriptVersion::WitnessV0, amount);
    // Overwrites the reversed key copy before looking at the outcome, so a failed signing does not
    // skip it.
    std::fill(secret.begin(), secret.end(), uint8_t(0));
    if (!signedOk) {
        xmrbtc::FailLogged("failed to create tx endorsement");
    }
    if (!tx.IsValid()) {
        xmrbtc::FailLogged("transaction is invalid");
    }
    auto result = std::make_shared<BtcBuildResult>();
    // Both transaction fields hold the same object, with the placeholder witness still in place.
    // The new signature is returned apart, under input 0, for whoever completes the witness.
    result->SetBuildParams(params)
        .SetTransaction(tx)
        .SetSignedTransaction(tx)
        .SetSendTxFee(fee)
        .SetSendAmount(amount - fee)
        .SetSendTotalAmount(amount)
        .SetSignatures({{0, signature}});
    return result;
}

// A returned text is a reason to refuse the fees. Exceptions are kept for trouble on this side,
// such as a missing coin or an unusable locked amount, so callers must tell the two apart.
std::optional<std::string> WorkerCreatorXmrBtc::CheckSpendFees(IState& state, uint64_t ownRate) const {
    const auto lock = BuildTransactionParams(state, "fund-tx");
    if (!lock || !lock->amount || *lock->amount > UINT64_MAX) {
        throw std::runtime_error("invalid locked amount");
    }
    const auto coin = GetBtcCoin(state);
    if (!coin) {
        throw std::runtime_error("invalid coin");
    }
    const CoinSwap& swap = SwapOf(state);
    using Spends = XmrBtcFeeBounds::Spends;
    // Ties each stored key to its word in the message and the field it fills; a further fee needs
    // its own row here as well as a member in Spends.
    const std::tuple<const char*, const char*, uint64_t Spends::*> named[] = {
        {"redeem-tx-fee", "redeem", &Spends::redeem},
        {"cancel-tx-fee", "cancel", &Spends::cancel},
        {"refund-tx-fee", "refund", &Spends::refund},
        {"punish-tx-fee", "punish", &Spends::punish},
    };
    Spends fees;
    for (const auto& [key, name, fee] : named) {
        std::optional<boost::multiprecision::uint256_t> value;
        try {
            value = xmrbtc::StoredAmount(swap, key);
        } catch (const std::exception&) {
            // Absent or not decimal: refused below like one too large.
        }
        // The range test must precede the cast: 2^64 + 5 would otherwise be cut to 5 and be judged
        // as a tiny fee.
        if (!value || *value > UINT64_MAX) {
            return std::string("The ") + name + " fee is no amount";
        }
        fees.*fee = static_cast<uint64_t>(*value);
    }
    return XmrBtcFeeBounds::Check(static_cast<uint64_t>(*lock->amount), fees,
                                  XmrBtcFeeBounds::Vsizes(int32_t(coin->coin_type)), ownRate);
}

// Checks a peer's finished signature for input 0 of the spend stored under `txKey`. `script` and
// `value` must belong to the output that spend takes, or a good signature fails. Malformed input,
// a missing account and an unreadable stored transaction all count as false, with no exception for
// the caller to handle.
bool WorkerCreatorXmrBtc::CheckSpendSignature(IState& state, const std::string& endorsement,
                                              const std::string& publicKey, const std::string& txKey,
                                              const Script& script, uint64_t value) const {
    try {
        BitcoinAccount* account = xmrbtc::SwapBitcoinAccount(state);
        const auto key = xmrbtc::PeerBytes(publicKey, 33);
        if (account == nullptr || !key || endorsement.size() % 2 != 0 || !velkor::utils::IsPlainHex(endorsement)) {
            return false;
        }
        const Bytes bytes = velkor::utils::FromHex(endorsement);
        const auto parsed = account->ParseEndorsement(bytes);
        if (!parsed) {
            return false;
        }
        // The peer's signature goes into this side's witness as it came, and the node hashes the
        // spend by the byte it carries: only the coin's own ALL byte (0x01, ORV's 0x41) makes it
        // the signature checked here. Any other (ALL|ANYONECANPAY above all) would pass the check
        // against the ALL hash below and leave a spend that no node ever takes, with the coins
        // locked behind it.
        const auto expected = account->EncodeEndorsement(parsed->second, xmrbtc::kSighashAll);
        if (!expected || *expected != bytes) {
            return false;
        }
        const Transaction tx = xmrbtc::StoredTransaction(SwapOf(state), txKey.c_str());
        return account->CheckSignature(parsed->second, xmrbtc::kSighashAll, *key, script, tx, 0,
                                       velkor::core::bitcoin::chain::ScriptVersion::WitnessV0, value);
    } catch (const std::exception&) {
        return false;
    }
}

// Verifies a signature that is still encrypted: it shows that whoever holds the secret behind
// `encryptionKey` can turn it into a valid signature of `publicKey` for this spend. As in
// CheckSpendSignature, failures of any standard exception type give false.
bool WorkerCreatorXmrBtc::CheckSpendAdaptorSignature(IState& state, const std::string& adaptorSignature,
                                                     const std::string& publicKey, const std::string& encryptionKey,
                                                     const std::string& txKey, const Script& script,
                                                     uint64_t value) const {
    namespace secp = velkor::core::crypto::ec::secp256k1;
    try {
        BitcoinAccount* account = xmrbtc::SwapBitcoinAccount(state);
        const auto signature = xmrbtc::PeerBytes(adaptorSignature, std::tuple_size_v<secp::AdaptorSignature>);
        const auto key = xmrbtc::PeerBytes(publicKey, 33);
        const auto encryption = xmrbtc::PeerBytes(encryptionKey, 33);
        if (account == nullptr || !signature || !key || !encryption) {
            return false;
        }
        const Transaction tx = xmrbtc::StoredTransaction(SwapOf(state), txKey.c_str());
        // Hashes the same input, script, value and ALL type that CheckSpendSignature uses, so the
        // decrypted signature will fit the stored spend and no other.
        const auto hash = account->GenerateSignatureHash(tx, 0, script, xmrbtc::kSighashAll,
                                                         velkor::core::bitcoin::chain::ScriptVersion::WitnessV0, value);
        secp::Message message{};
        std::copy(hash.begin(), hash.end(), message.begin());
        secp::AdaptorSignature adaptor{};
        std::copy(signature->begin(), signature->end(), adaptor.begin());
        return secp::AdaptorVerify(secp::PointFromBytes(*key, false), secp::PointFromBytes(*encryption, false), message,
                                   adaptor);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
