#pragma once

// A Wallet of the all-"abandon" test phrase on the main network whose XMR account runs against a
// local monerod in regtest through the monero-wallet-rpc the Wallet starts, with its wallet file
// and store in the test's home folder. The widgets' tests of the XMR account build on it.

#include "app/utils/FileSystem.h"
#include "app/utils/WalletRunState.h"
#include "app/wallet/Wallet.h"
#include "chains/LocalPort.h"
#include "chains/MoneroChain.h"
#include "common/FastWalletKey.h"
#include "common/FixedConfigurator.h"
#include "core/accounts/MoneroAccount.h"
#include "core/appdata/AppData.h"
#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"

#include <QNetworkAccessManager>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkor::test {

class MoneroTestWallet {
public:
    // `entry` adds to (or replaces keys of) the configuration's "monero" server entry; `phrase`
    // replaces the all-"abandon" one, for a second wallet (a second copy of the program).
    explicit MoneroTestWallet(MoneroChain& chain, const nlohmann::json& entry = nlohmann::json::object(),
                              std::vector<std::string> phrase = {}) {
        UseFastWalletKey();
        if (phrase.empty()) {
            phrase.assign(23, "abandon");
            phrase.push_back("art");
        }
        id_ = core::MakeWalletUuid(phrase);
        using core::appdata::AppData;
        if (!AppData::Create(id_, "password", false) || !AppData::Load(id_, "password").first) {
            throw std::runtime_error("the wallet file could not be made");
        }
        settings_.SetWalletId(id_);
        settings_.SetDirectory(filesystem::GetAppDataPath() + "/" + QString::fromStdString(id_.text));
        settings_.name = "quorvex-mainnet.db";
        settings_.SetClientUuid(*AppData::GetOrCreateClientUuid(id_));
        if (!core::database::sql::MakeVelkorDatabase(settings_)->CreateOrUpdate({})) {
            throw std::runtime_error("the store could not be made");
        }
        utils::WalletRunState::SetActive(id_.text, true);
        hd_ = std::make_unique<core::hdwallet::HDWallet>(id_, settings_);
        if (!hd_->Init(phrase, false)) {
            throw std::runtime_error("the HD wallet could not be made");
        }
        wrapper_ = std::make_unique<core::hdwallet::HDWalletWrapper>(hd_.get(), true);
        nlohmann::json monero = {{"nodes", {("http://" + chain.DaemonAddress()).toStdString()}},
                                 {"restore-height", 0},
                                 {"rpc-server",
                                  {{"rpc-bind-port-main", UnusedLocalPort()}, {"rpc-bind-port-swaps", UnusedLocalPort()}}}};
        monero.update(entry);
        config_ = std::make_unique<FixedConfigurator>(
            nlohmann::json{{"common", {{"net-type", "mainnet"}}},
                           {"mainnet", {{"database-name", "quorvex-mainnet.db"}, {"servers", {{"monero", monero}}}}}});
        wallet_ = std::make_unique<core::wallet::Wallet>(id_, settings_, &manager_, wrapper_.get(), config_.get());
    }

    ~MoneroTestWallet() {
        utils::WalletRunState::SetActive(id_.text, false);
        wallet_.reset();
    }

    core::wallet::Wallet& GetWallet() { return *wallet_; }
    // The Wallet's XMR account; null when it has none.
    core::accounts::MoneroAccount* Account() {
        for (auto* candidate : wallet_->GetAccounts()) {
            if (auto* monero = dynamic_cast<core::accounts::MoneroAccount*>(candidate)) {
                return monero;
            }
        }
        return nullptr;
    }

private:
    core::WalletId id_;
    core::database::DatabaseSettings settings_;
    std::unique_ptr<core::hdwallet::HDWallet> hd_;
    std::unique_ptr<core::hdwallet::HDWalletWrapper> wrapper_;
    std::unique_ptr<FixedConfigurator> config_;
    // Made before the Wallet, so that it outlives the accounts the Wallet owns.
    QNetworkAccessManager manager_;
    std::unique_ptr<core::wallet::Wallet> wallet_;
};

}  // namespace velkor::test
