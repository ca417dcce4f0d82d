/*
 * Supplies the window icon from the built-in resource, or from a mark of three concentric discs
 * drawn afresh at each listed size, so that none is scaled from another.
 */
#include "app/AppIcon.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace velkor {
namespace {

QPixmap DrawMark(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    // The half-pixel margin keeps the smoothed edge inside the pixmap.
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
    painter.setBrush(QColor(0xf2, 0xa9, 0x00));
    // At size 64 the inset is 17.92, leaving a disc 28.16 wide.
    const double inset = size * 0.28;
    painter.drawEllipse(QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    const double core = size * 0.40;
    painter.drawEllipse(QRectF(core, core, size - 2 * core, size - 2 * core));
    return pixmap;
}

}  // namespace

QIcon ApplicationIcon() {
    const QString resource = QStringLiteral(":/res/icons/orvelle.ico");
    // QIcon reports no error for a missing file, hence the check.
    if (QFile::exists(resource)) {
        return QIcon(resource);
    }
    QIcon icon;
    for (int size : {16, 32, 48, 64, 256}) {
        icon.addPixmap(DrawMark(size));
    }
    return icon;
}

}  // namespace velkor
