#pragma once

// The one piece of code that talks to the Waku node library: owns one node handle, turns the
// library's JSON texts into typed calls and fans its event callback out to handlers.
//
// Library failures never throw: they are logged and give empty results. Every call may come from
// any thread; the library calls the handlers on threads of its own, one event at a time. A handler
// must not add handlers, and must not destroy, stop or start its own node.

#include "app/utils/ThreadSafety.h"
#include "core/p2p/relay/WakuDecoded.h"
#include "core/p2p/relay/WakuMessage.h"
#include "core/p2p/relay/WakuNodeEvent.h"
#include "core/p2p/relay/WakuPeer.h"
#include "core/p2p/relay/WakuStoreQuery.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class WakuNode {
public:
    using EventHandler = std::function<void(const WakuNodeEvent&)>;

    // Builds the library node from its configuration JSON; it does not run yet. A configuration
    // the library refuses is logged and leaves a node whose every call fails.
    explicit WakuNode(const std::string& configJson);
    // Releases the library node (stopping it first); returns once none of its handlers runs.
    ~WakuNode();
    WakuNode(const WakuNode&) = delete;
    WakuNode& operator=(const WakuNode&) = delete;

    void AddEventHandler(EventHandler handler);

    // Starts the node; why it could not start (the library's text), or empty once it runs.
    std::string Start();
    void Stop();
    bool IsStarted() const;

    // The peers the node knows; empty on failure.
    std::vector<WakuPeer> GetPeers() const;
    // The number of connected peers; 0 on failure.
    uint32_t GetPeersCount() const;
    // The running node's own peer id (it follows from the node key); empty on failure.
    std::string GetPeerId() const;

    // Publishes the message (an empty topic leaves the library's default); the message id, or
    // empty on failure.
    std::string RelayPublish(const WakuMessage& message, const std::string& pubsubTopic);
    void RelaySubscribe(const std::vector<std::string>& contentTopics, const std::string& pubsubTopic);
    void RelayUnsubscribe(const std::vector<std::string>& contentTopics, const std::string& pubsubTopic);
    // The stored messages matching the query (an empty peer id lets the library choose the store
    // peer); empty on failure.
    std::vector<WakuMessage> StoreQuery(const WakuStoreQuery& query, const std::string& peerId);

    // Encrypts for the shared key and signs with the signing key (secret; empty means unsigned);
    // an empty message on failure.
    static WakuMessage EncodeMessageSymmetric(const WakuMessage& message, const std::string& symmetricKey,
                                              const std::string& signingKey);
    // Encrypts for the public key (a relay address) and signs; an empty message on failure.
    static WakuMessage EncodeMessageAsymmetric(const WakuMessage& message, const std::string& publicKey,
                                               const std::string& signingKey);
    // The decrypted payload with the key that signed it; both empty when the message cannot be
    // decrypted, the signer empty when it carries no valid signature. The private key is secret.
    static WakuDecoded DecodeSymmetric(const WakuMessage& message, const std::string& symmetricKey);
    static WakuDecoded DecodeAsymmetric(const WakuMessage& message, const std::string& privateKey);
    // The base64 text of the decrypted payload ("data" of the result); empty on failure.
    static std::string DecodeMessageSymmetric(const WakuMessage& message, const std::string& symmetricKey);
    static std::string DecodeMessageAsymmetric(const WakuMessage& message, const std::string& privateKey);

    // The library's event callback; user data is the wrapper.
    static void CallBack(int code, const char* text, void* userData);
    // The library's log callback: its records become the relay's log lines at their level, under
    // the name of the library's logger.
    static void OnLibraryLog(int code, const char* text, void* userData);
    // Result callback that only logs failures.
    static void OnError(int code, const char* text, void* userData);

private:
    void Dispatch(const WakuNodeEvent& event);

    std::vector<EventHandler> handlers_ GUARDED_BY(handlerMutex_);
    void* handle_ = nullptr;
    velkor::utils::Mutex handlerMutex_;
};

// Reads a JSON array of peers out of a library result; `name` labels the log lines. Keeps the
// peers read before a faulty element.
std::vector<WakuPeer> parseJsonArray(const std::string& text, const std::string& name);
