#pragma once

// The wallet's cache of every key derived so far, by path text in byte order (so index 10 comes
// before index 2). Keys are held through shared pointers: guards and the store see one object.
// No operation locks; the wallet's access lock covers them.

#include "core/hdwallet/DerivationPath.h"
#include "core/hdwallet/KeyData.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::hdwallet {

struct KeyRequest;

class KeyStore {
public:
    // What an account's update callback answers for one key.
    struct UpdateResult {
        // The callback did its work; false leaves the key unchanged and still due.
        bool ok = false;
        std::optional<bool> used;
        std::optional<bool> aux_mark_1;
        std::optional<bool> aux_mark_2;
    };

    // Stores the present marks of an ok result into the key and clears its needs_update.
    static void Apply(KeyData& key, const UpdateResult& result);

    // The stored key object at the path; empty when the path is invalid or not stored.
    std::shared_ptr<KeyData> Find(const DerivationPath& path) const;
    // A copy of the first key (in map order) the request's filter accepts; empty without a filter.
    std::optional<KeyData> FindIf(const KeyRequest& request) const;
    // The keys in use whose first five path components equal the request path's: unlocked used
    // keys, and locked keys only when include_locked is set. Empty without a valid path.
    std::vector<std::shared_ptr<KeyData>> GetAll(const KeyRequest& request) const;
    // Stores a new object copied from the key, replacing the pointer at its path (holders of the
    // old object keep it); false when the key's path is invalid.
    bool Insert(const KeyData& key);
    // Runs the update callback on the first key the filter accepts; false without filter or
    // callback, when no key is accepted, or when the callback answers not ok.
    bool UpdateFirst(const KeyRequest& request);
    // Runs the update callback on every key due (every key with force_update) and applies the ok
    // results; does nothing without a callback.
    void UpdateAll(const KeyRequest& request);

    size_t Size() const { return keys_.size(); }

private:
    std::map<std::string, std::shared_ptr<KeyData>> keys_;
};

}  // namespace velkor::core::hdwallet
