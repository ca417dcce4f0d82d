/*
 * Turns the transfer parameters into the JSON object that TransferRequest hands to its base class.
 */
#include "core/monero/rpcserver/TransferParams.h"

namespace velkor::core::monero::rpcserver {

void to_json(nlohmann::json& json, const TransferParams& params) {
    // No member is left out for holding its default: a default-constructed value gives eleven
    // members, with [] for both lists, 0 for the numbers and false for the flags.
    json = nlohmann::json{{"destinations", params.destinations},
                          {"account_index", params.account_index},
                          {"subaddr_indices", params.subaddr_indices},
                          {"priority", params.priority},
                          {"mixin", params.mixin},
                          {"ring_size", params.ring_size},
                          {"unlock_time", params.unlock_time},
                          {"get_tx_key", params.get_tx_key},
                          {"do_not_relay", params.do_not_relay},
                          {"get_tx_hex", params.get_tx_hex},
                          {"get_tx_metadata", params.get_tx_metadata}};
}

}  // namespace velkor::core::monero::rpcserver
