#include "core/orders/orderbook/PriceGrouping.h"

#include "app/utils/DecimalUtils.h"
#include "core/orders/IOrder.h"
#include "core/orders/orderbook/OrderBookTableData.h"

#include <boost/math/special_functions/fpclassify.hpp>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <typeinfo>
#include <optional>
#include <unordered_set>
#include <vector>

namespace velkor::core::orders {

namespace {
using boost::multiprecision::isfinite;

// A source row and its price; both stay owned by the table (or by the side's list of prices
// read from text) while the levels are built.
struct PricedRow {
    const float100_t* price;
    const OrderBookTableDataPtr* row;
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

// One side's finite-priced rows, ordered best price first as far as the grouping needs them.
struct Side {
    std::vector<PricedRow> rows;
    std::deque<float100_t> read;  // prices read from text, for rows that keep none
    bool descending = false;      // the buy side: highest price first
    size_t ordered = 0;           // rows[0, ordered) are the best, in order

    bool Better(const PricedRow& a, const PricedRow& b) const {
        return descending ? *b.price < *a.price : *a.price < *b.price;
    }
    // Puts the `count` best rows first, in order. Choosing them first and ordering only those
    // spares a deep book the full sort on every refresh.
    void OrderFirst(size_t count) {
        const auto better = [this](const PricedRow& a, const PricedRow& b) { return Better(a, b); };
        if (count >= rows.size()) {
            std::sort(rows.begin(), rows.end(), better);
            ordered = rows.size();
            return;
        }
        std::nth_element(rows.begin(), rows.begin() + static_cast<ptrdiff_t>(count), rows.end(), better);
        std::sort(rows.begin(), rows.begin() + static_cast<ptrdiff_t>(count), better);
        ordered = count;
    }
    const float100_t* Best() const { return rows.empty() ? nullptr : rows.front().price; }
};

// Rows ordered in one step before the grouping looks at them: 13 levels of a busy book fit.
constexpr size_t kFirstOrderedRows = 1024;

// A row's price, kept by the row when it can; a row that holds no decimal price text throws as
// reading it does.
const float100_t* PriceOf(const IOrderBookTableData& row, std::deque<float100_t>& read) {
    if (typeid(row) == typeid(OrderBookTableData)) {
        if (const float100_t* price = static_cast<const OrderBookTableData&>(row).KeptPrice()) {
            return price;
        }
    }
    return &read.emplace_back(ReadDecimal(row, "price"));
}

// The rows of one side whose price is a finite number: the others belong to no price range, and
// a NaN would make the ordering's comparison invalid.
Side ReadSide(const IOrderBookTable* table, bool descending) {
    Side side;
    side.descending = descending;
    if (table == nullptr) {
        return side;
    }
    side.rows.reserve(table->GetSourceData().size());
    for (const OrderBookTableDataPtr& row : table->GetSourceData()) {
        const float100_t* price = PriceOf(*row, side.read);
        if (isfinite(*price)) {
            side.rows.push_back({price, &row});
        }
    }
    side.OrderFirst(kFirstOrderedRows);
    return side;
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
// `stopped` tells whether a row of a level beyond `maximum` was met, so that every row of the
// levels returned came before it.
template <typename Iterator, typename Crosses>
std::vector<PriceLevel> GroupLevels(Iterator begin, Iterator end, const float100_t& step, uint32_t maximum,
                                    const std::unordered_set<std::string>& ownIds, const Crosses& crosses,
                                    bool& stopped) {
    stopped = false;
    std::vector<PriceLevel> levels;
    levels.reserve(std::min<size_t>(maximum, static_cast<size_t>(std::distance(begin, end))) + 1);
    std::optional<PriceLevel> pending;
    for (Iterator it = begin; it != end; ++it) {
        const IOrderBookTableData& row = **it->row;
        const float100_t lo = RangeStart(*it->price, step);
        if (!pending || pending->price != lo) {
            if (pending) {
                levels.push_back(std::move(*pending));
                pending.reset();
                if (levels.size() >= maximum) {
                    stopped = true;
                    return levels;
                }
            }
        }
        float100_t amount = ReadDecimal(row, "amount");
        const float100_t total = ReadDecimal(row, "total");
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
        const bool own = ownIds.count(row.GetValue("id").template get<std::string>()) > 0;
        pending->client = pending->client || own;
        pending->rows.push_back({own, *it->row, std::move(amount)});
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
    Side buys = ReadSide(buyTable, true);
    Side sells = ReadSide(sellTable, false);
    const float100_t* bestBuy = buys.Best();
    const float100_t* bestSell = sells.Best();
    const auto precision = static_cast<uint32_t>(pair.price_precision);

    // Groups a side's ordered rows; when its levels reach past the rows ordered so far, more are
    // ordered and it groups again.
    const auto group = [&](Side& side, const Orders& own, const auto& crosses) {
        const std::unordered_set<std::string> ownIds = OwnIds(own);
        for (;;) {
            bool stopped = false;
            std::vector<PriceLevel> levels =
                GroupLevels(side.rows.begin(), side.rows.begin() + static_cast<ptrdiff_t>(side.ordered), step,
                            maximum, ownIds, crosses, stopped);
            if (stopped || side.ordered == side.rows.size()) {
                return levels;
            }
            side.OrderFirst(side.ordered * 4);
        }
    };
    std::vector<PriceLevel> buyLevels = group(buys, ownBuys, [&](const float100_t& lo) {
        return bestSell != nullptr && velkor::utils::DecimalGreaterOrEqual(lo, *bestSell, precision);
    });
    std::vector<PriceLevel> sellLevels = group(sells, ownSells, [&](const float100_t& lo) {
        return bestBuy != nullptr && velkor::utils::DecimalLessOrEqual(lo, *bestBuy, precision);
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
