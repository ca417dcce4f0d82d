/*
 * Computes the two hashes by which a server and this client speak about a script: the name it is
 * indexed by and the status of its history.
 */
#include "core/bitcoin/electrum/ScriptHash.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/Crypto.h"

namespace velkor::core::bitcoin::electrum {

std::string ScriptHashOf(const chain::Script& outputScript) {
    const auto hash = crypto::Sha256(outputScript.GetBytes());
    // The flag reverses the bytes; the status below is written without it, in digest order.
    return velkor::utils::ToHex(chain::Bytes(hash.begin(), hash.end()), true);
}

std::string HistoryStatusOf(const std::vector<BtcTransactionHistoryElement>& history) {
    if (history.empty()) {
        // A bare JSON null, without the quotes a hash gets.
        return "null";
    }
    std::string pieces;
    for (const auto& element : history) {
        // Order and sign both count: a height of -1 goes in as "-1", so the history must be hashed
        // just as listed.
        pieces += element.tx_hash + ":" + std::to_string(element.height) + ":";
    }
    const auto hash = crypto::Sha256(pieces);
    return "\"" + velkor::utils::ToHex(chain::Bytes(hash.begin(), hash.end())) + "\"";
}

}  // namespace velkor::core::bitcoin::electrum
