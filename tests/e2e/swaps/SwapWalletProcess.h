#pragma once

// One wallet's process of a swap test, started again on the same files after each kill; its
// output lines are read from the file it writes, which outlives every start.

#include <nlohmann/json.hpp>

#include <QProcess>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::test {

class WalletProcess {
public:
    // `program` is the pair's wallet program, run as PROGRAM FOLDER/config.json MODE.
    WalletProcess(const QString& program, const QString& folder, nlohmann::json config);
    ~WalletProcess();

    nlohmann::json& Config() { return config_; }
    void WriteConfig();

    void Start(const char* mode);
    bool Running() const;
    int ExitCode() const;
    bool WaitFinished(int ms);
    // SIGKILL: nothing of the wallet gets to run. The processes the wallet started are left to
    // end as they do when the program is killed.
    void Kill();
    void RequestStop();
    std::chrono::steady_clock::time_point Started() const { return started_; }

    // The lines written since the last call.
    std::vector<std::string> NewLines();
    // The first line of a run that begins with `tag `, its rest parsed as JSON.
    static std::optional<nlohmann::json> Tagged(const std::vector<std::string>& lines, const std::string& tag);
    QString ErrorLog() const;

private:
    // Kills what is left of every run's process group (a killed run's wallet-rpc processes may
    // still be storing their wallets) and waits until it has ended, so that nothing writes to the
    // wallet's folder once the test removes it.
    void EndGroups();

    QString program_;
    QString folder_;
    nlohmann::json config_;
    std::unique_ptr<QProcess> process_;
    // The process group of each run: its wallet program's id.
    std::vector<qint64> groups_;
    std::chrono::steady_clock::time_point started_;
    qint64 offset_ = 0;
    std::string pending_;
};

}  // namespace velkor::test
