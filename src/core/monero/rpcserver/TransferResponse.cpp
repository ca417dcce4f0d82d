/*
 * Fills the flat result record from the JSON answer to a transfer, lifting the key image list out
 * of its nested object.
 */
#include "core/monero/rpcserver/TransferResponse.h"

#include "core/monero/rpcserver/RecordFields.h"

namespace velkor::core::monero::rpcserver {

void from_json(const nlohmann::json& json, TransferResponse& response) {
    if (!json.is_object()) {
        return;
    }
    ReadMember(json, "amount", response.amount);
    ReadMember(json, "fee", response.fee);
    ReadMember(json, "weight", response.weight);
    ReadMember(json, "multisig_txset", response.multisig_txset);
    ReadMember(json, "unsigned_txset", response.unsigned_txset);
    ReadMember(json, "tx_blob", response.tx_blob);
    ReadMember(json, "tx_hash", response.tx_hash);
    ReadMember(json, "tx_key", response.tx_key);
    ReadMember(json, "tx_metadata", response.tx_metadata);
    // The list sits one level down: {"spent_key_images":{"key_images":["a","b"]}} yields two
    // strings. An absent, null or otherwise non-object wrapper is skipped without an error and
    // leaves the list as it was.
    const auto spent = json.find("spent_key_images");
    if (spent != json.end() && spent->is_object()) {
        ReadMember(*spent, "key_images", response.spent_key_images);
    }
}

}  // namespace velkor::core::monero::rpcserver
