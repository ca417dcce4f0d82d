// Scripts taken from transactions and swap peers: operations that parse write back the same
// bytes, and classification never fails.

#include "FuzzSupport.h"

#include "core/bitcoin/chain/Script.h"

namespace velkor::fuzz::bitcoin_script_fuzz {

using namespace velkor::core::bitcoin::chain;
using velkor::core::bitcoin::UtxoType;

VELKOR_FUZZ_TARGET(bitcoin_script) {
    const Script script(Bytes(data, data + size));
    const UtxoType type = script.Type();
    const auto program = script.GetWitnessProgram();
    if (program) {
        FUZZ_CHECK(Script::PayToWitness(program->version, program->program) == script);
    }
    const auto operations = script.Operations();
    if (operations) {
        FUZZ_CHECK(Script(*operations) == script);
    }
    // Every template but the witness ones is recognised from operations that parse.
    FUZZ_CHECK(operations || program || type == UtxoType::NONSTANDARD);
    return 0;
}
}  // namespace velkor::fuzz::bitcoin_script_fuzz
