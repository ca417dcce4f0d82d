/*
 * Tests amounts against a list of lot sizes by scaling both to whole numbers, so that remainders
 * and quotients are exact integer results. SetLotSizes must run first: Rebuild parses the texts
 * into entries_, largest value first, which both queries read without changing. IsLotMultiple
 * returns the first entry that divides the amount, while AmountToLots takes whole lots from the
 * largest down until the amount is used up.
 */
#include "core/orders/LotSizes.h"

#include "app/utils/DecimalToInteger.h"
#include "app/utils/DecimalUtils.h"
#include "app/utils/TextUtils.h"

#include <algorithm>
#include <ios>
#include <limits>
#include <map>

namespace velkor::core::orders {

namespace {
float100_t PowerOfTen(uint32_t n) {
    return velkor::utils::ParseFloat100("1" + std::string(n, '0'));
}

// The integer part of value × scale, or nothing when it does not fit the signed 256-bit type
// (converting it anyway would give an arbitrary number and a wrong answer).
std::optional<int256_t> ScaledInteger(const float100_t& value, const float100_t& scale) {
    // The 256-bit maximum has fewer than 100 digits, so the decimal type holds this limit exactly.
    static const float100_t kLimit = float100_t(std::numeric_limits<int256_t>::max());
    const float100_t scaled = boost::multiprecision::trunc(float100_t(value * scale));
    if (!boost::multiprecision::isfinite(scaled) || boost::multiprecision::abs(scaled) > kLimit) {
        return std::nullopt;
    }
    return velkor::utils::WholeInt256(scaled);
}

uint32_t Decimals(const std::string& text) {
    return velkor::utils::CountDecimalDigits(text).second;
}

// Prints 100 places after the point and no exponent, so that Decimals can count on plain digits.
std::string Fixed100(const float100_t& value) {
    return value.str(100, std::ios_base::fixed);
}
}  // namespace

void LotSizes::SetLotSizes(const std::vector<std::string>& lotSizes) {
    // The list from GetLotSizeTexts() may be passed straight back in; it is then already in place
    // and only the entries need rebuilding.
    if (&lotSizes != &lot_size_texts_) {
        lot_size_texts_ = lotSizes;
    }
    Rebuild();
}

void LotSizes::Rebuild() {
    std::vector<LotEntry>().swap(entries_);
    entries_.reserve(lot_size_texts_.size());
    for (const std::string& text : lot_size_texts_) {
        const float100_t value = velkor::utils::ParseFloat100(text);
        // A NaN would make the largest-first order meaningless (and the sort's comparator invalid).
        if (!boost::multiprecision::isfinite(value)) {
            throw std::runtime_error("invalid lot size: " + text);
        }
        entries_.push_back(LotEntry{text, value, Decimals(text)});
    }
    // Descending order is what makes the first match in IsLotMultiple the largest one.
    std::sort(entries_.begin(), entries_.end(),
              [](const LotEntry& a, const LotEntry& b) { return a.value > b.value; });
}

std::optional<std::string> LotSizes::IsLotMultiple(const std::string& amountText) const {
    const float100_t amount = velkor::utils::ParseFloat100(amountText);
    if (amount < 0 || !boost::multiprecision::isfinite(amount)) {
        return std::nullopt;
    }
    // Decimals are counted on the text as typed; a text in exponent form has its decimals in
    // the exponent, so those are counted on the fixed form instead.
    const bool exponentForm = amountText.find_first_of("eE") != std::string::npos;
    const uint32_t d = Decimals(exponentForm ? Fixed100(amount) : amountText);
    for (const LotEntry& entry : entries_) {
        // The larger decimal count makes both numbers whole: amount "1.5" and lot "0.25" use n = 2
        // and scale 100, and 150 % 25 is 0, so the lot matches. Lot "1" uses n = 1, and 15 % 10
        // leaves 5, so it does not.
        const uint32_t n = std::max(entry.decimals, d);
        const float100_t scale = n > 0 ? PowerOfTen(n) : float100_t(1);
        const std::optional<int256_t> a = ScaledInteger(amount, scale);
        const std::optional<int256_t> l = ScaledInteger(entry.value, scale);
        // A number too large for the integer type ends the search with no answer, even if smaller
        // lot sizes are still to come.
        if (!a || !l) {
            return std::nullopt;
        }
        // A zero lot sorts behind the positive ones, so this throws only when none of those
        // divided the amount.
        if (*l == 0) {
            throw std::runtime_error("Division by zero.");
        }
        if (*a % *l == 0) {
            return entry.text;
        }
    }
    return std::nullopt;
}

std::optional<LotSplit> LotSizes::AmountToLots(const std::string& amountText) const {
    const float100_t amount = velkor::utils::ParseFloat100(amountText);
    if (amount < 0 || !boost::multiprecision::isfinite(amount)) {
        return std::nullopt;
    }
    struct WorkItem {
        float100_t lot;
        float100_t ratio;
    };
    std::vector<WorkItem> work;
    work.reserve(entries_.size());
    for (const LotEntry& entry : entries_) {
        // A smaller ratio means a larger lot, so for a positive amount and positive lots the
        // ascending sort below puts the largest lot first.
        work.push_back({entry.value, amount / entry.value});
    }
    // A zero lot size gives an infinite or NaN ratio; NaNs go last so the order stays well defined.
    std::sort(work.begin(), work.end(), [](const WorkItem& a, const WorkItem& b) {
        if (boost::multiprecision::isnan(a.ratio)) {
            return false;
        }
        return boost::multiprecision::isnan(b.ratio) || a.ratio < b.ratio;
    });

    float100_t accumulated = 0;
    std::map<std::string, int256_t> counts;
    // For amount 1.75 and lots 1, 0.5 and 0.25, the rests are 1.75, 0.75 and 0.25; the scaled
    // divisions 175 / 100, 75 / 50 and 25 / 25 each give one lot, three in total.
    for (const WorkItem& item : work) {
        const float100_t rest = amount - accumulated;
        const uint32_t n = std::max(Decimals(Fixed100(rest)), Decimals(Fixed100(item.lot)));
        const float100_t scale = PowerOfTen(n);
        const std::optional<int256_t> r = ScaledInteger(rest, scale);
        const std::optional<int256_t> l = ScaledInteger(item.lot, scale);
        if (!r || !l) {
            return std::nullopt;
        }
        // A zero lot is skipped here, before the division, whereas IsLotMultiple throws for it.
        if (*l == 0) {
            continue;
        }
        const int256_t q = *r / *l;
        if (q < 1) {
            continue;
        }
        accumulated += float100_t(q) * item.lot;
        // A repeated lot size does not overwrite its count: the first one leaves a rest smaller
        // than the lot, so the second gets q = 0 and is skipped.
        counts[velkor::utils::ToString(item.lot)] = q;
        if (velkor::utils::DecimalGreaterOrEqual(accumulated, amount, 12)) {
            break;
        }
    }
    // The lots can run out while a rest remains; a partial split is never returned.
    if (!velkor::utils::DecimalEqual(accumulated, amount, 12)) {
        return std::nullopt;
    }
    LotSplit split;
    for (const auto& [key, q] : counts) {
        const float100_t lot = velkor::utils::ParseFloat100(key);
        split.parts.push_back(LotSplitPart{q, velkor::utils::ToString(float100_t(lot * float100_t(q))), key});
        split.total_count += q;
    }
    // The map yields its keys in text order, where "10" comes before "2", so the parts still need
    // sorting by numeric amount. Parts with equal amounts keep the text order.
    std::stable_sort(
        split.parts.begin(), split.parts.end(), [](const LotSplitPart& a, const LotSplitPart& b) {
            return velkor::utils::ParseFloat100(a.amount) > velkor::utils::ParseFloat100(b.amount);
        });
    return split;
}

}  // namespace velkor::core::orders
