/*
 * Checks how the wallet records are read from and written to JSON, and how a transfers response
 * finds its lowest height. Reading tolerates missing members and fractions but throws on wrongly
 * typed lists and on numbers that do not fit. Writing puts out the full set of members, so an
 * entry survives the round trip.
 */
#include "core/monero/rpcserver/AddressEntry.h"
#include "core/monero/rpcserver/GetTransfersResponse.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velkor::core::monero::rpcserver {
namespace {

using nlohmann::json;

TEST(RpcServerRecordsTest, TransferReaderFollowsTheMemberTypes) {
    // The fraction is cut off, so 1.5 is read as 1, and a subaddr_index that is a string leaves
    // the index at {0, 0} instead of throwing.
    const auto entry =
        json::parse(R"({"txid":"t","height":7,"amount":1.5,"subaddr_index":"x"})").get<TransferEntry>();
    EXPECT_EQ(entry.txid, "t");
    EXPECT_EQ(entry.height, 7u);
    EXPECT_EQ(entry.amount, 1u);
    EXPECT_EQ(entry.subaddr_index, (SubaddressIndex{0, 0}));
    EXPECT_TRUE(entry.destinations.empty());
    // A missing list reads as empty, but one that is present as null throws.
    EXPECT_THROW(json::parse(R"({"destinations":null})").get<TransferEntry>(), json::type_error);
    EXPECT_THROW(json::parse(R"({"locked":1})").get<TransferEntry>(), json::type_error);
    // A number an unsigned field cannot hold is refused, not converted: a negative integer would
    // wrap around to a huge amount.
    for (const char* text :
         {R"({"amount":1e300})", R"({"fee":-5.5})", R"({"amounts":[1,1e20]})",
          R"({"subaddr_index":{"major":1.9e19}})", R"({"destinations":[{"amount":-1e300}]})",
          R"({"amount":-1})", R"({"amounts":[1,-2]})", R"({"destinations":[{"amount":-9223372036854775808}]})",
          R"({"height":-10})"}) {
        EXPECT_THROW(json::parse(text).get<TransferEntry>(), json::out_of_range) << text;
    }
    EXPECT_EQ(json::parse(R"({"amounts":[2.5,3]})").get<TransferEntry>().amounts,
              (std::vector<uint64_t>{2, 3}));
    EXPECT_THROW(json::parse(R"({"amounts":{}})").get<TransferEntry>(), json::type_error);
}

TEST(RpcServerRecordsTest, WrittenEntriesHaveEveryMemberAndReadBackEqual) {
    // The JSON object sorts its keys, so the dump is one fixed text, and adding or renaming a
    // member changes it.
    const json empty = TransferEntry{};
    EXPECT_EQ(
        empty.dump(),
        R"({"address":"","amount":0,"amounts":[],"confirmations":0,"destinations":[],"double_spend_seen":false,)"
        R"("fee":0,"height":0,"locked":false,"note":"","payment_id":"","subaddr_index":{"major":0,"minor":0},)"
        R"("subaddr_indices":[],"suggested_confirmations_threshold":0,"timestamp":0,"txid":"","type":"",)"
        R"("unlock_time":0})");
    TransferEntry entry;
    entry.txid = "t";
    entry.destinations = {Destination{"4A", 10}};
    entry.subaddr_indices = {SubaddressIndex{0, 2}};
    entry.amounts = {3, 4};
    EXPECT_EQ(json(entry).get<TransferEntry>(), entry);
    const AddressEntry address{1, 2, "4B", "l", true};
    EXPECT_EQ(json(address).get<AddressEntry>(), address);
}

TEST(RpcServerRecordsTest, MinimumHeightOverAllLists) {
    GetTransfersResponse response;
    EXPECT_FALSE(response.GetMinHeight());
    TransferEntry entry;
    entry.height = 5;
    response.in = {entry};
    // The list above holds a copy, so its 5 stays; the minimum of 5, 3 and 3 is then 3.
    entry.height = 3;
    response.pool = {entry, entry};
    EXPECT_EQ(response.GetMinHeight(), 3u);
    EXPECT_THROW(json::parse(R"({"in":{}})").get<GetTransfersResponse>(), json::type_error);
}

}  // namespace
}  // namespace velkor::core::monero::rpcserver
