/*
 * Turns explorer, Electrum and Monero wallet rows into history items with a direction (1 outgoing,
 * 0 incoming), an amount in whole coins and the addresses on both sides. The add methods append to
 * one shared history, and each decides what is own through the address list or, for Bitcoin-like
 * outputs, through the output scripts. MergeTransactionItems then folds the rows of one
 * transaction together, so it has to run after the last add and before the history is read for
 * storing.
 */
#include "core/accounts/AddressHistoryBuilder.h"

#include "app/utils/Float100.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/electrum/TransactionVerboseWithInputs.h"
#include "core/coins/Coin.h"
#include "core/ethereum/etherscan/Erc20HistoryElement.h"
#include "core/ethereum/etherscan/EthHistoryElement.h"
#include "core/ethereum/etherscan/EthInternalHistoryElement.h"
#include "core/monero/rpcserver/GetTransfersResponse.h"

#include <QByteArray>

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <stdexcept>

namespace velkor::core {

namespace {

// A decimal text as the explorer writes it: white space and one sign allowed in front, digits up
// to the first other character; no digit is an invalid argument, a value beyond the type's range
// out of range.
int64_t ReadInt64(const std::string& text) {
    return std::stoll(text);
}

uint32_t ReadUint32(const std::string& text) {
    // stoull accepts a minus sign and wraps the value: "-18446744073709551615" reads as 1 and
    // would pass the range check, so the text is searched for the sign as well. The largest value
    // accepted is 4294967295.
    const unsigned long long value = std::stoull(text);
    if (value > std::numeric_limits<uint32_t>::max() || text.find('-') != std::string::npos) {
        throw std::out_of_range("stoul");
    }
    return static_cast<uint32_t>(value);
}

using bitcoin::electrum::TransactionVerbose;
using bitcoin::electrum::TransactionVerboseWithInputs;
using bitcoin::electrum::VinElement;
using bitcoin::electrum::VoutElement;

// The output an input spends: the entry made for it, matched by the spent transaction's id and
// the output index, so that two inputs spending two outputs of one transaction each find their own.
const VoutElement* SpentOutput(const TransactionVerboseWithInputs& tx, const VinElement& input) {
    for (const auto& entry : tx.inputs) {
        if (entry.transaction.txid != input.txid || entry.index != input.vout) {
            continue;
        }
        // The index comes from the source data, so it is checked before use: index 2 of a
        // transaction with two outputs gives null. The returned pointer points into the given
        // transaction and is valid only as long as that is.
        if (entry.index < 0 || static_cast<size_t>(entry.index) >= entry.transaction.vout.size()) {
            return nullptr;
        }
        return &entry.transaction.vout[static_cast<size_t>(entry.index)];
    }
    return nullptr;
}

TxHistoryItem CommonItem(const coins::Coin& coin, const TransactionVerbose& tx) {
    TxHistoryItem item;
    item.tx_hash = tx.txid;
    item.coin_uid = coin.coin_uid;
    // A transaction without a time gets 0, and one without a confirmation count is not mined. One
    // confirmation is enough here, while the explorer rows below need ten.
    item.timestamp = tx.time.value_or(0);
    item.mined = tx.confirmations.has_value() && *tx.confirmations >= 1;
    return item;
}

}  // namespace

// Without scripts and a segwit part, ownership is decided by address text alone, and foreign
// addresses are shown as the server wrote them.
AddressHistoryBuilder::AddressHistoryBuilder(std::vector<std::string> ownAddresses)
    : own_addresses_(std::move(ownAddresses)) {}

AddressHistoryBuilder::AddressHistoryBuilder(std::vector<std::string> ownAddresses,
                                             std::map<std::string, std::string> ownScripts, std::string segwitHrp)
    : own_addresses_(std::move(ownAddresses)), own_scripts_(std::move(ownScripts)), segwit_hrp_(std::move(segwitHrp)) {}

std::vector<std::string> AddressHistoryBuilder::AddressesOf(const VoutElement& output) const {
    // Own outputs come first so that a row shows the wallet's spelling of its address. The witness
    // encoding is tried next, and the server's text remains for other scripts or when the encoding
    // comes back empty.
    if (auto own = OwnAddressOf(output)) {
        return {std::move(*own)};
    }
    if (!segwit_hrp_.empty() && !output.scriptPubKey.hex.empty()) {
        const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(output.scriptPubKey.hex));
        const bitcoin::chain::Script script(bitcoin::chain::Bytes(bytes.begin(), bytes.end()));
        if (const auto program = script.GetWitnessProgram()) {
            const std::string address = bitcoin::chain::EncodeSegwitAddress(segwit_hrp_, program->version, program->program);
            if (!address.empty()) {
                return {address};
            }
        }
    }
    return output.scriptPubKey.addresses;
}

std::optional<std::string> AddressHistoryBuilder::OwnAddressOf(const VoutElement& output) const {
    // Given the own scripts, an output that carries its script is judged by it alone: the text is
    // the server's rendering and may differ, or be wrong.
    if (!own_scripts_.empty() && !output.scriptPubKey.hex.empty()) {
        // The keys of the script map are lower-case hex, so the server's hex is lowered before the
        // lookup; otherwise an own output written in upper case would count as foreign.
        std::string script = output.scriptPubKey.hex;
        std::transform(script.begin(), script.end(), script.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto found = own_scripts_.find(script);
        // An unknown script ends the search here: the address text is not consulted, even if it is
        // in the own list.
        if (found == own_scripts_.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    for (const auto& address : output.scriptPubKey.addresses) {
        if (ContainsAddress(address)) {
            return address;
        }
    }
    return std::nullopt;
}

bool AddressHistoryBuilder::ContainsAddress(const std::string& address) const {
    // The comparison does not fold letter case, so the own addresses must be given in the spelling
    // the rows use.
    return std::find(own_addresses_.begin(), own_addresses_.end(), address) != own_addresses_.end();
}

TxHistoryItem AddressHistoryBuilder::MakeItem(const coins::Coin& coin, const std::string& hash,
                                              const std::string& from, const std::string& to,
                                              const std::string& value) const {
    TxHistoryItem item;
    // The sender alone decides, so a transfer from one own address to another is outgoing.
    item.direction = ContainsAddress(from) ? 1 : 0;
    item.from = std::vector<std::string>{from};
    item.to = std::vector<std::string>{to};
    // The value is a whole number of the coin's smallest units. Text that is not a number makes
    // the conversion throw before anything is added to the history.
    item.amount = coin.coin_value.ToString(coin.coin_value.FromSmallestUnits(uint256_t(value)));
    item.coin_uid = coin.coin_uid;
    item.tx_hash = hash;
    return item;
}

void AddressHistoryBuilder::AddXmrTransfers(const std::shared_ptr<coins::Coin>& coin,
                                            const monero::rpcserver::GetTransfersResponse& transfers) {
    // Outgoing entries name the first own address as sender, or an empty text when there is none.
    const std::string own = own_addresses_.empty() ? std::string() : own_addresses_.front();
    const auto add = [&](const monero::rpcserver::TransferEntry& entry, bool outgoing) {
        TxHistoryItem item;
        item.tx_hash = entry.txid;
        item.coin_uid = coin->coin_uid;
        item.amount = coin->coin_value.ToString(coin->coin_value.FromSmallestUnits(uint256_t(entry.amount)));
        item.direction = outgoing ? 1 : 0;
        item.timestamp = static_cast<int64_t>(entry.timestamp);
        item.mined = entry.height > 0;
        if (outgoing) {
            item.from = std::vector<std::string>{own};
            std::vector<std::string> to;
            for (const auto& destination : entry.destinations) {
                to.push_back(destination.address);
            }
            item.to = std::move(to);
        } else {
            // The sender stays unset, since Monero does not reveal it to the receiver. An entry
            // without an address is credited to the first own address.
            item.to = std::vector<std::string>{entry.address.empty() ? own : entry.address};
        }
        history_.items.push_back(std::move(item));
    };
    // The list order fixes the item order, and with it which row of a transaction
    // MergeTransactionItems keeps as the first.
    for (const auto* list : {&transfers.in, &transfers.pool}) {
        for (const auto& entry : *list) {
            add(entry, false);
        }
    }
    for (const auto* list : {&transfers.out, &transfers.pending}) {
        for (const auto& entry : *list) {
            add(entry, true);
        }
    }
}

void AddressHistoryBuilder::AddErc20Transfer(const std::shared_ptr<coins::Coin>& coin,
                                             const ethereum::etherscan::Erc20HistoryElement& row) {
    // Time stamp, value and confirmations are all read before the item is appended, so a row that
    // throws leaves the history as it was.
    const int64_t timestamp = ReadUint32(row.timeStamp);
    TxHistoryItem item = MakeItem(*coin, row.hash, row.from, row.to, row.value);
    item.timestamp = timestamp;
    // "9" confirmations are still unmined, "10" are mined.
    item.mined = ReadInt64(row.confirmations) >= 10;
    history_.items.push_back(std::move(item));
}

void AddressHistoryBuilder::AddEthTransaction(const std::shared_ptr<coins::Coin>& coin,
                                              const ethereum::etherscan::EthHistoryElement& row) {
    // A zero value moves no coins, as with many contract calls. The test is on the text, so only
    // exactly "0" is skipped.
    if (row.value == "0") {
        return;
    }
    const int64_t timestamp = ReadInt64(row.timeStamp);
    TxHistoryItem item =
        MakeItem(*coin, row.hash, row.from, row.contractAddress.empty() ? row.to : row.contractAddress, row.value);
    item.timestamp = timestamp;
    item.mined = ReadInt64(row.confirmations) >= 10;
    history_.items.push_back(std::move(item));
}

void AddressHistoryBuilder::AddEthInternalTransaction(const std::shared_ptr<coins::Coin>& coin,
                                                      const ethereum::etherscan::EthInternalHistoryElement& row) {
    if (row.value == "0") {
        return;
    }
    const int64_t timestamp = ReadUint32(row.timeStamp);
    TxHistoryItem item = MakeItem(*coin, row.hash, row.from, row.to, row.value);
    item.timestamp = timestamp;
    // No confirmation count is read for internal transactions; each one added counts as mined.
    item.mined = true;
    history_.items.push_back(std::move(item));
}

void AddressHistoryBuilder::AddBtcTransaction(const std::shared_ptr<coins::Coin>& coin,
                                              const TransactionVerboseWithInputs& transaction, bool outgoing) {
    if (!coin) {
        return;
    }
    const TransactionVerbose& tx = transaction.transaction;
    const auto amountText = [&](const VoutElement& output) { return coin->coin_value.ToString(output.value); };

    if (outgoing) {
        // Collects one address per own output spent, so an address that funds two inputs is listed
        // twice.
        std::vector<std::string> ownInputs;
        for (const auto& input : tx.vin) {
            if (const VoutElement* spent = SpentOutput(transaction, input)) {
                if (auto own = OwnAddressOf(*spent)) {
                    ownInputs.push_back(std::move(*own));
                }
            }
        }
        // Without an own input the transaction is not outgoing; the call with `outgoing` false
        // handles it.
        if (ownInputs.empty()) {
            return;
        }
        for (const auto& output : tx.vout) {
            // An own output is change and gets no row. Spending 1.0 as 0.3 to a foreign address
            // and 0.69 back gives one row of 0.3; the fee of 0.01 is not part of the amount.
            if (OwnAddressOf(output)) {
                continue;
            }
            TxHistoryItem item = CommonItem(*coin, tx);
            item.direction = 1;
            item.amount = amountText(output);
            item.from = ownInputs;
            item.to = AddressesOf(output);
            history_.items.push_back(std::move(item));
        }
        return;
    }

    // One own input makes the whole transaction outgoing, so its change is not reported as
    // received. An input whose spent output is not found counts as foreign.
    for (const auto& input : tx.vin) {
        if (const VoutElement* spent = SpentOutput(transaction, input)) {
            if (OwnAddressOf(*spent)) {
                return;
            }
        }
    }
    for (const auto& output : tx.vout) {
        const auto own = OwnAddressOf(output);
        if (!own) {
            continue;
        }
        // Built anew for each own output because the list is moved into the item below.
        std::vector<std::string> inputAddresses;
        for (const auto& entry : transaction.inputs) {
            if (entry.index >= 0 && static_cast<size_t>(entry.index) < entry.transaction.vout.size()) {
                const auto from = AddressesOf(entry.transaction.vout[static_cast<size_t>(entry.index)]);
                inputAddresses.insert(inputAddresses.end(), from.begin(), from.end());
            }
        }
        // A row needs at least one known sender, so a transaction whose spent outputs were not
        // supplied adds nothing.
        if (inputAddresses.empty()) {
            continue;
        }
        TxHistoryItem item = CommonItem(*coin, tx);
        item.direction = 0;
        item.amount = amountText(output);
        item.from = std::move(inputAddresses);
        item.to = std::vector<std::string>{*own};
        history_.items.push_back(std::move(item));
    }
}

void AddressHistoryBuilder::MergeTransactionItems(const std::shared_ptr<coins::Coin>& coin) {
    if (!coin) {
        return;
    }
    // Per transaction: whether it has an outgoing row (which then decides the direction).
    std::map<std::string, bool> outgoing;
    // A full pass comes first because an outgoing row may follow incoming ones of the same
    // transaction.
    for (const auto& item : history_.items) {
        outgoing[item.tx_hash] = outgoing[item.tx_hash] || item.direction == 1;
    }
    std::vector<TxHistoryItem> merged;
    // Maps a hash to its row's index in `merged`; `sums` gets an entry only once a transaction has
    // a second row.
    std::map<std::string, size_t> place;
    std::map<std::string, float100_t> sums;
    for (auto& item : history_.items) {
        // Rows of the losing direction are dropped whole, and their amounts do not enter the sum.
        if ((item.direction == 1) != outgoing[item.tx_hash]) {
            continue;
        }
        const auto found = place.find(item.tx_hash);
        if (found == place.end()) {
            // The index must be stored before the row is moved, as the move may empty the hash
            // used as key.
            place.emplace(item.tx_hash, merged.size());
            merged.push_back(std::move(item));
            continue;
        }
        // Only the amount and the "to" list take in later rows; sender, time stamp and mined state
        // stay those of the first. The reference holds because nothing is added to `merged` while
        // it is in use.
        TxHistoryItem& first = merged[found->second];
        auto sum = sums.find(item.tx_hash);
        if (sum == sums.end()) {
            // The sum starts from the first row's amount, so rows of 0.1 and 0.2 end as 0.3.
            sum = sums.emplace(item.tx_hash, utils::ParseFloat100(first.amount)).first;
        }
        sum->second += utils::ParseFloat100(item.amount);
        if (item.to) {
            if (!first.to) {
                first.to.emplace();
            }
            for (const auto& address : *item.to) {
                if (std::find(first.to->begin(), first.to->end(), address) == first.to->end()) {
                    first.to->push_back(address);
                }
            }
        }
    }
    for (auto& item : merged) {
        // A transaction of one row keeps its amount text as written (the decimal arithmetic is
        // the costly part of a large history).
        const auto sum = sums.find(item.tx_hash);
        if (sum != sums.end()) {
            item.amount = coin->coin_value.ToString(sum->second);
        }
    }
    // The old rows were partly moved from above, so the list is replaced as a whole.
    history_.items = std::move(merged);
}

}  // namespace velkor::core
