#include "ui/start/StartPageChoice.h"

#include "app/utils/FileSystem.h"
#include "core/appdata/AppData.h"
#include "core/identity/WalletId.h"

#include <QDir>

namespace velkor::ui::start {

namespace {

QString InAppData(const QString& name) {
    return QDir::fromNativeSeparators(filesystem::GetAppDataPath() + QDir::separator() + name);
}

}  // namespace

bool LegacyWalletFileExists() {
    return filesystem::File::Exists(InAppData(QStringLiteral("quorvex.wallet")));
}

bool LegacyWalletFolderExists() {
    return filesystem::Dir::Exists(
        InAppData(core::appdata::GetLegacyWalletUuid().toString(QUuid::WithoutBraces)));
}

bool LastWalletExists() {
    const std::optional<QUuid> last = core::appdata::AppData::GetLastWallet();
    return last.has_value() && core::appdata::AppData::Exists(core::WalletId(*last));
}

}  // namespace velkor::ui::start
