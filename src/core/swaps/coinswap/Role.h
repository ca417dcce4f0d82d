#pragma once

#include <cstdint>
#include <string>

namespace velkor::core::swaps::coinswap {

// Alice is the side of the trade's taker, Bob the maker's side.
enum class Role : int32_t { None = 0, Alice = 1, Bob = 2 };

// "None", "Alice" or "Bob"; a value outside the enumeration gives "None".
std::string RoleToString(Role role);
// Exact, case-sensitive; any other text gives None.
Role RoleFromString(const std::string& text);

}  // namespace velkor::core::swaps::coinswap
