#include "ui/start/InitUIWidget.h"

#include "ui/start/StartPageChoice.h"
#include "ui/widgets/PasswordLineEdit.h"
#include "ui_InitUIWidget.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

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
    "QLineEdit {border-radius: 2px;border: none;color: #ffffff;font-weight: 300;font-size: "
    "12px;background-color: #393c43;font-family: \"Roboto Mono\";padding-left: 10px;padding-right: 10px; }";
const char* const kSeedFieldRejectedSheet =
    "QLineEdit {border-radius: 2px;border: 2px solid #68232b;color: #ffffff;font-weight: 300;font-size: "
    "12px;background-color: #393c43;font-family: \"Roboto Mono\";padding-left: 10px;padding-right: 10px; }";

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

    ChooseFirstPage();
    SetMode(kModeNone);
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
        ui_->retranslateUi(this);
        ui_->labelSeed->setText(QString());
    }
    QWidget::changeEvent(event);
}
