/*
 * Converts the sweep settings into the params object that SweepAllRequest sends.
 */
#include "core/monero/rpcserver/SweepAllParams.h"

namespace velkor::core::monero::rpcserver {

// The assignment replaces whatever the target held, so it must come before the optional members
// are added. Plain members go out even at their defaults, for example "priority": 0 and an empty
// "subaddr_indices" array.
void to_json(nlohmann::json& json, const SweepAllParams& params) {
    json = nlohmann::json{{"address", params.address},
                          {"account_index", params.account_index},
                          {"subaddr_indices", params.subaddr_indices},
                          {"subaddr_indices_all", params.subaddr_indices_all},
                          {"priority", params.priority},
                          {"ring_size", params.ring_size},
                          {"unlock_time", params.unlock_time},
                          {"get_tx_keys", params.get_tx_keys},
                          {"do_not_relay", params.do_not_relay},
                          {"get_tx_hex", params.get_tx_hex},
                          {"get_tx_metadata", params.get_tx_metadata}};
    // Presence decides here as well: a below_amount set to 0 is sent, an unset one leaves no key.
    if (params.outputs) {
        json["outputs"] = *params.outputs;
    }
    if (params.payment_id) {
        json["payment_id"] = *params.payment_id;
    }
    if (params.below_amount) {
        json["below_amount"] = *params.below_amount;
    }
}

}  // namespace velkor::core::monero::rpcserver
