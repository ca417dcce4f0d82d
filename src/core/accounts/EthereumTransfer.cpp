/*
 * Does the arithmetic, encoding and signing steps of an Ethereum send, keeping no state between
 * calls and reporting failures as exceptions. A token send takes its recipient from
 * CheckedSendRecipient, its payload from Erc20TransferData and its price from SendGasPrice or
 * MultipliedGasPrice; the finished draft goes to SignTransaction. RunFeeAttempts repeats a build
 * through its callback until amount and fee fit the balance. The hexadecimal helpers at the end
 * prepare values as text for the node.
 */
#include "core/accounts/EthereumTransfer.h"

#include "app/utils/DecimalToInteger.h"
#include "app/utils/TextUtils.h"
#include "core/ethereum/aleth/Address.h"
#include "core/ethereum/solidity/Address.h"
#include "core/ethereum/solidity/Integer.h"
#include "core/ethereum/solidity/Selector.h"
#include "core/ethereum/solidity/Tuple.h"
#include "core/transaction/EthBuildParams.h"

#include <stdexcept>

namespace velkor::core::ethereum {

uint256_t MaxGasPrice() {
    return uint256_t("100000000000");
}

uint256_t HighMaxGasPrice() {
    return uint256_t("500000000000");
}

}  // namespace velkor::core::ethereum

namespace velkor::core::accounts {

namespace {

constexpr int kAttemptLimit = 1000;

// The selector comes first and the argument words follow it, so a transfer's payload is 4 + 2 * 32
// = 68 bytes. The signature text must match the contract's exactly, since the selector is derived
// from it.
dev::bytes CallData(const std::string& signature, const ethereum::solidity::AbstractType& arguments) {
    dev::bytes data = ethereum::solidity::Selector::FromSignature(signature).Encode(false);
    const dev::bytes words = ethereum::solidity::EncodeWords(true, arguments);
    data.insert(data.end(), words.begin(), words.end());
    return data;
}

// A bare "0x" has no digit after it and does not count as prefixed.
bool HasHexPrefix(const std::string& text) {
    return text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

uint256_t SendGasPrice(const uint256_t& nodeGasPrice, const uint256_t& cap) {
    // The factor is given as text because a double literal would bring in binary rounding. A node
    // price of 7 wei gives 8.05 and so 8; 90 gwei gives 103.5 gwei, which the default cap lowers
    // to 100.
    const float100_t scaled = float100_t(nodeGasPrice) * float100_t("1.15");
    const uint256_t price = utils::WholeUint256(scaled);
    return std::min(price, cap);
}

uint256_t MultipliedGasPrice(const uint256_t& gasPrice, const std::optional<float100_t>& multiplier) {
    const float100_t scaled = float100_t(gasPrice) * multiplier.value_or(float100_t(1));
    // Tested before the conversion, as the unsigned result cannot hold a negative price. A
    // multiplier of 0 passes and gives a price of 0.
    if (scaled < 0) {
        throw std::runtime_error("invalid fee multiplier");
    }
    return utils::WholeUint256(scaled);
}

uint256_t SpendableBalance(const Balance& balance) {
    return balance.unconfirmed < 0 ? uint256_t(0) : static_cast<uint256_t>(balance.unconfirmed);
}

FeeAttempts RunFeeAttempts(const uint256_t& amount, const uint256_t& balance, bool subtractFee,
                           const std::string& limitText,
                           const std::function<dev::eth::TransactionBase(const uint256_t&)>& attempt) {
    FeeAttempts result;
    uint256_t current = amount;
    for (int attempts = 0; attempts < kAttemptLimit; ++attempts) {
        result.transaction = attempt(current);
        // Keeping the largest fee stops the amount from growing back when a later attempt is
        // cheaper.
        result.fee = std::max(result.fee, result.transaction->gas() * result.transaction->gasPrice());
        if (result.transaction->value() + result.fee <= balance) {
            return result;
        }
        if (!subtractFee) {
            throw std::runtime_error("insufficient funds");
        }
        // With a balance and amount of 100 and a fee of 21, the first total of 121 is too high;
        // the next attempt sends 79 and fits exactly. The comparison guards the unsigned
        // subtraction against wrapping when the fee exceeds the balance.
        current = balance > result.fee ? balance - result.fee : uint256_t(0);
        if (current == 0) {
            throw std::runtime_error("wei amount after tx fee subtraction is zero");
        }
    }
    throw std::runtime_error(limitText);
}

dev::eth::TransactionBase SignTransaction(const dev::eth::TransactionDraft& draft, const std::vector<uint8_t>& privateKey,
                                          uint64_t chainId) {
    // A key of the wrong size is replaced by an empty secret, so it ends in the same isSigned()
    // failure below as a key that cannot sign.
    const dev::Secret secret(privateKey.size() == 32 ? dev::Secret(privateKey) : dev::Secret());
    dev::eth::TransactionBase transaction(draft, secret, chainId);
    if (!transaction.isSigned()) {
        throw std::runtime_error("failed to sign transaction");
    }
    return transaction;
}

dev::Address CheckedSendRecipient(const transaction::EthBuildParams& params) {
    if (!params.address) {
        throw std::runtime_error("invalid address");
    }
    if (!params.amount) {
        throw std::runtime_error("invalid amount");
    }
    if (*params.amount == 0) {
        throw std::runtime_error("amount is zero");
    }
    return dev::toRecipientAddress(*params.address);
}

std::string BalanceOfCallData(const std::string& holder) {
    const dev::Address address = dev::toAddress(holder);
    return "0x" + dev::toHex(CallData("balanceOf(address)",
                                      ethereum::solidity::Tuple(ethereum::solidity::Address(dev::toHex(address.AsBytes()), true))));
}

dev::bytes Erc20TransferData(const dev::Address& recipient, const uint256_t& amount) {
    return CallData("transfer(address,uint256)",
                    ethereum::solidity::Tuple(ethereum::solidity::Address(dev::toHex(recipient.AsBytes()), true),
                                              ethereum::solidity::Integer(amount)));
}

std::string AddressBytesToHex(const dev::Address& address, bool reverse) {
    dev::bytes bytes = address.AsBytes();
    if (reverse) {
        std::reverse(bytes.begin(), bytes.end());
    }
    return dev::toHex(bytes);
}

std::string QuantityToHex(const uint256_t& value, size_t minBytes) {
    // Zero starts as no bytes at all, so `minBytes` alone decides its length: 0 gives an empty
    // text, 1 gives "00". The value 300 with a minimum of 4 becomes "0000012c".
    dev::bytes bytes = value == 0 ? dev::bytes() : dev::toCompactBigEndian(dev::bigint(value));
    if (bytes.size() < minBytes) {
        bytes.insert(bytes.begin(), minBytes - bytes.size(), 0);
    }
    return dev::toHex(bytes);
}

std::string HexData(const std::string& text) {
    if (!utils::IsHex(text) || HasHexPrefix(text)) {
        return text;
    }
    return "0x" + text;
}

std::string HexQuantity(const std::string& text) {
    if (!utils::IsHex(text)) {
        return text;
    }
    std::string digits = HasHexPrefix(text) ? text.substr(2) : text;
    const size_t first = digits.find_first_not_of('0');
    // "00a0" becomes "0xa0"; a text of zeros alone has no first digit to cut at and becomes "0x0".
    digits = first == std::string::npos ? "0" : digits.substr(first);
    return "0x" + digits;
}

}  // namespace velkor::core::accounts
