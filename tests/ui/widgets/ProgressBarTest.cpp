/*
 * Checks a modal progress dialog: its range and texts, and what may end it. Escape, closing and
 * the cancel button leave it open, while accept() ends the run. Cancel merely emits a signal, so
 * the code listening to it has to finish the dialog.
 */
#include "ui/common/UiTestHelpers.h"
#include "ui/widgets/ProgressBar.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using velkor::widgets::ProgressBar;

TEST(ProgressBar, MaximumIsSetBeforeTheValue) {
    ProgressBar dialog;
    auto* bar = dialog.findChild<QProgressBar*>("progress_bar");
    ASSERT_NE(bar, nullptr);

    dialog.SetValueAndMaximum(0, 0);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 0);  // busy indicator

    // A value above the old maximum only lands because the maximum is raised first.
    dialog.SetValueAndMaximum(3, 6);
    EXPECT_EQ(bar->maximum(), 6);
    EXPECT_EQ(bar->value(), 3);

    dialog.SetTextInfo("Updating database, please wait...");
    EXPECT_EQ(dialog.findChild<QLabel*>("info_label")->text(), "Updating database, please wait...");
    dialog.show();
    // Samples the background just inside the corner; QColor::name() gives lower-case hex digits,
    // hence the spelling of the expected value.
    EXPECT_EQ(velkor::test::GrabForReview(dialog, "progress-dialog").toImage().pixelColor(2, 2).name(),
              "#2e3136");
}

TEST(ProgressBar, EscapeAndCloseDoNotEndTheModalRunButAcceptDoes) {
    ProgressBar dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    bool visibleAfterEscape = false;
    bool closeRefused = false;
    // exec() blocks, so the steps are queued beforehand and run in the dialog's own event loop.
    // Their results go into locals that are checked once exec() has returned.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        visibleAfterEscape = dialog.isVisible();
        // close() returns false when the dialog ignores the close event; the visibility check
        // confirms that it is still on screen.
        closeRefused = !dialog.close() && dialog.isVisible();
        // Without this call nothing would end the loop and the test would hang in exec().
        dialog.accept();
    });
    const int result = dialog.exec();
    EXPECT_TRUE(visibleAfterEscape);
    EXPECT_TRUE(closeRefused);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST(ProgressBar, CancelDisablesItselfAndSignalsOnce) {
    ProgressBar dialog;
    dialog.show();
    auto* cancel = dialog.findChild<QPushButton*>("cancel_push_button");
    ASSERT_NE(cancel, nullptr);
    QSignalSpy canceled(&dialog, &ProgressBar::Canceled);

    QTest::mouseClick(cancel, Qt::LeftButton);
    // The first click has disabled the button, so this one is swallowed and the count stays at 1.
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(dialog.isVisible());
}

TEST(ProgressBar, LanguageChangeSetsTheButtonTextAgain) {
    ProgressBar dialog;
    auto* cancel = dialog.findChild<QPushButton*>("cancel_push_button");
    // A foreign text is put in first, so "Cancel" can only come back through the event handler.
    cancel->setText("something else");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    EXPECT_EQ(cancel->text(), "Cancel");
}
