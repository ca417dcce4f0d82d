#include "app/utils/WalletRunState.h"
#include "core/ethereum/web3/RequestBalanceLatest.h"
#include "core/ethereum/web3/RequestBalancePending.h"
#include "core/ethereum/web3/RequestBlockNumberResult.h"
#include "core/ethereum/web3/RequestBroadcastTransactionResult.h"
#include "core/ethereum/web3/RequestContractBalanceLatest.h"
#include "core/ethereum/web3/RequestNonceResultPending.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace velkor::core;
using namespace velkor::core::ethereum::web3;

namespace {

const std::string kWallet = "web3-requests-test";

// The outcome of a message after one reply: its value, or its error as "code: message".
template <typename Request, typename... Args>
std::string Outcome(const std::string& reply, Args&&... args) {
    Request request(std::forward<Args>(args)...);
    request.SetWalletId(kWallet);
    request.ParseResult(nlohmann::json::parse(reply, nullptr, false));
    try {
        std::ostringstream out;
        out << request.WaitForResult(0);
        return out.str();
    } catch (const Error& error) {
        return std::to_string(error.code) + ": " + error.message;
    }
}

class Web3Requests : public ::testing::Test {
protected:
    void SetUp() override { velkor::utils::WalletRunState::SetActive(kWallet, true); }
};

}  // namespace

TEST_F(Web3Requests, RequestTextIsCompactJsonWithTheMessageId) {
    RequestBalanceLatest balance("0xab\"cd");
    const QString id = balance.GetId().toString(QUuid::WithBraces);
    EXPECT_EQ(balance.GetRequestText(),
              "{\"jsonrpc\":\"2.0\", \"method\":\"eth_getBalance\", \"params\":[\"0xab\\\"cd\",\"latest\"], \"id\":\"" +
                  id + "\"}");
    RequestBlockNumberResult head;
    EXPECT_TRUE(head.GetRequestText().contains("\"method\":\"eth_blockNumber\", \"params\":[], "));
    RequestContractBalanceLatest call("0xc0", "0x70a08231");
    EXPECT_TRUE(call.GetRequestText().contains("\"params\":[{\"data\":\"0x70a08231\",\"to\":\"0xc0\"},\"latest\"]"));
    const auto parsed = nlohmann::json::parse(call.GetRequestText().toStdString());
    EXPECT_EQ(parsed["id"], call.GetId().toString(QUuid::WithBraces).toStdString());
}

TEST_F(Web3Requests, QuantitiesAndErrors) {
    struct Case {
        std::string reply;
        std::string expected;
    };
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
    EXPECT_EQ(Outcome<RequestBalancePending>(R"({"result":""})", "0x1"), "4: Empty number string");
    EXPECT_EQ(Outcome<RequestNonceResultPending>(R"({"result":""})", "0x1"), "0");
    EXPECT_EQ(Outcome<RequestBroadcastTransactionResult>(R"({"result":"0xabc"})", "0x1"), "0xabc");
}

TEST_F(Web3Requests, OnlyTheFirstAnswerCounts) {
    RequestBalanceLatest request("0x1");
    request.SetWalletId(kWallet);
    request.ParseResult(nlohmann::json::parse(R"({"result":"0x2"})"));
    request.ParseResult(nlohmann::json::parse(R"({"error":{"code":5,"message":"late"}})"));
    EXPECT_EQ(request.WaitForResult(0), 2);
}
