/*
 * Holds a tree of points with a chosen road through it and converts both to and from JSON. The
 * road is kept twice, as names and as point handles: SetCurrentRoad builds the handles from the
 * names, and copying, cloning and reading JSON go through it, while moves carry both over. Since
 * the handles share the start point's table, a state set after a lookup by name shows in the road
 * without a rebuild.
 */
#include "core/swaps/coinswap/SwapRoadMap.h"

#include <nlohmann/json.hpp>

namespace velkor::core::swaps {

namespace {

using json = nlohmann::json;

json PointDataToJson(const SwapRoadPoint::PointData& data) {
    json entry = json::object();
    entry["child_points"] = data.child_points;
    entry["name"] = data.name;
    entry["state"] = RoadPointStateToString(data.state);
    entry["text"] = data.text;
    return entry;
}

// A value that is not an object gives default data, and a missing field keeps its default. A state
// of another type than string is ignored and stays None, whereas a name or text of the wrong type
// throws the library's type error.
SwapRoadPoint::PointData PointDataFromJson(const json& value) {
    SwapRoadPoint::PointData data;
    if (!value.is_object()) {
        return data;
    }
    if (const auto state = value.find("state"); state != value.end() && state->is_string()) {
        data.state = RoadPointStateFromString(state->get<std::string>());
    }
    if (const auto name = value.find("name"); name != value.end()) {
        data.name = name->get<std::string>();
    }
    if (const auto text = value.find("text"); text != value.end()) {
        data.text = text->get<std::string>();
    }
    if (const auto children = value.find("child_points"); children != value.end()) {
        data.child_points = children->get<std::vector<std::string>>();
    }
    return data;
}

SwapRoadPoint PointFromJson(const json& value) {
    auto points = std::make_shared<SwapRoadPoint::PointsTable>();
    std::string name;
    if (value.is_object()) {
        if (const auto found = value.find("name"); found != value.end()) {
            name = found->get<std::string>();
        }
        if (const auto found = value.find("points"); found != value.end()) {
            // The key comes from the JSON object and the entry's name from its "name" field;
            // nothing here compares the two.
            for (const auto& [key, entry] : found->get<json::object_t>()) {
                points->emplace(key, PointDataFromJson(entry));
            }
        }
    }
    return SwapRoadPoint(std::move(name), std::move(points));
}

}  // namespace

SwapRoadMap::SwapRoadMap(const SwapRoadPoint& start_point) : start_point_(start_point) {}

SwapRoadMap::SwapRoadMap(const SwapRoadMap& other) : start_point_(other.start_point_) {
    SetCurrentRoad(other.current_road_);
}

SwapRoadMap& SwapRoadMap::operator=(const SwapRoadMap& other) {
    if (this != &other) {
        start_point_ = other.start_point_;
        // The old road must go first: SetCurrentRoad changes nothing when it fails, so handles on
        // the previous table would otherwise stay beside the new start point.
        current_road_.clear();
        road_.clear();
        SetCurrentRoad(other.current_road_);
    }
    return *this;
}

// Moving from an optional leaves it holding a value, so std::exchange resets the source's start
// point explicitly.
SwapRoadMap::SwapRoadMap(SwapRoadMap&& other) noexcept
    : start_point_(std::exchange(other.start_point_, std::nullopt)),
      current_road_(std::exchange(other.current_road_, {})),
      road_(std::exchange(other.road_, {})) {}

SwapRoadMap& SwapRoadMap::operator=(SwapRoadMap&& other) noexcept {
    if (this != &other) {
        start_point_ = std::exchange(other.start_point_, std::nullopt);
        current_road_ = std::exchange(other.current_road_, {});
        road_ = std::exchange(other.road_, {});
    }
    return *this;
}

SwapRoadMap SwapRoadMap::Clone() const {
    if (!start_point_) {
        return SwapRoadMap();
    }
    auto points = std::make_shared<SwapRoadPoint::PointsTable>(*start_point_->GetPoints());
    SwapRoadMap copy(SwapRoadPoint(start_point_->GetName(), std::move(points)));
    // Built from names rather than copied from road_, whose handles still point at the source's
    // table.
    copy.SetCurrentRoad(current_road_);
    return copy;
}

bool SwapRoadMap::SetCurrentRoad(const std::vector<std::string>& names) {
    if (names.empty()) {
        current_road_.clear();
        road_.clear();
        return true;
    }
    if (!start_point_ || names.front() != start_point_->GetName()) {
        return false;
    }
    // The road grows in a local vector and replaces the members only once every name is found.
    // With start point "A" and a table holding "A", "B" and "C", {"A", "C"} gives two handles,
    // while {"A", "X"} returns false and keeps the previous road.
    std::vector<SwapRoadPoint> road{*start_point_};
    for (size_t i = 1; i < names.size(); ++i) {
        std::optional<SwapRoadPoint> next = road.back().FindPoint(names[i]);
        if (!next) {
            return false;
        }
        road.push_back(std::move(*next));
    }
    current_road_ = names;
    road_ = std::move(road);
    return true;
}

bool SwapRoadMap::SetPointStates(const std::vector<std::pair<std::string, SwapRoadPoint::State>>& states) {
    for (const auto& [name, state] : states) {
        std::optional<SwapRoadPoint> point = FindPoint(name);
        if (!point) {
            return false;
        }
        // The point is a temporary handle, but the write lands in the shared table and so reaches
        // road_ and maps copied from this one.
        point->SetState(state);
    }
    return true;
}

std::optional<SwapRoadPoint> SwapRoadMap::FindPoint(const std::string& name) const {
    return start_point_ ? start_point_->FindPoint(name) : std::nullopt;
}

bool SwapRoadMap::operator==(const SwapRoadMap& other) const {
    return start_point_ == other.start_point_ && current_road_ == other.current_road_;
}

void SwapRoadMap::ToJson(json& out) const {
    out = json::object();
    if (!start_point_) {
        out["data"] = nullptr;
        return;
    }
    json points = json::object();
    for (const auto& [key, data] : *start_point_->GetPoints()) {
        points[key] = PointDataToJson(data);
    }
    // The new "data" member starts as null and turns into an object at the first assignment by
    // key.
    json& data = out["data"];
    data["current_road"] = current_road_;
    data["start_point"] = {{"name", start_point_->GetName()}, {"points", std::move(points)}};
}

void SwapRoadMap::FromJson(const json& in) {
    if (!in.is_object()) {
        return;
    }
    const auto data = in.find("data");
    if (data == in.end()) {
        return;
    }
    // Reading into a separate map keeps this one intact if a conversion throws. When "data" is
    // null, as ToJson writes it without a start point, the empty map replaces this one.
    SwapRoadMap read;
    if (data->is_object()) {
        if (const auto start = data->find("start_point"); start != data->end()) {
            read.start_point_ = PointFromJson(*start);
            if (const auto road = data->find("current_road"); road != data->end()) {
                // Needs the start point read above. A road that does not fit the table is dropped
                // without an error, leaving the start point with an empty road.
                read.SetCurrentRoad(road->get<std::vector<std::string>>());
            }
        }
    }
    *this = std::move(read);
}

}  // namespace velkor::core::swaps
