/*
 * Converts a role to its stored text and back; both functions must keep the same spellings, or a
 * role written by one reads back as None.
 */
#include "core/swaps/coinswap/Role.h"

namespace velkor::core::swaps::coinswap {

std::string RoleToString(Role role) {
    switch (role) {
        case Role::Alice:
            return "Alice";
        case Role::Bob:
            return "Bob";
        case Role::None:
            break;
    }
    return "None";
}

Role RoleFromString(const std::string& text) {
    if (text == "Alice") {
        return Role::Alice;
    }
    if (text == "Bob") {
        return Role::Bob;
    }
    return Role::None;
}

}  // namespace velkor::core::swaps::coinswap
