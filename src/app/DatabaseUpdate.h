#pragma once

// The database step of opening a wallet, as run on the application pool.

#include "core/database/IVelkorDatabase.h"

#include <memory>

namespace velkor {

// Creates the wallet's database file when missing and brings it to the current schema, reporting
// each step to `progress`. False (logged on the database channel) when there is no database
// object, a step fails or anything throws: the caller always gets an answer, so the progress
// dialog waiting on it always closes.
bool UpdateWalletDatabase(const std::shared_ptr<core::database::IVelkorDatabase>& database,
                          const core::database::ProgressCallback& progress);

}  // namespace velkor
