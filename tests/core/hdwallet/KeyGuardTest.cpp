/*
 * Checks what releasing a KeyDataGuard does to its key and to the stored address state, and how
 * AddressState is read from and written to JSON. The guard tests run over AddressStateFake,
 * installed before and removed after each test, whose table can be inspected and made to fail. A
 * guard built with true locks the key, and two switches on it decide whether its release unlocks
 * the key and removes the saved row.
 */
#include "AddressStateFake.h"
#include "TestCoins.h"

#include "core/hdwallet/AddressState.h"
#include "core/hdwallet/KeyDataBuilder.h"
#include "core/hdwallet/KeyDataGuard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velkor::test::key_guard_test {

using namespace velkor::core::hdwallet;
using velkor::test::AddressStateFake;

namespace {

// The fixture holds its own pointer to the key, so the key's flags can still be read after a guard
// is gone.
class KeyGuard : public ::testing::Test {
protected:
    void SetUp() override { AddressStateFake::Install(); }
    void TearDown() override { AddressStateFake::Uninstall(); }

    // With lock false the guard leaves the key's lock as it finds it, so a later guard can finish
    // a reservation left by an earlier one.
    std::shared_ptr<KeyDataGuard> Guard(bool lock) {
        return std::make_shared<KeyDataGuard>(settings_, coin_, key_, lock);
    }

    velkor::core::database::DatabaseSettings settings_;
    velkor::core::coins::CoinPtr coin_ =
        velkor::test::MakeTestCoin(velkor::core::coins::KeysPolicy::MultipleKeys, "BTC");
    std::shared_ptr<KeyData> key_ =
        std::make_shared<KeyData>(KeyDataBuilder().SetPath(velkor::test::TestPath(0, 0, 7)).Build());
};

}  // namespace

TEST_F(KeyGuard, UntouchedReleaseUnlocksAndMarksWithoutTheTable) {
    auto guard = Guard(true);
    EXPECT_TRUE(key_->locked.load());
    guard.reset();
    EXPECT_FALSE(key_->locked.load());
    EXPECT_TRUE(key_->needs_update.load());
    // Nothing was saved and no removal was asked for, so the release has no reason to reach the
    // table.
    EXPECT_EQ(AddressStateFake::Calls(), 0);
}

TEST_F(KeyGuard, ReservationOutlivesTheGuardUntilReleasedWithRemoval) {
    auto guard = Guard(true);
    HDWalletState states(settings_);
    // The state takes its path and guard lock from the guard; only the swap lock is set by hand.
    // The loaded row is checked for all three below.
    ASSERT_TRUE(states.SaveState(coin_->coin_uid, AddressState(guard).SetSwapLocked(true)));
    // With both switches off, the release leaves the key locked and the row in place.
    guard->SetUnlockOnRelease(false);
    guard->SetRemoveStateOnRelease(false);
    guard.reset();
    EXPECT_TRUE(key_->locked.load());
    const auto saved = states.LoadState(coin_->coin_uid, key_->path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->is_guard_locked);
    EXPECT_TRUE(saved->is_swap_locked);
    EXPECT_EQ(saved->path, key_->path);

    // A second guard on the same key ends the reservation: its release unlocks the key, although
    // it did not lock it, and deletes the row.
    auto finishing = Guard(false);
    finishing->SetRemoveStateOnRelease(true);
    finishing.reset();
    EXPECT_FALSE(key_->locked.load());
    EXPECT_FALSE(states.LoadState(coin_->coin_uid, key_->path).has_value());
    EXPECT_TRUE(AddressStateFake::Table().empty());
}

TEST_F(KeyGuard, FailedRemovalKeepsTheRow) {
    auto guard = Guard(true);
    HDWalletState states(settings_);
    ASSERT_TRUE(states.SaveState(coin_->coin_uid, AddressState(guard)));
    guard->SetRemoveStateOnRelease(true);
    // Switched on after the save, so there is a row whose removal can fail. The key must be
    // unlocked all the same.
    AddressStateFake::Failing() = true;
    guard.reset();
    EXPECT_FALSE(key_->locked.load());
    // A failing table shows up as false from a save and as an empty result from a load, not as an
    // exception.
    EXPECT_FALSE(states.SaveState(coin_->coin_uid, AddressState()));
    EXPECT_FALSE(states.LoadState(coin_->coin_uid, key_->path).has_value());
    AddressStateFake::Failing() = false;
    EXPECT_EQ(AddressStateFake::Table().size(), 1u);
}

TEST(AddressStateJson, RoundTripAndPartialReads) {
    AddressState state;
    state.path = velkor::test::TestPath(2, 1, 9);
    state.is_guard_locked = true;
    state.SetSwapLocked(true);
    const nlohmann::json json = state;
    EXPECT_EQ(json, (nlohmann::json{
                        {"path", "m/84'/0'/2'/1/9"}, {"is_guard_locked", true}, {"is_swap_locked", true}}));
    EXPECT_EQ(json.get<AddressState>(), state);

    // An empty object, an array and a bare number all leave the target as it was, because reading
    // only overwrites the fields it finds.
    for (const nlohmann::json& unchanged :
         {nlohmann::json::object(), nlohmann::json::array({1}), nlohmann::json(7)}) {
        AddressState read = state;
        from_json(unchanged, read);
        EXPECT_EQ(read, state) << unchanged.dump();
    }
    AddressState partial = state;
    from_json(nlohmann::json{{"is_swap_locked", false}}, partial);
    EXPECT_EQ(partial.path, state.path);
    EXPECT_FALSE(partial.is_swap_locked);

    AddressState bad;
    try {
        from_json(nlohmann::json{{"path", 5}}, bad);
        ADD_FAILURE() << "a number read as a path";
    } catch (const nlohmann::json::type_error& e) {
        // 302 is the id nlohmann::json gives a type_error when a value has another type than the
        // one asked for.
        EXPECT_EQ(e.id, 302);
    }
    EXPECT_THROW(from_json(nlohmann::json{{"is_guard_locked", "yes"}}, bad), nlohmann::json::type_error);
}
}  // namespace velkor::test::key_guard_test
