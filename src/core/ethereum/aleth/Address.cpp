/*
 * Turns text and keys into 20-byte addresses and back into checksummed text. Addresses derived
 * from a public key or from a sender and nonce are the last 20 bytes of a hash, while parsed ones
 * come straight from hex digits. Recipient text takes the strictest path: it is parsed first, then
 * its letter case is compared with the checksum form, and last it is tested for zero.
 */
#include "core/ethereum/aleth/Address.h"

#include "core/ethereum/aleth/RLP.h"
#include "core/private/crypto/Secp256k1SharedContext.h"

#include <secp256k1.h>

#include <algorithm>
#include <cctype>

namespace dev {

namespace {

std::string WithoutPrefix(const std::string& text) {
    return text.size() >= 2 && text[0] == '0' && text[1] == 'x' ? text.substr(2) : text;
}

}  // namespace

Address toAddress(const std::string& text) {
    const std::string digits = WithoutPrefix(text);
    if (digits.size() != 40) {
        BOOST_THROW_EXCEPTION(InvalidAddress());
    }
    bytes data;
    try {
        data = fromHex(digits, WhenError::Throw);
    } catch (const BadHexCharacter&) {
        BOOST_THROW_EXCEPTION(InvalidAddress());
    }
    // Needed although 40 characters were counted: fromHex skips a "0x" of its own, so "0x0x" with
    // 38 digits passes the first check but yields 19 bytes.
    if (data.size() != 20) {
        BOOST_THROW_EXCEPTION(InvalidAddress());
    }
    return Address(data);
}

Address toAddress(const Public& publicKey) {
    const h256 digest = sha3(publicKey.AsBytes());
    return Address(bytes(digest.data() + 12, digest.data() + 32));
}

Address toCreatedAddress(const Address& sender, const uint256_t& nonce) {
    RLPStream stream;
    // With nonce 0 the list holds 21 bytes for the sender and 0x80 for the nonce, 22 in all, so
    // its header is 0xD6.
    stream.appendList(2).append(sender).append(nonce);
    const h256 digest = sha3(stream.out());
    return Address(bytes(digest.data() + 12, digest.data() + 32));
}

Public toPublic(const bytes& compressed) {
    const secp256k1_context* context = velkor::core::crypto::SharedSecp256k1Context();
    secp256k1_pubkey key;
    // The length is tested separately because the library's parser also accepts 65-byte keys.
    if (compressed.size() != 33 ||
        !secp256k1_ec_pubkey_parse(context, &key, compressed.data(), compressed.size())) {
        return Public();
    }
    bytes full(65);
    size_t length = full.size();
    secp256k1_ec_pubkey_serialize(context, full.data(), &length, &key, SECP256K1_EC_UNCOMPRESSED);
    // Drops the leading 0x04 that marks the uncompressed form, leaving x and y.
    return Public(bytes(full.begin() + 1, full.end()));
}

std::string toChecksumAddress(const Address& address) {
    const std::string lower = toHex(address.AsBytes());
    // The hash covers the 40 ASCII characters, not the 20 address bytes.
    const h256 digest = sha3(bytes(lower.begin(), lower.end()));
    std::string out = "0x";
    for (size_t i = 0; i < lower.size(); ++i) {
        // Each digest byte serves two digits, high half first: digit 5 uses the low half of
        // digest[2].
        const uint8_t nibble = (i % 2 == 0) ? digest[i / 2] >> 4 : digest[i / 2] & 0x0f;
        out.push_back(nibble >= 8 ? static_cast<char>(std::toupper(lower[i])) : lower[i]);
    }
    return out;
}

RecipientCheck checkRecipientAddress(const std::string& text) {
    Address address;
    try {
        address = toAddress(text);
    } catch (const InvalidAddress&) {
        return RecipientCheck::Malformed;
    }
    const std::string digits = WithoutPrefix(text);
    const auto has = [&digits](int (*test)(int)) {
        return std::any_of(digits.begin(), digits.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
    };
    // The prefix is put back so that text given without "0x" compares equally.
    if (has(std::islower) && has(std::isupper) && "0x" + digits != toChecksumAddress(address)) {
        return RecipientCheck::WrongChecksum;
    }
    return address.IsZero() ? RecipientCheck::Zero : RecipientCheck::Valid;
}

Address toRecipientAddress(const std::string& text) {
    if (checkRecipientAddress(text) != RecipientCheck::Valid) {
        BOOST_THROW_EXCEPTION(InvalidAddress());
    }
    return toAddress(text);
}

}  // namespace dev
