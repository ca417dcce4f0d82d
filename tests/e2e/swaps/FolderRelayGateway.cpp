#include "FolderRelayGateway.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <chrono>

namespace velkor::test {

namespace {

// A message file: the sender's address, a line break, the payload's bytes.
constexpr const char* kSuffix = ".msg";

}  // namespace

FolderRelayGateway::FolderRelayGateway(QString folder, std::string address)
    : folder_(std::move(folder)), address_(std::move(address)) {
    QDir().mkpath(Inbox(address_));
}

FolderRelayGateway::~FolderRelayGateway() {
    Stop();
}

QString FolderRelayGateway::Inbox(const std::string& address) const {
    return folder_ + "/" + QString::fromStdString(address);
}

void FolderRelayGateway::Start() {
    if (!running_.exchange(true)) {
        thread_ = std::thread([this] { Deliver(); });
    }
    ReportStatus(P2PNetworkStatus::Connected);
}

void FolderRelayGateway::Stop() {
    running_ = false;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void FolderRelayGateway::SendDirect(const std::string& payload, const std::string& address) {
    const QString inbox = Inbox(address);
    QDir().mkpath(inbox);
    // Names sort by sending time; the file only gets its final name once it is whole.
    const QString name = QStringLiteral("%1-%2-%3")
                             .arg(QDateTime::currentMSecsSinceEpoch(), 15, 10, QLatin1Char('0'))
                             .arg(sent_.fetch_add(1), 8, 10, QLatin1Char('0'))
                             .arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString part = inbox + "/" + name + ".part";
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    file.write(QByteArray::fromStdString(address_));
    file.write("\n", 1);
    file.write(payload.data(), qint64(payload.size()));
    file.close();
    if (!QFile::rename(part, inbox + "/" + name + kSuffix)) {
        QFile::remove(part);
    }
}

void FolderRelayGateway::Deliver() {
    while (running_) {
        DeliverWaiting();
        for (int waited = 0; running_ && waited < 20; waited += 5) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

void FolderRelayGateway::DeliverWaiting() {
    QDir inbox(Inbox(address_));
    const QStringList names =
        inbox.entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (!running_) {
            return;
        }
        QFile file(inbox.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        // Taken before it is handed on: a crash loses it rather than repeating it forever.
        QFile::remove(inbox.filePath(name));
        const qsizetype split = bytes.indexOf('\n');
        if (split < 0) {
            continue;
        }
        // Every message here was sent to this address alone.
        Receive(P2PMessage{bytes.mid(split + 1).toStdString(), bytes.left(split).toStdString(), true});
    }
}

}  // namespace velkor::test
