#pragma once

#include "app/utils/Path.h"

namespace velkor::filesystem {

class Context;

// Folder operations. Exists is static; MakePath is called through the thread's context.
class Dir {
public:
    explicit Dir(Context* context) : context_(context) {}

    // True when the folder exists.
    static bool Exists(const Path& path);

    // Creates the folder and every missing parent, each readable, writable and searchable by
    // its owner only (0700) whatever the umask; true when it exists afterwards. Folders that
    // exist already keep their mode.
    bool MakePath(const Path& path);

    // Makes an existing folder private to its owner (0700); true when it is so afterwards.
    static bool RestrictToOwner(const Path& path);
    // The same for the folder, every folder below it, and every file in them (0600). Links are
    // not followed.
    static void RestrictTreeToOwner(const Path& path);

private:
    Context* context_;
};

}  // namespace velkor::filesystem
