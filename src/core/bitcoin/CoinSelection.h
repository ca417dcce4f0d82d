#pragma once

// The choice of inputs for a payment of a BTC-like coin, with the loop that fits its fee: a pure
// function of the spendable outputs, the amount, the fee rate and the change rules. The size of
// a candidate transaction is the caller's to tell (it signs one to know), so the same loop serves
// every script type and every signature form.

#include "core/bitcoin/UtxoData.h"

#include <cstdint>
#include <functional>

namespace velkor::core::bitcoin {

// The fee of `virtualSize` bytes at `rate` per 1000 virtual bytes, rounded up; the largest
// 64-bit value when the fee does not fit in one.
uint64_t CalculateTxFee(uint64_t rate, uint64_t virtualSize);

// What a selection chose: the inputs' sum is amount + fee + change exactly, and the payment has
// a change output only when `change` is not 0.
struct CoinSelection {
    enum class Error {
        None,
        // A payment of nothing.
        ZeroAmount,
        // The spendable outputs do not cover the amount and its fee.
        InsufficientFunds,
        // With the fee taken from the amount, nothing is left to send.
        NothingLeftAfterFee,
        // The fee did not settle within the allowed number of rounds.
        NoConvergence,
    };

    struct Params {
        // Smallest units to send; with `subtract_fee`, the most that is sent.
        uint64_t amount = 0;
        // Per 1000 virtual bytes.
        uint64_t fee_rate = 0;
        // The fee comes out of the amount where amount + fee would exceed `available`.
        bool subtract_fee = false;
        // The balance the amount and its fee must fit in when the fee is subtracted.
        uint64_t available = 0;
        // Change below this is not worth an output: it is added to the fee.
        uint64_t dust_limit = 0;
        // Rounds of the fee loop before it gives up.
        int max_rounds = 1000;
    };

    // The virtual size of the transaction spending `inputs`, paying `amount` to the destination
    // and, when `change` is not 0, `change` to the change address. May throw: the exception
    // leaves Select unchanged.
    using SizeOf = std::function<uint64_t(const UtxoData& inputs, uint64_t amount, uint64_t change)>;

    Error error = Error::None;
    // A prefix of the spendable outputs, entry by entry and output by output, with their keys.
    UtxoData inputs;
    uint64_t amount = 0;
    // What the transaction leaves to the miner: the rate's fee for its size and any dust change.
    uint64_t fee = 0;
    uint64_t change = 0;
    // The size that `sizeOf` gave for this selection.
    uint64_t virtual_size = 0;

    bool Ok() const { return error == Error::None; }

    // Takes the spendable outputs in their order until amount + fee is covered, asks the size of
    // that transaction, and repeats with the fee that size needs until the fee assumed covers it.
    // On success the last call of `sizeOf` was for the returned selection, so a caller that built
    // a transaction to measure it can keep that one. Outputs of negative value count as 0.
    static CoinSelection Select(const UtxoData& spendable, const Params& params, const SizeOf& sizeOf);
};

}  // namespace velkor::core::bitcoin
