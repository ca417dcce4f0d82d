/*
 * Exercises wallet set-up, key derivation, the scan for used keys and the guards that reserve a
 * key, with address-state rows held by the in-memory fake. A request names a coin and a path and
 * may carry a callback that tells whether a key is in use; the key store remembers those answers
 * next to the lock marks. A lock lives in memory unless its state is saved as a row, from which a
 * new wallet on the same database takes it up again. The restart tests therefore build further
 * wallets with the same settings.
 */
#include "AddressStateFake.h"
#include "TestCoins.h"

#include "core/bip/Mnemonic.h"
#include "core/hdwallet/HDWallet.h"

#include <gtest/gtest.h>

#include <set>

namespace velkor::test::hdwallet_test {

using namespace velkor::core::hdwallet;
using velkor::core::coins::KeysPolicy;
using velkor::test::AddressStateFake;
using velkor::test::TestPath;
using velkor::test::kWords;

namespace {

// Gives each test an initialised wallet over an empty fake table, one coin for each keys policy,
// and a log of the indices the callback was asked about.
class HDWalletTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The member wallet is constructed before SetUp runs, so the fake is installed after its
        // construction but before Init.
        AddressStateFake::Install();
        ASSERT_TRUE(wallet_.Init(kWords, false));
    }
    // Guards held by a test body are destroyed before TearDown, so their release still meets the
    // fake; the member wallet itself is destroyed afterwards.
    void TearDown() override { AddressStateFake::Uninstall(); }

    // A request on the coin's account 0, change `change`, whose callback reports the address
    // indices in `used` as in use and records every index it is asked about.
    KeyRequest Request(const velkor::core::coins::CoinPtr& coin, std::set<uint32_t> used, int change = 0) {
        KeyRequest request;
        // `used` is copied into the callback and may go out of scope, but `this` is not: a request
        // must not be used after its fixture is gone.
        request.SetCoin(coin).SetPath(TestPath(0, change, 0)).SetUpdateFunc([this, used](const KeyData& key) {
            const uint32_t index = key.path.GetAddressIndex().value_or(0);
            asked_.push_back(index);
            return KeyStore::UpdateResult{true, used.count(index) > 0, std::nullopt, std::nullopt};
        });
        return request;
    }

    std::vector<uint32_t> Indices(const std::vector<KeyData>& keys) {
        std::vector<uint32_t> indices;
        for (const auto& key : keys) {
            // 9999 marks a path without an address index, so such a key shows up as a mismatch
            // instead of passing for index 0.
            indices.push_back(key.path.GetAddressIndex().value_or(9999));
        }
        return indices;
    }

    velkor::core::database::DatabaseSettings settings_;
    // Has to stay below settings_, since members are initialised in the order of their declaration
    // and the wallet is built from it.
    HDWallet wallet_{velkor::core::WalletId(), settings_};
    velkor::core::coins::CoinPtr multi_ = velkor::test::MakeTestCoin(KeysPolicy::MultipleKeys, "BTC");
    velkor::core::coins::CoinPtr single_ = velkor::test::MakeTestCoin(KeysPolicy::SingleKey, "ETH");
    std::vector<uint32_t> asked_;
};

// Both ends are included: Range(0, 4) gives five indices, and `from` above `to` gives none. `to`
// must be below the largest uint32_t, or `i` would wrap and the loop would not end.
std::vector<uint32_t> Range(uint32_t from, uint32_t to) {
    std::vector<uint32_t> range;
    for (uint32_t i = from; i <= to; ++i) {
        range.push_back(i);
    }
    return range;
}

}  // namespace

TEST(HDWalletInit, NewPhraseFromRandomEntropy) {
    HDWallet wallet{velkor::core::WalletId(), velkor::core::database::DatabaseSettings()};
    // The size_t argument asks for that many random bytes. 32 bytes are 256 bits, which with 8
    // checksum bits make 264 bits, or 24 words of 11 bits each.
    ASSERT_TRUE(wallet.Init(size_t{32}, false));
    const std::string phrase = wallet.GetMnemonic();
    std::vector<std::string> words;
    // Splits the phrase at single spaces. At the last word `space` becomes the phrase's size, so
    // the next `start` is one past it and the loop ends. A doubled space would add an empty word
    // and upset the count.
    for (size_t start = 0, space; start <= phrase.size(); start = space + 1) {
        space = phrase.find(' ', start);
        if (space == std::string::npos) {
            space = phrase.size();
        }
        words.push_back(phrase.substr(start, space - start));
    }
    EXPECT_EQ(words.size(), 24u);
    EXPECT_TRUE(HDWallet::IsMnemonicValid(words));
    EXPECT_EQ(wallet.GetRootPrivateKey().size(), 32u);
}

TEST(HDWalletInit, RejectedInputLeavesTheWalletUnusable) {
    auto badChecksum = kWords;
    // Swapping two words keeps them all in the word list, so the phrase can only be turned down
    // for its checksum.
    std::swap(badChecksum[0], badChecksum[1]);
    const auto coin = velkor::test::MakeTestCoin(KeysPolicy::SingleKey, "ETH");
    for (int attempt = 0; attempt < 2; ++attempt) {
        HDWallet wallet{velkor::core::WalletId(), velkor::core::database::DatabaseSettings()};
        // The first attempt passes 31 bytes of entropy, a length no mnemonic can encode because it
        // must be a multiple of 4 bytes. The second passes the reordered words.
        const bool initialised =
            attempt == 0 ? wallet.Init(std::vector<uint8_t>(31, 7), false) : wallet.Init(badChecksum, false);
        EXPECT_FALSE(initialised);
        EXPECT_FALSE(wallet.IsInitialised());
        KeyRequest request;
        request.SetCoin(coin).SetPath(TestPath(0, 0, 0));
        // The request is well formed, so the empty results come from the wallet's state. After a
        // failed Init the getters answer with nothing instead of throwing.
        EXPECT_FALSE(wallet.GetCoinKeyData(request).has_value());
        EXPECT_FALSE(wallet.GetCoinKeyDataGuard(request));
        EXPECT_TRUE(wallet.GetRootPrivateKey().empty());
    }
}

TEST(HDWalletInit, NetworkChangesOnlyTheVersionPrefixes) {
    HDWallet mainnet{velkor::core::WalletId(), velkor::core::database::DatabaseSettings()};
    HDWallet testnet{velkor::core::WalletId(), velkor::core::database::DatabaseSettings()};
    ASSERT_TRUE(mainnet.Init(kWords, false));
    ASSERT_TRUE(testnet.Init(kWords, true));
    // The same words give the same seed and root secret on either network; the prefixes matter
    // only when an extended key is written out as text.
    EXPECT_EQ(mainnet.GetRootPrivateKey(), testnet.GetRootPrivateKey());
    EXPECT_EQ(mainnet.GetMnemonic(), testnet.GetMnemonic());
    EXPECT_TRUE(testnet.IsTestnet());
    EXPECT_FALSE(mainnet.IsTestnet());
}

TEST(HDWalletDerivation, PathTextsCarryALeadingIndexZero) {
    const auto seed = velkor::core::bip::MnemonicToSeed(kWords);
    const auto root = velkor::core::bip::ExtendedPrivateKey::FromSeed(seed.data(), seed.size(),
                                                                      velkor::core::bip::kMainnetPrefixes);
    const uint32_t h = velkor::core::bip::kHardenedOffset;
    // The leading "m" is turned into a plain index 0, so five written indices become six. This
    // differs from the usual reading, where "m" is the root itself; changing it would change every
    // key derived from a path.
    EXPECT_EQ(HDWallet::ParseKeychainPath("m/44'/0'/0'/0/5"), (std::vector<uint32_t>{0, 44 + h, h, h, 0, 5}));
    auto expected = root;
    for (uint32_t index : {0u, 44 + h, h, h, 0u, 5u}) {
        expected = expected.DeriveChild(index);
    }
    const auto derived = HDWallet::DerivePrivateKey(root, "m/44'/0'/0'/0/5");
    EXPECT_EQ(derived.GetSecret(), expected.GetSecret());
    // One level for each of the six indices, counting the one that stands for "m".
    EXPECT_EQ(derived.GetDepth(), 6);

    for (const char* text : {"", "m/44'/", "m/44'x", "m/2147483648", "m/4a", "m/44/", "m//0"}) {
        try {
            HDWallet::DerivePrivateKey(root, text);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "invalid hd keychain path") << text;
        }
    }
}

TEST_F(HDWalletTest, StoredKeysMatchTheDerivationStep) {
    const auto seed = velkor::core::bip::MnemonicToSeed(kWords);
    const auto root = velkor::core::bip::ExtendedPrivateKey::FromSeed(seed.data(), seed.size(),
                                                                      velkor::core::bip::kMainnetPrefixes);
    auto request = Request(multi_, {});
    for (int index : {3, 0, 7}) {
        // With derive-only set, each key is computed directly from its path, so the indices can
        // come in any order and the store is still empty at the end.
        request.SetPath(TestPath(0, 1, index)).SetDeriveOnly(true);
        const auto key = wallet_.GetCoinKeyData(request);
        ASSERT_TRUE(key.has_value());
        const auto expected = HDWallet::DerivePrivateKey(root, TestPath(0, 1, index).ToString());
        EXPECT_EQ(key->private_key,
                  std::vector<uint8_t>(expected.GetSecret().begin(), expected.GetSecret().end()));
        EXPECT_EQ(key->public_key,
                  std::vector<uint8_t>(expected.GetPublicKey().begin(), expected.GetPublicKey().end()));
    }
    EXPECT_EQ(wallet_.GetKeyStore().Size(), 0u);
}

TEST_F(HDWalletTest, UsedKeyScanFollowsTheWindowAndGap) {
    struct Case {
        std::set<uint32_t> used;
        // The last index the callback is asked about. With nothing used the scan covers 20
        // indices, 0 to 19. A used index 15 carries it on to 24 and {3, 17} to 26, nine past the
        // last used one, while a used index 19 does not extend it.
        uint32_t lastScanned;
    };
    for (const Case& c : {Case{{}, 19}, Case{{15}, 24}, Case{{19}, 19}, Case{{3, 17}, 26}}) {
        // Each case needs its own wallet, because keys already in the store are not asked about
        // again and asked_ would come out short.
        HDWallet wallet(velkor::core::WalletId(), settings_);
        ASSERT_TRUE(wallet.Init(kWords, false));
        asked_.clear();
        const auto used = wallet.GetCoinUsedKeys(Request(multi_, c.used));
        EXPECT_EQ(asked_, Range(0, c.lastScanned));
        EXPECT_EQ(Indices(used), std::vector<uint32_t>(c.used.begin(), c.used.end()));
    }

    // A second scan over known keys asks nothing; a callback refusing a new key empties the list.
    asked_.clear();
    ASSERT_EQ(Indices(wallet_.GetCoinUsedKeys(Request(multi_, {2}))), std::vector<uint32_t>{2});
    asked_.clear();
    EXPECT_EQ(Indices(wallet_.GetCoinUsedKeys(Request(multi_, {2}))), std::vector<uint32_t>{2});
    EXPECT_TRUE(asked_.empty());
    auto refusing = Request(multi_, {});
    // A default UpdateResult means "not ok". The path below moves to change 1, where no key is
    // stored yet, so the first key asked about is a new one and the refusal ends the scan with an
    // empty list.
    refusing.SetUpdateFunc([](const KeyData&) { return KeyStore::UpdateResult{}; });
    refusing.SetPath(TestPath(0, 1, 0));
    EXPECT_TRUE(wallet_.GetCoinUsedKeys(refusing).empty());
    wallet_.GetKeyStore().Find(TestPath(0, 0, 2));
    KeyRequest stored = Request(multi_, {});
    stored.SetPath(TestPath(0, 0, 0));
    auto refusingStored = stored;
    refusingStored.SetUpdateFunc([](const KeyData&) { return KeyStore::UpdateResult{}; });
    // Without this the stored keys would not be asked about at all, as the second scan above
    // shows.
    refusingStored.SetForceUpdate(true);
    // Stored keys answered "not ok" keep their marks and stay due; the scan goes on.
    EXPECT_EQ(Indices(wallet_.GetCoinUsedKeys(refusingStored)), std::vector<uint32_t>{2});
    EXPECT_TRUE(wallet_.GetKeyStore().Find(TestPath(0, 0, 0))->needs_update.load());
}

TEST_F(HDWalletTest, FreeKeyGuardsTakeTheLowestFreeIndex) {
    // Indices 0 and 2 are in use, so the first guard gets 1. That key is then locked, and the
    // second guard passes over 1 and 2 to reach 3.
    auto request = Request(multi_, {0, 2});
    auto first = wallet_.GetCoinKeyDataGuard(request);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetKeyData()->path, TestPath(0, 0, 1));
    EXPECT_TRUE(first->GetKeyData()->locked.load());
    auto second = wallet_.GetCoinKeyDataGuard(request);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetKeyData()->path, TestPath(0, 0, 3));

    // Released with its initial flags, the key is free again and due for a refresh.
    const auto key = first->GetKeyData();
    // `key` still refers to the stored entry, so its marks can be read after the guard has gone.
    first.reset();
    EXPECT_FALSE(key->locked.load());
    EXPECT_TRUE(key->needs_update.load());
    auto again = wallet_.GetCoinKeyDataGuard(request);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetKeyData()->path, TestPath(0, 0, 1));
    // Two guards are still held here, yet no row exists: without a persistent lock the reservation
    // is in memory only.
    EXPECT_TRUE(AddressStateFake::Table().empty());
}

TEST_F(HDWalletTest, SingleKeyCoinStoresOnlyItsFirstKey) {
    KeyRequest request;
    request.SetCoin(single_).SetPath(TestPath(0, 0, 0));
    const auto first = wallet_.GetCoinKeyData(request);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(wallet_.GetKeyStore().Find(TestPath(0, 0, 0)));

    request.SetPath(TestPath(0, 1, 0));
    // Index 0 of change 0 is the one key kept for this coin. Other paths are refused unless the
    // request is derive-only, and then the key is returned without being stored.
    EXPECT_FALSE(wallet_.GetCoinKeyData(request).has_value());
    request.SetDeriveOnly(true);
    const auto derived = wallet_.GetCoinKeyData(request);
    ASSERT_TRUE(derived.has_value());
    EXPECT_NE(derived->private_key, first->private_key);
    EXPECT_FALSE(wallet_.GetKeyStore().Find(TestPath(0, 1, 0)));

    // Guards on a single-key coin never lock it.
    request = KeyRequest();
    request.SetCoin(single_).SetPath(TestPath(0, 0, 0));
    auto guard = wallet_.GetCoinKeyDataGuard(request);
    ASSERT_TRUE(guard);
    EXPECT_FALSE(guard->GetKeyData()->locked.load());
    // The first guard is still held, so two guards can share the key of a single-key coin.
    EXPECT_TRUE(wallet_.GetCoinKeyDataGuard(request));

    // Keys in use are read from the store alone: nothing is derived and no callback runs.
    auto listing = Request(single_, {0});
    // The callback would report index 0 as used, but the list is empty because the stored key has
    // not been marked so.
    EXPECT_TRUE(wallet_.GetCoinUsedKeys(listing).empty());
    wallet_.GetKeyStore().Find(TestPath(0, 0, 0))->SetUsed(true);
    EXPECT_EQ(Indices(wallet_.GetCoinUsedKeys(listing)), std::vector<uint32_t>{0});
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(wallet_.GetKeyStore().Size(), 1u);

    // A stored locked key gives no guard, by path or as the free key.
    wallet_.GetKeyStore().Find(TestPath(0, 0, 0))->locked.store(true);
    EXPECT_FALSE(wallet_.FindCoinKeyDataGuard(request));
    EXPECT_FALSE(wallet_.GetCoinKeyDataGuard(request));
}

TEST_F(HDWalletTest, MultipleKeysWalkStoresEveryIndexUpToTheTarget) {
    auto request = Request(multi_, {});
    request.SetPath(TestPath(0, 0, 4));
    const auto key = wallet_.GetCoinKeyData(request);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->path, TestPath(0, 0, 4));
    // The walk starts at index 0 and asks about every key on the way to 4, which leaves five keys
    // in the store.
    EXPECT_EQ(asked_, Range(0, 4));
    EXPECT_EQ(wallet_.GetKeyStore().Size(), 5u);
    KeyRequest withoutCallback;
    withoutCallback.SetCoin(multi_).SetPath(TestPath(0, 0, 4));
    // The key at index 4 is already stored, yet a multiple-keys request without a callback gets
    // nothing.
    EXPECT_FALSE(wallet_.GetCoinKeyData(withoutCallback).has_value());
}

TEST_F(HDWalletTest, CopiesShareTheKeysDerivedBefore) {
    auto request = Request(multi_, {});
    auto guard = wallet_.GetCoinKeyDataGuard(request);
    ASSERT_TRUE(guard);
    // The copy gets its own store but points to the same key objects. A mark set through either
    // wallet is seen by both, while a key derived later belongs only to the wallet that derived
    // it.
    HDWallet copy(wallet_);
    copy.GetKeyStore().Find(TestPath(0, 0, 0))->SetUsed(true);
    EXPECT_TRUE(wallet_.GetKeyStore().Find(TestPath(0, 0, 0))->used.load());
    // Key 0 is locked by the guard above, so the copy has to derive key 1, which the original
    // wallet then does not have.
    ASSERT_TRUE(copy.GetCoinKeyDataGuard(request));
    EXPECT_FALSE(wallet_.GetKeyStore().Find(TestPath(0, 0, 1)));
}

TEST_F(HDWalletTest, SwapLockedKeyStaysLockedInANewWalletOnTheSameDatabase) {
    auto request = Request(multi_, {});
    auto guard = wallet_.GetCoinKeyDataGuard(request);
    ASSERT_TRUE(guard);
    const DerivationPath swapPath = guard->GetKeyData()->path;
    // The state is built from the guard while it still holds the key, so the saved row carries the
    // guard's lock together with the swap mark.
    ASSERT_TRUE(
        HDWalletState(settings_).SaveState(multi_->coin_uid, AddressState(guard).SetSwapLocked(true)));
    // Release has to leave both the lock and the row behind, as the new wallet learns of the
    // reservation from the row alone.
    guard->SetUnlockOnRelease(false);
    guard->SetRemoveStateOnRelease(false);
    guard.reset();

    // After a restart: a new wallet on the same database skips the reserved key...
    HDWallet restarted(velkor::core::WalletId(), settings_);
    ASSERT_TRUE(restarted.Init(kWords, false));
    auto fresh = restarted.GetCoinKeyDataGuard(request);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->GetKeyData()->path, TestPath(0, 0, 1));
    // ...and the swap regains it by path; letting that guard go keeps it locked.
    auto regained = restarted.FindCoinKeyDataGuard(KeyRequest(request).SetPath(swapPath));
    ASSERT_TRUE(regained);
    EXPECT_TRUE(regained->GetKeyData()->locked.load());
    // Kept so that the lock can still be checked after the guard has been released.
    const auto swapKey = regained->GetKeyData();
    regained.reset();
    EXPECT_TRUE(swapKey->locked.load());
    // A locked key is not a used one: the callback reports no index as used, so the list is empty
    // even when locked keys are included.
    EXPECT_FALSE(restarted.GetCoinUsedKeys(request).size());
    EXPECT_EQ(Indices(restarted.GetCoinUsedKeys(KeyRequest(request).SetIncludeLocked(true))),
              std::vector<uint32_t>{});

    // The swap finishes: its guard deletes the row and unlocks the key.
    auto finishing = restarted.FindCoinKeyDataGuard(KeyRequest(request).SetPath(swapPath));
    ASSERT_TRUE(finishing);
    finishing->SetUnlockOnRelease(true);
    finishing->SetRemoveStateOnRelease(true);
    finishing.reset();
    EXPECT_FALSE(swapKey->locked.load());
    // The guard `fresh` is still held, but it never saved a row, so deleting the swap's row
    // empties the table.
    EXPECT_TRUE(AddressStateFake::Table().empty());
    HDWallet third(velkor::core::WalletId(), settings_);
    ASSERT_TRUE(third.Init(kWords, false));
    auto freeAgain = third.GetCoinKeyDataGuard(request);
    ASSERT_TRUE(freeAgain);
    EXPECT_EQ(freeAgain->GetKeyData()->path, swapPath);
}

TEST_F(HDWalletTest, PersistLockSavesTheGuardState) {
    auto request = Request(multi_, {});
    // The guard then saves its row by itself when it is taken, with no SaveState call, and starts
    // with unlocking on release turned off.
    request.SetPersistLock(true);
    auto guard = wallet_.GetCoinKeyDataGuard(request);
    ASSERT_TRUE(guard);
    EXPECT_FALSE(guard->GetUnlockOnRelease());
    const auto saved = HDWalletState(settings_).LoadState(multi_->coin_uid, guard->GetKeyData()->path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->is_guard_locked);
    // Only the guard's lock is recorded; the swap mark appears when a caller sets it, as the swap
    // test does.
    EXPECT_FALSE(saved->is_swap_locked);

    // A database that cannot be read builds keys unlocked.
    AddressStateFake::Failing() = true;
    HDWallet restarted(velkor::core::WalletId(), settings_);
    ASSERT_TRUE(restarted.Init(kWords, false));
    auto unlocked = restarted.GetCoinKeyDataGuard(Request(multi_, {}));
    ASSERT_TRUE(unlocked);
    // The row for index 0 is still in the table, but the failed read counts as no reservation, so
    // the new wallet hands out the same key while the first guard still holds it.
    EXPECT_EQ(unlocked->GetKeyData()->path, TestPath(0, 0, 0));
}
}  // namespace velkor::test::hdwallet_test
