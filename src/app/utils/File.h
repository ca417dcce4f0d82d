#pragma once

#include "app/utils/Path.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velkor::filesystem {

class Context;

// File operations; failures are answered (no value, false), never thrown. Reads are static;
// Remove and the writes are called through the thread's context.
//
// A write with a truncating mode (write-only) goes to a temporary file in the same folder that
// replaces the target only once every byte is on disk: a crash, a full disk, a short write or a
// failed sync leaves the previous file as it was and answers false. The folder is synced after
// the rename, and a failure there answers false too. Appending writes go to the file itself
// and still answer false on a short write.
//
// Every file the program writes holds wallet data, keys, logs or settings: written files are
// readable and writable by their owner only (0600), whatever the process umask.
class File {
public:
    explicit File(Context* context) : context_(context) {}

    // True when the file exists.
    static bool Exists(const Path& path);

    // Makes an existing file readable and writable by its owner only (0600); true when it is so
    // afterwards. A missing file answers false.
    static bool RestrictToOwner(const Path& path);

    // The whole file (possibly empty); no value when it cannot be opened or read. `mode` is only
    // logged: the file is always opened read-only.
    static std::optional<std::vector<uint8_t>> ReadBinFile(const Path& path,
                                                           QIODevice::OpenMode mode = QIODevice::ReadOnly);

    // The whole file decoded as UTF-8; no value when it cannot be opened. The file is always
    // opened for reading; of `mode` only the text flag counts.
    static std::optional<QString> ReadTextFile(const Path& path,
                                               QIODevice::OpenMode mode = QIODevice::ReadOnly);

    // ReadTextFile read-only, for built-in ":/" resources as well as files.
    static std::optional<QString> ReadResourceTextFile(const Path& path);

    // True when the file is gone afterwards (a missing file counts as removed).
    bool Remove(const Path& path);

    // True when every byte reached the file.
    bool WriteBinFile(const Path& path, const std::vector<uint8_t>& bytes,
                      QIODevice::OpenMode mode = QIODevice::WriteOnly);

    // Writes the text as UTF-8 without a byte-order mark; true when every byte reached the file.
    // The text itself is never logged, only its size.
    bool WriteTextFile(const Path& path, const Path& text, QIODevice::OpenMode mode = QIODevice::WriteOnly);

private:
    Context* context_;
};

}  // namespace velkor::filesystem
