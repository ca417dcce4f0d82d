// Address texts typed by users and sent by swap peers: bech32, segwit and Base58Check decoders.
// What decodes encodes back to the same text (lower case for bech32).

#include "FuzzSupport.h"

#include "core/bitcoin/chain/Base58Check.h"
#include "core/bitcoin/chain/Bech32.h"
#include "core/bitcoin/chain/PaymentAddress.h"
#include "core/bitcoin/chain/SegwitAddress.h"

namespace velkor::fuzz::bitcoin_address_fuzz {

using namespace velkor::core::bitcoin::chain;

VELKOR_FUZZ_TARGET(bitcoin_address) {
    const std::string text = velkor::fuzz::ToText(data, size);
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (const auto decoded = DecodeBech32(text)) {
        FUZZ_CHECK(EncodeBech32(decoded->encoding, decoded->hrp, decoded->values) == lower);
        if (const auto program = DecodeSegwitAddress(decoded->hrp, text)) {
            FUZZ_CHECK(EncodeSegwitAddress(decoded->hrp, program->version, program->program) == lower);
        }
    }
    for (const char* hrp : {"bc", "tb", "orv", "torv"}) {
        if (const auto program = DecodeSegwitAddress(hrp, text)) {
            FUZZ_CHECK(EncodeSegwitAddress(hrp, program->version, program->program) == lower);
        }
    }
    if (const auto payload = DecodeBase58Check(text)) {
        FUZZ_CHECK(EncodeBase58Check(*payload) == text);
    }
    if (const auto address = PaymentAddress::Parse(text)) {
        FUZZ_CHECK(address->ToString() == text);
    }
    return 0;
}
}  // namespace velkor::fuzz::bitcoin_address_fuzz
