/*
 * Lays out the buttons for one account and turns the refresh icon for as long as the account
 * reports a scan. The account's state signal is what drives the animation: it starts or stops the
 * timer, and each timeout shows the next picture. A click on refresh only asks the account to
 * rescan, after a confirmation for some coins, and the icon follows when the signal comes back.
 * The QR and send buttons are passed on as signals for the owner to handle.
 */
#include "ui/sidebar/CurControlWidget.h"

#include "app/notifications/Informer.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "ui/widgets/IconImage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

namespace {

// One turn shows pictures 2 to 12, which is 11 steps of 60 ms, or 660 ms.
constexpr int kFramePeriodMs = 60;
constexpr int kLastFrame = 12;
// Shown at rest; the numbered pictures of the animation lie in the same resource folder.
const char* const kIdleIcon = ":/res/svg/ui/refresh/refresh.svg";
const char* const kIconButtonStyle = "QPushButton {\n\tborder: none;\n}\n";

QPushButton* MakeIconButton(QWidget* parent, const char* name, const QString& icon, int side) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(velkor::widgets::SharedIcon(icon));
    button->setIconSize(QSize(side, side));
    button->setStyleSheet(kIconButtonStyle);
    return button;
}

}  // namespace

CurControlWidget::CurControlWidget(velkor::core::accounts::IAccount* account, QWidget* parent)
    : QWidget(parent), account_(account), animation_timer_(new QTimer(this)) {
    setObjectName("CurControlWidget");
    resize(271, 26);
    setMaximumSize(271, QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName("horizontalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(34, 0, 0, 0);
    qrcodeButton_ = MakeIconButton(this, "qrcodeButton", ":/res/svg/ui/qr-code.svg", 15);
    updateBalanceButton_ = MakeIconButton(this, "updateBalanceButton", kIdleIcon, 20);
    sendButton_ = new QPushButton(this);
    sendButton_->setObjectName("sendButton");
    sendButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sendButton_->setStyleSheet(
        "QPushButton {\nbackground-color: transparent;\nborder: none;\nfont-family: \"Roboto Mono\";\n"
        "font-size: 14px;\nfont-weight: 700;\ncolor: #b2b2c0;\n}\n");
    sendArrow_ = MakeIconButton(this, "sendArrow", ":/res/svg/ui/right-arrow-normal.svg", 26);
    layout->addWidget(qrcodeButton_);
    layout->addItem(new QSpacerItem(18, 12, QSizePolicy::Minimum, QSizePolicy::Minimum));
    layout->addWidget(updateBalanceButton_);
    layout->addItem(new QSpacerItem(85, 9, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(sendButton_);
    layout->addItem(new QSpacerItem(12, 12, QSizePolicy::Fixed, QSizePolicy::Minimum));
    layout->addWidget(sendArrow_);
    // Indexes count spacers as well as buttons: 3 is the wide spacer and 4 the send button, so
    // these two share the spare width equally. Adding an item before them shifts both numbers.
    layout->setStretch(3, 1);
    layout->setStretch(4, 1);
    Retranslate();

    // Queued, so the slot runs from this widget's own event loop, whatever thread the account
    // emits on, and never inside the emitting call.
    connect(account_, &velkor::core::accounts::IAccount::ScanningBlockchainStateChanged, this,
            &CurControlWidget::OnAccountScanningBlockchainStateChanged, Qt::QueuedConnection);
    connect(animation_timer_, &QTimer::timeout, this, &CurControlWidget::OnUpdateSvgTimerTimeout);
    connect(updateBalanceButton_, &QPushButton::clicked, this, &CurControlWidget::OnUpdateBalanceButtonClicked);
    connect(sendArrow_, &QPushButton::clicked, this, &CurControlWidget::SendButtonClicked);
    connect(sendButton_, &QPushButton::clicked, this, &CurControlWidget::SendButtonClicked);
    connect(qrcodeButton_, &QPushButton::clicked, this, &CurControlWidget::QrCodeButtonClicked);
    // These four share one filter, which gives them the hand cursor.
    for (QPushButton* button : {sendArrow_, sendButton_, updateBalanceButton_, qrcodeButton_}) {
        button->installEventFilter(this);
    }
    // A bar made while its account rescans starts turning at once.
    QTimer::singleShot(0, this, [this] { OnAccountScanningBlockchainStateChanged(account_->IsScanningBlockchain()); });
}

void CurControlWidget::OnAccountScanningBlockchainStateChanged(bool is_scanning) {
    scanning_ = is_scanning;
    // Every report restarts the count, so a new scan begins with the same picture wherever the
    // last one stopped.
    frame_index_ = 1;
    if (is_scanning) {
        animation_timer_->start(kFramePeriodMs);
        // Shows the first turning picture at once; the timer alone would leave the idle icon up
        // for another 60 ms.
        OnUpdateSvgTimerTimeout();
    } else {
        animation_timer_->stop();
        // Puts the idle icon back, since the timer may have stopped on any picture.
        updateBalanceButton_->setIcon(velkor::widgets::SharedIcon(kIdleIcon));
    }
}

void CurControlWidget::OnUpdateSvgTimerTimeout() {
    // Counts up before showing: from 1 the first picture is refresh-2, and refresh-1 is not used
    // by this loop.
    ++frame_index_;
    updateBalanceButton_->setIcon(
        velkor::widgets::SharedIcon(QString(":/res/svg/ui/refresh/refresh-%1.svg").arg(frame_index_)));
    // After picture 12 the index goes back to 1, so the next tick shows 2 again.
    if (frame_index_ == kLastFrame) {
        frame_index_ = 1;
    }
}

void CurControlWidget::OnUpdateBalanceButtonClicked() {
    // A scan already reported makes the click do nothing. scanning_ is not set below: it changes
    // only when the account's signal arrives.
    if (scanning_) {
        return;
    }
    const auto& coin = account_->GetCoin();
    // Only coins with the MultipleKeys policy ask first; other coins, and an account that returns
    // no coin, go straight to the rescan.
    if (coin && coin->keys_policy == velkor::core::coins::KeysPolicy::MultipleKeys) {
        // The coin name is escaped before it goes into the text, so an angle bracket or ampersand
        // in it cannot be taken as markup.
        const QString text = tr("Are you sure you want to rescan the %1 blockchain? This may take a long time.")
                                 .arg(QString::fromStdString(coin->name).toHtmlEscaped());
        if (!Informer::Instance().ShowMessageBox(tr("WARNING"), text, tr("RESCAN"), tr("CANCEL"))) {
            return;
        }
    }
    account_->RescanBlockchain();
}

bool CurControlWidget::eventFilter(QObject* watched, QEvent* event) {
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        // A press drops the hand cursor at once, and it comes back only when the pointer enters
        // the button again. The event still goes to the base class, so the click itself is not
        // affected.
        if (event->type() == QEvent::Enter) {
            button->setCursor(Qt::PointingHandCursor);
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::MouseButtonPress) {
            button->unsetCursor();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CurControlWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

void CurControlWidget::Retranslate() {
    sendButton_->setText(tr("Send"));
}

#include "moc_CurControlWidget.cpp"
