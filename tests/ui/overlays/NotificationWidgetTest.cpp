#include "ui/overlays/NotificationWidget.h"

#include "ui/common/UiTestHelpers.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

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

// A swap id, a transaction id or an address has no space to wrap at: such a word breaks where the
// line ends, and the banner grows to show every line of the text. Nothing is cut at the side or at
// the bottom.
TEST(NotificationWidget, AWordTooLongForALineBreaksAndTheBannerShowsEveryLine) {
    const QString swapId = "5c1e0a8f3b9d47e2a6f0c4b8d2e9f17a3c5b7d9e1f2a4c6e8b0d3f5a7c9e1b2d";
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"swap id", "Swap " + swapId + " was refunded: the counterparty did not lock its coins in time"},
        {"address alone", "0x8ba1f109551bD432803012645Ac136ddd64DBA72"},
        {"words only", "The Electrum server closed the connection while the balance of every address was being read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationWidget banner(Make(3, c.text));
        banner.show();
        auto* label = banner.findChild<QLabel*>("labelMessage");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(banner.width(), 192);
        EXPECT_EQ(label->width(), 172);
        // Every character of the text is shown; a long word only gains zero-width break chances.
        EXPECT_EQ(label->text().remove(QChar(0x200B)), c.text);
        if (c.text.contains(swapId)) {
            EXPECT_TRUE(label->text().contains(swapId.left(1) + QChar(0x200B) + swapId.mid(1, 1)));
        }

        // Laid out as the label lays out a word-wrapped text, every line fits the label's width,
        // and the label, within the banner, is as tall as all the lines.
        QTextLayout layout(label->text(), label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal linesHeight = 0;
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->width());
            EXPECT_LE(line.naturalTextWidth(), label->width()) << "line " << lines;
            linesHeight += line.height();
            ++lines;
        }
        layout.endLayout();
        EXPECT_GT(lines, 1);
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_GE(label->height(), int(linesHeight));
        EXPECT_LE(label->mapTo(&banner, QPoint(0, label->height())).y(), banner.height());
        velkor::test::GrabForReview(banner, QStringLiteral("toast-%1").arg(QString(c.name).replace(' ', '-')));
    }
}

TEST(NotificationWidget, OutsideTextIsShownAsPlainText) {
    const QString outside = "<img src=\"https://tracker.example/p.png\"><b>paid</b>";
    NotificationWidget banner(Make(4, outside));
    auto* label = banner.findChild<QLabel*>("labelMessage");
    ASSERT_TRUE(Qt::mightBeRichText(outside));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // Shown whole, apart from the zero-width chances to break its long word.
    EXPECT_EQ(label->text().remove(QChar(0x200B)), outside);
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
