/*
 * Builds a small form with a language selector and a save button. Picking an entry switches the
 * translator first and then stores the locale; the button only stores. Both go through
 * StoreLanguage(), which reads the selector's current text, so the language's display name is the
 * key that links selector, table and storage. LanguageChange events set the two translated
 * captions again.
 */
#include "ui/settings/SettingsGeneralPage.h"

#include "app/languages/Languages.h"
#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "core/appdata/AppData.h"
#include "ui/settings/SettingsStyle.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

SettingsGeneralPage::SettingsGeneralPage(velkor::core::wallet::Wallet*, QWidget* parent) : QWidget(parent) {
    setObjectName("SettingsGeneralPage");
    resize(696, 469);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    auto* languageWidget = new QWidget(this);
    languageWidget->setObjectName("languageWidget");
    auto* languageGrid = new QGridLayout(languageWidget);
    languageGrid->setObjectName("gridLayout_3");
    languageGrid->setSpacing(10);
    languageGrid->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName("horizontalLayout");
    row->setSpacing(10);
    auto* langIcon = new QWidget(languageWidget);
    langIcon->setObjectName("langIcon");
    langIcon->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    langIcon->setMinimumSize(45, 25);
    langIcon->setBaseSize(24, 24);
    langIcon->setStyleSheet("background-color: transparent;\nimage: url(:/res/svg/ui/language-change.svg);");
    label_ = new QLabel(languageWidget);
    label_->setObjectName("label");
    label_->setMinimumWidth(100);
    label_->setStyleSheet(settings_style::kCaption);
    languageComboBox_ = new QComboBox(languageWidget);
    languageComboBox_->setObjectName("languageComboBox");
    languageComboBox_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    languageComboBox_->setMinimumSize(200, 30);
    languageComboBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    languageComboBox_->setStyleSheet(
        "QComboBox {\ncolor: #ffffff;\nfont-family: \"Montserrat\";\nfont-size: 14px;\nfont-weight: 500;\npadding: 0px;\n"
        "background-color: #2e3136;\nborder: 1px solid transparent;\nborder-radius: 3px;\n}\n"
        "QComboBox:focus {\nborder: 1px solid #efad0d;\n}\n"
        "QComboBox::drop-down {\nborder: none;\nbackground-color: #2e3136;\n}\n"
        "QComboBox::down-arrow {\nimage: url(:/res/svg/ui/yellow-combobox-arrow.svg);\n}\n"
        "QComboBox QAbstractItemView {\nmin-width: 150px;\ncolor: #ffffff;\nselection-background-color: #272a2d;\n"
        "border: 1px solid #ffffff;\n}\n");
    row->addWidget(langIcon);
    row->addWidget(label_);
    row->addWidget(languageComboBox_);
    languageGrid->addLayout(row, 0, 0);
    btnSave_ = new QPushButton(this);
    btnSave_->setObjectName("btnSave");
    btnSave_->setMinimumSize(250, 30);
    btnSave_->setStyleSheet(settings_style::kActionButton);
    btnSave_->setCursor(Qt::PointingHandCursor);
    // Enter on the focused button presses it, as in a dialog.
    btnSave_->setAutoDefault(true);
    grid->addWidget(languageWidget, 0, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    // A fixed 40 px between selector and button; the expanding spacer in row 3 takes the remaining
    // height and keeps both at the top.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    grid->addWidget(btnSave_, 2, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    Retranslate();

    // Entries follow the table's own order. One without a flag path gets a null icon and shows its
    // name alone.
    for (const auto& [code, language] : velkor::i18n::Languages) {
        languageComboBox_->addItem(language.flag.isEmpty() ? QIcon() : QIcon(language.flag), language.name);
    }
    // Without a language of the table installed (a system locale such as C.UTF-8) the interface
    // shows its English source texts, so the selector names English rather than its first entry.
    const velkor::i18n::Language* current = velkor::i18n::GetLanguage(velkor::i18n::GetTranslator().locale);
    // The table must hold en_US, because at() throws without it. setCurrentText() selects the
    // entry with this text and would leave the selection as it is if none matched.
    languageComboBox_->setCurrentText(current ? current->name : velkor::i18n::Languages.at("en_US").name);
    // Connected only now, so filling and preselecting never switch the language.
    connect(btnSave_, &QPushButton::clicked, this, &SettingsGeneralPage::OnBtnSaveClicked);
    connect(languageComboBox_, &QComboBox::currentTextChanged, this, &SettingsGeneralPage::OnLanguageComboBoxChanged);
}

// The order in the condition matters: a language that could not be applied is neither stored nor
// reported here. Success is silent, and a failed store posts a message. What gets stored is the
// selector's text, which equals the argument when the selector's own signal calls this.
void SettingsGeneralPage::OnLanguageComboBoxChanged(const QString& text) {
    // The language shown is the one the next start shows: a choice applied but not stored was
    // lost at restart whenever the user left without SAVE (whose place moves with the language).
    if (velkor::i18n::ChangeLanguage(velkor::i18n::GetTranslator(), text) && !StoreLanguage()) {
        Informer::Post(4, QObject::tr("Failed to save configuration changes!"));
    }
}

void SettingsGeneralPage::OnBtnSaveClicked() {
    // Only a language that was really written is reported as saved.
    if (StoreLanguage()) {
        Informer::Post(2, QObject::tr("Configuration changes saved"));
        return;
    }
    Informer::Post(4, QObject::tr("Failed to save configuration changes!"));
}

// Turns the display name back into its locale code, such as en_US, and passes that to AppData.
// Names have to be unique in the table, or the lookup could not tell two entries apart. A name
// with no code and a failed write both give false and the same log line; telling the user is left
// to the caller.
bool SettingsGeneralPage::StoreLanguage() {
    const std::optional<QString> code = velkor::i18n::FindLocaleByLanguageName(languageComboBox_->currentText());
    // The optional is tested first, since -> on an empty one is undefined behaviour.
    if (code && velkor::core::appdata::AppData::SetLanguage(code->toStdString())) {
        return true;
    }
    VLOG_ERROR(velkor::log::Main) << "Failed to save the language";
    return false;
}

void SettingsGeneralPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

// The selector's entries are left alone: their names come from the table, not from tr(), and
// changing the current one would fire currentTextChanged and store again.
void SettingsGeneralPage::Retranslate() {
    label_->setText(tr("Language"));
    btnSave_->setText(tr("SAVE"));
}

#include "moc_SettingsGeneralPage.cpp"
