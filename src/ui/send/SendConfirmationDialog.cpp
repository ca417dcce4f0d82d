/*
 * Builds a fixed-size frameless question box from its generated form and turns the two buttons
 * into the dialog's result code, accepted or rejected.
 */
#include "ui/send/SendConfirmationDialog.h"

#include "ui_SendConfirmationDialog.h"

#include <QEvent>

namespace velkor::widgets {

SendConfirmationDialog::SendConfirmationDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::SendConfirmationDialog) {
    ui->setupUi(this);
    setFixedSize(720, 210);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    connect(ui->buttonSend, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancelling is the safe answer to a stray Enter.
    ui->buttonCancel->setFocus(Qt::OtherFocusReason);
}

SendConfirmationDialog::~SendConfirmationDialog() {
    delete ui;
}

void SendConfirmationDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The form's texts were set once by setupUi, so they keep the old language until they are
        // set again here.
        ui->retranslateUi(this);
    }
    QDialog::changeEvent(event);
}

}  // namespace velkor::widgets

#include "moc_SendConfirmationDialog.cpp"
