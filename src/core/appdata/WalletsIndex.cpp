#include "core/appdata/WalletsIndex.h"

#include "core/appdata/AppData.h"
#include "core/identity/WalletId.h"

#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace velkor::core::appdata {
namespace {

// The wallet folders (named by a wallet id) that hold a wallet file, newest file first.
std::vector<QUuid> WalletFolders(const QString& appData) {
    std::vector<std::pair<QDateTime, QUuid>> found;
    const QDir folder(appData);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QUuid uuid = QUuid::fromString(name);
        if (uuid.isNull() || uuid == GetLegacyWalletUuid() ||
            uuid.toString(QUuid::WithoutBraces) != name) {
            continue;
        }
        const QFileInfo wallet(folder.filePath(name + QStringLiteral("/quorvex.wallet")));
        if (wallet.isFile()) {
            found.emplace_back(wallet.lastModified(), uuid);
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<QUuid> uuids;
    for (const auto& entry : found) {
        uuids.push_back(entry.second);
    }
    return uuids;
}

}  // namespace

std::optional<WalletsIndex::Repair> WalletsIndex::RepairIfDamaged() {
    filesystem::Context* context = filesystem::GetContext();
    if (context == nullptr) {
        return std::nullopt;
    }
    const QString appData = filesystem::GetAppDataPath();
    // While a wallet of the older layouts waits for (or is half-way through) its migration, the
    // migration names it in the index when it finishes; the index is not the thing to repair.
    if (QFileInfo::exists(QDir(appData).filePath(QStringLiteral("quorvex.wallet"))) ||
        QFileInfo(QDir(appData).filePath(GetLegacyWalletUuid().toString(QUuid::WithoutBraces))).isDir()) {
        return std::nullopt;
    }
    const QString path = QDir(appData).filePath(QStringLiteral("wallets.data"));
    const bool exists = QFileInfo::exists(path);
    if (exists) {
        const auto text = filesystem::File::ReadTextFile(path);
        if (!text) {
            return std::nullopt;  // unreadable for now (permissions): nothing to judge
        }
        const auto parsed = nlohmann::json::parse(text->toStdString(), nullptr, false, true);
        if (parsed.is_object()) {
            return std::nullopt;
        }
    }
    const std::vector<QUuid> wallets = WalletFolders(appData);
    if (wallets.empty()) {
        return std::nullopt;
    }
    Repair repair;
    repair.wallets = int(wallets.size());
    if (exists) {
        repair.kept_as =
            path + QLatin1Char('.') +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".bak");
        const auto bytes = filesystem::File::ReadBinFile(path);
        if (!bytes || !context->file.WriteBinFile(repair.kept_as, *bytes)) {
            VLOG_ERROR(velkor::log::Main) << "cannot keep the damaged wallets index";
            return std::nullopt;
        }
    }
    nlohmann::json index = nlohmann::json::object();
    index["last-wallet"] = wallets[0].toString(QUuid::WithoutBraces).toStdString();
    if (wallets.size() > 1) {
        index["previous-wallet"] = wallets[1].toString(QUuid::WithoutBraces).toStdString();
    }
    if (!AppData::SaveWalletsData(index)) {
        return std::nullopt;
    }
    VLOG_WARN(velkor::log::Main) << "the wallets index was damaged or missing; rebuilt from "
                                 << wallets.size() << " wallet folders"
                                 << (exists ? ", the damaged file kept as " + repair.kept_as.toStdString()
                                            : std::string());
    return repair;
}

}  // namespace velkor::core::appdata
