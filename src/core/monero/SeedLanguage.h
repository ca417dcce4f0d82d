#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace velkor::core::monero::mnemonic::Language {

// The first `count` UTF-8 characters of `text` (all of it when shorter).
std::string LeadingCharacters(const std::string& text, uint32_t count);

// One seed language: 1626 words, a word's value being its index.
class Base {
public:
    enum Flags : uint32_t { ShortWordsAllowed = 1, SharedPrefixesAllowed = 2 };

    Base(std::string language_name, std::string english_language_name, std::vector<std::string> words,
         uint32_t unique_prefix_length);
    virtual ~Base() = default;

    // Fills the word and prefix maps; throws std::runtime_error for a malformed list.
    void BuildMaps(uint32_t flags = 0);

    const std::vector<std::string>& WordList() const { return word_list_; }
    const std::unordered_map<std::string, uint32_t>& PrefixMap() const { return prefix_map_; }
    const std::string& LanguageName() const { return language_name_; }
    const std::string& EnglishLanguageName() const { return english_language_name_; }
    uint32_t UniquePrefixLength() const { return unique_prefix_length_; }

private:
    std::vector<std::string> word_list_;
    std::unordered_map<std::string, uint32_t> word_map_;
    std::unordered_map<std::string, uint32_t> prefix_map_;
    std::string language_name_;
    std::string english_language_name_;
    uint32_t unique_prefix_length_;
};

// The English seed word list, read from the program's resources.
class English : public Base {
public:
    English();
};

}  // namespace velkor::core::monero::mnemonic::Language
