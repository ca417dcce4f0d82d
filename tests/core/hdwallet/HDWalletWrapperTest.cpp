/*
 * Exercises HDWalletWrapper locking. Wrappers built with true share one mutex per wallet id, found
 * through GetWalletMutex by the id's text, while wrappers built with false over separate copies do
 * not block each other. The tests create the wallets first, since a wrapper only points at its
 * wallet, then call Lock() and watch from a second thread or with try_lock who gets in. The
 * returned handle holds the lock, so its lifetime decides when the mutex is free again.
 */
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace velkor::test::hdwallet_wrapper_test {

using namespace velkor::core::hdwallet;

namespace {

velkor::core::WalletId Id(const char* text) {
    return velkor::core::WalletId(QUuid::fromString(QString::fromLatin1(text)));
}

// Waits up to a second for the flag.
bool BecomesTrue(const std::atomic<bool>& flag) {
    for (int i = 0; i < 500 && !flag; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Reads the flag once more, so a set during the last sleep still counts.
    return flag;
}

}  // namespace

TEST(HDWalletWrapper, RegisteredWrappersOfOneWalletIdExcludeEachOther) {
    const velkor::core::database::DatabaseSettings settings;
    HDWallet first(Id("6a1c5c3e-1111-4aaa-8bbb-000000000001"), settings);
    // A separate object with the same id: only the id can link its lock to that of first.
    HDWallet sameId(first);
    HDWallet otherId(Id("6a1c5c3e-1111-4aaa-8bbb-000000000002"), settings);
    HDWalletWrapper a(&first, true);
    HDWalletWrapper b(&sameId, true);
    HDWalletWrapper c(&otherId, true);
    EXPECT_EQ(GetWalletMutex(first.GetWalletId().text), GetWalletMutex(sameId.GetWalletId().text));
    EXPECT_NE(GetWalletMutex(first.GetWalletId().text), GetWalletMutex(otherId.GetWalletId().text));

    // Kept on the heap so that reset() can release the lock in the middle of the test.
    auto handle = std::make_unique<HDWalletWrapper::LockHandle>(a.Lock());
    // The first * reaches the handle, the second the wallet. Equal addresses show that it leads to
    // the wallet itself, not to a copy.
    EXPECT_EQ(&**handle, &first);
    std::atomic<bool> sameEntered{false};
    std::atomic<bool> otherEntered{false};
    std::thread same([&] {
        auto locked = b.Lock();
        sameEntered = true;
    });
    std::thread other([&] {
        auto locked = c.Lock();
        otherEntered = true;
    });
    // Also shows that threads get to run while the lock is held, which gives the pause below its
    // meaning.
    EXPECT_TRUE(BecomesTrue(otherEntered));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(sameEntered);
    // Must come before same.join(): that thread waits for the mutex held here, so joining first
    // would never return.
    handle.reset();
    same.join();
    other.join();
    EXPECT_TRUE(sameEntered);
}

TEST(HDWalletWrapper, OwnMutexesOfCopiesDoNotExclude) {
    const velkor::core::database::DatabaseSettings settings;
    HDWallet wallet(Id("6a1c5c3e-1111-4aaa-8bbb-000000000003"), settings);
    HDWallet copy(wallet);
    HDWalletWrapper first(&wallet, false);
    HDWalletWrapper second(&copy, false);
    std::atomic<bool> entered{false};
    {
        auto handle = first.Lock();
        std::thread other([&] {
            auto locked = second.Lock();
            entered = true;
        });
        // Checked while the handle of first is still alive, so entering proves that the two locks
        // are independent.
        EXPECT_TRUE(BecomesTrue(entered));
        other.join();
    }
}

TEST(HDWalletWrapper, HandleUnlocksWhenAnExceptionPasses) {
    const velkor::core::database::DatabaseSettings settings;
    HDWallet wallet(Id("6a1c5c3e-1111-4aaa-8bbb-000000000004"), settings);
    HDWalletWrapper wrapper(&wallet, true);
    // The exception leaves the inner block, so the handle is destroyed before EXPECT_THROW catches
    // it.
    EXPECT_THROW(
        {
            auto handle = wrapper.Lock();
            throw std::runtime_error("account failed");
        },
        std::runtime_error);
    const auto mutex = GetWalletMutex(wallet.GetWalletId().text);
    // ASSERT rather than EXPECT, because the unlock below is only valid if this call took the
    // mutex.
    ASSERT_TRUE(mutex->try_lock());
    mutex->unlock();
}

TEST(HDWalletWrapper, ChangingTheIdUnderTheLockReleasesTheMutexThatWasTaken) {
    const velkor::core::database::DatabaseSettings settings;
    const auto oldId = Id("6a1c5c3e-1111-4aaa-8bbb-000000000011");
    const auto newId = Id("6a1c5c3e-1111-4aaa-8bbb-000000000012");
    HDWallet wallet(oldId, settings);
    HDWalletWrapper wrapper(&wallet, true);
    {
        auto lock = wrapper.Lock();
        // The handle still holds the old id's mutex here. Looking the mutex up again by id on
        // release would unlock the wrong one.
        lock->SetWalletId(newId);
        EXPECT_EQ(lock->GetWalletId(), newId);
    }
    // Both mutexes are free again: the handle released the one it locked, not the new id's.
    EXPECT_TRUE(GetWalletMutex(oldId.text)->try_lock());
    GetWalletMutex(oldId.text)->unlock();
    EXPECT_TRUE(GetWalletMutex(newId.text)->try_lock());
    GetWalletMutex(newId.text)->unlock();
    // From now on the wrapper locks the mutex of the new id.
    auto lock = wrapper.Lock();
    EXPECT_FALSE(GetWalletMutex(newId.text)->try_lock());
    EXPECT_TRUE(GetWalletMutex(oldId.text)->try_lock());
    GetWalletMutex(oldId.text)->unlock();
}
}  // namespace velkor::test::hdwallet_wrapper_test
