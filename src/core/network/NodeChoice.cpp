/*
 * Picks a node by an index the caller keeps between calls, writing the resolved position back so
 * that the remembered URL is looked up just once.
 */
#include "core/network/NodeChoice.h"

#include <algorithm>

namespace velkor::core::network {

std::optional<QUrl> ChooseNode(const std::vector<QUrl>& nodes,
                               const std::function<std::optional<std::string>()>& remembered, int& index) {
    // `index` is left alone here, so a -1 still triggers the lookup once there are nodes.
    if (nodes.empty()) {
        return std::nullopt;
    }
    if (index == -1) {
        index = 0;
        if (const std::optional<std::string> last = remembered ? remembered() : std::nullopt) {
            const QUrl url(QString::fromStdString(*last), QUrl::TolerantMode);
            // Whole URLs are compared, so one that differs only in its path counts as no longer
            // listed; with duplicates the first position wins.
            const auto found = std::find(nodes.begin(), nodes.end(), url);
            index = found == nodes.end() ? 0 : static_cast<int>(found - nodes.begin());
        }
    }
    // With three nodes, 2 is kept while 3 becomes 0, so a caller can move on by incrementing
    // `index`.
    if (index < 0 || index >= static_cast<int>(nodes.size())) {
        index = 0;
    }
    return nodes[static_cast<size_t>(index)];
}

}  // namespace velkor::core::network
