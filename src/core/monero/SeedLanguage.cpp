/*
 * Reads a word list from the Qt resources and turns it into lookup maps from words and prefixes to
 * list positions. The base constructor only stores the list; the maps stay empty until BuildMaps
 * has run. English does both while it is constructed, so a finished object has passed the list
 * checks.
 */
#include "core/monero/SeedLanguage.h"

#include <QFile>

#include <stdexcept>

// Stands outside every namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitMoneroResources() {
    Q_INIT_RESOURCE(monero);
}

namespace velkor::core::monero::mnemonic::Language {
namespace {

// Three words must cover any 32-bit value: 1626^3 is 4298942376, just above 2^32 = 4294967296.
constexpr std::size_t kWordCount = 1626;

std::vector<std::string> LoadEnglishWords() {
    InitMoneroResources();
    QFile file(QStringLiteral(":/monero/english.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Monero English word list unavailable");
    }
    std::vector<std::string> words;
    // File order fixes each word's index; skipping blank lines keeps a trailing newline from
    // adding an entry.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray word = line.trimmed();
        if (!word.isEmpty()) {
            words.emplace_back(word.constData(), static_cast<std::size_t>(word.size()));
        }
    }
    return words;
}

}  // namespace

std::string LeadingCharacters(const std::string& text, uint32_t count) {
    std::size_t end = 0;
    for (uint32_t taken = 0; taken < count && end < text.size(); ++taken) {
        ++end;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut never splits one:
        // "über" with count 3 gives the four bytes of "übe".
        while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return text.substr(0, end);
}

Base::Base(std::string language_name, std::string english_language_name, std::vector<std::string> words,
           uint32_t unique_prefix_length)
    : word_list_(std::move(words)),
      language_name_(std::move(language_name)),
      english_language_name_(std::move(english_language_name)),
      unique_prefix_length_(unique_prefix_length) {}

void Base::BuildMaps(uint32_t flags) {
    if (word_list_.size() != kWordCount) {
        throw std::runtime_error("Wrong word list length for " + language_name_);
    }
    for (std::size_t i = 0; i < word_list_.size(); ++i) {
        const std::string& word = word_list_[i];
        const auto index = static_cast<uint32_t>(i);
        word_map_[word] = index;
        if (word.size() < unique_prefix_length_ && (flags & ShortWordsAllowed) == 0) {
            throw std::runtime_error("Too short word in " + language_name_ + " word list: " + word);
        }
        const std::string prefix =
            word.size() > unique_prefix_length_ ? LeadingCharacters(word, unique_prefix_length_) : word;
        // With SharedPrefixesAllowed the later word takes over the prefix.
        if (prefix_map_.contains(prefix) && (flags & SharedPrefixesAllowed) == 0) {
            throw std::runtime_error("Duplicate prefix in " + language_name_ + " word list: " + prefix);
        }
        prefix_map_[prefix] = index;
    }
}

English::English() : Base("English", "English", LoadEnglishWords(), 3) {
    BuildMaps();
}

}  // namespace velkor::core::monero::mnemonic::Language
