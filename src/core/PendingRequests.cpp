/*
 * Matches reply lines to waiting messages and hands the notifications back to the caller. A frame
 * is split into lines, each line is parsed under a depth limit, and Dispatch either settles the
 * message with that id or reports a notification. The mutex guards only the map: entries are moved
 * out under it, and messages are settled or released after it is unlocked.
 */
#include "core/PendingRequests.h"

#include "core/JsonNumberText.h"

#include <nlohmann/json.hpp>

namespace velkor::core {

void PendingRequests::Add(const std::shared_ptr<INetworkMessage>& message) {
    utils::LockGuard lock(mutex_);
    pending_.emplace(message->GetId(), message);
}

void PendingRequests::Remove(const QUuid& id) {
    std::shared_ptr<INetworkMessage> removed;
    {
        utils::LockGuard lock(mutex_);
        const auto found = pending_.find(id);
        if (found == pending_.end()) {
            return;
        }
        removed = std::move(found->second);
        pending_.erase(found);
    }
    // An unanswered message whose last owner this was expires here, outside the lock.
}

size_t PendingRequests::Size() const {
    utils::LockGuard lock(mutex_);
    return pending_.size();
}

void PendingRequests::FailAll(const Error& error) {
    std::map<QUuid, std::shared_ptr<INetworkMessage>> failed;
    {
        utils::LockGuard lock(mutex_);
        // Swapping empties the map in one step; a message added after this is not failed by this
        // call.
        failed.swap(pending_);
    }
    for (const auto& [id, message] : failed) {
        message->SetError(error);
    }
}

bool PendingRequests::Dispatch(const nlohmann::json& value, std::string_view text) {
    // Only a value with a string id can be a reply. An unknown id returns false further down, so a
    // late answer is dropped rather than reported as a notification.
    if (!value.is_object() || !value.contains("id") || !value.at("id").is_string()) {
        return true;
    }
    const QUuid id = QUuid::fromString(QString::fromStdString(value.at("id").get<std::string>()));
    std::shared_ptr<INetworkMessage> message;
    {
        utils::LockGuard lock(mutex_);
        const auto found = pending_.find(id);
        if (found == pending_.end()) {
            return false;
        }
        // With the entry taken out first, a second reply with this id finds nothing, while the
        // local pointer keeps the message alive during parsing.
        message = std::move(found->second);
        pending_.erase(found);
    }
    // Parsing runs outside the lock so a large reply never holds up registrations.
    if (message->IsFinished()) {
        return false;
    }
    // When the exact reading is refused, the message is still given the value parsed earlier.
    if (message->KeepsNumberText() && !text.empty()) {
        const nlohmann::json exact = ParseKeepingNumberText(text.data(), text.data() + text.size(), kMaxJsonDepth);
        if (!exact.is_discarded()) {
            message->ParseResult(exact);
            return false;
        }
    }
    message->ParseResult(value);
    return false;
}

PendingRequests::FrameResult PendingRequests::DispatchFrame(const QByteArray& frame) {
    FrameResult result;
    if (frame.size() > kMaxFrameBytes) {
        result.too_large = true;
        FailAll(Error{2, "reply too large"});
        return result;
    }
    qsizetype start = 0;
    // A last line without a line feed runs to the end of the frame; a frame ending in a line feed
    // yields one empty last line, skipped below.
    while (start <= frame.size()) {
        qsizetype end = frame.indexOf('\n', start);
        if (end < 0) {
            end = frame.size();
        }
        const auto* begin = frame.constData() + start;
        const auto* stop = frame.constData() + end;
        start = end + 1;
        if (begin == stop) {
            continue;
        }
        bool tooDeep = false;
        const nlohmann::json::parser_callback_t depthGuard = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                         nlohmann::json&) {
            // Returning false only drops this value and lets the parse go on, so the flag is what
            // rejects the whole line.
            if (depth > kMaxJsonDepth) {
                tooDeep = true;
                return false;
            }
            return true;
        };
        const auto value = nlohmann::json::parse(begin, stop, depthGuard, false);
        if (tooDeep || value.is_discarded() || value.is_null()) {
            continue;
        }
        ++result.lines;
        if (Dispatch(value, std::string_view(begin, static_cast<size_t>(stop - begin)))) {
            const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            result.notifications.emplace_back(text.data(), static_cast<qsizetype>(text.size()));
        }
    }
    return result;
}

}  // namespace velkor::core
