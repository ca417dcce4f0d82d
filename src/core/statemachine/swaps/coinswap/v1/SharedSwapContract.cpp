/*
 * Builds the call data, swap id and commitments of a swap from its terms, keeping no state between
 * calls. The private helpers turn hex texts and 32-byte words into typed ABI arguments, and the
 * public methods join these with a function name and a type list. Arguments and type list must
 * change together, because the selector is hashed from the signature while the words follow the
 * arguments.
 */
#include "core/statemachine/swaps/coinswap/v1/SharedSwapContract.h"

#include "app/utils/TextUtils.h"
#include "core/ethereum/solidity/Address.h"
#include "core/ethereum/solidity/Bytes.h"
#include "core/ethereum/solidity/Integer.h"
#include "core/ethereum/solidity/Tuple.h"
#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/private/crypto/ec/Secp256k1.h"

#include <algorithm>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

namespace sol = velkor::core::ethereum::solidity;

// The swap's member types, as every call that names a swap spells them.
constexpr const char* kContractSwapTypes =
    "(address,address,bytes32,bytes32,uint256,uint256,address,address,uint256,uint256)";

sol::Address ContractAddressArg(const std::string& hex) {
    return sol::Address(hex, true);
}

// A bytes32 whose big-endian encoding is the word as given.
sol::Bytes ContractWordArg(const SharedSwapContract::Word& word) {
    // This reversal cancels the one done in encoding: word[0] goes in last here and comes out as
    // the first encoded byte. Without it commitments and secrets would reach the contract
    // backwards.
    return sol::Bytes(32, sol::ByteVector(word.rbegin(), word.rend()));
}

sol::Struct ContractSwapArg(const SharedSwapContract::Terms& t) {
    // The members follow the order of kContractSwapTypes. The swap id is hashed from the same
    // words, so exchanging even two members of equal type would name another swap.
    return sol::Struct(ContractAddressArg(t.owner), ContractAddressArg(t.claimer), ContractWordArg(t.claim_commitment),
                       ContractWordArg(t.refund_commitment), sol::Integer(t.timeout1), sol::Integer(t.timeout2),
                       ContractAddressArg(t.asset), ContractAddressArg(t.asset_holder), sol::Integer(t.value), sol::Integer(t.nonce));
}

SharedSwapContract::Bytes ContractSwapAndSecretCall(const char* name, const SharedSwapContract::Terms& terms,
                                           const std::string& secretHex) {
    // The type constant brings its own parentheses, so the swap counts as one tuple argument and
    // the secret as a second. The call is 4 + 320 + 32 = 356 bytes long.
    return sol::EncodeCall(name, sol::Tuple(ContractSwapArg(terms), ContractWordArg(SharedSwapContract::SecretWord(secretHex))),
                           std::string(kContractSwapTypes) + ",bytes32");
}

}  // namespace

SharedSwapContract::Bytes SharedSwapContract::SwapWords(const Terms& terms) {
    return sol::EncodeWords(true, ContractSwapArg(terms));
}

std::string SharedSwapContract::SwapId(const Terms& terms) {
    // The hash covers timeout1 and timeout2, so the terms must already hold the absolute times the
    // contract set, not the window lengths given to newSwap.
    const auto digest = velkor::core::crypto::Keccak256(SwapWords(terms));
    return "0x" + velkor::utils::ToHex(Bytes(digest.begin(), digest.end()));
}

SharedSwapContract::Bytes SharedSwapContract::GetSwapAssetCall() {
    return sol::EncodeCall("getSwapAsset", sol::Tuple(), "");
}

SharedSwapContract::Bytes SharedSwapContract::GetAssetPoolSizeCall() {
    return sol::EncodeCall("getAssetPoolSize", sol::Tuple(), "");
}

SharedSwapContract::Bytes SharedSwapContract::TransferCall(const std::string& to, const uint256_t& value) {
    return sol::EncodeCall("transfer", sol::Tuple(ContractAddressArg(to), sol::Integer(value)), "address,uint256");
}

SharedSwapContract::Bytes SharedSwapContract::NewSwapCall(const Terms& t, uint32_t window1Sec, uint32_t window2Sec) {
    // The owner and both timeouts of the terms are not read, so they may still be unset here.
    return sol::EncodeCall("newSwap",
                           sol::Tuple(ContractAddressArg(t.claimer), ContractWordArg(t.claim_commitment),
                                      ContractWordArg(t.refund_commitment), sol::Integer(window1Sec),
                                      sol::Integer(window2Sec), ContractAddressArg(t.asset), ContractAddressArg(t.asset_holder),
                                      sol::Integer(t.value), sol::Integer(t.nonce)),
                           "address,bytes32,bytes32,uint256,uint256,address,address,uint256,uint256");
}

SharedSwapContract::Bytes SharedSwapContract::SetReadyCall(const Terms& terms) {
    return sol::EncodeCall("setReady", sol::Tuple(ContractSwapArg(terms)), kContractSwapTypes);
}

SharedSwapContract::Bytes SharedSwapContract::ClaimCall(const Terms& terms, const std::string& secretHex) {
    return ContractSwapAndSecretCall("claim", terms, secretHex);
}

SharedSwapContract::Bytes SharedSwapContract::RefundCall(const Terms& terms, const std::string& secretHex) {
    return ContractSwapAndSecretCall("refund", terms, secretHex);
}

SharedSwapContract::Word SharedSwapContract::PublicKeyCommitment(const std::string& compressedPointHex) {
    namespace secp = velkor::core::crypto::ec::secp256k1;
    const auto full = secp::DecompressPoint(secp::PointFromHex(compressedPointHex, false));
    // The first byte of the uncompressed point marks its format and belongs to neither X nor Y; 65
    // bytes less that one leave the 64 to hash.
    const auto digest = velkor::core::crypto::Keccak256(full.data() + 1, full.size() - 1);
    Word word{};
    std::copy(digest.begin(), digest.end(), word.begin());
    return word;
}

SharedSwapContract::Word SharedSwapContract::SecretWord(const std::string& secretHex) {
    const auto key = velkor::core::crypto::ed25519::KeyFromHex(secretHex, false);
    Word word{};
    // A secret of 1 is stored as 01 followed by 31 zero bytes and becomes 31 zero bytes followed
    // by 01.
    std::copy(key.rbegin(), key.rend(), word.begin());
    return word;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
