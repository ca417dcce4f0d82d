#include "ui/start/StartPageChoice.h"

#include "app/config/VelkorConfigurator.h"
#include "app/utils/FileSystem.h"
#include "core/appdata/AppData.h"
#include "core/identity/WalletId.h"

#include <QDir>

#include <nlohmann/json.hpp>

namespace velkor::ui::start {

namespace {

QString InAppData(const QString& name) {
    return QDir::fromNativeSeparators(filesystem::GetAppDataPath() + QDir::separator() + name);
}

}  // namespace

bool LegacyWalletFileExists() {
    return filesystem::File::Exists(InAppData(QStringLiteral("quorvex.wallet")));
}

bool LegacyWalletFolderExists() {
    return filesystem::Dir::Exists(
        InAppData(core::appdata::GetLegacyWalletUuid().toString(QUuid::WithoutBraces)));
}

bool LastWalletExists() {
    const std::optional<QUuid> last = core::appdata::AppData::GetLastWallet();
    return last.has_value() && core::appdata::AppData::Exists(core::WalletId(*last));
}

bool IsLastWalletTestnet() {
    const std::optional<QUuid> last = core::appdata::AppData::GetLastWallet();
    // Without a last wallet there is no wallet configuration to follow (configurations are read
    // only from wallet folders), so a new wallet belongs to the main network.
    return last && IsWalletTestnet(*last);
}

bool IsWalletTestnet(const QUuid& wallet) {
    config::VelkorConfigurator configurator(wallet.toString(QUuid::WithoutBraces).toStdString());
    nlohmann::json config;
    if (!configurator.GetConfig(config)) {
        return false;
    }
    return config::VelkorConfigurator::GetNetType(config, "testnet").value_or("testnet") == "testnet";
}

}  // namespace velkor::ui::start
