#include "core/bitcoin/CoinSelection.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkor::core::bitcoin {

namespace {

using boost::multiprecision::uint256_t;

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// The outputs of `spendable`, in order, until their sum reaches `target`; `sum` gets their sum.
UtxoData TakeUntil(const UtxoData& spendable, const uint256_t& target, uint256_t& sum) {
    sum = 0;
    UtxoData taken;
    for (const auto& entry : spendable) {
        if (sum >= target) {
            break;
        }
        KeyUtxos keyTaken;
        keyTaken.key = entry.key;
        for (const auto& utxo : entry.utxos) {
            if (sum >= target) {
                break;
            }
            sum += uint256_t(std::max<int64_t>(utxo.value, 0));
            keyTaken.utxos.push_back(utxo);
        }
        taken.push_back(std::move(keyTaken));
    }
    return taken;
}

CoinSelection Failed(CoinSelection::Error error) {
    CoinSelection result;
    result.error = error;
    return result;
}

}  // namespace

uint64_t CalculateTxFee(uint64_t rate, uint64_t virtualSize) {
    const double fee = std::ceil(static_cast<double>(rate) / 1000.0 * static_cast<double>(virtualSize));
    // 2^64: converting a double at or above it to uint64_t is undefined (0 on common targets).
    if (!(fee < 18446744073709551616.0)) {
        return kMax;
    }
    return static_cast<uint64_t>(fee);
}

CoinSelection CoinSelection::Select(const UtxoData& spendable, const Params& params, const SizeOf& sizeOf) {
    uint64_t amount = params.amount;
    if (amount == 0) {
        return Failed(Error::ZeroAmount);
    }
    uint64_t assumedFee = 0;
    for (int round = 0; round < params.max_rounds; ++round) {
        const uint256_t target = uint256_t(amount) + assumedFee;
        uint256_t sum;
        UtxoData inputs = TakeUntil(spendable, target, sum);
        // The inputs must pay for the outputs, or the transaction is invalid.
        if (sum < target) {
            return Failed(Error::InsufficientFunds);
        }
        // Below the last output taken, whose value fits in 63 bits.
        uint64_t change = static_cast<uint64_t>(sum - target);
        uint64_t dustToFee = 0;
        if (change > 0 && change < params.dust_limit) {
            // An output this small costs more to spend than it holds: it goes to the fee.
            dustToFee = change;
            change = 0;
        }
        const uint64_t size = sizeOf(inputs, amount, change);
        const uint64_t required = CalculateTxFee(params.fee_rate, size);
        if (assumedFee >= required) {
            if (assumedFee > kMax - dustToFee) {
                return Failed(Error::InsufficientFunds);
            }
            CoinSelection result;
            result.inputs = std::move(inputs);
            result.amount = amount;
            result.fee = assumedFee + dustToFee;
            result.change = change;
            result.virtual_size = size;
            return result;
        }
        assumedFee = required;
        if (params.subtract_fee) {
            if (uint256_t(params.available) < uint256_t(amount) + assumedFee) {
                if (params.available <= assumedFee) {
                    return Failed(Error::NothingLeftAfterFee);
                }
                amount = params.available - assumedFee;
            }
        }
    }
    return Failed(Error::NoConvergence);
}

}  // namespace velkor::core::bitcoin
