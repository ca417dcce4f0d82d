#include "core/accounts/ShownBalance.h"

#include "core/coins/Coin.h"
#include "core/monero/MoneroBalance.h"

#include <algorithm>

namespace velkor::core::accounts {

namespace {

uint256_t NotBelowZero(const int256_t& value) {
    return value > 0 ? uint256_t(value) : uint256_t(0);
}

}  // namespace

ShownBalance ShowBalance(const coins::Coin& coin, const Balance& balance) {
    ShownBalance shown;
    switch (coin.coin_type) {
        case coins::CoinType::Monero:
            // The wallet's balance already drops by what its own pool transactions spend and
            // holds their change as locked; the pool's payments to it are in neither part.
            shown.locked = monero::LockedPart(balance);
            shown.amount = balance.confirmed + shown.locked;
            shown.pending = balance.incoming;
            break;
        case coins::CoinType::Bitcoin:
        case coins::CoinType::Orvelle:
        case coins::CoinType::TestnetCoin: {
            // The mempool's change counts the account's own spends (negative) and their change
            // (spendable at once) together with others' payments, which stay apart.
            const int256_t own = int256_t(balance.confirmed) + balance.unconfirmed - int256_t(balance.incoming);
            shown.amount = NotBelowZero(own);
            shown.pending = balance.incoming;
            break;
        }
        case coins::CoinType::Ethereum: {
            // The pending state is lower by the account's own sends and higher by payments to it
            // not yet mined: only what both states hold can be spent.
            const int256_t latest(balance.confirmed);
            shown.amount = NotBelowZero(std::min(latest, balance.unconfirmed));
            shown.pending = NotBelowZero(balance.unconfirmed - latest);
            break;
        }
    }
    return shown;
}

}  // namespace velkor::core::accounts
