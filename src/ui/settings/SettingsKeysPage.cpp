/*
 * Lists wallet addresses under a header inside a scroll area, gathering them asynchronously.
 * Refresh() gives the round a new id, clears the list and asks each account; answers come back
 * through the event loop to OnAccountResponseAllAddresses(), which drops those of older rounds,
 * filters the rest and appends rows. Both share next_top_ and next_shade_, the place and shading
 * of the next row, so answers can arrive in any order and still stack without gaps. Row widgets
 * move between shown_ and spare_ instead of being deleted.
 */
#include "ui/settings/SettingsKeysPage.h"

#include "app/utils/ValueCache.h"
#include "app/wallet/Wallet.h"
#include "core/coins/Coin.h"
#include "ui/settings/KeyLineWidget.h"
#include "ui/settings/KeysHeadWidget.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

SettingsKeysPage::SettingsKeysPage(velkor::core::wallet::Wallet* wallet, QWidget* parent)
    : QWidget(parent), wallet_(wallet) {
    setObjectName("SettingsKeysPage");
    // Qt holds back the resize event of a hidden widget until it is shown. resizeEvent() relies on
    // that, as it uses header_, which is set only near the end of this constructor.
    resize(690, 505);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("layout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* upper = new QVBoxLayout();
    upper->setObjectName("verticalLayout");
    upper->setSpacing(20);
    upper->setContentsMargins(20, 20, 20, 20);
    label_ = new QLabel(this);
    label_->setObjectName("label");
    label_->setStyleSheet("color: #b2b2c0;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 400;\n");
    label_->setTextFormat(Qt::AutoText);
    label_->setWordWrap(true);
    search_ = new QLineEdit(this);
    search_->setObjectName("search_line_edit");
    search_->setMinimumHeight(35);
    search_->setMaximumWidth(350);
    search_->setStyleSheet(
        "QLineEdit {\nborder-radius: 2px;\nborder: 1px solid #b2b2c0;\ncolor: #b2b2c0;\nfont-family: \"Montserrat\";\n"
        "font-size: 11px;\nfont-weight: 400;\npadding-left: 5px;\n}\nQLineEdit:focus {\nborder: 1px solid #efad0d;\n}\n");
    upper->addWidget(label_);
    upper->addWidget(search_);
    layout->addLayout(upper);

    auto* lower = new QVBoxLayout();
    lower->setObjectName("verticalLayout_2");
    lower->setSpacing(0);
    auto* scrollWidget = new QWidget(this);
    scrollWidget->setObjectName("scrollWidget");
    scrollWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    scrollWidget->setStyleSheet("QWidget#scrollWidget {\nborder-top: 2px dashed #393c43;\n}\n");
    scrollWidget->setAttribute(Qt::WA_StyledBackground);
    auto* scrollLayout = new QVBoxLayout(scrollWidget);
    scrollLayout->setObjectName("scrollLayout");
    scrollLayout->setSpacing(0);
    // Room for the dashed top border, which the scroll area would otherwise cover.
    scrollLayout->setContentsMargins(0, 2, 0, 0);
    scrollArea_ = new QScrollArea(scrollWidget);
    scrollArea_->setObjectName("scrollArea");
    scrollArea_->setFrameShape(QFrame::NoFrame);
    // The content is as wide as the page, so the 18 px vertical bar hides that much of its right
    // edge when it appears; the header leaves an 18 px margin there.
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setStyleSheet(
        "QScrollArea {\nborder: none;\nbackground-color: transparent;\n}\n"
        "QScrollBar:vertical {\nbackground: transparent;\nwidth: 18px;\n}\n"
        "QScrollBar::handle:vertical {\nmargin: 0px 7px 0px 7px;\nborder-radius: 2px;\nbackground: #efad0d;\n"
        "max-height: 10px;\n}\n"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical, QScrollBar::add-page:vertical, "
        "QScrollBar::sub-page:vertical {\nbackground: transparent;\n}\n");
    scrollContent_ = new QWidget();
    scrollContent_->setObjectName("scrollContent");
    scrollContent_->setGeometry(0, 0, 775, 16);
    scrollContent_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    scrollContent_->setStyleSheet("QWidget#scrollContent {\nborder: none;\nbackground-color: transparent;\n}\n");
    // The scroll area takes ownership of the content here; the header and the rows are children of
    // the content and go with it.
    scrollArea_->setWidget(scrollContent_);
    scrollLayout->addWidget(scrollArea_);
    lower->addWidget(scrollWidget);
    layout->addLayout(lower, 1);
    Retranslate();

    // As a child of the content the header scrolls away with the rows. No request is sent from
    // here: rows can appear after the first Refresh() or search edit.
    header_ = new KeysHeadWidget(scrollContent_);
    header_->resize(width(), KeysHeadWidget::kHeight);
    scrollContent_->resize(width(), header_->height());
    connect(search_, &QLineEdit::textChanged, this, &SettingsKeysPage::OnLineEditTextChanged);
}

void SettingsKeysPage::OnLineEditTextChanged(const QString&) {
    Refresh();
}

void SettingsKeysPage::Refresh() {
    // Answers already queued are still delivered after the disconnect below, and the changed id
    // makes the slot drop them.
    request_id_ = velkor::utils::NewRandomUuid();
    for (const QMetaObject::Connection& connection : connections_) {
        disconnect(connection);
    }
    connections_.clear();
    connected_.clear();
    for (KeyLineWidget* row : shown_) {
        row->hide();
        spare_.push_back(row);
    }
    shown_.clear();
    // The first row starts right under the header, at 94, and is shaded.
    next_top_ = header_->height();
    next_shade_ = true;
    if (wallet_ == nullptr) {
        return;
    }
    for (velkor::core::accounts::IAccount* account : wallet_->GetAccounts()) {
        // An account listed twice still gets one connection; a second would run the slot twice for
        // each answer. Connecting comes before asking so that no answer is missed, and the queued
        // connection delays the slot until after this loop, even if an account answers at once.
        if (connected_.insert(account).second) {
            connections_.push_back(connect(account, &velkor::core::accounts::IAccount::ResponseAllAddresses, this,
                                           &SettingsKeysPage::OnAccountResponseAllAddresses, Qt::QueuedConnection));
        }
        account->RequestAllAddresses(request_id_);
    }
}

// An empty search passes everything; otherwise a match anywhere in the code, name or address is
// enough, so "bt" finds a coin with code BTC. Typed spaces count as part of the text.
bool SettingsKeysPage::Passes(const QString& address, const velkor::core::coins::Coin& coin) const {
    const QString text = search_->text();
    return text.isEmpty() || QString::fromStdString(coin.code).contains(text, Qt::CaseInsensitive) ||
           QString::fromStdString(coin.name).contains(text, Qt::CaseInsensitive) ||
           address.contains(text, Qt::CaseInsensitive);
}

void SettingsKeysPage::OnAccountResponseAllAddresses(QUuid uuid, velkor::core::accounts::IAccount::Addresses addresses) {
    // The id doesn't tell which account answered, so that comes from sender(). The coin must be
    // present, as it is dereferenced below.
    auto* account = qobject_cast<velkor::core::accounts::IAccount*>(sender());
    if (uuid != request_id_ || account == nullptr || !account->GetCoin()) {
        return;
    }
    for (const std::string& text : addresses) {
        const QString address = QString::fromStdString(text);
        if (!Passes(address, *account->GetCoin())) {
            continue;
        }
        KeyLineWidget* row = nullptr;
        if (!spare_.empty()) {
            row = spare_.back();
            spare_.pop_back();
        } else {
            row = new KeyLineWidget(scrollContent_);
        }
        row->SetAddress(address, account->GetCoin(), next_shade_);
        row->resize(width(), row->height());
        // With rows 40 high, say, the first two go to 94 and 134 and the content ends at 174.
        // Position and shading carry on into the next account's answer.
        row->move(row->x(), next_top_);
        row->show();
        shown_.push_back(row);
        next_top_ += row->height();
        next_shade_ = !next_shade_;
    }
    scrollContent_->resize(width(), next_top_);
}

void SettingsKeysPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    header_->resize(width(), header_->height());
    // Only widths change, so the row positions stay valid. Spare rows are skipped, since they get
    // the current width when reused.
    for (KeyLineWidget* row : shown_) {
        row->resize(width(), row->height());
    }
    scrollContent_->resize(width(), scrollContent_->height());
}

void SettingsKeysPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

// The header handles LanguageChange itself, and a new placeholder doesn't emit textChanged, so no
// new round of requests starts.
void SettingsKeysPage::Retranslate() {
    label_->setText(tr("***\n\nYour wallet addresses (public keys) are listed below. You may use any of these "
                       "addresses to receive funds into your wallet."));
    search_->setPlaceholderText(tr("Search ..."));
}

#include "moc_SettingsKeysPage.cpp"
