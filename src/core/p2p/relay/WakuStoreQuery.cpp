/*
 * Writes a history query as nested JSON, leaving out unset members through PutIfSet instead of
 * writing them as null.
 */
#include "core/p2p/relay/WakuStoreQuery.h"

#include <nlohmann/json.hpp>

namespace {

template <typename T>
void PutIfSet(nlohmann::json& json, const char* key, const std::optional<T>& value) {
    if (value) {
        json[key] = *value;
    }
}

}  // namespace

nlohmann::json WakuStoreQuery::ToJson() const {
    nlohmann::json json = nlohmann::json::object();
    PutIfSet(json, "pubsubTopic", pubsubTopic);
    PutIfSet(json, "startTime", startTime);
    PutIfSet(json, "endTime", endTime);
    PutIfSet(json, "contentTopics", contentTopics);
    // Starts as an object because a default json value is null, and null is what a query without
    // paging options would otherwise carry here.
    nlohmann::json paging = nlohmann::json::object();
    PutIfSet(paging, "pageSize", pagingOptions.pageSize);
    // A cursor that is set but has no set members still appears, as an empty object.
    if (pagingOptions.cursor) {
        nlohmann::json cursor = nlohmann::json::object();
        PutIfSet(cursor, "digest", pagingOptions.cursor->digest);
        PutIfSet(cursor, "receiverTime", pagingOptions.cursor->receiverTime);
        PutIfSet(cursor, "senderTime", pagingOptions.cursor->senderTime);
        PutIfSet(cursor, "pubsubTopic", pagingOptions.cursor->pubsubTopic);
        paging["cursor"] = std::move(cursor);
    }
    PutIfSet(paging, "forward", pagingOptions.forward);
    json["pagingOptions"] = std::move(paging);
    return json;
}
