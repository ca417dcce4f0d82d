/*
 * Keeps lists of sent Ethereum transactions inside a JSON record, at [role][key]: "txs" holds the
 * current ones, oldest first, and "txs_rm" those taken out of use. Appending adds at the end,
 * while reverting moves the last entry and archiving moves them all to "txs_rm", so no entry is
 * dropped. An entry whose broadcast had no answer also carries its raw transaction until it is
 * marked as answered. The functions change the caller's JSON in place and save nothing.
 */
#include "core/statemachine/swaps/coinswap/v1/SentEthTransaction.h"

#include "core/swaps/coinswap/JsonNumbers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using boost::multiprecision::uint256_t;

// A decimal or 0x-prefixed hexadecimal number that fits 256 bits. Unlike the node's quantity
// reading, a leading zero never means octal: the stored numbers are written in decimal.
std::optional<uint256_t> ReadNumber(const std::string& text) {
    // A bare "0x" is too short to count as hexadecimal, and then fails the decimal test on its
    // "x".
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // The unsigned parameter matters: a negative char passed to these functions is undefined
    // behaviour.
    const auto isDigit = [hex](unsigned char c) { return hex ? std::isxdigit(c) != 0 : std::isdigit(c) != 0; };
    // Signs, spaces and decimal points are refused as well, so "-1" and "1.5" give nothing.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return std::nullopt;
    }
    // Boost reads a leading zero as octal: drop the zeros of a decimal, keeping one digit.
    const size_t zeros = hex ? 0 : std::min(digits.find_first_not_of('0'), digits.size() - 1);
    // "0012" drops two zeros and reads as 12; for "000" the search finds no other digit, the cap
    // of size minus one gives 2, and "0" is left. The unbounded type holds the true value, so the
    // check below can see that it is too large before it is narrowed.
    const boost::multiprecision::cpp_int number(hex ? "0x" + digits : digits.substr(zeros));
    if (number > boost::multiprecision::cpp_int(std::numeric_limits<uint256_t>::max())) {
        return std::nullopt;
    }
    return static_cast<uint256_t>(number);
}

std::optional<uint256_t> ReadNumberText(const nlohmann::json& value) {
    // Only text is accepted: a JSON number gives nothing, even when it is whole.
    return value.is_string() ? ReadNumber(value.get_ref<const std::string&>()) : std::nullopt;
}

// [role][key] when both levels are there.
const nlohmann::json* FindList(const std::string& role, const std::string& key, const nlohmann::json& value) {
    if (!value.is_object() || !value.contains(role) || !value.at(role).is_object() || !value.at(role).contains(key)) {
        return nullptr;
    }
    return &value.at(role).at(key);
}

const nlohmann::json* FindTxs(const std::string& role, const std::string& key, const nlohmann::json& value) {
    const nlohmann::json* list = FindList(role, key, value);
    if (list == nullptr || !list->is_object() || !list->contains("txs")) {
        return nullptr;
    }
    const nlohmann::json& txs = list->at("txs");
    // An empty list counts as none, which lets callers take back() without a check of their own.
    return txs.is_array() && !txs.empty() ? &txs : nullptr;
}

// "txs" and "txs_rm" of a list whose "txs" holds something, creating "txs_rm"; null otherwise.
nlohmann::json* ListToMoveFrom(const std::string& role, const std::string& key, nlohmann::json& value) {
    // Looked up through the const path first, because the [] below would create missing levels in
    // the record.
    if (FindTxs(role, key, value) == nullptr) {
        return nullptr;
    }
    nlohmann::json& list = value[role][key];
    nlohmann::json& removed = list["txs_rm"];
    if (removed.is_null()) {
        removed = nlohmann::json::array();
    }
    return &list;
}

}  // namespace

nlohmann::json SentEthTransactionToJson(const SentEthTransaction& entry) {
    // Price and nonce are written as decimal text, since 256-bit values don't fit a JSON integer;
    // ReadNumber reads them back.
    return {{"gas-price", entry.gas_price.str()},
            {"nonce", entry.nonce.str()},
            {"timestamp-ms", entry.timestamp_ms},
            {"txid", entry.txid}};
}

nlohmann::json UnansweredEthBroadcastToJson(const SentEthTransaction& entry, const std::string& raw) {
    // The two extra fields don't disturb ParseSentEthTransaction, which reads such an entry like
    // any other.
    nlohmann::json element = SentEthTransactionToJson(entry);
    element["raw"] = raw;
    element["unanswered"] = true;
    return element;
}

std::optional<std::string> GetUnansweredEthBroadcastRaw(const nlohmann::json& element) {
    // Only the JSON value true counts; 1 or "true" does not.
    if (!element.is_object() || element.value("unanswered", nlohmann::json()) != nlohmann::json(true)) {
        return std::nullopt;
    }
    const auto raw = element.find("raw");
    // The shortest text accepted is a lower-case "0x" with two characters after it. Whether those
    // are hex digits is not checked here.
    if (raw == element.end() || !raw->is_string() || raw->get_ref<const std::string&>().size() < 4 ||
        raw->get_ref<const std::string&>().compare(0, 2, "0x") != 0) {
        return std::nullopt;
    }
    return raw->get<std::string>();
}

std::optional<SentEthTransaction> ParseSentEthTransaction(const nlohmann::json& element) {
    try {
        if (!element.is_object()) {
            return std::nullopt;
        }
        for (const char* key : {"txid", "nonce", "gas-price", "timestamp-ms"}) {
            if (!element.contains(key)) {
                return std::nullopt;
            }
        }
        const nlohmann::json& txid = element.at("txid");
        const nlohmann::json& timestamp = element.at("timestamp-ms");
        const auto nonce = ReadNumberText(element.at("nonce"));
        const auto gasPrice = ReadNumberText(element.at("gas-price"));
        // The time may be any JSON number, but nonce and price must have been readable text.
        if (!txid.is_string() || !timestamp.is_number() || !nonce || !gasPrice) {
            return std::nullopt;
        }
        SentEthTransaction entry;
        entry.timestamp_ms = velkor::core::swaps::coinswap::JsonToInt64(timestamp);
        entry.gas_price = *gasPrice;
        entry.nonce = *nonce;
        entry.txid = txid.get<std::string>();
        return entry;
    } catch (...) {
        // A floating-point time outside the 64-bit range.
        return std::nullopt;
    }
}

std::optional<nlohmann::json> GetLastSentEthTransaction(const std::string& role, const std::string& key,
                                                        const nlohmann::json& value) {
    const nlohmann::json* txs = FindTxs(role, key, value);
    // The element is returned as stored, not parsed, so its "unanswered" and "raw" fields are
    // still there for GetUnansweredEthBroadcastRaw.
    return txs == nullptr ? std::nullopt : std::optional<nlohmann::json>(txs->back());
}

std::optional<std::vector<SentEthTransaction>> GetSentEthTransactions(const std::string& role, const std::string& key,
                                                                      const nlohmann::json& value) {
    const nlohmann::json* txs = FindTxs(role, key, value);
    if (txs == nullptr) {
        return std::nullopt;
    }
    std::vector<SentEthTransaction> entries;
    for (const nlohmann::json& element : *txs) {
        auto entry = ParseSentEthTransaction(element);
        if (!entry) {
            // One unreadable element voids the whole result, so that a caller does not take a
            // partial list for the full one.
            return std::nullopt;
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

void AppendSentEthTransaction(const std::string& role, const std::string& key, const nlohmann::json& element,
                              nlohmann::json& value) {
    // Each missing level starts as null and is given its type here. A level that already holds
    // another type is not replaced, and the JSON library throws on it.
    if (value.is_null()) {
        value = nlohmann::json::object();
    }
    nlohmann::json& roleLevel = value[role];
    if (roleLevel.is_null()) {
        roleLevel = nlohmann::json::object();
    }
    nlohmann::json& list = roleLevel[key];
    if (list.is_null()) {
        list = nlohmann::json::object();
    }
    nlohmann::json& txs = list["txs"];
    if (txs.is_null()) {
        txs = nlohmann::json::array();
    }
    txs.push_back(element);
}

void ArchiveSentEthTransactions(const std::string& role, const std::string& key, nlohmann::json& value) {
    nlohmann::json* list = ListToMoveFrom(role, key, value);
    if (list == nullptr) {
        return;
    }
    nlohmann::json& removed = (*list)["txs_rm"];
    // Order is kept and earlier removals stay in front: with x removed before, archiving a and b
    // leaves x, a, b and an empty "txs".
    for (const nlohmann::json& element : (*list)["txs"]) {
        removed.push_back(element);
    }
    (*list)["txs"] = nlohmann::json::array();
}

void MarkLastSentEthTransactionAnswered(const std::string& role, const std::string& key, nlohmann::json& value) {
    if (FindTxs(role, key, value) == nullptr) {
        return;
    }
    nlohmann::json& last = value[role][key]["txs"].back();
    if (last.is_object()) {
        // Erasing an absent key does nothing, so marking an entry twice is harmless.
        last.erase("unanswered");
        last.erase("raw");
    }
}

void RevertLastSentEthTransaction(const std::string& role, const std::string& key, nlohmann::json& value) {
    nlohmann::json* list = ListToMoveFrom(role, key, value);
    if (list == nullptr) {
        return;
    }
    nlohmann::json& txs = (*list)["txs"];
    (*list)["txs_rm"].push_back(txs.back());
    // Erased only after the copy above, which still needs it. From a, b this leaves a, which is
    // then the last sent entry again.
    txs.erase(txs.size() - 1);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
