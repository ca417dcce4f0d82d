// The bookkeeping of a swap's Ethereum transactions as a stored swap record holds it: its entries
// are read without ever throwing, a readable entry writes back to itself, and moving entries out
// keeps every one of them.

#include "FuzzJson.h"

#include "core/statemachine/swaps/coinswap/v1/SentEthTransaction.h"

#include <nlohmann/json.hpp>

namespace velkor::fuzz::swap_eth_transactions_fuzz {

using namespace velkor::core::statemachine::swaps::coinswap::v1;

namespace {

// Passes null through, so lookups can be nested without testing each level. The result points into
// the given value and lasts only as long as that value is unchanged.
const nlohmann::json* Member(const nlohmann::json* value, const std::string& name) {
    return value != nullptr && value->is_object() && value->contains(name) ? &value->at(name) : nullptr;
}

size_t Count(const nlohmann::json& value, const std::string& role, const std::string& key, const char* list) {
    const nlohmann::json* found = Member(Member(Member(&value, role), key), list);
    return found != nullptr && found->is_array() ? found->size() : 0;
}

void CheckList(const nlohmann::json& value, const std::string& role, const std::string& key) {
    const auto last = GetLastSentEthTransaction(role, key, value);
    const auto all = GetSentEthTransactions(role, key, value);
    // One-way rule: a readable list implies a last entry, but a last entry may exist while the
    // list as a whole is not readable.
    FUZZ_CHECK(!all || last);
    if (all) {
        FUZZ_CHECK(!all->empty());
        FUZZ_CHECK(ParseSentEthTransaction(*last) == all->back());
        for (const SentEthTransaction& entry : *all) {
            FUZZ_CHECK(ParseSentEthTransaction(SentEthTransactionToJson(entry)) == entry);
        }
    }
    // Each function works on its own fresh copy, so the second does not see what the first moved.
    for (const auto move : {&ArchiveSentEthTransactions, &RevertLastSentEthTransaction}) {
        nlohmann::json moved = value;
        if (!velkor::fuzz::ReadsWithoutError([&] { move(role, key, moved); })) {
            continue;
        }
        // Entries may change lists but not vanish or double: 2 in "txs" and 1 in "txs_rm" can
        // become 1 and 2, still 3. The next check rejects a move that did nothing although a last
        // entry was there.
        FUZZ_CHECK(Count(moved, role, key, "txs") + Count(moved, role, key, "txs_rm") ==
                   Count(value, role, key, "txs") + Count(value, role, key, "txs_rm"));
        FUZZ_CHECK(!last || Count(moved, role, key, "txs") < Count(value, role, key, "txs"));
    }
}

}  // namespace

VELKOR_FUZZ_TARGET(swap_eth_txs) {
    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return 0;
    }
    (void)ParseSentEthTransaction(*json);
    if (!json->is_object()) {
        return 0;
    }
    // Role and key names come from the input itself, so whatever nesting the fuzzer builds gets
    // exercised.
    for (const auto& [role, keys] : json->items()) {
        if (keys.is_object()) {
            for (const auto& [key, list] : keys.items()) {
                CheckList(*json, role, key);
            }
        }
    }
    // A fixed pair also covers records where the role or key is absent.
    CheckList(*json, "alice", "fund-tx");
    return 0;
}
}  // namespace velkor::fuzz::swap_eth_transactions_fuzz
