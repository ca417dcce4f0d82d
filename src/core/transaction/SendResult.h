#pragma once

#include "core/transaction/ISendResult.h"
#include "core/transaction/ResultError.h"

namespace velkor::core::transaction {

// The base of every chain family's send result: the error flag and text.
class SendResult : public ResultError<ISendResult> {};

}  // namespace velkor::core::transaction
