#pragma once

// The order book of the trade page: its header (legend, market price, price-group level) and the
// buy and sell tables of the selected pair. The page gives the tables their models.

#include <QWidget>

namespace Ui {
class TradeOrderBookPanel;
}

class TradeOrderBookPanel : public QWidget {
    Q_OBJECT

public:
    explicit TradeOrderBookPanel(QWidget* parent = nullptr);
    ~TradeOrderBookPanel() override;

    // The panel's child widgets; owned by the panel.
    Ui::TradeOrderBookPanel* Form() const { return ui; }

    // Sets the translated texts again.
    void RetranslateUi();

private:
    Ui::TradeOrderBookPanel* ui;
};
