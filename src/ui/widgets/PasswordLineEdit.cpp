#include "ui/widgets/PasswordLineEdit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace velkor::widgets {

namespace {

const char* const kHiddenSheet =
    "QPushButton {background-color: rgba(0, 0, 0, 0);border: none;image: "
    "url(:/res/svg/ui/peephole-hide.svg); }";
const char* const kShownSheet =
    "QPushButton {background-color: rgba(0, 0, 0, 0);border: none;image: "
    "url(:/res/svg/ui/peephole-show.svg); }";

}  // namespace

PasswordLineEdit::PasswordLineEdit(QWidget* parent) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    lineEdit_ = new QLineEdit(this);
    peephole_ = new QPushButton(this);

    // The owner's sheet paints this container (the dark rounded box around the field).
    setAttribute(Qt::WA_StyledBackground);

    layout->setVerticalSpacing(0);
    layout->setHorizontalSpacing(5);
    layout->setContentsMargins(0, 0, 5, 0);
    layout->addWidget(lineEdit_, 0, 0);
    layout->addWidget(peephole_, 0, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 0);

    lineEdit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    peephole_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    peephole_->setCheckable(true);
    peephole_->setChecked(false);
    peephole_->setMinimumSize(20, 20);
    // Tab moves between fields, never onto the eye.
    peephole_->setFocusPolicy(Qt::NoFocus);
    connect(peephole_, &QPushButton::clicked, this, &PasswordLineEdit::OnPeepholeButtonClicked);

    lineEdit_->setEchoMode(QLineEdit::Password);
    peephole_->setStyleSheet(kHiddenSheet);
    lineEdit_->setFocus(Qt::OtherFocusReason);
}

PasswordLineEdit::~PasswordLineEdit() = default;

QLineEdit* PasswordLineEdit::GetLineEdit() const {
    return lineEdit_;
}

QString PasswordLineEdit::Text() const {
    return lineEdit_->text();
}

void PasswordLineEdit::Clear() {
    // setText, unlike clear(), also drops the undo history, which would keep the typed secret.
    lineEdit_->setText(QString());
}

void PasswordLineEdit::SetFocus() {
    lineEdit_->setFocus(Qt::OtherFocusReason);
}

void PasswordLineEdit::SetPasswordVisible(bool visible) {
    peephole_->setChecked(visible);
    OnPeepholeButtonClicked(visible);
}

void PasswordLineEdit::OnPeepholeButtonClicked(bool checked) {
    lineEdit_->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
    peephole_->setStyleSheet(checked ? kShownSheet : kHiddenSheet);
    // A click on the eye never leaves the field.
    lineEdit_->setFocus(Qt::OtherFocusReason);
}

}  // namespace velkor::widgets

#include "moc_PasswordLineEdit.cpp"
