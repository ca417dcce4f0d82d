/*
 * Exercises the application object against the running QApplication that qApp points to, mostly by
 * building a Velkor on the stack, checking its effects and letting scope end tear it down. Much of
 * what is checked lives outside that object: log severities, the translator, the network access
 * manager, and files under the application data folder. Tests that depend on a wallet's
 * configuration therefore write their files first and only then construct Velkor or ask for the
 * severity. The icon, palette and severity-table tests need no Velkor instance.
 */
#include "app/AppIcon.h"
#include "app/AppPalette.h"
#include "app/NetworkAccess.h"
#include "app/Velkor.h"
#include "app/languages/Languages.h"
#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "ui/overlays/MessageBoxDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QImage>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>

using namespace std::chrono_literals;

namespace velkor {
namespace {

TEST(Velkor, ConstructionSetsUpLoggingThePoolAndTheStartWindow) {
    Velkor velkor(qApp);
    EXPECT_EQ(velkor.ThreadPool().get_thread_count(), 2u);
    EXPECT_EQ(velkor.LogSeverity(), 3);
    EXPECT_EQ(log::GetSeverity(log::Main), 3);
    const QDir logs(filesystem::GetAppDataPath() + "/logs");
    // Each log channel has its own file, so an extra file in this folder fails the check just as a
    // missing one does.
    EXPECT_EQ(logs.entryList(QDir::Files).size(), log::kChannelCount);

    QWidget* window = velkor.StartScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The escaped bytes E2 80 A2 are the UTF-8 encoding of U+2022, a bullet, hence fromUtf8.
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Orvelle \xE2\x80\xA2 Quorvex - Init"));
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(window));
    EXPECT_NE(GetNetworkAccessManager(), nullptr);
}

TEST(Velkor, ASystemLocaleOfNoShippedLanguageGetsTheEnglishTexts) {
    // C.UTF-8, the locale of many servers and containers, names no language.
    if (i18n::GetLanguage(Velkor::SystemLanguageCode()) != nullptr) {
        GTEST_SKIP() << "the system locale " << Velkor::SystemLanguageCode().toStdString() << " is a shipped language";
    }
    Velkor velkor(qApp);
    EXPECT_EQ(i18n::GetTranslator().locale, "en_US");
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

TEST(Velkor, ShutdownWaitsForPoolTasksBeforeTheWindowsGo) {
    // Declared outside the inner block because the pool task writes through a reference to it, and
    // atomic because that write happens on another thread.
    std::atomic<bool> finished{false};
    QWidget* window = nullptr;
    {
        Velkor velkor(qApp);
        window = velkor.StartScreen();
        // Nothing in the block waits for this task, and its sleep makes it likely to be still
        // running when velkor is destroyed; the flag then shows whether destruction waited.
        velkor.ThreadPool().submit([&finished] {
            std::this_thread::sleep_for(200ms);
            finished = true;
        });
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(GetNetworkAccessManager(), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The pointer may dangle by now, so it is only compared, never dereferenced.
        EXPECT_NE(widget, window);  // the start window is gone with the application object
    }
}

TEST(Velkor, ScheduledOperationsRunLaterOnTheGuiThread) {
    Velkor velkor(qApp);
    QThread* guiThread = QThread::currentThread();
    std::atomic<bool> ran{false};
    QThread* ranOn = nullptr;
    QElapsedTimer timer;
    timer.start();
    qint64 ranAfter = -1;
    velkor.ThreadPool()
        .submit([&] {
            // Emitted from a pool thread, so the thread check below proves a real hand-over to the
            // GUI thread. The flag is set last: once the loop sees it, the thread and time are
            // already stored.
            Q_EMIT velkor.ScheduleOperation(100, [&] {
                ranOn = QThread::currentThread();
                ranAfter = timer.elapsed();
                ran = true;
            });
        })
        .get();
    // The operation needs a running event loop, which the test has to pump itself. The 5000 ms cap
    // turns a lost operation into a failure instead of a hang.
    while (!ran && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(ran);
    EXPECT_EQ(ranOn, guiThread);
    EXPECT_GE(ranAfter, 100);
}

}  // namespace
}  // namespace velkor

namespace velkor {
namespace {

TEST(Velkor, LoggingFollowsTheLastWalletOfTheWalletsIndex) {
    const QString wallet = QStringLiteral("1b2c3d4e-0000-4000-8000-00000000abcd");
    const QString data = filesystem::GetAppDataPath();
    ASSERT_TRUE(QDir().mkpath(data + "/" + wallet));
    QFile index(data + "/wallets.data");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(QStringLiteral(R"({"last-wallet": "%1", "language": ""})").arg(wallet).toUtf8());
    // Closing flushes the index to disk; both files must be complete before Velkor is constructed,
    // since the severity is checked straight afterwards.
    index.close();
    QFile config(data + "/" + wallet + "/config.json");
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"common": {"log-level": 6}})");
    config.close();

    Velkor velkor(qApp);
    EXPECT_EQ(velkor.LogSeverity(), 6);
    EXPECT_EQ(log::GetSeverity(log::Database), 6);
    // At verbose the system description reaches the main log.
    QFile mainLog(data + "/logs/quorvex.log");
    ASSERT_TRUE(mainLog.open(QIODevice::ReadOnly));
    const QByteArray text = mainLog.readAll();
    EXPECT_TRUE(text.contains("[system] kernel type:              ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Support SSL:  ")) << text.toStdString();
}

TEST(Velkor, ApplicationIconIsNeverEmpty) {
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_NE(image.pixelColor(16, 16).alpha(), 0);  // drawn, not blank
}

TEST(Velkor, LinksInMessageBoxesReadOnTheirDarkPanel) {
    // Rich text takes its link colour from the application's palette when the text is set, so
    // the program's palette decides it; Qt's default dark blue is unreadable on the box's grey.
    const QPalette before = QGuiApplication::palette();
    InstallApplicationPalette();
    MessageBoxDialog box(QStringLiteral("Update Available"),
                         QStringLiteral("<a href=\"https://example.org/\">WWWWWWWWWWWWWWWW</a>"), QStringLiteral("OK"),
                         QString());
    box.resize(600, 200);
    auto* label = box.findChild<QLabel*>(QStringLiteral("message_label"));
    ASSERT_NE(label, nullptr);
    const QImage image = label->grab().toImage();
    // The palette is application-wide, so the earlier one is put back once the label has been
    // rendered, keeping later tests unaffected.
    QGuiApplication::setPalette(before);

    int light = 0;
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Testing the smallest channel accepts only near-white pixels: (220, 230, 255) has
            // minimum 220 and counts, while pure blue (0, 0, 255) has minimum 0 and does not.
            light += std::min({c.red(), c.green(), c.blue()}) > 200 ? 1 : 0;
            blue += c.blue() > 150 && c.red() < 100 && c.green() < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 20) << "the link's letters are not drawn light";
    EXPECT_EQ(blue, 0) << "the link is drawn in dark blue";
}

TEST(Velkor, LogSeverityComesFromTheWalletConfiguration) {
    // The rows cover a level taken as is (6 and 0), one above the range (200 becomes 6), and the
    // fallback to 3 for an absent level, a level given as a string, truncated JSON and no file.
    const struct {
        const char* wallet;
        const char* config;  // null: no file
        int severity;
    } cases[] = {
        {"0a000000-0000-0000-0000-000000000001", R"({"common": {"log-level": 6}})", 6},
        {"0a000000-0000-0000-0000-000000000002", R"({"common": {"log-level": 0}})", 0},
        {"0a000000-0000-0000-0000-000000000003", R"({"common": {"log-level": 200}})", 6},
        {"0a000000-0000-0000-0000-000000000004", R"({"common": {"net-type": "testnet"}})", 3},
        {"0a000000-0000-0000-0000-000000000005", R"({"common": {"log-level": "6"}})", 3},
        {"0a000000-0000-0000-0000-000000000006", R"({"common": )", 3},
        {"0a000000-0000-0000-0000-000000000007", nullptr, 3},
    };
    for (const auto& c : cases) {
        // Each case has its own wallet folder, so no case can read a configuration written by
        // another.
        const QString folder = filesystem::GetAppDataPath() + "/" + c.wallet;
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.config) {
            // The file object's scope ends before the severity is read, and its destructor closes
            // the file, so the content is on disk by then.
            QFile file(folder + "/config.json");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.config);
        }
        EXPECT_EQ(Velkor::ConfiguredLogSeverity(c.wallet), c.severity) << c.wallet;
    }
}

}  // namespace
}  // namespace velkor
