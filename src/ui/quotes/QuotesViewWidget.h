#pragma once

#include "core/quotes/MarketInfo.h"

#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTimer;

namespace velkor::core::coins {
struct Coin;
}
namespace velkor::widgets {
class SimpleChartWidget;
}

// The quote card of one coin in US dollars: its code, the 24-hour change with a red or green
// triangle, a day's chart, the market capitalisation and the 24-hour volume. It asks the quotes
// manager for its symbol when built, on every reconnection of the manager and every five minutes
// once a first chart has come; the side bar hands it the answers.
class QuotesViewWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kUpdateIntervalMs = 300000;

    // `coin` is the coin shown; its code followed by "/USD" is the card's symbol.
    QuotesViewWidget(std::shared_ptr<velkor::core::coins::Coin> coin, QWidget* parent = nullptr);
    ~QuotesViewWidget() override;

    // The coin code followed by "/USD".
    std::string Symbol() const;
    // Whether the five-minute refresh runs (it starts with the first quote that has a chart).
    bool IsUpdateTimerStarted() const { return update_timer_started_; }

Q_SIGNALS:
    void Clicked();

public Q_SLOTS:
    void OnQuoteManagerConnected();
    // Shows a quote of the card's symbol; an invalid quote or one of another symbol is ignored.
    void OnQuotesUpdated(velkor::core::quotes::MarketInfo info);
    void OnUpdateTime();

protected:
    void changeEvent(QEvent* event) override;

private:
    void RequestQuote();
    void RetranslateUi();

    std::shared_ptr<velkor::core::coins::Coin> coin_;
    QTimer* update_timer_ = nullptr;
    bool update_timer_started_ = false;
    QLabel* label_cur_code_ = nullptr;
    QWidget* widget_triangle_ = nullptr;
    QLabel* label_percent_ = nullptr;
    velkor::widgets::SimpleChartWidget* simple_chart_widget_ = nullptr;
    QLabel* label_market_cap_caption_ = nullptr;
    QLabel* label_volume_caption_ = nullptr;
    QLabel* market_cap_label_ = nullptr;
    QLabel* market_cap_change_24h_label_ = nullptr;
    QPushButton* button_ = nullptr;
};
