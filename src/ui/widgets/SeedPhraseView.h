#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace velkor::widgets {

// A seed phrase (secret) shown as numbered words in four columns, numbered down each column, so
// that the words can be written down and checked one by one. The first column is where the
// window's language starts a line: the left, or the right in a right-to-left language. The label of word N is named
// "seedWordN" and the label of its number "seedNumberN". The words are wiped when the phrase is
// cleared or the view goes.
class SeedPhraseView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumns = 4;

    explicit SeedPhraseView(QWidget* parent = nullptr);
    ~SeedPhraseView() override;

    // Shows the words of `phrase`, separated by single spaces; an empty phrase clears the view.
    void SetPhrase(const QString& phrase);
    // The words shown, joined by single spaces; empty when none are shown.
    QString Phrase() const;
    bool IsEmpty() const;
    // Removes the words, wiping the texts that held them.
    void Clear();

protected:
    void changeEvent(QEvent* event) override;

private:
    void AlignPairs();

    QGridLayout* grid_ = nullptr;
    QList<QLabel*> numbers_;
    QList<QLabel*> words_;
    QString phrase_;
};

}  // namespace velkor::widgets
