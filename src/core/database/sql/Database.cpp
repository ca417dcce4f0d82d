#include "core/database/sql/Database.h"

#include "app/utils/Context.h"
#include "app/utils/Log.h"
#include "app/utils/ThreadSafety.h"
#include "core/database/sql/Query.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>

#include <map>
#include <memory>
#include <mutex>

namespace velkor::core::database::sql {

namespace {

utils::Mutex& ConnectionRegistryMutex() {
    static utils::Mutex mutex;
    return mutex;
}

// Qt connections are registered under the owning thread's id in decimal.
QString ThreadConnectionName() {
    return QString::number(reinterpret_cast<quint64>(QThread::currentThreadId()));
}

struct ConnectionDeleter {
    void operator()(QSqlDatabase* connection) const {
        utils::LockGuard guard(ConnectionRegistryMutex());
        connection->close();
        delete connection;
        QSqlDatabase::removeDatabase(ThreadConnectionName());
    }
};

using ConnectionMap = std::map<QString, std::unique_ptr<QSqlDatabase, ConnectionDeleter>>;

// Thread-local, so every entry is closed and unregistered on its own thread when that thread
// ends: a worker that used the store leaves no connection behind.
ConnectionMap& ThreadConnections() {
    thread_local ConnectionMap connections;
    return connections;
}

QSqlDatabase* GetDatabaseByType(const QString& driver) {
    utils::LockGuard guard(ConnectionRegistryMutex());
    auto& connections = ThreadConnections();
    const auto found = connections.find(driver);
    if (found != connections.end()) {
        return found->second.get();
    }
    auto connection = std::unique_ptr<QSqlDatabase, ConnectionDeleter>(
        new QSqlDatabase(QSqlDatabase::addDatabase(driver, ThreadConnectionName())));
    QSqlDatabase* raw = connection.get();
    connections.emplace(driver, std::move(connection));
    return raw;
}

}  // namespace

Database::Database(const DatabaseSettings& settings)
    : settings_(settings), connection_(GetDatabaseByType(settings.driver)) {}

Database::~Database() {
    if (connection_ != nullptr && connection_->isValid() && connection_->isOpen()) {
        connection_->close();
    }
}

bool Database::Open() {
    if (connection_ == nullptr || !connection_->isValid()) {
        return false;
    }
    if (connection_->isOpen()) {
        return true;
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
    const QString path = settings_.GetFilePath();
    connection_->setDatabaseName(path);
    if (!connection_->open()) {
        VLOG_ERROR(velkor::log::Database) << "Database open failed (" << path.toStdString()
                                          << "): " << connection_->lastError().text().toStdString();
        return false;
    }
    // SQLite makes a new file with the umask's mode, and its -wal and -shm files take the main
    // file's: made private here, before the journal mode brings them.
    velkor::filesystem::File::RestrictToOwner(path);
    QSqlQuery query(*connection_);
    const bool pragmas = Query::Prepare(query, QStringLiteral("PRAGMA journal_mode = WAL;")) &&
                         Query::Exec(query) && (query.clear(), true) &&
                         Query::Prepare(query, QStringLiteral("PRAGMA synchronous = FULL;")) &&
                         Query::Exec(query);
    if (!pragmas) {
        query.clear();
        connection_->close();
        return false;
    }
    return true;
}

bool Database::IsOpen() const {
    return connection_ != nullptr && connection_->isValid() && connection_->isOpen();
}

void Database::Close() {
    if (connection_ != nullptr) {
        connection_->close();
    }
}

QSqlQuery Database::CreateQuery() const {
    return QSqlQuery(*connection_);
}

bool Database::Transaction() {
    if (connection_ == nullptr || !connection_->isValid()) {
        return false;
    }
    if (connection_->transaction()) {
        return true;
    }
    VLOG_ERROR(velkor::log::Database)
        << "Transaction failed! " << connection_->lastError().text().toStdString();
    return false;
}

bool Database::Commit() {
    if (connection_ == nullptr || !connection_->isValid()) {
        return false;
    }
    if (connection_->commit()) {
        return true;
    }
    VLOG_ERROR(velkor::log::Database) << "Commit failed! " << connection_->lastError().text().toStdString();
    return false;
}

bool Database::Rollback() {
    if (connection_ == nullptr || !connection_->isValid()) {
        return false;
    }
    if (connection_->rollback()) {
        return true;
    }
    VLOG_ERROR(velkor::log::Database) << "Rollback failed! " << connection_->lastError().text().toStdString();
    return false;
}

void CloseThreadConnections() {
    ThreadConnections().clear();
}

}  // namespace velkor::core::database::sql
