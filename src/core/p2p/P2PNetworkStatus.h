#pragma once

#include <cstdint>

// The relay's connection state as every user of the relay sees it.
enum class P2PNetworkStatus : uint8_t {
    Disconnected = 0,
    Connected = 1,
    // The gateway exists but was never started.
    Initial = 2,
};
