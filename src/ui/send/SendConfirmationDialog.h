#pragma once

#include <QDialog>

namespace Ui {
class SendConfirmationDialog;
}

namespace velkor::widgets {

// A small frameless box asking whether to send, with the destination, amount, fee and total and
// the buttons CANCEL and SEND. The send flow does not open it: the send dialog's Summary step
// asks instead. Accepted after SEND, rejected after CANCEL or closing.
class SendConfirmationDialog : public QDialog {
    Q_OBJECT

public:
    explicit SendConfirmationDialog(QWidget* parent = nullptr);
    ~SendConfirmationDialog() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::SendConfirmationDialog* ui;
};

}  // namespace velkor::widgets
