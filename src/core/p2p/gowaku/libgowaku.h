#ifndef LIBGOWAKU_H
#define LIBGOWAKU_H

// The Waku node library: one relay node per handle, driven by JSON texts.
//
// Every function that produces something hands it to its result callback before it returns: code
// 0 and the result text, or a non-zero code and the error text. Node events ("message",
// "conStatus") go to the event callback, with the user data registered along with it, on threads
// of the library. Handles are never reused: a freed handle stays unknown for good.
// waku_stop and waku_free return only once no event callback of that node is running, so they
// must not be called from inside that node's own event callback.

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*WakuCallBack)(int ret_code, const char* msg, void* user_data);

// A new node from its configuration JSON; NULL (and the error to cb) when the configuration is
// unusable. The node does not run yet.
void* waku_new(const char* config_json, WakuCallBack cb, void* user_data);
// Stops the node if it runs and forgets the handle.
int waku_free(void* handle, WakuCallBack cb, void* user_data);
int waku_start(void* handle, WakuCallBack cb, void* user_data);
int waku_stop(void* handle, WakuCallBack cb, void* user_data);
// 1 while the node runs, 0 otherwise (also for an unknown handle).
int waku_is_started(void* handle);
// Sets the callback that receives the node's events, with the user data given back to it.
int waku_set_event_callback(void* handle, WakuCallBack cb, void* user_data);

// Sets the callback that receives the library's log records, for the whole process: the code is
// the level (-1 debug, 0 info, 1 warning, 2 and up error), the text "<logger name>\t<source
// file>:<line>\t<message>" (the source may be empty). Called on threads of the library, also from
// inside other calls of it. Records come from the level of the last node configured up. Without a
// callback the records go to standard output.
void waku_set_log_callback(WakuCallBack cb, void* user_data);

// Publishes a message JSON on the pubsub topic; the result is the message hash.
int waku_relay_publish(void* handle, const char* message_json, const char* pubsub_topic, int timeout_ms,
                       WakuCallBack cb, void* user_data);
// Filter JSON: {"pubsubTopic": ..., "contentTopics": [...]}, each optional.
int waku_relay_subscribe(void* handle, const char* filter_json, WakuCallBack cb, void* user_data);
int waku_relay_unsubscribe(void* handle, const char* filter_json, WakuCallBack cb, void* user_data);
// The result is {"messages": [...]}, every page of the answer in time order.
int waku_store_query(void* handle, const char* query_json, const char* peer_id, int timeout_ms, WakuCallBack cb,
                     void* user_data);
int waku_peers(void* handle, WakuCallBack cb, void* user_data);
int waku_peer_cnt(void* handle, WakuCallBack cb, void* user_data);
// The running node's own peer id (derived from its node key).
int waku_peerid(void* handle, WakuCallBack cb, void* user_data);

// Encryption and signing of a message JSON; the result is the encoded message JSON.
int waku_encode_symmetric(const char* message_json, const char* symmetric_key, const char* signing_key,
                          WakuCallBack cb, void* user_data);
int waku_encode_asymmetric(const char* message_json, const char* public_key, const char* signing_key,
                           WakuCallBack cb, void* user_data);
// The result is {"data": base64 payload, "pubkey": signer's key in hex, "signature": hex}; pubkey
// and signature are there only when the message carries a valid signature.
int waku_decode_symmetric(const char* message_json, const char* symmetric_key, WakuCallBack cb, void* user_data);
int waku_decode_asymmetric(const char* message_json, const char* private_key, WakuCallBack cb, void* user_data);

#ifdef __cplusplus
}
#endif

#endif
