#pragma once

#include "core/accounts/BitcoinAccount.h"

namespace velkor::core::accounts {

// The account of Orvelle, a Bitcoin fork: a BitcoinAccount with the fork's address prefix
// ("orv", "torv"), its own signature-hash values (the preimage ends 41 5D 00 00, endorsements end
// with 0x41), its nodes' broadcast error texts and a fixed fee rate that needs no server.
class OrvelleAccount : public BitcoinAccount {
    Q_OBJECT

public:
    using BitcoinAccount::BitcoinAccount;

    // The human-readable parts of the fork's segwit addresses on the main and the test network.
    static constexpr const char* kMainnetHrp = "orv";
    static constexpr const char* kTestnetHrp = "torv";

    std::string GetBech32Hrp(bool testnet) const override;
    bool CheckBroadcastError(bool inputsSpent, const std::string& error) const override;
    // The length of "torv1q" on the test network, of "orv1q" otherwise (also for "1p").
    unsigned GetBech32PrefixLength() const override;
    unsigned GetTaprootPrefixLength() const override { return GetBech32PrefixLength(); }

protected:
    // The fixed rate of 0.00001 coins per 1000 virtual bytes; fails while disconnected.
    FeeInfo UpdateNetworkFeeBody() override;
    bitcoin::chain::SighashTypeConverter GetSighashTypeConverter() const override;
    bitcoin::chain::DerSighashTypeConverter GetDerSighashTypeConverter() const override;
};

}  // namespace velkor::core::accounts
