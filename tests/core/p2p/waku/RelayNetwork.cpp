/*
 * Runs an external node program as a child process and gives tests thread-safe ways to observe a
 * gateway. WakuNodeProgram reads the program's log until a usable discovery record appears, which
 * other nodes are then given to join it. Recorder collects what the gateway's callbacks deliver,
 * and a test polls that collection through WaitFor. ProbeUntil sends repeatedly until a condition
 * holds, while ConnectionHold blocks a callback until the test lets it go. Both listeners guard
 * their state with a mutex, since callbacks and tests may run on different threads.
 */
#include "RelayNetwork.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <thread>

namespace {

// The node program's key: fixed for its port, so a restarted program is the same peer and two
// programs on one machine are two peers.
QString ProgramKey(int tcpPort) {
    // The fixed part has 59 hex digits and the port fills 5 more, making the 64 digits of a
    // 32-byte key. Port 60200 is eb28 in hex and becomes 0eb28; without the padding the key would
    // be a digit short.
    return QStringLiteral("11223344556677889900112233445566778899001122334455667788990%1")
        .arg(tcpPort, 5, 16, QLatin1Char('0'));
}

}  // namespace

WakuNodeProgram::WakuNodeProgram(std::string host, int tcpPort, int udpPort, std::string storeFolder,
                                 std::string bootstrapEnr)
    : host_(std::move(host)),
      tcpPort_(tcpPort),
      udpPort_(udpPort),
      storeFolder_(std::move(storeFolder)),
      bootstrapEnr_(std::move(bootstrapEnr)) {}

WakuNodeProgram::~WakuNodeProgram() {
    Kill();
}

std::string WakuNodeProgram::Start(std::chrono::seconds limit) {
    // A repeated Start ends the earlier run first, since both would need the same ports and store
    // file.
    Kill();
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    const QString tcp = QString::number(tcpPort_);
    const QString store = QDir(QString::fromStdString(storeFolder_)).filePath("store.db");
    QStringList arguments{"--host", QString::fromStdString(host_), "--tcp-port", tcp, "--ext-multiaddr",
                     QString("/ip4/%1/tcp/%2").arg(QString::fromStdString(host_), tcp), "--nodekey", ProgramKey(tcpPort_),
                     "--relay", "--pubsub-topic", "/waku/2/rs/0/0", "--cluster-id", "0", "--store",
                     "--store-message-db-url", "sqlite3://" + store, "--discv5-discovery", "--discv5-udp-port",
                     QString::number(udpPort_), "--max-msg-size", "512KiB", "--min-relay-peers-to-publish", "0",
                     "--circuit-relay=false", "--log-level", "INFO", "--log-encoding", "nocolor"};
    if (!bootstrapEnr_.empty()) {
        arguments << "--discv5-bootstrap-node" << QString::fromStdString(bootstrapEnr_);
    }
    process_->start(VELKOR_WAKU_NODE_PROGRAM, arguments);
    // The program rewrites its record while it starts (addresses, then the shard of its topic),
    // and a record printed meanwhile, as the one discovery shows when it starts, can lack the
    // address: a node given that one as its bootstrap record leaves it out. The latest record
    // that names an IP address and a TCP port is taken.
    const QRegularExpression enr("enr:([A-Za-z0-9_-]+)");
    auto hasAddress = [](const QString& text) {
        // In the decoded bytes a short string follows a byte of 0x80 plus its length: 0x82 before
        // "ip", 0x83 before "tcp". Matching that byte too keeps "ip6" and "tcp6" from counting.
        const QByteArray record = QByteArray::fromBase64(
            text.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        // The keys as the record's encoding writes them: a byte of length, then the name.
        return record.contains("\x82ip") && record.contains("\x83tcp");
    };
    output_.clear();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline && process_->state() != QProcess::NotRunning) {
        process_->waitForReadyRead(200);
        // The log arrives in pieces, and the marker and the record may come in different reads, so
        // the text is kept and scanned as a whole.
        output_ += process_->readAll();
        if (!output_.contains("started Discovery V5")) {
            continue;
        }
        QString last;
        for (auto it = enr.globalMatch(QString::fromUtf8(output_)); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (hasAddress(match.captured(1))) {
                last = match.captured(0);
            }
        }
        if (!last.isEmpty()) {
            return last.toStdString();
        }
    }
    // Reached when the limit passed or the program ended. process_ stays set, so Report can still
    // tell which.
    return {};
}

std::string WakuNodeProgram::Report() {
    if (!process_) {
        return "\n--- the node program was not started";
    }
    output_ += process_->readAll();
    QString state;
    if (process_->state() != QProcess::NotRunning) {
        state = "it still runs";
    } else if (process_->exitStatus() == QProcess::NormalExit) {
        state = QString("it exited with status %1").arg(process_->exitCode());
    } else {
        state = "it ended abnormally: " + process_->errorString();
    }
    // Why a start failed stands at the end of what the program wrote.
    constexpr qsizetype kShown = 6000;
    const QString text = QString::fromUtf8(output_.size() > kShown ? output_.right(kShown) : output_);
    // All three values go into one call, so a "%1" within the program's output is not replaced.
    return QString("\n--- the node program: %1; its output%2:\n%3")
        .arg(state, output_.size() > kShown ? " (the end)" : "", text)
        .toStdString();
}

void WakuNodeProgram::Kill() {
    if (process_) {
        process_->kill();
        process_->waitForFinished(5000);
        process_.reset();
    }
}

void Recorder::OnP2PMessage(P2PMessage message) {
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
    }
    changed_.notify_all();
}

void Recorder::NetworkStatusChanged(P2PNetworkStatus status) {
    {
        std::lock_guard lock(mutex_);
        statuses_.push_back(status);
    }
    changed_.notify_all();
}

void Recorder::NodeStartFinished(const std::string& failure) {
    {
        std::lock_guard lock(mutex_);
        starts_.push_back(failure);
    }
    changed_.notify_all();
}

// `done` runs without the mutex held, because the Recorder methods it calls lock it themselves and
// it is not recursive. The 50 ms cap on a wait covers a change notified between check and wait,
// and conditions that also read another recorder, whose changes do not wake this one. The
// condition is tested before the limit, so it gets a last look after the final wait.
bool Recorder::WaitFor(const std::function<bool(const Recorder&)>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done(*this)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(50));
    }
    return true;
}

size_t Recorder::Count(const std::string& payload) const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (const P2PMessage& message : messages_) {
        count += message.payload == payload ? 1 : 0;
    }
    return count;
}

size_t Recorder::CountFrom(const std::string& payload, const std::string& sender) const {
    std::lock_guard lock(mutex_);
    return std::count_if(messages_.begin(), messages_.end(), [&](const P2PMessage& message) {
        return message.payload == payload && message.sender == sender;
    });
}

std::vector<P2PMessage> Recorder::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<P2PNetworkStatus> Recorder::Statuses() const {
    std::lock_guard lock(mutex_);
    return statuses_;
}

std::vector<std::string> Recorder::Starts() const {
    std::lock_guard lock(mutex_);
    return starts_;
}

P2PNetworkStatus Recorder::LastStatus() const {
    std::lock_guard lock(mutex_);
    return statuses_.empty() ? P2PNetworkStatus::Initial : statuses_.back();
}

bool ProbeUntil(IP2PGateway& sender, const std::string& probe, const std::function<bool()>& carried,
                std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        sender.Broadcast(probe);
        // A round lasts one second or what is left of the limit: with 300 ms left, the last round
        // ends after 300 ms.
        const auto next = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(1));
        while (std::chrono::steady_clock::now() < next) {
            if (carried()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return carried();
        }
    }
}

void ConnectionHold::NetworkStatusChanged(P2PNetworkStatus status) {
    if (status != P2PNetworkStatus::Connected) {
        return;
    }
    std::unique_lock lock(mutex_);
    // Taken before the flag is set, so later connection reports do not run then_ again.
    const bool first = !entered_;
    entered_ = true;
    changed_.notify_all();
    // Waiting gives up the mutex, so WaitEntered and Release can proceed. An earlier Release lets
    // this pass at once.
    changed_.wait_for(lock, std::chrono::seconds(120), [this] { return released_; });
    // then_ may send through the gateway; with the mutex held, a status report arriving meanwhile
    // would block here.
    lock.unlock();
    if (first && then_) {
        then_();
    }
}

bool ConnectionHold::WaitEntered(std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return entered_; });
}

void ConnectionHold::Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    // The held callback and WaitEntered share this condition variable, so waking just one waiter
    // could miss the callback.
    changed_.notify_all();
}
