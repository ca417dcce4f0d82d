// History rows of BTC-like transactions as seen from the account's own addresses, and the joining
// of one transaction's rows into the single row the store keeps per transaction.

#include "app/utils/Float100.h"
#include "core/accounts/AddressHistoryBuilder.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/electrum/TransactionVerboseWithInputs.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"

#include <gtest/gtest.h>

namespace velkor::core {
namespace {

using bitcoin::electrum::TransactionVerbose;
using bitcoin::electrum::TransactionVerboseWithInputs;
using bitcoin::electrum::VinElement;
using bitcoin::electrum::VoutElement;
using Strings = std::vector<std::string>;

coins::CoinPtr Btc() {
    for (const auto& coin : coins::Coins(true).mainnet_coins) {
        if (coin->coin_type == coins::CoinType::Bitcoin && coin->purpose_type == coins::PurposeType::BIP84) {
            return coin;
        }
    }
    throw std::runtime_error("no bitcoin coin");
}

VoutElement Out(int64_t n, const char* value, Strings addresses) {
    VoutElement out;
    out.n = n;
    out.value = utils::ParseFloat100(value);
    out.scriptPubKey.addresses = std::move(addresses);
    return out;
}

// A previous transaction `id` whose outputs pay the given addresses 1 coin each.
TransactionVerbose Previous(const std::string& id, const Strings& payees) {
    TransactionVerbose tx;
    tx.txid = id;
    for (size_t i = 0; i < payees.size(); ++i) {
        tx.vout.push_back(Out(static_cast<int64_t>(i), "1", {payees[i]}));
    }
    return tx;
}

// The transaction "t" spending (txid, vout) pairs out of `previous` and paying `outputs`.
TransactionVerboseWithInputs Spend(const std::vector<TransactionVerbose>& previous,
                                   const std::vector<std::pair<std::string, int64_t>>& spent,
                                   std::vector<VoutElement> outputs) {
    TransactionVerboseWithInputs full;
    full.transaction.txid = "t";
    full.transaction.time = 1700000000;
    full.transaction.confirmations = 2;
    for (const auto& [id, vout] : spent) {
        VinElement in;
        in.txid = id;
        in.vout = vout;
        full.transaction.vin.push_back(in);
        for (const auto& tx : previous) {
            if (tx.txid == id) {
                full.inputs.push_back({vout, tx});
            }
        }
    }
    full.transaction.vout = std::move(outputs);
    return full;
}

AddressHistory Build(const TransactionVerboseWithInputs& tx, bool merge = true) {
    AddressHistoryBuilder builder({"own1", "own2"});
    builder.AddBtcTransaction(Btc(), tx, false);
    builder.AddBtcTransaction(Btc(), tx, true);
    if (merge) {
        builder.MergeTransactionItems(Btc());
    }
    return builder.GetHistory();
}

TEST(AddressHistoryBuilder, ReceivedPaymentNamesTheForeignSendersAndTheOwnAddress) {
    const auto a = Previous("a", {"x1", "x2"});
    const auto tx = Spend({a}, {{"a", 0}, {"a", 1}}, {Out(0, "0.00015", {"own1"}), Out(1, "0.3", {"x3"})});
    const auto history = Build(tx);
    ASSERT_EQ(history.items.size(), 1u);
    const auto& item = history.items[0];
    EXPECT_EQ(item.direction, 0);
    EXPECT_EQ(item.amount, "0.00015");
    EXPECT_EQ(item.from, (Strings{"x1", "x2"}));
    EXPECT_EQ(item.to, Strings{"own1"});
    EXPECT_EQ(item.timestamp, 1700000000);
    EXPECT_TRUE(item.mined);
    EXPECT_EQ(item.coin_uid, Btc()->coin_uid);
}

TEST(AddressHistoryBuilder, CasesOfDirectionAndNothingToShow) {
    const auto own = Previous("o", {"own1", "x9"});
    const auto foreign = Previous("f", {"x1"});
    struct Case {
        const char* what;
        TransactionVerboseWithInputs tx;
        size_t items;
        int direction;
        Strings to;
        const char* amount;
    };
    TransactionVerboseWithInputs coinbase = Spend({}, {}, {Out(0, "50", {"own1"})});
    coinbase.transaction.vin.push_back(VinElement{});
    const Case cases[] = {
        {"payment with change back", Spend({own}, {{"o", 0}}, {Out(0, "0.4", {"x5"}), Out(1, "0.5", {"own2"})}), 1,
         1, {"x5"}, "0.4"},
        {"two foreign outputs join into one row", Spend({own}, {{"o", 0}}, {Out(0, "0.4", {"x5"}), Out(1, "0.1", {"x6"})}),
         1, 1, {"x5", "x6"}, "0.5"},
        {"two own outputs join into one row", Spend({foreign}, {{"f", 0}}, {Out(0, "0.2", {"own1"}), Out(1, "0.3", {"own2"})}),
         1, 0, {"own1", "own2"}, "0.5"},
        {"transfer between own addresses", Spend({own}, {{"o", 0}}, {Out(0, "0.9", {"own2"})}), 0, 0, {}, ""},
        {"coinbase to an own address", coinbase, 0, 0, {}, ""},
        // Output 1 of "o" pays a foreign address: spending it is not an own spend, whatever the
        // entry of output 0 of the same transaction says.
        {"input matched by txid and vout", Spend({own}, {{"o", 1}}, {Out(0, "0.9", {"own2"})}), 1, 0, {"own2"}, "0.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto history = Build(c.tx);
        ASSERT_EQ(history.items.size(), c.items);
        if (c.items == 1) {
            EXPECT_EQ(history.items[0].direction, c.direction);
            EXPECT_EQ(history.items[0].to, c.to);
            EXPECT_EQ(history.items[0].amount, c.amount);
        }
    }
}

TEST(AddressHistoryBuilder, UnminedTransactionWithoutTimeIsNotMined) {
    auto tx = Spend({Previous("f", {"x1"})}, {{"f", 0}}, {Out(0, "1", {"own1"})});
    tx.transaction.time.reset();
    tx.transaction.confirmations = 0;
    const auto history = Build(tx, false);
    ASSERT_EQ(history.items.size(), 1u);
    EXPECT_EQ(history.items[0].timestamp, 0);
    EXPECT_FALSE(history.items[0].mined);
}

// Servers write the address of one script in their own way: a regression-test server writes
// "bcrt1..." where the wallet on the test network writes "tb1...". The own outputs are the own
// scripts, and the rows name the wallet's own address for them.
TEST(AddressHistoryBuilder, OwnOutputsAreKnownByTheirScriptWhateverAddressTheServerWrote) {
    const std::string ownScript = "0014751e76e8199196d454941c45d1b3a323f1433bd6";
    const auto scripted = [](VoutElement out, const std::string& hex) {
        out.scriptPubKey.hex = hex;
        return out;
    };
    const auto build = [&](const TransactionVerboseWithInputs& tx) {
        AddressHistoryBuilder builder({"tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx"},
                                      {{ownScript, "tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx"}}, "tb");
        builder.AddBtcTransaction(Btc(), tx, false);
        builder.AddBtcTransaction(Btc(), tx, true);
        builder.MergeTransactionItems(Btc());
        return builder.GetHistory();
    };
    const Strings serverText{"bcrt1qw508d6qejxtdg4y5r3zarvary0c5xw7kygt080"};

    // Received: one row to the wallet's own address, for the script in either letter case.
    for (const std::string& hex : {ownScript, std::string("0014751E76E8199196D454941C45D1B3A323F1433BD6")}) {
        const auto tx = Spend({Previous("f", {"x1"})}, {{"f", 0}}, {scripted(Out(0, "0.25", serverText), hex)});
        const auto history = build(tx);
        ASSERT_EQ(history.items.size(), 1u) << hex;
        EXPECT_EQ(history.items[0].direction, 0);
        EXPECT_EQ(history.items[0].amount, "0.25");
        EXPECT_EQ(history.items[0].to, Strings{"tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx"});
    }

    // Spent: the own input is found by its script, the change back to it is no payment.
    TransactionVerbose previous = Previous("o", {serverText[0]});
    previous.vout[0].scriptPubKey.hex = ownScript;
    const auto spend = Spend({previous}, {{"o", 0}},
                             {scripted(Out(0, "0.4", {"x5"}), "0014aaaa"), scripted(Out(1, "0.5", serverText), ownScript)});
    const auto sent = build(spend);
    ASSERT_EQ(sent.items.size(), 1u);
    EXPECT_EQ(sent.items[0].direction, 1);
    EXPECT_EQ(sent.items[0].amount, "0.4");
    EXPECT_EQ(sent.items[0].to, Strings{"x5"});
    EXPECT_EQ(sent.items[0].from, Strings{"tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx"});

    // A foreign witness output is written as the wallet writes it, whatever form the server chose;
    // other outputs keep the server's text.
    const std::string foreignScript = "0014" + std::string(40, '1');
    const std::string foreignAddress =
        bitcoin::chain::EncodeSegwitAddress("tb", 0, bitcoin::chain::Bytes(20, 0x11));
    const auto paid = build(Spend({previous}, {{"o", 0}},
                                  {scripted(Out(0, "0.3", {"bcrt1-as-the-server-writes-it"}), foreignScript),
                                   scripted(Out(1, "0.1", {"x7"}), "a914")}));
    ASSERT_EQ(paid.items.size(), 1u);
    EXPECT_EQ(paid.items[0].to, (Strings{foreignAddress, "x7"}));
    EXPECT_EQ(paid.items[0].amount, "0.4");

    // A foreign script is foreign even when the server writes the own address for it.
    const auto lookalike = Spend({Previous("f", {"x1"})}, {{"f", 0}},
                                 {scripted(Out(0, "0.1", {"tb1qw508d6qejxtdg4y5r3zarvary0c5xw7kxpjzsx"}), "0014bbbb")});
    EXPECT_TRUE(build(lookalike).items.empty());
}

}  // namespace
}  // namespace velkor::core
