#pragma once

// The lot sizes of one alpha asset and the exact arithmetic of amounts against them: the largest
// lot size that divides an amount, and the greedy split of an amount into whole lots. Used by one
// owner on one thread.

#include "app/utils/Float100.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::orders {

struct LotEntry {
    std::string text;   // as passed in
    float100_t value;   // the text as a decimal
    uint32_t decimals;  // digits after the point once trailing zeros are dropped
};

struct LotSplitPart {
    int256_t count;
    std::string amount;    // count times the lot size, decimal default text
    std::string lot_size;  // decimal default text
};

struct LotSplit {
    int256_t total_count = 0;
    std::vector<LotSplitPart> parts;  // largest amount first
};

class LotSizes {
public:
    // Replaces the lot sizes (unless given the object's own list) and rebuilds the entries.
    // Throws std::runtime_error naming a text that is not a decimal.
    void SetLotSizes(const std::vector<std::string>& lotSizes);
    void Rebuild();

    // The text of the largest lot size of which `amount` is a whole multiple; nothing for a
    // negative amount or when none divides it. Throws for text that is not a decimal and for a
    // lot size of zero.
    std::optional<std::string> IsLotMultiple(const std::string& amount) const;

    // `amount` split greedily into whole lots, largest first; nothing for a negative amount or
    // one the lots cannot compose exactly.
    std::optional<LotSplit> AmountToLots(const std::string& amount) const;

    const std::vector<std::string>& GetLotSizeTexts() const { return lot_size_texts_; }
    const std::vector<LotEntry>& GetEntries() const { return entries_; }

private:
    std::vector<std::string> lot_size_texts_;
    std::vector<LotEntry> entries_;  // largest value first
};

}  // namespace velkor::core::orders
