// The XMR fee estimate from the wallet-rpc's size and weight and the daemon's fee estimate: both
// fee rules, their rounding, replies that must be refused and amounts past 64 bits.

#include "core/accounts/MoneroAccount.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace velkor::core::accounts {
namespace {

using nlohmann::json;

constexpr uint64_t kAllBits = std::numeric_limits<uint64_t>::max();

json Fees(const json& fee, const json& fees, const json& mask, const json& status = "OK") {
    return json{{"status", status}, {"fee", fee}, {"fees", fees}, {"quantization_mask", mask}};
}

TEST(MoneroAccountFee, PerKilobyteBeforeTheForkAndPerByteRoundedToTheMaskAfter) {
    const MoneroAccount::DaemonInfo forked{100, 10};
    const struct {
        const char* name;
        json size_and_weight;
        json fees;
        MoneroAccount::DaemonInfo daemon;
        uint256_t fee;
    } cases[] = {
        // Each started kilobyte of the size costs the rate.
        {"no fork height", {{"size", 1500}, {"weight", 9999}}, Fees(10, json::array(), 1), {100, kAllBits}, 20},
        {"below the fork", {{"size", 1024}, {"weight", 9999}}, Fees(10, json::array(), 1), {5, 10}, 10},
        {"one byte more", {{"size", 1025}, {"weight", 9999}}, Fees(10, json::array(), 1), {5, 10}, 20},
        {"empty size", {{"size", 0}, {"weight", 9999}}, Fees(10, json::array(), 1), {5, 10}, 0},
        // The rate times the weight, rounded up to a multiple of the mask.
        {"rounded up", {{"size", 1}, {"weight", 1500}}, Fees(1, {20}, 10000), forked, 30000},
        {"already a multiple", {{"size", 1}, {"weight", 1000}}, Fees(1, {20}, 10000), forked, 20000},
        {"at the fork height", {{"size", 1}, {"weight", 1000}}, Fees(1, {20}, 10000), {10, 10}, 20000},
        // The first of the priority rates wins over "fee"; an empty list leaves "fee".
        {"first priority rate", {{"size", 1}, {"weight", 3}}, Fees(1000, {7, 9, 11}, 1), forked, 21},
        {"fee without rates", {{"size", 1}, {"weight", 3}}, Fees(1000, json::array(), 1), forked, 3000},
        // Whole numbers written with a fraction are read as their integer part.
        {"floating numbers", {{"size", 1.0}, {"weight", 3.9}}, Fees(1000.0, json::array(), 1.0), forked, 3000},
        // A hostile estimate cannot wrap the fee around to something small.
        {"past 64 bits", {{"size", 1}, {"weight", kAllBits}}, Fees(1, {kAllBits}, 1), forked,
         uint256_t(kAllBits) * kAllBits},
        {"rounding past 64 bits", {{"size", 1}, {"weight", 1}}, Fees(1, {kAllBits}, kAllBits - 1), forked,
         uint256_t(kAllBits - 1) * 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoneroAccount::FeeFromEstimates(c.size_and_weight, c.fees, c.daemon), c.fee) << c.name;
    }
}

TEST(MoneroAccountFee, RefusesRepliesItCannotUse) {
    const MoneroAccount::DaemonInfo forked{100, 10};
    const json good = {{"size", 1}, {"weight", 1}};
    const struct {
        const char* name;
        json size_and_weight;
        json fees;
        const char* error;
    } cases[] = {
        {"no weight", {{"size", 1}}, Fees(1, json::array(), 1), "invalid tx fee and size"},
        {"size as text", {{"size", "1"}, {"weight", 1}}, Fees(1, json::array(), 1), "invalid tx fee and size"},
        {"negative weight", {{"size", 1}, {"weight", -1}}, Fees(1, json::array(), 1), "invalid tx fee and size"},
        {"not an object", json::array({1, 1}), Fees(1, json::array(), 1), "invalid tx fee and size"},
        // A mask of 0 would divide by zero.
        {"zero mask", good, Fees(1, json::array(), 0), "invalid fee estimate"},
        {"no mask", good, json{{"status", "OK"}, {"fee", 1}, {"fees", json::array()}}, "invalid fee estimate"},
        {"busy node", good, Fees(1, json::array(), 1, "BUSY"), "invalid fee estimate"},
        {"status not text", good, Fees(1, json::array(), 1, true), "invalid fee estimate"},
        {"fees not a list", good, Fees(1, json::object(), 1), "invalid fee estimate"},
        {"no fee", good, json{{"status", "OK"}, {"fees", json::array()}, {"quantization_mask", 1}},
         "invalid fee estimate"},
        {"rate as text", good, Fees(1, {"5"}, 1), "invalid fee estimate"},
        {"negative rate", good, Fees(1, {-5}, 1), "invalid fee estimate"},
        {"negative fee", good, Fees(-1, json::array(), 1), "invalid fee estimate"},
        {"rate beyond 64 bits", good, Fees(1, {1e30}, 1), "invalid fee estimate"},
    };
    for (const auto& c : cases) {
        try {
            MoneroAccount::FeeFromEstimates(c.size_and_weight, c.fees, forked);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.error) << c.name;
        }
    }
}

}  // namespace
}  // namespace velkor::core::accounts
