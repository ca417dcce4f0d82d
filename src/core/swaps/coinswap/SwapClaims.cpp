/*
 * Tells whether a secret hash or funding is already held by another swap. Each is turned into a
 * prefixed text, and HeldBy gathers a record's texts from its "claims" list or, lacking one, from
 * its exchanged data. Claim loads the stored swaps on first use, then answers from held_ under the
 * lock and writes the outcome into the swap's "claims".
 */
#include "core/swaps/coinswap/SwapClaims.h"

#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace velkor::core::swaps::coinswap {

namespace {

// The record's list of what the swap holds, in its "common" state data.
constexpr const char* kClaimsKey = "claims";

// Makes spellings of one value compare equal: "0xAB" and "ab" both give "ab".
std::string Normal(const std::string& text) {
    std::string out = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? text.substr(2) : text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

const nlohmann::json* Field(const nlohmann::json& data, const char* section, const char* key) {
    // Checked first because operator[] on a const JSON value requires the key to exist.
    return HasSectionKey(data, section, key) ? &data[section][key] : nullptr;
}

// Nothing means the record has no list yet, while an empty set means it has one without entries;
// HeldBy and Claim depend on the difference.
std::optional<std::set<std::string>> Listed(const CoinSwap& record) {
    const auto listed = record.GetCommonData(kClaimsKey);
    if (!listed || !listed->is_array()) {
        return std::nullopt;
    }
    std::set<std::string> out;
    for (const auto& value : *listed) {
        if (value.is_string()) {
            out.insert(value.get<std::string>());
        }
    }
    return out;
}

}  // namespace

SwapClaims::SwapClaims(StoredSwaps stored) : stored_(std::move(stored)) {}

std::string SwapClaims::SecretHash(const std::string& hex) {
    return "secret-hash:" + Normal(hex);
}

std::string SwapClaims::Funding(const std::string& id) {
    return "funding:" + Normal(id);
}

std::string SwapClaims::Funding(const std::string& txid, uint64_t vout) {
    // The output index is part of the text, so two outputs of one transaction are separate: "ab"
    // and 1 give "funding:ab:1".
    return Funding(txid + ":" + std::to_string(vout));
}

std::set<std::string> SwapClaims::HeldBy(const CoinSwap& record) {
    if (auto listed = Listed(record)) {
        return *listed;
    }
    std::set<std::string> out;
    if (const auto* hash = Field(record.GetCommunication().data, "alice", "secret-hash"); hash && hash->is_string()) {
        out.insert(SecretHash(hash->get<std::string>()));
    }
    const nlohmann::json& chain = record.GetBlockchainState().data;
    for (const char* section : {"alice", "bob"}) {
        // A contract on an Ethereum chain, a swap of the shared contract.
        for (const char* key : {"fund-address", "deploy-address", "fund-swap-id"}) {
            const auto* id = Field(chain, section, key);
            if (id != nullptr && id->is_string() && id->get_ref<const std::string&>().rfind("0x", 0) == 0) {
                out.insert(Funding(id->get<std::string>()));
            }
        }
        // An output on a BTC-like chain.
        const auto* txid = Field(chain, section, "fund-txid");
        const auto* vout = Field(chain, section, "fund-vout");
        // The sign is checked before the unsigned read, which would turn -1 into a huge index.
        if (txid != nullptr && txid->is_string() && vout != nullptr && vout->is_number_integer() &&
            vout->get<int64_t>() >= 0) {
            out.insert(Funding(txid->get<std::string>(), vout->get<uint64_t>()));
        }
    }
    return out;
}

bool SwapClaims::Claim(CoinSwap& swap, const std::vector<std::string>& values) {
    utils::LockGuard lock(mutex_);
    if (!loaded_) {
        // When reading fails, loaded_ stays false and the next call tries again.
        const auto stored = stored_ ? stored_() : std::nullopt;
        if (!stored) {
            throw std::runtime_error("stored swaps could not be read");
        }
        for (const CoinSwap& record : *stored) {
            const auto held = HeldBy(record);
            // Inserting rather than assigning merges stored records that share an id.
            held_[record.GetSwapId()].insert(held.begin(), held.end());
        }
        loaded_ = true;
    }
    const std::string& id = swap.GetSwapId();
    // A record that lists nothing yet names the values asked for now only because they arrived:
    // it holds them once claimed, not before.
    std::set<std::string> own = HeldBy(swap);
    if (!Listed(swap)) {
        for (const auto& value : values) {
            own.erase(value);
        }
    }
    bool free = true;
    for (const auto& [other, held] : held_) {
        // A swap's own entry never blocks it, so repeating a claim succeeds.
        if (other == id) {
            continue;
        }
        for (const auto& value : values) {
            free = free && held.count(value) == 0;
        }
    }
    if (free) {
        own.insert(values.begin(), values.end());
    }
    // Written on refusal too, without the refused values unless the swap already listed them; from
    // then on the list, not the exchanged data, decides what this swap holds.
    held_[id] = own;
    swap.SetCommonData(kClaimsKey, nlohmann::json(own));
    return free;
}

}  // namespace velkor::core::swaps::coinswap
