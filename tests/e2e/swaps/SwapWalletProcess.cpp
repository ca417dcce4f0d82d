/*
 * Drives one wallet program through files in its folder: config.json and the stop file go in,
 * out.log and err.log come back. A change made through Config() reaches the program only if
 * WriteConfig runs before the next Start. Start remembers the process group of each run that
 * started, and the destructor kills the program first and then what is left of those groups.
 */
#include "SwapWalletProcess.h"

#include "chains/ChainProcess.h"
#include "common/TempHome.h"

#include <QFile>

#include <algorithm>
#include <csignal>
#include <thread>
#include <sys/types.h>
#include <unistd.h>

namespace velkor::test {

WalletProcess::WalletProcess(const QString& program, const QString& folder, nlohmann::json config)
    : program_(program), folder_(folder), config_(std::move(config)) {
    MakeHomeFolders(folder_ + "/home");
    config_["stop-file"] = (folder_ + "/stop").toStdString();
    WriteConfig();
}

WalletProcess::~WalletProcess() {
    Kill();
    EndGroups();
}

void WalletProcess::EndGroups() {
    for (const qint64 group : groups_) {
        if (ProcessGroupAlive(group)) {
            ::kill(static_cast<pid_t>(-group), SIGKILL);
        }
    }
    // Processes take a moment to end after the signal; the 30 s limit keeps a stuck group from
    // hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::any_of(groups_.begin(), groups_.end(), ProcessGroupAlive) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    groups_.clear();
}

void WalletProcess::WriteConfig() {
    QFile file(folder_ + "/config.json");
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QByteArray::fromStdString(config_.dump()));
}

void WalletProcess::Start(const char* mode) {
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(HomeEnvironment(folder_ + "/home"));
    // Appending keeps what earlier runs wrote, so `offset_` still marks the first unread byte
    // after a restart.
    process_->setStandardOutputFile(folder_ + "/out.log", QIODevice::Append);
    process_->setStandardErrorFile(folder_ + "/err.log", QIODevice::Append);
    // A process group of its own, which the wallet-rpc processes the wallet starts join.
    process_->setChildProcessModifier([] { ::setpgid(0, 0); });
    process_->start(program_, {folder_ + "/config.json", QString(mode)});
    // A group that has ended is forgotten before its number can come round again for another.
    std::erase_if(groups_, [](qint64 group) { return !ProcessGroupAlive(group); });
    // A program that did not start has process id 0, and signalling group -0 would hit the test's
    // own group.
    if (process_->waitForStarted(30000)) {
        groups_.push_back(process_->processId());
    }
    started_ = std::chrono::steady_clock::now();
}

bool WalletProcess::Running() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

int WalletProcess::ExitCode() const {
    return process_ ? process_->exitCode() : -1;
}

bool WalletProcess::WaitFinished(int ms) {
    // waitForFinished also returns false when the process has already ended, hence the look at
    // Running; no process counts as finished.
    return !process_ || process_->waitForFinished(ms) || !Running();
}

void WalletProcess::Kill() {
    if (Running()) {
        process_->kill();
        process_->waitForFinished(30000);
    }
}

void WalletProcess::RequestStop() {
    QFile(folder_ + "/stop").open(QIODevice::WriteOnly);
}

std::vector<std::string> WalletProcess::NewLines() {
    std::vector<std::string> lines;
    QFile file(folder_ + "/out.log");
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset_)) {
        return lines;
    }
    pending_ += file.readAll().toStdString();
    offset_ = file.pos();
    // Only whole lines leave `pending_`: of "state a\nfin" the call returns "state a" and keeps
    // "fin" until its line end is read.
    for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
        lines.push_back(pending_.substr(0, end));
    }
    return lines;
}

std::optional<nlohmann::json> WalletProcess::Tagged(const std::vector<std::string>& lines, const std::string& tag) {
    for (const auto& line : lines) {
        if (line.rfind(tag + " ", 0) == 0) {
            // Text that is not JSON gives a discarded value, not an exception, so callers must
            // check the value too.
            return nlohmann::json::parse(line.substr(tag.size() + 1), nullptr, false);
        }
    }
    return std::nullopt;
}

QString WalletProcess::ErrorLog() const {
    QFile file(folder_ + "/err.log");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(6000)) : QString();
}

}  // namespace velkor::test
