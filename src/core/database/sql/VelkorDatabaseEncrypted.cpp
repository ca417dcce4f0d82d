#include "core/database/sql/VelkorDatabase.h"

// The swap, order and message-confirmation tables keep their records encrypted per row. Until
// the row cipher is part of this build these operations refuse, so that no record is ever
// written in the clear or read back unchecked.

namespace velkor::core::database::sql {

bool VelkorDatabase::AddOrUpdateCoinSwap(const swaps::coinswap::CoinSwap&) {
    return false;
}

bool VelkorDatabase::GetCoinSwap(const std::string&, std::optional<swaps::coinswap::CoinSwap>&,
                                 const std::optional<std::string>&) {
    return false;
}

bool VelkorDatabase::GetAllCoinSwaps(std::optional<std::vector<swaps::coinswap::CoinSwap>>&,
                                     const std::optional<std::string>&, const std::optional<bool>&) {
    return false;
}

bool VelkorDatabase::AddOrUpdateOrder(const orders::OrderPtr&) {
    return false;
}

bool VelkorDatabase::AddOrUpdateOrders(const std::vector<orders::OrderPtr>&) {
    return false;
}

bool VelkorDatabase::GetOrder(const std::string&, std::optional<orders::OrderPtr>&,
                              const std::optional<std::string>&) {
    return false;
}

bool VelkorDatabase::GetAllOrders(std::optional<std::vector<orders::OrderPtr>>&,
                                  const std::optional<std::string>&) {
    return false;
}

bool VelkorDatabase::DeleteOrder(const std::string&, const std::optional<std::string>&) {
    return false;
}

bool VelkorDatabase::DeleteOrders(const std::vector<std::string>&, const std::optional<std::string>&) {
    return false;
}

bool VelkorDatabase::AddOrUpdateMessageConfirm(const velkor::swaps::coinswap::protocol::MessageConfirm&) {
    return false;
}

bool VelkorDatabase::GetMessageConfirm(const std::string&,
                                       std::optional<velkor::swaps::coinswap::protocol::MessageConfirm>&) {
    return false;
}

}  // namespace velkor::core::database::sql
