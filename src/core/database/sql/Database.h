#pragma once

#include "core/identity/DatabaseSettings.h"

#include <QSqlQuery>

class QSqlDatabase;

namespace velkor::core::database::sql {

// One acquisition of the wallet's database file on the calling thread. The Qt connection object
// belongs to the thread (a Qt SQL connection may only be used where it was made); this object
// only opens and closes it.
class Database {
public:
    explicit Database(const DatabaseSettings& settings);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Opens the file (creating its folder and the file when missing) with WAL journaling and full
    // synchronisation; false, logged, when the folder, the file or a pragma fails.
    bool Open();
    // True when the thread's connection object exists, is valid and is open.
    bool IsOpen() const;
    // Closes the connection; the connection object stays registered for the thread.
    void Close();
    // A new query bound to this connection.
    QSqlQuery CreateQuery() const;

    // The transaction calls: true on success; a failure is logged with the driver's text; false
    // without a log when there is no valid connection.
    bool Transaction();
    bool Commit();
    bool Rollback();

    const DatabaseSettings& GetSettings() const { return settings_; }

private:
    DatabaseSettings settings_;
    QSqlDatabase* connection_ = nullptr;
};

// Closes and unregisters the calling thread's Qt connection objects; other threads' are untouched.
void CloseThreadConnections();

}  // namespace velkor::core::database::sql
