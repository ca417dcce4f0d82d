#pragma once

// Style sheets shipped with the program as resources.

#include <QString>

namespace velkor::widgets {

// The text of the style sheet ":/styles/<name>.qss"; empty (with a warning) when the program was
// built without it.
QString StyleSheetFile(const QString& name);

}  // namespace velkor::widgets
