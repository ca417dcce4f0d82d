#pragma once

#include "core/identity/WalletId.h"

#include <QString>
#include <QUuid>
#include <nlohmann/json_fwd.hpp>

namespace velkor::core::database {

// Where and how a wallet's SQLite database is opened; copied into every database user.
struct DatabaseSettings {
    QString driver = QStringLiteral("QSQLITE");
    QString name;
    QString directory;
    velkor::core::WalletId wallet_id;
    QUuid client_uuid;

    DatabaseSettings() = default;
    // As the default, named by the "database-name" of the network that the wallet's "config.json"
    // document selects; the name stays empty when the document names none.
    explicit DatabaseSettings(const nlohmann::json& config);

    // The database file: directory, separator, name, with "/" separators.
    QString GetFilePath() const;
    // Stores the folder with "/" separators.
    void SetDirectory(const QString& path);
    void SetWalletId(const velkor::core::WalletId& id);
    void SetClientUuid(const QUuid& uuid);
};

}  // namespace velkor::core::database
