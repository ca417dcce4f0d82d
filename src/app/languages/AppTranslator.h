#pragma once

#include <QString>
#include <QTranslator>

namespace velkor::i18n {

// The one translator the application installs, with the locale code it was last installed for.
struct AppTranslator {
    QTranslator translator;
    // The code last installed successfully, exactly as the caller gave it; empty before that.
    QString locale;
};

}  // namespace velkor::i18n
