#include "core/database/sql/Database.h"

#include "app/utils/Context.h"
#include "app/utils/Log.h"
#include "core/database/sql/Query.h"

#include <QSqlDatabase>
#include <QFile>
#include <QSqlError>

#include <atomic>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace velkor::core::database::sql {

namespace {

std::atomic<uint64_t>& Opens() {
    static std::atomic<uint64_t> opens{0};
    return opens;
}

// Each connection is registered under a name of its own: several files may each have one.
QString NextConnectionName() {
    static std::atomic<uint64_t> next{0};
    return QStringLiteral("velkor-store-%1").arg(++next);
}

}  // namespace

Database::Database(const DatabaseSettings& settings)
    : settings_(settings),
      connection_name_(NextConnectionName()),
      connection_(std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(settings.driver, connection_name_))) {}

Database::~Database() {
    Close();
    // The registry keeps a copy of the connection; both must be gone before it is removed.
    connection_.reset();
    QSqlDatabase::removeDatabase(connection_name_);
}

std::optional<std::pair<uint64_t, uint64_t>> Database::FileIdentity(const QString& path) {
#if defined(Q_OS_UNIX)
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return std::make_pair(uint64_t(info.st_dev), uint64_t(info.st_ino));
#else
    // A file held open cannot be removed or replaced here, so the open file is the one at the path.
    (void)path;
    return std::make_pair(uint64_t(0), uint64_t(0));
#endif
}

bool Database::Open() {
    if (!connection_->isValid()) {
        return false;
    }
    const QString path = settings_.GetFilePath();
    if (connection_->isOpen()) {
        // Removed or replaced behind the connection's back: an operation works on the file at the
        // path, as a fresh open would, never on one nobody can reach any more.
        if (FileIdentity(path) == opened_file_) {
            return true;
        }
        VLOG_INFO(velkor::log::Database) << "Database file " << path.toStdString()
                                         << " was removed or replaced; opening it again";
        Close();
    }
    velkor::filesystem::Context* context = velkor::filesystem::GetContext();
    if (context == nullptr) {
        return false;
    }
    if (!velkor::filesystem::Dir::Exists(settings_.directory) &&
        !context->dir.MakePath(settings_.directory)) {
        VLOG_ERROR(velkor::log::Database) << "Database open failed: path to database not created.";
        return false;
    }
    connection_->setDatabaseName(path);
    ++Opens();
    if (!connection_->open()) {
        VLOG_ERROR(velkor::log::Database) << "Database open failed (" << path.toStdString()
                                          << "): " << connection_->lastError().text().toStdString();
        return false;
    }
    // SQLite makes a new file with the umask's mode, and its -wal and -shm files take the main
    // file's: made private here, before the journal mode brings them.
    velkor::filesystem::File::RestrictToOwner(path);
    opened_file_ = FileIdentity(path);
    QSqlQuery query(*connection_);
    const bool pragmas = Query::Prepare(query, QStringLiteral("PRAGMA journal_mode = WAL;")) &&
                         Query::Exec(query) && (query.clear(), true) &&
                         Query::Prepare(query, QStringLiteral("PRAGMA synchronous = FULL;")) &&
                         Query::Exec(query);
    if (!pragmas) {
        query.clear();
        Close();
        return false;
    }
    return true;
}

bool Database::IsOpen() const {
    return connection_->isValid() && connection_->isOpen();
}

void Database::Close() {
    in_transaction_ = false;
    close_after_operation_ = false;
    opened_file_.reset();
    if (connection_->isOpen()) {
        connection_->close();
    }
}

QSqlQuery Database::CreateQuery() const {
    return QSqlQuery(*connection_);
}

bool Database::Transaction() {
    if (!connection_->isValid()) {
        return false;
    }
    if (connection_->transaction()) {
        in_transaction_ = true;
        return true;
    }
    VLOG_ERROR(velkor::log::Database)
        << "Transaction failed! " << connection_->lastError().text().toStdString();
    return false;
}

bool Database::Commit() {
    if (!connection_->isValid()) {
        return false;
    }
    if (connection_->commit()) {
        in_transaction_ = false;
        return true;
    }
    VLOG_ERROR(velkor::log::Database) << "Commit failed! " << connection_->lastError().text().toStdString();
    return false;
}

bool Database::Rollback() {
    if (!connection_->isValid()) {
        return false;
    }
    const bool rolledBack = connection_->rollback();
    // A failed rollback leaves nothing to retry: the operation's frame closes the connection.
    in_transaction_ = false;
    if (rolledBack) {
        return true;
    }
    VLOG_ERROR(velkor::log::Database) << "Rollback failed! " << connection_->lastError().text().toStdString();
    return false;
}

uint64_t Database::OpenCount() {
    return Opens().load();
}

}  // namespace velkor::core::database::sql
