// Every function here that takes a secret promises time independent of it. Memcheck treats
// bytes marked undefined like uninitialised memory and reports any conditional jump or memory
// address computed from them, so marking the secrets undefined turns that promise into a check.
// The results are marked defined again before they are used.

#include "core/private/crypto/ec/Ed25519.h"
#include "core/private/crypto/ec/Ed25519Scalar.h"
#include "core/private/crypto/ec/FixedBaseTable.h"
#include "core/private/crypto/ec/Secp256k1Scalar.h"

#include <valgrind/memcheck.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace ed = velkor::core::monero::crypto;
using velkor::core::crypto::ec::secp256k1::Secp256k1Scalar;

namespace {

template <typename T>
void Secret(T& value) {
    VALGRIND_MAKE_MEM_UNDEFINED(&value, sizeof(value));
}

template <typename T>
void Public(const T& value) {
    VALGRIND_MAKE_MEM_DEFINED(&value, sizeof(value));
}

ed::ScalarBytes Scalar(uint8_t seed) {
    ed::ScalarBytes s{};
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<uint8_t>(seed * (i + 1) + 17 * i);
    }
    s[31] &= 0x0F;
    return s;
}

}  // namespace

int main() {
    if (!RUNNING_ON_VALGRIND) {
        std::puts("run under valgrind: the check relies on memcheck");
        return 1;
    }
    // Tables and constants hold public data; build them before any secret exists.
    const ed::FixedBaseTable& table = ed::FixedBaseTable::Base();

    ed::ScalarBytes a = Scalar(3), b = Scalar(5), c = Scalar(7);
    Secret(a);
    Secret(b);
    Secret(c);

    ed::PointBytes point = ed::GeEncode(table.Multiply(a.data()));
    ed::ScalarBytes product = ed::ScMulAdd(a, b, c);
    uint8_t wide[64];
    std::memcpy(wide, a.data(), 32);
    std::memcpy(wide + 32, b.data(), 32);
    ed::ScalarBytes reduced = ed::ScReduce64(wide);
    ed::ScalarBytes negated = ed::ScNegate(c);
    bool isReduced = ed::ScIsReduced(a.data());
    ed::ScalarBytes keyReduced = velkor::core::crypto::ed25519::ReduceScalar(a, true);
    bool differ = velkor::core::crypto::ed25519::KeysDiffer(a, b);

    bool valid = false;
    Secp256k1Scalar x = Secp256k1Scalar::FromBytes(a.data(), valid);
    Secp256k1Scalar y = Secp256k1Scalar::FromBytes(b.data(), valid);
    Secp256k1Scalar z = (x * y + x - y).Inverse();
    z = Secp256k1Scalar::Select(z.HighMask(), z.Negate(), z);
    uint64_t equal = z.EqualMask(x);
    std::array<uint8_t, 32> zBytes = z.ToBytes();

    Public(point);
    Public(product);
    Public(reduced);
    Public(negated);
    Public(isReduced);
    Public(keyReduced);
    Public(differ);
    Public(equal);
    Public(zBytes);
    std::printf("%02x%02x%02x%02x%02x%d%d%d%02x\n", point[0], product[0], reduced[0], negated[0],
                keyReduced[0], isReduced, differ, static_cast<int>(equal & 1), zBytes[0]);
    return 0;
}
