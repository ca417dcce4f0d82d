#pragma once

// The calls a Monero/Ethereum swap makes to the shared swap contract (and, for a token, to the
// token contract), in the contract's ABI: every argument a 32-byte word, a swap passed as its ten
// words in place. Pure encoding: nothing here reads a swap record or talks to a node.

#include <boost/multiprecision/cpp_int.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

class SharedSwapContract {
public:
    using Bytes = std::vector<uint8_t>;
    using Word = std::array<uint8_t, 32>;
    using uint256_t = boost::multiprecision::uint256_t;

    // The swap as the contract knows it. Addresses are hex texts with or without "0x"; an ether
    // swap has the zero address as asset and asset holder.
    struct Terms {
        std::string owner;
        std::string claimer;
        Word claim_commitment{};
        Word refund_commitment{};
        uint256_t timeout1 = 0;
        uint256_t timeout2 = 0;
        std::string asset;
        std::string asset_holder;
        uint256_t value = 0;
        uint256_t nonce = 0;
    };

    static constexpr const char* kZeroAddress = "0x0000000000000000000000000000000000000000";
    // The two windows asked for when a swap is made, in seconds: the first from the swap's block,
    // the second after the first.
    static constexpr uint32_t kWindow1Sec = 14400;
    static constexpr uint32_t kWindow2Sec = 10800;

    // The swap's ten words (320 bytes). Throws "invalid address" for an address beyond 20 bytes.
    static Bytes SwapWords(const Terms& terms);
    // Keccak-256 of the ten words: "0x" and 64 lower-case hex digits, as the contract's logs name
    // the swap.
    static std::string SwapId(const Terms& terms);

    static Bytes GetSwapAssetCall();
    static Bytes GetAssetPoolSizeCall();
    // The token transfer that fills the asset holder of a token swap.
    static Bytes TransferCall(const std::string& to, const uint256_t& value);
    // newSwap(claimer, claim and refund commitments, the two window lengths, asset, asset holder,
    // value, nonce): the owner and the absolute windows come from the contract.
    static Bytes NewSwapCall(const Terms& terms, uint32_t window1Sec, uint32_t window2Sec);
    static Bytes SetReadyCall(const Terms& terms);
    // claim or refund with the secret (64 hex digits of the secret's little-endian bytes, as the
    // swap keys store them).
    static Bytes ClaimCall(const Terms& terms, const std::string& secretHex);
    static Bytes RefundCall(const Terms& terms, const std::string& secretHex);

    // Keccak-256 of the 64 bytes X and Y of the compressed secp256k1 point in hex: what the
    // contract binds a secret to. Throws for a text beyond 33 bytes or a point off the curve.
    static Word PublicKeyCommitment(const std::string& compressedPointHex);
    // The secret as the contract reads it: its 32 bytes in reverse order. Throws "invalid data
    // size" beyond 32 bytes.
    static Word SecretWord(const std::string& secretHex);
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
