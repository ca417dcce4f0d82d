/*
 * Asks for the wallet password again and, when AppData accepts it, reads the mnemonic from the HD
 * wallet, hands it to the view and enables copying. The constructor lays out the form with copying
 * disabled; the show slot moves it one way into the revealed state, where the password field and
 * the show button are disabled. Copying takes its text from the view, so it depends on that step.
 * Closing goes through done(), and both it and the destructor call WipeSecrets().
 */
#include "ui/settings/SeedPhraseDialog.h"

#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "core/appdata/AppData.h"
#include "core/bip/SecureAllocator.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "ui/settings/SettingsStyle.h"
#include "ui/start/SeedClipboard.h"
#include "ui/widgets/PasswordLineEdit.h"
#include "ui/widgets/SeedPhraseView.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

namespace velkor::widgets {

namespace {

const char* const kDisabledInput = "QLineEdit:disabled {\ncolor: #7F7F7F;\n}\n";

// Overwrites the characters of a text no one else shares, then empties it.
void WipeText(QString& text) {
    if (!text.isEmpty()) {
        // The length is in bytes, two per QChar, so 12 characters give 24. data() detaches a
        // buffer that is still shared, and the wipe would then hit only the new copy.
        OPENSSL_cleanse(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar));
    }
    text.clear();
}

}  // namespace

SeedPhraseDialog::SeedPhraseDialog(core::wallet::Wallet* wallet, core::hdwallet::HDWalletWrapper* hdWallet,
                                   QWidget* parent)
    : QDialog(parent), wallet_(wallet), hd_wallet_(hdWallet) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setObjectName("SeedPhraseDialog");
    // Room for the 24 numbered words in six rows.
    resize(603, 320);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setVerticalSpacing(10);
    auto* top = new QHBoxLayout();
    top->setObjectName("horizontalLayout");
    label_ = new QLabel(this);
    label_->setObjectName("label");
    label_->setStyleSheet(settings_style::kIntro);
    pbClose_ = new QPushButton(this);
    pbClose_->setObjectName("pb_close");
    pbClose_->setIcon(QIcon(":/res/svg/ui/close.svg"));
    pbClose_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pbClose_->setMinimumSize(30, 30);
    pbClose_->setStyleSheet(
        "QPushButton {\nbackground-color: transparent;\ncolor: #B2B2C0;\nfont-family: \"Roboto Mono\";\nfont-size: 10px;\n"
        "font-weight: 400;\nborder-radius: 2px;\n}\n"
        "QPushButton:pressed, QPushButton:checked {\ncolor: #2E3136;\nbackground-color: #FBCC00;\n}\n"
        "QPushButton:hover {\nbackground-color: #535A65;\n}\n");
    top->addWidget(label_, 1);
    top->addWidget(pbClose_);
    grid->addLayout(top, 0, 0, 1, 3);

    lineEditPassword_ = new PasswordLineEdit(this);
    lineEditPassword_->setObjectName("line_edit_password");
    lineEditPassword_->setMinimumSize(250, 35);
    lineEditPassword_->setStyleSheet(QString(settings_style::kPasswordField) + kDisabledInput);
    pbShow_ = new QPushButton(this);
    pbShow_->setObjectName("pb_seed_phrase_show");
    pbShow_->setMinimumSize(100, 30);
    pbShow_->setStyleSheet(
        QString(settings_style::kActionButton) +
        "QPushButton:disabled {\nbackground: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 #D8D8D8, "
        "stop:1 #A8A8A8);\n}\n");
    grid->addWidget(lineEditPassword_, 1, 0);
    grid->addWidget(pbShow_, 1, 1);
    grid->addItem(new QSpacerItem(220, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);

    // Numbered words, so the user can write them down and check them one by one.
    labelSeedPhrase_ = new SeedPhraseView(this);
    labelSeedPhrase_->setObjectName("label_seed_phrase");
    grid->addWidget(labelSeedPhrase_, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);

    pbCopy_ = new QPushButton(this);
    pbCopy_->setObjectName("pb_seed_phrase_copy");
    pbCopy_->setMinimumHeight(30);
    pbCopy_->setStyleSheet(
        "QPushButton {\nbackground-color: transparent;\nborder: none;\nfont-family: \"Montserrat\";\nfont-size: 10px;\n"
        "font-weight: 700;\ntext-decoration: underline;\ncolor: #b2b2c0;\n}\n"
        "QPushButton:disabled {\ncolor: #6B6B6B;\n}\nQPushButton:pressed {\ncolor: #C9C9D8;\n}\n"
        "QPushButton:hover {\ncolor: #BDBDCC;\n}\n");
    grid->addWidget(pbCopy_, 3, 0, 1, 3);
    Retranslate();

    connect(pbShow_, &QPushButton::clicked, this, &SeedPhraseDialog::OnPbSeedPhraseShowClicked);
    connect(pbCopy_, &QPushButton::clicked, this, &SeedPhraseDialog::OnPbSeedPhraseCopyClicked);
    connect(pbClose_, &QPushButton::clicked, this, &SeedPhraseDialog::OnPbCloseClicked);
    connect(lineEditPassword_->GetLineEdit(), &QLineEdit::returnPressed, this,
            &SeedPhraseDialog::OnPbSeedPhraseShowClicked);
    // Typing can start at once, and with NoFocus on the buttons a click on one doesn't take the
    // keyboard focus from the field.
    lineEditPassword_->SetFocus();
    for (QPushButton* button : {pbShow_, pbCopy_, pbClose_}) {
        button->setFocusPolicy(Qt::NoFocus);
        // Return belongs to the password field, not to a default button.
        button->setAutoDefault(false);
    }
    pbCopy_->setEnabled(false);
}

// Covers a dialog deleted without passing done(). The child widgets are still alive here, since
// the base class destroys them after this body; after a normal close the wipe just repeats on
// empty fields.
SeedPhraseDialog::~SeedPhraseDialog() {
    WipeSecrets();
}

// Return in the field calls this as well as the button, so the button's enabled state is the guard
// against a second run after success.
void SeedPhraseDialog::OnPbSeedPhraseShowClicked() {
    if (!pbShow_->isEnabled()) {
        return;
    }
    std::string password = lineEditPassword_->Text().toStdString();
    const core::WalletId id = wallet_ != nullptr ? wallet_->GetWalletId() : core::WalletId();
    // The result is kept first so that this password string can be wiped on both outcomes.
    const bool right = core::appdata::AppData::CheckPassword(id, password);
    core::bip::Cleanse(password);
    // A null HD wallet ends here with the same message as a wrong password. Field and button stay
    // enabled for another try.
    if (!right || hd_wallet_ == nullptr) {
        VLOG_ERROR(log::Main) << "Invalid password!";
        Informer::Post(4, QObject::tr("Invalid password!"));
        lineEditPassword_->GetLineEdit()->clearFocus();
        lineEditPassword_->setStyleSheet(QString(settings_style::kPasswordFieldError) + kDisabledInput);
        return;
    }
    lineEditPassword_->SetPasswordVisible(false);
    lineEditPassword_->setEnabled(false);
    pbShow_->setEnabled(false);
    pbCopy_->setEnabled(true);
    lineEditPassword_->setStyleSheet(settings_style::kPasswordField);
    std::string words;
    {
        // The lock is held only for this block: the words are copied out, and the view is filled
        // after its release.
        auto wallet = hd_wallet_->Lock();
        words = wallet->GetMnemonic();
    }
    labelSeedPhrase_->SetPhrase(QString::fromStdString(words));
    core::bip::Cleanse(words);
}

// The button is disabled until the phrase is shown, but the slot is public, so an empty view is
// checked for too.
void SeedPhraseDialog::OnPbSeedPhraseCopyClicked() {
    // As on the start screen, the copied phrase leaves the clipboard again after a while and at
    // exit, unless something else has replaced it.
    if (labelSeedPhrase_->IsEmpty()) {
        return;
    }
    QString phrase = labelSeedPhrase_->Phrase();
    const bool copied = ui::start::SeedClipboard::Instance().Copy(phrase);
    // This local text is wiped whether or not the clipboard took it; a failed copy posts no
    // message here.
    WipeText(phrase);
    if (copied) {
        Informer::Post(2, QObject::tr("Seed phrase copied"));
    }
}

void SeedPhraseDialog::OnPbCloseClicked() {
    accept();
}

void SeedPhraseDialog::done(int result) {
    // Every way out (close button, Escape, the owner) passes here.
    WipeSecrets();
    // The base call hides the dialog and emits finished(), so the wipe has to come before it for
    // slots on that signal to find the fields empty.
    QDialog::done(result);
}

void SeedPhraseDialog::WipeSecrets() {
    labelSeedPhrase_->Clear();
    QString password = lineEditPassword_->Text();
    // Clearing the field between the fetch and the wipe lets it drop a buffer it may share with
    // the local text; while shared, data() would detach and only a copy would be overwritten.
    lineEditPassword_->Clear();
    WipeText(password);
}

void SeedPhraseDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QDialog::changeEvent(event);
}

// tr() would search under velkor::widgets::SeedPhraseDialog, so translate() names the context
// itself. The close button shows just its icon.
void SeedPhraseDialog::Retranslate() {
    // The form's texts live in the form's own context, without the namespace.
    label_->setText(QCoreApplication::translate("SeedPhraseDialog", "To see the seed phrase please enter your wallet password:"));
    pbClose_->setText(QString());
    pbShow_->setText(QCoreApplication::translate("SeedPhraseDialog", "SHOW"));
    pbCopy_->setText(QCoreApplication::translate("SeedPhraseDialog", "COPY TO CLIPBOARD"));
}

}  // namespace velkor::widgets

#include "moc_SeedPhraseDialog.cpp"
