#include "core/p2p/waku/WakuNode.h"

#include "core/p2p/gowaku/libgowaku.h"
#include "core/p2p/relay/NodeEventParser.h"
#include "core/p2p/waku/WakuLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>

namespace {

// Copies a successful result into the caller's string.
void OnResponse(int code, const char* text, void* userData) {
    if (code != 0) {
        WAKU_LOG_ERROR("OnResponse", "function execution failed. Returned code: {}, {}", code, text ? text : "");
        return;
    }
    if (userData == nullptr) {
        WAKU_LOG_WARN("OnResponse", "user_data was not passed to the callback");
        return;
    }
    *static_cast<std::string*>(userData) = text ? text : "";
}

// Logs a failure and copies its text into the caller's string.
void OnFailure(int code, const char* text, void* userData) {
    WakuNode::OnError(code, text, nullptr);
    if (code != 0) {
        *static_cast<std::string*>(userData) = text != nullptr && *text != '\0' ? text : "unknown failure";
    }
}

const char* OrNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

std::string FilterJson(const std::vector<std::string>& contentTopics, const std::string& pubsubTopic) {
    nlohmann::json filter = nlohmann::json::object();
    if (!pubsubTopic.empty()) {
        filter["pubsubTopic"] = pubsubTopic;
    }
    if (!contentTopics.empty()) {
        filter["contentTopics"] = contentTopics;
    }
    return filter.dump();
}

WakuMessage ReadEncoded(const std::string& result, const char* source) {
    try {
        return WakuMessage::FromJson(nlohmann::json::parse(result));
    } catch (const std::exception& e) {
        WAKU_LOG_ERROR(source, "Error parsing encoded message JSON: {}", e.what());
        return WakuMessage{};
    }
}

bool IsLowerHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
}

WakuDecoded ReadDecoded(const std::string& result, const char* source) {
    try {
        const nlohmann::json json = nlohmann::json::parse(result);
        WakuDecoded decoded;
        decoded.data = json.at("data").get<std::string>();
        if (const auto it = json.find("pubkey"); it != json.end()) {
            std::string signer = it->get<std::string>();
            if (signer.rfind("0x", 0) == 0) {
                signer.erase(0, 2);
            }
            std::transform(signer.begin(), signer.end(), signer.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Only an uncompressed key can be an address; anything else counts as unsigned.
            if (signer.size() == 130 && signer.rfind("04", 0) == 0 && IsLowerHex(signer)) {
                decoded.signer = std::move(signer);
            }
        }
        return decoded;
    } catch (const std::exception& e) {
        WAKU_LOG_ERROR(source, "Error parsing encoded message JSON: {}", e.what());
        return WakuDecoded{};
    }
}

// The names of the library's loggers, each kept once for the rest of the process: a record's
// source names its logger by pointer, and a log sink may keep that pointer past the call. The
// library has a handful of loggers; should it ever name more, the rest go under its own name rather
// than grow the table without end. Never destroyed, as the library may log while the process ends.
struct LoggerNames {
    static constexpr size_t kMax = 256;
    velkor::utils::Mutex mutex;
    std::set<std::string, std::less<>> names GUARDED_BY(mutex);
};

const char* LoggerName(std::string_view name) {
    static auto* table = new LoggerNames;
    velkor::utils::LockGuard lock(table->mutex);
    if (const auto found = table->names.find(name); found != table->names.end()) {
        return found->c_str();
    }
    if (table->names.size() >= LoggerNames::kMax) {
        return "gowaku";
    }
    return table->names.emplace(name).first->c_str();
}

// Takes the library's log records into the relay's log lines once per process, before its first
// node is made; at the program's exit the library is told to stop calling back, after which no
// record reaches the log any more (a node still running then logs nothing into a log going away).
void RouteLibraryLog() {
    static std::once_flag routed;
    std::call_once(routed, [] {
        // The logger registry exists before the exit handler is registered, so it outlives it.
        spdlog::default_logger_raw();
        waku_set_log_callback(&WakuNode::OnLibraryLog, nullptr);
        std::atexit([] { waku_set_log_callback(nullptr, nullptr); });
    });
}

// The library hands a node to its callbacks on threads of its own, through its own memory only,
// which orders nothing of ours: a callback could see the node's members (its handlers and their
// lock) as they were before its constructor. Every node is counted in here with release order once
// it is whole, before the library may call back for it, and every callback reads the count with
// acquire order before it touches a node, so the maker's writes come before the callback's reads.
std::atomic<uint64_t> g_nodesHandedToLibrary{0};

spdlog::level::level_enum LibraryLevel(int code) {
    if (code < 0) {
        return spdlog::level::debug;
    }
    if (code == 0) {
        return spdlog::level::info;
    }
    return code == 1 ? spdlog::level::warn : spdlog::level::err;
}

}  // namespace

WakuNode::WakuNode(const std::string& configJson) {
    RouteLibraryLog();
    handle_ = waku_new(configJson.c_str(), &WakuNode::OnError, nullptr);
    g_nodesHandedToLibrary.fetch_add(1, std::memory_order_release);
    waku_set_event_callback(handle_, &WakuNode::CallBack, this);
}

WakuNode::~WakuNode() {
    waku_free(handle_, &WakuNode::OnError, nullptr);
    // The library returns once no callback of this node runs: their last use of the handlers, under
    // this lock, comes before the handlers go.
    velkor::utils::LockGuard lock(handlerMutex_);
}

void WakuNode::AddEventHandler(EventHandler handler) {
    velkor::utils::LockGuard lock(handlerMutex_);
    handlers_.push_back(std::move(handler));
}

std::string WakuNode::Start() {
    std::string failure;
    waku_start(handle_, &OnFailure, &failure);
    return failure;
}

void WakuNode::Stop() {
    waku_stop(handle_, &WakuNode::OnError, nullptr);
}

bool WakuNode::IsStarted() const {
    return waku_is_started(handle_) != 0;
}

std::vector<WakuPeer> WakuNode::GetPeers() const {
    std::string result;
    waku_peers(handle_, OnResponse, &result);
    return parseJsonArray(result, "peers");
}

uint32_t WakuNode::GetPeersCount() const {
    std::string result;
    waku_peer_cnt(handle_, OnResponse, &result);
    if (result.empty()) {
        WAKU_LOG_ERROR("WakuNode::GetPeersCount", "Received empty peer count");
        return 0;
    }
    uint32_t count = 0;
    const auto [ptr, ec] = std::from_chars(result.data(), result.data() + result.size(), count);
    if (ec != std::errc()) {
        WAKU_LOG_ERROR("WakuNode::GetPeersCount", "Error converting peer count: {}", result);
        return 0;
    }
    return count;
}

std::string WakuNode::GetPeerId() const {
    std::string result;
    waku_peerid(handle_, OnResponse, &result);
    return result;
}

std::string WakuNode::RelayPublish(const WakuMessage& message, const std::string& pubsubTopic) {
    std::string result;
    const std::string json = message.ToJson().dump();
    waku_relay_publish(handle_, json.c_str(), OrNull(pubsubTopic), 0, OnResponse, &result);
    return result;
}

void WakuNode::RelaySubscribe(const std::vector<std::string>& contentTopics, const std::string& pubsubTopic) {
    const std::string filter = FilterJson(contentTopics, pubsubTopic);
    waku_relay_subscribe(handle_, filter.c_str(), &WakuNode::OnError, nullptr);
}

void WakuNode::RelayUnsubscribe(const std::vector<std::string>& contentTopics, const std::string& pubsubTopic) {
    const std::string filter = FilterJson(contentTopics, pubsubTopic);
    waku_relay_unsubscribe(handle_, filter.c_str(), &WakuNode::OnError, nullptr);
}

std::vector<WakuMessage> WakuNode::StoreQuery(const WakuStoreQuery& query, const std::string& peerId) {
    std::string result;
    const std::string json = query.ToJson().dump();
    waku_store_query(handle_, json.c_str(), OrNull(peerId), 0, OnResponse, &result);
    std::vector<WakuMessage> messages;
    try {
        const nlohmann::json reply = nlohmann::json::parse(result);
        const nlohmann::json& list = reply.at("messages");
        if (!list.is_array()) {
            throw std::runtime_error("\"messages\" is not an array");
        }
        for (const nlohmann::json& element : list) {
            messages.push_back(WakuMessage::FromJson(element));
        }
    } catch (const std::exception& e) {
        WAKU_LOG_ERROR("WakuNode::StoreQuery", "Error parsing \"messages\" from JSON: {}", e.what());
        return {};
    }
    return messages;
}

WakuMessage WakuNode::EncodeMessageSymmetric(const WakuMessage& message, const std::string& symmetricKey,
                                             const std::string& signingKey) {
    std::string result;
    const std::string json = message.ToJson().dump();
    waku_encode_symmetric(json.c_str(), symmetricKey.c_str(), OrNull(signingKey), OnResponse, &result);
    return ReadEncoded(result, "WakuNode::EncodeMessageSymmetric");
}

WakuMessage WakuNode::EncodeMessageAsymmetric(const WakuMessage& message, const std::string& publicKey,
                                              const std::string& signingKey) {
    std::string result;
    const std::string json = message.ToJson().dump();
    waku_encode_asymmetric(json.c_str(), publicKey.c_str(), OrNull(signingKey), OnResponse, &result);
    return ReadEncoded(result, "WakuNode::EncodeMessageAsymmetric");
}

WakuDecoded WakuNode::DecodeSymmetric(const WakuMessage& message, const std::string& symmetricKey) {
    std::string result;
    const std::string json = message.ToJson().dump();
    waku_decode_symmetric(json.c_str(), symmetricKey.c_str(), OnResponse, &result);
    return ReadDecoded(result, "WakuNode::DecodeMessageSymmetric");
}

WakuDecoded WakuNode::DecodeAsymmetric(const WakuMessage& message, const std::string& privateKey) {
    std::string result;
    const std::string json = message.ToJson().dump();
    waku_decode_asymmetric(json.c_str(), privateKey.c_str(), OnResponse, &result);
    return ReadDecoded(result, "WakuNode::DecodeMessageAsymmetric");
}

std::string WakuNode::DecodeMessageSymmetric(const WakuMessage& message, const std::string& symmetricKey) {
    return DecodeSymmetric(message, symmetricKey).data;
}

std::string WakuNode::DecodeMessageAsymmetric(const WakuMessage& message, const std::string& privateKey) {
    return DecodeAsymmetric(message, privateKey).data;
}

void WakuNode::OnError(int code, const char* text, void* /*userData*/) {
    if (code != 0) {
        WAKU_LOG_ERROR("WakuNode::OnError", "function execution failed. Returned code: {}, {}", code, text ? text : "");
    }
}

void WakuNode::OnLibraryLog(int code, const char* text, void* /*userData*/) {
    // "<logger name>\t<file>:<line>\t<message>": the logger's name stands where our own records
    // name their function.
    const std::string_view record = text ? text : "";
    const size_t nameEnd = record.find('\t');
    const size_t sourceEnd = nameEnd == std::string_view::npos ? nameEnd : record.find('\t', nameEnd + 1);
    if (sourceEnd == std::string_view::npos) {
        WAKU_LOG(LibraryLevel(code), "gowaku", "{}", record);
        return;
    }
    const char* name = LoggerName(record.substr(0, nameEnd));
    const std::string file(record.substr(nameEnd + 1, sourceEnd - nameEnd - 1));
    int line = 0;
    if (const size_t colon = file.rfind(':'); colon != std::string::npos) {
        std::from_chars(file.data() + colon + 1, file.data() + file.size(), line);
    }
    const velkor::log::RelayLoggerUse use;
    if (spdlog::logger* logger = use.Get()) {
        logger->log(spdlog::source_loc{file.c_str(), line, name}, LibraryLevel(code), "{}",
                    record.substr(sourceEnd + 1));
    }
}

void WakuNode::CallBack(int code, const char* text, void* userData) {
    // The node as its maker left it (see g_nodesHandedToLibrary).
    g_nodesHandedToLibrary.load(std::memory_order_acquire);
    if (code != 0) {
        WAKU_LOG_ERROR("WakuNode::CallBack", "function execution failed. Returned code: {}", code);
    }
    if (userData == nullptr) {
        WAKU_LOG_ERROR("WakuNode::CallBack", "user_data is nullptr");
        return;
    }
    // Nothing may escape into the library: a malformed event is logged and dropped.
    try {
        std::string unsupported;
        const std::optional<WakuNodeEvent> event = NodeEventParser::Parse(text ? text : "", &unsupported);
        if (!event) {
            WAKU_LOG_WARN("WakuNode::CallBack", "Unsupported Waku signal type was received: {}\n", text);
            return;
        }
        static_cast<WakuNode*>(userData)->Dispatch(*event);
    } catch (const std::exception& e) {
        WAKU_LOG_ERROR("WakuNode::CallBack", "Dropped a malformed node event: {}", e.what());
    }
}

void WakuNode::Dispatch(const WakuNodeEvent& event) {
    velkor::utils::LockGuard lock(handlerMutex_);
    for (const EventHandler& handler : handlers_) {
        handler(event);
    }
}

std::vector<WakuPeer> parseJsonArray(const std::string& text, const std::string& name) {
    std::vector<WakuPeer> peers;
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_array()) {
            WAKU_LOG_WARN("parseJsonArray", "{} is not an array", name);
            return peers;
        }
        for (const nlohmann::json& element : json) {
            peers.push_back(WakuPeer::FromJson(element));
        }
    } catch (const std::exception& e) {
        WAKU_LOG_ERROR("parseJsonArray", "Error parsing {} JSON: {}", name, e.what());
    }
    return peers;
}
