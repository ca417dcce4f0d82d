/*
 * Builds the tradable markets of testnet and mainnet from the asset lists and finds them by coin
 * uid. Every ordered combination of two assets is filtered, given its alpha and beta roles by
 * FindPairDefinition, compared with the pairs already made and completed from the parameter row
 * for its coin codes. The constructor does this once for each network; afterwards Find only
 * searches the results, testnet first.
 */
#include "core/currencies/CurrencyPairs.h"

#include "core/coins/Coin.h"
#include "core/currencies/CurrencyPairBuilder.h"
#include "core/currencies/PairDefinitions.h"

namespace velkor::core::currencies {

namespace {
// Keyed by coin codes in alpha, beta order. The networks share a row and its id and differ only in
// the amount precision.
struct ParameterRow {
    const char* alpha;  // nullptr: every other combination
    const char* beta;
    int32_t id;
    int32_t price_precision;
    int32_t amount_precision_mainnet;
    int32_t amount_precision_testnet;
    std::vector<std::string> levels;
};

// Built once, on the first call, and kept until the program ends, so the row references that
// RowFor returns stay valid.
const std::vector<ParameterRow>& ParameterRows() {
    static const std::vector<ParameterRow> rows = [] {
        // In each row below, the smallest level is one step at the row's price precision: `six`
        // starts at 0.000001 for 6 decimals, `stable` and `wide` at 0.001 for 3. Change the two
        // together.
        const std::vector<std::string> six = {"0.000001", "0.00001", "0.0001", "0.001", "0.01", "0.1"};
        const std::vector<std::string> five = {"0.00001", "0.0001", "0.001", "0.01", "0.1"};
        const std::vector<std::string> stable = {"0.001", "0.01", "0.1", "1", "10"};
        const std::vector<std::string> wide = {"0.001", "0.01", "0.1", "1", "10", "50", "100"};
        const std::vector<std::string> four = {"0.0001", "0.001", "0.01", "0.1"};
        // The numbers are id, price precision, then amount precision on mainnet and on testnet:
        // XMR/BTC has id 1, prices at 6 decimals, and lots of 0.1 on mainnet and 0.01 on testnet.
        // The nullptr row matches everything, so it must stay last.
        return std::vector<ParameterRow>{
            {"XMR", "BTC", 1, 6, 1, 2, six},       {"XMR", "ORV", 2, 6, 1, 2, six},
            {"XMR", "ETH", 3, 5, 1, 2, five},      {"XMR", "USDT", 4, 3, 1, 2, stable},
            {"XMR", "USDC", 5, 3, 1, 2, stable},   {"XMR", "DAI", 6, 3, 1, 2, stable},
            {"BTC", "ORV", 7, 5, 3, 5, five},      {"BTC", "USDT", 8, 3, 3, 5, wide},
            {"BTC", "USDC", 9, 3, 3, 5, wide},     {"BTC", "DAI", 10, 3, 3, 5, wide},
            {"ORV", "USDT", 11, 4, 0, 0, four},    {"ORV", "USDC", 12, 4, 0, 0, four},
            {"ORV", "DAI", 13, 4, 0, 0, four},     {"ETH", "USDT", 14, 3, 2, 3, wide},
            {"ETH", "USDC", 15, 3, 2, 3, wide},    {"ETH", "DAI", 16, 3, 2, 3, wide},
            {"ETH", "BTC", 17, 3, 2, 3, wide},     {"ETH", "ORV", 18, 3, 2, 3, wide},
            {"USDT", "DAI", 19, 4, 0, 0, four},    {"USDC", "DAI", 20, 4, 0, 0, four},
            {nullptr, nullptr, 21, 4, 0, 0, four},
        };
    }();
    return rows;
}

const ParameterRow& RowFor(const std::string& alpha, const std::string& beta) {
    for (const ParameterRow& row : ParameterRows()) {
        // The nullptr test comes first because comparing a string with a null pointer is
        // undefined. Direction counts: XMR, BTC finds row 1, but BTC, XMR falls through to the
        // last row, whose id 21 is shared by all combinations without a row of their own.
        if (row.alpha == nullptr || (alpha == row.alpha && beta == row.beta)) {
            return row;
        }
    }
    return ParameterRows().back();
}

// Applied to every pair on both networks.
constexpr double kRateTolerance = 0.005;

std::vector<CurrencyPairPtr> BuildList(const std::vector<assets::AssetPtr>& list, bool testnet) {
    std::vector<CurrencyPairPtr> pairs;
    // Both loops run over the whole list, so two assets meet twice, once in each order, and each
    // asset also meets itself.
    for (const assets::AssetPtr& q : list) {
        for (const assets::AssetPtr& r : list) {
            // Assets with the same coin code make no market even when they are different assets,
            // and both sides must be tradable.
            if (assets::AssetPtrEqual(q, r) || q->coin->code == r->coin->code || !q->tradable ||
                !r->tradable) {
                continue;
            }
            // Decides whether the two codes form a market and which one is alpha; without a
            // definition the combination is skipped.
            const auto roles = FindPairDefinition(q->coin->code, r->coin->code);
            if (!roles) {
                continue;
            }
            // A first role of 0 means that the first code passed, that of `q`, is the alpha side;
            // otherwise the two swap.
            const assets::AssetPtr& alpha = roles->first == 0 ? q : r;
            const assets::AssetPtr& beta = roles->first == 0 ? r : q;
            // The visits (q, r) and (r, q) can resolve to the same alpha and beta; this search
            // keeps such a market from being listed twice.
            bool known = false;
            for (const CurrencyPairPtr& pair : pairs) {
                if (assets::AssetPtrEqual(pair->alpha_asset, alpha) &&
                    assets::AssetPtrEqual(pair->beta_asset, beta)) {
                    known = true;
                    break;
                }
            }
            if (known) {
                continue;
            }
            // Looked up by role rather than by loop order, since the rows match in one direction
            // only.
            const ParameterRow& row = RowFor(alpha->coin->code, beta->coin->code);
            // For BTC/USDT this is 3 on mainnet, a lot of 0.001, and 5 on testnet, a lot of
            // 0.00001.
            const int32_t amountPrecision =
                testnet ? row.amount_precision_testnet : row.amount_precision_mainnet;
            // The display precisions get the same values as the working ones, so both totals come
            // out equal: 3 + 3 = 6 for BTC/USDT on mainnet.
            pairs.push_back(std::make_shared<CurrencyPair>(CurrencyPairBuilder()
                                                               .SetAlphaAsset(alpha)
                                                               .SetBetaAsset(beta)
                                                               .SetDisplayPricePrecision(row.price_precision)
                                                               .SetDisplayAmountPrecision(amountPrecision)
                                                               .SetPricePrecision(row.price_precision)
                                                               .SetAmountPrecision(amountPrecision)
                                                               .SetPriceGroupLevels(row.levels)
                                                               .SetId(row.id)
                                                               .SetRateTolerance(kRateTolerance)
                                                               .Build()));
        }
    }
    return pairs;
}

CurrencyPairPtr FindIn(const std::vector<CurrencyPairPtr>& list, const std::string& alphaUid,
                       const std::string& betaUid) {
    for (const CurrencyPairPtr& pair : list) {
        // Compares coin uids, not codes, and in order: the same two uids swapped find nothing.
        if (pair->alpha_asset->coin->coin_uid == alphaUid && pair->beta_asset->coin->coin_uid == betaUid) {
            return pair;
        }
    }
    return nullptr;
}
}  // namespace

// The argument is moved into the member first, so the body must read the member, as the parameter
// is empty by then. The asset table has to be set and filled beforehand: the pairs are built here
// once, and assets added later get none.
CurrencyPairs::CurrencyPairs(std::shared_ptr<assets::Assets> assetTable) : assets(std::move(assetTable)) {
    testnet_pairs = BuildList(assets->testnet_assets, true);
    mainnet_pairs = BuildList(assets->mainnet_assets, false);
}

CurrencyPairPtr CurrencyPairs::Find(const std::string& alphaUid, const std::string& betaUid) const {
    // When both lists hold the same two uids, the testnet pair is returned.
    if (CurrencyPairPtr pair = FindIn(testnet_pairs, alphaUid, betaUid)) {
        return pair;
    }
    return FindIn(mainnet_pairs, alphaUid, betaUid);
}

// Both coins must be set. Only their uids matter, so a different coin object with the same uid
// finds the same pair.
CurrencyPairPtr CurrencyPairs::Find(const coins::CoinPtr& alpha, const coins::CoinPtr& beta) const {
    return Find(alpha->coin_uid, beta->coin_uid);
}

}  // namespace velkor::core::currencies
