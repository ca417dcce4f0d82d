#pragma once

// The one check of what a peer sends in a swap, made where its message arrives: each message
// type of each pair has a table of its fields with each one's type, width and range. A message
// that does not fit is refused whole, before any handler reads it; a handler then reads a value
// that fits one width only, so two readers can never see two different numbers in one field.

#include "core/coins/CoinEnums.h"

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <optional>
#include <string>

namespace velkor::core::coins {
struct Coin;
}

namespace velkor::core::statemachine::swaps::coinswap {

// The five pairs a swap runs between; each has its own machine and its own messages.
enum class SwapPair { BtcBtc, BtcEth, EthEth, XmrBtc, XmrEth };

class SwapMessageValidator {
public:
    // What a field holds.
    enum class Kind {
        Text,            // any text
        HexWord,         // "0x" and 64 hex digits: a 32-byte word as a contract gives it
        DecimalAmount,   // decimal digits of an amount in smallest units, at most 2^64 - 1
        LockTime,        // whole seconds since 1970, from 500000000 (below, a BTC-like lock is a
                         // block height) to 2^32 - 1 (the 4 bytes a BTC-like lock and the Ethereum
                         // contract template hold)
        DecimalLockTime, // the same as decimal digits, as an Ethereum contract's window is sent
        Seconds,         // a lock length: whole seconds, 1 to 2^32 - 1
        RelativeLock,    // a relative lock as the spend carries it: whole, 0 to 2^32 - 1
        Index,           // an output index: whole, 0 to 2^32 - 1
        Height,          // a block height: whole, 0 to 2^32 - 1
        TimestampMs,     // milliseconds since 1970: whole, 0 to 2^53
    };
    // When a field must be there.
    enum class Presence {
        Optional,        // absent or of its kind
        OptionalOrNull,  // absent, null (a sender with nothing to say), or of its kind
        Required,        // of its kind
        OnSuccess,       // of its kind when the message's "status" is "success", else optional
    };
    struct Field {
        const char* key;
        Kind kind;
        Presence presence;
    };

    // The pair of a swap between coins on chains of these kinds, as its machine is chosen.
    static SwapPair PairOf(velkor::core::coins::CoinType alphaChain, velkor::core::coins::CoinType betaChain);
    // The kind of chain a coin lives on: a token's is its parent's.
    static velkor::core::coins::CoinType ChainOf(const velkor::core::coins::Coin& coin);

    // The table of `action` in `pair`; null for an action the pair never takes.
    static const std::initializer_list<Field>* FieldsOf(SwapPair pair, const std::string& action);
    // Nothing when `data` is an object whose fields fit the table of `action` in `pair`; otherwise
    // the reason it is refused (also for an action the pair never takes). Never throws.
    static std::optional<std::string> Check(SwapPair pair, const std::string& action, const nlohmann::json& data);
};

}  // namespace velkor::core::statemachine::swaps::coinswap
