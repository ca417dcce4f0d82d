#pragma once

// The program's file and folder operations and the folders it keeps its data in.

#include "app/utils/Context.h"
#include "app/utils/Dir.h"
#include "app/utils/File.h"
#include "app/utils/Path.h"

#include <QString>

#include <string>

namespace velkor::filesystem {

// The writable application-data folder (from the organisation and application names), or the
// current folder when the platform names none.
QString GetAppDataPath();

// Creates the application-data folder when it is missing.
void EnsureAppDataPath();

// <app data>/<wallet id>/wallets/<testnet|mainnet> with forward slashes: the folder of the
// wallet's Monero wallet files on that network.
QString GetWalletsPath(const std::string& walletId, bool testnet);

// Creates GetWalletsPath when it is missing.
void EnsureWalletsPath(const std::string& walletId, bool testnet);

}  // namespace velkor::filesystem
