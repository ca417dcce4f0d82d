/*
 * Drives the main window over real Wallet objects, from the bare form through the setup of its
 * pages to its closing. The first tests use a wallet without running services; the later ones add
 * a relay, a swap that stays unfinished and an updater that reads a manifest from a local server,
 * to see when closing is refused. Boxes that block are answered from handlers or timers set up
 * beforehand, since the call that opens them does not return until they close. The Informer is
 * shared by the whole process, so a test that attaches it to its window clears it before that
 * window is destroyed.
 */
#include "app/config/IConfigurator.h"
#include "app/notifications/Informer.h"
#include "app/wallet/Wallet.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/identity/DatabaseSettings.h"
#include "core/orders/OrderAsset.h"
#include "core/swaps/ISwapProcessor.h"
#include "core/trades/Trade.h"
#include "ui/common/UiTestHelpers.h"
#include "core/p2p/IP2PMessageListener.h"
#include "ui/history/HistoryPageWidget.h"
#include "ui/main/MainWindow.h"
#include "ui/models/NotificationsTableModel.h"
#include "ui/overlays/MessageBoxDialog.h"
#include "updater/Updater.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the network type and nothing else: no section for that network and no updater settings,
// unlike RelayConfig below.
class TestNetConfig : public velkor::config::IConfigurator {
public:
    bool GetConfig(nlohmann::json& out) override {
        out = {{"common", {{"net-type", "testnet"}}}};
        return true;
    }
    bool GetBlockchainSettings(nlohmann::json& out) override {
        // An empty object with a true result means "read, but nothing set", which differs from a
        // failed read.
        out = nlohmann::json::object();
        return true;
    }
};

// A main window over a Wallet without services, shown as the application object shows it.
struct Window {
    // The order of these members is a rule: each is built from the ones above it and keeps
    // pointers to them, wrapper to hdWallet, wallet to wrapper and config, window to wallet.
    // Destruction runs in reverse, so the window goes before the wallet it uses.
    velkor::core::database::DatabaseSettings settings;
    velkor::core::hdwallet::HDWallet hdWallet{settings.wallet_id, settings};
    velkor::core::hdwallet::HDWalletWrapper wrapper{&hdWallet, false};
    TestNetConfig config;
    velkor::core::wallet::Wallet wallet{settings.wallet_id, settings, nullptr, &wrapper, &config};
    MainWindow window{&wallet};

    // Looks a child up by object name, as a push button unless told otherwise. A missing one is
    // recorded as a failure and returned as null: ASSERT cannot be used in a function that returns
    // a value, so a caller that must go on without a crash checks the result itself.
    template <typename T = QPushButton>
    T* Find(const char* name) const {
        T* child = window.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
};

}  // namespace

// Looks at the window as constructed, before SetupInternalWidgets: there is no page stack yet, the
// current page is kPageNone, and Quick Swap is the checked button.
TEST(MainWindow, TheFormHoldsTheButtonBarUnderThePageArea) {
    Window w;
    EXPECT_EQ(w.window.objectName(), "MainWindow");
    EXPECT_EQ(w.window.minimumSize(), QSize(1280, 720));
    EXPECT_EQ(w.window.CurrentPage(), MainWindow::kPageNone);
    EXPECT_EQ(w.window.PageStack(), nullptr);
    // Direct OTC is the one button that cannot be checked, so pressing it does not take the mark
    // from the page shown. Settings has no text.
    const struct {
        const char* name;
        const char* text;
        bool checkable;
    } buttons[] = {{"btnQuickSwap", "Quick Swap", true},
                   {"btnExchange", "Exchange", true},
                   {"btnOtc", "Direct OTC", false},
                   {"btnHistory", "History", true},
                   {"btnSettings", "", true}};
    for (const auto& b : buttons) {
        QPushButton* button = w.Find(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.text) << b.name;
        EXPECT_EQ(button->isCheckable(), b.checkable) << b.name;
        EXPECT_TRUE(button->autoExclusive()) << b.name;
        EXPECT_EQ(button->height(), 45) << b.name;
    }
    EXPECT_TRUE(w.Find("btnQuickSwap")->isChecked());
}

// The setup moves the check mark from Quick Swap to Exchange and hides the two buttons that lead
// to no page here.
TEST(MainWindow, SetupShowsTheExchangeButtonCheckedHidesTheUnreachableOnesAndSaysSo) {
    Window w;
    // Connected before the setup, which emits the signal before it returns: the count is read
    // without running the event loop.
    QSignalSpy done(&w.window, &MainWindow::WidgetsSetupComplete);
    // A child counts as visible only when its window is shown. Without this the checks that two
    // buttons are hidden would pass for the wrong reason, and the one for History would fail.
    w.window.show();
    w.window.SetupInternalWidgets();
    EXPECT_EQ(done.count(), 1);
    EXPECT_NE(w.window.PageStack(), nullptr);
    EXPECT_EQ(w.window.CurrentPage(), MainWindow::kPageExchange);
    EXPECT_TRUE(w.Find("btnExchange")->isChecked());
    EXPECT_FALSE(w.Find("btnQuickSwap")->isChecked());
    EXPECT_FALSE(w.Find("btnQuickSwap")->isVisible());
    EXPECT_FALSE(w.Find("btnOtc")->isVisible());
    EXPECT_TRUE(w.Find("btnHistory")->isVisible());

    // Each button names its page; pressing the page shown changes nothing.
    const struct {
        // History comes twice in a row on purpose: the second press must leave both the page and
        // the check mark as they are.
        const char* button;
        int page;
    } presses[] = {{"btnHistory", MainWindow::kPageHistory},
                   {"btnHistory", MainWindow::kPageHistory},
                   {"btnSettings", MainWindow::kPageSettings},
                   {"btnExchange", MainWindow::kPageExchange}};
    for (const auto& p : presses) {
        QTest::mouseClick(w.Find(p.button), Qt::LeftButton);
        EXPECT_EQ(w.window.CurrentPage(), p.page) << p.button;
        EXPECT_TRUE(w.Find(p.button)->isChecked()) << p.button;
    }
    // The bar lies along the bottom, right of the side bar area.
    const QImage image = velkor::test::GrabForReview(w.window, "main-window").toImage();
    EXPECT_EQ(image.pixelColor(10, 10).name(), "#272a2d");
    // The minimum height less the height of a button, 720 - 45 = 675; this holds while the window
    // opens at its minimum height.
    EXPECT_EQ(w.Find("btnExchange")->mapTo(&w.window, QPoint(0, 0)).y(), 720 - 45);
}

// Covers the late building of the history page: a notice posted before the page exists must still
// be in its log when it is first opened.
TEST(MainWindow, TheHistoryPageIsBuiltWhenFirstOpenedWithWhatItsLogCollectedSinceTheSetup) {
    Window w;
    w.window.show();
    w.window.SetupInternalWidgets();
    EXPECT_EQ(w.window.findChild<HistoryPageWidget*>(), nullptr);
    Informer::Post(3, "The Bitcoin server did not answer");
    // Lets a notice that travels through the event queue arrive before the page is opened.
    QApplication::processEvents();

    QTest::mouseClick(w.Find("btnHistory"), Qt::LeftButton);
    auto* page = w.window.findChild<HistoryPageWidget*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(w.window.PageStack()->currentWidget(), page);
    // The stack has four pages before the history is opened too, so the new page takes the second
    // place without adding a fifth and moving the settings page.
    EXPECT_EQ(w.window.PageStack()->indexOf(page), 1);
    EXPECT_EQ(w.window.PageStack()->count(), 4);
    ASSERT_EQ(page->NotificationsModel()->rowCount(), 1);
    EXPECT_EQ(page->NotificationsModel()
                  ->index(0, velkor::models::NotificationsTableModel::kMessageColumn)
                  .data()
                  .toString(),
              "The Bitcoin server did not answer");
    EXPECT_EQ(w.Find<QStackedWidget>("notifications_log_stacked_widget")->currentWidget()->objectName(),
              "notifications_log_page");

    // Later notices reach the same log; the page is built once.
    QTest::mouseClick(w.Find("btnExchange"), Qt::LeftButton);
    Informer::Post(2, "Connected to P2P mesh");
    QApplication::processEvents();
    // The second visit must find the same object: one page in the window, still current, with the
    // earlier notice and the new one, 1 + 1 = 2 rows.
    QTest::mouseClick(w.Find("btnHistory"), Qt::LeftButton);
    EXPECT_EQ(w.window.findChildren<HistoryPageWidget*>().size(), 1);
    EXPECT_EQ(w.window.PageStack()->currentWidget(), page);
    EXPECT_EQ(page->NotificationsModel()->rowCount(), 2);
}

// Nothing here answers a box, so the close has to go through without asking; it returns true and
// announces itself once.
TEST(MainWindow, ClosingWithoutOrdersOrSwapsClosesAtOnce) {
    Window w;
    Informer::Instance().Attach(&w.window);
    w.window.show();
    w.window.SetupInternalWidgets();
    QSignalSpy closing(&w.window, &MainWindow::ApplicationIsClosing);
    EXPECT_TRUE(w.window.close());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(w.window.isVisible());
    Informer::Instance().Clear();
}

// The first argument stands for open orders, the second for running swaps. Neither gives an empty
// text, that is, no warning; both give one sentence in which the swaps follow the orders after a
// comma, not two warnings.
TEST(MainWindow, TheCloseWarningNamesEveryConsequenceInOneText) {
    EXPECT_TRUE(MainWindow::CloseWarningText(false, false).isEmpty());
    EXPECT_EQ(
        MainWindow::CloseWarningText(true, true),
        "Are you sure you want to close Quorvex?<br>This will remove your orders from the order book until "
        "Quorvex restarts, and freeze ongoing swaps!");
    EXPECT_EQ(
        MainWindow::CloseWarningText(true, false),
        "Are you sure you want to close Quorvex?<br>This will remove your orders from the order book until "
        "Quorvex restarts!");
    EXPECT_EQ(MainWindow::CloseWarningText(false, true),
              "Are you sure you want to close Quorvex?<br>This will freeze your ongoing swaps!");
}

// A configuration with a network type: the Wallet builds the relay, the swap processor and the
// updater, whose settings may be given.
class RelayConfig : public velkor::config::IConfigurator {
public:
    // Copied into the configuration at each GetConfig call, so it must be filled before the Wallet
    // that reads it is built, as UpdatingWindow does.
    nlohmann::json updater = nlohmann::json::object();
    bool GetConfig(nlohmann::json& out) override {
        out = {{"common", {{"net-type", "testnet"}}},
               {"testnet", {{"database-name", "quorvex-testnet.db"}}},
               {"updater", updater}};
        return true;
    }
    bool GetBlockchainSettings(nlohmann::json& out) override {
        out = nlohmann::json::object();
        return true;
    }
};

// A running swap: its trade's coins are unknown to this wallet, so it waits unfinished.
bool StartASwap(velkor::core::swaps::ISwapProcessor& processor) {
    // Starts the processor, hands it the swap and waits up to 10 s until it counts as active,
    // since that need not be so when StartNewSwap returns. False means it did not become active.
    // The swap does not end by itself, so whoever calls this stops the processor before the wallet
    // is destroyed.
    processor.Start();
    processor.StartNewSwap(std::make_shared<velkor::core::trades::Trade>(
        "swap-1", velkor::core::orders::OrderAsset(), velkor::core::orders::OrderAsset(), nullptr, nullptr));
    return velkor::test::WaitUntil([&] { return processor.HasActiveSwaps(); }, 10000);
}

// Builds the same chain of objects as Window, in the same order, but with RelayConfig, because a
// swap processor is needed.
TEST(MainWindow, ClosingWhileASwapRunsWarnsAndLeavingItOpenKeepsTheWindow) {
    velkor::core::database::DatabaseSettings settings;
    velkor::core::hdwallet::HDWallet hdWallet{settings.wallet_id, settings};
    velkor::core::hdwallet::HDWalletWrapper wrapper{&hdWallet, false};
    RelayConfig config;
    velkor::core::wallet::Wallet wallet{settings.wallet_id, settings, nullptr, &wrapper, &config};
    velkor::core::swaps::ISwapProcessor* processor = wallet.GetSwapProcessor();
    ASSERT_NE(processor, nullptr);
    MainWindow window{&wallet};
    Informer::Instance().Attach(&window);
    window.show();
    window.SetupInternalWidgets();
    ASSERT_TRUE(StartASwap(*processor));

    QSignalSpy closing(&window, &MainWindow::ApplicationIsClosing);
    QString shown;
    // Has to be in place before close(), which shows the warning and returns only after it is
    // answered.
    velkor::test::WhenModalRuns(&window, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        // The text is gathered from whichever labels the box has, so the check does not depend on
        // which of them holds the warning.
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            shown += label->text();
        }
        // The green button keeps the program open; the red one, used in the last test, closes it.
        QTest::mouseClick(box->findChild<QPushButton*>("green_push_button"), Qt::LeftButton);
    });
    // False means the close event was refused: the window stays visible and ApplicationIsClosing
    // is not emitted.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(shown.contains("This will freeze your ongoing swaps!")) << shown.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(closing.count(), 0);
    // The swap is still unfinished, so the processor is stopped here, while the wallet and the
    // objects under it exist.
    processor->Stop();
    Informer::Instance().Clear();
}

// The "stale" texts prove that the captions are set anew: History gets its caption back and
// Settings ends up empty, not with a caption of its own.
TEST(MainWindow, ALanguageChangeRetranslatesTheCaptionsAndLeavesSettingsWithoutText) {
    Window w;
    w.Find("btnHistory")->setText("stale");
    w.Find("btnSettings")->setText("stale");
    // The event is sent straight to the window, without changing the translator. sendEvent returns
    // after it was handled, so the captions can be checked at once.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&w.window, &change);
    EXPECT_EQ(w.Find("btnHistory")->text(), "History");
    EXPECT_TRUE(w.Find("btnSettings")->text().isEmpty());
}

// A wallet with the relay, the swap engine and an updater reading `manifest` from a local server,
// its main window set up and shown as the application object shows it.
struct UpdatingWindow {
    // Declared first and so destroyed last: the server outlives the wallet whose updater reads
    // from it. The wallet and the window are pointers because they can be built only in the
    // constructor's body, after the updater settings have been put into config.
    velkor::test::ManifestServer server;
    RelayConfig config;
    velkor::core::database::DatabaseSettings settings;
    velkor::core::hdwallet::HDWallet hdWallet{settings.wallet_id, settings};
    velkor::core::hdwallet::HDWalletWrapper wrapper{&hdWallet, false};
    std::unique_ptr<velkor::core::wallet::Wallet> wallet;
    std::unique_ptr<MainWindow> window;

    explicit UpdatingWindow(const QByteArray& manifest) {
        // The manifest is in place before the wallet exists, so the updater's first read already
        // finds it.
        server.Set(velkor::test::ManifestServer::Path("/a"), velkor::test::TestHttpReply::Of(200, manifest));
        const velkor::updater::UpdaterSettings updater = server.Settings({"/a"});
        // The server's own settings are passed on under the configuration's key names, so the
        // updater reads from this server and checks signatures with its public key.
        config.updater = {{"ipns-name", updater.ipns_name},
                          {"gateways", updater.gateways},
                          {"ca-file", updater.ca_file},
                          {"signing-public-key", updater.signing_public_key}};
        wallet = std::make_unique<velkor::core::wallet::Wallet>(settings.wallet_id, settings, nullptr, &wrapper, &config);
        window = std::make_unique<MainWindow>(wallet.get());
        Informer::Instance().Attach(window.get());
        window->show();
        window->SetupInternalWidgets();
    }
    // Runs while the members still exist: the swap processor is stopped and the Informer lets go
    // of the window before either is destroyed. A test that ends early through an ASSERT is
    // cleaned up here as well.
    ~UpdatingWindow() {
        if (auto* processor = wallet->GetSwapProcessor()) {
            processor->Stop();
        }
        Informer::Instance().Clear();
    }
    // A signed update notice as the relay hands it to the wallet's services.
    void DeliverNotice() {
        // The gateway is used through its listener side, so the notice takes the path of a
        // received message. If it has no such side, the ASSERT leaves this method and no notice is
        // delivered.
        auto* proxy = dynamic_cast<IP2PMessageListener*>(wallet->GetP2PGateway());
        ASSERT_NE(proxy, nullptr);
        proxy->OnP2PMessage(P2PMessage{velkor::test::UpdateNotice(0, velkor::test::NanosFromNow(-5)), "publisher"});
    }
};

// Notes the program's request to end (QCoreApplication::quit sends the application a Quit event).
class QuitWatch : public QObject {
public:
    // A filter on the application object sees the events of other objects too, hence the
    // comparison with qApp below.
    QuitWatch() { qApp->installEventFilter(this); }
    ~QuitWatch() override { qApp->removeEventFilter(this); }
    bool asked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Once set it stays set, whatever events follow. Returning false lets the Quit event
        // through, so the program's loop still ends as it would without the watch.
        asked = asked || (watched == qApp && event->type() == QEvent::Quit);
        return false;
    }
};

// Finds a message box on the screen by its type, or gives null when none is shown. Hidden boxes
// are passed over, so one that was answered but not yet deleted is not taken for a new one.
MessageBoxDialog* VisibleBox() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* box = qobject_cast<MessageBoxDialog*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// A version that is no longer supported must not skip the swap warning. The support flag is read
// only after the updater's first read, because it depends on the manifest; the swap is started
// after that, and then the window is closed by hand.
TEST(MainWindow, AnUnsupportedVersionStillWarnsBeforeClosingWhileASwapRuns) {
    UpdatingWindow u(velkor::test::SignedManifest("3.0.1", "3.0.1"));
    ASSERT_TRUE(u.server.Started());
    ASSERT_NE(u.wallet->GetUpdater(), nullptr);
    ASSERT_TRUE(velkor::test::WaitForReads(*u.wallet->GetUpdater(), 1));
    EXPECT_FALSE(u.wallet->GetUpdater()->IsVersionSupported());
    ASSERT_TRUE(StartASwap(*u.wallet->GetSwapProcessor()));

    QSignalSpy closing(u.window.get(), &MainWindow::ApplicationIsClosing);
    QString shown;
    velkor::test::WhenModalRuns(u.window.get(), [&] {
        // Without a box nothing is collected, and the check of the text after close() fails in its
        // place.
        if (QWidget* box = QApplication::activeModalWidget()) {
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                shown += label->text();
            }
            QTest::mouseClick(box->findChild<QPushButton*>("green_push_button"), Qt::LeftButton);
        }
    });
    EXPECT_FALSE(u.window->close());
    EXPECT_TRUE(shown.contains("This will freeze your ongoing swaps!")) << shown.toStdString();
    EXPECT_TRUE(u.window->isVisible());
    EXPECT_EQ(closing.count(), 0);
}

// Follows a required update from the relay's notice to its end: the update box, its QUIT button,
// then the close warning, answered once with "stay" and once with "close". The program's main loop
// really runs, so its exit code tells the outcomes apart.
TEST(MainWindow, UpdateRequiredWhileASwapRunsWarnsAndClosesOnlyWhenTheUserSaysSo) {
    // Must differ from 0, which exec() returns after a normal quit, and from 99, the code for a
    // hang.
    constexpr int kStillRunning = 5;
    const struct {
        const char* answer;  // the button pressed in the close warning
        bool closes;
    } cases[] = {{"green_push_button", false}, {"red_push_button", true}};
    // Each case gets its own server, wallet and window, so nothing of the refused close is left
    // for the second one.
    for (const auto& c : cases) {
        UpdatingWindow u(velkor::test::SignedManifest("3.0.0", "3.0.0"));
        ASSERT_TRUE(u.server.Started());
        // The first read has to be over before the manifest is exchanged; otherwise start-up could
        // already see the newer one and show the box before the notice.
        ASSERT_TRUE(velkor::test::WaitForReads(*u.wallet->GetUpdater(), 1));
        ASSERT_TRUE(StartASwap(*u.wallet->GetSwapProcessor()));
        u.server.Set(velkor::test::ManifestServer::Path("/a"),
                     velkor::test::TestHttpReply::Of(200, velkor::test::SignedManifest("3.0.1", "3.1.0")));

        QuitWatch quit;
        QSignalSpy closing(u.window.get(), &MainWindow::ApplicationIsClosing);
        std::vector<std::string> seen;  // the caption and text of each box, in order
        // Counts the polls without a box after both boxes were seen; it tells a refused close from
        // the short gap between two boxes.
        int quietTicks = 0;
        QTimer poll;
        // Timers also fire inside the nested loop of a modal box, so this handler can answer a box
        // while the code that opened it is still waiting.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            MessageBoxDialog* box = VisibleBox();
            if (box == nullptr) {
                // The close was refused and nothing else comes: the program goes on.
                if (seen.size() == 2 && ++quietTicks > 10) {
                    // Reached on the 11th quiet poll, at least 220 ms after the second box at 20
                    // ms each. When the close is accepted, the quit is meant to end the loop with
                    // 0 before that.
                    QCoreApplication::exit(kStillRunning);
                }
                return;
            }
            const std::string caption = box->findChild<QLabel*>("caption_label")->text().toStdString();
            const std::string text = box->findChild<QLabel*>("message_label")->text().toStdString();
            // Stored before the click, which may close the box; the choice of button below also
            // counts on this box being in the list, so size 1 means the first one.
            seen.push_back(caption + " | " + text);
            // The update box has only QUIT; the close warning gets the case's answer.
            QTest::mouseClick(box->findChild<QPushButton*>(seen.size() == 1 ? "red_push_button" : c.answer),
                              Qt::LeftButton);
        });
        poll.start(20);
        u.DeliverNotice();
        QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });  // a hang fails, not blocks
        // Blocks until one of three ends: a quit gives 0, the quiet polls give kStillRunning, the
        // time limit gives 99.
        const int end = QCoreApplication::exec();
        poll.stop();

        // Exactly two: a third entry would mean that a box came back after its answer.
        ASSERT_EQ(seen.size(), 2u) << c.answer;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the text and leaves the rest of the message open.
        EXPECT_EQ(seen[0].rfind("\u26A0 Update Required | You're using an outdated version.", 0), 0u) << seen[0];
        EXPECT_NE(seen[1].find("This will freeze your ongoing swaps!"), std::string::npos) << seen[1];
        // The four checks must agree. "Stay" gives the code 5, no quit, no closing signal and a
        // visible window; "close" gives 0, a quit, one signal and a hidden window.
        EXPECT_EQ(end, c.closes ? 0 : kStillRunning) << c.answer;
        EXPECT_EQ(quit.asked, c.closes) << c.answer;
        EXPECT_EQ(closing.count(), c.closes ? 1 : 0) << c.answer;
        EXPECT_EQ(u.window->isVisible(), !c.closes) << c.answer;
    }
}
