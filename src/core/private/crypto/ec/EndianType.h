#pragma once

namespace velkor::core::crypto::ec::secp256k1 {

// Byte order of a byte sequence handed to a big-number conversion.
enum class EndianType : int {
    LittleEndian = 0,  // least significant byte first; reversed before conversion
    BigEndian = 1,
};

}  // namespace velkor::core::crypto::ec::secp256k1
