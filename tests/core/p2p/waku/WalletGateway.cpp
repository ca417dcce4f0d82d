/*
 * Builds a wallet's gateway from its configuration file and gives tests access to the Waku object
 * behind it. Bootstrap nodes are changed in the file itself, before the configuration is read, so
 * they take the same path as the installed ones.
 */
#include "WalletGateway.h"

#include "app/config/VelkorConfigurator.h"
#include "core/p2p/waku/CreateWakuGateway.h"

#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>

using velkor::config::VelkorConfigurator;

std::unique_ptr<IP2PGateway> MakeWalletGateway(const std::string& walletId,
                                               const std::optional<std::vector<std::string>>& bootstrapNodes) {
    VelkorConfigurator::InstallConfig(walletId);
    // An empty list still counts as given and replaces the installed nodes; only nullopt leaves
    // the file untouched.
    if (bootstrapNodes) {
        QFile file(VelkorConfigurator::GetConfigPath(walletId));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no config.json for " << walletId;
        // Parses without exceptions and accepts comments, which the dump below does not write
        // back.
        nlohmann::json doc = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false, true);
        file.close();
        const std::string net = VelkorConfigurator::GetNetType(doc, "testnet").value_or("testnet");
        doc[net]["servers"]["order-service"]["bootstrap-nodes"] = *bootstrapNodes;
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(doc.dump(4)));
        file.close();
        // Must follow the write, so that GetConfig below cannot answer from content cached before
        // the edit.
        VelkorConfigurator::ClearCache(walletId);
    }
    nlohmann::json config;
    VelkorConfigurator configurator(walletId);
    EXPECT_TRUE(configurator.GetConfig(config)) << "config.json of " << walletId << " unreadable";
    return CreateWakuGateway(VelkorConfigurator::GetBootstrapNodes(config, std::nullopt),
                             VelkorConfigurator::GetWalletFolderPath(walletId).toStdString(),
                             VelkorConfigurator::GetRelaySharedKey(config).value_or(std::string()));
}

WakuGateway& AsWaku(IP2PGateway& gateway) {
    // The reference cast throws std::bad_cast for any other kind of gateway.
    return dynamic_cast<WakuGateway&>(gateway);
}

std::string WaitForNodeId(const WakuGateway& gateway, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The id is read before the deadline is tested, so even a zero limit gets one try. With 250 ms
    // the tries fall near 0, 100, 200 and 300 ms, slightly past the limit.
    while (true) {
        std::string id = gateway.GetNodeId();
        if (!id.empty() || std::chrono::steady_clock::now() >= deadline) {
            return id;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
