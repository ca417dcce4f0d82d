#include "ui/overlays/MessageBoxDialog.h"

#include "ui_MessageBoxDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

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
    }
    QDialog::showEvent(event);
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
