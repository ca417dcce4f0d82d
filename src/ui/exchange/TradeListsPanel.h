#pragma once

// The lists of the trade page: the user's active orders, the swaps in progress and the recent
// swaps, each a stack of an empty page (index 0) and its table (index 1). The page gives the
// tables their models and switches the stacks.

#include <QWidget>

namespace Ui {
class TradeListsPanel;
}

class TradeListsPanel : public QWidget {
    Q_OBJECT

public:
    explicit TradeListsPanel(QWidget* parent = nullptr);
    ~TradeListsPanel() override;

    // The panel's child widgets; owned by the panel.
    Ui::TradeListsPanel* Form() const { return ui; }

    // Sets the translated texts again.
    void RetranslateUi();

private:
    Ui::TradeListsPanel* ui;
};
