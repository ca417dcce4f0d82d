/*
 * Makes the history result known to Qt's metatype system at run time.
 */
#include "core/AddressHistory.h"

namespace velkor::core {

void RegisterAddressHistoryMetaType() {
    qRegisterMetaType<AddressHistory>("velkor::core::AddressHistory");
}

}  // namespace velkor::core
