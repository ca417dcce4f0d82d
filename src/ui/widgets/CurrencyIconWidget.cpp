#include "ui/widgets/CurrencyIconWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

namespace velkor::widgets {

namespace {

QGridLayout* MakeGrid(QWidget* owner) {
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

QSpacerItem* MakeGap() {
    return new QSpacerItem(0, 0, QSizePolicy::Ignored, QSizePolicy::Ignored);
}

}  // namespace

CurrencyIconWidget::CurrencyIconWidget(QWidget* parent) : QWidget(parent) {
    QGridLayout* back = MakeGrid(this);
    right_ = new QLabel(this);
    back->addItem(MakeGap(), 0, 0);
    back->addWidget(right_, 0, 1);
    back->setColumnStretch(0, 40);
    back->setColumnStretch(1, 60);

    overlay_ = new QWidget(this);
    overlay_->setAttribute(Qt::WA_TranslucentBackground);
    QGridLayout* front = MakeGrid(overlay_);
    left_ = new QLabel(overlay_);
    front->addWidget(left_, 0, 0);
    front->addItem(MakeGap(), 0, 1);
    front->setColumnStretch(0, 60);
    front->setColumnStretch(1, 40);
    PlaceOverlay();
}

void CurrencyIconWidget::SetLeftIconStyleSheet(const std::string& styleSheet) {
    left_->setStyleSheet(QString::fromStdString(styleSheet));
}

void CurrencyIconWidget::SetRightIconStyleSheet(const std::string& styleSheet) {
    right_->setStyleSheet(QString::fromStdString(styleSheet));
}

void CurrencyIconWidget::resizeEvent(QResizeEvent* event) {
    PlaceOverlay();
    QWidget::resizeEvent(event);
}

void CurrencyIconWidget::PlaceOverlay() {
    overlay_->move(0, 0);
    overlay_->resize(size());
    overlay_->raise();
}

}  // namespace velkor::widgets
