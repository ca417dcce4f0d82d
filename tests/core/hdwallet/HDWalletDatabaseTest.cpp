/*
 * Runs the key reservation against a real database file instead of the in-memory fake. Three
 * wallets are built in turn from the same words and settings: the first reserves a key and saves
 * its state, the second finds it reserved and releases it, and the third is given it again. The
 * database has to be created before the first wallet uses it.
 */
#include "TestCoins.h"

#include "common/TempHome.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"

#include <gtest/gtest.h>

namespace velkor::test::hdwallet_database_test {

using namespace velkor::core::hdwallet;

using velkor::test::kWords;

// The reservation of a swap key lives in the wallet's SQLite file, not in memory: a wallet built
// anew on the same file (a restart) finds the key still reserved until the swap releases it.
TEST(HDWalletDatabase, SwapReservationSurvivesARestart) {
    velkor::core::database::DatabaseSettings settings;
    settings.name = QStringLiteral("quorvex-test.db");
    settings.SetDirectory(velkor::test::TemporaryHome());
    settings.SetClientUuid(QUuid::fromString(QStringLiteral("{6f1c2a3b-4d5e-4f60-8172-839405a6b7c8}")));
    {
        const auto database = velkor::core::database::sql::MakeVelkorDatabase(settings);
        if (!database->FileExists()) {
            database->Open();
        }
        ASSERT_TRUE(database->CreateOrUpdate(std::nullopt));
    }
    const auto coin = velkor::test::MakeTestCoin(velkor::core::coins::KeysPolicy::MultipleKeys, "BTC");
    KeyRequest request;
    // Every key is answered as ok and not in use, so only locks decide which key is free.
    request.SetCoin(coin).SetPath(velkor::test::TestPath(0, 0, 0)).SetUpdateFunc([](const KeyData&) {
        return KeyStore::UpdateResult{true, false, std::nullopt, std::nullopt};
    });

    DerivationPath swapPath;
    {
        HDWallet wallet(velkor::core::WalletId(), settings);
        ASSERT_TRUE(wallet.Init(kWords, false));
        auto guard = wallet.GetCoinKeyDataGuard(request);
        ASSERT_TRUE(guard);
        swapPath = guard->GetKeyData()->path;
        ASSERT_TRUE(
            HDWalletState(settings).SaveState(coin->coin_uid, AddressState(guard).SetSwapLocked(true)));
        // Must be set before the scope ends, because the guard is released there and would
        // otherwise unlock the key.
        guard->SetUnlockOnRelease(false);
    }

    HDWallet restarted(velkor::core::WalletId(), settings);
    ASSERT_TRUE(restarted.Init(kWords, false));
    auto fresh = restarted.GetCoinKeyDataGuard(request);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->GetKeyData()->path, swapPath);
    // The request is copied before its path is changed, so `request` itself keeps asking for the
    // first free key.
    auto regained = restarted.FindCoinKeyDataGuard(KeyRequest(request).SetPath(swapPath));
    ASSERT_TRUE(regained);
    EXPECT_TRUE(regained->GetKeyData()->locked.load());
    const auto saved = HDWalletState(settings).LoadState(coin->coin_uid, swapPath);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->is_guard_locked);
    EXPECT_TRUE(saved->is_swap_locked);

    // Both flags take effect when the guard is released, so they are set before reset(): one
    // unlocks the key, the other deletes its row.
    regained->SetUnlockOnRelease(true);
    regained->SetRemoveStateOnRelease(true);
    regained.reset();
    EXPECT_FALSE(HDWalletState(settings).LoadState(coin->coin_uid, swapPath).has_value());
    // A third wallet starts with no keys in memory, so getting the swap key again shows that the
    // reservation is gone from the file too.
    HDWallet afterSwap(velkor::core::WalletId(), settings);
    ASSERT_TRUE(afterSwap.Init(kWords, false));
    auto freeAgain = afterSwap.GetCoinKeyDataGuard(request);
    ASSERT_TRUE(freeAgain);
    EXPECT_EQ(freeAgain->GetKeyData()->path, swapPath);
}
}  // namespace velkor::test::hdwallet_database_test
