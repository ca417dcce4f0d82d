// Raw transactions as servers and swap peers hand them over: whatever parses must serialise back
// to the same bytes, and hashing or classifying it must not fail.

#include "FuzzSupport.h"

#include "core/bitcoin/chain/SignatureHash.h"
#include "core/bitcoin/chain/Transaction.h"

namespace velkor::fuzz::bitcoin_transaction_fuzz {

using namespace velkor::core::bitcoin::chain;

VELKOR_FUZZ_TARGET(bitcoin_transaction) {
    const Bytes bytes(data, data + size);
    const auto tx = Transaction::Parse(bytes);
    if (!tx) {
        return 0;
    }
    FUZZ_CHECK(tx->Serialize(true) == bytes);
    FUZZ_CHECK(tx->SerializedSize(true) == size);
    FUZZ_CHECK(tx->HasWitness() == (tx->Txid() != tx->Wtxid()) || !tx->HasWitness());
    FUZZ_CHECK(tx->VirtualSize() * 4 >= tx->Weight());
    const auto legacy = Transaction::Parse(tx->Serialize(false));
    FUZZ_CHECK(!legacy || legacy->Txid() == tx->Txid());
    for (const auto& output : tx->outputs) {
        output.script.Type();
        output.script.GetWitnessProgram();
    }
    if (!tx->inputs.empty()) {
        const Script& code = tx->outputs.empty() ? tx->inputs[0].script : tx->outputs[0].script;
        for (uint8_t type : {sighash::kAll, sighash::kNone, sighash::kSingle,
                             static_cast<uint8_t>(sighash::kSingle | sighash::kAnyoneCanPay)}) {
            LegacySignatureHash(*tx, 0, code, type);
            WitnessV0SignatureHash(*tx, static_cast<uint32_t>(tx->inputs.size() - 1), code, 1, type);
        }
    }
    return 0;
}
}  // namespace velkor::fuzz::bitcoin_transaction_fuzz
