/*
 * Drops single characters from the middle until the text is narrower than the width left beside
 * the separator, then inserts the separator.
 */
#include "ui/widgets/ElideMiddle.h"

#include <algorithm>

namespace velkor::widgets {

QString ElideMiddle(const QString& text, const QString& separator, const QFontMetrics& metrics, int width) {
    QString result = text;
    if (result.isEmpty()) {
        return result;
    }
    int available = width - metrics.horizontalAdvance(separator);
    if (available < 1) {
        available = 0;
    }
    if (metrics.horizontalAdvance(result) < available) {
        return result;
    }
    while (!result.isEmpty() && metrics.horizontalAdvance(result) >= available) {
        result.remove(static_cast<int>(result.size() / 2), 1);
    }
    // With "abef" left, at is min(3, 3) = 3, giving "abe...f"; an empty result gives -1 and stays
    // empty.
    const int at = std::min(static_cast<int>(result.size()) - 1, static_cast<int>(result.size() / 2) + 1);
    if (at >= 0) {
        result.insert(at, separator);
    }
    return result;
}

}  // namespace velkor::widgets
