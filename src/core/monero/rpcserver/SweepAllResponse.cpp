/*
 * Reads the sweep result member by member. An exception from a wrong type reaches PostRequest,
 * which settles an error and drops the half-filled record.
 */
#include "core/monero/rpcserver/SweepAllResponse.h"

#include "core/monero/rpcserver/RecordFields.h"

namespace velkor::core::monero::rpcserver {

// Found by the JSON library for each element of "spent_key_images_list"; an element that is no
// object yields an empty list and so keeps its position.
void from_json(const nlohmann::json& json, KeyImageList& list) {
    if (!json.is_object()) {
        return;
    }
    ReadMember(json, "key_images", list.key_images);
}

void from_json(const nlohmann::json& json, SweepAllResponse& response) {
    if (!json.is_object()) {
        return;
    }
    // Absent lists stay empty, so check each length before indexing one list by another.
    ReadMember(json, "tx_hash_list", response.tx_hash_list);
    ReadMember(json, "tx_key_list", response.tx_key_list);
    ReadMember(json, "amount_list", response.amount_list);
    ReadMember(json, "fee_list", response.fee_list);
    ReadMember(json, "weight_list", response.weight_list);
    ReadMember(json, "tx_blob_list", response.tx_blob_list);
    ReadMember(json, "tx_metadata_list", response.tx_metadata_list);
    ReadMember(json, "multisig_txset", response.multisig_txset);
    ReadMember(json, "unsigned_txset", response.unsigned_txset);
    ReadMember(json, "spent_key_images_list", response.spent_key_images_list);
}

}  // namespace velkor::core::monero::rpcserver
