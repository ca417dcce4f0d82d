#include "core/database/sql/VelkorDatabase.h"

#include "app/utils/Context.h"
#include "core/database/sql/FileLock.h"
#include "core/database/sql/IUpdater.h"
#include "core/database/sql/OperationFrame.h"
#include "core/database/sql/Query.h"
#include "core/database/sql/VelkorDatabaseCreators.h"
#include "core/database/sql/VelkorDatabaseUpdaters.h"

#include <QDateTime>
#include <QFile>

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
    ConnectionHandle handle = AcquireConnection(settings_);
    return handle->IsOpen();
}

bool VelkorDatabase::RemoveFile() {
    // Under the file's lock, so that no operation of this process has the file open, and with
    // the write-ahead log and shared-memory files: a log left behind would be replayed into a
    // new file of the same name.
    velkor::filesystem::Context* context = velkor::filesystem::GetContext();
    if (context == nullptr) {
        return false;
    }
    const QString path = settings_.GetFilePath();
    FileLock lock(path);
    bool removed = true;
    for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        removed = context->file.Remove(file) && removed;
    }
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
    ConnectionHandle handle = AcquireConnection(settings_);
    return handle->IsOpen() && BackupOpenFile(handle.GetDatabase());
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
    return QFile::copy(path, backup);
}

void VelkorDatabase::CloseConnections() {
    CloseThreadConnections();
}

bool VelkorDatabase::CreateOrUpdate(const std::optional<ProgressCallback>& progress) {
    ConnectionHandle handle = AcquireConnection(settings_);
    Database& database = handle.GetDatabase();
    if (!database.IsOpen()) {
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
