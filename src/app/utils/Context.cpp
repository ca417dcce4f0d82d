/*
 * Keeps one Context per thread; the returned pointer must not outlive that thread.
 */
#include "app/utils/Context.h"

#include <memory>

namespace velkor::filesystem {

Context* GetContext() {
    thread_local std::unique_ptr<Context> context = std::make_unique<Context>();
    return context.get();
}

}  // namespace velkor::filesystem
