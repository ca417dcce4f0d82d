#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velkor::core::monero::mnemonic {

namespace Language {
class Base;
}

// The 25-word seed (24 data words and a checksum word for a 32-byte key) in the language named
// `language_name`. False, leaving `words` unusable, for a key length of zero or not a multiple of
// 4 and for an unknown language name (names are case-sensitive).
bool KeyToSeedWords(const std::vector<uint8_t>& key, std::string& words, const std::string& language_name);
bool KeyToSeedWords(const uint8_t* key, std::size_t length, std::string& words, const std::string& language_name);

// Index within `words` of the checksum word: CRC-32 of the words' joined prefixes modulo their
// count. Throws std::runtime_error for a word that is not in the language.
uint32_t ChecksumWordIndex(const std::vector<std::string>& words, const Language::Base& language);

// The known seed languages (only English), made once and kept for the life of the process.
std::vector<const Language::Base*> SeedLanguages();
const Language::Base& EnglishLanguage();

}  // namespace velkor::core::monero::mnemonic
