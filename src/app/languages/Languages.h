#pragma once

#include "app/languages/AppTranslator.h"
#include "app/languages/Language.h"

#include <QString>

#include <map>
#include <optional>

namespace velkor::i18n {

// The twelve user-interface languages by locale code, in code order (case-sensitive).
extern const std::map<QString, Language> Languages;

// The process-wide translator, created on first use with no language loaded. GUI thread only.
AppTranslator& GetTranslator();

// The entry for `code`; failing an exact match, the first entry (in code order) whose code
// starts with the same two characters; null when there is none or `code` is shorter than two.
const Language* GetLanguage(const QString& code);

// The code of the first entry whose native name equals `name` exactly; empty when none does.
std::optional<QString> FindLocaleByLanguageName(const QString& name);

// Loads the language found for `code` into `translator`, installs it in the application, sets the
// application's layout direction from the language and records `code` as current. False, with
// nothing installed, when no language matches or its translation does not load.
bool InstallTranslator(AppTranslator& translator, const QString& code);

// InstallTranslator for the language whose native name is `name`; false when none has that name.
bool ChangeLanguage(AppTranslator& translator, const QString& name);

}  // namespace velkor::i18n
