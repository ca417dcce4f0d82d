#pragma once

// The widgets and state of one order form of the trade page, so that the buy and the sell form
// share one piece of code. Private to the page's sources.

#include "ui/exchange/ExchangeTradePage.h"

#include <array>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace velkor::widgets {
class InputLineEdit;
}

struct ExchangeTradePage::FormSide {
    bool buy = true;
    // 1 buy, 2 sell.
    int operation = 1;
    velkor::widgets::PriceWidget* price = nullptr;
    velkor::widgets::InputLineEdit* amount = nullptr;
    velkor::widgets::InputLineEdit* total = nullptr;
    std::array<QPushButton*, 4> percents{};
    QStackedWidget* advanced = nullptr;
    QComboBox* lot_combo = nullptr;
    QPushButton* action = nullptr;
    QLabel* available = nullptr;
    // Says under the amount why the order cannot go.
    QLabel* reason = nullptr;
    velkor::core::orders::LotSizes* lots = nullptr;
    std::optional<std::pair<std::string, double>>* percent = nullptr;
};
