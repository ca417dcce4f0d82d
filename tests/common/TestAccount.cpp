/*
 * Plays an account whose answers the test sets beforehand. Setters store data under mutex_ or in
 * atomic flags; the update and request methods queue tasks on the shared pool, which read that
 * data and answer through futures, signals or both. Signals are emitted after mutex_ is released,
 * so a slot that runs directly in the pool thread can call the getters. Rescans and address
 * requests can be held open by flags, and the destructor opens them before it waits for the pool.
 */
#include "common/TestAccount.h"

#include "app/utils/ThreadPool.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace velkor::test {

using namespace velkor::core;

namespace {

// Waits in short slices until `flag` or `stop` is set; bounded so a forgotten flag cannot hang a
// test run.
void WaitFor(const std::atomic<bool>& flag, const std::atomic<bool>& stop) {
    // 500 slices of 10 ms make a limit of about 5 seconds, after which the caller goes on as if
    // the flag were set.
    for (int i = 0; i < 500 && !flag.load() && !stop.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

TestAccount::TestAccount(wallet::Wallet* wallet, std::shared_ptr<coins::Coin> coin, thread_pool* pool)
    : IAccount(wallet, nullptr, std::move(coin), pool) {}

TestAccount::~TestAccount() {
    // Tasks hold the raw account pointer: let every waiting one go, then wait for them.
    stopping_.store(true);
    answer_requests_.store(true);
    // A rescan task that starts only now sets this back to false, but stopping_ stays true and
    // ends its wait all the same.
    finish_rescan_.store(true);
    pool->wait_for_tasks();
}

void TestAccount::SetNextAddress(const std::string& address) {
    std::lock_guard lock(mutex_);
    next_address_ = address;
}

void TestAccount::SetAllAddresses(const Addresses& addresses) {
    std::lock_guard lock(mutex_);
    all_addresses_ = addresses;
}

void TestAccount::SetAnswerAddressRequests(bool answer) {
    answer_requests_.store(answer);
}

// Returns after the emission, so directly connected slots have run by then. Calling it from a pool
// task can deadlock when no other worker is free.
void TestAccount::EmitBalanceFromPool(const Balance& balance) {
    pool->submit([this, balance] {
        {
            std::lock_guard lock(mutex_);
            // Stored before the signal, so a slot that asks GetLastBalance sees the balance it was
            // sent.
            last_balance_ = balance;
        }
        Q_EMIT BalanceUpdated(balance);
    }).wait();
}

// Works on a rescan whose task has begun; the task clears the flag at its start, so an earlier
// call has no effect on it.
void TestAccount::FinishRescan() {
    finish_rescan_.store(true);
}

std::future<AddressHistory> TestAccount::UpdateHistory() {
    return pool->submit([] { return AddressHistory{}; });
}

void TestAccount::SetNetworkFee(const FeeInfo& fee) {
    std::lock_guard lock(mutex_);
    network_fee_ = fee;
}

void TestAccount::SetFailure(std::exception_ptr failure) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(failure);
}

// A set failure is thrown inside the task and no signal is emitted. Without a stored balance the
// answer is a default Balance.
std::future<Balance> TestAccount::UpdateBalance() {
    return pool->submit([this] {
        {
            std::lock_guard lock(mutex_);
            if (failure_) {
                std::rethrow_exception(failure_);
            }
        }
        // GetLastBalance locks mutex_ itself, and the mutex is not recursive, so the block above
        // must have ended.
        const Balance balance = GetLastBalance().value_or(Balance{});
        Q_EMIT BalanceUpdated(balance);
        return balance;
    });
}

// The set failure is checked before the fee, so it wins when both are set. Unlike UpdateBalance,
// this emits no signal.
std::future<FeeInfo> TestAccount::UpdateNetworkFee() {
    return pool->submit([this]() -> FeeInfo {
        std::lock_guard lock(mutex_);
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        if (!network_fee_) {
            throw std::runtime_error("no fee in test account");
        }
        return *network_fee_;
    });
}

void TestAccount::RescanBlockchain() {
    // Counts calls, including those that find a rescan already running.
    rescan_calls_.fetch_add(1);
    pool->submit([this] {
        // The exchange lets one task through; a second one returns without any signal.
        if (scanning.exchange(true)) {
            return;
        }
        // Cleared before the start signal, so a slot may answer that signal with FinishRescan and
        // not have it lost.
        finish_rescan_.store(false);
        Q_EMIT ScanningBlockchainStateChanged(true);
        // Keeps one pool worker busy for the whole rescan.
        WaitFor(finish_rescan_, stopping_);
        // Cleared before the end signal, so IsReady is already true for its receivers.
        scanning.store(false);
        Q_EMIT ScanningBlockchainStateChanged(false);
    });
}

std::optional<Balance> TestAccount::GetLastBalance() const {
    std::lock_guard lock(mutex_);
    return last_balance_;
}

// Throws straight to the caller, as no pool task is involved.
std::string TestAccount::GetAddressByKey(const hdwallet::KeyData&) const {
    throw std::runtime_error("no keys in test account");
}

// Has a value even before the first UpdateAddress: an empty string, not nullopt.
std::optional<std::string> TestAccount::GetCurrentAddress() const {
    std::lock_guard lock(mutex_);
    return current_address_;
}

std::future<TestAccount::Addresses> TestAccount::GetAllAddresses() {
    return pool->submit([this] {
        std::lock_guard lock(mutex_);
        return all_addresses_;
    });
}

void TestAccount::UpdateAddress() {
    pool->submit([this] {
        std::string address;
        {
            std::lock_guard lock(mutex_);
            current_address_ = next_address_;
            // Copied under the lock so that the signal can go out without it.
            address = current_address_;
        }
        Q_EMIT AddressUpdated(address);
    });
}

void TestAccount::RequestAllAddresses(QUuid uuid) {
    // Raised in the calling thread, so AddressRequests also counts requests that still wait for
    // their answer.
    address_requests_.fetch_add(1);
    pool->submit([this, uuid] {
        WaitFor(answer_requests_, stopping_);
        Addresses addresses;
        {
            std::lock_guard lock(mutex_);
            // Read after the wait, so addresses set while the request was held are the ones sent.
            addresses = all_addresses_;
        }
        Q_EMIT ResponseAllAddresses(uuid, addresses);
    });
}

// The future gives a null pointer, not an error.
std::future<std::shared_ptr<hdwallet::KeyDataGuard>> TestAccount::GetSwapKeyDataGuard(coins::CategoryIndexType) {
    return pool->submit([] { return std::shared_ptr<hdwallet::KeyDataGuard>(); });
}

std::future<std::shared_ptr<hdwallet::KeyDataGuard>> TestAccount::FindSwapKeyDataGuard(
    const hdwallet::DerivationPath&) {
    return pool->submit([] { return std::shared_ptr<hdwallet::KeyDataGuard>(); });
}

std::future<std::shared_ptr<transaction::IBuildResult>> TestAccount::BuildTransaction(
    std::shared_ptr<transaction::IBuildParams>) {
    // Throws inside the pool task, not in the call itself, so callers get a future first.
    return pool->submit([]() -> std::shared_ptr<transaction::IBuildResult> {
        throw std::runtime_error("no transactions in test account");
    });
}

std::future<std::shared_ptr<transaction::ISendResult>> TestAccount::SendTransaction(
    std::shared_ptr<transaction::IBuildResult>) {
    return pool->submit([]() -> std::shared_ptr<transaction::ISendResult> {
        throw std::runtime_error("no transactions in test account");
    });
}

}  // namespace velkor::test

#include "moc_TestAccount.cpp"
