/*
 * Shows an account address as a QR picture and as text in a frameless dialog, with a button that
 * copies it. The picture is drawn once in the constructor, since the address does not change
 * during the dialog's life. Copying swaps the button text and starts a timer that swaps it back;
 * Retranslate looks at the same timer to know which of the two texts is due. The close button and
 * Escape both end in OnButtonCloseClicked, which announces the closing before the dialog accepts.
 */
#include "ui/sidebar/CurDepositeWidget.h"

#include "core/coins/Coin.h"
#include "ui/qrcode/QrEncoder.h"
#include "ui/sidebar/SideBarStyle.h"
#include "ui/widgets/AccountAddressLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kCopiedMs = 2000;
// Each QR module becomes a square of 6 by 6 pixels.
constexpr int kModulePixels = 6;
constexpr qreal kCornerRadius = 7;


}  // namespace

// The coin is used only for its code in the caption and may be null. copy_timer_ is made in the
// initialiser list because Retranslate, called further down, already asks whether it is active.
CurDepositeWidget::CurDepositeWidget(const QString& address, const std::shared_ptr<velkor::core::coins::Coin>& coin,
                                     QWidget* parent)
    : QDialog(parent), address_(address), coin_(coin), copy_timer_(new QTimer(this)) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Goes with the frameless flag: the window itself paints nothing, so the corners outside the
    // rounded background show what lies behind it.
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName("CurDepositeWidget");
    resize(250, 287);

    auto* outer = new QGridLayout(this);
    outer->setObjectName("gridLayout_3");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget(this);
    background->setObjectName("widgetBackground");
    // The id selector keeps the fill and the radius on this one widget; a bare rule would also
    // reach its children.
    background->setStyleSheet("QWidget#widgetBackground {\nbackground: #2E3136;\nborder-radius: 5px;\n}\n");
    outer->addWidget(background, 0, 0);

    auto* grid2 = new QGridLayout(background);
    grid2->setObjectName("gridLayout_2");
    grid2->setSpacing(0);
    grid2->setContentsMargins(5, 5, 5, 5);
    auto* top = new QHBoxLayout();
    top->setObjectName("horizontalLayout");
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnClose_ = new QPushButton(background);
    btnClose_->setObjectName("btnClose");
    btnClose_->setMinimumSize(30, 30);
    btnClose_->setIcon(QIcon(":/res/svg/ui/close.svg"));
    btnClose_->setStyleSheet(
        "QPushButton {\nfont-family: \"Roboto Mono\";\nfont-size: 10px;\nfont-weight: 400;\ncolor: #B2B2C0;\n"
        "background-color: transparent;\nborder-radius: 2px;\n}\n"
        "QPushButton:pressed, QPushButton:checked {\ncolor: #2E3136;\nbackground-color: #FBCC00;\n}\n"
        "QPushButton:hover:!pressed:!checked {\nbackground-color: #535A65;\n}\n");
    top->addWidget(btnClose_);
    grid2->addLayout(top, 0, 0);

    auto* grid = new QGridLayout();
    grid->setObjectName("gridLayout");
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(20);
    grid->setContentsMargins(15, 5, 15, 15);
    qr_ = new QLabel(background);
    qr_->setObjectName("qr");
    qr_->setStyleSheet("background-color: transparent;");
    qr_->setFrameShape(QFrame::NoFrame);
    qr_->setAlignment(Qt::AlignCenter);
    qr_->setTextInteractionFlags(Qt::NoTextInteraction);
    labelCurrencyUnitInfo_ = new QLabel(background);
    labelCurrencyUnitInfo_->setObjectName("labelCurrencyUnitInfo");
    labelCurrencyUnitInfo_->setAlignment(Qt::AlignCenter);
    labelCurrencyUnitInfo_->setWordWrap(true);
    labelCurrencyUnitInfo_->setStyleSheet(
        "font-family: 'Roboto';\nfont-size: 12px;\nfont-weight: 500;\nline-height: 125%;\ncolor: #FFFFFF;\n"
        "background-color: transparent;\n");
    labelAddress_ = new velkor::widgets::AccountAddressLabel(background);
    labelAddress_->setObjectName("labelAddress");
    labelAddress_->setAlignment(Qt::AlignCenter);
    labelAddress_->setWordWrap(true);
    labelAddress_->setStyleSheet(
        QString("QLabel {\nfont-family: 'Roboto Mono';\nfont-size: 12px;\nfont-weight: 400;\nline-height: 16px;\n"
                "color: #B2B2C0;\nbackground-color: transparent;\n}\n") +
        sidebar_style::kTooltip);
    btnCopy_ = new QPushButton(background);
    btnCopy_->setObjectName("btnCopy");
    btnCopy_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnCopy_->setMinimumHeight(30);
    btnCopy_->setStyleSheet(
        "background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 #efcb0d, stop:1 #dba00f);\n"
        "color: #2e3136;\nborder-radius: 2px;\nfont-family: \"Roboto Mono\";\nfont-size: 11px;\nfont-weight: 700;\n");
    // Return copies the address unless another button that can act as the default, such as the
    // close button, has the focus.
    btnCopy_->setDefault(true);
    grid->addWidget(qr_, 0, 0);
    grid->addWidget(labelCurrencyUnitInfo_, 1, 0);
    grid->addWidget(labelAddress_, 2, 0);
    grid->addWidget(btnCopy_, 3, 0);
    grid->setRowStretch(2, 1);
    grid2->addLayout(grid, 1, 0);
    // Makes the copy button come before the close button, although the close button was created
    // first.
    setTabOrder(btnCopy_, btnClose_);

    btnCopy_->installEventFilter(this);
    connect(copy_timer_, &QTimer::timeout, this, &CurDepositeWidget::OnStopTimer);
    connect(btnCopy_, &QPushButton::clicked, this, &CurDepositeWidget::OnButtonCopyClicked);
    connect(btnClose_, &QPushButton::clicked, this, &CurDepositeWidget::OnButtonCloseClicked);

    Retranslate();
    labelAddress_->SetText(address_);
    labelAddress_->setToolTip(address_);
    // A failed encoding yields a null pixmap, so the label stays without a picture while the
    // address text and the copy button still work.
    qr_->setPixmap(MakeQrPixmap(address_));
}

QPixmap CurDepositeWidget::MakeQrPixmap(const QString& address) {
    // Kept in a named variable because the encoder gets a raw pointer into it, which must stay
    // valid during the call.
    const QByteArray bytes = address.toUtf8();
    QrEncoder encoder;
    if (!encoder.Encode(1, 0, true, -1, reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size())) {
        return QPixmap();
    }
    const int n = encoder.SymbolSize();
    // Adds a light margin one module wide on each side. A symbol of 21 modules gives a 23 by 23
    // image, which the scaling below turns into 138 by 138 pixels.
    QImage code(n + 2, n + 2, QImage::Format_Mono);
    // In a mono image with the default colour table 1 is white and 0 is black, so the sheet starts
    // white and only the dark modules are set.
    code.fill(1);
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (encoder.Module(x, y)) {
                // Shifted by one to leave the margin: module 0, 0 lands on pixel 1, 1.
                code.setPixel(x + 1, y + 1, 0);
            }
        }
    }
    // The fast transformation repeats pixels without blending, so module edges stay sharp for a
    // scanner.
    const QImage scaled = code.scaled(code.width() * kModulePixels, code.height() * kModulePixels,
                                      Qt::KeepAspectRatio, Qt::FastTransformation);
    // The mono image has no alpha channel, so the rounded corners need a second image that can
    // hold transparent pixels.
    QImage framed(scaled.size(), QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    const QRectF whole(framed.rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // This black shape is only a mask; its colour is replaced entirely by the next drawing step.
    painter.drawRoundedRect(whole, kCornerRadius, kCornerRadius);
    // SourceIn keeps the drawn image only where the destination is already opaque, which cuts the
    // code to the rounded shape and leaves the corners transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawImage(0, 0, scaled);
    // Back to normal painting for the white outline; under SourceIn it would be masked in its turn
    // by what is already there.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(whole, kCornerRadius, kCornerRadius);
    // Painting is finished before the image is read for the conversion.
    painter.end();
    return QPixmap::fromImage(framed);
}

void CurDepositeWidget::OnButtonCopyClicked() {
    if (QClipboard* clipboard = QApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(QString::fromUtf8(address_.toUtf8()));
    }
    btnCopy_->setText(tr("COPIED!"));
    // Restarts the full two seconds on every click: a second click after 1.5 s keeps the copied
    // text up until 3.5 s after the first.
    copy_timer_->stop();
    copy_timer_->start(kCopiedMs);
}

void CurDepositeWidget::OnStopTimer() {
    btnCopy_->setText(tr("COPY"));
    // The timer is not single-shot and would fire every two seconds. Stopping it also makes
    // isActive false, which Retranslate relies on to show COPY.
    copy_timer_->stop();
}

void CurDepositeWidget::OnButtonCloseClicked() {
    // Emitted before accept, so directly connected listeners run while the dialog is still open.
    Q_EMIT Closed();
    accept();
}

void CurDepositeWidget::keyPressEvent(QKeyEvent* event) {
    // Handled here because the QDialog default for Escape is reject, which would close the dialog
    // with the other result code and without Closed.
    if (event->key() == Qt::Key_Escape) {
        OnButtonCloseClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CurDepositeWidget::eventFilter(QObject* watched, QEvent* event) {
    // Enter and Leave of the copy button end here, as true stops their delivery to the button; its
    // other events go on as usual.
    if (watched == btnCopy_) {
        if (event->type() == QEvent::Enter) {
            btnCopy_->setCursor(Qt::PointingHandCursor);
            return true;
        }
        if (event->type() == QEvent::Leave) {
            btnCopy_->unsetCursor();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CurDepositeWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QDialog::changeEvent(event);
}

void CurDepositeWidget::Retranslate() {
    // A language change within the two seconds after a copy keeps the copied text, now in the new
    // language.
    btnCopy_->setText(copy_timer_->isActive() ? tr("COPIED!") : tr("COPY"));
    // With no coin the placeholder is filled with an empty string, so %1 does not appear in the
    // caption.
    labelCurrencyUnitInfo_->setText(
        tr("Your %1 public address:").arg(coin_ ? QString::fromStdString(coin_->code) : QString()));
}

#include "moc_CurDepositeWidget.cpp"
