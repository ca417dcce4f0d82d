#pragma once

#include "core/statemachine/IProvider.h"
#include "core/statemachine/ISignalProvider.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "protocol/SwapMessageMetaTypes.h"

#include <QObject>
#include <QString>

namespace velkor::core::statemachine::swaps::coinswap {

// Carries the swap events of the handlers to the swap processor.
class SwapSignalProvider : public QObject, public ISignalProvider, public IProvider {
    Q_OBJECT

public:
    explicit SwapSignalProvider(QObject* parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    // The record changed; carries a copy with its own road map.
    void SwapUpdated(velkor::core::swaps::coinswap::CoinSwap swap);
    // A handler's event text; nothing is connected to it.
    void SendSwapAction(velkor::core::swaps::coinswap::CoinSwap swap, QString action);
    // Send the envelope to the relay address.
    void PeerTwoPeerSend(QString address, velkor::swaps::coinswap::protocol::GenericP2pMessage message);
};

}  // namespace velkor::core::statemachine::swaps::coinswap
