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

// The wallet the index names under `key` when its folder holds its wallet file.
std::optional<QUuid> NamedWallet(const nlohmann::json& index, const char* key, const QString& appData) {
    const auto found = index.find(key);
    if (found == index.end() || !found->is_string()) {
        return std::nullopt;
    }
    const QUuid uuid = QUuid::fromString(QString::fromStdString(found->get<std::string>()));
    const QString wallet = uuid.toString(QUuid::WithoutBraces) + QStringLiteral("/quorvex.wallet");
    if (uuid.isNull() || !QFileInfo(QDir(appData).filePath(wallet)).isFile()) {
        return std::nullopt;
    }
    return uuid;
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
    // What a sound index holds besides the wallets it names (the language, ...) is kept.
    nlohmann::json index = nlohmann::json::object();
    if (exists) {
        const auto text = filesystem::File::ReadTextFile(path);
        if (!text) {
            return std::nullopt;  // unreadable for now (permissions): nothing to judge
        }
        const auto parsed = nlohmann::json::parse(text->toStdString(), nullptr, false, true);
        if (parsed.is_object()) {
            // An index that still parses but lost its last wallet (emptied, or a byte of the id
            // changed) would leave every wallet behind the new-wallet page just the same.
            if (NamedWallet(parsed, "last-wallet", appData)) {
                return std::nullopt;
            }
            index = parsed;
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
    // A previous wallet the index still names soundly stays the one to fall back on.
    std::optional<QUuid> previous = NamedWallet(index, "previous-wallet", appData);
    if (!previous || *previous == wallets[0]) {
        previous = wallets.size() > 1 ? std::optional<QUuid>(wallets[1]) : std::nullopt;
    }
    index["last-wallet"] = wallets[0].toString(QUuid::WithoutBraces).toStdString();
    index.erase("previous-wallet");
    if (previous) {
        index["previous-wallet"] = previous->toString(QUuid::WithoutBraces).toStdString();
    }
    if (!AppData::SaveWalletsData(index)) {
        return std::nullopt;
    }
    VLOG_WARN(velkor::log::Main) << "the wallets index was damaged, missing or named no wallet; rebuilt from "
                                 << wallets.size() << " wallet folders"
                                 << (exists ? ", the damaged file kept as " + repair.kept_as.toStdString()
                                            : std::string());
    return repair;
}

}  // namespace velkor::core::appdata
