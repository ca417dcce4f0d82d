#pragma once

// Puts a real push button into each cell of one column. The view keeps a persistent editor open on
// every cell of the column and that editor is the button; its text, style, visibility, font and
// size come from the model's standard roles, so the model decides per row what the button shows.

#include <QAbstractItemDelegate>
#include <QMargins>
#include <QModelIndex>

class QPushButton;

namespace velkor::delegates {

class ButtonStyledItemDelegate : public QAbstractItemDelegate {
    Q_OBJECT

public:
    ButtonStyledItemDelegate(Qt::Alignment alignment, const QMargins& margins, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

Q_SIGNALS:
    // The button of the cell `index` was clicked.
    void Clicked(QModelIndex index, bool checked);

private Q_SLOTS:
    void OnPushButtonClicked(bool checked);

private:
    static void ApplyButtonData(QPushButton* button, const QModelIndex& index);
    static void ApplyContainerStyle(QWidget* container, const QModelIndex& index);

    Qt::Alignment alignment_;
    QMargins margins_;
};

}  // namespace velkor::delegates
