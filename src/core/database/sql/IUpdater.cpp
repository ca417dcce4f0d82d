/*
 * Reads, compares and records the schema version for one migration step. ReadVersion, NeedsUpdate
 * and WriteVersion each check that the version table exists before selecting from it, and share
 * SelectVersion for the number. The step's own From and To versions come from the derived class.
 */
#include "core/database/sql/IUpdater.h"

#include "core/database/sql/Database.h"
#include "core/database/sql/ICreator.h"
#include "core/database/sql/ICreators.h"
#include "core/database/sql/Query.h"
#include "core/database/sql/SchemaQueries.h"

#include <QVariant>

namespace velkor::core::database::sql {

namespace {

const QString kSelectVersion = QStringLiteral("SELECT database_version FROM version;");

// The stored version of the first row; nothing when the table has no row or the value is not a number.
bool SelectVersion(Database& database, std::optional<qulonglong>& version) {
    QSqlQuery query = database.CreateQuery();
    if (!Query::Prepare(query, kSelectVersion) || !Query::Exec(query)) {
        return false;
    }
    if (query.next()) {
        bool ok = false;
        const qulonglong value = query.value(0).toULongLong(&ok);
        if (ok) {
            version = value;
        }
    }
    // True means the query ran, even if no number was found; callers test the optional separately
    // to tell an empty table from a failed read.
    return true;
}

}  // namespace

IUpdater::IUpdater(ICreators* creators) : creators_(creators) {}

// Leaves `version` untouched when no number is stored, so the caller should pass an empty
// optional.
bool IUpdater::ReadVersion(Database& database, std::optional<unsigned>& version) {
    if (!SchemaTableExists("version", database)) {
        return false;
    }
    std::optional<qulonglong> stored;
    if (!SelectVersion(database, stored)) {
        return false;
    }
    if (stored) {
        version = static_cast<unsigned>(*stored);
    }
    return true;
}

bool IUpdater::NeedsUpdate(Database& database) {
    if (!SchemaTableExists("version", database)) {
        return true;
    }
    std::optional<qulonglong> stored;
    // A failed read counts as needing the update, just like a missing number. With a To version of
    // 4, a stored 3 gives true and a stored 4 gives false.
    if (!SelectVersion(database, stored) || !stored) {
        return true;
    }
    return *stored < GetToVersion();
}

bool IUpdater::WriteVersion(Database& database) {
    // Checked first, so without creators the call fails even when the table exists and its version
    // is already high enough.
    if (creators_ == nullptr) {
        return false;
    }
    if (!SchemaTableExists("version", database)) {
        const auto creator = creators_->GetCreator(GetFromVersion());
        if (!creator || !(*creator)->CreateTable("version", database)) {
            return false;
        }
    }
    std::optional<qulonglong> stored;
    if (!SelectVersion(database, stored)) {
        return false;
    }
    // The stored version is never lowered: a step to 3 that finds 5 reports success and writes
    // nothing.
    if (stored && *stored >= GetToVersion()) {
        return true;
    }
    QSqlQuery query = database.CreateQuery();
    if (!Query::Prepare(query, QStringLiteral("UPDATE version SET database_version = :database_version, "
                                              "product_version_major = :product_version_major, "
                                              "product_version_minor = :product_version_minor, "
                                              "product_version_patch = :product_version_patch, "
                                              "product_version_full = :product_version_full;"))) {
        return false;
    }
    BindVersionRow(query, GetToVersion());
    return Query::Exec(query);
}

}  // namespace velkor::core::database::sql
