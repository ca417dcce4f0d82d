/*
 * Adds up what one side of a swap pays on chain, coin by coin. Calculate finds the trade's coins,
 * picks the pair's estimator by coin type and runs it again when it throws. Each estimator has
 * PartiesOf sort the coins into the one this side locks and the one it takes, asks the accounts
 * for their current fee through Source, and files named steps with AddSteps. GetCoinFee and
 * GetTotalFeeInUsd read the finished Result. The contract addresses are process-wide state behind
 * one mutex, and the one for the account's network must be set before an estimate that locks an
 * ERC-20 token against Monero can succeed.
 */
#include "core/swaps/FeeCalculator.h"

#include "app/utils/ThreadSafety.h"
#include "app/utils/WalletRunState.h"
#include "core/IWalletContext.h"
#include "core/accounts/FeeInfo.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/ethereum/web3/RequestContractBalanceLatest.h"
#include "core/identity/WalletId.h"
#include "core/network/service/ICoinNetworkObserver.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/private/crypto/Crypto.h"
#include "core/quotes/MarketInfo.h"
#include "core/quotes/QuotesManager.h"
#include "core/swaps/SwapCoins.h"
#include "core/swaps/SwapTxConstants.h"
#include "core/trades/ITrade.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace velkor::core::swaps {

namespace {

using velkor::core::accounts::IAccount;
using CoinPtr = FeeCalculator::CoinPtr;
using Result = FeeCalculator::Result;
using FeeStep = FeeCalculator::FeeStep;
using uint256 = boost::multiprecision::uint256_t;

constexpr int32_t kBitcoin = kBitcoinType;
constexpr int32_t kEthereum = kEthereumType;
constexpr int32_t kMonero = kMoneroType;
constexpr int32_t kOrvelle = kOrvelleType;

// The coin must not be null; Calculate checks both coins before the estimators use them.
int32_t TypeOf(const CoinPtr& coin) {
    return CoinTypeOf(*coin);
}

// Guards Contracts(). Both live in functions, so they are built on first use and do not depend on
// the initialization order of other sources.
utils::Mutex& ContractMutex() {
    static utils::Mutex mutex;
    return mutex;
}

// The mainnet address comes first, the testnet address second. Hold ContractMutex for as long as
// the returned reference is used.
std::pair<std::string, std::string>& Contracts() {
    static std::pair<std::string, std::string> contracts;
    return contracts;
}

// Fee sources of one account, asked once and kept for the estimate's steps.
struct FeeSource {
    IAccount* account;
    // The unit depends on the chain: a rate per 1000 virtual bytes for BTC-like coins, a gas price
    // for Ethereum, and for Monero a whole transaction's fee, which is used without Btc or Gas.
    uint256 amount;

    // The fee of a BTC-like transaction of `vsize` virtual bytes at the account's rate.
    uint256 Btc(const uint256& vsize) const { return BtcLikeTxFee(amount, vsize); }
    // `gasLimit` at the account's gas price.
    uint256 Gas(const uint256& gasLimit) const { return gasLimit * amount; }
};

// Blocks until the account has its current fee. A failure comes out of get() as an exception,
// passes through the estimator and makes Calculate try again.
FeeSource Source(IAccount* account) {
    return FeeSource{account, account->UpdateNetworkFee().get().value};
}

// A coin already in the result keeps its entry and gains the new steps. That matters when both
// sides of the swap pay in the same coin: Ether locked against a token gives one entry with "fund"
// and "redeem", not two entries.
void AddSteps(Result& result, const CoinPtr& coin, std::vector<FeeStep> steps) {
    auto [entry, added] = result.try_emplace(coin->coin_uid, FeeCalculator::CoinFee{coin, {}});
    for (FeeStep& step : steps) {
        entry->second.steps.push_back(std::move(step));
    }
}

// The sizes of a BTC-like coin's chain.
namespace sizes {
// Like the other pickers here, it takes every type but Bitcoin for Orvelle, so the caller has to
// make sure that the coin is BTC-like.
const uint256& BtcBtcFund(const CoinPtr& coin) {
    return TypeOf(coin) == kBitcoin ? bitcoin::BtcBtcFundTxVsize() : orvelle::BtcBtcFundTxVsize();
}
const uint256& BtcEthFund(const CoinPtr& coin) {
    return TypeOf(coin) == kBitcoin ? bitcoin::BtcEthFundTxVsize() : orvelle::BtcEthFundTxVsize();
}
const uint256& BtcEthRedeem(const CoinPtr& coin) {
    return TypeOf(coin) == kBitcoin ? bitcoin::BtcEthRedeemTxVsize() : orvelle::BtcEthRedeemTxVsize();
}
const uint256& XmrBtcFund(const CoinPtr& coin) {
    return TypeOf(coin) == kBitcoin ? bitcoin::XmrBtcFundTxVsize() : orvelle::XmrBtcFundTxVsize();
}
const uint256& XmrBtcRedeem(const CoinPtr& coin) {
    return TypeOf(coin) == kBitcoin ? bitcoin::XmrBtcRedeemTxVsize() : orvelle::XmrBtcRedeemTxVsize();
}
}  // namespace sizes

}  // namespace

// Uids are unique keys, so at most one entry counts. With a gas price of 20 gwei, a fund step of
// 150000 gas and a redeem step of 200000 gas give 3,000,000 + 4,000,000 = 7,000,000 gwei, returned
// in wei.
uint256 Result::GetCoinFee(const std::string& coinUid) const {
    uint256 sum = 0;
    for (const auto& [uid, fee] : *this) {
        if (uid != coinUid) {
            continue;
        }
        for (const FeeStep& step : fee.steps) {
            sum += step.amount;
        }
    }
    return sum;
}

// All or nothing: one coin without a price voids the whole total, so that a partial sum is not
// taken for the full fee. An empty result needs no quote and totals 0.
std::optional<float100_t> Result::GetTotalFeeInUsd() const {
    float100_t total = 0;
    auto* quotes = velkor::core::quotes::QuotesManager::Instance();
    for (const auto& [uid, fee] : *this) {
        const std::string symbol = fee.coin->code + "/USD";
        const auto price = [&]() -> std::optional<double> {
            const auto info = quotes->GetMarketInfo(symbol);
            return info ? info->GetPrice() : std::nullopt;
        };
        std::optional<double> usd = price();
        if (!usd) {
            // Asks for the quote, then looks for it every 500 ms. The deadline is set anew for
            // each coin, so several missing quotes can add up to more than ten seconds.
            Q_EMIT quotes->Update(symbol);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(10000);
            while (!(usd = price())) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                if (std::chrono::steady_clock::now() > deadline) {
                    break;
                }
            }
        }
        if (!usd) {
            return std::nullopt;
        }
        // Seventeen significant digits identify a double exactly, so the text carries the price
        // into the decimal type without losing precision. The longest such text has 24 characters
        // and fits the buffer.
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", *usd);
        const float100_t rate(text);
        // The amounts are in smallest units, while the price is for one whole coin, hence the
        // conversion before multiplying.
        for (const FeeStep& step : fee.steps) {
            total += fee.coin->coin_value.FromSmallestUnits(step.amount) * rate;
        }
    }
    return total;
}

// The context is kept as a plain pointer and is not released here, so it has to outlive the
// calculator's use. It may be null, which GetTradeCoins checks.
FeeCalculator::FeeCalculator(velkor::core::wallet::Wallet* wallet)
    : wallet_(velkor::core::wallet::IWalletContext::Of(wallet)), attempts_(10) {}

std::pair<CoinPtr, CoinPtr> FeeCalculator::GetTradeCoins(const std::shared_ptr<velkor::core::trades::ITrade>& trade) {
    if (!trade || wallet_ == nullptr || !wallet_->GetCoins()) {
        return {};
    }
    const auto& coins = wallet_->GetCoins();
    return {coins->FindByUid(trade->GetAlphaAsset().coin_uid), coins->FindByUid(trade->GetBetaAsset().coin_uid)};
}

std::optional<Result> FeeCalculator::Calculate(const std::shared_ptr<velkor::core::trades::ITrade>& trade,
                                               int32_t side) {
    if (!trade) {
        return std::nullopt;
    }
    // This also covers the wallet: GetTradeCoins returns two empty coins when wallet_ is null, so
    // wallet_ can be used below only after this check.
    const auto [alpha, beta] = GetTradeCoins(trade);
    if (!alpha || !beta) {
        return std::nullopt;
    }
    const std::string walletId = wallet_->GetWalletId().text;
    const int32_t a = TypeOf(alpha);
    const int32_t b = TypeOf(beta);
    const auto btcLike = [](int32_t type) { return type == kBitcoin || type == kOrvelle; };
    // Only an exception leads to another attempt; an estimator that returns nothing ends the call
    // at once. The stop flags are read before every attempt, so a closing wallet is not held up by
    // the remaining ones.
    for (uint32_t attempt = 0; attempt < attempts_; ++attempt) {
        if (velkor::utils::WalletRunState::IsStopping(walletId) || velkor::utils::WalletRunState::IsUiStopping(walletId)) {
            return std::nullopt;
        }
        try {
            // The tests accept either order of the coins, because alpha and beta say nothing about
            // the chain. Tokens take the Ethereum branches, since they carry their chain's coin
            // type.
            if ((a == kBitcoin && b == kOrvelle) || (a == kOrvelle && b == kBitcoin)) {
                return EstimateBtcBtc(side, alpha, beta);
            }
            if ((btcLike(a) && b == kMonero) || (a == kMonero && btcLike(b))) {
                return EstimateXmrBtc(side, alpha, beta);
            }
            if ((btcLike(a) && b == kEthereum) || (a == kEthereum && btcLike(b))) {
                return EstimateBtcEth(side, alpha, beta);
            }
            if (a == kEthereum && b == kEthereum) {
                return EstimateEthEth(side, alpha, beta);
            }
            if ((a == kMonero && b == kEthereum) || (a == kEthereum && b == kMonero)) {
                return EstimateXmrEth(side, alpha, beta);
            }
            // No estimator for the pair: the attempt is used up.
        } catch (...) {
            // Gives the account or node time to recover. Ten failures spend at least 5 seconds in
            // these pauses. The failed attempt's steps are lost with its local Result, so nothing
            // is counted twice.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    return std::nullopt;
}

namespace {

// The funded and received coin by the side, their fee coins and the accounts of those.
struct Parties {
    CoinPtr funded;
    CoinPtr received;
    // Differs from the coin above for a token: its fees are paid in the parent coin, and it is the
    // parent's account that is looked up.
    CoinPtr funded_fee_coin;
    CoinPtr received_fee_coin;
    IAccount* funded_account = nullptr;
    IAccount* received_account = nullptr;
};

// Needs a non-null wallet and two non-null coins. Both accounts must exist, even where an
// estimator asks only one of them for its fee.
std::optional<Parties> PartiesOf(const velkor::core::wallet::IWalletContext* wallet, int32_t side, const CoinPtr& alpha,
                                  const CoinPtr& beta) {
    Parties parties;
    // For alpha BTC and beta an ERC-20 token, side 1 locks the token and takes BTC, paying in
    // Ether and BTC; any other side locks BTC and takes the token.
    parties.funded = side == 1 ? beta : alpha;
    parties.received = side == 1 ? alpha : beta;
    parties.funded_fee_coin = FeePayingCoin(parties.funded);
    parties.received_fee_coin = FeePayingCoin(parties.received);
    parties.funded_account = wallet->FindAccount(parties.funded_fee_coin->coin_uid);
    parties.received_account = wallet->FindAccount(parties.received_fee_coin->coin_uid);
    if (parties.funded_account == nullptr || parties.received_account == nullptr) {
        return std::nullopt;
    }
    return parties;
}

}  // namespace

// Counts the funding transaction alone, so the result has a single step.
std::optional<Result> FeeCalculator::EstimateBtcBtc(int32_t side, const CoinPtr& alpha, const CoinPtr& beta) {
    const auto parties = PartiesOf(wallet_, side, alpha, beta);
    if (!parties || !IsBtcLikeCoin(*parties->funded)) {
        return std::nullopt;
    }
    Result result;
    const FeeSource funded = Source(parties->funded_account);
    AddSteps(result, parties->funded_fee_coin, {{"fund", funded.Btc(sizes::BtcBtcFund(parties->funded_fee_coin))}});
    return result;
}

// The chain of the locked coin decides the branch. The other coin's chain is not tested here;
// Calculate's choice of estimator guarantees it.
std::optional<Result> FeeCalculator::EstimateBtcEth(int32_t side, const CoinPtr& alpha, const CoinPtr& beta) {
    const auto parties = PartiesOf(wallet_, side, alpha, beta);
    if (!parties) {
        return std::nullopt;
    }
    Result result;
    if (IsBtcLikeCoin(*parties->funded)) {
        const FeeSource funded = Source(parties->funded_account);
        AddSteps(result, parties->funded_fee_coin, {{"fund", funded.Btc(sizes::BtcEthFund(parties->funded_fee_coin))}});
        const FeeSource received = Source(parties->received_account);
        AddSteps(result, parties->received_fee_coin, {{"redeem", received.Gas(ethereum::BtcEthRedeemGas())}});
        return result;
    }
    if (TypeOf(parties->funded) != kEthereum) {
        return std::nullopt;
    }
    const FeeSource received = Source(parties->received_account);
    AddSteps(result, parties->received_fee_coin,
             {{"redeem", received.Btc(sizes::BtcEthRedeem(parties->received_fee_coin))}});
    const FeeSource funded = Source(parties->funded_account);
    // Native Ether is locked by one transaction, a token by two. At a gas price of 20 gwei that is
    // 150000 gas or 3,000,000 gwei for Ether, against 200000 + 200000 gas or 8,000,000 gwei for a
    // token.
    if (IsNativeCoin(*parties->funded)) {
        AddSteps(result, parties->funded_fee_coin, {{"fund", funded.Gas(ethereum::BtcEthFundGas())}});
    } else if (IsErc20Coin(*parties->funded)) {
        AddSteps(result, parties->funded_fee_coin,
                 {{"deploy", funded.Gas(ethereum::BtcEthDeployGas())},
                  {"fund erc20", funded.Gas(ethereum::BtcEthFundErc20Gas())}});
    }
    return result;
}

std::optional<Result> FeeCalculator::EstimateEthEth(int32_t side, const CoinPtr& alpha, const CoinPtr& beta) {
    const auto parties = PartiesOf(wallet_, side, alpha, beta);
    if (!parties || TypeOf(parties->funded) != kEthereum) {
        return std::nullopt;
    }
    Result result;
    const FeeSource funded = Source(parties->funded_account);
    if (IsNativeCoin(*parties->funded)) {
        AddSteps(result, parties->funded_fee_coin, {{"fund", funded.Gas(ethereum::EthEthFundGas())}});
    } else if (IsErc20Coin(*parties->funded)) {
        AddSteps(result, parties->funded_fee_coin,
                 {{"deploy", funded.Gas(ethereum::EthEthDeployGas())},
                  {"fund erc20", funded.Gas(ethereum::EthEthFundErc20Gas())}});
    }
    // Both fee coins are normally the same Ether here, so this step joins the funding steps under
    // one uid.
    const FeeSource received = Source(parties->received_account);
    AddSteps(result, parties->received_fee_coin, {{"redeem", received.Gas(ethereum::EthEthRedeemGas())}});
    return result;
}

std::optional<Result> FeeCalculator::EstimateXmrBtc(int32_t side, const CoinPtr& alpha, const CoinPtr& beta) {
    const auto parties = PartiesOf(wallet_, side, alpha, beta);
    if (!parties) {
        return std::nullopt;
    }
    Result result;
    if (IsBtcLikeCoin(*parties->funded)) {
        const FeeSource funded = Source(parties->funded_account);
        AddSteps(result, parties->funded_fee_coin, {{"fund", funded.Btc(sizes::XmrBtcFund(parties->funded_fee_coin))}});
        const FeeSource monero = Source(parties->received_account);
        // Monero's amount is already the fee of a transaction, so no size is applied.
        AddSteps(result, parties->received_fee_coin, {{"redeem", monero.amount}});
        return result;
    }
    if (TypeOf(parties->funded) != kMonero) {
        return std::nullopt;
    }
    const FeeSource received = Source(parties->received_account);
    AddSteps(result, parties->received_fee_coin,
             {{"redeem", received.Btc(sizes::XmrBtcRedeem(parties->received_fee_coin))}});
    const FeeSource monero = Source(parties->funded_account);
    AddSteps(result, parties->funded_fee_coin, {{"fund", monero.amount}});
    return result;
}

std::optional<Result> FeeCalculator::EstimateXmrEth(int32_t side, const CoinPtr& alpha, const CoinPtr& beta) {
    const auto parties = PartiesOf(wallet_, side, alpha, beta);
    if (!parties) {
        return std::nullopt;
    }
    Result result;
    if (TypeOf(parties->funded) == kMonero) {
        const FeeSource received = Source(parties->received_account);
        AddSteps(result, parties->received_fee_coin, {{"redeem", received.Gas(ethereum::XmrEthRedeemGas())}});
        const FeeSource monero = Source(parties->funded_account);
        AddSteps(result, parties->funded_fee_coin, {{"fund", monero.amount}});
        return result;
    }
    if (TypeOf(parties->funded) != kEthereum) {
        return std::nullopt;
    }
    const FeeSource funded = Source(parties->funded_account);
    if (IsNativeCoin(*parties->funded)) {
        AddSteps(result, parties->funded_fee_coin,
                 {{"fund create", funded.Gas(ethereum::XmrEthFundCreateGas())},
                  {"set ready", funded.Gas(ethereum::XmrEthSetReadyGas())}});
    } else if (IsErc20Coin(*parties->funded)) {
        // Taking an asset slot is cheaper when the pool has one ready: the four steps come to
        // 75000 + 200000 + 100000 + 100000 = 475000 gas, against 780000 with an empty pool. The
        // query throws when it fails, which costs the whole attempt.
        const uint256 pool = GetAssetPoolSize(*parties->funded_account);
        const uint256& getAsset = pool > 0 ? ethereum::XmrEthFundGetAssetPooledGas() : ethereum::XmrEthFundGetAssetGas();
        AddSteps(result, parties->funded_fee_coin,
                 {{"fund get asset", funded.Gas(getAsset)},
                  {"fund erc20", funded.Gas(ethereum::XmrEthFundErc20Gas())},
                  {"fund create", funded.Gas(ethereum::XmrEthFundCreateGas())},
                  {"set ready", funded.Gas(ethereum::XmrEthSetReadyGas())}});
    }
    const FeeSource monero = Source(parties->received_account);
    AddSteps(result, parties->received_fee_coin, {{"redeem", monero.amount}});
    return result;
}

void SetAssetPoolContracts(const std::string& mainnet, const std::string& testnet) {
    // Both addresses change under one lock, so a reader cannot see a new one beside an old one.
    utils::LockGuard lock(ContractMutex());
    Contracts() = {mainnet, testnet};
}

std::string GetAssetPoolContract(bool testnet) {
    // The returned copy is made before the lock is released.
    utils::LockGuard lock(ContractMutex());
    return testnet ? Contracts().second : Contracts().first;
}

uint256 GetAssetPoolSize(const IAccount& account) {
    std::string contract;
    {
        // The address is copied in its own scope so that the lock is free again before the network
        // request, which may take long.
        utils::LockGuard lock(ContractMutex());
        contract = account.IsTestnet() ? Contracts().second : Contracts().first;
    }
    if (contract.empty()) {
        throw std::runtime_error("no swap contract is configured for the asset pool");
    }
    // The cast gives null both for a missing observer and for one of another chain.
    auto* observer = dynamic_cast<velkor::core::ethereum::EthereumObserver*>(account.GetNetworkObserver());
    if (observer == nullptr) {
        throw std::runtime_error("the account has no ethereum node");
    }
    // The selector of the argument-less view function: the first four bytes of its signature's hash.
    const auto digest = velkor::core::crypto::Keccak256(std::string("getAssetPoolSize()"));
    static const char* const kHex = "0123456789abcdef";
    std::string data = "0x";
    // Each byte gives two digits, high half first: 0xa5 becomes "a5". The result is "0x" and eight
    // digits, and with no arguments to encode that is the complete call data.
    for (int i = 0; i < 4; ++i) {
        data += kHex[digest[i] >> 4];
        data += kHex[digest[i] & 0x0f];
    }
    // Despite the request's name, the data selects the pool size function, so the number that
    // comes back is the pool size, not a balance.
    return observer->SendRequestWithTimeout<velkor::core::ethereum::web3::RequestContractBalanceLatest>(-1, contract,
                                                                                                       data);
}

}  // namespace velkor::core::swaps
