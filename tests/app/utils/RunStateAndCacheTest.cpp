/*
 * These tests pin down the flags and the cache that are kept per wallet, and the helpers that make
 * UUIDs. Both stores are reached through static calls, so what one test writes is still there for
 * the next one in the same process. The tests therefore use their own wallet ids, or set a known
 * state before they check anything.
 */
#include "app/utils/ValueCache.h"
#include "app/utils/WalletRunState.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace velkor::utils {
namespace {

TEST(WalletRunState, UnknownWalletsReadFalseAndBadIndexesCreateNothing) {
    EXPECT_FALSE(WalletRunState::IsActive("never-set"));
    EXPECT_FALSE(WalletRunState::IsStopping("never-set"));
    WalletRunState::Set("bad-index", 7, true);
    EXPECT_FALSE(WalletRunState::Get("bad-index", 7));
    // Index 7 stored nothing: the wallet's flags all read false.
    for (size_t i = 0; i < WalletRunState::kFlagCount; ++i) {
        EXPECT_FALSE(WalletRunState::Get("bad-index", i));
    }
}

TEST(WalletRunState, ShutdownOfOneWalletLeavesTheOtherAlone) {
    // Both wallets get the same starting state, so any later difference between them comes from
    // the three writes to wallet-a alone.
    for (const char* id : {"wallet-a", "wallet-b"}) {
        WalletRunState::SetActive(id, true);
        WalletRunState::SetStopping(id, false);
        WalletRunState::SetUiStopping(id, false);
    }
    WalletRunState::SetActive("wallet-a", false);
    WalletRunState::SetStopping("wallet-a", true);
    WalletRunState::SetUiStopping("wallet-a", true);
    EXPECT_FALSE(WalletRunState::IsActive("wallet-a"));
    EXPECT_TRUE(WalletRunState::IsStopping("wallet-a"));
    EXPECT_TRUE(WalletRunState::IsUiStopping("wallet-a"));
    EXPECT_TRUE(WalletRunState::IsActive("wallet-b"));
    EXPECT_FALSE(WalletRunState::IsStopping("wallet-b"));
    EXPECT_FALSE(WalletRunState::IsUiStopping("wallet-b"));

    // The first write for an unknown wallet may be any flag; the flags not written read false.
    WalletRunState::SetStopping("fresh", true);
    EXPECT_FALSE(WalletRunState::IsActive("fresh"));
    EXPECT_TRUE(WalletRunState::IsStopping("fresh"));
}

TEST(WalletRunState, ManyThreadsFlipFlagsSafely) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            // Eight threads share two ids, four on each, so threads compete for the same wallet's
            // flags as well as for the store as a whole.
            const std::string id = "threaded-" + std::to_string(t % 2);
            for (int i = 0; i < 2000; ++i) {
                WalletRunState::SetActive(id, i % 2 == 0);
                (void)WalletRunState::IsActive(id);
            }
            // Every thread ends with the same write, so the final value does not depend on which
            // one finishes last.
            WalletRunState::SetStopping(id, true);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(WalletRunState::IsStopping("threaded-0"));
    EXPECT_TRUE(WalletRunState::IsStopping("threaded-1"));
}

TEST(ValueCache, NormalizeKey) {
    // Exactly one "::" is cut from the end: "a:::" keeps its first colon, and a single colon as in
    // "x:" is no separator.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Account::BTC::Balance::", "Account::BTC::Balance"},
        {"a:::", "a:"},
        {"::", ""},
        {"x", "x"},
        {"x:", "x:"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueCache::NormalizeKey(c.in), c.out) << c.in;
    }
}

TEST(ValueCache, ValuesArePerWalletAndKeyAndReplaced) {
    // This holds only while nothing earlier in the process has stored this key for w1.
    EXPECT_FALSE(ValueCache::Get("w1", "Account::BTC::Balance").isValid());
    ValueCache::Set("w1", QVariant(QStringLiteral("first")), "Account::BTC::Balance");
    ValueCache::Set("w1", QVariant(QStringLiteral("second")), "Account::BTC::Balance");
    ValueCache::Set("w2", QVariant(7), "Account::BTC::Balance");
    EXPECT_EQ(ValueCache::Get("w1", "Account::BTC::Balance").toString(), QStringLiteral("second"));
    EXPECT_EQ(ValueCache::Get("w2", "Account::BTC::Balance").toInt(), 7);
    EXPECT_FALSE(ValueCache::Get("w2", "Account::ETH::Balance").isValid());

    // A value changed by its owner after Set does not change the stored copy.
    QVariant list = QVariant(QStringList{"a"});
    ValueCache::Set("w1", list, "list");
    list = QVariant(QStringList{"b"});
    EXPECT_EQ(ValueCache::Get("w1", "list").toStringList(), QStringList{"a"});
}

TEST(ValueCache, RandomUuidsAreFullyRandomAndFoldingIsDeterministic) {
    std::set<QUuid> seen;
    std::set<int> versions;
    for (int i = 0; i < 64; ++i) {
        const QUuid id = NewRandomUuid();
        seen.insert(id);
        // The shift leaves the top four bits of data3, where a standard UUID carries its version.
        // Random bits give 64 equal nibbles with a chance of 16^-63, so the check below does not
        // fail by bad luck.
        versions.insert(int(id.data3 >> 12));
    }
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_GT(versions.size(), 1u);  // the version nibble is not forced

    const std::vector<uint8_t> abc{'a', 'b', 'c'};
    // The fixed text pins the exact folding, so a change of algorithm or byte order shows up even
    // if the result stays deterministic.
    EXPECT_EQ(FoldToUuid(abc).toString(QUuid::WithoutBraces),
              QStringLiteral("1c777b0a-1619-76b5-f551-bfbfafae378e"));
    EXPECT_EQ(FoldToUuid(abc), FoldToUuid(abc));
    EXPECT_NE(FoldToUuid(abc), FoldToUuid({'a', 'b', 'd'}));
}

}  // namespace
}  // namespace velkor::utils
