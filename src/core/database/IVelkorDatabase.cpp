/*
 * Supplies the default list forms of the store's operations, each looping over the matching
 * single-element virtual, so an implementation need only provide the single forms. The loops stop
 * at the first failure and open no transaction around the list, so elements handled earlier are
 * not undone here. An empty list returns true without a database call.
 */
#include "core/database/IVelkorDatabase.h"

#include "core/AddressHistory.h"
#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"

namespace velkor::core::database {

namespace {

// Element must be one of the variant's alternatives, or the in-place construction below does not
// compile.
template <typename Element>
bool AddEachEthElement(IVelkorDatabase& database, const std::string& coinUid,
                       const std::vector<Element>& elements) {
    for (const auto& element : elements) {
        // The variant type also steers the call to the single-row overload; passing a vector would
        // come back to a list form.
        const EthTxVerboseElement variant(std::in_place_type<Element>, element);
        if (!database.AddOrUpdateEthTxVerbose(coinUid, variant)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IVelkorDatabase::AddOrUpdateTxHistory(const AddressHistory& history) {
    for (const auto& item : history.items) {
        if (!AddOrUpdateTxHistory(item)) {
            return false;
        }
    }
    return true;
}

bool IVelkorDatabase::AddOrUpdateBtcBalance(
    const std::string& coinUid,
    const std::vector<std::pair<hdwallet::DerivationPath, bitcoin::electrum::BtcBalance>>& balances) {
    for (const auto& [path, balance] : balances) {
        if (!AddOrUpdateBtcBalance(coinUid, path, balance)) {
            return false;
        }
    }
    return true;
}

bool IVelkorDatabase::AddOrUpdateBtcTxHistory(
    const std::string& coinUid,
    const std::vector<std::pair<hdwallet::DerivationPath, std::vector<bitcoin::electrum::BtcTransactionHistoryElement>>>&
        histories) {
    // An address whose history is empty is still passed on, so its empty list reaches the store
    // too.
    for (const auto& [path, history] : histories) {
        if (!AddOrUpdateBtcTxHistory(coinUid, path, history)) {
            return false;
        }
    }
    return true;
}

bool IVelkorDatabase::AddOrUpdateBtcTxVerbose(const std::string& coinUid,
                                              const std::vector<bitcoin::electrum::TransactionVerbose>& transactions) {
    for (const auto& transaction : transactions) {
        if (!AddOrUpdateBtcTxVerbose(coinUid, transaction)) {
            return false;
        }
    }
    return true;
}

bool IVelkorDatabase::GetBtcTxVerbose(const std::string& coinUid, const std::vector<std::string>& txHashes,
                                      std::map<std::string, bitcoin::electrum::TransactionVerbose>& transactions) {
    for (const auto& txHash : txHashes) {
        // Must be fresh for each hash: a read that finds nothing leaves the out value as passed,
        // so a reused optional would file the previous transaction under the wrong hash.
        std::optional<bitcoin::electrum::TransactionVerbose> stored;
        if (!GetBtcTxVerbose(coinUid, txHash, stored)) {
            return false;
        }
        if (stored) {
            // Replaces an entry the caller's map already holds; a hash not stored is skipped, not
            // a failure. After a failed read, entries added so far remain in the map.
            transactions.insert_or_assign(txHash, std::move(*stored));
        }
    }
    return true;
}

bool IVelkorDatabase::AddOrUpdateEthTxVerbose(
    const std::string& coinUid, const std::vector<ethereum::etherscan::Erc20HistoryElement>& elements) {
    return AddEachEthElement(*this, coinUid, elements);
}

bool IVelkorDatabase::AddOrUpdateEthTxVerbose(
    const std::string& coinUid, const std::vector<ethereum::etherscan::EthInternalHistoryElement>& elements) {
    return AddEachEthElement(*this, coinUid, elements);
}

// A row whose block number or time is not decimal leaves the loop as an exception, not as false.
bool IVelkorDatabase::AddOrUpdateEthTxVerbose(
    const std::string& coinUid, const std::vector<ethereum::etherscan::EthHistoryElement>& elements) {
    return AddEachEthElement(*this, coinUid, elements);
}

}  // namespace velkor::core::database
