#pragma once

// The redeem of a BTC-like swap script that a test builds by hand, as a counterparty that goes its
// own way builds it: with its wallet's own swap key and the secret, outside the wallet's handlers,
// paying where and what it likes.

#include "chains/TestKey.h"
#include "chains/TestTransaction.h"
#include "core/coins/CoinEnums.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace velkor::core::accounts {
class BitcoinAccount;
}
namespace velkor::core::hdwallet {
class KeyDataGuard;
}
namespace velkor::core::swaps::coinswap {
class CoinSwap;
}

namespace velkor::test {

// How a BTC-like chain signs a witness input: the byte after the signature and the last field of
// the signature hash's preimage.
struct WitnessSigning {
    uint8_t byte;
    uint32_t last_field;
};
WitnessSigning SigningOf(core::coins::CoinType coin);

// The key a wallet's swap redeems the counterparty's script with, read from the wallet's account
// of that script's coin. The guard keeps the wallet's hold on the key while the case uses it.
struct SwapRedeemKey {
    TestKey key;
    std::shared_ptr<core::hdwallet::KeyDataGuard> guard;
};
// Throws std::runtime_error when the account has no such key.
SwapRedeemKey RedeemKeyOf(core::accounts::BitcoinAccount& account, const core::swaps::coinswap::CoinSwap& swap);

// A redeem of the swap script `script` funded at output `vout` of `fundTxid` with `value`, signed
// with `key` as the chain of `coin` signs and showing `secret` (32 bytes): it pays `value - fee` to
// the output script `payee` and signals replacement, as the wallet's own contract spends do.
TestTransaction ScriptRedeem(core::coins::CoinType coin, const QString& fundTxid, uint32_t vout, int64_t value,
                             const QByteArray& script, const TestKey& key, const QByteArray& secret,
                             const QByteArray& payee, int64_t fee);

}  // namespace velkor::test
