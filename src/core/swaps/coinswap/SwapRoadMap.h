#pragma once

// Where a swap stands, for the user: a tree of points and the current road through it. A copy
// shares the points table with its source (state changes show through both); Clone does not.
// Copies that leave the owning worker's thread must be clones, since nothing locks the table.

#include <QMetaType>
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/swaps/coinswap/SwapRoadPoint.h"

namespace velkor::core::swaps {

class SwapRoadMap {
public:
    SwapRoadMap() = default;
    // A road map rooted at `start_point`, sharing its table, with no current road.
    explicit SwapRoadMap(const SwapRoadPoint& start_point);

    // Shares the source's table and rebuilds the road from the source's current road.
    SwapRoadMap(const SwapRoadMap& other);
    SwapRoadMap& operator=(const SwapRoadMap& other);
    // Takes the source's data over and leaves the source empty.
    SwapRoadMap(SwapRoadMap&& other) noexcept;
    SwapRoadMap& operator=(SwapRoadMap&& other) noexcept;

    // A deep copy on a table of its own.
    SwapRoadMap Clone() const;

    // Sets the road from the start point's name followed by names of the table (the child
    // relation is not checked). True for an empty list; false, with nothing changed, when there is
    // no start point, the first name is not the start point's or a later name is not in the table.
    bool SetCurrentRoad(const std::vector<std::string>& names);

    // Sets each named point's state in list order; false at the first unknown name (states set
    // before it stay set).
    bool SetPointStates(const std::vector<std::pair<std::string, SwapRoadPoint::State>>& states);

    // The points of the current road, the start point first.
    const std::vector<SwapRoadPoint>& GetRoad() const { return road_; }
    const std::vector<std::string>& GetCurrentRoad() const { return current_road_; }
    const std::optional<SwapRoadPoint>& GetStartPoint() const { return start_point_; }

    // A point of the start point's table; nothing without a start point or for an unknown name.
    std::optional<SwapRoadPoint> FindPoint(const std::string& name) const;

    // Equal start points (or none on both sides) and equal current roads; the road is derived.
    bool operator==(const SwapRoadMap& other) const;

    // Replaces `json` with {"data": null} or {"data": {"current_road": [...], "start_point": {...}}}.
    void ToJson(nlohmann::json& json) const;
    // Leaves this road map unchanged unless `json` is an object holding "data"; otherwise replaces
    // it by the road map read from "data". Type errors of the JSON library propagate, and then
    // this road map is unchanged.
    void FromJson(const nlohmann::json& json);

private:
    std::optional<SwapRoadPoint> start_point_;
    std::vector<std::string> current_road_;
    std::vector<SwapRoadPoint> road_;  // rebuilt from current_road_, never stored
};

}  // namespace velkor::core::swaps

Q_DECLARE_METATYPE(velkor::core::swaps::SwapRoadMap)
