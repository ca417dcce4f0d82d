#pragma once

// An account for tests of the code that uses accounts through IAccount (widgets, pages). It does
// what an account does at its surface: its slots return at once and answer from the Wallet's
// thread pool through the account's signals. Its data is set by the test.

#include "core/accounts/IAccount.h"

#include <atomic>
#include <exception>
#include <mutex>

namespace velkor::test {

class TestAccount : public velkor::core::accounts::IAccount {
    Q_OBJECT

public:
    TestAccount(velkor::core::wallet::Wallet* wallet, std::shared_ptr<velkor::core::coins::Coin> coin,
                thread_pool* pool);
    ~TestAccount() override;

    // What UpdateAddress chooses and GetCurrentAddress answers afterwards.
    void SetNextAddress(const std::string& address);
    // What RequestAllAddresses answers.
    void SetAllAddresses(const Addresses& addresses);
    // Answers of RequestAllAddresses wait until this is set true (true at construction).
    void SetAnswerAddressRequests(bool answer);
    // Emits BalanceUpdated from a pool thread, as a balance task does.
    void EmitBalanceFromPool(const velkor::core::Balance& balance);
    // Ends a running rescan: its task clears the flag and emits the end signal.
    void FinishRescan();
    // What UpdateNetworkFee answers from now on (without one it fails).
    void SetNetworkFee(const velkor::core::FeeInfo& fee);
    // UpdateBalance and UpdateNetworkFee fail with this exception from now on; null answers again.
    void SetFailure(std::exception_ptr failure);
    // Reports the account's server as reached or not, with the reason, as a real account does.
    void SetConnection(bool connected, const std::string& reason = std::string()) {
        ReportConnection(connected, reason);
    }

    int RescanCalls() const { return rescan_calls_.load(); }
    int AddressRequests() const { return address_requests_.load(); }

    bool IsConnected() const override { return true; }
    bool IsSynced() const override { return true; }
    bool IsReady() const override { return !scanning.load(); }
    velkor::core::network::ICoinNetworkObserver* GetNetworkObserver() const override { return nullptr; }
    std::future<velkor::core::AddressHistory> UpdateHistory() override;
    std::future<velkor::core::Balance> UpdateBalance() override;
    std::future<velkor::core::FeeInfo> UpdateNetworkFee() override;
    void RescanBlockchain() override;
    std::optional<velkor::core::Balance> GetLastBalance() const override;
    std::optional<velkor::core::FeeInfo> GetLastNetworkFee() const override { return std::nullopt; }
    std::string GetAddressByKey(const velkor::core::hdwallet::KeyData& key) const override;
    std::optional<std::string> GetCurrentAddress() const override;
    std::future<Addresses> GetAllAddresses() override;
    void UpdateAddress() override;
    void RequestAllAddresses(QUuid uuid) override;
    std::future<std::shared_ptr<velkor::core::hdwallet::KeyDataGuard>> GetSwapKeyDataGuard(
        velkor::core::coins::CategoryIndexType category) override;
    std::future<std::shared_ptr<velkor::core::hdwallet::KeyDataGuard>> FindSwapKeyDataGuard(
        const velkor::core::hdwallet::DerivationPath& path) override;
    std::future<std::shared_ptr<velkor::core::transaction::IBuildResult>> BuildTransaction(
        std::shared_ptr<velkor::core::transaction::IBuildParams> params) override;
    std::future<std::shared_ptr<velkor::core::transaction::ISendResult>> SendTransaction(
        std::shared_ptr<velkor::core::transaction::IBuildResult> built) override;

private:
    mutable std::mutex mutex_;
    std::string next_address_;
    std::string current_address_;
    Addresses all_addresses_;
    std::optional<velkor::core::Balance> last_balance_;
    std::optional<velkor::core::FeeInfo> network_fee_;
    std::exception_ptr failure_;
    std::atomic<bool> answer_requests_{true};
    std::atomic<bool> finish_rescan_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<int> rescan_calls_{0};
    std::atomic<int> address_requests_{0};
};

}  // namespace velkor::test
