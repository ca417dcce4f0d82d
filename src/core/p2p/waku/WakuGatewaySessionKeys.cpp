// The relay identity of a gateway: read from "session.bin" in the data folder, or made anew and
// written there, readable and writable by the owner only.

#include "core/p2p/relay/SessionKeys.h"
#include "core/p2p/waku/WakuGateway.h"
#include "core/p2p/waku/WakuLog.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <openssl/crypto.h>

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

std::string WakuGateway::SessionFilePath() const {
    return QDir(QString::fromStdString(dataFolder_)).filePath(QStringLiteral("session.bin")).toStdString();
}

bool WakuGateway::RestoreSessionKeys() {
    const QString path = QString::fromStdString(SessionFilePath());
    if (!QFile::exists(path)) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        WAKU_LOG_ERROR("WakuGateway::RestoreSessionKeys", "Failed to open session keys file for reading: {}",
                       path.toStdString());
        return false;
    }
    // A session file is 113 bytes; reading a little more tells a longer file from a valid one.
    QByteArray content = file.read(1024);
    std::vector<unsigned char> bytes(content.begin(), content.end());
    OPENSSL_cleanse(content.data(), static_cast<size_t>(content.size()));
    std::optional<SessionKeys> keys = SessionKeys::FromFileBytes(bytes);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (!keys) {
        WAKU_LOG_ERROR("WakuGateway::RestoreSessionKeys", "Error loading session keys: {}",
                       "the file does not hold a valid key pair");
        return false;
    }
    // A file made readable by others is narrowed to its owner again.
    QFile::setPermissions(path, kOwnerOnly);
    address_ = keys->address;
    privateKey_ = keys->privateKey;
    keys->Wipe();
    return true;
}

void WakuGateway::CreateSessionKeys() {
    SessionKeys keys = SessionKeys::Generate();
    address_ = keys.address;
    privateKey_ = keys.privateKey;

    const QString path = QString::fromStdString(SessionFilePath());
    std::vector<unsigned char> bytes = keys.ToFileBytes();
    keys.Wipe();
    // The file is owner-only before the keys go in; the replacement keeps that mode.
    if (!QFile::exists(path)) {
        QFile placeholder(path);
        if (placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
            placeholder.close();
        }
    } else {
        QFile::setPermissions(path, kOwnerOnly);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        WAKU_LOG_ERROR("WakuGateway::CreateSessionKeys", "Failed to open session keys file for writing: {}",
                       path.toStdString());
        OPENSSL_cleanse(bytes.data(), bytes.size());
        return;
    }
    file.setPermissions(kOwnerOnly);
    const qint64 written = file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (written != static_cast<qint64>(bytes.size()) || !file.commit()) {
        WAKU_LOG_ERROR("WakuGateway::CreateSessionKeys", "Error saving session keys: {}",
                       file.errorString().toStdString());
        return;
    }
    QFile::setPermissions(path, kOwnerOnly);
}
