/*
 * Reads a named style sheet from the program's Qt resources and decodes it as UTF-8, anew on every
 * call.
 */
#include "ui/widgets/StyleSheetFile.h"

#include <QFile>
#include <QtDebug>

namespace velkor::widgets {

QString StyleSheetFile(const QString& name) {
    QFile file(QStringLiteral(":/styles/%1.qss").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "no style sheet" << file.fileName();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

}  // namespace velkor::widgets
