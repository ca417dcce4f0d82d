#include "app/utils/Dir.h"

#include "app/utils/Log.h"

#include <QDir>

namespace velkor::filesystem {

bool Dir::Exists(const Path& path) {
    VLOG_VERBOSE(log::Main) << "Dir::Exists(" << path << ")";
    return QDir(path.ToQString()).exists();
}

bool Dir::MakePath(const Path& path) {
    VLOG_VERBOSE(log::Main) << "Dir::MakePath(" << path << ")";
    const QString folder = path.ToQString();
    if (Exists(path)) {
        return true;
    }
    QDir dir(folder);
    return dir.exists() || dir.mkpath(folder);
}

}  // namespace velkor::filesystem
