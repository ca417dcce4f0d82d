/*
 * Carries either a result or an error, both under the "result" key, plus the id that ReadId
 * converts. Reading a usable result sets one of the two optionals and clears the other.
 */
#include "core/orderservice_distributed/jsonrpc/JsonRpcResponse.h"

#include "core/orderservice_distributed/jsonrpc/JsonRpcRequest.h"

namespace velkor::orderservice_distributed::jsonrpc {

JsonRpcResponse::JsonRpcResponse(const nlohmann::json& in) {
    JsonRpcResponse::FromJson(in);
}

void JsonRpcResponse::ToJson(nlohmann::json& out) const {
    JsonRpcMessage::ToJson(out);
    out["id"] = id;
    if (result) {
        out["result"] = *result;
    }
    // Runs after the result is written, so when both are set the error replaces it.
    if (error) {
        nlohmann::json nested = nlohmann::json::object();
        error->ToJson(nested);
        out["result"] = std::move(nested);
    }
}

void JsonRpcResponse::FromJson(const nlohmann::json& in) {
    JsonRpcMessage::FromJson(in);
    if (!in.is_object()) {
        return;
    }
    // With a null, text or array result, both optionals keep their earlier state, though the id is
    // still read.
    if (in.contains("result") && in.at("result").is_object()) {
        const nlohmann::json& member = in.at("result");
        if (member.contains("error")) {
            Error read;
            // Takes the whole result object, since Error::FromJson looks up the "error" key
            // itself.
            read.FromJson(member);
            error = std::move(read);
            result.reset();
        } else {
            result = member;
            error.reset();
        }
    }
    if (in.contains("id")) {
        id = ReadId(in.at("id"));
    }
}

void JsonRpcResponse::Accept(IGenericJsonRpcVisitor& visitor) const {
    visitor.Visit(*this);
}

}  // namespace velkor::orderservice_distributed::jsonrpc
