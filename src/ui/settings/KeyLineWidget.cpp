/*
 * Shows one coin's address as a row of icon, name, bracketed code, QR symbol and address. The
 * constructor builds the row and makes the widget the event filter of its body and QR symbol;
 * SetAddress then fills it and stores the address and coin. Later clicks work from those stored
 * values, not from the labels: pressing the QR symbol opens a modal deposit panel, and releasing
 * the mouse on the row copies the address.
 */
#include "ui/settings/KeyLineWidget.h"

#include "app/notifications/Informer.h"
#include "core/coins/Coin.h"
#include "core/coins/CoinIcons.h"
#include "ui/sidebar/CurDepositeWidget.h"
#include "ui/widgets/CustomLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The row's layout has zero spacing, so these fixed-width fillers make its uneven gaps. The parent
// owns the filler.
QWidget* MakeGap(QWidget* parent, const char* name, int width) {
    auto* gap = new QWidget(parent);
    gap->setObjectName(name);
    gap->setFixedWidth(width);
    return gap;
}

}  // namespace

KeyLineWidget::KeyLineWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("KeyLineWidget");
    resize(503, 35);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumHeight(35);
    // The row's parts are see-through, so the shade of `content` shows behind all of them.
    setStyleSheet("QWidget {background-color: transparent;}");
    auto* top = new QHBoxLayout(this);
    top->setObjectName("topLayout");
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 18, 0);
    content_ = new QWidget(this);
    content_->setObjectName("content");
    // Lets this plain widget paint the background that SetAddress gives it by style sheet.
    content_->setAttribute(Qt::WA_StyledBackground);
    top->addWidget(content_);
    auto* row = new QHBoxLayout(content_);
    row->setObjectName("horizontalLayout");
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(MakeGap(content_, "widget", 20));
    curIcoWidget_ = new QWidget(content_);
    curIcoWidget_->setObjectName("curIcoWidget");
    curIcoWidget_->setFixedSize(24, 24);
    row->addWidget(curIcoWidget_);
    row->addWidget(MakeGap(content_, "widget_3", 13));
    curNameLabel_ = new QLabel(content_);
    curNameLabel_->setObjectName("curNameLabel");
    curNameLabel_->setMinimumWidth(150);
    curNameLabel_->setStyleSheet("color: #ffffff;\nfont-family: \"Montserrat\";\nfont-size: 12px;\nfont-weight: 500;\n");
    row->addWidget(curNameLabel_);
    curCodeLabel_ = new QLabel(content_);
    curCodeLabel_->setObjectName("curCodeLabel");
    curCodeLabel_->setFixedWidth(79);
    curCodeLabel_->setStyleSheet("color: #ffffff;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 400;\n");
    row->addWidget(curCodeLabel_);
    widgetQRCode_ = new QWidget(content_);
    widgetQRCode_->setObjectName("widgetQRCode");
    widgetQRCode_->setFixedSize(14, 14);
    widgetQRCode_->setStyleSheet("image: url(:/res/svg/ui/qr-code.svg);");
    row->addWidget(widgetQRCode_);
    row->addWidget(MakeGap(content_, "widget_5", 27));
    pubAddressLabel_ = new velkor::widgets::CustomLabel(content_);
    pubAddressLabel_->setObjectName("pubAddressLabel");
    pubAddressLabel_->setStyleSheet(
        "QLabel {\ncolor: #7ed321;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 400;\n}\n"
        "QToolTip {\ncolor: #ffffff;\nbackground-color: #2e3136;\nborder: 1px solid rgba(255, 255, 255, 100);\n"
        "font-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 400;\n}\n");
    // The label may shrink below its text: it elides instead of widening the row.
    pubAddressLabel_->setMinimumWidth(1);
    // Only the address has a stretch factor, so it takes the spare width. The other parts need 20
    // + 24 + 13 + 150 + 79 + 14 + 27 = 327 pixels, which at the initial 503, less the 18 pixel
    // margin, leaves 158 for it.
    row->addWidget(pubAddressLabel_, 1);

    pubAddressLabel_->SetElideEnabled(true);
    // The filter tells its sources apart by comparing pointers with these two members, so both
    // widgets must exist before it is installed.
    content_->installEventFilter(this);
    widgetQRCode_->installEventFilter(this);
}

void KeyLineWidget::SetAddress(const QString& address, const std::shared_ptr<velkor::core::coins::Coin>& coin,
                               bool shade) {
    address_ = address;
    coin_ = coin;
    shade_ = shade;
    pubAddressLabel_->setText(address);
    // The label may show a shortened address, so the tooltip carries the whole one.
    pubAddressLabel_->setToolTip(address);
    // With a null coin, the icon, name and code keep what they showed before.
    if (coin_) {
        curIcoWidget_->setStyleSheet(QString::fromStdString(velkor::core::coins::GetCoinIconStyleSheet(coin_)));
        curNameLabel_->setText(QString::fromStdString(coin_->name));
        curCodeLabel_->setText("[" + QString::fromStdString(coin_->code) + "]");
    }
    // The #content selector keeps the shade on the container itself; a bare QWidget rule would
    // reach the labels and icons inside it too.
    content_->setStyleSheet(shade ? "QWidget#content {background-color: #393c43;}"
                                  : "QWidget#content {background-color: none;}");
}

// Handled events are still passed to the base class, so hovering and pressing keep their normal
// course.
bool KeyLineWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_) {
        if (event->type() == QEvent::Enter) {
            content_->setCursor(Qt::PointingHandCursor);
        } else if (event->type() == QEvent::Leave) {
            content_->unsetCursor();
        }
    } else if (watched == widgetQRCode_ && event->type() == QEvent::MouseButtonPress) {
        Informer::Instance().ShowBusyOverlay(QStringLiteral("..."));
        auto* panel = new CurDepositeWidget(address_, coin_, this);
        panel->setModal(true);
        // exec() blocks in its own event loop until the panel is closed, so the overlay stays up
        // for exactly that time.
        panel->exec();
        Informer::Instance().HideBusyOverlay();
        // The panel is a child of this row and would otherwise live as long as the row, one more
        // for each press.
        delete panel;
    }
    return QWidget::eventFilter(watched, event);
}

// Mouse releases that the child widgets leave unhandled travel up to this row, which is why a
// click on a label can copy as well.
void KeyLineWidget::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    // Takes the full stored address, never the elided text on screen.
    clipboard->setText(address_);
    Informer::Post(2, QObject::tr("Copied to clipboard"));
}

#include "moc_KeyLineWidget.cpp"
