#include "ui/start/LegacyMigration.h"

#include "app/utils/Context.h"
#include "app/utils/FileSystem.h"
#include "core/appdata/AppData.h"
#include "core/bip/SecureAllocator.h"
#include "core/identity/WalletId.h"

#include <QDir>
#include <QFileInfo>

namespace velkor::ui::start {

namespace {

const char* const kWalletsFolder = "wallets";

QString Join(const QString& folder, const QString& name) {
    return QDir::fromNativeSeparators(folder + QDir::separator() + name);
}

// Renames every entry of `from` that belongs to the wallet file set into `to`, then the folder
// "wallets"; false at the first failure.
bool MoveWalletFileSet(const QString& from, const QString& to) {
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (IsWalletFileSetName(entry.fileName()) &&
            !QDir().rename(entry.absoluteFilePath(), Join(to, entry.fileName()))) {
            return false;
        }
    }
    const QString wallets = Join(from, kWalletsFolder);
    if (QFileInfo(wallets).isDir()) {
        return QDir().rename(wallets, Join(to, kWalletsFolder));
    }
    return true;
}

}  // namespace

bool IsWalletFileSetName(const QString& name) {
    static const QStringList names = {
        QStringLiteral("quorvex.wallet"),
        QStringLiteral("quorvex.uuid"),
        QStringLiteral("config.json"),
        QStringLiteral("blockchain-settings.json"),
        QStringLiteral("quorvex-mainnet.db"),
        QStringLiteral("quorvex-testnet.db"),
        QStringLiteral("quorvex-mainnet.db-wal"),
        QStringLiteral("quorvex-mainnet.db-shm"),
        QStringLiteral("quorvex-testnet.db-wal"),
        QStringLiteral("quorvex-testnet.db-shm"),
    };
    if (names.contains(name)) {
        return true;
    }
    return (name.contains(QLatin1String("quorvex-mainnet.db[")) ||
            name.contains(QLatin1String("quorvex-testnet.db["))) &&
           name.contains(QLatin1String("].bkp"));
}

QString LegacyWalletFolderPath() {
    return Join(filesystem::GetAppDataPath(),
                core::appdata::GetLegacyWalletUuid().toString(QUuid::WithoutBraces));
}

QString LegacyLeftoverFolderPath() {
    return LegacyWalletFolderPath() + QStringLiteral("-leftover");
}

bool MoveLegacyFilesToLegacyFolder() {
    return MoveWalletFileSet(filesystem::GetAppDataPath(), LegacyWalletFolderPath());
}

MigrationResult MigrateLegacyWallet(const std::string& password) {
    using core::appdata::AppData;
    const core::WalletId legacyId(core::appdata::GetLegacyWalletUuid());
    const auto [loaded, error] = AppData::Load(legacyId, password);
    if (!loaded) {
        return {false, error};
    }
    auto words = AppData::GetMnemonic(legacyId);
    if (!words) {
        return {false, {}};
    }
    const core::bip::WordsWipe wipe(*words);
    const core::WalletId newId = core::MakeWalletUuid(*words);
    if (AppData::Exists(newId)) {
        return {false, {}};
    }
    const QString newFolder = Join(filesystem::GetAppDataPath(), QString::fromStdString(newId.text));
    if (filesystem::Dir::Exists(newFolder) || !filesystem::GetContext()->dir.MakePath(newFolder)) {
        return {false, {}};
    }
    const QString legacyFolder = LegacyWalletFolderPath();
    if (!MoveWalletFileSet(legacyFolder, newFolder)) {
        return {false, {}};
    }
    // Nothing is deleted that was not moved: an emptied folder goes, one still holding something
    // unknown is set aside whole, so the next start no longer takes it for a wallet to migrate.
    if (!QDir().rmdir(legacyFolder)) {
        const QString leftover = LegacyLeftoverFolderPath();
        if (QFileInfo::exists(leftover) || !QDir().rename(legacyFolder, leftover)) {
            return {false, {}};
        }
    }
    return {AppData::SetLastWallet(newId.uuid), {}};
}

}  // namespace velkor::ui::start
