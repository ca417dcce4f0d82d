#pragma once

// Base58Check payment addresses: one version byte and a 20-byte key hash (pay-to-public-key-hash)
// or script hash (pay-to-script-hash).

#include "core/bitcoin/chain/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velkor::core::bitcoin::chain {

struct PaymentAddress {
    // Bitcoin's version bytes; a fork may use its own.
    static constexpr uint8_t kMainnetKeyHash = 0x00;
    static constexpr uint8_t kMainnetScriptHash = 0x05;
    static constexpr uint8_t kTestnetKeyHash = 0x6F;
    static constexpr uint8_t kTestnetScriptHash = 0xC4;

    uint8_t version = 0;
    Hash20 hash{};

    bool operator==(const PaymentAddress& other) const = default;

    std::string ToString() const;
    // No value unless the text is Base58Check of exactly 21 bytes. The version byte is handed
    // back, not judged: the caller checks it against its network.
    static std::optional<PaymentAddress> Parse(const std::string& text);
};

}  // namespace velkor::core::bitcoin::chain
