#include "ui/start/SeedWords.h"

#include "core/bip/Mnemonic.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <stdexcept>

namespace velkor::ui::start {
namespace {

void Wipe(QString& text) {
    if (!text.isEmpty()) {
        OPENSSL_cleanse(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar));
    }
}

}  // namespace

std::vector<std::string> SplitSeedWords(const QString& text) {
    QString normalised = text.normalized(QString::NormalizationForm_KD);
    QString lower = normalised.toLower();
    Wipe(normalised);
    std::vector<std::string> words;
    // Room for every word up front: a growing list would move the words and leave copies behind.
    words.reserve(static_cast<size_t>(lower.size() + 1) / 2);
    qsizetype start = -1;
    for (qsizetype i = 0; i <= lower.size(); ++i) {
        const bool separator = i == lower.size() || lower.at(i).isSpace();
        if (!separator) {
            if (start < 0) {
                start = i;
            }
            continue;
        }
        if (start >= 0) {
            QByteArray utf8 = QStringView(lower).mid(start, i - start).toUtf8();
            words.emplace_back(utf8.constData(), static_cast<size_t>(utf8.size()));
            OPENSSL_cleanse(utf8.data(), static_cast<size_t>(utf8.size()));
            start = -1;
        }
    }
    Wipe(lower);
    return words;
}

std::optional<size_t> FirstUnknownSeedWord(const std::vector<std::string>& words) {
    try {
        const std::vector<std::string>& list = core::bip::EnglishWords();
        for (size_t i = 0; i < words.size(); ++i) {
            if (std::find(list.begin(), list.end(), words[i]) == list.end()) {
                return i;
            }
        }
    } catch (const std::runtime_error&) {
        // Without the list no word can be named; the phrase is refused all the same.
    }
    return std::nullopt;
}

}  // namespace velkor::ui::start
