/*
 * Converts wallet transfer records between JSON and structs, one reader and one writer per record
 * type. The JSON library finds these overloads by argument type, so writing an entry also runs the
 * index and destination writers for its nested members and lists. Readers and writers must agree
 * on each key string, because text written here is read back by the same keys.
 */
#include "core/monero/rpcserver/TransferEntry.h"

#include "core/monero/rpcserver/RecordFields.h"

namespace velkor::core::monero::rpcserver {

void from_json(const nlohmann::json& json, SubaddressIndex& index) {
    if (!json.is_object()) {
        return;
    }
    ReadMember(json, "major", index.major);
    ReadMember(json, "minor", index.minor);
}

void from_json(const nlohmann::json& json, Destination& destination) {
    if (!json.is_object()) {
        return;
    }
    ReadMember(json, "address", destination.address);
    ReadMember(json, "amount", destination.amount);
}

// Nothing here clears the entry first, and members are read one after another. If one of them
// throws, those read before it have already been changed: a "fee" of the wrong type leaves a new
// address and amount beside the old height.
void from_json(const nlohmann::json& json, TransferEntry& entry) {
    if (!json.is_object()) {
        return;
    }
    ReadMember(json, "address", entry.address);
    ReadMember(json, "amount", entry.amount);
    ReadMember(json, "amounts", entry.amounts);
    ReadMember(json, "confirmations", entry.confirmations);
    ReadMember(json, "double_spend_seen", entry.double_spend_seen);
    ReadMember(json, "fee", entry.fee);
    ReadMember(json, "height", entry.height);
    ReadMember(json, "locked", entry.locked);
    ReadMember(json, "note", entry.note);
    ReadMember(json, "payment_id", entry.payment_id);
    ReadMember(json, "subaddr_index", entry.subaddr_index);
    ReadMember(json, "subaddr_indices", entry.subaddr_indices);
    ReadMember(json, "suggested_confirmations_threshold", entry.suggested_confirmations_threshold);
    ReadMember(json, "timestamp", entry.timestamp);
    ReadMember(json, "txid", entry.txid);
    ReadMember(json, "type", entry.type);
    ReadMember(json, "unlock_time", entry.unlock_time);
    ReadMember(json, "destinations", entry.destinations);
}

void to_json(nlohmann::json& json, const SubaddressIndex& index) {
    // A braced list in which each element is a pair starting with a string becomes a JSON object,
    // not an array: major 0 and minor 2 give {"major":0,"minor":2}.
    json = nlohmann::json{{"major", index.major}, {"minor", index.minor}};
}

void to_json(nlohmann::json& json, const Destination& destination) {
    json = nlohmann::json{{"address", destination.address}, {"amount", destination.amount}};
}

void to_json(nlohmann::json& json, const TransferEntry& entry) {
    // Starting from a fresh object drops whatever the target held; string keys on a leftover array
    // would throw. The order of the assignments below does not shape the text, since the library's
    // default object type sorts its keys: "destinations", set last, comes right after
    // "confirmations".
    json = nlohmann::json::object();
    json["address"] = entry.address;
    json["amount"] = entry.amount;
    json["amounts"] = entry.amounts;
    json["confirmations"] = entry.confirmations;
    json["double_spend_seen"] = entry.double_spend_seen;
    json["fee"] = entry.fee;
    json["height"] = entry.height;
    json["locked"] = entry.locked;
    json["note"] = entry.note;
    json["payment_id"] = entry.payment_id;
    json["subaddr_index"] = entry.subaddr_index;
    json["subaddr_indices"] = entry.subaddr_indices;
    json["suggested_confirmations_threshold"] = entry.suggested_confirmations_threshold;
    json["timestamp"] = entry.timestamp;
    json["txid"] = entry.txid;
    json["type"] = entry.type;
    json["unlock_time"] = entry.unlock_time;
    json["destinations"] = entry.destinations;
}

}  // namespace velkor::core::monero::rpcserver
