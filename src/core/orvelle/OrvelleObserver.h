#pragma once

#include "core/bitcoin/observer/BitcoinObserver.h"

namespace velkor::core::orvelle {

// The Electrum client of Orvelle: the Bitcoin one under its own service name.
class OrvelleObserver : public bitcoin::BitcoinObserver {
    Q_OBJECT

public:
    using BitcoinObserver::BitcoinObserver;

    std::string ServiceName() const override;

protected:
    int NodeListLogChannel() const override;
};

}  // namespace velkor::core::orvelle
