#include "ui/exchange/ExchangePageWidget.h"

#include "ui/exchange/ExchangeTradePage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

ExchangePageWidget::ExchangePageWidget(velkor::core::wallet::Wallet* wallet, QWidget* parent) : QWidget(parent) {
    setObjectName("ExchangePageWidget");
    resize(730, 825);
    setWindowTitle("Form");
    setToolTipDuration(0);
    auto* column = new QVBoxLayout(this);
    column->setObjectName("verticalLayout");
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QWidget(this);
    buttons->setObjectName("btns");
    buttons->setStyleSheet("QPushButton { font: 700 14px \"Roboto Mono\"; }"
                           "QPushButton#btnTrade { background: #2D3136; color: #ffffffff; border: none; }"
                           "QPushButton#btnTrade:checked { color: #efad0d; background: #27292D; }");
    auto* row = new QHBoxLayout(buttons);
    row->setObjectName("horizontalLayout");
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    btnTrade = new QPushButton(tr("TRADE"), buttons);
    btnTrade->setObjectName("btnTrade");
    btnTrade->setMinimumHeight(40);
    btnTrade->setCheckable(true);
    btnTrade->setChecked(true);
    btnTrade->setAutoExclusive(true);
    row->addWidget(btnTrade);
    exchangeContent = new QWidget(this);
    exchangeContent->setObjectName("exchangeContent");
    exchangeContent->setStyleSheet("background-color: #2D3136");
    auto* content = new QVBoxLayout(exchangeContent);
    content->setObjectName("verticalLayout_3");
    content->setSpacing(0);
    content->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buttons);
    column->addWidget(exchangeContent, 1);
    connect(btnTrade, &QPushButton::clicked, this, &ExchangePageWidget::on_btnTrade_clicked);

    stack = new QStackedWidget(exchangeContent);
    content->addWidget(stack);
    trade_page = new ExchangeTradePage(wallet, this);
    stack->addWidget(trade_page);
    btnTrade->setChecked(true);
    current_tab = 1;
    stack->setCurrentWidget(trade_page);
}

ExchangePageWidget::~ExchangePageWidget() = default;

void ExchangePageWidget::on_btnTrade_clicked() {
    btnTrade->setChecked(true);
    current_tab = 1;
    stack->setCurrentWidget(trade_page);
}

void ExchangePageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        btnTrade->setText(tr("TRADE"));
    }
    QWidget::changeEvent(event);
}
