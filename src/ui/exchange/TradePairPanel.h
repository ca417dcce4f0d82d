#pragma once

// The pair selector of the trade page: the icons of the selected pair's two coins and the
// selector itself. The page fills the selector and follows its changes.

#include <QWidget>

namespace Ui {
class TradePairPanel;
}

class TradePairPanel : public QWidget {
    Q_OBJECT

public:
    explicit TradePairPanel(QWidget* parent = nullptr);
    ~TradePairPanel() override;

    // The panel's child widgets; owned by the panel.
    Ui::TradePairPanel* Form() const { return ui; }

private:
    Ui::TradePairPanel* ui;
};
