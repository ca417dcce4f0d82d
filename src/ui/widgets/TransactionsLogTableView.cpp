/*
 * Turns a press and a release on one cell into a single click signal and adapts the cursor to the
 * column under the mouse. The pressed cell is handed from the press handler to the release handler
 * through a dynamic property of the view. Each handler runs the base class first, so normal table
 * behaviour stays.
 */
#include "ui/widgets/TransactionsLogTableView.h"

#include <QMouseEvent>

namespace velkor::widgets {

namespace {
const char* const kPressedIndex = "pressed-index";
}

TransactionsLogTableView::TransactionsLogTableView(QWidget* parent) : QTableView(parent) {
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
}

void TransactionsLogTableView::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        setProperty(kPressedIndex, QVariant::fromValue(index));
    }
}

void TransactionsLogTableView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Before any press was recorded the property yields an invalid index, which equals no valid
    // one.
    if (index.isValid() && index == property(kPressedIndex).value<QModelIndex>()) {
        Q_EMIT CellClicked(event->button(), index);
    }
}

void TransactionsLogTableView::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        return;
    }
    // The cursor is the view's own, so it ends where the view ends.
    viewport()->setCursor(index.column() == 2 || index.column() == 3 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TransactionsLogTableView::leaveEvent(QEvent* event) {
    QTableView::leaveEvent(event);
    viewport()->setCursor(Qt::ArrowCursor);
}

}  // namespace velkor::widgets

#include "moc_TransactionsLogTableView.cpp"
