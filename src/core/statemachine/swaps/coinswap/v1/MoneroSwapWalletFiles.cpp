#include "core/statemachine/swaps/coinswap/v1/MoneroSwapWalletFiles.h"

#include "core/swaps/coinswap/CoinSwap.h"

#include <QString>
#include <QUuid>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::CoinSwap;

std::string MoneroSwapWalletFiles::XmrEthName(const CoinSwap& swap, bool viewOnly) {
    static const QUuid kNames = QUuid::fromString(QStringLiteral("{5b0e8d55-7a3c-4f31-9a6e-2f4c1d9b7e60}"));
    return QUuid::createUuidV5(kNames, QString::fromStdString((viewOnly ? "view-only:" : "full:") + swap.GetSwapId()))
        .toString(QUuid::WithoutBraces)
        .toStdString();
}

std::string MoneroSwapWalletFiles::XmrBtcLockCheckName(const CoinSwap& swap) {
    return QUuid::createUuidV5(QUuid::fromString(QString::fromStdString(swap.GetSwapId())), QStringLiteral("lock-check"))
        .toString(QUuid::WithoutBraces)
        .toStdString();
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
