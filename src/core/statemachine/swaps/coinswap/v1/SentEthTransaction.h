#pragma once

// The transactions a swap sent on an Ethereum chain, kept in the swap record's transaction data
// under SentTxInfoKey as {role: {transaction key: {"txs": [...], "txs_rm": [...]}}}. "txs" lists
// what was sent for that role and key, oldest first, the last being the one waited for; "txs_rm"
// keeps what was taken out of it (vanished from the node, or archived after a failure).

#include <boost/multiprecision/cpp_int.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

inline constexpr const char* SentTxInfoKey = "coinswap::resend::sent-tx-info";

// One sent transaction: {"gas-price", "nonce", "timestamp-ms", "txid"}, the numbers as decimal
// text and the time in milliseconds since the Unix epoch.
struct SentEthTransaction {
    int64_t timestamp_ms = 0;
    boost::multiprecision::uint256_t gas_price = 0;
    boost::multiprecision::uint256_t nonce = 0;
    std::string txid;

    bool operator==(const SentEthTransaction& other) const = default;
};

// The stored form of an entry.
nlohmann::json SentEthTransactionToJson(const SentEthTransaction& entry);
// The stored form of an entry recorded before its broadcast: besides the four keys the signed
// transaction as "raw" ("0x" and hex) and "unanswered": true until the node has answered for it.
nlohmann::json UnansweredEthBroadcastToJson(const SentEthTransaction& entry, const std::string& raw);
// The signed transaction of an entry whose broadcast was never answered; nothing for any other
// entry (one answered, or recorded after its broadcast) and for one without readable bytes.
std::optional<std::string> GetUnansweredEthBroadcastRaw(const nlohmann::json& element);
// Reads an entry: all four keys, "txid" text, "nonce" and "gas-price" text holding a decimal or a
// 0x-prefixed hexadecimal number, "timestamp-ms" any JSON number (truncated toward zero). Nothing
// for anything else; never throws.
std::optional<SentEthTransaction> ParseSentEthTransaction(const nlohmann::json& element);

// A copy of the last element of [role][key]["txs"]; nothing when a level is missing or "txs" is
// not a non-empty array.
std::optional<nlohmann::json> GetLastSentEthTransaction(const std::string& role, const std::string& key,
                                                        const nlohmann::json& value);
// Every element of "txs", in order; nothing when there is none or any one is unreadable.
std::optional<std::vector<SentEthTransaction>> GetSentEthTransactions(const std::string& role, const std::string& key,
                                                                      const nlohmann::json& value);

// The writers create the missing levels; a level that exists but is not an object (or "txs",
// "txs_rm" that are not arrays) throws the JSON library's type error.
// Appends the element to "txs".
void AppendSentEthTransaction(const std::string& role, const std::string& key, const nlohmann::json& element,
                              nlohmann::json& value);
// Moves every element of a non-empty "txs" to the end of "txs_rm", in order.
void ArchiveSentEthTransactions(const std::string& role, const std::string& key, nlohmann::json& value);
// Moves the last element of a non-empty "txs" to the end of "txs_rm".
void RevertLastSentEthTransaction(const std::string& role, const std::string& key, nlohmann::json& value);
// Takes "unanswered" and "raw" off the last element of "txs": the node has answered for it. Nothing
// when "txs" is empty or missing.
void MarkLastSentEthTransactionAnswered(const std::string& role, const std::string& key, nlohmann::json& value);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
