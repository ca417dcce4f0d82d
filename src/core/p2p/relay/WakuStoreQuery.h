#pragma once

// A history query to a relay store, written as JSON for the node library.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct WakuCursor {
    std::optional<std::string> digest;
    std::optional<int64_t> receiverTime;
    std::optional<int64_t> senderTime;
    std::optional<std::string> pubsubTopic;
};

struct WakuPagingOptions {
    std::optional<int32_t> pageSize;
    std::optional<WakuCursor> cursor;
    std::optional<bool> forward;
};

struct WakuStoreQuery {
    std::optional<std::string> pubsubTopic;
    // Nanoseconds since 1970-01-01 00:00 UTC.
    std::optional<int64_t> startTime;
    std::optional<int64_t> endTime;
    std::optional<std::vector<std::string>> contentTopics;
    WakuPagingOptions pagingOptions;

    // Set members only; "pagingOptions" always, the empty object when none of its members is set.
    nlohmann::json ToJson() const;
};
