#pragma once

#include <QModelIndex>
#include <QTableView>

namespace velkor::widgets {

// The transactions table of the history page: reports a click on a cell only when the press and
// the release hit the same cell, and shows a pointing hand over its link columns (2 and 3).
class TransactionsLogTableView : public QTableView {
    Q_OBJECT

public:
    explicit TransactionsLogTableView(QWidget* parent = nullptr);

Q_SIGNALS:
    // Press and release of `button` on the same cell `index`.
    void CellClicked(Qt::MouseButton button, QModelIndex index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

}  // namespace velkor::widgets
