/*
 * Looks up a key two levels deep without creating anything, so absent or non-object levels simply
 * give false.
 */
#include "core/swaps/coinswap/DataPart.h"

namespace velkor::core::swaps::coinswap {

bool HasSectionKey(const nlohmann::json& value, const std::string& section, const std::string& key) {
    if (!value.is_object()) {
        return false;
    }
    const auto found = value.find(section);
    return found != value.end() && found->is_object() && found->contains(key);
}

}  // namespace velkor::core::swaps::coinswap
