#include "core/statemachine/swaps/coinswap/v1/MoneroSwapWalletFiles.h"

#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "core/coins/Coin.h"
#include "core/monero/MoneroWallet.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"

#include <QDir>
#include <QString>
#include <QUuid>

#include <nlohmann/json.hpp>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::coins::CoinType;
using velkor::core::monero::MoneroWallet;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;

namespace {

enum class MoneroPair { None, XmrBtc, XmrEth };

// The chain a coin lives on: a token's is its parent's, as the machines' factory reads it.
CoinType WalletFilesChainOf(const CoinSwap::CoinPtr& coin) {
    if (coin->token_type == velkor::core::coins::TokenType::Token && coin->parent) {
        return coin->parent->coin_type;
    }
    return coin->coin_type;
}

MoneroPair MoneroPairOf(const CoinSwap& swap) {
    const auto& alpha = swap.GetAlphaCoin();
    const auto& beta = swap.GetBetaCoin();
    if (!alpha || !beta) {
        return MoneroPair::None;
    }
    const bool alphaMonero = WalletFilesChainOf(alpha) == CoinType::Monero;
    if (!alphaMonero && WalletFilesChainOf(beta) != CoinType::Monero) {
        return MoneroPair::None;
    }
    const CoinType other = WalletFilesChainOf(alphaMonero ? beta : alpha);
    return other == CoinType::Bitcoin || other == CoinType::Orvelle ? MoneroPair::XmrBtc : MoneroPair::XmrEth;
}

// Both pairs record "<kind>-confirm-timestamp-ms" in the side's own section once its sweep of
// the shared wallet, and every later pass of it, is deep enough: Alice sweeps as her redeem, Bob
// as his refund.
bool SweepConfirmed(const CoinSwap& swap) {
    const bool alice = swap.GetRole() == Role::Alice;
    if (!alice && swap.GetRole() != Role::Bob) {
        return false;
    }
    const nlohmann::json& chain = swap.GetBlockchainState().data;
    const auto own = chain.find(alice ? "alice" : "bob");
    if (own == chain.end() || !own->is_object()) {
        return false;
    }
    const auto stamp = own->find(alice ? "redeem-confirm-timestamp-ms" : "refund-confirm-timestamp-ms");
    return stamp != own->end() && stamp->is_number_integer();
}

}  // namespace

std::string MoneroSwapWalletFiles::XmrEthName(const CoinSwap& swap, bool viewOnly) {
    static const QUuid kNames = QUuid::fromString(QStringLiteral("{5b0e8d55-7a3c-4f31-9a6e-2f4c1d9b7e60}"));
    return QUuid::createUuidV5(kNames, QString::fromStdString((viewOnly ? "view-only:" : "full:") + swap.GetSwapId()))
        .toString(QUuid::WithoutBraces)
        .toStdString();
}

std::string MoneroSwapWalletFiles::XmrBtcLockCheckName(const CoinSwap& swap) {
    // A swap id is no UUID text: taken as the namespace it was the null UUID, which gave every
    // swap's lock check one name, and a second swap's check found the first's wallet there.
    static const QUuid kNames = QUuid::fromString(QStringLiteral("{0d7c2a91-5e43-4b6f-8a1d-3c9e7f2b6a54}"));
    return QUuid::createUuidV5(kNames, QString::fromStdString("lock-check:" + swap.GetSwapId()))
        .toString(QUuid::WithoutBraces)
        .toStdString();
}

std::vector<std::string> MoneroSwapWalletFiles::Removable(const CoinSwap& swap) {
    const MoneroPair pair = MoneroPairOf(swap);
    if (pair == MoneroPair::None || !swap.IsStateMachineFinished()) {
        return {};
    }
    std::vector<std::string> names;
    names.push_back(pair == MoneroPair::XmrBtc ? XmrBtcLockCheckName(swap) : XmrEthName(swap, true));
    if (SweepConfirmed(swap)) {
        names.push_back(pair == MoneroPair::XmrBtc ? swap.GetSwapId() : XmrEthName(swap, false));
    }
    return names;
}

bool MoneroSwapWalletFiles::AnyLeft(const WalletId& id, bool testnet) {
    const QDir folder(velkor::filesystem::GetWalletsPath(id.text, testnet) + QStringLiteral("/monero"));
    for (QString name : folder.entryList(QDir::Files)) {
        for (const QString& suffix : {QStringLiteral(".keys"), QStringLiteral(".address.txt")}) {
            if (name.endsWith(suffix)) {
                name.chop(suffix.size());
                break;
            }
        }
        if (MoneroWallet::IsSwapWalletName(name.toStdString())) {
            return true;
        }
    }
    return false;
}

void MoneroSwapWalletFiles::RemoveLeftovers(const WalletId& id, bool testnet, const std::vector<CoinSwap>& swaps) {
    // The one name every lock check had before each got its own (see XmrBtcLockCheckName): a
    // view-only wallet that no check opens any more.
    static const std::string kSharedLockCheck =
        QUuid::createUuidV5(QUuid(), QStringLiteral("lock-check")).toString(QUuid::WithoutBraces).toStdString();
    MoneroWallet::RemoveWalletFiles(id, kSharedLockCheck, testnet);
    for (const CoinSwap& swap : swaps) {
        for (const std::string& name : Removable(swap)) {
            // A swap id the program did not draw (a peer's choice) names no file it removes.
            if (MoneroWallet::IsSwapWalletName(name) && !MoneroWallet::RemoveWalletFiles(id, name, testnet)) {
                VLOG_WARN(velkor::log::Main) << "Could not remove the wallet files of finished swap "
                                             << swap.GetSwapId();
            }
        }
    }
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
