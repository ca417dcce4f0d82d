#pragma once

#include "app/utils/Float100.h"
#include "core/transaction/BuildParams.h"

#include <optional>
#include <string>

namespace velkor::core::transaction {

// Build parameters of a BTC-like account. The account's own builder accepts the type "send" and
// reads the fields below; absent fields take the defaults noted.
class BtcBuildParams : public BuildParams {
public:
    using BuildParams::BuildParams;

    // Take the fee out of the amount; absent means false.
    std::optional<bool> subtract_fee;
    // Amount in smallest units.
    std::optional<uint256_t> amount;
    // Destination address.
    std::optional<std::string> address;
    // Factor on the network fee rate; absent means 1.
    std::optional<float100_t> fee_multiplier;
};

}  // namespace velkor::core::transaction
