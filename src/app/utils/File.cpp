#include "app/utils/File.h"

#include "app/utils/FileSync.h"
#include "app/utils/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

namespace velkor::filesystem {
namespace {

int ModeValue(QIODevice::OpenMode mode) {
    return mode.toInt();
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Truncating writes replace the file atomically; appends (and read-write opens, which keep
// the rest of the file) must write in place.
bool WriteBytes(const QString& path, const char* data, qint64 size, QIODevice::OpenMode mode) {
    const bool inPlace = mode.testAnyFlags(QIODevice::Append | QIODevice::ReadOnly);
    if (!mode.testFlag(QIODevice::WriteOnly)) {
        return false;
    }
    if (inPlace) {
        QFile file(path);
        if (!file.open(mode) || !file.setPermissions(kOwnerOnly)) {
            return false;
        }
        const bool written = file.write(data, size) == size && file.flush();
        file.close();
        return written && file.error() == QFileDevice::NoError;
    }
    // Unbuffered, so that a short write (full disk, size limit) shows in write() itself: with a
    // buffer the bytes only reach the disk while commit() closes the file, and a short write there
    // would still rename the truncated file over the previous one.
    QSaveFile file(path);
    // The temporary file is made private before the first byte reaches it: QSaveFile would give
    // it the old file's mode, or the umask's for a new file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | (mode & QIODevice::Text)) ||
        !file.setPermissions(kOwnerOnly)) {
        return false;
    }
    if (file.write(data, size) != size || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    // commit() syncs too but ignores a failure; a file whose bytes may not be on the disk must
    // not replace the previous one.
    if (!SyncFileData(file.handle())) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        return false;
    }
    // The rename itself lives in the folder: until the folder is synced, a power cut can bring
    // back the previous file even though the save was reported done.
    return SyncFolder(QFileInfo(path).absolutePath());
}

}  // namespace

bool File::Exists(const Path& path) {
    VLOG_VERBOSE(log::Main) << "File::Exists(" << path << ")";
    return QFile::exists(path.ToQString());
}

bool File::RestrictToOwner(const Path& path) {
    const QString file = path.ToQString();
    if (!QFile::exists(file)) {
        return false;
    }
    return QFile::permissions(file) == kOwnerOnly || QFile::setPermissions(file, kOwnerOnly);
}

std::optional<std::vector<uint8_t>> File::ReadBinFile(const Path& path, QIODevice::OpenMode mode) {
    VLOG_VERBOSE(log::Main) << "File::ReadBinFile(" << path << ", " << ModeValue(mode) << ")";
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(data.begin(), data.end());
}

std::optional<QString> File::ReadTextFile(const Path& path, QIODevice::OpenMode mode) {
    VLOG_VERBOSE(log::Main) << "File::ReadTextFile(" << path << ", " << ModeValue(mode) << ")";
    QFile file(path.ToQString());
    // Only the text flag of `mode` is honoured: a write flag passed by mistake must not truncate
    // the file that was meant to be read.
    if (!file.open(QIODevice::ReadOnly | (mode & QIODevice::Text))) {
        return std::nullopt;
    }
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    QString text = stream.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> File::ReadResourceTextFile(const Path& path) {
    VLOG_VERBOSE(log::Main) << "File::ReadResourceTextFile(" << path << ")";
    return ReadTextFile(path, QIODevice::ReadOnly);
}

bool File::Remove(const Path& path) {
    VLOG_VERBOSE(log::Main) << "File::Remove(" << path << ")";
    const QString file = path.ToQString();
    if (!Exists(path)) {
        return true;
    }
    return QFile::remove(file) || !QFile::exists(file);
}

bool File::WriteBinFile(const Path& path, const std::vector<uint8_t>& bytes, QIODevice::OpenMode mode) {
    VLOG_VERBOSE(log::Main) << "File::WriteBinFile(" << path << ", " << bytes.size() << ", "
                            << ModeValue(mode) << ")";
    return WriteBytes(path.ToQString(), reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()),
                      mode);
}

bool File::WriteTextFile(const Path& path, const Path& text, QIODevice::OpenMode mode) {
    const QByteArray utf8 = text.ToQString().toUtf8();
    // Text files include the wallets index and configuration: log the size, never the contents.
    VLOG_VERBOSE(log::Main) << "File::WriteTextFile(" << path << ", " << utf8.size() << " bytes, "
                            << ModeValue(mode) << ")";
    return WriteBytes(path.ToQString(), utf8.constData(), utf8.size(), mode);
}

}  // namespace velkor::filesystem
