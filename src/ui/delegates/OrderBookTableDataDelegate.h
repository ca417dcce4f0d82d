#pragma once

// Paints the cells of an order-book table: behind the texts a depth bar across the whole row (the
// matched part in the side's colour, the rest grey), the arrow of rows holding the wallet's own
// orders, the text, and a one-pixel separator under each cell.

#include <QStyledItemDelegate>

namespace velkor::delegates {

class OrderBookTableDataDelegate : public QStyledItemDelegate {
public:
    explicit OrderBookTableDataDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Invalid: the view's own row and column sizes apply.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace velkor::delegates
