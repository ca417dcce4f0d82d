// Two copies of the program, each in a home of its own, on a relay network of two of go-waku's own
// node programs. Each copy's configuration is the shipped one, changed only where a user points a wallet
// at a relay network (its bootstrap nodes), and each copy builds its relay node itself.

#include "common/PreloadedLayer.h"
#include "common/TempHome.h"
#include "core/p2p/waku/RelayNetwork.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <signal.h>
#include <thread>

namespace velkor::test {
namespace {

using namespace std::chrono_literals;

const QString kPhraseA = QStringList(23, "abandon").join(' ') + " art";
const QString kPhraseB = QStringList(23, "zoo").join(' ') + " vote";

// A running copy of the program (the application object driven like a user), whose output lines
// the test reads as they come.
class ProgramCopy {
public:
    // `extra` adds to (or overrides) the home's environment.
    ProgramCopy(const QString& home, const QStringList& args, const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = HomeEnvironment(home);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DEV_QUORVEX_LAST_WALLET_UUID");
        env.insert(extra);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(VELKOR_DRIVER, args);
    }
    ~ProgramCopy() { Kill(); }

    // The last line starting with `word` that the copy printed once `done` holds for it; empty when
    // `limit` passed first or the copy ended.
    QString WaitFor(const QString& word, std::chrono::milliseconds limit,
                    const std::function<bool(const QString&)>& done = [](const QString&) { return true; }) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const QString line = Last(word);
            if (!line.isNull() && done(line)) {
                return line;
            }
            if (std::chrono::steady_clock::now() > deadline || process_.state() == QProcess::NotRunning) {
                return QString();
            }
            process_.waitForReadyRead(100);
            Read();
        }
    }
    // The order ids of the copy's order book as it last reported them.
    std::set<QString> Book() {
        Read();
        return Ids(Last("BOOK"));
    }
    // What a failure message shows of the copy: its last output lines and the ends of the log files
    // of its relay and order service under `home`.
    std::string Report(const QString& home) {
        Read();
        QString text = "\n--- output of the copy:\n" + lines_.mid(std::max<qsizetype>(0, lines_.size() - 40)).join('\n');
        text += "\n--- its errors:\n" + QString::fromUtf8(process_.readAllStandardError()).right(4000);
        QDirIterator logs(home, {"peertopeer.log", "orderservice.log"}, QDir::Files, QDirIterator::Subdirectories);
        while (logs.hasNext()) {
            QFile file(logs.next());
            if (file.open(QIODevice::ReadOnly)) {
                const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
                text += "\n--- " + file.fileName() + ":\n" + lines.mid(std::max<qsizetype>(0, lines.size() - 30)).join('\n');
            }
        }
        return text.toStdString();
    }
    static std::set<QString> Ids(const QString& bookLine) {
        std::set<QString> ids;
        for (const QString& id : bookLine.section(' ', 1).split(',', Qt::SkipEmptyParts)) {
            if (id != "-") {
                ids.insert(id);
            }
        }
        return ids;
    }
    // Waits for the copy to end on its own; kills it after `limit`.
    void Finish(std::chrono::milliseconds limit) {
        if (!process_.waitForFinished(int(limit.count()))) {
            Kill();
        }
    }
    // SIGTERM, as a service manager or the session's end asks a program to end; then the exit
    // code of an orderly end, or nothing when the copy was still running after `limit` or ended
    // otherwise.
    std::optional<int> Terminate(std::chrono::milliseconds limit) {
        ::kill(pid_t(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(int(limit.count())) || process_.exitStatus() != QProcess::NormalExit) {
            return std::nullopt;
        }
        return process_.exitCode();
    }
    // kill -9: no orderly shutdown, nothing withdrawn from the relay network.
    void Kill() {
        if (process_.state() != QProcess::NotRunning) {
            ::kill(pid_t(process_.processId()), SIGKILL);
            process_.waitForFinished(5000);
        }
    }

private:
    void Read() {
        buffer_ += QString::fromUtf8(process_.readAllStandardOutput());
        const qsizetype end = buffer_.lastIndexOf('\n');
        if (end < 0) {
            return;
        }
        lines_ += buffer_.left(end).split('\n', Qt::SkipEmptyParts);
        buffer_ = buffer_.mid(end + 1);
    }
    QString Last(const QString& word) const {
        for (auto it = lines_.crbegin(); it != lines_.crend(); ++it) {
            if (it->startsWith(word + ' ') || *it == word) {
                return *it;
            }
        }
        return QString();
    }

    QProcess process_;
    QString buffer_;
    QStringList lines_;
};

// A user's home holding one wallet, restored from `phrase` by the program and then pointed at the
// relay network of the bootstrap records `enrs`, as docs/configuration.md tells a user to.
struct UserHome {
    UserHome(const QString& name, const QString& password, const QString& phrase, const QStringList& enrs)
        : root(TemporaryHome() + "/" + name), password(password) {
        MakeHomeFolders(root);
        ProgramCopy restore(root, {"restore", password, phrase});
        const QString opened = restore.WaitFor("OPENED", 120s);
        if (opened.isEmpty()) {
            return;
        }
        restore.Finish(60s);
        const QString config =
            root + "/data/Orvelle/Quorvex/" + opened.section(' ', 1, 1) + "/config.json";
        QFile file(config);
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        static const QRegularExpression bootstrap(QStringLiteral("(\"bootstrap-nodes\"\\s*:\\s*)\\[[^\\]]*\\]"));
        const qsizetype lists = text.count(bootstrap);
        text.replace(bootstrap, QStringLiteral("\\1[\"%1\"]").arg(enrs.join("\", \"")));
        if (lists == 0 || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return;
        }
        ready = file.write(text.toUtf8()) > 0;
    }

    QString root;
    QString password;
    bool ready = false;
};

}  // namespace

TEST(ProgramRelay, AnOrderOfOneCopyReachesTheOthersBookAfterAKillItsReinstatementReplacesItAndAnOrderlyEndWithdrawsIt) {
    // Two bootstrap nodes that know each other, as a network's bootstrap nodes do: each copy
    // reaches the two peers it needs from its bootstrap list alone.
    QDir(TemporaryHome()).mkpath("bootstrap-1");
    QDir(TemporaryHome()).mkpath("bootstrap-2");
    WakuNodeProgram first("127.0.0.1", 60100, 9100, (TemporaryHome() + "/bootstrap-1").toStdString());
    const std::string enr1 = first.Start();
    ASSERT_FALSE(enr1.empty()) << "the first node program did not start" << first.Report();
    WakuNodeProgram second("127.0.0.1", 60101, 9101, (TemporaryHome() + "/bootstrap-2").toStdString(), enr1);
    const std::string enr2 = second.Start();
    ASSERT_FALSE(enr2.empty()) << "the second node program did not start" << second.Report();
    const QStringList enrs{QString::fromStdString(enr1), QString::fromStdString(enr2)};
    UserHome homeA("user-a", "password-a", kPhraseA, enrs);
    UserHome homeB("user-b", "password-b", kPhraseB, enrs);
    ASSERT_TRUE(homeA.ready);
    ASSERT_TRUE(homeB.ready);

    auto a = std::make_unique<ProgramCopy>(
        homeA.root, QStringList{"open", homeA.password, "--book", "--sell", "2", "0.005", "--hold", "900000"});
    ProgramCopy b(homeB.root, {"open", homeB.password, "--book", "--hold", "900000"});
    ASSERT_FALSE(a->WaitFor("OPENED", 120s).isEmpty());
    ASSERT_FALSE(b.WaitFor("OPENED", 120s).isEmpty());

    // A places its sell once its relay node is connected; it reaches B's book and A's own.
    const QString placed = a->WaitFor("PLACED", 180s);
    ASSERT_FALSE(placed.isEmpty()) << "the first copy's relay never connected" << a->Report(homeA.root);
    const QString original = placed.section(' ', 1, 1);
    const auto holds = [](const QString& id) {
        return [id](const QString& line) { return ProgramCopy::Ids(line).count(id) == 1; };
    };
    EXPECT_FALSE(a->WaitFor("BOOK", 60s, holds(original)).isEmpty());
    ASSERT_FALSE(b.WaitFor("BOOK", 60s, holds(original)).isEmpty())
        << "the order never reached the other copy" << b.Report(homeB.root);

    // A is killed with its order still announced and comes back: the saved order is offered and
    // reinstated under a new id. Both books end with the new order alone, well before B would
    // have let the killed copy's announcement expire.
    a->Kill();
    a = std::make_unique<ProgramCopy>(homeA.root,
                                      QStringList{"open", homeA.password, "--book", "--reinstate", "--until-term"});
    ASSERT_FALSE(a->WaitFor("OPENED", 120s).isEmpty());
    ASSERT_FALSE(a->WaitFor("REINSTATED", 180s).isEmpty()) << "the saved order was not offered" << a->Report(homeA.root);
    const auto replaced = [&](const QString& line) {
        const std::set<QString> ids = ProgramCopy::Ids(line);
        return ids.size() == 1 && ids.count(original) == 0;
    };
    const QString ownBook = a->WaitFor("BOOK", 60s, replaced);
    ASSERT_FALSE(ownBook.isEmpty()) << "the reinstating copy's book: " << a->WaitFor("BOOK", 0s).toStdString()
                                    << a->Report(homeA.root);
    const QString reinstated = *ProgramCopy::Ids(ownBook).begin();
    EXPECT_FALSE(b.WaitFor("BOOK", 60s, [&](const QString& line) {
                      return ProgramCopy::Ids(line) == std::set<QString>{reinstated};
                  }).isEmpty())
        << "the other copy's book: " << b.WaitFor("BOOK", 0s).toStdString() << b.Report(homeB.root)
        << "\n=== the reinstating copy:" << a->Report(homeA.root);
    // The replacement holds: the killed copy's order does not come back.
    std::this_thread::sleep_for(10s);
    EXPECT_EQ(a->Book(), std::set<QString>{reinstated});
    EXPECT_EQ(b.Book(), std::set<QString>{reinstated});

    // Asked to end, as at a session's end, A closes in order although its order stands: the order
    // is withdrawn from the other copy's book at once instead of standing there until it expires.
    ASSERT_FALSE(a->WaitFor("RUNNING", 0s).isEmpty());
    EXPECT_EQ(a->Terminate(45s), std::optional<int>(0)) << a->Report(homeA.root);
    EXPECT_FALSE(b.WaitFor("BOOK", 30s, [](const QString& line) { return ProgramCopy::Ids(line).empty(); }).isEmpty())
        << "the other copy's book: " << b.WaitFor("BOOK", 0s).toStdString() << b.Report(homeB.root);
}

// A copy asked to end by SIGTERM while its relay node runs ends in order, also when the relay
// library's unsubscribe never returns: closing leaves such a call behind after the stop limit.
// A preloaded layer reports the library calls and, in the second case, holds the unsubscribe.
TEST(ProgramRelay, ACopyAskedToEndEndsInOrderWithItsRelayRunningAlsoWhenTheLibraryHangs) {
    QDir(TemporaryHome()).mkpath("bootstrap");
    WakuNodeProgram bootstrap("127.0.0.1", 60110, 9110, (TemporaryHome() + "/bootstrap").toStdString());
    const std::string enr = bootstrap.Start();
    ASSERT_FALSE(enr.empty()) << "the node program did not start" << bootstrap.Report();
    UserHome home("user", "password", kPhraseA, {QString::fromStdString(enr)});
    ASSERT_TRUE(home.ready);

    struct Case {
        const char* name;
        bool hang;
    };
    const Case cases[] = {{"the library answers", false}, {"the library's unsubscribe never returns", true}};
    // The stop limit of the relay node, with room for the rest of the wallet's close on a loaded
    // machine; a hung close never ends by itself.
    const auto limit = 45s;
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString calls = TemporaryHome() + QString("/relay-calls-%1").arg(index++);
        QProcessEnvironment extra;
        extra.insert("LD_PRELOAD", PreloadAfterSanitizerRuntime(VELKOR_RELAY_HANG_SHIM));
        extra.insert("VELKOR_RELAY_CALLS_FILE", calls);
        if (c.hang) {
            extra.insert("VELKOR_RELAY_HANG_UNSUBSCRIBE", "1");
        }
        const auto called = [&calls] {
            QFile file(calls);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                                  : QStringList();
        };
        ProgramCopy copy(home.root, {"open", home.password, "--until-term"}, extra);
        ASSERT_FALSE(copy.WaitFor("OPENED", 120s).isEmpty()) << copy.Report(home.root);
        ASSERT_FALSE(copy.WaitFor("RUNNING", 30s).isEmpty()) << copy.Report(home.root);
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!called().contains("subscribe") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_TRUE(called().contains("subscribe")) << "the relay node never started" << copy.Report(home.root);

        const auto asked = std::chrono::steady_clock::now();
        const std::optional<int> code = copy.Terminate(limit);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        std::cout << c.name << ": the copy ended " << took.count() << " ms after SIGTERM\n";
        EXPECT_EQ(code, std::optional<int>(0)) << "the copy did not end in order within " << limit.count() << " s"
                                               << copy.Report(home.root);
        EXPECT_TRUE(called().contains("unsubscribe")) << "the relay node was not stopped";
        if (c.hang) {
            EXPECT_GE(took, std::chrono::duration_cast<std::chrono::milliseconds>(5s))
                << "the close cannot have waited for the hung call";
        }
    }
}

}  // namespace velkor::test
