#pragma once

#include "core/transaction/IBuildResult.h"
#include "core/transaction/ResultError.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <memory>
#include <optional>
#include <string>

namespace velkor::core::coins {
struct Coin;
}

namespace velkor::core::transaction {

// The base of every chain family's build result: the error flag and text.
class BuildResult : public ResultError<IBuildResult> {
protected:
    // The answer to the four keys every build result shares: "send-amount", "send-total-amount"
    // and "send-tx-fee" as decimal integers, "send-tx-fee-coin-uid" as the fee coin's uid (none
    // for a null coin). No value for another key or a field not set.
    static std::optional<std::string> AnswerSendValue(const std::string& key,
                                                      const std::optional<boost::multiprecision::uint256_t>& amount,
                                                      const std::optional<boost::multiprecision::uint256_t>& total,
                                                      const std::optional<boost::multiprecision::uint256_t>& fee,
                                                      const std::optional<std::shared_ptr<coins::Coin>>& feeCoin);
};

}  // namespace velkor::core::transaction
