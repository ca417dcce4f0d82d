#pragma once

#include <QLineEdit>
#include <QList>
#include <QRegularExpression>

namespace velkor::widgets {

// A line edit that lets only acceptable text stand: after every edit by the user the new text is
// checked and, when it fails, the last accepted text comes back. Numeric mode (0, the default)
// takes decimal numbers with bounded integer and decimal digit counts, a typed comma counting as
// the decimal point; pattern mode (any other value) takes text matching one of the caller's
// regular expressions, applied as searches (callers anchor their own patterns).
// Text set from code is never checked.
class InputLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit InputLineEdit(QWidget* parent = nullptr);

    // At least the width that shows the whole current text.
    QSize minimumSizeHint() const override;

    // Sets the maximum digits before the decimal point (negative counts as 0), rebuilds the
    // pattern and empties the field.
    void SetMaxIntegerDigits(int digits);
    // Sets the maximum digits after the decimal point (negative counts as 0), rebuilds the
    // pattern and empties the field.
    void SetMaxDecimalDigits(int digits);
    // The digits allowed after the decimal point.
    int GetMaxDecimalDigits() const { return maxDecimalDigits_; }
    // Sets the mode and takes `patterns` unchanged as the pattern list; empties the field.
    void SetPatterns(int mode, const QList<QRegularExpression>& patterns);
    // With `rebuild` true, replaces the pattern list by the mode's own pattern (the numeric
    // pattern for the digit counts, or "\w" in pattern mode); does nothing otherwise.
    void UpdateValidators(bool rebuild);

private:
    // The gap the line edit keeps on each side of its text.
    static constexpr int kTextSideGap = 2;

    void OnTextEdited(const QString& text);
    void Restore(int cursor);
    bool Matches(const QString& text) const;

    int mode_ = 0;
    int maxIntegerDigits_ = 0;
    int maxDecimalDigits_ = 0;
    QList<QRegularExpression> patterns_;
    QString lastAccepted_;
};

}  // namespace velkor::widgets
