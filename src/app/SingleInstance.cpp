#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace velkor {
namespace {

bool IsUuidText(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "\\A(\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}|"
        "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})\\z"));
    return form.match(text).hasMatch() && !QUuid::fromString(text).isNull();
}

#ifdef Q_OS_UNIX
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// `path` as a folder only this user can use: created owner-only when missing, else accepted only
// when it is a real folder (no link) that belongs to this user, with its access narrowed to the
// owner. Empty when it cannot be made so.
QString OwnPrivateFolder(const QString& path) {
    if (path.isEmpty()) {
        return QString();
    }
    QDir().mkdir(path, kOwnerOnly);
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != uint(::geteuid())) {
        return QString();
    }
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    if ((info.permissions() & others) != 0 && !QFile::setPermissions(path, kOwnerOnly)) {
        return QString();
    }
    return path;
}
#endif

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
    if (!runtime.isEmpty()) {
        return runtime;
    }
#ifdef Q_OS_UNIX
    // Without one (none set, or the default one taken by another user), a folder of this user's
    // own in the temporary folder; should another user hold that name too, the user's cache
    // folder, which is in the home. Never the shared temporary folder itself.
    const QString temporary =
        OwnPrivateFolder(QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("quorvex-%1").arg(::geteuid())));
    if (!temporary.isEmpty()) {
        return temporary;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty() && QDir().mkpath(cache)) {
        return OwnPrivateFolder(QDir(cache).absoluteFilePath(QStringLiteral("quorvex")));
    }
    return QString();
#else
    // Elsewhere the temporary folder is the user's own.
    return QDir::tempPath();
#endif
}

QString LockFilePath() {
    const QString folder = LockFolder();
    // No private folder at all: no lock file either, and the start refuses rather than share one.
    return folder.isEmpty() ? QString() : QDir(folder).absoluteFilePath(
                                              LockFileName(qEnvironmentVariable("DEV_QUORVEX_LAST_WALLET_UUID")));
}

}  // namespace velkor
