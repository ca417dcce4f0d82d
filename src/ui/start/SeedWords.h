#pragma once

// How the start screen reads a typed or pasted seed phrase.

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velkor::ui::start {

// The words of `text` (secret): NFKD-normalised, in lower case, split on any run of Unicode white
// space (spaces of every width, no-break spaces, tabs, line breaks); empty for blank text. A
// phrase pasted in capitals or with no-break spaces gives the same words as the plain phrase.
std::vector<std::string> SplitSeedWords(const QString& text);

// The position (from 0) of the first of `words` (secret) that is not in the English seed word
// list; empty when every word is in it or the list cannot be read.
std::optional<size_t> FirstUnknownSeedWord(const std::vector<std::string>& words);

}  // namespace velkor::ui::start
