/*
 * Works out where the program keeps its data and creates those folders on request through the
 * shared context; the path getters themselves create nothing.
 */
#include "app/utils/FileSystem.h"

#include <QDir>
#include <QStandardPaths>

namespace velkor::filesystem {
namespace {

// Without a context this silently does nothing, so a return from it does not prove that the folder
// exists.
void EnsureFolder(const QString& folder) {
    if (Context* context = GetContext()) {
        if (!Dir::Exists(folder)) {
            context->dir.MakePath(folder);
        }
    }
}

}  // namespace

QString GetAppDataPath() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return path.isEmpty() ? QDir::currentPath() : path;
}

void EnsureAppDataPath() {
    EnsureFolder(GetAppDataPath());
}

QString GetWalletsPath(const std::string& walletId, bool testnet) {
    const QChar sep = QDir::separator();
    // Id "w1" on testnet gives "<app data>/w1/wallets/testnet"; an empty id leaves a double slash.
    return QDir::fromNativeSeparators(GetAppDataPath() + sep + QString::fromStdString(walletId) + sep +
                                      QStringLiteral("wallets") + sep +
                                      (testnet ? QStringLiteral("testnet") : QStringLiteral("mainnet")));
}

void EnsureWalletsPath(const std::string& walletId, bool testnet) {
    EnsureFolder(GetWalletsPath(walletId, testnet));
}

}  // namespace velkor::filesystem
