#pragma once

#include "app/utils/ThreadSafety.h"

#include <algorithm>
#include <shared_mutex>
#include <vector>

namespace velkor::orderservice_distributed {

// Listeners of one kind, called in registration order. Listeners are not owned and must outlive
// their registration; a listener must not register with a notifier from inside its call.
template <typename Listener>
class Notifier {
public:
    virtual ~Notifier() = default;

    // Appends the listener unless it is null or already present.
    void RegisterListener(Listener* listener) {
        if (listener == nullptr) {
            return;
        }
        utils::WriteLock lock(listenersMutex_);
        if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
            listeners_.push_back(listener);
        }
    }

    // Removes the listener; nothing when it is not registered.
    void UnregisterListener(Listener* listener) {
        utils::WriteLock lock(listenersMutex_);
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    }

    // Calls `call(listener)` for every listener on this thread, under the shared lock.
    template <typename Call>
    void NotifyListeners(Call&& call) const {
        utils::ReadLock lock(listenersMutex_);
        for (Listener* listener : listeners_) {
            call(*listener);
        }
    }

protected:
    void ClearListeners() {
        utils::WriteLock lock(listenersMutex_);
        listeners_.clear();
    }

private:
    mutable utils::SharedMutex listenersMutex_;
    std::vector<Listener*> listeners_ GUARDED_BY(listenersMutex_);
};

}  // namespace velkor::orderservice_distributed
