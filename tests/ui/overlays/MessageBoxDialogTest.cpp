/*
 * Puts questions through MessageBoxDialog and checks the answer, the texts, the look and the
 * position. Because exec() blocks, a test first hands WhenModalRuns a callback, which presses
 * buttons while the box is open and stores what it sees in captured locals; the expectations on
 * those follow once exec() has returned. Each such callback has to end with a button press, since
 * the box refuses Escape and close requests. Tests of texts, links and looks do without exec() and
 * use show(), or no showing at all.
 */
#include "ui/common/UiTestHelpers.h"
#include "ui/overlays/MessageBoxDialog.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

using velkor::test::WhenModalRuns;

namespace {

QPushButton* Button(MessageBoxDialog& box, const char* name) {
    auto* button = box.findChild<QPushButton*>(name);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a pointer.
    EXPECT_NE(button, nullptr) << name;
    return button;
}

// Receives the links that labels hand to the system browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    // QDesktopServices finds this method by its name at run time, so it has to stay a slot that
    // takes one QUrl, and a new name must also go into the setUrlHandler() call.
    void Open(const QUrl& url) { urls.append(url); }
};

}  // namespace

TEST(MessageBoxDialog, EachButtonGivesItsAnswerAndEscapeDoesNothing) {
    const struct {
        const char* button;
        bool answer;
    } cases[] = {{"green_push_button", true}, {"red_push_button", false}, {"close_push_button", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A new box for each case, so that no answer carries over from the case before.
        MessageBoxDialog box("Warning!", "Proceed?", "CONTINUE", "CANCEL");
        bool openAfterEscape = false;
        WhenModalRuns(&box, [&] {
            QTest::keyClick(&box, Qt::Key_Escape);
            // Read before the click, because the click closes the box and would hide whether
            // Escape had done so already.
            openAfterEscape = box.isVisible();
            QTest::mouseClick(Button(box, c.button), Qt::LeftButton);
        });
        box.exec();
        EXPECT_TRUE(openAfterEscape);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.GetResult(), c.answer);
    }
}

TEST(MessageBoxDialog, ACloseRequestIsRefusedUntilAButtonIsPressed) {
    MessageBoxDialog box("ERROR", "Failed to create or update database", "", "CLOSE");
    bool refused = false;
    WhenModalRuns(&box, [&] {
        // close() returns false when the widget does not accept the close event; the visibility
        // check confirms that the box really stayed up.
        refused = !box.close() && box.isVisible();
        QTest::mouseClick(Button(box, "red_push_button"), Qt::LeftButton);
    });
    box.exec();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(box.GetResult());
}

TEST(MessageBoxDialog, EveryShowingStartsWithoutAnAnswer) {
    MessageBoxDialog box("Update Available", "Download?", "OK", "CANCEL");
    WhenModalRuns(&box, [&] { QTest::mouseClick(Button(box, "green_push_button"), Qt::LeftButton); });
    box.exec();
    ASSERT_TRUE(box.GetResult());

    // Shown again: the earlier "yes" is neither reported nor lets the box be closed unanswered.
    bool answerWhileOpen = true;
    // Both flags start at the value that fails the test, so a callback that never ran cannot pass
    // for a good result.
    bool closeRefused = false;
    WhenModalRuns(&box, [&] {
        answerWhileOpen = box.GetResult();
        closeRefused = !box.close() && box.isVisible();
        QTest::mouseClick(Button(box, "red_push_button"), Qt::LeftButton);
    });
    box.exec();
    EXPECT_FALSE(answerWhileOpen);
    EXPECT_TRUE(closeRefused);
    EXPECT_FALSE(box.GetResult());
}

TEST(MessageBoxDialog, ButtonsWithoutTextAreHidden) {
    MessageBoxDialog box("", "", "", "");
    box.SetMessage("ERROR", "Failed to create or update database", "", "CLOSE");
    // isVisible() is false for every child of a hidden window. The box has to be shown first, or
    // the check on the green button would prove nothing.
    box.show();
    EXPECT_FALSE(Button(box, "green_push_button")->isVisible());
    EXPECT_TRUE(Button(box, "red_push_button")->isVisible());
    EXPECT_EQ(Button(box, "red_push_button")->text(), "CLOSE");

    box.SetMessage("t", "m", "", "");
    EXPECT_FALSE(Button(box, "green_push_button")->isVisible());
    EXPECT_FALSE(Button(box, "red_push_button")->isVisible());
    // With both texts empty, the close button is what remains to leave the box by.
    EXPECT_TRUE(Button(box, "close_push_button")->isVisible());
    QTest::mouseClick(Button(box, "close_push_button"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
}

TEST(MessageBoxDialog, ALinkInTheMessageGoesToTheSystemBrowser) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    MessageBoxDialog box("Update Available",
                         "<a href=\"https://example.org/get\">Download the latest version</a>.", "OK", "");
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    auto* message = box.findChild<QLabel*>("message_label");
    // The centred message is nearly all link: its middle lies on the link text.
    QTest::mouseClick(message, Qt::LeftButton, Qt::NoModifier, message->rect().center());
    // URL handlers are registered for the whole process. Without this, later https links would
    // still be directed at the local catcher.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.front(), QUrl("https://example.org/get"));
}

TEST(MessageBoxDialog, TitleAndEscapedOutsideTextShowLiterally) {
    const QString outside = "<a href=\"https://evil.example\">free coins</a>";
    // The title goes in raw because its label is plain text. The message is rich text, so outside
    // text must be escaped by the caller: "<a" is passed as "&lt;a" and shows as "<a" again.
    MessageBoxDialog box("<b>peer</b>", "Peer says: " + outside.toHtmlEscaped(), "OK", "");
    box.show();
    auto* caption = box.findChild<QLabel*>("caption_label");
    auto* message = box.findChild<QLabel*>("message_label");
    EXPECT_EQ(caption->textFormat(), Qt::PlainText);
    // Rendered as rich text, the escaped markup comes out as the literal characters.
    QTextDocument rendered;
    rendered.setHtml(message->text());
    EXPECT_EQ(rendered.toPlainText(), "Peer says: " + outside);
}

TEST(MessageBoxDialog, LanguageChangeResetsTheButtonTextsButKeepsTitleAndMessage) {
    MessageBoxDialog box("Warning!", "Make sure that you have a backup of your 24 words seed phrase",
                         "CONTINUE", "CANCEL");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&box, &change);
    EXPECT_EQ(box.findChild<QLabel*>("caption_label")->text(), "Warning!");
    EXPECT_EQ(box.findChild<QLabel*>("message_label")->text(),
              "Make sure that you have a backup of your 24 words seed phrase");
    // The green button shows the reset, from CONTINUE to OK. The red one was built with CANCEL,
    // the same text that the reset gives it.
    EXPECT_EQ(Button(box, "green_push_button")->text(), "OK");
    EXPECT_EQ(Button(box, "red_push_button")->text(), "CANCEL");
    EXPECT_TRUE(Button(box, "close_push_button")->text().isEmpty());
}

TEST(MessageBoxDialog, LooksLikeADarkRoundedPanel) {
    MessageBoxDialog box("ERROR", "Failed to create or update database", "", "CLOSE");
    box.show();
    const QPixmap shot = velkor::test::GrabForReview(box, "message-box");
    ASSERT_FALSE(shot.isNull());
    const QImage image = shot.toImage();
    // Sampled 40 pixels from the left and 20 above the bottom, inside the panel and clear of its
    // rounded corners.
    EXPECT_EQ(image.pixelColor(40, image.height() - 20).name(), "#2e3136");
}

TEST(MessageBoxDialog, EveryShowingIsCentredOverItsWindowAndStaysOnTheScreen) {
    QWidget window;
    window.resize(640, 400);
    window.move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MessageBoxDialog box("Warning!", "Proceed?", "CONTINUE", "CANCEL", &window);
    QRect shown;
    const auto answer = [&] {
        // Registered anew for each showing. The geometry is taken while the box is open, before
        // the click that ends exec().
        WhenModalRuns(&box, [&] {
            shown = box.geometry();
            QTest::mouseClick(Button(box, "green_push_button"), Qt::LeftButton);
        });
        box.exec();
    };
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        answer();
        const QPoint windowCentre = window.geometry().center();
        // QRect::center() rounds to whole pixels, so box and window may differ slightly. A 640 x
        // 400 window at (20, 20), for example, has its centre at (339, 219).
        EXPECT_LE((shown.center() - windowCentre).manhattanLength(), 2)
            << "box centre " << shown.center().x() << "," << shown.center().y() << " window centre "
            << windowCentre.x() << "," << windowCentre.y();
        // The window moves between questions; the next box follows it.
        window.move(window.pos() + QPoint(30, 20));
    }

    // The window now spans x from -500 to 139, with its centre near -180. A box merely centred on
    // it would start left of a screen that begins at 0.
    window.move(-500, 20);
    answer();
    EXPECT_GE(shown.left(), window.screen()->availableGeometry().left());
}

#include "MessageBoxDialogTest.moc"
