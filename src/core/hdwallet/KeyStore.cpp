/*
 * Keeps derived keys in a map by path text, finds them by path or filter, and brings their marks
 * up to date from an account's callback. The callback sees a key as const and only returns an
 * answer; Apply then writes that answer into the shared object, so guards holding the key see the
 * new marks. A key stays due until an ok answer has been applied.
 */
#include "core/hdwallet/KeyStore.h"

#include "core/hdwallet/KeyRequest.h"

namespace velkor::core::hdwallet {
namespace {

// The first five components (root, purpose, coin type, account, change) agree.
bool SameAccountAndChange(const DerivationPath& a, const DerivationPath& b) {
    const auto& left = a.GetComponents();
    const auto& right = b.GetComponents();
    // Indexes 0 to 4 are read below, so a path with fewer than five components matches nothing,
    // not even itself.
    if (left.size() < 5 || right.size() < 5) {
        return false;
    }
    for (size_t i = 0; i < 5; ++i) {
        if (!(left[i] == right[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

void KeyStore::Apply(KeyData& key, const UpdateResult& result) {
    if (!result.ok) {
        return;
    }
    // An absent mark keeps the key's old value, while a present false clears it.
    if (result.used) {
        key.used.store(*result.used);
    }
    if (result.aux_mark_1) {
        key.aux_mark_1.store(*result.aux_mark_1);
    }
    if (result.aux_mark_2) {
        key.aux_mark_2.store(*result.aux_mark_2);
    }
    key.needs_update.store(false);
}

std::shared_ptr<KeyData> KeyStore::Find(const DerivationPath& path) const {
    if (!path.IsValid()) {
        return nullptr;
    }
    const auto found = keys_.find(path.ToString());
    return found == keys_.end() ? nullptr : found->second;
}

std::optional<KeyData> KeyStore::FindIf(const KeyRequest& request) const {
    if (!request.filter) {
        return std::nullopt;
    }
    for (const auto& [text, key] : keys_) {
        if ((*request.filter)(*key)) {
            return *key;
        }
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<KeyData>> KeyStore::GetAll(const KeyRequest& request) const {
    std::vector<std::shared_ptr<KeyData>> result;
    if (!request.path || !request.path->IsValid()) {
        return result;
    }
    const bool includeLocked = KeyRequest::IsSet(request.include_locked);
    for (const auto& [text, key] : keys_) {
        if (!SameAccountAndChange(key->path, *request.path)) {
            continue;
        }
        // The locked mark picks the test: a locked key is judged by include_locked alone, an
        // unlocked one by its used mark alone. With include_locked set, a locked unused key is
        // listed and an unlocked unused key is not.
        if (key->locked.load() ? includeLocked : key->used.load()) {
            result.push_back(key);
        }
    }
    return result;
}

bool KeyStore::Insert(const KeyData& key) {
    if (!key.path.IsValid()) {
        return false;
    }
    keys_[key.path.ToString()] = std::make_shared<KeyData>(key);
    return true;
}

bool KeyStore::UpdateFirst(const KeyRequest& request) {
    if (!request.filter || !request.update_func) {
        return false;
    }
    for (const auto& [text, key] : keys_) {
        if (!(*request.filter)(*key)) {
            continue;
        }
        // Marked due before the call, so a refused update leaves the key for a later UpdateAll.
        // The walk ends at the first accepted key even when its update fails.
        key->needs_update.store(true);
        const UpdateResult result = (*request.update_func)(*key);
        if (!result.ok) {
            return false;
        }
        Apply(*key, result);
        return true;
    }
    return false;
}

void KeyStore::UpdateAll(const KeyRequest& request) {
    if (!request.update_func) {
        return;
    }
    const bool force = KeyRequest::IsSet(request.force_update);
    for (const auto& [text, key] : keys_) {
        if (force) {
            key->needs_update.store(true);
        }
        if (key->needs_update.load()) {
            Apply(*key, (*request.update_func)(*key));
        }
    }
}

}  // namespace velkor::core::hdwallet
