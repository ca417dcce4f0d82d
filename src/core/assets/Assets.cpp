/*
 * Pairs each coin of a coin table with a built-in row of trading limits and finds the resulting
 * assets by coin uid. The constructor sends the testnet and mainnet coins through the same list
 * builder, which picks a row by coin code and then the half of that row that belongs to the
 * network. Lookups are linear scans over the finished lists and give null when no uid matches.
 */
#include "core/assets/Assets.h"

#include "core/assets/AssetBuilder.h"
#include "core/coins/Coin.h"

namespace velkor::core::assets {

namespace {
// Amounts stay decimal text, which holds a value such as 0.1 exactly where a double would not.
struct NetworkParameters {
    const char* min_amount;
    const char* min_lot_size;
    std::vector<std::string> lot_sizes;
};

struct ParameterRow {
    const char* code;  // nullptr: every other code
    int32_t display_digits;
    NetworkParameters mainnet;
    NetworkParameters testnet;
};

const std::vector<ParameterRow>& ParameterRows() {
    // Built on the first call and kept until the program ends, so the references RowFor hands out
    // stay valid.
    static const std::vector<ParameterRow> rows = [] {
        const std::vector<std::string> orv = {"1",    "5",    "10",    "50",    "100",   "500",
                                              "1000", "5000", "10000", "50000", "100000"};
        const std::vector<std::string> tokens = {"1", "5", "10", "50", "100", "500", "1000", "5000", "10000"};
        // The nullptr row must stay last: RowFor stops at the first match, so a row placed after
        // it would never be reached. A code without its own row, such as LTC, gets 2 display
        // digits and a mainnet minimum of 10.
        return std::vector<ParameterRow>{
            {"XMR",
             3,
             {"0.1", "0.1", {"0.1", "0.5", "1", "5", "10", "50", "100"}},
             {"0.01", "0.01", {"0.01", "0.1", "0.5", "1", "5", "10", "50", "100"}}},
            {"BTC",
             5,
             {"0.001", "0.001", {"0.001", "0.005", "0.01", "0.05", "0.1", "0.5", "1", "5", "10"}},
             {"0.00001",
              "0.00001",
              {"0.00001", "0.0001", "0.001", "0.01", "0.1", "0.5", "1", "5", "10", "50", "100"}}},
            {"ORV", 5, {"100", "1", orv}, {"100", "1", orv}},
            {"ETH",
             4,
             {"0.01", "0.01", {"0.01", "0.05", "0.1", "0.5", "1", "5", "10", "50", "100"}},
             {"0.001", "0.001", {"0.001", "0.01", "0.05", "0.1", "0.5", "1", "5", "10", "50", "100"}}},
            {"USDT", 2, {"10", "1", tokens}, {"5", "1", tokens}},
            {"USDC", 2, {"10", "1", tokens}, {"5", "1", tokens}},
            {nullptr, 2, {"10", "1", tokens}, {"5", "1", tokens}},
        };
    }();
    return rows;
}

const ParameterRow& RowFor(const std::string& code) {
    for (const ParameterRow& row : ParameterRows()) {
        // The null test comes first because comparing a std::string with a null pointer is
        // undefined.
        if (row.code == nullptr || code == row.code) {
            return row;
        }
    }
    return ParameterRows().back();
}

std::vector<AssetPtr> BuildList(const std::vector<coins::CoinPtr>& coinList, bool testnet) {
    std::vector<AssetPtr> list;
    list.reserve(coinList.size());
    for (const coins::CoinPtr& coin : coinList) {
        const ParameterRow& row = RowFor(coin->code);
        const NetworkParameters& p = testnet ? row.testnet : row.mainnet;
        list.push_back(std::make_shared<Asset>(AssetBuilder()
                                                   .SetCoin(coin)
                                                   .SetSpareFlag1(true)
                                                   .SetSpareFlag2(true)
                                                   .SetTradable(true)
                                                   .SetDisplayDigits(row.display_digits)
                                                   .SetMinAmount(p.min_amount)
                                                   .SetMinLotSize(p.min_lot_size)
                                                   .SetLotSizes(p.lot_sizes)
                                                   .Build()));
    }
    return list;
}

AssetPtr FindIn(const std::vector<AssetPtr>& list, const std::string& uid) {
    for (const AssetPtr& asset : list) {
        // Every entry must hold a coin; with duplicate uids the earliest entry wins.
        if (asset->coin->coin_uid == uid) {
            return asset;
        }
    }
    return nullptr;
}
}  // namespace

// The parameter is empty after the move; the body reads the member, which is why the two have
// different names.
Assets::Assets(std::shared_ptr<coins::Coins> coinTable) : coins(std::move(coinTable)) {
    testnet_assets = BuildList(coins->testnet_coins, true);
    mainnet_assets = BuildList(coins->mainnet_coins, false);
}

AssetPtr Assets::FindByCoinUid(const std::string& uid) const {
    // A uid present on both networks gives the testnet asset; the mainnet list is read only after
    // a miss here.
    if (AssetPtr asset = FindIn(testnet_assets, uid)) {
        return asset;
    }
    return FindIn(mainnet_assets, uid);
}

AssetPtr Assets::FindByCoin(const coins::CoinPtr& coin) const {
    // Only the uid counts, so another coin object with the same uid finds the same asset; `coin`
    // must not be null.
    return FindByCoinUid(coin->coin_uid);
}

}  // namespace velkor::core::assets
