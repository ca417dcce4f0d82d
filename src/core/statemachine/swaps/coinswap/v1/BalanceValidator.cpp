/*
 * Answers whether this wallet can pay for one role's part of a swap: the amount sent, the network
 * fees of the transactions that role makes, and the gas of a redeem on an Ethereum chain. Validate
 * finds the two coins and picks the pair check by their chain types. The pair check settles which
 * asset is sent and which is received, then compares updated balances and fees with what is
 * required. A shortage or a missing coin or account is a final refusal, while an exception during
 * the balance work, or a Monero wallet still catching up, asks for another try. Nothing is stored
 * between calls and no funds are reserved.
 */
#include "core/statemachine/swaps/coinswap/v1/BalanceValidator.h"

#include "app/utils/DecimalToInteger.h"
#include "core/Error.h"
#include "core/IWalletContext.h"
#include "core/accounts/Balance.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/accounts/FeeInfo.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"
#include "core/swaps/SwapCoins.h"
#include "core/swaps/SwapTxConstants.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/trades/ITrade.h"

#include <algorithm>
#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using boost::multiprecision::int256_t;
using boost::multiprecision::uint256_t;
using velkor::core::accounts::IAccount;
using velkor::core::coins::Coin;
using velkor::core::orders::OrderAsset;
using Result = BalanceValidator::Result;
using CoinPtr = BalanceValidator::CoinPtr;
namespace gas = velkor::core::swaps::ethereum;

constexpr int32_t kBitcoin = velkor::core::swaps::kBitcoinType;
constexpr int32_t kEthereum = velkor::core::swaps::kEthereumType;
constexpr int32_t kMonero = velkor::core::swaps::kMoneroType;
constexpr int32_t kOrvelle = velkor::core::swaps::kOrvelleType;

// Dereferences the coin without a test, as the three helpers after it do. Validate rules out null
// for the pair, and the side finders do so for the send and receive coins.
int32_t TypeOf(const CoinPtr& coin) {
    return velkor::core::swaps::CoinTypeOf(*coin);
}

bool IsBtcLike(const CoinPtr& coin) {
    return velkor::core::swaps::IsBtcLikeCoin(*coin);
}

bool IsNative(const CoinPtr& coin) {
    return velkor::core::swaps::IsNativeCoin(*coin);
}

bool IsErc20(const CoinPtr& coin) {
    return velkor::core::swaps::IsErc20Coin(*coin);
}

// The middle flag is false, which makes this a final answer; Guarded and CheckXmrSend set it when
// the same question may get another answer later.
Result Refused(std::string message) {
    return Result{false, false, std::move(message)};
}

Result Passed() {
    return Result{true, false, std::string()};
}

// What a check of one pair knows once it has found its sides.
struct Sides {
    // In smallest units of send_coin. The receive amount is not kept, because the receiving side
    // is checked for gas alone.
    uint256_t send_amount;
    CoinPtr send_coin;
    CoinPtr receive_coin;
};

// Waits for the update to finish. Its callers, like those of FeeOf, run inside Guarded, so a
// failed update turns into a retry answer and does not escape.
velkor::core::Balance BalanceOf(IAccount& account) {
    return account.UpdateBalance().get();
}

velkor::core::FeeInfo FeeOf(IAccount& account) {
    return account.UpdateNetworkFee().get();
}

// Confirmed plus unconfirmed (which may be negative); the Monero account's unlocked amount alone.
int256_t Available(const velkor::core::Balance& balance, bool monero) {
    // The sum is signed because pending spends can outweigh the rest: 100 confirmed with -30
    // unconfirmed leaves 70, and 20 with -30 leaves -10, which an unsigned number could not hold.
    const int256_t confirmed = static_cast<int256_t>(balance.confirmed);
    return monero ? confirmed : confirmed + balance.unconfirmed;
}

// Here fee.value is a rate that is multiplied out over a transaction size; CheckXmrSend reads the
// same field as the fee of a whole transaction.
uint256_t BtcFee(const velkor::core::FeeInfo& fee, const uint256_t& vsize) {
    return velkor::core::swaps::BtcLikeTxFee(fee.value, vsize);
}

// The node's price with the 15 % margin, fraction dropped.
uint256_t RawGasPrice(const velkor::core::FeeInfo& fee) {
    // The factor is read from text because a double cannot hold 1.15 exactly. A node price of 101
    // gives 116.15, and the floor makes it 116.
    const float100_t raw = float100_t(fee.value.str()) * float100_t("1.15");
    const float100_t whole = boost::multiprecision::floor(raw);
    return velkor::utils::WholeUint256(whole);
}

// The cap comes after the margin, so the margin cannot lift a price above the maximum: with a
// maximum of 100, a raw price of 115 counts as 100 and one of 92 stays 92.
uint256_t CappedGasPrice(const uint256_t& raw) {
    return std::min(raw, velkor::core::ethereum::MaxGasPrice());
}

// The required sum is made signed, not the balance unsigned: a negative balance would lose its
// sign and could look like a huge one. Equality is enough, so 100 required against 100 available
// does not exceed.
bool Exceeds(const uint256_t& required, const int256_t& available) {
    return static_cast<int256_t>(required) > available;
}

// Takes signed units so that a negative available balance can be written in the refusal text too.
std::string Amount(const Coin& coin, const int256_t& units) {
    return coin.coin_value.ToString(coin.coin_value.FromSmallestUnits(units));
}

// Only words the refusal; the caller has already compared. The coin passed must be the one both
// numbers are counted in, so a gas shortage of a token swap passes the parent coin. The items
// {"fund", "refund"} come out as " (fund tx, refund tx)", and an empty list leaves the brackets
// out.
Result Insufficient(const Coin& coin, const int256_t& available, const uint256_t& required,
                    const std::vector<std::string>& items) {
    std::string text = "insufficient funds of " + coin.code + " balance to swap";
    if (!items.empty()) {
        text += " (";
        for (size_t i = 0; i < items.size(); ++i) {
            text += (i == 0 ? "" : ", ") + items[i] + " tx";
        }
        text += ")";
    }
    text += ": available - " + Amount(coin, available) + " " + coin.code + ", required - " +
            Amount(coin, static_cast<int256_t>(required)) + " " + coin.code;
    return Refused(text);
}

Result TooSmall(const Coin& coin, const char* which) {
    return Refused("amount of " + coin.code + " coins is too small for " + which);
}

// Everything a check does after it found its sides answers a failure as "ask again later".
template <typename F>
Result Guarded(F&& check) {
    // A result the check returns, refusals included, passes through untouched. An exception says
    // nothing about the funds, so it must not end up as a refusal; it comes back with the retry
    // flag set and its own text as the message.
    try {
        return check();
    } catch (const velkor::core::Error& error) {
        return Result{false, true, error.message};
    } catch (const std::exception& exception) {
        return Result{false, true, exception.what()};
    } catch (...) {
        return Result{false, true, "unknown error"};
    }
}

// The BTC-like sizes of the chain of `coin`.
struct BtcSizes {
    // The members are functions, not numbers, so a size is read when a fee is worked out.
    const uint256_t& (*fund)();
    const uint256_t& (*redeem)();
    const uint256_t& (*refund)();
};

BtcSizes BtcBtcSizes(const CoinPtr& coin) {
    namespace b = velkor::core::swaps::bitcoin;
    namespace o = velkor::core::swaps::orvelle;
    // Any coin that is not Bitcoin gets the Orvelle sizes. That holds while these are the two
    // BTC-like chains; a third would need its own branch here and in BtcEthSizes.
    return TypeOf(coin) == kBitcoin ? BtcSizes{b::BtcBtcFundTxVsize, b::BtcBtcRedeemTxVsize, b::BtcBtcRefundTxVsize}
                                    : BtcSizes{o::BtcBtcFundTxVsize, o::BtcBtcRedeemTxVsize, o::BtcBtcRefundTxVsize};
}

BtcSizes BtcEthSizes(const CoinPtr& coin) {
    namespace b = velkor::core::swaps::bitcoin;
    namespace o = velkor::core::swaps::orvelle;
    return TypeOf(coin) == kBitcoin ? BtcSizes{b::BtcEthFundTxVsize, b::BtcEthRedeemTxVsize, b::BtcEthRefundTxVsize}
                                    : BtcSizes{o::BtcEthFundTxVsize, o::BtcEthRedeemTxVsize, o::BtcEthRefundTxVsize};
}

// The gas limits of the Ethereum side of a pair.
struct EthGas {
    // Holding functions lets the two tables below be built from addresses alone, without reading
    // constants of another source file that might not be initialised yet.
    const uint256_t& (*fund)();
    const uint256_t& (*refund)();
    const uint256_t& (*deploy)();
    const uint256_t& (*fund_erc20)();
    const uint256_t& (*redeem)();
};

const EthGas kBtcEthGas{gas::BtcEthFundGas, gas::BtcEthRefundGas, gas::BtcEthDeployGas, gas::BtcEthFundErc20Gas,
                        gas::BtcEthRedeemGas};
const EthGas kEthEthGas{gas::EthEthFundGas, gas::EthEthRefundGas, gas::EthEthDeployGas, gas::EthEthFundErc20Gas,
                        gas::EthEthRedeemGas};

}  // namespace

BalanceValidator::CoinPair BalanceValidator::GetSwapCoins(const velkor::core::coins::Coins* coins,
                                                          const velkor::core::swaps::coinswap::CoinSwap& swap) {
    // Without a coin list or a trade both coins are null, which Validate reports as a missing
    // alpha coin. Otherwise first is the alpha coin and second the beta coin, an order the callers
    // rely on.
    if (coins == nullptr || !swap.GetTrade()) {
        return {};
    }
    const auto& trade = swap.GetTrade();
    return {coins->FindByUid(trade->GetAlphaAsset().coin_uid), coins->FindByUid(trade->GetBetaAsset().coin_uid)};
}

std::optional<OrderAsset> BalanceValidator::FindAsset(const CoinPtr& coin, const std::vector<OrderAsset>& assets) {
    if (!coin) {
        return std::nullopt;
    }
    // The first match wins. SidesByFromTo passes alpha before beta, so if both assets named the
    // same coin, the alpha asset would be returned.
    for (const OrderAsset& asset : assets) {
        if (asset.coin_uid == coin->coin_uid) {
            return asset;
        }
    }
    return std::nullopt;
}

// Looks in the given pair and nowhere else, so a coin the wallet knows but the swap does not use
// gives null.
BalanceValidator::CoinPtr BalanceValidator::FindCoin(const std::string& coinUid, const CoinPair& coins) {
    if (coins.first && coins.first->coin_uid == coinUid) {
        return coins.first;
    }
    if (coins.second && coins.second->coin_uid == coinUid) {
        return coins.second;
    }
    return nullptr;
}

std::optional<uint256_t> BalanceValidator::GetAssetAmount(const OrderAsset& asset, const CoinPair& coins) {
    const CoinPtr coin = FindCoin(asset.coin_uid, coins);
    if (!coin) {
        // No value, not zero: a zero amount would go on into the checks as a real one, while an
        // empty answer makes the side finders refuse.
        return std::nullopt;
    }
    return coin->coin_value.ToSmallestUnits(asset.total_amount);
}

IAccount* BalanceValidator::FindAccountByUid(const std::string& coinUid, velkor::core::wallet::Wallet* wallet) {
    return wallet != nullptr ? velkor::core::wallet::IWalletContext::Of(wallet)->FindAccount(coinUid) : nullptr;
}

IAccount* BalanceValidator::FindAccount(const CoinPtr& coin, velkor::core::wallet::Wallet* wallet) {
    if (!coin || wallet == nullptr) {
        return nullptr;
    }
    // Compares uids, not pointers, so another Coin object of the same coin still matches. A null
    // coin gives no account, which is how a token without a parent ends in the parent account
    // refusal.
    for (IAccount* account : velkor::core::wallet::IWalletContext::Of(wallet)->GetAccounts()) {
        if (account != nullptr && account->GetCoin() && account->GetCoin()->coin_uid == coin->coin_uid) {
            return account;
        }
    }
    return nullptr;
}

BalanceValidator::Result BalanceValidator::Validate(IState& state, Role role) {
    Context& context = ContextOf(state);
    // Without a wallet the list is null, and the swap is refused below because its alpha coin
    // cannot be found.
    const velkor::core::coins::Coins* coins =
        context.wallet != nullptr ? context.WalletContext()->GetCoins().get() : nullptr;
    const CoinPair pair = GetSwapCoins(coins, SwapOf(state));
    if (!pair.first) {
        return Refused("alpha coin not found");
    }
    if (!pair.second) {
        return Refused("beta coin not found");
    }
    // From here the coins count by chain type. Each mixed test below accepts both orders, since
    // either chain may be the alpha side.
    const int32_t a = TypeOf(pair.first);
    const int32_t b = TypeOf(pair.second);
    const auto btcLike = [](int32_t type) { return type == kBitcoin || type == kOrvelle; };
    if (btcLike(a) && btcLike(b)) {
        // Bitcoin against Orvelle goes on, Bitcoin against Bitcoin is refused. The Ethereum pair
        // below has no such rule, because a token and the native coin there share one type.
        return a != b ? ValidateBtcBtc(state, pair, role) : Refused("unsupported coins");
    }
    if ((btcLike(a) && b == kEthereum) || (a == kEthereum && btcLike(b))) {
        return ValidateBtcEth(state, pair, role);
    }
    if ((btcLike(a) && b == kMonero) || (a == kMonero && btcLike(b))) {
        return ValidateXmrBtc(state, pair, role);
    }
    if (a == kEthereum && b == kEthereum) {
        return ValidateEthEth(state, pair, role);
    }
    if ((a == kEthereum && b == kMonero) || (a == kMonero && b == kEthereum)) {
        return ValidateXmrEth(state, pair, role);
    }
    // Reached, for example, by Monero against Monero, or by a chain type outside the four known
    // here.
    return Refused("unsupported coins");
}

namespace {

// Sides by the swap's own "from" and "to" coins; swapped when the role asked about is not this
// side's. Fills `sides` or answers the failure.
std::optional<Result> SidesByFromTo(BalanceValidator& validator, IState& state, const BalanceValidator::CoinPair& pair,
                                    BalanceValidator::Role role, Sides& sides) {
    const auto& swap = SwapOf(state);
    // The trade is not tested, here or in SidesByRole: Validate gets this far with two found
    // coins, and GetSwapCoins finds none without a trade.
    const std::vector<OrderAsset> assets = {swap.GetTrade()->GetAlphaAsset(), swap.GetTrade()->GetBetaAsset()};
    // The BTC-ETH creator is used for its from and to coins alone, and it serves the BTC-BTC and
    // ETH-ETH checks as well.
    const WorkerCreatorBtcEth creator;
    std::optional<OrderAsset> send = validator.FindAsset(creator.GetFromCoin(state), assets);
    std::optional<OrderAsset> receive = validator.FindAsset(creator.GetToCoin(state), assets);
    if (!send || !receive) {
        return Refused("failed to detect swap assets");
    }
    // What one side sends, the other receives. If this side sends BTC for ETH, a question about
    // the other role must take ETH as sent. The swap has to come before the amounts are read, so
    // that each amount belongs to its asset.
    if (role != swap.GetRole()) {
        std::swap(send, receive);
    }
    const auto sendAmount = validator.GetAssetAmount(*send, pair);
    // This amount is tested and then dropped; having one shows that the receiving coin belongs to
    // the pair.
    const auto receiveAmount = validator.GetAssetAmount(*receive, pair);
    if (!sendAmount || !receiveAmount) {
        return Refused("failed to get asset amounts");
    }
    sides = Sides{*sendAmount, validator.FindCoin(send->coin_uid, pair), validator.FindCoin(receive->coin_uid, pair)};
    // The checks that follow dereference both coins without looking, so a side without a coin has
    // to stop here.
    if (!sides.send_coin || !sides.receive_coin) {
        return Refused("failed to get asset coins");
    }
    return std::nullopt;
}

// Sides of the Monero pairs: Alice pays the beta asset, any other role the alpha asset.
std::optional<Result> SidesByRole(BalanceValidator& validator, IState& state, const BalanceValidator::CoinPair& pair,
                                  BalanceValidator::Role role, Sides& sides) {
    const auto& trade = SwapOf(state).GetTrade();
    // The sides follow from the role asked about, not from the swap's own role, so no exchange as
    // in SidesByFromTo is needed. With XMR as alpha and BTC as beta, Alice sends BTC and any other
    // role sends XMR.
    const bool alice = role == BalanceValidator::Role::Alice;
    const OrderAsset send = alice ? trade->GetBetaAsset() : trade->GetAlphaAsset();
    const OrderAsset receive = alice ? trade->GetAlphaAsset() : trade->GetBetaAsset();
    const auto sendAmount = validator.GetAssetAmount(send, pair);
    const auto receiveAmount = validator.GetAssetAmount(receive, pair);
    if (!sendAmount || !receiveAmount) {
        return Refused("failed to get asset amounts");
    }
    sides = Sides{*sendAmount, validator.FindCoin(send.coin_uid, pair), validator.FindCoin(receive.coin_uid, pair)};
    if (!sides.send_coin || !sides.receive_coin) {
        return Refused("failed to get asset coins");
    }
    return std::nullopt;
}

// The BTC-like send side of the HTLC pairs: the amount plus the fund fee, and an amount above the
// fee of the spend that ends the swap either way.
std::optional<Result> CheckBtcLikeSend(BalanceValidator& validator, velkor::core::wallet::Wallet* wallet,
                                       const Sides& sides, const BtcSizes& sizes) {
    IAccount* account = validator.FindAccount(sides.send_coin, wallet);
    if (account == nullptr) {
        return Refused("failed to get coin account");
    }
    const int256_t available = Available(BalanceOf(*account), false);
    const velkor::core::FeeInfo fee = FeeOf(*account);
    const uint256_t fund = BtcFee(fee, sizes.fund());
    const uint256_t redeem = BtcFee(fee, sizes.redeem());
    const uint256_t refund = BtcFee(fee, sizes.refund());
    // The fund fee is the one fee paid on top of the amount: sending 100000 with a fund fee of 500
    // needs 100500. The redeem and refund fees are left out, as they come out of the funded
    // output.
    const uint256_t required = sides.send_amount + fund;
    if (Exceeds(required, available)) {
        return Insufficient(*sides.send_coin, available, required, {"fund"});
    }
    // One output is either redeemed or refunded, so the dearer of the two counts and not their
    // sum. With fees of 600 and 1000, an amount of 1000 is refused, since nothing would be left to
    // pay out, and 1001 passes.
    if (sides.send_amount <= std::max(redeem, refund)) {
        return TooSmall(*sides.send_coin, "redeem or refund tx");
    }
    return std::nullopt;
}

// The Ethereum-family send side of the HTLC pairs.
std::optional<Result> CheckEthSend(BalanceValidator& validator, velkor::core::wallet::Wallet* wallet,
                                   const Sides& sides, const EthGas& limits) {
    const CoinPtr& coin = sides.send_coin;
    if (IsNative(coin)) {
        IAccount* account = validator.FindAccount(coin, wallet);
        if (account == nullptr) {
            return Refused("failed to get coin account");
        }
        const int256_t available = Available(BalanceOf(*account), false);
        const uint256_t price = CappedGasPrice(RawGasPrice(FeeOf(*account)));
        // The refund's gas is set aside from the start, because it would be paid from this same
        // account after the amount is locked. With limits of 100000 and 50000 gas and a price of
        // 20, 3000000 units are needed on top of the amount.
        const uint256_t required = sides.send_amount + limits.fund() * price + limits.refund() * price;
        if (Exceeds(required, available)) {
            return Insufficient(*coin, available, required, {"fund", "refund"});
        }
        // No value means no objection, and the caller goes on to the receive side.
        return std::nullopt;
    }
    if (!IsErc20(coin)) {
        return std::nullopt;
    }
    IAccount* token = validator.FindAccount(coin, wallet);
    if (token == nullptr) {
        return Refused("failed to get coin account");
    }
    // Gas for a token is paid in the parent coin, so two accounts are needed and each is judged
    // alone.
    IAccount* parent = validator.FindAccount(coin->parent, wallet);
    if (parent == nullptr) {
        return Refused("failed to get parent asset account");
    }
    const int256_t tokens = Available(BalanceOf(*token), false);
    const int256_t parentAvailable = Available(BalanceOf(*parent), false);
    // The price comes from the parent's account, as it is the one that pays the gas.
    const uint256_t price = CappedGasPrice(RawGasPrice(FeeOf(*parent)));
    const uint256_t deploy = limits.deploy() * price;
    const uint256_t fund = limits.fund_erc20() * price;
    const uint256_t refund = limits.refund() * price;
    // The token amount is compared by itself and not added to the gas: the two are counted in
    // different units.
    if (Exceeds(sides.send_amount, tokens)) {
        return Insufficient(*coin, tokens, sides.send_amount, {"deploy", "fund"});
    }
    // A token swap deploys, funds and perhaps refunds, so three gas sums must fit the parent
    // balance together, where a native coin needs two.
    if (Exceeds(deploy + fund + refund, parentAvailable)) {
        return Insufficient(*coin->parent, parentAvailable, deploy + fund + refund, {"deploy", "fund", "refund"});
    }
    return std::nullopt;
}

// The receive side on an Ethereum chain: the redeem's gas in the chain's own coin.
std::optional<Result> CheckEthReceive(BalanceValidator& validator, velkor::core::wallet::Wallet* wallet,
                                      const Sides& sides, const uint256_t& redeemGas) {
    const CoinPtr& coin = sides.receive_coin;
    // A BTC-like or Monero coin has nothing to check here, so callers may pass any receive side
    // without testing it first.
    if (TypeOf(coin) != kEthereum) {
        return std::nullopt;
    }
    CoinPtr payer;
    IAccount* account = nullptr;
    if (IsNative(coin)) {
        // The payer is the coin the gas is paid in, kept so that the refusal names the right coin
        // and units: the coin itself when native, its parent for a token.
        payer = coin;
        account = validator.FindAccount(coin, wallet);
        if (account == nullptr) {
            return Refused("failed to get coin account");
        }
    } else if (IsErc20(coin)) {
        payer = coin->parent;
        account = validator.FindAccount(coin->parent, wallet);
        if (account == nullptr) {
            return Refused("failed to get parent asset account");
        }
    } else {
        return std::nullopt;
    }
    const int256_t available = Available(BalanceOf(*account), false);
    // The redeemer needs this gas beforehand, because the coins it is about to claim cannot pay
    // for the transaction that claims them.
    const uint256_t redeem = redeemGas * CappedGasPrice(RawGasPrice(FeeOf(*account)));
    if (Exceeds(redeem, available)) {
        return Insufficient(*payer, available, redeem, {"redeem"});
    }
    return std::nullopt;
}

// The XMR send side of the Monero pairs: the amount plus one transaction's fee against the
// unlocked balance, and an amount above that fee. A wallet process just started (after a kill,
// say) answers from the wallet's last stored state, or from none, until it has read the chain up
// to the node's tip: its balance is judged only once it has, and asked for again until then.
std::optional<Result> CheckXmrSend(BalanceValidator& validator, velkor::core::wallet::Wallet* wallet,
                                   const Sides& sides, const std::vector<std::string>& items) {
    IAccount* account = validator.FindAccount(sides.send_coin, wallet);
    if (account == nullptr) {
        return Refused("failed to get coin account");
    }
    // This must come before the balance is read: a wallet that is behind could show too little and
    // turn a payable swap into a final refusal. The set retry flag keeps the question open.
    if (!account->IsSynced()) {
        return Result{false, true, "the " + sides.send_coin->code + " wallet has not caught up with the node yet"};
    }
    const int256_t unlocked = Available(BalanceOf(*account), true);
    // Taken as it stands, with no size to multiply: a fee of 5 and an amount of 100 need 105
    // unlocked.
    const uint256_t fee = FeeOf(*account).value;
    const uint256_t required = sides.send_amount + fee;
    if (Exceeds(required, unlocked)) {
        return Insufficient(*sides.send_coin, unlocked, required, items);
    }
    // Whoever later moves the sent amount pays such a fee out of it, so an amount equal to the fee
    // would leave nothing and is refused.
    if (fee >= sides.send_amount) {
        return TooSmall(*sides.send_coin, "redeem or refund tx");
    }
    return std::nullopt;
}

velkor::core::wallet::Wallet* WalletOf(IState& state) {
    return ContextOf(state).wallet;
}

}  // namespace

BalanceValidator::Result BalanceValidator::ValidateBtcBtc(IState& state, const CoinPair& coins, Role role) {
    Sides sides;
    // The sides are found outside Guarded in this and the other pair checks, so a side that cannot
    // be settled is a final refusal and not a retry.
    if (auto failed = SidesByFromTo(*this, state, coins, role, sides)) {
        return *failed;
    }
    return Guarded([&] {
        // There is no receive check: a redeem on a BTC-like chain is paid from the swapped output,
        // so it needs no balance of its own.
        if (auto failed = CheckBtcLikeSend(*this, WalletOf(state), sides, BtcBtcSizes(sides.send_coin))) {
            return *failed;
        }
        return Passed();
    });
}

BalanceValidator::Result BalanceValidator::ValidateBtcEth(IState& state, const CoinPair& coins, Role role) {
    Sides sides;
    if (auto failed = SidesByFromTo(*this, state, coins, role, sides)) {
        return *failed;
    }
    return Guarded([&] {
        velkor::core::wallet::Wallet* wallet = WalletOf(state);
        std::optional<Result> failed;
        if (IsBtcLike(sides.send_coin)) {
            failed = CheckBtcLikeSend(*this, wallet, sides, BtcEthSizes(sides.send_coin));
        } else if (TypeOf(sides.send_coin) == kEthereum) {
            failed = CheckEthSend(*this, wallet, sides, kBtcEthGas);
        }
        // The first objection wins. For BTC sent against ETH both checks run, the BTC balance and
        // then ETH for the redeem; for ETH sent against BTC the second returns at once.
        if (!failed) {
            failed = CheckEthReceive(*this, wallet, sides, gas::BtcEthRedeemGas());
        }
        return failed ? *failed : Passed();
    });
}

BalanceValidator::Result BalanceValidator::ValidateEthEth(IState& state, const CoinPair& coins, Role role) {
    Sides sides;
    if (auto failed = SidesByFromTo(*this, state, coins, role, sides)) {
        return *failed;
    }
    return Guarded([&] {
        velkor::core::wallet::Wallet* wallet = WalletOf(state);
        std::optional<Result> failed;
        if (TypeOf(sides.send_coin) == kEthereum) {
            failed = CheckEthSend(*this, wallet, sides, kEthEthGas);
        }
        // Both sides are on Ethereum here, so a token sent for the native coin is checked three
        // times: token balance, gas to send, and gas to redeem.
        if (!failed) {
            failed = CheckEthReceive(*this, wallet, sides, gas::EthEthRedeemGas());
        }
        return failed ? *failed : Passed();
    });
}

BalanceValidator::Result BalanceValidator::ValidateXmrBtc(IState& state, const CoinPair& coins, Role role) {
    Sides sides;
    if (auto failed = SidesByRole(*this, state, coins, role, sides)) {
        return *failed;
    }
    return Guarded([&] {
        velkor::core::wallet::Wallet* wallet = WalletOf(state);
        if (TypeOf(sides.send_coin) == kMonero) {
            // The empty list leaves the transaction names out of the message. Nothing is checked
            // for the receive side, whose BTC-like redeem fee comes out of the output.
            auto failed = CheckXmrSend(*this, wallet, sides, {});
            return failed ? *failed : Passed();
        }
        if (!IsBtcLike(sides.send_coin)) {
            return Passed();
        }
        namespace b = velkor::core::swaps::bitcoin;
        namespace o = velkor::core::swaps::orvelle;
        const bool bitcoin = TypeOf(sides.send_coin) == kBitcoin;
        IAccount* account = FindAccount(sides.send_coin, wallet);
        if (account == nullptr) {
            return Refused("failed to get coin account");
        }
        const int256_t available = Available(BalanceOf(*account), false);
        const velkor::core::FeeInfo fee = FeeOf(*account);
        // Of the five fees this one is added to the amount; the other four are paid out of the
        // locked output and decide how small the amount may be.
        const uint256_t lock = BtcFee(fee, bitcoin ? b::XmrBtcFundTxVsize() : o::XmrBtcFundTxVsize());
        const uint256_t redeem = BtcFee(fee, bitcoin ? b::XmrBtcRedeemTxVsize() : o::XmrBtcRedeemTxVsize());
        const uint256_t cancel = BtcFee(fee, bitcoin ? b::XmrBtcCancelTxVsize() : o::XmrBtcCancelTxVsize());
        const uint256_t refund = BtcFee(fee, bitcoin ? b::XmrBtcRefundTxVsize() : o::XmrBtcRefundTxVsize());
        const uint256_t punish = BtcFee(fee, bitcoin ? b::XmrBtcPunishTxVsize() : o::XmrBtcPunishTxVsize());
        const uint256_t required = sides.send_amount + lock;
        if (Exceeds(required, available)) {
            return Insufficient(*sides.send_coin, available, required, {});
        }
        // The locked output is first spent by a redeem or a cancel, and after a cancel by a refund
        // or a punish. With fees of 200, 300, 400 and 500 in that order, the first step takes 300
        // and the amount must be above 800.
        const uint256_t first = std::max(redeem, cancel);
        // This has to be tested before the subtraction below: the numbers are unsigned, so a
        // smaller amount would wrap round to a huge one and pass.
        if (sides.send_amount <= first) {
            return TooSmall(*sides.send_coin, "redeem or cancel tx");
        }
        if (sides.send_amount - first <= std::max(refund, punish)) {
            return TooSmall(*sides.send_coin, "refund or punish tx");
        }
        return Passed();
    });
}

BalanceValidator::Result BalanceValidator::ValidateXmrEth(IState& state, const CoinPair& coins, Role role) {
    Sides sides;
    if (auto failed = SidesByRole(*this, state, coins, role, sides)) {
        return *failed;
    }
    return Guarded([&] {
        velkor::core::wallet::Wallet* wallet = WalletOf(state);
        const CoinPtr& coin = sides.send_coin;
        std::optional<Result> failed;
        if (TypeOf(coin) == kMonero) {
            failed = CheckXmrSend(*this, wallet, sides, {"fund"});
        } else if (TypeOf(coin) == kEthereum && IsNative(coin)) {
            IAccount* account = FindAccount(coin, wallet);
            if (account == nullptr) {
                return Refused("failed to get coin account");
            }
            const int256_t available = Available(BalanceOf(*account), false);
            const uint256_t raw = RawGasPrice(FeeOf(*account));
            // Both prices are kept. With a maximum of 100 and a raw price of 130, creating and
            // setting ready count at 100 per gas and the refund at 130.
            const uint256_t price = CappedGasPrice(raw);
            // The refund may have to be paid whatever the network asks then: it keeps the raw price.
            const uint256_t required = sides.send_amount + gas::XmrEthFundCreateGas() * price +
                                       gas::XmrEthSetReadyGas() * price + gas::XmrEthRefundGas() * raw;
            if (Exceeds(required, available)) {
                failed = Insufficient(*coin, available, required, {"fund", "set ready", "refund"});
            }
        } else if (TypeOf(coin) == kEthereum && IsErc20(coin)) {
            IAccount* token = FindAccount(coin, wallet);
            if (token == nullptr) {
                return Refused("failed to get coin account");
            }
            IAccount* parent = FindAccount(coin->parent, wallet);
            if (parent == nullptr) {
                return Refused("failed to get parent asset account");
            }
            // The size alone decides which gas limit the first step gets: 0 takes the plain limit
            // and 1 or more the pooled one. Being inside Guarded, a failure to read it asks for a
            // retry.
            const uint256_t pool = WorkerCreatorXmrEth().GetAssetPoolSize(state);
            const int256_t tokens = Available(BalanceOf(*token), false);
            const int256_t parentAvailable = Available(BalanceOf(*parent), false);
            const uint256_t raw = RawGasPrice(FeeOf(*parent));
            const uint256_t price = CappedGasPrice(raw);
            const uint256_t getAsset = (pool > 0 ? gas::XmrEthFundGetAssetPooledGas() : gas::XmrEthFundGetAssetGas()) * price;
            const uint256_t transfer = gas::XmrEthFundErc20Gas() * price;
            // Judged before the gas total, so a shortage of tokens is reported even when the
            // parent coin is short as well.
            if (Exceeds(sides.send_amount, tokens)) {
                return Insufficient(*coin, tokens, sides.send_amount, {"get asset", "transfer erc20"});
            }
            // Two steps come before those of a native coin, getting the asset and transferring the
            // tokens, so five gas sums must fit the parent balance. The refund again counts at the
            // raw price.
            const uint256_t total = getAsset + transfer + gas::XmrEthFundCreateGas() * price +
                                    gas::XmrEthSetReadyGas() * price + gas::XmrEthRefundGas() * raw;
            if (Exceeds(total, parentAvailable)) {
                failed = Insufficient(*coin->parent, parentAvailable, total,
                                      {"get asset", "transfer erc20", "create", "set ready", "refund"});
            }
        }
        // Skipped once the send side has failed. When XMR is received it returns at once, so it
        // matters for whoever sends XMR and must redeem on Ethereum.
        if (!failed) {
            failed = CheckEthReceive(*this, wallet, sides, gas::XmrEthRedeemGas());
        }
        return failed ? *failed : Passed();
    });
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
