/*
 * Answers each of these Bitcoin UTXO and address state calls with false, without touching the
 * database. The parameters are unnamed and unread, so an optional output keeps whatever the caller
 * had put in it. Callers therefore see a failed call, not an empty result, and must not take an
 * unchanged output for an answer from storage.
 */
#include "core/database/sql/VelkorDatabase.h"

namespace velkor::core::database::sql {

bool VelkorDatabase::AddOrUpdateBtcUtxos(const std::string&, const bitcoin::UtxoData&) {
    return false;
}
bool VelkorDatabase::GetBtcUtxos(const std::string&, std::optional<bitcoin::UtxoData>&) {
    return false;
}
bool VelkorDatabase::GetBtcUtxos(const std::string&, const hdwallet::DerivationPath&,
                                 std::optional<bitcoin::UtxoData>&) {
    return false;
}
bool VelkorDatabase::RemoveBtcUtxos(const std::string&) {
    return false;
}
bool VelkorDatabase::RemoveAllBtcUtxos() {
    return false;
}
bool VelkorDatabase::AddOrUpdateAddressState(const std::string&, const hdwallet::AddressState&) {
    return false;
}
bool VelkorDatabase::GetAddressState(const std::string&, const hdwallet::DerivationPath&,
                                     std::optional<hdwallet::AddressState>&) {
    return false;
}
bool VelkorDatabase::GetAddressState(const std::string&,
                                     std::optional<std::vector<hdwallet::AddressState>>&) {
    return false;
}
bool VelkorDatabase::RemoveAddressState(const std::string&, const hdwallet::DerivationPath&) {
    return false;
}
bool VelkorDatabase::RemoveAddressState(const std::string&) {
    return false;
}
bool VelkorDatabase::RemoveAddressState() {
    return false;
}

}  // namespace velkor::core::database::sql
