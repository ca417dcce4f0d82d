#include "ui/overlays/NotificationWidget.h"

#include "ui_NotificationWidget.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QRegularExpression>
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

// A zero-width space: a place where a line may break, drawn as nothing.
constexpr char16_t kLineBreakChance = 0x200B;

// `text` with a chance to break a line after every character of each word wider than `width`: a
// swap id, a transaction id or an address has no space to wrap at, and a label cuts off what it
// cannot wrap. Words that fit are left whole.
QString WithBreaksInLongWords(const QString& text, const QFontMetrics& metrics, int width) {
    static const QRegularExpression kWord(QStringLiteral("\\S+"));
    QString shown;
    qsizetype done = 0;
    for (auto words = kWord.globalMatch(text); words.hasNext();) {
        const QRegularExpressionMatch word = words.next();
        shown += text.mid(done, word.capturedStart() - done);
        const QString token = word.captured();
        if (metrics.horizontalAdvance(token) <= width) {
            shown += token;
        } else {
            for (qsizetype i = 0; i < token.size(); ++i) {
                shown += token[i];
                // Never between the two halves of a surrogate pair.
                if (i + 1 < token.size() && !token[i].isHighSurrogate()) {
                    shown += QChar(kLineBreakChance);
                }
            }
        }
        done = word.capturedEnd();
    }
    return shown + text.mid(done);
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
    // The label is plain text: notification texts may come from servers and peers. Measured with
    // its own (style-sheet) font within its fixed width, the text wraps at spaces and inside words
    // too long for a line, and the banner takes the height of all its lines.
    QLabel* label = ui_->labelMessage;
    label->ensurePolished();
    label->setText(WithBreaksInLongWords(text_, QFontMetrics(label->font()), label->maximumWidth()));
    const QMargins margins = ui_->background->layout()->contentsMargins();
    resize(width(), label->heightForWidth(label->maximumWidth()) + margins.top() + margins.bottom());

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

#include "moc_NotificationWidget.cpp"
