#include "ui/overlays/MessageBoxDialog.h"

#include "ui_MessageBoxDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

MessageBoxDialog::MessageBoxDialog(const QString& title, const QString& text, const QString& greenText,
                                   const QString& redText, QWidget* parent)
    : QDialog(parent), ui_(new Ui::MessageBoxDialog) {
    ui_->setupUi(this);
    setModal(true);
    // Only the rounded central panel is painted.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    SetMessage(title, text, greenText, redText);
    connect(ui_->close_push_button, &QPushButton::clicked, this, &MessageBoxDialog::OnClosePushButtonClicked);
    connect(ui_->green_push_button, &QPushButton::clicked, this, &MessageBoxDialog::OnGreenPushButtonClicked);
    connect(ui_->red_push_button, &QPushButton::clicked, this, &MessageBoxDialog::OnRedPushButtonClicked);
    ui_->message_label->setOpenExternalLinks(true);
}

MessageBoxDialog::~MessageBoxDialog() {
    delete ui_;
}

void MessageBoxDialog::SetMessage(const QString& title, const QString& text, const QString& greenText,
                                  const QString& redText) {
    ui_->caption_label->setText(title);
    ui_->message_label->setTextFormat(Qt::RichText);
    ui_->message_label->setText(text);
    ui_->green_push_button->setText(greenText);
    ui_->red_push_button->setText(redText);
    ui_->green_push_button->setVisible(!greenText.isEmpty());
    ui_->red_push_button->setVisible(!redText.isEmpty());
}

bool MessageBoxDialog::GetResult() const {
    return result_.value_or(false);
}

void MessageBoxDialog::Answer(bool answer) {
    result_ = answer;
    close();
}

void MessageBoxDialog::OnClosePushButtonClicked() {
    Answer(false);
}

void MessageBoxDialog::OnGreenPushButtonClicked() {
    Answer(true);
}

void MessageBoxDialog::OnRedPushButtonClicked() {
    Answer(false);
}

void MessageBoxDialog::showEvent(QShowEvent* event) {
    // The one box is reused for every question: an answer left from an earlier showing must
    // neither be reported for this one nor let it be closed without a button.
    if (!event->spontaneous()) {
        result_.reset();
        CentreOverWindow();
    }
    QDialog::showEvent(event);
}

void MessageBoxDialog::CentreOverWindow() {
    // QDialog places a dialog only on its first showing, and then with a guessed window frame
    // that this frameless box does not have: place it over the window every time instead.
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    if (host == nullptr) {
        return;
    }
    QPoint topLeft = host->mapToGlobal(host->rect().center()) - QPoint(width() / 2, height() / 2);
    // A window partly off the screen still gets the whole box on it.
    if (const QScreen* screen = host->screen()) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(topLeft);
}

void MessageBoxDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MessageBoxDialog::closeEvent(QCloseEvent* event) {
    if (!result_.has_value()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void MessageBoxDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui_->retranslateUi(this);
    }
    QDialog::changeEvent(event);
}

#include "moc_MessageBoxDialog.cpp"
