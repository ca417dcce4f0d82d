/*
 * Checks that installing a language by code or by displayed name loads its compiled translation,
 * records the locale, and sets the layout direction and the substitutes for the interface font.
 * The tests share one translator from GetTranslator() and change application-wide state, so a test
 * that looks at installed state first installs the language it needs instead of relying on test
 * order. The font tests compare what is really drawn with a reference font list. Widgets, pixmaps
 * and fonts need a running QApplication.
 */
#include "app/languages/Languages.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QIcon>
#include <QWidget>

namespace velkor::test::languages_test {

using namespace velkor::i18n;

namespace {

// Counts the language-change events a widget receives.
class LanguageWatcher : public QWidget {
public:
    // Never reset, so expected values add up over a test: 1 after the first language, 2 after the
    // second.
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            ++changes;
        }
        QWidget::changeEvent(event);
    }
};

}  // namespace

TEST(Languages, EveryLanguageLoadsItsOwnTranslationAndFlag) {
    ASSERT_EQ(Languages.size(), 12u);
    AppTranslator& translator = GetTranslator();
    for (const auto& [code, language] : Languages) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(language.translation, ":/i18n/quorvex_" + code);
        ASSERT_TRUE(InstallTranslator(translator, code));
        EXPECT_EQ(translator.locale, code);
        EXPECT_FALSE(translator.translator.isEmpty());
        EXPECT_EQ(translator.translator.filePath(), language.translation + ".qm");
        EXPECT_FALSE(QCoreApplication::translate("ProgressBar", "Cancel").isEmpty());
        // The compiled file holds the language's own texts, not copies of the English ones.
        if (code != "en_US") {
            // translate() returns the source text when it finds no entry, so this also catches a
            // missing translation.
            EXPECT_NE(QCoreApplication::translate("InitUIWidget", "NEW WALLET"), "NEW WALLET");
            EXPECT_NE(QCoreApplication::translate("QObject", "Failed to load wallet data: %1"),
                      "Failed to load wallet data: %1");
        }
        EXPECT_TRUE(QFile::exists(language.flag));
        // Building a QIcon from a path reports no error; asking for a pixmap forces the image to
        // be decoded.
        EXPECT_FALSE(QIcon(language.flag).pixmap(30, 20).isNull());
    }
}

TEST(Languages, PersianTurnsTheLayoutRightToLeftAndTheNextLanguageBack) {
    // Must exist before the install to be told of it; it sets no direction of its own and so
    // follows the application's.
    LanguageWatcher watcher;
    AppTranslator& translator = GetTranslator();
    ASSERT_TRUE(InstallTranslator(translator, "fa_IR"));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(watcher.layoutDirection(), Qt::RightToLeft);
    // Widgets get the language change through the event queue, so the count is read only once the
    // queue has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(watcher.changes, 1);

    ASSERT_TRUE(ChangeLanguage(translator, "Deutsch"));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(translator.locale, "de_DE");
    QCoreApplication::processEvents();
    EXPECT_EQ(watcher.changes, 2);
}

// "de_AT" has no entry, so "de" leads to "de_DE". "e" is too short to match, though "en_US" begins
// with it, and "uk_UA" finds nothing because the table's key is "ua_UA".
TEST(Languages, CodesFallBackToTheFirstEntryWithTheSameTwoLetters) {
    const struct {
        const char* code;
        const char* entry;  // nullptr: no language
    } cases[] = {{"de_AT", "de_DE"}, {"en", "en_US"},    {"es_ES", "es_AR"}, {"pt_PT", "pt_BR"},
                 {"zh_TW", "zh_CN"}, {"uk_UA", nullptr}, {"e", nullptr},     {"", nullptr},
                 {"fr_FR", nullptr}, {"ua_UA", "ua_UA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const Language* language = GetLanguage(c.code);
        if (c.entry == nullptr) {
            EXPECT_EQ(language, nullptr);
        } else {
            ASSERT_NE(language, nullptr);
            // Compares addresses: the result must point into Languages itself, not at a copy.
            EXPECT_EQ(language, &Languages.at(c.entry));
        }
    }
}

TEST(Languages, InstallKeepsTheCodeAsGivenAndRefusesUnknownOnes) {
    AppTranslator& translator = GetTranslator();
    ASSERT_TRUE(InstallTranslator(translator, "de_AT"));
    EXPECT_EQ(translator.locale, "de_AT");
    // The locale stays "de_AT" while the file loaded is that of the fallback entry.
    EXPECT_EQ(translator.translator.filePath(), ":/i18n/quorvex_de_DE.qm");

    EXPECT_FALSE(InstallTranslator(translator, "uk_UA"));
    // A refused code leaves the previous locale in place.
    EXPECT_EQ(translator.locale, "de_AT");
}

TEST(Languages, NamesAreMatchedExactly) {
    EXPECT_EQ(FindLocaleByLanguageName("Zulu"), std::optional<QString>("zu_ZA"));
    EXPECT_EQ(FindLocaleByLanguageName("فارسی"), std::optional<QString>("fa_IR"));
    EXPECT_EQ(FindLocaleByLanguageName("deutsch"), std::nullopt);
    EXPECT_EQ(FindLocaleByLanguageName("isiZulu"), std::nullopt);

    AppTranslator& translator = GetTranslator();
    EXPECT_TRUE(ChangeLanguage(translator, "Zulu"));
    EXPECT_EQ(translator.locale, "zu_ZA");
    EXPECT_FALSE(ChangeLanguage(translator, "zulu"));
    EXPECT_EQ(translator.locale, "zu_ZA");
}

// The families that draw `text` in `font`, as the system names them (names can be localised and
// come in either case).
QString FamiliesDrawing(QFont font, const char* text) {
    font.setPixelSize(14);
    QTextLayout layout(QString::fromUtf8(text), font);
    // A layout has no glyph runs until a line is created. Each run has a single font, so text that
    // needs fallbacks yields several runs.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        families << run.rawFont().familyName().toLower();
    }
    families.removeDuplicates();
    families.sort();
    return families.join(", ");
}

// Han characters look different in Chinese and Japanese fonts; whatever the system's language,
// a language's text in the interface's font must come out in DejaVu and that language's own font,
// not in the other's or in a mix. Qt keeps fonts it has resolved, so each language is checked at
// start in a process of its own.
void ExpectOwnFont(const char* code, const char* text, const char* family) {
    // With that font present, the Latin "NEW" would not come out in DejaVu and the comparison
    // would fail. The skip returns only from this helper, so callers must do nothing after it.
    if (QFontDatabase::hasFamily("Montserrat")) {
        GTEST_SKIP() << "the interface font is installed here and draws only Latin text";
    }
    ASSERT_TRUE(InstallTranslator(GetTranslator(), code));
    QFont own;
    own.setFamilies({"DejaVu Sans", family});
    EXPECT_EQ(FamiliesDrawing(QFont("Montserrat"), text).toStdString(), FamiliesDrawing(own, text).toStdString());
}

TEST(Languages, ChineseIsDrawnWithAChineseFontOnAnySystem) {
    ExpectOwnFont("zh_CN", "NEW 请抄写下您的助记词并妥善保管在安全的地方", "WenQuanYi Micro Hei");
}

TEST(Languages, JapaneseIsDrawnWithAJapaneseFontOnAnySystem) {
    ExpectOwnFont("ja_JP", "NEW 24語のシードフレーズを書き留め、安全な場所に保管してください", "IPAPGothic");
}

TEST(Languages, OtherLanguagesLeaveTheFontsAlone) {
    // Japanese goes first so that there is a substitute to remove; otherwise the last check could
    // pass without German clearing anything.
    ASSERT_TRUE(InstallTranslator(GetTranslator(), "ja_JP"));
    ASSERT_FALSE(QFont::substitutes("Montserrat").isEmpty());
    ASSERT_TRUE(InstallTranslator(GetTranslator(), "de_DE"));
    EXPECT_TRUE(QFont::substitutes("Montserrat").isEmpty());
}
}  // namespace velkor::test::languages_test
