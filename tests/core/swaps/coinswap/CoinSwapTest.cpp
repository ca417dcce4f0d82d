/*
 * Pins down how a CoinSwap record is stored, read back, copied, compared and judged valid. The
 * fixture builds one fully filled record from a trade, a road map and a queued message, and most
 * tests copy it, change one thing and look at the outcome. The JSON tests compare the dumped text
 * with golden files and then read it back, so a change of layout and a loss on reading both show.
 * Copies of a record share the trade, the coins, the key guards and the road map's point table, so
 * a test that changes point states without touching other copies clones the road map first.
 */
#include "core/swaps/coinswap/CoinSwap.h"

#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/hdwallet/KeyData.h"
#include "core/hdwallet/KeyDataBuilder.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/identity/DatabaseSettings.h"
#include "core/orders/LimitOrder.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/trades/Trade.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QVariant>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace velkor::test::coin_swap_test {

using namespace velkor::core;
using namespace velkor::core::swaps::coinswap;
using velkor::core::swaps::SwapRoadMap;
using velkor::core::swaps::SwapRoadPoint;
using json = nlohmann::json;
using State = SwapRoadPoint::State;

namespace {

const std::string kSwapId = "0123456789abcdef0123456789abcdef";

// Trimming removes the newline at the end of the data file, which a dumped record does not have.
// If the file cannot be opened, a failure is recorded and the text comes back empty.
std::string ReadData(const char* name) {
    QFile file(QStringLiteral(VELKOR_TESTS_DIR "/core/swaps/coinswap/data/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().trimmed().toStdString();
}

// Swaps the first quoted token for raw JSON. The quotes are part of the match, so "@TRADE@" in the
// text becomes an object and not a string that contains one. A missing token is a fatal failure
// that leaves only this helper; the caller runs on.
void Replace(std::string& text, const std::string& token, const json& value) {
    const std::string quoted = "\"" + token + "\"";
    const size_t at = text.find(quoted);
    ASSERT_NE(at, std::string::npos) << token;
    text.replace(at, quoted.size(), value.dump());
}

// The dump is compact and the JSON object keeps its keys sorted, so equal records give equal text
// and can be compared with the golden files as strings.
std::string Dump(const CoinSwap& swap) {
    json out;
    swap.ToJson(out);
    return out.dump();
}

class CoinSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        coins_ = std::make_shared<coins::Coins>(true);
        for (const auto& coin : coins_->mainnet_coins) {
            if (coin->code == "BTC") {
                btc_ = coin;
            } else if (coin->code == "ORV") {
                orv_ = coin;
            }
        }
        // A fatal failure here keeps the test body from running, so the tests can dereference both
        // coins without checking them.
        ASSERT_TRUE(btc_ && orv_);
    }

    // Only the beta uid can be chosen, so that a test can name a coin the list does not have. The
    // amounts fit the price, 1250.25 / 0.5 = 2500.5. Maker and taker differ in id, client,
    // address, side and time, so mixing them up would change the stored record.
    trades::TradePtr MakeTrade(const std::string& betaUid) const {
        const orders::OrderAsset alpha(btc_->coin_uid, "BTC", float100_t("0.5"), float100_t("0.5"),
                                       float100_t("0.01"));
        const orders::OrderAsset beta(betaUid, "ORV", float100_t("1250.25"), float100_t("1250.25"),
                                      float100_t(0));
        auto maker = std::make_shared<orders::LimitOrder>(
            orders::OrderOperation::Sell, "maker-order-id", alpha, beta, float100_t("2500.5"),
            orders::OrderMaker("{maker-client}", "0xmaker"), 1699999990000);
        auto taker = std::make_shared<orders::LimitOrder>(
            orders::OrderOperation::Buy, "taker-order-id", alpha, beta, float100_t("2500.5"),
            orders::OrderMaker("{taker-client}", "0xtaker"), 1699999995000);
        return std::make_shared<trades::Trade>(kSwapId, alpha, beta, maker, taker);
    }

    // Built from the end backwards, because each point is given its successors when it is made.
    // The paths are start, fund, then redeem or refund, then finish, and finish can also be
    // reached directly from start and fund.
    static SwapRoadMap MakeRoadMap() {
        const SwapRoadPoint finish = MakeRoadPoint(State::Next, "finish", "Finished");
        const SwapRoadPoint redeem = MakeRoadPoint(State::Next, "redeem", "Redeeming", {finish});
        const SwapRoadPoint refund = MakeRoadPoint(State::Next, "refund", "Refunding", {finish});
        const SwapRoadPoint fund = MakeRoadPoint(State::Next, "fund", "Funding", {redeem, refund, finish});
        return SwapRoadMap(MakeRoadPoint(State::Current, "start", "Started", {fund, finish}));
    }

    static MessageQueue MakeQueueEntry() {
        MessageQueue entry;
        entry.set_create_timestamp_ms(1700000000000);
        entry.set_send_timestamp_ms(1700000030000);
        entry.set_address("peer-address");
        auto* envelope = entry.mutable_message_data();
        envelope->set_uuid("{6f1c2a90-3b4d-4e5f-8a9b-0c1d2e3f4a5b}");
        envelope->set_type(velkor::swaps::coinswap::protocol::GenericP2pMessage::CoinSwapAction);
        auto* action = envelope->mutable_coin_swap_action();
        // The action repeats the uuid of its envelope, and its swap id is that of the test trade,
        // so the message belongs to the record it is queued in.
        action->set_uuid(envelope->uuid());
        action->set_action("communication-data-request");
        action->set_swap_id(kSwapId);
        action->set_data(R"({"k":1})");
        return entry;
    }

    // Every part filled, as a running swap would leave it; no key guards (they
    // are never stored).
    CoinSwap MakeFullRecord() const {
        CoinSwap swap(MakeTrade(orv_->coin_uid), 1700000000000);
        swap.SetRole(Role::Bob);
        swap.SetErrorMode(true);
        // Only the paths are set here. Without the keys the record is complete for storage but
        // IsValid still returns false.
        swap.GetSwapKeys().htlc_redeem_path = hdwallet::DerivationPath::FromString("m/84'/0'/0'/0/3");
        swap.GetSwapKeys().htlc_refund_path = hdwallet::DerivationPath::FromString("m/84'/0'/0'/0/4");
        swap.GetCommunication().data["alice"]["secret-hash"] = "ab02";
        swap.GetBlockchainState().data["bob"]["fund-txid"] = "cd01";
        // The non-ASCII letters check that the text survives being written to JSON and read back.
        swap.SetSwapStatusText("Übergabe läuft");
        swap.SetCommonData("swap-is-finished", false);
        // SetStatesData appends to a list under its key, so the two calls below leave ["start",
        // "set-swap-roles"]. SetCommonData stores a single value.
        swap.SetStatesData("state-machine-history", "start");
        swap.SetStatesData("state-machine-history", "set-swap-roles");
        swap.SetSubStateMachineData("refund-sm", "attempt::refund::send", 2);
        swap.SetSubStateMachineStates("refund-sm", "history", "begin");
        swap.GetPermissionsData() = {{"allow", true}};
        swap.SetTransactionData("coinswap::resend::sent-tx-info", json::array({{{"hash", "0x01"}}}));
        swap.GetScanData() = json::array({1, 2});
        swap.AddSwapLog(SwapLog(SwapLog::kStepReached, "Swap created, id: " + kSwapId,
                                {{"coin", "BTC"}, {"side", "Maker"}}, 1700000000001))
            .AddSwapLog(SwapLog(SwapLog::kFailure, "Locktime check failed", {}, 1700000000002));
        // The send queue is a protobuf message held inside the record, and the JSON carries it as
        // one text value under "queue".
        AddToSendQueue(swap.GetSendQueue(), MakeQueueEntry());
        // Looks up both coins by the uids in the trade, so the trade has to be set before this
        // call.
        EXPECT_TRUE(swap.ResolveCoins(coins_));
        // The map has to be in place first, as the road and the states below refer to its points
        // by name. They put the swap at fund, with start already passed.
        swap.GetRoadMap() = MakeRoadMap();
        EXPECT_TRUE(swap.GetRoadMap().SetCurrentRoad({"start", "fund"}));
        EXPECT_TRUE(swap.GetRoadMap().SetPointStates({{"start", State::Previous}, {"fund", State::Current}}));
        return swap;
    }

    // The trade and the coins are written into the golden text from the live objects. The file
    // therefore fixes the layout of the record itself, and a change in the coin list does not
    // break it.
    std::string FullRecordGolden(const CoinSwap& swap) const {
        std::string golden = ReadData("full-record.json");
        json trade;
        swap.GetTrade()->ToJson(trade);
        Replace(golden, "@TRADE@", trade);
        Replace(golden, "@ALPHA_COIN@", json(*btc_));
        Replace(golden, "@BETA_COIN@", json(*orv_));
        return golden;
    }

    // Fills the private and the public key with one repeated byte. Two guards made with the same
    // path and seed thus hold equal data in separate objects, while another seed gives a different
    // key under the same path. The keys are plain test bytes and not a matching pair.
    std::shared_ptr<hdwallet::KeyDataGuard> MakeGuard(const std::string& path, unsigned char seed) const {
        hdwallet::KeyData key = hdwallet::KeyDataBuilder()
                                    .SetPath(hdwallet::DerivationPath::FromString(path))
                                    .SetPrivateKey(std::vector<uint8_t>(32, seed))
                                    .SetPublicKey(std::vector<uint8_t>(33, seed))
                                    .Build();
        return std::make_shared<hdwallet::KeyDataGuard>(database::DatabaseSettings(), btc_,
                                                        std::make_shared<hdwallet::KeyData>(key), false);
    }

    coins::CoinsPtr coins_;
    coins::CoinPtr btc_;
    coins::CoinPtr orv_;
};


TEST_F(CoinSwapTest, EmptyRecordJsonIsGolden) {
    const std::string golden = ReadData("empty-record.json");
    EXPECT_EQ(Dump(CoinSwap()), golden);
    json viaLibrary = json::array({1});  // the free conversion starts from an empty object
    to_json(viaLibrary, CoinSwap());
    EXPECT_EQ(viaLibrary.dump(), golden);

    // Reading the empty record over a full one has to reset each part. A key that is absent leaves
    // the old value alone, so this works only if the empty record writes its empty parts as well.
    CoinSwap read = MakeFullRecord();
    read.FromJson(json::parse(golden));
    EXPECT_TRUE(read.IsEqual(CoinSwap()));
}

TEST_F(CoinSwapTest, FullRecordJsonIsGoldenAndRoundTrips) {
    const CoinSwap swap = MakeFullRecord();
    const std::string golden = FullRecordGolden(swap);
    EXPECT_EQ(Dump(swap), golden);

    CoinSwap read;
    read.FromJson(json::parse(golden));
    EXPECT_TRUE(read.IsEqual(swap));
    EXPECT_EQ(Dump(read), golden);
    EXPECT_EQ(read.GetSwapStatusText(), "Übergabe läuft");
    // Stops the test before the index below could run past the end of the road. The second point
    // is fund, which the full record marked as current.
    ASSERT_EQ(read.GetRoadMap().GetRoad().size(), 2u);
    EXPECT_EQ(read.GetRoadMap().GetRoad()[1].GetState(), State::Current);
    ASSERT_EQ(read.GetSendQueue().messages_size(), 1);
    EXPECT_EQ(read.GetSendQueue().messages(0).message_data().coin_swap_action().action(),
              "communication-data-request");
    EXPECT_EQ(read.GetTrade()->GetMakerOrder()->GetMaker().network_address, "0xmaker");
    EXPECT_EQ(read.GetStatesData("state-machine-history"), (std::vector<json>{"start", "set-swap-roles"}));

    // Each part takes part in equality.
    const std::vector<std::function<void(CoinSwap&)>> changes = {
        [](CoinSwap& s) { s.SetRole(Role::Alice); },
        [](CoinSwap& s) { s.SetErrorMode(false); },
        [](CoinSwap& s) { s.GetSwapKeys().htlc_refund_path = {}; },
        [](CoinSwap& s) { s.GetCommunication().data = nullptr; },
        [](CoinSwap& s) { s.SetCommonData("x", 1); },
        [](CoinSwap& s) { s.GetScanData() = nullptr; },
        [](CoinSwap& s) { s.AddSwapLog(SwapLog()); },
        [](CoinSwap& s) { s.GetSendQueue().mutable_messages(0)->set_maybe_skipped(true); },
        [](CoinSwap& s) { s.GetBetaCoin() = s.GetAlphaCoin(); },
        [](CoinSwap& s) { s.GetRoadMap().SetCurrentRoad({"start"}); },
        [](CoinSwap& s) { s.GetRoadMap() = SwapRoadMap(); },
        [](CoinSwap& s) {
            s.FromJson({{"trade", {{"data", nullptr}}}});
        },
        [](CoinSwap& s) {
            s.FromJson({{"creation_timestamp", 1}});
        },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        CoinSwap changed = swap;
        // The assignment above shares the point table with the original. The clone gives this case
        // its own, so a change to the road map cannot reach the original and spoil later cases.
        changed.GetRoadMap() = swap.GetRoadMap().Clone();
        changes[i](changed);
        EXPECT_FALSE(changed.IsEqual(swap)) << "change " << i;
    }
}

TEST_F(CoinSwapTest, ReadingKeysLenientlyAndStrictly) {
    const CoinSwap full = MakeFullRecord();
    // An empty object has no keys to apply, and a value that is not an object is ignored without
    // an exception, so the record stays as it was.
    for (const char* text : {"{}", "[1,2]", "null", "\"text\""}) {
        CoinSwap swap = full;
        swap.FromJson(json::parse(text));
        EXPECT_TRUE(swap.IsEqual(full)) << text;
    }

    // One JSON text that must be accepted, with a check on the record after it was read over a
    // full one.
    struct Lenient {
        const char* json;
        std::function<bool(const CoinSwap&)> check;
    };
    // A key that is present but holds no usable value resets its part and does not keep the old
    // one: the role falls back to None from Bob, and the trade, the coins and the queue become
    // empty. Role names are case-sensitive. Numbers are converted as in a C++ cast:
    // 18446744073709551615 is 2^64 - 1 and becomes -1 as a signed 64-bit value, and
    // 1700000000000.9 loses its fraction.
    const std::vector<Lenient> lenient = {
        {R"({"role":"alice"})", [](const CoinSwap& s) { return s.GetRole() == Role::None; }},
        {R"({"role":1})", [](const CoinSwap& s) { return s.GetRole() == Role::None; }},
        {R"({"role":"Alice"})", [](const CoinSwap& s) { return s.GetRole() == Role::Alice; }},
        {R"({"trade":{"data":{}}})", [](const CoinSwap& s) { return !s.GetTrade(); }},
        {R"({"trade":{"data":{},"type":"None"}})",
         [](const CoinSwap& s) { return s.GetTrade() && s.GetTrade()->GetId().empty(); }},
        {R"({"trade":5})", [](const CoinSwap& s) { return !s.GetTrade(); }},
        {R"({"send_queue":{"queue":""}})",
         [](const CoinSwap& s) { return IsSendQueueEmpty(s.GetSendQueue()); }},
        {R"({"send_queue":{}})", [](const CoinSwap& s) { return IsSendQueueEmpty(s.GetSendQueue()); }},
        {R"({"send_queue":{"queue":"////"}})",
         [](const CoinSwap& s) { return IsSendQueueEmpty(s.GetSendQueue()); }},
        {R"({"alpha_coin":{"data":null},"beta_coin":{"data":[]}})",
         [](const CoinSwap& s) { return !s.GetAlphaCoin() && !s.GetBetaCoin(); }},
        {R"({"communication":{},"blockchain_state":7})",
         [](const CoinSwap& s) {
             return s.GetCommunication().data.is_null() && s.GetBlockchainState().data.is_null();
         }},
        {R"({"swap_logs":[]})", [](const CoinSwap& s) { return s.GetSwapLogs().empty(); }},
        {R"({"swap_logs":[5,{"state":true,"timestamp":-12.9}]})",
         [](const CoinSwap& s) {
             // An entry that is not an object still counts and becomes a default log. In the
             // second entry true is read as 1, and -12.9 is cut toward zero to -12.
             return s.GetSwapLogs().size() == 2 && s.GetSwapLogs()[0] == SwapLog() &&
                    s.GetSwapLogs()[1].state == 1 && s.GetSwapLogs()[1].timestamp == -12;
         }},
        {R"({"swap_logs":[{"state":4294967298,"meta_data":[1]}]})",
         [](const CoinSwap& s) {
             // 4294967298 is 2^32 + 2, and only the low 32 bits are kept, which leaves 2. Metadata
             // that is an array and not an object is dropped.
             return s.GetSwapLogs()[0].state == 2 && s.GetSwapLogs()[0].meta_data.empty();
         }},
        {R"({"creation_timestamp":18446744073709551615})",
         [](const CoinSwap& s) { return s.GetCreationTimestamp() == -1; }},
        {R"({"creation_timestamp":1700000000000.9})",
         [](const CoinSwap& s) { return s.GetCreationTimestamp() == 1700000000000; }},
        {R"({"swap_keys":{"htlc_redeem_path":"not a path"}})",
         [](const CoinSwap& s) {
             // Text that is not a path gives an invalid, empty path and no exception. The refund
             // path is cleared too although the JSON does not mention it, because swap_keys is
             // read as a whole.
             return !s.GetSwapKeys().htlc_redeem_path.IsValid() &&
                    s.GetSwapKeys().htlc_redeem_path.ToString().empty() &&
                    s.GetSwapKeys().htlc_refund_path.GetComponents().empty();
         }},
        {R"({"road_map":{}})", [](const CoinSwap& s) { return !s.GetRoadMap().GetStartPoint(); }},
    };
    // Starts from the full record each time, so a reset can be told apart from a value that was
    // empty before.
    for (const Lenient& c : lenient) {
        CoinSwap swap = full;
        swap.FromJson(json::parse(c.json));
        EXPECT_TRUE(c.check(swap)) << c.json;
    }

    // Here the wrong kind of value is an error: text or a boolean for a time, a number for text,
    // or a log list that is not an array. A metadata entry must be a pair of strings, and 1e300
    // throws because no 64-bit integer can hold it.
    const std::vector<const char*> typeErrors = {
        R"({"creation_timestamp":"1"})",
        R"({"creation_timestamp":true})",
        R"({"swap_id":5})",
        R"({"error_mode":"true"})",
        R"({"swap_keys":{"htlc_refund_path":4}})",
        R"({"swap_logs":{}})",
        R"({"swap_logs":[{"log":1}]})",
        R"({"swap_logs":[{"timestamp":true}]})",
        R"({"swap_logs":[{"state":"2"}]})",
        R"({"swap_logs":[{"meta_data":{"data":{}}}]})",
        R"({"swap_logs":[{"meta_data":{"data":[["only-key"]]}}]})",
        R"({"swap_logs":[{"meta_data":{"data":[["k",2]]}}]})",
        R"({"swap_logs":[{"timestamp":1e300}]})",
        R"({"send_queue":{"queue":5}})",
    };
    // A failed read may already have changed the record, so each text gets a fresh copy. The
    // library's base exception is expected, as the kind of error is not the same for each text.
    for (const char* text : typeErrors) {
        CoinSwap swap = full;
        EXPECT_THROW(swap.FromJson(json::parse(text)), json::exception) << text;
    }

    // Keys are applied in order: those before the failing key keep their new
    // values.
    CoinSwap partial = full;
    // The parsed object sorts its keys, so error_mode comes before swap_id there. That swap_id has
    // still been applied shows that the order is the one FromJson reads in and not that of the
    // JSON. The scan data comes after the failing key and keeps its old value.
    EXPECT_THROW(partial.FromJson(json::parse(R"({"swap_id":"other","error_mode":"x","scan_data":null})")),
                 json::type_error);
    EXPECT_EQ(partial.GetSwapId(), "other");
    EXPECT_TRUE(partial.IsErrorMode());
    EXPECT_EQ(partial.GetScanData(), json::array({1, 2}));

    // CreateFromJson works on a copy: the source stays as it was.
    EXPECT_THROW(full.CreateFromJson(json::parse(R"({"swap_id":"other","error_mode":"x"})")),
                 json::type_error);
    EXPECT_EQ(full.GetSwapId(), kSwapId);
    // The new record starts from the source's values and applies the JSON on top, so only the role
    // differs, and the source keeps Bob.
    const std::unique_ptr<core::swaps::ISwap> created = full.CreateFromJson(json::parse(R"({"role":"Alice"})"));
    EXPECT_EQ(dynamic_cast<const CoinSwap&>(*created).GetRole(), Role::Alice);
    EXPECT_EQ(full.GetRole(), Role::Bob);
    EXPECT_TRUE(full.Clone()->IsEqual(full));
    EXPECT_EQ(full.Clone()->GetSwapType(), 1);
}

TEST_F(CoinSwapTest, StateDataSections) {
    CoinSwap swap;
    // On a new record a missing section or key gives an empty result, while the two finished flags
    // read as false.
    EXPECT_FALSE(swap.GetCommonData("swap-status-text"));
    EXPECT_FALSE(swap.GetStatesData("state-machine-history"));
    EXPECT_FALSE(swap.GetSubStateMachineData("sm", "k"));
    EXPECT_FALSE(swap.GetSwapStatusText());
    EXPECT_FALSE(swap.IsSwapFinished());
    EXPECT_FALSE(swap.IsStateMachineFinished());

    // The first write turns the empty state data into an object and adds the section it needs.
    swap.SetCommonData("state-machine-finished", true);
    EXPECT_EQ(swap.GetStateData(), json::parse(R"({"common":{"state-machine-finished":true}})"));
    EXPECT_TRUE(swap.IsStateMachineFinished());
    swap.SetStatesData("h", "a");
    swap.SetStatesData("h", json{{"b", 1}});
    EXPECT_EQ(swap.GetStatesData("h"), (std::vector<json>{"a", json{{"b", 1}}}));
    EXPECT_FALSE(swap.GetStatesData("other"));
    // Each sub state machine has its own "common" and "states" sections under its name. Single
    // values go to the first, and values that are appended to a list go to the second.
    swap.SetSubStateMachineStates("sm", "h", 1);
    swap.SetSubStateMachineData("sm", "k", "v");
    EXPECT_EQ(swap.GetSubStateMachineData("sm", "k"), json("v"));
    EXPECT_EQ(swap.GetStateData()["sub-sm-states"],
              json::parse(R"({"sm":{"common":{"k":"v"},"states":{"h":[1]}}})"));

    // Stored values of the wrong kind are errors, not silent defaults.
    swap.SetCommonData("swap-is-finished", "true");
    EXPECT_THROW(swap.IsSwapFinished(), json::type_error);
    swap.SetCommonData("swap-status-text", 3);
    EXPECT_THROW(swap.GetSwapStatusText(), json::type_error);
    swap.SetCommonData("states-as-object", json::object());
    // Replaces the whole state data, so "h" now holds an object where a list is expected. Reading
    // it and appending to it both throw.
    swap.FromJson({{"state_data", {{"states", {{"h", {{"not", "array"}}}}}}}});
    EXPECT_THROW(swap.GetStatesData("h"), json::type_error);
    EXPECT_THROW(swap.SetStatesData("h", 1), json::type_error);
    // With an array in place of the sections, a read finds nothing and returns empty, but a write
    // throws and does not replace the stored data.
    swap.FromJson({{"state_data", json::array()}});
    EXPECT_FALSE(swap.GetCommonData("k"));
    EXPECT_THROW(swap.SetCommonData("k", 1), json::type_error);

    EXPECT_FALSE(swap.GetTransactionData("k"));
    swap.SetTransactionData("k", 5);
    EXPECT_EQ(swap.GetTransactionData("k"), json(5));
    swap.FromJson({{"transaction_data", json::array({1})}});
    EXPECT_FALSE(swap.GetTransactionData("k"));
    EXPECT_THROW(swap.SetTransactionData("k", 1), json::type_error);

    // The section must exist, be an object and contain the key. "bob" holds a number, so a lookup
    // in it is false and not an error, and so is a lookup in a part that is itself an array.
    const json part = json::parse(R"({"alice":{"fund-txid":"aa"},"bob":5})");
    struct Case {
        const char* section;
        const char* key;
        bool expected;
    } cases[] = {{"alice", "fund-txid", true},
                 {"alice", "other", false},
                 {"bob", "fund-txid", false},
                 {"carol", "x", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(HasSectionKey(part, c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_FALSE(HasSectionKey(json::array({part}), "alice", "fund-txid"));
}

TEST_F(CoinSwapTest, SendQueueOperations) {
    MessageQueueArray queue;
    EXPECT_TRUE(IsSendQueueEmpty(queue));
    // True for an empty queue as well, so a caller that needs to know whether anything waits must
    // also ask IsSendQueueEmpty.
    EXPECT_TRUE(AllMessagesMaybeSkipped(queue));
    MessageQueue entry = MakeQueueEntry();
    entry.set_maybe_skipped(true);
    AddToSendQueue(queue, entry);
    EXPECT_TRUE(AllMessagesMaybeSkipped(queue));
    AddToSendQueue(queue, MakeQueueEntry());
    // One entry without the mark is enough to make the answer false.
    EXPECT_FALSE(AllMessagesMaybeSkipped(queue));
    EXPECT_EQ(queue.messages(1).address(), "peer-address");

    MessageQueueArray other;
    AddToSendQueue(other, entry);
    EXPECT_FALSE(SendQueuesEqual(queue, other));
    AddToSendQueue(other, MakeQueueEntry());
    // The entries were built separately, so equality goes by content. The number of entries counts
    // too: with one entry against two the queues differed.
    EXPECT_TRUE(SendQueuesEqual(queue, other));
    ClearSendQueue(queue);
    EXPECT_TRUE(IsSendQueueEmpty(queue));
}

TEST_F(CoinSwapTest, CopiesShareTradeCoinsAndRoadTable) {
    CoinSwap source = MakeFullRecord();
    const CoinSwap copy = source;
    // Compares pointers: both records refer to the same trade object.
    EXPECT_EQ(copy.GetTrade(), source.GetTrade());
    EXPECT_EQ(copy.GetAlphaCoin(), source.GetAlphaCoin());
    EXPECT_TRUE(copy.IsEqual(source));

    // The JSON parts are copied by value, so writes to the source after the copy do not show in
    // it.
    source.SetCommonData("swap-is-finished", true);
    source.GetCommunication().data["alice"]["x"] = 1;
    EXPECT_FALSE(copy.IsSwapFinished());
    EXPECT_FALSE(HasSectionKey(copy.GetCommunication().data, "alice", "x"));

    // Point states are shared through the table; a cloned road map keeps its own.
    CoinSwap detached = source;
    detached.GetRoadMap() = source.GetRoadMap().Clone();
    // Changes the state through the source only. The copy sees it even though it is const, because
    // its road map points at the same table; the detached record was cloned before and still has
    // Next.
    ASSERT_TRUE(source.GetRoadMap().SetPointStates({{"redeem", State::Current}}));
    EXPECT_EQ(copy.GetRoadMap().FindPoint("redeem")->GetState(), State::Current);
    EXPECT_EQ(detached.GetRoadMap().FindPoint("redeem")->GetState(), State::Next);

    // The last use of the source, as its contents are not defined for reading after the move.
    CoinSwap moved(std::move(source));
    EXPECT_EQ(moved.GetSwapId(), kSwapId);

    // Has to run before the lookup by name below, since Qt finds a type by name only once it is
    // registered.
    RegisterCoinSwapMetaTypes();
    const QVariant variant = QVariant::fromValue(copy);
    EXPECT_STREQ(variant.metaType().name(), "velkor::core::swaps::coinswap::CoinSwap");
    EXPECT_TRUE(variant.value<CoinSwap>().IsEqual(copy));
    EXPECT_TRUE(QMetaType::fromName("velkor::core::swaps::SwapRoadMap").isValid());
}

TEST_F(CoinSwapTest, ResolveCoins) {
    // BTC can be found, but the beta uid cannot. The coins are set together or not at all, so
    // alpha stays empty too.
    CoinSwap unknownBeta(MakeTrade("no:such:coin"), 1);
    EXPECT_FALSE(unknownBeta.ResolveCoins(coins_));
    EXPECT_FALSE(unknownBeta.GetAlphaCoin());
    EXPECT_FALSE(unknownBeta.GetBetaCoin());
    EXPECT_FALSE(unknownBeta.ResolveCoins(nullptr));
    // Without a trade there are no uids to look up, which gives false and not a crash.
    EXPECT_FALSE(CoinSwap().ResolveCoins(coins_));

    CoinSwap swap(MakeTrade(orv_->coin_uid), 1);
    ASSERT_TRUE(swap.ResolveCoins(coins_));
    EXPECT_EQ(swap.GetAlphaCoin(), btc_);
    EXPECT_EQ(swap.GetBetaCoin(), orv_);
}

TEST_F(CoinSwapTest, SwapKeysGuardsAndValidity) {
    const auto redeem = MakeGuard("m/84'/0'/0'/0/3", 3);
    const auto refund = MakeGuard("m/84'/0'/0'/0/4", 4);
    // The paths are taken from the guards' keys. A null guard leaves its path empty, and IsValid
    // needs both keys.
    const SwapKeys keys(redeem, refund);
    EXPECT_EQ(keys.htlc_redeem_path.ToString(), "m/84'/0'/0'/0/3");
    EXPECT_EQ(keys.htlc_refund_path.ToString(), "m/84'/0'/0'/0/4");
    EXPECT_TRUE(keys.IsValid());
    EXPECT_FALSE(SwapKeys(redeem, nullptr).IsValid());
    EXPECT_TRUE(SwapKeys(nullptr, nullptr).htlc_redeem_path.GetComponents().empty());

    // Equality: paths, then the redeem keys when held, else the refund keys.
    const SwapKeys sameData(MakeGuard("m/84'/0'/0'/0/3", 3), MakeGuard("m/84'/0'/0'/0/4", 4));
    EXPECT_EQ(keys, sameData);
    // The path is the same and only the key bytes differ, 9 against 3, so this shows that the keys
    // are compared and not just the paths.
    SwapKeys otherRedeemKey(MakeGuard("m/84'/0'/0'/0/3", 9), refund);
    EXPECT_FALSE(keys == otherRedeemKey);
    SwapKeys otherRefundKey(redeem, MakeGuard("m/84'/0'/0'/0/4", 9));
    EXPECT_TRUE(keys == otherRefundKey);  // the held redeem keys decide
    SwapKeys released = keys;
    // Drops both keys but keeps the paths, so the record still knows which keys to derive again. A
    // set with keys and one without are unequal in both directions.
    released.Release();
    EXPECT_FALSE(keys == released);
    EXPECT_FALSE(released == keys);
    EXPECT_EQ(released.htlc_redeem_path, keys.htlc_redeem_path);
    SwapKeys onlyRefund = released;
    // Neither side holds a redeem key now, so the refund keys decide, and one side has none.
    onlyRefund.refund_key = refund;
    EXPECT_FALSE(released == onlyRefund);
    EXPECT_TRUE(released == SwapKeys(released));

    CoinSwap swap = MakeFullRecord();
    EXPECT_FALSE(swap.IsValid());
    swap.GetSwapKeys() = keys;
    EXPECT_TRUE(swap.IsValid());
    // Guards are shared by copies and never written; reading any swap_keys drops
    // them.
    const CoinSwap copy = swap;
    EXPECT_EQ(copy.GetSwapKeys().redeem_key, redeem);
    // Counted while the record still shares the guard. Reading an empty swap_keys object must give
    // up exactly one reference, leaving the copy's key in place.
    const long holders = redeem.use_count();
    swap.FromJson({{"swap_keys", json::object()}});
    EXPECT_FALSE(swap.GetSwapKeys().redeem_key);
    EXPECT_EQ(redeem.use_count(), holders - 1);
    EXPECT_EQ(copy.GetSwapKeys().redeem_key, redeem);
    EXPECT_FALSE(swap.IsValid());
    EXPECT_TRUE(swap.GetSwapKeys().htlc_redeem_path.GetComponents().empty());

    // One way to make a valid record invalid, with a name that is printed when the check fails.
    struct Broken {
        const char* what;
        std::function<void(CoinSwap&)> breakIt;
    };
    const std::vector<Broken> broken = {
        {"no alpha coin", [](CoinSwap& s) { s.GetAlphaCoin().reset(); }},
        {"no beta coin", [](CoinSwap& s) { s.GetBetaCoin().reset(); }},
        {"no swap id",
         [](CoinSwap& s) {
             s.FromJson({{"swap_id", ""}});
         }},
        {"no trade",
         [](CoinSwap& s) {
             s.FromJson({{"trade", json::object()}});
         }},
        {"no role", [](CoinSwap& s) { s.SetRole(Role::None); }},
        {"no maker order",
         [](CoinSwap& s) {
             // Takes the trade through JSON to empty only its maker order. The type has to be
             // given as "Trade" when it is read back, or the trade itself would be lost and the
             // case would repeat the one above.
             json trade;
             s.GetTrade()->ToJson(trade);
             trade["maker_order"] = json::object();
             s.FromJson({{"trade", {{"data", trade}, {"type", "Trade"}}}});
         }},
        {"no refund key", [](CoinSwap& s) { s.GetSwapKeys().refund_key.reset(); }},
    };
    for (const Broken& b : broken) {
        // Starts from the copy, which still holds both keys; the other record lost them when its
        // swap_keys were read. The check before the change makes sure that this one change is what
        // makes the record invalid.
        CoinSwap valid = copy;
        ASSERT_TRUE(valid.IsValid());
        b.breakIt(valid);
        EXPECT_FALSE(valid.IsValid()) << b.what;
    }
}
}  // namespace
}  // namespace velkor::test::coin_swap_test
