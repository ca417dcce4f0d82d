#pragma once

#include <cstdint>

namespace velkor::config {

// Lock times and time-outs of the swap protocols, from the "swap-timings" section of the
// blockchain settings. Both peers of a swap check each other's lock times against their own
// values, so only wallets run against local test chains change them; the defaults are the
// protocols' own. Lock times and windows are in seconds, time-outs in milliseconds.
struct SwapTimings {
    int64_t start_timeout_ms = 86400000;  // setup and negotiation give up (24 h after the start)
    int64_t fund_timeout_ms = 10800000;   // a swap's funding window after the start (3 h)
    // The swap engine's peer messages and clock check.
    int64_t resend_interval_ms = 30000;       // an unacknowledged message is sent again
    int64_t message_lifetime_ms = 86400000;   // an unacknowledged message is given up (24 h)
    int64_t utc_check_timeout_ms = 18000000;  // the peer's clock time must have come (5 h)
    int64_t utc_max_difference_ms = 300000;   // the largest clock difference a swap accepts
    uint32_t locktime_tolerance = 300;    // how far a declared expiry may lie from the expected one

    // BTC-like/BTC-like: Alice's and Bob's absolute locks, the funding margin and the part of
    // Bob's lock that must remain for Alice to redeem.
    uint32_t btc_btc_locktime_1 = 43200;
    uint32_t btc_btc_locktime_2 = 10800;
    uint32_t btc_btc_funding_margin = 21600;
    uint32_t btc_btc_spare_locktime = 10800;
    // The largest share of a swap transaction's amount, in percent, that its fee may take: the fee
    // rate comes from the server, and one that reports a huge rate must not make a fund, redeem or
    // refund give the coins away. A spend still goes out, at the highest fee the share allows.
    uint32_t btc_btc_max_fee_percent = 5;
    // Seconds a sent redeem or refund may stay unconfirmed before it is replaced with a higher fee.
    uint32_t btc_btc_fee_bump_after = 1200;

    // BTC-like/Ethereum and Ethereum/Ethereum: the two locks and the funding window.
    uint32_t btc_eth_locktime_1 = 32400;
    uint32_t btc_eth_locktime_2 = 10800;
    uint32_t btc_eth_fund_timeout = 10800;
    uint32_t eth_eth_locktime_1 = 32400;
    uint32_t eth_eth_locktime_2 = 10800;
    uint32_t eth_eth_fund_timeout = 10800;

    // Monero/BTC-like: both relative locks, counted in units of 512 seconds (at most 65535).
    uint32_t xmr_btc_lock_units = 42;

    // Monero/Ethereum: the shared swap contract's two windows, asked for when a swap is made: the
    // first from the swap's block (before it ends the owner may take the asset back unless the
    // swap is ready), the second after the first (the claimer's last chance). In the refund margin,
    // the last part of the first window, Bob locks nothing and Alice, not yet ready, takes her
    // asset back, so that her refund lands before the claim opens.
    uint32_t xmr_eth_window_1 = 14400;
    uint32_t xmr_eth_window_2 = 10800;
    uint32_t xmr_eth_refund_margin = 3600;

    bool operator==(const SwapTimings&) const = default;
};

}  // namespace velkor::config
