/*
 * Converts between witness programs and their bech32 or bech32m addresses. The version travels as
 * one 5-bit value in front of the program, which is regrouped from 8-bit to 5-bit units and back.
 * Both directions apply the same length rules and the same choice of checksum by version.
 */
#include "core/bitcoin/chain/SegwitAddress.h"

#include "core/bitcoin/chain/Bech32.h"

namespace velkor::core::bitcoin::chain {

namespace {

bool ProgramFits(uint8_t version, size_t size) {
    if (version > 16 || size < 2 || size > 40) {
        return false;
    }
    return version != 0 || size == 20 || size == 32;
}

Bech32Encoding EncodingOf(uint8_t version) { return version == 0 ? Bech32Encoding::Bech32 : Bech32Encoding::Bech32m; }

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace

std::string EncodeSegwitAddress(const std::string& hrp, uint8_t version, const Bytes& program) {
    if (!ProgramFits(version, program.size())) {
        return {};
    }
    auto values = ConvertBits(program, 8, 5, true);
    if (!values) {
        return {};
    }
    // Inserted after the regrouping because the version is a 5-bit value of its own. A 20-byte
    // program (160 bits) becomes 32 values, 33 with the version.
    values->insert(values->begin(), version);
    return EncodeBech32(EncodingOf(version), hrp, *values);
}

std::optional<WitnessProgram> DecodeSegwitAddress(const std::string& hrp, const std::string& address) {
    const auto decoded = DecodeBech32(address);
    if (!decoded || decoded->hrp != Lower(hrp) || decoded->values.empty()) {
        return std::nullopt;
    }
    const uint8_t version = decoded->values.front();
    // The checksum variant must match the version, so a version 1 address with a bech32 checksum
    // is refused even though it decoded.
    if (version > 16 || decoded->encoding != EncodingOf(version)) {
        return std::nullopt;
    }
    auto program = ConvertBits(Bytes(decoded->values.begin() + 1, decoded->values.end()), 5, 8, false);
    if (!program || !ProgramFits(version, program->size())) {
        return std::nullopt;
    }
    return WitnessProgram{version, std::move(*program)};
}

}  // namespace velkor::core::bitcoin::chain
