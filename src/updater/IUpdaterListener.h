#pragma once

namespace velkor::updater {

// Told by the updater that the running version is no longer supported.
class IUpdaterListener {
public:
    // Called on the updater's reader thread after a notice-triggered manifest read; must return
    // quickly and must not register listeners.
    virtual void OnUpdateRequired() = 0;

protected:
    ~IUpdaterListener() = default;
};

}  // namespace velkor::updater
