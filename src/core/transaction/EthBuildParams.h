#pragma once

#include "app/utils/Float100.h"
#include "core/transaction/BuildParams.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::transaction {

// What an Ethereum-chain transaction is built from. The account's "send" reads the amount,
// recipient text and fee fields; a swap transaction reads the chain id, the contract-creation
// flag, the recipient bytes, value and data. Absent fields are taken from the node (nonce, gas
// price) or from the defaults of the builder. Setters return the parameters for chaining.
class EthBuildParams : public BuildParams {
public:
    using uint256_t = boost::multiprecision::uint256_t;
    using Recipient = std::array<uint8_t, 20>;

    using BuildParams::BuildParams;

    EthBuildParams& SetChainId(uint64_t value) {
        chain_id = value;
        return *this;
    }
    // 1: the transaction creates a contract and has no recipient.
    EthBuildParams& SetCreatesContract(uint8_t value) {
        creates_contract = value;
        return *this;
    }
    EthBuildParams& SetTo(const Recipient& value) {
        to = value;
        return *this;
    }
    EthBuildParams& SetValue(const uint256_t& value) {
        this->value = value;
        return *this;
    }
    EthBuildParams& SetData(const std::vector<uint8_t>& value) {
        data = value;
        return *this;
    }
    EthBuildParams& SetNonce(const uint256_t& value) {
        nonce = value;
        return *this;
    }
    EthBuildParams& SetGasLimit(const uint256_t& value) {
        gas_limit = value;
        return *this;
    }
    EthBuildParams& SetGasPrice(const uint256_t& value) {
        gas_price = value;
        return *this;
    }
    // 1: an estimated gas price may go up to the high cap instead of the standard one.
    EthBuildParams& SetHighGasPriceCap(uint8_t value) {
        high_gas_price_cap = value;
        return *this;
    }

    std::optional<bool> subtract_fee;
    std::optional<uint256_t> nonce;
    std::optional<uint256_t> gas_limit;
    std::optional<uint256_t> gas_price;
    std::optional<uint256_t> amount;
    std::optional<std::string> address;
    std::optional<float100_t> fee_multiplier;

    std::optional<uint64_t> chain_id;
    std::optional<uint8_t> creates_contract;
    std::optional<Recipient> to;
    std::optional<uint256_t> value;
    std::optional<std::vector<uint8_t>> data;
    std::optional<uint8_t> high_gas_price_cap;
};

}  // namespace velkor::core::transaction
