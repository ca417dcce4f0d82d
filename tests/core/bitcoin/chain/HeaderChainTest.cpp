/*
 * Tests header validation from single headers up to whole chains, and Merkle proofs beside them.
 * The helpers mine real headers against very easy targets: Mine makes one, MineRun links several,
 * EasyNetwork makes a checkpoint with matching parameters, and ChainOf connects a run above it.
 * The chain tests then offer batches to Connect and look at the result kind, the tip, the total
 * work and the hashes held. Mining starts from fixed tags and times, so the same calls give the
 * same headers.
 */
#include "ChainTestData.h"

#include "core/bitcoin/chain/BlockHeader.h"
#include "core/bitcoin/chain/ChainWork.h"
#include "core/bitcoin/chain/HeaderChain.h"
#include "core/bitcoin/chain/MerkleBranch.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/private/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace velkor::core::bitcoin::chain {
namespace header_chain_test {
namespace {

using test::Hex;
using test::LoadVectors;
using Kind = HeaderChain::AddResult::Kind;

constexpr uint32_t kEasyBits = 0x207fffff;  // about every second hash passes
constexpr uint32_t kHeavyBits = 0x2000ffff;  // about one hash in 256 passes: 128 times the work
constexpr uint32_t kStartTime = 1'600'000'000;
constexpr uint32_t kSpacing = 600;

// A recognisable stand-alone hash for made-up parents and Merkle roots. Only the low 16 bits of
// the tag are used, so tags have to stay below 65536 to differ.
Hash32 Tagged(uint32_t tag) {
    Hash32 hash{};
    hash[0] = uint8_t(tag);
    hash[1] = uint8_t(tag >> 8);
    hash[31] = 0xaa;
    return hash;
}

// A header on `previous` whose hash meets the target of its bits (or, with `meets` false, does
// not); the tag goes into the Merkle root so that two branches over one parent differ.
BlockHeader Mine(const Hash32& previous, uint32_t time, uint32_t bits, uint32_t tag, bool meets = true) {
    BlockHeader header;
    header.version = 4;
    header.previous = previous;
    header.merkle_root = Tagged(tag);
    header.time = time;
    header.bits = bits;
    const auto target = TargetFromBits(bits);
    // Bits that decode to no target cannot be mined. A test that needs such a header mines it with
    // good bits and changes the field afterwards.
    if (!target) {
        throw std::runtime_error("bits have no target");
    }
    // The nonce is part of the hashed bytes, so each step gives a new hash. All other fields are
    // set by now, because changing one later would undo the search. With kEasyBits this takes
    // about two tries.
    while (HashMeetsTarget(header.Hash(), *target) != meets) {
        ++header.nonce;
    }
    return header;
}

// `count` headers on `previous`, the first at `height`, kSpacing seconds apart.
std::vector<BlockHeader> MineRun(const Hash32& previous, int64_t height, int64_t count, uint32_t bits,
                                 uint32_t tag) {
    std::vector<BlockHeader> run;
    Hash32 parent = previous;
    for (int64_t i = 0; i < count; ++i) {
        // The time depends only on the height, so two branches have the same times at the same
        // heights and differ through their tag. Each header names the hash of the one before, so
        // the run has to be built in order.
        run.push_back(Mine(parent, kStartTime + uint32_t(height + i) * kSpacing, bits, tag));
        parent = run.back().Hash();
    }
    return run;
}

// The two belong together: the parameters hold the hash of this checkpoint, and a chain made from
// them takes no other first header.
struct Fixture {
    HeaderChainParams params;
    BlockHeader checkpoint;
};

// A regression-test network whose checkpoint is a freshly mined header at `height`.
Fixture EasyNetwork(int64_t height = 0, bool retarget = false) {
    Fixture fixture;
    // The checkpoint names a parent that does not exist, so a chain has to accept it by its hash
    // and not by its link.
    fixture.checkpoint = Mine(Tagged(0xffff), kStartTime + uint32_t(height) * kSpacing, kEasyBits, 0);
    fixture.params.pow_limit_bits = kEasyBits;
    // With retarget false, the tests are free to mix kEasyBits and kHeavyBits in one chain.
    fixture.params.retarget = retarget;
    fixture.params.checkpoint_height = height;
    fixture.params.checkpoint_hash = fixture.checkpoint.Hash();
    return fixture;
}

// The fixture's chain with `count` easy headers after the checkpoint.
HeaderChain ChainOf(const Fixture& fixture, int64_t count) {
    HeaderChain chain(fixture.params);
    const int64_t base = fixture.params.checkpoint_height;
    std::vector<BlockHeader> headers{fixture.checkpoint};
    const auto run = MineRun(fixture.checkpoint.Hash(), base + 1, count, kEasyBits, 1);
    headers.insert(headers.end(), run.begin(), run.end());
    // The checkpoint goes in the same batch as the run, so a count of 5 on a base of 0 fills
    // heights 0 to 5.
    const auto result = chain.Connect(base, headers);
    // A refused batch throws, because an ASSERT cannot be used in a function that returns a value,
    // and a test should not go on with an empty chain.
    if (result.kind != Kind::Extended) {
        throw std::runtime_error("fixture chain refused: " + result.reason);
    }
    return chain;
}

TEST(BlockHeaderTest, GenesisHeadersHashAndMeetTheirTargets) {
    const auto vectors = LoadVectors("block_headers.json");
    const auto& main = vectors.at("main_genesis");
    const Bytes bytes = Hex(main.at("header").get<std::string>());
    const auto header = BlockHeader::Parse(bytes);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->version, 1);
    EXPECT_EQ(header->bits, main.at("bits").get<uint32_t>());
    EXPECT_EQ(header->time, 1231006505u);
    EXPECT_EQ(header->Serialize(), bytes);
    // HashToHex gives the reversed order in which block hashes are shown, while Hash returns the
    // bytes as hashed.
    EXPECT_EQ(HashToHex(header->Hash()), main.at("hash"));
    const auto target = TargetFromBits(header->bits);
    ASSERT_TRUE(target);
    EXPECT_TRUE(HashMeetsTarget(header->Hash(), *target));
    EXPECT_EQ(WorkFromTarget(*target).ToHex(), main.at("work"));
    // The built-in checkpoint of the main network is checked against a header hashed here, so a
    // mistyped constant would fail.
    EXPECT_EQ(header->Hash(), HeaderChainParams::Main().checkpoint_hash);

    const auto& regtest = vectors.at("regtest_genesis");
    const auto regtestHeader = BlockHeader::Parse(Hex(regtest.at("header").get<std::string>()));
    ASSERT_TRUE(regtestHeader);
    EXPECT_EQ(HashToHex(regtestHeader->Hash()), regtest.at("hash"));
    EXPECT_EQ(regtestHeader->Hash(), HeaderChainParams::Regtest().checkpoint_hash);

    // Both networks' chains take their genesis as the first header.
    HeaderChain mainChain(HeaderChainParams::Main());
    EXPECT_EQ(mainChain.Connect(0, {*header}).kind, Kind::Extended);
    HeaderChain regtestChain(HeaderChainParams::Regtest());
    EXPECT_EQ(regtestChain.Connect(0, {*regtestHeader}).kind, Kind::Extended);

    // A header is exactly 80 bytes, so both 79 and 81 are refused.
    Bytes shorter(bytes.begin(), bytes.end() - 1);
    Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(BlockHeader::Parse(shorter));
    EXPECT_FALSE(BlockHeader::Parse(longer));
}

TEST(BlockHeaderTest, CompactBitsDecodeAndEncodeAsConsensus) {
    struct Case {
        uint32_t bits;
        const char* target;  // big-endian hex without leading zeros; null when refused
        uint32_t encoded;    // the bits the target encodes back to
    };
    // The top byte is a length e and the low 23 bits a number m; the target is m * 256^(e-3), and
    // bit 0x00800000 is a sign. So 0x04123456 is 0x123456 * 256 = 0x12345600. With a length of 1
    // the number shifts right by two bytes instead, and 0x123456 leaves 0x12.
    const Case cases[] = {
        {0x00123456, nullptr, 0},  // zero
        {0x01003456, nullptr, 0},  // zero after the shift
        {0x01123456, "12", 0x01120000},
        {0x01fedcba, nullptr, 0},  // negative
        {0x02123456, "1234", 0x02123400},
        {0x03123456, "123456", 0x03123456},
        {0x04123456, "12345600", 0x04123456},
        {0x04923456, nullptr, 0},  // negative
        {0x05009234, "92340000", 0x05009234},
        {0x1d00ffff, "ffff0000000000000000000000000000000000000000000000000000", 0x1d00ffff},
        {0x207fffff, "7fffff0000000000000000000000000000000000000000000000000000000000", 0x207fffff},
        {0x220000ff, "ff00000000000000000000000000000000000000000000000000000000000000", 0x2100ff00},
        {0x22000100, nullptr, 0},  // 2^256
        {0x21010000, nullptr, 0},  // 2^256
        {0x23000001, nullptr, 0},  // 2^256
        {0xff123456, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.bits);
        const auto target = TargetFromBits(c.bits);
        if (c.target == nullptr) {
            EXPECT_FALSE(target);
            continue;
        }
        ASSERT_TRUE(target);
        std::string hex = Hex(Bytes(target->begin(), target->end()));
        hex.erase(0, hex.find_first_not_of('0'));
        EXPECT_EQ(hex, c.target);
        // Encoding need not return the input. Digits shifted out are lost, and a leading byte of
        // 0x80 or more would set the sign bit, so it gets a zero in front and the length grows: ff
        // followed by 31 zero bytes becomes 0x2100ff00.
        EXPECT_EQ(BitsFromTarget(*target), c.encoded);
    }
}

TEST(BlockHeaderTest, HashMeetsTargetReadsTheHashLittleEndian) {
    // The target is stored with its most significant byte first and the hash with its most
    // significant byte last, so comparing the arrays directly would give wrong answers. A hash
    // equal to the target still passes.
    Target target{};
    target[0] = 0x01;  // 2^248
    Hash32 hash{};
    hash[31] = 0x01;  // most significant byte: exactly 2^248
    EXPECT_TRUE(HashMeetsTarget(hash, target));
    hash[0] = 0x01;  // 2^248 + 1
    EXPECT_FALSE(HashMeetsTarget(hash, target));
    Hash32 low{};
    low[0] = 0xff;  // 255, far below, though its first byte is larger than the target's
    EXPECT_TRUE(HashMeetsTarget(low, target));
}

TEST(BlockHeaderTest, RetargetClampsTheTimespanAndCapsAtTheLimit) {
    constexpr int64_t kTwoWeeks = 14 * 24 * 3600;
    struct Case {
        uint32_t last;
        int64_t actual;
        uint32_t expected;
    };
    const Case cases[] = {
        {0x1d00ffff, kTwoWeeks, 0x1d00ffff},
        {0x1d00ffff, kTwoWeeks / 2, 0x1c7fff80},
        {0x1d00ffff, 0, 0x1c3fffc0},          // clamped to a quarter
        {0x1d00ffff, -5, 0x1c3fffc0},         // a later first block, clamped too
        {0x1d00ffff, kTwoWeeks * 10, 0x1d00ffff},  // capped at the limit
        {0x1c7fff80, kTwoWeeks * 4, 0x1d00ffff},   // four times would pass the limit
        {0x1b0404cb, kTwoWeeks * 2, 0x1b080996},
        {0x1b0404cb, kTwoWeeks * 4 + 1, 0x1b10132c},  // clamped to four times
        {0x1b0404cb, kTwoWeeks / 4 - 1, 0x1b010132},  // clamped to a quarter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.last << std::dec << " " << c.actual);
        // The new target is the old one times the actual timespan over the intended one, with the
        // timespan first held between a quarter and four times the intended value. For 0x1b0404cb
        // at twice the time, 0x0404cb * 2 = 0x080996. The result is then cut to the limit and
        // rounded down into compact form.
        EXPECT_EQ(RetargetBits(c.last, c.actual, kTwoWeeks, 0x1d00ffff), c.expected);
    }
    // These bits are negative and have no target to scale, so the call throws instead of returning
    // a made-up value.
    EXPECT_THROW(RetargetBits(0x01fedcba, kTwoWeeks, kTwoWeeks, 0x1d00ffff), std::runtime_error);
}

TEST(ChainWorkTest, SumsCarryAcrossBytesAndSaturate) {
    ChainWork::Number low{};
    low.fill(0);
    low[31] = 0xff;
    low[30] = 0xff;
    ChainWork::Number one{};
    one[31] = 1;
    // 0xffff + 1 = 0x10000, so the carry has to pass through two full bytes.
    const ChainWork sum = ChainWork(low) + ChainWork(one);
    EXPECT_EQ(sum.ToHex(), std::string(58, '0') + "010000");
    EXPECT_LT(ChainWork(low), sum);

    ChainWork::Number top{};
    top[0] = 0x80;
    // 2^255 twice is 2^256, one more than 32 bytes can hold. The sum stays at the largest value;
    // if it wrapped to zero, a chain with more work would compare as having less.
    const ChainWork saturated = ChainWork(top) + ChainWork(top);
    EXPECT_EQ(saturated.ToHex(), std::string(64, 'f'));
    EXPECT_GT(saturated, ChainWork(top));
}

// Each case offers a batch to a chain of the checkpoint and five headers (heights 0..5); every one
// is refused and leaves the chain as it was.
TEST(HeaderChainTest, RefusesHeadersThatBreakConsensus) {
    const Fixture fixture = EasyNetwork();
    struct Case {
        const char* name;
        // Batches are built by a function because most of them have to link to the tip of the
        // chain they are offered to.
        std::function<std::pair<int64_t, std::vector<BlockHeader>>(const HeaderChain&)> batch;
        int64_t height;
        const char* reason;
    };
    const uint32_t time6 = kStartTime + 6 * kSpacing;
    const Case cases[] = {
        {"bad link",
         [&](const HeaderChain&) {
             // Proof of work, bits and time are all good here, so the link is the one thing left
             // to refuse.
             return std::pair{int64_t(6), std::vector{Mine(Tagged(77), time6, kEasyBits, 6)}};
         },
         6, "does not link"},
        {"hash above target",
         [&](const HeaderChain& chain) {
             return std::pair{int64_t(6), std::vector{Mine(*chain.HashAt(5), time6, kEasyBits, 6, false)}};
         },
         6, "hash above target"},
        {"bits easier than the limit",
         [&](const HeaderChain& chain) {
             // 0x2100ffff is a valid encoding, a target starting ffff, but it lies above the
             // limit, which starts 7fffff.
             return std::pair{int64_t(6), std::vector{Mine(*chain.HashAt(5), time6, 0x2100ffff, 6)}};
         },
         6, "bits easier than the limit"},
        {"negative bits",
         [&](const HeaderChain& chain) {
             BlockHeader header = Mine(*chain.HashAt(5), time6, kEasyBits, 6);
             // Set after mining, since Mine throws for bits without a target. The sign bit
             // 0x00800000 is on.
             header.bits = 0x20ffffff;
             return std::pair{int64_t(6), std::vector{header}};
         },
         6, "invalid bits"},
        {"time at the median time past",
         [&](const HeaderChain& chain) {
             // The time equals the median exactly, which shows that the rule asks for a strictly
             // later time.
             return std::pair{int64_t(6),
                              std::vector{Mine(*chain.HashAt(5), uint32_t(*chain.MedianTimePast(5)), kEasyBits, 6)}};
         },
         6, "time not after median time past"},
        {"good headers then a bad one",
         [&](const HeaderChain& chain) {
             // Heights 6 and 7 are good and only 8 is bad. The tip has to stay at 5, so a batch is
             // taken whole or not at all.
             auto run = MineRun(*chain.HashAt(5), 6, 2, kEasyBits, 6);
             run.push_back(Mine(Tagged(78), kStartTime + 8 * kSpacing, kEasyBits, 8));
             return std::pair{int64_t(6), run};
         },
         8, "does not link"},
        {"a gap above the tip",
         [&](const HeaderChain& chain) {
             // The header links to height 5 but is offered at 7, so the stated start height is
             // checked against the tip as well.
             return std::pair{int64_t(7), MineRun(*chain.HashAt(5), 7, 1, kEasyBits, 6)};
         },
         7, "does not connect"},
        {"below the checkpoint",
         [&](const HeaderChain&) { return std::pair{int64_t(-1), std::vector{fixture.checkpoint}}; }, -1,
         "starts below the checkpoint"},
        {"another checkpoint header",
         [&](const HeaderChain&) {
             // Parent, time and bits are those of the real checkpoint; only the tag differs, and
             // with it the hash.
             return std::pair{int64_t(0), std::vector{Mine(Tagged(0xffff), kStartTime, kEasyBits, 99)}};
         },
         0, "not the checkpoint"},
    };
    const HeaderChain original = ChainOf(fixture, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy, so a batch wrongly accepted in one cannot disturb the
        // next.
        HeaderChain chain = original;
        const auto [start, headers] = c.batch(chain);
        const auto result = chain.Connect(start, headers);
        EXPECT_EQ(result.kind, Kind::Rejected);
        EXPECT_EQ(result.rejected_height, c.height);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(chain.TipHeight(), 5);
        EXPECT_EQ(chain.HashAt(5), original.HashAt(5));
        // Height, hash and work are compared separately, because a partial rollback could restore
        // one and not another.
        EXPECT_EQ(chain.TipWork(), original.TipWork());
    }

    // The first header of an empty chain must be the checkpoint's own.
    HeaderChain empty(fixture.params);
    // A height of -1 means that the chain holds nothing, not even its checkpoint.
    EXPECT_EQ(empty.TipHeight(), -1);
    EXPECT_EQ(empty.Connect(0, {Mine(Tagged(0xffff), kStartTime, kEasyBits, 99)}).reason, "not the checkpoint");
    EXPECT_EQ(empty.Connect(1, MineRun(fixture.checkpoint.Hash(), 1, 1, kEasyBits, 1)).reason, "does not connect");
    EXPECT_EQ(empty.TipHeight(), -1);
}

// A main-network rule on a period of 8 blocks of 600 s: the first block of each period carries
// the last target scaled by the time from the period's first block to its last (7 intervals).
TEST(HeaderChainTest, RetargetRuleMeasuresThePeriodFromItsFirstBlockToItsLast) {
    Fixture fixture = EasyNetwork(0, true);
    fixture.params.retarget_interval = 8;
    // 8 blocks of 600 s make 4800 s, while the first and last block of a period are only 7
    // intervals, 4200 s, apart. On steady spacing the target therefore shrinks to 7/8 each period.
    fixture.params.target_timespan = 8 * kSpacing;
    HeaderChain chain(fixture.params);
    std::vector<BlockHeader> first{fixture.checkpoint};
    const auto run = MineRun(fixture.checkpoint.Hash(), 1, 7, kEasyBits, 1);
    first.insert(first.end(), run.begin(), run.end());
    ASSERT_EQ(chain.Connect(0, first).kind, Kind::Extended);

    // Between retargets the bits stay those of the block before, even when harder.
    HeaderChain between(fixture.params);
    std::vector<BlockHeader> changed(first.begin(), first.begin() + 3);
    // Appended after heights 0 to 2, this is height 3, in the middle of the first period.
    changed.push_back(Mine(changed.back().Hash(), kStartTime + 3 * kSpacing, kHeavyBits, 3));
    const auto changedResult = between.Connect(0, changed);
    EXPECT_EQ(changedResult.reason, "bits changed between retargets");
    EXPECT_EQ(changedResult.rejected_height, 3);

    // 7 intervals of 600 s against 4800: 7/8 of the limit's target.
    const uint32_t time8 = kStartTime + 7 * kSpacing + 3000;
    const Hash32 tip7 = *chain.HashAt(7);
    // The right value is 0x7fffff * 7/8 = 0x6fffff, rounded down. Unchanged bits are refused, and
    // so is a target smaller by one unit, because the bits have to match exactly and not merely be
    // hard enough.
    for (const uint32_t wrong : {kEasyBits, 0x206ffffeu}) {
        const auto result = chain.Connect(8, {Mine(tip7, time8, wrong, 8)});
        EXPECT_EQ(result.reason, "wrong retarget bits") << std::hex << wrong;
    }
    std::vector<BlockHeader> second{Mine(tip7, time8, 0x206fffff, 8)};
    // Heights 9 to 15 keep the bits that height 8 set, which completes the second period.
    for (uint32_t i = 1; i < 8; ++i) {
        second.push_back(Mine(second.back().Hash(), time8 + i * kSpacing, 0x206fffff, 8));
    }
    ASSERT_EQ(chain.Connect(8, second).kind, Kind::Extended);

    // Block 8 came 3000 s late: measured from block 8 the period took 4200 s (7/8 again); measured
    // from block 7, one interval too many, it would have taken 7200 s and the target would rise.
    const Hash32 tip15 = *chain.HashAt(15);
    const uint32_t time16 = time8 + 8 * kSpacing;
    // kEasyBits is what the wrong measure would give: 7200 s against 4800 is one and a half times
    // the target, cut to the limit.
    EXPECT_EQ(chain.Connect(16, {Mine(tip15, time16, kEasyBits, 16)}).reason, "wrong retarget bits");
    EXPECT_EQ(chain.Connect(16, {Mine(tip15, time16, 0x206fffff, 16)}).reason, "wrong retarget bits");
    // 0x6fffff * 7/8, rounded down, is 0x61ffff.
    EXPECT_EQ(chain.Connect(16, {Mine(tip15, time16, 0x2061ffff, 16)}).kind, Kind::Extended);
    EXPECT_EQ(chain.TipHeight(), 16);

    // The rule needs the first block of a period, so the checkpoint must start one.
    HeaderChainParams misplaced = fixture.params;
    // 12 is four blocks into the period that starts at 8, while 16 starts a period of its own. The
    // constructor checks this, before any header is offered.
    misplaced.checkpoint_height = 12;
    EXPECT_THROW(HeaderChain{misplaced}, std::runtime_error);
    misplaced.checkpoint_height = 16;
    EXPECT_NO_THROW(HeaderChain{misplaced});
}

// A chain of 0..10 at the easy limit meets branches forking at 6: work decides, not length, and
// equal work keeps the branch seen first.
TEST(HeaderChainTest, CompetingBranchTakesOverOnlyWithMoreWork) {
    const Fixture fixture = EasyNetwork();
    const HeaderChain original = ChainOf(fixture, 10);
    // Height 5 is the last header both sides share, so the branches begin at 6 and compete with
    // the five headers from 6 to 10.
    const Hash32 fork = *original.HashAt(5);
    const std::vector<BlockHeader> oldBranch = {*original.At(6), *original.At(7), *original.At(8), *original.At(9),
                                                *original.At(10)};
    struct Case {
        const char* name;
        int64_t count;
        uint32_t bits;
        Kind kind;
        int64_t tip;
    };
    // Counting an easy header as one unit of work, the held branch is worth 5. Three heavy headers
    // are worth about 3 * 128 = 384, so they win although the tip drops from 10 to 8.
    const Case cases[] = {
        {"shorter", 4, kEasyBits, Kind::Ignored, 10},
        {"equal", 5, kEasyBits, Kind::Ignored, 10},
        {"longer", 6, kEasyBits, Kind::Reorganised, 11},
        {"shorter but heavier", 3, kHeavyBits, Kind::Reorganised, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderChain chain = original;
        // Tag 2 keeps these headers apart from the original ones, which were mined with tag 1 at
        // the same heights and times.
        const auto branch = MineRun(fork, 6, c.count, c.bits, 2);
        // Offered from height 4, two held headers ahead of the fork.
        std::vector<BlockHeader> batch{*chain.At(4), *chain.At(5)};
        batch.insert(batch.end(), branch.begin(), branch.end());
        const auto result = chain.Connect(4, batch);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(chain.TipHeight(), c.tip);
        if (c.kind == Kind::Ignored) {
            EXPECT_EQ(chain.HashAt(10), original.HashAt(10));
            EXPECT_EQ(chain.TipWork(), original.TipWork());
            // A branch that loses is not remembered: its headers cannot be found by hash, so it
            // has to be offered in full again once it has grown.
            EXPECT_FALSE(chain.HeightOf(branch.back().Hash()));
            continue;
        }
        // The fork height is the first height replaced, not the start of the batch at 4 nor the
        // last shared header at 5.
        EXPECT_EQ(result.fork_height, 6);
        EXPECT_GT(chain.TipWork(), original.TipWork());
        EXPECT_EQ(chain.HashAt(c.tip), branch.back().Hash());
        EXPECT_EQ(chain.HeightOf(branch.front().Hash()), 6);
        // The lookup by hash has to follow the switch: replaced headers disappear from it, new
        // ones appear, and the shared ones stay.
        EXPECT_FALSE(chain.HeightOf(oldBranch.front().Hash()));
        EXPECT_EQ(chain.HeightOf(fork), 5);
        // The old branch coming back has less work now and changes nothing.
        const ChainWork work = chain.TipWork();
        EXPECT_EQ(chain.Connect(6, oldBranch).kind, Kind::Ignored);
        EXPECT_EQ(chain.TipWork(), work);
        EXPECT_EQ(chain.HashAt(6), branch.front().Hash());
    }

    // Held headers followed by new ones extend; held headers alone change nothing.
    HeaderChain chain = original;
    std::vector<BlockHeader> overlap = oldBranch;
    // These continue from the old tip at height 10, so the batch holds heights 6 to 10 again plus
    // 11 and 12.
    const auto more = MineRun(oldBranch.back().Hash(), 11, 2, kEasyBits, 1);
    overlap.insert(overlap.end(), more.begin(), more.end());
    const auto extended = chain.Connect(6, overlap);
    EXPECT_EQ(extended.kind, Kind::Extended);
    // Nothing held was replaced, and -1 says so.
    EXPECT_EQ(extended.fork_height, -1);
    EXPECT_EQ(chain.TipHeight(), 12);
    // The headers are all on the chain already, below its tip at 12. Offering them again must not
    // cut it back to 10.
    EXPECT_EQ(chain.Connect(6, oldBranch).kind, Kind::Ignored);
    EXPECT_EQ(chain.TipHeight(), 12);
}

TEST(HeaderChainTest, MedianTimePastTakesTheElevenHeadersEndingAtTheHeight) {
    const Fixture fixture = EasyNetwork();
    // The times go back and forth on purpose, so a median taken from the middle header without
    // sorting would come out wrong. The first offset belongs to height 1, as the checkpoint holds
    // height 0 with offset 0.
    const uint32_t offsets[] = {600, 1200, 900, 1800, 1500, 2400, 2100, 3000, 2700, 3600, 3300};
    HeaderChain chain(fixture.params);
    std::vector<BlockHeader> headers{fixture.checkpoint};
    for (const uint32_t offset : offsets) {
        headers.push_back(Mine(headers.back().Hash(), kStartTime + offset, kEasyBits, 1));
    }
    ASSERT_EQ(chain.Connect(0, headers).kind, Kind::Extended);
    // Heights 0 to 4 have offsets 0, 600, 1200, 900 and 1800; sorted, the middle one is 900.
    EXPECT_EQ(chain.MedianTimePast(4), kStartTime + 900);    // fewer headers above genesis
    EXPECT_EQ(chain.MedianTimePast(10), kStartTime + 1800);  // heights 0..10
    // The window has moved by one: offset 0 drops out, 3300 comes in, and the sixth of the eleven
    // sorted values is 2100.
    EXPECT_EQ(chain.MedianTimePast(11), kStartTime + 2100);  // heights 1..11
    EXPECT_FALSE(chain.MedianTimePast(12));

    const uint32_t median = kStartTime + 2100;
    EXPECT_EQ(chain.Connect(12, {Mine(*chain.HashAt(11), median, kEasyBits, 12)}).reason,
              "time not after median time past");
    // One second after the median is enough, even though the header is then earlier than its
    // parent at 3300.
    EXPECT_EQ(chain.Connect(12, {Mine(*chain.HashAt(11), median + 1, kEasyBits, 12)}).kind, Kind::Extended);

    // Above a later checkpoint the 11 headers are held only from 10 heights up.
    const Fixture later = EasyNetwork(100);
    const HeaderChain laterChain = ChainOf(later, 12);
    // The window for 109 would reach down to height 99, below the checkpoint at 100, so there is
    // no median. Nothing lies below a checkpoint at height 0, which is why fewer headers were
    // enough above. Headers up to 110 still have to connect here without one.
    EXPECT_FALSE(laterChain.MedianTimePast(109));
    // The window is 100 to 110, evenly spaced, so the median is the time of height 105.
    EXPECT_EQ(laterChain.MedianTimePast(110), kStartTime + 105 * kSpacing);
}

TEST(HeaderChainTest, SaveAndLoadCheckEverythingAgain) {
    const Fixture fixture = EasyNetwork();
    const HeaderChain chain = ChainOf(fixture, 12);
    const Bytes saved = chain.Save();

    const auto loaded = HeaderChain::Load(fixture.params, saved);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->TipHeight(), 12);
    EXPECT_EQ(loaded->HashAt(12), chain.HashAt(12));
    EXPECT_EQ(loaded->TipWork(), chain.TipWork());
    EXPECT_EQ(loaded->HeightOf(*chain.HashAt(7)), 7);
    // Saving the loaded chain gives the same bytes, so nothing is lost or reordered on the way.
    EXPECT_EQ(loaded->Save(), saved);

    // Header 7 starts at byte 44 + 7 * 80; its link field at 4 bytes in.
    const size_t header7 = 44 + 7 * 80;
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        int64_t tip;
    };
    const Case cases[] = {
        {"broken link", [&](Bytes& bytes) { bytes[header7 + 4] ^= 0x01; }, 6},
        {"bits above the limit",
         [&](Bytes& bytes) {
             const uint8_t easier[4] = {0xff, 0xff, 0x00, 0x21};  // 0x2100ffff, little-endian
             // Within a header the bits start at byte 72, after the version, two hashes and the
             // time.
             std::copy(easier, easier + 4, bytes.begin() + header7 + 72);
         },
         6},
        {"cut inside the last header", [&](Bytes& bytes) { bytes.resize(bytes.size() - 1); }, 11},
        {"only the preamble", [&](Bytes& bytes) { bytes.resize(44); }, -1},
        {"damaged checkpoint header", [&](Bytes& bytes) { bytes[44 + 36] ^= 0x01; }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = saved;
        c.damage(bytes);
        const auto partial = HeaderChain::Load(fixture.params, bytes);
        // Damage behind a good preamble still returns a chain, cut back to the last good header. A
        // caller therefore has to look at TipHeight, as success alone does not mean that
        // everything was loaded.
        ASSERT_TRUE(partial);
        EXPECT_EQ(partial->TipHeight(), c.tip);
        // For a tip of -1 both sides are empty, so the comparison holds for the chains without
        // headers too.
        EXPECT_EQ(partial->HashAt(c.tip), chain.HashAt(c.tip));
        EXPECT_FALSE(partial->HashAt(c.tip + 1));
    }

    // A file of another network or kind loads nothing at all.
    HeaderChainParams other = fixture.params;
    other.checkpoint_hash[0] ^= 0x01;
    EXPECT_FALSE(HeaderChain::Load(other, saved));
    Bytes foreign = saved;
    foreign[0] = 'X';
    EXPECT_FALSE(HeaderChain::Load(fixture.params, foreign));
    // 43 bytes are one short of the preamble and are refused, while the 44 bytes in the case above
    // load as an empty chain.
    EXPECT_FALSE(HeaderChain::Load(fixture.params, Bytes(saved.begin(), saved.begin() + 43)));
}

// The Merkle tree as consensus builds it: an odd level repeats its last node.
struct MerkleTree {
    // The first level holds the transaction ids and the last one the root alone. Levels of odd
    // length, except the root, are stored with their repeated node, so Branch finds a sibling for
    // every position.
    std::vector<std::vector<Hash32>> levels;

    // Needs at least one id, because Root reads the front of the last level. A single id is its
    // own root, with no hashing.
    explicit MerkleTree(const std::vector<Hash32>& txids) {
        levels.push_back(txids);
        while (levels.back().size() > 1) {
            // This reference is good only until the push_back into levels at the end of the loop,
            // which may move the vectors.
            auto& level = levels.back();
            if (level.size() % 2 != 0) {
                level.push_back(level.back());
            }
            std::vector<Hash32> next;
            for (size_t i = 0; i < level.size(); i += 2) {
                Bytes pair(level[i].begin(), level[i].end());
                pair.insert(pair.end(), level[i + 1].begin(), level[i + 1].end());
                next.push_back(crypto::DoubleSha256(pair));
            }
            levels.push_back(next);
        }
    }

    Hash32 Root() const { return levels.back().front(); }

    std::vector<Hash32> Branch(size_t position) const {
        std::vector<Hash32> branch;
        for (size_t level = 0; level + 1 < levels.size(); ++level) {
            // Flipping the lowest bit gives the sibling, and halving the position gives the
            // parent. For position 3 of five transactions the siblings are at 2, then 0, then 1.
            // The loop stops below the root, so a single transaction has an empty branch.
            branch.push_back(levels[level][position ^ 1]);
            position >>= 1;
        }
        return branch;
    }
};

std::vector<Hash32> Txids(size_t count) {
    std::vector<Hash32> txids;
    for (size_t i = 0; i < count; ++i) {
        // The index goes into one byte, so the ids are distinct for up to 256 transactions.
        txids.push_back(crypto::DoubleSha256(Bytes{uint8_t(i), 0x42}));
    }
    return txids;
}

TEST(MerkleBranchTest, BranchesOfSmallBlocksLeadToTheRootOnlyFromTheirPosition) {
    for (const size_t count : {1, 2, 3, 5}) {
        const auto txids = Txids(count);
        const MerkleTree tree(txids);
        for (size_t position = 0; position < count; ++position) {
            SCOPED_TRACE(testing::Message() << count << " transactions, position " << position);
            const auto branch = tree.Branch(position);
            EXPECT_EQ(MerkleRootFromBranch(txids[position], branch, position), tree.Root());
            EXPECT_TRUE(VerifyMerkleBranch(txids[position], branch, position, tree.Root()));
            // The loop ends at the real count on purpose: with three transactions the last node is
            // repeated, so position 3 would hash to the same root as position 2.
            for (size_t other = 0; other < count; ++other) {
                if (other != position) {
                    EXPECT_FALSE(VerifyMerkleBranch(txids[position], branch, other, tree.Root())) << other;
                    EXPECT_FALSE(VerifyMerkleBranch(txids[other], branch, position, tree.Root())) << other;
                }
            }
            // A bit of the position beyond the branch would let one branch prove two positions.
            const uint64_t beyond = position | (uint64_t(1) << branch.size());
            // With a branch of two hashes, position 1 becomes 5: the low two bits still steer the
            // hashing and the third is left over. VerifyMerkleBranch answers false for this, while
            // MerkleRootFromBranch throws.
            EXPECT_FALSE(VerifyMerkleBranch(txids[position], branch, beyond, tree.Root()));
            EXPECT_THROW(MerkleRootFromBranch(txids[position], branch, beyond), std::runtime_error);
            for (size_t level = 0; level < branch.size(); ++level) {
                auto flipped = branch;
                // One bit is flipped at each level in turn, in a different byte each time, so no
                // level of the branch may be skipped.
                flipped[level][31 - level] ^= 0x10;
                EXPECT_FALSE(VerifyMerkleBranch(txids[position], flipped, position, tree.Root())) << level;
            }
            Hash32 flippedTxid = txids[position];
            flippedTxid[0] ^= 0x01;
            EXPECT_FALSE(VerifyMerkleBranch(flippedTxid, branch, position, tree.Root()));
        }
    }
}

// Servers list branch hashes in display order, as they show txids.
TEST(MerkleBranchTest, ServerHexIsReadInDisplayOrder) {
    const auto txids = Txids(5);
    const MerkleTree tree(txids);
    const auto branch = tree.Branch(3);
    std::vector<std::string> display;
    std::vector<std::string> internal;
    for (const auto& hash : branch) {
        display.push_back(HashToHex(hash));
        internal.push_back(Hex(Bytes(hash.begin(), hash.end())));
    }
    const auto parsed = MerkleBranchFromHex(display);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, branch);
    EXPECT_TRUE(VerifyMerkleBranch(txids[3], *parsed, 3, tree.Root()));
    // Hex in the wrong order parses without complaint, since any 32 bytes are a possible hash. The
    // mistake shows only when the branch fails to lead to the root.
    const auto unreversed = MerkleBranchFromHex(internal);
    ASSERT_TRUE(unreversed);
    EXPECT_FALSE(VerifyMerkleBranch(txids[3], *unreversed, 3, tree.Root()));

    // An empty list is a valid branch, the one of a block with a single transaction, so it must
    // not look like a failure.
    EXPECT_TRUE(MerkleBranchFromHex({}));
    // The three are one digit short, one digit too long, and not hex. Each is put after a good
    // entry, so one bad hash refuses the whole list.
    for (const std::string& bad : {display[0].substr(1), display[0] + "0", "zz" + display[0].substr(2)}) {
        EXPECT_FALSE(MerkleBranchFromHex({display[1], bad})) << bad;
    }
}

}  // namespace
}  // namespace header_chain_test
}  // namespace velkor::core::bitcoin::chain
