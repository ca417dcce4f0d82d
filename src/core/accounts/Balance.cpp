/*
 * Sums balances in place; operator+ builds on it.
 */
#include "core/accounts/Balance.h"

namespace velkor::core {

Balance& Balance::operator+=(const Balance& other) {
    // Unsigned 256-bit sums wrap on overflow without throwing.
    confirmed += other.confirmed;
    unconfirmed += other.unconfirmed;
    incoming += other.incoming;
    return *this;
}

}  // namespace velkor::core
