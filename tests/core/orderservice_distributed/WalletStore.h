#pragma once

// A wallet's own store for the tests and benchmarks that run order services: a fresh database
// file at the current schema in `folder`, with a client uuid and a database secret of its own.

#include "core/database/sql/VelkorDatabase.h"
#include "core/identity/DatabaseSecret.h"
#include "core/identity/DatabaseSettings.h"

#include <QUuid>

#include <cstdint>
#include <vector>

namespace velkor::test {

// Empty settings when the store could not be made.
inline core::database::DatabaseSettings StoreIn(const QString& folder, uint8_t seed) {
    core::database::DatabaseSettings settings;
    settings.name = QStringLiteral("quorvex-testnet.db");
    settings.SetDirectory(folder);
    settings.SetWalletId(core::WalletId(QUuid::createUuid()));
    settings.SetClientUuid(QUuid::createUuid());
    const std::vector<uint8_t> secret(64, seed);
    settings.SetDatabaseSecret(core::database::MakeDatabaseSecret(secret.data(), secret.size()));
    core::database::sql::VelkorDatabase store(settings);
    if (!store.Open() || !store.CreateOrUpdate(std::nullopt)) {
        return {};
    }
    return settings;
}

}  // namespace velkor::test
