#pragma once

#include <QUrl>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::network {

// The node an observer talks to, at `index` in `nodes`. While `index` is -1 it is chosen first:
// the position of the URL that `remembered` reads (the last node used, so a restart goes back to
// it), or the first node when none is remembered or it is no longer listed; an index past the end
// wraps to 0. `remembered` is only called while `index` is -1. Nothing without nodes.
std::optional<QUrl> ChooseNode(const std::vector<QUrl>& nodes,
                               const std::function<std::optional<std::string>()>& remembered, int& index);

}  // namespace velkor::core::network
