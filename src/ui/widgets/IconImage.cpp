#include "ui/widgets/IconImage.h"

#include <QHash>

namespace velkor::widgets {

QIcon SharedIcon(const QString& path) {
    // A handful of files: the map lives as long as the process, like the pixmaps drawn from them.
    static QHash<QString, QIcon> icons;
    const auto found = icons.constFind(path);
    if (found != icons.constEnd()) {
        return *found;
    }
    return *icons.insert(path, QIcon(path));
}

}  // namespace velkor::widgets
