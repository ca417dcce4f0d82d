/*
 * Tests for folders, creates them and narrows their permissions to the owner. MakePath walks up to
 * the nearest existing folder and then creates downwards, so that each new level gets its mode at
 * creation. RestrictTreeToOwner applies the single-folder and single-file operations to everything
 * below a folder, without reporting entries that fail.
 */
#include "app/utils/Dir.h"

#include "app/utils/File.h"
#include "app/utils/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace velkor::filesystem {

bool Dir::Exists(const Path& path) {
    VLOG_VERBOSE(log::Main) << "Dir::Exists(" << path << ")";
    return QDir(path.ToQString()).exists();
}

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

}  // namespace

bool Dir::MakePath(const Path& path) {
    VLOG_VERBOSE(log::Main) << "Dir::MakePath(" << path << ")";
    // An absolute path without ".." or doubled separators lets the loop below climb one real
    // folder at a time.
    const QString folder = QDir::cleanPath(QDir(path.ToQString()).absolutePath());
    if (QDir(folder).exists()) {
        return true;
    }
    // The missing folders, from the outermost: QDir::mkpath would make them with the umask's mode.
    QStringList missing;
    // For /a/b/c with only /a present, the list becomes /a/b, /a/b/c, the order in which mkdir can
    // succeed.
    for (QString current = folder; !QDir(current).exists();) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).absolutePath();
        // A root is its own parent; without this stop, a missing root would loop forever.
        if (parent == current) {
            break;
        }
        current = parent;
    }
    for (const QString& each : missing) {
        // mkdir also fails when something else has just created the folder, which is good enough
        // here.
        if (!QDir().mkdir(each, kOwnerOnlyFolder) && !QDir(each).exists()) {
            return false;
        }
    }
    return QDir(folder).exists();
}

bool Dir::RestrictToOwner(const Path& path) {
    const QString folder = path.ToQString();
    if (!QDir(folder).exists()) {
        return false;
    }
    return QFile::permissions(folder) == kOwnerOnlyFolder || QFile::setPermissions(folder, kOwnerOnlyFolder);
}

void Dir::RestrictTreeToOwner(const Path& path) {
    const QString folder = path.ToQString();
    if (!RestrictToOwner(path)) {
        return;
    }
    // Without the Hidden flag, dot files and dot folders would keep their old mode.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Setting permissions through a link would change its target, which may lie outside the
        // tree.
        if (entry.isSymLink()) {
            continue;
        }
        if (entry.isDir()) {
            RestrictToOwner(entry.filePath());
        } else {
            File::RestrictToOwner(entry.filePath());
        }
    }
}

}  // namespace velkor::filesystem
