/*
 * Feeds canned JSON-RPC replies to request objects and checks the value or error each one settles
 * with, without a node. A request is built from its parameters, given a wallet id, handed a parsed
 * reply and then waited on with a time of zero, so a reply that settles nothing shows up as a
 * time-out. Values and errors are turned into text, which lets one table hold both kinds of
 * outcome. Other tests compare the request text itself, and the last ones call the receipt and log
 * readers directly on JSON.
 */
#include "app/utils/WalletRunState.h"
#include "core/ethereum/web3/RequestBalanceLatest.h"
#include "core/ethereum/web3/RequestBalancePending.h"
#include "core/ethereum/web3/RequestBlockNumberResult.h"
#include "core/ethereum/web3/RequestBlockTimestamp.h"
#include "core/ethereum/web3/RequestBroadcastTransactionResult.h"
#include "core/ethereum/web3/RequestCallResult.h"
#include "core/ethereum/web3/RequestContractBalanceLatest.h"
#include "core/ethereum/web3/RequestContractLogs.h"
#include "core/ethereum/web3/RequestContractAddressByHash.h"
#include "core/ethereum/web3/RequestContractMethodCallResult.h"
#include "core/ethereum/web3/RequestEstimateGas.h"
#include "core/ethereum/web3/RequestNonceResultPending.h"
#include "core/ethereum/web3/RequestSimulatedGas.h"
#include "core/ethereum/web3/RequestTransactionByHash.h"
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"
#include "core/ethereum/web3/RequestTxBlockNumberByHash.h"

#include <gtest/gtest.h>

#include <sstream>

// How the outcomes of the record requests print.
namespace velkor::core::ethereum::web3 {

std::ostream& operator<<(std::ostream& out, const EthGetTransactionByHash& tx) {
    return out << "tx " << tx.hash << " block " << tx.blockNumber << " to " << tx.to << " value " << tx.value;
}

std::ostream& operator<<(std::ostream& out, const TransactionReceiptResponse& receipt) {
    // Absent optional fields print as "-", so a test can tell them from fields holding empty text.
    out << "receipt " << receipt.status.value_or("-") << " to " << receipt.to.value_or("-") << " contract "
        << receipt.contractAddress.value_or("-") << " logs";
    for (const auto& log : receipt.logs.value_or(std::vector<TransactionLog>{})) {
        // A log prints as address, number of topics and removed flag: "0xa/2/1" is a removed log
        // of 0xa with two topics. Missing topics count as 0 and a missing flag prints as 0.
        out << " " << log.address.value_or("-") << "/" << log.topics.value_or(std::vector<std::string>{}).size() << "/" << log.removed.value_or(false);
    }
    return out;
}

}  // namespace velkor::core::ethereum::web3

namespace velkor::test::web3_requests_test {

using namespace velkor::core;
using namespace velkor::core::ethereum::web3;

namespace {

const std::string kWallet = "web3-requests-test";

// The outcome of a message after one reply: its value, or its error as "code: message".
template <typename Request, typename... Args>
std::string Outcome(const std::string& reply, Args&&... args) {
    Request request(std::forward<Args>(args)...);
    request.SetWalletId(kWallet);
    // With exceptions turned off, text that is not JSON becomes a discarded value instead of
    // throwing here, so the request itself has to answer for the malformed reply.
    request.ParseResult(nlohmann::json::parse(reply, nullptr, false));
    try {
        std::ostringstream out;
        // The reply has already been handled, so no waiting time is needed: either the request is
        // settled by now, or the wait throws error 3, "timeout".
        out << request.WaitForResult(0);
        return out.str();
    } catch (const Error& error) {
        return std::to_string(error.code) + ": " + error.message;
    }
}

class Web3Requests : public ::testing::Test {
protected:
    // Runs before each test and marks as active the same wallet id that the tests give to their
    // requests.
    void SetUp() override { velkor::utils::WalletRunState::SetActive(kWallet, true); }
};

}  // namespace

TEST_F(Web3Requests, RequestTextIsCompactJsonWithTheMessageId) {
    // The quote inside the address shows that parameters are escaped as JSON strings and not
    // pasted in raw.
    RequestBalanceLatest balance("0xab\"cd");
    const QString id = balance.GetId().toString(QUuid::WithBraces);
    // The whole text is compared, including the blanks between the outer members, which the params
    // value itself does not have. The id is the message's own, in braces.
    EXPECT_EQ(balance.GetRequestText(),
              "{\"jsonrpc\":\"2.0\", \"method\":\"eth_getBalance\", \"params\":[\"0xab\\\"cd\",\"latest\"], \"id\":\"" +
                  id + "\"}");
    RequestBlockNumberResult head;
    EXPECT_TRUE(head.GetRequestText().contains("\"method\":\"eth_blockNumber\", \"params\":[], "));
    RequestContractBalanceLatest call("0xc0", "0x70a08231");
    // "data" stands before "to" because nlohmann::json keeps object keys sorted; the expected
    // texts further down rely on the same order.
    EXPECT_TRUE(call.GetRequestText().contains("\"params\":[{\"data\":\"0x70a08231\",\"to\":\"0xc0\"},\"latest\"]"));
    const auto parsed = nlohmann::json::parse(call.GetRequestText().toStdString());
    EXPECT_EQ(parsed["id"], call.GetId().toString(QUuid::WithBraces).toStdString());
}

TEST_F(Web3Requests, QuantitiesAndErrors) {
    struct Case {
        std::string reply;
        std::string expected;
    };
    // Leading zeros, an upper-case prefix and empty digits are accepted as numbers. The largest
    // accepted value is 2^256 - 1, and a longer one is an error instead of wrapping round. A
    // node's error keeps its own code, or gets 2 when it has none, and an error that is plain text
    // leaves the message empty. A result of another JSON kind, such as 12, settles nothing and
    // ends as a time-out.
    const std::vector<Case> latest = {
        {R"({"result":"0x0"})", "0"},
        {R"({"result":"0x00ff"})", "255"},
        {R"({"result":"0XFF"})", "255"},
        {R"({"result":"0x"})", "0"},
        {R"({"result":""})", "0"},
        {R"({"result":"0xffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"})",
         "115792089237316195423570985008687907853269984665640564039457584007913129639935"},
        {R"({"result":"0x1ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"})", "2: number too large"},
        {R"({"result":"0xzz"})", "2: Unexpected content found while parsing character string."},
        {R"({"error":{"code":-32000,"message":"nonce too low"}})", "-32000: nonce too low"},
        {R"({"error":{"message":"no code"}})", "2: no code"},
        {R"({"error":"plain"})", "2: "},
        {"null", "2: malformed json rpc answer"},
        {"not json", "2: malformed json rpc answer"},
        {R"({"result":12})", "3: timeout"},
    };
    for (const auto& c : latest) {
        EXPECT_EQ(Outcome<RequestBalanceLatest>(c.reply, "0x1"), c.expected) << c.reply;
    }
    // The same empty result is read differently by request type: the latest balance and the
    // pending nonce take it as 0, while the pending balance refuses it with code 4.
    EXPECT_EQ(Outcome<RequestBalancePending>(R"({"result":""})", "0x1"), "4: Empty number string");
    EXPECT_EQ(Outcome<RequestNonceResultPending>(R"({"result":""})", "0x1"), "0");
    // A broadcast result is passed on as text, without being read as a number.
    EXPECT_EQ(Outcome<RequestBroadcastTransactionResult>(R"({"result":"0xabc"})", "0x1"), "0xabc");
}

TEST_F(Web3Requests, OnlyTheFirstAnswerCounts) {
    RequestBalanceLatest request("0x1");
    request.SetWalletId(kWallet);
    request.ParseResult(nlohmann::json::parse(R"({"result":"0x2"})"));
    request.ParseResult(nlohmann::json::parse(R"({"error":{"code":5,"message":"late"}})"));
    // The first reply settled the request with 2; the error that follows neither replaces the
    // value nor makes the wait throw.
    EXPECT_EQ(request.WaitForResult(0), 2);
}

TEST_F(Web3Requests, TransactionsReceiptsCallsAndEstimates) {
    // Null fields of a transaction read as empty text and unknown members such as "extra" are
    // ignored. A null result means the transaction was not found, code 4, whereas a result of
    // another kind gives code 0 and a field of the wrong type code 2.
    const std::vector<std::pair<std::string, std::string>> transactions = {
        {R"({"result":{"hash":"0x1","blockNumber":null,"to":null,"value":"0x5","extra":1}})", "tx 0x1 block  to  value 0x5"},
        {R"({"result":null})", "4: Transaction not found"},
        {R"({"result":"0x1"})", "0: "},
        {R"({"result":{"hash":5}})", "2: "},
        {R"({"error":{"code":-32000,"message":"boom"}})", "-32000: boom"},
    };
    for (const auto& [reply, expected] : transactions) {
        // Only the beginning is compared, so that entries such as "2: " pin the code and leave the
        // wording after it open.
        EXPECT_EQ(Outcome<RequestTransactionByHash>(reply, "0x1").substr(0, expected.size()), expected) << reply;
    }
    // A null block number and a null result both give 0, so a caller cannot tell from this value
    // whether the transaction is unmined or unknown.
    const std::vector<std::pair<std::string, std::string>> blocks = {
        {R"({"result":{"blockNumber":"0x1f"}})", "31"},
        {R"({"result":{"blockNumber":null}})", "0"},
        {R"({"result":null})", "0"},
    };
    for (const auto& [reply, expected] : blocks) {
        EXPECT_EQ(Outcome<RequestTxBlockNumberByHash>(reply, "0x1"), expected) << reply;
    }
    // A block's time stamp; a block the node does not know is an error, not a time of 0.
    const std::vector<std::pair<std::string, std::string>> stamps = {
        {R"({"result":{"number":"0x1f","timestamp":"0x6553f100"}})", "1700000000"},
        {R"({"result":null})", "2: unknown block"},
        {R"({"result":{"timestamp":5}})", "3: timeout"},
    };
    // The hex stamp 0x6553f100 is 1700000000 in decimal. A stamp that is a number and not text
    // settles nothing, so that case ends as a time-out.
    for (const auto& [reply, expected] : stamps) {
        EXPECT_EQ(Outcome<RequestBlockTimestamp>(reply, "0x1f"), expected) << reply;
    }
    // The block argument goes into the parameters as given, so a tag such as "latest" works as
    // well as a number.
    EXPECT_TRUE(RequestBlockTimestamp("latest").GetRequestText().contains(R"("params":["latest",false], )"));
    EXPECT_EQ(Outcome<RequestContractAddressByHash>(R"({"result":{"contractAddress":"0xc0"}})", "0x1"), "0xc0");
    // No contract (yet): nothing settles, and the caller's wait ends with its time-out.
    EXPECT_EQ(Outcome<RequestContractAddressByHash>(R"({"result":{"contractAddress":null}})", "0x1"), "3: timeout");
    // A null receipt leaves the request open, unlike a null transaction above, which settles at
    // once with code 4.
    EXPECT_EQ(Outcome<RequestTransactionReceiptByHash>(R"({"result":null})", "0x1"), "3: timeout");
    // This is a contract creation: "to" is null and prints as "-", while the contract address is
    // filled. The one log has two topics and is flagged as removed, hence 0xa/2/1.
    EXPECT_EQ(Outcome<RequestTransactionReceiptByHash>(
                  R"({"result":{"status":"0x1","to":null,"contractAddress":"0xc0","logs":[{"address":"0xa","topics":["0x1","0x2"],"removed":true}]}})",
                  "0x1"),
              "receipt 0x1 to - contract 0xc0 logs 0xa/2/1");
    // Logs given as an object instead of a list are an error with code 2; the wording after the
    // code is left open.
    EXPECT_EQ(Outcome<RequestTransactionReceiptByHash>(R"({"result":{"logs":{}}})", "0x1").substr(0, 2), "2:");

    EXPECT_EQ(Outcome<RequestContractMethodCallResult>(R"({"result":"0x0a"})", "0xc0", "0x01"), "10");
    // Unreadable digits give this request's own code 1 and message, where the balance request
    // above reports code 2 with the parser's text.
    EXPECT_EQ(Outcome<RequestContractMethodCallResult>(R"({"result":"0xzz"})", "0xc0", "0x01"),
              "1: failed to parse result");
    // 0x5208 is 21000. A result that is a number in JSON is refused at once here and does not run
    // into the time-out.
    EXPECT_EQ(Outcome<RequestEstimateGas>(R"({"result":"0x5208"})", "0xto"), "21000");
    EXPECT_EQ(Outcome<RequestEstimateGas>(R"({"result":5})", "0xto"), "2: invalid result");
    EXPECT_EQ(Outcome<RequestEstimateGas>(R"({"error":{"code":3,"message":"execution reverted"}})", "0xto"),
              "3: execution reverted");
    // The sender is optional; when given it is added to the call object beside "to".
    RequestEstimateGas estimate("0xto", std::string("0xfrom"));
    EXPECT_TRUE(estimate.GetRequestText().contains(R"("params":[{"from":"0xfrom","to":"0xto"}], )"))
        << estimate.GetRequestText().toStdString();
}

// One contract's logs of one swap: the filter names the contract, the first block as a quantity and
// the swap id as the second topic; each log is read as a receipt's log is, and a reply that is no
// list of objects gives no logs.
TEST_F(Web3Requests, ContractLogsAreAskedByContractFirstBlockAndSecondTopic) {
    // The block number 255 is sent as 0xff. The null in the first topic place matches any value
    // there, so only the second topic narrows the search.
    RequestContractLogs request("0xc0", "0x5157", 255);
    EXPECT_TRUE(request.GetRequestText().contains(
        R"("params":[{"address":"0xc0","fromBlock":"0xff","toBlock":"latest","topics":[null,"0x5157"]}], )"))
        << request.GetRequestText().toStdString();
    request.SetWalletId(kWallet);
    // The first log carries most fields and the second only its transaction hash, to show that
    // each is read on its own.
    request.ParseResult(nlohmann::json::parse(
        R"({"result":[{"address":"0xc0","topics":["0xe","0x5157"],"data":"0x01","transactionHash":"0xa1","removed":true},)"
        R"({"transactionHash":"0xa2"}]})"));
    const auto logs = request.WaitForResult(0);
    // An assertion that ends the test, because the lines below index both logs.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].transactionHash, "0xa1");
    EXPECT_EQ(logs[0].topics, (std::vector<std::string>{"0xe", "0x5157"}));
    EXPECT_EQ(logs[0].data, "0x01");
    EXPECT_EQ(logs[0].removed, true);
    EXPECT_EQ(logs[1].transactionHash, "0xa2");
    // Members missing from the reply stay unset and are not filled with empty values.
    EXPECT_FALSE(logs[1].topics || logs[1].data || logs[1].removed);

    // An object in place of the list settles nothing and times out. A list with a wrong entry or a
    // wrongly typed field settles an error with code 2, so one bad log refuses the whole reply.
    // The node's own error passes through with its code.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {R"({"result":{}})", "3: timeout"},
        {R"({"result":[5]})", "2: a log that is no object"},
        {R"({"result":[{"topics":"0x5157"}]})", "2: "},
        {R"({"error":{"code":-32005,"message":"query returned more than 10000 results"}})",
         "-32005: query returned more than 10000 results"},
    };
    for (const auto& [reply, expected] : refused) {
        // No printing is defined above for a list of logs, so this loop repeats the steps of
        // Outcome by hand and looks only at the error.
        RequestContractLogs failing("0xc0", "0x5157", 0);
        failing.SetWalletId(kWallet);
        failing.ParseResult(nlohmann::json::parse(reply));
        try {
            failing.WaitForResult(0);
            // Records the failure without leaving the loop, so the remaining replies are still
            // checked.
            ADD_FAILURE() << reply << " gave logs";
        } catch (const Error& error) {
            EXPECT_EQ((std::to_string(error.code) + ": " + error.message).substr(0, expected.size()), expected) << reply;
        }
    }
}

TEST_F(Web3Requests, TheSimulatedGasOfACallIsItsGasUsedAndAFailedOrUnreadableSimulationSettlesAnError) {
    // 0xc9c6 is 51654. The gas is taken from the first call of the first block, and a missing
    // status is no failure, while a status of 0x0 is one even though gas was reported. An empty
    // list, a missing level or a gas value that is not text gives "invalid result"; text with bad
    // digits gives the parser's message instead.
    const struct {
        const char* reply;
        std::string outcome;
    } cases[] = {
        {R"({"result":[{"calls":[{"gasUsed":"0xc9c6","status":"0x1"}],"gasUsed":"0xc9c6"}]})", "51654"},
        {R"({"result":[{"calls":[{"gasUsed":"0x5208"}]}]})", "21000"},
        {R"({"result":[{"calls":[{"gasUsed":"0x6000","status":"0x0"}]}]})", "2: simulated call failed"},
        {R"({"result":[{"calls":[]}]})", "2: invalid result"},
        {R"({"result":[{"calls":[{"gasUsed":5}]}]})", "2: invalid result"},
        {R"({"result":[]})", "2: invalid result"},
        {R"({"result":{"calls":[{"gasUsed":"0x1"}]}})", "2: invalid result"},
        {R"({"result":[{"calls":[{"gasUsed":"0xzz"}]}]})", "2: Unexpected content found while parsing character string."},
        {R"({"id":1})", "2: invalid result"},
        {R"({"error":{"code":-32601,"message":"the method eth_simulateV1 does not exist/is not available"}})",
         "-32601: the method eth_simulateV1 does not exist/is not available"},
    };
    for (const auto& c : cases) {
        // Adds the reply to any failure message, since the cases share one check.
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(Outcome<RequestSimulatedGas>(c.reply, "0xf", "0xc", "0xcb4f", "0x0", "0xa9059cbb"), c.outcome);
    }
    RequestSimulatedGas request("0xf", "0xc", "0xcb4f", "0x0", "0xa9059cbb");
    // The call sits two levels deep, in "calls" within "blockStateCalls", and is simulated on the
    // "pending" block. Its members appear in sorted order, not in the order of the constructor's
    // arguments.
    EXPECT_TRUE(request.GetRequestText().contains(
        R"("method":"eth_simulateV1", "params":[{"blockStateCalls":[{"calls":[{"from":"0xf","gas":"0xcb4f","input":"0xa9059cbb","to":"0xc","value":"0x0"}]}]},"pending"], )"))
        << request.GetRequestText().toStdString();
}

// A call simulated against the newest block: what it returns, or the node's refusal of it, which
// tells a contract's revert (or the call running out of its gas) from a failure to ask.
TEST_F(Web3Requests, ACallAgainstABlockGivesItsReturnedDataOrTheNodesRefusal) {
    // The code alone does not mark a refusal: -32000 comes with "execution reverted" and "out of
    // gas", which count as one, and with "header not found", which does not. Returned data stays
    // text, so an empty "0x" is a valid result and leading zeros are kept.
    const struct {
        const char* reply;
        std::string outcome;
        bool refusal;
    } cases[] = {
        {R"({"result":"0x"})", "0x", false},
        {R"({"result":"0x00000000000000000000000000000000000000000000000000000000000000ff"})",
         "0x00000000000000000000000000000000000000000000000000000000000000ff", false},
        {R"({"error":{"code":3,"message":"execution reverted: not claimable","data":"0x08c379a0"}})",
         "3: execution reverted: not claimable", true},
        {R"({"error":{"code":-32000,"message":"execution reverted"}})", "-32000: execution reverted", true},
        {R"({"error":{"code":-32000,"message":"out of gas"}})", "-32000: out of gas", true},
        {R"({"error":{"code":-32000,"message":"header not found"}})", "-32000: header not found", false},
        {R"({"result":5})", "2: invalid result", false},
        {R"({"id":1})", "2: invalid result", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const std::string outcome = Outcome<RequestCallResult>(c.reply, "0xf", "0xc", "0x30d40", "0x0", "0xab", "latest");
        EXPECT_EQ(outcome, c.outcome);
        // The check works on the outcome's text in the form "code: message", and successful data
        // passed to it must not count as a refusal.
        EXPECT_EQ(IsCallRefusal(outcome), c.refusal);
    }
    // A bare message without a code in front is no refusal either.
    EXPECT_FALSE(IsCallRefusal("timeout"));
    RequestCallResult request("0xf", "0xc", "0x30d40", "0x0", "0xab", "latest");
    // The block is the last constructor argument and becomes the second parameter, outside the
    // call object.
    EXPECT_TRUE(request.GetRequestText().contains(
        R"("method":"eth_call", "params":[{"from":"0xf","gas":"0x30d40","input":"0xab","to":"0xc","value":"0x0"},"latest"], )"))
        << request.GetRequestText().toStdString();
}

namespace {

// The request text without its message id, which differs per message.
template <typename Request, typename Hash>
QString TextWithoutId(const Hash& hash) {
    Request request(hash);
    // Swapping the id for a fixed word lets the texts of two separate messages be compared for
    // equality.
    return QString(request.GetRequestText()).replace(request.GetId().toString(QUuid::WithBraces), "ID");
}

// Checks one request type for both ways of giving the hash. Plain text and a JSON string must lead
// to the same request, and JSON of another kind must throw from the constructor, before any
// request text exists.
template <typename Request>
void ExpectHashTakenAsTextOrJsonText() {
    const std::string hash = "0x" + std::string(64, 'a');
    EXPECT_EQ(TextWithoutId<Request>(nlohmann::json(hash)), TextWithoutId<Request>(hash));
    // Equal texts alone would not show that the hash is right, so its place as the only parameter
    // is checked too.
    EXPECT_TRUE(TextWithoutId<Request>(hash).contains(QString::fromStdString("\"params\":[\"" + hash + "\"]")));
    EXPECT_THROW(Request(nlohmann::json(5)), nlohmann::json::type_error);
    // A default-built JSON value is null, and it is refused like a number instead of being sent as
    // an empty hash.
    EXPECT_THROW(Request(nlohmann::json()), nlohmann::json::type_error);
}

}  // namespace

TEST_F(Web3Requests, HashRequestsTakeTheHashAsTextOrAsJsonHoldingIt) {
    ExpectHashTakenAsTextOrJsonText<RequestTransactionByHash>();
    ExpectHashTakenAsTextOrJsonText<RequestTransactionReceiptByHash>();
    ExpectHashTakenAsTextOrJsonText<RequestContractAddressByHash>();
    // Both forms read the reply alike.
    const std::string reply = R"({"result":{"contractAddress":"0xc0"}})";
    // Both sides settle with 0xc0, as the reply test above shows for the plain text form.
    EXPECT_EQ(Outcome<RequestContractAddressByHash>(reply, nlohmann::json("0x1")),
              Outcome<RequestContractAddressByHash>(reply, "0x1"));
}

TEST(ReceiptReaders, ReadWhatIsPresentAndRefuseValuesOfAnotherKind) {
    using velkor::core::ethereum::TransactionLogFromJson;
    using velkor::core::ethereum::TransactionReceiptFromJson;
    TransactionReceiptResponse creation;
    // Set beforehand to show that the reader writes only what the JSON contains: with no
    // "blockHash" member there, the old value must survive.
    creation.blockHash = "kept";
    TransactionReceiptFromJson(nlohmann::json::parse(R"({"to":null,"contractAddress":"0xc0","status":"0x1"})"),
                               creation);
    // A null "to" reads as unset, which is how a contract creation differs from the call below,
    // where "contractAddress" is the null one.
    EXPECT_FALSE(creation.to);
    EXPECT_EQ(creation.contractAddress, "0xc0");
    EXPECT_EQ(creation.status, "0x1");
    EXPECT_EQ(creation.blockHash, "kept");
    EXPECT_FALSE(creation.logs);
    TransactionReceiptResponse call;
    TransactionReceiptFromJson(nlohmann::json::parse(R"({"to":"0xa","contractAddress":null,"logs":[]})"), call);
    EXPECT_EQ(call.to, "0xa");
    EXPECT_FALSE(call.contractAddress);
    // Must hold before the list is dereferenced. An empty list is present but has no entries,
    // unlike the missing list of the creation receipt.
    ASSERT_TRUE(call.logs);
    EXPECT_TRUE(call.logs->empty());

    // The log reader follows the same rule: two members are given, and the others stay unset.
    TransactionLog log;
    TransactionLogFromJson(nlohmann::json::parse(R"({"transactionHash":"0x1","logIndex":"0x0"})"), log);
    EXPECT_EQ(log.transactionHash, "0x1");
    EXPECT_EQ(log.logIndex, "0x0");
    EXPECT_FALSE(log.topics);
    EXPECT_FALSE(log.removed);

    // Numbers are not turned into text or flags, and a wrong value inside a log fails the whole
    // receipt. Null is not accepted everywhere: "to" and "contractAddress" may be null, but a null
    // "gasUsed" throws.
    for (const char* receipt : {R"({"status":1})", R"({"logs":{}})", R"({"logs":[{"removed":1}]})",
                                R"({"logs":[{"topics":[1]}]})", R"({"gasUsed":null})"}) {
        // Built anew for each case, so that nothing read before a throw carries over to the next
        // one.
        TransactionReceiptResponse read;
        EXPECT_THROW(TransactionReceiptFromJson(nlohmann::json::parse(receipt), read), nlohmann::json::exception)
            << receipt;
    }
}
}  // namespace velkor::test::web3_requests_test
