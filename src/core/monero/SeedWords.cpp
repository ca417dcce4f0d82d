/*
 * Turns key bytes into seed words, three per four bytes, and appends a checksum word that repeats
 * one of them. KeyToSeedWords picks the language by name, takes the words from its list and asks
 * ChecksumWordIndex which one to repeat. The language object is built on first use and shared by
 * later calls.
 */
#include "core/monero/SeedWords.h"

#include "core/monero/SeedLanguage.h"

#include <boost/crc.hpp>

#include <stdexcept>

namespace velkor::core::monero::mnemonic {

const Language::Base& EnglishLanguage() {
    // Built once, even with several threads; if loading the list throws, the next call tries
    // again.
    static const Language::English english;
    return english;
}

std::vector<const Language::Base*> SeedLanguages() {
    static const std::vector<const Language::Base*> languages = {&EnglishLanguage()};
    return languages;
}

// `words` must not be empty, as its count is the divisor. Only prefixes enter the CRC, so a full
// English word and its first three letters count the same.
uint32_t ChecksumWordIndex(const std::vector<std::string>& words, const Language::Base& language) {
    std::string prefixes;
    for (const std::string& word : words) {
        const std::string prefix = Language::LeadingCharacters(word, language.UniquePrefixLength());
        const auto found = language.PrefixMap().find(prefix);
        if (found == language.PrefixMap().end()) {
            throw std::runtime_error("Word \"" + prefix + "\" not found in trimmed word map in " +
                                     language.EnglishLanguageName());
        }
        prefixes += found->first;
    }
    boost::crc_32_type crc;
    crc.process_bytes(prefixes.data(), prefixes.size());
    return crc.checksum() % static_cast<uint32_t>(words.size());
}

bool KeyToSeedWords(const uint8_t* key, std::size_t length, std::string& words, const std::string& language_name) {
    if (key == nullptr || length == 0 || length % 4 != 0) {
        return false;
    }
    const Language::Base* language = nullptr;
    for (const Language::Base* candidate : SeedLanguages()) {
        if (candidate->LanguageName() == language_name || candidate->EnglishLanguageName() == language_name) {
            language = candidate;
            break;
        }
    }
    if (language == nullptr) {
        return false;
    }
    const std::vector<std::string>& list = language->WordList();
    const auto n = static_cast<uint32_t>(list.size());
    std::string text;
    std::vector<std::string> data_words;
    for (std::size_t offset = 0; offset < length; offset += 4) {
        // Little-endian: the bytes 5B 06 00 00 give x = 1627.
        const uint32_t x = static_cast<uint32_t>(key[offset]) | (static_cast<uint32_t>(key[offset + 1]) << 8) |
                           (static_cast<uint32_t>(key[offset + 2]) << 16) |
                           (static_cast<uint32_t>(key[offset + 3]) << 24);
        // Base-1626 digits, each shifted by the word before it, so that a decoder can subtract
        // them again. For x = 1627: w1 = 1, w2 = (1 + 1) % 1626 = 2, w3 = (0 + 2) % 1626 = 2.
        const uint32_t w1 = x % n;
        const uint32_t w2 = (x / n + w1) % n;
        const uint32_t w3 = (x / n / n + w2) % n;
        for (uint32_t w : {w1, w2, w3}) {
            text += list[w];
            text += ' ';
            data_words.push_back(list[w]);
        }
    }
    // The index points into the data words, not the language list. The last data word already left
    // a space behind it.
    text += data_words[ChecksumWordIndex(data_words, *language)];
    // Assigned only here, so a false return leaves the caller's string untouched.
    words = std::move(text);
    return true;
}

bool KeyToSeedWords(const std::vector<uint8_t>& key, std::string& words, const std::string& language_name) {
    return KeyToSeedWords(key.data(), key.size(), words, language_name);
}

}  // namespace velkor::core::monero::mnemonic
