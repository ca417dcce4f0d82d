#pragma once

#include "core/bitcoin/chain/Script.h"

#include <string>

namespace velkor::core::bitcoin::electrum {

// The Electrum script hash of an output script: SHA-256 of its bytes, reversed, as 64 lower-case
// hex digits. Servers index addresses by it.
std::string ScriptHashOf(const chain::Script& outputScript);

}  // namespace velkor::core::bitcoin::electrum
