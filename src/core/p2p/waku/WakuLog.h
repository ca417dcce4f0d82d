#pragma once

// The relay's log lines go to the default logger with the operation's qualified name as their
// source, e.g. WAKU_LOG_ERROR("WakuNode::StoreQuery", "Error parsing {}: {}", name, what). Once the
// program's logging is set up, that logger writes them to the relay channel at its level. They are
// written from the relay library's threads too: each holds the logger as RelayLogger.h describes.

#include "app/utils/RelayLogger.h"

#include <spdlog/spdlog.h>

#define WAKU_LOG(level, source, ...)                                                                \
    do {                                                                                            \
        const ::velkor::log::RelayLoggerUse wakuLogUse;                                             \
        if (spdlog::logger* wakuLogger = wakuLogUse.Get()) {                                        \
            wakuLogger->log(spdlog::source_loc{__FILE__, __LINE__, source}, level, __VA_ARGS__);    \
        }                                                                                           \
    } while (false)
#define WAKU_LOG_ERROR(source, ...) WAKU_LOG(spdlog::level::err, source, __VA_ARGS__)
#define WAKU_LOG_WARN(source, ...) WAKU_LOG(spdlog::level::warn, source, __VA_ARGS__)
#define WAKU_LOG_INFO(source, ...) WAKU_LOG(spdlog::level::info, source, __VA_ARGS__)
#define WAKU_LOG_DEBUG(source, ...) WAKU_LOG(spdlog::level::debug, source, __VA_ARGS__)
