// A wallet's configuration files with hostile content: the typed readers on the document, then
// the installers that keep, repair or upgrade the files at unlock.

#include "FuzzSupport.h"

#include "app/config/VelkorConfigurator.h"

#include "app/utils/FileSystem.h"

#include <QDir>
#include <QFile>
#include <nlohmann/json.hpp>

#include <string>

namespace velkor::fuzz::config_fuzz {

using velkor::config::Confirmations;
using velkor::config::VelkorConfigurator;

namespace {

const std::string kWallet = "fuzz-wallet";

void CheckCount(int32_t count) {
    FUZZ_CHECK(count >= 1 && count <= 100);
}

void CheckReaders(const nlohmann::json& doc) {
    (void)VelkorConfigurator::GetLogLevel(doc, std::nullopt);
    (void)VelkorConfigurator::GetDatabaseName(doc, std::nullopt);
    (void)VelkorConfigurator::GetBootstrapNodes(doc, std::nullopt);
    const auto net = VelkorConfigurator::GetNetType(doc, std::nullopt);
    for (const char* server : {"bitcoin", "monero", "ethereum", "order-service"}) {
        const auto settings = VelkorConfigurator::GetServerSettings(doc, server);
        FUZZ_CHECK(settings.has_value() == net.has_value());
    }
    try {
        for (const char* coin : {"BTC", "XMR", "ETH", "Default"}) {
            const Confirmations found = VelkorConfigurator::GetConfirmations(doc, coin, "USDT");
            for (int32_t count : {found.deploy, found.fund, found.redeem, found.refund}) {
                CheckCount(count);
            }
        }
    } catch (const nlohmann::json::exception&) {
        // A model name or count of the wrong type: documented.
    }
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

nlohmann::json ParseFile(const QString& path) {
    return nlohmann::json::parse(QString::fromUtf8(ReadBytes(path)).toStdString(), nullptr, false, true);
}

// After the installer the file holds a JSON object. An unusable file was kept beside it first;
// so was any configuration replaced (damaged or older), while blockchain settings are merged in
// place.
void CheckInstalled(const QString& path, const QByteArray& original, bool backupOnEveryChange) {
    const nlohmann::json installed = ParseFile(path);
    FUZZ_CHECK(!installed.is_discarded() && installed.is_object());
    const QByteArray now = ReadBytes(path);
    if (now != original) {
        const QDir folder = QFileInfo(path).absoluteDir();
        const QStringList backups =
            folder.entryList({QFileInfo(path).fileName() + QStringLiteral(".*.bak")}, QDir::Files);
        const nlohmann::json before =
            nlohmann::json::parse(QString::fromUtf8(original).toStdString(), nullptr, false, true);
        if (backupOnEveryChange || before.is_discarded() || !before.is_object()) {
            FUZZ_CHECK(backups.size() == 1);
            FUZZ_CHECK(ReadBytes(folder.filePath(backups.front())) == original);
        } else {
            FUZZ_CHECK(backups.isEmpty());  // a readable object is upgraded in place, not replaced
        }
    }
}

// The version of the built-in configuration, as a fresh wallet gets it.
uint64_t BuiltInConfigVersion() {
    static const uint64_t version = [] {
        const std::string reference = "fuzz-reference";
        VelkorConfigurator::InstallConfig(reference);
        const auto found = VelkorConfigurator::ReadUnsigned(
            ParseFile(VelkorConfigurator::GetConfigPath(reference)), "common", "config-version");
        FUZZ_CHECK(found.has_value());
        return *found;
    }();
    return version;
}

void CheckInstallers(const QByteArray& bytes) {
    const QString folder = VelkorConfigurator::GetWalletFolderPath(kWallet);
    QDir(folder).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(folder));
    const QString config = VelkorConfigurator::GetConfigPath(kWallet);
    const QString settings = VelkorConfigurator::GetBlockchainSettingsPath(kWallet);
    WriteBytes(config, bytes);
    WriteBytes(settings, bytes);
    VelkorConfigurator::ClearCache(kWallet);
    VelkorConfigurator::InstallConfig(kWallet);
    VelkorConfigurator::InstallBlockchainSettings(kWallet);
    VelkorConfigurator::ClearCache(kWallet);
    CheckInstalled(config, bytes, true);
    CheckInstalled(settings, bytes, false);

    // A configuration at or above the built-in version that can open a wallet (it names its
    // network and that network's database) is the user's and stays byte for byte.
    const nlohmann::json before =
        nlohmann::json::parse(QString::fromUtf8(bytes).toStdString(), nullptr, false, true);
    if (!before.is_discarded() && before.is_object()) {
        const auto have = VelkorConfigurator::ReadUnsigned(before, "common", "config-version");
        const auto net = VelkorConfigurator::GetNetType(before, std::nullopt);
        const bool usable = net && (*net == "mainnet" || *net == "testnet") &&
                            VelkorConfigurator::GetDatabaseName(before, std::nullopt).has_value();
        if (usable && have && *have >= BuiltInConfigVersion()) {
            FUZZ_CHECK(ReadBytes(config) == bytes);
        }
    }
    // What the installers leave is read by the configurator as a document.
    VelkorConfigurator configurator(kWallet);
    nlohmann::json loaded;
    FUZZ_CHECK(configurator.GetConfig(loaded));
    FUZZ_CHECK(configurator.GetBlockchainSettings(loaded));
    CheckReaders(loaded);
    VelkorConfigurator::ClearCache(kWallet);
}

}  // namespace

VELKOR_FUZZ_TARGET(config) {
    velkor::fuzz::UseQtWithPrivateHome();
    if (const auto json = velkor::fuzz::ParseJson(data, size)) {
        CheckReaders(*json);
    }
    CheckInstallers(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
}  // namespace velkor::fuzz::config_fuzz
