/*
 * Checks the explorer requests at both ends without a server: the URL each one builds, and what
 * its caller gets for a given reply. Replies are handed straight to ParseResult, after which
 * WaitForResult either returns the rows or throws an Error with a code and a message. Code 2 marks
 * a reply that was understood to be bad, code 3 that no usable reply came in time.
 */
#include "core/ethereum/etherscan/ExplorerRequest.h"
#include "core/ethereum/etherscan/PingRequest.h"
#include "core/ethereum/etherscan/RequestErc20HistoryResult.h"
#include "core/ethereum/etherscan/RequestEthHistoryResult.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace velkor::test::explorer_requests_test {

using namespace velkor::core;
using namespace velkor::core::ethereum::etherscan;

TEST(ExplorerRequests, QueriesCarryEachValueEncodedAndTheKeyStaysOutOfLogs) {
    const QUrl base(QStringLiteral("https://explorer.example/"));
    const RequestErc20HistoryResult tokens(base, "k&ey=1", "0xabc", "0xdef", 0, 5);
    const QUrlQuery query(tokens.GetUrl());
    EXPECT_EQ(tokens.GetUrl().path(), "/api");
    EXPECT_EQ(query.queryItemValue("action"), "tokentx");
    EXPECT_EQ(query.queryItemValue("contractaddress"), "0xdef");
    EXPECT_EQ(query.queryItemValue("address"), "0xabc");
    EXPECT_EQ(query.queryItemValue("startblock"), "0");
    EXPECT_EQ(query.queryItemValue("endblock"), "5");
    EXPECT_EQ(query.queryItemValue("sort"), "asc");
    // A key or address holding "&" or "=" cannot add or change a parameter.
    EXPECT_EQ(query.queryItemValue("apikey", QUrl::FullyDecoded), "k&ey=1");
    // The seven parameters checked above and one more. Left unencoded, the key "k&ey=1" would
    // split in two and make nine.
    EXPECT_EQ(query.queryItems().size(), 8);
    const RequestEthHistoryResult rows(base, "key", "0xabc&action=tokentx", 1, 2);
    EXPECT_EQ(QUrlQuery(rows.GetUrl()).queryItemValue("action"), "txlist");
    EXPECT_EQ(QUrlQuery(rows.GetUrl()).queryItemValue("address", QUrl::FullyDecoded), "0xabc&action=tokentx");

    const QString logged = RedactedExplorerUrl(tokens.GetUrl());
    // The key stands in the URL in its encoded form, so that is the form to look for in the logged
    // text.
    EXPECT_FALSE(logged.contains("k%26ey")) << logged.toStdString();
    EXPECT_FALSE(RedactedExplorerUrl(PingRequest(base, "secret-key").GetUrl()).contains("secret-key"));
    EXPECT_TRUE(logged.contains("contractaddress=0xdef"));
}

TEST(ExplorerRequests, RepliesBecomeRowListsOrWaitOrFail) {
    const QUrl base(QStringLiteral("http://127.0.0.1:1"));
    {
        RequestEthHistoryResult request(base, "k", "0xabc", 0, 1);
        request.ParseResult(nlohmann::json::parse(
            R"({"status":"1","message":"OK","result":[{"hash":"0x1","value":"5","extra":"x"},7,{"blockNumber":"3"}]})"));
        const auto rows = request.WaitForResult(1000);
        // The bare 7 in the list is no object, yet it keeps its place as a row with empty fields,
        // so the rows after it do not shift.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].hash, "0x1");
        EXPECT_EQ(rows[0].value, "5");
        EXPECT_TRUE(rows[1].hash.empty());
        EXPECT_EQ(rows[2].blockNumber, "3");
    }
    {
        RequestEthHistoryResult request(base, "k", "0xabc", 0, 1);
        // Status "0" alone is no refusal: an account without history gets it too, with an empty
        // list. A refusal has text in place of the list.
        request.ParseResult(nlohmann::json::parse(R"({"status":"0","message":"No transactions found","result":[]})"));
        EXPECT_TRUE(request.WaitForResult(1000).empty());
    }
    const std::vector<std::pair<std::string, std::string>> failures = {
        {R"({"result":[{"hash":5}]})", "2"},       // a row value of the wrong type
        {"null", "2: malformed json rpc answer"},  // JSON null
        // The explorer's refusals fail at once, never read as an empty list.
        {R"({"status":"0","message":"NOTOK","result":"Max rate limit reached"})", "2: explorer refused: Max rate limit reached"},
        {R"({"status":"0","message":"NOTOK","result":"historical state is not available"})",
         "2: explorer refused: historical state is not available"},
        {R"({"result":{"rows":[]}})", "3: timeout"},
    };
    // The last body has an object where a list or text belongs. It settles nothing, so the wait
    // runs its full 300 ms and ends as a timeout.
    for (const auto& [body, expected] : failures) {
        RequestEthHistoryResult request(base, "k", "0xabc", 0, 1);
        request.ParseResult(nlohmann::json::parse(body));
        try {
            request.WaitForResult(300);
            ADD_FAILURE() << body;
        } catch (const Error& error) {
            // Only the start is compared, as long as the expected text, so the first case checks
            // the code and leaves the message open.
            EXPECT_EQ((std::to_string(error.code) + ": " + error.message).substr(0, expected.size()), expected) << body;
        }
    }
}
}  // namespace velkor::test::explorer_requests_test
