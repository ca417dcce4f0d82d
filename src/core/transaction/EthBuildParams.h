#pragma once

#include "app/utils/Float100.h"
#include "core/transaction/BuildParams.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <optional>
#include <string>

namespace velkor::core::transaction {

// What an Ethereum-chain account builds: ETH or a token amount to one recipient. Absent fields
// are taken from the node (nonce, gas price) or from the defaults of the builder.
class EthBuildParams : public BuildParams {
public:
    using BuildParams::BuildParams;

    std::optional<bool> subtract_fee;
    std::optional<boost::multiprecision::uint256_t> nonce;
    std::optional<boost::multiprecision::uint256_t> gas_limit;
    std::optional<boost::multiprecision::uint256_t> gas_price;
    std::optional<boost::multiprecision::uint256_t> amount;
    std::optional<std::string> address;
    std::optional<float100_t> fee_multiplier;
};

}  // namespace velkor::core::transaction
