#include "core/database/sql/VelkorDatabase.h"

#include "app/utils/Context.h"
#include "app/utils/Log.h"
#include "core/database/sql/StoreOwner.h"
#include "core/database/sql/SchemaQueries.h"
#include "core/database/sql/IUpdater.h"
#include "core/database/sql/OperationFrame.h"
#include "core/database/sql/Query.h"
#include "core/database/sql/VelkorDatabaseCreators.h"
#include "core/database/sql/VelkorDatabaseUpdaters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace velkor::core::database::sql {

VelkorDatabase::VelkorDatabase(const DatabaseSettings& settings) : settings_(settings) {}

bool VelkorDatabase::RunStatement(const QString& statement,
                                  const std::vector<std::pair<QString, QVariant>>& binds) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        return Execute(query, statement, binds);
    });
}

bool VelkorDatabase::Open() {
    bool open = false;
    StoreOwner::Run(settings_, [&](Database& database) {
        open = database.Open();
        return open;
    });
    return open;
}

bool VelkorDatabase::RemoveFile() {
    // On the file's own thread with its connection closed first, so that nothing of this process
    // has the file open, and with the write-ahead log and shared-memory files: a log left behind
    // would be replayed into a new file of the same name.
    velkor::filesystem::Context* context = velkor::filesystem::GetContext();
    if (context == nullptr) {
        return false;
    }
    const QString path = settings_.GetFilePath();
    bool removed = true;
    StoreOwner::Run(settings_, [&](Database& database) {
        database.Close();
        for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
            removed = context->file.Remove(file) && removed;
        }
        return true;
    });
    StoreOwner::Close(path);
    return removed;
}

bool VelkorDatabase::FileExists() {
    return velkor::filesystem::GetContext() != nullptr &&
           velkor::filesystem::File::Exists(settings_.GetFilePath());
}

bool VelkorDatabase::Backup() {
    if (!FileExists()) {
        return false;
    }
    bool backedUp = false;
    StoreOwner::Run(settings_, [&](Database& database) {
        backedUp = database.Open() && BackupOpenFile(database);
        return backedUp;
    });
    return backedUp;
}

bool VelkorDatabase::BackupOpenFile(Database& database) {
    // Committed transactions may still sit in the write-ahead log (after a crash, or while
    // another connection keeps it); the copy below takes the main file only.
    QSqlQuery query = database.CreateQuery();
    if (!Execute(query, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"), {}) || !query.next() ||
        query.value(0).toInt() != 0) {
        return false;
    }
    query.clear();
    const QString path = settings_.GetFilePath();
    const QString backup =
        path + QDateTime::currentDateTime().toString(QStringLiteral("[MM.dd.yyyy-hh.mm.ss.zzz]")) +
        QStringLiteral(".bkp");
    // Closing the copy's own handle on the file drops every lock this process holds on it, the
    // connection's too: another process could then take the connection's log for an orphan and
    // delete it under it. The connection is closed at the end of this operation, and the next one
    // opens the file with its locks taken afresh.
    database.CloseAfterOperation();
    if (!QFile::copy(path, backup)) {
        return false;
    }
    RemoveOldBackups();
    return true;
}

namespace {

// Runs `look` on the file opened read-only through a connection of its own, which neither
// switches the journal mode nor creates a missing file; false when the file does not open.
bool LookReadOnly(const QString& path, const std::function<void(QSqlDatabase&)>& look) {
    if (!QFileInfo::exists(path)) {
        return false;
    }
    const QString name = QStringLiteral("read-only-probe-%1")
                             .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    bool opened = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        probe.setDatabaseName(path);
        opened = probe.open();
        if (opened) {
            look(probe);
            probe.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

}  // namespace

bool VelkorDatabase::IsForeignFile(const QString& path) {
    bool tables = false;
    bool known = false;
    LookReadOnly(path, [&](QSqlDatabase& probe) {
        QSqlQuery query(probe);
        if (query.exec(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%';"))) {
            while (query.next()) {
                tables = true;
                known = known || IsSchemaTableName(query.value(0).toString().toStdString());
            }
        }
    });
    // A file that is no database at all fails the query and is left to the normal run, which
    // refuses it too; a new or empty file becomes a wallet store.
    return tables && !known;
}

bool VelkorDatabase::IsNotADatabaseFile(const QString& path) {
    static const QByteArray kHeader("SQLite format 3\0", 16);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        return false;
    }
    return file.read(kHeader.size()) != kHeader;
}

std::optional<size_t> VelkorDatabase::CountCoinSwapRows() {
    std::optional<size_t> count;
    RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (Execute(query, QStringLiteral("SELECT COUNT(*) FROM coin_swaps;"), {}) && query.next()) {
            count = size_t(query.value(0).toULongLong());
        }
        return count.has_value();
    });
    return count;
}

void VelkorDatabase::RemoveOldBackups() {
    // Every run that has something to change makes a full-size copy first; runs cut short by a
    // crash would otherwise pile them up for ever.
    const QFileInfo file(settings_.GetFilePath());
    const QString prefix = file.fileName() + QLatin1Char('[');
    std::vector<std::pair<QDateTime, QString>> backups;
    for (const QString& name : QDir(file.absolutePath()).entryList(QDir::Files)) {
        if (!name.startsWith(prefix) || !name.endsWith(QStringLiteral("].bkp"))) {
            continue;
        }
        const QString stamp = name.mid(prefix.size(), name.size() - prefix.size() - 5);
        const QDateTime time = QDateTime::fromString(stamp, QStringLiteral("MM.dd.yyyy-hh.mm.ss.zzz"));
        if (time.isValid()) {
            backups.emplace_back(time, name);
        }
    }
    if (backups.size() <= kKeptBackups) {
        return;
    }
    std::sort(backups.begin(), backups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    velkor::filesystem::Context* context = velkor::filesystem::GetContext();
    for (size_t i = kKeptBackups; i < backups.size() && context != nullptr; ++i) {
        context->file.Remove(QDir(file.absolutePath()).filePath(backups[i].second));
    }
}

void VelkorDatabase::CloseConnections() {
    StoreOwner::Close(settings_.GetFilePath());
}

bool VelkorDatabase::CreateOrUpdate(const std::optional<ProgressCallback>& progress) {
    // Another program's database must not get the wallet's tables added (and be migrated as if it
    // were an old wallet store); it is looked at read-only, before the store's own connection
    // would switch its journal mode, and left exactly as it is.
    if (FileExists() && IsForeignFile(settings_.GetFilePath())) {
        VLOG_ERROR(velkor::log::Database) << "Failed to create or update database: "
                                          << settings_.GetFilePath().toStdString()
                                          << " is not a wallet database; it is left untouched";
        return false;
    }
    bool updated = false;
    StoreOwner::Run(settings_, [&](Database& database) {
        updated = UpdateOpenFile(database, progress);
        return updated;
    });
    return updated;
}

bool VelkorDatabase::UpdateOpenFile(Database& database, const std::optional<ProgressCallback>& progress) {
    if (!database.Open()) {
        return false;
    }
    VelkorDatabaseCreators creators;
    VelkorDatabaseUpdaters updaters(&creators);

    const auto pending = updaters.CountPending(database);
    if (!pending) {
        return false;
    }
    const bool backup = *pending > 0 || creators.HasMissingTables(database) || updaters.NeedsUpdate(database);
    if (backup && !BackupOpenFile(database)) {
        return false;
    }
    if (!database.Transaction() || !updaters.Start(database)) {
        return false;
    }
    const uint64_t total = *pending + 3;
    uint64_t step = 0;
    const auto report = [&]() {
        ++step;
        if (progress) {
            (*progress)(step, total);
        }
    };
    while (updaters.HasNext()) {
        report();
        const auto updater = updaters.Next();
        if (!updater->Update(database) || !updater->WriteVersion(database)) {
            return false;
        }
    }
    updaters.Finish();
    report();
    if (!creators.CreateTables(database)) {
        return false;
    }
    report();
    if (!updaters.WriteVersion(database)) {
        return false;
    }
    if (!database.Commit()) {
        database.Rollback();
        return false;
    }
    report();
    return true;
}

bool VelkorDatabase::SetUserData(const std::string& key, const std::string& value) {
    return RunInTransaction(settings_, [&](Database& database) {
        return Upsert(database,
                      {QStringLiteral("SELECT key FROM user_data WHERE key = :key;"),
                       QStringLiteral("UPDATE user_data SET value = :value WHERE key = :key;"),
                       QStringLiteral("INSERT INTO user_data (key, value) VALUES (:key, :value);")},
                      {{QStringLiteral(":key"), Text(key)}}, {{QStringLiteral(":value"), Text(value)}},
                      QString::fromStdString(key));
    });
}

bool VelkorDatabase::GetUserData(const std::string& key, std::optional<std::string>& value) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, QStringLiteral("SELECT key, value FROM user_data WHERE key = :key;"),
                     {{QStringLiteral(":key"), Text(key)}})) {
            return false;
        }
        if (query.next() && query.value(0).toString() == QString::fromStdString(key)) {
            value = query.value(1).toString().toStdString();
        }
        return true;
    });
}

}  // namespace velkor::core::database::sql
