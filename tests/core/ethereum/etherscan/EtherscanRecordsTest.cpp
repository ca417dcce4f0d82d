/*
 * Checks how the explorer's history rows turn from JSON into structs and back. Reading is lenient
 * about which members are there but strict about their type, while writing puts out the full set
 * of fields, empty ones included.
 */
#include "core/ethereum/etherscan/Erc20HistoryElement.h"
#include "core/ethereum/etherscan/EthHistoryElement.h"
#include "core/ethereum/etherscan/EthInternalHistoryElement.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velkor::core::ethereum::etherscan {
namespace {

using nlohmann::json;

TEST(EtherscanRecordsTest, RowsTakeKnownStringMembersAndIgnoreTheRest) {
    const auto row = json::parse(R"({"hash":"0x1","blockNumber":"10","extra":5,"txreceipt_status":"1"})")
                         .get<EthHistoryElement>();
    EXPECT_EQ(row.hash, "0x1");
    EXPECT_EQ(row.blockNumber, "10");
    EXPECT_EQ(row.txreceipt_status, "1");
    // A member missing from the row leaves its field empty.
    EXPECT_EQ(row.to, "");
    // The number in "extra" above was ignored because no field has that name; here "value" is a
    // known field, so a number in it throws.
    EXPECT_THROW(json::parse(R"({"value":1})").get<Erc20HistoryElement>(), json::type_error);
}

TEST(EtherscanRecordsTest, WrittenRowsHaveEveryFieldAndReadBackEqual) {
    EthInternalHistoryElement internal;
    internal.traceId = "0_1";
    internal.errCode = "";
    const json written = internal;
    // The counts fail when a field is added to a struct or its writer without updating this test.
    EXPECT_EQ(written.size(), 14u);
    EXPECT_EQ(written.get<EthInternalHistoryElement>(), internal);
    Erc20HistoryElement token;
    token.tokenDecimal = "6";
    EXPECT_EQ(json(token).size(), 19u);
    EXPECT_EQ(json(EthHistoryElement{}).size(), 18u);
    EXPECT_EQ(json(token).get<Erc20HistoryElement>(), token);
}

}  // namespace
}  // namespace velkor::core::ethereum::etherscan
