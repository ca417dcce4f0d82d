#pragma once

// Typed access to the two-level JSON parts of a swap record ({section: {key: value}}) and the
// lookups the handlers of every pair share. Getters never throw and give their default for an
// absent value or one of the wrong kind.

#include "core/swaps/coinswap/SwapRoadPoint.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core::ethereum::solidity {
class Address;
class Integer;
class Tuple;
}  // namespace velkor::core::ethereum::solidity

namespace velkor::core::wallet {
class Wallet;
}
namespace velkor::core::accounts {
class BitcoinAccount;
class EthereumAccount;
class MoneroAccount;
}  // namespace velkor::core::accounts
namespace velkor::core::bitcoin {
class BitcoinObserver;
namespace electrum {
struct TransactionVerbose;
}
}  // namespace velkor::core::bitcoin
namespace velkor::core::transaction {
class EthBuildParams;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// A lock time, lock length or other 32-bit number of a swap as every reader takes it: a whole
// number from 0 to 2^32 - 1 (a floating number of an older record counts when it has no
// fraction). Anything else throws std::runtime_error "invalid 32-bit number": a value cut to 32
// bits by one reader and read whole by another would be two different lock times.
uint32_t JsonToUInt32(const nlohmann::json& value);
// JsonToUInt32 of the value; 0 when it is absent or null.
uint32_t GetJsonUInt32(const nlohmann::json& json, const std::string& section, const std::string& key);
// Integers, unsigned and floating numbers (converted; a non-finite or out-of-range float gives 0);
// 0 otherwise, booleans included.
int64_t GetJsonInt64(const nlohmann::json& json, const std::string& section, const std::string& key);
uint64_t GetJsonUInt64(const nlohmann::json& json, const std::string& section, const std::string& key);
// Text only; "" otherwise.
std::string GetJsonString(const nlohmann::json& json, const std::string& section, const std::string& key);
// A copy; null when absent.
nlohmann::json GetJsonValue(const nlohmann::json& json, const std::string& section, const std::string& key);
// True when the JSON has the section and the section has the key.
bool JsonHasKey(const nlohmann::json& json, const std::string& section, const std::string& key);

// Setters create the section in a null document or one that lacks it and replace the key; a
// document or section of another JSON kind throws the JSON library's type error.
nlohmann::json& SetJsonInt(nlohmann::json& json, const std::string& section, const std::string& key, int32_t value);
nlohmann::json& SetJsonUInt(nlohmann::json& json, const std::string& section, const std::string& key,
                            uint32_t value);
nlohmann::json& SetJsonInt64(nlohmann::json& json, const std::string& section, const std::string& key,
                             int64_t value);
nlohmann::json& SetJsonString(nlohmann::json& json, const std::string& section, const std::string& key,
                              const std::string& value);
nlohmann::json& SetJsonValue(nlohmann::json& json, const std::string& section, const std::string& key,
                             const nlohmann::json& value);

// True when the value is text equal to `text`.
bool JsonEqualsString(const nlohmann::json& value, const std::string& text);

// A JSON number converted to a signed 64-bit integer: integers as they are (an unsigned one above
// the range fails), a finite float within the range truncated toward zero. False for anything else,
// so a peer's number can never become an undefined conversion.
bool JsonNumberToInt64(const nlohmann::json& value, int64_t& out);

// Lower-case hexadecimal of the value, at least two digits and whole bytes, padded with zeros to
// `byteCount` bytes (-1: no padding; a longer text is not cut); least significant byte first
// unless `bigEndian`.
std::string UInt32ToHex(uint32_t value, int byteCount, bool bigEndian);

// The selector of `name(address,uint256)`: the first four bytes of its Keccak-256 digest, most
// significant first.
uint32_t MakeFunctionSelector(const std::string& name, const velkor::core::ethereum::solidity::Address& address,
                              const velkor::core::ethereum::solidity::Integer& integer);
// The (address, integer) arguments of an ERC-20 transfer.
velkor::core::ethereum::solidity::Tuple MakeAddressIntegerTuple(const velkor::core::ethereum::solidity::Address& address,
                                                                const velkor::core::ethereum::solidity::Integer& integer);

// A shared copy of the parameters, as the Ethereum accounts and builders take them.
std::shared_ptr<velkor::core::transaction::EthBuildParams> MakeEthBuildParams(
    const velkor::core::transaction::EthBuildParams& params);

// The wallet's first account of the coin, when it is a BTC-like account (the Orvelle account is
// one); false, and `account` untouched, when the first account of the coin is of another kind or
// the wallet has none.
bool FindBitcoinAccount(const velkor::core::wallet::Wallet* wallet, const std::string& coinUid,
                        velkor::core::accounts::BitcoinAccount*& account);
// The same for a Monero account.
bool FindMoneroAccount(const velkor::core::wallet::Wallet* wallet, const std::string& coinUid,
                       velkor::core::accounts::MoneroAccount*& account);
// The same for an Ethereum-chain account (ETH or a token on any of the Ethereum chains).
bool FindEthereumAccount(const velkor::core::wallet::Wallet* wallet, const std::string& coinUid,
                         velkor::core::accounts::EthereumAccount*& account);

// A transaction read through a BTC-like observer's checked chain: from its own bytes, with its
// block and confirmations only when a Merkle branch proves it in a checked header (otherwise as
// unconfirmed); nothing when the server does not answer, sends bytes of another transaction, or
// the wallet is closing.
std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> RequestTransactionVerbose(
    velkor::core::bitcoin::BitcoinObserver& observer, const std::string& txid);

// Road points as the road map's point-state updates take them: (name, state), in order.
using RoadPoints = std::vector<std::pair<std::string, velkor::core::swaps::SwapRoadPoint::State>>;
// The list without the entries of the names, the rest in order.
void RemoveRoadPoints(RoadPoints& points, const std::vector<std::string>& names);
std::vector<std::string> GetRoadPointNames(const RoadPoints& points);
// Index of the first entry of the name; -1 when absent.
int FindRoadPointIndex(const RoadPoints& points, const std::string& name);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
