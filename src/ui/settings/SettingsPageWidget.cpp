/*
 * Builds a row of three checkable tab buttons over a stack of pages and keeps the two in step. A
 * click reaches its slot by object name; the slot first settles which tab is checked, then moves
 * the stack unless sub_page_ shows that the page is already current. The constructor opens the
 * general page through the same slot, so the first display and later clicks share one path. Button
 * texts are set in Retranslate, at construction and again on a language change.
 */
#include "ui/settings/SettingsPageWidget.h"

#include "app/wallet/Wallet.h"
#include "ui/settings/SettingsGeneralPage.h"
#include "ui/settings/SettingsKeysPage.h"
#include "ui/settings/SettingsKeysPassPage.h"
#include "ui/settings/SettingsSecPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QPushButton* MakeTab(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumHeight(40);
    button->setMaximumHeight(40);
    button->setCheckable(true);
    // One tab is checked at a time (SelectTab); not auto-exclusive, which would make the whole
    // bar a single Tab stop.
    button->setAutoExclusive(false);
    button->setFlat(false);
    button->setCursor(Qt::PointingHandCursor);
    // Enter on the focused tab selects it.
    button->setAutoDefault(true);
    // A single arg call fills every %1, so for btnSec the rules become QPushButton#btnSec,
    // QPushButton#btnSec:checked and QPushButton#btnSec:focus.
    button->setStyleSheet(QString("QPushButton {\nfont-family: \"Roboto Mono\";\nfont-size: 14px;\nfont-weight: 700;\n}\n"
                                  "QPushButton#%1 {\nbackground-color: #272a2d;\ncolor: #ffffffff;\nborder: none;\n}\n"
                                  "QPushButton#%1:checked {\ncolor: #efad0d;\nbackground-color: #2e3136;\n}\n"
                                  "QPushButton#%1:focus {\ntext-decoration: underline;\n}\n")
                              .arg(name));
    return button;
}

}  // namespace

SettingsPageWidget::SettingsPageWidget(velkor::core::wallet::Wallet* wallet, QWidget* parent) : QWidget(parent) {
    setObjectName("SettingsPageWidget");
    resize(740, 593);
    auto* top = new QVBoxLayout(this);
    top->setObjectName("topLayout");
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout();
    bar->setObjectName("horizontalLayout");
    bar->setSpacing(0);
    auto* btns = new QWidget(this);
    btns->setObjectName("btns");
    auto* btnsLayout = new QHBoxLayout(btns);
    btnsLayout->setObjectName("layout");
    btnsLayout->setSpacing(0);
    btnsLayout->setContentsMargins(0, 0, 0, 0);
    btnGeneral_ = MakeTab(btns, "btnGeneral");
    btnSec_ = MakeTab(btns, "btnSec");
    btnKeys_ = MakeTab(btns, "btnKeys");
    btnGeneral_->setChecked(true);
    btnsLayout->addWidget(btnGeneral_);
    btnsLayout->addWidget(btnSec_);
    btnsLayout->addWidget(btnKeys_);
    bar->addWidget(btns);
    top->addLayout(bar);
    auto* content = new QWidget(this);
    content->setObjectName("keysContent");
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    content->setStyleSheet("background-color: #2e3136;");
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName("topLayout_1");
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    top->addWidget(content);
    Retranslate();
    // Has to follow MakeTab, since it looks up existing children by object name. The pages are
    // made later, so their inner widgets take no part in this search.
    QMetaObject::connectSlotsByName(this);

    stack_ = new QStackedWidget(content);
    contentLayout->addWidget(stack_);
    // Made under the stack that keeps them: moving a built page to another parent styles it again.
    general_ = new SettingsGeneralPage(wallet, stack_);
    // Without a wallet there is nothing to ask for the wrapper, so the page gets null for both.
    security_ = new SettingsSecPage(wallet, wallet != nullptr ? wallet->GetHDWalletWrapper() : nullptr, stack_);
    addresses_ = new SettingsKeysPage(wallet, stack_);
    empty_ = new SettingsKeysPassPage(stack_);
    stack_->addWidget(general_);
    stack_->addWidget(security_);
    stack_->addWidget(addresses_);
    stack_->addWidget(empty_);
    btnGeneral_->setChecked(true);
    // sub_page_ is still 0 here, so the call does not return early: it sets 1 and puts the general
    // page on top.
    on_btnGeneral_clicked();
}

void SettingsPageWidget::on_btnGeneral_clicked() {
    // Comes before the early return because a click on a checkable button toggles it: clicking the
    // active tab would otherwise leave it unchecked with its page still showing.
    SelectTab(btnGeneral_);
    if (sub_page_ == 1) {
        return;
    }
    sub_page_ = 1;
    stack_->setCurrentWidget(general_);
}

void SettingsPageWidget::on_btnSec_clicked() {
    SelectTab(btnSec_);
    if (sub_page_ == 2) {
        return;
    }
    sub_page_ = 2;
    stack_->setCurrentWidget(security_);
}

void SettingsPageWidget::on_btnKeys_clicked() {
    SelectTab(btnKeys_);
    if (sub_page_ == 3) {
        return;
    }
    sub_page_ = 3;
    // Runs on each switch from another tab, before the page comes to the front; a repeated click
    // on the active tab has already returned.
    addresses_->Refresh();
    stack_->setCurrentWidget(addresses_);
}

void SettingsPageWidget::SelectTab(QPushButton* tab) {
    for (QPushButton* button : {btnGeneral_, btnSec_, btnKeys_}) {
        // setChecked emits toggled but not clicked, so the tab slots are not entered again from
        // here.
        button->setChecked(button == tab);
    }
}

void SettingsPageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // tr looks the text up when it is called, so labels already set keep the old language
        // until they are set again.
        Retranslate();
    }
    QWidget::changeEvent(event);
}

void SettingsPageWidget::Retranslate() {
    btnGeneral_->setText(tr("GENERAL"));
    btnSec_->setText(tr("SECURITY"));
    btnKeys_->setText(tr("MY ADDRESSES"));
}

#include "moc_SettingsPageWidget.cpp"
