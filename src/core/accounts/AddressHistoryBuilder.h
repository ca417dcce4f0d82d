#pragma once

// Turns the source rows of an account's history update into history items, for the account's
// own addresses. One builder serves one update step: made with the account's addresses, filled,
// then its history is stored and announced.

#include "core/AddressHistory.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::ethereum::etherscan {
struct EthHistoryElement;
struct EthInternalHistoryElement;
struct Erc20HistoryElement;
}  // namespace velkor::core::ethereum::etherscan
namespace velkor::core::bitcoin::electrum {
struct TransactionVerboseWithInputs;
struct VoutElement;
}  // namespace velkor::core::bitcoin::electrum
namespace velkor::core::monero::rpcserver {
struct GetTransfersResponse;
}

namespace velkor::core {

class AddressHistoryBuilder {
public:
    explicit AddressHistoryBuilder(std::vector<std::string> ownAddresses);
    // For BTC-like coins: also the output scripts of the own keys (lower-case hex) with the
    // address the wallet shows for each, and the coin's segwit address part. An output whose
    // script is one of them is own whatever address text the server wrote for it (servers render
    // one script differently, e.g. a regression-test address with "bcrt" where the wallet writes
    // "tb"); rows name the wallet's own address for it, and write other witness outputs with
    // `segwitHrp` as the wallet writes them.
    AddressHistoryBuilder(std::vector<std::string> ownAddresses, std::map<std::string, std::string> ownScripts,
                          std::string segwitHrp);

    // Whether the text equals one of the own addresses exactly.
    bool ContainsAddress(const std::string& address) const;
    // The items added so far, in the order they were added (reload 0).
    const AddressHistory& GetHistory() const { return history_; }

    // One item per transfer. Throws std::invalid_argument or std::out_of_range for a time stamp
    // or confirmation count that does not read, and the big-integer parser's error for a value.
    void AddErc20Transfer(const std::shared_ptr<coins::Coin>& coin,
                          const ethereum::etherscan::Erc20HistoryElement& row);
    // One item, none for a value of "0"; throws as AddErc20Transfer.
    void AddEthTransaction(const std::shared_ptr<coins::Coin>& coin, const ethereum::etherscan::EthHistoryElement& row);
    // One item, none for a value of "0"; throws as AddErc20Transfer.
    void AddEthInternalTransaction(const std::shared_ptr<coins::Coin>& coin,
                                   const ethereum::etherscan::EthInternalHistoryElement& row);

    // Adds the rows of a BTC-like transaction: with `outgoing` false one per own address paid by
    // foreign inputs, with `outgoing` true one per foreign output of a transaction that spends own
    // outputs. Amounts are written in whole coins of `coin`. Never fails on missing data.
    void AddBtcTransaction(const std::shared_ptr<coins::Coin>& coin,
                           const bitcoin::electrum::TransactionVerboseWithInputs& transaction, bool outgoing);

    // One item per Monero transfer: "in" and "pool" incoming to their subaddress, "out" and
    // "pending" outgoing from the first own address to their destinations; failed transfers give
    // none. Amounts are in whole coins of `coin`; an item is mined once its transfer has a height.
    void AddXmrTransfers(const std::shared_ptr<coins::Coin>& coin,
                         const monero::rpcserver::GetTransfersResponse& transfers);

    // Joins the rows of each transaction into one, at the place of its first row: the store keeps
    // one row per transaction, so a payment to two own addresses, or to two foreign ones, would
    // otherwise keep only its last part. The amounts are added, the "to" lists joined without
    // repeats; when a transaction has rows of both directions the outgoing ones win.
    void MergeTransactionItems(const std::shared_ptr<coins::Coin>& coin);

private:
    // The row's common fields: direction by its sender, amount in whole coins, the hash.
    TxHistoryItem MakeItem(const coins::Coin& coin, const std::string& hash, const std::string& from,
                           const std::string& to, const std::string& value) const;

    // The own address an output pays, by its script, else by the server's address text.
    std::optional<std::string> OwnAddressOf(const bitcoin::electrum::VoutElement& output) const;
    // The addresses an output pays as the wallet writes them: a witness program's in the coin's
    // segwit form, anything else as the server wrote it.
    std::vector<std::string> AddressesOf(const bitcoin::electrum::VoutElement& output) const;

    std::vector<std::string> own_addresses_;
    std::map<std::string, std::string> own_scripts_;
    std::string segwit_hrp_;
    AddressHistory history_;
};

}  // namespace velkor::core
