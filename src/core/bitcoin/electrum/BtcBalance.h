#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <nlohmann/json_fwd.hpp>

namespace velkor::core::bitcoin::electrum {

// The Electrum balance of one address in satoshis. Unconfirmed is negative when unconfirmed
// spends exceed unconfirmed receipts. 256-bit so that stored sums never overflow.
struct BtcBalance {
    boost::multiprecision::uint256_t confirmed = 0;
    boost::multiprecision::int256_t unconfirmed = 0;

    bool operator==(const BtcBalance& other) const = default;
};

// Reads "confirmed" and "unconfirmed" (JSON numbers), each only when present; throws the JSON
// library's type error for another JSON type.
void from_json(const nlohmann::json& json, BtcBalance& balance);

}  // namespace velkor::core::bitcoin::electrum
