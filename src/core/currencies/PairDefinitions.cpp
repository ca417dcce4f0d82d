/*
 * Settles which of two coin codes takes role 0 and which role 1 by scanning a fixed table from the
 * top. The roles come back in the caller's argument order, whichever way round the table holds the
 * pair.
 */
#include "core/currencies/PairDefinitions.h"

namespace velkor::core::currencies {

namespace {
struct PairDefinition {
    const char* first_code;
    int32_t first_role;
    const char* second_code;
    int32_t second_role;
};

// Alpha first; a pair's id is its 1-based position here.
constexpr PairDefinition kDefinitions[] = {
    {"XMR", 0, "BTC", 1},   {"XMR", 0, "ORV", 1},  {"XMR", 0, "ETH", 1},  {"XMR", 0, "USDT", 1},
    {"XMR", 0, "USDC", 1},  {"XMR", 0, "DAI", 1},  {"BTC", 0, "ORV", 1},  {"BTC", 0, "USDT", 1},
    {"BTC", 0, "USDC", 1},  {"BTC", 0, "DAI", 1},  {"ORV", 0, "USDT", 1}, {"ORV", 0, "USDC", 1},
    {"ORV", 0, "DAI", 1},   {"ETH", 0, "USDT", 1}, {"ETH", 0, "USDC", 1}, {"ETH", 0, "DAI", 1},
    {"ETH", 0, "BTC", 1},   {"ETH", 0, "ORV", 1},  {"USDT", 0, "DAI", 1}, {"USDC", 0, "DAI", 1},
    {"USDC", 0, "USDT", 1},
};
}  // namespace

// Codes compare exactly, case included. ("XMR", "BTC") matches the first row as written and gives
// (0, 1); ("BTC", "XMR") matches it swapped and gives (1, 0). Two equal codes match no row.
std::optional<std::pair<int32_t, int32_t>> FindPairDefinition(const std::string& a, const std::string& b) {
    for (const PairDefinition& d : kDefinitions) {
        if (a == d.first_code && b == d.second_code) {
            return std::make_pair(d.first_role, d.second_role);
        }
        if (a == d.second_code && b == d.first_code) {
            return std::make_pair(d.second_role, d.first_role);
        }
    }
    return std::nullopt;
}

}  // namespace velkor::core::currencies
