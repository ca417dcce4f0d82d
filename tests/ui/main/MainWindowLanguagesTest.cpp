// The opened wallet's window in every shipped language: choosing a language applies and stores it
// at once, the side bar and the trade page follow without a restart, and at the window's minimum
// size no number on the trade page or in the side bar is cut. With VELKOR_SCREENSHOT_DIR set the
// window is saved in English and in Persian for review.

#include "app/languages/Languages.h"
#include "core/appdata/AppData.h"
#include "core/quotes/MarketInfo.h"
#include "core/quotes/QuotesManager.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OpenedWindow.h"
#include "ui/sidebar/CurWalletWidget.h"
#include "ui/sidebar/SideBar.h"
#include "ui/widgets/InputLineEdit.h"
#include "ui/widgets/PriceWidget.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using velkor::core::Balance;
using velkor::test::GrabForReview;
using velkor::test::WaitUntil;

namespace {

// The part of `text` that `width` pixels of `widget`'s font cannot show; empty when it all fits.
QString CutOff(const QWidget& widget, const QString& text, int width) {
    const int needed = widget.fontMetrics().horizontalAdvance(text);
    return needed <= width ? QString() : QStringLiteral("%1 needs %2 px of %3").arg(text).arg(needed).arg(width);
}

// What of the number in `edit` does not fit its visible text area (Qt keeps 2 px on each side).
QString CutOff(const QLineEdit& edit) {
    const QMargins margins = edit.textMargins();
    return CutOff(edit, edit.text(), edit.contentsRect().width() - margins.left() - margins.right() - 4);
}

QString CutOff(const QLabel& label) {
    return CutOff(label, label.text(), label.contentsRect().width());
}

QString CutOff(const QPushButton& button) {
    return CutOff(button, button.text(), button.contentsRect().width());
}

// The widest run of background columns between two drawn columns of `button`: its icon and
// text belong together, so a wide gap means they drifted apart.
int WidestGapInside(QPushButton& button) {
    const QImage image = button.grab().toImage();
    const QRgb background = image.pixel(1, 1);
    int lastDrawn = -1;
    int widest = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y) {
            const QRgb pixel = image.pixel(x, y);
            drawn = std::abs(qGray(pixel) - qGray(background)) > 40;
        }
        if (drawn) {
            if (lastDrawn >= 0) {
                widest = std::max(widest, x - lastDrawn - 1);
            }
            lastDrawn = x;
        }
    }
    return widest;
}

}  // namespace

TEST(MainWindowLanguages, EveryLanguageIsAppliedStoredAndShownWithoutCuttingANumber) {
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "en_US"));
    velkor::test::TestWallet w;
    velkor::test::TestAccount* btc = w.Add("BTC");
    velkor::test::TestAccount* usdt = w.Add("USDT", true);
    velkor::test::OpenedWindow opened(w.wallet.get());
    MainWindow& window = opened.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(window.minimumSize());

    // Large amounts and prices: the widest numbers a user meets.
    btc->EmitBalanceFromPool(Balance{12345678901ULL, 0});
    usdt->EmitBalanceFromPool(Balance{98765432109ULL, 98765432109LL});
    auto* quotes = velkor::core::quotes::QuotesManager::Instance();
    for (const auto& [symbol, price] : {std::pair{"BTC/USD", 65432.1}, {"USDT/USD", 1.0}}) {
        Q_EMIT quotes->QuotesRequestComplete(
            velkor::core::quotes::MarketInfo(symbol, {{"market_data", {{"regularMarketPrice", {{"raw", price}}}}}}));
    }
    auto* buyAvailable = window.findChild<QLabel*>("buy_available_balance_label");
    auto* sellAvailable = window.findChild<QLabel*>("sell_available_balance_label");
    ASSERT_TRUE(WaitUntil([&] { return sellAvailable->text() == "123.45678901"; }, 5000)) << sellAvailable->text().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return buyAvailable->text() == "98765.43210900"; }, 5000)) << buyAvailable->text().toStdString();

    QWidget* tradePage = window.findChild<QWidget*>("ExchangeTradePage");
    ASSERT_NE(tradePage, nullptr);
    auto* bar = window.findChild<SideBar*>();
    ASSERT_NE(bar, nullptr);
    QLabel* btcInfo = bar->GetEntries()[0]->findChild<QLabel*>("coin_info_label");
    window.findChild<QPushButton*>("btnSettings")->click();
    auto* selector = window.findChild<QComboBox*>("languageComboBox");
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->count(), int(velkor::i18n::Languages.size()));
    for (int i = 0; i < selector->count(); ++i) {
        const QString name = selector->itemText(i);
        const QString code = *velkor::i18n::FindLocaleByLanguageName(name);
        SCOPED_TRACE(code.toStdString());
        selector->setCurrentIndex(i);
        QCoreApplication::processEvents();
        // Applied, and stored for the next start without SAVE.
        EXPECT_EQ(velkor::i18n::GetTranslator().locale, code);
        EXPECT_EQ(velkor::core::appdata::AppData::GetLanguage(), code.toStdString());
        EXPECT_EQ(QApplication::layoutDirection(), code == "fa_IR" ? Qt::RightToLeft : Qt::LeftToRight);

        // The side bar's coin type and the forms' captions are in the language now.
        EXPECT_TRUE(btcInfo->text().endsWith(QObject::tr("Native"))) << btcInfo->text().toStdString();
        EXPECT_EQ(tradePage->findChild<QLabel*>("label")->text().toStdString(),
                  QCoreApplication::translate("ExchangeTradePage", "Available:").toStdString());
        // The available amounts, their coins and the market price are shown again after the change.
        EXPECT_EQ(sellAvailable->text().toStdString(), "123.45678901");
        EXPECT_EQ(buyAvailable->text().toStdString(), "98765.43210900");
        EXPECT_EQ(window.findChild<QLabel*>("sell_available_balance_code_label")->text().toStdString(), "BTC");
        auto* sellPrice = window.findChild<velkor::widgets::PriceWidget*>("sell_price_edit");
        EXPECT_FALSE(sellPrice->GetLimitPriceText().isEmpty());
        EXPECT_EQ(sellPrice->GetLimitPriceText().toStdString(), sellPrice->GetSpotPriceText().toStdString());

        // A price and an amount as a user types them, and the total they give.
        auto* buyPrice = window.findChild<velkor::widgets::PriceWidget*>("buy_price_edit");
        buyPrice->SetLimitPriceText("65432.10");
        window.findChild<QLineEdit*>("buy_amount_line_edit")->setText("1.12345678");
        window.findChild<QLineEdit*>("sell_amount_line_edit")->setText("123.45678901");
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.findChild<QLineEdit*>("buy_total_line_edit")->text().isEmpty());

        window.findChild<QPushButton*>("btnExchange")->click();
        QCoreApplication::processEvents();
        QStringList cut;
        for (const char* name : {"buy_amount_line_edit", "sell_amount_line_edit", "buy_total_line_edit",
                                 "sell_total_line_edit", "limit_price_line_edit"}) {
            for (QLineEdit* edit : window.findChildren<QLineEdit*>(name)) {
                if (const QString c = CutOff(*edit); !c.isEmpty()) {
                    cut << QStringLiteral("%1: %2").arg(name, c);
                }
            }
        }
        for (const char* name : {"buy_available_balance_label", "sell_available_balance_label",
                                 "buy_available_balance_code_label", "sell_available_balance_code_label",
                                 "buy_amount_code_label", "sell_total_code_label", "floating_price_spot_price_label",
                                 "labelBalance"}) {
            for (QLabel* label : window.findChildren<QLabel*>(name)) {
                if (const QString c = CutOff(*label); !c.isEmpty() && label->isVisible()) {
                    cut << QStringLiteral("%1: %2").arg(name, c);
                }
            }
        }
        if (const QString c = CutOff(*window.findChild<QPushButton*>("order_book_fair_market_price_push_button"));
            !c.isEmpty()) {
            cut << "order_book_fair_market_price_push_button: " + c;
        }
        EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
        // The bottom bar's buttons keep their icon beside their text, in either direction.
        for (const char* name : {"btnExchange", "btnHistory"}) {

            EXPECT_LT(WidestGapInside(*window.findChild<QPushButton*>(name)), 20) << name;
        }
        if (code == "en_US" || code == "fa_IR") {
            GrabForReview(window, "languages_trade_page_" + code);
        }
        window.findChild<QPushButton*>("btnSettings")->click();
        QCoreApplication::processEvents();
    }
    selector->setCurrentText(velkor::i18n::Languages.at("en_US").name);
}
