// The notifications log: every notification posted to the hub while the model lives, newest
// first, with its level as a coloured word and arrow and its text on one line.

#include "ui/common/UiTestHelpers.h"

#include "app/notifications/Informer.h"
#include "ui/models/NotificationsTableModel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QSignalSpy>
#include <QSize>
#include <QThread>

#include <gtest/gtest.h>

using velkor::models::NotificationsTableModel;
using velkor::test::WaitUntil;

namespace {

// A missing value comes back here as an empty string, so checks for absent data ask the variant
// for isValid() instead of using this.
QString Cell(const NotificationsTableModel& model, int row, int column, int role = Qt::DisplayRole) {
    return model.index(row, column).data(role).toString();
}

// If the model gives no brush, the default one is black, which no expected colour equals, so a
// missing role fails too.
QColor Foreground(const NotificationsTableModel& model, int row, int column) {
    return model.index(row, column).data(Qt::ForegroundRole).value<QBrush>().color();
}

// The arrow of a row as pixels, to tell the icons apart.
QImage Arrow(const NotificationsTableModel& model, int row) {
    return model.index(row, NotificationsTableModel::kArrowColumn)
        .data(Qt::DecorationRole)
        .value<QIcon>()
        .pixmap(20, 15)
        .toImage();
}

}  // namespace

TEST(NotificationsTableModel, ListsNotificationsFromAnyThreadNewestFirstWithTheirLevelColoursAndArrows) {
    NotificationsTableModel model;
    // Rechecks the model's consistency at each change it signals and aborts on a breach. Declared
    // after the model so that it is destroyed first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 4);

    // Listed in posting order, oldest first; the table shows them the other way round.
    const struct {
        int level;
        const char* word;
        QColor colour;
    } levels[] = {{1, "Text", QColor(255, 255, 255)},
                  {2, "Info", QColor(126, 211, 33)},
                  {3, "Warning", QColor(239, 173, 13)},
                  {4, "Error", QColor(232, 50, 50)},
                  {5, "Text", QColor(255, 255, 255)}};
    // Posted from a worker thread, as accounts and tasks do; each arrives on this thread.
    QThread* poster = QThread::create([&] {
        for (const auto& level : levels) {
            Informer::Post(level.level, QStringLiteral("level %1").arg(level.level));
        }
    });
    poster->start();
    // The lambda reads the levels by reference and a running QThread must not be destroyed, so the
    // worker has to end before the delete. This wait runs no event loop.
    poster->wait();
    delete poster;
    // Stops the test on any other count, because the row number is used below to index the five
    // levels.
    ASSERT_TRUE(WaitUntil([&] { return model.rowCount() == 5; }, 5000));
    EXPECT_EQ(inserted.count(), 5);
    for (const QList<QVariant>& insert : inserted) {
        // The signal carries parent, first and last row; 0 and 0 mean one row put in at the top,
        // so five posts give five separate inserts.
        EXPECT_EQ(insert.at(1).toInt(), 0);
        EXPECT_EQ(insert.at(2).toInt(), 0);
    }

    const int n = model.rowCount();
    for (int i = 0; i < n; ++i) {
        // With n = 5, row 0 pairs with levels[4], the last one posted, and row 4 with levels[0].
        const auto& level = levels[n - 1 - i];
        SCOPED_TRACE(level.level);
        EXPECT_EQ(Cell(model, i, NotificationsTableModel::kMessageColumn), QStringLiteral("level %1").arg(level.level));
        EXPECT_EQ(Cell(model, i, NotificationsTableModel::kTypeColumn), level.word);
        EXPECT_EQ(Foreground(model, i, NotificationsTableModel::kTypeColumn), level.colour);
        // The message stays white at every level; only the type word takes the level's colour.
        EXPECT_EQ(Foreground(model, i, NotificationsTableModel::kMessageColumn), QColor(255, 255, 255));
        // The even rows are shaded, the odd ones are not, the type column included.
        const QVariant background = model.index(i, NotificationsTableModel::kTypeColumn).data(Qt::BackgroundRole);
        if (i % 2 == 0) {
            EXPECT_EQ(background.value<QBrush>().color(), QColor(57, 60, 67));
        } else {
            EXPECT_FALSE(background.isValid());
        }
        EXPECT_EQ(model.index(i, NotificationsTableModel::kArrowColumn).data(Qt::SizeHintRole).toSize(), QSize(20, 15));
        // Without this check, two missing arrows would compare equal below and pass as a shared
        // one.
        EXPECT_FALSE(Arrow(model, i).isNull());
        // The time of posting varies, so only its form is checked: text that does not fit the
        // pattern parses to an invalid date.
        EXPECT_TRUE(QDateTime::fromString(Cell(model, i, NotificationsTableModel::kTimeColumn),
                                          "dd.MM.yyyy hh:mm:ss.zzz")
                        .isValid());
    }
    // Unknown levels share the normal arrow; the known ones each have their own.
    EXPECT_EQ(Arrow(model, 0), Arrow(model, 4));
    // Rows 1, 2 and 3 hold levels 4, 3 and 2; rows 0 and 4 hold levels 5 and 1.
    EXPECT_NE(Arrow(model, 1), Arrow(model, 2));
    EXPECT_NE(Arrow(model, 2), Arrow(model, 3));
    EXPECT_NE(Arrow(model, 1), Arrow(model, 0));
    // Row 5 is the first past the end.
    EXPECT_FALSE(model.index(5, 0).data().isValid());
}

TEST(NotificationsTableModel, ShowsAMessageOnOneLineAndKeepsItsBreaksInTheTooltip) {
    NotificationsTableModel model;
    Informer::Post(4, QStringLiteral("first\r\nsecond\nthird\rfourth"));
    ASSERT_TRUE(WaitUntil([&] { return model.rowCount() == 1; }, 5000));
    // A "\r\n" pair becomes one space, not two, and so does a lone "\n"; a lone "\r" stays in the
    // text.
    EXPECT_EQ(Cell(model, 0, NotificationsTableModel::kMessageColumn), "first second third\rfourth");
    EXPECT_EQ(Cell(model, 0, NotificationsTableModel::kMessageColumn, Qt::ToolTipRole),
              "first\r\nsecond\nthird\rfourth");
}

TEST(NotificationsTableModel, NamesItsColumnsInTheHeaderWithTheHeaderFont) {
    NotificationsTableModel model;
    const char* const titles[] = {"Type:", "When:", "", "Message:"};
    for (int section = 0; section < 4; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(model.headerData(section, Qt::Horizontal).toString(), titles[section]);
        const QFont font = model.headerData(section, Qt::Horizontal, Qt::FontRole).value<QFont>();
        // pixelSize() is -1 for a font sized in points, so this also shows that the size was set
        // in pixels.
        EXPECT_EQ(font.pixelSize(), 10);
        EXPECT_EQ(font.weight(), QFont::Medium);
        EXPECT_EQ(model.headerData(section, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(178, 178, 192));
        // Qt's base model would number the rows here; this one returns nothing.
        EXPECT_FALSE(model.headerData(section, Qt::Vertical).isValid());
    }
}
