#pragma once

// The relay's log lines go to the default logger with the operation's qualified name as their
// source, e.g. WAKU_LOG_ERROR("WakuNode::StoreQuery", "Error parsing {}: {}", name, what). Once the
// program's logging is set up, that logger writes them to the relay channel at its level.

#include <spdlog/spdlog.h>

#define WAKU_LOG(level, source, ...) \
    spdlog::default_logger_raw()->log(spdlog::source_loc{__FILE__, __LINE__, source}, level, __VA_ARGS__)
#define WAKU_LOG_ERROR(source, ...) WAKU_LOG(spdlog::level::err, source, __VA_ARGS__)
#define WAKU_LOG_WARN(source, ...) WAKU_LOG(spdlog::level::warn, source, __VA_ARGS__)
#define WAKU_LOG_INFO(source, ...) WAKU_LOG(spdlog::level::info, source, __VA_ARGS__)
#define WAKU_LOG_DEBUG(source, ...) WAKU_LOG(spdlog::level::debug, source, __VA_ARGS__)
