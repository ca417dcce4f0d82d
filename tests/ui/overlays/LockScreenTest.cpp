#include "ui/common/UiTestHelpers.h"
#include "ui/overlays/LockScreen.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QStackedWidget>

namespace {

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
    EXPECT_TRUE(velkor::test::WaitUntil([&] { return stack->currentIndex() == 0; }, 2000));
    EXPECT_TRUE(FramePicture(stack).contains("loader-1.svg"));
    QTest::qWait(200);
    EXPECT_EQ(stack->currentIndex(), 0);

    // A new wait turns again from the first frame.
    screen.StartAnimation();
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_TRUE(velkor::test::WaitUntil([&] { return stack->currentIndex() > 2; }, 2000));
}
