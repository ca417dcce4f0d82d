#pragma once

#include <string>

namespace velkor::core::network {

// A server found serving another network than the account's, which the account therefore does not
// use. Both are named as the user knows networks, with what identifies them on the wire:
// "Ethereum (chain id 1)" against "Ethereum Sepolia (chain id 11155111)".
struct NetworkMismatch {
    std::string expected;
    std::string found;

    bool operator==(const NetworkMismatch&) const = default;
};

}  // namespace velkor::core::network
