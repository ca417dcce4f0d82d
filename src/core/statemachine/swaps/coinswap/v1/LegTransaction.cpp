/*
 * Moves one swap transaction between its typed members and the flat keys of a section in the JSON
 * record. Reading and writing walk the same list of key and member pairs, and overloads chosen by
 * member type do the conversion on reading. Edits to the struct reach the record only when it is
 * written back, where an empty member means its key is erased.
 */
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"

#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

// These spellings are part of the stored format: after a change, existing records would read as
// lacking the member. None may start with "child-", or a "fund" key could coincide with one of
// "fund-child".
constexpr char kTxid[] = "txid";
constexpr char kHex[] = "tx-hex";
constexpr char kSendTimestamp[] = "send-timestamp-ms";
constexpr char kBumpTimestamp[] = "bump-timestamp-ms";
constexpr char kConfirmations[] = "tx-confirmations";
constexpr char kConfirmTimestamp[] = "confirm-timestamp-ms";
constexpr char kMinedTimestamp[] = "mined-timestamp-ms";
constexpr char kReplaced[] = "replaced";
constexpr char kVout[] = "vout";
constexpr char kAddress[] = "address";
constexpr char kScript[] = "script";
constexpr char kLostTimestamp[] = "lost-timestamp-ms";
constexpr char kFee[] = "fee";
constexpr char kChangePath[] = "change-path";

// Maps the members to their keys once, for reading and writing alike.
template <typename Record, typename Visit>
void ForEachMember(Record& tx, Visit&& visit) {
    // A member left out of this list is neither read nor written, yet still counts in the struct's
    // comparison.
    visit(kTxid, tx.txid);
    visit(kHex, tx.hex);
    visit(kSendTimestamp, tx.send_timestamp_ms);
    visit(kBumpTimestamp, tx.bump_timestamp_ms);
    visit(kConfirmations, tx.confirmations);
    visit(kConfirmTimestamp, tx.confirm_timestamp_ms);
    visit(kMinedTimestamp, tx.mined_timestamp_ms);
    visit(kReplaced, tx.replaced);
    visit(kVout, tx.vout);
    visit(kAddress, tx.address);
    visit(kScript, tx.script);
    visit(kLostTimestamp, tx.lost_timestamp_ms);
    visit(kFee, tx.fee);
    visit(kChangePath, tx.change_path);
}

void ReadValue(const nlohmann::json& value, std::optional<std::string>& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
    }
}

void ReadValue(const nlohmann::json& value, std::optional<int64_t>& out) {
    int64_t number = 0;
    if (JsonNumberToInt64(value, number)) {
        out = number;
    }
}

void ReadValue(const nlohmann::json& value, std::optional<uint64_t>& out) {
    if (value.is_number_unsigned()) {
        // The sign is checked before the cast, which would turn -1 into 2^64 - 1.
        out = value.get<uint64_t>();
    } else if (value.is_number_integer() && value.get<int64_t>() >= 0) {
        out = static_cast<uint64_t>(value.get<int64_t>());
    }
}

void ReadValue(const nlohmann::json& value, std::optional<nlohmann::json>& out) {
    // Any kind is taken, even null, so a stored null becomes a present member and is written back
    // as null.
    out = value;
}

}  // namespace

LegTransaction LegTransaction::Read(const nlohmann::json& chain, const std::string& section, const std::string& kind) {
    LegTransaction tx;
    if (!chain.is_object()) {
        return tx;
    }
    const auto part = chain.find(section);
    if (part == chain.end() || !part->is_object()) {
        return tx;
    }
    ForEachMember(tx, [&](const char* key, auto& member) {
        // The kind "fund" and the key "txid" look up "fund-txid". A value the overload refuses
        // leaves the member empty, so writing the struct back erases that key.
        const auto found = part->find(kind + "-" + key);
        if (found != part->end()) {
            ReadValue(*found, member);
        }
    });
    return tx;
}

void LegTransaction::Write(nlohmann::json& chain, const std::string& section, const std::string& kind) const {
    // An entirely empty transaction must still go on when its section exists, because its old keys
    // have to be erased there.
    if (*this == LegTransaction()) {
        const auto part = chain.is_object() ? chain.find(section) : chain.end();
        if (!chain.is_object() || part == chain.end() || !part->is_object()) {
            // Nothing to write and nothing to remove: the record stays as it is.
            return;
        }
    }
    if (chain.is_null()) {
        chain = nlohmann::json::object();
    }
    nlohmann::json& part = chain[section];
    if (part.is_null()) {
        part = nlohmann::json::object();
    }
    ForEachMember(*this, [&](const char* key, const auto& member) {
        if (member) {
            part[kind + "-" + key] = *member;
        } else {
            // Erasing a key that is not there does nothing, so no lookup is needed first.
            part.erase(kind + "-" + key);
        }
    });
}

// With the txid gone IsPending turns false. The confirmation time, the fee and the change path
// also stay, so code that records a new transaction must replace those that no longer apply.
void LegTransaction::ForgetSent() {
    txid.reset();
    hex.reset();
    send_timestamp_ms.reset();
    replaced.reset();
    bump_timestamp_ms.reset();
    mined_timestamp_ms.reset();
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
