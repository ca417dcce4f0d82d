/*
 * Stacks two grids over the same area: the widget's own layout holds the right icon, and a
 * see-through child laid over it holds the left one. Stretch factors divide the width, and each
 * resize places the child again.
 */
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

// Asks for no size of its own, so the stretch factors decide the column's width.
QSpacerItem* MakeGap() {
    return new QSpacerItem(0, 0, QSizePolicy::Ignored, QSizePolicy::Ignored);
}

// Transparent, so the right icon shows through the left one's empty corners; without a sheet of
// its own a label takes the page's background.
IconImage<QLabel>* MakeIcon(QWidget* parent) {
    auto* icon = new IconImage<QLabel>(parent);
    icon->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    return icon;
}

}  // namespace

CurrencyIconWidget::CurrencyIconWidget(QWidget* parent) : QWidget(parent) {
    QGridLayout* back = MakeGrid(this);
    right_ = MakeIcon(this);
    back->addItem(MakeGap(), 0, 0);
    back->addWidget(right_, 0, 1);
    // At a width of 100 the right icon spans 40 to 100 and the left 0 to 60, so they overlap by
    // 20.
    back->setColumnStretch(0, 40);
    back->setColumnStretch(1, 60);

    overlay_ = new QWidget(this);
    overlay_->setAttribute(Qt::WA_TranslucentBackground);
    QGridLayout* front = MakeGrid(overlay_);
    left_ = MakeIcon(overlay_);
    front->addWidget(left_, 0, 0);
    front->addItem(MakeGap(), 0, 1);
    front->setColumnStretch(0, 60);
    front->setColumnStretch(1, 40);
    PlaceOverlay();
}

void CurrencyIconWidget::SetLeftIcon(const std::string& path) {
    left_->SetImage(QString::fromStdString(path));
}

void CurrencyIconWidget::SetRightIcon(const std::string& path) {
    right_->SetImage(QString::fromStdString(path));
}

void CurrencyIconWidget::resizeEvent(QResizeEvent* event) {
    PlaceOverlay();
    QWidget::resizeEvent(event);
}

// No layout manages the overlay, so it has to follow the widget's size here; raise keeps the left
// icon in front.
void CurrencyIconWidget::PlaceOverlay() {
    overlay_->move(0, 0);
    overlay_->resize(size());
    overlay_->raise();
}

}  // namespace velkor::widgets

#include "moc_CurrencyIconWidget.cpp"
