// The time from the end of a wallet's key stretch to a usable main window: the window shown, the
// event loop idle and a click answered. Each run is a process of its own that opens the same
// wallet through the program's start screen, as a user does after a start, so that no run finds
// the caches of an earlier one warm; a first run, not counted, creates the wallet and its store.
// Prints each run and the median of each mark in ms after the unlock, as wall time, as CPU time of
// the GUI thread (the figure to trust on a loaded machine) and as the time the GUI thread was ready
// to run but waited for a core; what the wall time holds beyond the two is time the GUI thread
// slept, waiting on another thread, a lock, the disk or a timer:
//   store     the database step ended (on the pool; wall only)
//   wallet    the Wallet is made and the start screen closed
//   shown     the main window, built, is shown
//   painted   the main window's first paint
//   idle      the GUI thread starts its first wait of 20 ms or more in the event loop's poll
//             after the window was shown
//   click     a click on the window's exchange button, queued when the window was shown, answered
//   usable    the later of idle and click
// Linux only. Run it in the loopback-only namespace (the wallet starts its relay node):
//   QT_QPA_PLATFORM=offscreen scripts/offline.sh build/bench/app/opening/bench_opening [runs]

#include "app/ApplicationSetup.h"
#include "app/Velkor.h"
#include "common/TempHome.h"
#include "core/appdata/AppData.h"
#include "core/identity/WalletId.h"
#include "ui/start/InitUIWidget.h"
#include "ui/widgets/PasswordLineEdit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kPassword = "bench password";
const char* const kMarks[] = {"store", "wallet", "shown", "painted", "idle", "click", "usable"};
constexpr auto kIdleWait = std::chrono::milliseconds(20);

std::vector<std::string> Phrase() {
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    return words;
}

qint64 CpuNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The time the thread `tid` of this process has waited on a run queue so far, in ns; -1 when the
// kernel does not keep it.
qint64 QueuedNs(pid_t tid) {
    QFile schedstat(QStringLiteral("/proc/self/task/%1/schedstat").arg(tid));
    if (!schedstat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QList<QByteArray> fields = schedstat.readAll().simplified().split(' ');
    bool ok = false;
    const qint64 queued = fields.value(1).toLongLong(&ok);
    return ok ? queued : -1;
}

struct Mark {
    qint64 wall_ns = -1;
    qint64 cpu_ns = -1;
    qint64 queued_ns = -1;
};

// True while the thread `tid` of this process sleeps in a poll, as an event loop with nothing to
// do does (not on a lock, nor ready to run and waiting for a core).
bool SleepsInPoll(pid_t tid) {
    const QString task = QStringLiteral("/proc/self/task/%1/").arg(tid);
    QFile stat(task + "stat");
    QFile wchan(task + "wchan");
    if (!stat.open(QIODevice::ReadOnly) || !wchan.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "S" && wchan.readAll().contains("poll");
}

// Records the marks of one opening from inside the program's own GUI thread.
class Recorder : public QObject {
public:
    explicit Recorder(velkor::Velkor& velkor) : velkor_(velkor), gui_tid_(pid_t(syscall(SYS_gettid))) {
        pthread_getcpuclockid(pthread_self(), &gui_clock_);
        auto* start = qobject_cast<InitUIWidget*>(velkor.StartScreen());
        // Direct: taken where the start screen announces that the stretched key opened the wallet.
        connect(
            start, &InitUIWidget::WalletUnlocked, this,
            [this] {
                unlock_cpu_ns_ = CpuNs(gui_clock_);
                unlock_queued_ns_ = QueuedNs(gui_tid_);
                clock_.start();
            },
            Qt::DirectConnection);
        connect(start, &QObject::destroyed, this, [this] { Take("wallet"); }, Qt::DirectConnection);
        connect(
            &velkor, &velkor::Velkor::VelkorDatabaseUpdated, this,
            [this] {
                std::lock_guard lock(mutex_);
                marks_["store"] = Mark{clock_.nsecsElapsed()};
            },
            Qt::DirectConnection);
        qApp->installEventFilter(this);
        // Typed and clicked from the running event loop, as a user would.
        QTimer::singleShot(0, this, [start] {
            start->findChild<velkor::widgets::PasswordLineEdit*>("editPasswordFromAsk")
                ->GetLineEdit()
                ->setText(QString::fromLatin1(kPassword));
            start->findChild<QPushButton*>("btnOpenWalletFromAsk")->click();
        });
    }

    ~Recorder() override {
        stop_.store(true);
        if (watcher_.joinable()) {
            watcher_.join();
        }
    }

    // The marks as " name=wall/cpu/queued" in ms; -1 for what is not known.
    std::string Line() {
        std::lock_guard lock(mutex_);
        std::string line = "MARKS";
        for (const char* name : kMarks) {
            const Mark mark = marks_.count(name) != 0 ? marks_[name] : Mark{};
            char field[128];
            std::snprintf(field, sizeof field, " %s=%.2f/%.2f/%.2f", name, mark.wall_ns < 0 ? -1.0 : mark.wall_ns / 1e6,
                          mark.cpu_ns < 0 ? -1.0 : mark.cpu_ns / 1e6,
                          mark.queued_ns < 0 ? -1.0 : mark.queued_ns / 1e6);
            line += field;
        }
        return line;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!clock_.isValid() || !object->isWidgetType() || velkor_.MainWindowWidget() == nullptr) {
            return false;
        }
        QWidget* window = static_cast<QWidget*>(object)->window();
        if (window != velkor_.MainWindowWidget()) {
            return false;
        }
        if (event->type() == QEvent::Show && object == window && !Has("shown")) {
            Take("shown");
            QueueClick(window);
            WatchForIdle();
        } else if (event->type() == QEvent::Paint && Has("shown") && !Has("painted")) {
            Take("painted");
        }
        return false;
    }

private:
    bool Has(const char* name) {
        std::lock_guard lock(mutex_);
        return marks_.count(name) != 0;
    }

    // On the GUI thread.
    void Take(const char* name) {
        const Mark mark = Now();
        std::lock_guard lock(mutex_);
        marks_.emplace(name, mark);
    }

    Mark Now() const {
        const qint64 queued = QueuedNs(gui_tid_);
        return Mark{clock_.nsecsElapsed(), CpuNs(gui_clock_) - unlock_cpu_ns_,
                    queued < 0 || unlock_queued_ns_ < 0 ? -1 : queued - unlock_queued_ns_};
    }

    // Behind everything the window's build has queued so far.
    void QueueClick(QWidget* window) {
        auto* button = window->findChild<QPushButton*>("btnExchange");
        if (button == nullptr) {
            std::fprintf(stderr, "no exchange button\n");
            QCoreApplication::exit(2);
            return;
        }
        connect(button, &QPushButton::clicked, this, [this] {
            Take("click");
            FinishWhenDone();
        });
        const QPointF at = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(at);
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    }

    // Looks at the GUI thread every 0.2 ms from a thread of its own (its CPU clock can be read from
    // there); the idle mark is the start of its first sleep in the poll that lasts kIdleWait.
    void WatchForIdle() {
        watcher_ = std::thread([this] {
            using Clock = std::chrono::steady_clock;
            bool sleeping = false;
            Clock::time_point sleepingSince;
            Mark since;
            while (!stop_.load()) {
                const Mark now = Now();
                if (!SleepsInPoll(gui_tid_)) {
                    sleeping = false;
                } else if (!sleeping) {
                    sleeping = true;
                    sleepingSince = Clock::now();
                    since = now;
                } else if (Clock::now() - sleepingSince >= kIdleWait) {
                    {
                        std::lock_guard lock(mutex_);
                        marks_.emplace("idle", since);
                    }
                    QMetaObject::invokeMethod(this, [this] { FinishWhenDone(); }, Qt::QueuedConnection);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }

    void FinishWhenDone() {
        std::lock_guard lock(mutex_);
        if (marks_.count("idle") == 0 || marks_.count("click") == 0 || finished_) {
            return;
        }
        finished_ = true;
        const Mark& idle = marks_["idle"];
        const Mark& click = marks_["click"];
        Mark usable = idle.wall_ns > click.wall_ns ? idle : click;
        marks_["usable"] = usable;
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }

    velkor::Velkor& velkor_;
    const pid_t gui_tid_;
    clockid_t gui_clock_{};
    QElapsedTimer clock_;
    qint64 unlock_cpu_ns_ = 0;
    qint64 unlock_queued_ns_ = -1;
    std::mutex mutex_;
    std::map<std::string, Mark> marks_;
    bool finished_ = false;
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};

// One opening in this process, in the home its environment names; creates the wallet first when
// that home has none.
int RunOnce(int argc, char** argv) {
    velkor::PrepareApplication();
    QApplication app(argc, argv);
    velkor::SetUpApplication();
    using velkor::core::appdata::AppData;
    if (!AppData::GetLastWallet()) {
        const velkor::core::WalletId id = velkor::core::MakeWalletUuid(Phrase());
        if (!AppData::Create(id, kPassword, false) || !AppData::Load(id, kPassword).first ||
            !AppData::SetMnemonic(id, Phrase()) || !AppData::SetLastWallet(id.uuid)) {
            std::fprintf(stderr, "could not create the wallet\n");
            return 2;
        }
    }
    int status = 0;
    std::string line;
    {
        velkor::Velkor velkor(&app);
        Recorder recorder(velkor);
        QTimer::singleShot(120000, &app, [] { QCoreApplication::exit(3); });
        status = QApplication::exec();
        line = recorder.Line();
    }
    if (status == 0) {
        std::printf("%s\n", line.c_str());
    }
    return status;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? -1 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int RunAll(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    velkor::test::UseTemporaryHome();
    QCoreApplication app(argc, argv);
    const QString home = velkor::test::TemporaryHome() + "/bench-home";
    velkor::test::MakeHomeFolders(home);
    // Per mark: the wall, CPU and run-queue times of every run.
    constexpr int kFigures = 3;
    std::map<std::string, std::vector<double>> figures[kFigures];
    for (int run = 0; run <= runs; ++run) {
        QProcess child;
        child.setProcessEnvironment(velkor::test::HomeEnvironment(home));
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once")});
        if (!child.waitForFinished(180000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed (exit code %d)\n", run, child.exitCode());
            child.kill();
            child.waitForFinished();
            return 1;
        }
        QString marks;
        for (const QString& text : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
            if (text.startsWith(QLatin1String("MARKS "))) {
                marks = text.mid(6);
            }
        }
        if (marks.isEmpty()) {
            std::fprintf(stderr, "run %d printed no marks\n", run);
            return 1;
        }
        if (run == 0) {
            continue;  // it made the wallet and its store
        }
        std::printf("run %d: %s\n", run, marks.toUtf8().constData());
        for (const QString& field : marks.split(' ', Qt::SkipEmptyParts)) {
            const QStringList nameValues = field.split('=');
            const QStringList values = nameValues.value(1).split('/');
            for (int figure = 0; figure < kFigures; ++figure) {
                figures[figure][nameValues.at(0).toStdString()].push_back(values.value(figure).toDouble());
            }
        }
    }
    std::printf("median of %d runs, ms after the unlock (wall / GUI-thread CPU / GUI thread waiting for a core):\n",
                runs);
    for (const char* name : kMarks) {
        std::printf("  %-8s %8.1f / %6.1f / %6.1f\n", name, Median(figures[0][name]), Median(figures[1][name]),
                    Median(figures[2][name]));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--once") {
        return RunOnce(argc, argv);
    }
    return RunAll(argc, argv);
}
