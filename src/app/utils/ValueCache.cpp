#include "app/utils/ValueCache.h"

#include "app/utils/ThreadSafety.h"

#include <QCryptographicHash>

#include <openssl/rand.h>

#include <map>
#include <mutex>
#include <stdexcept>

namespace velkor::utils {
namespace {

struct Cache {
    Mutex mutex;
    std::map<std::string, std::map<std::string, QVariant>> values GUARDED_BY(mutex);
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// A QVariant that shares no data with `value`, so copies can cross threads freely.
QVariant Detached(const QVariant& value) {
    QVariant copy = value;
    copy.detach();
    return copy;
}

// B0..B3, B4..B5 and B6..B7 as little-endian fields, B8..B15 in order.
QUuid UuidFromBytes(const uint8_t* b) {
    const uint32_t data1 = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    const auto data2 = uint16_t(b[4] | b[5] << 8);
    const auto data3 = uint16_t(b[6] | b[7] << 8);
    return QUuid(data1, data2, data3, b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

}  // namespace

QVariant ValueCache::Get(const std::string& walletId, const std::string& key) {
    Cache& cache = TheCache();
    LockGuard lock(cache.mutex);
    auto& values = cache.values[walletId];
    const auto it = values.find(key);
    return it == values.end() ? QVariant() : Detached(it->second);
}

void ValueCache::Set(const std::string& walletId, const QVariant& value, const std::string& key) {
    Cache& cache = TheCache();
    LockGuard lock(cache.mutex);
    cache.values[walletId][key] = Detached(value);
}

std::string ValueCache::NormalizeKey(const std::string& key) {
    if (key.size() >= 2 && key.compare(key.size() - 2, 2, "::") == 0) {
        return key.substr(0, key.size() - 2);
    }
    return key;
}

// The utilities sit below every library of the tree, the crypto primitives included, so these two
// take the system's generator and the digest from OpenSSL and Qt directly.
QUuid NewRandomUuid() {
    uint8_t bytes[16];
    if (RAND_bytes(bytes, sizeof(bytes)) != 1) {
        throw std::runtime_error("random bytes unavailable");
    }
    return UuidFromBytes(bytes);
}

QUuid FoldToUuid(const std::vector<uint8_t>& bytes) {
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
        QCryptographicHash::Sha256);
    uint8_t folded[16];
    for (size_t i = 0; i < 16; ++i) {
        folded[i] = static_cast<uint8_t>(digest[i]) ^ static_cast<uint8_t>(digest[i + 16]);
    }
    return UuidFromBytes(folded);
}

}  // namespace velkor::utils
