/*
 * Builds an "eth_estimateGas" call object and settles the node's answer as a 256-bit quantity. The
 * constructor hands the base a one-element parameter array. ParseResult tries the number reading
 * first and the fallback error second; that order matters, because the first settlement is the one
 * that stands.
 */
#include "core/ethereum/web3/RequestEstimateGas.h"

#include <QJsonObject>

namespace velkor::core::ethereum::web3 {

namespace {

QJsonObject EstimateObject(const std::string& to, const std::optional<std::string>& from,
                           const std::optional<std::string>& gas, const std::optional<std::string>& gasPrice,
                           const std::optional<std::string>& value, const std::optional<std::string>& input,
                           const std::optional<std::string>& nonce) {
    QJsonObject object{{"to", QString::fromStdString(to)}};
    // The rows point at the caller's optionals, so no text is copied until a member proves to be
    // set.
    const std::pair<const char*, const std::optional<std::string>*> members[] = {
        {"from", &from}, {"gas", &gas}, {"gasPrice", &gasPrice}, {"value", &value}, {"input", &input},
        {"nonce", &nonce}};
    for (const auto& [key, member] : members) {
        // An unset member leaves its key out altogether rather than sending null: with only `gas`
        // given as "0x5208" the object holds "to" and "gas". A set but empty text is still sent.
        if (*member) {
            object.insert(QLatin1String(key), QString::fromStdString(**member));
        }
    }
    return object;
}

}  // namespace

RequestEstimateGas::RequestEstimateGas(const std::string& to, const std::optional<std::string>& from,
                                       const std::optional<std::string>& gas,
                                       const std::optional<std::string>& gasPrice,
                                       const std::optional<std::string>& value,
                                       const std::optional<std::string>& input,
                                       const std::optional<std::string>& nonce)
    : Web3Request(QStringLiteral("eth_estimateGas"),
                  QJsonArray{EstimateObject(to, from, gas, gasPrice, value, input, nonce)}) {}

void RequestEstimateGas::ParseResult(const nlohmann::json& reply) {
    SettleQuantity(reply);
    // An error reply has settled its own error already; this only ends a reply without a text
    // result, which would otherwise leave the caller waiting for the whole time-out.
    SetError(Error{2, "invalid result"});
}

}  // namespace velkor::core::ethereum::web3
