#pragma once

#include <QList>
#include <QWidget>

#include <initializer_list>
#include <string>
#include <vector>

namespace Ui {
class InitUIWidget;
}

namespace velkor::core {
struct WalletId;
}

namespace velkor::core::hdwallet {
class HDWallet;
}

namespace velkor::widgets {
class PasswordLineEdit;
}

// The first window: the user creates a new wallet, restores one from a seed phrase, or opens the
// last used wallet with its password. Five pages in one stack; BACK walks the page and mode
// histories back.
class InitUIWidget : public QWidget {
    Q_OBJECT

public:
    // What the flows are doing: opening an existing wallet, creating one, restoring one.
    enum Mode { kModeNone = 0, kModeCreate = 1, kModeRestore = 2 };

    // `hdWallet` is the application's HD wallet, which the flows fill; not owned.
    explicit InitUIWidget(velkor::core::hdwallet::HDWallet* hdWallet, QWidget* parent = nullptr);
    ~InitUIWidget() override;

    // The current mode (Mode values).
    int CurrentMode() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The wallet is open: the HD wallet holds its words, the wallet store holds it loaded and the
    // wallets index names it as the last wallet.
    void WalletUnlocked();

private Q_SLOTS:
    void on_btnNewWalletFromStart_clicked();
    void on_btnRestoreFromStart_clicked();
    void on_btnSetPassword_clicked();
    void on_btnBackFromSetPass_clicked();
    void on_btnCopyToCB_clicked();
    void on_btnOpenWalletFromSeed_clicked();
    void on_btnOpenWalletFromAsk_clicked();
    void on_btnRestoreFromAsk_clicked();
    void on_btnCreateWallet_clicked();
    void on_btnRestore_clicked();
    void on_btnBackFromRestore_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Shows `page` after clearing the fields it holds; the page shown before goes on the history.
    void GoToPage(QWidget* page);
    // Shows the last page of the history and removes it; nothing when the history is empty.
    void GoBack();
    // Makes `mode` current; the mode before goes on the history.
    void SetMode(int mode);
    // The shared body of both BACK buttons.
    void Back();
    // Opens on the password page when there is a wallet to open, else on the start page.
    void ChooseFirstPage();

    // The words of the seed field (secret): NFKD, lower case, split on any Unicode white space;
    // empty for a blank field.
    std::vector<std::string> GetSeedWords() const;
    // Asks once per run, while a legacy wallet waits for migration, whether to migrate it first;
    // true when the user may go on to create or restore another wallet.
    bool CheckPendingMigration();
    // Reminds the user to have the current wallet's seed phrase backed up; true to go on.
    bool ConfirmSeedBackup();
    // The two branches of SET PASSWORD, with the password (secret) as UTF-8.
    void RestoreWallet(const std::string& password);
    void CreateWallet(const std::string& password);
    // Moves a wallet of the older layouts into its own folder; false (reported) on failure.
    bool MigrateLegacyLayouts(const std::string& password);
    // Opens the wallet `id` with the password into the HD wallet and makes it the last wallet;
    // false (reported) on failure. A wallet whose phrase was never stored (its creation was cut
    // short) gives way to the previous wallet when `fallBack` is set.
    bool OpenWallet(const velkor::core::WalletId& id, const std::string& password, bool fallBack);
    // Empties the three fields of the create and restore pages and gives them their normal look.
    void ClearEntryFields();

    // Error reports: a red banner with `message`, the untranslated `logText` on the main log
    // channel (when not empty), and the red border on the fields the flow concerns.
    void ReportError(const QString& message, const std::string& logText,
                     std::initializer_list<QWidget*> fields);
    void ReportOpenError(const QString& message, const std::string& logText);
    void ReportRestoreError(const QString& message, const std::string& logText);
    void ReportCreateError(const QString& message, const std::string& logText);

    // Normal or red-bordered (rejected) look of a password field and of the seed field.
    static void SetPasswordFieldLook(velkor::widgets::PasswordLineEdit* field, bool rejected);
    void SetSeedFieldLook(bool rejected);

    velkor::core::hdwallet::HDWallet* hdWallet_;
    Ui::InitUIWidget* ui_;
    int currentMode_ = kModeNone;
    QList<int> modeHistory_;
    QList<QWidget*> pageHistory_;
    // Whether the legacy-migration question may still be asked in this run.
    bool migrationPromptPending_ = true;
};
