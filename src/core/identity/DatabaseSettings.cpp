#include "core/identity/DatabaseSettings.h"

#include "app/config/VelkorConfigurator.h"
#include "core/identity/DatabaseSecret.h"

#include <openssl/crypto.h>
#include <QDir>
#include <nlohmann/json.hpp>

namespace velkor::core::database {

namespace {
// Paths stay as the platform gives them: only the native separator becomes "/". A backslash is
// an ordinary character of a Linux folder name, and turning it into "/" here alone would put the
// database in another tree than the wallet file beside it.
QString ToForwardSlashes(const QString& path) {
    return QDir::fromNativeSeparators(path);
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

bool DatabaseSettings::HasRowKeys() const {
    return IsDatabaseSecret(database_secret) && !client_uuid.isNull();
}

}  // namespace velkor::core::database
