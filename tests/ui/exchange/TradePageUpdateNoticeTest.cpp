#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"

#include "UpdateTestSupport.h"
#include "ui/exchange/ExchangePageWidget.h"
#include "ui/exchange/ExchangeTradePage.h"
#include "ui/overlays/MessageBoxDialog.h"
#include "updater/Updater.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

using velkor::test::LoopbackGateway;
using velkor::test::LoopbackNetwork;
using velkor::test::ManifestServer;
using velkor::test::NanosFromNow;
using velkor::test::TestHttpReply;
using velkor::test::TestWallet;
using velkor::test::UpdateNotice;

namespace {

// A wallet whose updater reads a manifest saying 3.0.0 is no longer supported, and a relay
// stand-in on which the test delivers the notice that makes it read again.
struct UnsupportedWallet {
    ManifestServer server;
    LoopbackNetwork network;
    LoopbackGateway gateway{network, "wallet"};
    TestWallet w;

    UnsupportedWallet() {
        server.Set(ManifestServer::Path("/a"),
                   TestHttpReply::Of(200, velkor::test::SignedManifest("3.0.1", "3.1.0", "https://dl.test/get?v=3.1&a=x")));
        w.wallet->UseUpdater(std::make_unique<velkor::updater::Updater>(&gateway, server.Settings({"/a"})));
        EXPECT_TRUE(velkor::test::WaitForReads(*w.wallet->GetUpdater(), 1));
    }
    ~UnsupportedWallet() { network.Stop(); }

    // Delivers a signed notice on a thread of its own, as the relay's delivery thread would.
    void NoticeFromAnotherThread() {
        std::thread([this] { gateway.Receive(P2PMessage{UpdateNotice(0, NanosFromNow(-5)), "publisher"}); }).join();
    }
    // Waits until the read the notice started has ended, its listeners told.
    bool NoticeRead() const { return velkor::test::WaitForReads(*w.wallet->GetUpdater(), 2); }
    MessageBoxDialog* Box() const { return w.window.findChild<MessageBoxDialog*>(); }
};

}  // namespace

TEST(TradePageUpdateNotice, ANoticeFromAnotherThreadShowsTheBoxWithTheAddressAndQuitsWhenItCloses) {
    UnsupportedWallet u;
    ASSERT_TRUE(u.server.Started());
    ExchangePageWidget container{u.w.wallet.get(), &u.w.window};
    container.resize(u.w.window.size());
    u.w.window.show();

    QString title;
    QString text;
    u.NoticeFromAnotherThread();
    // The box is modal: it is read and closed from the event loop while it runs.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = u.Box();
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        poll.stop();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().contains("Update Required")) {
                title = label->text();
            } else if (label->text().contains("outdated")) {
                text = label->text();
            }
        }
        velkor::test::GrabForReview(*box, "update-required-notice");
        QTest::mouseClick(box->findChild<QPushButton*>("red_push_button"), Qt::LeftButton);
    });
    poll.start(20);
    // Ends the loop as a failure should the box never come or the program not quit.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 0);

    EXPECT_EQ(title, QString::fromUtf8("\u26A0 Update Required"));
    EXPECT_TRUE(text.contains("You're using an outdated version.")) << text.toStdString();
    // The address from the manifest is a link, escaped so it adds no markup of its own.
    EXPECT_TRUE(text.contains("href=\"https://dl.test/get?v=3.1&amp;a=x\"")) << text.toStdString();
}

TEST(TradePageUpdateNotice, ADestroyedPageIsToldNothing) {
    UnsupportedWallet u;
    ASSERT_TRUE(u.server.Started());
    {
        ExchangePageWidget container{u.w.wallet.get(), &u.w.window};
    }
    u.NoticeFromAnotherThread();
    ASSERT_TRUE(u.NoticeRead());
    EXPECT_EQ(u.server.Count(ManifestServer::Path("/a")), 2);  // the notice was taken and read
    QTest::qWait(200);
    EXPECT_TRUE(u.Box() == nullptr || !u.Box()->isVisible());
}
