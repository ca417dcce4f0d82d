#pragma once

#include <QJsonArray>
#include <QString>
#include <QUuid>

#include <boost/multiprecision/cpp_int.hpp>

#include <string>

namespace velkor::core::ethereum::web3 {

// The web3 JSON-RPC request: {"jsonrpc":"2.0", "method":"<method>", "params":<compact JSON
// array>, "id":"<id with braces>"}. The params go through the JSON writer, so no caller text can
// change the request around it.
QString BuildRequestText(const QString& method, const QJsonArray& params, const QUuid& id);

// A quantity text of a reply: "0x" or "0X" and hexadecimal digits (the empty text and a bare
// prefix give 0), else a decimal number (octal with a leading 0). Throws std::runtime_error for
// other characters or a value above 256 bits.
boost::multiprecision::uint256_t ReadQuantity(const std::string& text);

}  // namespace velkor::core::ethereum::web3
