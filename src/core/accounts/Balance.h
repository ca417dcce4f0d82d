#pragma once

// The balance of an account, as every account type reports it. Carried by value through queued
// signals (registered as a Qt metatype by RegisterAccountMetaTypes).

#include <boost/multiprecision/cpp_int.hpp>

#include <QMetaType>

using boost::multiprecision::int256_t;
using boost::multiprecision::uint256_t;

namespace velkor::core {

struct Balance {
    // Confirmed amount in the coin's smallest units.
    uint256_t confirmed = 0;
    // Amount not yet confirmed, in smallest units; negative while spends wait in the mempool.
    int256_t unconfirmed = 0;
    // What others have paid the account and the chain has not mined yet, in smallest units: the
    // account cannot count on it, so it is shown as pending, never as spendable. Each account
    // says where it is counted (BTC-like: within `unconfirmed`; Monero: in neither field).
    uint256_t incoming = 0;

    // Field by field; the unconfirmed parts add with their signs.
    Balance& operator+=(const Balance& other);
    friend Balance operator+(Balance a, const Balance& b) { return a += b; }
    bool operator==(const Balance& other) const = default;
};

}  // namespace velkor::core

Q_DECLARE_METATYPE(velkor::core::Balance)
