// The icon cell: the cell's background brush under the model's icon, drawn at the model's size
// hint centred in the cell; no size hint, no icon.

#include "ui/delegates/IconItemDelegate.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

// A 40 by 30 cell painted by the delegate over transparent pixels.
QImage PaintCell(const QModelIndex& index) {
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 40, 30);
    IconItemDelegate delegate;
    delegate.paint(&painter, option, index);
    painter.end();
    return image;
}

// The bounding box of the pixels of `colour`.
QRect Extent(const QImage& image, const QColor& colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

QIcon Square(const QColor& colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

}  // namespace

TEST(IconItemDelegate, CentresTheIconAtItsSizeHintOverTheBackgroundAndDrawsNoIconWithoutASize) {
    QStandardItemModel model(3, 1);
    const QColor background(57, 60, 67);
    const QColor red(255, 0, 0);
    struct Case {
        const char* name;
        QVariant size;
        QVariant brush;
        QRect icon;  // where the red lands; empty: nowhere
    };
    const Case cases[] = {
        {"16 by 16", QSize(16, 16), QBrush(background), QRect(11, 6, 16, 16)},
        {"20 by 20", QSize(20, 20), QBrush(background), QRect(9, 4, 20, 20)},
        {"no size hint", QVariant(), QBrush(background), QRect()},
        {"no background", QSize(16, 16), QVariant(), QRect(11, 6, 16, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setData(model.index(0, 0), Square(red), Qt::DecorationRole);
        model.setData(model.index(0, 0), c.size, Qt::SizeHintRole);
        model.setData(model.index(0, 0), c.brush, Qt::BackgroundRole);
        const QImage cell = PaintCell(model.index(0, 0));
        EXPECT_EQ(Extent(cell, red), c.icon);
        const QColor corner = cell.pixelColor(0, 0);
        if (c.brush.isValid()) {
            EXPECT_EQ(corner, background);
        } else {
            EXPECT_EQ(corner.alpha(), 0);
        }
        IconItemDelegate delegate;
        EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)),
                  c.size.isValid() ? c.size.toSize() : QSize());
    }
    // A cell without an icon gets its background only.
    model.setData(model.index(1, 0), QSize(16, 16), Qt::SizeHintRole);
    model.setData(model.index(1, 0), QBrush(background), Qt::BackgroundRole);
    EXPECT_EQ(Extent(PaintCell(model.index(1, 0)), background), QRect(0, 0, 40, 30));
    IconItemDelegate delegate;
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize());
}
