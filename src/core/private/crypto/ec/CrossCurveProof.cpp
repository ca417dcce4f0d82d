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
// Per bit: responses of ring members 0 and 1 on ed25519, then on secp256k1.
constexpr size_t kRingSize = 4 * kScalarSize;
constexpr size_t kChallengeOffset = kBits * kCommitmentSize;
constexpr size_t kRingOffset = kChallengeOffset + kScalarSize;
constexpr size_t kResponseOffset = kRingOffset + kBits * kRingSize;
constexpr size_t kProofSize = kResponseOffset + 2 * kScalarSize;

constexpr std::string_view kTranscriptTag = "velkor ed25519 secp256k1 bit proof v2";
constexpr std::string_view kRingLinkTag = "velkor ed25519 secp256k1 ring link v2";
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

// The link inside one bit's ring: member 0's commitment decides member 1's challenge. Binds the
// bit's index and commitments, so links cannot be moved between bits or proofs.
Challenge RingLink(int bit, const uint8_t* commitment, const ed::PointBytes& rEd,
                   const sc::PointBytes33& rSecp) {
    std::array<uint8_t, kRingLinkTag.size() + 2 + kCommitmentSize + kEdPointSize + kSecpPointSize> buffer{};
    uint8_t* out = std::copy(kRingLinkTag.begin(), kRingLinkTag.end(), buffer.begin());
    *out++ = static_cast<uint8_t>(bit);
    *out++ = static_cast<uint8_t>(bit >> 8);
    out = std::copy_n(commitment, kCommitmentSize, out);
    out = std::copy(rEd.begin(), rEd.end(), out);
    std::copy(rSecp.begin(), rSecp.end(), out);
    Challenge c = velkor::core::crypto::Sha256(buffer.data(), buffer.size());
    c[31] &= 0x0F;
    return c;
}

// u*H + v*B for secret u and v, in constant time.
ed::GeExtended EdCombination(const EdGenerator& h, const EdScalar& u, const EdScalar& v) {
    return ed::GeAddPoints(h.table.Multiply(u.data()), ed::FixedBaseTable::Base().Multiply(v.data()));
}

// u*H' + v*G for secret u and v; empty for a zero scalar or a sum at infinity.
std::optional<secp256k1_pubkey> SecpCombination(const secp256k1_context* ctx, const secp256k1_pubkey& h,
                                                const SecpScalar& u, const SecpScalar& v) {
    const auto uH = sc::MulPoint(ctx, h, u);
    const auto vG = sc::MulGenerator(ctx, v);
    if (!uH || !vG) {
        return std::nullopt;
    }
    return sc::SumPoints(ctx, {&*uH, &*vG});
}

// The secret values of one bit's ring; wiped when they go.
struct BitSecrets {
    unsigned bit = 0;
    EdScalar blindEd{};
    SecpScalar blindSecp;
    EdScalar nonceEd{};
    SecpScalar nonceSecp;
    EdScalar fakeResponseEd{};
    SecpScalar fakeResponseSecp;

    ~BitSecrets() {
        Wipe(blindEd);
        Wipe(nonceEd);
        Wipe(fakeResponseEd);
        *const_cast<volatile unsigned*>(&bit) = 0;
    }
};

// One bit's commitments and its real member's commitment nonce*H, which the proof reveals as
// member 1 (bit 1) or lets the verifier rebuild as member 0 (bit 0).
struct BitPublic {
    uint8_t commitment[kCommitmentSize]{};
    ed::GeExtended realEd;
    secp256k1_pubkey realSecp{};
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
    transcript.Append(xEd);
    transcript.Append(sc::SerializeCompressed(ctx, *xSecpPoint));

    // First pass: commitments, and each ring's member 1. The real member is `bit`; the other one
    // is simulated from a response z chosen in advance. Both candidates are computed for every
    // bit and the right one is chosen by masks, so the time does not depend on the bit.
    const ed::GeCached edBCached = ed::GeToCached(ed::GeBasePoint());
    std::vector<BitPublic> pub(kBits);
    for (int i = 0; i < kBits; ++i) {
        const BitSecrets& s = secrets[i];
        BitPublic& p = pub[i];
        const uint64_t bitMask = Mask(s.bit);

        // C = bit*B + blind*H and D = bit*G + blind*H'.
        ed::GeExtended c = edH.table.Multiply(s.blindEd.data());
        const ed::GeExtended cWithBit = ed::GeToExtended(ed::GeAdd(c, edBCached));
        ed::GeCmov(c, cWithBit, s.bit);
        const ed::PointBytes cBytes = ed::GeEncode(c);
        auto d = sc::MulPoint(ctx, *secpH, s.blindSecp);
        const auto dWithBit = d ? sc::SumPoints(ctx, {&*d, &*secpG}) : std::nullopt;
        if (!dWithBit) {
            return false;
        }
        sc::SelectPoint(bitMask, *dWithBit, *d);
        const sc::PointBytes33 dBytes = sc::SerializeCompressed(ctx, *d);
        std::memcpy(p.commitment, cBytes.data(), kEdPointSize);
        std::memcpy(p.commitment + kEdPointSize, dBytes.data(), kSecpPointSize);

        // The real member's commitment: nonce*H.
        p.realEd = edH.table.Multiply(s.nonceEd.data());
        const auto realSecp = sc::MulPoint(ctx, *secpH, s.nonceSecp);
        if (!realSecp) {
            return false;
        }
        p.realSecp = *realSecp;

        // Simulated member 1 (bit 0): its challenge links from the real member 0, and
        // R = z*H - e1*(C - B) = (z - e1*blind)*H + e1*B.
        const Challenge e1 =
            RingLink(i, p.commitment, ed::GeEncode(p.realEd), sc::SerializeCompressed(ctx, p.realSecp));
        EdScalar minusBlind = ed::ScNegate(s.blindEd);
        EdScalar uEd = ed::ScMulAdd(e1, minusBlind, s.fakeResponseEd);
        const WipeOnExit wipeMinusBlind(minusBlind), wipeU(uEd);
        ed::GeExtended lastEd = EdCombination(edH, uEd, e1);
        const SecpScalar e1Secp = ChallengeOnSecp(e1);
        auto lastSecp = SecpCombination(ctx, *secpH, s.fakeResponseSecp - e1Secp * s.blindSecp, e1Secp);
        if (!lastSecp) {
            return false;
        }
        // Bit 1: member 1 is the real one.
        ed::GeCmov(lastEd, p.realEd, s.bit);
        sc::SelectPoint(bitMask, p.realSecp, *lastSecp);

        transcript.Append(p.commitment, kCommitmentSize);
        transcript.Append(ed::GeEncode(lastEd));
        transcript.Append(sc::SerializeCompressed(ctx, *lastSecp));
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
    const EdScalar minusE = ed::ScNegate(e);

    // Second pass: member 0 takes the common challenge e; the responses follow.
    for (int i = 0; i < kBits; ++i) {
        const BitSecrets& s = secrets[i];
        const BitPublic& p = pub[i];
        const uint64_t bitMask = Mask(s.bit);
        std::memcpy(proof + i * kCommitmentSize, p.commitment, kCommitmentSize);

        // Simulated member 0 (bit 1): R = z*H - e*C = (z - e*blind)*H - e*B.
        EdScalar minusBlind = ed::ScNegate(s.blindEd);
        EdScalar uEd = ed::ScMulAdd(e, minusBlind, s.fakeResponseEd);
        const WipeOnExit wipeMinusBlind(minusBlind), wipeU(uEd);
        ed::GeExtended firstEd = p.realEd;
        ed::GeCmov(firstEd, EdCombination(edH, uEd, minusE), s.bit);
        const auto fakeFirstSecp =
            SecpCombination(ctx, *secpH, s.fakeResponseSecp - eSecp * s.blindSecp, eSecp.Negate());
        if (!fakeFirstSecp) {
            return false;
        }
        secp256k1_pubkey firstSecp = p.realSecp;
        sc::SelectPoint(bitMask, *fakeFirstSecp, firstSecp);
        const Challenge e1 =
            RingLink(i, p.commitment, ed::GeEncode(firstEd), sc::SerializeCompressed(ctx, firstSecp));
        const SecpScalar e1Secp = ChallengeOnSecp(e1);

        // Real responses z = nonce + challenge*blind for the member that is real.
        EdScalar z0Ed = SelectBytes(bitMask, s.fakeResponseEd, ed::ScMulAdd(e, s.blindEd, s.nonceEd));
        EdScalar z1Ed = SelectBytes(bitMask, ed::ScMulAdd(e1, s.blindEd, s.nonceEd), s.fakeResponseEd);
        const WipeOnExit wipeZ0(z0Ed), wipeZ1(z1Ed);
        const auto z0Secp =
            SecpScalar::Select(bitMask, s.fakeResponseSecp, s.nonceSecp + eSecp * s.blindSecp).ToBytes();
        const auto z1Secp =
            SecpScalar::Select(bitMask, s.nonceSecp + e1Secp * s.blindSecp, s.fakeResponseSecp).ToBytes();

        uint8_t* ring = proof + kRingOffset + i * kRingSize;
        std::memcpy(ring, z0Ed.data(), kScalarSize);
        std::memcpy(ring + kScalarSize, z1Ed.data(), kScalarSize);
        std::memcpy(ring + 2 * kScalarSize, z0Secp.data(), kScalarSize);
        std::memcpy(ring + 3 * kScalarSize, z1Secp.data(), kScalarSize);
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

std::optional<EdScalar> ParseEdResponse(const uint8_t* bytes) {
    EdScalar s{};
    std::memcpy(s.data(), bytes, kScalarSize);
    if (!ed::ScIsReduced(s.data())) {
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
    const SecpScalar eSecp = ChallengeOnSecp(e);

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
        const auto z0Ed = ParseEdResponse(ring);
        const auto z1Ed = ParseEdResponse(ring + kScalarSize);
        const auto z0Secp = ParseSecpResponse(ring + 2 * kScalarSize);
        const auto z1Secp = ParseSecpResponse(ring + 3 * kScalarSize);
        const auto dMinusG = sc::SumPoints(ctx, {&d[i], &secpMinusG});
        if (!z0Ed || !z1Ed || !z0Secp || !z1Secp || !dMinusG) {
            return false;
        }
        const ed::GeExtended minusC = ed::GeNegate(c[i]);

        // Member 0: R = z0*H - e*C, whose link gives member 1's challenge e1.
        const std::array<uint8_t, 32> firstScalars[2] = {*z0Ed, e};
        const ed::GeExtended firstBases[2] = {edH.point, minusC};
        const auto firstSecp = SecpRingMember(ctx, *secpH, *z0Secp, d[i], eSecp);
        if (!firstSecp) {
            return false;
        }
        const Challenge e1 =
            RingLink(i, commitment, ed::GeEncode(ed::GeMultiScalarMulVartime(firstScalars, firstBases, 2)),
                     sc::SerializeCompressed(ctx, *firstSecp));

        // Member 1: R = z1*H - e1*(C - B).
        const std::array<uint8_t, 32> lastScalars[3] = {*z1Ed, e1, e1};
        const ed::GeExtended lastBases[3] = {edH.point, minusC, edB};
        const auto lastSecp = SecpRingMember(ctx, *secpH, *z1Secp, *dMinusG, ChallengeOnSecp(e1));
        if (!lastSecp) {
            return false;
        }
        transcript.Append(commitment, kCommitmentSize);
        transcript.Append(ed::GeEncode(ed::GeMultiScalarMulVartime(lastScalars, lastBases, 3)));
        transcript.Append(sc::SerializeCompressed(ctx, *lastSecp));
    }

    const auto zXEd = ParseEdResponse(proof + kResponseOffset);
    const auto zXSecp = ParseSecpResponse(proof + kResponseOffset + kScalarSize);
    if (!zXEd || !zXSecp) {
        return false;
    }
    const std::array<uint8_t, 32> scalars[2] = {*zXEd, e};
    const ed::GeExtended bases[2] = {edB, ed::GeNegate(xEd)};
    transcript.Append(ed::GeEncode(ed::GeMultiScalarMulVartime(scalars, bases, 2)));
    const auto zG = sc::MulGenerator(ctx, *zXSecp);
    const auto eX = sc::MulPointVartime(ctx, xSecp, eSecp.Negate());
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
