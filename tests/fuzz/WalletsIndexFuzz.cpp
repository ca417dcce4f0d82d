// The wallets index ("wallets.data") with any content: the language and last-wallet readers, and
// the changes of one key that must keep every other key the file held.

#include "FuzzSupport.h"

#include "core/appdata/AppData.h"

#include "app/utils/FileSystem.h"

#include <QFile>
#include <QUuid>
#include <nlohmann/json.hpp>

namespace velkor::fuzz::wallets_index_fuzz {

using velkor::core::appdata::AppData;

VELKOR_FUZZ_TARGET(wallets_index) {
    velkor::fuzz::UseQtWithPrivateHome();
    velkor::filesystem::EnsureAppDataPath();
    const QString path = velkor::filesystem::GetAppDataPath() + QStringLiteral("/wallets.data");
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
                   static_cast<qint64>(size));
    }

    const auto before = AppData::LoadWalletsData();
    const bool isObject = before && before->is_object();
    const auto language = AppData::GetLanguage();
    const auto lastWallet = AppData::GetLastWallet();
    if (!isObject) {
        FUZZ_CHECK(!language && !lastWallet);
    } else {
        FUZZ_CHECK(language.has_value() ==
                   (before->contains("language") && (*before)["language"].is_string()));
    }

    // Setting the language keeps the rest of an index that could be read.
    FUZZ_CHECK(AppData::SetLanguage("fuzz-language"));
    const auto afterLanguage = AppData::LoadWalletsData();
    FUZZ_CHECK(afterLanguage && afterLanguage->is_object());
    nlohmann::json expected = isObject ? *before : nlohmann::json::object();
    expected["language"] = "fuzz-language";
    FUZZ_CHECK(*afterLanguage == expected);
    FUZZ_CHECK(AppData::GetLanguage() == std::optional<std::string>("fuzz-language"));
    FUZZ_CHECK(AppData::GetLastWallet() == lastWallet);

    const QUuid wallet = QUuid::fromString(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    FUZZ_CHECK(AppData::SetLastWallet(wallet));
    FUZZ_CHECK(AppData::GetLastWallet() == std::optional<QUuid>(wallet));
    FUZZ_CHECK(AppData::GetLanguage() == std::optional<std::string>("fuzz-language"));
    return 0;
}
}  // namespace velkor::fuzz::wallets_index_fuzz
