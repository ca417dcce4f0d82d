/*
 * Drives the process-wide notification hub against a real top-level window and checks its banners,
 * its modal message box and its busy overlay. A case builds an AttachedWindow, emits a message
 * through Post or calls the hub directly, then finds the resulting widgets again as children of
 * that window. Banners are awaited with WaitUntil, because they may appear only once the event
 * loop runs. The hub outlives the window of each case, so the window detaches it on destruction.
 */
#include "app/notifications/Informer.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/overlays/LockScreen.h"
#include "ui/overlays/MessageBoxDialog.h"
#include "ui/overlays/NotificationWidget.h"
#include "ui/overlays/Shadow.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <thread>
#include <vector>

using velkor::test::WaitUntil;
using velkor::test::WhenModalRuns;

namespace {

// A top-level window with the hub attached the way the application object attaches it.
struct AttachedWindow {
    QWidget window;

    // The size is set before Attach because cases compare positions and overlay sizes with it. The
    // event filter lets the hub see the window's events, such as a resize.
    explicit AttachedWindow(int width = 800, int height = 600) {
        window.resize(width, height);
        Informer::Instance().Attach(&window);
        window.installEventFilter(&Informer::Instance());
        window.show();
    }
    // The destructor body runs before the window member is destroyed, so the hub lets go while the
    // widget still exists.
    ~AttachedWindow() { Informer::Instance().Clear(); }

    // The cases read this list in posting order: banners[0] as the oldest, back() as the newest.
    std::vector<NotificationWidget*> Banners() const {
        std::vector<NotificationWidget*> banners;
        for (NotificationWidget* banner : window.findChildren<NotificationWidget*>()) {
            banners.push_back(banner);
        }
        return banners;
    }
    template <typename T>
    T* Find() const {
        return window.findChild<T*>();
    }
};

// Emits the hub's signal in the calling thread, so a case can post from a worker as well as from
// the GUI thread.
void Post(int level, const QString& text) {
    Q_EMIT Informer::Instance().newMessage(Notification{level, text, QDateTime::currentDateTime()});
}

// Dereferences the dialog unchecked, so the message box must already exist; the cases call this
// from inside the modal callback.
QPushButton* BoxButton(const AttachedWindow& w, const char* name) {
    return w.Find<MessageBoxDialog>()->findChild<QPushButton*>(name);
}

}  // namespace

// The x position is 800 - 192 - 17 = 591 for each banner. With heights of 40, 70 and 40, the y
// positions would be 16, 72 and 158; clicking the second moves the third to 72, and the next
// banner lands at 128.
TEST(Informer, BannersStackFromTheTopRightAndCloseUpWhenOneIsClicked) {
    AttachedWindow w(800, 600);
    Post(2, "Seed phrase copied");
    Post(4, "The order could not be placed because the relay is not connected to any peer at the moment");
    Post(3, "Low balance");
    ASSERT_TRUE(WaitUntil([&] { return w.Banners().size() == 3; }, 5000));
    const auto banners = w.Banners();
    const int h1 = banners[0]->height();
    const int h2 = banners[1]->height();
    const int h3 = banners[2]->height();
    // The long text must give a taller banner, otherwise the offsets below could not tell real
    // heights from a fixed step.
    ASSERT_GT(h2, h1);

    for (NotificationWidget* banner : banners) {
        EXPECT_EQ(banner->x(), 800 - 192 - 17);
        EXPECT_TRUE(banner->isVisible());
    }
    EXPECT_EQ(banners[0]->y(), 16);
    EXPECT_EQ(banners[1]->y(), 16 + h1 + 16);
    EXPECT_EQ(banners[2]->y(), 16 + h1 + 16 + h2 + 16);

    QTest::mouseClick(banners[1], Qt::LeftButton);
    // Read straight after the click: the move up happens within it, while the removal of the
    // clicked widget may come later and is awaited.
    EXPECT_EQ(banners[2]->y(), 16 + h1 + 16);
    ASSERT_TRUE(WaitUntil([&] { return w.Banners().size() == 2; }, 5000));

    // The stack height shrank by the removed banner: a new one lands right below the last.
    Post(2, "Done");
    ASSERT_TRUE(WaitUntil([&] { return w.Banners().size() == 3; }, 5000));
    EXPECT_EQ(w.Banners().back()->y(), 16 + h1 + 16 + h3 + 16);
}

TEST(Informer, AnUnclickedBannerGoesAfterFiveSecondsAndTheNextMovesUp) {
    using Clock = std::chrono::steady_clock;
    // Timers this long may fire up to 5 % early; a loaded machine only makes them late.
    const auto kShortestLifetime = std::chrono::milliseconds(4750);
    AttachedWindow w;
    // Taken before posting, so the measured time includes any delay in showing the banner and can
    // only exceed its lifetime.
    const auto firstPosted = Clock::now();
    Post(2, "first");
    ASSERT_TRUE(WaitUntil([&] { return w.Banners().size() == 1; }, 5000));
    // The one-second gap keeps the two expiries apart, so that a moment with exactly one banner
    // left can be observed.
    QTest::qWait(1000);
    const auto secondPosted = Clock::now();
    Post(2, "second");
    ASSERT_TRUE(WaitUntil([&] { return w.Banners().size() == 2; }, 5000));
    NotificationWidget* second = w.Banners().back();
    EXPECT_GT(second->y(), 16);

    // The first goes first, five seconds after it came, and the second moves up to its place.
    ASSERT_TRUE(WaitUntil([&] { return w.Banners().size() < 2; }, 15000));
    EXPECT_GE(Clock::now() - firstPosted, kShortestLifetime);
    ASSERT_EQ(w.Banners().size(), 1u);
    EXPECT_EQ(w.Banners().front(), second);
    EXPECT_EQ(second->y(), 16);
    ASSERT_TRUE(WaitUntil([&] { return w.Banners().empty(); }, 15000));
    EXPECT_GE(Clock::now() - secondPosted, kShortestLifetime);
}

TEST(Informer, BannersPostedFromAnotherThreadAreBuiltOnTheGuiThread) {
    AttachedWindow w;
    std::thread worker([] { Post(4, "Electrum server disconnected"); });
    // The join blocks the GUI thread, so the banner can be built there only afterwards, when
    // WaitUntil runs the event loop.
    worker.join();
    ASSERT_TRUE(WaitUntil([&] { return w.Banners().size() == 1; }, 5000));
    EXPECT_EQ(w.Banners().front()->thread(), w.window.thread());
}

TEST(Informer, NothingIsShownWhileClosingOrDetachedUntilTheNextAttachment) {
    {
        AttachedWindow w;
        // The slot is looked up by its name at run time, so renaming it must be followed here by
        // hand.
        QMetaObject::invokeMethod(&Informer::Instance(), "OnAppClosing");
        Post(4, "late");
        // An absence cannot be polled for; the short wait gives a wrongly accepted message time to
        // show up.
        QTest::qWait(50);
        EXPECT_TRUE(w.Banners().empty());
    }
    // Detached now: the message is dropped, and another receiver was disconnected by Clear.
    int received = 0;
    // The lambda refers to a local counter, so the connection must be gone before this case
    // returns.
    QObject::connect(&Informer::Instance(), &Informer::newMessage, [&](const Notification&) { ++received; });
    Informer::Instance().Clear();
    Post(2, "nobody");
    QTest::qWait(50);
    EXPECT_EQ(received, 0);

    // A new attachment also ends the closing state that the first block set.
    AttachedWindow again;
    Post(2, "back");
    EXPECT_TRUE(WaitUntil([&] { return again.Banners().size() == 1; }, 5000));
}

TEST(Informer, MessageBoxRunsOverTheShadowAndAnswersPerShowing) {
    // Without a window the call answers false at once instead of waiting for a button.
    EXPECT_FALSE(Informer::Instance().ShowMessageBox("Warning!", "no window", "CONTINUE", "CANCEL"));

    AttachedWindow w;
    bool shadowWhileOpen = false;
    bool redHidden = false;
    // ShowMessageBox blocks until the box closes, so the click is arranged beforehand. The
    // callback stores what it saw in flags that are checked after the call returns.
    WhenModalRuns(&w.window, [&] {
        shadowWhileOpen = w.Find<Shadow>()->isVisible();
        redHidden = !BoxButton(w, "red_push_button")->isVisible();
        QTest::mouseClick(BoxButton(w, "green_push_button"), Qt::LeftButton);
    });
    // An empty button text hides that button: here the red one, whose click would answer false.
    EXPECT_TRUE(Informer::Instance().ShowMessageBox("Update Available", "New version", "OK", ""));
    EXPECT_TRUE(shadowWhileOpen);
    EXPECT_TRUE(redHidden);
    EXPECT_FALSE(w.Find<Shadow>()->isVisible());

    // The same box again, closed with its own close button: no left-over "yes".
    WhenModalRuns(&w.window, [&] {
        MessageBoxDialog* box = w.Find<MessageBoxDialog>();
        box->close();  // refused: no button pressed yet
        if (box->isVisible()) {
            QTest::mouseClick(BoxButton(w, "close_push_button"), Qt::LeftButton);
        }
    });
    // The previous showing answered true, so an answer kept from it would show here.
    EXPECT_FALSE(Informer::Instance().ShowMessageBox("Update Available", "New version", "OK", ""));
}

TEST(Informer, MessageBoxOverTheBusyOverlayShowsNoShadow) {
    AttachedWindow w;
    ASSERT_TRUE(Informer::Instance().ShowBusyOverlay(""));
    // Starts as true, so the check below also fails if the callback never runs.
    bool shadowWhileOpen = true;
    WhenModalRuns(&w.window, [&] {
        shadowWhileOpen = w.Find<Shadow>()->isVisible();
        QTest::mouseClick(BoxButton(w, "red_push_button"), Qt::LeftButton);
    });
    EXPECT_FALSE(
        Informer::Instance().ShowMessageBox("ERROR", "Failed to create or update database", "", "CLOSE"));
    EXPECT_FALSE(shadowWhileOpen);
    EXPECT_FALSE(w.Find<Shadow>()->isVisible());
    // Answering the box leaves the busy overlay up; only HideBusyOverlay takes it down.
    EXPECT_TRUE(w.Find<LockScreen>()->isVisible());
}

TEST(Informer, BusyOverlayShowsOnceAndHidesOnce) {
    AttachedWindow w;
    Informer& hub = Informer::Instance();
    EXPECT_TRUE(hub.ShowBusyOverlay("Please wait"));
    EXPECT_TRUE(w.Find<LockScreen>()->isVisible());
    velkor::test::GrabForReview(w.window, "busy-overlay");
    // A repeated call is refused rather than counted, so one hide is enough to end the busy state.
    EXPECT_FALSE(hub.ShowBusyOverlay("again"));
    EXPECT_TRUE(hub.HideBusyOverlay());
    EXPECT_FALSE(w.Find<LockScreen>()->isVisible());
    EXPECT_FALSE(hub.HideBusyOverlay());
}

TEST(Informer, BusyFlagSetWithoutAWindowBlocksTheOverlayUntilHidden) {
    Informer& hub = Informer::Instance();
    // The call answers false but still marks the hub as busy, and attaching a window does not
    // reset that. Only the hide clears the mark, after which the overlay can be shown.
    EXPECT_FALSE(hub.ShowBusyOverlay("no window"));
    AttachedWindow w;
    EXPECT_FALSE(hub.ShowBusyOverlay("still busy"));
    EXPECT_TRUE(hub.HideBusyOverlay());  // the lock screen exists now
    EXPECT_TRUE(hub.ShowBusyOverlay("now"));
    EXPECT_TRUE(w.Find<LockScreen>()->isVisible());
}

TEST(Informer, OverlaysFollowTheWindowSize) {
    AttachedWindow w(700, 500);
    // Both overlays exist and fill the window from the attachment on, before either is shown.
    EXPECT_EQ(w.Find<Shadow>()->size(), QSize(700, 500));
    w.window.resize(900, 640);
    EXPECT_TRUE(WaitUntil([&] { return w.Find<Shadow>()->size() == QSize(900, 640); }, 5000));
    EXPECT_EQ(w.Find<LockScreen>()->size(), QSize(900, 640));
}
