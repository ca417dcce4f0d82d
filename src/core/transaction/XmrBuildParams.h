#pragma once

#include "core/transaction/BuildParams.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <optional>
#include <string>

namespace velkor::core::transaction {

// What the Monero account builds: "send" (a payment, or with `sweep` every unlocked coin) or
// "fund-tx" (the funding of a swap's shared wallet, which always names its amount). Amounts are
// atomic units.
class XmrBuildParams : public BuildParams {
public:
    using BuildParams::BuildParams;

    std::optional<bool> sweep;
    std::optional<boost::multiprecision::uint256_t> amount;
    std::optional<std::string> address;
};

}  // namespace velkor::core::transaction
