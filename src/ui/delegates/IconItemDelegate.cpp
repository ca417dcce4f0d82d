/*
 * Fills the cell with the model's brush and then paints the model's icon over it. paint takes the
 * icon's place from IconRect, which in turn takes its size from sizeHint, so the view's layout and
 * the drawing work from the same size.
 */
#include "ui/delegates/IconItemDelegate.h"

#include <QBrush>
#include <QIcon>
#include <QPainter>

IconItemDelegate::IconItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize IconItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    if (index.row() < 0 || index.column() < 0 || index.model() == nullptr) {
        return {};
    }
    const QVariant size = index.data(Qt::SizeHintRole);
    return size.canConvert<QSize>() ? size.toSize() : QSize();
}

QRect IconItemDelegate::IconRect(const QRect& cell, const QModelIndex& index) const {
    const QSize size = sizeHint(QStyleOptionViewItem(), index);
    const QPoint centre = cell.center();
    // For a 40 x 20 cell at (0, 0) QRect::center gives (19, 9), so a 16 x 16 icon starts at (11,
    // 1).
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

void IconItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    const QVariant background = index.data(Qt::BackgroundRole);
    // A default QBrush has no pattern and fills nothing, so a cell without a brush keeps what lies
    // under it.
    painter->fillRect(option.rect, background.canConvert<QBrush>() ? background.value<QBrush>() : QBrush());
    const QVariant decoration = index.data(Qt::DecorationRole);
    const QIcon icon = decoration.canConvert<QIcon>() ? decoration.value<QIcon>() : QIcon();
    if (!icon.isNull()) {
        icon.paint(painter, IconRect(option.rect, index), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    painter->restore();
}

#include "moc_IconItemDelegate.cpp"
