/*
 * Pins down the text and byte forms the relay code exchanges with its library: message, query and
 * configuration JSON, base64, envelopes and encrypted messages, as well as the log lines and
 * events that come back. Bad input is tried beside good input, since the functions differ in how
 * they refuse it: message parsing throws, while decoding and node calls give empty results, some
 * with a log line. Tests that read log files set logging up in a temporary folder and reset it
 * before they read; the others look at the relay's lines through LogCapture.
 */
#include "LogCapture.h"
#include "app/utils/Log.h"

#include "core/p2p/relay/RelayEnvelope.h"
#include "core/p2p/waku/WakuConfigProvider.h"
#include "core/p2p/relay/WakuMessage.h"
#include "core/p2p/waku/WakuNode.h"
#include "core/p2p/relay/WakuStoreQuery.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

TEST(RelayFormats, MessageJsonWritesTheTimestampAsTextAndOptionalMembersOnlyWhenSet) {
    WakuMessage message;
    message.payload = "cGF5";
    message.contentTopic = "/t";
    // The largest 64-bit unsigned value, 2^64 - 1. A reader that holds JSON numbers as doubles
    // would round it, which text avoids.
    message.timestamp = 18446744073709551615ull;
    EXPECT_EQ(message.ToJson().dump(), R"({"contentTopic":"/t","payload":"cGF5","timestamp":"18446744073709551615"})");
    message.version = 1;
    // An explicit false must come back as a set value, not as an absent one.
    message.ephemeral = false;
    message.meta = "bQ==";
    const WakuMessage back = WakuMessage::FromJson(message.ToJson());
    EXPECT_EQ(back.timestamp, message.timestamp);
    EXPECT_EQ(back.version, std::optional<uint8_t>(1));
    EXPECT_EQ(back.ephemeral, std::optional<bool>(false));
    EXPECT_EQ(back.meta, message.meta);
    EXPECT_FALSE(back.rateLimitProof.has_value());
}

TEST(RelayFormats, MessageJsonWithoutARequiredMemberOrWithABadTimestampIsRejected) {
    // The first three each lack one required member. Then come timestamps that are a number,
    // negative, followed by a stray letter, and one above the 64-bit maximum; last, a version of
    // 256, one more than a uint8_t holds, and a version given as text.
    const std::vector<std::string> bad = {
        R"({"contentTopic":"/t","timestamp":"1"})",
        R"({"payload":"","timestamp":"1"})",
        R"({"payload":"","contentTopic":"/t"})",
        R"({"payload":"","contentTopic":"/t","timestamp":1})",
        R"({"payload":"","contentTopic":"/t","timestamp":"-1"})",
        R"({"payload":"","contentTopic":"/t","timestamp":"12x"})",
        R"({"payload":"","contentTopic":"/t","timestamp":"18446744073709551616"})",
        R"({"payload":"","contentTopic":"/t","timestamp":"1","version":256})",
        R"({"payload":"","contentTopic":"/t","timestamp":"1","version":"1"})",
    };
    for (const std::string& text : bad) {
        EXPECT_ANY_THROW(WakuMessage::FromJson(nlohmann::json::parse(text))) << text;
    }
}

TEST(RelayFormats, StoreQueryAndNodeConfigurationAreCompactJson) {
    // A query with nothing set still writes pagingOptions, as an empty object.
    EXPECT_EQ(WakuStoreQuery{}.ToJson().dump(), R"({"pagingOptions":{}})");
    WakuStoreQuery query;
    query.pubsubTopic = "/waku/2/rs/0/0";
    query.startTime = 5;
    query.endTime = 7;
    // Only one member of the cursor is set, and only that one may appear in the text. The members
    // come out in alphabetical order because nlohmann::json keeps its objects sorted.
    query.pagingOptions.cursor = WakuCursor{};
    query.pagingOptions.cursor->senderTime = 3;
    EXPECT_EQ(query.ToJson().dump(),
              R"({"endTime":7,"pagingOptions":{"cursor":{"senderTime":3}},"pubsubTopic":"/waku/2/rs/0/0","startTime":5})");

    // Both sides are compared as parsed JSON, so neither member order nor spacing matters here;
    // the check for spaces below covers compactness.
    const auto config = nlohmann::json::parse(WakuConfigProvider({"enr:a", "enr:b"}, "sqlite3://w/p2pnet.db").GetNodeConfig());
    EXPECT_EQ(config, nlohmann::json::parse(R"({"host":"0.0.0.0","port":60000,"keepAliveInterval":15,"relay":true,
        "store":true,"discV5":true,"discV5BootstrapNodes":["enr:a","enr:b"],"discV5RestPeers":2,"logLevel":"info",
        "databaseURL":"sqlite3://w/p2pnet.db"})"));
    // No bootstrap nodes must give an empty array, not null or a missing member.
    EXPECT_EQ(nlohmann::json::parse(WakuConfigProvider({}, "").GetNodeConfig())["discV5BootstrapNodes"],
              nlohmann::json::array());
    EXPECT_EQ(WakuConfigProvider({}, "x").GetNodeConfig().find(' '), std::string::npos);
}

// The relay library's own console lines follow the program's relay log level once logging is set
// up; without a set-up (tests, tools) it keeps its informational lines.
TEST(RelayFormats, TheLibrarysLogLevelFollowsTheProgramsRelayLevelOnceLoggingIsSetUp) {
    // Builds a new provider on each call, so each check sees the level in force at that moment.
    const auto level = [] { return nlohmann::json::parse(WakuConfigProvider({}, "").GetNodeConfig())["logLevel"]; };
    EXPECT_EQ(level(), "info");
    const QTemporaryDir folder;
    // Six program levels map to four library names: 1 and 2 share "error", 5 and 6 share "debug".
    const std::pair<uint8_t, const char*> cases[] = {{1, "error"}, {2, "error"}, {3, "warn"}, {4, "info"},
                                                     {5, "debug"}, {6, "debug"}};
    for (const auto& [severity, expected] : cases) {
        velkor::SetupLogging(severity, folder.path().toStdString());
        EXPECT_EQ(level(), expected) << "log level " << int(severity);
        // Each level starts from logging that is not set up, and the last check for the default
        // "info" relies on this reset too.
        velkor::ResetLogging();
    }
    EXPECT_EQ(level(), "info");
}

namespace {

// Sends what the process writes to one of its console descriptors into a file while it lives.
class ConsoleCapture {
public:
    // Works on the descriptor itself, so it also catches output written without the C or C++
    // streams. The flush comes first so that text already buffered goes to the old destination and
    // not into the file.
    ConsoleCapture(int descriptor, const std::string& path)
        : descriptor_(descriptor), saved_(dup(descriptor)), path_(path) {
        std::fflush(nullptr);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // After dup2 the console descriptor keeps the file open by itself, so the first descriptor
        // can be closed.
        dup2(file, descriptor);
        close(file);
    }
    ~ConsoleCapture() { Release(); }
    // Ends the capture and gives what was written.
    std::string Release() {
        // A saved_ of -1 marks the capture as ended. A later call, such as the destructor's after
        // an explicit Release, leaves the console alone and only reads the file again.
        if (saved_ >= 0) {
            // Flushed while the descriptor still points to the file; after the dup2 below,
            // buffered text would go to the real console instead.
            std::fflush(nullptr);
            dup2(saved_, descriptor_);
            close(saved_);
            saved_ = -1;
        }
        std::ifstream file(path_);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    int descriptor_;
    int saved_;
    std::string path_;
};

std::vector<std::string> LinesWith(const std::string& text, const std::string& needle) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (line.find(needle) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

// The library's own records (here its warning about a bootstrap record it cannot read, written
// while the node is made) are relay log lines: in peertopeer.log at the channel's level and on the
// console only as that line, never in the library's own form nor on standard error.
TEST(RelayFormats, TheLibrarysOwnWarningsReachTheRelayLogAndNoConsoleOfTheirOwn) {
    // Declared before the captures, so it is destroyed after them and their files still exist when
    // their destructors read them.
    const QTemporaryDir folder;
    const std::string path = folder.path().toStdString();
    const std::string warning = "unreadable bootstrap record left out";
    ConsoleCapture out(STDOUT_FILENO, path + "/stdout.txt");
    ConsoleCapture err(STDERR_FILENO, path + "/stderr.txt");
    // Set up after both captures begin and reset before they are released, so console output from
    // either step is captured too.
    velkor::SetupLogging(3, path + "/logs");
    {
        WakuNode node(R"({"host":"127.0.0.1","port":0,"logLevel":"warn","discV5":true,)"
                      R"("discV5BootstrapNodes":["enr:not-a-record"]})");
    }
    velkor::ResetLogging();
    const std::string stdoutText = out.Release();
    const std::string stderrText = err.Release();
    std::ifstream file(path + "/logs/peertopeer.log");
    const std::string logText{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

    const auto logged = LinesWith(logText, warning);
    // Exactly one line, so the warning is neither lost nor written twice.
    ASSERT_EQ(logged.size(), 1u) << logText;
    EXPECT_NE(logged[0].find(" WARN  ["), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("[gowaku@"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find(R"("record": "enr:not-a-record")"), std::string::npos) << logged[0];
    // Compares whole lines: the console must show the same single line as the file, with the same
    // level, source and text.
    EXPECT_EQ(LinesWith(stdoutText, warning), logged) << stdoutText;
    EXPECT_TRUE(LinesWith(stderrText, warning).empty()) << stderrText;
}

// A library record names its logger; the repeat filter writes the count of a repeated warning long
// after the callback returned, and it still names that logger.
TEST(RelayFormats, ARepeatedLibraryWarningIsCountedUnderItsLoggersName) {
    const QTemporaryDir folder;
    const std::string path = folder.path().toStdString();
    velkor::LogLimits limits;
    // The wait of 400 ms further down must stay longer than this window, or the last call would
    // count as one more repeat within it.
    limits.repeat_window = std::chrono::milliseconds(300);
    velkor::SetupLogging(3, path + "/logs", limits);
    // A logger name longer than a string holds without the heap.
    const std::string record = "gowaku.node2.relay\tnode/relay.go:88\tpeer 16Uiu2HAm unreachable";
    for (int i = 0; i < 3; ++i) {
        WakuNode::OnLibraryLog(1, record.c_str(), nullptr);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    WakuNode::OnLibraryLog(1, record.c_str(), nullptr);
    velkor::ResetLogging();
    std::ifstream file(path + "/logs/peertopeer.log");
    const std::string logText{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

    const auto logged = LinesWith(logText, "peer 16Uiu2HAm unreachable");
    // Four calls leave two lines. The first record is written at once, the next two are held back,
    // and the second line carries their count, "repeated 2 more times".
    ASSERT_EQ(logged.size(), 2u) << logText;
    for (const std::string& line : logged) {
        EXPECT_NE(line.find(" WARN  ["), std::string::npos) << line;
        EXPECT_NE(line.find("] [gowaku.node2.relay@88] peer 16Uiu2HAm unreachable"), std::string::npos)
            << line;
    }
    EXPECT_NE(logged[1].find("unreachable (repeated 2 more times in the last "), std::string::npos)
        << logged[1];
}

TEST(RelayFormats, Base64IsStrict) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    // Refused text gives an empty result, the same as decoding "". The refused cases are a length
    // that is no multiple of four, a character outside the alphabet, a trailing newline, too much
    // padding, padding at the start, and padding in the middle of the text.
    const std::vector<Case> cases = {
        {"", ""}, {"YWJj", "abc"}, {"YQ==", "a"}, {"YWI=", "ab"}, {"YWJ", ""}, {"YW*j", ""},
        {"YWJj\n", ""}, {"Y===", ""}, {"=YWJ", ""}, {"YQ==YQ==", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
    }
    EXPECT_EQ(Base64Encode("ab"), "YWI=");
    EXPECT_EQ(Base64Encode(""), "");
    // Five bytes make two groups of up to three, and each group becomes four characters: 8. The
    // zero bytes count like any others and do not end the input.
    EXPECT_EQ(Base64Encode(std::string(5, '\0')).size(), 8u);
}

TEST(RelayFormats, EnvelopeRoundTripsAndAnEmptyPayloadLeavesOnlyTheSender) {
    const std::string address = "04" + std::string(128, 'a');
    // The length is passed because the first byte is zero, where a plain C string would end. The
    // payload must come back byte for byte, although it is not valid text.
    const std::string payload("\x00\x01binary\xff", 9);
    const auto back = RelayEnvelope::Decode(RelayEnvelope{address, payload}.Encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->senderId, address);
    EXPECT_EQ(back->payload, payload);

    // Field 1, length 2, "ab": the sender alone.
    EXPECT_EQ(Base64Decode(RelayEnvelope{"ab", ""}.Encode()), std::string("\x0a\x02" "ab", 4));
    EXPECT_FALSE(RelayEnvelope::Decode("not base64!"));
    // This one is valid base64, but its bytes are no envelope: each has its continuation bit set,
    // so the first field tag never ends.
    EXPECT_FALSE(RelayEnvelope::Decode(Base64Encode("\xff\xff\xff")));
}

TEST(RelayFormats, EncodedMessagesDecodeOnlyWithTheirKeyAndNameTheirSigner) {
    // Fixed test keys: secp256k1 scalars 1 and 2 and their public points.
    const std::string key1 = std::string(63, '0') + "1";
    const std::string address1 =
        "0479be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798"
        "483ada7726a3c4655da4fbfc0e1108a8fd17b448a68554199c47d08ffb10d4b8";
    const std::string key2 = std::string(63, '0') + "2";
    const std::string address2 =
        "04c6047f9441ed7d6d3045406e95c07cd85c778e4b8cef3ca7abac09b95c709ee5"
        "1ae168fea63dc339a3c58419466ceaeef7f632653266d0e1236431a950cfe52a";
    const std::string shared(64, 'c');
    WakuMessage message;
    message.payload = Base64Encode("hello relay");
    message.contentTopic = "/t";
    message.timestamp = 42;

    // Starts before the first decode, because the number of failures logged is checked further
    // down.
    LogCapture log;
    const WakuMessage symmetric = WakuNode::EncodeMessageSymmetric(message, shared, key1);
    EXPECT_EQ(symmetric.version, std::optional<uint8_t>(1));
    EXPECT_NE(symmetric.payload, message.payload);
    WakuDecoded decoded = WakuNode::DecodeSymmetric(symmetric, shared);
    EXPECT_EQ(Base64Decode(decoded.data), "hello relay");
    EXPECT_EQ(decoded.signer, address1);
    // A wrong key gives empty data and a log line, not an exception.
    EXPECT_TRUE(WakuNode::DecodeSymmetric(symmetric, std::string(64, 'd')).data.empty());

    // An empty signing key leaves the message unsigned: it still decodes, but names no signer.
    const WakuMessage unsigned_ = WakuNode::EncodeMessageSymmetric(message, shared, "");
    decoded = WakuNode::DecodeSymmetric(unsigned_, shared);
    EXPECT_EQ(Base64Decode(decoded.data), "hello relay");
    EXPECT_TRUE(decoded.signer.empty());

    // Encrypted for the second key and signed with the first. Only the recipient's key opens it;
    // the sender's own key, tried below, does not.
    const WakuMessage direct = WakuNode::EncodeMessageAsymmetric(message, address2, key1);
    decoded = WakuNode::DecodeAsymmetric(direct, key2);
    EXPECT_EQ(Base64Decode(decoded.data), "hello relay");
    EXPECT_EQ(decoded.signer, address1);
    EXPECT_TRUE(WakuNode::DecodeMessageAsymmetric(direct, key1).empty());
    // One for the wrong shared key and one for the sender's key; the successful decodes add none.
    EXPECT_EQ(log.Count("Error parsing encoded message JSON"), 2u);

    // A recipient that is no public key: the library refuses, the wrapper gives an empty message.
    const WakuMessage refused = WakuNode::EncodeMessageAsymmetric(message, "04zz", key1);
    EXPECT_TRUE(refused.payload.empty());
    EXPECT_TRUE(refused.contentTopic.empty());
    // The input had timestamp 42, so a zero shows that nothing of it was carried over into the
    // refused message.
    EXPECT_EQ(refused.timestamp, 0u);
}

TEST(RelayFormats, ANodeThatDoesNotRunAnswersEmptyResultsAndLogs) {
    LogCapture log;
    // Constructed but never started, so each call below meets a node that does not run.
    WakuNode node(R"({"host":"127.0.0.1","port":0,"relay":true})");
    EXPECT_FALSE(node.IsStarted());
    EXPECT_EQ(node.GetPeersCount(), 0u);
    EXPECT_EQ(log.Count("Received empty peer count"), 1u);
    EXPECT_TRUE(node.GetPeers().empty());
    EXPECT_TRUE(node.StoreQuery(WakuStoreQuery{}, "").empty());
    EXPECT_TRUE(node.RelayPublish(WakuMessage{}, "").empty());

    // Valid JSON of the wrong shape: an object where a list is expected gives an empty list and
    // one log line.
    EXPECT_TRUE(parseJsonArray(R"({"peerID":"x"})", "peers").empty());
    EXPECT_EQ(log.Count("peers is not an array"), 1u);
    const auto peers = parseJsonArray(
        R"([{"peerID":"a","protocols":["p"],"addrs":[],"connected":true,"pubsubTopics":["/t"]},)"
        R"({"peerID":"c","protocols":[],"addrs":[],"connected":false,"pubsubTopics":[],"bootstrap":true},)"
        R"({"peerID":"b"}])", "peers");
    // The third entry has only a peerID and is left out, without costing the two complete entries
    // before it.
    ASSERT_EQ(peers.size(), 2u);
    EXPECT_EQ(peers[0].peerID, "a");
    EXPECT_TRUE(peers[0].connected);
    // A library without the bootstrap mark lists no peer as a bootstrap node.
    EXPECT_FALSE(peers[0].bootstrap);
    EXPECT_EQ(peers[1].peerID, "c");
    EXPECT_TRUE(peers[1].bootstrap);
}

TEST(RelayFormats, MalformedEventsReachNoHandler) {
    LogCapture log;
    WakuNode node("{}");
    int handled = 0;
    node.AddEventHandler([&](const WakuNodeEvent&) { ++handled; });
    // In order: no JSON at all, no type, no event, a message event without its message, a
    // connection event without its connected member, and an unknown type. Only the last counts as
    // an unsupported type.
    const std::vector<std::string> events = {
        "not json", R"({"event":{}})", R"({"type":"message"})", R"({"type":"message","event":{}})",
        R"({"type":"conStatus","event":{"peerId":"p"}})", R"({"type":"other","event":{}})",
    };
    for (const std::string& event : events) {
        WakuNode::CallBack(0, event.c_str(), &node);
    }
    // A well-formed event, but without the node pointer through which the static callback finds
    // its handlers; it is logged and dropped.
    WakuNode::CallBack(0, R"({"type":"conStatus","event":{"peerId":"p","connected":true}})", nullptr);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(log.Count("Unsupported Waku signal type"), 1u);
    EXPECT_EQ(log.Count("user_data is nullptr"), 1u);

    // Well-formed events do reach the handler, which shows that the zero above comes from the
    // events and not from a handler that was never attached. Here connected is false, which must
    // not be taken for a missing member.
    WakuNode::CallBack(0, R"({"type":"conStatus","event":{"peerId":"p","connected":false}})", &node);
    WakuNode::CallBack(
        0, R"({"type":"message","event":{"wakuMessage":{"payload":"","contentTopic":"/t","timestamp":"1"}}})", &node);
    EXPECT_EQ(handled, 2);
}
