#pragma once

#include <QString>
#include <Qt>

namespace velkor::i18n {

// One user-interface language.
struct Language {
    // The language's name in that language, as the user sees it.
    QString name;
    // Resource path of the flag shown beside the name; may be empty.
    QString flag;
    // Resource path of the compiled translation, without the ".qm" suffix.
    QString translation;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

}  // namespace velkor::i18n
