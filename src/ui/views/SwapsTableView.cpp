/*
 * Lists the rows of a table model as cards under a header row and keeps both in step with it.
 * Structural model signals come in pairs: the first of a pair disconnects the cards from the
 * model, the second adjusts their number, reads every row again, reopens the remembered swap,
 * measures, and connects them again. Plain data changes reach the cards directly, and the view
 * refreshes the header and sizes. The open swap is remembered by its id in a dynamic property and
 * not by its row, so it survives moves. Column widths are computed once for header and cards
 * together.
 */
#include "ui/views/SwapsTableView.h"

#include "ui/models/SwapsTableModel.h"
#include "ui/views/SwapWidget.h"
#include "ui/widgets/StyleSheetFile.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace velkor::views {

using velkor::widgets::SwapWidget;

namespace {
// May not exceed the number of labels on a card: UpdateColumnWidths uses the position in a list
// cut to this length as index into the card's size hints.
constexpr int kTextColumns = 4;
constexpr char kLastVisibleSwapId[] = "last-visible-swap-id";
}  // namespace

SwapsTableView::SwapsTableView(QWidget* parent)
    : QWidget(parent),
      scrollArea_(new QScrollArea(this)),
      cardsContainer_(new QWidget(scrollArea_)),
      cardsLayout_(new QVBoxLayout()),
      headerWidget_(new QWidget(this)),
      headerLayout_(new QHBoxLayout(headerWidget_)) {
    setObjectName("SwapsTableView");
    setStyleSheet(velkor::widgets::StyleSheetFile("swaps-view"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(headerWidget_, 0, 0);
    grid->addWidget(scrollArea_, 1, 0);

    headerWidget_->setObjectName("SwapsHeader");
    headerLayout_->setSpacing(0);
    headerLayout_->setContentsMargins(0, 0, 0, 0);

    cardsContainer_->setObjectName("SwapCards");
    scrollArea_->setWidget(cardsContainer_);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setFrameShape(QFrame::NoFrame);

    auto* container = new QVBoxLayout(cardsContainer_);
    container->setSpacing(0);
    container->setContentsMargins(0, 0, 0, 0);
    cardsLayout_->setSpacing(0);
    cardsLayout_->setContentsMargins(0, 0, 0, 0);
    // The cards have a layout of their own, apart from the spacer, so its item count is the number
    // of cards. SynchroniseWithModel counts on that.
    container->addLayout(cardsLayout_, 0);
    // Keeps the cards at the top of a list taller than they need.
    container->addItem(new QSpacerItem(0, 0, QSizePolicy::Ignored, QSizePolicy::Expanding));
    container->setStretch(1, 1);
}

SwapsTableView::~SwapsTableView() {
    // Also deletes the model, which the view owns from SetModel on.
    ClearModel();
}

// Takes down the cards before the model, since they read it by row. Calling it without a model
// does nothing.
void SwapsTableView::ClearModel() {
    if (model_ == nullptr) {
        return;
    }
    columnWidths_.clear();
    while (QLayoutItem* item = cardsLayout_->takeAt(0)) {
        RemoveLayoutItem(item);
    }
    while (QLayoutItem* item = headerLayout_->takeAt(0)) {
        RemoveLayoutItem(item);
    }
    headerLabels_.clear();
    // The cards go later, but no longer hear the model that goes now.
    disconnect(model_, nullptr, this, nullptr);
    delete model_;
    model_ = nullptr;
}

// Frees an item already taken from its layout, together with what it holds, going down into nested
// layouts. The caller has to take the item out first, so that Cards() no longer finds it.
void SwapsTableView::RemoveLayoutItem(QLayoutItem* item) {
    if (QLayout* nested = item->layout()) {
        while (QLayoutItem* child = nested->takeAt(0)) {
            RemoveLayoutItem(child);
        }
        nested->deleteLater();
        // The layout item is the layout itself, deleted later.
        return;
    }
    if (QWidget* widget = item->widget()) {
        // Deletion waits for the event loop, so without hiding, the widget would stay on screen
        // outside any layout until then.
        widget->hide();
        // A card deleted later must not read a model deleted now.
        if (auto* card = qobject_cast<SwapWidget*>(widget)) {
            card->SetModelConnected(false);
        }
        widget->deleteLater();
    }
    // Deleting a layout item does not delete its widget, which is why the widget got its own
    // deleteLater.
    delete item;
}

// Takes ownership of the model. ClearModel has already deleted the previous one, so the argument
// has to be another object, or null to leave the view empty.
void SwapsTableView::SetModel(QAbstractItemModel* model) {
    ClearModel();
    model_ = model;
    if (model_ == nullptr) {
        return;
    }
    connect(model_, &QAbstractItemModel::dataChanged, this, &SwapsTableView::OnModelDataChanged);
    // Each signal that announces a change is matched with the one that ends it. A begin without
    // its end would leave the cards disconnected and deaf to later data changes.
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this, &SwapsTableView::OnModelChangesBegin);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &SwapsTableView::OnModelChangesEnd);
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, &SwapsTableView::OnModelChangesBegin);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &SwapsTableView::OnModelChangesEnd);
    connect(model_, &QAbstractItemModel::columnsAboutToBeInserted, this, &SwapsTableView::OnModelChangesBegin);
    connect(model_, &QAbstractItemModel::columnsInserted, this, &SwapsTableView::OnModelChangesEnd);
    connect(model_, &QAbstractItemModel::columnsAboutToBeRemoved, this, &SwapsTableView::OnModelChangesBegin);
    connect(model_, &QAbstractItemModel::columnsRemoved, this, &SwapsTableView::OnModelChangesEnd);
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &SwapsTableView::OnModelChangesBegin);
    connect(model_, &QAbstractItemModel::modelReset, this, &SwapsTableView::OnModelChangesEnd);
    connect(model_, &QAbstractItemModel::rowsAboutToBeMoved, this, &SwapsTableView::OnModelChangesBegin);
    connect(model_, &QAbstractItemModel::rowsMoved, this, &SwapsTableView::OnModelChangesEnd);
    connect(model_, &QAbstractItemModel::columnsAboutToBeMoved, this, &SwapsTableView::OnModelChangesBegin);
    connect(model_, &QAbstractItemModel::columnsMoved, this, &SwapsTableView::OnModelChangesEnd);
    // Cards made for rows the model holds already are connected and filled at once.
    OnModelChangesBegin();
    OnModelChangesEnd();
    // Needed for the header texts, which OnModelChangesEnd does not set. The slot ignores its
    // arguments; std::max merely keeps an empty model from asking for row or column -1.
    OnModelDataChanged(model_->index(0, 0), model_->index(std::max(model_->rowCount() - 1, 0),
                                                          std::max(model_->columnCount() - 1, 0)));
}

// Brings the list to exactly four entries: {100} becomes {100, 0, 0, 0}, and a fifth entry is
// dropped. Zero sets no lower bound.
void SwapsTableView::SetMinimumColumnWidths(const QList<int>& widths) {
    minimumColumnWidths_ = widths.mid(0, kTextColumns);
    while (minimumColumnWidths_.size() < kTextColumns) {
        minimumColumnWidths_.append(0);
    }
    UpdateColumnWidths();
}

QList<SwapWidget*> SwapsTableView::Cards() const {
    QList<SwapWidget*> cards;
    for (int i = 0; i < cardsLayout_->count(); ++i) {
        if (auto* card = qobject_cast<SwapWidget*>(cardsLayout_->itemAt(i)->widget())) {
            cards.append(card);
        }
    }
    return cards;
}

// Matches the number of header labels and cards to the model but fills in no texts. New header
// labels wait for UpdateHeader, new cards for OnModelChangesEnd, which reads their rows and
// connects them.
void SwapsTableView::SynchroniseWithModel() {
    if (model_ == nullptr) {
        return;
    }
    const int columns = model_->columnCount();
    if (headerLabels_.size() != columns) {
        while (QLayoutItem* item = headerLayout_->takeAt(0)) {
            RemoveLayoutItem(item);
        }
        headerLabels_.clear();
        for (int column = 0; column < columns; ++column) {
            auto* label = new QLabel(headerWidget_);
            label->setObjectName("SwapsHeaderLabel");
            label->setMinimumHeight(minimumRowHeight_);
            label->setContentsMargins(SwapWidget::ColumnMargins());
            // The last label takes the spare width, as the last column of a card does, so that
            // titles stay above their texts.
            headerLayout_->addWidget(label, column == columns - 1 ? 1 : 0);
            headerLabels_.append(label);
        }
    }

    const int rows = model_->rowCount();
    int cards = cardsLayout_->count();
    // Cards are bound to row positions: the last ones go, whichever rows the model removed.
    while (cards > rows) {
        // Counts down before taking: with 5 cards and 3 rows it removes positions 4 and 3, and the
        // cards left still match rows 0 to 2.
        RemoveLayoutItem(cardsLayout_->takeAt(--cards));
    }
    // Continues at the first row without a card, so the position in the layout stays equal to the
    // card's row.
    for (int row = cards; row < rows; ++row) {
        auto* card = new SwapWidget(model_, row, this);
        connect(card, &SwapWidget::LogsVisibilityChanged, this, &SwapsTableView::OnLogsVisibilityChanged);
        connect(card, &SwapWidget::SizeHintsChanged, this, &SwapsTableView::OnSizeHintsChanged);
        card->SetMinimumRowHeight(minimumRowHeight_);
        card->SetMinimumColumnWidths(minimumColumnWidths_);
        cardsLayout_->addWidget(card);
    }
}

// Fonts, alignments and colours the model does not supply leave the label as it is, whereas a
// missing text empties it. Runs before UpdateColumnWidths, which measures these texts in these
// fonts.
void SwapsTableView::UpdateHeader() {
    if (model_ == nullptr) {
        return;
    }
    for (int section = 0; section < headerLabels_.size(); ++section) {
        QLabel* label = headerLabels_[section];
        const QVariant font = model_->headerData(section, Qt::Horizontal, Qt::FontRole);
        if (font.isValid() && font.canConvert<QFont>()) {
            label->setFont(font.value<QFont>());
        }
        bool ok = false;
        const int alignment = model_->headerData(section, Qt::Horizontal, Qt::TextAlignmentRole).toInt(&ok);
        if (ok) {
            label->setAlignment(SwapWidget::ReadingAlignment(alignment, layoutDirection()));
        }
        const QVariant foreground = model_->headerData(section, Qt::Horizontal, Qt::ForegroundRole);
        if (foreground.isValid() && foreground.canConvert<QBrush>()) {
            QPalette palette = label->palette();
            // QLabel draws its text with the WindowText role, so this is the brush to replace.
            palette.setBrush(QPalette::All, QPalette::WindowText, foreground.value<QBrush>());
            label->setPalette(palette);
        }
        const QVariant text = model_->headerData(section, Qt::Horizontal, Qt::DisplayRole);
        label->setText(text.isValid() && text.canConvert<QString>() ? text.toString() : QString());
    }
}

void SwapsTableView::UpdateColumnWidths() {
    const QList<SwapWidget*> cards = Cards();
    // Starts from the configured minimums and not from the last result, so columns can shrink
    // again when a long text goes. With a minimum of 80, a header text of 95 and cards of 70 and
    // 120, the column gets 120.
    columnWidths_ = minimumColumnWidths_;
    // A model with fewer columns than there are widths has too few header labels to index; the
    // cards then share widths among themselves and the header is left out.
    const bool headerCovers = headerLabels_.size() >= columnWidths_.size();
    for (int column = 0; column < columnWidths_.size(); ++column) {
        if (headerCovers) {
            columnWidths_[column] = std::max(columnWidths_[column], SwapWidget::TextSizeHint(headerLabels_[column]).width());
        }
        for (const SwapWidget* card : cards) {
            columnWidths_[column] = std::max(columnWidths_[column], card->GetColumnSizeHints()[column].width());
        }
    }
    if (headerCovers && !columnWidths_.isEmpty()) {
        for (int column = 0; column < columnWidths_.size(); ++column) {
            headerLabels_[column]->setMinimumWidth(columnWidths_[column]);
        }
    }
    for (SwapWidget* card : cards) {
        card->SetMinimumColumnWidths(columnWidths_);
    }
}

void SwapsTableView::UpdateMinimumHeight() {
    int height = 0;
    for (const SwapWidget* card : Cards()) {
        // A layout leaves hidden widgets out of its size hint, so this has to run after the steps
        // were shown or hidden.
        height += card->sizeHint().height();
    }
    // The list asks its parent for room for every card, the open one included.
    if (scrollArea_->minimumHeight() != height) {
        scrollArea_->setMinimumHeight(height);
    }
}

// An empty result means there is no model or the row gives no id that converts to text.
QString SwapsTableView::SwapIdOf(const SwapWidget* card) const {
    if (model_ == nullptr) {
        return {};
    }
    const QVariant id = model_->index(card->Row(), 0).data(velkor::models::SwapsTableModel::SwapIdRole);
    return id.isValid() && id.canConvert<QString>() ? id.toString() : QString();
}

void SwapsTableView::ApplyRememberedSwapId() {
    const QString remembered = property(kLastVisibleSwapId).toString();
    for (SwapWidget* card : Cards()) {
        // The emptiness test comes first because a row without an id would otherwise match an
        // empty memory and open. SetLogsVisible emits nothing, so this does not call back into
        // OnLogsVisibilityChanged.
        card->SetLogsVisible(!remembered.isEmpty() && remembered == SwapIdOf(card));
    }
}

// While rows shift, a card's fixed row number may point to another swap or to none, so the cards
// stop listening until OnModelChangesEnd.
void SwapsTableView::OnModelChangesBegin() {
    for (SwapWidget* card : Cards()) {
        card->SetModelConnected(false);
    }
}

void SwapsTableView::OnModelChangesEnd() {
    SynchroniseWithModel();
    // Rows that came or went at their own place moved other swaps onto the cards after them,
    // without a change of data: every card reads its row again and the open swap is found anew.
    for (SwapWidget* card : Cards()) {
        card->UpdateFromModel();
    }
    // Follows the row update, which sets the road property that SetLogsVisible reads. If the open
    // swap was in row 2 and a row is inserted at 0, the card of row 2 closes and that of row 3
    // opens.
    ApplyRememberedSwapId();
    UpdateColumnWidths();
    UpdateMinimumHeight();
    scrollArea_->updateGeometry();
    updateGeometry();
    // Connected last, once every card shows its present row.
    for (SwapWidget* card : Cards()) {
        card->SetModelConnected(true);
    }
}

// The view connects to the model before its cards do, and Qt calls slots in that order, so the
// cards may still show old texts here. Their own updates follow and bring the sizes up to date
// through OnSizeHintsChanged.
void SwapsTableView::OnModelDataChanged(const QModelIndex&, const QModelIndex&, const QList<int>&) {
    SynchroniseWithModel();
    UpdateHeader();
    UpdateColumnWidths();
    ApplyRememberedSwapId();
    UpdateMinimumHeight();
}

void SwapsTableView::OnLogsVisibilityChanged() {
    auto* card = qobject_cast<SwapWidget*>(sender());
    if (card == nullptr) {
        return;
    }
    // Closing the open card clears the memory. Opening one stores its id, and the next call closes
    // the card that was open before. A card whose row gives no id is closed again at once.
    setProperty(kLastVisibleSwapId, card->IsLogsVisible() ? SwapIdOf(card) : QString());
    ApplyRememberedSwapId();
    UpdateMinimumHeight();
}

void SwapsTableView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Header and card texts come from the model and may differ by language, and ReadingAlignment
    // depends on the layout direction, so both events need a full reading before the widths are
    // measured.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        UpdateHeader();
        for (SwapWidget* card : Cards()) {
            card->UpdateFromModel();
        }
        UpdateColumnWidths();
    }
}

// One card's new text can widen or narrow a column for all, so everything is measured again. A
// change that spans several rows brings one call for each card it covers.
void SwapsTableView::OnSizeHintsChanged() {
    UpdateColumnWidths();
    UpdateMinimumHeight();
}

}  // namespace velkor::views

#include "moc_SwapsTableView.cpp"
