#include "ui/overlays/NotificationWidget.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

Notification Make(int level, const QString& text) {
    return Notification{level, text, QDateTime::currentDateTime()};
}

}  // namespace

TEST(NotificationWidget, ColourFollowsTheLevel) {
    const struct {
        int level;
        const char* sheet;
    } cases[] = {{2, "background-color: #275233;"},
                 {3, "background-color: #896a1f;"},
                 {4, "background-color: #68232b;"},
                 {0, "background-color: #68232b;"},
                 {7, "background-color: #68232b;"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        NotificationWidget banner(Make(c.level, "Seed phrase copied"));
        EXPECT_EQ(banner.findChild<QWidget*>("background")->styleSheet(), c.sheet);
    }
}

TEST(NotificationWidget, ALongTextWrapsAndTheBannerGrowsToHoldIt) {
    NotificationWidget shortBanner(Make(2, "Done"));
    NotificationWidget longBanner(Make(
        4, "The Electrum server closed the connection while the balance of every address was being read"));
    auto* label = longBanner.findChild<QLabel*>("labelMessage");

    EXPECT_EQ(shortBanner.width(), 192);
    EXPECT_EQ(longBanner.width(), 192);
    EXPECT_EQ(label->width(), 172);
    EXPECT_GT(longBanner.height(), shortBanner.height());
    // The wrapped text fits inside the banner's 8 px margins.
    EXPECT_GE(longBanner.height() - 16, label->heightForWidth(172) - 1);
}

TEST(NotificationWidget, OutsideTextIsShownAsPlainText) {
    const QString outside = "<img src=\"https://tracker.example/p.png\"><b>paid</b>";
    NotificationWidget banner(Make(4, outside));
    auto* label = banner.findChild<QLabel*>("labelMessage");
    ASSERT_TRUE(Qt::mightBeRichText(outside));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), outside);
}

TEST(NotificationWidget, OnlyALeftPressAsksForRemoval) {
    NotificationWidget banner(Make(2, "Seed phrase copied"));
    banner.show();
    QSignalSpy clicked(&banner, &NotificationWidget::clicked);
    QTest::mousePress(&banner, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mousePress(&banner, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.front().front().value<NotificationWidget*>(), &banner);
}
