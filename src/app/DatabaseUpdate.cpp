/*
 * Opens the database if its file is missing, then runs the create-or-update step, turning failures
 * and exceptions alike into a logged false.
 */
#include "app/DatabaseUpdate.h"

#include "app/utils/Log.h"

#include <exception>

namespace velkor {

bool UpdateWalletDatabase(const std::shared_ptr<core::database::IVelkorDatabase>& database,
                          const core::database::ProgressCallback& progress) {
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        return false;
    }
    try {
        // An existing file is not opened here; CreateOrUpdate runs in both cases.
        if (!database->FileExists()) {
            database->Open();
        }
        if (!database->CreateOrUpdate(progress)) {
            VLOG_ERROR(log::Database) << "Failed to create or update database";
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        VLOG_ERROR(log::Database) << "Failed to create or update database: " << error.what();
    } catch (...) {
        // Catches thrown values not derived from std::exception, which would otherwise leave the
        // function.
        VLOG_ERROR(log::Database) << "Failed to create or update database: unknown error";
    }
    return false;
}

}  // namespace velkor
