/*
 * Builds the "generate_from_keys" parameters for a spending or a view-only wallet. The overload
 * called decides which: the one with `spendkey` adds that member to the view-only set, the other
 * leaves it out entirely. Both go through ViewOnlyParams, so the shared members cannot drift
 * apart.
 */
#include "core/monero/rpcserver/GenerateFromKeysRequest.h"

namespace velkor::core::monero::rpcserver {

namespace {

// A free function, because its result is needed before the base class is constructed. Blocks below
// `restore_height` are not scanned, so a value set too high hides earlier payments.
nlohmann::json ViewOnlyParams(const std::string& filename, const std::string& password, const std::string& address,
                              const std::string& viewkey, uint64_t restore_height, bool autosave_current) {
    return nlohmann::json{{"filename", filename},       {"password", password},
                          {"address", address},         {"viewkey", viewkey},
                          {"restore_height", restore_height}, {"autosave_current", autosave_current}};
}

nlohmann::json SpendingParams(const std::string& filename, const std::string& password, const std::string& address,
                              const std::string& viewkey, const std::string& spendkey, uint64_t restore_height,
                              bool autosave_current) {
    nlohmann::json params = ViewOnlyParams(filename, password, address, viewkey, restore_height, autosave_current);
    // Added even when `spendkey` is empty; callers wanting a view-only wallet use the shorter
    // constructor.
    params["spendkey"] = spendkey;
    return params;
}

}  // namespace

GenerateFromKeysRequest::GenerateFromKeysRequest(const std::string& filename, const std::string& password,
                                                 const std::string& address, const std::string& viewkey,
                                                 const std::string& spendkey, uint64_t restore_height,
                                                 bool autosave_current)
    : PostRequest("generate_from_keys",
                  SpendingParams(filename, password, address, viewkey, spendkey, restore_height, autosave_current)) {}

GenerateFromKeysRequest::GenerateFromKeysRequest(const std::string& filename, const std::string& password,
                                                 const std::string& address, const std::string& viewkey,
                                                 uint64_t restore_height, bool autosave_current)
    : PostRequest("generate_from_keys",
                  ViewOnlyParams(filename, password, address, viewkey, restore_height, autosave_current)) {}

}  // namespace velkor::core::monero::rpcserver
