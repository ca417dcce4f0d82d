#pragma once

#include <QIcon>

namespace velkor {

// The program's window icon: the built-in ":/res/icons/orvelle.ico" when the build carries it,
// else a plain drawn mark so that windows and the task bar never show an empty icon.
QIcon ApplicationIcon();

}  // namespace velkor
