#pragma once

// The pieces of an Ethereum-chain transfer that the account builders share: gas constants, the
// send gas price and its cap, the fee loop that fits an amount and its fee into a balance, the
// call data of the token functions and the hexadecimal forms of the node's call objects.

#include "app/utils/Float100.h"
#include "core/accounts/Balance.h"
#include "core/accounts/FailureText.h"
#include "core/ethereum/aleth/TransactionBase.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace velkor::core::ethereum {

// The highest gas price the program pays: 100 gwei.
uint256_t MaxGasPrice();
// The cap of an estimated gas price when a swap transaction asks for the high cap: 500 gwei.
uint256_t HighMaxGasPrice();

}  // namespace velkor::core::ethereum

namespace velkor::core::transaction {
class EthBuildParams;
}

namespace velkor::core::accounts {

// The recipient of a "send": throws "invalid address" or "invalid amount" for a missing field,
// "amount is zero", and dev::InvalidAddress unless the address has exactly 40 hexadecimal digits
// (a mixed-case one with its checksum) and is not the zero address.
dev::Address CheckedSendRecipient(const transaction::EthBuildParams& params);

// Runs its function when the scope ends, however it ends: the closing step of a polling task.
template <typename Work>
struct AtExit {
    Work work;
    ~AtExit() { work(); }
};
template <typename Work>
AtExit(Work) -> AtExit<Work>;

// The gas of a plain value transfer, and what each byte of call data adds to it.
inline const uint256_t kTransferGas{21000};
inline const uint256_t kGasPerDataByte{68};
// The gas limit of a token transfer when the caller gives none.
inline const uint256_t kErc20TransferGas{200000};

// The gas price paid for a node price: 1.15 times it, the fraction dropped, at most `cap`.
uint256_t SendGasPrice(const uint256_t& nodeGasPrice, const uint256_t& cap = ethereum::MaxGasPrice());
// The gas price times the multiplier (1 when absent), the fraction dropped.
uint256_t MultipliedGasPrice(const uint256_t& gasPrice, const std::optional<float100_t>& multiplier);
// The pending balance, a negative one counting as 0.
uint256_t SpendableBalance(const Balance& balance);

// The last signed attempt and the largest fee any attempt counted.
struct FeeAttempts {
    std::optional<dev::eth::TransactionBase> transaction;
    uint256_t fee = 0;
};

// Signs `attempt(amount)` until amount plus the largest fee seen fits the balance. Without
// `subtractFee` a total above the balance fails with "insufficient funds"; with it, the amount
// becomes the balance less that fee ("wei amount after tx fee subtraction is zero" when nothing
// is left) and the next attempt runs. After 1000 attempts it fails with `limitText`. The fee never
// decreases between attempts, since the gas price may change while they run.
FeeAttempts RunFeeAttempts(const uint256_t& amount, const uint256_t& balance, bool subtractFee,
                           const std::string& limitText,
                           const std::function<dev::eth::TransactionBase(const uint256_t&)>& attempt);

// The draft signed for the chain id with the 32-byte private key (secret). A key of another size,
// or one the curve library refuses, throws "failed to sign transaction": an unsigned transaction
// would only fail later, at the node.
dev::eth::TransactionBase SignTransaction(const dev::eth::TransactionDraft& draft, const std::vector<uint8_t>& privateKey,
                                          uint64_t chainId);

// "0x" and the call data of balanceOf(holder); throws dev::InvalidAddress for a malformed holder.
std::string BalanceOfCallData(const std::string& holder);
// The call data of transfer(recipient, amount).
dev::bytes Erc20TransferData(const dev::Address& recipient, const uint256_t& amount);

// The 20 bytes as 40 lower-case hexadecimal digits, last byte first when `reverse`; no prefix.
std::string AddressBytesToHex(const dev::Address& address, bool reverse = false);
// The value as big-endian bytes, at least `minBytes` of them, in lower-case hexadecimal; no prefix.
std::string QuantityToHex(const uint256_t& value, size_t minBytes);
// A data or address text for the node: hexadecimal text gets "0x" in front; other text is kept.
std::string HexData(const std::string& text);
// A quantity text for the node: hexadecimal text becomes "0x" and its digits without leading
// zeros (at least one digit); other text is kept.
std::string HexQuantity(const std::string& text);

}  // namespace velkor::core::accounts
