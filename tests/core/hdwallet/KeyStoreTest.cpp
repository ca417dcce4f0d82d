/*
 * Checks how KeyStore holds keys by derivation path and how a KeyRequest picks among them. Insert
 * stores a key, and Find hands out a shared pointer to the stored object, so a mark set through
 * that pointer is seen by later calls. GetAll selects by account, change and lock state, while
 * UpdateFirst and UpdateAll pass keys to the request's callback and apply its answer. Walks follow
 * the path text, not the numeric index.
 */
#include "TestCoins.h"

#include "core/hdwallet/KeyDataBuilder.h"
#include "core/hdwallet/KeyRequest.h"
#include "core/hdwallet/KeyStore.h"

#include <gtest/gtest.h>

namespace velkor::test::key_store_test {

using namespace velkor::core::hdwallet;
using velkor::test::TestPath;

namespace {

// The key bytes are the same for each key, so two keys from here differ only in path and marks.
KeyData MakeKey(const DerivationPath& path, bool locked, bool used) {
    KeyData key =
        KeyDataBuilder().SetLocked(locked).SetPath(path).SetPrivateKey({1, 2, 3}).SetPublicKey({4}).Build();
    key.SetUsed(used);
    return key;
}

// Reduces keys to their path texts, so one comparison checks both the selection and its order.
std::vector<std::string> Paths(const std::vector<std::shared_ptr<KeyData>>& keys) {
    std::vector<std::string> texts;
    for (const auto& key : keys) {
        texts.push_back(key->path.ToString());
    }
    return texts;
}

}  // namespace

TEST(KeyData, CopiesCompareEqualAndEveryMarkCounts) {
    const KeyData key = MakeKey(TestPath(0, 0, 1), true, true);
    KeyData copy = key;
    EXPECT_EQ(copy, key);
    copy.SetAuxMark2(true);
    EXPECT_NE(copy, key);
    // Assignment has to bring the marks back too, or the copy would keep the changed one.
    copy = key;
    EXPECT_EQ(copy, key);
    // If both keys shared one buffer, this write would change them together and they would still
    // compare equal.
    copy.private_key[0] = 9;
    EXPECT_NE(copy, key);
}

TEST(KeyStore, GetAllSelectsAccountChangeAndLockState) {
    KeyStore store;
    ASSERT_TRUE(store.Insert(MakeKey(TestPath(0, 1, 0), false, true)));   // change 1, used
    ASSERT_TRUE(store.Insert(MakeKey(TestPath(0, 1, 1), true, true)));    // change 1, locked and used
    ASSERT_TRUE(store.Insert(MakeKey(TestPath(0, 1, 2), true, false)));   // change 1, locked, not used
    ASSERT_TRUE(store.Insert(MakeKey(TestPath(0, 1, 3), false, false)));  // change 1, free
    ASSERT_TRUE(store.Insert(MakeKey(TestPath(0, 0, 0), false, true)));   // change 0
    ASSERT_TRUE(store.Insert(MakeKey(TestPath(1, 1, 0), false, true)));   // account 1

    KeyRequest request;
    request.SetPath(DerivationPath::FromString("m/84'/0'/0'/1"));
    // Index 0 is the only key of account 0, change 1 that is used and not locked.
    EXPECT_EQ(Paths(store.GetAll(request)), (std::vector<std::string>{"m/84'/0'/0'/1/0"}));
    request.SetIncludeLocked(true);
    // Locked keys now join in, used or not. Index 3, neither used nor locked, still stays out.
    EXPECT_EQ(Paths(store.GetAll(request)),
              (std::vector<std::string>{"m/84'/0'/0'/1/0", "m/84'/0'/0'/1/1", "m/84'/0'/0'/1/2"}));
    // A request without a path selects nothing rather than everything.
    EXPECT_TRUE(store.GetAll(KeyRequest()).empty());
}

TEST(KeyStore, InsertReplacesTheObjectButHoldersKeepTheirs) {
    KeyStore store;
    // This path stops before an address index, so the store refuses it and stays empty.
    EXPECT_FALSE(store.Insert(MakeKey(DerivationPath::FromString("m/44'"), false, false)));
    EXPECT_EQ(store.Size(), 0u);

    ASSERT_TRUE(store.Insert(MakeKey(TestPath(0, 0, 4), false, false)));
    const auto held = store.Find(TestPath(0, 0, 4));
    ASSERT_TRUE(held);
    // Inserting at a taken path puts in a new object and does not write into the old one, so held
    // still shows used as false.
    ASSERT_TRUE(store.Insert(MakeKey(TestPath(0, 0, 4), false, true)));
    EXPECT_FALSE(held->used.load());
    EXPECT_TRUE(store.Find(TestPath(0, 0, 4))->used.load());
    EXPECT_NE(store.Find(TestPath(0, 0, 4)), held);
    EXPECT_FALSE(store.Find(DerivationPath::FromString("m/84'")));
}

TEST(KeyStore, UpdatesFollowTheCallbackAnswer) {
    KeyStore store;
    // Indexes 2, 10 and 3 tell text order from number order: "10" sorts before "2" because '1'
    // comes before '2'.
    for (int index : {2, 10, 3}) {
        ASSERT_TRUE(store.Insert(MakeKey(TestPath(0, 0, index), false, false)));
    }
    std::vector<std::string> visited;
    KeyRequest request;
    request.SetFilter([](const KeyData& key) { return key.path.GetAddressIndex() == 3u; })
        .SetUpdateFunc([&](const KeyData& key) {
            visited.push_back(key.path.ToString());
            // The first field is false, so UpdateFirst returns false, the key stays due and the
            // true in the second field is not applied.
            return KeyStore::UpdateResult{false, true, std::nullopt, std::nullopt};
        });
    EXPECT_FALSE(store.UpdateFirst(request));
    EXPECT_TRUE(store.Find(TestPath(0, 0, 3))->needs_update.load());
    EXPECT_FALSE(store.Find(TestPath(0, 0, 3))->used.load());

    request.SetUpdateFunc([&](const KeyData& key) {
        visited.push_back(key.path.ToString());
        // With the first field true the marks are applied and the key is no longer due. An empty
        // optional carries no value for its mark.
        return KeyStore::UpdateResult{true, true, true, std::nullopt};
    });
    EXPECT_TRUE(store.UpdateFirst(request));
    const auto updated = store.Find(TestPath(0, 0, 3));
    EXPECT_TRUE(updated->used.load());
    EXPECT_TRUE(updated->aux_mark_1.load());
    EXPECT_FALSE(updated->needs_update.load());

    // A forced walk calls back for every key, in path-text order (index 10 before 2).
    visited.clear();
    request.SetForceUpdate(true);
    // The filter for index 3 is still set on the request, yet all three keys are visited:
    // UpdateAll does not narrow its walk by it.
    store.UpdateAll(request);
    EXPECT_EQ(visited, (std::vector<std::string>{"m/84'/0'/0'/0/10", "m/84'/0'/0'/0/2", "m/84'/0'/0'/0/3"}));
    // Unforced, only keys due are visited.
    visited.clear();
    // The forced walk left no key due, so this is the only one the next walk may visit.
    store.Find(TestPath(0, 0, 2))->SetNeedsUpdate(true);
    request.SetForceUpdate(false);
    store.UpdateAll(request);
    EXPECT_EQ(visited, (std::vector<std::string>{"m/84'/0'/0'/0/2"}));

    KeyRequest byFilter;
    byFilter.SetFilter([](const KeyData& key) { return key.aux_mark_1.load(); });
    ASSERT_TRUE(store.FindIf(byFilter).has_value());
    // The forced walk set aux_mark_1 on all three keys, so the match is the first in text order,
    // index 10.
    EXPECT_EQ(store.FindIf(byFilter)->path.ToString(), "m/84'/0'/0'/0/10");
    // Without a filter FindIf finds nothing, although the store has keys.
    EXPECT_FALSE(store.FindIf(KeyRequest()).has_value());
}
}  // namespace velkor::test::key_store_test
