/*
 * Checks that a copied seed phrase leaves the system clipboard after its delay or on demand, while
 * text copied later stays.
 */
#include "ui/start/SeedClipboard.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using velkor::ui::start::SeedClipboard;

TEST(SeedClipboard, ThePhraseLeavesTheClipboardWhenItsTimeIsUpButNothingElseDoes) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString phrase = QStringLiteral("legal winner thank year wave sausage worth useful");
    SeedClipboard guard(50);
    ASSERT_TRUE(guard.Copy(phrase));
    EXPECT_EQ(clipboard->text(), phrase);
    EXPECT_TRUE(guard.Pending());
    // Returns as soon as the clipboard is empty; 2000 ms is only the limit for a delay of 50 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->text().isEmpty(); }, 2000));
    EXPECT_FALSE(guard.Pending());

    // Something the user copied since is theirs: it stays.
    ASSERT_TRUE(guard.Copy(phrase));
    clipboard->setText(QStringLiteral("an address copied later"));
    // Four times the delay, so the clearing has come due before the text is checked.
    QTest::qWait(200);
    EXPECT_FALSE(guard.Pending());
    EXPECT_EQ(clipboard->text(), QStringLiteral("an address copied later"));

    // At quit (the same slot) the phrase goes at once.
    SeedClipboard atQuit;
    ASSERT_TRUE(atQuit.Copy(phrase));
    EXPECT_EQ(atQuit.ClearAfterMs(), 60 * 1000);
    atQuit.ClearIfHeld();
    EXPECT_TRUE(clipboard->text().isEmpty());
}
