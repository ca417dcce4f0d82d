#pragma once

#include "core/ethereum/etherscan/Erc20HistoryElement.h"
#include "core/ethereum/etherscan/EthHistoryElement.h"
#include "core/ethereum/etherscan/EthInternalHistoryElement.h"
#include "core/hdwallet/DerivationPath.h"
#include "core/orders/OrderPtr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace velkor::core {
struct AddressHistory;
struct TxHistoryItem;
}  // namespace velkor::core
namespace velkor::core::bitcoin {
struct KeyUtxos;
using UtxoData = std::vector<KeyUtxos>;
}  // namespace velkor::core::bitcoin
namespace velkor::core::bitcoin::electrum {
struct BtcBalance;
struct BtcTransactionHistoryElement;
struct TransactionVerbose;
}  // namespace velkor::core::bitcoin::electrum
namespace velkor::core::hdwallet {
class DerivationPath;
struct AddressState;
}  // namespace velkor::core::hdwallet
namespace velkor::core::coins {
class Coins;
}
namespace velkor::core::swaps::coinswap {
class CoinSwap;
}
namespace velkor::core::monero::rpcserver {
struct AddressEntry;
struct GetTransfersResponse;
}  // namespace velkor::core::monero::rpcserver
namespace velkor::swaps::coinswap::protocol {
class MessageConfirm;
}

namespace velkor::core::database {

// One explorer row of an Ethereum-chain account, of any of the three kinds.
using EthTxVerboseElement =
    std::variant<ethereum::etherscan::EthHistoryElement, ethereum::etherscan::EthInternalHistoryElement,
                 ethereum::etherscan::Erc20HistoryElement>;

// Progress of the create-or-update run: (step, total).
using ProgressCallback = std::function<void(uint64_t, uint64_t)>;

// The wallet's database: one operation per table action. Store objects hold only their settings,
// are cheap to make and may be used from any thread; each operation runs in one transaction on
// the file's one connection, which stays open between operations. Results: writes and removals
// return true on success; reads return true when the query ran and fill the out value only when a
// row was found, so a read that finds nothing returns true with the out value as passed. No
// operation may be called from inside another one on the same file. Errors of stored JSON and
// numbers are thrown to the caller after the transaction was rolled back and the file released.
class IVelkorDatabase {
public:
    virtual ~IVelkorDatabase() = default;

    // Stores a value under a key (replacing an earlier value); false on a database failure.
    virtual bool SetUserData(const std::string& key, const std::string& value) = 0;
    // The value stored under the key; false on a database failure.
    virtual bool GetUserData(const std::string& key, std::optional<std::string>& value) = 0;

    // Stores every row of the history; false at the first row that cannot be stored (an
    // implementation may write the whole list in one transaction).
    virtual bool AddOrUpdateTxHistory(const AddressHistory& history);
    // Stores one history row keyed by coin uid and transaction hash; false on failure.
    virtual bool AddOrUpdateTxHistory(const TxHistoryItem& item) = 0;
    // Stores the row unless the store holds one of its coin uid and transaction hash already,
    // which then stays as it is; `added` tells whether it was stored. False on failure.
    virtual bool AddTxHistoryIfAbsent(const TxHistoryItem& item, bool& added) = 0;
    // The first row with the hash (of any coin); false on a database failure.
    virtual bool GetTxHistory(const std::string& txHash, std::optional<TxHistoryItem>& item) = 0;
    // Appends every row to the history (made with reload 0 when absent); false on a database failure.
    virtual bool GetAllTxHistory(std::optional<AddressHistory>& history) = 0;
    // Appends the coin's rows, sent and received, of transactions not yet mined (made with
    // reload 0 when absent); false on a database failure.
    virtual bool GetUnminedTxHistory(const std::string& coinUid, std::optional<AddressHistory>& history) = 0;
    // Deletes the rows of a coin; false on a database failure.
    virtual bool RemoveTxHistory(const std::string& coinUid) = 0;
    // Deletes every row; false on a database failure.
    virtual bool RemoveAllTxHistory() = 0;

    // Stores the outputs of every entry with valid key data, all in one transaction; false (and
    // nothing stored) when one fails.
    virtual bool AddOrUpdateBtcUtxos(const std::string& coinUid, const bitcoin::UtxoData& utxos) = 0;
    // The stored outputs of every path of the coin, with placeholder key data; false on a database failure.
    virtual bool GetBtcUtxos(const std::string& coinUid, std::optional<bitcoin::UtxoData>& utxos) = 0;
    // The stored outputs of one path; false for an invalid path or a database failure.
    virtual bool GetBtcUtxos(const std::string& coinUid, const hdwallet::DerivationPath& path,
                             std::optional<bitcoin::UtxoData>& utxos) = 0;
    // Deletes the coin's stored outputs; false on a database failure.
    virtual bool RemoveBtcUtxos(const std::string& coinUid) = 0;
    // Deletes every stored output; false on a database failure.
    virtual bool RemoveAllBtcUtxos() = 0;

    // Stores one address's balance; false for an invalid path or a database failure.
    virtual bool AddOrUpdateBtcBalance(const std::string& coinUid, const hdwallet::DerivationPath& path,
                                       const bitcoin::electrum::BtcBalance& balance) = 0;
    // List form: stores each key's balance in order; false at the first that fails (an
    // implementation may write them all in one transaction).
    virtual bool AddOrUpdateBtcBalance(
        const std::string& coinUid,
        const std::vector<std::pair<hdwallet::DerivationPath, bitcoin::electrum::BtcBalance>>& balances);
    // One address's balance; false for an invalid path or a database failure.
    virtual bool GetBtcBalance(const std::string& coinUid, const hdwallet::DerivationPath& path,
                               std::optional<bitcoin::electrum::BtcBalance>& balance) = 0;
    // Appends the balances of every address of the coin; false on a database failure.
    virtual bool GetBtcBalance(const std::string& coinUid,
                               std::optional<std::vector<bitcoin::electrum::BtcBalance>>& balances) = 0;
    // The balance of every address of the coin, keyed by the path's text; false on a database
    // failure.
    virtual bool GetBtcBalance(const std::string& coinUid,
                               std::map<std::string, bitcoin::electrum::BtcBalance>& balances) = 0;
    // Deletes the coin's balances; false on a database failure.
    virtual bool RemoveBtcBalance(const std::string& coinUid) = 0;
    // Deletes every balance; false on a database failure.
    virtual bool RemoveAllBtcBalance() = 0;

    // Stores one address's Electrum history list; false for an invalid path or a database failure.
    virtual bool AddOrUpdateBtcTxHistory(
        const std::string& coinUid, const hdwallet::DerivationPath& path,
        const std::vector<bitcoin::electrum::BtcTransactionHistoryElement>& history) = 0;
    // List form: stores each key's list in order; false at the first that fails (an
    // implementation may write them all in one transaction).
    virtual bool AddOrUpdateBtcTxHistory(
        const std::string& coinUid,
        const std::vector<std::pair<hdwallet::DerivationPath, std::vector<bitcoin::electrum::BtcTransactionHistoryElement>>>&
            histories);
    // One address's stored history list; false for an invalid path or a database failure.
    virtual bool GetBtcTxHistory(
        const std::string& coinUid, const hdwallet::DerivationPath& path,
        std::optional<std::vector<bitcoin::electrum::BtcTransactionHistoryElement>>& history) = 0;
    // The stored history list of every path of the coin, keyed by the path's text; false on a
    // database failure.
    virtual bool GetBtcTxHistory(
        const std::string& coinUid,
        std::map<std::string, std::vector<bitcoin::electrum::BtcTransactionHistoryElement>>& histories) = 0;
    // Deletes the coin's history lists; false on a database failure.
    virtual bool RemoveBtcTxHistory(const std::string& coinUid) = 0;
    // Deletes every history list; false on a database failure.
    virtual bool RemoveAllBtcTxHistory() = 0;

    // Stores a verbose transaction keyed by coin uid and txid; false on failure.
    virtual bool AddOrUpdateBtcTxVerbose(const std::string& coinUid,
                                         const bitcoin::electrum::TransactionVerbose& transaction) = 0;
    // List form: stores each in list order; false at the first that fails (an implementation may
    // write the whole list in one transaction).
    virtual bool AddOrUpdateBtcTxVerbose(const std::string& coinUid,
                                         const std::vector<bitcoin::electrum::TransactionVerbose>& transactions);
    // The stored verbose transaction; false on a database failure.
    virtual bool GetBtcTxVerbose(const std::string& coinUid, const std::string& txHash,
                                 std::optional<bitcoin::electrum::TransactionVerbose>& transaction) = 0;
    // List form: adds the stored ones among the named transactions, keyed by hash; false on a
    // database failure (an implementation may read them all in one transaction).
    virtual bool GetBtcTxVerbose(const std::string& coinUid, const std::vector<std::string>& txHashes,
                                 std::map<std::string, bitcoin::electrum::TransactionVerbose>& transactions);
    // Deletes the coin's verbose transactions; false on a database failure.
    virtual bool RemoveBtcTxVerbose(const std::string& coinUid) = 0;
    // Deletes every verbose transaction; false on a database failure.
    virtual bool RemoveAllBtcTxVerbose() = 0;

    // List forms: store each element in list order; false at the first that fails (an
    // implementation may write the whole list in one transaction).
    virtual bool AddOrUpdateEthTxVerbose(
        const std::string& coinUid, const std::vector<ethereum::etherscan::Erc20HistoryElement>& elements);
    virtual bool AddOrUpdateEthTxVerbose(
        const std::string& coinUid,
        const std::vector<ethereum::etherscan::EthInternalHistoryElement>& elements);
    virtual bool AddOrUpdateEthTxVerbose(const std::string& coinUid,
                                         const std::vector<ethereum::etherscan::EthHistoryElement>& elements);
    // Stores one explorer row keyed by coin uid and hash; throws the standard conversion errors
    // when its block number or time is not a decimal number; false on a database failure.
    virtual bool AddOrUpdateEthTxVerbose(const std::string& coinUid, const EthTxVerboseElement& element) = 0;
    // The first row with the hash (of any coin); false for an unknown stored type or a database failure.
    virtual bool GetEthTxVerbose(const std::string& txHash, std::optional<EthTxVerboseElement>& element) = 0;
    // The highest stored block number of the coin as decimal text ("0" without rows); false on a database
    // failure.
    virtual bool GetMaxEthBlockHeight(const std::string& coinUid, std::optional<std::string>& height) = 0;
    // Deletes the coin's explorer rows; false on a database failure.
    virtual bool RemoveEthTxVerbose(const std::string& coinUid) = 0;
    // Deletes every explorer row; false on a database failure.
    virtual bool RemoveAllEthTxVerbose() = 0;

    // The swap, order and confirmation operations encrypt each record under a key derived from the
    // settings' database secret, the client uuid and the row key; every one of them returns false
    // when the settings carry no database secret.

    // Stores the swap record encrypted under its swap id; false on failure.
    virtual bool AddOrUpdateCoinSwap(const swaps::coinswap::CoinSwap& swap) = 0;
    // The decrypted record of the swap id when it matches the maker filter; false when it does not decrypt.
    virtual bool GetCoinSwap(const std::string& swapId, std::optional<swaps::coinswap::CoinSwap>& swap,
                             const std::optional<std::string>& makerId) = 0;
    // Appends the decryptable records matching the filters; a row that cannot be decrypted or read
    // is logged by its swap id and skipped. False on a database failure.
    virtual bool GetAllCoinSwaps(std::optional<std::vector<swaps::coinswap::CoinSwap>>& swaps,
                                 const std::optional<std::string>& makerId,
                                 const std::optional<bool>& stateMachineEnd) = 0;

    // Stores one own order encrypted under its id; false on failure.
    virtual bool AddOrUpdateOrder(const orders::OrderPtr& order) = 0;
    // Stores every order in one transaction; false (nothing stored) on failure.
    virtual bool AddOrUpdateOrders(const std::vector<orders::OrderPtr>& orders) = 0;
    // The decrypted order of the id when it matches the maker filter; false when it does not decrypt.
    virtual bool GetOrder(const std::string& orderId, std::optional<orders::OrderPtr>& order,
                          const std::optional<std::string>& makerId) = 0;
    // Appends the decryptable orders matching the maker filter; false on a database failure.
    virtual bool GetAllOrders(std::optional<std::vector<orders::OrderPtr>>& orders,
                              const std::optional<std::string>& makerId) = 0;
    // Deletes the order when it matches the maker filter; false on a database failure.
    virtual bool DeleteOrder(const std::string& orderId, const std::optional<std::string>& makerId) = 0;
    // Deletes the orders matching the filter in one transaction; false (nothing deleted) on failure.
    virtual bool DeleteOrders(const std::vector<std::string>& orderIds,
                              const std::optional<std::string>& makerId) = 0;

    // Stores the lock state of one derived key; false for an invalid path or a database failure.
    virtual bool AddOrUpdateAddressState(const std::string& coinUid, const hdwallet::AddressState& state) = 0;
    // The state of one path; false for an invalid path or a database failure.
    virtual bool GetAddressState(const std::string& coinUid, const hdwallet::DerivationPath& path,
                                 std::optional<hdwallet::AddressState>& state) = 0;
    // Appends the states of every path of the coin; false on a database failure.
    virtual bool GetAddressState(const std::string& coinUid,
                                 std::optional<std::vector<hdwallet::AddressState>>& states) = 0;
    // Deletes the state of one path; false for an invalid path or a database failure.
    virtual bool RemoveAddressState(const std::string& coinUid, const hdwallet::DerivationPath& path) = 0;
    // Deletes the coin's states; false on a database failure.
    virtual bool RemoveAddressState(const std::string& coinUid) = 0;
    // Deletes every state; false on a database failure.
    virtual bool RemoveAddressState() = 0;

    // Stores a whole coin table, compressed, under a type text; false on failure.
    virtual bool AddOrUpdateCoins(const std::string& type, const coins::Coins& coins) = 0;
    // The coin table of the type; false on a database failure.
    virtual bool GetCoins(const std::string& type, std::optional<coins::Coins>& coins) = 0;

    // Stores one Monero subaddress by path; false for a path without account and address index.
    virtual bool AddOrUpdateXmrAddress(const hdwallet::DerivationPath& path,
                                       const monero::rpcserver::AddressEntry& entry) = 0;
    // The subaddress of the path; false for an invalid path or a database failure.
    virtual bool GetXmrAddress(const hdwallet::DerivationPath& path,
                               std::optional<monero::rpcserver::AddressEntry>& entry) = 0;
    // Deletes every stored subaddress; false on a database failure.
    virtual bool RemoveAllXmrAddresses() = 0;
    // Stores every transfer of the response in one transaction; false (nothing stored) on failure.
    virtual bool AddOrUpdateXmrTransfers(const monero::rpcserver::GetTransfersResponse& transfers) = 0;
    // A response holding the stored transfer of the txid in the list of its type; false on a database
    // failure.
    virtual bool GetXmrTransfer(const std::string& txid,
                                std::optional<monero::rpcserver::GetTransfersResponse>& transfers) = 0;
    // Appends the stored transfers with fewer confirmations than given; false on a database failure.
    virtual bool GetUnconfirmedXmrTransfers(
        uint64_t confirmations, std::optional<monero::rpcserver::GetTransfersResponse>& transfers) = 0;
    // The highest stored block height (0 without rows); false on a database failure.
    virtual bool GetMaxXmrBlockHeight(std::optional<uint64_t>& height) = 0;
    // Deletes every stored transfer; false on a database failure.
    virtual bool RemoveAllXmrTransfers() = 0;

    // Stores the acknowledgement encrypted under the id of the message it confirms; false on failure.
    virtual bool AddOrUpdateMessageConfirm(
        const velkor::swaps::coinswap::protocol::MessageConfirm& confirm) = 0;
    // The decrypted acknowledgement of the message id; false when it does not decrypt.
    virtual bool GetMessageConfirm(
        const std::string& uuid,
        std::optional<velkor::swaps::coinswap::protocol::MessageConfirm>& confirm) = 0;

    // Creates the folder and the file when missing; false when it cannot be opened.
    virtual bool Open() = 0;
    // Removes the database file with its write-ahead log and shared-memory files; true also when
    // they did not exist.
    virtual bool RemoveFile() = 0;
    // Whether the database file exists.
    virtual bool FileExists() = 0;
    // Brings the file to schema version 6 in one transaction, backing it up first when anything
    // is to change; false (file unchanged) on failure.
    virtual bool CreateOrUpdate(const std::optional<ProgressCallback>& progress) = 0;
    // Copies the file (every committed transaction included) to "<path>[MM.dd.yyyy-hh.mm.ss.zzz].bkp";
    // false when the copy fails or that backup exists.
    virtual bool Backup() = 0;
    // Closes the file's connection; the next operation opens it again.
    virtual void CloseConnections() = 0;
};

using IVelkorDatabasePtr = std::shared_ptr<IVelkorDatabase>;

}  // namespace velkor::core::database
