/*
 * Copies, compares and destroys a derived key, clearing private key bytes with OPENSSL_cleanse
 * before their buffer is reused or freed.
 */
#include "core/hdwallet/KeyData.h"

#include <openssl/crypto.h>

namespace velkor::core::hdwallet {
namespace {

void Wipe(std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) {
        OPENSSL_cleanse(bytes.data(), bytes.size());
    }
}

}  // namespace

// std::atomic cannot be copied, so each mark is loaded by itself; while another thread changes
// marks, the copy may mix older and newer values.
KeyData::KeyData(const KeyData& other)
    : locked(other.locked.load()),
      needs_update(other.needs_update.load()),
      used(other.used.load()),
      aux_mark_1(other.aux_mark_1.load()),
      aux_mark_2(other.aux_mark_2.load()),
      path(other.path),
      private_key(other.private_key),
      public_key(other.public_key) {}

KeyData& KeyData::operator=(const KeyData& other) {
    locked.store(other.locked.load());
    needs_update.store(other.needs_update.load());
    used.store(other.used.load());
    aux_mark_1.store(other.aux_mark_1.load());
    aux_mark_2.store(other.aux_mark_2.load());
    path = other.path;
    // Self-assignment must skip this block, because the wipe would zero the very bytes about to be
    // copied.
    if (this != &other) {
        // The wipe comes first, since the vector assignment may free the old buffer or leave its
        // tail behind.
        Wipe(private_key);
        private_key = other.private_key;
        public_key = other.public_key;
    }
    return *this;
}

KeyData::~KeyData() {
    Wipe(private_key);
}

bool KeyData::operator==(const KeyData& other) const {
    if (this == &other) {
        return true;
    }
    return locked.load() == other.locked.load() && needs_update.load() == other.needs_update.load() &&
           used.load() == other.used.load() && aux_mark_1.load() == other.aux_mark_1.load() &&
           aux_mark_2.load() == other.aux_mark_2.load() && path == other.path &&
           private_key == other.private_key && public_key == other.public_key;
}

}  // namespace velkor::core::hdwallet
