#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "chains/TestKey.h"
#include "chains/TestTransaction.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace velkor::test {
namespace {

QString ScriptHashOf(const QByteArray& script) {
    QByteArray h = Sha256(script);
    std::reverse(h.begin(), h.end());
    return QString::fromLatin1(h.toHex());
}

// Spends output vout of txid (worth value, paying key's P2WPKH) to `to`, signed by signer.
TestTransaction SpendP2wpkh(const QString& txid, int vout, int64_t value, const TestKey& owner,
                            const TestKey& signer, const QByteArray& to, int64_t fee = 1000) {
    TestTransaction tx;
    tx.AddInput(txid, static_cast<uint32_t>(vout));
    tx.AddOutput(value - fee, to);
    const QByteArray digest = tx.WitnessSighash(0, owner.P2pkhScript(), value, 0x01, 0x01);
    tx.inputs[0].witness = {signer.SignDer(digest) + QByteArray(1, '\x01'), owner.PublicKey()};
    return tx;
}

TEST(BitcoinChain, StartsInBoundAndStopsLeavingNoProcess) {
    ElectrumChain chain(ElectrumChain::Kind::Bitcoin, 1);
    const qint64 node = chain.Process().NodePid();
    const qint64 launcher = chain.Process().LauncherPid();
    ASSERT_TRUE(ProcessAlive(node));
    EXPECT_EQ(chain.Height(), 1);
    EXPECT_TRUE(chain.ElectrumUrl().toString().startsWith("wss://127.0.0.1:"));
    EXPECT_TRUE(chain.Stop());
    EXPECT_FALSE(ProcessAlive(node));
    EXPECT_FALSE(ProcessAlive(launcher));
}

TEST(BitcoinChain, PaymentToP2wpkhShowsInHistoryBalanceUnspentAndNotifications) {
    ElectrumChain chain(ElectrumChain::Kind::Bitcoin);
    ElectrumTestClient client(chain.ElectrumUrl(), chain.CaFile());
    EXPECT_EQ(client.Result("server.version", {"velkor-test", "1.4"}).toArray().at(1).toString(), "1.4");
    EXPECT_EQ(client.Result("blockchain.headers.subscribe").toObject().value("height").toInt(), 101);

    const TestKey key = TestKey::Random();
    const QString sh = ScriptHashOf(key.P2wpkhScript());
    EXPECT_TRUE(client.Result("blockchain.scripthash.subscribe", {sh}).isNull());

    const auto pay = chain.FundScript(key.P2wpkhScript(), 150000, false);
    auto note = client.WaitNotification("blockchain.scripthash.subscribe");
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->at(0).toString(), sh);
    EXPECT_TRUE(note->at(1).isString());

    QJsonArray history = client.Result("blockchain.scripthash.get_history", {sh}).toArray();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].toObject().value("tx_hash").toString(), pay.txid);
    EXPECT_EQ(history[0].toObject().value("height").toInt(), 0);
    EXPECT_GT(history[0].toObject().value("fee").toInt(), 0);
    QJsonObject balance = client.Result("blockchain.scripthash.get_balance", {sh}).toObject();
    EXPECT_EQ(balance.value("confirmed").toInteger(), 0);
    EXPECT_EQ(balance.value("unconfirmed").toInteger(), 150000);

    chain.Mine(1);
    ASSERT_TRUE(client.WaitNotification("blockchain.headers.subscribe").has_value());
    ASSERT_TRUE(client.WaitNotification("blockchain.scripthash.subscribe").has_value());
    history = client.Result("blockchain.scripthash.get_history", {sh}).toArray();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].toObject().value("height").toInt(), 102);
    balance = client.Result("blockchain.scripthash.get_balance", {sh}).toObject();
    EXPECT_EQ(balance.value("confirmed").toInteger(), 150000);
    EXPECT_EQ(balance.value("unconfirmed").toInteger(), 0);
    const QJsonArray unspent = client.Result("blockchain.scripthash.listunspent", {sh}).toArray();
    ASSERT_EQ(unspent.size(), 1);
    EXPECT_EQ(unspent[0].toObject().value("value").toInteger(), 150000);
    EXPECT_EQ(unspent[0].toObject().value("tx_pos").toInt(), pay.vout);

    const QJsonObject verbose = client.Result("blockchain.transaction.get", {pay.txid, true}).toObject();
    EXPECT_EQ(verbose.value("txid").toString(), pay.txid);
    EXPECT_EQ(verbose.value("confirmations").toInt(), 1);
    const QJsonObject out = verbose.value("vout").toArray().at(pay.vout).toObject();
    EXPECT_EQ(out.value("scriptPubKey").toObject().value("type").toString(), "witness_v0_keyhash");
    EXPECT_DOUBLE_EQ(out.value("value").toDouble(), 0.0015);
    EXPECT_EQ(client.Result("blockchain.transaction.get", {pay.txid}).toString(), verbose.value("hex").toString());
    EXPECT_EQ(client.Result("blockchain.block.header", {102}).toString().size(), 160);
    EXPECT_GT(client.Result("blockchain.relayfee").toDouble(), 0.0);
}

TEST(BitcoinChain, BroadcastRefusesWrongKeyAndSpentOutputWithTheNodeText) {
    ElectrumChain chain(ElectrumChain::Kind::Bitcoin);
    ElectrumTestClient client(chain.ElectrumUrl(), chain.CaFile());
    const TestKey key = TestKey::Random();
    const TestKey other = TestKey::Random();
    const auto pay = chain.FundScript(key.P2wpkhScript(), 100000, true);

    const auto wrongKey = SpendP2wpkh(pay.txid, pay.vout, 100000, key, other, other.P2wpkhScript());
    auto reply = client.Call("blockchain.transaction.broadcast", {wrongKey.Hex()});
    ASSERT_TRUE(reply.answered);
    ASSERT_TRUE(reply.isError);
    EXPECT_TRUE(reply.message.contains("signature", Qt::CaseInsensitive)) << reply.message.toStdString();

    const auto good = SpendP2wpkh(pay.txid, pay.vout, 100000, key, key, other.P2wpkhScript());
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {good.Hex()}).toString(), good.Txid());

    const auto again = SpendP2wpkh(pay.txid, pay.vout, 100000, key, key, key.P2wpkhScript(), 2000);
    reply = client.Call("blockchain.transaction.broadcast", {again.Hex()});
    ASSERT_TRUE(reply.isError);
    EXPECT_TRUE(reply.message.contains("already spent", Qt::CaseInsensitive)) << reply.message.toStdString();

    chain.Mine(1);
    reply = client.Call("blockchain.transaction.broadcast", {again.Hex()});
    ASSERT_TRUE(reply.isError);
    EXPECT_FALSE(reply.message.isEmpty());
}

TEST(BitcoinChain, TestFaultsRefuseBroadcastsAndMethodsStallAndDropConnections) {
    ElectrumChain chain(ElectrumChain::Kind::Bitcoin, 1);
    ElectrumTestClient client(chain.ElectrumUrl(), chain.CaFile());

    chain.SetFaults(true, false);
    auto reply = client.Call("blockchain.transaction.broadcast", {"00"});
    EXPECT_TRUE(reply.isError);
    EXPECT_TRUE(reply.message.contains("refused"));

    const QString sh = ScriptHashOf(TestKey::Random().P2wpkhScript());
    chain.RefuseMethods({"blockchain.scripthash.get_balance", "server.ping"});
    for (const char* method : {"blockchain.scripthash.get_balance", "server.ping"}) {
        reply = client.Call(method, {sh});
        EXPECT_TRUE(reply.isError) << method;
        EXPECT_TRUE(reply.message.contains("refused")) << method;
    }
    EXPECT_TRUE(client.Call("blockchain.transaction.broadcast", {"00"}).message.contains("refused"));
    EXPECT_FALSE(client.Call("blockchain.scripthash.get_history", {sh}).isError);
    chain.SetFaults(false, false);
    EXPECT_TRUE(client.Call("server.ping").isError);
    chain.RefuseMethods({});
    EXPECT_FALSE(client.Call("blockchain.scripthash.get_balance", {sh}).isError);

    chain.SetFaults(false, true);
    EXPECT_FALSE(client.Call("server.ping", {}, 1500).answered);
    chain.SetFaults(false, false);
    EXPECT_TRUE(client.Call("server.ping").answered);

    chain.SetFeeRate(0.0002);
    EXPECT_DOUBLE_EQ(client.Result("blockchain.estimatefee", {2}).toDouble(), 0.0002);

    EXPECT_EQ(chain.DropConnections(), 1);
    EXPECT_TRUE(client.WaitDisconnected());
    ElectrumTestClient again(chain.ElectrumUrl(), chain.CaFile());
    EXPECT_TRUE(again.Call("server.ping").answered);
}

}  // namespace
}  // namespace velkor::test
