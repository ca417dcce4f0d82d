#pragma once

#include "core/swaps/coinswap/Role.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core::coins {
struct Coin;
class Coins;
}  // namespace velkor::core::coins
namespace velkor::core::orders {
struct OrderAsset;
}
namespace velkor::core::accounts {
class IAccount;
}
namespace velkor::core::wallet {
class Wallet;
}
namespace velkor::core::swaps::coinswap {
class CoinSwap;
}
namespace velkor::core::statemachine {
class IState;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Whether this wallet can pay for one side of a swap: the amount it locks, the fees of the
// transactions it will send and, where a chain charges fees in another coin, those fees in that
// coin. Every call asks the accounts afresh; nothing is written, sent or logged.
class BalanceValidator {
public:
    using CoinPtr = std::shared_ptr<velkor::core::coins::Coin>;
    using CoinPair = std::pair<CoinPtr, CoinPtr>;
    using Role = velkor::core::swaps::coinswap::Role;

    virtual ~BalanceValidator() = default;

    struct Result {
        bool ok = false;
        // The check could not be completed now (a back end failed); ask again later.
        bool retry = false;
        // Empty on success; otherwise why the side cannot pay.
        std::string message;
    };

    // The check of the swap's pair for the side of `role`.
    virtual Result Validate(IState& state, Role role);
    // The coins of the trade's alpha and beta assets; both empty without a coin list.
    virtual CoinPair GetSwapCoins(const velkor::core::coins::Coins* coins,
                                  const velkor::core::swaps::coinswap::CoinSwap& swap);
    virtual std::optional<velkor::core::orders::OrderAsset> FindAsset(
        const CoinPtr& coin, const std::vector<velkor::core::orders::OrderAsset>& assets);
    virtual CoinPtr FindCoin(const std::string& coinUid, const CoinPair& coins);
    // The asset's amount in smallest units of its coin; nothing when the coin is not in the pair.
    virtual std::optional<boost::multiprecision::uint256_t> GetAssetAmount(
        const velkor::core::orders::OrderAsset& asset, const CoinPair& coins);
    virtual velkor::core::accounts::IAccount* FindAccountByUid(const std::string& coinUid,
                                                               velkor::core::wallet::Wallet* wallet);
    virtual velkor::core::accounts::IAccount* FindAccount(const CoinPtr& coin, velkor::core::wallet::Wallet* wallet);
    virtual Result ValidateXmrBtc(IState& state, const CoinPair& coins, Role role);
    virtual Result ValidateXmrEth(IState& state, const CoinPair& coins, Role role);
    virtual Result ValidateBtcBtc(IState& state, const CoinPair& coins, Role role);
    virtual Result ValidateBtcEth(IState& state, const CoinPair& coins, Role role);
    virtual Result ValidateEthEth(IState& state, const CoinPair& coins, Role role);
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
