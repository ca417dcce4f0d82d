#pragma once

#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/RowCipher.h"
#include "core/identity/DatabaseSettings.h"

#include <QByteArray>

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace velkor::core::database::sql {

class Database;

// The store over SQLite. Holds only a copy of its settings; every operation runs on the file's
// own thread with its one connection (StoreOwner), in one transaction.
//
// Unlike the interface's own list forms, the history and explorer-row list forms here write the
// whole list in one transaction: a list is stored completely or not at all, and a long list costs
// one commit instead of one per row.
class VelkorDatabase : public IVelkorDatabase {
public:
    explicit VelkorDatabase(const DatabaseSettings& settings);

    bool SetUserData(const std::string& key, const std::string& value) override;
    bool GetUserData(const std::string& key, std::optional<std::string>& value) override;

    bool AddOrUpdateTxHistory(const AddressHistory& history) override;
    bool AddOrUpdateTxHistory(const TxHistoryItem& item) override;
    bool AddTxHistoryIfAbsent(const TxHistoryItem& item, bool& added) override;
    bool GetTxHistory(const std::string& txHash, std::optional<TxHistoryItem>& item) override;
    bool GetAllTxHistory(std::optional<AddressHistory>& history) override;
    bool GetUnminedTxHistory(const std::string& coinUid, std::optional<AddressHistory>& history) override;
    bool RemoveTxHistory(const std::string& coinUid) override;
    bool RemoveAllTxHistory() override;

    bool AddOrUpdateBtcUtxos(const std::string& coinUid, const bitcoin::UtxoData& utxos) override;
    bool GetBtcUtxos(const std::string& coinUid, std::optional<bitcoin::UtxoData>& utxos) override;
    bool GetBtcUtxos(const std::string& coinUid, const hdwallet::DerivationPath& path,
                     std::optional<bitcoin::UtxoData>& utxos) override;
    bool RemoveBtcUtxos(const std::string& coinUid) override;
    bool RemoveAllBtcUtxos() override;

    bool AddOrUpdateBtcBalance(const std::string& coinUid, const hdwallet::DerivationPath& path,
                               const bitcoin::electrum::BtcBalance& balance) override;
    bool AddOrUpdateBtcBalance(
        const std::string& coinUid,
        const std::vector<std::pair<hdwallet::DerivationPath, bitcoin::electrum::BtcBalance>>& balances) override;
    bool GetBtcBalance(const std::string& coinUid, const hdwallet::DerivationPath& path,
                       std::optional<bitcoin::electrum::BtcBalance>& balance) override;
    bool GetBtcBalance(const std::string& coinUid,
                       std::optional<std::vector<bitcoin::electrum::BtcBalance>>& balances) override;
    bool GetBtcBalance(const std::string& coinUid,
                       std::map<std::string, bitcoin::electrum::BtcBalance>& balances) override;
    bool RemoveBtcBalance(const std::string& coinUid) override;
    bool RemoveAllBtcBalance() override;

    bool AddOrUpdateBtcTxHistory(
        const std::string& coinUid, const hdwallet::DerivationPath& path,
        const std::vector<bitcoin::electrum::BtcTransactionHistoryElement>& history) override;
    bool AddOrUpdateBtcTxHistory(
        const std::string& coinUid,
        const std::vector<std::pair<hdwallet::DerivationPath, std::vector<bitcoin::electrum::BtcTransactionHistoryElement>>>&
            histories) override;
    bool GetBtcTxHistory(
        const std::string& coinUid, const hdwallet::DerivationPath& path,
        std::optional<std::vector<bitcoin::electrum::BtcTransactionHistoryElement>>& history) override;
    bool GetBtcTxHistory(
        const std::string& coinUid,
        std::map<std::string, std::vector<bitcoin::electrum::BtcTransactionHistoryElement>>& histories) override;
    bool RemoveBtcTxHistory(const std::string& coinUid) override;
    bool RemoveAllBtcTxHistory() override;

    bool AddOrUpdateBtcTxVerbose(const std::string& coinUid,
                                 const bitcoin::electrum::TransactionVerbose& transaction) override;
    bool AddOrUpdateBtcTxVerbose(const std::string& coinUid,
                                 const std::vector<bitcoin::electrum::TransactionVerbose>& transactions) override;
    bool GetBtcTxVerbose(const std::string& coinUid, const std::string& txHash,
                         std::optional<bitcoin::electrum::TransactionVerbose>& transaction) override;
    bool GetBtcTxVerbose(const std::string& coinUid, const std::vector<std::string>& txHashes,
                         std::map<std::string, bitcoin::electrum::TransactionVerbose>& transactions) override;
    bool RemoveBtcTxVerbose(const std::string& coinUid) override;
    bool RemoveAllBtcTxVerbose() override;

    bool AddOrUpdateEthTxVerbose(
        const std::string& coinUid,
        const std::vector<ethereum::etherscan::Erc20HistoryElement>& elements) override;
    bool AddOrUpdateEthTxVerbose(
        const std::string& coinUid,
        const std::vector<ethereum::etherscan::EthInternalHistoryElement>& elements) override;
    bool AddOrUpdateEthTxVerbose(
        const std::string& coinUid,
        const std::vector<ethereum::etherscan::EthHistoryElement>& elements) override;
    bool AddOrUpdateEthTxVerbose(const std::string& coinUid, const EthTxVerboseElement& element) override;
    bool GetEthTxVerbose(const std::string& txHash, std::optional<EthTxVerboseElement>& element) override;
    bool GetMaxEthBlockHeight(const std::string& coinUid, std::optional<std::string>& height) override;
    bool RemoveEthTxVerbose(const std::string& coinUid) override;
    bool RemoveAllEthTxVerbose() override;

    bool AddOrUpdateCoinSwap(const swaps::coinswap::CoinSwap& swap) override;
    bool GetCoinSwap(const std::string& swapId, std::optional<swaps::coinswap::CoinSwap>& swap,
                     const std::optional<std::string>& makerId) override;
    bool GetAllCoinSwaps(std::optional<std::vector<swaps::coinswap::CoinSwap>>& swaps,
                         const std::optional<std::string>& makerId,
                         const std::optional<bool>& stateMachineEnd) override;

    bool AddOrUpdateOrder(const orders::OrderPtr& order) override;
    bool AddOrUpdateOrders(const std::vector<orders::OrderPtr>& orders) override;
    bool GetOrder(const std::string& orderId, std::optional<orders::OrderPtr>& order,
                  const std::optional<std::string>& makerId) override;
    bool GetAllOrders(std::optional<std::vector<orders::OrderPtr>>& orders,
                      const std::optional<std::string>& makerId) override;
    bool DeleteOrder(const std::string& orderId, const std::optional<std::string>& makerId) override;
    bool DeleteOrders(const std::vector<std::string>& orderIds,
                      const std::optional<std::string>& makerId) override;

    bool AddOrUpdateAddressState(const std::string& coinUid, const hdwallet::AddressState& state) override;
    bool GetAddressState(const std::string& coinUid, const hdwallet::DerivationPath& path,
                         std::optional<hdwallet::AddressState>& state) override;
    bool GetAddressState(const std::string& coinUid,
                         std::optional<std::vector<hdwallet::AddressState>>& states) override;
    bool RemoveAddressState(const std::string& coinUid, const hdwallet::DerivationPath& path) override;
    bool RemoveAddressState(const std::string& coinUid) override;
    bool RemoveAddressState() override;

    bool AddOrUpdateCoins(const std::string& type, const coins::Coins& coins) override;
    bool GetCoins(const std::string& type, std::optional<coins::Coins>& coins) override;

    bool AddOrUpdateXmrAddress(const hdwallet::DerivationPath& path,
                               const monero::rpcserver::AddressEntry& entry) override;
    bool GetXmrAddress(const hdwallet::DerivationPath& path,
                       std::optional<monero::rpcserver::AddressEntry>& entry) override;
    bool RemoveAllXmrAddresses() override;
    bool AddOrUpdateXmrTransfers(const monero::rpcserver::GetTransfersResponse& transfers) override;
    bool GetXmrTransfer(const std::string& txid,
                        std::optional<monero::rpcserver::GetTransfersResponse>& transfers) override;
    bool GetUnconfirmedXmrTransfers(
        uint64_t confirmations, std::optional<monero::rpcserver::GetTransfersResponse>& transfers) override;
    bool GetMaxXmrBlockHeight(std::optional<uint64_t>& height) override;
    bool RemoveAllXmrTransfers() override;

    bool AddOrUpdateMessageConfirm(const velkor::swaps::coinswap::protocol::MessageConfirm& confirm) override;
    bool GetMessageConfirm(
        const std::string& uuid,
        std::optional<velkor::swaps::coinswap::protocol::MessageConfirm>& confirm) override;

    bool Open() override;
    bool RemoveFile() override;
    bool FileExists() override;
    bool CreateOrUpdate(const std::optional<ProgressCallback>& progress) override;
    bool Backup() override;
    void CloseConnections() override;

    const DatabaseSettings& GetSettings() const { return settings_; }

    // The row cipher under this store's settings. The key and IV (secret) of a row key; nothing
    // without a database secret in the settings.
    std::optional<CipherParams> MakeCipherParams(const std::string& rowKey) const;
    // Ciphertexts of the records under their row keys; nothing when the cipher gives nothing.
    std::optional<QByteArray> EncryptCoinSwap(const std::string& swapId,
                                              const swaps::coinswap::CoinSwap& swap) const;
    std::optional<QByteArray> EncryptOrder(const std::string& orderId, const orders::OrderPtr& order) const;
    std::optional<QByteArray> EncryptMessageConfirm(
        const std::string& msgUuid, const velkor::swaps::coinswap::protocol::MessageConfirm& confirm) const;
    // The records; nothing (a null order) when the bytes do not decrypt under the row key or do
    // not read as the record.
    std::optional<swaps::coinswap::CoinSwap> DecryptCoinSwap(const std::string& swapId,
                                                             const QByteArray& ciphertext) const;
    orders::OrderPtr DecryptOrder(const std::string& orderId, const QByteArray& ciphertext) const;
    std::optional<velkor::swaps::coinswap::protocol::MessageConfirm> DecryptMessageConfirm(
        const std::string& msgUuid, const QByteArray& ciphertext) const;

    // The number of stored swap rows, readable or not; nothing on a database failure.
    std::optional<size_t> CountCoinSwapRows();

    // True when the file, opened read-only, holds tables and none of them is a table of any
    // wallet schema version.
    static bool IsForeignFile(const QString& path);
    // True when the file has content that does not start as an SQLite database does.
    static bool IsNotADatabaseFile(const QString& path);

    // How many backups of the file are kept beside it.
    static constexpr size_t kKeptBackups = 3;

private:
    // Copies the file held open by `database` after moving every committed transaction from the
    // write-ahead log into it, then keeps only the newest kKeptBackups copies.
    bool BackupOpenFile(Database& database);
    // CreateOrUpdate's work on the file's own thread.
    bool UpdateOpenFile(Database& database, const std::optional<ProgressCallback>& progress);
    // Removes all but the newest kKeptBackups backups of the file.
    void RemoveOldBackups();
    // Runs one statement without result rows in the operation frame.
    bool RunStatement(const QString& statement, const std::vector<std::pair<QString, QVariant>>& binds);

    DatabaseSettings settings_;
};

}  // namespace velkor::core::database::sql
