#include "EthStandIns.h"

#include "chains/HttpJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace velkor::test {

namespace {

TestHttpReply JsonReply(const std::string& body) {
    TestHttpReply reply = TestHttpReply::Of(200, QByteArray::fromStdString(body));
    reply.headers = {{"Content-Type", "application/json"}};
    return reply;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

EthRpcGate::EthRpcGate(QString nodeUrl) : node_(std::move(nodeUrl)) {
    server_ = std::make_unique<LocalHttpsServer>([this](const TestHttpRequest& request) { return Answer(request); });
    if (!server_->Start()) {
        throw std::runtime_error("the node's front cannot listen");
    }
}

void EthRpcGate::Withhold(const std::string& hex) {
    std::lock_guard guard(lock_);
    withheld_.push_back(Lower(hex));
}

int EthRpcGate::WithheldCount() const {
    std::lock_guard guard(lock_);
    return withheld_count_;
}

bool EthRpcGate::Withheld(const std::string& rawTransaction) {
    const std::string raw = Lower(rawTransaction);
    std::lock_guard guard(lock_);
    const bool held = std::any_of(withheld_.begin(), withheld_.end(),
                                  [&raw](const std::string& hex) { return raw.find(hex) != std::string::npos; });
    withheld_count_ += held ? 1 : 0;
    return held;
}

TestHttpReply EthRpcGate::Answer(const TestHttpRequest& request) {
    const std::string body = request.body.toStdString();
    const nlohmann::json calls = nlohmann::json::parse(body, nullptr, false);
    const bool batch = calls.is_array();
    nlohmann::json passed = nlohmann::json::array();
    nlohmann::json refused = nlohmann::json::array();
    for (const nlohmann::json& call : batch ? calls : nlohmann::json::array({calls})) {
        const bool send = call.is_object() && call.value("method", "") == "eth_sendRawTransaction" &&
                          call.contains("params") && call["params"].is_array() && !call["params"].empty() &&
                          call["params"][0].is_string();
        if (send && Withheld(call["params"][0].get<std::string>())) {
            refused.push_back({{"jsonrpc", "2.0"},
                               {"id", call.value("id", nlohmann::json())},
                               {"error", {{"code", -32000}, {"message", "transaction withheld from the node"}}}});
        } else {
            passed.push_back(call);
        }
    }
    try {
        if (refused.empty()) {
            return JsonReply(PostBody(node_, QByteArray::fromStdString(body)).toStdString());
        }
        if (!batch) {
            return JsonReply(refused[0].dump());
        }
        nlohmann::json replies = passed.empty() ? nlohmann::json::array()
                                                : nlohmann::json::parse(PostBody(node_, QByteArray::fromStdString(passed.dump())).toStdString(), nullptr, false);
        if (!replies.is_array()) {
            return TestHttpReply::Of(502, "the node's reply to the batch is no list");
        }
        replies.insert(replies.end(), refused.begin(), refused.end());
        return JsonReply(replies.dump());
    } catch (const std::exception& error) {
        return TestHttpReply::Of(502, error.what());
    }
}

std::unique_ptr<LocalHttpsServer> StartEmptyExplorer() {
    auto explorer = std::make_unique<LocalHttpsServer>([](const TestHttpRequest& request) {
        if (request.path.contains("module=stats")) {
            return JsonReply(R"({"status":"1","message":"OK","result":"0"})");
        }
        return JsonReply(R"({"status":"0","message":"No transactions found","result":[]})");
    });
    if (!explorer->Start()) {
        throw std::runtime_error("the explorer stand-in cannot listen");
    }
    return explorer;
}

}  // namespace velkor::test
