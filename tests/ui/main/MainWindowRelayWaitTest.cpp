// The wait for the relay as the user meets it: it covers the trade page, which needs the relay,
// and nothing else; it says at once when the relay could not start, and after a while what else is
// wrong. With VELKOR_SCREENSHOT_DIR set the window is saved in English and in Persian for review.

#include "app/languages/Languages.h"
#include "core/p2p/P2PNetworkStatus.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/exchange/ExchangeTradePage.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OpenedWindow.h"
#include "ui/overlays/LockScreen.h"
#include "ui/sidebar/SideBar.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <thread>

using velkor::test::GrabForReview;
using velkor::test::WaitUntil;

namespace {

// The widget a click at the centre of `target` reaches in `window`.
QWidget* HitAtCentreOf(QWidget& window, QWidget& target) {
    return window.childAt(target.mapTo(&window, target.rect().center()));
}

bool Within(QWidget* widget, QWidget* ancestor) {
    return widget != nullptr && (widget == ancestor || ancestor->isAncestorOf(widget));
}

}  // namespace

TEST(MainWindowRelayWait, CoversOnlyTheTradePageSaysAtOnceWhenTheRelayCouldNotStartAndWhatIsWrongAfterAWhile) {
    for (const char* code : {"en_US", "fa_IR"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), code));
        velkor::test::TestWallet w;
        w.Add("BTC");
        velkor::test::OpenedWindow opened(w.wallet.get());
        MainWindow& window = opened.window;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        // The relay has fewer peers than it needs, as the gateway reports it.
        w.wallet->NetworkStatusChanged(P2PNetworkStatus::Disconnected);
        QCoreApplication::processEvents();
        auto* page = window.findChild<ExchangeTradePage*>();
        ASSERT_NE(page, nullptr);
        LockScreen* wait = nullptr;
        for (LockScreen* overlay : window.findChildren<LockScreen*>()) {
            if (overlay->parentWidget() == page) {
                wait = overlay;
            } else {
                EXPECT_FALSE(overlay->isVisible()) << "an overlay over the whole window";
            }
        }
        ASSERT_NE(wait, nullptr);
        ASSERT_TRUE(wait->isVisible());
        EXPECT_EQ(wait->geometry(), page->rect());
        auto* status = wait->findChild<QLabel*>("statusLabel");
        const QString connecting = QCoreApplication::translate("ExchangeTradePage", "Connecting to P2P mesh...");
        EXPECT_EQ(status->text(), connecting);

        // The relay's own node could not start: said at once, and not blamed on the network. The
        // gateway reports it from its own thread, right after the failed start.
        const QString reason = QStringLiteral("listen udp 0.0.0.0:9000: bind: address already in use");
        std::thread([&] { w.wallet->NodeStartFinished(reason.toStdString()); }).join();
        const QString failed =
            QCoreApplication::translate("ExchangeTradePage",
                                        "The P2P relay of this program could not start: %1\n"
                                        "It tries again by itself. Trading waits for it; deposits, balances and "
                                        "settings can be used meanwhile.")
                .arg(reason);
        EXPECT_TRUE(WaitUntil([&] { return status->text() == failed; }, 2000)) << status->text().toStdString();
        EXPECT_FALSE(status->text().contains("config.json"));
        QTest::qWait(50);
        GrabForReview(window, QStringLiteral("relay_start_failed_%1").arg(code));
        // A later start that runs: the wait is for the network again.
        std::thread([&] { w.wallet->NodeStartFinished(""); }).join();
        EXPECT_TRUE(WaitUntil([&] { return status->text() == connecting; }, 2000)) << status->text().toStdString();

        // The trade page's controls are under the wait; the side bar and the page buttons are not.
        EXPECT_TRUE(Within(HitAtCentreOf(window, *window.findChild<QComboBox*>("currency_combo_box")), wait));
        auto* bar = window.findChild<SideBar*>();
        QPushButton* deposit = bar->findChild<QPushButton*>("qrcodeButton");
        ASSERT_NE(deposit, nullptr);
        EXPECT_EQ(HitAtCentreOf(window, *deposit), deposit);
        auto* settingsButton = window.findChild<QPushButton*>("btnSettings");
        EXPECT_EQ(HitAtCentreOf(window, *settingsButton), settingsButton);
        QTest::mouseClick(settingsButton, Qt::LeftButton);
        auto* languages = window.findChild<QComboBox*>("languageComboBox");
        ASSERT_TRUE(languages->isVisible());
        EXPECT_EQ(HitAtCentreOf(window, *languages), languages);
        window.findChild<QPushButton*>("btnExchange")->click();

        // A wait that lasts is explained in the user's words; the trade page stays covered.
        ASSERT_TRUE(WaitUntil([&] { return status->text().contains("config.json"); },
                              ExchangeTradePage::kRelayWaitExplainedAfterMs + 5000))
            << status->text().toStdString();
        EXPECT_NE(status->text(), connecting);
        EXPECT_TRUE(wait->isVisible());
        QTest::qWait(50);
        GrabForReview(window, QStringLiteral("relay_wait_explained_%1").arg(code));

        // A language chosen while another page hides the trade page reaches the wait's text too.
        window.findChild<QPushButton*>("btnSettings")->click();
        ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "de_DE"));
        QCoreApplication::processEvents();
        window.findChild<QPushButton*>("btnExchange")->click();
        EXPECT_TRUE(status->text().startsWith("Das P2P-Netz")) << status->text().toStdString();
        ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), code));
        QCoreApplication::processEvents();

        w.wallet->NetworkStatusChanged(P2PNetworkStatus::Connected);
        QCoreApplication::processEvents();
        EXPECT_FALSE(wait->isVisible());
    }
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "en_US"));
}

