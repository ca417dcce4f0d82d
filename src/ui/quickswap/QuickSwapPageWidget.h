#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace velkor::core::wallet {
class Wallet;
}

// The quick swap form: the fees and the rate of a one-step exchange with an "EXCHANGE NOW"
// button. It is a static form: nothing fills its values and its button starts nothing, and the
// main window keeps its entry hidden.
class QuickSwapPageWidget : public QWidget {
    Q_OBJECT

public:
    // The Wallet is not kept.
    QuickSwapPageWidget(velkor::core::wallet::Wallet* wallet, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();

    QLabel* title_label_ = nullptr;
    QLabel* available_label_ = nullptr;
    QLabel* participate_fee_caption_ = nullptr;
    QLabel* redeem_fee_caption_ = nullptr;
    QLabel* total_fee_caption_ = nullptr;
    QLabel* rate_caption_ = nullptr;
    QPushButton* accept_button_ = nullptr;
};
