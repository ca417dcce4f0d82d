// Coin selection over spendable outputs, amounts and fee rates a server or a user may give: any
// values, negative outputs, rates far beyond the real ones. The size of a transaction follows a
// byte-chosen linear model (frame + per input + per output), as a real one grows with its inputs
// and outputs. Whatever is chosen pays exactly amount + fee + change, leaves no dust change, and
// pays at least the rate for its size and no more than the rate for the largest size it measured
// plus change too small to keep.

#include "FuzzSupport.h"

#include "core/bitcoin/CoinSelection.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace velkor::fuzz::coin_selection_fuzz {

using velkor::core::bitcoin::BtcUtxo;
using velkor::core::bitcoin::CalculateTxFee;
using velkor::core::bitcoin::CoinSelection;
using velkor::core::bitcoin::KeyUtxos;
using velkor::core::bitcoin::UtxoData;

namespace {

using Wide = unsigned __int128;

// Reads little-endian integers from the input; zeros once it runs out.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t Take(size_t bytes) {
        uint64_t value = 0;
        for (size_t i = 0; i < bytes; ++i) {
            const uint64_t byte = pos_ < size_ ? data_[pos_] : 0;
            ++pos_;
            value |= byte << (8 * i);
        }
        return value;
    }
    bool Done() const { return pos_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

size_t Count(const UtxoData& data) {
    size_t count = 0;
    for (const auto& entry : data) {
        count += entry.utxos.size();
    }
    return count;
}

Wide Sum(const UtxoData& data) {
    Wide sum = 0;
    for (const auto& entry : data) {
        for (const auto& utxo : entry.utxos) {
            sum += static_cast<uint64_t>(std::max<int64_t>(utxo.value, 0));
        }
    }
    return sum;
}

// Whether `taken` is `all` cut after some output: whole entries, then a prefix of one more.
bool IsPrefix(const UtxoData& taken, const UtxoData& all) {
    if (taken.size() > all.size()) {
        return false;
    }
    for (size_t i = 0; i < taken.size(); ++i) {
        const auto& a = taken[i].utxos;
        const auto& b = all[i].utxos;
        if (taken[i].key.has_value() != all[i].key.has_value() || a.size() > b.size() ||
            !std::equal(a.begin(), a.end(), b.begin())) {
            return false;
        }
        if (i + 1 < taken.size() && a.size() != b.size()) {
            return false;
        }
    }
    return true;
}

}  // namespace

VELKOR_FUZZ_TARGET(coin_selection) {
    Reader in(data, size);
    const uint64_t flags = in.Take(1);
    CoinSelection::Params params;
    params.subtract_fee = (flags & 1) != 0;
    // Mostly rates and amounts of real payments; now and then any 64-bit value.
    params.fee_rate = (flags & 2) != 0 ? in.Take(8) : in.Take(3);
    params.amount = (flags & 4) != 0 ? in.Take(8) : in.Take(4);
    params.available = (flags & 8) != 0 ? in.Take(8) : in.Take(4);
    params.dust_limit = in.Take(2);
    params.max_rounds = static_cast<int>(in.Take(1) % 64) + 1;
    const bool wideValues = (flags & 16) != 0;
    const uint64_t frame = in.Take(1);
    const uint64_t perInput = in.Take(1) + 1;
    const uint64_t perOutput = in.Take(1) + 1;

    UtxoData spendable;
    while (!in.Done() && Count(spendable) < 300) {
        KeyUtxos entry;
        const uint64_t head = in.Take(1);
        if ((head & 0x80) == 0) {
            entry.key = velkor::core::hdwallet::KeyData();
        }
        for (uint64_t i = 0; i < (head & 7) && !in.Done(); ++i) {
            BtcUtxo utxo;
            utxo.tx_pos = static_cast<int64_t>(i);
            utxo.value = wideValues ? static_cast<int64_t>(in.Take(8)) : static_cast<int64_t>(in.Take(3));
            entry.utxos.push_back(utxo);
        }
        spendable.push_back(std::move(entry));
    }

    const auto model = [&](const UtxoData& inputs, uint64_t change) {
        return frame + perInput * Count(inputs) + perOutput * (change > 0 ? 2 : 1);
    };
    uint64_t largestAsked = 0;
    uint64_t lastAsked = 0;
    bool asked = false;
    const auto sizeOf = [&](const UtxoData& inputs, uint64_t, uint64_t change) {
        lastAsked = model(inputs, change);
        largestAsked = std::max(largestAsked, lastAsked);
        asked = true;
        return lastAsked;
    };

    const CoinSelection selection = CoinSelection::Select(spendable, params, sizeOf);
    const CoinSelection again = CoinSelection::Select(spendable, params, sizeOf);
    FUZZ_CHECK(again.error == selection.error && again.amount == selection.amount && again.fee == selection.fee &&
               again.change == selection.change && Count(again.inputs) == Count(selection.inputs));

    const uint64_t slack = params.dust_limit > 0 ? params.dust_limit - 1 : 0;
    const uint64_t largestFee = CalculateTxFee(params.fee_rate, largestAsked);
    using Error = CoinSelection::Error;
    switch (selection.error) {
        case Error::None: {
            FUZZ_CHECK(params.amount > 0 && selection.amount > 0);
            FUZZ_CHECK(IsPrefix(selection.inputs, spendable));
            FUZZ_CHECK(Sum(selection.inputs) == Wide(selection.amount) + selection.fee + selection.change);
            FUZZ_CHECK(selection.change == 0 || selection.change >= params.dust_limit);
            FUZZ_CHECK(selection.virtual_size == model(selection.inputs, selection.change));
            FUZZ_CHECK(selection.virtual_size == lastAsked);
            FUZZ_CHECK(selection.fee >= CalculateTxFee(params.fee_rate, selection.virtual_size));
            FUZZ_CHECK(Wide(selection.fee) <= Wide(largestFee) + slack);
            if (!params.subtract_fee) {
                FUZZ_CHECK(selection.amount == params.amount);
                // The fee was assumed from an earlier, smaller selection of the same outputs.
                FUZZ_CHECK(Wide(selection.fee) <=
                           Wide(CalculateTxFee(params.fee_rate, model(selection.inputs, 1))) + slack);
            } else {
                FUZZ_CHECK(selection.amount <= params.amount);
                if (CalculateTxFee(params.fee_rate, selection.virtual_size) > 0) {
                    FUZZ_CHECK(Wide(selection.amount) + selection.fee <
                               Wide(params.available) + std::max<uint64_t>(params.dust_limit, 1));
                }
            }
            break;
        }
        case Error::ZeroAmount:
            FUZZ_CHECK(params.amount == 0 && !asked);
            break;
        case Error::InsufficientFunds:
            FUZZ_CHECK(params.amount > 0);
            // Short of the amount and a fee no larger than one it measured.
            if (!params.subtract_fee && largestFee < std::numeric_limits<uint64_t>::max() - params.dust_limit) {
                FUZZ_CHECK(Sum(spendable) < Wide(params.amount) + largestFee);
            }
            break;
        case Error::NothingLeftAfterFee:
            FUZZ_CHECK(params.subtract_fee && params.available <= largestFee);
            break;
        case Error::NoConvergence:
            FUZZ_CHECK(asked);
            break;
    }
    if (selection.error != Error::None) {
        FUZZ_CHECK(selection.inputs.empty() && selection.fee == 0 && selection.amount == 0);
    }
    return 0;
}
}  // namespace velkor::fuzz::coin_selection_fuzz
