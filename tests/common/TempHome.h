#pragma once

#include <QString>

namespace velkor::test {

// Points HOME, the XDG folders and TMPDIR of this process at a new private folder, so that
// QStandardPaths and QDir::temp() never reach the user's real folders. Must run before the
// Qt application object exists. The folder is removed at process exit.
void UseTemporaryHome();

// The private folder made by UseTemporaryHome.
QString TemporaryHome();

}  // namespace velkor::test
