#include "core/accounts/Balance.h"

namespace velkor::core {

Balance& Balance::operator+=(const Balance& other) {
    confirmed += other.confirmed;
    unconfirmed += other.unconfirmed;
    return *this;
}

}  // namespace velkor::core
