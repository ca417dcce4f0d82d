/*
 * Turns the amounts, fee and fee coin that a derived result passes in from its own optional fields
 * into text, with the key choosing which one is answered.
 */
#include "core/transaction/BuildResult.h"

#include "core/coins/Coin.h"

namespace velkor::core::transaction {

namespace {

// A set zero comes back as "0", which callers can tell apart from an amount that was never set.
std::optional<std::string> AmountText(const std::optional<boost::multiprecision::uint256_t>& value) {
    if (!value) {
        return std::nullopt;
    }
    return value->str();
}

}  // namespace

std::optional<std::string> BuildResult::AnswerSendValue(const std::string& key,
                                                        const std::optional<boost::multiprecision::uint256_t>& amount,
                                                        const std::optional<boost::multiprecision::uint256_t>& total,
                                                        const std::optional<boost::multiprecision::uint256_t>& fee,
                                                        const std::optional<std::shared_ptr<coins::Coin>>& feeCoin) {
    if (key == "send-amount") {
        return AmountText(amount);
    }
    if (key == "send-total-amount") {
        return AmountText(total);
    }
    if (key == "send-tx-fee") {
        return AmountText(fee);
    }
    // The pointer is tested as well as the optional, because a set field can still hold a null
    // coin.
    if (key == "send-tx-fee-coin-uid" && feeCoin && *feeCoin) {
        return (*feeCoin)->coin_uid;
    }
    return std::nullopt;
}

}  // namespace velkor::core::transaction
