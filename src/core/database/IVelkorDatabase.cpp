#include "core/database/IVelkorDatabase.h"

#include "core/AddressHistory.h"

namespace velkor::core::database {

namespace {

template <typename Element>
bool AddEachEthElement(IVelkorDatabase& database, const std::string& coinUid,
                       const std::vector<Element>& elements) {
    for (const auto& element : elements) {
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

bool IVelkorDatabase::AddOrUpdateEthTxVerbose(
    const std::string& coinUid, const std::vector<ethereum::etherscan::Erc20HistoryElement>& elements) {
    return AddEachEthElement(*this, coinUid, elements);
}

bool IVelkorDatabase::AddOrUpdateEthTxVerbose(
    const std::string& coinUid, const std::vector<ethereum::etherscan::EthInternalHistoryElement>& elements) {
    return AddEachEthElement(*this, coinUid, elements);
}

bool IVelkorDatabase::AddOrUpdateEthTxVerbose(
    const std::string& coinUid, const std::vector<ethereum::etherscan::EthHistoryElement>& elements) {
    return AddEachEthElement(*this, coinUid, elements);
}

}  // namespace velkor::core::database
