// The wallet files under crashes, failing disks, second copies and second users: every scenario
// runs the real application object in child processes (quorvex_wallet_driver) on a home of its
// own, kills or fails it at each file operation in turn, and starts it again.
#include "common/FastWalletKey.h"
#include "common/TempHome.h"
#include "common/TestLength.h"
#include "core/appdata/AppData.h"
#include "core/coins/Coin.h"
#include "core/database/sql/Database.h"
#include "core/database/sql/StoreFixture.h"
#include "core/database/sql/StoreOwner.h"
#include "core/database/sql/RecordsFixture.h"
#include "core/database/sql/ICreator.h"
#include "core/database/sql/VelkorDatabaseCreators.h"
#include "core/orders/OrderJson.h"
#include "core/identity/DatabaseSettings.h"
#include "core/identity/WalletId.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace velkor::test {
namespace {

using core::WalletId;
using core::appdata::AppData;

const QString kPhraseA = QStringList(23, "abandon").join(' ') + " art";
const QString kPhraseB = QStringList(23, "zoo").join(' ') + " vote";
const QString kPhraseL =
    "legal winner thank year wave sausage worth useful legal winner thank year wave sausage worth useful "
    "legal winner thank year wave sausage worth title";

std::vector<std::string> Words(const QString& phrase) {
    std::vector<std::string> words;
    for (const QString& word : phrase.split(' ')) {
        words.push_back(word.toStdString());
    }
    return words;
}

WalletId IdOf(const QString& phrase) {
    return core::MakeWalletUuid(Words(phrase));
}

// A wallet file holding `phrase` under `id`, without a client UUID, as older versions left it.
void StoreWallet(const WalletId& id, const std::string& password, const QString& phrase) {
    ASSERT_TRUE(AppData::Create(id, password, false));
    ASSERT_TRUE(AppData::Load(id, password).first);
    ASSERT_TRUE(AppData::SetMnemonic(id, Words(phrase)));
}

// A user's home with the folders the program uses.
struct Home {
    QString root;

    explicit Home(const QString& path) : root(path) { MakeHomeFolders(root); }
    QString AppData() const { return root + "/data/Orvelle/Quorvex"; }
    QString WalletFolder(const WalletId& id) const { return AppData() + "/" + QString::fromStdString(id.text); }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = HomeEnvironment(root);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DEV_QUORVEX_LAST_WALLET_UUID");
        return env;
    }

    // Makes this process's file operations (AppData, the store) work in this home.
    void UseHere() const {
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    }
};

struct DriverRun {
    int code = -1;
    QString line;  // the driver's outcome line
};

// The driver's outcome line among the log lines it also prints; empty until there is one.
QString OutcomeLine(const QString& output) {
    static const QRegularExpression outcome(
        QStringLiteral("^(OPENED|REFUSED|DBFAIL|NOWALLET|LOCKED|TIMEOUT)\\b.*$"),
        QRegularExpression::MultilineOption);
    QString line;
    for (auto match = outcome.globalMatch(output); match.hasNext();) {
        line = match.next().captured(0);
    }
    return line;
}

DriverRun Drive(const Home& home, const QStringList& args, const QProcessEnvironment& extra = {},
          const QString& wrapper = {}) {
    QProcess process;
    QProcessEnvironment env = home.Environment();
    for (const QString& key : extra.keys()) {
        env.insert(key, extra.value(key));
    }
    // Runs judge each other's lock files by process id, so they share the test's process ids.
    env.insert("VELKOR_OFFLINE_SHARED_PIDS", "1");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Each run has a loopback-only network of its own, so that runs side by side never meet on
    // the relay node's port.
    const QString prefix = wrapper.isEmpty() ? QStringLiteral("'" VELKOR_LOOPBACK_ONLY "'") : wrapper;
    process.start("sh", QStringList{"-c", "exec " + prefix + " \"$0\" \"$@\"", VELKOR_DRIVER} + args);
    DriverRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.line = OutcomeLine(QString::fromUtf8(process.readAllStandardOutput()));
    return run;
}

void CopyTree(const QString& from, const QString& to) {
    QProcess::execute("rm", {"-rf", to});
    ASSERT_EQ(QProcess::execute("cp", {"-a", from, to}), 0);
}

// The points of one step tried in a run of the suite unless long runs are asked for.
constexpr int kShortCrashPoints = 12;

// Every point of one step, killed there or failed there, then the next start checked.
struct CrashPoints {
    int points = 0;
    int tried = 0;
    std::map<std::string, int> outcomes;

    void Count(const std::string& outcome) { ++outcomes[outcome]; }
    void Print(const char* name) const {
        std::cout << "[crash points] " << name << ": " << points << " points, " << tried << " runs;";
        for (const auto& [outcome, count] : outcomes) {
            std::cout << " " << outcome << "=" << count;
        }
        std::cout << std::endl;
    }
};

QProcessEnvironment ShimEnvironment(const Home& home, long at, bool fail, const QString& countFile) {
    QProcessEnvironment env;
    env.insert("LD_PRELOAD", VELKOR_CRASH_SHIM);
    env.insert("VELKOR_CRASH_ROOT", home.AppData());
    env.insert("VELKOR_CRASH_AT", QString::number(at));
    env.insert("VELKOR_CRASH_MODE", fail ? "fail" : "kill");
    env.insert("VELKOR_CRASH_COUNT_FILE", countFile);
    // In a sanitizer build the preloaded layer comes before the sanitizer's runtime, which is
    // harmless for a layer that only forwards calls.
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "verify_asan_link_order=0");
    return env;
}

// Runs `step` on copies of `fixture`, once to count its points, then killed at every point and
// failed at every point; `check` inspects each next start and answers the outcome's name (an
// empty name fails the test). The points are independent, so several run at once, each in a home
// and a loopback-only network of its own (the relay node of each copy takes the same port).
CrashPoints TryEveryPoint(const Home& fixture, const QStringList& step,
                          const std::function<std::string(const Home&)>& check) {
    CrashPoints result;
    const QString countFile = TemporaryHome() + "/points";
    const Home counted(TemporaryHome() + "/counted");
    CopyTree(fixture.root, counted.root);
    const DriverRun clean = Drive(counted, step, ShimEnvironment(counted, 0, false, countFile));
    EXPECT_EQ(clean.code, 0) << clean.line.toStdString();
    QFile count(countFile);
    EXPECT_TRUE(count.open(QIODevice::ReadOnly));
    result.points = count.readAll().trimmed().toInt();
    EXPECT_GT(result.points, 0);
    // Every point takes two runs of the program and at least one check: by default an even spread
    // of them, the first and the last among them; VELKOR_LONG_TESTS=1 tries every point,
    // VELKOR_CRASH_POINTS sets how many and VELKOR_CRASH_STRIDE tries every so many.
    const int stride = qEnvironmentVariableIntValue("VELKOR_CRASH_STRIDE");
    std::vector<int> chosen;
    if (stride > 0) {
        for (int at = 1; at <= result.points; at += stride) {
            chosen.push_back(at);
        }
    } else {
        chosen = SpreadPoints(result.points, TestCount("VELKOR_CRASH_POINTS", kShortCrashPoints, result.points));
    }
    std::vector<std::pair<bool, int>> runs;
    for (const bool fail : {false, true}) {
        for (const int at : chosen) {
            runs.emplace_back(fail, at);
        }
    }
    std::atomic<size_t> next{0};
    std::mutex mutex;
    const auto worker = [&](int index) {
        const Home home(TemporaryHome() + QString("/point-%1").arg(index));
        const QString workerCount = countFile + QString("-%1").arg(index);
        for (size_t run = next++; run < runs.size(); run = next++) {
            const auto [fail, at] = runs[run];
            CopyTree(fixture.root, home.root);
            Drive(home, step, ShimEnvironment(home, at, fail, workerCount));
            const std::string outcome = check(home);
            EXPECT_FALSE(outcome.empty()) << (fail ? "failed" : "killed") << " at point " << at;
            const std::lock_guard lock(mutex);
            ++result.tried;
            result.Count(outcome);
        }
    };
    const int workers = std::clamp(QThread::idealThreadCount(), 1, 4);
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back(worker, i);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    return result;
}

class WalletFiles : public ::testing::Test {
protected:
    void SetUp() override {
        UseFastWalletKey();
        QCoreApplication::setOrganizationName("Orvelle");
        QCoreApplication::setApplicationName("Quorvex");
    }

    // A home whose last wallet is A, opened once, holding `rows` swaps and orders.
    Home HomeWithWalletA(const QString& name, int rows = 2) {
        Home home(TemporaryHome() + "/" + name);
        const DriverRun made = Drive(home, {"restore", "password-a", kPhraseA, "--write-rows", QString::number(rows)});
        EXPECT_EQ(made.code, 0) << made.line.toStdString();
        return home;
    }
};

// The outcome of a start after a crash while a second wallet was being made over wallet A: A
// still opens with all its rows, or the new wallet is complete and opens, and A stays named in
// the index either way.
std::string CheckAOrNew(const Home& home, const QString& newPassword, const WalletId* newId) {
    const DriverRun a = Drive(home, {"open", "password-a", "--read-rows"});
    const QString aOpened = "OPENED " + QString::fromStdString(IdOf(kPhraseA).text) + " swaps=2 orders=2";
    if (a.line == aOpened) {
        return "previous-wallet-opens";
    }
    const DriverRun other = Drive(home, {"open", newPassword, "--read-rows"});
    if (!other.line.startsWith("OPENED ") || (newId && !other.line.contains(QString::fromStdString(newId->text)))) {
        std::cerr << "after a crash: A: " << a.line.toStdString() << " / new: " << other.line.toStdString() << "\n";
        return {};
    }
    // The index still knows A as the previous wallet.
    QFile index(home.AppData() + "/wallets.data");
    if (!index.open(QIODevice::ReadOnly) || !index.readAll().contains(QByteArray::fromStdString(IdOf(kPhraseA).text))) {
        return {};
    }
    return "new-wallet-opens";
}

TEST_F(WalletFiles, CreatingAWalletSurvivesACrashOrFailureAtEveryFileOperation) {
    const Home fixture = HomeWithWalletA("create-fixture");
    const CrashPoints points = TryEveryPoint(fixture, {"create", "password-b"}, [](const Home& home) {
        return CheckAOrNew(home, "password-b", nullptr);
    });
    points.Print("create");
}

TEST_F(WalletFiles, RestoringAWalletSurvivesACrashOrFailureAtEveryFileOperation) {
    const Home fixture = HomeWithWalletA("restore-fixture");
    const WalletId b = IdOf(kPhraseB);
    const CrashPoints points = TryEveryPoint(fixture, {"restore", "password-b", kPhraseB}, [&](const Home& home) {
        return CheckAOrNew(home, "password-b", &b);
    });
    points.Print("restore");
}

TEST_F(WalletFiles, OpeningAndWritingRowsSurvivesACrashOrFailureAtEveryFileOperation) {
    const Home fixture = HomeWithWalletA("open-fixture");
    const CrashPoints points =
        TryEveryPoint(fixture, {"open", "password-a", "--write-rows", "3"}, [](const Home& home) -> std::string {
            const DriverRun again = Drive(home, {"open", "password-a", "--read-rows"});
            const QString prefix = "OPENED " + QString::fromStdString(IdOf(kPhraseA).text);
            // Rows stored before stay; the step rewrites them and adds a third swap, then a third
            // order, each there whole or not at all.
            for (const char* rows : {" swaps=2 orders=2", " swaps=3 orders=2", " swaps=3 orders=3"}) {
                if (again.line == prefix + rows) {
                    return again.line.endsWith("swaps=2 orders=2") ? "opens-with-earlier-rows"
                                                                   : "opens-with-some-new-rows";
                }
            }
            std::cerr << "after a crash: " << again.line.toStdString() << "\n";
            return {};
        });
    points.Print("open");
}

// Wallet A as the 5-to-6 update finds it: a wallet file without a client UUID and a version-5
// database holding plain swap and order rows.
void MakeVersion5Wallet(const Home& home, const QString& folder) {
    home.UseHere();
    const WalletId id = IdOf(kPhraseA);
    core::database::DatabaseSettings settings;
    settings.name = "quorvex-mainnet.db";
    settings.SetDirectory(folder);
    OnStoreThread(settings, [&](core::database::sql::Database& database) {
        ASSERT_TRUE(database.IsOpen());
        ASSERT_TRUE(database.Transaction());
        core::database::sql::VelkorDatabaseCreators creators;
        ASSERT_TRUE((*creators.GetCreator(5))->CreateTables(database));
        QSqlQuery query = database.CreateQuery();
        for (int i = 0; i < 2; ++i) {
            const std::string swap = CompactJson(MakeSwap("v5-swap-" + std::to_string(i), "{me}", "{peer}", "s"));
            nlohmann::json order;
            core::orders::OrderToJson(order, MakeOrder("v5-order-" + std::to_string(i), "{me}"));
            ASSERT_TRUE(query.prepare("INSERT INTO coin_swaps VALUES (:id, 0, 0, :data);"));
            query.bindValue(":id", QString("v5-swap-%1").arg(i));
            query.bindValue(":data", QString::fromStdString(swap));
            ASSERT_TRUE(query.exec());
            ASSERT_TRUE(query.prepare("INSERT INTO orders VALUES (:id, :data);"));
            query.bindValue(":id", QString("v5-order-%1").arg(i));
            query.bindValue(":data", QString::fromStdString(order.dump()));
            ASSERT_TRUE(query.exec());
        }
        query.clear();
        ASSERT_TRUE(database.Commit());
    });
    core::database::sql::StoreOwner::CloseAll();
    (void)id;
}

// A home whose last wallet is A, as the 5-to-6 update finds it.
void MakeVersion5Home(const Home& home) {
    home.UseHere();
    const WalletId id = IdOf(kPhraseA);
    StoreWallet(id, "password-a", kPhraseA);
    ASSERT_TRUE(AppData::SetLastWallet(id.uuid));
    MakeVersion5Wallet(home, home.WalletFolder(id));
}

// The next start opens the wallet with the fixture's two swaps and two orders readable.
std::string OpensWithEveryRow(const Home& home, const QString& password, const WalletId& id) {
    const DriverRun again = Drive(home, {"open", password, "--read-rows"});
    if (again.line == "OPENED " + QString::fromStdString(id.text) + " swaps=2 orders=2") {
        return "opens-with-every-row";
    }
    std::cerr << "after a crash: " << again.line.toStdString() << "\n";
    return {};
}

TEST_F(WalletFiles, TheVersion5UpdateSurvivesACrashOrFailureAtEveryFileOperation) {
    const Home fixture(TemporaryHome() + "/update-fixture");
    const WalletId id = IdOf(kPhraseA);
    MakeVersion5Home(fixture);

    const CrashPoints points = TryEveryPoint(fixture, {"open", "password-a"}, [&](const Home& home) {
        return OpensWithEveryRow(home, "password-a", id);
    });
    points.Print("update 5->6");
}

TEST_F(WalletFiles, TheLegacyMigrationSurvivesACrashOrFailureAtEveryFileOperation) {
    const Home fixture(TemporaryHome() + "/legacy-fixture");
    fixture.UseHere();
    const WalletId legacy(core::appdata::GetLegacyWalletUuid());
    StoreWallet(legacy, "password-l", kPhraseL);
    // The oldest layout: the wallet's files directly in the application-data folder.
    MakeVersion5Wallet(fixture, fixture.WalletFolder(legacy));
    for (const QString& name : QDir(fixture.WalletFolder(legacy)).entryList(QDir::Files)) {
        ASSERT_TRUE(QDir().rename(fixture.WalletFolder(legacy) + "/" + name, fixture.AppData() + "/" + name));
    }
    ASSERT_TRUE(QDir().rmdir(fixture.WalletFolder(legacy)));
    const WalletId id = IdOf(kPhraseL);

    const CrashPoints points = TryEveryPoint(fixture, {"open", "password-l"}, [&](const Home& home) {
        return OpensWithEveryRow(home, "password-l", id);
    });
    points.Print("legacy migration");
}


// A copy of the driver left running (holding its wallet) while others start.
class RunningCopy {
public:
    RunningCopy(const Home& home, const QStringList& args, const QProcessEnvironment& extra = {},
                std::function<void()> childSetup = {}, const QString& program = VELKOR_DRIVER) {
        QProcessEnvironment env = home.Environment();
        for (const QString& key : extra.keys()) {
            env.insert(key, extra.value(key));
        }
        process_.setProcessEnvironment(env);
        if (childSetup) {
            process_.setChildProcessModifier(childSetup);
        }
        process_.start(program, args);
    }
    ~RunningCopy() { Kill(); }
    // The outcome line once the copy has reached it.
    QString WaitForOutcome() {
        for (int i = 0; i < 2400 && OutcomeLine(out_).isEmpty(); ++i) {
            process_.waitForReadyRead(50);
            out_ += QString::fromUtf8(process_.readAllStandardOutput());
            if (process_.state() == QProcess::NotRunning) {
                out_ += QString::fromUtf8(process_.readAllStandardOutput());
                break;
            }
        }
        return OutcomeLine(out_);
    }
    // kill -9: no orderly shutdown, the lock files stay behind.
    void Kill() {
        if (process_.state() != QProcess::NotRunning) {
            ::kill(pid_t(process_.processId()), SIGKILL);
            process_.waitForFinished(5000);
        }
    }

private:
    QProcess process_;
    QString out_;
};

TEST_F(WalletFiles, TwoCopiesStartedTwoWaysOnOneWalletOpenItOnceAndAKilledCopyBlocksNothing) {
    const Home home = HomeWithWalletA("two-copies");
    const QString opened = "OPENED " + QString::fromStdString(IdOf(kPhraseA).text);
    RunningCopy first(home, {"open", "password-a", "--write-rows", "3", "--hold", "60000"});
    ASSERT_EQ(first.WaitForOutcome(), opened);

    // Started with the wallet variable, the second copy gets past the single-instance lock (its
    // name differs) but not the wallet's own lock.
    QProcessEnvironment variable;
    variable.insert("DEV_QUORVEX_LAST_WALLET_UUID", QString::fromStdString(IdOf(kPhraseA).text));
    const DriverRun second = Drive(home, {"open", "password-a"}, variable);
    EXPECT_EQ(second.line, "REFUSED This wallet is open in another copy of the program!");
    // Started the same way as the first, it stops at the single-instance lock.
    EXPECT_EQ(Drive(home, {"open", "password-a"}).line, "LOCKED");

    // Killed, the first copy leaves both lock files behind; neither blocks the next start, and
    // every row it wrote reads back.
    first.Kill();
    EXPECT_TRUE(QFile::exists(home.WalletFolder(IdOf(kPhraseA)) + "/quorvex.lock"));
    EXPECT_EQ(Drive(home, {"open", "password-a", "--read-rows"}).line, opened + " swaps=3 orders=3");
    EXPECT_EQ(Drive(home, {"open", "password-a", "--read-rows"}, variable).line, opened + " swaps=3 orders=3");

    // The other way round: the copy started with the variable holds the wallet, and a plain start
    // gets past the single-instance lock but not the wallet's.
    RunningCopy byVariable(home, {"open", "password-a", "--hold", "60000"}, variable);
    ASSERT_EQ(byVariable.WaitForOutcome(), opened);
    EXPECT_EQ(Drive(home, {"open", "password-a"}).line,
              "REFUSED This wallet is open in another copy of the program!");
    byVariable.Kill();
    EXPECT_EQ(Drive(home, {"open", "password-a", "--read-rows"}).line, opened + " swaps=3 orders=3");
}

// Copies the driver and the libraries it loads from the build folder into `folder`, where every
// user can read and run them: the build folder of a clone in a private home (a 0700 home, as
// root's) is out of another user's reach. Answers the copied driver; empty on failure.
QString CopyDriverForAnyUser(const QString& folder) {
    QStringList files{QStringLiteral(VELKOR_DRIVER)};
    QProcess ldd;
    ldd.start("ldd", {QStringLiteral(VELKOR_DRIVER)});
    if (!ldd.waitForFinished(30000) || ldd.exitCode() != 0) {
        return {};
    }
    // "libname.so => /path/libname.so (0x...)" for each library found.
    static const QRegularExpression found(QStringLiteral("=> (\\S+) \\(0x"));
    const QString build = QDir(QStringLiteral(VELKOR_BINARY_DIR)).canonicalPath() + "/";
    for (auto match = found.globalMatch(QString::fromLocal8Bit(ldd.readAllStandardOutput())); match.hasNext();) {
        const QString library = QFileInfo(match.next().captured(1)).canonicalFilePath();
        if (library.startsWith(build)) {
            files << library;
        }
    }
    const QFileDevice::Permissions anyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther;
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, anyone)) {
        return {};
    }
    for (const QString& file : files) {
        const QString copy = folder + "/" + QFileInfo(file).fileName();
        if (!QFile::copy(file, copy) || !QFile::setPermissions(copy, anyone)) {
            return {};
        }
    }
    return folder + "/" + QFileInfo(QStringLiteral(VELKOR_DRIVER)).fileName();
}

TEST_F(WalletFiles, TwoUsersRunACopyAtOnceAndAKilledCopysLocksBlockNothing) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "starting a copy as a second user needs root; run the suite as root to check it";
    }
    const passwd* other = getpwnam("nobody");
    if (other == nullptr) {
        GTEST_SKIP() << "there is no unprivileged account 'nobody' to run the second copy as";
    }
    const uid_t uid = other->pw_uid;
    const gid_t gid = other->pw_gid;
    // The second user's home, outside this test's private (root-only) folder.
    QByteArray pattern = "/tmp/quorvex-second-user-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const Home second{QString::fromUtf8(pattern)};
    ASSERT_EQ(QProcess::execute("chown", {"-R", QString("%1:%2").arg(uid).arg(gid), second.root}), 0);
    const auto asOtherUser = [uid, gid] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
            _exit(70);
        }
    };

    // Both users share the machine's temporary folder, as two users of one machine do, and have
    // no run-time folder set; the default one in the shared folder of each was made first by the
    // other user, so neither can use it. A lock kept in the shared folder itself would let one
    // user's copy, live or killed, keep the other out.
    QByteArray sharedPattern = "/tmp/quorvex-shared-tmp-XXXXXX";
    ASSERT_NE(mkdtemp(sharedPattern.data()), nullptr);
    const QString sharedTmp = QString::fromUtf8(sharedPattern);
    ASSERT_EQ(::chmod(sharedPattern.constData(), 01777), 0);
    // (getpwuid reuses the record `other` points to: its name is copied first.)
    const QByteArray othersRuntime = sharedPattern + "/runtime-" + other->pw_name;
    const QByteArray rootsRuntime = sharedPattern + "/runtime-" + getpwuid(0)->pw_name;
    ASSERT_EQ(::mkdir(rootsRuntime.constData(), 0700), 0);
    ASSERT_EQ(::chown(rootsRuntime.constData(), uid, gid), 0);
    ASSERT_EQ(::mkdir(othersRuntime.constData(), 0700), 0);
    QProcessEnvironment machine;
    machine.insert("TMPDIR", sharedTmp);
    machine.insert("XDG_RUNTIME_DIR", QString());
    // The second user runs a copy of the driver that user can reach wherever the clone lives.
    const QString program = CopyDriverForAnyUser(sharedTmp + "/driver");
    ASSERT_FALSE(program.isEmpty());
    QProcessEnvironment otherMachine = machine;
    otherMachine.insert("LD_LIBRARY_PATH", QFileInfo(program).absolutePath());

    const Home first(TemporaryHome() + "/first-user");
    const QString openedA = "OPENED " + QString::fromStdString(IdOf(kPhraseA).text);
    const QString openedB = "OPENED " + QString::fromStdString(IdOf(kPhraseB).text);
    auto root = std::make_unique<RunningCopy>(first, QStringList{"restore", "password-a", kPhraseA, "--hold",
                                                                 "60000"}, machine);
    RunningCopy user(second, {"restore", "password-b", kPhraseB, "--hold", "60000"}, otherMachine, asOtherUser,
                     program);
    EXPECT_EQ(root->WaitForOutcome(), openedA);
    EXPECT_EQ(user.WaitForOutcome(), openedB);

    // The second user's copy is killed; its next start opens its wallet while the first user's
    // copy still runs.
    user.Kill();
    RunningCopy again(second, {"open", "password-b", "--read-rows"}, otherMachine, asOtherUser, program);
    EXPECT_EQ(again.WaitForOutcome(), openedB + " swaps=0 orders=0");
    // The first user's copy is killed in turn; its locks keep out neither that user's next start
    // nor the other user's running copy.
    root->Kill();
    root = std::make_unique<RunningCopy>(first, QStringList{"open", "password-a", "--hold", "60000"}, machine);
    EXPECT_EQ(root->WaitForOutcome(), openedA);
    root->Kill();
    again.Kill();
    QProcess::execute("rm", {"-rf", second.root, sharedTmp});
}

TEST_F(WalletFiles, AWalletFileThatCannotBeWrittenStopsTheUnlockBeforeAnyRowIsWritten) {
    // A wallet without a client UUID over a version-5 store: opening it must save a new UUID
    // before the update encrypts the store's rows under it.
    const Home home(TemporaryHome() + "/read-only");
    const WalletId id = IdOf(kPhraseA);
    MakeVersion5Home(home);
    const QString walletFile = home.WalletFolder(id) + "/quorvex.wallet";
    const QString store = home.WalletFolder(id) + "/quorvex-mainnet.db";
    QFile storeFile(store);
    ASSERT_TRUE(storeFile.open(QIODevice::ReadOnly));
    const QByteArray storeBefore = storeFile.readAll();
    storeFile.close();

    // Read-only even for root: a read-only bind mount of the file in a mount namespace of its own.
    const QString readOnly =
        geteuid() == 0
            ? QString("unshare -m sh -c 'mount --bind \"$1\" \"$1\" && mount -o remount,ro,bind \"$1\" \"$1\" "
                      "&& shift && exec \"$@\"' sh '%1'")
                  .arg(walletFile)
            : QString();
    if (geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(walletFile, QFileDevice::ReadOwner));
    }
    const DriverRun refused = Drive(home, {"open", "password-a", "--read-rows"}, {}, readOnly);
    EXPECT_EQ(refused.line,
              "REFUSED Failed to save the wallet file: the wallet was not opened. Check the free disk space "
              "and the folder's permissions.");
    // Not one row was encrypted, not one byte of the store changed.
    ASSERT_TRUE(storeFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(storeFile.readAll(), storeBefore);
    storeFile.close();

    QFile::setPermissions(walletFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Drive(home, {"open", "password-a", "--read-rows"}).line,
              "OPENED " + QString::fromStdString(id.text) + " swaps=2 orders=2");
}


void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stored bytes of one swap row, as sqlite3 prints them in hex; empty when there is none.
QByteArray SwapRow(const QString& store, const QString& swapId) {
    QProcess sqlite;
    sqlite.start("sqlite3", {store, "SELECT hex(data) FROM coin_swaps WHERE swap_id = '" + swapId + "';"});
    return sqlite.waitForFinished(30000) ? sqlite.readAllStandardOutput().trimmed() : QByteArray();
}

// Each damaged side file, and what the next start makes of it.
TEST_F(WalletFiles, DamagedConfigurationIndexAndStoreTable) {
    const QString a = QString::fromStdString(IdOf(kPhraseA).text);
    const QString every = "OPENED " + a + " swaps=2 orders=2";
    struct Case {
        const char* name;
        bool testnet;                                  // the wallet lives on the test network
        std::function<void(const Home&, const QString& folder)> damage;
        QString expected;                              // the next start's outcome line; <store>: the store's path
    };
    const QString lost =
        "OPENED " + a + " swaps=0 orders=0 WARNED The wallet's database is missing or empty: stored swaps and "
        "orders are not shown. Earlier copies are kept in the wallet's folder.";
    const Case cases[] = {
        {"config without its network type (test network wallet)", true,
         [](const Home&, const QString& folder) {
             WriteFile(folder + "/config.json", R"({"common": {"config-version": 7}})");
         },
         every},
        {"config without the database name (test network wallet)", true,
         [](const Home&, const QString& folder) {
             WriteFile(folder + "/config.json", R"({"common": {"config-version": 7, "net-type": "testnet"}})");
         },
         every},
        {"config that does not parse (test network wallet)", true,
         [](const Home&, const QString& folder) { WriteFile(folder + "/config.json", "{\"common\": {"); },
         every},
        {"index that does not parse", false,
         [](const Home& home, const QString&) { WriteFile(home.AppData() + "/wallets.data", "{\"last-wal"); },
         every + " WARNED "},
        {"index gone", false, [](const Home& home, const QString&) { QFile::remove(home.AppData() + "/wallets.data"); },
         every + " WARNED "},
        {"index that parses but holds no entry", false,
         [](const Home& home, const QString&) { WriteFile(home.AppData() + "/wallets.data", "{}"); },
         every + " WARNED "},
        {"index with a byte of the wallet id changed", false,
         [a](const Home& home, const QString&) {
             const QString path = home.AppData() + "/wallets.data";
             QByteArray index = ReadFile(path);
             const qsizetype at = index.indexOf(a.toUtf8());
             ASSERT_GE(at, 0);
             index[at + 3] = index[at + 3] == 'f' ? 'e' : 'f';
             WriteFile(path, index);
         },
         every + " WARNED "},
        {"store emptied", false,
         [](const Home&, const QString& folder) { WriteFile(folder + "/quorvex-mainnet.db", ""); }, lost},
        {"store gone", false,
         [](const Home&, const QString& folder) { QFile::remove(folder + "/quorvex-mainnet.db"); }, lost},
        {"store of another program", false,
         [](const Home&, const QString& folder) {
             const QString store = folder + "/quorvex-mainnet.db";
             QFile::remove(store);
             ASSERT_EQ(QProcess::execute("sqlite3", {store, "CREATE TABLE moz_places (id INTEGER, url TEXT);"}), 0);
         },
         "DBFAIL Failed to create or update database<br>The file \"<store>\" is not a database of this wallet; "
         "it was left untouched."},
        {"store that is not a database", false,
         [](const Home&, const QString& folder) {
             WriteFile(folder + "/quorvex-mainnet.db", QByteArray(8192, 'x'));
         },
         "DBFAIL Failed to create or update database<br>The file \"<store>\" is not a database; it was left "
         "untouched."},
        {"swap row that does not decrypt", false,
         [](const Home&, const QString& folder) {
             ASSERT_EQ(QProcess::execute("sqlite3", {folder + "/quorvex-mainnet.db",
                                                     "UPDATE coin_swaps SET data = 'bm90IGEgc3dhcA==' WHERE swap_id = "
                                                     "'driver-swap-0';"}),
                       0);
         },
         "OPENED " + a + " swaps=1 orders=2 WARNED 1 stored swaps could not be read; they are kept unchanged in "
         "the database."},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Home home(TemporaryHome() + QString("/damaged-%1").arg(index++));
        const QString folder = home.WalletFolder(IdOf(kPhraseA));
        if (c.testnet) {
            QDir().mkpath(folder);
            WriteFile(folder + "/config.json",
                      R"({"common": {"config-version": 7, "net-type": "testnet"},
                          "testnet": {"database-name": "quorvex-testnet.db"}})");
        }
        ASSERT_EQ(Drive(home, {"restore", "password-a", kPhraseA, "--write-rows", "2"}).code, 0);
        const QString store = folder + (c.testnet ? "/quorvex-testnet.db" : "/quorvex-mainnet.db");
        c.damage(home, folder);
        const QByteArray storeBefore = ReadFile(store);
        const QByteArray unreadableBefore = SwapRow(store, "driver-swap-0");
        const QByteArray indexBefore = ReadFile(home.AppData() + "/wallets.data");
        const DriverRun next = Drive(home, {"open", "password-a", "--read-rows"});
        const QString expected = QString(c.expected).replace("<store>", QDir::toNativeSeparators(store));
        if (c.expected.endsWith(" WARNED ")) {
            // The index banner names the rebuilt list; the wallet opens with every row.
            EXPECT_TRUE(next.line.startsWith(c.expected)) << next.line.toStdString();
            EXPECT_TRUE(next.line.contains("rebuilt")) << next.line.toStdString();
            // A damaged index is kept beside the new one, byte for byte.
            const QStringList kept = QDir(home.AppData()).entryList({"wallets.data.*.bak"});
            EXPECT_EQ(kept.size(), indexBefore.isEmpty() ? 0 : 1);
            if (!indexBefore.isEmpty() && kept.size() == 1) {
                EXPECT_EQ(ReadFile(home.AppData() + "/" + kept[0]), indexBefore);
            }
        } else {
            EXPECT_EQ(next.line, expected);
        }
        if (c.expected.startsWith("DBFAIL")) {
            EXPECT_EQ(ReadFile(store), storeBefore);  // refused: not a byte changed
        }
        if (c.expected.contains("could not be read")) {
            // The row that does not decrypt is kept as it was; the readable swap beside it may
            // be resumed and saved by its machine.
            ASSERT_FALSE(unreadableBefore.isEmpty());
            EXPECT_EQ(SwapRow(store, "driver-swap-0"), unreadableBefore);
        }
        std::cout << "[damaged] " << c.name << ": " << next.line.toStdString() << std::endl;
    }
}

}  // namespace
}  // namespace velkor::test
