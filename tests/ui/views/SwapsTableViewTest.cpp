// The swap cards of a swaps view over swap table models fed with real swap records, driven by
// clicks: one card per swap, common column widths, one open card that follows its swap, the road
// line and the copy menu of a step.

#include "ui/common/SwapRecords.h"
#include "ui/common/UiTestHelpers.h"

#include "app/languages/Languages.h"
#include "app/notifications/Informer.h"
#include "common/FastWalletKey.h"
#include "ui/models/SwapsTableModel.h"
#include "ui/views/SwapWidget.h"
#include "ui/views/SwapsTableView.h"
#include "ui/widgets/StateLine.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkor::test::swaps_table_view_test {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::models::SwapsTableModel;
using velkor::test::Swaps;
using velkor::test::WaitUntil;
using velkor::views::SwapsTableView;
using velkor::widgets::StateLine;
using velkor::widgets::SwapWidget;

namespace {

[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

struct Page : Swaps {
    SwapsTableView* view = new SwapsTableView(&window);

    explicit Page(int kind) {
        view->SetModel(new SwapsTableModel(wallet.get(), kind));
        view->SetMinimumColumnWidths({100, 100, 100, 100});
        view->resize(900, 600);
        window.show();
        view->show();
    }
    SwapWidget* Card(int row) const { return view->Cards().value(row); }
    QString Opened() const { return view->property("last-visible-swap-id").toString(); }
    std::vector<bool> OpenCards() const {
        std::vector<bool> open;
        for (const SwapWidget* card : view->Cards()) {
            open.push_back(card->IsLogsVisible());
        }
        return open;
    }
    void Update(const CoinSwap& swap) const { Processor()->OnCoinSwapUpdated(swap); }
};

QString Texts(const SwapWidget* card) {
    QStringList texts;
    for (int column = 0; column < SwapWidget::kColumns; ++column) {
        texts << card->ColumnLabel(column)->text();
    }
    return texts.join('|');
}

void Click(SwapWidget* card) {
    QTest::mouseClick(card, Qt::LeftButton, {}, card->ColumnLabel(3)->geometry().center());
}

// The texts and tool tips of the copy menu of a cell of a steps table; the action `trigger` (none
// when negative) is triggered before the menu closes.
std::pair<QStringList, QStringList> StepMenu(QTableView* table, int row, int column, int trigger) {
    QStringList seen;
    QStringList tips;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            seen << action->text();
            tips << action->toolTip();
        }
        if (trigger >= 0) {
            menu->actions().at(trigger)->trigger();
        }
        menu->close();
    });
    const QRect cell = table->visualRect(table->model()->index(row, column));
    Q_EMIT table->customContextMenuRequested(cell.center());
    QApplication::processEvents();
    return std::make_pair(seen, tips);
}

}  // namespace

TEST(SwapsTableView, ShowsOneCardPerSwapAndKeepsTheOpenedSwapOpenWhereverItMoves) {
    Page p(SwapsTableModel::kSwapsInProgress);
    p.Update(p.Make("old", 1000, false, "Waiting for funding"));
    p.Update(p.Make("new", 2000, false, "Funding"));
    ASSERT_TRUE(WaitUntil([&] { return p.view->Cards().size() == 2 && !p.Card(1)->ColumnLabel(3)->text().isEmpty(); },
                          5000));

    // The header names the model's columns; the cards show their rows, every other one shaded.
    QStringList header;
    for (const QLabel* label : p.view->HeaderLabels()) {
        header << label->text();
    }
    EXPECT_EQ(header, (QStringList{"From", "To", "Price", "Status", ""}));
    EXPECT_EQ(Texts(p.Card(0)), "1.5 XMR|0.0075 BTC|0.005|Funding");
    EXPECT_EQ(Texts(p.Card(1)), "1.5 XMR|0.0075 BTC|0.005|Waiting for funding");
    EXPECT_TRUE(p.Card(0)->styleSheet().contains("rgba(57, 60, 67, 255)")) << p.Card(0)->styleSheet().toStdString();
    EXPECT_TRUE(p.Card(1)->styleSheet().contains("rgba(0, 0, 0, 0)")) << p.Card(1)->styleSheet().toStdString();

    // Header and cards share each column's width: the widest text, never below the minimum.
    const QList<int> widths = p.view->ColumnWidths();
    ASSERT_EQ(widths.size(), 4);
    for (int column = 0; column < 4; ++column) {
        EXPECT_GE(widths[column], 100);
        EXPECT_GE(widths[column], p.Card(1)->ColumnLabel(column)->sizeHint().width());
        EXPECT_EQ(p.view->HeaderLabels()[column]->minimumWidth(), widths[column]);
        EXPECT_EQ(p.Card(0)->ColumnLabel(column)->minimumWidth(), widths[column]);
    }
    EXPECT_GT(widths[3], 100) << "\"Waiting for funding\" is wider than 100 pixels";

    // A click opens a card; a click on another opens that one and closes the first.
    Click(p.Card(1));
    EXPECT_EQ(p.OpenCards(), (std::vector<bool>{false, true}));
    EXPECT_EQ(p.Opened(), "old");
    Click(p.Card(0));
    EXPECT_EQ(p.OpenCards(), (std::vector<bool>{true, false}));
    EXPECT_EQ(p.Opened(), "new");
    // The list asks for room for every card, the open one included.
    int height = 0;
    for (const SwapWidget* card : p.view->Cards()) {
        height += card->sizeHint().height();
    }
    EXPECT_EQ(p.view->ScrollArea()->minimumHeight(), height);

    // A newer swap comes in at the top: the open swap moved to the second card, which opens, and
    // its steps table lists that swap's steps.
    p.Update(p.Make("newest", 3000, false, "Started"));
    ASSERT_TRUE(WaitUntil([&] { return p.view->Cards().size() == 3; }, 5000));
    EXPECT_EQ(Texts(p.Card(0)), "1.5 XMR|0.0075 BTC|0.005|Started");
    EXPECT_EQ(Texts(p.Card(1)), "1.5 XMR|0.0075 BTC|0.005|Funding");
    EXPECT_EQ(p.OpenCards(), (std::vector<bool>{false, true, false}));
    CoinSwap stepped = p.Make("new", 2000, false, "Funded");
    stepped.AddSwapLog({2, "Fund confirmed", {}, 2100});
    p.Update(stepped);
    ASSERT_TRUE(WaitUntil([&] { return p.Card(1)->StepsTable()->model()->rowCount() == 3; }, 5000));
    EXPECT_EQ(p.Card(1)->StepsTable()->model()->index(0, 1).data().toString(), "Fund confirmed");
    EXPECT_EQ(Texts(p.Card(1)), "1.5 XMR|0.0075 BTC|0.005|Funded");

    // Pressed on the card and released off it, or clicked on the open steps: nothing toggles.
    SwapWidget* open = p.Card(1);
    QTest::mousePress(open, Qt::LeftButton, {}, open->ColumnLabel(0)->geometry().center());
    QTest::mouseRelease(open, Qt::LeftButton, {}, QPoint(open->width() + 20, -20));
    QTest::mouseClick(open->StepsTable()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(p.OpenCards(), (std::vector<bool>{false, true, false}));

    // The open swap finishes and leaves the list: no card is open, and none of the cards left
    // shows it.
    p.Update(p.Make("new", 2000, true, "Completed"));
    ASSERT_TRUE(WaitUntil([&] { return p.view->Cards().size() == 2; }, 5000));
    EXPECT_EQ(p.OpenCards(), (std::vector<bool>{false, false}));
    EXPECT_EQ(Texts(p.Card(1)), "1.5 XMR|0.0075 BTC|0.005|Waiting for funding");
    EXPECT_EQ(p.Opened(), "new");

    // Clicking the open card closes every card and forgets the swap.
    Click(p.Card(0));
    Click(p.Card(0));
    EXPECT_EQ(p.OpenCards(), (std::vector<bool>{false, false}));
    EXPECT_EQ(p.Opened(), "");
}

TEST(SwapsTableView, ARecentSwapsViewListsTheStoredFinishedSwapsAndTakesSwapsAsTheyFinish) {
    Swaps stored;
    stored.Store(stored.Make("done", 1500, true, "Completed"));
    stored.Store(stored.Make("running", 1000, false, "Funding"));
    // The same store opened again, as after a restart of the program.
    SwapsTableView recent(&stored.window);
    recent.SetModel(new SwapsTableModel(stored.wallet.get(), SwapsTableModel::kFinishedSwaps));
    ASSERT_TRUE(WaitUntil([&] { return recent.Cards().size() == 1 && !Texts(recent.Cards()[0]).isEmpty(); }, 10000));
    EXPECT_EQ(Texts(recent.Cards()[0]), "1.5 XMR|0.0075 BTC|0.005|Completed");

    stored.Processor()->OnCoinSwapUpdated(stored.Make("running", 1000, true, "Refunded"));
    ASSERT_TRUE(WaitUntil([&] { return recent.Cards().size() == 2; }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return Texts(recent.Cards()[1]).endsWith("Refunded"); }, 5000));
    EXPECT_TRUE(Texts(recent.Cards()[0]).endsWith("Completed"));
}

TEST(SwapsTableView, AnOpenCardShowsItsRoadAndOffersTheMetaDataOfAStepForCopying) {
    Page p(SwapsTableModel::kAllSwaps);
    CoinSwap swap = p.Make("road", 1000, false, "Funding");
    Swaps::SetRoad(swap);
    const std::string address(120, 'q');
    swap.AddSwapLog({3, "Refund refused", {{"txid", "cd"}, {"address", address}}, 1003});
    p.Update(swap);
    ASSERT_TRUE(WaitUntil([&] { return p.view->Cards().size() == 1; }, 5000));
    SwapWidget* card = p.Card(0);
    ASSERT_TRUE(WaitUntil([&] { return card->StepsTable()->model()->rowCount() == 3; }, 5000));
    EXPECT_FALSE(card->RoadLine()->isVisible());
    EXPECT_FALSE(card->StepsTable()->isVisible());

    Click(card);
    ASSERT_TRUE(card->RoadLine()->isVisible());
    ASSERT_TRUE(card->StepsTable()->isVisible());
    const QList<StateLine::Point> points = card->RoadLine()->GetPoints();
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[0].text, "Started");
    EXPECT_EQ(points[0].pointColor, QColor(93, 214, 0));
    EXPECT_EQ(points[1].pointColor, QColor(237, 177, 0));
    EXPECT_EQ(points[1].lineColor, QColor(237, 177, 0));
    EXPECT_EQ(points[2].lineColor, QColor(121, 124, 127));
    // Dots at x = 5 + 5 + i * step on y = 20 + 5, with the card's margins of 5 and 20.
    const QImage road = card->RoadLine()->grab().toImage();
    const int step = (road.width() - 10 - 14) / 2;
    EXPECT_EQ(road.pixelColor(10, 25), QColor(93, 214, 0));
    EXPECT_EQ(road.pixelColor(10 + step, 25), QColor(237, 177, 0));
    EXPECT_EQ(road.pixelColor(10 + 2 * step, 25), QColor(121, 124, 127));

    QTableView* table = card->StepsTable();
    const auto menuAt = [&](int row, int column, int trigger) {
        return StepMenu(table, row, column, trigger);
    };

    // The time and flag columns offer nothing, nor does a step without meta-data.
    EXPECT_TRUE(menuAt(0, 0, -1).first.isEmpty());
    EXPECT_TRUE(menuAt(0, 2, -1).first.isEmpty());
    EXPECT_TRUE(menuAt(1, 1, -1).first.isEmpty()) << "the step \"Odd state\" has no meta-data";

    // The newest step offers its two items in order; the long one is cut in the middle, and its
    // tool tip, the clipboard and the notification carry it whole.
    QSignalSpy notices(&Informer::Instance(), &Informer::newMessage);
    const auto [texts, tips] = menuAt(0, 1, 1);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "Copy txid: cd");
    EXPECT_TRUE(texts[1].startsWith("Copy address: q")) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains("...")) << texts[1].toStdString();
    EXPECT_LT(texts[1].size(), int(address.size()));
    EXPECT_EQ(tips[1].toStdString(), address);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), address);
    ASSERT_EQ(notices.count(), 1);
    const auto notice = notices.at(0).at(0).value<Notification>();
    EXPECT_EQ(notice.level, 2);
    EXPECT_EQ(notice.text, "Copied to clipboard");

    // The step table still shows the steps of the card's swap, newest first.
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), "Refund refused");
}

TEST(SwapsTableView, TakesOverItsModelAndPadsTheMinimumWidthsToFourColumns) {
    SwapsTableView view;
    QPointer<QStandardItemModel> first = new QStandardItemModel(0, 5);
    view.SetModel(first);
    EXPECT_EQ(view.HeaderLabels().size(), 5);
    EXPECT_TRUE(view.Cards().isEmpty());
    EXPECT_EQ(view.ScrollArea()->minimumHeight(), 0);

    view.SetMinimumColumnWidths({120, 110});
    ASSERT_EQ(view.ColumnWidths().size(), 4);
    EXPECT_EQ(view.ColumnWidths()[0], 120);
    EXPECT_EQ(view.ColumnWidths()[1], 110);
    EXPECT_LT(view.ColumnWidths()[2], 30) << "a missing minimum is 0, not the default 30";
    view.SetMinimumColumnWidths({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(view.ColumnWidths().size(), 4);

    // Rows of a model that has them when it is attached get their cards at once.
    auto* second = new QStandardItemModel(3, 4);
    second->setHeaderData(0, Qt::Horizontal, "From");
    view.SetModel(second);
    EXPECT_TRUE(first.isNull()) << "the view deletes the model it showed before";
    EXPECT_EQ(view.HeaderLabels().size(), 4);
    EXPECT_EQ(view.HeaderLabels()[0]->text(), "From");
    EXPECT_EQ(view.Cards().size(), 3);
    second->setData(second->index(2, 1), "0.5 BTC");
    EXPECT_EQ(view.Cards()[2]->ColumnLabel(1)->text(), "0.5 BTC");
    // The common width follows the widest text, and shrinks again when it goes.
    second->setData(second->index(1, 3), QString(80, 'w'));
    const int wide = view.ColumnWidths()[3];
    EXPECT_GT(wide, 200);
    EXPECT_EQ(view.HeaderLabels()[3]->minimumWidth(), wide);
    EXPECT_EQ(view.Cards()[0]->ColumnLabel(3)->minimumWidth(), wide);
    second->setData(second->index(1, 3), "w");
    EXPECT_LT(view.ColumnWidths()[3], 60);
    second->removeRows(0, 2);
    EXPECT_EQ(view.Cards().size(), 1);
    EXPECT_EQ(view.Cards()[0]->ColumnLabel(1)->text(), "0.5 BTC") << "the first card now shows the row that was row 2";

    QPointer<QStandardItemModel> last = second;
    // A model with rows dropped before the event loop ran: its cards, still waiting to count
    // their steps, go without reading it.
    view.SetModel(new QStandardItemModel(2, 4));
    view.SetModel(nullptr);
    EXPECT_TRUE(last.isNull());
    EXPECT_TRUE(view.Cards().isEmpty());
    EXPECT_TRUE(view.HeaderLabels().isEmpty());
    QTest::qWait(20);
    EXPECT_TRUE(view.Cards().isEmpty());
}

TEST(SwapsTableView, ACardInProgressAndFinishedReadsRightToLeftInPersian) {
    for (const char* code : {"en_US", "fa_IR"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), code));
        Page progress(SwapsTableModel::kSwapsInProgress);
        SwapsTableView* recent = new SwapsTableView(&progress.window);
        recent->SetModel(new SwapsTableModel(progress.wallet.get(), SwapsTableModel::kFinishedSwaps));
        recent->SetMinimumColumnWidths({100, 100, 100, 100});
        recent->setGeometry(0, 0, 900, 400);
        progress.view->setGeometry(0, 0, 900, 400);
        recent->show();

        CoinSwap swap = progress.Make("shown", 1000, false, "Waiting for the fund to confirm");
        Swaps::SetRoad(swap);
        swap.AddSwapLog({1, "Fund sent", {{"txid", std::string(64, 'a')}}, 1003});
        progress.Update(swap);
        ASSERT_TRUE(WaitUntil([&] { return progress.view->Cards().size() == 1; }, 5000));
        SwapWidget* card = progress.Card(0);
        ASSERT_TRUE(WaitUntil([&] { return card->StepsTable()->model()->rowCount() == 3; }, 5000));
        Click(card);
        ASSERT_TRUE(card->RoadLine()->isVisible());
        QApplication::processEvents();
        const bool rtl = std::string(code) == "fa_IR";
        EXPECT_EQ(card->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // The first column stands where a reader of the language begins.
        EXPECT_EQ(card->ColumnLabel(0)->x() > card->ColumnLabel(3)->x(), rtl);
        // Titles and texts line up at the reader's side of their columns, whatever the script of
        // each text; the road starts there too.
        const Qt::Alignment side = rtl ? Qt::AlignRight : Qt::AlignLeft;
        for (int column = 0; column < SwapWidget::kColumns; ++column) {
            EXPECT_TRUE(card->ColumnLabel(column)->alignment() & side) << column;
            EXPECT_TRUE(progress.view->HeaderLabels()[column]->alignment() & side) << column;
            EXPECT_EQ(card->ColumnLabel(column)->mapTo(progress.view, QPoint()).x(),
                      progress.view->HeaderLabels()[column]->mapTo(progress.view, QPoint()).x() +
                          (rtl ? progress.view->HeaderLabels()[column]->width() - card->ColumnLabel(column)->width() : 0))
                << column;
        }
        const QImage road = card->RoadLine()->grab().toImage();
        const int roadY = 20 + 5;
        const int start = rtl ? road.width() - 1 - 10 : 10;
        EXPECT_EQ(road.pixelColor(start, roadY), QColor(93, 214, 0)) << "the road starts where reading does";
        velkor::test::GrabForReview(*progress.view, QString("swap-card-in-progress-%1").arg(code));

        swap.SetCommonData("swap-is-finished", true);
        swap.SetSwapStatusText("Completed");
        swap.AddSwapLog({2, "Swap completed", {}, 1004});
        progress.Update(swap);
        ASSERT_TRUE(WaitUntil([&] { return progress.view->Cards().isEmpty() && recent->Cards().size() == 1; }, 5000));
        SwapWidget* done = recent->Cards()[0];
        ASSERT_TRUE(WaitUntil([&] { return done->StepsTable()->model()->rowCount() == 4; }, 5000));
        Click(done);
        ASSERT_TRUE(done->StepsTable()->isVisible());
        EXPECT_EQ(done->ColumnLabel(3)->text(), "Completed");
        QApplication::processEvents();
        velkor::test::GrabForReview(*recent, QString("swap-card-finished-%1").arg(code));
    }
}

// The swap engine stores its texts in English; with German chosen the card shows the status, the
// road and every step it knows in German, keeps the ids, codes, counts and the peer's own words of
// a line, and shows a line it does not know as stored. Another language chosen later is followed.
TEST(SwapsTableView, WithGermanChosenACardShowsItsStatusRoadAndKnownStepsInGerman) {
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "de_DE"));
    Page p(SwapsTableModel::kAllSwaps);
    CoinSwap swap = p.Make("german", 1000, false, "Funding");
    Swaps::SetRoad(swap);
    const std::string txid(64, 'e');
    const std::string stored[] = {
        "Start swap",
        "Swap created, id: 3f2a-77",
        "Your are Taker",
        // As records of earlier versions hold it.
        "Maker BTC fund transaction broadcasted, txid: " + txid,
        "Taker XMR fund create transaction confirmed, confirmations count: 10",
        "Taker XMR fund transaction not verified",
        "XMR funding completed",
        "Counterparty's fund message refused: amount %1 off",
        "Maker BTC redeem transaction not sent: too little of the first lock is left for it to be mined "
        "ahead of the cancel",
        "Maker BTC redeem transaction not sent: fee %2 too high",
        "Maker BTC fund transaction exploded",
        "Finished",
        "Nonce gap before the refund transaction at nonce 7 filled at nonce 8, txid: 0xab",
    };
    int64_t time = 1010;
    for (const std::string& line : stored) {
        swap.AddSwapLog({1, line, {}, time++});
    }
    swap.AddSwapLog({1, "Maker ETH deploy transaction confirmed, confirmations count: 2",
                     {{"contract address", "0xc0ffee"}, {"txid", "ab"}}, time++});
    p.Update(swap);
    ASSERT_TRUE(WaitUntil([&] { return p.view->Cards().size() == 1; }, 5000));
    SwapWidget* card = p.Card(0);
    ASSERT_TRUE(WaitUntil([&] { return card->StepsTable()->model()->rowCount() == 16; }, 5000));
    Click(card);
    ASSERT_TRUE(card->StepsTable()->isVisible());

    EXPECT_EQ(card->ColumnLabel(3)->text().toStdString(), "Finanzierung");
    QStringList road;
    for (const StateLine::Point& point : card->RoadLine()->GetPoints()) {
        road << point.text;
    }
    EXPECT_EQ(road, (QStringList{"Gestartet", "Finanzierung", "Abgeschlossen"}));

    // Newest first, as the steps table lists them; "Odd state" and "Funded" come from the fixture.
    QStringList steps;
    const QAbstractItemModel* table = card->StepsTable()->model();
    for (int row = 0; row < table->rowCount(); ++row) {
        steps << table->index(row, 1).data().toString();
    }
    const QStringList expected = {
        "Maker ETH: Bereitstellungstransaktion bestätigt, Anzahl der Bestätigungen: 2",
        "Nonce-Lücke vor der Rückerstattungstransaktion bei Nonce 7 mit Nonce 8 gefüllt, txid: 0xab",
        "Abgeschlossen",
        "Maker BTC fund transaction exploded",
        "Maker BTC: Einlösetransaktion nicht gesendet: fee %2 too high",
        "Maker BTC: Einlösetransaktion nicht gesendet: von der ersten Sperre ist zu wenig übrig, um sie "
        "vor dem Abbruch zu minen",
        "Nachricht fund der Gegenpartei abgelehnt: amount %1 off",
        "XMR: Finanzierung abgeschlossen",
        "Taker XMR: Finanzierungstransaktion nicht verifiziert",
        "Taker XMR: Swap-Anlagetransaktion bestätigt, Anzahl der Bestätigungen: 10",
        "Maker BTC: Finanzierungstransaktion gesendet, txid: " + QString::fromStdString(txid),
        "Ihre Rolle: Taker",
        "Swap erstellt, ID: 3f2a-77",
        "Swap gestartet",
        "Odd state",
        "Funded",
    };
    EXPECT_EQ(steps, expected) << steps.join("\n").toStdString();
    // The copy menu names a step's items in German too, but for the "txid" every line shows.
    EXPECT_EQ(StepMenu(card->StepsTable(), 0, 1, -1).first,
              (QStringList{"Vertragsadresse kopieren: 0xc0ffee", "txid kopieren: ab"}));
    QApplication::processEvents();
    velkor::test::GrabForReview(*p.view, "swap-card-de_DE");

    // Back to English: the open card reads its row again in the new language.
    ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), "en_US"));
    ASSERT_TRUE(WaitUntil([&] { return card->ColumnLabel(3)->text() == "Funding"; }, 5000))
        << card->ColumnLabel(3)->text().toStdString();
    EXPECT_EQ(card->RoadLine()->GetPoints().value(0).text.toStdString(), "Started");
    EXPECT_EQ(table->index(11, 1).data().toString().toStdString(), "You are Taker");
    EXPECT_EQ(table->index(7, 1).data().toString().toStdString(), "XMR funding completed");
    // A line of a record stored by an earlier version reads in today's wording.
    EXPECT_EQ(table->index(10, 1).data().toString().toStdString(),
              "Maker BTC fund transaction broadcast, txid: " + txid);
}
}  // namespace velkor::test::swaps_table_view_test
