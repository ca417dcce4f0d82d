#include "app/SingleInstance.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

namespace velkor {
namespace {

bool IsUuidText(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "\\A(\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}|"
        "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})\\z"));
    return form.match(text).hasMatch() && !QUuid::fromString(text).isNull();
}

}  // namespace

QString LockFileName(const QString& walletUuidText) {
    QString name = QStringLiteral("orvelle-quorvex");
    if (IsUuidText(walletUuidText)) {
        name += QLatin1Char('-') + walletUuidText;
    }
    return name + QStringLiteral(".lock");
}

QString LockFolder() {
    // The user's own run-time folder: in a temporary folder that every user shares, one user's
    // running copy, or the lock of another user's killed copy, which this user may not remove,
    // would keep everyone else out.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString LockFilePath() {
    return QDir(LockFolder()).absoluteFilePath(
        LockFileName(qEnvironmentVariable("DEV_QUORVEX_LAST_WALLET_UUID")));
}

}  // namespace velkor
