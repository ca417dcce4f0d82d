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
class SeedPhraseView;

// Shows the wallet's seed phrase as numbered words once the wallet password has been entered
// again, and copies it. The phrase exists only in its view, is never logged, and is wiped from
// the view when the dialog closes.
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
    SeedPhraseView* labelSeedPhrase_ = nullptr;
    QPushButton* pbCopy_ = nullptr;
};

}  // namespace velkor::widgets
