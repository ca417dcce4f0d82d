#include "core/bitcoin/electrum/ScriptHash.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/Crypto.h"

namespace velkor::core::bitcoin::electrum {

std::string ScriptHashOf(const chain::Script& outputScript) {
    const auto hash = crypto::Sha256(outputScript.GetBytes());
    return velkor::utils::ToHex(chain::Bytes(hash.begin(), hash.end()), true);
}

}  // namespace velkor::core::bitcoin::electrum
