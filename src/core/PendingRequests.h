#pragma once

#include "app/utils/ThreadSafety.h"

#include "core/INetworkMessage.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace velkor::core {

// The requests of one connection that wait for their replies, keyed by id, and the reading of the
// frames that come back: each frame holds reply lines separated by line feeds; a line whose "id"
// is a string is the reply of the request with that id, any other value is a notification.
// Registration runs on the waiting threads, dispatch on the connection's thread.
class PendingRequests {
public:
    // Frames above this size are not parsed: no reply of the protocol comes near it, and a server
    // sending one is broken or hostile.
    static constexpr qsizetype kMaxFrameBytes = 32 * 1024 * 1024;
    // Deeper JSON is refused before anything recurses over it.
    static constexpr int kMaxJsonDepth = 64;

    // Registers the message under its id; an entry with that id already present is kept.
    void Add(const std::shared_ptr<INetworkMessage>& message);
    // Drops the entry of that id, if any.
    void Remove(const QUuid& id);
    size_t Size() const;
    // Settles every registered message with the error and drops them all (the connection is gone,
    // so no reply can come).
    void FailAll(const Error& error);

    // Registers the message, hands its request text to `send`, waits for the answer and drops the
    // entry when the wait ends, whatever the outcome. Returns the value or throws the
    // velkor::core::Error (or what `send` throws).
    template <typename Message>
    typename Message::ResultType Await(const std::shared_ptr<Message>& message,
                                       const std::function<void(const QString&)>& send, int64_t timeoutMs) {
        Add(message);
        const Registration registration{*this, message->GetId()};
        send(message->GetRequestText());
        return message->WaitForResult(timeoutMs);
    }

    struct FrameResult {
        // The frame exceeded kMaxFrameBytes: nothing was read, every waiting message was failed
        // with (2, "reply too large"), and the connection should be dropped.
        bool too_large = false;
        // Lines dispatched (parsed, not null), in order.
        size_t lines = 0;
        // The notifications among them as compact JSON text, in order.
        std::vector<QByteArray> notifications;
    };

    // Reads one received frame. Lines that are empty, not JSON, JSON null or nested deeper than
    // kMaxJsonDepth are skipped.
    FrameResult DispatchFrame(const QByteArray& frame);

    // Routes one parsed value: a reply settles its message (when registered and not finished) and
    // drops the entry; returns true when the value is a notification instead. `text`, when
    // given, is the line the value was parsed from: a message that keeps its numbers' text is
    // settled from it read again that way.
    bool Dispatch(const nlohmann::json& value, std::string_view text = {});

private:
    struct Registration {
        PendingRequests& owner;
        QUuid id;
        ~Registration() { owner.Remove(id); }
    };

    mutable utils::Mutex mutex_;
    std::map<QUuid, std::shared_ptr<INetworkMessage>> pending_ GUARDED_BY(mutex_);
};

}  // namespace velkor::core
