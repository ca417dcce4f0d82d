/*
 * Prints trace lines to standard output one at a time, under a mutex shared by all callers.
 */
#include "core/orderservice_distributed/Trace.h"

#include <iostream>
#include <mutex>

namespace velkor::orderservice_distributed {

void Trace(const std::string& line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::cout << line << '\n';
}

}  // namespace velkor::orderservice_distributed
