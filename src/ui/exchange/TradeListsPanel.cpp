/*
 * Builds the widgets of the three lists from the generated form, styles them and sets their
 * captions and empty-page texts; the owner calls RetranslateUi again after a language change, as
 * the panel does not listen for one.
 */
#include "ui/exchange/TradeListsPanel.h"

#include "ui/widgets/StyleSheetFile.h"

#include "ui_TradeListsPanel.h"

TradeListsPanel::TradeListsPanel(QWidget* parent) : QWidget(parent), ui(new Ui::TradeListsPanel) {
    setStyleSheet(velkor::widgets::StyleSheetFile("trade-lists-panel"));
    ui->setupUi(this);
    // Needs the labels that setupUi has just created.
    RetranslateUi();
}

TradeListsPanel::~TradeListsPanel() {
    // The widgets are children of the panel; this frees only the struct that points to them.
    delete ui;
}

void TradeListsPanel::RetranslateUi() {
    // The texts belong to the page's translation context, whichever panel shows them.
    ui->label_26->setText(QCoreApplication::translate("ExchangeTradePage", "ACTIVE ORDERS"));
    ui->label_3->setText(QCoreApplication::translate("ExchangeTradePage", "No active orders yet"));
    ui->label_27->setText(QCoreApplication::translate("ExchangeTradePage", "SWAPS IN PROGRESS"));
    ui->label_2->setText(QCoreApplication::translate("ExchangeTradePage", "No swaps in progress yet"));
    ui->label_28->setText(QCoreApplication::translate("ExchangeTradePage", "RECENT SWAPS"));
    ui->label_4->setText(QCoreApplication::translate("ExchangeTradePage", "No recent swaps yet"));
}

#include "moc_TradeListsPanel.cpp"
