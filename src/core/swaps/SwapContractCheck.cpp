/*
 * Decides whether a pair lacks the shared contract it needs, and words the refusal. It reads the
 * address set through SetAssetPoolContracts at each call, so a later setting takes effect at once.
 */
#include "core/swaps/SwapContractCheck.h"

#include "core/coins/Coin.h"
#include "core/swaps/FeeCalculator.h"
#include "core/swaps/SwapCoins.h"

#include <QCoreApplication>

namespace velkor::core::swaps {

QString MissingSwapContractText(const velkor::core::coins::Coin& alpha, const velkor::core::coins::Coin& beta) {
    const bool alphaMonero = CoinTypeOf(alpha) == kMoneroType;
    const bool betaMonero = CoinTypeOf(beta) == kMoneroType;
    // Equal flags mean two Monero coins or none; past this point exactly one is Monero, so the
    // other is the asset.
    if (alphaMonero == betaMonero) {
        return {};
    }
    const velkor::core::coins::Coin& asset = alphaMonero ? beta : alpha;
    if (CoinTypeOf(asset) != kEthereumType) {
        return {};
    }
    // The network as the asset's account knows it, which is the one the swap asks the contract of.
    const bool testnet = asset.derivation_coin_type == velkor::core::coins::CoinType::TestnetCoin;
    if (!GetAssetPoolContract(testnet).empty()) {
        return {};
    }
    // One arg call fills all places in a single pass, so a "%" in a coin code is not replaced
    // again.
    return QCoreApplication::translate("SwapContract",
                                       "%1/%2 cannot be swapped: no swap contract is set "
                                       "(\"swap-contracts\"/\"%3\" in blockchain-settings.json)")
        .arg(QString::fromStdString(alpha.code), QString::fromStdString(beta.code),
             testnet ? QStringLiteral("testnet") : QStringLiteral("mainnet"));
}

}  // namespace velkor::core::swaps
