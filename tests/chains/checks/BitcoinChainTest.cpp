/*
 * Checks a Bitcoin-kind ElectrumChain from outside, by paying scripts, mining and comparing what
 * an Electrum client is told. Each case starts its own chain, so heights, payments and faults do
 * not carry over to another. Payments go to the script of a random key, which is then looked up by
 * its hash or spent with a hand-signed transaction. Subscriptions are made before the change they
 * should report, and notifications are awaited before state is read again. The last case also
 * speaks raw TCP and recomputes merkle roots itself.
 */
#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "chains/TestKey.h"
#include "chains/TestTransaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>

namespace velkor::test {
namespace {

QString ScriptHashOf(const QByteArray& script) {
    // Electrum names a script by its SHA-256 in reversed byte order.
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
    // For P2WPKH the signed script code is the P2PKH script of the same key hash. The digest also
    // covers the value of the spent output, so a wrong value gives an invalid signature.
    const QByteArray digest = tx.WitnessSighash(0, owner.P2pkhScript(), value, 0x01, 0x01);
    // The witness shows the owner's key even when someone else signs: the key hash then matches
    // and the signature alone is at fault.
    tx.inputs[0].witness = {signer.SignDer(digest) + QByteArray(1, '\x01'), owner.PublicKey()};
    return tx;
}

TEST(BitcoinChain, StartsInBoundAndStopsLeavingNoProcess) {
    ElectrumChain chain(ElectrumChain::Kind::Bitcoin, 1);
    // Both pids are read while the chain runs, to be looked up after Stop. Asserting first that
    // the node lives keeps its later check from passing on a pid that never ran.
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
    // Without a height argument the chain stands at 101, so the block mined below is 102.
    EXPECT_EQ(client.Result("blockchain.headers.subscribe").toObject().value("height").toInt(), 101);

    const TestKey key = TestKey::Random();
    const QString sh = ScriptHashOf(key.P2wpkhScript());
    // A script with no history has a null status; subscribing before the payment is what brings
    // the notification awaited below.
    EXPECT_TRUE(client.Result("blockchain.scripthash.subscribe", {sh}).isNull());

    // The last argument leaves the payment unmined, hence height 0 and an unconfirmed balance
    // until the block comes.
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
    // Both notifications are awaited before the queries, so the answers below are read after the
    // front has seen the block.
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
    // 150000 satoshis at 100000000 to the coin are 0.0015.
    EXPECT_DOUBLE_EQ(out.value("value").toDouble(), 0.0015);
    EXPECT_EQ(client.Result("blockchain.transaction.get", {pay.txid}).toString(), verbose.value("hex").toString());
    // A block header is 80 bytes, so 160 hex digits.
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

    // Spends the same output as the refused transaction, which shows that the refusal left it
    // unspent.
    const auto good = SpendP2wpkh(pay.txid, pay.vout, 100000, key, key, other.P2wpkhScript());
    EXPECT_EQ(client.Result("blockchain.transaction.broadcast", {good.Hex()}).toString(), good.Txid());

    // Another recipient and a fee of 2000 give it a txid of its own: the node must see a second
    // spend of the output, not the first transaction sent again.
    const auto again = SpendP2wpkh(pay.txid, pay.vout, 100000, key, key, key.P2wpkhScript(), 2000);
    reply = client.Call("blockchain.transaction.broadcast", {again.Hex()});
    ASSERT_TRUE(reply.isError);
    EXPECT_TRUE(reply.message.contains("already spent", Qt::CaseInsensitive)) << reply.message.toStdString();

    // Once the first spend is mined the conflict is with the chain, no longer with the pool, so
    // the check below asks only for some text and not for a wording.
    chain.Mine(1);
    reply = client.Call("blockchain.transaction.broadcast", {again.Hex()});
    ASSERT_TRUE(reply.isError);
    EXPECT_FALSE(reply.message.isEmpty());
}

TEST(BitcoinChain, TestFaultsRefuseBroadcastsAndMethodsStallAndDropConnections) {
    ElectrumChain chain(ElectrumChain::Kind::Bitcoin, 1);
    ElectrumTestClient client(chain.ElectrumUrl(), chain.CaFile());

    chain.SetFaults(true, false);
    // 00 is no transaction and would fail anyway, so the word refused is looked for to tell the
    // fault's answer from the node's own error.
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
    // The broadcast fault and the method list hold side by side, and a method under neither goes
    // through.
    EXPECT_TRUE(client.Call("blockchain.transaction.broadcast", {"00"}).message.contains("refused"));
    EXPECT_FALSE(client.Call("blockchain.scripthash.get_history", {sh}).isError);
    chain.SetFaults(false, false);
    // Clearing the flags leaves the method list in force; it takes an empty list to lift it.
    EXPECT_TRUE(client.Call("server.ping").isError);
    chain.RefuseMethods({});
    EXPECT_FALSE(client.Call("blockchain.scripthash.get_balance", {sh}).isError);

    chain.SetFaults(false, true);
    EXPECT_FALSE(client.Call("server.ping", {}, 1500).answered);
    chain.SetFaults(false, false);
    // The same client is used again: the stall left its connection open.
    EXPECT_TRUE(client.Call("server.ping").answered);

    chain.SetFeeRate(0.0002);
    EXPECT_DOUBLE_EQ(client.Result("blockchain.estimatefee", {2}).toDouble(), 0.0002);

    EXPECT_EQ(chain.DropConnections(), 1);
    EXPECT_TRUE(client.WaitDisconnected());
    ElectrumTestClient again(chain.ElectrumUrl(), chain.CaFile());
    EXPECT_TRUE(again.Call("server.ping").answered);
}

// The merkle root a branch of blockchain.transaction.get_merkle leads to, in display order.
QByteArray MerkleRoot(const QString& txid, const QJsonArray& branch, int pos) {
    // Ids and branch items come in display order, while the tree is hashed over the reversed
    // bytes; hence the reversals on the way in and out.
    QByteArray hash = QByteArray::fromHex(txid.toLatin1());
    std::reverse(hash.begin(), hash.end());
    for (const auto& item : branch) {
        QByteArray sibling = QByteArray::fromHex(item.toString().toLatin1());
        std::reverse(sibling.begin(), sibling.end());
        // The low bit of pos tells which side hash is on at this level, and the shift moves to the
        // next. With pos 2, the first step is hash + sibling and the second, at pos 1, sibling +
        // hash. An empty branch returns the txid, as in a block of one transaction.
        hash = Sha256(Sha256((pos & 1) != 0 ? sibling + hash : hash + sibling));
        pos >>= 1;
    }
    std::reverse(hash.begin(), hash.end());
    return hash.toHex();
}

TEST(BitcoinChain, FrontSpeaksAsStockServersDoVersionFirstWithMerkleProofsOverWebSocketAndTcp) {
    ElectrumChain chain(ElectrumChain::Kind::Bitcoin);

    // A session that opens with anything but server.version is answered with an error and closed.
    ElectrumTestClient rude(chain.ElectrumUrl(), chain.CaFile(), 15000, false);
    EXPECT_TRUE(rude.Call("server.ping").isError);
    EXPECT_TRUE(rude.WaitDisconnected());
    // So is one whose versions the front does not speak.
    ElectrumTestClient future(chain.ElectrumUrl(), chain.CaFile(), 15000, false);
    const auto refused = future.Call("server.version", {"x", QJsonArray{"1.7", "1.8"}});
    EXPECT_TRUE(refused.isError);
    EXPECT_TRUE(refused.message.contains("unsupported protocol version")) << refused.message.toStdString();
    EXPECT_TRUE(future.WaitDisconnected());
    // A range reaching the front's version gets it; a fixed answer is what a test asked for.
    ElectrumTestClient client(chain.ElectrumUrl(), chain.CaFile(), 15000, false);
    EXPECT_EQ(client.Result("server.version", {"x", QJsonArray{"1.4", "1.6"}}).toArray().at(1), "1.4");
    // The version is settled once per session; asking a second time is an error.
    EXPECT_TRUE(client.Call("server.version", {"x", "1.4"}).isError);
    chain.SetProtocolVersion("1.2");
    ElectrumTestClient old(chain.ElectrumUrl(), chain.CaFile(), 15000, false);
    EXPECT_EQ(old.Result("server.version", {"x", QJsonArray{"1.4", "1.6"}}).toArray().at(1), "1.2");
    chain.SetProtocolVersion("");

    // What a desktop client asks at connect.
    EXPECT_EQ(client.Result("server.donation_address"), "");
    EXPECT_TRUE(client.Result("server.peers.subscribe").toArray().isEmpty());

    // The merkle branch of a mined payment leads to its block header's merkle root.
    const TestKey key = TestKey::Random();
    // Two payments and the coinbase make at least three transactions, so each payment's branch has
    // to climb more than one level, and the two start from different positions.
    const auto first = chain.FundScript(key.P2wpkhScript(), 50000, false);
    const auto second = chain.FundScript(key.P2wpkhScript(), 60000, false);
    chain.Mine(1);
    const int height = chain.Height();
    const QByteArray header = QByteArray::fromHex(client.Result("blockchain.block.header", {height}).toString().toLatin1());
    // The root follows 4 version bytes and the 32-byte previous hash, so it starts at offset 36.
    QByteArray root = header.mid(36, 32);
    std::reverse(root.begin(), root.end());
    for (const auto& payment : {first, second}) {
        const QJsonObject proof = client.Result("blockchain.transaction.get_merkle", {payment.txid, height}).toObject();
        EXPECT_EQ(proof.value("block_height").toInt(), height);
        EXPECT_EQ(MerkleRoot(payment.txid, proof.value("merkle").toArray(), proof.value("pos").toInt()), root.toHex());
    }
    EXPECT_TRUE(client.Call("blockchain.transaction.get_merkle", {first.txid, height - 1}).isError);

    // Plain TCP, one message per line, a batch answered by one array.
    QTcpSocket tcp;
    const QStringList hostPort = chain.ElectrumTcpAddress().split(':');
    ASSERT_EQ(hostPort.size(), 2);
    tcp.connectToHost(hostPort[0], hostPort[1].toUShort());
    ASSERT_TRUE(tcp.waitForConnected(10000));
    // The batch itself opens with server.version, which keeps to the version-first rule; the line
    // break ends the message.
    tcp.write(R"([{"jsonrpc":"2.0","id":1,"method":"server.version","params":["x","1.4"]},)"
              R"({"jsonrpc":"2.0","id":2,"method":"blockchain.headers.subscribe","params":[]}])"
              "\n");
    const auto readLine = [&tcp]() {
        // A line may arrive in pieces, so reading goes on until it is whole. After 10 seconds
        // without data, or on a closed connection, the loop ends and the size or id check fails.
        while (!tcp.canReadLine() && tcp.waitForReadyRead(10000)) {
        }
        return QJsonDocument::fromJson(tcp.readLine());
    };
    const QJsonArray batch = readLine().array();
    ASSERT_EQ(batch.size(), 2);
    EXPECT_EQ(batch.at(0).toObject().value("result").toArray().at(1), "1.4");
    EXPECT_EQ(batch.at(1).toObject().value("result").toObject().value("height").toInt(), height);
    tcp.write(R"({"jsonrpc":"2.0","id":3,"method":"server.ping","params":[]})"
              "\n");
    EXPECT_EQ(readLine().object().value("id").toInt(), 3);
}

}  // namespace
}  // namespace velkor::test
