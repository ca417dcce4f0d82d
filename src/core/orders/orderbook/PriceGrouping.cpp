#include "core/orders/orderbook/PriceGrouping.h"

#include "app/utils/DecimalUtils.h"
#include "core/orders/orderbook/OrderBookTableData.h"

#include <boost/math/special_functions/fpclassify.hpp>

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

namespace velkor::core::orders {

namespace {
using boost::multiprecision::isfinite;

struct PricedRow {
    float100_t price;
    OrderBookTableDataPtr row;
};

struct LevelRow {
    bool own;
    OrderBookTableDataPtr row;
    float100_t amount;
};

struct PriceLevel {
    bool client = false;
    bool cross = false;
    float100_t price;
    float100_t amount = 0;
    float100_t total = 0;
    float100_t mamount = 0;
    float100_t rvolume = 0;
    std::vector<LevelRow> rows;
};

float100_t ReadDecimal(const IOrderBookTableData& row, const char* key) {
    return velkor::utils::ParseFloat100(row.GetValue(key).get<std::string>());
}

// A row's price, kept by the row when it can; a row that holds no decimal price text throws as
// reading it does.
float100_t PriceOf(const IOrderBookTableData& row) {
    if (const auto* data = dynamic_cast<const OrderBookTableData*>(&row)) {
        if (std::optional<float100_t> price = data->GetPrice()) {
            return std::move(*price);
        }
    }
    return ReadDecimal(row, "price");
}

// The rows of one side in ascending price order. Rows whose price is not a finite number are
// left out: they belong to no price range, and a NaN would make the sort's comparison invalid.
std::vector<PricedRow> SortByPrice(const IOrderBookTable* table) {
    std::vector<PricedRow> rows;
    if (table == nullptr) {
        return rows;
    }
    rows.reserve(table->GetSourceData().size());
    for (const OrderBookTableDataPtr& row : table->GetSourceData()) {
        float100_t price = PriceOf(*row);
        if (isfinite(price)) {
            rows.push_back({std::move(price), row});
        }
    }
    std::sort(rows.begin(), rows.end(),
              [](const PricedRow& a, const PricedRow& b) { return a.price < b.price; });
    return rows;
}

// Lower bound of the step-wide range [lo, lo + step) that holds `price`. The quotient is
// truncated, then corrected by at most a few steps for rounding, so this always ends.
float100_t RangeStart(const float100_t& price, const float100_t& step) {
    float100_t lo = float100_t(boost::multiprecision::trunc(float100_t(price / step))) * step;
    for (int i = 0; i < 2 && price < lo; ++i) {
        lo -= step;
    }
    for (int i = 0; i < 2 && price >= lo + step; ++i) {
        lo += step;
    }
    return lo;
}

std::unordered_set<std::string> OwnIds(const Orders& own) {
    std::unordered_set<std::string> ids;
    for (const OrderPtr& order : own) {
        ids.insert(order->GetId());
    }
    return ids;
}

// Walks `rows` in the given order (best price first) and groups them by range. `crosses` tells
// whether a level starting at a price reaches the best price of the other side.
template <typename Iterator, typename Crosses>
std::vector<PriceLevel> GroupLevels(Iterator begin, Iterator end, const float100_t& step, uint32_t maximum,
                                    const std::unordered_set<std::string>& ownIds, const Crosses& crosses) {
    std::vector<PriceLevel> levels;
    levels.reserve(std::min<size_t>(maximum, static_cast<size_t>(std::distance(begin, end))) + 1);
    std::optional<PriceLevel> pending;
    for (Iterator it = begin; it != end; ++it) {
        const float100_t lo = RangeStart(it->price, step);
        if (!pending || pending->price != lo) {
            if (pending) {
                levels.push_back(std::move(*pending));
                pending.reset();
                if (levels.size() >= maximum) {
                    return levels;
                }
            }
        }
        float100_t amount = ReadDecimal(*it->row, "amount");
        const float100_t total = ReadDecimal(*it->row, "total");
        // A peer's order with a NaN or infinite amount would poison the level's sums.
        if (!isfinite(amount) || !isfinite(total)) {
            continue;
        }
        if (!pending) {
            pending.emplace();
            pending->price = lo;
            pending->cross = crosses(lo);
        }
        pending->amount += amount;
        pending->total += total;
        const bool own = ownIds.count(it->row->GetValue("id").template get<std::string>()) > 0;
        pending->client = pending->client || own;
        pending->rows.push_back({own, it->row, std::move(amount)});
    }
    if (pending) {
        levels.push_back(std::move(*pending));
    }
    return levels;
}

float100_t RoundDownToLot(const float100_t& value, const float100_t& lot) {
    static const float100_t kEpsilon("1e-20");
    return float100_t(boost::multiprecision::trunc(float100_t(value / lot + kEpsilon))) * lot;
}

// Adds to the "mamount" of `target`'s levels each foreign row that one of the user's own rows in
// `source` could trade with in whole lots; each foreign row counts once, in full.
void AccumulateMatchableAmounts(const std::vector<PriceLevel>& source, std::vector<PriceLevel>& target) {
    std::unordered_set<std::string> counted;
    for (const PriceLevel& sourceLevel : source) {
        for (const LevelRow& c : sourceLevel.rows) {
            if (!c.own) {
                continue;
            }
            const float100_t cLot = ReadDecimal(*c.row, "lotsize");
            for (PriceLevel& targetLevel : target) {
                for (const LevelRow& g : targetLevel.rows) {
                    const std::string id = g.row->GetValue("id").get<std::string>();
                    if (g.own || counted.count(id) > 0) {
                        continue;
                    }
                    const float100_t gLot = ReadDecimal(*g.row, "lotsize");
                    const float100_t a = RoundDownToLot(c.amount, gLot);
                    const float100_t b = RoundDownToLot(g.amount, cLot);
                    const float100_t& m = b < a ? b : a;
                    if (m >= cLot || m >= gLot) {
                        targetLevel.mamount += g.amount;
                        counted.insert(id);
                    }
                }
            }
        }
    }
}

void ComputeRelativeVolumes(std::vector<PriceLevel>& levels) {
    if (levels.empty()) {
        return;
    }
    size_t largest = 0;
    for (size_t i = 1; i < levels.size(); ++i) {
        if (levels[i].amount > levels[largest].amount) {
            largest = i;
        }
    }
    const float100_t maximum = levels[largest].amount;
    for (PriceLevel& level : levels) {
        // A side whose largest level is empty has no meaningful proportions.
        level.rvolume = maximum > 0 ? float100_t(level.amount / maximum) : float100_t(0);
    }
}

OrderBookTableRows ToRows(const std::vector<PriceLevel>& levels, bool matchableFromOwnOrders) {
    OrderBookTableRows rows;
    rows.reserve(levels.size());
    for (const PriceLevel& level : levels) {
        auto row = std::make_shared<OrderBookTableData>(level.price, level.amount, level.total);
        row->SetValue("mamount",
                      velkor::utils::ToString(matchableFromOwnOrders ? level.mamount : level.amount));
        row->SetValue("rvolume", velkor::utils::ToString(level.rvolume));
        row->SetValue("client", level.client);
        row->SetValue("cross", level.cross);
        rows.push_back(std::move(row));
    }
    return rows;
}
}  // namespace

bool BuildPriceLevels(const currencies::CurrencyPair& pair, uint32_t maximum, const Orders& ownBuys,
                      const Orders& ownSells, const std::string& stepText, IOrderBookTable* buyTable,
                      IOrderBookTable* sellTable) {
    if (!velkor::utils::IsDecimalNumber(stepText, true)) {
        return false;
    }
    const float100_t step = velkor::utils::ParseFloat100(stepText);
    // A negative step would walk the ranges away from the prices.
    if (step < 0) {
        return false;
    }
    const std::vector<PricedRow> buys = SortByPrice(buyTable);
    const std::vector<PricedRow> sells = SortByPrice(sellTable);
    const std::optional<float100_t> bestBuy = buys.empty() ? std::nullopt : std::optional(buys.back().price);
    const std::optional<float100_t> bestSell =
        sells.empty() ? std::nullopt : std::optional(sells.front().price);
    const auto precision = static_cast<uint32_t>(pair.price_precision);

    std::vector<PriceLevel> buyLevels =
        GroupLevels(buys.rbegin(), buys.rend(), step, maximum, OwnIds(ownBuys), [&](const float100_t& lo) {
            return bestSell && velkor::utils::DecimalGreaterOrEqual(lo, *bestSell, precision);
        });
    std::vector<PriceLevel> sellLevels =
        GroupLevels(sells.begin(), sells.end(), step, maximum, OwnIds(ownSells), [&](const float100_t& lo) {
            return bestBuy && velkor::utils::DecimalLessOrEqual(lo, *bestBuy, precision);
        });

    if (!ownBuys.empty() || !ownSells.empty()) {
        AccumulateMatchableAmounts(buyLevels, sellLevels);
        AccumulateMatchableAmounts(sellLevels, buyLevels);
    }
    ComputeRelativeVolumes(buyLevels);
    ComputeRelativeVolumes(sellLevels);

    if (buyTable != nullptr) {
        buyTable->SetProcessedData(ToRows(buyLevels, !ownSells.empty()));
    }
    if (sellTable != nullptr) {
        sellTable->SetProcessedData(ToRows(sellLevels, !ownBuys.empty()));
    }
    return true;
}

}  // namespace velkor::core::orders
