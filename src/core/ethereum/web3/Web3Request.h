#pragma once

#include "core/JsonRpcMessage.h"
#include "core/ethereum/web3/BuildRequestText.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <type_traits>

namespace velkor::core::ethereum::web3 {

using boost::multiprecision::uint256_t;

// A JSON value handed where a request takes a text (a hash kept in a swap record): it must hold
// the text, or the request is not made (the JSON library's type error).
template <typename T>
concept JsonText = std::same_as<std::remove_cvref_t<T>, nlohmann::json>;

// A web3 request whose answer has type T; the request text is built once, with the message's id.
template <typename T>
class Web3Request : public JsonRpcMessage<T> {
public:
    const QString& GetRequestText() const { return request_text_; }

protected:
    Web3Request(const QString& method, const QJsonArray& params)
        : request_text_(BuildRequestText(method, params, this->GetId())) {}

    // The common number reading: a text "result" read as a quantity; any other result settles
    // nothing. With `emptyFails` the empty text settles (4, "Empty number string").
    void SettleQuantity(const nlohmann::json& reply, bool emptyFails = false) {
        this->SettleFrom(reply, [emptyFails](const nlohmann::json& result) -> std::optional<T> {
            if (!result.is_string()) {
                return std::nullopt;
            }
            const auto& text = result.template get_ref<const std::string&>();
            if (emptyFails && text.empty()) {
                throw Error{4, "Empty number string"};
            }
            return ReadQuantity(text);
        });
    }

private:
    QString request_text_;
};

}  // namespace velkor::core::ethereum::web3
