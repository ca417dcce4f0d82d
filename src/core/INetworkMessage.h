#pragma once

#include "core/Error.h"

#include <QUuid>

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <optional>
#include <string>

namespace velkor::core {

// A request sent to a remote service that waits for its one answer. It carries a random id (the
// JSON-RPC "id" and the key its reply is matched by) and the id of the wallet whose run state ends
// its wait early. Shared between the waiting caller and the registry of pending requests.
class INetworkMessage {
public:
    INetworkMessage();
    virtual ~INetworkMessage();

    INetworkMessage(const INetworkMessage&) = delete;
    INetworkMessage& operator=(const INetworkMessage&) = delete;

    // Settles the message from a reply (a value that did not parse arrives as the parser's
    // discarded value). Called at most once, and only while the message is not finished. Throws
    // nothing: a reply of the wrong shape settles an error or nothing.
    virtual void ParseResult(const nlohmann::json& reply) = 0;
    // Settles the message with the error unless it is finished; returns whether it already was.
    virtual bool SetError(const Error& error) = 0;
    // True when its reply must reach ParseResult with every fractional number as the JSON string
    // of its text as sent (amounts read exactly, never through binary floating point).
    virtual bool KeepsNumberText() const { return false; }

    const QUuid& GetId() const { return id_; }
    // Written once by the sender before the message is shared, read afterwards.
    const std::string& GetWalletId() const { return wallet_id_; }
    void SetWalletId(std::string walletId) { wallet_id_ = std::move(walletId); }
    bool IsFinished() const { return finished_.load(); }

protected:
    // The error a reply carries: its "error" member (code 2 when the code is missing or not a
    // number, an empty message when it is missing or not text), or (2, "malformed json rpc
    // answer") for JSON null or a value that did not parse. No value for any other reply.
    static std::optional<Error> ReadError(const nlohmann::json& reply);
    // The reply's "result" member, or null when the reply is no object or has none.
    static const nlohmann::json* FindResult(const nlohmann::json& reply);

    // Set exactly once, by whichever of a value, an error or expiry comes first.
    std::atomic<bool> finished_{false};

private:
    QUuid id_;
    std::string wallet_id_;
};

}  // namespace velkor::core
