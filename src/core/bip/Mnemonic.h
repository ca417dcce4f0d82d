#pragma once

// Seed phrases over the English word list: entropy to words with the checksum, validation, and
// the seed that the key hierarchy grows from.

#include "core/bip/SecureAllocator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velkor::core::bip {

// The 2048 words of the built-in English list, in list order. Throws std::runtime_error
// ("bip39 word list unavailable") when the shipped list is missing or damaged.
const std::vector<std::string>& EnglishWords();

// The phrase of `entropy` (secret): the entropy followed by its first size/4 SHA-256 bits, read
// as 11-bit word indices, so 3 words per 4 bytes (32 bytes give 24 words). Empty when the length
// is not a multiple of 4 from 4 to 32 bytes. Words are picked without indexing by the secret.
std::vector<std::string> MnemonicFromEntropy(const uint8_t* entropy, std::size_t size);
std::vector<std::string> MnemonicFromEntropy(const std::vector<uint8_t>& entropy);

// True when the phrase (secret) has 3 to 24 words in multiples of 3, every word is in the list and
// the checksum bits match. Never throws: an unreadable word list also answers false.
bool IsMnemonicValid(const std::vector<std::string>& words);

// The 64-byte seed of the phrase (secret) and the passphrase (secret): PBKDF2-HMAC-SHA512 over the
// words joined by single spaces, salt "mnemonic" followed by the passphrase, 2048 rounds, both
// texts NFKD-normalised. Does not validate the phrase. Throws std::runtime_error on a library
// failure.
SecureBytes MnemonicToSeed(const std::vector<std::string>& words, std::string_view passphrase = {});

}  // namespace velkor::core::bip
