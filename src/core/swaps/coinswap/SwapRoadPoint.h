#pragma once

// One step of a swap as the user sees it. All points of one tree share a single points table, so
// a state set through any handle on the tree is seen through every other handle.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::swaps {

class SwapRoadPoint {
public:
    enum class State : int32_t { None = 0, Previous = 1, Current = 2, Next = 3 };

    struct PointData {
        State state = State::None;
        std::string name;
        std::string text;
        std::vector<std::string> child_points;  // in the order they were added

        bool operator==(const PointData& other) const = default;
    };

    // Keys compared byte by byte; shared by every point of one tree.
    using PointsTable = std::map<std::string, PointData>;
    using PointsTablePtr = std::shared_ptr<PointsTable>;

    // A point with an empty name on a new empty table.
    SwapRoadPoint();
    // A handle on the entry `name` of an existing table (a null table becomes a new empty one).
    SwapRoadPoint(std::string name, PointsTablePtr points);

    SwapRoadPoint(const SwapRoadPoint&) = default;
    SwapRoadPoint& operator=(const SwapRoadPoint&) = default;

    // Appends each child's name to this point's child list and copies into this table every
    // entry of the child's table whose key is not here yet (the first writer of a key wins).
    // Does nothing when this point's own name is not a key of its table.
    void AddChildPoints(const std::vector<SwapRoadPoint>& children);

    // A handle on the same table for an entry held under `name`; nothing when there is none.
    std::optional<SwapRoadPoint> FindPoint(const std::string& name) const;

    // State and text of this point's own entry; None and empty when the table lacks the name.
    State GetState() const;
    std::string GetText() const;

    // Sets the state of this point's own entry; false when the table lacks the name.
    bool SetState(State state);

    const std::string& GetName() const { return name_; }
    const PointsTablePtr& GetPoints() const { return points_; }

    // Equal names and equal table contents (not necessarily the same table).
    bool operator==(const SwapRoadPoint& other) const;

private:
    std::string name_;
    PointsTablePtr points_;
};

// A new point whose new table holds only its own entry, without children.
SwapRoadPoint MakeRoadPoint(SwapRoadPoint::State state, const std::string& name, const std::string& text);
// As above, then AddChildPoints(children).
SwapRoadPoint MakeRoadPoint(SwapRoadPoint::State state, const std::string& name, const std::string& text,
                            const std::vector<SwapRoadPoint>& children);

// "None", "Previous", "Current", "Next"; a value outside the enumeration gives "None".
std::string RoadPointStateToString(SwapRoadPoint::State state);
// Exact, case-sensitive match of the texts above; anything else gives None.
SwapRoadPoint::State RoadPointStateFromString(const std::string& text);

}  // namespace velkor::core::swaps
