#pragma once

#include <QDialog>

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

// Shows the wallet's seed phrase once the wallet password has been entered again, and copies it.
// The phrase exists only as the text of its label, is never logged, and is wiped from the label
// when the dialog closes.
class SeedPhraseDialog : public QDialog {
    Q_OBJECT

public:
    // Neither pointer is owned.
    SeedPhraseDialog(velkor::core::wallet::Wallet* wallet, velkor::core::hdwallet::HDWalletWrapper* hdWallet,
                     QWidget* parent = nullptr);
    ~SeedPhraseDialog() override;

public Q_SLOTS:
    void OnPbSeedPhraseShowClicked();
    void OnPbSeedPhraseCopyClicked();
    void OnPbCloseClicked();

protected:
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void Retranslate();
    // Empties the phrase label and the password field, wiping the texts they held.
    void WipeSecrets();

    velkor::core::wallet::Wallet* wallet_;
    velkor::core::hdwallet::HDWalletWrapper* hd_wallet_;
    QLabel* label_ = nullptr;
    QPushButton* pbClose_ = nullptr;
    PasswordLineEdit* lineEditPassword_ = nullptr;
    QPushButton* pbShow_ = nullptr;
    QLabel* labelSeedPhrase_ = nullptr;
    QPushButton* pbCopy_ = nullptr;
};

}  // namespace velkor::widgets
