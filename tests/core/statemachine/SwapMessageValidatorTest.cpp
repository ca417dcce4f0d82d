/*
 * Checks which peer messages the validator lets through for each pair of chains. One table holds a
 * well-formed message per pair and action; the tests first show that all of them pass, then spoil
 * one field at a time and expect a refusal. Check gives nothing for a message that fits and
 * otherwise a text that begins with the offending key, which proves that the spoilt field was the
 * reason. The last test covers how two coins choose the pair, and with it the set of rules.
 */
#include "core/statemachine/swaps/coinswap/SwapMessageValidator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::coins::CoinType;
using core::statemachine::swaps::coinswap::SwapMessageValidator;
using core::statemachine::swaps::coinswap::SwapPair;
using nlohmann::json;

// Labels for failure messages only. There is no default case, so a compiler can warn about a new
// pair; XmrEth leaves through the final return, which also ends every path with a value.
const char* PairName(SwapPair pair) {
    switch (pair) {
    case SwapPair::BtcBtc:
        return "BTC/ORV";
    case SwapPair::BtcEth:
        return "BTC/ETH";
    case SwapPair::EthEth:
        return "ETH/ETH";
    case SwapPair::XmrBtc:
        return "XMR/BTC";
    case SwapPair::XmrEth:
        break;
    }
    return "XMR/ETH";
}

// A lock time as a side sets it: some seconds after now.
constexpr int64_t kLock = 1'765'000'000;
const std::string kTxid(64, 'a');
// 32 bytes as hex with the 0x prefix, while kTxid is the same length without it.
const std::string kWord = "0x" + std::string(64, 'b');

// What an honest side sends, one message of each kind that carries a number, in each pair that
// has it.
struct Honest {
    // Pair and action together are the key the tests look a message up by, so a combination may
    // stand in the table only once.
    SwapPair pair;
    const char* action;
    json data;
};

// Shared by the three pairs without Monero. It returns a fresh object, so a caller may change its
// copy.
json HtlcRequest() {
    return {{"alice-wallet-redeem-identity", "bcrt1qalice"}, {"alice-wallet-refund-identity", "bcrt1qrefund"},
            {"alice-locktime-1", 300},                       {"alice-locktime-2", 90},
            {"alice-locktime-expiration", kLock},            {"alice-secret-hash", std::string(64, 'c')}};
}
// Funding by a transaction output, hence the fund-vout that ContractFunded lacks.
json ScriptFunded() {
    return {{"status", "success"},
            {"locktime-expiration", kLock},
            {"fund-txid", kTxid},
            {"fund-vout", 0},
            {"fund-address", "bcrt1qscript"}};
}
json ContractFunded() {
    return {{"status", "success"},
            {"fund-txid", kTxid},
            {"locktime-expiration", kLock},
            {"fund-address", "0x" + std::string(40, 'd')}};
}

// Built on first call and never changed, so pointers to its entries stay valid. The order matters:
// one test takes an entry by its index.
const std::vector<Honest>& HonestMessages() {
    static const std::vector<Honest> messages = {
        {SwapPair::BtcBtc, "utc-timestamp", {{"timestamp-ms", kLock * 1000}}},
        {SwapPair::BtcBtc, "communication-data-request", HtlcRequest()},
        {SwapPair::BtcBtc, "xxx-fund-send", ScriptFunded()},
        {SwapPair::BtcEth, "communication-data-request", HtlcRequest()},
        {SwapPair::BtcEth, "btc-fund-send", ScriptFunded()},
        {SwapPair::BtcEth, "xxx-fund-send", ContractFunded()},
        {SwapPair::EthEth, "communication-data-request", HtlcRequest()},
        {SwapPair::EthEth, "xxx-fund-send", ContractFunded()},
        {SwapPair::XmrBtc,
         "communication-data-request",
         {{"alice-wallet-refund-identity", "bcrt1qrefund"},
          {"alice-locktime-1", 4194348},
          {"alice-locktime-2", 4194348},
          {"alice-dleq-proof", "00"},
          {"alice-btc-pub-key", "02"},
          {"alice-btc-pub-redeem-key", "02"},
          {"alice-btc-pub-refund-key", "02"},
          {"alice-xmr-prv-view-key", "01"},
          {"alice-xmr-pub-spend-key", "01"},
          {"alice-secret-hash", std::string(64, 'c')}}},
        {SwapPair::XmrBtc,
         "btc-init-tx-send",
         {{"status", "success"},
          {"redeem-tx-fee", "1530"},
          {"cancel-tx-fee", "1200"},
          {"refund-tx-fee", "1100"},
          {"punish-tx-fee", "1100"},
          {"btc-fund-tx", "0200"},
          {"btc-cancel-tx", "0200"},
          {"btc-cancel-tx-address", "bcrt1qcancel"},
          {"btc-cancel-tx-sig-alice", "3044"},
          {"btc-cancel-tx-amount", "998800"},
          {"btc-refund-tx", "0200"},
          {"btc-refund-tx-amount", "997700"}}},
        {SwapPair::XmrBtc,
         "btc-fund-send",
         {{"status", "success"}, {"fund-txid", kTxid}, {"fund-vout", 0}, {"fund-tx-address", "bcrt1qlock"}}},
        {SwapPair::XmrBtc,
         "xmr-fund-send",
         {{"status", "success"}, {"fund-txid", kTxid}, {"fund-address", "4A"}, {"fund-node-block-height", 1234}}},
        {SwapPair::XmrEth,
         "communication-data-request",
         {{"alice-wallet-refund-identity", "0x" + std::string(40, 'd')},
          {"alice-dleq-proof", "00"},
          {"alice-xxx-pub-key", "02"},
          {"alice-xmr-prv-view-key", "01"},
          {"alice-xmr-pub-spend-key", "01"},
          {"alice-locktime-1-sec", 14400},
          {"alice-locktime-2-sec", 3600}}},
        {SwapPair::XmrEth,
         "xxx-fund-send",
         {{"status", "success"},
          {"fund-create-txid", "0x" + kTxid},
          {"fund-swap-id", kWord},
          {"fund-swap-timeout-1-sec", std::to_string(kLock)},
          {"fund-swap-timeout-2-sec", std::to_string(kLock + 3600)},
          {"fund-swap-nonce", kWord},
          {"fund-wallet-owner-identity", "0x" + std::string(40, 'e')}}},
        {SwapPair::XmrEth,
         "xmr-fund-send",
         {{"status", "success"}, {"fund-txid", kTxid}, {"fund-address", "4A"}, {"fund-node-block-height", 1234}}},
    };
    return messages;
}

TEST(SwapMessageValidator, EveryHonestMessageFits) {
    for (const Honest& m : HonestMessages()) {
        EXPECT_EQ(SwapMessageValidator::Check(m.pair, m.action, m.data), std::nullopt)
            << PairName(m.pair) << " " << m.action;
    }
    // A side with nothing to report says only that it failed.
    EXPECT_EQ(SwapMessageValidator::Check(SwapPair::BtcEth, "xxx-fund-send", {{"status", "failed"}}), std::nullopt);
    EXPECT_EQ(SwapMessageValidator::Check(SwapPair::XmrEth, "xxx-fund-send", {{"status", "failed"}}), std::nullopt);
    // A text field may be null: a side can report success without a transaction id. The action
    // carries no number and so is not in the table.
    EXPECT_EQ(SwapMessageValidator::Check(SwapPair::BtcBtc, "xxx-redeem-send", {{"status", "success"}, {"redeem-txid", nullptr}}),
              std::nullopt);
}

// Each number an honest message carries, given another way: too wide for its chain, negative, with
// a fraction, as text (or as a number where the sender writes text), null or missing.
TEST(SwapMessageValidator, ANumberOfAnotherWidthOrTypeIsRefused) {
    // 4294967296 + 1765000000 = 6059967296. Cut to 32 bits this is kLock again, so a check made
    // after narrowing would take it for a good time.
    const int64_t wide = (int64_t(1) << 32) + kLock;
    struct Bad {
        const char* key;
        // A default json() is null as well, so the flag is what tells a missing key from one
        // present with the value null.
        json value;  // null: the key removed, unless `null` says the value is JSON null
        bool null = false;
    };
    // For 1234 this gives 6059967296, the largest unsigned 64-bit number, -1, 1234.5, 1234.0,
    // "1234", true and null. Callers rely on the order: the too wide number is first and null
    // last, and they drop one or the other where it is allowed.
    const auto wholeNumber = [&](const char* key, json fits) {
        return std::vector<Bad>{{key, wide},
                                {key, json(uint64_t(-1))},
                                {key, -1},
                                {key, fits.get<double>() + 0.5},
                                {key, json(fits.get<double>())},  // an exponent or point an honest side never writes
                                {key, std::to_string(fits.get<int64_t>())},
                                {key, true},
                                {key, nullptr, true}};
    };
    // For fields sent as decimal text. With 1200: the bare number 1200, then "-1200", "1200.5", "
    // 1200", a hex form, 2^64, which is one more than 64 unsigned bits hold, and empty text.
    const auto decimal = [](const char* key, int64_t fits) {
        return std::vector<Bad>{{key, fits},           {key, "-" + std::to_string(fits)},
                                {key, std::to_string(fits) + ".5"}, {key, " " + std::to_string(fits)},
                                {key, "0x10"},         {key, "18446744073709551616"},
                                {key, ""}};
    };
    struct Case {
        SwapPair pair;
        const char* action;
        std::vector<Bad> bad;
    };
    std::vector<Case> cases;
    for (const SwapPair pair : {SwapPair::BtcBtc, SwapPair::BtcEth, SwapPair::EthEth}) {
        for (const char* key : {"alice-locktime-expiration", "alice-locktime-1", "alice-locktime-2"}) {
            auto bad = wholeNumber(key, HtlcRequest()[key]);
            // Adds the case of the key left out, which wholeNumber does not include.
            bad.push_back({key, json()});
            cases.push_back({pair, "communication-data-request", bad});
        }
    }
    // A BTC-like lock below 500000000 counts blocks; an Ethereum contract's lock is as sane.
    cases.push_back({SwapPair::BtcEth, "communication-data-request", {{"alice-locktime-expiration", 499'999'999}}});
    // Zero is a whole number but no lock time, whereas for fund-vout zero is a normal value.
    cases.push_back({SwapPair::BtcEth, "communication-data-request", {{"alice-locktime-1", 0}}});
    for (const auto& [pair, action] : {std::pair{SwapPair::BtcBtc, "xxx-fund-send"}, std::pair{SwapPair::BtcEth, "btc-fund-send"},
                                       std::pair{SwapPair::BtcEth, "xxx-fund-send"}, std::pair{SwapPair::EthEth, "xxx-fund-send"}}) {
        auto bad = wholeNumber("locktime-expiration", kLock);
        bad.push_back({"locktime-expiration", json()});
        cases.push_back({pair, action, bad});
    }
    // With 0 as the fitting value the list holds 0.5, 0.0 and "0": a floating-point zero is
    // refused though it equals the honest one.
    auto vout = wholeNumber("fund-vout", 0);
    vout.pop_back();  // a sender without its output says null
    cases.push_back({SwapPair::BtcEth, "btc-fund-send", vout});
    cases.push_back({SwapPair::XmrBtc, "btc-fund-send", vout});
    for (const char* key : {"alice-locktime-1", "alice-locktime-2"}) {
        cases.push_back({SwapPair::XmrBtc, "communication-data-request", wholeNumber(key, 4194348)});
    }
    for (const char* key : {"alice-locktime-1-sec", "alice-locktime-2-sec"}) {
        cases.push_back({SwapPair::XmrEth, "communication-data-request", wholeNumber(key, 3600)});
    }
    for (const SwapPair pair : {SwapPair::XmrBtc, SwapPair::XmrEth}) {
        auto height = wholeNumber("fund-node-block-height", 1234);
        // Drops the null case, as for fund-vout, so the test claims nothing about a null height.
        height.pop_back();
        cases.push_back({pair, "xmr-fund-send", height});
    }
    auto clock = wholeNumber("timestamp-ms", kLock * 1000);
    clock.erase(clock.begin());  // 2^32 + a time is a time in milliseconds
    clock.push_back({"timestamp-ms", json()});
    cases.push_back({SwapPair::BtcBtc, "utc-timestamp", clock});
    // The same 1200 serves all six keys, since each variant is wrong in its form and not in its
    // amount.
    for (const char* key : {"redeem-tx-fee", "cancel-tx-fee", "refund-tx-fee", "punish-tx-fee", "btc-cancel-tx-amount",
                            "btc-refund-tx-amount"}) {
        cases.push_back({SwapPair::XmrBtc, "btc-init-tx-send", decimal(key, 1200)});
    }
    for (const char* key : {"fund-swap-timeout-1-sec", "fund-swap-timeout-2-sec"}) {
        auto bad = decimal(key, kLock);
        // "6059967296" is clean decimal text and fits 64 bits, so only a narrower limit on seconds
        // can refuse it.
        bad.push_back({key, std::to_string(wide)});
        bad.push_back({key, json()});
        cases.push_back({SwapPair::XmrEth, "xxx-fund-send", bad});
    }
    // One fault in each: no 0x prefix, one byte too many, a letter that is not hex, and a number
    // instead of text.
    for (const char* key : {"fund-swap-nonce", "fund-swap-id"}) {
        cases.push_back({SwapPair::XmrEth,
                         "xxx-fund-send",
                         {{key, kWord.substr(2)}, {key, kWord + "00"}, {key, "0x" + std::string(64, 'g')}, {key, 7}}});
    }

    // Each case starts again from the honest message and changes a single key, so the refusal can
    // have no other cause.
    for (const Case& c : cases) {
        const Honest* honest = nullptr;
        for (const Honest& m : HonestMessages()) {
            if (m.pair == c.pair && std::string(m.action) == c.action) {
                honest = &m;
            }
        }
        // Stops at a case whose pair and action are not in the table, before the null pointer is
        // used below.
        ASSERT_NE(honest, nullptr) << PairName(c.pair) << " " << c.action;
        for (const Bad& b : c.bad) {
            json data = honest->data;
            // A null value without the flag means the key is removed; everything else, JSON null
            // included, is written over the honest value.
            if (b.value.is_null() && !b.null) {
                data.erase(b.key);
            } else {
                data[b.key] = b.value;
            }
            const auto refusal = SwapMessageValidator::Check(c.pair, c.action, data);
            EXPECT_TRUE(refusal) << PairName(c.pair) << " " << c.action << " " << data.dump();
            if (refusal) {
                // rfind with position 0 looks only at the start of the text, so this holds just
                // when the refusal begins with the key.
                EXPECT_EQ(refusal->rfind(b.key, 0), 0u) << *refusal;
            }
        }
    }
}

TEST(SwapMessageValidator, TextWhereANumberIsExpectedAndUnknownMessagesAreRefused) {
    // Text fields take no number, object or array.
    for (const json& value : {json(5), json::object(), json::array({"a"})}) {
        json data = ContractFunded();
        data["fund-txid"] = value;
        EXPECT_TRUE(SwapMessageValidator::Check(SwapPair::BtcEth, "xxx-fund-send", data)) << value.dump();
    }
    // Anything but an object is no message.
    for (const json& data : {json::array(), json("success"), json(1)}) {
        // The action name alone is not enough: an array, a bare string or a number is refused
        // before it could be read as fields.
        EXPECT_TRUE(SwapMessageValidator::Check(SwapPair::BtcEth, "xxx-fund-verify", data)) << data.dump();
    }
    // A name the pair never takes, or another pair's message of the same name, is refused.
    EXPECT_TRUE(SwapMessageValidator::Check(SwapPair::BtcEth, "xmr-fund-send", {{"status", "success"}}));
    // The data is well formed and two other pairs take this action, but BTC/BTC does not.
    EXPECT_TRUE(SwapMessageValidator::Check(SwapPair::BtcBtc, "btc-fund-send", ScriptFunded()));
    // Taken by position, so the assertion below makes sure it is still the XMR/ETH request: no
    // other message in the table has that key.
    json xmrEthRequest = HonestMessages().at(12).data;
    ASSERT_TRUE(xmrEthRequest.contains("alice-locktime-1-sec"));
    // XMR/BTC has an action of the same name but with other keys, so the name fitting does not
    // make the message fit.
    EXPECT_TRUE(SwapMessageValidator::Check(SwapPair::XmrBtc, "communication-data-request", xmrEthRequest));
    // A key the table does not name is left to the handlers, which read none.
    json extra = ScriptFunded();
    extra["comment"] = 1.5;
    EXPECT_FALSE(SwapMessageValidator::Check(SwapPair::BtcEth, "btc-fund-send", extra));
}

TEST(SwapMessageValidator, ThePairFollowsTheChainsOfBothCoinsInEitherOrder) {
    struct Case {
        CoinType alpha;
        CoinType beta;
        SwapPair pair;
    };
    // Orvelle counts as a BTC-like chain: with Bitcoin it gives BtcBtc, and beside Ethereum or
    // Monero it takes Bitcoin's place. Each pair of unlike chains appears in both orders, since
    // either coin may be named first.
    const Case cases[] = {
        {CoinType::Bitcoin, CoinType::Orvelle, SwapPair::BtcBtc},  {CoinType::Orvelle, CoinType::Bitcoin, SwapPair::BtcBtc},
        {CoinType::Bitcoin, CoinType::Ethereum, SwapPair::BtcEth}, {CoinType::Ethereum, CoinType::Orvelle, SwapPair::BtcEth},
        {CoinType::Ethereum, CoinType::Ethereum, SwapPair::EthEth}, {CoinType::Monero, CoinType::Bitcoin, SwapPair::XmrBtc},
        {CoinType::Orvelle, CoinType::Monero, SwapPair::XmrBtc},   {CoinType::Monero, CoinType::Ethereum, SwapPair::XmrEth},
        {CoinType::Ethereum, CoinType::Monero, SwapPair::XmrEth},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwapMessageValidator::PairOf(c.alpha, c.beta), c.pair) << int(c.alpha) << "/" << int(c.beta);
    }
}

}  // namespace
}  // namespace velkor::test
