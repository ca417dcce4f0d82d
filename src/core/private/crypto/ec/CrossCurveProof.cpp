#include "core/private/crypto/ec/CrossCurveProof.h"

#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/Ed25519Point.h"
#include "core/private/crypto/ec/Ed25519Scalar.h"
#include "core/private/crypto/ec/FixedBaseTable.h"
#include "core/private/crypto/ec/Secp256k1Context.h"
#include "core/private/crypto/ec/Secp256k1Points.h"
#include "core/private/crypto/ec/Secp256k1Scalar.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

namespace ed = velkor::core::monero::crypto;
namespace sc = velkor::core::crypto::ec::secp256k1;
using velkor::core::crypto::Digest;

// The secret has 252 bits, one ring per bit.
constexpr int kBits = 252;
constexpr size_t kEdPointSize = 32;
constexpr size_t kSecpPointSize = 33;
constexpr size_t kScalarSize = 32;
// Per bit: ed25519 commitment C, secp256k1 commitment D.
constexpr size_t kCommitmentSize = kEdPointSize + kSecpPointSize;
// Per bit: challenge of member 0, responses of members 0 and 1 on ed25519, then on secp256k1.
constexpr size_t kRingSize = 5 * kScalarSize;
constexpr size_t kChallengeOffset = kBits * kCommitmentSize;
constexpr size_t kRingOffset = kChallengeOffset + kScalarSize;
constexpr size_t kResponseOffset = kRingOffset + kBits * kRingSize;
constexpr size_t kProofSize = kResponseOffset + 2 * kScalarSize;

constexpr std::string_view kTranscriptTag = "velkor ed25519 secp256k1 bit proof v1";
constexpr std::string_view kEdGeneratorTag = "velkor ed25519 second generator";
constexpr std::string_view kSecpGeneratorTag = "velkor secp256k1 second generator";

using EdScalar = ed::ScalarBytes;
using SecpScalar = sc::Secp256k1Scalar;

Digest HashWithCounter(std::string_view tag, uint32_t counter) {
    std::vector<uint8_t> buffer(tag.begin(), tag.end());
    for (int i = 0; i < 4; ++i) {
        buffer.push_back(static_cast<uint8_t>(counter >> (8 * i)));
    }
    return velkor::core::crypto::Sha256(buffer);
}

// Second ed25519 generator H: the first hash output that decodes to a point, times the cofactor
// 8 so that it lies in the prime-order group. Nobody knows its logarithm to the base B.
struct EdGenerator {
    ed::GeExtended point;
    ed::PointBytes bytes;
    ed::FixedBaseTable table;

    static ed::GeExtended Derive() {
        for (uint32_t counter = 0;; ++counter) {
            const Digest digest = HashWithCounter(kEdGeneratorTag, counter);
            const auto decoded = ed::GeDecodeVartime(digest.data());
            if (!decoded) {
                continue;
            }
            ed::GeExtended p = *decoded;
            for (int i = 0; i < 3; ++i) {
                p = ed::GeToExtended(ed::GeDouble(p));
            }
            if (!ed::GeIsIdentityVartime(p)) {
                return p;
            }
        }
    }

    EdGenerator() : point(Derive()), bytes(ed::GeEncode(point)), table(point) {}
};

const EdGenerator& EdH() {
    static const EdGenerator generator;
    return generator;
}

// Second secp256k1 generator H': the first hash output that is the x coordinate of a point
// (even y). The group has prime order, so any such point generates it.
const sc::PointBytes33& SecpHBytes() {
    static const sc::PointBytes33 bytes = [] {
        const sc::Secp256k1Context context;
        for (uint32_t counter = 0;; ++counter) {
            const Digest digest = HashWithCounter(kSecpGeneratorTag, counter);
            sc::PointBytes33 candidate{};
            candidate[0] = 0x02;
            std::copy(digest.begin(), digest.end(), candidate.begin() + 1);
            if (sc::ParseCompressed(context.Get(), candidate.data())) {
                return candidate;
            }
        }
    }();
    return bytes;
}

// All-ones when b is 1, zero when 0.
uint64_t Mask(unsigned b) {
    return -static_cast<uint64_t>(b & 1);
}

template <size_t N>
std::array<uint8_t, N> SelectBytes(uint64_t mask, const std::array<uint8_t, N>& ifSet,
                                   const std::array<uint8_t, N>& otherwise) {
    std::array<uint8_t, N> out = otherwise;
    const auto byteMask = static_cast<uint8_t>(mask);
    for (size_t i = 0; i < N; ++i) {
        out[i] ^= static_cast<uint8_t>((out[i] ^ ifSet[i]) & byteMask);
    }
    return out;
}

template <size_t N>
void Wipe(std::array<uint8_t, N>& bytes) {
    OPENSSL_cleanse(bytes.data(), N);
}

// Wipes an array on every path out of the scope that declares the guard.
template <size_t N>
class WipeOnExit {
public:
    explicit WipeOnExit(std::array<uint8_t, N>& bytes) : bytes_(bytes) {}
    ~WipeOnExit() { Wipe(bytes_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::array<uint8_t, N>& bytes_;
};

// A challenge: 252 bits, little-endian, below both group orders, so that distinct challenges
// stay distinct modulo either order.
using Challenge = std::array<uint8_t, 32>;

bool IsChallenge(const uint8_t* bytes) {
    return (bytes[31] & 0xF0) == 0;
}

SecpScalar ChallengeOnSecp(const Challenge& e) {
    std::array<uint8_t, 32> bigEndian{};
    std::reverse_copy(e.begin(), e.end(), bigEndian.begin());
    bool valid = false;
    SecpScalar s = SecpScalar::FromBytes(bigEndian.data(), valid);
    Wipe(bigEndian);
    return s;
}

EdScalar RandomEdScalar() {
    uint8_t wide[64];
    velkor::core::crypto::RandomBytes(sizeof(wide), wide);
    const EdScalar s = ed::ScReduce64(wide);
    OPENSSL_cleanse(wide, sizeof(wide));
    return s;
}

SecpScalar RandomSecpScalar() {
    for (;;) {
        std::array<uint8_t, 32> bytes{};
        velkor::core::crypto::RandomBytes(bytes.size(), bytes.data());
        bool valid = false;
        SecpScalar s = SecpScalar::FromBytes(bytes.data(), valid);
        Wipe(bytes);
        if (valid && !s.IsZero()) {
            return s;
        }
    }
}

Challenge RandomChallenge() {
    Challenge c{};
    velkor::core::crypto::RandomBytes(c.size(), c.data());
    c[31] &= 0x0F;
    return c;
}

EdScalar EdFromUint(unsigned value) {
    EdScalar s{};
    s[0] = static_cast<uint8_t>(value);
    return s;
}

// Fiat-Shamir transcript: every public value of the statement and of the proof's first moves.
class Transcript {
public:
    Transcript() {
        Append(kTranscriptTag.data(), kTranscriptTag.size());
        Append(EdH().bytes.data(), EdH().bytes.size());
        Append(SecpHBytes().data(), SecpHBytes().size());
    }
    void Append(const void* data, size_t size) {
        const size_t old = buffer_.size();
        buffer_.resize(old + size);
        std::memcpy(buffer_.data() + old, data, size);
    }
    template <size_t N>
    void Append(const std::array<uint8_t, N>& bytes) {
        Append(bytes.data(), N);
    }
    Challenge Finish() const {
        Challenge c = velkor::core::crypto::Sha256(buffer_);
        c[31] &= 0x0F;
        return c;
    }

private:
    std::vector<uint8_t> buffer_;
};

// The secret values of one bit's ring; wiped when they go.
struct BitSecrets {
    unsigned bit = 0;
    EdScalar blindEd{};
    SecpScalar blindSecp;
    EdScalar nonceEd{};
    SecpScalar nonceSecp;
    Challenge fakeChallenge{};
    EdScalar fakeResponseEd{};
    SecpScalar fakeResponseSecp;

    ~BitSecrets() {
        Wipe(blindEd);
        Wipe(nonceEd);
        Wipe(fakeChallenge);
        Wipe(fakeResponseEd);
        *const_cast<volatile unsigned*>(&bit) = 0;
    }
};

struct BitPublic {
    ed::PointBytes c{};
    sc::PointBytes33 d{};
    ed::PointBytes ringEd[2]{};
    sc::PointBytes33 ringSecp[2]{};
};

bool Prove(uint8_t* proof, uint8_t* secretOut) {
    const sc::Secp256k1Context context;
    const secp256k1_context* ctx = context.Get();
    const EdGenerator& edH = EdH();
    const ed::FixedBaseTable& edB = ed::FixedBaseTable::Base();
    const auto secpH = sc::ParseCompressed(ctx, SecpHBytes().data());
    const auto secpG = sc::MulGenerator(ctx, SecpScalar::FromUint(1));
    if (!secpH || !secpG) {
        return false;
    }

    // The secret: 252 random bits, not all zero.
    EdScalar x{};
    const WipeOnExit wipeX(x);
    do {
        velkor::core::crypto::RandomBytes(x.size(), x.data());
        x[31] &= 0x0F;
    } while (std::all_of(x.begin(), x.end(), [](uint8_t b) { return b == 0; }));
    std::array<uint8_t, 32> xBigEndian{};
    std::reverse_copy(x.begin(), x.end(), xBigEndian.begin());
    bool valid = false;
    const SecpScalar xSecp = SecpScalar::FromBytes(xBigEndian.data(), valid);
    Wipe(xBigEndian);

    std::vector<BitSecrets> secrets(kBits);
    for (int i = 0; i < kBits; ++i) {
        BitSecrets& s = secrets[i];
        s.bit = (x[i >> 3] >> (i & 7)) & 1;
        s.blindEd = RandomEdScalar();
        s.blindSecp = RandomSecpScalar();
        s.nonceEd = RandomEdScalar();
        s.nonceSecp = RandomSecpScalar();
        s.fakeChallenge = RandomChallenge();
        s.fakeResponseEd = RandomEdScalar();
        s.fakeResponseSecp = RandomSecpScalar();
    }
    // Blinding factors weighted by 2^i must sum to zero on each curve, so that the weighted
    // commitments add up to x*B and x*G exactly: bit 0 takes the balance.
    EdScalar accEd{};
    SecpScalar accSecp;
    for (int i = kBits - 1; i >= 1; --i) {
        accEd = ed::ScMulAdd(accEd, EdFromUint(2), secrets[i].blindEd);
        accSecp = accSecp + accSecp + secrets[i].blindSecp;
    }
    secrets[0].blindEd = ed::ScNegate(ed::ScMulAdd(accEd, EdFromUint(2), EdScalar{}));
    secrets[0].blindSecp = (accSecp + accSecp).Negate();
    Wipe(accEd);

    Transcript transcript;
    const ed::PointBytes xEd = ed::GeEncode(edB.Multiply(x.data()));
    const auto xSecpPoint = sc::MulGenerator(ctx, xSecp);
    if (!xSecpPoint) {
        return false;
    }
    const sc::PointBytes33 xSecpBytes = sc::SerializeCompressed(ctx, *xSecpPoint);
    transcript.Append(xEd);
    transcript.Append(xSecpBytes);

    const ed::GeCached edBCached = ed::GeToCached(ed::GeBasePoint());
    std::vector<BitPublic> pub(kBits);
    for (int i = 0; i < kBits; ++i) {
        const BitSecrets& s = secrets[i];
        BitPublic& p = pub[i];
        const uint64_t bitMask = Mask(s.bit);

        // C = bit*B + blind*H and D = bit*G + blind*H', the bit chosen by masks.
        ed::GeExtended c = edH.table.Multiply(s.blindEd.data());
        const ed::GeExtended cWithBit = ed::GeToExtended(ed::GeAdd(c, edBCached));
        ed::GeCmov(c, cWithBit, s.bit);
        p.c = ed::GeEncode(c);
        auto d = sc::MulPoint(ctx, *secpH, s.blindSecp);
        if (!d) {
            return false;
        }
        const auto dWithBit = sc::SumPoints(ctx, {&*d, &*secpG});
        if (!dWithBit) {
            return false;
        }
        sc::SelectPoint(bitMask, *dWithBit, *d);
        p.d = sc::SerializeCompressed(ctx, *d);

        // Member `bit` is real: R = nonce*H. The other is simulated from a chosen challenge f and
        // response z: R = z*H - f*(C - j*B) = (z - f*blind)*H + f*(1 - 2*bit)*B. Both members are
        // computed the same way, so the time does not depend on the bit.
        const EdScalar& fEd = s.fakeChallenge;
        EdScalar minusBlind = ed::ScNegate(s.blindEd);
        EdScalar fakeUEd = ed::ScMulAdd(fEd, minusBlind, s.fakeResponseEd);
        EdScalar minusF = ed::ScNegate(fEd);
        EdScalar fakeVEd = SelectBytes(bitMask, minusF, fEd);
        const WipeOnExit wipeMinusBlind(minusBlind), wipeFakeU(fakeUEd), wipeMinusF(minusF),
            wipeFakeV(fakeVEd);
        const SecpScalar fSecp = ChallengeOnSecp(s.fakeChallenge);
        const SecpScalar fakeUSecp = s.fakeResponseSecp - fSecp * s.blindSecp;
        const SecpScalar fakeVSecp = SecpScalar::Select(bitMask, fSecp.Negate(), fSecp);
        for (unsigned j = 0; j < 2; ++j) {
            const uint64_t realMask = Mask(1 ^ j ^ s.bit);
            EdScalar u = SelectBytes(realMask, s.nonceEd, fakeUEd);
            EdScalar v = SelectBytes(realMask, EdScalar{}, fakeVEd);
            const WipeOnExit wipeU(u), wipeV(v);
            const ed::GeExtended uH = edH.table.Multiply(u.data());
            const ed::GeExtended vB = edB.Multiply(v.data());
            p.ringEd[j] = ed::GeEncode(ed::GeAddPoints(uH, vB));

            const SecpScalar uSecp = SecpScalar::Select(realMask, s.nonceSecp, fakeUSecp);
            auto r = sc::MulPoint(ctx, *secpH, uSecp);
            const auto vG = sc::MulGenerator(ctx, fakeVSecp);
            if (!r || !vG) {
                return false;
            }
            const auto rFake = sc::SumPoints(ctx, {&*r, &*vG});
            if (!rFake) {
                return false;
            }
            sc::SelectPoint(~realMask, *rFake, *r);
            p.ringSecp[j] = sc::SerializeCompressed(ctx, *r);
        }
        transcript.Append(p.c);
        transcript.Append(p.d);
        transcript.Append(p.ringEd[0]);
        transcript.Append(p.ringEd[1]);
        transcript.Append(p.ringSecp[0]);
        transcript.Append(p.ringSecp[1]);
    }

    // Proof of knowledge of the logarithms of both public points.
    EdScalar nonceXEd = RandomEdScalar();
    const WipeOnExit wipeNonceX(nonceXEd);
    const SecpScalar nonceXSecp = RandomSecpScalar();
    const auto nonceXSecpPoint = sc::MulGenerator(ctx, nonceXSecp);
    if (!nonceXSecpPoint) {
        return false;
    }
    transcript.Append(ed::GeEncode(edB.Multiply(nonceXEd.data())));
    transcript.Append(sc::SerializeCompressed(ctx, *nonceXSecpPoint));
    const Challenge e = transcript.Finish();
    const SecpScalar eSecp = ChallengeOnSecp(e);

    for (int i = 0; i < kBits; ++i) {
        const BitSecrets& s = secrets[i];
        const uint64_t bitMask = Mask(s.bit);
        uint8_t* commitment = proof + i * kCommitmentSize;
        std::memcpy(commitment, pub[i].c.data(), kEdPointSize);
        std::memcpy(commitment + kEdPointSize, pub[i].d.data(), kSecpPointSize);

        // The real member's challenge is e XOR f; member 0 holds f when the bit is 1.
        Challenge realChallenge{};
        for (size_t k = 0; k < realChallenge.size(); ++k) {
            realChallenge[k] = e[k] ^ s.fakeChallenge[k];
        }
        const Challenge e0 = SelectBytes(bitMask, s.fakeChallenge, realChallenge);
        EdScalar realZEd = ed::ScMulAdd(realChallenge, s.blindEd, s.nonceEd);
        const WipeOnExit wipeChallenge(realChallenge), wipeZ(realZEd);
        const SecpScalar realZSecp = s.nonceSecp + ChallengeOnSecp(realChallenge) * s.blindSecp;

        uint8_t* ring = proof + kRingOffset + i * kRingSize;
        std::memcpy(ring, e0.data(), kScalarSize);
        for (unsigned j = 0; j < 2; ++j) {
            const uint64_t realMask = Mask(1 ^ j ^ s.bit);
            EdScalar zEd = SelectBytes(realMask, realZEd, s.fakeResponseEd);
            std::memcpy(ring + kScalarSize * (1 + j), zEd.data(), kScalarSize);
            Wipe(zEd);
            const auto zSecp = SecpScalar::Select(realMask, realZSecp, s.fakeResponseSecp).ToBytes();
            std::memcpy(ring + kScalarSize * (3 + j), zSecp.data(), kScalarSize);
        }
    }
    std::memcpy(proof + kChallengeOffset, e.data(), kScalarSize);
    const EdScalar zXEd = ed::ScMulAdd(e, x, nonceXEd);
    const auto zXSecp = (nonceXSecp + eSecp * xSecp).ToBytes();
    std::memcpy(proof + kResponseOffset, zXEd.data(), kScalarSize);
    std::memcpy(proof + kResponseOffset + kScalarSize, zXSecp.data(), kScalarSize);

    std::memcpy(secretOut, x.data(), x.size());
    return true;
}

std::optional<SecpScalar> ParseSecpResponse(const uint8_t* bytes) {
    bool valid = false;
    SecpScalar s = SecpScalar::FromBytes(bytes, valid);
    if (!valid || s.IsZero()) {
        return std::nullopt;
    }
    return s;
}

// z*H' - e*Q on secp256k1 for public values.
std::optional<secp256k1_pubkey> SecpRingMember(const secp256k1_context* ctx, const secp256k1_pubkey& h,
                                               const SecpScalar& z, const secp256k1_pubkey& q,
                                               const SecpScalar& e) {
    const auto zH = sc::MulPointVartime(ctx, h, z);
    const auto eQ = sc::MulPointVartime(ctx, q, e.Negate());
    if (!zH || !eQ) {
        return std::nullopt;
    }
    return sc::SumPoints(ctx, {&*zH, &*eQ});
}

bool Verify(const uint8_t* proof, uint8_t* points) {
    const sc::Secp256k1Context context;
    const secp256k1_context* ctx = context.Get();
    const EdGenerator& edH = EdH();
    const ed::GeExtended& edB = ed::GeBasePoint();
    const auto secpH = sc::ParseCompressed(ctx, SecpHBytes().data());
    const auto secpG = sc::MulGenerator(ctx, SecpScalar::FromUint(1));
    if (!secpH || !secpG) {
        return false;
    }
    const secp256k1_pubkey secpMinusG = sc::NegatePoint(ctx, *secpG);

    Challenge e{};
    std::memcpy(e.data(), proof + kChallengeOffset, kScalarSize);
    if (!IsChallenge(e.data())) {
        return false;
    }

    std::vector<ed::GeExtended> c(kBits);
    std::vector<secp256k1_pubkey> d(kBits);
    for (int i = 0; i < kBits; ++i) {
        const uint8_t* commitment = proof + i * kCommitmentSize;
        const auto ci = ed::GeDecodeVartime(commitment);
        const auto di = sc::ParseCompressed(ctx, commitment + kEdPointSize);
        if (!ci || !di) {
            return false;
        }
        c[i] = *ci;
        d[i] = *di;
    }

    // The public points are the commitments weighted by 2^i.
    ed::GeExtended xEd = c[kBits - 1];
    secp256k1_pubkey xSecp = d[kBits - 1];
    const SecpScalar two = SecpScalar::FromUint(2);
    for (int i = kBits - 2; i >= 0; --i) {
        xEd = ed::GeToExtended(ed::GeAdd(ed::GeToExtended(ed::GeDouble(xEd)), ed::GeToCached(c[i])));
        const auto doubled = sc::MulPointVartime(ctx, xSecp, two);
        const auto sum = doubled ? sc::SumPoints(ctx, {&*doubled, &d[i]}) : std::nullopt;
        if (!sum) {
            return false;
        }
        xSecp = *sum;
    }
    // The ed25519 point must lie in the prime-order group: a small-order component would not
    // be x*B, and the soundness argument relies on its absence.
    static const std::array<uint8_t, 32> kOrder = [] {
        std::array<uint8_t, 32> l = ed::ScMinusOne();
        l[0] += 1;
        return l;
    }();
    if (ed::GeIsIdentityVartime(xEd) ||
        !ed::GeIsIdentityVartime(ed::GeMultiScalarMulVartime(&kOrder, &xEd, 1))) {
        return false;
    }
    const ed::PointBytes xEdBytes = ed::GeEncode(xEd);
    const sc::PointBytes33 xSecpBytes = sc::SerializeCompressed(ctx, xSecp);

    Transcript transcript;
    transcript.Append(xEdBytes);
    transcript.Append(xSecpBytes);
    for (int i = 0; i < kBits; ++i) {
        const uint8_t* commitment = proof + i * kCommitmentSize;
        const uint8_t* ring = proof + kRingOffset + i * kRingSize;
        Challenge challenges[2]{};
        std::memcpy(challenges[0].data(), ring, kScalarSize);
        if (!IsChallenge(challenges[0].data())) {
            return false;
        }
        for (size_t k = 0; k < kScalarSize; ++k) {
            challenges[1][k] = e[k] ^ challenges[0][k];
        }
        const ed::GeExtended minusC = ed::GeNegate(c[i]);
        const auto qMinusG = sc::SumPoints(ctx, {&d[i], &secpMinusG});
        if (!qMinusG) {
            return false;
        }
        const secp256k1_pubkey q[2] = {d[i], *qMinusG};

        transcript.Append(commitment, kCommitmentSize);
        ed::PointBytes ringEd[2];
        sc::PointBytes33 ringSecp[2];
        for (int j = 0; j < 2; ++j) {
            EdScalar zEd{};
            std::memcpy(zEd.data(), ring + kScalarSize * (1 + j), kScalarSize);
            const auto zSecp = ParseSecpResponse(ring + kScalarSize * (3 + j));
            if (!ed::ScIsReduced(zEd.data()) || !zSecp) {
                return false;
            }
            // R = z*H - e_j*(C - j*B)
            const std::array<uint8_t, 32> scalars[3] = {zEd, challenges[j], challenges[j]};
            const ed::GeExtended bases[3] = {edH.point, minusC, edB};
            ringEd[j] = ed::GeEncode(ed::GeMultiScalarMulVartime(scalars, bases, j == 0 ? 2 : 3));
            const auto r = SecpRingMember(ctx, *secpH, *zSecp, q[j], ChallengeOnSecp(challenges[j]));
            if (!r) {
                return false;
            }
            ringSecp[j] = sc::SerializeCompressed(ctx, *r);
        }
        transcript.Append(ringEd[0]);
        transcript.Append(ringEd[1]);
        transcript.Append(ringSecp[0]);
        transcript.Append(ringSecp[1]);
    }

    EdScalar zXEd{};
    std::memcpy(zXEd.data(), proof + kResponseOffset, kScalarSize);
    const auto zXSecp = ParseSecpResponse(proof + kResponseOffset + kScalarSize);
    if (!ed::ScIsReduced(zXEd.data()) || !zXSecp) {
        return false;
    }
    const std::array<uint8_t, 32> scalars[2] = {zXEd, e};
    const ed::GeExtended bases[2] = {edB, ed::GeNegate(xEd)};
    transcript.Append(ed::GeEncode(ed::GeMultiScalarMulVartime(scalars, bases, 2)));
    const auto zG = sc::MulGenerator(ctx, *zXSecp);
    const auto eX = sc::MulPointVartime(ctx, xSecp, ChallengeOnSecp(e).Negate());
    const auto rX = zG && eX ? sc::SumPoints(ctx, {&*zG, &*eX}) : std::nullopt;
    if (!rX) {
        return false;
    }
    transcript.Append(sc::SerializeCompressed(ctx, *rX));
    if (transcript.Finish() != e) {
        return false;
    }
    std::memcpy(points, xEdBytes.data(), kEdPointSize);
    std::memcpy(points + kEdPointSize, xSecpBytes.data(), kSecpPointSize);
    return true;
}

}  // namespace

extern "C" {

int ed25519_secp256k1_proof_size(void) {
    return static_cast<int>(kProofSize);
}

int ed25519_secp256k1_prove(unsigned char* proof, unsigned char* secret) {
    bool ok = false;
    try {
        ok = Prove(proof, secret);
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        OPENSSL_cleanse(proof, kProofSize);
        OPENSSL_cleanse(secret, kScalarSize);
    }
    return ok ? 1 : 0;
}

int ed25519_secp256k1_verify(const unsigned char* proof, size_t proof_length, unsigned char* points) {
    if (proof == nullptr || points == nullptr || proof_length != kProofSize) {
        return 0;
    }
    try {
        return Verify(proof, points) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
}
