#pragma once

// The exchange page of the main window: a row of tab buttons (only "TRADE") over a stack that
// holds the trading page.

#include <QWidget>

class QStackedWidget;
class ExchangeTradePage;

namespace Ui {
class ExchangePageWidget;
}

namespace velkor::core::wallet {
class Wallet;
}

class ExchangePageWidget : public QWidget {
    Q_OBJECT

public:
    // `wallet` is not owned and outlives the page.
    ExchangePageWidget(velkor::core::wallet::Wallet* wallet, QWidget* parent = nullptr);
    ~ExchangePageWidget() override;

    ExchangeTradePage* GetTradePage() const { return trade_page; }

private Q_SLOTS:
    void on_btnTrade_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::ExchangePageWidget* ui;
    int current_tab = 1;
    QStackedWidget* stack = nullptr;
    ExchangeTradePage* trade_page = nullptr;
};
