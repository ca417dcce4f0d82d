/*
 * Keeps a row of boolean flags per wallet id in one process-wide map, with a mutex held for each
 * read and write. Reading never adds a wallet; the first valid write creates its whole row.
 */
#include "app/utils/WalletRunState.h"

#include "app/utils/ThreadSafety.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace velkor::utils {
namespace {

using Flags = std::vector<std::shared_ptr<std::atomic<bool>>>;

struct Registry {
    Mutex mutex;
    std::map<std::string, Flags> flags GUARDED_BY(mutex);
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Made before main so that no first use can race another.
[[maybe_unused]] Registry& kRegistryAtStart = TheRegistry();

}  // namespace

bool WalletRunState::Get(const std::string& walletId, size_t index) {
    Registry& registry = TheRegistry();
    LockGuard lock(registry.mutex);
    const auto it = registry.flags.find(walletId);
    // An unknown wallet or an index past the row reads as false, the same as a flag never set.
    if (it == registry.flags.end() || index >= it->second.size()) {
        return false;
    }
    return it->second[index]->load();
}

void WalletRunState::Set(const std::string& walletId, size_t index, bool value) {
    // Checked before the lookup, so a bad index changes nothing and creates no row.
    if (index >= kFlagCount) {
        return;
    }
    Registry& registry = TheRegistry();
    LockGuard lock(registry.mutex);
    auto it = registry.flags.find(walletId);
    if (it == registry.flags.end()) {
        Flags flags;
        for (size_t i = 0; i < kFlagCount; ++i) {
            // A std::atomic can be neither copied nor moved, so the vector holds pointers to them.
            flags.push_back(std::make_shared<std::atomic<bool>>(false));
        }
        it = registry.flags.emplace(walletId, std::move(flags)).first;
    }
    it->second[index]->exchange(value);
}

}  // namespace velkor::utils
