#include "app/AppPalette.h"

#include <QGuiApplication>
#include <QPalette>

namespace velkor {

void InstallApplicationPalette() {
    QPalette palette = QGuiApplication::palette();
    // The default dark blue is barely visible on the message boxes' grey.
    palette.setColor(QPalette::Link, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::LinkVisited, QColor(0xb2, 0xb2, 0xc0));
    QGuiApplication::setPalette(palette);
}

}  // namespace velkor
