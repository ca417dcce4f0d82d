/*
 * Builds the side bar as a column of rows: logo, divider, search field, Wallet/Quotes buttons, a
 * scrolling list and a version line. The list holds one CurWalletWidget for each account the
 * wallet returns at construction, and entries_ keeps them in that order for the slots to walk. The
 * two buttons switch the panel of every entry, the search field only shows or hides entries, and
 * an entry's NeedResize makes the bar fit the list's width again. Object names matter here,
 * because the button slots are connected through them.
 */
#include "ui/sidebar/SideBar.h"

#include "app/wallet/Wallet.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "ui/sidebar/CurWalletWidget.h"
#include "ui/widgets/IconImage.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const kVersion = "v3.0.0-beta";

// The layout arrives empty and belongs to the row from setLayout on, so widgets the caller adds to
// it later become the row's children. The four numbers are the layout's margins in pixels.
QWidget* MakeRow(QWidget* parent, const char* name, QBoxLayout* layout, const char* layoutName, int left, int top,
                 int right, int bottom) {
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    row->setLayout(layout);
    layout->setObjectName(layoutName);
    layout->setSpacing(0);
    layout->setContentsMargins(left, top, right, bottom);
    return row;
}

QWidget* MakeImage(QWidget* parent, const char* name, QSize minimum, const char* image) {
    auto* widget = new velkor::widgets::IconImage<QWidget>(parent);
    widget->setObjectName(name);
    widget->setMinimumSize(minimum);
    widget->SetImage(QString::fromLatin1(image));
    return widget;
}

// `corners` takes the place of %1 in the base rule of the sheet, so each button rounds only its
// outer side and the pair reads as one control.
QPushButton* MakeModeButton(QWidget* parent, const char* name, const char* corners) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setMinimumHeight(32);
    // A click flips a checkable button before clicked() is sent, so the slots must set both states
    // themselves.
    button->setCheckable(true);
    // The slots keep one of the two checked; auto-exclusive buttons would share one Tab stop.
    button->setAutoExclusive(false);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString("QPushButton {\nfont-family: \"Montserrat\";\nfont-size: 12px;\nfont-weight: 700;\n"
                                  "font-style: normal;\nborder: none;\n%1\ncolor: #B2B2C0;\nbackground-color: #4A4C52;\n}\n"
                                  "QPushButton:checked {\ncolor: #272A2D;\nbackground-color: #EFAD0D;\n}\n"
                                  "QPushButton:hover:!checked {\ncolor: #FFFFFF;\nbackground-color: #4A4C52;\n}\n"
                                  "QPushButton:hover:checked {\ncolor: #000000;\nbackground-color: #EFAD0D;\n}\n")
                              .arg(corners));
    return button;
}

}  // namespace

SideBar::SideBar(velkor::core::wallet::Wallet* wallet, QWidget* parent) : QWidget(parent) {
    setObjectName("SideBar");
    // A QWidget subclass does not paint the background of its style sheet without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    resize(310, 730);
    // In a layout the bar keeps to its size hint horizontally, so it grows with the list's minimum
    // width but takes no spare room from its neighbours.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setMinimumWidth(310);
    setStyleSheet("QWidget {\nbackground-color: #272A2D\n}\n");

    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout_2");
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* topLayout = new QHBoxLayout();
    QWidget* topmostBar = MakeRow(this, "topmostBar", topLayout, "horizontalLayout_2", 8, 16, 8, 24);
    topLayout->addWidget(MakeImage(topmostBar, "orvelleIco", QSize(90, 0), ":/res/svg/ui/orvelle-logo.svg"));
    topLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Item 1 is the spacer just added; it takes the spare width and leaves the logo at the leading
    // edge. The call must follow addItem, since a stretch for an index that does not exist yet is
    // ignored.
    topLayout->setStretch(1, 1);

    auto* dividerLayout = new QHBoxLayout();
    QWidget* divider = MakeRow(this, "widget", dividerLayout, "horizontalLayout_3", 8, 0, 8, 20);
    dividerLayout->addWidget(MakeImage(divider, "wavesIco", QSize(36, 8), ":/res/svg/ui/divider.svg"));
    dividerLayout->addItem(new QSpacerItem(200, 8, QSizePolicy::Expanding, QSizePolicy::Minimum));
    dividerLayout->setStretch(1, 1);

    auto* searchLayout = new QVBoxLayout();
    QWidget* searchWidget = MakeRow(this, "searchWidget", searchLayout, "verticalLayout_3", 8, 0, 8, 16);
    lineEditSearch_ = new QLineEdit(searchWidget);
    lineEditSearch_->setObjectName("lineEditSearch");
    lineEditSearch_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    lineEditSearch_->setMinimumHeight(32);
    lineEditSearch_->setStyleSheet(
        "QLineEdit {\nborder-radius: 2px;\nborder: 1px solid #b2b2c0;\ncolor: #B2B2C0;\nfont-family: \"Montserrat\";\n"
        "font-size: 14px;\nfont-weight: 400;\npadding-left: 5px;\n}\n");
    searchLayout->addWidget(lineEditSearch_);

    auto* buttonsLayout = new QHBoxLayout();
    QWidget* buttonsBar = MakeRow(this, "buttonsBar", buttonsLayout, "horizontalLayout", 8, 0, 8, 0);
    // Kept in a right-to-left language too: mirrored, the rounded corners would meet in the middle
    // of the pair.
    buttonsBar->setLayoutDirection(Qt::LeftToRight);
    buttonWallet_ = MakeModeButton(buttonsBar, "buttonWallet",
                                   "border-top-left-radius: 3px;\nborder-bottom-left-radius: 3px;");
    btnQuotes_ = MakeModeButton(buttonsBar, "btnQuotes",
                                "border-top-right-radius: 3px;\nborder-bottom-right-radius: 3px;");
    buttonWallet_->setChecked(true);
    buttonsLayout->addWidget(buttonWallet_);
    buttonsLayout->addWidget(btnQuotes_);

    auto* currenciesLayout = new QVBoxLayout();
    QWidget* currenciesBar = MakeRow(this, "currenciesBar", currenciesLayout, "verticalLayout_9", 0, 28, 0, 0);
    walletsScroll_ = new QScrollArea(currenciesBar);
    walletsScroll_->setObjectName("walletsScroll");
    walletsScroll_->setAutoFillBackground(true);
    walletsScroll_->setFrameShape(QFrame::NoFrame);
    walletsScroll_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    walletsScroll_->setAlignment(Qt::AlignCenter);
    // The entries' own buttons take the focus, and the list scrolls to them.
    walletsScroll_->setFocusPolicy(Qt::NoFocus);
    walletsScroll_->setStyleSheet(
        "QScrollBar:vertical {\nwidth: 5px;\nmargin-right: 2px;\nbackground: #000000;\nborder: none;\n}\n"
        "QScrollBar::handle:vertical {\nbackground: #EFAD0D;\n}\n"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical {\nwidth: 0px;\nheight: 0px;\n}\n"
        "QScrollBar:horizontal {\nwidth: 0px;\nheight: 0px;\n}\n");
    currenciesLayout->addWidget(walletsScroll_);
    // Made without a parent; setWidget below hands it to the scroll area, which then deletes it
    // together with the entries inside.
    auto* scrollContent = new QWidget();
    scrollContent->setObjectName("scrollContent");
    scrollContent->setGeometry(0, 0, 310, 503);
    walletsScroll_->setWidget(scrollContent);

    auto* bottomBar = new QWidget(this);
    bottomBar->setObjectName("bottomBar");
    bottomBar->setStyleSheet(
        "QWidget {\ncolor: #ffffff;\nfont-family: \"Roboto Mono\";\nfont-size: 10px;\nfont-weight: 400;\n}\n");
    auto* bottomLayout = new QGridLayout(bottomBar);
    bottomLayout->setObjectName("gridLayout");
    bottomLayout->setHorizontalSpacing(10);
    bottomLayout->setVerticalSpacing(0);
    bottomLayout->setContentsMargins(15, 10, 15, 10);
    versionLabel_ = new QLabel(bottomBar);
    versionLabel_->setObjectName("velkor_version_label");
    bottomLayout->addWidget(versionLabel_, 0, 0);

    grid->addWidget(topmostBar, 0, 0);
    grid->addWidget(divider, 1, 0);
    grid->addWidget(searchWidget, 2, 0);
    grid->addWidget(buttonsBar, 3, 0);
    grid->addWidget(currenciesBar, 4, 0);
    grid->addWidget(bottomBar, 5, 0);
    for (QWidget* w : {topmostBar, divider, searchWidget, currenciesBar, bottomBar, buttonsBar}) {
        w->raise();
    }
    setTabOrder(lineEditSearch_, buttonWallet_);
    setTabOrder(buttonWallet_, btnQuotes_);
    // Runs before textChanged is connected, so setting the empty search text here filters nothing.
    Retranslate();
    // Connects on_buttonWallet_clicked and on_btnQuotes_clicked to the children whose object names
    // stand between "on_" and "_clicked". The buttons must exist and carry those names by now;
    // renaming either side alone breaks the link.
    QMetaObject::connectSlotsByName(this);

    auto* entriesLayout = new QGridLayout(scrollContent);
    entriesLayout->setSpacing(20);
    entriesLayout->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    if (wallet != nullptr) {
        for (velkor::core::accounts::IAccount* account : wallet->GetAccounts()) {
            auto* entry = new CurWalletWidget(account, account->GetCoin(), scrollContent);
            entriesLayout->addWidget(entry, row++, 0);
            // A plain pointer: the entry is owned by scrollContent, its parent.
            entries_.push_back(entry);
            connect(entry, &CurWalletWidget::NeedResize, this, &SideBar::OnCurWalletWidgetNeedResize);
        }
    }
    // `row` is now the first free row. With three accounts the entries take rows 0 to 2 and the
    // spacer row 3, whose stretch takes the spare height and keeps the entries at the top; without
    // a wallet it is row 0.
    entriesLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), row, 0);
    entriesLayout->setRowStretch(row, 1);
    walletsScroll_->setWidgetResizable(true);
    // A bar that is always there keeps the entries' width the same when a search shortens the
    // list.
    walletsScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Nothing can be scrolled sideways, so the list has to be wide enough for its widest entry;
    // OnCurWalletWidgetNeedResize sees to that.
    walletsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(lineEditSearch_, &QLineEdit::textChanged, this, &SideBar::OnLineEditSearchTextChanged);
    versionLabel_->setText(kVersion);
}

SideBar::~SideBar() = default;

void SideBar::on_buttonWallet_clicked() {
    // Clicking the button that is already checked has just unchecked it; this checks it again, so
    // one of the two is always on.
    buttonWallet_->setChecked(true);
    btnQuotes_->setChecked(false);
    for (CurWalletWidget* entry : entries_) {
        // Entries hidden by the search are switched too, so they are in the right mode when they
        // reappear. SwitchPanel emits NeedResize, so the list width is worked out again within the
        // loop.
        entry->SwitchPanel(CurWalletWidget::Wallet);
    }
}

void SideBar::on_btnQuotes_clicked() {
    btnQuotes_->setChecked(true);
    buttonWallet_->setChecked(false);
    for (CurWalletWidget* entry : entries_) {
        // Each entry starts on the quote card, even one the user had clicked over to
        // QuotesControl: a second click on Quotes brings all cards back.
        entry->SwitchPanel(CurWalletWidget::QuotesView);
    }
}

// Matches a part of the coin's name, code or symbol, ignoring case and outer blanks: " bt "
// becomes "bt" and finds the code "BTC". A blank search shows all entries; an account without a
// coin appears only then.
void SideBar::OnLineEditSearchTextChanged(const QString& text) {
    const QString needle = text.trimmed();
    for (CurWalletWidget* entry : entries_) {
        const auto& coin = entry->GetAccount()->GetCoin();
        const bool show = needle.isEmpty() ||
                          (coin && (QString::fromStdString(coin->name).contains(needle, Qt::CaseInsensitive) ||
                                    QString::fromStdString(coin->code).contains(needle, Qt::CaseInsensitive) ||
                                    QString::fromStdString(coin->symbol).contains(needle, Qt::CaseInsensitive)));
        entry->setVisible(show);
    }
}

// Measures all entries afresh instead of only raising the old width, so the list can also become
// narrower. Entries hidden by the search count as well. Hints of 290 and 330 give 330, unless
// kMinimumListWidth is larger; with no entries the width stays 0 and that minimum applies.
void SideBar::OnCurWalletWidgetNeedResize() {
    int width = 0;
    for (CurWalletWidget* entry : entries_) {
        width = std::max(width, entry->sizeHint().width());
    }
    walletsScroll_->setMinimumWidth(std::max(width, kMinimumListWidth));
}

void SideBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

// Sets only the bar's own texts; the entries renew theirs in their own changeEvent.
void SideBar::Retranslate() {
    buttonWallet_->setText(tr("Wallet"));
    btnQuotes_->setText(tr("Quotes"));
    lineEditSearch_->setPlaceholderText(tr("Search ..."));
    // After a language change this also empties a search in progress; textChanged then brings the
    // hidden entries back.
    lineEditSearch_->setText(QString());
}

#include "moc_SideBar.cpp"
