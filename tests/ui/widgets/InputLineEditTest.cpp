/*
 * Sends key presses to an InputLineEdit and checks the text and cursor left behind. A numeric mode
 * follows the digit counts, and SetPatterns switches to a pattern mode with the caller's
 * expressions. User edits are checked as they arrive, so a refused key leaves the text from before
 * it, while setText goes in unchecked. The digit setters also empty the field, so limits have to
 * be set before text is typed.
 */
#include "ui/widgets/InputLineEdit.h"

#include <gtest/gtest.h>
#include <QTest>

#include <string>
#include <vector>

using velkor::widgets::InputLineEdit;

namespace {

// Types like a user: '\b' is Backspace, '<' is the Left arrow, every other character is typed.
void Type(InputLineEdit& field, const std::string& keys) {
    // One key event per character makes the field check every intermediate text: "12.345678901" is
    // twelve edits, of which only the last is reverted.
    for (char key : keys) {
        if (key == '\b') {
            QTest::keyClick(&field, Qt::Key_Backspace);
        } else if (key == '<') {
            QTest::keyClick(&field, Qt::Key_Left);
        } else {
            QTest::keyClick(&field, key);
        }
    }
}

struct NumericCase {
    const char* name;
    int integerDigits;
    int decimalDigits;
    std::string keys;
    QString text;
    int cursor;
};

}  // namespace

// A reverted edit restores the text but not the cursor's old place. In "12.5<<<x" three Left
// presses move the cursor from 4 to 1, the x takes it to 2, and there it stays. After "12a" it
// would be at 3, but the restored text ends at 2.
TEST(InputLineEdit, NumericEditsAreAcceptedOrReverted) {
    const std::vector<NumericCase> cases = {
        {"integer part", 8, 8, "12", "12", 2},
        {"trailing point", 8, 8, "12.", "12.", 3},
        {"eight decimals", 8, 8, "12.34567890", "12.34567890", 11},
        {"ninth decimal reverted", 8, 8, "12.345678901", "12.34567890", 11},
        {"ninth integer digit reverted", 8, 8, "123456789", "12345678", 8},
        {"nine decimals reverted", 8, 8, "1.123456789", "1.12345678", 10},
        {"comma becomes point", 8, 8, "12,", "12.", 3},
        {"leading point gets a zero", 8, 8, ".", "0.", 2},
        {"leading comma gets a zero", 8, 8, ",", "0.", 2},
        {"digit after the added zero", 8, 8, ".5", "0.5", 3},
        {"surrounding space trimmed", 8, 8, "12 ", "12", 2},
        {"leading space leaves the field empty", 8, 8, " ", "", 0},
        {"second point reverted", 8, 8, "1.2.", "1.2", 3},
        {"letter at the end reverted", 8, 8, "12a", "12", 2},
        {"deleting everything empties", 8, 8, "12\b\b", "", 0},
        {"letter in the middle reverted, cursor kept", 8, 8, "12.5<<<x", "12.5", 2},
        {"point allowed without decimals", 8, 0, "5.", "5.", 2},
        {"decimal refused without decimal digits", 8, 0, "5.1", "5.", 2},
        {"no digits: nothing but the empty text", 0, 0, "1", "", 0},
        {"no digits: a point is refused too", 0, 0, ".", "", 0},
    };
    for (const NumericCase& c : cases) {
        SCOPED_TRACE(c.name);
        InputLineEdit field;
        field.SetMaxIntegerDigits(c.integerDigits);
        field.SetMaxDecimalDigits(c.decimalDigits);
        Type(field, c.keys);
        EXPECT_EQ(field.text(), c.text);
        EXPECT_EQ(field.cursorPosition(), c.cursor);
    }
}

// With no setter called the field acts like the rows with 0 and 0 digits: even one digit is
// refused.
TEST(InputLineEdit, ANewFieldAcceptsOnlyTheEmptyText) {
    InputLineEdit field;
    Type(field, "7");
    EXPECT_TRUE(field.text().isEmpty());
}

TEST(InputLineEdit, DigitSettersAndPatternsEmptyTheField) {
    InputLineEdit field;
    field.SetMaxIntegerDigits(8);
    field.SetMaxDecimalDigits(8);
    Type(field, "12.5");
    ASSERT_EQ(field.text(), "12.5");

    // Setting the count already in force is not a no-op: it still discards what the user typed.
    field.SetMaxDecimalDigits(8);  // same count
    EXPECT_TRUE(field.text().isEmpty());

    // The last accepted text went with it: a rejected edit now falls back to empty.
    Type(field, "x");
    EXPECT_TRUE(field.text().isEmpty());
}

TEST(InputLineEdit, TextSetFromCodeIsNotChecked) {
    InputLineEdit field;
    field.SetMaxIntegerDigits(2);
    field.setText("not a number");
    EXPECT_EQ(field.text(), "not a number");
}

TEST(InputLineEdit, PatternModeTestsTheUntouchedTextAgainstTheCallersPatterns) {
    InputLineEdit field;
    // Intermediate texts must match as well, which {0,33} allows: "1" alone already passes.
    field.SetPatterns(1, {QRegularExpression("^[13][a-km-zA-HJ-NP-Z1-9]{0,33}$")});
    Type(field, "1Ab");
    EXPECT_EQ(field.text(), "1Ab");
    Type(field, "0");  // '0' is outside the alphabet
    EXPECT_EQ(field.text(), "1Ab");
    EXPECT_EQ(field.cursorPosition(), 3);
    Type(field, " ");  // no trimming in pattern mode
    EXPECT_EQ(field.text(), "1Ab");
    // The last Backspace leaves an empty text, which the pattern itself does not match; it is
    // accepted all the same.
    Type(field, "\b\b\b");
    EXPECT_TRUE(field.text().isEmpty());
}

TEST(InputLineEdit, PatternModeWithAnEmptyListRejectsEveryEdit) {
    InputLineEdit field;
    field.SetPatterns(1, {});
    Type(field, "a1,");
    EXPECT_TRUE(field.text().isEmpty());
}

TEST(InputLineEdit, DigitSetterInPatternModeFallsBackToAWordCharacterSearch) {
    InputLineEdit field;
    field.SetPatterns(1, {});
    field.SetMaxIntegerDigits(3);
    Type(field, "-");
    EXPECT_TRUE(field.text().isEmpty());  // holds no word character
    Type(field, "a");
    EXPECT_EQ(field.text(), "a");
    Type(field, "-!");  // unanchored search: still holds the 'a'
    EXPECT_EQ(field.text(), "a-!");
}
