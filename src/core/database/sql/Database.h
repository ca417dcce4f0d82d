#pragma once

#include "core/identity/DatabaseSettings.h"

#include <QSqlQuery>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class QSqlDatabase;

namespace velkor::core::database::sql {

// The one connection of a wallet's database file, made, used and dropped on the file's own store
// thread (a Qt SQL connection may only be used where it was made). It stays open between
// operations; it is opened again only when it was closed, or when the file it has open is no
// longer the file at its path.
class Database {
public:
    explicit Database(const DatabaseSettings& settings);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    // Closes the connection and unregisters it.
    ~Database();

    // Opens the file (creating its folder and the file when missing) with WAL journaling and full
    // synchronisation; false, logged, when the folder, the file or a pragma fails. True at once
    // while the connection is open on the file its path names.
    bool Open();
    // True when the connection exists, is valid and is open.
    bool IsOpen() const;
    // Closes the connection; an open transaction is discarded with it.
    void Close();
    // A new query bound to this connection.
    QSqlQuery CreateQuery() const;

    // The transaction calls: true on success; a failure is logged with the driver's text; false
    // without a log when there is no valid connection.
    bool Transaction();
    bool Commit();
    bool Rollback();
    // True between a successful Transaction and its Commit or Rollback.
    bool InTransaction() const { return in_transaction_; }

    // Asks for the connection to be closed once the running operation ends: something in it
    // opened and closed the file outside the connection, which leaves the connection's file locks
    // released.
    void CloseAfterOperation() { close_after_operation_ = true; }
    bool ClosesAfterOperation() const { return close_after_operation_; }

    // The settings of the operation running now: the caller's, database secret included.
    const DatabaseSettings& GetSettings() const { return settings_; }
    // Puts the settings of the next operation in place, wiping the ones it replaces.
    void UseSettings(const DatabaseSettings& settings) { settings_ = settings; }

    // How many times a connection was opened on a database file in this process.
    static uint64_t OpenCount();

private:
    // The identity of the file at `path` (device and inode), where the platform lets a file that is
    // open be removed or replaced; nothing where it does not, or when no file is there.
    static std::optional<std::pair<uint64_t, uint64_t>> FileIdentity(const QString& path);

    DatabaseSettings settings_;
    QString connection_name_;
    std::unique_ptr<QSqlDatabase> connection_;
    bool in_transaction_ = false;
    bool close_after_operation_ = false;
    // The identity of the file the connection opened.
    std::optional<std::pair<uint64_t, uint64_t>> opened_file_;
};

}  // namespace velkor::core::database::sql
