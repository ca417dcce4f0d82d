#include "ui/start/LegacyMigration.h"

#include "app/utils/Context.h"
#include "app/utils/FileSync.h"
#include "app/utils/FileSystem.h"
#include "core/appdata/AppData.h"
#include "core/bip/SecureAllocator.h"
#include "core/identity/WalletId.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace velkor::ui::start {

namespace {

const char* const kWalletsFolder = "wallets";

QString Join(const QString& folder, const QString& name) {
    return QDir::fromNativeSeparators(folder + QDir::separator() + name);
}

const char* const kWalletFileName = "quorvex.wallet";
// Written into the legacy folder before anything moves out of it: the id of the folder the
// wallet goes to. Once the wallet file has moved, the legacy folder alone no longer says where
// its wallet went, and an interrupted migration could not be finished.
const char* const kTargetMarkerName = "quorvex.migrating";

// Renames every entry of `from` that belongs to the wallet file set into `to`, the wallet file
// last, then the folder "wallets"; false at the first failure. The wallet file goes last so that
// while anything is left to move, the source still holds the wallet and a rerun finds it.
bool MoveWalletFileSet(const QString& from, const QString& to) {
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QString wallets = Join(from, kWalletsFolder);
    if (QFileInfo(wallets).isDir() && !QDir().rename(wallets, Join(to, kWalletsFolder))) {
        return false;
    }
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() != QLatin1String(kWalletFileName) && IsWalletFileSetName(entry.fileName()) &&
            !QDir().rename(entry.absoluteFilePath(), Join(to, entry.fileName()))) {
            return false;
        }
    }
    const QString wallet = Join(from, kWalletFileName);
    if (QFileInfo::exists(wallet) && !QDir().rename(wallet, Join(to, kWalletFileName))) {
        return false;
    }
    // Renames are only durable once both folders are synced.
    return filesystem::SyncFolder(to) && filesystem::SyncFolder(from);
}

// The target id recorded by an interrupted migration; absent when there is none.
std::optional<core::WalletId> RecordedTarget(const QString& legacyFolder) {
    const auto text = filesystem::File::ReadTextFile(Join(legacyFolder, kTargetMarkerName));
    if (!text) {
        return std::nullopt;
    }
    const QUuid uuid = QUuid::fromString(text->trimmed());
    if (uuid.isNull()) {
        return std::nullopt;
    }
    return core::WalletId(uuid);
}

// The last steps of a migration: the index names the new wallet before the legacy folder goes,
// so a crash in between leaves a legacy folder that the next start finishes with.
MigrationResult FinishMigration(const QString& legacyFolder, const core::WalletId& target) {
    if (!core::appdata::AppData::SetLastWallet(target.uuid)) {
        return {false, {}};
    }
    if (!filesystem::GetContext()->file.Remove(Join(legacyFolder, kTargetMarkerName))) {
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
    filesystem::SyncFolder(filesystem::GetAppDataPath());
    return {true, {}};
}

// True when the folder holds nothing of a wallet's file set.
bool HoldsNoWalletFiles(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (IsWalletFileSetName(name) || name == QLatin1String(kWalletsFolder)) {
            return false;
        }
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
    const QString legacyFolder = LegacyWalletFolderPath();
    const std::optional<core::WalletId> recorded = RecordedTarget(legacyFolder);
    if (!QFileInfo::exists(Join(legacyFolder, kWalletFileName))) {
        // An interrupted migration whose wallet file has already moved: finish the rest.
        if (recorded && AppData::Exists(*recorded)) {
            if (!MoveWalletFileSet(legacyFolder, Join(filesystem::GetAppDataPath(),
                                                      QString::fromStdString(recorded->text)))) {
                return {false, {}};
            }
            return FinishMigration(legacyFolder, *recorded);
        }
        // Cut short after the marker went: the folder only waits to be removed.
        if (HoldsNoWalletFiles(legacyFolder)) {
            if (QDir().rmdir(legacyFolder) ||
                (!QFileInfo::exists(LegacyLeftoverFolderPath()) &&
                 QDir().rename(legacyFolder, LegacyLeftoverFolderPath()))) {
                return {true, {}};
            }
            return {false, {}};
        }
    }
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
    const QString newFolder = Join(filesystem::GetAppDataPath(), QString::fromStdString(newId.text));
    const bool resuming = recorded && *recorded == newId;
    if (!resuming) {
        // Never mix the legacy wallet into a wallet folder that was there before the migration.
        if (AppData::Exists(newId) || filesystem::Dir::Exists(newFolder)) {
            return {false, {}};
        }
        if (!filesystem::GetContext()->file.WriteTextFile(Join(legacyFolder, kTargetMarkerName),
                                                          QString::fromStdString(newId.text))) {
            return {false, {}};
        }
    }
    if (!filesystem::Dir::Exists(newFolder) && !filesystem::GetContext()->dir.MakePath(newFolder)) {
        return {false, {}};
    }
    if (!MoveWalletFileSet(legacyFolder, newFolder)) {
        return {false, {}};
    }
    return FinishMigration(legacyFolder, newId);
}

}  // namespace velkor::ui::start
