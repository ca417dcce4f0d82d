/*
 * Builds the concrete store behind its interface, so callers need not include the VelkorDatabase
 * class.
 */
#include "core/database/sql/MakeVelkorDatabase.h"

#include "core/database/sql/VelkorDatabase.h"

namespace velkor::core::database::sql {

std::shared_ptr<IVelkorDatabase> MakeVelkorDatabase(const DatabaseSettings& settings) {
    return std::make_shared<VelkorDatabase>(settings);
}

}  // namespace velkor::core::database::sql
