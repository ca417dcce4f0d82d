#pragma once

// A Wallet with app data and an encrypted store of its own, for the widget tests that read or
// write what the wallet keeps: its database, its client uuid and its app data folder exist as for
// a real wallet. With a network type in `config` the Wallet also builds its relay services (order
// service, swap processor) without starting them; without one it builds none.

#include "app/notifications/Informer.h"
#include "app/utils/FileSystem.h"
#include "app/wallet/Wallet.h"
#include "common/FixedConfigurator.h"
#include "core/appdata/AppData.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/identity/DatabaseSecret.h"
#include "core/identity/DatabaseSettings.h"

#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace velkor::test {

// A test-network configuration: the Wallet builds its relay services, not started.
inline nlohmann::json TestnetServicesConfig() {
    return {{"common", {{"net-type", "testnet"}}}, {"testnet", {{"database-name", "quorvex-testnet.db"}}}};
}

struct StoredWallet {
    velkor::core::WalletId id{QUuid::createUuid()};
    velkor::core::database::DatabaseSettings settings;
    std::unique_ptr<velkor::core::hdwallet::HDWallet> hdWallet;
    std::unique_ptr<velkor::core::hdwallet::HDWalletWrapper> wrapper;
    FixedConfigurator config;
    std::unique_ptr<velkor::core::wallet::Wallet> wallet;
    QWidget window;
    std::string clientId;  // the wallet's client uuid, as orders and swaps name their maker

    explicit StoredWallet(nlohmann::json configuration = TestnetServicesConfig()) : config(std::move(configuration)) {
        using velkor::core::appdata::AppData;
        EXPECT_TRUE(AppData::Create(id, "password", false));
        EXPECT_TRUE(AppData::Load(id, "password").first);
        settings.SetWalletId(id);
        settings.SetDirectory(velkor::filesystem::GetAppDataPath() + "/" + QString::fromStdString(id.text));
        settings.name = "quorvex-testnet.db";
        settings.SetClientUuid(*AppData::GetOrCreateClientUuid(id));
        const std::vector<uint8_t> secret(64, 7);
        settings.SetDatabaseSecret(velkor::core::database::MakeDatabaseSecret(secret.data(), secret.size()));
        EXPECT_TRUE(velkor::core::database::sql::MakeVelkorDatabase(settings)->CreateOrUpdate({}));
        hdWallet = std::make_unique<velkor::core::hdwallet::HDWallet>(id, settings);
        wrapper = std::make_unique<velkor::core::hdwallet::HDWalletWrapper>(hdWallet.get(), false);
        wallet = std::make_unique<velkor::core::wallet::Wallet>(id, settings, nullptr, wrapper.get(), &config);
        clientId = wallet->GetClientUuid().toStdString();
        window.resize(1280, 720);
        Informer::Instance().Attach(&window);
    }
    ~StoredWallet() { Informer::Instance().Clear(); }
};

}  // namespace velkor::test
