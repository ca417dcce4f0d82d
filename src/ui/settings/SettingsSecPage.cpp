/*
 * Lays out a password form and a button for the seed phrase, and runs both actions. A password
 * change is checked field by field; the first failed check goes through Reject, which reports it
 * and marks the fields concerned, and the typed text stays for correction. Input that passes goes
 * to AppData, and the form is then emptied whether or not the change worked. The event filter on
 * the three inner line edits takes the red marks away as soon as one of them gains focus.
 */
#include "ui/settings/SettingsSecPage.h"

#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "core/appdata/AppData.h"
#include "core/bip/SecureAllocator.h"
#include "ui/settings/SeedPhraseDialog.h"
#include "ui/settings/SettingsStyle.h"
#include "ui/widgets/PasswordLineEdit.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Counted in QString units, and applied to the new password only, so a shorter old one can still
// be replaced.
constexpr int kMinimumPasswordLength = 8;

// Starts in the normal look; Reject and SetNormalStyle later swap the whole style sheet of the
// field.
velkor::widgets::PasswordLineEdit* MakePasswordField(QWidget* parent, const char* name) {
    auto* field = new velkor::widgets::PasswordLineEdit(parent);
    field->setObjectName(name);
    field->setMinimumSize(250, 35);
    field->setStyleSheet(settings_style::kPasswordField);
    return field;
}

QPushButton* MakeActionButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumSize(250, 30);
    button->setStyleSheet(settings_style::kActionButton);
    button->setCursor(Qt::PointingHandCursor);
    // Enter on the focused button presses it, as in a dialog.
    button->setAutoDefault(true);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* style) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    return label;
}

// The typed text as UTF-8 in a buffer that is wiped when it goes.
struct SecretUtf8 {
    // toStdString makes the UTF-8 copy that AppData is given. The destructor cleanses that copy on
    // every way out of the scope, including an exception.
    explicit SecretUtf8(const QString& text) : bytes(text.toStdString()) {}
    ~SecretUtf8() { velkor::core::bip::Cleanse(bytes); }
    std::string bytes;
};

}  // namespace

// The widgets must all exist before the tab order, the event filters and connectSlotsByName are
// set up, as each of these works on existing objects. Both pointers are only stored here and may
// be null: the change handler tests wallet_ before using it.
SettingsSecPage::SettingsSecPage(velkor::core::wallet::Wallet* wallet, velkor::core::hdwallet::HDWalletWrapper* hdWallet,
                                 QWidget* parent)
    : QWidget(parent), wallet_(wallet), hd_wallet_(hdWallet) {
    setObjectName("SettingsSecPage");
    resize(853, 543);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout_3");
    grid->setVerticalSpacing(25);
    label_ = MakeLabel(this, "label", settings_style::kIntro);
    label_->setWordWrap(true);
    grid->addWidget(label_, 0, 0, 1, 2);

    auto* passwordBlock = new QGridLayout();
    passwordBlock->setObjectName("gridLayout");
    passwordBlock->setVerticalSpacing(10);
    label2_ = MakeLabel(this, "label_2", settings_style::kCaption);
    editOldPassword_ = MakePasswordField(this, "editOldPassword");
    editNewPassword_ = MakePasswordField(this, "editNewPassword");
    editNewPasswordRepeat_ = MakePasswordField(this, "editNewPasswordRepeat");
    btnChange_ = MakeActionButton(this, "btnChange");
    passwordBlock->addWidget(label2_, 0, 0);
    passwordBlock->addWidget(editOldPassword_, 1, 0);
    passwordBlock->addWidget(editNewPassword_, 2, 0);
    passwordBlock->addWidget(editNewPasswordRepeat_, 3, 0);
    passwordBlock->addWidget(btnChange_, 4, 0);
    grid->addLayout(passwordBlock, 1, 0);
    grid->addItem(new QSpacerItem(577, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum), 1, 1);

    auto* seedBlock = new QGridLayout();
    seedBlock->setObjectName("gridLayout_2");
    seedBlock->setVerticalSpacing(10);
    label3_ = MakeLabel(this, "label_3", settings_style::kCaption);
    pbSeedPhraseShow_ = MakeActionButton(this, "pb_seed_pharse_show");
    seedBlock->addWidget(label3_, 0, 0);
    seedBlock->addWidget(pbSeedPhraseShow_, 1, 0);
    grid->addLayout(seedBlock, 2, 0);
    grid->addItem(new QSpacerItem(577, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum), 2, 1);
    // Row 3 holds only this spacer and has the stretch, so spare height gathers at the bottom and
    // the two blocks stay at the top. Column 1 does the same for spare width.
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding), 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    // Each call links one pair, so the second of one call has to be the first of the next to give
    // a single chain. The inner line edits are named because they are what the user types in.
    setTabOrder(editOldPassword_->GetLineEdit(), editNewPassword_->GetLineEdit());
    setTabOrder(editNewPassword_->GetLineEdit(), editNewPasswordRepeat_->GetLineEdit());
    setTabOrder(editNewPasswordRepeat_->GetLineEdit(), btnChange_);
    setTabOrder(btnChange_, pbSeedPhraseShow_);
    // Return in the repeated password presses CHANGE.
    connect(editNewPasswordRepeat_->GetLineEdit(), &QLineEdit::returnPressed, btnChange_, &QPushButton::click);
    Retranslate();
    for (auto* field : {editOldPassword_, editNewPassword_, editNewPasswordRepeat_}) {
        // The filter sits on the inner line edits, not on the PasswordLineEdit around them,
        // because focus events are delivered to the widget that takes the focus.
        field->GetLineEdit()->installEventFilter(this);
    }
    SetNormalStyle();
    // Connected by hand because the slot name does not follow the on_name_signal pattern;
    // on_btnChange_clicked does, and is found by connectSlotsByName.
    connect(pbSeedPhraseShow_, &QPushButton::clicked, this, &SettingsSecPage::OnPbSeedPhraseShowClicked);
    QMetaObject::connectSlotsByName(this);
}

void SettingsSecPage::SetNormalStyle() {
    // Resets all three fields at once, so no caller has to remember which ones were marked.
    for (auto* field : {editOldPassword_, editNewPassword_, editNewPasswordRepeat_}) {
        field->setStyleSheet(settings_style::kPasswordField);
    }
}

// The message serves as both the log text and the translation key: the log gets it as it is, the
// banner gets it through QObject::tr. Callers must therefore mark it with QT_TRANSLATE_NOOP in the
// QObject context, or it will not be found for translation.
void SettingsSecPage::Reject(const char* message, std::initializer_list<velkor::widgets::PasswordLineEdit*> fields) {
    VLOG_ERROR(velkor::log::Main) << message;
    Informer::Post(4, QObject::tr(message));
    for (auto* field : fields) {
        // Dropping the focus lets the next click into the field raise a new FocusIn, which
        // eventFilter needs to remove the red border. A field that kept the focus would stay red
        // while the user retyped.
        field->GetLineEdit()->clearFocus();
        field->setStyleSheet(settings_style::kPasswordFieldError);
    }
}

// The order of the checks decides which single message appears: with all three fields empty, only
// the old password is asked for. Nothing is sent to AppData until every check has passed.
void SettingsSecPage::on_btnChange_clicked() {
    const QString oldPassword = editOldPassword_->Text();
    const QString newPassword = editNewPassword_->Text();
    const QString repeated = editNewPasswordRepeat_->Text();
    if (oldPassword.isEmpty()) {
        Reject(QT_TRANSLATE_NOOP("QObject", "Enter old password!"), {editOldPassword_});
        return;
    }
    if (newPassword.isEmpty()) {
        Reject(QT_TRANSLATE_NOOP("QObject", "Enter new password!"), {editNewPassword_});
        return;
    }
    // Seven plain letters are rejected and eight pass. size counts UTF-16 units, so a character
    // outside the basic plane counts as two.
    if (newPassword.size() < kMinimumPasswordLength) {
        Reject(QT_TRANSLATE_NOOP("QObject", "The password must be at least 8 characters!"), {editNewPassword_});
        return;
    }
    if (repeated.isEmpty()) {
        // Marks both new-password fields, as the mismatch below does, since either one may be the
        // one to correct.
        Reject(QT_TRANSLATE_NOOP("QObject", "Enter new repeated password!"), {editNewPassword_, editNewPasswordRepeat_});
        return;
    }
    if (repeated != newPassword) {
        Reject(QT_TRANSLATE_NOOP("QObject", "Password is mismatch!"), {editNewPassword_, editNewPasswordRepeat_});
        return;
    }
    {
        // The inner scope ends before the fields are reset, so both UTF-8 copies are already wiped
        // by then.
        const SecretUtf8 oldUtf8(oldPassword);
        const SecretUtf8 newUtf8(newPassword);
        // Without a wallet a default-constructed id is passed on, and the outcome is left to
        // AppData.
        const velkor::core::WalletId id = wallet_ != nullptr ? wallet_->GetWalletId() : velkor::core::WalletId();
        // The store answers false both for a wrong old password and for a file it could not
        // write; the user must know which, since the second leaves the old password in force
        // although the one typed was right.
        const bool oldIsRight = velkor::core::appdata::AppData::CheckPassword(id, oldUtf8.bytes);
        // This result alone decides success; oldIsRight is consulted only after a failure, to
        // choose between the two messages. It is taken before the change because a successful
        // change alters what the old password would be checked against.
        if (velkor::core::appdata::AppData::ChangePassword(id, oldUtf8.bytes, newUtf8.bytes)) {
            VLOG_INFO(velkor::log::Main) << "Password changed!";
            Informer::Post(2, QObject::tr("Password changed!"));
        } else if (oldIsRight) {
            VLOG_ERROR(velkor::log::Main) << "Failed to change password: the wallet file could not be written!";
            Informer::Post(4, QObject::tr("Failed to change password: the wallet file could not be written!"));
        } else {
            VLOG_ERROR(velkor::log::Main) << "Failed to change password: invalid old password!";
            Informer::Post(4, QObject::tr("Failed to change password: invalid old password!"));
        }
    }
    // Reached after any attempt, successful or not. The rejections above return earlier and so
    // keep both the typed text and the red marks.
    SetNormalStyle();
    for (auto* field : {editOldPassword_, editNewPassword_, editNewPasswordRepeat_}) {
        // Brings back the hidden display, so a password typed next does not appear in clear
        // because the last one was shown.
        field->SetPasswordVisible(false);
    }
    for (auto* field : {editOldPassword_, editNewPassword_, editNewPasswordRepeat_}) {
        field->Clear();
    }
}

void SettingsSecPage::OnPbSeedPhraseShowClicked() {
    Informer::Instance().ShowBusyOverlay(QObject::tr("Seed phrase"));
    auto* dialog = new velkor::widgets::SeedPhraseDialog(wallet_, hd_wallet_, this);
    dialog->setModal(true);
    // exec runs its own event loop and returns only once the dialog is closed, so the overlay
    // stays up for exactly that time.
    dialog->exec();
    Informer::Instance().HideBusyOverlay();
    // The page is the dialog's parent and would otherwise keep each opened dialog until the page
    // itself is destroyed.
    delete dialog;
}

bool SettingsSecPage::eventFilter(QObject* watched, QEvent* event) {
    // Focus in any one field clears the marks on all three. The event is passed on to the base
    // class, so the line edit still handles it.
    if (event->type() == QEvent::FocusIn) {
        SetNormalStyle();
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsSecPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

void SettingsSecPage::Retranslate() {
    label_->setText(tr("***\n\nPassword keeps your wallet protected via encryption. Attention is needed when changing "
                       "your password as this action cannot be undone. Always make sure you have a wallet backup "
                       "written down and safely stored before you continue."));
    label2_->setText(tr("PASSWORD:"));
    label3_->setText(tr("SEED PHRASE:"));
    btnChange_->setText(tr("CHANGE"));
    pbSeedPhraseShow_->setText(tr("SHOW"));
    // The placeholders are looked up in the QObject context and the labels above in that of this
    // class; changing either call changes which translation entry is used.
    editOldPassword_->GetLineEdit()->setPlaceholderText(QObject::tr("Old Password"));
    editNewPassword_->GetLineEdit()->setPlaceholderText(QObject::tr("New password"));
    editNewPasswordRepeat_->GetLineEdit()->setPlaceholderText(QObject::tr("Repeated new password"));
}

#include "moc_SettingsSecPage.cpp"
