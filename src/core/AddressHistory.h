#pragma once

#include <QMetaType>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core {

// One row of an account's transaction history as the UI shows it and the store keeps it.
struct TxHistoryItem {
    std::string tx_hash;
    // Decimal amount in whole coins, formatted with the coin's precision.
    std::string amount;
    std::string coin_uid;
    // 0 incoming, 1 outgoing.
    int32_t direction = 0;
    std::optional<std::vector<std::string>> from;
    std::optional<std::vector<std::string>> to;
    // Seconds since 1970; 0 when the source has none.
    int64_t timestamp = 0;
    bool mined = false;

    bool operator==(const TxHistoryItem& other) const = default;
};

// The result of an account's history update. With reload 1 the account's stored history has
// just been cleared: receivers drop their rows and load them again from the store.
struct AddressHistory {
    int32_t reload = 0;
    std::vector<TxHistoryItem> items;

    bool operator==(const AddressHistory& other) const = default;
};

// Registers AddressHistory as a Qt metatype under its qualified name, so that it crosses threads
// in queued signals; safe to call more than once.
void RegisterAddressHistoryMetaType();

}  // namespace velkor::core

Q_DECLARE_METATYPE(velkor::core::AddressHistory)
