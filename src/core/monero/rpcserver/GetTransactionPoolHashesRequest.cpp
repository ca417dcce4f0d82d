/*
 * Supplies only the path; GetRequest checks the status and hands over the whole reply.
 */
#include "core/monero/rpcserver/GetTransactionPoolHashesRequest.h"

namespace velkor::core::monero::rpcserver {

GetTransactionPoolHashesRequest::GetTransactionPoolHashesRequest()
    : GetRequest(QStringLiteral("/get_transaction_pool_hashes")) {}

}  // namespace velkor::core::monero::rpcserver
