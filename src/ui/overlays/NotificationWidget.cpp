#include "ui/overlays/NotificationWidget.h"

#include "ui_NotificationWidget.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QTimer>

namespace {

QString BannerStyleSheet(int level) {
    switch (level) {
        case 2:
            return QStringLiteral("background-color: #275233;");
        case 3:
            return QStringLiteral("background-color: #896a1f;");
        default:
            return QStringLiteral("background-color: #68232b;");
    }
}

}  // namespace

NotificationWidget::NotificationWidget(const Notification& notification, QWidget* parent)
    : QWidget(parent),
      ui_(new Ui::NotificationWidget),
      level_(notification.level),
      text_(notification.text),
      time_(notification.time) {
    ui_->setupUi(this);
    ui_->background->setStyleSheet(BannerStyleSheet(level_));
    // The label is plain text: notification texts may come from servers and peers.
    ui_->labelMessage->setText(text_);

    // Measure with the label's own (style-sheet) font, within its fixed width.
    ui_->labelMessage->ensurePolished();
    const QFontMetrics metrics(ui_->labelMessage->font());
    const QRect bounds = metrics.boundingRect(QRect(QPoint(0, 0), ui_->labelMessage->size()),
                                              Qt::TextWordWrap | Qt::AlignCenter, text_);
    resize(width(), bounds.height() + 16);

    QTimer::singleShot(kLifetimeMs, this, [this] { Q_EMIT clicked(this); });
}

NotificationWidget::~NotificationWidget() {
    delete ui_;
}

void NotificationWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Q_EMIT clicked(this);
    }
    QWidget::mousePressEvent(event);
}
