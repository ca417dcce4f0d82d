#include "app/utils/RelayLogger.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

namespace velkor::log {
namespace {

struct RelayLoggerGate {
    utils::SharedMutex mutex;
    // Set by the exit handler: the registry frees the loggers after it.
    bool closed GUARDED_BY(mutex) = false;
};

// Never destroyed: the library's threads may write a record while the process ends.
RelayLoggerGate& Gate() {
    static RelayLoggerGate* const gate = [] {
        // The logger registry is made before the handler below is registered, so its end (which
        // frees the loggers) comes after the handler has closed the gate.
        spdlog::default_logger_raw();
        auto* made = new RelayLoggerGate;
        std::atexit([] {
            utils::WriteLock lock(Gate().mutex);
            Gate().closed = true;
        });
        return made;
    }();
    return *gate;
}

}  // namespace

RelayLoggerUse::RelayLoggerUse() : lock_(Gate().mutex) {
    if (!Gate().closed) {
        logger_ = spdlog::default_logger_raw();
    }
}

RelayLoggerUse::~RelayLoggerUse() = default;

std::shared_ptr<spdlog::logger> ReplaceRelayLogger(std::shared_ptr<spdlog::logger> logger) {
    utils::WriteLock lock(Gate().mutex);
    std::shared_ptr<spdlog::logger> replaced = spdlog::default_logger();
    spdlog::set_default_logger(std::move(logger));
    return replaced;
}

}  // namespace velkor::log
