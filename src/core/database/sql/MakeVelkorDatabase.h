#pragma once

#include "core/database/IVelkorDatabase.h"
#include "core/identity/DatabaseSettings.h"

namespace velkor::core::database::sql {

// A new store object holding a copy of the settings; fails only by the allocation exception.
std::shared_ptr<IVelkorDatabase> MakeVelkorDatabase(const DatabaseSettings& settings);

}  // namespace velkor::core::database::sql
