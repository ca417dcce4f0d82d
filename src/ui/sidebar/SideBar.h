#pragma once

#include <QWidget>

#include <vector>

class CurWalletWidget;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace velkor::core::wallet {
class Wallet;
}

// The fixed-width column on the left of the main window: logo, divider, search field, the Wallet
// and Quotes mode buttons, one entry per account of the wallet, and the version label.
class SideBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumListWidth = 300;

    // Builds one entry per account of `wallet`, in the order of its account list.
    explicit SideBar(velkor::core::wallet::Wallet* wallet, QWidget* parent = nullptr);
    ~SideBar() override;

    const std::vector<CurWalletWidget*>& GetEntries() const { return entries_; }

public Q_SLOTS:
    void OnLineEditSearchTextChanged(const QString& text);
    void OnCurWalletWidgetNeedResize();

private Q_SLOTS:
    void on_buttonWallet_clicked();
    void on_btnQuotes_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    std::vector<CurWalletWidget*> entries_;
    QLineEdit* lineEditSearch_ = nullptr;
    QPushButton* buttonWallet_ = nullptr;
    QPushButton* btnQuotes_ = nullptr;
    QScrollArea* walletsScroll_ = nullptr;
    QLabel* versionLabel_ = nullptr;
};
