#include "ui/widgets/SeedPhraseView.h"

#include <QGridLayout>
#include <QLabel>

#include <openssl/crypto.h>

namespace velkor::widgets {

namespace {

const char* const kNumberStyle = "color: #9b9b9b;\nfont-family: \"Roboto Mono\";\nfont-size: 11px;\nfont-weight: 400;\n";
const char* const kWordStyle = "color: #efad0d;\nfont-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 700;\n";

// Overwrites the characters of a text no one else shares (writing detaches a shared one), then
// empties it.
void WipeText(QString& text) {
    if (!text.isEmpty()) {
        OPENSSL_cleanse(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar));
    }
    text.clear();
}

// Empties a label and wipes the text it let go of.
void WipeLabel(QLabel* label) {
    QString text = label->text();
    label->clear();
    WipeText(text);
}

}  // namespace

SeedPhraseView::SeedPhraseView(QWidget* parent) : QWidget(parent) {
    // The words are English in every language: the list reads left to right, 1 at the left,
    // also where the rest of the window is turned around.
    setLayoutDirection(Qt::LeftToRight);
    grid_ = new QGridLayout(this);
    grid_->setObjectName("seedGrid");
    grid_->setContentsMargins(20, 0, 20, 0);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(2);
}

SeedPhraseView::~SeedPhraseView() {
    Clear();
}

void SeedPhraseView::SetPhrase(const QString& phrase) {
    Clear();
    phrase_ = phrase;
    const QStringList words = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int rows = (static_cast<int>(words.size()) + kColumns - 1) / kColumns;
    for (int i = 0; i < words.size(); ++i) {
        // Down each column: 1 to 6 in the first of four columns for 24 words.
        const int row = i % rows;
        const int column = i / rows;
        auto* number = new QLabel(QString::number(i + 1) + QLatin1Char('.'), this);
        number->setObjectName(QStringLiteral("seedNumber%1").arg(i + 1));
        number->setStyleSheet(kNumberStyle);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* word = new QLabel(words[i], this);
        word->setObjectName(QStringLiteral("seedWord%1").arg(i + 1));
        word->setStyleSheet(kWordStyle);
        word->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid_->addWidget(number, row, column * 2);
        grid_->addWidget(word, row, column * 2 + 1);
        // Children added to a view already on screen stay hidden unless shown.
        number->show();
        word->show();
        numbers_.append(number);
        words_.append(word);
    }
    for (int column = 0; column < kColumns; ++column) {
        grid_->setColumnStretch(column * 2 + 1, words.isEmpty() ? 0 : 1);
    }
}

QString SeedPhraseView::Phrase() const {
    return phrase_;
}

bool SeedPhraseView::IsEmpty() const {
    return phrase_.isEmpty();
}

void SeedPhraseView::Clear() {
    for (QLabel* word : words_) {
        WipeLabel(word);
        delete word;
    }
    for (QLabel* number : numbers_) {
        delete number;
    }
    words_.clear();
    numbers_.clear();
    WipeText(phrase_);
}

}  // namespace velkor::widgets
