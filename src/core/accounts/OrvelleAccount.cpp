/*
 * Adapts the Bitcoin account to the fork through stateless overrides: the fee comes from a
 * constant, both signature converters return fixed values, and the broadcast check defers to
 * BitcoinAccount for texts it does not match.
 */
#include "core/accounts/OrvelleAccount.h"

#include "app/utils/Float100.h"
#include "core/coins/Coin.h"

#include <algorithm>

namespace velkor::core::accounts {

namespace {

// The fork's sighash field of every witness preimage, and the byte after every DER signature.
constexpr uint32_t kForkSighashField = 0x5D41;
constexpr uint8_t kForkDerSighashByte = 0x41;

}  // namespace

FeeInfo OrvelleAccount::UpdateNetworkFeeBody() {
    RequireConnected("fee price update failed for ORV: orvelle observer not connected");
    const FeeInfo fee{coin, coin->coin_value.ToSmallestUnits(utils::ParseFloat100("0.00001"))};
    return PublishNetworkFee(fee, "ORV");
}

std::string OrvelleAccount::GetBech32Hrp(bool testnet) const {
    return testnet ? kTestnetHrp : kMainnetHrp;
}

// The extra text counts only with `inputsSpent` true: "Missing Inputs" then matches after
// lowercasing, while other errors reach the base class with their case unchanged.
bool OrvelleAccount::CheckBroadcastError(bool inputsSpent, const std::string& error) const {
    if (!inputsSpent) {
        return BitcoinAccount::CheckBroadcastError(false, error);
    }
    std::string lower = error;
    // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
    // may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("missing inputs") != std::string::npos || BitcoinAccount::CheckBroadcastError(true, error);
}

unsigned OrvelleAccount::GetBech32PrefixLength() const {
    return IsTestnet() ? 6 : 5;
}

// The requested type is ignored, so each input signs with the same field.
bitcoin::chain::SighashTypeConverter OrvelleAccount::GetSighashTypeConverter() const {
    return [](uint32_t) { return kForkSighashField; };
}

bitcoin::chain::DerSighashTypeConverter OrvelleAccount::GetDerSighashTypeConverter() const {
    return [](uint32_t) { return kForkDerSighashByte; };
}

}  // namespace velkor::core::accounts

#include "moc_OrvelleAccount.cpp"
