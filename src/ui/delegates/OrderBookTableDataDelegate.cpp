/*
 * Draws an order-book cell in layers, each over the one before: depth bar, arrow, text and
 * separator. The bar is measured over the whole width of the view, and each cell draws just its
 * own slice of it, so neighbouring cells join into one bar. The numbers come through the model's
 * roles as 100-digit decimals and are cut down to doubles in ReadNumber; if one is missing the bar
 * is left out, while the text is still drawn.
 */
#include "ui/delegates/OrderBookTableDataDelegate.h"

#include "ui/models/Float100MetaType.h"
#include "ui/models/OrderBookTableModel.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <optional>

namespace velkor::delegates {

using velkor::models::OrderBookTableModel;

namespace {

const QColor kRemainderColour(70, 72, 92, 255);
const QColor kBuyColour(0, 157, 63, 51);
const QColor kSellColour(184, 57, 57, 51);

// Empty when the role does not hold exactly a float100_t, when the decimal is infinite or not a
// number, or when it is too large for a double.
std::optional<double> ReadNumber(const QModelIndex& index, int role) {
    const QVariant value = index.data(role);
    if (value.metaType() != QMetaType::fromType<float100_t>()) {
        return std::nullopt;
    }
    const float100_t decimal = value.value<float100_t>();
    if (!boost::multiprecision::isfinite(decimal)) {
        return std::nullopt;
    }
    // Read from the decimal's digits: the library's own conversion to double goes through text
    // and costs more than the rest of the cell's painting. A bar needs no more precision.
    double mantissa = 0;
    int exponent = 0;
    decimal.backend().extract_parts(mantissa, exponent);
    // The exponent is a decimal one: 1234.5 comes as 1.2345 and 3. An exponent beyond a double's
    // range makes pow infinite, which the next check turns into an empty result.
    const double number = mantissa * std::pow(10.0, exponent);
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// Cuts a piece of the row-wide bar down to this cell. A piece of zero width, or one that lies in
// other cells, leaves an invalid rectangle and draws nothing.
void FillInside(QPainter* painter, const QRect& part, const QRect& cell, const QColor& colour) {
    const QRect visible = part.intersected(cell);
    if (visible.isValid()) {
        painter->fillRect(visible, colour);
    }
}

void PaintDepthBar(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& row, int side) {
    const auto rvolume = ReadNumber(index, OrderBookTableModel::RelativeVolumeRole);
    const auto amount = ReadNumber(index, OrderBookTableModel::AmountRole);
    const auto mamount = ReadNumber(index, OrderBookTableModel::MatchedAmountRole);
    if (!rvolume || !amount || !mamount) {
        return;
    }
    const bool client = index.data(OrderBookTableModel::ClientRole).toBool();
    // With a row 400 wide, a relative volume of 0.5 gives a bar of 200; 1 matched out of 4 is a
    // fraction of 0.25, so 50 of those pixels are coloured and 150 are remainder. The clamps keep
    // the bar inside the row and the coloured part inside the bar.
    const int barWidth = static_cast<int>(row.width() * std::clamp(*rvolume, 0.0, 1.0));
    // A level without an amount has nothing matched to colour.
    const double fraction = *amount > 0 ? std::clamp(*mamount / *amount, 0.0, 1.0) : 0.0;
    const int coloured = static_cast<int>(fraction * barWidth);
    const QColor sideColour = side == 1 ? kBuyColour : kSellColour;
    const QColor remainderColour = client ? sideColour : kRemainderColour;
    const QRect& cell = option.rect;
    // A buy bar grows leftwards from the right edge and a sell bar rightwards from the left edge,
    // with the coloured part at the edge in both.
    if (side == 1) {
        FillInside(painter, QRect(row.right() - barWidth, cell.top(), barWidth - coloured, cell.height()), cell,
                   remainderColour);
        FillInside(painter, QRect(row.right() - coloured, cell.top(), coloured, cell.height()), cell, sideColour);
    } else {
        FillInside(painter, QRect(row.left() + coloured, cell.top(), barWidth - coloured, cell.height()), cell,
                   remainderColour);
        FillInside(painter, QRect(row.left(), cell.top(), coloured, cell.height()), cell, sideColour);
    }
}

void PaintArrow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, int side,
                QStyle* style) {
    // These are the columns ExchangeTradePage::SetupTables keeps at a fixed width for the arrow:
    // the last one for buying, the first one for selling.
    if (index.column() != (side == 1 ? 3 : 0) || !index.data(OrderBookTableModel::ClientRole).toBool()) {
        return;
    }
    QStyleOptionViewItem item;
    item.state = option.state;
    item.rect = option.rect;
    item.widget = option.widget;
    item.features |= QStyleOptionViewItem::HasDecoration;
    item.decorationAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const QVariant icon = index.data(Qt::DecorationRole);
    item.icon = icon.canConvert<QIcon>() ? icon.value<QIcon>() : QIcon();
    const QSize wanted(static_cast<int>(std::lround(option.rect.width() * 0.5)),
                       static_cast<int>(std::lround(option.rect.height() * 0.5)));
    item.decorationSize = item.icon.actualSize(wanted, QIcon::Normal, QIcon::On);
    if (side == 1) {
        painter->save();
        // The flip by scale(-1, 1) is about x = 0 and would throw the icon out of the cell, so the
        // translation brings it back. For a cell from 300 to 319 the offset is 2 * 319 - 20 = 618,
        // and x = 300 lands at 318. The restore keeps the flip away from the text painted next.
        painter->translate(2 * option.rect.right() - option.rect.width(), 0);
        painter->scale(-1, 1);
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);
        painter->restore();
    } else {
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);
    }
}

void PaintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, QStyle* style) {
    QStyleOptionViewItem item;
    item.rect = option.rect;
    item.widget = option.widget;
    item.palette = option.palette;
    item.features |= QStyleOptionViewItem::HasDisplay;
    item.text = index.data(Qt::DisplayRole).toString();
    const QVariant font = index.data(Qt::FontRole);
    item.font = font.canConvert<QFont>() ? font.value<QFont>().resolve(option.font) : option.font;
    item.fontMetrics = QFontMetrics(item.font);
    item.displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const QVariant brush = index.data(Qt::ForegroundRole);
    // Set without a colour group, the brush counts for all of them, so the text gets it although
    // this item carries no enabled state.
    item.palette.setBrush(QPalette::Text, brush.canConvert<QBrush>() ? brush.value<QBrush>() : QBrush());
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);
}

}  // namespace

OrderBookTableDataDelegate::OrderBookTableDataDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void OrderBookTableDataDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    if (index.row() < 0 || index.column() < 0 || index.model() == nullptr) {
        return;
    }
    const auto* model = dynamic_cast<const OrderBookTableModel*>(index.model());
    // The qualified call asks for the owning object, not for a parent index. The model must
    // therefore be created with its table view as parent, or nothing is painted.
    const auto* view = model ? qobject_cast<const QTableView*>(model->QObject::parent()) : nullptr;
    if (model == nullptr || view == nullptr) {
        return;
    }
    const QRect row(0, option.rect.top(), view->width(), option.rect.height());
    const int side = index.data(OrderBookTableModel::SideRole).toInt();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    PaintDepthBar(painter, option, index, row, side);
    PaintArrow(painter, option, index, side, style);
    PaintText(painter, option, index, style);
    // The row's bottom line as a one-pixel fill: the same pixels as a line, without the line
    // drawing's hand-over to worker threads for every cell.
    const QRect& cell = option.rect;
    painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), index.data(Qt::BackgroundRole).value<QColor>());
}

QSize OrderBookTableDataDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize();
}

}  // namespace velkor::delegates
