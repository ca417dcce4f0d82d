#pragma once

// The card of one swap in a swaps view: a line of four column texts and, opened and closed by a
// click on the card, the swap's road line and the table of its steps. The card keeps no swap data:
// it is bound to one row of a swap table model and reads that row again whenever it changes. A
// right click on a step's text offers the step's meta-data for copying.

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <array>

class QGridLayout;
class QLabel;
class QTableView;

namespace velkor::models {
class SwapLogsTableModel;
}

namespace velkor::widgets {

class StateLine;

class SwapWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumns = 4;

    // `model` is not owned and must outlive the card; `row` is fixed for the card's life.
    SwapWidget(QAbstractItemModel* model, int row, QWidget* parent = nullptr);
    ~SwapWidget() override;

    // Reads the card's row again: background, font, alignments, texts and road line.
    void UpdateFromModel();

    // Whether the steps are shown.
    bool IsLogsVisible() const;
    // Shows or hides the steps (and the road line when the row has road points); emits nothing.
    void SetLogsVisible(bool visible);

    // The size hints of the four column labels, in column order, for their texts alone.
    QList<QSize> GetColumnSizeHints() const;
    // What `label` needs for its text and margins, whatever minimum size it was given: a label's
    // own size hint never falls below its minimum, so common widths built from it would only grow.
    static QSize TextSizeHint(const QLabel* label);
    // A column text's alignment: a label would otherwise align by the direction of its text, so
    // that numbers and names in a right-to-left page sat apart from the column titles.
    static Qt::Alignment ReadingAlignment(int alignment, Qt::LayoutDirection direction);
    // The contents margins of every column label, the header's included, so that texts line up.
    static QMargins ColumnMargins();
    // Label i gets the minimum width at index i; the list holds at least four entries.
    void SetMinimumColumnWidths(const QList<int>& widths);
    void SetMinimumRowHeight(int height);

    // Connects or disconnects the model's dataChanged; the view calls it in pairs.
    void SetModelConnected(bool connected);

    int Row() const { return row_; }
    StateLine* RoadLine() const { return stateLine_; }
    QTableView* StepsTable() const { return stepsTable_; }
    QLabel* ColumnLabel(int column) const { return columnLabels_[static_cast<size_t>(column)]; }

Q_SIGNALS:
    // A click on the card showed or hid the steps.
    void LogsVisibilityChanged();
    // An update may have changed the card's size.
    void SizeHintsChanged();

public Q_SLOTS:
    void OnModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles = QList<int>());

private Q_SLOTS:
    void OnSwapStepsTableCustomContextMenuRequested(const QPoint& position);
    void OnSwapStepsTableActionTriggered();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Guarded: the view deletes its model at once and the cards later.
    QPointer<QAbstractItemModel> model_;
    int row_;
    QGridLayout* layout_;
    std::array<QLabel*, kColumns> columnLabels_{};
    velkor::models::SwapLogsTableModel* logsModel_;
    StateLine* stateLine_;
    QTableView* stepsTable_;
    QMetaObject::Connection modelConnection_;
};

}  // namespace velkor::widgets
