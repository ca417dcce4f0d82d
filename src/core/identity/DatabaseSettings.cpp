#include "core/identity/DatabaseSettings.h"

#include "app/config/VelkorConfigurator.h"

#include <openssl/crypto.h>
#include <QDir>
#include <nlohmann/json.hpp>

namespace velkor::core::database {

namespace {
// fromNativeSeparators only knows the host's separator; folders written on Windows keep
// backslashes, so both forms are normalised.
QString ToForwardSlashes(QString path) {
    return QDir::fromNativeSeparators(path.replace(QLatin1Char('\\'), QLatin1Char('/')));
}
}  // namespace

DatabaseSettings::DatabaseSettings(const nlohmann::json& config)
    : name(QString::fromStdString(velkor::config::VelkorConfigurator::GetDatabaseName(config, std::string())
                                      .value_or(std::string()))) {}

QString DatabaseSettings::GetFilePath() const {
    return ToForwardSlashes(directory + QDir::separator() + name);
}

void DatabaseSettings::SetDirectory(const QString& path) {
    directory = ToForwardSlashes(path);
}

void DatabaseSettings::SetWalletId(const velkor::core::WalletId& id) {
    wallet_id = id;
}

void DatabaseSettings::SetClientUuid(const QUuid& uuid) {
    client_uuid = uuid;
}

void DatabaseSettings::SetDatabaseSecret(const std::string& secret) {
    OPENSSL_cleanse(database_secret.data(), database_secret.size());
    database_secret = secret;
}

DatabaseSettings& DatabaseSettings::operator=(const DatabaseSettings& other) {
    if (this != &other) {
        driver = other.driver;
        name = other.name;
        directory = other.directory;
        wallet_id = other.wallet_id;
        client_uuid = other.client_uuid;
        SetDatabaseSecret(other.database_secret);
    }
    return *this;
}

DatabaseSettings& DatabaseSettings::operator=(DatabaseSettings&& other) noexcept {
    if (this != &other) {
        driver = std::move(other.driver);
        name = std::move(other.name);
        directory = std::move(other.directory);
        wallet_id = std::move(other.wallet_id);
        client_uuid = other.client_uuid;
        OPENSSL_cleanse(database_secret.data(), database_secret.size());
        database_secret = std::move(other.database_secret);
    }
    return *this;
}

DatabaseSettings::~DatabaseSettings() {
    OPENSSL_cleanse(database_secret.data(), database_secret.size());
}

}  // namespace velkor::core::database
