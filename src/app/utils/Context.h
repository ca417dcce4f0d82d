#pragma once

#include "app/utils/Dir.h"
#include "app/utils/File.h"

namespace velkor::filesystem {

// A thread's access point to the writing file operations. Each thread gets its own on first use
// (GetContext); it is deleted when the thread ends.
class Context {
public:
    Context() : dir(this), file(this) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Dir dir;
    File file;
};

// The calling thread's context, created on first use; never null.
Context* GetContext();

}  // namespace velkor::filesystem
