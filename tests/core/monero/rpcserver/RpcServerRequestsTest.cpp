/*
 * Checks both ends of the wallet RPC requests: the text a request builds from its arguments, and
 * what its future gives once a reply is parsed. One helper cuts the params out of a request text,
 * the other feeds a single reply to a fresh request and reads the future without waiting. The last
 * test checks that request and reply bodies lose their secrets before they are logged. No network
 * is used, as replies are handed in as plain strings.
 */
#include "core/monero/rpcserver/CloseWalletRequest.h"
#include "core/monero/rpcserver/EstimateTxSizeAndWeightRequest.h"
#include "core/monero/rpcserver/GenerateFromKeysRequest.h"
#include "core/monero/rpcserver/GetHeightRequest.h"
#include "core/monero/rpcserver/GetTransferByTxidRequest.h"
#include "core/monero/rpcserver/GetTransfersRequest.h"
#include "core/monero/rpcserver/OpenWalletRequest.h"
#include "core/monero/rpcserver/RedactSecrets.h"
#include "core/monero/rpcserver/RefreshRequest.h"
#include "core/monero/rpcserver/StoreRequest.h"
#include "core/monero/rpcserver/SweepAllRequest.h"
#include "core/monero/rpcserver/TransferRequest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <future>

namespace velkor::core::monero::rpcserver {
namespace {

nlohmann::json Params(const std::string& text) {
    // A request without params gives a null JSON value here; text that is not JSON throws and
    // fails the test.
    return nlohmann::json::parse(text).value("params", nlohmann::json());
}

// The outcome a reply gives, read without blocking: a value, an error, or nothing yet.
template <typename Request>
struct Outcome {
    std::optional<typename Request::ResultType> value;
    std::optional<Error> error;
};

template <typename Request, typename... Args>
Outcome<Request> Answer(const std::string& reply, Args&&... args) {
    Request request(std::forward<Args>(args)...);
    auto future = request.GetFuture();
    // With exceptions switched off, unparsable text becomes a discarded JSON value, so ParseResult
    // itself has to deal with it.
    request.ParseResult(nlohmann::json::parse(reply, nullptr, false));
    Outcome<Request> outcome;
    // An unsettled future is a valid outcome, and calling get() on it would block the test
    // forever, so both members stay empty instead.
    if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return outcome;
    }
    // get() rethrows what the request stored; an exception of a type other than Error is not
    // caught and fails the test.
    try {
        outcome.value = future.get();
    } catch (const Error& error) {
        outcome.error = error;
    }
    return outcome;
}

TEST(RpcServerRequests, TextsHoldTheMethodTheIdAndOnlyTheGivenParams) {
    // The raw text is compared because the envelope has a fixed order, jsonrpc, id, method,
    // params, which parsing would lose.
    const RefreshRequest refresh(0);
    EXPECT_EQ(refresh.GetRequestText(), R"({"jsonrpc":"2.0","id":")" +
                                            refresh.GetId().toString(QUuid::WithBraces).toStdString() +
                                            R"(","method":"refresh","params":{"start_height":0}})");
    // With braces a UUID has 32 hex digits, 4 dashes and 2 braces, 38 characters.
    EXPECT_EQ(refresh.GetId().toString(QUuid::WithBraces).size(), 38);

    // Requests that take no params leave the key out altogether rather than sending null or an
    // empty object.
    for (const std::string& text : {CloseWalletRequest().GetRequestText(), StoreRequest().GetRequestText()}) {
        EXPECT_FALSE(nlohmann::json::parse(text).contains("params")) << text;
    }

    // Members come out in key order; the heights only when given; the flag as passed.
    const GetTransfersRequest none(true, false, false, false, false, true, std::nullopt, std::nullopt, 0,
                                   nlohmann::json::array(), false);
    EXPECT_EQ(Params(none.GetRequestText()).dump(),
              R"({"account_index":0,"all_accounts":false,"failed":false,"filter_by_height":true,"in":true,)"
              R"("out":false,"pending":false,"pool":false,"subaddr_indices":[]})");
    const auto onlyMax = Params(GetTransfersRequest(true, true, false, false, false, false, std::nullopt, 7, 0,
                                                    nlohmann::json::array(), false)
                                    .GetRequestText());
    EXPECT_EQ(onlyMax.at("max_height"), 7);
    EXPECT_FALSE(onlyMax.contains("min_height"));

    EXPECT_EQ(Params(GetTransferByTxidRequest("ab").GetRequestText()), nlohmann::json({{"txid", "ab"}}));
    EXPECT_TRUE(Params(EstimateTxSizeAndWeightRequest(1, 2, 16, true).GetRequestText()).at("rct").is_boolean());

    // The two constructors may differ only in the spend key: once it is erased, the seven-argument
    // form must equal the view-only one.
    auto spending = Params(GenerateFromKeysRequest("n", "p", "a", "v", "s", 5, true).GetRequestText());
    const auto viewOnly = Params(GenerateFromKeysRequest("n", "p", "a", "v", 5, true).GetRequestText());
    EXPECT_EQ(spending.at("spendkey"), "s");
    spending.erase("spendkey");
    EXPECT_EQ(spending, viewOnly);

    // Outside text cannot change the request around it; text that is not UTF-8 makes no request.
    const OpenWalletRequest quoted(R"(x","method":"stop_wallet)", "p");
    EXPECT_EQ(nlohmann::json::parse(quoted.GetRequestText()).at("method"), "open_wallet");
    // The byte 0xff never occurs in UTF-8. The throw comes from the constructor, so the text is
    // already serialized there and not first in GetRequestText.
    EXPECT_THROW(OpenWalletRequest("\xff", "p"), nlohmann::json::type_error);
}

TEST(RpcServerRequests, TransferAndSweepParamsAreWrittenWhole) {
    TransferParams transfer;
    transfer.destinations = nlohmann::json::array({{{"address", "A"}, {"amount", 5}}});
    transfer.ring_size = 7;
    const auto written = Params(TransferRequest(transfer).GetRequestText());
    // Only two fields were set, yet 11 members are written: the untouched ones go out with their
    // defaults, such as unlock_time 0.
    EXPECT_EQ(written.size(), 11u);
    EXPECT_EQ(written.at("unlock_time"), 0);
    EXPECT_EQ(written.at("destinations")[0].at("amount"), 5);

    SweepAllParams sweep;
    EXPECT_EQ(Params(SweepAllRequest(sweep).GetRequestText()).size(), 11u);
    // These three are left out until they are assigned, so the count rises from 11 to 14.
    sweep.outputs = 1;
    sweep.payment_id = "";
    sweep.below_amount = 9;
    const auto all = Params(SweepAllRequest(sweep).GetRequestText());
    EXPECT_EQ(all.size(), 14u);
    EXPECT_FALSE(all.contains("mixin"));
    EXPECT_TRUE(all.contains("get_tx_keys"));
}

TEST(RpcServerRequests, RepliesSettleValuesErrorsOrNothing) {
    EXPECT_EQ(Answer<StoreRequest>(R"({"result":{}})").value, true);
    // A result that is not an object settles nothing: the future stays unready, with neither a
    // value nor an error.
    EXPECT_FALSE(Answer<StoreRequest>(R"({"result":[]})").value);
    EXPECT_FALSE(Answer<StoreRequest>(R"({"result":[]})").error);
    EXPECT_FALSE(Answer<StoreRequest>(R"([1,2])").error);

    // An error key wins over a result, even when it is null. A code that is not a number falls
    // back to 2, a fractional one is cut off (3.9 gives 3), and a missing message becomes empty. A
    // null reply and unparsable text both count as malformed.
    const struct {
        const char* reply;
        Error error;
    } errors[] = {
        {R"({"error":null,"result":{}})", {2, ""}},
        {R"({"error":{"code":"7","message":"bad"}})", {2, "bad"}},
        {R"({"error":{"code":3.9}})", {3, ""}},
        {R"({"error":{"code":-1,"message":"Failed to open wallet"}})", {-1, "Failed to open wallet"}},
        {"null", {2, "malformed json rpc answer"}},
        {"not json", {2, "malformed json rpc answer"}},
    };
    for (const auto& row : errors) {
        EXPECT_EQ(Answer<StoreRequest>(row.reply).error, row.error) << row.reply;
    }

    const auto json = Answer<GetTransferByTxidRequest>(R"({"result":{"transfer":{"confirmations":3}}})", "ab");
    EXPECT_EQ(json.value->at("transfer").at("confirmations"), 3);

    const auto transfers = Answer<GetTransfersRequest>(
        R"({"result":{"in":[{"txid":"t","height":4}]}})", true, false, false, false, false, true, std::nullopt,
        std::nullopt, 0, nlohmann::json::array(), false);
    // Stops the test here, since the next line would otherwise dereference an empty optional.
    ASSERT_TRUE(transfers.value);
    EXPECT_EQ(transfers.value->in.at(0).txid, "t");
    // The type error thrown by the record reader must reach the caller as an Error through the
    // future, not escape from ParseResult. The expected value needs its own parentheses because
    // braces do not shield a comma from the macro.
    EXPECT_EQ((Answer<GetTransfersRequest>(R"({"result":{"in":{}}})", true, false, false, false, false, true,
                                           std::nullopt, std::nullopt, 0, nlohmann::json::array(), false)
                   .error),
              (Error{2, "malformed json rpc answer"}));

    const auto sweep = Answer<SweepAllRequest>(R"({"result":{"tx_hash_list":["h1","h2"],"amount_list":[1,2]}})",
                                               SweepAllParams{});
    EXPECT_EQ(sweep.value->tx_hash_list.size(), 2u);
    // The key images arrive wrapped in an object, and the result holds just the inner list.
    const auto transfer = Answer<TransferRequest>(R"({"result":{"tx_hash":"h","spent_key_images":{"key_images":["k"]}}})",
                                                  TransferParams{});
    EXPECT_EQ(transfer.value->spent_key_images, std::vector<std::string>{"k"});

    // This reply has no result envelope: its members sit at the top level and status decides. Only
    // the exact "OK" gives a value; "ok" becomes the message of an error with code 2, and a
    // missing status gives a general message.
    EXPECT_EQ(Answer<GetHeightRequest>(R"({"height":12,"status":"OK"})").value->at("height"), 12);
    EXPECT_EQ(Answer<GetHeightRequest>(R"({"height":12,"status":"ok"})").error, (Error{2, "ok"}));
    EXPECT_EQ(Answer<GetHeightRequest>(R"({"height":12})").error, (Error{2, "json rpc error"}));
    EXPECT_EQ(GetHeightRequest().GetUrl().path(), "/get_height");
}

TEST(RpcServerRequests, LoggedBodiesCarryNoSecrets) {
    const GenerateFromKeysRequest request("swap", "pass-secret", "4addr", "view-secret", "spend-secret", 1, true);
    const std::string logged = RedactSecrets(request.GetRequestText());
    for (const char* secret : {"pass-secret", "view-secret", "spend-secret"}) {
        EXPECT_EQ(logged.find(secret), std::string::npos) << logged;
    }
    // The address is not a secret and has to stay readable in the log.
    EXPECT_NE(logged.find("4addr"), std::string::npos);
    EXPECT_EQ(RedactSecrets(R"({"result":{"key":"k-secret","list":[{"seed":"words"}]}})").find("secret"),
              std::string::npos);
    // The seed sits in an object inside a list inside an object, so redaction has to descend
    // through both kinds of nesting.
    EXPECT_EQ(RedactSecrets(R"({"result":{"list":[{"seed":"words"}]}})").find("words"), std::string::npos);
    // Text that is not JSON has no keys to look up, so not even the word password may come
    // through.
    EXPECT_EQ(RedactSecrets("password=x").find("password"), std::string::npos);
}

}  // namespace
}  // namespace velkor::core::monero::rpcserver
