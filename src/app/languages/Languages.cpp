#include "app/languages/Languages.h"

#include <QFont>
#include <QGuiApplication>

namespace velkor::i18n {

namespace {

Language Entry(const char* name, const char* flagCode, const char* locale, Qt::LayoutDirection direction) {
    return Language{QString::fromUtf8(name),
                    QStringLiteral(":/res/svg/flags/%1_flag.svg").arg(QLatin1String(flagCode)),
                    QStringLiteral(":/i18n/quorvex_%1").arg(QLatin1String(locale)), direction};
}

// The font families the interface's style sheets ask for. They are not installed on every system;
// Qt then substitutes another family, and which one draws Han characters (shared by Chinese and
// Japanese, but drawn differently in each) would follow the system's language, so Chinese on a
// system set to another language came out partly in a Japanese font.
const char* const kInterfaceFamilies[] = {"Roboto Mono", "Roboto Mono Medium", "Montserrat"};

// Makes the missing interface families fall back to DejaVu for Latin, Cyrillic and Persian text
// and then to the font of the language's own script (installed with the program's packages).
void PreferFontsFor(const Language& language) {
    QString scriptFamily;
    if (&language == &Languages.at(QStringLiteral("ja_JP"))) {
        scriptFamily = QStringLiteral("IPAPGothic");
    } else if (&language == &Languages.at(QStringLiteral("zh_CN"))) {
        scriptFamily = QStringLiteral("WenQuanYi Micro Hei");
    }
    for (const char* family : kInterfaceFamilies) {
        QFont::removeSubstitutions(QLatin1String(family));
        if (!scriptFamily.isEmpty()) {
            QFont::insertSubstitutions(QLatin1String(family), {QStringLiteral("DejaVu Sans"), scriptFamily});
        }
    }
}

}  // namespace

// The codes are the program's own: "ua_UA" for Ukrainian (not the system's uk_UA) and "es_AR"
// for Spanish are what stored settings hold.
const std::map<QString, Language> Languages = {
    {"de_DE", Entry("Deutsch", "DE", "de_DE", Qt::LeftToRight)},
    {"en_US", Entry("English", "US", "en_US", Qt::LeftToRight)},
    {"es_AR", Entry("Español", "ES", "es_AR", Qt::LeftToRight)},
    {"fa_IR", Entry("فارسی", "IR", "fa_IR", Qt::RightToLeft)},
    {"ja_JP", Entry("日本語", "JP", "ja_JP", Qt::LeftToRight)},
    {"nl_NL", Entry("Nederlands", "NL", "nl_NL", Qt::LeftToRight)},
    {"pt_BR", Entry("Português", "PT", "pt_BR", Qt::LeftToRight)},
    {"ro_RO", Entry("Română", "RO", "ro_RO", Qt::LeftToRight)},
    {"ru_RU", Entry("Русский", "RU", "ru_RU", Qt::LeftToRight)},
    {"ua_UA", Entry("Українська", "UA", "ua_UA", Qt::LeftToRight)},
    {"zh_CN", Entry("简体中文", "CN", "zh_CN", Qt::LeftToRight)},
    {"zu_ZA", Entry("Zulu", "ZA", "zu_ZA", Qt::LeftToRight)},
};

AppTranslator& GetTranslator() {
    static AppTranslator translator;
    return translator;
}

const Language* GetLanguage(const QString& code) {
    if (const auto exact = Languages.find(code); exact != Languages.end()) {
        return &exact->second;
    }
    if (code.size() < 2) {
        return nullptr;
    }
    const QStringView prefix = QStringView(code).left(2);
    for (const auto& [entryCode, language] : Languages) {
        if (entryCode.startsWith(prefix)) {
            return &language;
        }
    }
    return nullptr;
}

std::optional<QString> FindLocaleByLanguageName(const QString& name) {
    for (const auto& [code, language] : Languages) {
        if (language.name == name) {
            return code;
        }
    }
    return std::nullopt;
}

bool InstallTranslator(AppTranslator& translator, const QString& code) {
    const Language* language = GetLanguage(code);
    if (language == nullptr || !translator.translator.load(language->translation)) {
        return false;
    }
    // Installing the same translator again makes Qt send the language-change event again.
    QCoreApplication::installTranslator(&translator.translator);
    QGuiApplication::setLayoutDirection(language->direction);
    PreferFontsFor(*language);
    translator.locale = code;
    return true;
}

bool ChangeLanguage(AppTranslator& translator, const QString& name) {
    const std::optional<QString> code = FindLocaleByLanguageName(name);
    return code.has_value() && InstallTranslator(translator, *code);
}

}  // namespace velkor::i18n
