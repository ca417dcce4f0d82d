#include "ui/start/InitUIWidget.h"

#include "app/notifications/Informer.h"
#include "app/utils/Context.h"
#include "app/utils/Log.h"
#include "app/wallet/MnemonicWords.h"
#include "core/appdata/AppData.h"
#include "core/appdata/WalletLock.h"
#include "core/hdwallet/HDWallet.h"
#include "core/identity/WalletId.h"
#include "core/bip/SecureAllocator.h"
#include "ui/start/LegacyMigration.h"
#include "ui/start/SeedClipboard.h"
#include "ui/start/SeedWords.h"
#include "ui/start/StartPageChoice.h"
#include "ui/widgets/PasswordLineEdit.h"
#include "ui/widgets/SeedPhraseView.h"
#include "ui_InitUIWidget.h"

#include <QDateTime>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <openssl/crypto.h>

#include <optional>
#include <thread>
#include <type_traits>

using velkor::core::bip::WordsWipe;
using velkor::widgets::PasswordLineEdit;

namespace {

// The run-time sheets of the input fields; the rejected look differs only by its border, in the
// colour of the red error banner.
const char* const kPasswordFieldSheet =
    "QWidget {border-radius: 2px;border: none;background-color: #393c43;padding-left: 10px;padding-right: "
    "10px; }"
    "QLineEdit {background-color: rgba(0, 0, 0, 0);border: none;color: #ffffff;font-weight: 300;font-size: "
    "12px;font-family: \"Roboto Mono\";padding-left: 10px;padding-right: 10px; }";
const char* const kPasswordFieldRejectedSheet =
    "QWidget {border-radius: 2px;border: 2px solid #68232b;background-color: #393c43;padding-left: "
    "10px;padding-right: 10px; }"
    "QLineEdit {background-color: rgba(0, 0, 0, 0);border: none;color: #ffffff;font-weight: 300;font-size: "
    "12px;font-family: \"Roboto Mono\";padding-left: 10px;padding-right: 10px; }";
const char* const kSeedFieldSheet =
    "QPlainTextEdit {border-radius: 2px;border: none;color: #ffffff;font-weight: 300;font-size: "
    "12px;background-color: #393c43;font-family: \"Roboto Mono\";padding-left: 10px;padding-right: 10px; }";
const char* const kSeedFieldRejectedSheet =
    "QPlainTextEdit {border-radius: 2px;border: 2px solid #68232b;color: #ffffff;font-weight: 300;font-size: "
    "12px;background-color: #393c43;font-family: \"Roboto Mono\";padding-left: 10px;padding-right: 10px; }";

constexpr int kMinPasswordLength = 8;
constexpr size_t kNewWalletEntropyBytes = 32;  // a 24-word phrase

// A password (secret) in UTF-8 for the length of one flow, wiped on every way out.
class PasswordText {
public:
    explicit PasswordText(const QString& text) : text_(text.toStdString()) {}
    ~PasswordText() { OPENSSL_cleanse(text_.data(), text_.size()); }
    PasswordText(const PasswordText&) = delete;
    PasswordText& operator=(const PasswordText&) = delete;
    const std::string& Get() const { return text_; }

private:
    std::string text_;
};

// Runs `work` (one that stretches a password: about half a second) on a thread of its own while
// the window's busy overlay turns, and answers its result. The window keeps painting meanwhile;
// the user's input waits until the work is done, as it did while the GUI thread did it.
template <typename Work>
std::invoke_result_t<Work&> OffTheGuiThread(Work work) {
    const bool shown = Informer::Instance().ShowBusyOverlay(QString());
    std::optional<std::invoke_result_t<Work&>> result;
    QEventLoop loop;
    std::thread worker([&] {
        result.emplace(work());
        // Queued, so a quit that comes before the loop runs is not lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (shown) {
        Informer::Instance().HideBusyOverlay();
    }
    return std::move(*result);
}

// Load errors after which a restore replaces the wallet file: the typed phrase is the authority
// over a file its owner can no longer open.
bool PhraseMayReplace(const std::string& loadError) {
    return loadError == "invalid password" || loadError == "wallet data file is damaged";
}

void PostNotification(int level, const QString& text) {
    Q_EMIT Informer::Instance().newMessage(Notification{level, text, QDateTime::currentDateTime()});
}

// The wallet store's error text in the user's language; the log line keeps the English text.
QString StoreErrorText(const std::string& error) {
    return QCoreApplication::translate("AppData", error.c_str());
}

// The wallet lock a flow takes before it reads or writes the wallet file, so a second copy of
// the program never rewrites the file of a wallet the first one has open. Given up again unless
// the flow ends with the wallet unlocked.
class FlowLock {
public:
    explicit FlowLock(const velkor::core::WalletId& id)
        : id_(id), result_(velkor::core::appdata::WalletLock::Acquire(id)) {}
    ~FlowLock() {
        if (Held() && !kept_) {
            velkor::core::appdata::WalletLock::Release(id_);
        }
    }
    FlowLock(const FlowLock&) = delete;
    FlowLock& operator=(const FlowLock&) = delete;
    bool Held() const { return result_ == velkor::core::appdata::WalletLock::Result::Held; }
    // The untranslated log line of a lock that was not taken.
    std::string RefusalLog() const {
        return result_ == velkor::core::appdata::WalletLock::Result::InUse
                   ? "This wallet is open in another copy of the program!"
                   : "Failed to save the wallet file: its lock file cannot be made";
    }
    // The text that explains a lock that was not taken.
    QString Refusal() const {
        return result_ == velkor::core::appdata::WalletLock::Result::InUse
                   ? QObject::tr("This wallet is open in another copy of the program!")
                   : QObject::tr("Failed to save the wallet file: the wallet was not opened. Check "
                                 "the free disk space and the folder's permissions.");
    }
    void Keep() { kept_ = true; }

private:
    velkor::core::WalletId id_;
    velkor::core::appdata::WalletLock::Result result_;
    bool kept_ = false;
};

}  // namespace

InitUIWidget::InitUIWidget(velkor::core::hdwallet::HDWallet* hdWallet, QWidget* parent)
    : QWidget(parent), hdWallet_(hdWallet), ui_(new Ui::InitUIWidget) {
    ui_->setupUi(this);

    // Translated once here; the retranslation of the form leaves them alone.
    ui_->editPassword->GetLineEdit()->setPlaceholderText(QObject::tr("Password"));
    ui_->editPasswordRepeat->GetLineEdit()->setPlaceholderText(QObject::tr("Repeat password"));
    ui_->editPasswordFromAsk->GetLineEdit()->setPlaceholderText(QObject::tr("Password"));

    for (QObject* watched : std::initializer_list<QObject*>{
             ui_->btnRestoreFromStart, ui_->btnBackFromSetPass, ui_->btnCopyToCB, ui_->btnCreateWallet,
             ui_->btnRestoreFromAsk, ui_->btnBackFromRestore, ui_->editPassword->GetLineEdit(),
             ui_->editPasswordRepeat->GetLineEdit(), ui_->editPasswordFromAsk->GetLineEdit(),
             ui_->editSeed}) {
        watched->installEventFilter(this);
    }

    // Nothing to copy until a new wallet's phrase is shown.
    ui_->btnCopyToCB->setEnabled(false);

    ChooseFirstPage();
    SetMode(kModeNone);

    connect(ui_->editPasswordFromAsk->GetLineEdit(), &QLineEdit::returnPressed, this,
            &InitUIWidget::on_btnOpenWalletFromAsk_clicked);
    connect(ui_->editPasswordRepeat->GetLineEdit(), &QLineEdit::returnPressed, this,
            &InitUIWidget::on_btnSetPassword_clicked);
}

InitUIWidget::~InitUIWidget() {
    delete ui_;
}

int InitUIWidget::CurrentMode() const {
    return currentMode_;
}

void InitUIWidget::ChooseFirstPage() {
    using namespace velkor::ui::start;
    if (LegacyWalletFileExists() || LegacyWalletFolderExists() || LastWalletExists()) {
        ui_->stackedWidget->setCurrentWidget(ui_->pageAskPassword);
        ui_->editPasswordFromAsk->SetFocus();
    } else {
        ui_->stackedWidget->setCurrentWidget(ui_->pageStart);
        ui_->btnNewWalletFromStart->setFocus(Qt::OtherFocusReason);
    }
}

void InitUIWidget::GoToPage(QWidget* page) {
    if (page == ui_->pageSetPassword) {
        ui_->editPassword->Clear();
        ui_->editPasswordRepeat->Clear();
        SetPasswordFieldLook(ui_->editPassword, false);
        SetPasswordFieldLook(ui_->editPasswordRepeat, false);
    } else if (page == ui_->pageRestore) {
        ui_->editSeed->clear();
        SetSeedFieldLook(false);
    } else if (page == ui_->pageAskPassword) {
        ui_->editPasswordFromAsk->Clear();
        SetPasswordFieldLook(ui_->editPasswordFromAsk, false);
    }
    pageHistory_.append(ui_->stackedWidget->currentWidget());
    ui_->stackedWidget->setCurrentWidget(page);
}

void InitUIWidget::GoBack() {
    if (pageHistory_.isEmpty()) {
        return;
    }
    ui_->stackedWidget->setCurrentWidget(pageHistory_.takeLast());
}

void InitUIWidget::SetMode(int mode) {
    modeHistory_.append(currentMode_);
    currentMode_ = mode;
}

void InitUIWidget::Back() {
    // Nothing typed on a page survives leaving it, the seed phrase above all.
    ui_->editPassword->Clear();
    ui_->editPasswordRepeat->Clear();
    ui_->editPasswordFromAsk->Clear();
    ui_->editSeed->clear();
    if (!modeHistory_.isEmpty()) {
        currentMode_ = modeHistory_.takeLast();
    }
    GoBack();
}

void InitUIWidget::on_btnNewWalletFromStart_clicked() {
    SetMode(kModeCreate);
    GoToPage(ui_->pageSetPassword);
    ui_->editPassword->SetFocus();
}

void InitUIWidget::on_btnRestoreFromStart_clicked() {
    SetMode(kModeRestore);
    GoToPage(ui_->pageRestore);
    ui_->editSeed->setFocus(Qt::OtherFocusReason);
}

void InitUIWidget::on_btnBackFromSetPass_clicked() {
    Back();
}

void InitUIWidget::on_btnBackFromRestore_clicked() {
    Back();
}

std::vector<std::string> InitUIWidget::GetSeedWords() const {
    return velkor::ui::start::SplitSeedWords(ui_->editSeed->toPlainText());
}

void InitUIWidget::ReportError(const QString& message, const std::string& logText,
                               std::initializer_list<QWidget*> fields) {
    PostNotification(4, message);
    if (!logText.empty()) {
        VLOG_ERROR(velkor::log::Main) << logText;
    }
    for (QWidget* field : fields) {
        if (field == ui_->editSeed) {
            ui_->editSeed->clearFocus();
            SetSeedFieldLook(true);
        } else if (auto* password = qobject_cast<PasswordLineEdit*>(field)) {
            password->GetLineEdit()->clearFocus();
            SetPasswordFieldLook(password, true);
        }
    }
}

void InitUIWidget::ReportOpenError(const QString& message, const std::string& logText) {
    ReportError(message, logText, {ui_->editPasswordFromAsk});
}

void InitUIWidget::ReportRestoreError(const QString& message, const std::string& logText) {
    ReportError(message, logText, {ui_->editSeed, ui_->editPassword, ui_->editPasswordRepeat});
}

void InitUIWidget::ReportCreateError(const QString& message, const std::string& logText) {
    ReportError(message, logText, {ui_->editPassword, ui_->editPasswordRepeat});
}

bool InitUIWidget::CheckPendingMigration() {
    using namespace velkor::ui::start;
    if (!(LegacyWalletFileExists() || LegacyWalletFolderExists()) || !migrationPromptPending_) {
        return true;
    }
    const bool migrate = Informer::Instance().ShowMessageBox(
        QObject::tr("Warning!"),
        QObject::tr(
            "Please complete the wallet migration by entering the current wallet password. If you don't "
            "do this, you will be asked for the current wallet password again at the next startup to "
            "try to complete the migration. Do you want to continue the wallet migration?"),
        QObject::tr("CONTINUE"), QObject::tr("CANCEL"));
    if (migrate) {
        return false;
    }
    migrationPromptPending_ = false;
    return true;
}

bool InitUIWidget::ConfirmSeedBackup() {
    return Informer::Instance().ShowMessageBox(
        QObject::tr("Warning!"), QObject::tr("Make sure that you have a backup of your 24 words seed phrase"),
        QObject::tr("CONTINUE"), QObject::tr("CANCEL"));
}

void InitUIWidget::ClearEntryFields() {
    ui_->editSeed->clear();
    ui_->editPassword->Clear();
    ui_->editPasswordRepeat->Clear();
    SetSeedFieldLook(false);
    SetPasswordFieldLook(ui_->editPassword, false);
    SetPasswordFieldLook(ui_->editPasswordRepeat, false);
}

void InitUIWidget::on_btnCreateWallet_clicked() {
    if (!CheckPendingMigration() || !ConfirmSeedBackup()) {
        return;
    }
    SetMode(kModeCreate);
    GoToPage(ui_->pageSetPassword);
    ui_->editPassword->SetFocus();
}

void InitUIWidget::on_btnRestoreFromAsk_clicked() {
    if (!CheckPendingMigration() || !ConfirmSeedBackup()) {
        return;
    }
    SetMode(kModeRestore);
    GoToPage(ui_->pageRestore);
    ui_->editSeed->setFocus(Qt::OtherFocusReason);
}

void InitUIWidget::on_btnRestore_clicked() {
    std::vector<std::string> words = GetSeedWords();
    const WordsWipe wipe(words);
    if (words.empty()) {
        ReportError(QObject::tr("Enter mnemonic!"), {}, {ui_->editSeed});
        return;
    }
    if (!velkor::core::hdwallet::HDWallet::IsMnemonicValid(words)) {
        // A mistyped word is the usual cause: name it, so the user need not check all 24.
        QString message = QObject::tr("Invalid mnemonic!");
        if (const auto unknown = velkor::ui::start::FirstUnknownSeedWord(words)) {
            message += QLatin1Char(' ') + QObject::tr("Word %1, \"%2\", is not in the word list.")
                                               .arg(*unknown + 1)
                                               .arg(QString::fromStdString(words[*unknown]));
        }
        ReportError(message, {}, {ui_->editSeed});
        return;
    }
    SetMode(kModeRestore);
    // The phrase stays in its field; SET PASSWORD reads it again.
    GoToPage(ui_->pageSetPassword);
    ui_->editPassword->SetFocus();
}

void InitUIWidget::on_btnSetPassword_clicked() {
    const QString password = ui_->editPassword->Text();
    if (password.isEmpty()) {
        ReportError(QObject::tr("Enter password!"), "Enter password!", {ui_->editPassword});
        return;
    }
    if (password.size() < kMinPasswordLength) {
        ReportError(QObject::tr("The password must be at least 8 characters!"),
                    "The password must be at least 8 characters!", {ui_->editPassword});
        return;
    }
    if (ui_->editPasswordRepeat->Text() != password) {
        ReportError(QObject::tr("Password is mismatch!"), "Password is mismatch!",
                    {ui_->editPassword, ui_->editPasswordRepeat});
        return;
    }
    const PasswordText utf8(password);
    if (currentMode_ == kModeRestore) {
        RestoreWallet(utf8.Get());
    } else {
        CreateWallet(utf8.Get());
    }
}

void InitUIWidget::RestoreWallet(const std::string& password) {
    using velkor::core::appdata::AppData;
    std::vector<std::string> words = GetSeedWords();
    const WordsWipe wipeTyped(words);
    const bool testnet = velkor::ui::start::IsLastWalletTestnet();
    if (hdWallet_ == nullptr || !hdWallet_->Init(words, testnet)) {
        ReportRestoreError(QObject::tr("Invalid mnemonic!"), "Invalid mnemonic!");
        return;
    }
    std::vector<std::string> walletWords = velkor::core::wallet::MnemonicWords(*hdWallet_);
    const WordsWipe wipeWallet(walletWords);
    const velkor::core::WalletId id = velkor::core::MakeWalletUuid(walletWords);
    FlowLock lock(id);
    if (!lock.Held()) {
        ReportRestoreError(lock.Refusal(), lock.RefusalLog());
        return;
    }
    const bool existing = AppData::Exists(id);
    // A file moved aside by an interrupted re-creation still holds the client id that keys the
    // wallet's encrypted store rows: finish the re-creation rather than start a new wallet.
    bool replace = !existing && AppData::ReadClientUuid(id).has_value();
    if (!existing && !replace && !OffTheGuiThread([&] { return AppData::Create(id, password, false); })) {
        ReportRestoreError(QObject::tr("Failed to create wallet data file!"),
                           "Failed to create wallet data file!");
        return;
    }
    if (!replace) {
        if (const auto [loaded, error] = OffTheGuiThread([&] { return AppData::Load(id, password); });
            !loaded) {
            // The valid phrase names this wallet, so its owner may set a new password: a user
            // who kept the phrase but lost the password must not be locked out.
            replace = existing && PhraseMayReplace(error);
            if (!replace) {
                ReportRestoreError(
                    QObject::tr("Failed to load wallet data: %1").arg(StoreErrorText(error)),
                    "Failed to load wallet data: " + error);
                return;
            }
        }
    }
    if (replace) {
        if (const auto [recreated, error] =
                OffTheGuiThread([&] { return AppData::Recreate(id, password, walletWords); });
            !recreated) {
            ReportRestoreError(QObject::tr("Failed to create wallet data file!"),
                               "Failed to create wallet data file!");
            return;
        }
    } else if (existing) {
        // A wallet file whose phrase was never stored (creation cut short) takes the typed phrase
        // below: its id is that phrase's, and its password has just opened it.
        auto stored = AppData::GetMnemonic(id);
        std::vector<std::string> none;
        const WordsWipe wipeStored(stored ? *stored : none);
        if (stored && *stored != walletWords) {
            ReportRestoreError(QObject::tr("Mnemonics do not match (probably a collision)"),
                               "Mnemonics do not match (probably a collision)");
            return;
        }
    }
    // The phrase is stored before the index names the wallet: a crash or a full disk in between
    // must never leave the index pointing at a wallet without its phrase. A re-created file holds
    // the phrase already, written and read back.
    if (!replace && !AppData::SetMnemonic(id, walletWords)) {
        ReportRestoreError(QObject::tr("Failed to set wallet mnemonic!"), "Failed to set wallet mnemonic!");
        return;
    }
    if (!AppData::SetLastWallet(id.uuid)) {
        ReportRestoreError(QObject::tr("Failed to save wallets data!"), "Failed to save wallets data!");
        return;
    }
    lock.Keep();
    Q_EMIT WalletUnlocked();
    ClearEntryFields();
}

void InitUIWidget::CreateWallet(const std::string& password) {
    using velkor::core::appdata::AppData;
    const bool testnet = velkor::ui::start::IsLastWalletTestnet();
    if (hdWallet_ == nullptr || !hdWallet_->Init(kNewWalletEntropyBytes, testnet)) {
        ReportCreateError(QObject::tr("Failed to generate entropy!"), "Failed to generate entropy!");
        return;
    }
    std::vector<std::string> words = velkor::core::wallet::MnemonicWords(*hdWallet_);
    const WordsWipe wipe(words);
    const velkor::core::WalletId id = velkor::core::MakeWalletUuid(words);
    if (AppData::Exists(id)) {
        ReportCreateError(QObject::tr("Wallet already exists, try again (probably a collision)"),
                          "Wallet already exists, try again (probably a collision)");
        return;
    }
    FlowLock lock(id);
    if (!lock.Held()) {
        ReportCreateError(lock.Refusal(), lock.RefusalLog());
        return;
    }
    if (!OffTheGuiThread([&] { return AppData::Create(id, password, false); })) {
        ReportCreateError(QObject::tr("Failed to create wallet data file!"),
                          "Failed to create wallet data file!");
        return;
    }
    if (const auto [loaded, error] = OffTheGuiThread([&] { return AppData::Load(id, password); });
        !loaded) {
        ReportCreateError(QObject::tr("Failed to load wallet data: %1").arg(StoreErrorText(error)),
                          "Failed to load wallet data: " + error);
        return;
    }
    // Phrase first, index last (see RestoreWallet).
    if (!AppData::SetMnemonic(id, words)) {
        ReportCreateError(QObject::tr("Failed to set wallet mnemonic!"), "Failed to set wallet mnemonic!");
        return;
    }
    if (!AppData::SetLastWallet(id.uuid)) {
        ReportCreateError(QObject::tr("Failed to save wallets data!"), "Failed to save wallets data!");
        return;
    }
    lock.Keep();
    // The wallet is complete on disk before its phrase is shown.
    std::string phrase = hdWallet_->GetMnemonic();
    ui_->labelSeed->SetPhrase(QString::fromStdString(phrase));
    OPENSSL_cleanse(phrase.data(), phrase.size());
    ui_->btnCopyToCB->setEnabled(!ui_->labelSeed->IsEmpty());
    GoToPage(ui_->pageShowSeed);
    ClearEntryFields();
}

void InitUIWidget::on_btnCopyToCB_clicked() {
    // The phrase leaves the clipboard again after a minute and at exit, when still there.
    if (ui_->labelSeed->IsEmpty()) {
        return;
    }
    QString phrase = ui_->labelSeed->Phrase();
    const bool copied = velkor::ui::start::SeedClipboard::Instance().Copy(phrase);
    OPENSSL_cleanse(phrase.data(), static_cast<size_t>(phrase.size()) * sizeof(QChar));
    if (copied) {
        PostNotification(2, QObject::tr("Seed phrase copied"));
    }
}

void InitUIWidget::on_btnOpenWalletFromSeed_clicked() {
    // The phrase has been seen; it stays on no page once the wallet opens.
    ui_->labelSeed->Clear();
    ui_->btnCopyToCB->setEnabled(false);
    Q_EMIT WalletUnlocked();
}

bool InitUIWidget::MigrateLegacyLayouts(const std::string& password) {
    using namespace velkor::ui::start;
    if (!LegacyWalletFileExists() && !LegacyWalletFolderExists()) {
        return true;
    }
    if (!LegacyWalletFolderExists() &&
        !velkor::filesystem::GetContext()->dir.MakePath(LegacyWalletFolderPath())) {
        ReportOpenError(QObject::tr("Wallet migration failed!"), "Wallet migration failed!");
        return false;
    }
    if (!MoveLegacyFilesToLegacyFolder()) {
        ReportOpenError(QObject::tr("Wallet migration failed!"), "Wallet migration failed!");
        return false;
    }
    const MigrationResult result = MigrateLegacyWallet(password);
    if (!result.ok) {
        if (result.error.empty()) {
            ReportOpenError(QObject::tr("Wallet migration failed!"), "Wallet migration failed!");
        } else {
            ReportOpenError(
                QObject::tr("Wallet migration failed: %1").arg(StoreErrorText(result.error)),
                "Wallet migration failed: " + result.error);
        }
        return false;
    }
    return true;
}

void InitUIWidget::on_btnOpenWalletFromAsk_clicked() {
    using velkor::core::appdata::AppData;
    if (ui_->editPasswordFromAsk->Text().isEmpty()) {
        ReportError(QObject::tr("Enter password!"), {}, {ui_->editPasswordFromAsk});
        return;
    }
    const PasswordText utf8(ui_->editPasswordFromAsk->Text());
    const std::string& password = utf8.Get();
    if (!MigrateLegacyLayouts(password)) {
        return;
    }
    const std::optional<QUuid> last = AppData::GetLastWallet();
    if (!last) {
        ReportOpenError(QObject::tr("Previously opened wallet not found!"),
                        "Previously opened wallet not found!");
        return;
    }
    if (OpenWallet(velkor::core::WalletId(*last), password, true)) {
        Q_EMIT WalletUnlocked();
    }
}

bool InitUIWidget::OpenWallet(const velkor::core::WalletId& id, const std::string& password, bool fallBack) {
    using velkor::core::appdata::AppData;
    if (!AppData::Exists(id)) {
        ReportOpenError(QObject::tr("Wallet not found!"), "Wallet not found!");
        return false;
    }
    FlowLock lock(id);
    if (!lock.Held()) {
        ReportOpenError(lock.Refusal(), lock.RefusalLog());
        return false;
    }
    // The phrase's seed is derived on the same thread as the key stretch, right after it: it is
    // the next slowest step of an opening, and the HD wallet keeps it for the rest of the session.
    const bool testnet = velkor::ui::start::IsWalletTestnet(id.uuid);
    std::vector<std::string> words;
    const WordsWipe wipe(words);
    bool stored = false;
    bool initialised = false;
    if (const auto [loaded, error] = OffTheGuiThread([&] {
            auto result = AppData::Load(id, password);
            if (result.first) {
                if (auto read = AppData::GetMnemonic(id)) {
                    // Moved, not copied: the words stay in the one buffer the guard wipes.
                    words = std::move(*read);
                    stored = true;
                    initialised = hdWallet_ != nullptr && hdWallet_->Init(words, testnet);
                }
            }
            return result;
        });
        !loaded) {
        ReportOpenError(QObject::tr("Failed to load wallet data: %1").arg(StoreErrorText(error)),
                        "Failed to load wallet data: " + error);
        return false;
    }
    if (!stored) {
        // A wallet whose creation was cut short before its phrase was stored can never be
        // opened; the wallet used before it is still there and takes its place.
        const std::optional<QUuid> previous = AppData::GetPreviousWallet();
        if (fallBack && previous && *previous != id.uuid &&
            AppData::Exists(velkor::core::WalletId(*previous))) {
            VLOG_ERROR(velkor::log::Main) << "the last wallet has no seed phrase; opening the previous wallet";
            PostNotification(4, QObject::tr("The last wallet was never completed and holds no seed phrase; "
                                            "the previous wallet is opened instead."));
            // The previous wallet is named last before it is opened: its password may differ from
            // the one just typed, and the next try must then reach it rather than the wallet that
            // can never open.
            if (!AppData::SetLastWallet(*previous)) {
                ReportOpenError(QObject::tr("Failed to save wallets data!"), "Failed to save wallets data!");
                return false;
            }
            return OpenWallet(velkor::core::WalletId(*previous), password, false);
        }
        ReportOpenError(QObject::tr("Failed to get wallet mnemonic!"), "Failed to get wallet mnemonic!");
        return false;
    }
    if (!initialised) {
        ReportOpenError(QObject::tr("Invalid mnemonic!"), "Invalid mnemonic!");
        return false;
    }
    if (!AppData::SetLastWallet(id.uuid)) {
        ReportOpenError(QObject::tr("Failed to save wallets data!"), "Failed to save wallets data!");
        return false;
    }
    lock.Keep();
    return true;
}

void InitUIWidget::SetPasswordFieldLook(PasswordLineEdit* field, bool rejected) {
    field->setStyleSheet(rejected ? kPasswordFieldRejectedSheet : kPasswordFieldSheet);
}

void InitUIWidget::SetSeedFieldLook(bool rejected) {
    ui_->editSeed->setStyleSheet(rejected ? kSeedFieldRejectedSheet : kSeedFieldSheet);
}

bool InitUIWidget::eventFilter(QObject* watched, QEvent* event) {
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        if (event->type() == QEvent::Enter) {
            button->setCursor(Qt::PointingHandCursor);
        } else if (event->type() == QEvent::Leave) {
            button->unsetCursor();
        }
    } else if (event->type() == QEvent::FocusIn) {
        // A field marked red looks normal again as soon as the user goes back into it.
        if (watched == ui_->editPassword->GetLineEdit() ||
            watched == ui_->editPasswordRepeat->GetLineEdit()) {
            SetPasswordFieldLook(ui_->editPassword, false);
            SetPasswordFieldLook(ui_->editPasswordRepeat, false);
        } else if (watched == ui_->editSeed) {
            SetSeedFieldLook(false);
        } else if (watched == ui_->editPasswordFromAsk->GetLineEdit()) {
            SetPasswordFieldLook(ui_->editPasswordFromAsk, false);
        }
    }
    return false;
}

void InitUIWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The shown phrase stays: a new wallet's phrase is shown only this once.
        ui_->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}

#include "moc_InitUIWidget.cpp"
