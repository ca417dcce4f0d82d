#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"

#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace velkor::core::bitcoin::electrum {

namespace {

// Unsigned 64-bit value of a fee as the servers send it; floating values from 2^63 on keep
// their top bit instead of overflowing the conversion.
uint64_t FeeValue(const nlohmann::json& value) {
    if (!value.is_number_float()) {
        return value.get<uint64_t>();
    }
    constexpr double kTopBit = 9223372036854775808.0;
    const double number = value.get<double>();
    if (number < kTopBit) {
        // Below -2^63 the conversion would be undefined; that throws the out-of-range error.
        return static_cast<uint64_t>(core::jsonfields::ReadInt64(value));
    }
    if (number >= 2 * kTopBit) {
        throw nlohmann::json::out_of_range::create(406, "number overflow reading a fee", &value);
    }
    return static_cast<uint64_t>(std::trunc(number - kTopBit)) | (uint64_t{1} << 63);
}

}  // namespace

void from_json(const nlohmann::json& json, BtcTransactionHistoryElement& element) {
    if (json.contains("fee")) {
        element.fee = FeeValue(json.at("fee"));
    }
    if (json.contains("height")) {
        element.height = core::jsonfields::ReadInt64(json.at("height"));
    }
    if (json.contains("tx_hash")) {
        element.tx_hash = json.at("tx_hash").get<std::string>();
    }
}

void to_json(nlohmann::json& json, const BtcTransactionHistoryElement& element) {
    json = nlohmann::json::object();
    if (element.fee) {
        json["fee"] = *element.fee;
    }
    json["height"] = element.height;
    json["tx_hash"] = element.tx_hash;
}

}  // namespace velkor::core::bitcoin::electrum
