#pragma once

#include "core/indexservice/CoinsPair.h"

#include <functional>
#include <memory>
#include <optional>

namespace velkor::core::indexservice {

// The index rate of one pair as readers and subscribers receive it.
struct CoinsPairInfo {
    CoinsPair pair = CoinsPair::Unknown;
    std::optional<double> rate;  // the last rate above zero a cycle gave; empty until the first
};

// Called on the GUI thread with a copy of a pair's record when its rate changed. May be empty.
using CoinRateCallback = std::function<void(std::shared_ptr<CoinsPairInfo>)>;

}  // namespace velkor::core::indexservice
