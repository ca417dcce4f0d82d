#pragma once

#include "app/utils/FileSystem.h"

#include <QDir>
#include <QString>

namespace velkor::test {

// A path inside the case's own application data folder.
inline QString AppDataFile(const QString& relative) {
    return QDir(velkor::filesystem::GetAppDataPath()).filePath(relative);
}

}  // namespace velkor::test
