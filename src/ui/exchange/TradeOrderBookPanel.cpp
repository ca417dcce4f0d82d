/*
 * Builds the order book's widgets from the generated form, styles them and sets the title, the
 * legend tooltip and the market price caption; RetranslateUi runs once from the constructor and
 * again when the owner calls it for a new language.
 */
#include "ui/exchange/TradeOrderBookPanel.h"

#include "ui/widgets/StyleSheetFile.h"

#include "ui_TradeOrderBookPanel.h"

TradeOrderBookPanel::TradeOrderBookPanel(QWidget* parent) : QWidget(parent), ui(new Ui::TradeOrderBookPanel) {
    setStyleSheet(velkor::widgets::StyleSheetFile("trade-order-book-panel"));
    ui->setupUi(this);
    RetranslateUi();
}

TradeOrderBookPanel::~TradeOrderBookPanel() {
    // The child widgets outlive this struct of pointers briefly: the QWidget base deletes them
    // afterwards.
    delete ui;
}

void TradeOrderBookPanel::RetranslateUi() {
    // The texts belong to the page's translation context, whichever panel shows them.
    ui->order_book_widget_label->setText(QCoreApplication::translate("ExchangeTradePage", "ORDER BOOK"));
    // The icon paths are part of the translated string, so a translation has to keep the three
    // image tags.
    ui->order_book_info_widget->setToolTip(QCoreApplication::translate(
        "ExchangeTradePage",
        "<html><head/><body><p><img src=\":/res/svg/ui/orderbook-legend-green.svg\"/> - buy orders with potential to "
        "match your sell order.</p><p><img src=\":/res/svg/ui/orderbook-legend-red.svg\"/> - sell orders with "
        "potential to match your buy order.</p><p><img src=\":/res/svg/ui/orderbook-legend-grey.svg\"/> - orders "
        "that can not match with your order due to lot size restrictions.</p></body></html>"));
    ui->label_13->setText(QCoreApplication::translate("ExchangeTradePage", "Market Price - "));
}

#include "moc_TradeOrderBookPanel.cpp"
