#pragma once

// Moves a wallet of the older single-wallet layouts into the per-wallet layout: first the oldest
// layout (the wallet's files directly in the application-data folder) into the legacy wallet
// folder, then the legacy wallet folder into the folder named by the wallet's id.

#include <QString>

#include <string>

namespace velkor::ui::start {

struct MigrationResult {
    bool ok = false;
    // The wallet store's error when the legacy wallet could not be loaded; empty otherwise.
    std::string error;
};

// True for the names that make up a wallet's file set: the wallet, uuid and configuration files,
// both databases with their write-ahead log and shared-memory companions (a database moved without
// its -wal file loses the transactions not yet checkpointed), and the databases' backups.
bool IsWalletFileSetName(const QString& name);

// The legacy wallet folder (all-ones uuid) in the application-data folder, with "/" separators.
QString LegacyWalletFolderPath();

// Moves the wallet file set and the folder "wallets" from the application-data folder into the
// legacy wallet folder, which must exist; false at the first entry that cannot be moved.
bool MoveLegacyFilesToLegacyFolder();

// Opens the legacy wallet with `password` (secret), moves its file set into the folder of the
// wallet id of its seed phrase and makes that wallet the last one. Only moved entries leave the
// legacy folder; anything else found there is kept under LegacyLeftoverFolderPath.
MigrationResult MigrateLegacyWallet(const std::string& password);

// Where entries of the legacy folder that are not part of the wallet go after a migration.
QString LegacyLeftoverFolderPath();

}  // namespace velkor::ui::start
