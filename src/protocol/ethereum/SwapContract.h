#pragma once

// The contract that holds one side's Ethereum-side asset for a single swap. The funder creates it
// with the terms both peers agreed; the counterparty rebuilds the same creation code from the same
// terms and compares it with the creating transaction's input, so the bytes must never change.
//
// At run time the contract knows two calls: exactly 32 bytes of call data are taken as the secret
// and, when their SHA-256 equals the hash lock, the asset goes to the redeem address (log topic
// "redeemed", the secret as log data); empty call data after the lock time sends it back to the
// refund address (log topic "refunded"). Everything else reverts with "invalidSecret", or with
// "tooEarly" for a refund at or before the lock time.

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::protocol::ethereum {

using boost::multiprecision::uint256_t;

class SwapContract {
public:
    using Bytes = std::vector<uint8_t>;

    // What both peers agree on. Texts go into the code as they are (one leading "0x"/"0X" of an
    // address dropped): a text of another length yields other code, which the counterparty's
    // comparison then refuses.
    struct Terms {
        std::string secretHash;     // 64 hex digits: SHA-256 of the 32-byte secret
        uint32_t lockTime = 0;      // Unix seconds; a refund needs a block strictly later
        std::string redeemAddress;  // receives the asset with the secret
        std::string refundAddress;  // receives it back after the lock time
    };

    // Creation code of the contract for native ETH; the creating transaction's value is the
    // amount held. 311 bytes with terms of the stated widths.
    static Bytes NativeCreationCode(const Terms& terms);

    // Creation code of the contract for an ERC-20 token: it pays out `amount` smallest units of
    // the token at `tokenAddress` (which must be sent to the contract after its creation) and
    // does not check the token transfer's result. 411 bytes with terms of the stated widths.
    static Bytes Erc20CreationCode(const Terms& terms, const uint256_t& amount, const std::string& tokenAddress);

    // The topics of the contract's two events, as the node writes them: the event's name
    // right-padded to a word. A redeem logs "redeemed" with the secret as data, a refund
    // "refunded" without data.
    static constexpr const char* kRedeemedTopic = "0x72656465656d6564000000000000000000000000000000000000000000000000";
    static constexpr const char* kRefundedTopic = "0x726566756e646564000000000000000000000000000000000000000000000000";

    // Size of the runtime part, which starts after the 15-byte loader.
    static constexpr size_t kNativeRuntimeSize = 296;
    static constexpr size_t kErc20RuntimeSize = 396;
    static constexpr size_t kLoaderSize = 15;
};

}  // namespace velkor::protocol::ethereum
