/*
 * Shows one model row as a card and lets a click open its steps. UpdateFromModel pulls the row's
 * roles into the four labels and the road line; the constructor does not call it, so the owner has
 * to, and also has to switch on updates with SetModelConnected. After that a dataChanged that
 * covers the row refreshes the card and emits SizeHintsChanged, so that the owner can measure
 * again. Small pieces of state travel as dynamic properties: whether the road has points, where
 * the mouse was pressed, and the full text behind each copy action.
 */
#include "ui/views/SwapWidget.h"

#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "core/swaps/coinswap/SwapRoadMap.h"
#include "ui/delegates/IconItemDelegate.h"
#include "ui/models/SwapLogsTableModel.h"
#include "ui/models/SwapTexts.h"
#include "ui/models/SwapsTableModel.h"
#include "ui/widgets/ElideMiddle.h"
#include "ui/widgets/StateLine.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace velkor::widgets {

namespace {

using velkor::core::swaps::SwapRoadMap;
using velkor::core::swaps::SwapRoadPoint;
using velkor::models::SwapsTableModel;

// The selector names the object, so the colour stays on the card and does not spread to its labels
// and tables. It matches only while the constructor's object name is SwapWidget. Alpha is written
// as 0 to 255, so QColor(0, 0, 0, 0) gives rgba(0, 0, 0, 0), fully transparent.
QString BackgroundStyleSheet(const QColor& color) {
    return QStringLiteral("QWidget#SwapWidget { background-color: rgba(%1, %2, %3, %4); }")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// Colour of a road point by its state; none for a state outside the enumeration.
std::optional<QColor> RoadPointColor(SwapRoadPoint::State state) {
    // There is no default branch: a value not named here drops out to nullopt, and UpdateFromModel
    // then leaves that point off the line.
    switch (state) {
        case SwapRoadPoint::State::None:
        case SwapRoadPoint::State::Next:
            return QColor(121, 124, 127, 255);
        case SwapRoadPoint::State::Previous:
            return QColor(93, 214, 0, 255);
        case SwapRoadPoint::State::Current:
            return QColor(237, 177, 0, 255);
    }
    return std::nullopt;
}

}  // namespace

SwapWidget::SwapWidget(QAbstractItemModel* model, int row, QWidget* parent)
    : QWidget(parent),
      model_(model),
      row_(row),
      layout_(new QGridLayout(this)),
      logsModel_(new velkor::models::SwapLogsTableModel(model, row, this)),
      stateLine_(new StateLine(this)),
      stepsTable_(new QTableView(this)) {
    setObjectName("SwapWidget");
    // Qt paints a style sheet background on a QWidget subclass only with this attribute; without
    // it the row's colour would not show.
    setAttribute(Qt::WA_StyledBackground);
    layout_->setSpacing(0);
    layout_->setContentsMargins(0, 0, 0, 0);

    for (int column = 0; column < kColumns; ++column) {
        auto* label = new QLabel(this);
        label->setObjectName("ColumnLabel");
        label->setContentsMargins(ColumnMargins());
        columnLabels_[static_cast<size_t>(column)] = label;
        layout_->addWidget(label, 0, column);
    }

    // Hidden explicitly, as is the steps table below, because a child that was never hidden
    // appears together with its parent. The card therefore starts closed.
    stateLine_->hide();
    stateLine_->setMinimumHeight(60);
    stateLine_->SetTextFont(QFont("Roboto Mono", 9, 400, false));
    stateLine_->SetBackgroundBrush(QBrush(QColor(46, 49, 54, 255), Qt::SolidPattern));
    stateLine_->SetMargins(QMargins(5, 20, 5, 20));
    layout_->addWidget(stateLine_, 1, 0, 1, kColumns);

    stepsTable_->setObjectName("SwapStepsTable");
    stepsTable_->hide();
    stepsTable_->setModel(logsModel_);
    stepsTable_->setItemDelegateForColumn(velkor::models::SwapLogsTableModel::kFlagColumn, new IconItemDelegate(this));
    stepsTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    stepsTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stepsTable_->setFrameShape(QFrame::NoFrame);
    stepsTable_->verticalHeader()->hide();
    stepsTable_->horizontalHeader()->hide();
    stepsTable_->setShowGrid(false);
    stepsTable_->horizontalHeader()->setDefaultSectionSize(150);
    stepsTable_->horizontalHeader()->setSectionResizeMode(velkor::models::SwapLogsTableModel::kTextColumn,
                                                          QHeaderView::Stretch);
    stepsTable_->setColumnWidth(velkor::models::SwapLogsTableModel::kFlagColumn, 50);
    stepsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stepsTable_->setSelectionMode(QAbstractItemView::NoSelection);
    stepsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    stepsTable_->setFocusPolicy(Qt::NoFocus);
    // With this policy the table emits customContextMenuRequested instead of handling the event
    // itself.
    stepsTable_->setContextMenuPolicy(Qt::CustomContextMenu);
    stepsTable_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    stepsTable_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    stepsTable_->setAttribute(Qt::WA_StyledBackground);
    layout_->addWidget(stepsTable_, 2, 0, 1, kColumns);

    // Only the last column takes spare width. The first three keep to their minimum widths, which
    // lets them line up with other cards given the same widths.
    layout_->setColumnStretch(0, 0);
    layout_->setColumnStretch(1, 0);
    layout_->setColumnStretch(2, 0);
    layout_->setColumnStretch(3, 1);

    connect(stepsTable_, &QTableView::customContextMenuRequested, this,
            &SwapWidget::OnSwapStepsTableCustomContextMenuRequested);
}

SwapWidget::~SwapWidget() = default;

void SwapWidget::UpdateFromModel() {
    if (model_ == nullptr) {
        return;
    }
    // Reading through an invalid index yields an invalid QVariant, so each use below has a
    // fall-back or leaves the label as it was.
    const auto cell = [this](int column, int role) { return model_->index(row_, column).data(role); };

    const QVariant background = cell(0, Qt::BackgroundRole);
    const QString sheet = background.canConvert<QBrush>() && background.isValid()
                              ? BackgroundStyleSheet(background.value<QBrush>().color())
                              : BackgroundStyleSheet(QColor(0, 0, 0, 0));
    // Setting a style sheet polishes the whole card again: only when it changes.
    if (sheet != styleSheet()) {
        setStyleSheet(sheet);
    }

    const QVariant font = cell(0, Qt::FontRole);
    // Comparing with the first label is enough, since the loop gives all labels the same font, the
    // one of column 0.
    if (font.canConvert<QFont>() && font.isValid() && font.value<QFont>() != columnLabels_[0]->font()) {
        for (QLabel* label : columnLabels_) {
            label->setFont(font.value<QFont>());
        }
    }

    for (int column = 0; column < kColumns; ++column) {
        QLabel* label = columnLabels_[static_cast<size_t>(column)];
        bool ok = false;
        const int alignment = cell(column, Qt::TextAlignmentRole).toInt(&ok);
        // A value that is no number keeps the label's present alignment.
        if (ok) {
            label->setAlignment(ReadingAlignment(alignment, layoutDirection()));
        }
        const QVariant text = cell(column, Qt::DisplayRole);
        if (text.isValid() && text.canConvert<QString>()) {
            label->setText(text.toString());
        } else {
            label->clear();
        }
    }

    const QVariant roadValue = cell(0, SwapsTableModel::RoadMapRole);
    QList<StateLine::Point> points;
    if (roadValue.canConvert<SwapRoadMap>() && roadValue.isValid()) {
        const SwapRoadMap road = roadValue.value<SwapRoadMap>();
        // SetLogsVisible reads this property to decide about the road line, so the row has to be
        // read before the card is opened.
        stateLine_->setProperty("has-road-points", !road.GetRoad().empty());
        for (const SwapRoadPoint& point : road.GetRoad()) {
            if (const auto color = RoadPointColor(point.GetState())) {
                points.append({velkor::models::SwapTexts::Progress(point.GetText()), *color, *color, *color});
            }
        }
    }
    // Also runs with an empty list, so that a row without a road does not keep the points read
    // before.
    stateLine_->SetPoints(points);
}

bool SwapWidget::IsLogsVisible() const {
    // Asks isHidden and not isVisible: the latter is also false while a parent is hidden, and an
    // open card on a hidden page would then count as closed.
    return !stepsTable_->isHidden();
}

void SwapWidget::SetLogsVisible(bool visible) {
    if (visible == IsLogsVisible()) {
        return;
    }
    stateLine_->setVisible(visible && stateLine_->property("has-road-points").toBool());
    stepsTable_->setVisible(visible);
}

QList<QSize> SwapWidget::GetColumnSizeHints() const {
    QList<QSize> hints;
    for (const QLabel* label : columnLabels_) {
        hints.append(TextSizeHint(label));
    }
    return hints;
}

// Turns a logical alignment into a fixed one and marks it absolute, so that the label does not
// mirror it again. Left with vertical centre, 0x81, becomes 0x92 (right, absolute) in a
// right-to-left layout and 0x91 in a left-to-right one. A value already marked absolute comes back
// unchanged.
Qt::Alignment SwapWidget::ReadingAlignment(int alignment, Qt::LayoutDirection direction) {
    const Qt::Alignment given(alignment);
    if (given & Qt::AlignAbsolute) {
        return given;
    }
    return QStyle::visualAlignment(direction, given) | Qt::AlignAbsolute;
}

QMargins SwapWidget::ColumnMargins() {
    return {3, 0, 10, 0};
}

// Adds the contents margins, twice the label's margin and its indent to the text size. With
// ColumnMargins, no margin and the default indent of -1, which counts as 0, a text 40 pixels wide
// needs 40 + 3 + 10 = 53.
QSize SwapWidget::TextSizeHint(const QLabel* label) {
    const QFontMetrics metrics(label->font());
    const QMargins margins = label->contentsMargins();
    const int frame = 2 * label->margin() + std::max(label->indent(), 0);
    return {metrics.horizontalAdvance(label->text()) + margins.left() + margins.right() + frame,
            metrics.height() + margins.top() + margins.bottom() + 2 * label->margin()};
}

void SwapWidget::SetMinimumColumnWidths(const QList<int>& widths) {
    // A list shorter than four leaves the remaining labels with the minimum they had; extra
    // entries are ignored.
    for (int column = 0; column < kColumns && column < widths.size(); ++column) {
        columnLabels_[static_cast<size_t>(column)]->setMinimumWidth(widths[column]);
    }
}

void SwapWidget::SetMinimumRowHeight(int height) {
    for (QLabel* label : columnLabels_) {
        label->setMinimumHeight(height);
    }
}

// Passing false only disconnects. The first call finds an empty connection handle, which
// disconnect accepts and ignores.
void SwapWidget::SetModelConnected(bool connected) {
    if (model_ == nullptr) {
        return;
    }
    // Never twice: each connection would run every update once more.
    disconnect(modelConnection_);
    if (connected) {
        modelConnection_ = connect(model_, &QAbstractItemModel::dataChanged, this, &SwapWidget::OnModelDataChanged);
    }
}

void SwapWidget::OnModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>&) {
    // Only the row range counts, not the columns or roles: a change of rows 2 to 4 updates the
    // card of row 3 and is ignored by that of row 5.
    if (model_ == nullptr || !topLeft.isValid() || !bottomRight.isValid() || row_ < topLeft.row() ||
        row_ > bottomRight.row()) {
        return;
    }
    UpdateFromModel();
    // Emitted after the update, so that a listener measures the new texts.
    Q_EMIT SizeHintsChanged();
}

void SwapWidget::mousePressEvent(QMouseEvent* event) {
    // The position is kept for mouseReleaseEvent, which needs both ends of the click.
    QWidget::mousePressEvent(event);
    setProperty("mouse-press-pos", event->position().toPoint());
}

void SwapWidget::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    const QVariant pressed = property("mouse-press-pos");
    // A press that was dragged off the card before its release is no click.
    if (!pressed.isValid() || !rect().contains(pressed.toPoint()) || !rect().contains(event->position().toPoint())) {
        return;
    }
    // Toggles before it emits, because the listener asks IsLogsVisible for the new state.
    SetLogsVisible(!IsLogsVisible());
    Q_EMIT LogsVisibilityChanged();
}

void SwapWidget::OnSwapStepsTableCustomContextMenuRequested(const QPoint& position) {
    if (model_ == nullptr) {
        return;
    }
    const QModelIndex clicked = stepsTable_->indexAt(position);
    if (!clicked.isValid() || clicked.column() != velkor::models::SwapLogsTableModel::kTextColumn) {
        return;
    }
    if (!model_->index(row_, 0).isValid()) {
        return;
    }
    // The logs are fetched afresh from the model at column 1, so the list may differ in length
    // from what the table shows; the row check below keeps the index into it from going negative.
    const QVariant value = model_->index(row_, 1).data(SwapsTableModel::SwapLogsRole);
    if (!value.canConvert<std::vector<SwapsTableModel::SwapLog>>()) {
        return;
    }
    const auto logs = value.value<std::vector<SwapsTableModel::SwapLog>>();
    const int n = static_cast<int>(logs.size());
    if (clicked.row() >= n) {
        return;
    }
    // The table shows the steps in reverse of their stored order. With 5 logs, table row 0 is
    // entry 4 and row 4 is entry 0.
    const auto& step = logs[static_cast<size_t>(n - 1 - clicked.row())];
    if (step.meta_data.empty()) {
        return;
    }
    // The menu lives on the stack and owns its actions, so both go when exec returns, after the
    // choice was made.
    QMenu menu(stepsTable_);
    menu.setObjectName("SwapStepsMenu");
    const QFontMetrics metrics(menu.font());
    for (const auto& [key, whole] : step.meta_data) {
        const QString text = QString::fromStdString(whole);
        const QString name = velkor::models::SwapTexts::MetaDataKey(key);
        // The label shows the value shortened to 200 pixels, while the property below carries it
        // whole. Passing both texts to one arg call fills them in a single pass, so a percent sign
        // with a digit in the name is not taken for a placeholder.
        auto* action =
            new QAction(QObject::tr("Copy %1: %2").arg(name, ElideMiddle(text, "...", metrics, 200)), &menu);
        action->setToolTip(text);
        action->setProperty("meta-data", text);
        connect(action, &QAction::triggered, this, &SwapWidget::OnSwapStepsTableActionTriggered);
        menu.addAction(action);
    }
    // For a scroll area Qt reports the menu position in viewport coordinates, so the viewport has
    // to do the mapping; indexAt above expects the same coordinates.
    menu.exec(stepsTable_->viewport()->mapToGlobal(position));
}

void SwapWidget::OnSwapStepsTableActionTriggered() {
    // The chosen entry is known only through sender(), which is null when the slot is called
    // directly and not by a signal.
    const auto* action = qobject_cast<QAction*>(sender());
    if (action == nullptr) {
        return;
    }
    const QString text = action->property("meta-data").toString();
    if (QClipboard* clipboard = QApplication::clipboard()) {
        clipboard->setText(text, QClipboard::Clipboard);
    }
    Informer::Post(2, QObject::tr("Copied to clipboard"));
    VLOG_INFO(velkor::log::Main) << "Copy to clipboard: " << text.toStdString();
}

}  // namespace velkor::widgets

#include "moc_SwapWidget.cpp"
