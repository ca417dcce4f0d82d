// Building payments: the destination's output, the choice of inputs with its fee loop, and the
// change output.

#include "core/accounts/BitcoinAccount.h"

#include "app/utils/DecimalToInteger.h"
#include "app/utils/ThreadPool.h"
#include "core/accounts/FailureText.h"
#include "core/bitcoin/CoinSelection.h"
#include "core/bitcoin/chain/Dust.h"
#include "core/bitcoin/chain/PaymentAddress.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <algorithm>
#include <limits>

namespace velkor::core::accounts {

namespace {

using bitcoin::UtxoData;
using bitcoin::chain::Script;
using bitcoin::chain::Transaction;

// Passed to the coin selection as its round limit. Sizing a candidate builds and signs a whole
// transaction, so a higher value can also mean more signing before a hopeless build gives up.
constexpr int kBuildAttempts = 1000;

// confirmed + unconfirmed, signed.
int256_t BalanceSum(const Balance& balance) {
    // The first operand is widened before the addition, so the sum is made in 256-bit signed
    // arithmetic: 1000 confirmed with -1500 unconfirmed gives -500, not a wrapped value.
    return int256_t(balance.confirmed) + balance.unconfirmed;
}

// The dust limit of the output that `filler` makes for the destination.
uint64_t DestinationDustLimit(const BitcoinAccount::OutputFiller& filler, const std::string& destination) {
    // The limit depends on the output's script, not its value, so a throwaway transaction filled
    // with amount 0 is enough to learn it.
    BitcoinAccount::SendBuildParams params;
    params.address = destination;
    Transaction probe;
    // A filler can fail by returning false or by throwing. The empty check also protects the
    // front() call below.
    if (!filler(params, 0, probe) || probe.outputs.empty()) {
        throw std::runtime_error("failed fill tx outputs");
    }
    return bitcoin::chain::DustThreshold(probe.outputs.front().script);
}

// Nodes refuse a transaction with an output below its dust limit whatever its fee: refused here,
// the payment fails before anything is sent instead of after.
void RequireAboveDust(uint64_t paid, uint64_t limit) {
    // An amount equal to the limit passes: with a limit of 546, 546 is accepted and 545 refused.
    if (paid < limit) {
        throw std::runtime_error("amount is below the dust limit of " + std::to_string(limit));
    }
}

}  // namespace

// What the build procedure hands to either entry's result.
struct BitcoinAccount::BuildOutcome {
    Transaction transaction;
    uint64_t fee = 0;
    uint64_t amount = 0;
    // Carries the guard of the change key out to the result, which then shares ownership of it
    // with the account's caller.
    KeyGuards key_guards;
};

// ---- building ------------------------------------------------------------------------------

uint64_t GetTxVirtualSize(const Transaction& tx) {
    return tx.VirtualSize();
}

// Picks the kind from the leading characters alone and throws when none match. A returned kind
// does not mean the address is valid; the filler's decoding settles that.
BitcoinAccount::AddressKind BitcoinAccount::ClassifyDestination(const std::string& text) const {
    const bool testnet = IsTestnet();
    // An empty text yields '\0', which matches no prefix and falls through to the throw at the
    // end.
    const char first = text.empty() ? '\0' : text[0];
    // The network is part of each test, so an address starting with '1' is not taken as P2PKH on
    // testnet.
    if ((testnet && (first == 'm' || first == 'n')) || (!testnet && first == '1')) {
        return AddressKind::P2PKH;
    }
    if ((testnet && first == '2') || (!testnet && first == '3')) {
        return AddressKind::P2SH;
    }
    // Exact and case-sensitive over the first characters only; decoding checks the rest.
    const auto startsWith = [&text](const std::string& prefix, unsigned length) {
        // Compares as many characters as both the text and the given length allow. For prefix
        // "bcrt1q" and length 6, the four-character text "bcrt" still matches and is left for the
        // decoder to reject.
        const size_t n = std::min<size_t>(text.size(), length);
        return text.size() >= 4 && text.compare(0, n, prefix.substr(0, n)) == 0;
    };
    const std::string hrp = GetNetworkBech32Hrp();
    // After the separator '1', the first data character encodes the witness version: 'q' is 0
    // here, and 'p' is 1 in the Taproot test below.
    if (startsWith(hrp + "1q", GetBech32PrefixLength())) {
        return AddressKind::Bech32;
    }
    if (startsWith(hrp + "1p", GetTaprootPrefixLength())) {
        return AddressKind::Taproot;
    }
    throw std::runtime_error("unsupported address type");
}

// Returns a function that appends exactly one output paying the address in its params, or throws
// if that address does not decode to this kind.
BitcoinAccount::OutputFiller BitcoinAccount::FillerFor(AddressKind kind) const {
    const bool testnet = IsTestnet();
    if (kind == AddressKind::P2PKH || kind == AddressKind::P2SH) {
        const bool keyHash = kind == AddressKind::P2PKH;
        const uint8_t version =
            keyHash ? (testnet ? bitcoin::chain::PaymentAddress::kTestnetKeyHash
                               : bitcoin::chain::PaymentAddress::kMainnetKeyHash)
                    : (testnet ? bitcoin::chain::PaymentAddress::kTestnetScriptHash
                               : bitcoin::chain::PaymentAddress::kMainnetScriptHash);
        // The flag and version byte are captured by value, so this filler does not depend on the
        // account after it is made.
        return [keyHash, version](const SendBuildParams& params, uint64_t amount, Transaction& tx) {
            const auto decoded = bitcoin::chain::PaymentAddress::Parse(params.address);
            // The full version byte is compared here, since the classification saw just the first
            // character.
            if (!decoded || decoded->version != version) {
                throw std::runtime_error("can not decode destination address");
            }
            const Script script = keyHash ? Script::PayToPublicKeyHash(decoded->hash)
                                          : Script::PayToScriptHash(decoded->hash);
            tx.outputs.push_back({amount, script});
            return true;
        };
    }
    // The two base58 kinds have returned above, so anything other than Bech32 here is Taproot,
    // witness version 1.
    const uint8_t expectedVersion = kind == AddressKind::Bech32 ? 0 : 1;
    // Captures the account itself to read its network prefix at call time, so the account must
    // outlive this filler.
    return [this, expectedVersion](const SendBuildParams& params, uint64_t amount, Transaction& tx) {
        const auto program = bitcoin::chain::DecodeSegwitAddress(GetNetworkBech32Hrp(), params.address);
        if (!program || program->version != expectedVersion) {
            throw std::runtime_error("can not decode destination address");
        }
        tx.outputs.push_back({amount, Script::PayToWitness(program->version, program->program)});
        return true;
    };
}

// Uses the same probe as BuildSend, so the value returned is the one a payment to this address is
// held to. Throws for an address of an unsupported type.
uint64_t BitcoinAccount::GetDustLimit(const std::string& address) const {
    return DestinationDustLimit(FillerFor(ClassifyDestination(address)), address);
}

// Errors reach the caller two ways: an empty or unclassifiable address throws from this call,
// while later failures arrive through the future.
std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSend(const SendBuildParams& params) {
    // Classified on the calling thread: an unusable address fails before any task exists.
    if (params.address.empty()) {
        throw std::runtime_error("empty address");
    }
    switch (ClassifyDestination(params.address)) {
        case AddressKind::P2PKH:
            return BuildTransactionForSendP2PKH(params);
        case AddressKind::P2SH:
            return BuildTransactionForSendP2SH(params);
        case AddressKind::Bech32:
            return BuildTransactionForSendBech32(params);
        case AddressKind::Taproot:
            break;
    }
    return BuildTransactionForSendTaproot(params);
}

// This entry and its three siblings fix the kind without classifying. An address of another kind
// is refused by the filler inside the task, so the error comes through the future.
std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSendP2PKH(
    const SendBuildParams& params) {
    return BuildTransactionForSendImpl(params, FillerFor(AddressKind::P2PKH));
}

std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSendP2SH(
    const SendBuildParams& params) {
    return BuildTransactionForSendImpl(params, FillerFor(AddressKind::P2SH));
}

std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSendBech32(
    const SendBuildParams& params) {
    return BuildTransactionForSendImpl(params, FillerFor(AddressKind::Bech32));
}

std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSendTaproot(
    const SendBuildParams& params) {
    return BuildTransactionForSendImpl(params, FillerFor(AddressKind::Taproot));
}

std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSendImpl(
    const SendBuildParams& params, OutputFiller filler) {
    // The params and filler are copied into the task, so the caller may drop its own at once. The
    // account is captured by pointer and must live until the task ends.
    return tasks.submit([this, params, filler]() {
        // BuildSend works in 64-bit amounts, so a wider one has to be refused before the cast
        // below.
        if (params.amount > std::numeric_limits<uint64_t>::max()) {
            throw std::runtime_error("amount is too large");
        }
        // Left empty when the caller gave no fee, which makes BuildSend ask for the network's
        // rate. Balance and utxos follow the same rule.
        std::optional<uint64_t> rate;
        if (params.fee_info) {
            rate = static_cast<uint64_t>(params.fee_info->value & std::numeric_limits<uint64_t>::max());
        }
        BuildOutcome outcome = BuildSend(static_cast<uint64_t>(params.amount), params.address, params.subtract_fee,
                                         false, params.balance, rate, params.utxos, filler);
        SendBuildResult result;
        result.params = params;
        result.transaction = std::move(outcome.transaction);
        result.fee = outcome.fee;
        result.amount = outcome.amount;
        // If 100000 is sent with a fee of 500, the total is 100500; with the fee subtracted the
        // amount is 99500 and the total 100000.
        result.total_amount = outcome.amount + outcome.fee;
        result.key_guards = std::move(outcome.key_guards);
        return result;
    });
}

// Shared by both entries. The amount and the destination are checked before any missing balance,
// rate or utxos are obtained, so a bad request fails early. `generic` changes just the negative
// balance check and the final error text.
BitcoinAccount::BuildOutcome BitcoinAccount::BuildSend(uint64_t amount, const std::string& destination,
                                                       bool subtractFee, bool generic, std::optional<Balance> balance,
                                                       std::optional<uint64_t> feeRate,
                                                       std::optional<UtxoData> utxos, const OutputFiller& filler) {
    const std::shared_ptr<hdwallet::KeyDataGuard> changeGuard = GetKeyDataGuard(coins::CategoryIndexType::Change);
    if (amount == 0) {
        throw std::runtime_error("amount is zero");
    }
    // The probe also decodes the destination, so a malformed address throws here, ahead of the
    // updates below.
    const uint64_t dustLimit = DestinationDustLimit(filler, destination);
    RequireAboveDust(amount, dustLimit);
    if (!balance) {
        balance = UpdateBalanceBody();
    }
    const int256_t signedBalance = BalanceSum(*balance);
    // Without `generic` a negative balance is not an error at this point: the clamp below turns it
    // into 0 available.
    if (generic && signedBalance < 0) {
        throw std::runtime_error("invalid balance");
    }
    if (!feeRate) {
        feeRate = static_cast<uint64_t>(UpdateNetworkFeeBody().value & std::numeric_limits<uint64_t>::max());
    }
    if (!utxos) {
        utxos = GetUtxoBody();
    }
    // Change goes to a witness key hash output of the account's own change key, whatever kind the
    // destination is.
    const Script changeScript = Script::PayToWitnessPublicKeyHash(changeGuard->GetKeyData()->public_key);
    // The address is the one field the fillers read, so the rest stays at its defaults.
    SendBuildParams fillParams;
    fillParams.address = destination;

    bitcoin::CoinSelection::Params select;
    select.amount = amount;
    select.fee_rate = *feeRate;
    select.subtract_fee = subtractFee;
    // No real balance reaches 2^64 smallest units; a larger one from the server is capped there.
    select.available = static_cast<uint64_t>(
        std::clamp<int256_t>(signedBalance, 0, int256_t(std::numeric_limits<uint64_t>::max())));
    // This is the account's own constant, not the destination's `dustLimit`, which
    // RequireAboveDust enforces before and after the selection.
    select.dust_limit = kDustLimit;
    select.max_rounds = kBuildAttempts;
    // Each candidate is built and signed to know its size; the selection's last candidate is the
    // transaction it chose.
    Transaction candidate;
    // Works on the enclosing locals by reference, so it must not be kept beyond this call. A
    // filling or signing failure throws out through the selection.
    const auto sizeOf = [&](const UtxoData& inputs, uint64_t payAmount, uint64_t change) {
        Transaction tx;
        tx.version = 2;
        tx.lock_time = 0;
        if (!filler(fillParams, payAmount, tx)) {
            throw std::runtime_error("failed fill tx outputs");
        }
        // Zero means no change output. When there is one, it follows the payment, which stays the
        // first output.
        if (change > 0) {
            tx.outputs.push_back({change, changeScript});
        }
        Endorsements endorsements;
        // Signing comes after the outputs are in place because the signatures commit to them;
        // adding or altering an output later would invalidate them.
        if (!FillAndSignInputs(inputs, tx, endorsements)) {
            throw std::runtime_error("failed fill and sign tx inputs");
        }
        const uint64_t size = GetTxVirtualSize(tx);
        // Each call overwrites the previous candidate. The size is taken first because the move
        // empties `tx`.
        candidate = std::move(tx);
        return size;
    };
    const bitcoin::CoinSelection selection = bitcoin::CoinSelection::Select(*utxos, select, sizeOf);
    switch (selection.error) {
        case bitcoin::CoinSelection::Error::None:
            // With the fee taken out of it, the payment may have shrunk below the limit.
            RequireAboveDust(selection.amount, dustLimit);
            return BuildOutcome{std::move(candidate), selection.fee, selection.amount, KeyGuards{changeGuard}};
        case bitcoin::CoinSelection::Error::ZeroAmount:
            throw std::runtime_error("amount is zero");
        case bitcoin::CoinSelection::Error::InsufficientFunds:
            throw std::runtime_error("not enought utxos amount");
        case bitcoin::CoinSelection::Error::NothingLeftAfterFee:
            throw std::runtime_error("satoshis amount after tx fee subtraction is zero");
        // Leaves the switch for the throw below, whose wording depends on the entry that called.
        case bitcoin::CoinSelection::Error::NoConvergence:
            break;
    }
    throw std::runtime_error(generic ? "failed to build send tx" : "failed to calculate commission");
}

// Unlike the send entries, failures inside the try block do not come out of the future as
// exceptions; they are recorded in the returned result, so callers must check its error state.
std::future<std::shared_ptr<transaction::IBuildResult>> BitcoinAccount::BuildTransaction(
    std::shared_ptr<transaction::IBuildParams> params) {
    return tasks.submit([this, params]() -> std::shared_ptr<transaction::IBuildResult> {
        auto result = std::make_shared<transaction::BtcBuildResult>();
        // Set before the try block, so a failed result still carries the params it was asked for.
        result->SetBuildParams(params);
        try {
            RequireConnected();
            const auto btc = std::dynamic_pointer_cast<transaction::BtcBuildParams>(params);
            // The cast gives null for params of another type and for null params; both end here
            // with a fixed text, without passing through FailureText.
            if (!btc || btc->GetType() != "send") {
                result->SetHasError(true);
                result->SetError("unsupported tx type");
                return result;
            }
            if (!btc->address) {
                throw std::runtime_error("invalid address");
            }
            if (!btc->amount) {
                throw std::runtime_error("invalid amount");
            }
            if (*btc->amount > std::numeric_limits<uint64_t>::max()) {
                throw std::runtime_error("amount is too large");
            }
            // Classifying before the fee and balance updates lets an unsupported address fail
            // without them.
            const OutputFiller filler = FillerFor(ClassifyDestination(*btc->address));
            const FeeInfo fee = UpdateNetworkFeeBody();
            // A missing multiplier counts as 1. A rate of 10 with a multiplier of 1.5 gives 15.
            const float100_t multiplied = float100_t(fee.value) * btc->fee_multiplier.value_or(float100_t(1));
            // A negative product becomes 0 before the conversion to an unsigned type.
            const uint256_t rate = multiplied < 0 ? uint256_t(0) : utils::WholeUint256(multiplied);
            if (rate > std::numeric_limits<uint64_t>::max()) {
                throw std::runtime_error("invalid fee rate");
            }
            const Balance balance = UpdateBalanceBody();
            // The utxos are passed as absent, so BuildSend obtains them itself; balance and rate
            // are the ones just updated.
            BuildOutcome outcome =
                BuildSend(static_cast<uint64_t>(*btc->amount), *btc->address, btc->subtract_fee.value_or(false), true,
                          balance, static_cast<uint64_t>(rate), std::nullopt, filler);
            // The transaction was already signed while being sized, so the plain and signed fields
            // receive the same one. The total is summed in 256 bits so that it cannot wrap.
            result->SetSendAmount(outcome.amount)
                .SetSendTxFee(outcome.fee)
                .SetSendTotalAmount(uint256_t(outcome.amount) + outcome.fee)
                .SetSendTxFeeCoin(coin)
                .SetKeyDataGuards(outcome.key_guards)
                .SetTransaction(outcome.transaction)
                .SetSignedTransaction(outcome.transaction);
        } catch (...) {
            // Catches everything thrown above, including from BuildSend. The exception is turned
            // into text while still inside the handler, where current_exception() refers to it.
            result->SetHasError(true);
            result->SetError(FailureText(std::current_exception()));
        }
        return result;
    });
}

}  // namespace velkor::core::accounts
