#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>

namespace velkor::core::swaps {

// A stored swap record of any kind.
class ISwap {
public:
    virtual ~ISwap() = default;

    // A copy of this record with `json` read into it; throws what reading throws, and then this
    // record is unchanged.
    virtual std::unique_ptr<ISwap> CreateFromJson(const nlohmann::json& json) const = 0;
    // A copy of this record.
    virtual std::unique_ptr<ISwap> Clone() const = 0;
    // Milliseconds since the Unix epoch when the record was made.
    virtual int64_t GetCreationTimestamp() const = 0;
    // The kind of record; 1 for a coin swap.
    virtual int32_t GetSwapType() const = 0;
    // True when every field equals the other record's; false for a record of another kind.
    virtual bool IsEqual(const ISwap& other) const = 0;
    // Replaces `json` with the record's object.
    virtual void ToJson(nlohmann::json& json) const = 0;
    // Reads the keys `json` holds; a non-object changes nothing. Type errors propagate.
    virtual void FromJson(const nlohmann::json& json) = 0;
};

}  // namespace velkor::core::swaps
