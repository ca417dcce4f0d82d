// The funds of a script worked out from its history, against hand-made transactions: what each
// kind of transaction adds to the confirmed and the unconfirmed part and to the unspent outputs,
// and the histories from which nothing exact can be worked out.

#include "core/bitcoin/electrum/ScriptFunds.h"

#include "app/utils/Float100.h"

#include <gtest/gtest.h>

namespace velkor::core::bitcoin::electrum {
namespace {

const std::string kOwn = "0014aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
const std::string kOther = "0014bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

coins::CoinPrecision Satoshis() {
    coins::CoinPrecision precision;
    precision.scale_digits = 8;
    precision.small_coins_in_coin = 100'000'000;
    return precision;
}

VoutElement Out(int64_t n, const std::string& script, const std::string& coins) {
    VoutElement output;
    output.n = n;
    output.value = utils::ParseFloat100(coins);
    output.scriptPubKey.hex = script;
    output.scriptPubKey.type = "witness_v0_keyhash";
    return output;
}

VinElement In(const std::string& txid, int64_t vout) {
    return VinElement{.txid = txid, .vout = vout};
}

TransactionVerbose Tx(const std::string& txid, std::vector<VinElement> vin, std::vector<VoutElement> vout) {
    return TransactionVerbose{.txid = txid, .vin = std::move(vin), .vout = std::move(vout)};
}

BtcTransactionHistoryElement At(const std::string& txid, int64_t height) {
    BtcTransactionHistoryElement element;
    element.tx_hash = txid;
    element.height = height;
    return element;
}

std::map<std::string, TransactionVerbose> ById(const std::vector<TransactionVerbose>& txs) {
    std::map<std::string, TransactionVerbose> byId;
    for (const auto& tx : txs) {
        byId.emplace(tx.txid, tx);
    }
    return byId;
}

// Every kind of transaction at once, mined and in the mempool:
//   a: mined coinbase paying the script 0.5 and another script
//   b: mined payment of two outputs to the script (0.001 at 1, 0.002 at 0)
//   c: mined spend of a:0 paying 0.3 back to the script
//   d: mempool spend of b:0 paying the script nothing
//   e: mempool payment of 0.0007 whose input is in the mempool (height -1)
//   f: mempool spend of e:0, paying 0.0002 back
TEST(ScriptFunds, EachTransactionCountsWhereTheServerCountsIt) {
    const std::vector<TransactionVerbose> txs{
        Tx("a", {VinElement{}}, {Out(0, kOwn, "0.5"), Out(1, kOther, "0.1")}),
        Tx("b", {In("x", 3)}, {Out(0, kOther, "1"), Out(1, kOwn, "0.001"), Out(2, kOwn, "0.002")}),
        Tx("c", {In("a", 0)}, {Out(0, kOther, "0.19"), Out(1, kOwn, "0.3")}),
        Tx("d", {In("b", 1), In("y", 0)}, {Out(0, kOther, "0.0009")}),
        Tx("e", {In("z", 0)}, {Out(0, kOwn, "0.0007")}),
        Tx("f", {In("e", 0)}, {Out(0, kOwn, "0.0002"), Out(1, kOther, "0.0004")}),
    };
    const auto funds = FundsFromHistory(kOwn, {At("a", 1), At("b", 5), At("c", 7), At("d", 0), At("e", -1), At("f", -1)},
                                        ById(txs), Satoshis());
    ASSERT_TRUE(funds);
    // Mined: 0.5 + 0.003 - 0.5 + 0.3; the mempool: -0.001 + 0.0007 - 0.0007 + 0.0002.
    EXPECT_EQ(funds->confirmed, 30'300'000);
    EXPECT_EQ(funds->unconfirmed, -80'000);
    // b:1 and e:0 are spent in the mempool and no longer listed; the mempool output at height 0.
    EXPECT_EQ(funds->utxos, (std::vector<BtcUtxo>{{0, 20'000, "f", 0, UtxoType::WITNESS_V0_KEYHASH},
                                                  {2, 200'000, "b", 5, UtxoType::WITNESS_V0_KEYHASH},
                                                  {1, 30'000'000, "c", 7, UtxoType::WITNESS_V0_KEYHASH}}));
}

TEST(ScriptFunds, AScriptWithoutHistoryHoldsNothing) {
    EXPECT_EQ(FundsFromHistory(kOwn, {}, {}, Satoshis()), ScriptFunds{});
}

TEST(ScriptFunds, NothingIsWorkedOutFromWhatCannotBeReadExactly) {
    const auto paid = Tx("p", {In("x", 0)}, {Out(0, kOwn, "0.001")});
    auto fraction = paid;
    fraction.vout[0].value = utils::ParseFloat100("0.000000015");
    auto noScript = paid;
    noScript.vout.push_back(Out(1, "", "0.2"));
    auto twice = paid;
    twice.vout.push_back(Out(0, kOther, "0.2"));
    auto renamed = paid;
    renamed.txid = "q";
    auto huge = paid;
    huge.vout[0].value = utils::ParseFloat100("100000000000");
    struct Case {
        const char* name;
        std::vector<BtcTransactionHistoryElement> history;
        std::vector<TransactionVerbose> txs;
    };
    for (const Case& c : std::vector<Case>{
             {"a transaction missing", {At("p", 3), At("m", 4)}, {paid}},
             {"a transaction listed twice", {At("p", 3), At("p", 0)}, {paid}},
             {"a fraction of a smallest unit", {At("p", 3)}, {fraction}},
             {"an output without its script", {At("p", 3)}, {noScript}},
             {"two outputs at one index", {At("p", 3)}, {twice}},
             {"another transaction under the id", {At("p", 3)}, {}},
             {"an amount beyond 64 bits", {At("p", 3)}, {huge}},
             // The output spent is made in the mempool, but the spend is listed mined.
             {"a mined spend of more than was mined", {At("p", 0), At("s", 4)}, {paid, Tx("s", {In("p", 0)}, {})}},
         }) {
        auto byId = ById(c.txs);
        if (std::string(c.name) == "another transaction under the id") {
            byId.emplace("p", renamed);
        }
        EXPECT_FALSE(FundsFromHistory(kOwn, c.history, byId, Satoshis())) << c.name;
    }
    // The same transactions read right give the funds.
    EXPECT_TRUE(FundsFromHistory(kOwn, {At("p", 3)}, ById({paid}), Satoshis()));
}

}  // namespace
}  // namespace velkor::core::bitcoin::electrum
