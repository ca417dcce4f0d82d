/*
 * Builds the text of a JSON-RPC request and reads the numbers that come back as quantity texts.
 * The two functions share no state.
 */
#include "core/ethereum/web3/BuildRequestText.h"

#include <QJsonDocument>

#include <stdexcept>

namespace velkor::core::ethereum::web3 {

QString BuildRequestText(const QString& method, const QJsonArray& params, const QUuid& id) {
    const QString json = QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact));
    // One arg call with three texts fills all the markers in a single pass, so a "%3" inside the
    // params stays as it is; chained calls would replace it.
    return QStringLiteral("{\"jsonrpc\":\"2.0\", \"method\":\"%1\", \"params\":%2, \"id\":\"%3\"}")
        .arg(method, json, id.toString(QUuid::WithBraces));
}

boost::multiprecision::uint256_t ReadQuantity(const std::string& text) {
    static const char* kBad = "Unexpected content found while parsing character string.";
    using boost::multiprecision::uint256_t;
    const bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const size_t start = hex ? 2 : 0;
    // "0x1f" is read in base 16 as 31, "017" in base 8 as 15, and a lone "0" as decimal.
    const int base = hex ? 16 : (text.size() > 1 && text[0] == '0' ? 8 : 10);
    // Arithmetic on a wider type catches values that do not fit 256 bits.
    boost::multiprecision::uint512_t value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        // Digit -1 means no digit at all; the second test rejects an 'a' in a decimal number or a
        // '9' in an octal one.
        if (digit < 0 || digit >= base) {
            throw std::runtime_error(kBad);
        }
        value = value * base + digit;
        // Checking after each digit keeps value below 2^256, so the next multiplication by at most
        // 16 still fits 512 bits.
        if (value > std::numeric_limits<uint256_t>::max()) {
            throw std::runtime_error("number too large");
        }
    }
    return static_cast<uint256_t>(value);
}

}  // namespace velkor::core::ethereum::web3
