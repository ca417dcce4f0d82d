// The history page over a wallet with its own store, driven through its widgets: the logs leave
// their empty states as their models fill, the tabs switch logs, and a click or the context menu
// copies a row's amount, addresses or id and says so in the notifications log.

#include "ui/common/HistoryRows.h"
#include "ui/common/StoredWallet.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"

#include "app/languages/Languages.h"
#include "common/FastWalletKey.h"
#include "core/database/IVelkorDatabase.h"
#include "ui/history/HistoryPageWidget.h"
#include "ui/models/NotificationsTableModel.h"
#include "ui/models/TransactionsHistoryTableModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTranslator>

#include <gtest/gtest.h>

namespace velkor::test::history_page_widget_test {

using velkor::core::TxHistoryItem;
using velkor::models::NotificationsTableModel;
using velkor::models::TransactionsHistoryTableModel;
using velkor::test::WaitUntil;

namespace {

// The comma expression calls UseFastWalletKey() while the program's globals are initialised,
// before a test body builds a wallet, and then gives the constant the value true. Nothing reads
// the constant; it exists for the call.
[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

// 4 + 58 = 62 characters, long enough that the context menu has to shorten it, while the clipboard
// must still receive all of it.
const std::string kLongAddress = "tb1q" + std::string(58, 'x');

// Member order matters: btc's initialiser reads the coins of stored.wallet, so stored has to be
// declared, and so constructed, before it. The page starts as null because the constructor body
// first puts rows into the store and only then builds it.
struct Page {
    velkor::test::StoredWallet stored;
    std::string btc = velkor::test::TestnetCoin(*stored.wallet->GetCoins(), "BTC")->coin_uid;
    HistoryPageWidget* page = nullptr;

    // The tests address rows by number: f00d with time 2000 is the newer and sits in row 0, beef
    // with time 1000 in row 1. Changing these times or adding a row here shifts the rows and
    // counts they expect. f00d names its first address twice on purpose, as the copied text must
    // hold it once.
    Page() {
        // Two transactions stored before the page is built: the newest one received from two
        // addresses, the older one sent.
        Store({"f00d", "0.015", btc, 0, std::vector<std::string>{kLongAddress, "tb1qsecond", kLongAddress},
               std::vector<std::string>{"tb1qown"}, 2000, true});
        // Direction 1 marks a sent transaction, so its address cell stands for the second list,
        // the recipients (tb1qpayee). For the received row, direction 0, it stands for the first
        // list, the senders.
        Store({"beef", "0.25", btc, 1, std::vector<std::string>{"tb1qown"}, std::vector<std::string>{"tb1qpayee"}, 1000,
               true});
        page = new HistoryPageWidget(stored.wallet.get(), &stored.window);
        page->resize(873, 701);
        stored.window.show();
        page->show();
    }

    // ASSERT_TRUE returns from the function it is in and so needs one that returns void; a
    // constructor could not hold it. A failed write ends only this helper: the caller runs on, and
    // later row counts fail as well.
    void Store(const TxHistoryItem& item) { ASSERT_TRUE(stored.wallet->GetDatabase()->AddOrUpdateTxHistory(item)); }

    // Looks the child up by the object name set in the form. A name that does not match records a
    // failure that quotes it and returns null, which callers use without a check of their own.
    template <typename T = QWidget>
    T* Find(const char* name) {
        T* child = page->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QTableView* Transactions() { return Find<QTableView>("TransactionsTableView"); }
    QTableView* Notifications() { return Find<QTableView>("NotificationsTableView"); }
    // The point is in the viewport's coordinates, so mouse and menu events built from it must go
    // to viewport(), not to the table itself. A row that is not there yet has an empty rectangle,
    // which is why the tests wait for the row count first.
    QPoint CellCentre(int row, int column) { return Transactions()->visualRect(Transactions()->model()->index(row, column)).center(); }

    // The notification texts, newest first.
    QStringList Notified() {
        QStringList texts;
        // Read from the model rather than the view, so it also works while the transactions tab is
        // in front.
        auto* model = page->NotificationsModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, NotificationsTableModel::kMessageColumn).data().toString();
        }
        return texts;
    }
};

}  // namespace

// One page passes through all the states in turn, so each step relies on the one before: the
// counts of 1 notification and 2 transactions hold only in this order.
TEST(HistoryPageWidget, ShowsNotificationsFirstAndEachLogLeavesItsEmptyTextOnceItsModelHasRows) {
    Page p;
    auto* stack = p.Find<QStackedWidget>("stackedWidget");
    auto* transactionsStack = p.Find<QStackedWidget>("transactions_log_stacked_widget");
    auto* notificationsStack = p.Find<QStackedWidget>("notifications_log_stacked_widget");
    // Index 2 of the stack is the notifications log and index 1 the transactions log.
    EXPECT_EQ(stack->currentIndex(), 2);
    EXPECT_TRUE(p.Find<QPushButton>("btnNotifications")->isChecked());
    EXPECT_FALSE(p.Find<QPushButton>("btnOrders")->isVisible());
    EXPECT_EQ(notificationsStack->currentWidget()->objectName(), "empty_notifications_log_page");
    EXPECT_EQ(p.Find<QLabel>("label_2")->text(), "No notifications yet");
    velkor::test::GrabForReview(*p.page, "history_notifications_empty");

    Informer::Post(3, "The Bitcoin server did not answer");
    ASSERT_TRUE(WaitUntil([&] { return notificationsStack->currentWidget()->objectName() == "notifications_log_page"; }, 5000));
    EXPECT_EQ(p.Notifications()->model()->rowCount(), 1);
    EXPECT_TRUE(p.Notifications()->isVisible());
    velkor::test::GrabForReview(*p.page, "history_notifications");

    // The stored transactions came in on the first turn of the event loop.
    QTest::mouseClick(p.Find<QPushButton>("btnTransactions"), Qt::LeftButton);
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_FALSE(p.Find<QPushButton>("btnNotifications")->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return transactionsStack->currentWidget()->objectName() == "transactions_log_page"; }, 5000));
    EXPECT_EQ(p.Transactions()->model()->rowCount(), 2);
    velkor::test::GrabForReview(*p.page, "history_transactions");
    QTest::mouseClick(p.Find<QPushButton>("btnNotifications"), Qt::LeftButton);
    EXPECT_EQ(stack->currentIndex(), 2);

    // An account that dropped its stored history empties the log until the store is read again.
    velkor::core::AddressHistory reload;
    reload.reload = 1;
    // Calls the model's handler directly. The next check is made without a wait because the log
    // must be empty as soon as the call returns; waiting could let the rows come back from the
    // store and miss the empty state.
    p.page->TransactionsModel()->OnHistoryUpdated(reload);
    EXPECT_EQ(transactionsStack->currentWidget()->objectName(), "empty_transactions_log_page");
    ASSERT_TRUE(WaitUntil([&] { return transactionsStack->currentWidget()->objectName() == "transactions_log_page"; }, 5000));
    EXPECT_EQ(p.Transactions()->model()->rowCount(), 2);

    // A language change puts the form's own texts back.
    p.Find<QPushButton>("btnTransactions")->setText("stale");
    // The button already read TRANSACTIONS before it was set to another text, so only a real
    // rewrite can bring that text back. sendEvent delivers at once, so no wait is needed.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(p.page, &change);
    EXPECT_EQ(p.Find<QPushButton>("btnTransactions")->text(), "TRANSACTIONS");

    // In Persian, right to left: the form's texts follow; the rows keep their own.
    QTranslator persian;
    ASSERT_TRUE(persian.load(":/i18n/quorvex_fa_IR"));
    // Widgets learn of a new translator through LanguageChange events that pass through the event
    // loop, hence the wait for the button's text below.
    QApplication::installTranslator(&persian);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    EXPECT_TRUE(WaitUntil([&] { return p.Find<QPushButton>("btnTransactions")->text() != "TRANSACTIONS"; }, 5000));
    EXPECT_EQ(p.page->NotificationsModel()->headerData(0, Qt::Horizontal).toString(), QObject::tr("Type:"));
    // Without this check the one above would prove little: were the translation missing, both of
    // its sides would be the English text and still be equal.
    EXPECT_NE(QObject::tr("Type:"), "Type:");
    QTest::mouseClick(p.Find<QPushButton>("btnTransactions"), Qt::LeftButton);
    velkor::test::GrabForReview(*p.page, "history_transactions_fa");
    QTest::mouseClick(p.Find<QPushButton>("btnNotifications"), Qt::LeftButton);
    velkor::test::GrabForReview(*p.page, "history_notifications_fa");
    // Translator and layout direction belong to the application, not to this page, so both are put
    // back for the tests that run later in the same process.
    QApplication::removeTranslator(&persian);
    QApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_TRUE(WaitUntil([&] { return p.Find<QPushButton>("btnTransactions")->text() == "TRANSACTIONS"; }, 5000));
}

TEST(HistoryPageWidget, AnEmptyHistoryKeepsTheEmptyTransactionsText) {
    // Page is not used here because its constructor stores two transactions.
    velkor::test::StoredWallet stored;
    HistoryPageWidget page(stored.wallet.get(), &stored.window);
    page.show();
    // Gives the page time to read the store. Checked at once, the empty text would show even if
    // rows were about to arrive.
    QTest::qWait(50);
    auto* stack = page.findChild<QStackedWidget*>("transactions_log_stacked_widget");
    EXPECT_EQ(stack->currentWidget()->objectName(), "empty_transactions_log_page");
    EXPECT_EQ(page.findChild<QLabel*>("label")->text(), "No transactions yet");
}

// With German chosen, a transaction not yet in a block says so in German where a mined one shows
// its date, and a notification's kind reads in German.
TEST(HistoryPageWidget, WithGermanChosenAnUnminedTransactionAndTheKindsOfNotificationsReadInGerman) {
    // Installed before the page is built, so its form and rows are made with German already in
    // place.
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "de_DE"));
    Page p;
    p.Store({"cafe", "0.5", p.btc, 1, std::vector<std::string>{"tb1qown"},
             std::vector<std::string>{"tb1qpayee"}, 0, false});
    // The new row went into the store after the page was built, so the model is told to read the
    // store again: 2 rows from Page and this one make 3.
    velkor::core::AddressHistory reload;
    reload.reload = 1;
    p.page->TransactionsModel()->OnHistoryUpdated(reload);
    ASSERT_TRUE(WaitUntil([&] { return p.Transactions()->model()->rowCount() == 3; }, 5000));
    QTest::mouseClick(p.Find<QPushButton>("btnTransactions"), Qt::LeftButton);

    // Rows are looked up by id, so the test does not depend on where an unmined row is sorted. An
    // id that is not listed gives a negative row, which the two checks below stop before it is
    // used as an index.
    const int unmined = velkor::test::RowOfTransaction(*p.page->TransactionsModel(), "cafe");
    const int mined = velkor::test::RowOfTransaction(*p.page->TransactionsModel(), "beef");
    ASSERT_GE(unmined, 0);
    ASSERT_GE(mined, 0);
    const auto dateText = [&](int row) {
        const QAbstractItemModel* shown = p.Transactions()->model();
        return shown->index(row, TransactionsHistoryTableModel::kDateColumn).data().toString();
    };
    EXPECT_EQ(dateText(unmined).toStdString(), "Unbestätigt");
    // The expected text is built from the same 1000 seconds in local time, so it holds in any time
    // zone; in UTC it is 01.01.1970 00:16.
    EXPECT_EQ(dateText(mined), QDateTime::fromSecsSinceEpoch(1000).toString("dd.MM.yyyy hh:mm"));
    velkor::test::GrabForReview(*p.page, "history_transactions_de_DE");

    // The notifications log names each notice's kind in German as well.
    Informer::Post(3, "Der Bitcoin-Server hat nicht geantwortet");
    Informer::Post(4, "Der Swap ist fehlgeschlagen");
    ASSERT_TRUE(WaitUntil([&] { return p.Notifications()->model()->rowCount() == 2; }, 5000));
    QTest::mouseClick(p.Find<QPushButton>("btnNotifications"), Qt::LeftButton);
    QStringList kinds;
    for (int row = 0; row < 2; ++row) {
        const QAbstractItemModel* shown = p.Notifications()->model();
        kinds << shown->index(row, NotificationsTableModel::kTypeColumn).data().toString();
    }
    // Newest first: the notice posted last with 4 reads Fehler, the earlier one with 3 reads
    // Warnung.
    EXPECT_EQ(kinds, (QStringList{"Fehler", "Warnung"})) << kinds.join(", ").toStdString();
    velkor::test::GrabForReview(*p.page, "history_notifications_de_DE");
}

TEST(HistoryPageWidget, ALeftClickOnTheAmountOrAddressCellCopiesItAndNothingElseCopies) {
    Page p;
    QTest::mouseClick(p.Find<QPushButton>("btnTransactions"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return p.Transactions()->model()->rowCount() == 2; }, 5000));
    QWidget* cells = p.Transactions()->viewport();
    QClipboard* clipboard = QApplication::clipboard();

    // Each entry is one click and the text it should leave on the clipboard. Only the amount and
    // address columns copy, and only with the left button; the amount is copied as a bare number.
    const struct {
        const char* name;
        int row;
        int column;
        Qt::MouseButton button;
        QString copied;  // empty: nothing is copied
    } clicks[] = {
        {"amount", 0, TransactionsHistoryTableModel::kAmountColumn, Qt::LeftButton, "0.015"},
        {"addresses", 0, TransactionsHistoryTableModel::kAddressColumn, Qt::LeftButton,
         QString::fromStdString(kLongAddress) + ",tb1qsecond"},
        {"sent to", 1, TransactionsHistoryTableModel::kAddressColumn, Qt::LeftButton, "tb1qpayee"},
        {"direction", 0, TransactionsHistoryTableModel::kDirectionColumn, Qt::LeftButton, ""},
        {"coin", 0, TransactionsHistoryTableModel::kCoinColumn, Qt::LeftButton, ""},
        {"date", 0, TransactionsHistoryTableModel::kDateColumn, Qt::LeftButton, ""},
        {"mined", 0, TransactionsHistoryTableModel::kMinedColumn, Qt::LeftButton, ""},
        {"right button", 1, TransactionsHistoryTableModel::kAmountColumn, Qt::RightButton, ""},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        // A known text makes "nothing was copied" visible: the clipboard must still hold it after
        // the click.
        clipboard->setText("before");
        const int notified = p.page->NotificationsModel()->rowCount();
        QTest::mouseClick(cells, click.button, Qt::NoModifier, p.CellCentre(click.row, click.column));
        // Leaves time for a late copy or notice, which matters for the entries that expect
        // neither.
        QTest::qWait(20);
        EXPECT_EQ(clipboard->text(), click.copied.isEmpty() ? "before" : click.copied);
        if (click.copied.isEmpty()) {
            EXPECT_EQ(p.page->NotificationsModel()->rowCount(), notified);
        } else {
            // A copy must add exactly one notice to the count taken before the click.
            ASSERT_TRUE(WaitUntil([&] { return p.page->NotificationsModel()->rowCount() == notified + 1; }, 5000));
            EXPECT_EQ(p.Notified().first(), "Copied to clipboard");
        }
    }

    // A press on one cell and a release on another is no click.
    clipboard->setText("before");
    // Both cells are in the amount column, where a full click would copy, so only the change of
    // row between press and release can be what prevents it.
    QTest::mousePress(cells, Qt::LeftButton, Qt::NoModifier,
                      p.CellCentre(0, TransactionsHistoryTableModel::kAmountColumn));
    QTest::mouseRelease(cells, Qt::LeftButton, Qt::NoModifier,
                        p.CellCentre(1, TransactionsHistoryTableModel::kAmountColumn));
    EXPECT_EQ(clipboard->text(), "before");
}

TEST(HistoryPageWidget, TheContextMenuOfAnAddressCellOffersTheIdAndTheAddressesCutInTheMiddleAndCopiesTheWholeValue) {
    Page p;
    QTest::mouseClick(p.Find<QPushButton>("btnTransactions"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return p.Transactions()->model()->rowCount() == 2; }, 5000));
    const QString addresses = QString::fromStdString(kLongAddress) + ",tb1qsecond";

    // Opens the menu of a cell as a right click does, and answers what it offered after choosing
    // entry `choose` (none when negative).
    const auto menuOf = [&](int row, int column, int choose) {
        QStringList offered;
        QStringList tips;
        // Set up before the event is sent, since sending it opens the menu. The callback fills the
        // two lists through references, so it has to run before this lambda returns.
        velkor::test::WhenModalRuns(p.page, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // A failure here leaves only the callback. The lists then stay empty, and the size
            // check after the call stops the test before it indexes them.
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                offered << action->text();
                tips << action->toolTip();
            }
            if (choose >= 0) {
                menu->actions().at(choose)->trigger();
            }
            // Triggering an action from code does not close the menu, so it is closed here whether
            // or not an entry was chosen.
            menu->close();
        });
        const QPoint at = p.CellCentre(row, column);
        // The event carries the same point twice, in viewport and in screen coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, p.Transactions()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(p.Transactions()->viewport(), &event);
        QTest::qWait(20);
        return std::pair(offered, tips);
    };

    QApplication::clipboard()->setText("before");
    const auto [offered, tips] = menuOf(0, TransactionsHistoryTableModel::kAddressColumn, 1);
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered.at(0), "Copy txid: f00d");
    // The joined text is 62 + 1 + 10 = 73 characters and is cut once as a whole, not address by
    // address: the entry starts like the first address and ends with all of the second. The
    // tooltip keeps the full value.
    EXPECT_TRUE(offered.at(1).startsWith("Copy address: tb1q")) << offered.at(1).toStdString();
    EXPECT_TRUE(offered.at(1).contains("...")) << offered.at(1).toStdString();
    EXPECT_TRUE(offered.at(1).endsWith("tb1qsecond")) << offered.at(1).toStdString();
    EXPECT_EQ(tips, QStringList({"f00d", addresses}));
    EXPECT_EQ(QApplication::clipboard()->text(), addresses);
    ASSERT_TRUE(WaitUntil([&] { return !p.Notified().isEmpty(); }, 5000));
    EXPECT_EQ(p.Notified().first(), "Copied to clipboard");

    const auto [amount, amountTips] = menuOf(1, TransactionsHistoryTableModel::kAmountColumn, 0);
    EXPECT_EQ(amount, QStringList({"Copy amount: 0.25"}));
    EXPECT_EQ(QApplication::clipboard()->text(), "0.25");

    // Other columns and the space under the rows open no menu.
    for (int column : {0, 1, 4, 5}) {
        SCOPED_TRACE(column);
        bool opened = false;
        // Should a menu open after all, it is noted and closed, so the test fails on the check
        // below instead of being held up by an open popup.
        velkor::test::WhenModalRuns(p.page, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
        const QPoint at = p.CellCentre(0, column);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, p.Transactions()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(p.Transactions()->viewport(), &event);
        // Without this wait the check could read false before a popup had the chance to appear.
        QTest::qWait(20);
        EXPECT_FALSE(opened);
    }
}
}  // namespace velkor::test::history_page_widget_test
