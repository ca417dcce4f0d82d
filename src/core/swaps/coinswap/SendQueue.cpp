/*
 * Changes, tests and compares a protobuf message queue owned by the caller, keeping no state
 * itself.
 */
#include "core/swaps/coinswap/SendQueue.h"

#include <algorithm>

namespace velkor::core::swaps::coinswap {

void AddToSendQueue(MessageQueueArray& queue, const MessageQueue& message) {
    *queue.add_messages() = message;
}

bool IsSendQueueEmpty(const MessageQueueArray& queue) {
    return queue.messages_size() == 0;
}

bool AllMessagesMaybeSkipped(const MessageQueueArray& queue) {
    return std::all_of(queue.messages().begin(), queue.messages().end(),
                       [](const MessageQueue& message) { return message.maybe_skipped(); });
}

void ClearSendQueue(MessageQueueArray& queue) {
    queue.clear_messages();
}

bool SendQueuesEqual(const MessageQueueArray& a, const MessageQueueArray& b) {
    // Order counts: two different messages queued the other way round make the queues unequal.
    return a.SerializeAsString() == b.SerializeAsString();
}

}  // namespace velkor::core::swaps::coinswap
