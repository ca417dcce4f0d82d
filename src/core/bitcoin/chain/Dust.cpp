#include "core/bitcoin/chain/Dust.h"

namespace velkor::core::bitcoin::chain {

namespace {

// Outpoint (36), script length (1) and sequence (4) of the input that spends the output.
constexpr uint64_t kInputFrame = 41;
// A signature and a compressed key with their pushes: in the input script of a legacy spend, in
// the witness (at a quarter of its weight) of a segwit one.
constexpr uint64_t kSignatureAndKey = 107;
constexpr uint64_t kWitnessScale = 4;
constexpr uint64_t kDustRelayUnitsPerByte = 3;

}  // namespace

uint64_t DustThreshold(const Script& script) {
    const uint64_t output = 8 + script.Serialize().size();
    const uint64_t spend = script.GetWitnessProgram() ? kSignatureAndKey / kWitnessScale : kSignatureAndKey;
    return kDustRelayUnitsPerByte * (output + kInputFrame + spend);
}

}  // namespace velkor::core::bitcoin::chain
