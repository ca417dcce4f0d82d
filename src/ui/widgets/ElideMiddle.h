#pragma once

#include <QFontMetrics>
#include <QString>

namespace velkor::widgets {

// Shortens `text` in the middle until it and `separator` fit in `width` pixels by `metrics`, and
// puts the separator where the characters went. A text that fits is returned unchanged; at a
// width that holds no character the result is empty.
QString ElideMiddle(const QString& text, const QString& separator, const QFontMetrics& metrics, int width);

}  // namespace velkor::widgets
