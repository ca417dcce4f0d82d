/*
 * Checks the quick swap page inside a real main window: its place in the page stack, the way to
 * it, its fixed texts and two of its colours. The test then switches the language on and off while
 * the page is open and watches the captions follow. Text reads a caption by object name, and
 * MarkingTranslator stands in for a loaded language.
 */
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/main/MainWindow.h"
#include "ui/quickswap/QuickSwapPageWidget.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QTranslator>
#include <gtest/gtest.h>

using velkor::test::TestWallet;

namespace {

// Looks for a label first, then a button. An unknown name records a failure without ending the
// test and gives a null string.
QString Text(QWidget& page, const char* name) {
    if (auto* label = page.findChild<QLabel*>(name)) {
        return label->text();
    }
    if (auto* button = page.findChild<QPushButton*>(name)) {
        return button->text();
    }
    ADD_FAILURE() << "no " << name;
    return {};
}

// Answers every text of the page's context with a marked copy, as a loaded language would.
class MarkingTranslator : public QTranslator {
public:
    // A QTranslator with nothing loaded counts as empty, and Qt sends no LanguageChange event when
    // an empty one is installed.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        // A null string means "no translation here", so other contexts keep their source text.
        return QString(context) == "QuickSwapPageWidget" ? QStringLiteral("~") + source : QString();
    }
};

}  // namespace

TEST(QuickSwapPageWidget, IsTheFourthPageOfTheMainWindowWithItsFixedForm) {
    TestWallet w;
    MainWindow window(w.wallet.get());
    window.resize(1280, 720);
    window.show();
    window.SetupInternalWidgets();
    QStackedWidget* stack = window.PageStack();
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 4);
    auto* page = qobject_cast<QuickSwapPageWidget*>(stack->widget(3));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "QuickSwapPageWidget");

    // Its button is hidden; the slot behind it is the only way to the page.
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "on_btnQuickSwap_clicked"));
    EXPECT_EQ(stack->currentWidget(), page);
    EXPECT_EQ(window.CurrentPage(), MainWindow::kPageQuickSwap);

    // "TextLabel" is the text Qt Designer gives a new label; the three fee values still hold it
    // until something fills them.
    const struct {
        const char* name;
        const char* text;
    } texts[] = {{"label", "QUICK SWAP"},
                 {"label_2", "Available:"},
                 {"participateFeeCaptionLabel", "participate tx fee:"},
                 {"participateFeeLabel", "TextLabel"},
                 {"redeemFeeCaptionLabel", "redeem tx fee:"},
                 {"redeemFeeLabel", "TextLabel"},
                 {"totalFeeCaptionLabel", "Total fee:"},
                 {"totalFeeLabel", "TextLabel"},
                 {"label_3", "Rate:"},
                 {"rateLabel", "-"},
                 {"btnAccept", "EXCHANGE NOW"}};
    for (const auto& t : texts) {
        EXPECT_EQ(Text(*page, t.name), t.text) << t.name;
    }
    const QImage image = velkor::test::GrabForReview(*page, "quick-swap-page").toImage();
    // The title bar over the black body.
    EXPECT_EQ(image.pixelColor(page->width() - 5, 5).name(), "#272a2d");
    EXPECT_EQ(image.pixelColor(page->width() / 2, page->height() / 2).name(), "#000000");

    // A language change re-applies the captions; the value placeholders stay as they are.
    MarkingTranslator translator;
    // Qt posts the change to the windows, so the new captions appear only once the event loop
    // runs.
    QApplication::installTranslator(&translator);
    EXPECT_TRUE(velkor::test::WaitUntil([&] { return Text(*page, "label") == "~QUICK SWAP"; }, 5000));
    // Read without another wait, which relies on the page setting all its captions in one go.
    EXPECT_EQ(Text(*page, "btnAccept"), "~EXCHANGE NOW");
    EXPECT_EQ(Text(*page, "rateLabel"), "-");
    QApplication::removeTranslator(&translator);
    EXPECT_TRUE(velkor::test::WaitUntil([&] { return Text(*page, "label") == "QUICK SWAP"; }, 5000));
}
