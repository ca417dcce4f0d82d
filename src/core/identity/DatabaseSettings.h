#pragma once

#include "core/identity/WalletId.h"

#include <QString>
#include <QUuid>
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::core::database {

// Where and how a wallet's SQLite database is opened; copied into every database user.
struct DatabaseSettings {
    QString driver = QStringLiteral("QSQLITE");
    QString name;
    QString directory;
    velkor::core::WalletId wallet_id;
    QUuid client_uuid;
    // The wallet's database secret (MakeDatabaseSecret), the secret input of the encrypted rows'
    // keys; empty until the wallet is unlocked. Never stored or logged; wiped with the settings.
    std::string database_secret;

    DatabaseSettings() = default;
    DatabaseSettings(const DatabaseSettings&) = default;
    DatabaseSettings(DatabaseSettings&&) noexcept = default;
    // Assignments wipe the secret they replace.
    DatabaseSettings& operator=(const DatabaseSettings& other);
    DatabaseSettings& operator=(DatabaseSettings&& other) noexcept;
    ~DatabaseSettings();
    // As the default, named by the "database-name" of the network that the wallet's "config.json"
    // document selects; the name stays empty when the document names none.
    explicit DatabaseSettings(const nlohmann::json& config);

    // The database file: directory, separator, name, with "/" separators.
    QString GetFilePath() const;
    // Stores the folder with "/" separators.
    void SetDirectory(const QString& path);
    void SetWalletId(const velkor::core::WalletId& id);
    void SetClientUuid(const QUuid& uuid);
    // Replaces the database secret (secret), wiping the previous one.
    void SetDatabaseSecret(const std::string& secret);
    // True when the settings carry a database secret and a client uuid: without both no
    // encrypted row (swap, order, confirmation) can be written or read.
    bool HasRowKeys() const;
};

}  // namespace velkor::core::database
