/*
 * Puts the password into the request text in clear, so log the text only through RedactSecrets,
 * which masks that member.
 */
#include "core/monero/rpcserver/OpenWalletRequest.h"

namespace velkor::core::monero::rpcserver {

OpenWalletRequest::OpenWalletRequest(const std::string& filename, const std::string& password)
    : PostRequest("open_wallet",
                  nlohmann::json{{"filename", filename},
                                 {"password", password}}) {}

}  // namespace velkor::core::monero::rpcserver
