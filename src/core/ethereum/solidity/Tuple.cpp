/*
 * Joins the encodings of a tuple's members in order, and puts a selector in front of them to form
 * contract call data.
 */
#include "core/ethereum/solidity/Tuple.h"

#include "core/ethereum/solidity/Selector.h"

namespace velkor::core::ethereum::solidity {

ByteVector Tuple::Encode(bool bigEndian) const {
    ByteVector out;
    for (const auto& member : members_) {
        // The byte order applies inside each member; the members themselves keep their order
        // either way.
        const ByteVector bytes = member->Encode(bigEndian);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

ByteVector Tuple::EncodePadded(uint64_t alignment, bool bigEndian) const {
    ByteVector out;
    for (const auto& member : members_) {
        const ByteVector bytes = member->EncodePadded(alignment, bigEndian);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// argumentTypes is the bare list, such as "address,uint256", and must describe the arguments in
// order, because the selector is computed from this text alone.
ByteVector EncodeCall(const std::string& name, const Tuple& arguments, const std::string& argumentTypes) {
    // The selector stays four bytes, unpadded, and false keeps it in digest order.
    ByteVector out = Selector::FromSignature(name + "(" + argumentTypes + ")").Encode(false);
    const ByteVector words = EncodeWords(true, arguments);
    out.insert(out.end(), words.begin(), words.end());
    return out;
}

}  // namespace velkor::core::ethereum::solidity
