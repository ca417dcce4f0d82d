#pragma once

#include "core/transaction/IBuildResult.h"
#include "core/transaction/ResultError.h"

namespace velkor::core::transaction {

// The base of every chain family's build result: the error flag and text.
class BuildResult : public ResultError<IBuildResult> {};

}  // namespace velkor::core::transaction
