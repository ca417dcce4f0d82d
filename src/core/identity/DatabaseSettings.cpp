#include "core/identity/DatabaseSettings.h"

#include "app/config/VelkorConfigurator.h"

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

}  // namespace velkor::core::database
