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
#include "ui/main/MainWindow.h"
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

#include <nlohmann/json.hpp>

#include <memory>

namespace {

class TestNetConfig : public velkor::config::IConfigurator {
public:
    bool GetConfig(nlohmann::json& out) override {
        out = {{"common", {{"net-type", "testnet"}}}};
        return true;
    }
    bool GetBlockchainSettings(nlohmann::json& out) override {
        out = nlohmann::json::object();
        return true;
    }
};

// A main window over a Wallet without services, shown as the application object shows it.
struct Window {
    velkor::core::database::DatabaseSettings settings;
    velkor::core::hdwallet::HDWallet hdWallet{settings.wallet_id, settings};
    velkor::core::hdwallet::HDWalletWrapper wrapper{&hdWallet, false};
    TestNetConfig config;
    velkor::core::wallet::Wallet wallet{settings.wallet_id, settings, nullptr, &wrapper, &config};
    MainWindow window{&wallet};

    template <typename T = QPushButton>
    T* Find(const char* name) const {
        T* child = window.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
};

}  // namespace

TEST(MainWindow, TheFormHoldsTheButtonBarUnderThePageArea) {
    Window w;
    EXPECT_EQ(w.window.objectName(), "MainWindow");
    EXPECT_EQ(w.window.minimumSize(), QSize(1280, 720));
    EXPECT_EQ(w.window.CurrentPage(), MainWindow::kPageNone);
    EXPECT_EQ(w.window.PageStack(), nullptr);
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

TEST(MainWindow, SetupShowsTheExchangeButtonCheckedHidesTheUnreachableOnesAndSaysSo) {
    Window w;
    QSignalSpy done(&w.window, &MainWindow::WidgetsSetupComplete);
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
    EXPECT_EQ(w.Find("btnExchange")->mapTo(&w.window, QPoint(0, 0)).y(), 720 - 45);
}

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
    processor.Start();
    processor.StartNewSwap(std::make_shared<velkor::core::trades::Trade>(
        "swap-1", velkor::core::orders::OrderAsset(), velkor::core::orders::OrderAsset(), nullptr, nullptr));
    return velkor::test::WaitUntil([&] { return processor.HasActiveSwaps(); }, 10000);
}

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
    velkor::test::WhenModalRuns(&window, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            shown += label->text();
        }
        QTest::mouseClick(box->findChild<QPushButton*>("green_push_button"), Qt::LeftButton);
    });
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(shown.contains("This will freeze your ongoing swaps!")) << shown.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(closing.count(), 0);
    processor->Stop();
    Informer::Instance().Clear();
}

TEST(MainWindow, ALanguageChangeRetranslatesTheCaptionsAndLeavesSettingsWithoutText) {
    Window w;
    w.Find("btnHistory")->setText("stale");
    w.Find("btnSettings")->setText("stale");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&w.window, &change);
    EXPECT_EQ(w.Find("btnHistory")->text(), "History");
    EXPECT_TRUE(w.Find("btnSettings")->text().isEmpty());
}

TEST(MainWindow, AnUnsupportedVersionClosesWithoutAskingEvenWhileASwapRuns) {
    velkor::test::ManifestServer server;
    ASSERT_TRUE(server.Started());
    server.Set(velkor::test::ManifestServer::Path("/a"),
               velkor::test::TestHttpReply::Of(200, R"({"min_supported_version":"3.0.1","current_version":"3.0.1"})"));
    const velkor::updater::UpdaterSettings updater = server.Settings({"/a"});
    RelayConfig config;
    config.updater = {{"ipns-name", updater.ipns_name}, {"gateways", updater.gateways}, {"ca-file", updater.ca_file}};
    velkor::core::database::DatabaseSettings settings;
    velkor::core::hdwallet::HDWallet hdWallet{settings.wallet_id, settings};
    velkor::core::hdwallet::HDWalletWrapper wrapper{&hdWallet, false};
    velkor::core::wallet::Wallet wallet{settings.wallet_id, settings, nullptr, &wrapper, &config};
    ASSERT_NE(wallet.GetUpdater(), nullptr);
    EXPECT_FALSE(wallet.GetUpdater()->IsVersionSupported());
    MainWindow window{&wallet};
    Informer::Instance().Attach(&window);
    window.show();
    window.SetupInternalWidgets();
    ASSERT_TRUE(StartASwap(*wallet.GetSwapProcessor()));

    QSignalSpy closing(&window, &MainWindow::ApplicationIsClosing);
    bool asked = false;
    velkor::test::WhenModalRuns(&window, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            asked = true;
            QTest::mouseClick(box->findChild<QPushButton*>("green_push_button"), Qt::LeftButton);
        }
    });
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(asked);
    EXPECT_EQ(closing.count(), 1);
    wallet.GetSwapProcessor()->Stop();
    Informer::Instance().Clear();
}
