/*
 * Fetches a receipt by transaction hash and fills it through TransactionReceiptFromJson.
 */
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"

namespace velkor::core::ethereum::web3 {

RequestTransactionReceiptByHash::RequestTransactionReceiptByHash(const std::string& hash)
    : Web3Request(QStringLiteral("eth_getTransactionReceipt"), QJsonArray{QString::fromStdString(hash)}) {}

void RequestTransactionReceiptByHash::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<TransactionReceiptResponse> {
        // The node answers null until the transaction is mined; the empty optional keeps that case
        // from ending the request with an error.
        if (!result.is_object()) {
            return std::nullopt;
        }
        TransactionReceiptResponse receipt;
        TransactionReceiptFromJson(result, receipt);
        return receipt;
    });
}

}  // namespace velkor::core::ethereum::web3
