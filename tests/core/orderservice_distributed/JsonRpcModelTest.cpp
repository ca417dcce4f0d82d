/*
 * Checks how JSON-RPC values are sorted into requests, responses and notifications, and how these
 * are read and written. A parsed value goes to the handler, which calls the matching Visit
 * overload on a recording visitor, or none at all if the value fits no kind. Tests then look at
 * the recorded kind and its fields. Errors travel inside "result" here, and both the reading and
 * the writing tests depend on that layout.
 */
#include "core/orderservice_distributed/jsonrpc/JsonRpcHandler.h"
#include "core/orderservice_distributed/jsonrpc/JsonRpcRequest.h"
#include "core/orderservice_distributed/jsonrpc/JsonRpcResponse.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace velkor::test::json_rpc_model_test {

using namespace velkor::orderservice_distributed::jsonrpc;
using nlohmann::json;

namespace {

// Records what the handler classified a value as.
struct Classified : IGenericJsonRpcVisitor {
    // The message is copied, so its fields can be checked after Handle has returned.
    void Visit(const JsonRpcNotification& n) override {
        kind = "notification";
        notification = n;
    }
    void Visit(const JsonRpcResponse& r) override {
        kind = "response";
        response = r;
    }
    void Visit(const JsonRpcRequest& r) override {
        kind = "request";
        request = r;
    }
    // No test expects "message", so a value that ends up in this overload fails the check on its
    // kind.
    void Visit(const JsonRpcMessage&) override { kind = "message"; }

    // Keeps its first value when no Visit is called, whether the handler ignored the value or
    // threw.
    std::string kind = "none";
    JsonRpcNotification notification;
    JsonRpcRequest request;
    JsonRpcResponse response;
};

Classified Classify(const std::string& text) {
    Classified visitor;
    JsonRpcHandler::Handle(json::parse(text), visitor);
    return visitor;
}

}  // namespace

TEST(JsonRpcModel, ClassifiesByTheKeysPresent) {
    // In these cases "jsonrpc" must be present, though its version is not compared: "1.0" passes.
    // With an "id", a "method" makes a request and a "result" or "error" a response; an id alone
    // gives nothing. Without an "id" the value is a notification, even if it carries an error.
    const struct {
        const char* text;
        const char* kind;
    } cases[] = {
        {R"({"jsonrpc": "2.0", "method": "m", "id": 7})", "request"},
        {R"({"jsonrpc": "2.0", "method": "m"})", "notification"},
        {R"({"jsonrpc": "2.0", "result": {"a": 1}, "id": 7})", "response"},
        {R"({"jsonrpc": "2.0", "error": {"code": 1, "message": "x"}, "id": 7})", "response"},
        {R"({"jsonrpc": "2.0", "error": {"code": 1, "message": "x"}})", "notification"},
        {R"({"jsonrpc": "1.0", "method": "m"})", "notification"},
        {R"({"method": "m", "id": 7})", "none"},
        {R"({"jsonrpc": "2.0", "id": 7})", "none"},
        {R"([1, 2])", "none"},
        {R"(5)", "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Classify(c.text).kind, c.kind) << c.text;
    }
}

TEST(JsonRpcModel, ReadsRequestsAndResponses) {
    const Classified request = Classify(R"({"jsonrpc": "2.0", "method": "m", "id": 7})");
    EXPECT_EQ(request.request.id, 7u);
    EXPECT_EQ(request.request.method, "m");
    EXPECT_TRUE(request.request.params.is_null());
    // A fractional id is cut, not rounded: 7.9 becomes 7. The next check uses the largest unsigned
    // 64-bit value, which would not survive a detour through a double or a signed type.
    EXPECT_EQ(Classify(R"({"jsonrpc": "2.0", "method": "m", "id": 7.9})").request.id, 7u);
    EXPECT_EQ(Classify(R"({"jsonrpc": "2.0", "method": "m", "id": 18446744073709551615})").request.id,
              18446744073709551615ull);

    const Classified result = Classify(R"({"jsonrpc": "2.0", "result": {"a": 1}, "id": 7})");
    ASSERT_TRUE(result.response.result.has_value());
    EXPECT_EQ(*result.response.result, json({{"a", 1}}));
    EXPECT_FALSE(result.response.error.has_value());

    // An "error" inside "result" fills the error field and leaves the result empty, so a reader
    // can tell the two outcomes apart. Absent "data" reads as null.
    const Classified nested =
        Classify(R"({"jsonrpc": "2.0", "result": {"error": {"code": -1, "message": "x"}}, "id": 7})");
    ASSERT_TRUE(nested.response.error.has_value());
    EXPECT_EQ(nested.response.error->code, -1);
    EXPECT_EQ(nested.response.error->message, "x");
    EXPECT_TRUE(nested.response.error->data.is_null());
    EXPECT_FALSE(nested.response.result.has_value());

    // A result that is no object, and a top-level error, are not read.
    for (const char* text : {R"({"jsonrpc": "2.0", "result": 5, "id": 7})",
                             R"({"jsonrpc": "2.0", "error": {"code": 1, "message": "x"}, "id": 7})"}) {
        // Such a value still counts as a response, so code that handles one must expect both
        // fields to be empty.
        const Classified neither = Classify(text);
        EXPECT_EQ(neither.kind, "response");
        EXPECT_FALSE(neither.response.result.has_value()) << text;
        EXPECT_FALSE(neither.response.error.has_value()) << text;
    }
}

TEST(JsonRpcModel, WrongTypesAndMalformedErrorsAreRefused) {
    // Each text is valid JSON, so parsing succeeds and the refusal comes from reading the fields:
    // wrong types for version, id and method, then an error without a code, without a message, or
    // that is no object.
    for (const char* text : {
             R"({"jsonrpc": 2, "method": "m"})",
             R"({"jsonrpc": "2.0", "method": "m", "id": "7"})",
             R"({"jsonrpc": "2.0", "method": 5})",
             R"({"jsonrpc": "2.0", "result": {"error": {"message": "no code"}}, "id": 7})",
             R"({"jsonrpc": "2.0", "result": {"error": {"code": 1}}, "id": 7})",
             R"({"jsonrpc": "2.0", "result": {"error": 3}, "id": 7})",
         }) {
        Classified visitor;
        EXPECT_ANY_THROW(JsonRpcHandler::Handle(json::parse(text), visitor)) << text;
        // The throw has to come before any Visit, so that a visitor never receives a half-read
        // message.
        EXPECT_EQ(visitor.kind, "none") << text;
    }
}

TEST(JsonRpcModel, WritersInvertTheReaders) {
    JsonRpcRequest request;
    request.method = "m";
    request.id = 0;
    json written;
    request.ToJson(written);
    // Null params and an id of 0 are written out, not left off as if unset.
    EXPECT_EQ(written, json::parse(R"({"jsonrpc": "2.0", "method": "m", "params": null, "id": 0})"));

    Error error;
    error.code = 3;
    error.message = "bad";
    error.data = {{"k", 1}};
    json errorJson;
    // The writer wraps the fields in an "error" key, and FromJson accepts that same wrapped form.
    error.ToJson(errorJson);
    Error back;
    back.FromJson(errorJson);
    EXPECT_EQ(back.data, error.data);
    error.data = nullptr;
    json withoutData;
    error.ToJson(withoutData);
    // Null data is omitted entirely, unlike the null params of a request.
    EXPECT_FALSE(withoutData["error"].contains("data"));

    // With both a result and an error only the nested error is written.
    JsonRpcResponse response;
    response.id = 9;
    response.result = json{{"a", 1}};
    // This error's data is null by now, so only code and message are expected below, and the
    // result {"a": 1} is dropped.
    response.error = error;
    json responseJson;
    response.ToJson(responseJson);
    EXPECT_EQ(responseJson["result"], json::parse(R"({"error": {"code": 3, "message": "bad"}})"));
    const JsonRpcResponse reread(responseJson);
    ASSERT_TRUE(reread.error.has_value());
    EXPECT_EQ(reread.error->message, "bad");
    EXPECT_EQ(reread.id, 9u);
}
}  // namespace velkor::test::json_rpc_model_test
