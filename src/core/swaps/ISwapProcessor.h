#pragma once

#include <memory>

namespace velkor::core::trades {
class ITrade;
}

namespace velkor::core::swaps {

// Turns trades into running swaps and carries them to their end.
class ISwapProcessor {
public:
    virtual ~ISwapProcessor() = default;
    // Starts the loop and loads the stored unfinished swaps; nothing when running.
    virtual void Start() = 0;
    // Saves every running swap and stops the loop and the workers; nothing when stopped.
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    // True while a running swap is not yet finished; refreshed every cycle.
    virtual bool HasActiveSwaps() const = 0;
    // Queues the trade; it becomes a swap at the next cycle. Returns at once.
    virtual void StartNewSwap(std::shared_ptr<trades::ITrade> trade) = 0;
};

}  // namespace velkor::core::swaps
