#pragma once

// The rows of a swap table model as a list of swap cards under a line of column titles. One card
// per row, bound to the row's position; the text columns of all cards and of the header share
// common widths; at most one card shows its steps, and it stays open across updates because the
// view remembers its swap id, not its row.

#include <QList>
#include <QModelIndex>
#include <QSize>
#include <QWidget>

class QAbstractItemModel;
class QHBoxLayout;
class QLabel;
class QLayoutItem;
class QScrollArea;
class QVBoxLayout;

namespace velkor::widgets {
class SwapWidget;
}

namespace velkor::views {

class SwapsTableView : public QWidget {
    Q_OBJECT

public:
    explicit SwapsTableView(QWidget* parent = nullptr);
    // Deletes the model, the cards and the header labels.
    ~SwapsTableView() override;

    // Shows `model` (null allowed) and takes it over; a model shown before is deleted.
    void SetModel(QAbstractItemModel* model);
    QAbstractItemModel* Model() const { return model_; }
    // The owner's minimum widths of the four text columns; brought to exactly four entries.
    void SetMinimumColumnWidths(const QList<int>& widths);

    // The cards in row order.
    QList<velkor::widgets::SwapWidget*> Cards() const;
    QList<QLabel*> HeaderLabels() const { return headerLabels_; }
    QList<int> ColumnWidths() const { return columnWidths_; }
    QScrollArea* ScrollArea() const { return scrollArea_; }

public Q_SLOTS:
    void OnModelChangesBegin();
    void OnModelChangesEnd();
    void OnModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles = QList<int>());
    void OnLogsVisibilityChanged();
    void OnSizeHintsChanged();

protected:
    // Takes the header texts again in a new language.
    void changeEvent(QEvent* event) override;

private:
    void ClearModel();
    void SynchroniseWithModel();
    void UpdateHeader();
    void UpdateColumnWidths();
    void UpdateMinimumHeight();
    void ApplyRememberedSwapId();
    QString SwapIdOf(const velkor::widgets::SwapWidget* card) const;
    static void RemoveLayoutItem(QLayoutItem* item);

    QAbstractItemModel* model_ = nullptr;
    QScrollArea* scrollArea_;
    QWidget* cardsContainer_;
    QVBoxLayout* cardsLayout_;
    QWidget* headerWidget_;
    QHBoxLayout* headerLayout_;
    QList<QLabel*> headerLabels_;
    QList<int> minimumColumnWidths_{30, 30, 30, 30};
    int minimumRowHeight_ = 30;
    QList<int> columnWidths_;
};

}  // namespace velkor::views
