#include "core/identity/DatabaseSettings.h"

#include <QDir>

namespace velkor::core::database {

namespace {
// fromNativeSeparators only knows the host's separator; folders written on Windows keep
// backslashes, so both forms are normalised.
QString ToForwardSlashes(QString path) {
    return QDir::fromNativeSeparators(path.replace(QLatin1Char('\\'), QLatin1Char('/')));
}
}  // namespace

QString DatabaseSettings::GetFilePath() const {
    return ToForwardSlashes(directory + QDir::separator() + name);
}

void DatabaseSettings::SetDirectory(const QString& path) {
    directory = ToForwardSlashes(path);
}

void DatabaseSettings::SetWalletId(const velkor::core::WalletId& id) { wallet_id = id; }

void DatabaseSettings::SetClientUuid(const QUuid& uuid) { client_uuid = uuid; }

}  // namespace velkor::core::database
