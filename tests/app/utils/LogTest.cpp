#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "core/p2p/waku/WakuLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <regex>
#include <set>
#include <thread>

namespace velkor::log {
namespace {

// date time.ms, severity padded to 5, [thread id], [qualified name@line], message
const std::regex kLine(
    R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} (FATAL|ERROR|WARN |INFO |DEBUG|VERB ) \[\d+\] \[[^\] @]+@\d+\] .*$)");

std::vector<std::string> Lines(const QString& path) {
    QFile file(path);
    std::vector<std::string> lines;
    if (!file.open(QIODevice::ReadOnly)) {
        return lines;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty()) {
            lines.push_back(line.toStdString());
        }
    }
    return lines;
}

struct Sample {
    static std::string StaticMember(int) { return QualifiedFunctionName(__PRETTY_FUNCTION__); }
    const char* ConstMember() const { return __PRETTY_FUNCTION__; }
    Sample() : constructor(__PRETTY_FUNCTION__) {}
    std::vector<std::pair<int, int>> operator()(const std::vector<int>&) { return {}; }
    std::string constructor;
};

template <typename T>
std::pair<std::string, T> Template(T value) {
    return {__PRETTY_FUNCTION__, value};
}

std::string FromLambda() {
    return [] { return std::string(__PRETTY_FUNCTION__); }();
}

void LogAtEverySeverity(int channel) {
    VLOG_FATAL(channel) << "fatal record";
    VLOG_ERROR(channel) << "error record";
    VLOG_WARN(channel) << "warn record";
    VLOG_INFO(channel) << "info record";
    VLOG_DEBUG(channel) << "debug record";
    VLOG_VERBOSE(channel) << "verbose record";
}

class LogTest : public ::testing::Test {
protected:
    // Each case sets logging up its own way, also when every case runs in one process.
    void TearDown() override { ResetLogging(); }
    QString Folder() const { return dir_.filePath("logs"); }
    QTemporaryDir dir_;
};

TEST(LogNames, QualifiedFunctionNameDropsReturnTypeTemplateInfoAndArguments) {
    EXPECT_EQ(Sample::StaticMember(1), "velkor::log::{anonymous}::Sample::StaticMember");
    EXPECT_EQ(QualifiedFunctionName(Sample().ConstMember()), "velkor::log::{anonymous}::Sample::ConstMember");
    EXPECT_EQ(QualifiedFunctionName(Sample().constructor.c_str()),
              "velkor::log::{anonymous}::Sample::Sample");
    EXPECT_EQ(QualifiedFunctionName(Template(std::string("x")).first.c_str()),
              "velkor::log::{anonymous}::Template");
    EXPECT_EQ(QualifiedFunctionName(FromLambda().c_str()), "velkor::log::{anonymous}::FromLambda");
    EXPECT_EQ(QualifiedFunctionName(
                  "std::vector<std::pair<int, int> > velkor::X::operator()(const std::vector<int>&)"),
              "velkor::X::operator()");
    EXPECT_EQ(QualifiedFunctionName("bool velkor::X::operator<(const velkor::X&) const"),
              "velkor::X::operator<");
    EXPECT_EQ(QualifiedFunctionName("velkor::X::operator bool() const"), "velkor::X::operator bool");
    EXPECT_EQ(QualifiedFunctionName("int main(int, char**)"), "main");
    EXPECT_EQ(QualifiedFunctionName(""), "");
}

TEST_F(LogTest, SeverityThreeWritesWarningsNotInfoInTheLineLayout) {
    SetupLogging(3, Folder().toStdString());
    ASSERT_EQ(GetSeverity(Database), 3);
    EXPECT_TRUE(IsEnabled(Database, Severity::Warning));
    EXPECT_FALSE(IsEnabled(Database, Severity::Info));
    LogAtEverySeverity(Database);
    VLOG_ERROR(Database) << "Failed to create or update database";

    const auto lines = Lines(Folder() + "/database.log");
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], kLine)) << lines[i];
        const bool fromHelper = i < 3;
        EXPECT_EQ(lines[i].find("[velkor::log::{anonymous}::LogAtEverySeverity@") != std::string::npos,
                  fromHelper)
            << lines[i];
    }
    EXPECT_NE(lines[0].find(" FATAL ["), std::string::npos);
    EXPECT_NE(lines[1].find(" ERROR ["), std::string::npos);
    EXPECT_NE(lines[2].find(" WARN  ["), std::string::npos);
    EXPECT_TRUE(lines[2].ends_with("] warn record"));
    EXPECT_TRUE(lines[3].ends_with("] Failed to create or update database"));
    // Other channels' files stay empty.
    EXPECT_TRUE(Lines(Folder() + "/quorvex.log").empty());
}

TEST_F(LogTest, VerboseWritesEveryWordAndZeroWritesNothing) {
    SetupLogging(6, Folder().toStdString());
    LogAtEverySeverity(Main);
    const auto lines = Lines(Folder() + "/quorvex.log");
    ASSERT_EQ(lines.size(), 6u);
    const char* words[] = {" FATAL [", " ERROR [", " WARN  [", " INFO  [", " DEBUG [", " VERB  ["};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], kLine)) << lines[i];
        EXPECT_NE(lines[i].find(words[i]), std::string::npos) << lines[i];
    }
}

TEST_F(LogTest, SeverityZeroWritesNothing) {
    SetupLogging(0, Folder().toStdString());
    for (int channel = 0; channel < kChannelCount; ++channel) {
        LogAtEverySeverity(channel);
        EXPECT_TRUE(Lines(Folder() + "/" + ChannelFileName(channel)).empty()) << channel;
    }
}

TEST_F(LogTest, FifteenFilesInANewFolderEachChannelItsOwnAndAllOnTheConsole) {
    // Catch the console output in a file.
    const QString consolePath = dir_.filePath("console.txt");
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int console = open(consolePath.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(console, 0);
    ASSERT_GE(dup2(console, STDOUT_FILENO), 0);

    ASSERT_FALSE(QDir(Folder()).exists());
    SetupLogging(2, Folder().toStdString());
    for (int channel = 0; channel < kChannelCount; ++channel) {
        VLOG_ERROR(channel) << "record of channel " << channel;
    }
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(console);

    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files).size(), kChannelCount);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        const auto lines = Lines(Folder() + "/" + ChannelFileName(channel));
        ASSERT_EQ(lines.size(), 1u) << channel;
        EXPECT_TRUE(lines[0].ends_with("] record of channel " + std::to_string(channel))) << lines[0];
    }
    const auto consoleLines = Lines(consolePath);
    EXPECT_EQ(consoleLines.size(), size_t(kChannelCount));
    for (const auto& line : consoleLines) {
        EXPECT_TRUE(std::regex_match(line, kLine)) << line;
    }
}

TEST_F(LogTest, ExistingFilesAreAppendedAndASecondSetupChangesNothing) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    QFile old(Folder() + "/accounts.log");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("line of an earlier run\n");
    old.close();

    SetupLogging(3, Folder().toStdString());
    SetupLogging(6, Folder().toStdString());  // ignored: no second appender, no new severity
    EXPECT_EQ(GetSeverity(Accounts), 3);
    VLOG_WARN(Accounts) << "line of this run";
    const auto lines = Lines(Folder() + "/accounts.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "line of an earlier run");
    EXPECT_TRUE(lines[1].ends_with("] line of this run"));
}

TEST_F(LogTest, AResetStopsEveryChannelAndTheNextSetupStartsAfreshElsewhere) {
    SetupLogging(3, Folder().toStdString());
    VLOG_WARN(Accounts) << "before the reset";
    ResetLogging();
    EXPECT_EQ(GetSeverity(Accounts), 0);
    VLOG_FATAL(Accounts) << "between set-ups";

    const QString second = dir_.filePath("second");
    SetupLogging(6, second.toStdString());
    EXPECT_EQ(GetSeverity(Accounts), 6);
    VLOG_VERBOSE(Accounts) << "after the reset";
    const auto first = Lines(Folder() + "/accounts.log");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].ends_with("] before the reset"));
    const auto next = Lines(second + "/accounts.log");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_TRUE(next[0].ends_with("] after the reset"));
}

TEST_F(LogTest, DefaultFolderIsLogsInTheAppDataFolderAndRecordsComeFromAnyThread) {
    SetupLogging(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i) {
                VLOG_INFO(Common) << "from a thread " << i;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto lines = Lines(filesystem::GetAppDataPath() + "/logs/common.log");
    ASSERT_EQ(lines.size(), 200u);
    std::set<std::string> threadIds;
    for (const auto& line : lines) {
        ASSERT_TRUE(std::regex_match(line, kLine)) << line;
        threadIds.insert(line.substr(line.find('['), line.find(']') - line.find('[')));
    }
    EXPECT_EQ(threadIds.size(), 4u);
}

TEST_F(LogTest, AFolderThatCannotBeMadeLeavesOnlyTheConsole) {
    QFile blocker(dir_.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetupLogging(3, dir_.filePath("file/logs").toStdString());
    EXPECT_EQ(GetSeverity(Main), 3);
    VLOG_ERROR(Main) << "to the console only";
    EXPECT_FALSE(QDir(dir_.filePath("file/logs")).exists());
}

// One source line for each kind, as a failing loop in the program has.
void ErrorAt(int channel, const std::string& text) {
    VLOG_ERROR(channel) << text;
}
void WarningAt(int channel, const std::string& text) {
    VLOG_WARN(channel) << text;
}
void InfoAt(int channel, const std::string& text) {
    VLOG_INFO(channel) << text;
}
void FatalAt(int channel, const std::string& text) {
    VLOG_FATAL(channel) << text;
}

// The relay's code logs through spdlog's default logger; once logging is set up its records reach
// the relay channel's file in the line layout, at the configured level, and a reset gives the
// default logger back.
TEST_F(LogTest, TheRelaysOwnRecordsReachItsChannelAtTheConfiguredLevel) {
    const std::shared_ptr<spdlog::logger> before = spdlog::default_logger();
    SetupLogging(3, Folder().toStdString());
    WAKU_LOG_INFO("WakuGateway::RestartWakuNode", "restarting the relay node");
    WAKU_LOG_DEBUG("WakuGateway::OnStarted", "watchdog started");
    WAKU_LOG_WARN("WakuGateway::ProcessMessage", "Dropped an empty or undecodable message from {}", "0x04ab");
    WAKU_LOG_ERROR("WakuNode::OnError", "function execution failed. Returned code: {}, {}", 1, "no store");

    const auto lines = Lines(Folder() + "/peertopeer.log");
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, kLine)) << line;
    }
    EXPECT_NE(lines[0].find(" WARN  ["), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("[WakuGateway::ProcessMessage@"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("] Dropped an empty or undecodable message from 0x04ab")) << lines[0];
    EXPECT_NE(lines[1].find(" ERROR ["), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("[WakuNode::OnError@"), std::string::npos) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("] function execution failed. Returned code: 1, no store")) << lines[1];
    EXPECT_TRUE(Lines(Folder() + "/quorvex.log").empty());

    ResetLogging();
    EXPECT_EQ(spdlog::default_logger(), before);
}

// The relay library writes its records from threads of its own at any moment, also while the
// program's logging is set up or reset (a test binary resets it after each case): each record goes
// whole to the logger in place when it began, never to one half made or already freed. The
// sanitizer builds see such a logger at once; every build checks what reached the file.
TEST_F(LogTest, RelayRecordsFromAnotherThreadMeetSetUpsAndResetsInProgress) {
    // Between the rounds the relay's records go nowhere instead of to the console.
    const std::shared_ptr<spdlog::logger> before = spdlog::default_logger();
    const auto quiet = std::make_shared<spdlog::logger>("quiet");
    spdlog::set_default_logger(quiet);
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread relay([&] {
        while (!stop) {
            WAKU_LOG_ERROR("WakuNode::OnError", "function execution failed. Returned code: {}, {}", 1, "no store");
            ++written;
        }
    });
    for (int round = 0; round < 100; ++round) {
        SetupLogging(3, Folder().toStdString());
        const int at = written;
        while (written < at + 2) {
            std::this_thread::yield();
        }
        ResetLogging();
    }
    stop = true;
    relay.join();
    // Each reset gave back the logger in place before its set-up.
    EXPECT_EQ(spdlog::default_logger(), quiet);
    spdlog::set_default_logger(before);

    // A round's first record and the count of its repeats, each line whole.
    const auto lines = Lines(Folder() + "/peertopeer.log");
    EXPECT_GE(lines.size(), 100u);
    for (const std::string& line : lines) {
        ASSERT_TRUE(std::regex_match(line, kLine)) << line;
        EXPECT_NE(line.find("] function execution failed. Returned code: 1, no store"), std::string::npos) << line;
    }
}

TEST_F(LogTest, AnIdenticalErrorIsWrittenOnceAWindowAndThenWithTheCountOfItsRepeats) {
    LogLimits limits;
    limits.repeat_window = std::chrono::milliseconds(600);
    SetupLogging(4, Folder().toStdString(), limits);
    // Two servers failing in turn, as price sources do while the machine is offline.
    for (int round = 0; round < 5; ++round) {
        ErrorAt(IndexService, "exchange a unreachable");
        WarningAt(IndexService, "exchange b unreachable");
        InfoAt(IndexService, "asking the exchanges");  // not an error: always written
    }
    ErrorAt(IndexService, "exchange a unreachable: timeout");  // another text is another record
    FatalAt(IndexService, "store lost");
    FatalAt(IndexService, "store lost");  // fatal records are never held back
    ErrorAt(Accounts, "exchange a unreachable");  // each channel counts its own
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ErrorAt(IndexService, "exchange a unreachable");
    ErrorAt(IndexService, "exchange a unreachable: timeout");  // past the window, never repeated

    std::vector<std::string> lines = Lines(Folder() + "/indexservice.log");
    ResetLogging();  // writes the count still held for exchange b
    const std::vector<std::string> afterReset = Lines(Folder() + "/indexservice.log");
    ASSERT_EQ(afterReset.size(), lines.size() + 1);
    lines = afterReset;

    std::vector<std::string> messages;
    for (const auto& line : lines) {
        EXPECT_TRUE(std::regex_match(line, kLine)) << line;
        // The seconds depend on the machine's speed.
        messages.push_back(std::regex_replace(line.substr(line.find("] ", line.find("@")) + 2),
                                              std::regex("in the last \\d+ s\\)$"), "in the last N s)"));
    }
    const std::vector<std::string> expected = {
        "exchange a unreachable",
        "exchange b unreachable",
        "asking the exchanges",
        "asking the exchanges",
        "asking the exchanges",
        "asking the exchanges",
        "asking the exchanges",
        "exchange a unreachable: timeout",
        "store lost",
        "store lost",
        "exchange a unreachable (repeated 4 more times in the last N s)",
        "exchange a unreachable: timeout",
        "exchange b unreachable (repeated 4 more times in the last N s)",
    };
    EXPECT_EQ(messages, expected);
    // The count line keeps the source and severity of the record it stands for.
    EXPECT_NE(lines[10].find(" ERROR ["), std::string::npos);
    EXPECT_NE(lines[10].find("ErrorAt@"), std::string::npos);
    EXPECT_NE(lines[12].find(" WARN  ["), std::string::npos);
    EXPECT_EQ(Lines(Folder() + "/accounts.log").size(), 1u);

    // A window of zero writes every record, and a new set-up forgets what the last one held.
    limits.repeat_window = std::chrono::milliseconds(0);
    const QString second = dir_.filePath("second");
    SetupLogging(3, second.toStdString(), limits);
    for (int i = 0; i < 3; ++i) {
        ErrorAt(IndexService, "exchange a unreachable");
    }
    EXPECT_EQ(Lines(second + "/indexservice.log").size(), 3u);
}

// A record's function name may be a string of its caller's that is gone once the call returned,
// as the relay library's logger names are. Every line the repeat filter writes later still names
// it: the count after the window, the count of a record a full table lets go, and the count a
// reset writes.
TEST_F(LogTest, ACountWrittenLaterNamesTheFunctionOfARecordWhoseNameWasATemporary) {
    LogLimits limits;
    limits.repeat_window = std::chrono::milliseconds(300);
    SetupLogging(3, Folder().toStdString(), limits);
    // Too long to be kept inside the string itself: each call's copy is on the heap and freed
    // right after the call.
    const std::string kName = "velkor::relay::PeerExchange::Dial";
    const auto warn = [&](const std::string& text) {
        Write(PeerToPeer, Severity::Warning, std::string(kName).c_str(), 77, text);
    };
    for (int i = 0; i < 3; ++i) {
        warn("peer unreachable");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    warn("peer unreachable");  // past the window: written with the count of the two before
    warn("store full");
    warn("store full");
    // New texts until the table is full and lets the two oldest go, the one with a count owed.
    for (size_t i = 0; i < 256; ++i) {
        WarningAt(PeerToPeer, "distinct " + std::to_string(i));
    }
    warn("relay slow");
    warn("relay slow");
    ResetLogging();  // writes the count owed for the last one

    std::vector<std::string> counted;
    for (const std::string& line : Lines(Folder() + "/peertopeer.log")) {
        if (line.find(" (repeated ") != std::string::npos) {
            counted.push_back(line);
        }
    }
    ASSERT_EQ(counted.size(), 3u);
    const char* texts[] = {"] peer unreachable (repeated 2 more times", "] store full (repeated 1 more time ",
                           "] relay slow (repeated 1 more time "};
    for (size_t i = 0; i < counted.size(); ++i) {
        EXPECT_TRUE(std::regex_match(counted[i], kLine)) << counted[i];
        EXPECT_NE(counted[i].find(" WARN  ["), std::string::npos) << counted[i];
        EXPECT_NE(counted[i].find("[" + kName + "@77] "), std::string::npos) << counted[i];
        EXPECT_NE(counted[i].find(texts[i]), std::string::npos) << counted[i];
    }
}

TEST_F(LogTest, FilesRotateAtTheCapKeepingTheirNamesTheNewestRecordsAndTheOwnerOnlyMode) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    {
        // An earlier run's file already above the cap is moved aside by the first record.
        QFile old(Folder() + "/accounts.log");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x') + "\n");
    }
    LogLimits limits;
    limits.max_file_bytes = 4096;
    limits.kept_files = 2;
    SetupLogging(4, Folder().toStdString(), limits);
    const std::string padding(80, '.');
    for (int i = 0; i < 300; ++i) {
        VLOG_INFO(Main) << "record " << i << " " << padding;
    }
    VLOG_INFO(Accounts) << "first record of this run";

    const QStringList files = QDir(Folder()).entryList({"quorvex*"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, QStringList({"quorvex.1.log", "quorvex.2.log", "quorvex.log"}));
    // Oldest kept file first: the records run on without a gap up to the last one written.
    std::vector<std::string> kept;
    for (const char* name : {"quorvex.2.log", "quorvex.1.log", "quorvex.log"}) {
        const QString path = Folder() + "/" + name;
        EXPECT_LE(QFile(path).size(), 4096) << name;
        EXPECT_EQ(QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                QFile::WriteOther),
                  QFile::Permissions()) << name;
        for (const auto& line : Lines(path)) {
            EXPECT_TRUE(std::regex_match(line, kLine)) << line;
            kept.push_back(line);
        }
    }
    // At least the two older files, each filled up to the cap, besides the current one.
    size_t longest = 0;
    for (const auto& line : kept) {
        longest = std::max(longest, line.size() + 1);
    }
    ASSERT_GE(kept.size(), 2 * (4096 / longest));
    ASSERT_LT(kept.size(), 300u);
    const size_t first = 300 - kept.size();
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_NE(kept[i].find("] record " + std::to_string(first + i) + " "), std::string::npos) << kept[i];
    }
    const auto accounts = Lines(Folder() + "/accounts.log");
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_TRUE(accounts[0].ends_with("] first record of this run"));
    EXPECT_EQ(Lines(Folder() + "/accounts.1.log"), std::vector<std::string>{std::string(5000, 'x')});
}

TEST(LogNoSetup, RecordsBeforeSetupAreDropped) {
    EXPECT_EQ(GetSeverity(Main), 0);
    EXPECT_FALSE(IsEnabled(Main, Severity::Fatal));
    EXPECT_FALSE(IsEnabled(-1, Severity::Fatal));
    EXPECT_FALSE(IsEnabled(kChannelCount, Severity::Fatal));
    VLOG_FATAL(Main) << "dropped";  // must not crash
}

}  // namespace
}  // namespace velkor::log
