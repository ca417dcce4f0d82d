// Signing the inputs of a payment with the account's keys, and broadcasting it.

#include "core/accounts/BitcoinAccount.h"

#include "app/utils/Log.h"
#include "app/utils/ThreadPool.h"
#include "core/Error.h"
#include "core/accounts/FailureText.h"
#include "core/bitcoin/chain/Endorsement.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/PaymentAddress.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/electrum/SendTransactionMessage.h"
#include "core/bitcoin/observer/ChainVerifier.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/hdwallet/KeyRequest.h"
#include "core/transaction/BtcBuildResult.h"
#include "core/transaction/BtcSendResult.h"

#include <algorithm>
#include <limits>

namespace velkor::core::accounts {

namespace {

using bitcoin::BtcUtxo;
using bitcoin::KeyUtxos;
using bitcoin::UtxoData;
using bitcoin::UtxoType;
using bitcoin::chain::Bytes;
using bitcoin::chain::Script;
using bitcoin::chain::Transaction;
using hdwallet::KeyData;


}  // namespace

// ---- signing -------------------------------------------------------------------------------

bool BitcoinAccount::FillAndSignInputs(const UtxoData& selection, Transaction& tx, Endorsements& endorsements) const {
    return FillInputs(selection, tx, endorsements) && SignInputs(selection, tx, endorsements);
}

bool BitcoinAccount::FillInputs(const UtxoData& selection, Transaction& tx, Endorsements&) const {
    tx.inputs.clear();
    for (const auto& entry : selection) {
        for (const auto& utxo : entry.utxos) {
            bitcoin::chain::Input input;
            if (!FillInput(utxo, input)) {
                return false;
            }
            tx.inputs.push_back(std::move(input));
        }
    }
    return true;
}

bool BitcoinAccount::FillInput(const BtcUtxo& utxo, bitcoin::chain::Input& input) const {
    const auto hash = bitcoin::chain::HashFromHex(utxo.tx_hash);
    if (!hash || utxo.tx_pos < 0 || utxo.tx_pos > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    input.previous = {*hash, static_cast<uint32_t>(utxo.tx_pos)};
    input.sequence = bitcoin::chain::Input::kFinalSequence;
    input.script = Script();
    return true;
}

bool BitcoinAccount::SignInputs(const UtxoData& selection, Transaction& tx, Endorsements& endorsements) const {
    uint32_t index = 0;
    for (const auto& entry : selection) {
        for (const auto& utxo : entry.utxos) {
            if (!SignInput(entry, utxo, index, tx, endorsements)) {
                return false;
            }
            ++index;
        }
    }
    return true;
}

bool BitcoinAccount::SignInput(const KeyUtxos& entry, const BtcUtxo& utxo, uint32_t index, Transaction& tx,
                               Endorsements& endorsements) const {
    if (index >= tx.inputs.size() || !entry.key) {
        return false;
    }
    const Bytes& secret = entry.key->private_key;
    const Bytes& publicKey = entry.key->public_key;
    const uint64_t value = static_cast<uint64_t>(std::max<int64_t>(utxo.value, 0));
    Script scriptCode;
    bitcoin::chain::ScriptVersion version = bitcoin::chain::ScriptVersion::WitnessV0;
    switch (utxo.utxo_type) {
        case UtxoType::WITNESS_V0_KEYHASH:
        case UtxoType::PUBKEYHASH:
            scriptCode = Script::KeyHashScriptCode(publicKey);
            break;
        case UtxoType::WITNESS_V0_SCRIPTHASH:
            scriptCode = Script::Multisig(1, {publicKey});
            break;
        case UtxoType::PUBKEY:
            scriptCode = Script::PayToPublicKey(publicKey);
            break;
        default:
            return false;
    }
    const bool legacy = utxo.utxo_type == UtxoType::PUBKEY || utxo.utxo_type == UtxoType::PUBKEYHASH;
    if (legacy) {
        version = bitcoin::chain::ScriptVersion::Unversioned;
    }
    Bytes endorsement;
    if (!CreateEndorsement(endorsement, secret, scriptCode, tx, index, bitcoin::chain::sighash::kAll, version, value)) {
        return false;
    }
    endorsements.emplace(index, endorsement);
    auto& input = tx.inputs[index];
    const auto push = [](Bytes& out, const Bytes& data) {
        // Both pushes are below 76 bytes (endorsement, compressed key): one length byte.
        out.push_back(static_cast<uint8_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    };
    switch (utxo.utxo_type) {
        case UtxoType::WITNESS_V0_KEYHASH:
            input.witness = {endorsement, publicKey};
            input.script = Script();
            break;
        case UtxoType::WITNESS_V0_SCRIPTHASH:
            input.witness = {Bytes(), endorsement, scriptCode.GetBytes()};
            input.script = Script();
            break;
        case UtxoType::PUBKEY: {
            Bytes script;
            push(script, endorsement);
            input.script = Script(script);
            input.witness.clear();
            break;
        }
        default: {
            Bytes script;
            push(script, endorsement);
            push(script, publicKey);
            input.script = Script(script);
            input.witness.clear();
            break;
        }
    }
    return true;
}

bitcoin::chain::Hash32 BitcoinAccount::GenerateSignatureHash(const Transaction& tx, uint32_t index,
                                                             const Script& scriptCode, uint8_t sighashType,
                                                             bitcoin::chain::ScriptVersion version,
                                                             uint64_t value) const {
    return bitcoin::chain::GenerateSignatureHash(tx, index, scriptCode, sighashType, version, value,
                                                 GetSighashTypeConverter());
}

bool BitcoinAccount::CheckSignature(const bitcoin::chain::CompactSignature& signature, uint8_t sighashType,
                                    const Bytes& publicKey, const Script& scriptCode, const Transaction& tx,
                                    uint32_t index, bitcoin::chain::ScriptVersion version, uint64_t value) const {
    return bitcoin::chain::CheckSignature(signature, sighashType, publicKey, scriptCode, tx, index, version, value,
                                          GetSighashTypeConverter());
}

bool BitcoinAccount::CreateEndorsement(Bytes& endorsement, const Bytes& secret, const Script& scriptCode,
                                       const Transaction& tx, uint32_t index, uint8_t sighashType,
                                       bitcoin::chain::ScriptVersion version, uint64_t value) const {
    // The legacy hash takes no converter.
    const bool witness = version == bitcoin::chain::ScriptVersion::WitnessV0;
    return bitcoin::chain::CreateEndorsement(endorsement, secret, scriptCode, tx, index, sighashType, version, value,
                                             witness ? GetSighashTypeConverter() : nullptr,
                                             witness ? GetDerSighashTypeConverter() : nullptr);
}

std::optional<std::pair<uint8_t, bitcoin::chain::CompactSignature>> BitcoinAccount::ParseEndorsement(
    const Bytes& endorsement) const {
    return bitcoin::chain::ParseEndorsement(endorsement);
}

std::optional<Bytes> BitcoinAccount::EncodeEndorsement(const bitcoin::chain::CompactSignature& signature,
                                                       uint32_t sighashType) const {
    return bitcoin::chain::EncodeEndorsement(signature, sighashType, GetDerSighashTypeConverter());
}

bool BitcoinAccount::CheckBroadcastError(bool inputsSpent, const std::string& error) const {
    std::string lower = error;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (inputsSpent) {
        return lower.find("bad-txns-inputs-missingorspent") != std::string::npos;
    }
    return lower.find("transaction already in block chain") != std::string::npos;
}

bool BitcoinAccount::IsAlreadyKnownError(const std::string& error) const {
    std::string lower = error;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return CheckBroadcastError(false, error) || lower.find("already have transaction") != std::string::npos ||
           lower.find("txn-already") != std::string::npos || lower.find("already in the mempool") != std::string::npos ||
           lower.find("already known") != std::string::npos;
}

// ---- sending -------------------------------------------------------------------------------

std::optional<KeyData> BitcoinAccount::FindOwnKey(const Script& script) const {
    // The account's keys are paid only through key-hash witness scripts.
    const auto program = script.GetWitnessProgram();
    if (!program || program->version != 0 || program->program.size() != 20) {
        return std::nullopt;
    }
    hdwallet::KeyRequest request;
    request.SetFilter(
        [&script](const KeyData& key) { return Script::PayToWitnessPublicKeyHash(key.public_key) == script; });
    auto lock = hd_wallet->Lock();
    return lock->FindKeyData(request);
}

std::optional<std::string> BitcoinAccount::OutputAddress(const Script& script) const {
    if (const auto program = script.GetWitnessProgram()) {
        std::string address = bitcoin::chain::EncodeSegwitAddress(GetNetworkBech32Hrp(), program->version, program->program);
        return address.empty() ? std::nullopt : std::optional(std::move(address));
    }
    const Bytes& bytes = script.GetBytes();
    const UtxoType type = script.Type();
    // OP_DUP OP_HASH160 <20> ... and OP_HASH160 <20> ...: the hash follows the push opcode.
    const size_t offset = type == UtxoType::PUBKEYHASH ? 3 : type == UtxoType::SCRIPTHASH ? 2 : 0;
    if (offset == 0 || bytes.size() < offset + 20) {
        return std::nullopt;
    }
    const bool testnet = IsTestnet();
    bitcoin::chain::PaymentAddress address;
    address.version = type == UtxoType::PUBKEYHASH
                          ? (testnet ? bitcoin::chain::PaymentAddress::kTestnetKeyHash
                                     : bitcoin::chain::PaymentAddress::kMainnetKeyHash)
                          : (testnet ? bitcoin::chain::PaymentAddress::kTestnetScriptHash
                                     : bitcoin::chain::PaymentAddress::kMainnetScriptHash);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), 20, address.hash.begin());
    return address.ToString();
}

std::optional<TxHistoryItem> BitcoinAccount::SentPaymentItem(const Transaction& tx) const {
    TxHistoryItem item;
    item.direction = 1;
    item.coin_uid = coin->coin_uid;
    item.tx_hash = bitcoin::chain::HashToHex(tx.Txid());
    std::vector<std::string> from;
    for (const auto& input : tx.inputs) {
        // An own key's input carries its signature and then the key, whose script it spends.
        if (input.witness.size() != 2 || input.witness[1].size() != 33) {
            continue;
        }
        if (const auto key = FindOwnKey(Script::PayToWitnessPublicKeyHash(input.witness[1]))) {
            from.push_back(GetAddressByKey(*key));
        }
    }
    if (from.empty()) {
        return std::nullopt;
    }
    bool paysOthers = false;
    uint256_t paid = 0;
    std::vector<std::string> to;
    for (const auto& output : tx.outputs) {
        if (FindOwnKey(output.script)) {
            continue;
        }
        paysOthers = true;
        paid += output.value;
        const auto address = OutputAddress(output.script);
        if (address && std::find(to.begin(), to.end(), *address) == to.end()) {
            to.push_back(*address);
        }
    }
    if (!paysOthers) {
        return std::nullopt;
    }
    item.from = std::move(from);
    item.to = std::move(to);
    item.amount = coin->coin_value.ToString(coin->coin_value.FromSmallestUnits(paid));
    return item;
}

std::string BitcoinAccount::BroadcastTransaction(const Transaction& tx, const KeyGuards& guards) {
    RequireConnected();
    std::vector<KeyData> keys;
    const auto add = [&keys](const KeyData& key) {
        if (std::none_of(keys.begin(), keys.end(), [&](const KeyData& known) { return known.path == key.path; })) {
            keys.push_back(key);
        }
    };
    for (const auto& guard : guards) {
        if (guard && guard->GetKeyData()) {
            add(*guard->GetKeyData());
        }
    }
    // The own keys the payment pays (its change) are looked at too where the caller holds no guard
    // of them: a swap sends its lock long after the build released the change key, and a look at
    // the keys in between finds that key still without history. Nothing would look at it again,
    // so its coins counted in no balance.
    for (const auto& output : tx.outputs) {
        if (const auto own = FindOwnKey(output.script)) {
            add(*own);
        }
    }
    // Subscribed, and the answers read, before the broadcast leaves, so that the server has the
    // subscriptions when the payment reaches its mempool and tells of it.
    SubscribeKeys(keys);
    // The raw transaction stays out of the log: a swap's redeem carries its secret.
    const std::string hex = tx.ToHex(true);
    VLOG_VERBOSE(log::Accounts) << "Send transaction " << bitcoin::chain::HashToHex(tx.Txid());
    std::string txid;
    try {
        txid = observer->SendRequestWithTimeout<bitcoin::electrum::SendTransactionMessage>(hex);
    } catch (const Error& refused) {
        // Whether it is out is read from the chain, never from the node's words: a transaction
        // sent again after a lost answer or a restart is refused as one the node already has, in
        // words that differ from node to node ("already in block chain", "already exists in
        // blockchain", ...). The server holding these very bytes, in its pool or a block, is what
        // counts.
        const std::string own = bitcoin::chain::HashToHex(tx.Txid());
        bool known = false;
        try {
            known = observer->Chain().Transaction(own).txid == own;
        } catch (const Error&) {
        }
        if (!known) {
            throw;
        }
        VLOG_INFO(log::Accounts) << "Broadcast refused (" << refused.message << "), but the chain holds transaction "
                                 << own;
        txid = own;
    }
    VLOG_VERBOSE(log::Accounts) << "Transaction broadcast, txhash: " << txid;
    RecordSent(tx);
    tasks.submit([this, keys] {
        // A change key stays locked while its guard lives, and a locked key counts in the balance
        // only once it is known to be used. Its notification can come late or not at all, so it is
        // checked here, now that its history holds the payment.
        for (const auto& key : keys) {
            RecheckKey([path = key.path](const KeyData& candidate) { return candidate.path == path; });
            GetBalance(key, true);
            GetUTXOs(key, true);
        }
        UpdateBalance();
    });
    return txid;
}

std::future<std::shared_ptr<transaction::ISendResult>> BitcoinAccount::SendTransaction(
    std::shared_ptr<transaction::IBuildResult> built) {
    return tasks.submit([this, built]() -> std::shared_ptr<transaction::ISendResult> {
        auto result = std::make_shared<transaction::BtcSendResult>();
        result->SetBuildResult(built);
        try {
            RequireConnected();
            const auto btc = std::dynamic_pointer_cast<transaction::BtcBuildResult>(built);
            if (!btc || !btc->GetSignedTransaction()) {
                throw std::runtime_error("invalid signed transaction");
            }
            const Transaction& tx = *btc->GetSignedTransaction();
            const std::string txid = BroadcastTransaction(tx, btc->GetKeyDataGuards().value_or(KeyGuards()));
            result->SetTxid(txid).SetRawTransaction(tx.ToHex(true));
        } catch (...) {
            result->SetHasError(true);
            result->SetError(FailureText(std::current_exception()));
        }
        return result;
    });
}

void BitcoinAccount::RecordSent(const Transaction& tx) {
    // The history passes come minutes apart; the payment is listed now, from what was signed.
    try {
        if (auto sent = SentPaymentItem(tx)) {
            RecordSentPayment(AddressHistory{0, {std::move(*sent)}});
        }
    } catch (const std::exception& e) {
        VLOG_WARN(log::Accounts) << "Sent payment left to the next history pass: " << e.what();
    }
}

std::future<std::string> BitcoinAccount::SendTransaction(const TransactionData& data) {
    return tasks.submit([this, data] {
        try {
            return BroadcastTransaction(data.transaction, data.key_guards);
        } catch (const Error& e) {
            // Sent again after an answer was lost, the payment is refused as one the node has:
            // it is out all the same.
            if (IsAlreadyKnownError(e.message)) {
                RecordSent(data.transaction);
            }
            // The send dialog catches standard exceptions: the server's text travels in one.
            throw std::runtime_error(e.message);
        }
    });
}

}  // namespace velkor::core::accounts
