#include "core/accounts/AddressHistoryBuilder.h"

#include "core/coins/Coin.h"
#include "core/ethereum/etherscan/Erc20HistoryElement.h"
#include "core/ethereum/etherscan/EthHistoryElement.h"
#include "core/ethereum/etherscan/EthInternalHistoryElement.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace velkor::core {

namespace {

// A decimal text as the explorer writes it: white space and one sign allowed in front, digits up
// to the first other character; no digit is an invalid argument, a value beyond the type's range
// out of range.
int64_t ReadInt64(const std::string& text) {
    return std::stoll(text);
}

uint32_t ReadUint32(const std::string& text) {
    const unsigned long long value = std::stoull(text);
    if (value > std::numeric_limits<uint32_t>::max() || text.find('-') != std::string::npos) {
        throw std::out_of_range("stoul");
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

AddressHistoryBuilder::AddressHistoryBuilder(std::vector<std::string> ownAddresses)
    : own_addresses_(std::move(ownAddresses)) {}

bool AddressHistoryBuilder::ContainsAddress(const std::string& address) const {
    return std::find(own_addresses_.begin(), own_addresses_.end(), address) != own_addresses_.end();
}

TxHistoryItem AddressHistoryBuilder::MakeItem(const coins::Coin& coin, const std::string& hash,
                                              const std::string& from, const std::string& to,
                                              const std::string& value) const {
    TxHistoryItem item;
    item.direction = ContainsAddress(from) ? 1 : 0;
    item.from = std::vector<std::string>{from};
    item.to = std::vector<std::string>{to};
    item.amount = coin.coin_value.ToString(coin.coin_value.FromSmallestUnits(uint256_t(value)));
    item.coin_uid = coin.coin_uid;
    item.tx_hash = hash;
    return item;
}

void AddressHistoryBuilder::AddErc20Transfer(const std::shared_ptr<coins::Coin>& coin,
                                             const ethereum::etherscan::Erc20HistoryElement& row) {
    const int64_t timestamp = ReadUint32(row.timeStamp);
    TxHistoryItem item = MakeItem(*coin, row.hash, row.from, row.to, row.value);
    item.timestamp = timestamp;
    item.mined = ReadInt64(row.confirmations) >= 10;
    history_.items.push_back(std::move(item));
}

void AddressHistoryBuilder::AddEthTransaction(const std::shared_ptr<coins::Coin>& coin,
                                              const ethereum::etherscan::EthHistoryElement& row) {
    if (row.value == "0") {
        return;
    }
    const int64_t timestamp = ReadInt64(row.timeStamp);
    TxHistoryItem item =
        MakeItem(*coin, row.hash, row.from, row.contractAddress.empty() ? row.to : row.contractAddress, row.value);
    item.timestamp = timestamp;
    item.mined = ReadInt64(row.confirmations) >= 10;
    history_.items.push_back(std::move(item));
}

void AddressHistoryBuilder::AddEthInternalTransaction(const std::shared_ptr<coins::Coin>& coin,
                                                      const ethereum::etherscan::EthInternalHistoryElement& row) {
    if (row.value == "0") {
        return;
    }
    const int64_t timestamp = ReadUint32(row.timeStamp);
    TxHistoryItem item = MakeItem(*coin, row.hash, row.from, row.to, row.value);
    item.timestamp = timestamp;
    item.mined = true;
    history_.items.push_back(std::move(item));
}

}  // namespace velkor::core
