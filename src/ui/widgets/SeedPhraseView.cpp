#include "ui/widgets/SeedPhraseView.h"

#include <QEvent>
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
    // The columns follow the window's reading direction: in a right-to-left language the first
    // column is the rightmost and each number stands at its word's right, where the reader starts.
    // The words themselves are from the English list and read left to right in any case.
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
        auto* word = new QLabel(words[i], this);
        word->setObjectName(QStringLiteral("seedWord%1").arg(i + 1));
        word->setStyleSheet(kWordStyle);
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
    AlignPairs();
}

void SeedPhraseView::AlignPairs() {
    // Each number and its word meet at the line between their cells. Set in absolute terms: a
    // label turns a relative alignment by its text's own direction, which for an English word is
    // left to right whatever the window's, and so would push the word away from its number.
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    const Qt::Alignment towardsWord = (leftToRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    const Qt::Alignment towardsNumber = (leftToRight ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
    for (QLabel* number : numbers_) {
        number->setAlignment(towardsWord | Qt::AlignVCenter);
    }
    for (QLabel* word : words_) {
        word->setAlignment(towardsNumber | Qt::AlignVCenter);
    }
}

void SeedPhraseView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) {
        AlignPairs();
    }
    QWidget::changeEvent(event);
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

#include "moc_SeedPhraseView.cpp"
