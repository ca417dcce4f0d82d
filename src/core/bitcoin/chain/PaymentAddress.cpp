/*
 * Converts between a version byte with a 20-byte hash and its Base58Check text; both directions
 * use the same 21-byte payload layout, version first.
 */
#include "core/bitcoin/chain/PaymentAddress.h"

#include "core/bitcoin/chain/Base58Check.h"

#include <algorithm>

namespace velkor::core::bitcoin::chain {

std::string PaymentAddress::ToString() const {
    Bytes payload{version};
    payload.insert(payload.end(), hash.begin(), hash.end());
    return EncodeBase58Check(payload);
}

std::optional<PaymentAddress> PaymentAddress::Parse(const std::string& text) {
    const auto payload = DecodeBase58Check(text);
    // One version byte plus 20 hash bytes; any other length would not fit the fixed-size copy
    // below.
    if (!payload || payload->size() != 21) {
        return std::nullopt;
    }
    PaymentAddress address;
    address.version = payload->front();
    std::copy(payload->begin() + 1, payload->end(), address.hash.begin());
    return address;
}

}  // namespace velkor::core::bitcoin::chain
