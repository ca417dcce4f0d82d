// Saved address states as the wallet database hands them back, and the key path text inside them.

#include "FuzzSupport.h"

#include "core/hdwallet/AddressState.h"

#include <nlohmann/json.hpp>

namespace velkor::fuzz::address_state_fuzz {

using velkor::core::hdwallet::AddressState;
using velkor::core::hdwallet::DerivationPath;

namespace {

// A path read from text is written as text that reads to the same path.
void CheckPathText(const std::string& text) {
    const DerivationPath path = DerivationPath::FromString(text);
    const std::string written = path.ToString();
    const DerivationPath back = DerivationPath::FromString(written);
    FUZZ_CHECK(back == path);
    FUZZ_CHECK(back.IsValid() == path.IsValid());
    FUZZ_CHECK(back.ToString() == written);
    if (path.GetComponents().empty()) {
        FUZZ_CHECK(written.empty());
    }
}

}  // namespace

VELKOR_FUZZ_TARGET(address_state) {
    CheckPathText(velkor::fuzz::ToText(data, size));
    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return 0;
    }
    AddressState state;
    try {
        state = json->get<AddressState>();
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    if (json->is_object() && json->contains("path")) {
        CheckPathText((*json)["path"].get<std::string>());
    }
    const nlohmann::json written = state;
    const AddressState back = nlohmann::json::parse(written.dump()).get<AddressState>();
    FUZZ_CHECK(back == state);
    FUZZ_CHECK(back.path.IsValid() == state.path.IsValid());
    return 0;
}
}  // namespace velkor::fuzz::address_state_fuzz
