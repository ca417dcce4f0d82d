#pragma once

// The relay's code (WakuLog.h) and the relay library write their records to spdlog's default
// logger, from the library's threads as much as from ours, at any time: while the program's
// logging set-up or its reset (after every case of a test binary) puts another logger in its
// place, and while the process ends and the logger registry frees its loggers. The default logger
// is therefore replaced only through ReplaceRelayLogger, and read only through a RelayLoggerUse,
// which keeps it from being replaced (and so freed) while a record is written: a record never
// reaches a logger half made or already freed, and the hand-over between the library's threads and
// ours is a lock of ours rather than whatever the library orders.

#include "app/utils/ThreadSafety.h"

#include <memory>

namespace spdlog {
class logger;
}

namespace velkor::log {

// One record's hold on the relay's logger: from its making to its end the logger stays.
class RelayLoggerUse {
public:
    RelayLoggerUse();
    ~RelayLoggerUse();
    RelayLoggerUse(const RelayLoggerUse&) = delete;
    RelayLoggerUse& operator=(const RelayLoggerUse&) = delete;

    // The logger; null once the process's exit handlers have begun, as its loggers go then.
    spdlog::logger* Get() const { return logger_; }

private:
    utils::ReadLock lock_;
    spdlog::logger* logger_ = nullptr;
};

// Makes `logger` the relay's (spdlog's default) logger once no record is being written to the
// one in place, and gives that one back.
std::shared_ptr<spdlog::logger> ReplaceRelayLogger(std::shared_ptr<spdlog::logger> logger);

}  // namespace velkor::log
