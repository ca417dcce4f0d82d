/*
 * Drives the Electrum request messages and the PendingRequests registry without a network. A
 * message is built with a wallet id and added to the registry; a hand-written reply line carrying
 * its id goes through DispatchFrame, which finds the message and lets it parse the reply; the test
 * then reads the value or the Error from the message. Some tests call ParseResult directly, or use
 * Await, which does the registering, sending and waiting in one call. Waits also depend on the
 * process-wide run state of the wallet, which has to be active before a message is waited on.
 */
#include "app/utils/WalletRunState.h"
#include "core/PendingRequests.h"
#include "core/bitcoin/electrum/GenesisHeaderMessage.h"
#include "core/bitcoin/electrum/RequestBalanceMessage.h"
#include "core/bitcoin/electrum/RequestBlockHeadersMessage.h"
#include "core/bitcoin/electrum/RequestEstimateFeeMessage.h"
#include "core/bitcoin/electrum/RequestHistoryMessage.h"
#include "core/bitcoin/electrum/RequestMerkleMessage.h"
#include "core/bitcoin/electrum/RequestRawTransactionMessage.h"
#include "core/bitcoin/electrum/RequestRelayFeeMessage.h"
#include "core/bitcoin/electrum/RequestTipHeightMessage.h"
#include "core/bitcoin/electrum/RequestTransactionVerboseMessage.h"
#include "core/bitcoin/electrum/RequestUnspentMessage.h"
#include "core/bitcoin/electrum/SendTransactionMessage.h"
#include "core/bitcoin/electrum/ServerVersionMessage.h"
#include "core/bitcoin/electrum/SubscribeScriptHashMessage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace velkor::core::bitcoin::electrum {
namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// The messages and the run state must use the same id, since a wait ends early when its own wallet
// is no longer active.
constexpr const char* kWallet = "request-core-test-wallet";
const std::string kScriptHash = "8b01df4e368ea28f8dc0423bcf7a4923e3a12d307c875e47a0cfbf90b5c39161";

class ElectrumRequestsTest : public ::testing::Test {
protected:
    // Runs before every test because the run state outlives the fixture. The test of stopping
    // wallets leaves it switched off, and later waits in the same process would otherwise be cut
    // short.
    void SetUp() override { velkor::utils::WalletRunState::SetActive(kWallet, true); }

    template <typename Message, typename... Args>
    std::shared_ptr<Message> Make(Args&&... args) {
        auto message = std::make_shared<Message>(std::forward<Args>(args)...);
        // The wallet id is not a constructor argument, so it is set here, before the message can
        // be sent or waited on.
        message->SetWalletId(kWallet);
        return message;
    }

    // The reply line of a message, as a server sends it.
    template <typename Message>
    static QByteArray Reply(const Message& message, const std::string& body) {
        // The id is the braced text of the message's own UUID, which is how the registry finds the
        // message again. The body is spliced in unescaped as further members, so a test can send
        // any shape of result or error. The closing newline ends the line within a frame.
        return QByteArray::fromStdString(R"({"jsonrpc":"2.0","id":")" + message.GetId().toString().toStdString() +
                                         "\"," + body + "}\n");
    }

    // Waits one slice for the answer: the value, or the error thrown.
    template <typename Message>
    static std::variant<typename Message::ResultType, Error> Outcome(Message& message) {
        // Turns a thrown Error into a value, so that tables can compare successes and failures
        // alike. Any other exception passes through and fails the test.
        try {
            return message.WaitForResult(0);
        } catch (const Error& error) {
            return error;
        }
    }

    // GoogleTest builds a new fixture for each test, so the registry starts empty every time.
    PendingRequests pending_;
};

std::string Text(const QString& text) { return text.toStdString(); }

TEST_F(ElectrumRequestsTest, RequestTextsAreByteExact) {
    const auto balance = Make<RequestBalanceMessage>(kScriptHash);
    const std::string id = balance->GetId().toString().toStdString();
    // A UUID has 36 characters and Qt's text form adds two braces, which makes 38.
    ASSERT_EQ(id.size(), 38u);
    EXPECT_EQ(id, balance->GetId().toString().toLower().toStdString());
    // The comparison covers the spaces after colons and commas and the final newline, so a change
    // in formatting alone fails here.
    EXPECT_EQ(Text(balance->GetRequestText()),
              R"({"jsonrpc": "2.0", "method": "blockchain.scripthash.get_balance", "params": [")" + kScriptHash +
                  R"("], "id": ")" + id + "\"}\n");

    const auto verbose = Make<RequestTransactionVerboseMessage>("ab01");
    // The second parameter is a bare true, not a quoted string. It asks for the decoded form; the
    // raw request further down sends the same method without it.
    EXPECT_NE(Text(verbose->GetRequestText()).find(R"("method": "blockchain.transaction.get", "params": ["ab01",true], )"),
              std::string::npos);
    const auto fee = Make<RequestEstimateFeeMessage>(3);
    EXPECT_NE(Text(fee->GetRequestText()).find(R"("params": [3], )"), std::string::npos);
    for (const auto& text : {Make<RequestHistoryMessage>("x")->GetRequestText(),
                             Make<RequestUnspentMessage>("x")->GetRequestText(),
                             Make<SendTransactionMessage>("x")->GetRequestText(),
                             Make<SubscribeScriptHashMessage>("x")->GetRequestText()}) {
        // The text ends with the 38 characters of the id followed by a quote, a brace and a
        // newline, 41 in all. So the id starts 41 characters before the end, and the check needs
        // no access to the message itself.
        EXPECT_TRUE(text.endsWith("\"params\": [\"x\"], \"id\": \"" + text.mid(text.size() - 41, 38) + "\"}\n"));
        EXPECT_EQ(text.count('\n'), 1);
    }

    // A value from a server or peer cannot break out of its param, and a "%" marker in it is
    // not substituted.
    const auto hostile = Make<SendTransactionMessage>("aa\"], \"method\": \"x\n%3");
    // Parsing the request again shows the value back unchanged as a single parameter, with the
    // real method and id still in place.
    const auto parsed = json::parse(Text(hostile->GetRequestText()));
    EXPECT_EQ(parsed.at("params"), json::array({"aa\"], \"method\": \"x\n%3"}));
    EXPECT_EQ(parsed.at("method"), "blockchain.transaction.broadcast");
    EXPECT_EQ(parsed.at("id"), hostile->GetId().toString().toStdString());
    EXPECT_EQ(hostile->GetRequestText().count('\n'), 1);
}

TEST_F(ElectrumRequestsTest, RepliesSettleTheErrorTable) {
    struct Case {
        std::string body;
        std::optional<Error> error;
    };
    // An error without a numeric code gets 2, and a message that is not text becomes empty. A
    // fractional code is cut, 1.9 to 1, and 1e300 is held at the largest 32-bit value, 2147483647.
    // An empty object gives 4, while null, a list or no result at all comes out as the time-out
    // error 3. A field of the wrong type reports the JSON library's own text under code 2.
    const std::vector<Case> cases{
        {R"("error":{"code":2,"message":"x"})", Error{2, "x"}},
        {R"("error":{"code":-32600,"message":"bad request"})", Error{-32600, "bad request"}},
        {R"("error":{"message":"no code"})", Error{2, "no code"}},
        {R"("error":"plain text")", Error{2, ""}},
        {R"("error":{"code":1.9,"message":7})", Error{1, ""}},
        {R"("error":{"code":true})", Error{2, ""}},
        {R"("error":{"code":1e300})", Error{2147483647, ""}},
        {R"("result":{})", Error{4, "Empty or null result"}},
        {R"("result":null)", Error{3, "timeout"}},
        {R"("result":[1])", Error{3, "timeout"}},
        {R"("noresult":1)", Error{3, "timeout"}},
        {R"("result":{"confirmed":"5"})", Error{2, "[json.exception.type_error.302] type must be number, but is string"}},
        {R"("result":{"confirmed":5})", std::nullopt},
    };
    for (const Case& c : cases) {
        auto message = Make<RequestBalanceMessage>(kScriptHash);
        pending_.Add(message);
        const auto frame = pending_.DispatchFrame(Reply(*message, c.body));
        EXPECT_EQ(frame.lines, 1u);
        EXPECT_TRUE(frame.notifications.empty());
        // The entry is gone after one reply whatever its body was, so a bad reply cannot leave a
        // request behind in the registry.
        EXPECT_EQ(pending_.Size(), 0u) << c.body;
        const auto outcome = Outcome(*message);
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<Error>(outcome)) << c.body;
            EXPECT_EQ(std::get<Error>(outcome), *c.error) << c.body;
        } else {
            ASSERT_TRUE(std::holds_alternative<BtcBalance>(outcome)) << c.body;
            EXPECT_EQ(std::get<BtcBalance>(outcome).confirmed, 5);
            // The reply had no unconfirmed amount, and a missing one counts as 0.
            EXPECT_EQ(std::get<BtcBalance>(outcome).unconfirmed, 0);
        }
    }
    // A reply that is JSON null or did not parse reaches ParseResult as malformed.
    for (const json& reply : {json(nullptr), json(json::value_t::discarded)}) {
        auto message = Make<RequestBalanceMessage>(kScriptHash);
        // Called directly because neither value carries an id by which a frame could be matched to
        // this message. A discarded value is what nlohmann returns when parsing fails with
        // exceptions turned off.
        message->ParseResult(reply);
        EXPECT_EQ(std::get<Error>(Outcome(*message)), (Error{2, "malformed json rpc answer"}));
    }
}

TEST_F(ElectrumRequestsTest, ServerVersionNamesTheClientAndItsRangeAndReadsTheChosenVersion) {
    // The quotes in the name show that it is escaped like any other parameter.
    const auto request = Make<ServerVersionMessage>("Quorvex \"1\"");
    const auto parsed = json::parse(Text(request->GetRequestText()));
    EXPECT_EQ(parsed.at("method"), "server.version");
    // The second parameter is itself a list, the lowest and highest protocol version the client
    // speaks.
    EXPECT_EQ(parsed.at("params"), json::parse(R"(["Quorvex \"1\"", ["1.4", "1.6"]])"));

    struct Case {
        std::string body;
        std::variant<std::string, Error> outcome;
    };
    // The answer is a pair of server software and chosen version, and only the version is
    // returned. It must be text: the number 1.4 is refused, as is a bare string in place of the
    // pair. A server's own error passes through with its code and text.
    const std::vector<Case> cases{
        {R"("result":["ElectrumX 2.0", "1.6"])", std::string("1.6")},
        {R"("result":["velkor-testchain 1.0", "1.4"])", std::string("1.4")},
        {R"("result":"1.4")", Error{2, "malformed server.version answer"}},
        {R"("result":["x", 1.4])", Error{2, "malformed server.version answer"}},
        {R"("error":{"code":1,"message":"unsupported protocol version: ['1.4', '1.6']"})",
         Error{1, "unsupported protocol version: ['1.4', '1.6']"}},
    };
    for (const Case& c : cases) {
        auto message = Make<ServerVersionMessage>("Quorvex");
        pending_.Add(message);
        pending_.DispatchFrame(Reply(*message, c.body));
        EXPECT_EQ(Outcome(*message), c.outcome) << c.body;
    }

    // Only versions inside the range are spoken; anything that is no version is refused.
    const std::vector<std::pair<std::string, bool>> versions{
        {"1.4", true},  {"1.4.0", true}, {"1.4.2", true}, {"1.5", true},  {"1.6", true},   {"1.6.0", true},
        {"1.3", false}, {"1.2", false},  {"1.6.1", false}, {"1.7", false}, {"2.0", false},  {"1", false},
        {"", false},    {"1.x", false},  {"1..4", false},  {"1.4.", false}, {"1.4.0.0", false}, {"-1.4", false},
    };
    // A version needs two or three numeric parts, and a missing third part counts as zero: 1.6 and
    // 1.6.0 are both the upper bound, while 1.6.1 already lies above it. A lone "1", an empty part
    // or a fourth part is refused.
    for (const auto& [version, supported] : versions) {
        EXPECT_EQ(ServerVersionMessage::IsSupported(version), supported) << version;
    }
}

// The genesis header names the chain: its hash is computed from the 80 bytes the server sends,
// and the network it belongs to decides whether the wallet uses the server.
TEST_F(ElectrumRequestsTest, TheGenesisHeaderIsHashedHereAndDecidesTheServersNetwork) {
    // Bitcoin's main network genesis header.
    const std::string mainHeader =
        "0100000000000000000000000000000000000000000000000000000000000000000000003ba3edfd7a7b12b27ac72c3e67768f617fc81bc"
        "3888a51323a9fb8aa4b1e5e4a29ab5f49ffff001d1dac2b7c";
    std::string received;
    auto message = Make<GenesisHeaderMessage>([&](const std::string& hash) { received = hash; });
    EXPECT_EQ(Text(message->GetRequestText()),
              R"({"jsonrpc": "2.0", "method": "blockchain.block.header", "params": [0], "id": ")" +
                  message->GetId().toString().toStdString() + "\"}\n");
    // The callback runs inside ParseResult, so the hash can be compared on the next line without
    // waiting.
    message->ParseResult(json::parse(R"({"result":")" + mainHeader + R"("})"));
    // A block hash is the double SHA-256 of the header, shown with its bytes reversed, which is
    // why the zeros come first.
    EXPECT_EQ(received, "000000000019d6689c085ae165831e934ff763ae46a2a6c172b3f1b60a8ce26f");
    // The three variants are one byte short, one byte long, and of the right length but not hex.
    // The callback still runs for them, with an empty string in place of a hash.
    for (const std::string& bad : {mainHeader.substr(2), mainHeader + "00", "zz" + mainHeader.substr(2)}) {
        auto refused = Make<GenesisHeaderMessage>([&](const std::string& hash) { received = hash; });
        refused->ParseResult(json::parse(R"({"result":")" + bad + R"("})"));
        EXPECT_EQ(received, "") << bad;
    }
    // Neither a result nor an error: the handshake still hears of it, and the message is settled.
    received = "unset";
    auto silent = Make<GenesisHeaderMessage>([&](const std::string& hash) { received = hash; });
    silent->ParseResult(json::parse(R"({"jsonrpc":"2.0"})"));
    // Had the callback not run, the text would still be "unset".
    EXPECT_EQ(received, "");
    EXPECT_TRUE(silent->IsFinished());

    const std::string main = "000000000019d6689c085ae165831e934ff763ae46a2a6c172b3f1b60a8ce26f";
    const std::string testnet3 = "000000000933ea01ad0ee984209779baaec3ced90fa3f408719526f8d77f4943";
    const std::string signet = "00000008819873e925422c1ff0f99f7cc9bbb232af63a077a480a3633bee1ef6";
    const std::string regtest = "0f9188f13cb7b2c71f2a335e3a4fc328bf5beb436012afca590b1a11466e2206";
    const std::string other = std::string(63, '1') + "2";
    struct Case {
        const char* server;
        bool testnet;
        std::string genesis;
        std::string expected;  // empty: the server is used
        std::string found;
    };
    // On Bitcoin's main network only its own genesis and regtest pass; an unknown hash is refused
    // and quoted, as there is no network name for it. The Bitcoin testnet setting takes testnet3,
    // signet and regtest. For the other chain an unknown genesis is accepted, and the rows with a
    // public Bitcoin network are refused, so a Bitcoin server entered by mistake is noticed.
    const Case cases[] = {
        {"bitcoin", false, main, "", ""},
        {"bitcoin", false, testnet3, "Bitcoin", "Bitcoin testnet3"},
        {"bitcoin", false, signet, "Bitcoin", "Bitcoin signet"},
        {"bitcoin", false, regtest, "", ""},
        {"bitcoin", false, other, "Bitcoin", "genesis block " + other},
        {"bitcoin", true, testnet3, "", ""},
        {"bitcoin", true, signet, "", ""},
        {"bitcoin", true, regtest, "", ""},
        {"bitcoin", true, main, "Bitcoin testnet", "Bitcoin"},
        {"orvelle", false, main, "Orvelle", "Bitcoin"},
        {"orvelle", true, testnet3, "Orvelle testnet", "Bitcoin testnet3"},
        {"orvelle", true, regtest, "", ""},
        {"orvelle", false, other, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + (c.testnet ? " testnet " : " mainnet ") + c.genesis);
        const auto mismatch = GenesisHeaderMessage::CheckNetwork(c.server, c.testnet, c.genesis);
        // A mismatch is returned only when the server must not be used, so an empty optional is
        // the good outcome here.
        EXPECT_EQ(mismatch.has_value(), !c.expected.empty());
        if (mismatch) {
            EXPECT_EQ(mismatch->expected, c.expected);
            EXPECT_EQ(mismatch->found, c.found);
        }
    }
}

TEST_F(ElectrumRequestsTest, RelayFeeIsAskedTheWayTheChosenVersionOffersIt) {
    struct Case {
        std::string version;
        std::string method;
        std::string body;
        std::variant<std::string, Error> outcome;
    };
    // The 1.4 versions ask for the fee directly and get a bare number. Version 1.6 gets an object,
    // of which minrelaytxfee is read; mempoolminfee is not taken in its place. The fee is returned
    // as text, so 0.00001 reads 1e-05. A quoted number is refused here, although output values
    // accept one.
    const std::vector<Case> cases{
        {"1.4", "blockchain.relayfee", R"("result":0.00001)", std::string("1e-05")},
        {"1.4.2", "blockchain.relayfee", R"("result":1)", std::string("1")},
        {"1.6", "mempool.get_info", R"("result":{"mempoolminfee":0.0002,"minrelaytxfee":0.00001})", std::string("1e-05")},
        {"1.6", "mempool.get_info", R"("result":{"mempoolminfee":0.0002})", Error{2, "no relay fee"}},
        {"1.4", "blockchain.relayfee", R"("result":"0.00001")", Error{2, "no relay fee"}},
    };
    // The method name is checked before the reply is given, so a wrong request and a wrong reading
    // of the reply fail at different lines.
    for (const Case& c : cases) {
        auto message = Make<RequestRelayFeeMessage>(c.version);
        EXPECT_EQ(json::parse(Text(message->GetRequestText())).at("method"), c.method) << c.version;
        pending_.Add(message);
        pending_.DispatchFrame(Reply(*message, c.body));
        EXPECT_EQ(Outcome(*message), c.outcome) << c.body;
    }
}

TEST_F(ElectrumRequestsTest, RepliesGiveTheirTypedValues) {
    auto history = Make<RequestHistoryMessage>(kScriptHash);
    auto emptyHistory = Make<RequestHistoryMessage>(kScriptHash);
    auto unspent = Make<RequestUnspentMessage>(kScriptHash);
    auto verbose = Make<RequestTransactionVerboseMessage>("ab");
    auto fee = Make<RequestEstimateFeeMessage>(3);
    auto noEstimate = Make<RequestEstimateFeeMessage>(3);
    auto sent = Make<SendTransactionMessage>("00");
    auto subscribed = Make<SubscribeScriptHashMessage>(kScriptHash);
    auto subscribedUnused = Make<SubscribeScriptHashMessage>(kScriptHash);
    // The messages have different result types, so the list is spelled out with their common base
    // pointer to let one loop register them.
    for (const std::shared_ptr<INetworkMessage>& message :
         std::initializer_list<std::shared_ptr<INetworkMessage>>{history, emptyHistory, unspent, verbose, fee, noEstimate,
                                                                  sent, subscribed, subscribedUnused}) {
        pending_.Add(message);
    }
    // The nine replies travel in one frame, so they must be split at the newlines and each handed
    // to the message with its id.
    QByteArray frame = Reply(*history, R"("result":[{"tx_hash":"aa","height":5},{"tx_hash":"bb","fee":226}])") +
                       Reply(*emptyHistory, R"("result":[])") +
                       Reply(*unspent, R"("result":[{"tx_pos":1,"value":15000,"tx_hash":"cc","height":9}])") +
                       Reply(*verbose, R"("result":{"txid":"ab","vout":[{"value":0.00012345,"n":0}]})") +
                       Reply(*fee, R"("result":0.0002)") + Reply(*noEstimate, R"("result":-1)") +
                       Reply(*sent, R"("result":"txid-as-sent")") + Reply(*subscribed, R"("result":"status")") +
                       Reply(*subscribedUnused, R"("result":null)");
    EXPECT_EQ(pending_.DispatchFrame(frame).lines, 9u);
    EXPECT_EQ(pending_.Size(), 0u);

    const auto historyValue = history->WaitForResult(0);
    ASSERT_EQ(historyValue.size(), 2u);
    EXPECT_EQ(historyValue[0].height, 5);
    // The first entry has only a height and the second only a fee, so each checks a field the
    // other lacks.
    EXPECT_EQ(historyValue[1].fee, 226u);
    EXPECT_TRUE(emptyHistory->WaitForResult(0).empty());
    EXPECT_EQ(unspent->WaitForResult(0).at(0), (BtcUtxoElement{1, 15000, "cc", 9}));
    const auto transaction = verbose->WaitForResult(0);
    EXPECT_EQ(transaction.txid, "ab");
    EXPECT_EQ(velkor::utils::ToString(transaction.vout.at(0).value), "0.00012345");
    EXPECT_EQ(fee->WaitForResult(0), "0.0002");
    // Servers answer -1 when they have no estimate. It is passed on as text and not turned into an
    // error, so the caller has to check for it.
    EXPECT_EQ(noEstimate->WaitForResult(0), "-1");
    EXPECT_EQ(sent->WaitForResult(0), "txid-as-sent");
    // The status is returned as JSON text, quotes included. That keeps a real status
    // distinguishable from the bare null of an unused script.
    EXPECT_EQ(subscribed->WaitForResult(0), "\"status\"");
    // A script without history has no status.
    EXPECT_EQ(subscribedUnused->WaitForResult(0), "null");
}

// The tip's height and the times of block headers, which a lock time in seconds is held against:
// read from where the protocol puts them, and a reply that does not hold them whole is an error,
// never a time of zero or of another header's bytes.
TEST_F(ElectrumRequestsTest, TipHeightAndBlockTimesAreReadWholeOrRefused) {
    auto tip = Make<RequestTipHeightMessage>();
    EXPECT_EQ(Text(tip->GetRequestText()),
              R"({"jsonrpc": "2.0", "method": "blockchain.headers.subscribe", "params": [], "id": ")" +
                  Text(tip->GetId().toString()) + "\"}\n");
    // The parameters are the first height and the number of headers, both sent as bare numbers.
    auto times = Make<RequestBlockHeadersMessage>(5, 2);
    EXPECT_EQ(Text(times->GetRequestText()),
              R"({"jsonrpc": "2.0", "method": "blockchain.block.headers", "params": [5,2], "id": ")" +
                  Text(times->GetId().toString()) + "\"}\n");
    // Two headers whose time fields (bytes 68 to 71, least significant first) are 0x5f5e1000 and
    // 0xfffffffe; every other byte is 0x11.
    const auto header = [](const std::string& time) { return std::string(136, '1') + time + std::string(16, '1'); };
    // One header is 136 + 8 + 16 = 160 hex digits, or 80 bytes, with the time after the first 68
    // bytes. "00105e5f" read from the least significant byte is 0x5f5e1000.
    const std::string two = header("00105e5f") + header("feffffff");
    pending_.Add(tip);
    pending_.Add(times);
    pending_.DispatchFrame(Reply(*tip, R"("result":{"height":812,"hex":"00"})") +
                           Reply(*times, R"("result":{"count":2,"hex":")" + two + R"(","max":2016})"));
    EXPECT_EQ(tip->WaitForResult(0), 812);
    const auto headers = times->WaitForResult(0);
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(HeaderTime(headers[0]), 0x5f5e1000);
    // This time has its top bit set and would turn negative if it were read as a signed 32-bit
    // number.
    EXPECT_EQ(HeaderTime(headers[1]), 0xfffffffe);
    // Protocol 1.6 lists the headers one by one.
    auto listed = Make<RequestBlockHeadersMessage>(5, 2);
    pending_.Add(listed);
    pending_.DispatchFrame(Reply(*listed, R"("result":{"count":2,"headers":[")" + two.substr(0, 160) + R"(",")" +
                                              two.substr(160) + R"("],"max":2016})"));
    // The joined form and the list give the same vector, so callers need not know which protocol
    // version the server speaks.
    EXPECT_EQ(listed->WaitForResult(0), headers);

    struct Case {
        const char* name;
        std::string body;
    };
    // A cut header has 158 digits, which is 79 bytes. Three headers are refused because two were
    // asked for, even though each is whole. The run of "g" has the right length, so it is the
    // digits that are checked there and not the size.
    const std::vector<Case> refusedTimes = {
        {"a header cut short", R"("result":{"count":1,"hex":")" + two.substr(0, 158) + R"("})"},
        {"more headers than asked", R"("result":{"count":3,"hex":")" + two + two.substr(0, 160) + R"("})"},
        {"no hex", R"("result":{"count":2})"},
        {"hex that is no hex", R"("result":{"count":1,"hex":")" + std::string(160, 'g') + R"("})"},
        {"a listed header cut short", R"("result":{"count":1,"headers":[")" + two.substr(0, 158) + R"("]})"},
    };
    for (const Case& c : refusedTimes) {
        auto message = Make<RequestBlockHeadersMessage>(5, 2);
        pending_.Add(message);
        pending_.DispatchFrame(Reply(*message, c.body));
        EXPECT_TRUE(std::holds_alternative<Error>(Outcome(*message))) << c.name;
    }
    // The height is missing, negative, fractional, or given as a bare number where an object is
    // expected.
    for (const char* body : {R"("result":{"hex":"00"})", R"("result":{"height":-1})", R"("result":{"height":1.5})",
                             R"("result":812)"}) {
        auto message = Make<RequestTipHeightMessage>();
        pending_.Add(message);
        pending_.DispatchFrame(Reply(*message, body));
        EXPECT_TRUE(std::holds_alternative<Error>(Outcome(*message))) << body;
    }
}

// A transaction is asked for as bytes and its proof as a branch; a reply of any other shape is an
// error at once, never an empty transaction or a branch of fewer levels.
TEST_F(ElectrumRequestsTest, RawTransactionsAndMerkleBranchesAreReadWholeOrRefused) {
    auto raw = Make<RequestRawTransactionMessage>("ab01");
    auto merkle = Make<RequestMerkleMessage>("ab01", 812);
    EXPECT_EQ(Text(raw->GetRequestText()),
              R"({"jsonrpc": "2.0", "method": "blockchain.transaction.get", "params": ["ab01"], "id": ")" +
                  Text(raw->GetId().toString()) + "\"}\n");
    // The height goes out as a number beside the quoted transaction id.
    EXPECT_EQ(Text(merkle->GetRequestText()),
              R"({"jsonrpc": "2.0", "method": "blockchain.transaction.get_merkle", "params": ["ab01",812], "id": ")" +
                  Text(merkle->GetId().toString()) + "\"}\n");
    const std::string sibling(64, 'A');
    pending_.Add(raw);
    pending_.Add(merkle);
    pending_.DispatchFrame(Reply(*raw, R"("result":"0200FF")") +
                           Reply(*merkle, R"("result":{"block_height":812,"merkle":[")" + sibling + R"("],"pos":3})"));
    // The server sent "FF" in capitals and the result is lower case. The sibling hash below is
    // lowered in the same way, so later comparisons of text do not depend on how a server writes
    // hex.
    EXPECT_EQ(raw->WaitForResult(0), "0200ff");
    const MerkleProof proof = merkle->WaitForResult(0);
    EXPECT_EQ(proof.block_height, 812);
    EXPECT_EQ(proof.pos, 3);
    EXPECT_EQ(proof.merkle, std::vector<std::string>{std::string(64, 'a')});

    // These are an empty text, an odd number of digits, digits that are not hex, and an object
    // where text is expected.
    for (const char* body : {R"("result":"")", R"("result":"abc")", R"("result":"zz")", R"("result":{"hex":"00"})"}) {
        auto message = Make<RequestRawTransactionMessage>("ab01");
        pending_.Add(message);
        pending_.DispatchFrame(Reply(*message, body));
        EXPECT_TRUE(std::holds_alternative<Error>(Outcome(*message))) << body;
    }
    // Each proof has one thing wrong: no height, a negative height, a sibling shorter than 64
    // digits, a negative position, a text in place of the list, and a list in place of the object.
    const std::vector<std::string> refusedProofs = {
        R"("result":{"merkle":[],"pos":0})",
        R"("result":{"block_height":-1,"merkle":[],"pos":0})",
        R"("result":{"block_height":5,"merkle":["ab"],"pos":0})",
        R"("result":{"block_height":5,"merkle":[],"pos":-2})",
        R"("result":{"block_height":5,"merkle":"ab","pos":0})",
        R"("result":[5])",
    };
    for (const std::string& body : refusedProofs) {
        auto message = Make<RequestMerkleMessage>("ab01", 5);
        pending_.Add(message);
        pending_.DispatchFrame(Reply(*message, body));
        EXPECT_TRUE(std::holds_alternative<Error>(Outcome(*message))) << body;
    }
}

TEST_F(ElectrumRequestsTest, VerboseTransactionValuesAreTheDecimalsTheServerWrote) {
    auto verbose = Make<RequestTransactionVerboseMessage>("ab");
    pending_.Add(verbose);
    // Integers, short fractions, the largest amount of bitcoin, and an amount whose last
    // satoshi no binary number holds (the nearest double prints as ...01).
    const char* values[] = {"1", "0.1", "20999999.99999999", "90000000.00000002", "\"0.5\"", "5e-08"};
    std::string outputs;
    for (const char* value : values) {
        // The value is spliced in as written, so the reply holds these exact digits and no number
        // formatting of the test's own comes in between.
        outputs += std::string(outputs.empty() ? "" : ",") + R"({"value":)" + value + R"(,"n":0})";
    }
    EXPECT_EQ(pending_.DispatchFrame(Reply(*verbose, R"("result":{"txid":"ab","confirmations":3,"vout":[)" + outputs +
                                                         "]}"))
                  .lines,
              1u);
    // The unquoted 90000000.00000002 is the hard case. Once a JSON parser has stored it as a
    // double, the last digit is lost, so the digits have to be carried over from the text of the
    // reply.
    const auto transaction = verbose->WaitForResult(0);
    EXPECT_EQ(transaction.confirmations, 3);
    std::vector<std::string> read;
    for (const auto& output : transaction.vout) {
        read.push_back(velkor::utils::ToString(output.value));
    }
    EXPECT_EQ(read, (std::vector<std::string>{"1", "0.1", "20999999.99999999", "90000000.00000002", "0.5", "5e-08"}));
}

TEST_F(ElectrumRequestsTest, FramesSplitIntoRepliesAndNotifications) {
    auto first = Make<SendTransactionMessage>("00");
    auto second = Make<SendTransactionMessage>("00");
    pending_.Add(first);
    pending_.Add(second);
    // Ten lines go in: two answers to the first request and one to the second, a blank line, two
    // lines that are no JSON object, three objects without a text id, and an array nested 100
    // deep.
    const QByteArray frame =
        Reply(*first, R"("result":"one")") + "\n" + "not json\nnull\n" +
        R"({"jsonrpc":"2.0","method":"blockchain.scripthash.subscribe","params":["ab","st"]})" + "\n" +
        R"({"id":7,"result":"numeric id"})" + "\n" + R"({"id":null,"result":"null id"})" + "\n" +
        Reply(*first, R"("result":"duplicate")") + Reply(*second, R"("result":"two")") +
        QByteArray(100, '[') + QByteArray(100, ']') + "\n";
    const auto result = pending_.DispatchFrame(frame);
    EXPECT_FALSE(result.too_large);
    // Lines that cannot be a reply or a notification are skipped without ending the frame, which
    // is why the second request, near the end, still gets its answer.
    EXPECT_EQ(result.lines, 6u);
    ASSERT_EQ(result.notifications.size(), 3u);
    // These three are passed on byte for byte. One has no id, one a number and one null, so none
    // of them can name a request made here.
    EXPECT_EQ(result.notifications[0].toStdString(),
              R"({"jsonrpc":"2.0","method":"blockchain.scripthash.subscribe","params":["ab","st"]})");
    EXPECT_EQ(result.notifications[1].toStdString(), R"({"id":7,"result":"numeric id"})");
    EXPECT_EQ(result.notifications[2].toStdString(), R"({"id":null,"result":"null id"})");
    // The first reply removed the entry, so the later duplicate has no effect on the value.
    EXPECT_EQ(first->WaitForResult(0), "one");
    EXPECT_EQ(second->WaitForResult(0), "two");
    EXPECT_EQ(pending_.Size(), 0u);
}

TEST_F(ElectrumRequestsTest, AFrameLargerThanAnySaneReplyFailsTheWaitingRequests) {
    auto waiting = Make<RequestHistoryMessage>(kScriptHash);
    pending_.Add(waiting);
    // The frame starts with a valid reply and is then padded past the limit. That zero lines are
    // counted shows the size is tested before any line is read.
    QByteArray frame = Reply(*waiting, R"("result":[])");
    frame.append(QByteArray(PendingRequests::kMaxFrameBytes, ' '));
    const auto result = pending_.DispatchFrame(frame);
    EXPECT_TRUE(result.too_large);
    EXPECT_EQ(result.lines, 0u);
    EXPECT_EQ(pending_.Size(), 0u);
    // The waiting request fails at once and not at its time-out, since its answer may have been in
    // the frame that was dropped.
    EXPECT_EQ(std::get<Error>(Outcome(*waiting)), (Error{2, "reply too large"}));
}

TEST_F(ElectrumRequestsTest, WaitsEndInSlicesAndAlwaysLeaveTheRegistry) {
    // No answer: a zero time-out ends after one slice, and the entry is gone afterwards.
    auto silent = Make<SendTransactionMessage>("00");
    QString sentText;
    const auto start = Clock::now();
    try {
        // Await registers the message, passes its text to the given function and waits. The entry
        // must be removed on the error path as well, which the size check below confirms.
        pending_.Await(silent, [&](const QString& text) { sentText = text; }, 0);
        FAIL() << "no answer came";
    } catch (const Error& error) {
        EXPECT_EQ(error, (Error{3, "timeout"}));
    }
    const auto waited = Clock::now() - start;
    // The two bounds bracket a single slice: a zero time-out still waits about a quarter of a
    // second, but does not begin a second round.
    EXPECT_GE(waited, std::chrono::milliseconds(240));
    EXPECT_LT(waited, std::chrono::milliseconds(500));
    EXPECT_EQ(sentText, silent->GetRequestText());
    EXPECT_EQ(pending_.Size(), 0u);
    // A late reply finds no entry and changes nothing.
    EXPECT_EQ(pending_.DispatchFrame(Reply(*silent, R"("result":"late")")).notifications.size(), 0u);

    // An answer from another thread ends an unbounded wait; a stopping wallet ends one within a slice.
    auto answered = Make<SendTransactionMessage>("00");
    std::thread replier;
    // The reply is sent from a thread started inside the send function, so the entry has to exist
    // before that function is called. The time-out is the largest 64-bit value; adding it to a
    // clock reading would overflow, so the wait must cope with it.
    const std::string value = pending_.Await(
        answered,
        [&](const QString&) {
            replier = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                pending_.DispatchFrame(Reply(*answered, R"("result":"answered")"));
            });
        },
        std::numeric_limits<int64_t>::max());
    // The thread uses the message and the registry by reference, so it is joined before either can
    // go away.
    replier.join();
    EXPECT_EQ(value, "answered");

    auto stopped = Make<SendTransactionMessage>("00");
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        velkor::utils::WalletRunState::SetActive(kWallet, false);
    });
    const auto stopStart = Clock::now();
    EXPECT_THROW(pending_.Await(stopped, [](const QString&) {}, std::numeric_limits<int64_t>::max()), Error);
    // The wallet stops after about 100 ms and the wait notices at the end of its current slice,
    // which leaves room below 600 ms.
    EXPECT_LT(Clock::now() - stopStart, std::chrono::milliseconds(600));
    stopper.join();
    EXPECT_EQ(pending_.Size(), 0u);
    // A message can be waited on once. After Await has done so, another wait throws
    // std::future_error, not the Error of the first.
    EXPECT_THROW(stopped->WaitForResult(0), std::future_error);
}

TEST_F(ElectrumRequestsTest, AMessageSettlesOnceAndExpiresWhenDroppedUnanswered) {
    auto message = Make<SendTransactionMessage>("00");
    message->SetResult("first");
    // SetError returns true although the message already has a value, so its result does not tell
    // whether the error was taken. The first value stands.
    EXPECT_TRUE(message->SetError(Error{5, "later"}));
    message->SetResult("second");
    EXPECT_EQ(message->WaitForResult(0), "first");

    auto dropped = Make<SendTransactionMessage>("00");
    // The future is taken out before the message is dropped, because it is the only way left to
    // observe the outcome.
    auto future = dropped->GetFuture();
    pending_.Add(dropped);
    // The registry still holds it: dropping the caller's reference settles nothing.
    dropped.reset();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    // Settles what is still registered with the given error, so waiters see the reason the
    // connection gave and not a time-out.
    pending_.FailAll(Error{9, "connection lost"});
    try {
        future.get();
        FAIL() << "a failed message has no value";
    } catch (const Error& error) {
        EXPECT_EQ(error, (Error{9, "connection lost"}));
    }

    auto expiring = Make<SendTransactionMessage>("00");
    auto expired = expiring->GetFuture();
    // This message was not added to the registry, so this drops the last reference. Destroying it
    // settles the future with an Error of its own; a bare std::promise would leave a
    // broken_promise error that callers do not expect.
    expiring.reset();
    try {
        expired.get();
        FAIL() << "an expired message has no value";
    } catch (const Error& error) {
        EXPECT_EQ(error, (Error{2, "Message expired"}));
    }
}

// A server's refusal reaches its waiter as a standard exception whose text is the server's, so a
// step that catches standard exceptions to try again later takes it as well; its code stays
// readable for the callers that tell a time-out from a refusal.
TEST_F(ElectrumRequestsTest, ARequestsErrorIsAStandardExceptionWithTheServersText) {
    auto refused = Make<RequestBalanceMessage>(kScriptHash);
    pending_.Add(refused);
    pending_.DispatchFrame(Reply(*refused, R"("error":{"code":-32600,"message":"method not allowed"})"));
    const auto wait = [&] { (void)refused->WaitForResult(0); };
    std::string text;
    // The inner block catches standard exceptions and the outer one anything else. An error type
    // that did not derive from std::exception would end up in the outer block and fail with a
    // clear message.
    try {
        try {
            wait();
            FAIL() << "a refused request has no value";
        } catch (const std::exception& error) {
            text = error.what();
            // The code is not part of std::exception, so a caller that needs it casts back to
            // Error.
            const auto* request = dynamic_cast<const Error*>(&error);
            ASSERT_NE(request, nullptr);
            EXPECT_EQ(*request, (Error{-32600, "method not allowed"}));
        }
    } catch (...) {
        FAIL() << "the request's error passed a catch of standard exceptions";
    }
    EXPECT_EQ(text, "method not allowed");

    // Copies keep their own text; equality is on code and text alone.
    Error copy;
    {
        const Error original{3, "timeout"};
        // The original is destroyed at the end of this block, so the copy's what() must not point
        // into it.
        copy = original;
    }
    EXPECT_STREQ(copy.what(), "timeout");
    EXPECT_EQ(copy, (Error{3, "timeout"}));
    EXPECT_NE(copy, (Error{2, "timeout"}));
    EXPECT_NE(copy, (Error{3, "Message expired"}));
    // A default error gives an empty text and not a null pointer, so what() can be used without a
    // check.
    EXPECT_STREQ(Error().what(), "");
}

}  // namespace
}  // namespace velkor::core::bitcoin::electrum
