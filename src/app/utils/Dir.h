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

    // Creates the folder and every missing parent; true when it exists afterwards.
    bool MakePath(const Path& path);

private:
    Context* context_;
};

}  // namespace velkor::filesystem
