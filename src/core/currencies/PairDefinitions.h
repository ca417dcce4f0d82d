#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace velkor::core::currencies {

// The roles (0 alpha, 1 beta) of codes `a` and `b` from the first defined pair holding both, in
// either order; the first role belongs to `a`. Nothing when no definition pairs the two codes.
std::optional<std::pair<int32_t, int32_t>> FindPairDefinition(const std::string& a, const std::string& b);

}  // namespace velkor::core::currencies
