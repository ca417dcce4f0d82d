#include "core/orders/LotSizes.h"

#include "app/utils/DecimalUtils.h"
#include "app/utils/TextUtils.h"

#include <algorithm>
#include <ios>
#include <map>

namespace velkor::core::orders {

namespace {
float100_t PowerOfTen(uint32_t n) {
    return velkor::utils::ParseFloat100("1" + std::string(n, '0'));
}

int256_t Truncate(const float100_t& value) {
    return boost::multiprecision::trunc(value).convert_to<int256_t>();
}

uint32_t Decimals(const std::string& text) {
    return velkor::utils::CountDecimalDigits(text).second;
}

std::string Fixed100(const float100_t& value) {
    return value.str(100, std::ios_base::fixed);
}
}  // namespace

void LotSizes::SetLotSizes(const std::vector<std::string>& lotSizes) {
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
    std::sort(entries_.begin(), entries_.end(),
              [](const LotEntry& a, const LotEntry& b) { return a.value > b.value; });
}

std::optional<std::string> LotSizes::IsLotMultiple(const std::string& amountText) const {
    const float100_t amount = velkor::utils::ParseFloat100(amountText);
    if (amount < 0 || !boost::multiprecision::isfinite(amount)) {
        return std::nullopt;
    }
    const uint32_t d = Decimals(amountText);
    for (const LotEntry& entry : entries_) {
        const uint32_t n = std::max(entry.decimals, d);
        const float100_t scale = n > 0 ? PowerOfTen(n) : float100_t(1);
        const int256_t a = Truncate(amount * scale);
        const int256_t l = Truncate(entry.value * scale);
        if (l == 0) {
            throw std::runtime_error("Division by zero.");
        }
        if (a % l == 0) {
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
    for (const WorkItem& item : work) {
        const float100_t rest = amount - accumulated;
        const uint32_t n = std::max(Decimals(Fixed100(rest)), Decimals(Fixed100(item.lot)));
        const float100_t scale = PowerOfTen(n);
        const int256_t r = Truncate(rest * scale);
        const int256_t l = Truncate(item.lot * scale);
        if (l == 0) {
            continue;
        }
        const int256_t q = r / l;
        if (q < 1) {
            continue;
        }
        accumulated += float100_t(q) * item.lot;
        counts[velkor::utils::ToString(item.lot)] = q;
        if (velkor::utils::DecimalGreaterOrEqual(accumulated, amount, 12)) {
            break;
        }
    }
    if (!velkor::utils::DecimalEqual(accumulated, amount, 12)) {
        return std::nullopt;
    }
    LotSplit split;
    for (const auto& [key, q] : counts) {
        const float100_t lot = velkor::utils::ParseFloat100(key);
        split.parts.push_back(LotSplitPart{q, velkor::utils::ToString(float100_t(lot * float100_t(q))), key});
        split.total_count += q;
    }
    std::stable_sort(
        split.parts.begin(), split.parts.end(), [](const LotSplitPart& a, const LotSplitPart& b) {
            return velkor::utils::ParseFloat100(a.amount) > velkor::utils::ParseFloat100(b.amount);
        });
    return split;
}

}  // namespace velkor::core::orders
