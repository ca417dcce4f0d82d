/*
 * Drives the loader of a LockScreen and watches it through the child stack named stackedWidget,
 * whose current index tells which picture is up. Frames are stepped either by hand, with
 * updateTime() after StopAnimation(), or by the running timer, awaited with WaitUntil under a time
 * limit. Index 0 holds the still picture, and the turning runs through indexes 1 to 30. Tests that
 * use an animation limit or a still time set it before StartAnimation().
 */
#include "ui/common/UiTestHelpers.h"
#include "ui/overlays/LockScreen.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

// Reads the style sheet of the first child widget on the current page. A page without one gives an
// empty string, so a contains() check fails instead of reading through null.
QString FramePicture(QStackedWidget* stack) {
    const QWidget* frame = stack->currentWidget()->findChild<QWidget*>();
    return frame ? frame->styleSheet() : QString();
}

}  // namespace

TEST(LockScreen, LoaderCyclesThroughThirtyFramesStartingAtTheSecondPicture) {
    LockScreen screen;
    EXPECT_FALSE(screen.isVisible());
    auto* stack = screen.findChild<QStackedWidget*>("stackedWidget");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 31);

    screen.StartAnimation();
    screen.StopAnimation();  // step by hand from here
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_TRUE(FramePicture(stack).contains("loader-2.svg"));

    // Twenty-nine steps from index 1 end at index 30, which shows loader-31.svg. The next step
    // wraps to 1 and not to 0, so the still picture is no part of the cycle.
    for (int i = 0; i < 29; ++i) {
        screen.updateTime();
    }
    EXPECT_TRUE(FramePicture(stack).contains("loader-31.svg"));
    screen.updateTime();
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_TRUE(FramePicture(stack).contains("loader-2.svg"));
}

TEST(LockScreen, TheTimerTurnsTheLoaderUntilStopped) {
    LockScreen screen;
    auto* stack = screen.findChild<QStackedWidget*>("stackedWidget");
    screen.SetStatusText("Sending...");
    EXPECT_EQ(screen.findChild<QLabel*>("statusLabel")->text(), "Sending...");

    screen.StartAnimation();
    EXPECT_TRUE(velkor::test::WaitUntil([&] { return stack->currentIndex() > 2; }, 2000));
    screen.StopAnimation();
    const int frozen = stack->currentIndex();
    QTest::qWait(150);
    EXPECT_EQ(stack->currentIndex(), frozen);
}

TEST(LockScreen, AWaitThatLastsRestsOnTheStillPictureUntilTheNextStart) {
    LockScreen screen;
    auto* stack = screen.findChild<QStackedWidget*>("stackedWidget");
    screen.SetAnimationLimit(300);

    screen.StartAnimation();
    EXPECT_TRUE(velkor::test::WaitUntil([&] { return stack->currentIndex() > 2; }, 2000));
    // Turning wraps to 1, so an index of 0 means that the 300 ms limit has ended it.
    EXPECT_TRUE(velkor::test::WaitUntil([&] { return stack->currentIndex() == 0; }, 2000));
    EXPECT_TRUE(FramePicture(stack).contains("loader-1.svg"));
    QTest::qWait(200);
    EXPECT_EQ(stack->currentIndex(), 0);

    // A new wait turns again from the first frame.
    screen.StartAnimation();
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_TRUE(velkor::test::WaitUntil([&] { return stack->currentIndex() > 2; }, 2000));
}

TEST(LockScreen, WithAStillTimeAStartKeepsThePictureShownUntilItIsOverAndMakesNoFrameMeanwhile) {
    LockScreen screen;
    auto* stack = screen.findChild<QStackedWidget*>("stackedWidget");
    screen.SetStillTime(300);
    const int shown = stack->currentIndex();
    QSignalSpy changes(stack, &QStackedWidget::currentChanged);
    QElapsedTimer clock;
    clock.start();
    qint64 firstChangeMs = -1;
    QObject::connect(stack, &QStackedWidget::currentChanged, &screen, [&] {
        if (firstChangeMs < 0) {
            firstChangeMs = clock.elapsed();
        }
    });

    screen.StartAnimation();
    EXPECT_EQ(stack->currentIndex(), shown);
    EXPECT_TRUE(stack->widget(1)->children().isEmpty()) << "a frame's picture was made for the still time";
    ASSERT_TRUE(velkor::test::WaitUntil([&] { return changes.size() >= 3; }, 3000));
    // The first frame after the still time (a coarse timer may fire 5% early), then the turning.
    EXPECT_GE(firstChangeMs, 285);
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.first().first().toInt(), 1);

    // Stopped within the still time, the picture stays as it is.
    screen.StopAnimation();
    screen.StartAnimation();
    screen.StopAnimation();
    const int stopped = stack->currentIndex();
    // 450 ms outlasts the 300 ms still time, so a start left pending after the stop would show up
    // as a changed index.
    QTest::qWait(450);
    EXPECT_EQ(stack->currentIndex(), stopped);
}
