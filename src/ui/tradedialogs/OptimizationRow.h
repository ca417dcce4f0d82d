#pragma once

#include <string>

namespace velkor::widgets {

// One row of an order split as the trade page hands it to the order optimisation dialog and gets
// it back: all texts.
struct OptimizationRow {
    std::string coin_code;  // the base coin, "XMR"
    std::string coin_uid;
    std::string amount;    // decimal: the base amount of the row
    std::string lot_size;  // decimal: the size of one of its orders
    std::string fills;     // whole number: how many orders the row is sent as
    std::string fee;       // "---" when handed in; the dialog's fee text when handed back

    bool operator==(const OptimizationRow&) const = default;
};

}  // namespace velkor::widgets
