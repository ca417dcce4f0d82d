// The Electrum requests end to end: our request texts go to the project's Electrum front over
// btcd regtest, the replies come back through the pending-request registry and the readers. The
// WebSocket here is only the transport; the requests, matching and reading are the product's.

#include "app/utils/TextUtils.h"
#include "app/utils/WalletRunState.h"
#include "chains/ElectrumChain.h"
#include "chains/SpinUntil.h"
#include "core/PendingRequests.h"
#include "core/bitcoin/chain/Endorsement.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/electrum/RequestBalanceMessage.h"
#include "core/bitcoin/electrum/RequestEstimateFeeMessage.h"
#include "core/bitcoin/electrum/RequestHistoryMessage.h"
#include "core/bitcoin/electrum/RequestTransactionVerboseMessage.h"
#include "core/bitcoin/electrum/RequestUnspentMessage.h"
#include "core/bitcoin/electrum/ScriptHash.h"
#include "core/bitcoin/electrum/SendTransactionMessage.h"
#include "core/bitcoin/electrum/ServerVersionMessage.h"
#include "core/bitcoin/electrum/SubscribeScriptHashMessage.h"
#include "core/private/crypto/Crypto.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QWebSocket>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <iostream>

namespace velkor::core::bitcoin::electrum {
namespace {

using chain::Bytes;
using chain::Script;
using chain::Transaction;

// Request puts this id on each message. Both tests mark it active before they build the
// connection, because the constructor already sends a request.
constexpr const char* kWallet = "electrum-chain-test-wallet";

using velkor::test::SpinUntil;

// One secure WebSocket to the front, trusting only the run's CA. Received frames go to the
// registry; requests wait on a worker thread while this thread serves the socket.
class ElectrumConnection {
public:
    // Returns only once the socket is connected and the version is agreed; otherwise it throws, so
    // a test never runs on a half-open connection.
    ElectrumConnection(const QUrl& url, const QString& caFile) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // This replaces the default authorities rather than adding to them. With VerifyPeer, a
        // front whose certificate does not chain to this file never reaches the connected state,
        // and the wait below runs out after 15 seconds.
        tls.setCaCertificates(QSslCertificate::fromPath(caFile));
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket_.setSslConfiguration(tls);
        // Connected before open, so the version reply already finds its way to the registry. The
        // handler runs on the thread that serves the socket, the same one on which the tests read
        // notifications_, so the vector needs no lock. It captures this, so the object must stay
        // where it was built.
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            auto frame = pending_.DispatchFrame(text.toUtf8());
            notifications_.insert(notifications_.end(), frame.notifications.begin(), frame.notifications.end());
        });
        socket_.open(url);
        if (!SpinUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; }, 15000)) {
            throw std::runtime_error("no connection to the Electrum front");
        }
        // The server takes nothing else before the version is agreed.
        if (Request<electrum::ServerVersionMessage>(std::string("velkor-test")) != "1.4") {
            throw std::runtime_error("unexpected protocol version");
        }
    }

    // Sends without registering or waiting, as subscriptions are sent.
    void SendOnly(const QString& text) { socket_.sendTextMessage(text); }

    // Sends one message and returns its parsed result. An Error raised while waiting on the worker
    // is carried by the future and thrown again here, which is what the tests' catch blocks rely
    // on.
    template <typename Message, typename Argument>
    typename Message::ResultType Request(const Argument& argument, int64_t timeoutMs = 10000) {
        auto message = std::make_shared<Message>(argument);
        message->SetWalletId(kWallet);
        // Await calls this from the worker thread, but a QWebSocket may only be used on its own
        // thread, so the send is queued there. The text is captured by value because the queued
        // call can run after the reference has gone.
        const auto send = [this](const QString& text) {
            QMetaObject::invokeMethod(&socket_, [this, text] { socket_.sendTextMessage(text); }, Qt::QueuedConnection);
        };
        // Await blocks until the reply arrives, and the reply can only arrive while this thread
        // handles socket events, so the wait has to happen elsewhere. Capturing the locals by
        // reference works because get() does not return before the worker is done with them.
        auto answer = std::async(std::launch::async, [&] { return pending_.Await(message, send, timeoutMs); });
        // Keep timeoutMs below these 60 seconds. With the default of 10 seconds Await gives up
        // first; with a longer one get() would block this thread while the socket goes unserved.
        SpinUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000);
        return answer.get();
    }

    PendingRequests& Pending() { return pending_; }
    std::vector<QByteArray>& Notifications() { return notifications_; }

private:
    QWebSocket socket_;
    PendingRequests pending_;
    std::vector<QByteArray> notifications_;
};

struct Key {
    Bytes secret;
    Bytes publicKey;
    Script script;
};

// Equal fills give equal keys, so runs are repeatable. The leading 0x01 keeps the secret above
// zero and below the order of secp256k1 for any fill; 32 bytes of 0xFF, for instance, would be out
// of range and have no public key to dereference.
Key MakeKey(uint8_t fill) {
    Bytes secret(32, fill);
    secret[0] = 0x01;
    const Bytes publicKey = *chain::PublicKeyOf(secret);
    return {secret, publicKey, Script::PayToWitnessPublicKeyHash(publicKey)};
}

// Spends one whole output to a single script without change. The value must be the exact amount of
// the output spent and at least the fee, as the subtraction is unsigned: 150,000 with a fee of
// 1,000 pays 149,000.
Transaction Spend(const std::string& txid, uint32_t vout, uint64_t value, const Key& owner, const Script& to,
                  uint64_t fee, const chain::SighashTypeConverter& converter = {},
                  const chain::DerSighashTypeConverter& derConverter = {}) {
    Transaction tx;
    chain::Input input;
    input.previous = {*chain::HashFromHex(txid), vout};
    tx.inputs = {input};
    tx.outputs = {{value - fee, to}};
    Bytes endorsement;
    // A version 0 witness signature commits to the spent amount, the inputs and the outputs, so
    // the outputs are set before this call and must not change after it. The 0 is the index of the
    // input being signed.
    EXPECT_TRUE(chain::CreateEndorsement(endorsement, owner.secret, Script::KeyHashScriptCode(owner.publicKey), tx,
                                         0, chain::sighash::kAll, chain::ScriptVersion::WitnessV0, value, converter,
                                         derConverter));
    // The witness can be filled in last because the signature does not cover it. A key-hash spend
    // expects the signature first and the public key second.
    tx.inputs[0].witness = {endorsement, owner.publicKey};
    return tx;
}

// The steps build on each other: the payment seen by the first queries is the coin spent later,
// and the closing balance of zero depends on that spend having been mined.
TEST(ElectrumRequestsChain, RequestsRoundTripThroughTheLocalFront) {
    velkor::utils::WalletRunState::SetActive(kWallet, true);
    velkor::test::ElectrumChain chain(velkor::test::ElectrumChain::Kind::Bitcoin);
    ElectrumConnection electrum(chain.ElectrumUrl(), chain.CaFile());

    const Key owner = MakeKey(0x31);
    const Key payee = MakeKey(0x32);
    const std::string scriptHash = ScriptHashOf(owner.script);

    // A subscription is sent without waiting; its reply matches nothing and is not a notification.
    electrum.SendOnly(SubscribeScriptHashMessage(scriptHash).GetRequestText());
    // The server answers in order: once the empty history is back, the subscription is in place.
    EXPECT_TRUE(electrum.Request<RequestHistoryMessage>(scriptHash).empty());
    EXPECT_TRUE(electrum.Notifications().empty());
    const QString address = QString::fromStdString(
        chain::EncodeSegwitAddress("bcrt", 0, owner.script.GetWitnessProgram()->program));
    // The payment is mined before the queries below, which expect it at the tip's height and
    // wholly confirmed.
    const auto payment = chain.Fund(address, 150'000, true);
    ASSERT_TRUE(SpinUntil([&] { return !electrum.Notifications().empty(); }, 20000));
    const auto note = nlohmann::json::parse(electrum.Notifications().front().toStdString());
    EXPECT_EQ(note.at("method"), "blockchain.scripthash.subscribe");
    EXPECT_EQ(note.at("params").at(0), scriptHash);

    const auto history = electrum.Request<RequestHistoryMessage>(scriptHash);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].tx_hash, payment.txid.toStdString());
    EXPECT_EQ(history[0].height, chain.Height());

    const auto balance = electrum.Request<RequestBalanceMessage>(scriptHash);
    EXPECT_EQ(balance.confirmed, 150'000);
    EXPECT_EQ(balance.unconfirmed, 0);

    const auto unspent = electrum.Request<RequestUnspentMessage>(scriptHash);
    ASSERT_EQ(unspent.size(), 1u);
    EXPECT_EQ(unspent[0].value, 150'000);
    EXPECT_EQ(unspent[0].tx_pos, payment.vout);
    EXPECT_EQ(unspent[0].tx_hash, payment.txid.toStdString());

    const auto verbose = electrum.Request<RequestTransactionVerboseMessage>(payment.txid.toStdString());
    EXPECT_EQ(verbose.txid, payment.txid.toStdString());
    // The script's output is not necessarily the first one, so it is looked up at the position the
    // funding call reported.
    const auto& output = verbose.vout.at(static_cast<size_t>(payment.vout));
    EXPECT_EQ(output.scriptPubKey.hex, velkor::utils::ToHex(owner.script.GetBytes()));
    // 150,000 of 100,000,000 units is 0.0015 of a coin.
    EXPECT_EQ(velkor::utils::ToString(output.value), "0.0015");
    const auto raw = Transaction::FromHex(verbose.hex);
    ASSERT_TRUE(raw);
    // Hashing the returned hex ties the server's id to the actual bytes instead of comparing two
    // fields of one reply.
    EXPECT_EQ(chain::HashToHex(raw->Txid()), verbose.txid);

    // Our signed spend is accepted and answered with its id; a double spend is refused with the
    // node's error.
    const Transaction spend = Spend(payment.txid.toStdString(), static_cast<uint32_t>(payment.vout), 150'000, owner,
                                    payee.script, 1'000);
    EXPECT_EQ(electrum.Request<SendTransactionMessage>(spend.ToHex()), chain::HashToHex(spend.Txid()));
    // Claims the same output as the spend just accepted, but pays another script with a fee of
    // 2,000, so it is a different transaction and not a repeat of the first.
    const Transaction conflict = Spend(payment.txid.toStdString(), static_cast<uint32_t>(payment.vout), 150'000,
                                       owner, owner.script, 2'000);
    try {
        electrum.Request<SendTransactionMessage>(conflict.ToHex());
        ADD_FAILURE() << "a double spend was accepted";
    } catch (const Error& error) {
        // Code 3 is what the registry reports for a time-out, as checked further down. Any other
        // code shows that the refusal came back as a reply.
        EXPECT_NE(error.code, 3);
        EXPECT_FALSE(error.message.empty());
    }
    chain.Mine(1);
    // The payee holds 150,000 less the fee of 1,000, and the owner's only output is gone.
    EXPECT_EQ(electrum.Request<RequestUnspentMessage>(ScriptHashOf(payee.script)).at(0).value, 149'000);
    EXPECT_TRUE(electrum.Request<RequestUnspentMessage>(scriptHash).empty());

    chain.SetFeeRate(0.0002);
    EXPECT_EQ(electrum.Request<RequestEstimateFeeMessage>(3), "0.0002");

    // A server that reads and never answers: the wait ends at its time-out and leaves nothing behind.
    chain.SetFaults(false, true);
    try {
        // The short limit of 500 ms replaces the default, so the test does not wait ten seconds
        // for silence.
        electrum.Request<RequestBalanceMessage>(scriptHash, 500);
        ADD_FAILURE() << "a stalled server answered";
    } catch (const Error& error) {
        EXPECT_EQ(error, (Error{3, "timeout"}));
    }
    // An entry left in the registry would mean the timed-out request was still waiting for a
    // reply.
    EXPECT_EQ(electrum.Pending().Size(), 0u);
    chain.SetFaults(false, false);
    // The same connection goes on working after the time-out. The balance is 0 because the 150,000
    // was spent in a mined transaction.
    EXPECT_EQ(electrum.Request<RequestBalanceMessage>(scriptHash).confirmed, 0);
    EXPECT_TRUE(chain.Stop());
}

// The fork's converters make signatures that the fork's chain accepts and that fail its check
// when made the Bitcoin way.
TEST(ElectrumRequestsChain, ForkSignedSpendsAreAcceptedByTheForkChain) {
    velkor::utils::WalletRunState::SetActive(kWallet, true);
    velkor::test::ElectrumChain chain(velkor::test::ElectrumChain::Kind::Orvelle);
    ElectrumConnection electrum(chain.ElectrumUrl(), chain.CaFile());
    const Key owner = MakeKey(0x41);
    const QByteArray script = QByteArray::fromStdString(velkor::utils::ToHex(owner.script.GetBytes()));
    // Two separate outputs, one for each way of signing, so that neither spend can be refused for
    // using a coin the other has taken.
    const auto first = chain.FundScript(QByteArray::fromHex(script), 80'000, true);
    const auto second = chain.FundScript(QByteArray::fromHex(script), 80'000, true);
    // Both converters ignore the type they are given and return a constant. The low byte of 0x5D41
    // is 0x41, the same value the second one returns.
    const chain::SighashTypeConverter forkSighash = [](uint32_t) { return 0x5D41u; };
    const chain::DerSighashTypeConverter forkByte = [](uint32_t) { return uint8_t{0x41}; };

    // With no converters passed, Spend falls back on its empty defaults and signs the Bitcoin way.
    const Transaction bitcoinStyle = Spend(second.txid.toStdString(), static_cast<uint32_t>(second.vout), 80'000,
                                           owner, owner.script, 1'000);
    try {
        electrum.Request<SendTransactionMessage>(bitcoinStyle.ToHex());
        ADD_FAILURE() << "the fork chain accepted a Bitcoin signature";
    } catch (const Error& error) {
        std::cout << "fork chain refused the Bitcoin-style signature: " << error.code << " " << error.message << std::endl;
        EXPECT_NE(error.code, 3);
    }
    // Key, amount, destination and fee match the refused spend; only the coin and the converters
    // differ, so acceptance here comes down to how the signature was made.
    const Transaction forkStyle = Spend(first.txid.toStdString(), static_cast<uint32_t>(first.vout), 80'000, owner,
                                        owner.script, 1'000, forkSighash, forkByte);
    EXPECT_EQ(electrum.Request<SendTransactionMessage>(forkStyle.ToHex()), chain::HashToHex(forkStyle.Txid()));
    EXPECT_TRUE(chain.Stop());
}

}  // namespace
}  // namespace velkor::core::bitcoin::electrum
