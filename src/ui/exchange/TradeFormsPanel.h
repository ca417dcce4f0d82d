#pragma once

// The buy form (left) and the sell form (right) of the trade page: available balance, price,
// amount, percent buttons, lot-size choice, total and the order button of each side. The page
// derives and checks the forms' values; the panel holds the widgets, their texts and styles.

#include <QWidget>

namespace Ui {
class TradeFormsPanel;
}

class QComboBox;

class TradeFormsPanel : public QWidget {
    Q_OBJECT

public:
    explicit TradeFormsPanel(QWidget* parent = nullptr);
    ~TradeFormsPanel() override;

    // The panel's child widgets; owned by the panel.
    Ui::TradeFormsPanel* Form() const { return ui; }

    // Sets the translated texts again and empties the balance, amount and total fields and the
    // coin-code labels.
    void RetranslateUi();

    // Shows the lot-size selector in the colour of its choice: "Optimized" (the first entry)
    // stands out from a lot size the user picked.
    static void ShowLotSizeChoice(QComboBox* combo);

private:
    Ui::TradeFormsPanel* ui;
};
