#pragma once

// Operations on a swap's send queue: the outgoing peer messages not yet acknowledged.

#include "protocol/coin-swap-msg-queue.pb.h"

namespace velkor::core::swaps::coinswap {

using MessageQueue = velkor::swaps::coinswap::protocol::MessageQueue;
using MessageQueueArray = velkor::swaps::coinswap::protocol::MessageQueueArray;

// Appends a copy of `message` at the end.
void AddToSendQueue(MessageQueueArray& queue, const MessageQueue& message);
// True when the queue holds no message.
bool IsSendQueueEmpty(const MessageQueueArray& queue);
// True when every queued message may be skipped (also for an empty queue).
bool AllMessagesMaybeSkipped(const MessageQueueArray& queue);
// Removes every message.
void ClearSendQueue(MessageQueueArray& queue);
// Equal serialised bytes.
bool SendQueuesEqual(const MessageQueueArray& a, const MessageQueueArray& b);

}  // namespace velkor::core::swaps::coinswap
