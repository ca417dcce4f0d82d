/*
 * Shows the progress its owner reports and passes the user's cancel request back as a signal.
 * Cancelling does not close the dialog; the owner reacts to Canceled and ends it.
 */
#include "ui/widgets/ProgressBar.h"

#include "ui_ProgressBar.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace velkor::widgets {

ProgressBar::ProgressBar(QWidget* parent) : QDialog(parent), ui_(new Ui::ProgressBar) {
    ui_->setupUi(this);
    connect(ui_->cancel_push_button, &QPushButton::clicked, this, &ProgressBar::OnCancelClicked);
}

ProgressBar::~ProgressBar() {
    delete ui_;
}

void ProgressBar::SetTextInfo(const QString& text) {
    ui_->info_label->setText(text);
}

void ProgressBar::SetValueAndMaximum(int value, int max) {
    ui_->progress_bar->setMaximum(max);
    ui_->progress_bar->setValue(value);
}

void ProgressBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressBar::closeEvent(QCloseEvent* event) {
    event->ignore();
}

// Only the button has a text of its own to translate again; the caption belongs to the owner, who
// must set it anew.
void ProgressBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui_->cancel_push_button->setText(QCoreApplication::translate("ProgressBar", "Cancel"));
    }
    QWidget::changeEvent(event);
}

void ProgressBar::OnCancelClicked() {
    // Disabled before the signal goes out, so a slow receiver cannot be asked twice.
    ui_->cancel_push_button->setEnabled(false);
    Q_EMIT Canceled();
}

}  // namespace velkor::widgets

#include "moc_ProgressBar.cpp"
