/*
 * Checks how CoinSelection picks outputs to pay an amount and its fee. KeyWith builds the
 * spendable outputs, Pay and Sweep the parameters, and SegwitSize stands in for the real
 * transaction size, so every expected fee can be worked out by hand. Select calls the size
 * function for its candidate inputs, amount and change, and the fee follows from that size. The
 * tests cover the resulting sums, the order of the inputs, the calls to the size function and the
 * limit on rounds.
 */
#include "core/bitcoin/CoinSelection.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkor::core::bitcoin::coin_selection_test {
namespace {

using Error = CoinSelection::Error;

// One native segwit input and output of the usual sizes: 10 bytes of frame, 68 an input, 31 an
// output (the destination, and the change when there is one).
uint64_t SegwitSize(const UtxoData& inputs, uint64_t, uint64_t change) {
    // Outputs are counted over all keys. One input costs 10 + 68 + 31 = 109 without change and 140
    // with it; a change of 0 means that there is no change output.
    uint64_t count = 0;
    for (const auto& entry : inputs) {
        count += entry.utxos.size();
    }
    return 10 + 68 * count + 31 * (change > 0 ? 2 : 1);
}

// One key's outputs of the given values, with the key's path naming `keyIndex`.
KeyUtxos KeyWith(int keyIndex, const std::vector<int64_t>& values) {
    KeyUtxos entry;
    // The key has to be set before its path can be written through it.
    entry.key = hdwallet::KeyData();
    entry.key->path = hdwallet::DerivationPath::FromString("m/84'/0'/0'/0/" + std::to_string(keyIndex));
    for (size_t i = 0; i < values.size(); ++i) {
        // The running number i tells apart outputs of one key that have the same value.
        entry.utxos.push_back(BtcUtxo{static_cast<int64_t>(i), values[i], "tx" + std::to_string(keyIndex), 1,
                                      UtxoType::WITNESS_V0_KEYHASH});
    }
    return entry;
}

uint64_t InputsSum(const UtxoData& inputs) {
    uint64_t sum = 0;
    for (const auto& entry : inputs) {
        for (const auto& utxo : entry.utxos) {
            // Negative values count as 0, as they must in the selection; cast directly, they would
            // wrap to huge amounts.
            sum += static_cast<uint64_t>(std::max<int64_t>(utxo.value, 0));
        }
    }
    return sum;
}

size_t InputsCount(const UtxoData& inputs) {
    size_t count = 0;
    for (const auto& entry : inputs) {
        count += entry.utxos.size();
    }
    return count;
}

// The rate is per 1000 units of size, so with the default of 1000 the fee equals the size. Change
// below the dust limit of 294 is not paid out.
CoinSelection::Params Pay(uint64_t amount, uint64_t rate = 1000) {
    CoinSelection::Params params;
    params.amount = amount;
    params.fee_rate = rate;
    params.dust_limit = 294;
    return params;
}

// The fee may be taken out of the amount here. The caller passes the sum of its spendable outputs:
// with 50000 in two outputs the size is 10 + 136 + 31 = 177, which leaves 49823 to send.
CoinSelection::Params Sweep(uint64_t available, uint64_t rate = 1000) {
    CoinSelection::Params params = Pay(available, rate);
    params.subtract_fee = true;
    params.available = available;
    return params;
}

TEST(CoinSelectionTest, FeeIsTheRatesShareOfTheSizeRoundedUp) {
    EXPECT_EQ(CalculateTxFee(1000, 141), 141u);
    // 1001 * 141 / 1000 is 141.141, and the fraction counts as a whole unit so that the rate is
    // never undercut.
    EXPECT_EQ(CalculateTxFee(1001, 141), 142u);
    EXPECT_EQ(CalculateTxFee(1, 999), 1u);
    EXPECT_EQ(CalculateTxFee(0, 500), 0u);
    EXPECT_EQ(CalculateTxFee(10000, 0), 0u);
    // A rate no server could mean: a fee of 2^64 or more stays the largest fee instead of
    // turning into 0 by the conversion.
    EXPECT_EQ(CalculateTxFee(uint64_t(1) << 63, 1000), uint64_t(1) << 63);
    EXPECT_EQ(CalculateTxFee(uint64_t(1) << 63, 2000), UINT64_MAX);
    EXPECT_EQ(CalculateTxFee(UINT64_MAX, 2000), UINT64_MAX);
}

TEST(CoinSelectionTest, SelectsForEachCaseTheInputsFeeAndChangeOfTheTable) {
    struct Case {
        const char* name;
        UtxoData spendable;
        CoinSelection::Params params;
        Error error;
        size_t inputs;
        uint64_t amount;
        uint64_t fee;
        uint64_t change;
    };
    // In the case of many small outputs, 53 inputs leave 3000 for a fee of 3645, which is too
    // little. With 54 there is 4000 for 3713; a change output would raise the fee to 3744 and
    // leave only 256, so the whole 4000 becomes the fee.
    const std::vector<Case> cases = {
        {"exact amount, no change", {KeyWith(0, {10000})}, Pay(9891), Error::None, 1, 9891, 109, 0},
        {"change kept above dust", {KeyWith(0, {100000})}, Pay(50000), Error::None, 1, 50000, 140, 49860},
        // 160 of change would be left: it goes to the fee, and the change output with it.
        {"change below dust folded into the fee", {KeyWith(0, {10000})}, Pay(9700), Error::None, 1, 9700, 300, 0},
        {"insufficient funds", {KeyWith(0, {1000, 2000})}, Pay(5000), Error::InsufficientFunds, 0, 0, 0, 0},
        // 9950 is there, 9950 + the fee of 109 is not.
        {"fee making it insufficient", {KeyWith(0, {10000})}, Pay(9950), Error::InsufficientFunds, 0, 0, 0, 0},
        // 50 outputs pay the amount, their fee needs four more, and the 256 left over is dust.
        {"many small outputs", {KeyWith(0, std::vector<int64_t>(100, 1000))}, Pay(50000), Error::None, 54, 50000,
         4000, 0},
        {"sweep of two keys sends all but the fee", {KeyWith(0, {30000}), KeyWith(1, {20000})}, Sweep(50000),
         Error::None, 2, 49823, 177, 0},
        {"sweep of less than its fee", {KeyWith(0, {100})}, Sweep(100), Error::NothingLeftAfterFee, 0, 0, 0, 0},
        {"subtracting with room for the fee keeps the amount", {KeyWith(0, {100000})},
         [] {
             // Only 1000 of the 100000 is asked for, so the fee need not reduce it: 100000 - 1000
             // - 140 = 98860 comes back as change.
             auto p = Sweep(100000);
             p.amount = 1000;
             return p;
         }(),
         Error::None, 1, 1000, 140, 98860},
        {"zero amount", {KeyWith(0, {10000})}, Pay(0), Error::ZeroAmount, 0, 0, 0, 0},
        {"zero rate pays no fee", {KeyWith(0, {10000})}, Pay(4000, 0), Error::None, 1, 4000, 0, 6000},
        {"no outputs at all", {}, Pay(1), Error::InsufficientFunds, 0, 0, 0, 0},
        // An output the server gave a negative value buys nothing.
        {"negative values count as nothing", {KeyWith(0, {-5000, 3000})}, Pay(3500), Error::InsufficientFunds, 0, 0,
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CoinSelection selection = CoinSelection::Select(c.spendable, c.params, SegwitSize);
        EXPECT_EQ(selection.error, c.error);
        if (c.error != Error::None) {
            EXPECT_FALSE(selection.Ok());
            // A failed selection must not hand out inputs that a caller could spend by mistake.
            EXPECT_TRUE(selection.inputs.empty());
            continue;
        }
        ASSERT_TRUE(selection.Ok());
        EXPECT_EQ(InputsCount(selection.inputs), c.inputs);
        EXPECT_EQ(selection.amount, c.amount);
        EXPECT_EQ(selection.fee, c.fee);
        EXPECT_EQ(selection.change, c.change);
        // Nothing may get lost: whatever the inputs hold beyond amount and change has to appear as
        // fee, including change that was folded into it.
        EXPECT_EQ(InputsSum(selection.inputs), selection.amount + selection.fee + selection.change);
        EXPECT_EQ(selection.virtual_size, SegwitSize(selection.inputs, selection.amount, selection.change));
    }
}

TEST(CoinSelectionTest, TakesOutputsInTheirOrderAndKeepsEachOnesKey) {
    // The first key's 10000 does not reach 12000, so one output of the second key joins it. The
    // 15000 then covers the size of 276 and leaves 2724 as change; the larger 7000 and 9000 stay
    // unused because order decides, not value.
    const UtxoData spendable = {KeyWith(0, {5000, 5000}), KeyWith(1, {5000, 7000}), KeyWith(2, {9000})};
    const CoinSelection selection = CoinSelection::Select(spendable, Pay(12000), SegwitSize);
    ASSERT_TRUE(selection.Ok());
    ASSERT_EQ(selection.inputs.size(), 2u);
    EXPECT_EQ(selection.inputs[0].key->path, spendable[0].key->path);
    EXPECT_EQ(selection.inputs[0].utxos, spendable[0].utxos);
    EXPECT_EQ(selection.inputs[1].key->path, spendable[1].key->path);
    ASSERT_EQ(selection.inputs[1].utxos.size(), 1u);
    EXPECT_EQ(selection.inputs[1].utxos[0], spendable[1].utxos[0]);
    EXPECT_EQ(selection.change, 15000u - 12000u - selection.fee);
}

TEST(CoinSelectionTest, TheLastSizeAskedIsTheSelectionReturnedAndItsFailuresReachTheCaller) {
    // These keep what the last call was given. A size function may do work on its inputs, such as
    // signing them, so its last call has to match the selection that is returned.
    std::vector<size_t> asked;
    uint64_t lastChange = 0;
    const auto recording = [&](const UtxoData& inputs, uint64_t amount, uint64_t change) {
        asked.push_back(InputsCount(inputs));
        lastChange = change;
        return SegwitSize(inputs, amount, change);
    };
    const CoinSelection selection =
        CoinSelection::Select({KeyWith(0, std::vector<int64_t>(100, 1000))}, Pay(50000), recording);
    ASSERT_TRUE(selection.Ok());
    // 50 outputs reach the amount but not the fee, so one size cannot be enough.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.back(), InputsCount(selection.inputs));
    EXPECT_EQ(lastChange, selection.change);

    // The return type is spelled out because a lambda that only throws would otherwise return
    // void.
    const auto failing = [](const UtxoData&, uint64_t, uint64_t) -> uint64_t {
        throw std::runtime_error("failed fill and sign tx inputs");
    };
    EXPECT_THROW(CoinSelection::Select({KeyWith(0, {10000})}, Pay(100), failing), std::runtime_error);
}

TEST(CoinSelectionTest, AFeeThatNeverSettlesEndsAfterTheAllowedRounds) {
    // Each size asked is larger than the last: the fee it needs always outgrows the fee assumed.
    uint64_t grow = 100;
    // The sizes are 200, 400, 800 and so on, and at this rate the fees are the same numbers.
    // Inputs of a thousand million each keep the funds from running out first, so only the limit
    // on rounds can end the search.
    const auto growing = [&grow](const UtxoData&, uint64_t, uint64_t) { return grow *= 2; };
    CoinSelection::Params params = Pay(1000);
    params.max_rounds = 5;
    const CoinSelection selection =
        CoinSelection::Select({KeyWith(0, std::vector<int64_t>(10, 1'000'000'000))}, params, growing);
    EXPECT_EQ(selection.error, Error::NoConvergence);

    // One round is enough only when the first size costs nothing.
    params.max_rounds = 1;
    // The single round finds a fee of 140 where none was assumed, and no round is left to try
    // again with it.
    EXPECT_EQ(CoinSelection::Select({KeyWith(0, {10000})}, params, SegwitSize).error, Error::NoConvergence);
    // At rate 0 the fee stays 0, so the first round already agrees with its own assumption.
    params.fee_rate = 0;
    EXPECT_TRUE(CoinSelection::Select({KeyWith(0, {10000})}, params, SegwitSize).Ok());
}

}  // namespace
}  // namespace velkor::core::bitcoin::coin_selection_test
