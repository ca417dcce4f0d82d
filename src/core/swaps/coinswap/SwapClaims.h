#pragma once

// What a swap has taken for itself alone among every swap of the wallet: a secret hash, a funding
// the counterparty names. A peer that runs several swaps with this wallet can name in one swap
// what belongs to another (an Ethereum address is the same in every swap, so a contract built from
// the same hash, lock and refund address opens for both); one secret would then open two of this
// side's contracts while it can take only one of the peer's. Each swap claims such a value here
// before it relies on it, and a value another swap holds, running or finished, is refused.

#include "app/utils/ThreadSafety.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velkor::core::swaps::coinswap {

class CoinSwap;

class SwapClaims {
public:
    // Every stored swap record of the wallet, finished or not; nothing when the store cannot be read.
    using StoredSwaps = std::function<std::optional<std::vector<CoinSwap>>()>;

    // The stored records are read once, at the first claim.
    explicit SwapClaims(StoredSwaps stored);

    // The claim of a secret hash (hex digits, with or without "0x", any case).
    static std::string SecretHash(const std::string& hex);
    // The claim of a funding named by one identifier: a contract address, a swap of a shared
    // contract, a transaction.
    static std::string Funding(const std::string& id);
    // The claim of a funding that is one output of a transaction.
    static std::string Funding(const std::string& txid, uint64_t vout);

    // Claims the values for `swap` alone, under one lock for every swap of the wallet: true when no
    // other swap holds any of them, and the swap then holds them all; false, with none of them
    // claimed, when another swap does. Either way the record's list of what the swap holds is
    // brought up to date; the caller saves the record. Throws "stored swaps could not be read" when
    // the store cannot be read (nothing is claimed then).
    bool Claim(CoinSwap& swap, const std::vector<std::string>& values) EXCLUDES(mutex_);

    // What a stored record holds: the values it lists, or, for a record from before swaps listed
    // their claims, the secret hash of its setup data and the fundings its chain record names.
    static std::set<std::string> HeldBy(const CoinSwap& record);

private:
    const StoredSwaps stored_;
    utils::Mutex mutex_;
    bool loaded_ GUARDED_BY(mutex_) = false;
    // The values each swap holds, by swap id.
    std::map<std::string, std::set<std::string>> held_ GUARDED_BY(mutex_);
};

}  // namespace velkor::core::swaps::coinswap
