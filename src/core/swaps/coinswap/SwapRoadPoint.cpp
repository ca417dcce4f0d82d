/*
 * Implements points as light handles, a name plus a shared table, that look their entry up again
 * on each access instead of caching it. Trees grow from the leaves up: MakeRoadPoint gives a point
 * its own table, and AddChildPoints merges the children's tables into the parent's.
 */
#include "core/swaps/coinswap/SwapRoadPoint.h"

#include <utility>

namespace velkor::core::swaps {

SwapRoadPoint::SwapRoadPoint() : points_(std::make_shared<PointsTable>()) {}

// Replacing a null table here lets the other methods dereference points_ unchecked. The class
// declares its copy operations and so has no implicit moves: moving a point copies it and leaves
// the source its table.
SwapRoadPoint::SwapRoadPoint(std::string name, PointsTablePtr points)
    : name_(std::move(name)), points_(points ? std::move(points) : std::make_shared<PointsTable>()) {}

void SwapRoadPoint::AddChildPoints(const std::vector<SwapRoadPoint>& children) {
    const auto own = points_->find(name_);
    if (own == points_->end()) {
        return;
    }
    for (const SwapRoadPoint& child : children) {
        // Repeated children are listed again, as nothing checks for duplicates.
        own->second.child_points.push_back(child.name_);
        if (child.points_ == points_) {
            continue;
        }
        // Entries are copied, so the child handle passed in stays on its old table: a state set
        // through it later does not reach this tree. Use FindPoint on the parent to get a handle
        // that does.
        for (const auto& [key, data] : *child.points_) {
            points_->emplace(key, data);  // keeps an entry that is already here
        }
    }
}

std::optional<SwapRoadPoint> SwapRoadPoint::FindPoint(const std::string& name) const {
    const auto found = points_->find(name);
    if (found == points_->end()) {
        return std::nullopt;
    }
    return SwapRoadPoint(found->second.name, points_);
}

SwapRoadPoint::State SwapRoadPoint::GetState() const {
    const auto own = points_->find(name_);
    return own == points_->end() ? State::None : own->second.state;
}

std::string SwapRoadPoint::GetText() const {
    const auto own = points_->find(name_);
    return own == points_->end() ? std::string() : own->second.text;
}

bool SwapRoadPoint::SetState(State state) {
    const auto own = points_->find(name_);
    if (own == points_->end()) {
        return false;
    }
    own->second.state = state;
    return true;
}

bool SwapRoadPoint::operator==(const SwapRoadPoint& other) const {
    return name_ == other.name_ && *points_ == *other.points_;
}

SwapRoadPoint MakeRoadPoint(SwapRoadPoint::State state, const std::string& name, const std::string& text) {
    auto points = std::make_shared<SwapRoadPoint::PointsTable>();
    points->emplace(name, SwapRoadPoint::PointData{state, name, text, {}});
    return SwapRoadPoint(name, std::move(points));
}

// The children should already carry their own descendants, because their tables are merged now.
// For "A" with child "B", itself made with child "C", the result's table holds A, B and C, and A
// lists only "B".
SwapRoadPoint MakeRoadPoint(SwapRoadPoint::State state, const std::string& name, const std::string& text,
                            const std::vector<SwapRoadPoint>& children) {
    SwapRoadPoint point = MakeRoadPoint(state, name, text);
    point.AddChildPoints(children);
    return point;
}

std::string RoadPointStateToString(SwapRoadPoint::State state) {
    switch (state) {
        case SwapRoadPoint::State::Previous:
            return "Previous";
        case SwapRoadPoint::State::Current:
            return "Current";
        case SwapRoadPoint::State::Next:
            return "Next";
        case SwapRoadPoint::State::None:
            break;
    }
    return "None";
}

SwapRoadPoint::State RoadPointStateFromString(const std::string& text) {
    // Comparing against RoadPointStateToString keeps the spellings in one place, so the two
    // directions cannot drift apart.
    for (const auto state :
         {SwapRoadPoint::State::Previous, SwapRoadPoint::State::Current, SwapRoadPoint::State::Next}) {
        if (text == RoadPointStateToString(state)) {
            return state;
        }
    }
    return SwapRoadPoint::State::None;
}

}  // namespace velkor::core::swaps
