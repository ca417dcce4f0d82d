#pragma once

#include <QString>

#include <cstdint>

namespace velkor::config {

// Minimum confirmation counts that a swap waits for on one coin; each count is 1 to 100.
struct Confirmations {
    QString name = QStringLiteral("Default");  // coin code, token key or "Default" where found
    int32_t deploy = 1;
    int32_t fund = 1;
    int32_t redeem = 1;
    int32_t refund = 1;
};

}  // namespace velkor::config
