#include "ui/widgets/PageButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace velkor::widgets {

PageButton::PageButton(QWidget* parent) : QPushButton(parent) {}

void PageButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    // The style places the text against the icon with an alignment it has already mirrored for
    // the button's direction; a painter that follows the application's right-to-left direction
    // mirrors it once more, and icon and text ended up at opposite ends of the button.
    painter.setLayoutDirection(Qt::LeftToRight);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace velkor::widgets

#include "moc_PageButton.cpp"
