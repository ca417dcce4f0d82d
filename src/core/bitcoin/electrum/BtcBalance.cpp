#include "core/bitcoin/electrum/BtcBalance.h"

#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

void from_json(const nlohmann::json& json, BtcBalance& balance) {
    if (json.contains("confirmed")) {
        const auto& value = json.at("confirmed");
        if (value.is_number_unsigned()) {
            balance.confirmed = value.get<uint64_t>();
        } else {
            const int64_t confirmed = core::jsonfields::ReadInt64(value);
            // A negative confirmed balance is no balance at all; keep the unsigned field sound.
            balance.confirmed = confirmed < 0 ? 0 : static_cast<uint64_t>(confirmed);
        }
    }
    if (json.contains("unconfirmed")) {
        balance.unconfirmed = core::jsonfields::ReadInt64(json.at("unconfirmed"));
    }
}

}  // namespace velkor::core::bitcoin::electrum
