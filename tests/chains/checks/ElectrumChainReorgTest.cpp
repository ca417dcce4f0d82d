#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "chains/TestKey.h"
#include "chains/TestTransaction.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace velkor::test::electrum_chain_reorg_test {
namespace {

QString ScriptHashOf(const QByteArray& script) {
    QByteArray h = Sha256(script);
    std::reverse(h.begin(), h.end());
    return QString::fromLatin1(h.toHex());
}

// Spends output vout of txid (worth value, paying owner's P2WPKH) to `to`, less a fee, signed as
// the chain signs: Orvelle's witness signatures end in 0x41 and commit to 41 5D 00 00.
TestTransaction SpendP2wpkh(ElectrumChain::Kind kind, const QString& txid, int vout, int64_t value,
                            const TestKey& owner, const QByteArray& to, int64_t fee) {
    const bool orvelle = kind == ElectrumChain::Kind::Orvelle;
    const uint8_t sighashByte = orvelle ? 0x41 : 0x01;
    TestTransaction tx;
    tx.AddInput(txid, static_cast<uint32_t>(vout));
    tx.AddOutput(value - fee, to);
    const QByteArray digest = tx.WitnessSighash(0, owner.P2pkhScript(), value, sighashByte, orvelle ? 0x5D41 : 0x01);
    tx.inputs[0].witness = {owner.SignDer(digest) + QByteArray(1, static_cast<char>(sighashByte)), owner.PublicKey()};
    return tx;
}

// The heights the script's history lists its transactions at, by txid.
QJsonObject HistoryHeights(ElectrumTestClient& client, const QString& scriptHash) {
    QJsonObject heights;
    for (const QJsonValue& item : client.Result("blockchain.scripthash.get_history", {scriptHash}).toArray()) {
        heights.insert(item.toObject().value("tx_hash").toString(), item.toObject().value("height"));
    }
    return heights;
}

// Drains the queued notifications of the method; returns the last one.
std::optional<QJsonArray> LastNotification(ElectrumTestClient& client, const QString& method) {
    std::optional<QJsonArray> last = client.WaitNotification(method);
    while (last) {
        auto next = client.WaitNotification(method, 300);
        if (!next) {
            break;
        }
        last = next;
    }
    return last;
}

class ElectrumChainReorg : public ::testing::TestWithParam<ElectrumChain::Kind> {};

// A payment's block is taken back and the payment mined again in a later block: the front lists it
// at its new height, in the new block, and tells a subscriber of the new tip and the changed status.
TEST_P(ElectrumChainReorg, APaymentWhoseBlockIsTakenBackShowsAtItsNewBlock) {
    ElectrumChain chain(GetParam());
    ElectrumTestClient client(chain.ElectrumUrl(), chain.CaFile());
    const TestKey key = TestKey::Random();
    const QString sh = ScriptHashOf(key.P2wpkhScript());
    ASSERT_EQ(client.Result("blockchain.headers.subscribe").toObject().value("height").toInt(), 101);
    const auto pay = chain.FundScript(key.P2wpkhScript(), 150000, true);
    const QString before = client.Result("blockchain.scripthash.subscribe", {sh}).toString();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(HistoryHeights(client, sh).value(pay.txid).toInt(), 102);
    const QJsonObject old = client.Result("blockchain.transaction.get", {pay.txid, true}).toObject();
    const QString oldHeader = client.Result("blockchain.block.header", {102}).toString();
    LastNotification(client, "blockchain.headers.subscribe");

    // The first new block holds nothing, the second the payment back from the pool.
    EXPECT_EQ(chain.Reorganise(1, 2, QStringList{}), 103);
    const auto tip = LastNotification(client, "blockchain.headers.subscribe");
    ASSERT_TRUE(tip.has_value());
    EXPECT_EQ(tip->at(0).toObject().value("height").toInt(), 103);
    const auto status = LastNotification(client, "blockchain.scripthash.subscribe");
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->at(0).toString(), sh);
    EXPECT_NE(status->at(1).toString(), before);

    EXPECT_NE(client.Result("blockchain.block.header", {102}).toString(), oldHeader);
    EXPECT_EQ(HistoryHeights(client, sh), (QJsonObject{{pay.txid, 103}}));
    const QJsonObject now = client.Result("blockchain.transaction.get", {pay.txid, true}).toObject();
    EXPECT_EQ(now.value("confirmations").toInt(), 1);
    EXPECT_NE(now.value("blockhash").toString(), old.value("blockhash").toString());
    EXPECT_GT(now.value("blocktime").toInteger(), old.value("blocktime").toInteger());
    const QJsonObject balance = client.Result("blockchain.scripthash.get_balance", {sh}).toObject();
    EXPECT_EQ(balance.value("confirmed").toInteger(), 150000);
    EXPECT_EQ(balance.value("unconfirmed").toInteger(), 0);
}

// Blocks that held a spend are taken back and the winning chain spends the same output elsewhere:
// the first spend is gone from the front altogether (history, transaction, balance), the other shows.
TEST_P(ElectrumChainReorg, ASpendReplacedOnTheWinningChainLeavesNoTrace) {
    ElectrumChain chain(GetParam());
    ElectrumTestClient client(chain.ElectrumUrl(), chain.CaFile());
    const TestKey owner = TestKey::Random();
    const TestKey first = TestKey::Random();
    const TestKey second = TestKey::Random();
    const auto pay = chain.FundScript(owner.P2wpkhScript(), 200000, true);
    const auto spend = SpendP2wpkh(GetParam(), pay.txid, pay.vout, 200000, owner, first.P2wpkhScript(), 1000);
    ASSERT_EQ(client.Result("blockchain.transaction.broadcast", {spend.Hex()}).toString(), spend.Txid());
    chain.Mine(3);
    const QString firstSh = ScriptHashOf(first.P2wpkhScript());
    const QString secondSh = ScriptHashOf(second.P2wpkhScript());
    ASSERT_EQ(HistoryHeights(client, firstSh), (QJsonObject{{spend.Txid(), 103}}));
    EXPECT_FALSE(client.Result("blockchain.scripthash.subscribe", {firstSh}).isNull());

    const auto other = SpendP2wpkh(GetParam(), pay.txid, pay.vout, 200000, owner, second.P2wpkhScript(), 2000);
    EXPECT_EQ(chain.Reorganise(3, 4, QStringList{other.Hex()}), 106);
    const auto status = LastNotification(client, "blockchain.scripthash.subscribe");
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->at(0).toString(), firstSh);
    EXPECT_TRUE(status->at(1).isNull());

    EXPECT_TRUE(HistoryHeights(client, firstSh).isEmpty());
    EXPECT_EQ(HistoryHeights(client, secondSh), (QJsonObject{{other.Txid(), 103}}));
    EXPECT_TRUE(client.Call("blockchain.transaction.get", {spend.Txid(), true}).isError);
    EXPECT_EQ(client.Result("blockchain.scripthash.get_balance", {firstSh}).toObject().value("confirmed").toInteger(), 0);
    EXPECT_EQ(client.Result("blockchain.scripthash.get_balance", {secondSh}).toObject().value("confirmed").toInteger(),
              198000);
    EXPECT_EQ(client.Result("blockchain.scripthash.listunspent", {ScriptHashOf(owner.P2wpkhScript())}).toArray().size(),
              0);
    // The replaced spend is refused now: its input is spent on the winning chain.
    EXPECT_TRUE(client.Call("blockchain.transaction.broadcast", {spend.Hex()}).isError);
}

INSTANTIATE_TEST_SUITE_P(Chains, ElectrumChainReorg,
                         ::testing::Values(ElectrumChain::Kind::Bitcoin, ElectrumChain::Kind::Orvelle),
                         [](const auto& info) {
                             return info.param == ElectrumChain::Kind::Bitcoin ? std::string("Btcd")
                                                                               : std::string("Orvelle");
                         });

}  // namespace
}  // namespace velkor::test::electrum_chain_reorg_test
