#pragma once

// A Wallet opened on a given phrase and configuration, with its store created, for tests of the
// accounts it builds; and waiting helpers that serve the event loop, which carries the observers'
// traffic and the accounts' signals, while pool tasks run.

#include "app/config/IConfigurator.h"
#include "app/wallet/Wallet.h"
#include "chains/SpinUntil.h"
#include "core/Error.h"
#include "core/accounts/IAccount.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/identity/DatabaseSettings.h"

#include <nlohmann/json.hpp>

class QNetworkAccessManager;

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkor::test {

class GivenConfig : public velkor::config::IConfigurator {
public:
    explicit GivenConfig(nlohmann::json config, nlohmann::json settings = nlohmann::json::object())
        : config_(std::move(config)), settings_(std::move(settings)) {}
    bool GetConfig(nlohmann::json& out) override {
        out = config_;
        return true;
    }
    bool GetBlockchainSettings(nlohmann::json& out) override {
        out = settings_;
        return true;
    }

private:
    nlohmann::json config_;
    nlohmann::json settings_;
};

// The wallet of `phrase` with its wallet file, store and HD wallet, and the Wallet built over them.
class AccountWallet {
public:
    // Creates the wallet file and store, or opens those an earlier run (of this process or another)
    // left in the home folder; `settings` are the blockchain settings.
    // `network` carries the Ethereum observers' requests (none without it).
    AccountWallet(const std::vector<std::string>& phrase, nlohmann::json config,
                  nlohmann::json settings = nlohmann::json::object(), QNetworkAccessManager* network = nullptr);
    ~AccountWallet();

    core::wallet::Wallet& GetWallet() { return *wallet_; }
    core::hdwallet::HDWallet& GetHDWallet() { return *hd_wallet_; }
    // The account of the coin of that type (Bitcoin, Orvelle); throws when there is none.
    core::accounts::IAccount& Account(core::coins::CoinType type);
    // Deletes the Wallet and builds it again over the same store (a restart of the program).
    void Restart();
    // Marks the wallet as stopping, as the program does first on its way out: requests and waits
    // of running handlers end at once instead of after their time-out. Close and Restart clear it.
    void BeginStop();

private:
    void Close();

    core::WalletId id_;
    core::database::DatabaseSettings settings_;
    GivenConfig config_;
    std::vector<std::string> phrase_;
    bool testnet_ = true;
    std::unique_ptr<core::hdwallet::HDWallet> hd_wallet_;
    std::unique_ptr<core::hdwallet::HDWalletWrapper> wrapper_;
    std::unique_ptr<core::wallet::Wallet> wallet_;
    QNetworkAccessManager* network_ = nullptr;
};

// The failure of a request (velkor::core::Error) as a std::exception whose text carries its code
// as well: the test framework reports an exception by its text alone, which without the code does
// not tell a time-out from a server's refusal.
std::runtime_error RequestFailure(const core::Error& error);

// Serves the event loop until the future is ready (at most `ms`), then gets it. A failed request
// comes out as RequestFailure.
template <typename T>
T Await(std::future<T> future, int ms = 60000) {
    if (!SpinUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, ms)) {
        throw std::runtime_error("test wait timed out");
    }
    try {
        return future.get();
    } catch (const core::Error& error) {
        throw RequestFailure(error);
    }
}

// The account's balance as UpdateBalance reads it from its server now. A read that fails (a
// server or wallet process too busy to answer within the request's time-out, an answer lost to a
// reconnection) is made again until `ms` have passed; then the last failure is thrown. The cases
// judge what a swap moved, not whether every single read of a loaded node is answered.
core::Balance AwaitBalance(core::accounts::IAccount& account, int ms = 60000);

// Serves the event loop until `done` holds (at most `ms`, scaled), asking the account for its
// balance every few seconds meanwhile: its own cycle runs every 30 s, and a case that waits for
// what a balance shows ends as soon as the server has it.
bool SpinAskingBalance(core::accounts::IAccount& account, const std::function<bool()>& done, int ms = 60000);

// A "config.json" on `netType` with one server entry per name, each trusting `caFile`.
nlohmann::json ServersConfig(const std::string& netType, const std::vector<std::pair<std::string, std::vector<std::string>>>& servers,
                             const std::string& caFile);

}  // namespace velkor::test
