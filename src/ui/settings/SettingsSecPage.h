#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace velkor::core::hdwallet {
class HDWalletWrapper;
}
namespace velkor::core::wallet {
class Wallet;
}
namespace velkor::widgets {
class PasswordLineEdit;
}

// The SECURITY settings page: change the wallet password, and open the seed-phrase dialog.
class SettingsSecPage : public QWidget {
    Q_OBJECT

public:
    // Neither pointer is owned.
    SettingsSecPage(velkor::core::wallet::Wallet* wallet, velkor::core::hdwallet::HDWalletWrapper* hdWallet,
                    QWidget* parent = nullptr);

public Q_SLOTS:
    void on_btnChange_clicked();
    void OnPbSeedPhraseShowClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    // Reports a rejection: red banner and error log line with the English text.
    void Reject(const char* message, std::initializer_list<velkor::widgets::PasswordLineEdit*> fields);
    void SetNormalStyle();

    velkor::core::wallet::Wallet* wallet_;
    velkor::core::hdwallet::HDWalletWrapper* hd_wallet_;
    QLabel* label_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    velkor::widgets::PasswordLineEdit* editOldPassword_ = nullptr;
    velkor::widgets::PasswordLineEdit* editNewPassword_ = nullptr;
    velkor::widgets::PasswordLineEdit* editNewPasswordRepeat_ = nullptr;
    QPushButton* btnChange_ = nullptr;
    QPushButton* pbSeedPhraseShow_ = nullptr;
};
