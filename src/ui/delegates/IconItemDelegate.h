#pragma once

// Draws one icon centred in a cell, over the cell's background brush, and nothing else: the
// direction, coin and mined columns of the transactions log and the flag column of a swap's
// steps. The icon's size is the model's size hint for the cell.

#include <QStyledItemDelegate>

class IconItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit IconItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The model's size hint for a valid cell; an invalid size otherwise or when it gives none.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where the icon of `index` lands in `cell`: its size hint centred on the cell's centre.
    QRect IconRect(const QRect& cell, const QModelIndex& index) const;
};
