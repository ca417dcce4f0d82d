#pragma once

// What one side of a trade will pay on chain for its swap: the fees of the transactions it will
// send, grouped by the coin that pays them, from the current fee rates and gas prices of the
// wallet's own accounts. Runs on a worker thread, never on the GUI thread: it waits on accounts,
// nodes and quotes.

#include "app/utils/Float100.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <QMetaType>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::trades {
class ITrade;
}
namespace velkor::core::accounts {
class IAccount;
}
namespace velkor::core::wallet {
class Wallet;
class IWalletContext;
}  // namespace velkor::core::wallet

namespace velkor::core::swaps {

class FeeCalculator {
public:
    using CoinPtr = std::shared_ptr<velkor::core::coins::Coin>;
    using uint256_t = boost::multiprecision::uint256_t;

    struct FeeStep {
        // "fund", "redeem", "deploy", "fund erc20", "fund create", "set ready" or "fund get asset".
        std::string name;
        // In smallest units of the paying coin.
        uint256_t amount = 0;
    };

    struct CoinFee {
        // The coin that pays (for a token, its chain's coin).
        CoinPtr coin;
        std::vector<FeeStep> steps;
    };

    // The fees by the paying coin's uid.
    class Result : public std::map<std::string, CoinFee> {
    public:
        // The sum of the coin's steps; 0 for a coin the result does not hold.
        uint256_t GetCoinFee(const std::string& coinUid) const;
        // Every step priced in US dollars through the quotes; nothing when a quote is missing
        // after a wait of about ten seconds.
        std::optional<float100_t> GetTotalFeeInUsd() const;
    };

    explicit FeeCalculator(velkor::core::wallet::Wallet* wallet);

    // The fees of `side` (1: the side that sends the beta coin; any other value: the alpha coin);
    // nothing when the coins, the pair or the accounts do not allow an estimate, or ten attempts
    // failed.
    std::optional<Result> Calculate(const std::shared_ptr<velkor::core::trades::ITrade>& trade, int32_t side);
    // The coins of the trade's alpha and beta assets, each empty when unknown.
    std::pair<CoinPtr, CoinPtr> GetTradeCoins(const std::shared_ptr<velkor::core::trades::ITrade>& trade);
    // The pairs' estimates; they throw when an account, a node or the contract fails.
    std::optional<Result> EstimateBtcBtc(int32_t side, const CoinPtr& alpha, const CoinPtr& beta);
    std::optional<Result> EstimateBtcEth(int32_t side, const CoinPtr& alpha, const CoinPtr& beta);
    std::optional<Result> EstimateEthEth(int32_t side, const CoinPtr& alpha, const CoinPtr& beta);
    std::optional<Result> EstimateXmrBtc(int32_t side, const CoinPtr& alpha, const CoinPtr& beta);
    std::optional<Result> EstimateXmrEth(int32_t side, const CoinPtr& alpha, const CoinPtr& beta);

private:
    velkor::core::wallet::IWalletContext* wallet_;
    uint32_t attempts_;
};

// The asset pool size the swap contract of the account's network reports ("getAssetPoolSize");
// throws when the account has no Ethereum node, no contract is configured for its network, or
// the call fails.
boost::multiprecision::uint256_t GetAssetPoolSize(const velkor::core::accounts::IAccount& account);
// The swap contracts asked by GetAssetPoolSize, "0x" and 40 hexadecimal digits each; empty texts
// (the default) mean none.
void SetAssetPoolContracts(const std::string& mainnet, const std::string& testnet);
// The swap contract of the network, as SetAssetPoolContracts set it; empty when none is.
std::string GetAssetPoolContract(bool testnet);

}  // namespace velkor::core::swaps

Q_DECLARE_METATYPE(velkor::core::swaps::FeeCalculator::Result)
