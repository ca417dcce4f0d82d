#include "ui/exchange/ExchangePageWidget.h"

#include "ui/exchange/ExchangeTradePage.h"
#include "ui/widgets/StyleSheetFile.h"

#include "ui_ExchangePageWidget.h"

#include <QEvent>
#include <QStackedWidget>

ExchangePageWidget::ExchangePageWidget(velkor::core::wallet::Wallet* wallet, QWidget* parent)
    : QWidget(parent), ui(new Ui::ExchangePageWidget) {
    // The sheet comes before the children, so each is styled once as it is first shown instead of
    // all of them again when it is set; the trade page is made under the stack that keeps it.
    setStyleSheet(velkor::widgets::StyleSheetFile("exchange-page"));
    // The form connects the button's clicked to on_btnTrade_clicked by name.
    ui->setupUi(this);
    stack = new QStackedWidget(ui->exchangeContent);
    ui->verticalLayout_3->addWidget(stack);
    trade_page = new ExchangeTradePage(wallet, stack);
    stack->addWidget(trade_page);
    ui->btnTrade->setChecked(true);
    current_tab = 1;
    stack->setCurrentWidget(trade_page);
}

ExchangePageWidget::~ExchangePageWidget() {
    delete ui;
}

void ExchangePageWidget::on_btnTrade_clicked() {
    ui->btnTrade->setChecked(true);
    current_tab = 1;
    stack->setCurrentWidget(trade_page);
}

void ExchangePageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}

#include "moc_ExchangePageWidget.cpp"
