/*
 * Backs a cell with a real QPushButton instead of painting one. createEditor builds a container
 * with the button inside and fills both from the model, setEditorData fills them again for new
 * data, and updateEditorGeometry lays the container over the cell. The button carries the index of
 * its cell as a dynamic property, so a click goes from QPushButton::clicked to
 * OnPushButtonClicked, which reads the index back and emits Clicked with it.
 */
#include "ui/delegates/ButtonStyledItemDelegate.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QPushButton>

namespace velkor::delegates {

namespace {

// The object name is the link from an editor back to its button: destroyEditor and setEditorData
// look the button up by it, so createEditor has to set it.
constexpr const char* kButtonName = "button";
constexpr const char* kIndexProperty = "model_index";

bool IsUsable(const QModelIndex& index) {
    return index.row() >= 0 && index.column() >= 0 && index.model() != nullptr;
}

// Setting a style sheet makes Qt style the widget and its children again, so it is set only when
// the text differs. A value that is no string clears a sheet left from an earlier fill.
void SetStyleSheetIfChanged(QWidget* widget, const QVariant& value) {
    if (value.canConvert<QString>()) {
        const QString style = value.toString();
        if (widget->styleSheet() != style) {
            widget->setStyleSheet(style);
        }
    } else if (!widget->styleSheet().isEmpty()) {
        widget->setStyleSheet(QString());
    }
}

}  // namespace

ButtonStyledItemDelegate::ButtonStyledItemDelegate(Qt::Alignment alignment, const QMargins& margins,
                                                   QObject* parent)
    : QAbstractItemDelegate(parent), alignment_(alignment), margins_(margins) {}

// Draws nothing, because the editor widget lies over the cell and shows the content.
void ButtonStyledItemDelegate::paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const {}

QSize ButtonStyledItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return option.rect.size();
}

QWidget* ButtonStyledItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                const QModelIndex& index) const {
    if (parent == nullptr || !IsUsable(index)) {
        return nullptr;
    }
    auto* container = new QWidget(parent);
    container->setAutoFillBackground(true);
    auto* button = new QPushButton(container);
    button->setObjectName(kButtonName);
    connect(button, &QPushButton::clicked, this, &ButtonStyledItemDelegate::OnPushButtonClicked);
    auto* layout = new QGridLayout(container);
    layout->setSpacing(0);
    layout->setContentsMargins(margins_);
    layout->addWidget(button, 0, 0, alignment_);
    // The container's sheet also reaches the button as its child; where the two conflict, the
    // button's own sheet from ApplyButtonData wins.
    ApplyContainerStyle(container, index);
    ApplyButtonData(button, index);
    return container;
}

void ButtonStyledItemDelegate::destroyEditor(QWidget* editor, const QModelIndex&) const {
    if (editor == nullptr) {
        return;
    }
    if (auto* button = editor->findChild<QPushButton*>(kButtonName)) {
        // A dying editor must not report clicks for a row that may be gone.
        button->disconnect();
    }
    editor->hide();
    // deleteLater keeps the widget alive until the event loop runs again, so an editor closed from
    // within its own button's click is not freed while that signal is still being delivered.
    editor->deleteLater();
}

void ButtonStyledItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (editor == nullptr || !IsUsable(index)) {
        return;
    }
    if (auto* button = editor->findChild<QPushButton*>(kButtonName)) {
        ApplyButtonData(button, index);
    }
    ApplyContainerStyle(editor, index);
}

void ButtonStyledItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                    const QModelIndex&) const {
    if (editor != nullptr) {
        editor->move(option.rect.topLeft());
        editor->resize(option.rect.size());
    }
}

void ButtonStyledItemDelegate::OnPushButtonClicked(bool checked) {
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button == nullptr) {
        return;
    }
    const QVariant stored = button->property(kIndexProperty);
    // A property that was never set reads as an invalid QVariant and ends here without a signal.
    if (!stored.canConvert<QModelIndex>() || stored.metaType() != QMetaType::fromType<QModelIndex>()) {
        return;
    }
    Q_EMIT Clicked(stored.value<QModelIndex>(), checked);
}

// Two roles have their own meaning here: EditRole is the visibility as a bool and DecorationRole a
// style sheet. Each value has a fallback, so nothing from an earlier fill stays behind.
void ButtonStyledItemDelegate::ApplyButtonData(QPushButton* button, const QModelIndex& index) {
    if (button == nullptr || !IsUsable(index)) {
        return;
    }
    button->setProperty(kIndexProperty, QVariant::fromValue(index));
    const QVariant visible = index.data(Qt::EditRole);
    button->setVisible(visible.canConvert<bool>() && visible.toBool());
    const QVariant text = index.data(Qt::DisplayRole);
    button->setText(text.canConvert<QString>() ? text.toString() : QString());
    SetStyleSheetIfChanged(button, index.data(Qt::DecorationRole));
    const QVariant tip = index.data(Qt::ToolTipRole);
    button->setToolTip(tip.canConvert<QString>() ? tip.toString() : QString());
    const QVariant font = index.data(Qt::FontRole);
    button->setFont(font.canConvert<QFont>() ? font.value<QFont>() : QApplication::font());
    const QVariant size = index.data(Qt::SizeHintRole);
    // Without a size hint the button is fixed at 0 x 0 and cannot be seen, whatever EditRole says.
    button->setFixedSize(size.canConvert<QSize>() ? size.toSize() : QSize(0, 0));
}

void ButtonStyledItemDelegate::ApplyContainerStyle(QWidget* container, const QModelIndex& index) {
    if (container == nullptr || !IsUsable(index)) {
        return;
    }
    SetStyleSheetIfChanged(container, index.data(Qt::BackgroundRole));
}

}  // namespace velkor::delegates

#include "moc_ButtonStyledItemDelegate.cpp"
