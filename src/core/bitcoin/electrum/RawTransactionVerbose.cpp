/*
 * Builds the verbose description of a transaction from its raw bytes, computing each field here
 * instead of reading it from a server's verbose answer. VerboseFromRaw is the gate for raw text:
 * it decodes the hex, compares the resulting id with the one asked for, and only then hands the
 * transaction to VerboseFromTransaction, which does no checks of its own.
 */
#include "core/bitcoin/electrum/RawTransactionVerbose.h"

#include "app/utils/TextUtils.h"
#include "core/bitcoin/UtxoData.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/chain/Transaction.h"

#include <algorithm>

namespace velkor::core::bitcoin::electrum {

namespace {

constexpr uint64_t kUnitsPerCoin = 100'000'000;

// The exact decimal of a number of 10^-8 units.
float100_t CoinsOf(uint64_t units) {
    // The remainder loses its leading zeros as a number, so they are put back: 100,000,050 units
    // give "1" and "50", padded to "1.00000050" rather than 1.50. It is below 10^8 and so has at
    // most 8 digits, which keeps the subtraction from wrapping.
    std::string fraction = std::to_string(units % kUnitsPerCoin);
    fraction.insert(0, 8 - fraction.size(), '0');
    return velkor::utils::ParseFloat100(std::to_string(units / kUnitsPerCoin) + "." + fraction);
}

// A coinbase spends no earlier output: its one input has the index 0xFFFFFFFF and an all-zero
// hash. Both are required, as is the single input.
bool IsCoinbase(const chain::Transaction& transaction) {
    if (transaction.inputs.size() != 1) {
        return false;
    }
    const auto& previous = transaction.inputs.front().previous;
    return previous.index == 0xFFFFFFFF &&
           std::all_of(previous.hash.begin(), previous.hash.end(), [](uint8_t byte) { return byte == 0; });
}

}  // namespace

TransactionVerbose VerboseFromTransaction(const chain::Transaction& transaction, const AddressFormat& format) {
    TransactionVerbose verbose;
    verbose.txid = chain::HashToHex(transaction.Txid());
    verbose.hash = chain::HashToHex(transaction.Wtxid());
    verbose.version = transaction.version;
    verbose.locktime = transaction.lock_time;
    verbose.size = static_cast<int64_t>(transaction.SerializedSize(true));
    verbose.vsize = static_cast<int64_t>(transaction.VirtualSize());
    verbose.weight = static_cast<int64_t>(transaction.Weight());
    verbose.hex = transaction.ToHex(true);
    const bool coinbase = IsCoinbase(transaction);
    for (const auto& input : transaction.inputs) {
        VinElement element;
        // For a coinbase, txid and vout keep their defaults, since the null outpoint names no real
        // transaction. The script is still reported in scriptSig like that of any other input.
        if (!coinbase) {
            element.txid = chain::HashToHex(input.previous.hash);
            element.vout = input.previous.index;
        }
        element.sequence = input.sequence;
        ScriptSig script;
        script.hex = velkor::utils::ToHex(input.script.GetBytes());
        element.scriptSig = std::move(script);
        // Left unset for an input without witness items, so that absence differs from an empty
        // list.
        if (!input.witness.empty()) {
            std::vector<std::string> items;
            for (const auto& item : input.witness) {
                items.push_back(velkor::utils::ToHex(item));
            }
            element.txinwitness = std::move(items);
        }
        verbose.vin.push_back(std::move(element));
    }
    for (size_t n = 0; n < transaction.outputs.size(); ++n) {
        const auto& output = transaction.outputs[n];
        VoutElement element;
        element.n = static_cast<int64_t>(n);
        // Converted through decimal text, as a binary double could not hold most such fractions
        // exactly.
        element.value = CoinsOf(output.value);
        element.scriptPubKey.hex = velkor::utils::ToHex(output.script.GetBytes());
        element.scriptPubKey.type = UtxoTypeServerName(output.script.Type());
        // Only witness programs get an address here, and only when the format has a prefix to
        // encode with; other outputs are described by their script hex and type alone.
        if (!format.bech32_hrp.empty()) {
            if (const auto program = output.script.GetWitnessProgram()) {
                const std::string address =
                    chain::EncodeSegwitAddress(format.bech32_hrp, program->version, program->program);
                // An empty result means there is no address to list, so the output keeps an empty
                // list instead of a blank entry.
                if (!address.empty()) {
                    element.scriptPubKey.addresses.push_back(address);
                }
            }
        }
        verbose.vout.push_back(std::move(element));
    }
    return verbose;
}

std::optional<TransactionVerbose> VerboseFromRaw(const std::string& txid, const std::string& rawHex,
                                                 const AddressFormat& format) {
    if (!velkor::utils::IsPlainHex(rawHex) || rawHex.size() % 2 != 0) {
        return std::nullopt;
    }
    const auto transaction = chain::Transaction::FromHex(rawHex);
    // The id is recomputed from the bytes, so an answer holding another transaction gives no
    // value. Lowering the case lets the caller pass the id in either one.
    if (!transaction || chain::HashToHex(transaction->Txid()) != velkor::utils::ToLower(txid)) {
        return std::nullopt;
    }
    return VerboseFromTransaction(*transaction, format);
}

}  // namespace velkor::core::bitcoin::electrum
