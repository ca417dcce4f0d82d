// What one case leaves in the process (the language it chose, the log set-up, the store
// connections it opened) is dropped before the next, so that a binary run whole gives each case a
// fresh start.
#include "app/languages/Languages.h"
#include "app/utils/Log.h"
#include "common/FastWalletKey.h"
#include "common/TempHome.h"
#include "core/database/sql/StoreOwner.h"

#include <QCoreApplication>

namespace velkor::test::start_case_resets_test {

namespace {
void ResetProcessState() {
    velkor::core::database::sql::StoreOwner::CloseAll();
    velkor::ResetLogging();
    // Back to no translation: English texts, left-to-right, no script fonts preferred.
    auto& translator = velkor::i18n::GetTranslator();
    velkor::i18n::InstallTranslator(translator, QStringLiteral("en_US"));
    QCoreApplication::removeTranslator(&translator.translator);
    translator.locale.clear();
}

// The cases write wallet files; the cheap key keeps each case quick.
[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);
[[maybe_unused]] const bool kRegistered = (velkor::test::ResetAfterEachCase(ResetProcessState), true);
}  // namespace
}  // namespace velkor::test::start_case_resets_test
