#pragma once

#include "app/utils/Float100.h"
#include "core/bitcoin/chain/Script.h"
#include "core/transaction/BuildParams.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::transaction {

// Build parameters of a BTC-like account. The account's own builder accepts the type "send" and
// reads the fields below; absent fields take the defaults noted.
class BtcBuildParams : public BuildParams {
public:
    using BuildParams::BuildParams;

    // Take the fee out of the amount; absent means false.
    std::optional<bool> subtract_fee;
    // Amount in smallest units.
    std::optional<uint256_t> amount;
    // Destination address.
    std::optional<std::string> address;
    // Factor on the network fee rate; absent means 1.
    std::optional<float100_t> fee_multiplier;

    // A key that signs one input of a spend the caller builds itself (a swap contract's redeem or
    // refund). Secret: never logged or stored.
    struct KeyEntry {
        std::vector<uint8_t> private_key;
        std::vector<uint8_t> data;
        std::string text;
    };
    // The fields of a spend of a script output (the swap transactions): its fixed virtual size, the
    // output's script, the witness template, the spent output, the lock time and input sequence,
    // and the signing key of each input.
    std::optional<uint256_t> tx_size_vbytes;
    std::optional<bitcoin::chain::Script> script;
    std::optional<std::vector<bitcoin::chain::Bytes>> data_stack;
    std::optional<std::string> txid;
    std::optional<uint64_t> vout;
    std::optional<uint32_t> lock_time;
    std::optional<uint32_t> sequence;
    std::optional<std::map<uint32_t, KeyEntry>> keys;
    // The least fee of such a spend: a replacement must pay more than the one it replaces.
    std::optional<uint256_t> min_fee;
    // The fee of a spend both peers agreed on, so that both build the same transaction; it takes
    // the place of the rate.
    std::optional<uint256_t> fee;
};

}  // namespace velkor::core::transaction
