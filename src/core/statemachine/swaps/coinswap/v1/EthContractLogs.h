#pragma once

// What the logs on an Ethereum chain tell of a swap's per-swap contract, read without trusting
// anyone's word: which call paid out what the contract held, the secret a redeem showed, and
// token transfers into or out of it. Pure functions over the node's log records; the callers
// fetch them (eth_getLogs of the contract, a transaction's receipt).
//
// The contract logs one event per successful call: "redeemed" with the 32-byte secret as data,
// or "refunded" without data. Each call also self-destructs the contract, which since the Cancun
// fork keeps its code, so a later call succeeds again, logs again and moves only what reached the
// contract after the first. The first logged call therefore is the one that paid out the locked
// value of a native contract.

#include "core/ethereum/web3/TransactionLog.h"
#include "protocol/ethereum/SwapContract.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1::ethcontract {

// The topics of the contract's two events and of an ERC-20 transfer, as the node writes them.
inline constexpr const char* kRedeemedTopic = velkor::protocol::ethereum::SwapContract::kRedeemedTopic;
inline constexpr const char* kRefundedTopic = velkor::protocol::ethereum::SwapContract::kRefundedTopic;
extern const char* const kTransferTopic;

// One logged call of the contract.
struct ContractCall {
    std::string txid;
    bool redeem = false;      // "redeemed"; otherwise "refunded"
    std::vector<uint8_t> data;  // the log's data: the secret of a redeem
};

// The contract's logged calls in chain order (block, then log index). Logs of other addresses, of
// other topics, taken back by a reorganisation, or without a readable position are left out.
std::vector<ContractCall> ContractCallsOf(const std::vector<velkor::core::ethereum::web3::TransactionLog>& logs,
                                          const std::string& contract);

// The secret of the first redeem whose data hashes (SHA-256) to `secretHash` (64 hex digits), and
// that redeem's hash; nothing when none does.
struct RevealedSecret {
    std::vector<uint8_t> secret;
    std::string txid;
};
std::optional<RevealedSecret> RevealedSecretOf(const std::vector<ContractCall>& calls, const std::string& secretHash);

// The sum of the ERC-20 transfers of `token` among `logs` from `from` to `to` (an empty text
// matches any address), at most the largest number; removed logs do not count.
boost::multiprecision::uint256_t TokenTransferred(const std::vector<velkor::core::ethereum::web3::TransactionLog>& logs,
                                                  const std::string& token, const std::string& from,
                                                  const std::string& to);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::ethcontract
