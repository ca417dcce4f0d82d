/*
 * Brings up a wallet for account tests and waits for its results. The constructor creates or loads
 * the wallet file, fills in the settings, creates or updates the store and then calls Restart,
 * which builds the HD wallet, its wrapper and the Wallet in that order; each is given a pointer to
 * the one before, so they are taken down in reverse. Close also switches run-state flags kept
 * under the wallet's id around the deletion of the Wallet. The helpers after the class poll
 * balances while the event loop runs, and compose the configuration JSON.
 */
#include "AccountWalletFixture.h"

#include "app/utils/FileSystem.h"
#include "app/utils/WalletRunState.h"
#include "common/FastWalletKey.h"
#include "core/appdata/AppData.h"
#include "core/bip/Mnemonic.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/identity/DatabaseSecret.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <string>

namespace velkor::test {

AccountWallet::AccountWallet(const std::vector<std::string>& phrase, nlohmann::json config, nlohmann::json settings,
                             QNetworkAccessManager* network)
    : id_(core::MakeWalletUuid(phrase)), config_(config, std::move(settings)), phrase_(phrase), network_(network) {
    UseFastWalletKey();
    using core::appdata::AppData;
    // Create runs only when no file exists yet, so a later run with the same phrase opens the same
    // wallet; Load has to succeed in both cases.
    if ((!AppData::Exists(id_) && !AppData::Create(id_, "password", false)) || !AppData::Load(id_, "password").first) {
        throw std::runtime_error("cannot create the wallet file");
    }
    // `config` was copied into config_, not moved, so it can still be read here; at() throws when
    // an entry is missing.
    const std::string net = config.at("common").at("net-type").get<std::string>();
    settings_.SetWalletId(id_);
    settings_.SetDirectory(filesystem::GetAppDataPath() + "/" + QString::fromStdString(id_.text));
    settings_.name = QString::fromStdString("quorvex-" + net + ".db");
    testnet_ = net == "testnet";
    settings_.SetClientUuid(*AppData::GetOrCreateClientUuid(id_));
    // As the program keys the store's encrypted rows (swaps, orders) from the seed.
    const auto seed = core::bip::MnemonicToSeed(phrase);
    // The seed follows from the phrase, so a store left by an earlier run is opened with the same
    // secret.
    settings_.SetDatabaseSecret(core::database::MakeDatabaseSecret(seed.data(), seed.size()));
    if (!core::database::sql::MakeVelkorDatabase(settings_)->CreateOrUpdate({})) {
        throw std::runtime_error("cannot create the store");
    }
    utils::WalletRunState::SetActive(id_.text, true);
    // Restart begins with Close, which is harmless here: there is no Wallet yet, and resetting an
    // empty pointer does nothing.
    Restart();
}

AccountWallet::~AccountWallet() {
    Close();
}

void AccountWallet::BeginStop() {
    utils::WalletRunState::SetActive(id_.text, false);
    utils::WalletRunState::SetStopping(id_.text, true);
}

void AccountWallet::Close() {
    // As the program does on its way out: waits of running tasks end at once instead of after
    // their time-out, so the pool drains before the accounts go.
    BeginStop();
    wallet_.reset();
    // Put back only after the Wallet is gone. Earlier, tasks still running could wait out their
    // time-outs; left as they are, the next Wallet under this id would start out as stopping.
    utils::WalletRunState::SetStopping(id_.text, false);
    utils::WalletRunState::SetActive(id_.text, true);
}

void AccountWallet::Restart() {
    Close();
    // The wrapper points to the HD wallet, so it has to go before the assignment below destroys
    // the old one.
    wrapper_.reset();
    hd_wallet_ = std::make_unique<core::hdwallet::HDWallet>(id_, settings_);
    if (!hd_wallet_->Init(phrase_, testnet_)) {
        throw std::runtime_error("cannot initialise the HD wallet");
    }
    wrapper_ = std::make_unique<core::hdwallet::HDWalletWrapper>(hd_wallet_.get(), true);
    wallet_ = std::make_unique<core::wallet::Wallet>(id_, settings_, network_, wrapper_.get(), &config_);
}

core::accounts::IAccount& AccountWallet::Account(core::coins::CoinType type) {
    for (auto* account : wallet_->GetAccounts()) {
        if (account->GetCoin()->coin_type == type) {
            return *account;
        }
    }
    throw std::runtime_error("no account of that coin");
}

std::runtime_error RequestFailure(const core::Error& error) {
    return std::runtime_error("request failed with code " + std::to_string(error.code) + ": " + error.message);
}

bool SpinAskingBalance(core::accounts::IAccount& account, const std::function<bool()>& done, int ms) {
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    return SpinUntil(
        [&] {
            // Asked before the timer, so a condition that already holds ends the wait without a
            // request. The first request goes out after 3 s, and its result is not used: `done`
            // alone decides.
            if (done()) {
                return true;
            }
            if (sinceAsked.elapsed() > 3000) {
                account.UpdateBalance();
                sinceAsked.restart();
            }
            return false;
        },
        ms);
}

core::Balance AwaitBalance(core::accounts::IAccount& account, int ms) {
    // One deadline covers all attempts: with 60 s given and 45 s used, the next read may wait 15
    // s. The floor of 1 ms below keeps the wait positive when the time has just run out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        try {
            return Await(account.UpdateBalance(), int(std::max<int64_t>(left.count(), 1)));
        } catch (const std::exception& error) {
            // Asked again after a pause that lets a busy node catch up, while time is left.
            if (std::chrono::steady_clock::now() + std::chrono::seconds(1) >= deadline) {
                // The pause before another attempt would reach the deadline, so the latest failure
                // is reported now.
                throw std::runtime_error(std::string("balance read failed: ") + error.what());
            }
            SpinFor(1000);
        }
    }
}

nlohmann::json ServersConfig(const std::string& netType,
                             const std::vector<std::pair<std::string, std::vector<std::string>>>& servers,
                             const std::string& caFile) {
    // Starts as an object, so that an empty server list gives {} and not null.
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [name, nodes] : servers) {
        // nlohmann reads a braced list as an object when each element is a pair starting with a
        // string, and otherwise as an array: `{caFile}` becomes an array of one file, and the
        // doubled braces before "ca-files" make an object with one entry.
        entries[name] = {{"nodes", nodes}, {"tls", {{"ca-files", {caFile}}}}};
    }
    return {{"common", {{"net-type", netType}}}, {netType, {{"servers", entries}}}};
}

}  // namespace velkor::test
