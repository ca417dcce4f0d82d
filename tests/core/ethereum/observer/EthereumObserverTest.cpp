/*
 * Runs the Ethereum observer against local chain nodes and HTTPS servers: choosing and changing
 * nodes, connection state, requests, transfers and certificate checks. Two threads take part.
 * Requests block their caller, so they run on a worker through OnWorker, while the test's own
 * thread keeps serving events there and in WaitFor; without that, replies and state changes would
 * not arrive. Observers are built on settings for one and the same store, where the last node used
 * is kept from one observer to the next. Most tests first wait for Connected, act, and then stop
 * the observer.
 */
#include "app/utils/WalletRunState.h"
#include "chains/EthRpcForwarder.h"
#include "chains/EthereumChain.h"
#include "common/LocalHttpsServer.h"
#include "app/utils/FileSystem.h"
#include "core/database/sql/FileLock.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/ethereum/aleth/Address.h"
#include "core/ethereum/aleth/TransactionBase.h"
#include "core/ethereum/etherscan/RequestEthHistoryResult.h"
#include "core/ethereum/web3/RequestBalanceLatest.h"
#include "core/ethereum/web3/RequestBalancePending.h"
#include "core/ethereum/web3/RequestBroadcastTransactionResult.h"
#include "core/ethereum/web3/RequestGasPriceResult.h"
#include "core/ethereum/web3/RequestContractAddressByHash.h"
#include "core/ethereum/web3/RequestContractMethodCallResult.h"
#include "core/ethereum/web3/RequestEstimateGas.h"
#include "core/ethereum/web3/RequestNonceResultPending.h"
#include "core/ethereum/web3/RequestTransactionByHash.h"
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"
#include "core/ethereum/web3/RequestTxBlockNumberByHash.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <future>
#include <signal.h>

using namespace velkor::core;
using namespace velkor::core::ethereum;
using dev::uint256_t;

namespace {

const std::string kWallet = "ethereum-observer-test";

// Runs `work` on a worker thread while this (GUI) thread serves the observer's events.
template <typename Work>
auto OnWorker(Work&& work) {
    auto future = std::async(std::launch::async, std::forward<Work>(work));
    // The zero wait only polls; the time is spent in processEvents. Blocking on the future here
    // would stop the events that the worker's request depends on.
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // get() throws again whatever the worker threw, so a failed request reaches the test as its
    // own exception.
    return future.get();
}

// Serves events until `done` holds or `ms` pass; returns whether it held.
template <typename Condition>
bool WaitFor(Condition&& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asks once more after the loop, so a condition that came true in the last round of events
    // still counts when the time has run out. A condition that is never true turns the call into a
    // plain wait that keeps serving events.
    return done();
}

uint256_t Quantity(const QJsonValue& value) {
    // Node quantities are hex strings with a "0x" prefix, which the number type reads as such:
    // "0x5208" gives 21000.
    return uint256_t(value.toString().toStdString());
}

std::string SignedTransfer(const velkor::test::EthereumChain::Account& from, const QString& to, uint256_t value,
                           uint256_t nonce, uint256_t gasPrice, uint64_t chainId) {
    dev::eth::TransactionDraft draft;
    draft.from = dev::toAddress(from.address.toStdString());
    draft.to = dev::toRecipientAddress(to.toStdString());
    draft.value = value;
    draft.nonce = nonce;
    draft.gasPrice = gasPrice;
    // 21000 is the exact cost of a plain transfer, so the gas used equals this limit and fees can
    // be worked out in advance.
    draft.gas = 21000;
    const dev::eth::TransactionBase tx(draft, dev::Secret(dev::bytes(from.secret.begin(), from.secret.end())), chainId);
    // The node takes a raw transaction as hex with the prefix, which toHex does not add by itself.
    return "0x" + dev::toHex(tx.rlp());
}

// Each call gives the same folder, name and client id. That is how the observer and the checks
// made directly on the store come to use the same file.
database::DatabaseSettings MakeDatabaseSettings() {
    database::DatabaseSettings settings;
    settings.SetDirectory(velkor::filesystem::GetAppDataPath() + "/observer");
    settings.name = "quorvex-testnet.db";
    settings.SetClientUuid(QUuid::fromString(QStringLiteral("{3f2a1b0c-9d8e-4f7a-8b6c-5d4e3f2a1b0c}")));
    return settings;
}

class EthereumObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        velkor::utils::WalletRunState::SetActive(kWallet, true);
        // The store has to exist before an observer is made, since connecting reads the remembered
        // node from it.
        ASSERT_TRUE(database::sql::MakeVelkorDatabase(MakeDatabaseSettings())->CreateOrUpdate({}));
    }
    void TearDown() override { velkor::utils::WalletRunState::SetActive(kWallet, false); }

    // The chain name given here is also part of the key that LastNode reads, so the two must be
    // changed together.
    std::unique_ptr<EthereumObserver> MakeObserver(const std::vector<QUrl>& nodes) {
        velkor::config::ServerSettings settings;
        settings.nodes = nodes;
        return std::make_unique<EthereumObserver>(kWallet, MakeDatabaseSettings(), settings, &manager_,
                                                  QStringLiteral("ethereum-sepolia"));
    }

    // Opens the store afresh and returns what it holds now, or nothing when no node has been
    // stored. It shows what was really written, not what an observer has in memory.
    static std::optional<std::string> LastNode() {
        std::optional<std::string> stored;
        database::sql::MakeVelkorDatabase(MakeDatabaseSettings())
            ->GetUserData("ethereum-observer::ethereum-sepolia::last-node-url", stored);
        return stored;
    }

    // Observers hold a plain pointer to this manager. As a member of the fixture it outlives those
    // that a test body creates.
    QNetworkAccessManager manager_;
};

}  // namespace

TEST_F(EthereumObserverTest, SignedTransfersAreMinedWithTheirValueFeeAndNonce) {
    velkor::test::EthereumChain chain;
    const auto accounts = chain.Accounts();
    const auto& sender = accounts[0];
    const QString recipient = accounts[1].address;
    auto observer = MakeObserver({QUrl(chain.RpcUrl())});
    observer->Start();
    ASSERT_TRUE(WaitFor([&] { return observer->GetConnectionState() == EthereumObserver::ConnectionState::Connected; },
                        15000));

    // Balances are taken from the node directly, before anything is sent, so the sums at the end
    // do not rest on the observer's own answers.
    const uint256_t senderBefore = Quantity(chain.Call("eth_getBalance", {sender.address, "latest"}));
    const uint256_t recipientBefore = Quantity(chain.Call("eth_getBalance", {recipient, "latest"}));
    const uint256_t value1("1234567890123456789");
    const uint256_t value2(987654321);

    struct Sent {
        uint256_t nonce, gasPrice, balance;
        std::string hash1, hash2;
    };
    const Sent sent = OnWorker([&] {
        Sent s;
        const std::string from = sender.address.toStdString();
        // Nonce, gas price and balance are read through the observer and then used to sign, the
        // same order a real send needs.
        s.nonce = observer->SendRequestWithTimeout<web3::RequestNonceResultPending>(-1, from);
        s.gasPrice = observer->SendRequestWithTimeout<web3::RequestGasPriceResult>(-1);
        s.balance = observer->SendRequestWithTimeout<web3::RequestBalanceLatest>(-1, from);
        s.hash1 = observer->SendRequestWithTimeout<web3::RequestBroadcastTransactionResult>(
            -1, SignedTransfer(sender, recipient, value1, s.nonce, s.gasPrice, chain.ChainId()));
        // The second send reads the pending count again and must get the next nonce.
        const uint256_t next = observer->SendRequestWithTimeout<web3::RequestNonceResultPending>(-1, from);
        s.hash2 = observer->SendRequestWithTimeout<web3::RequestBroadcastTransactionResult>(
            -1, SignedTransfer(sender, recipient, value2, next, s.gasPrice, chain.ChainId()));
        return s;
    });
    // The observer's balance must match the one asked for directly; no transfer had been sent when
    // it was read.
    EXPECT_EQ(sent.balance, senderBefore);

    uint256_t fees = 0;
    const std::vector<std::pair<std::string, uint256_t>> sends = {{sent.hash1, value1}, {sent.hash2, value2}};
    for (size_t i = 0; i < sends.size(); ++i) {
        const QString hash = QString::fromStdString(sends[i].first);
        // The transaction is looked up only after its receipt is there, so the checks below see it
        // mined.
        const QJsonObject receipt = chain.WaitForReceipt(hash);
        EXPECT_EQ(receipt["status"].toString(), "0x1");
        const QJsonObject tx = chain.Call("eth_getTransactionByHash", {hash}).toObject();
        // The first transfer has the nonce read at the start and the second the one after it. A
        // pending count that left out the first transfer would have given both the same nonce.
        EXPECT_EQ(Quantity(tx["nonce"]), sent.nonce + i);
        EXPECT_EQ(Quantity(tx["value"]), sends[i].second);
        EXPECT_EQ(tx["to"].toString(), recipient);
        EXPECT_EQ(tx["from"].toString(), sender.address);
        EXPECT_EQ(Quantity(tx["gasPrice"]), sent.gasPrice);
        EXPECT_EQ(Quantity(receipt["gasUsed"]), 21000);
        EXPECT_EQ(Quantity(tx["chainId"]), chain.ChainId());
        fees += Quantity(receipt["gasUsed"]) * Quantity(receipt["effectiveGasPrice"]);
    }
    // Two transfers of 21000 gas each make 42000, at the gas price that was asked for.
    EXPECT_EQ(fees, sent.gasPrice * 42000);
    EXPECT_EQ(Quantity(chain.Call("eth_getBalance", {recipient, "latest"})), recipientBefore + value1 + value2);
    // The sender pays both values and the fees, the recipient above gets the values in full;
    // together the two checks account for all that moved.
    EXPECT_EQ(Quantity(chain.Call("eth_getBalance", {sender.address, "latest"})),
              senderBefore - value1 - value2 - fees);
    // A transfer reusing a mined nonce: the node refuses it with HTTP 500, and its own error must
    // reach the caller.
    const std::string staleError = OnWorker([&]() -> std::string {
        // Returning "accepted" on success makes the check below fail with that word if the node
        // takes the stale transfer.
        try {
            observer->SendRequestWithTimeout<web3::RequestBroadcastTransactionResult>(
                -1, SignedTransfer(sender, recipient, 1, sent.nonce, sent.gasPrice, chain.ChainId()));
            return "accepted";
        } catch (const Error& error) {
            return error.message;
        }
    });
    EXPECT_NE(staleError.find("nonce too low"), std::string::npos) << staleError;
    observer->Stop();
}

// Counts the observer's POSTs, which its worker threads emit, and keeps the first body.
struct PostCounter {
    // The direct connection runs the lambda in the thread that emits the signal, hence the atomic
    // count. The lambda keeps a pointer to this object, so a counter must stay where it is while
    // its observer can post.
    explicit PostCounter(EthereumObserver& observer) {
        QObject::connect(&observer, &EthereumObserver::SendPost, &observer,
                         [this](const QByteArray& payload, const QUuid&) {
                             // Only the post that finds the count at 0 stores its body, so setting
                             // the count back to 0 also lets the next body be kept.
                             if (count++ == 0) {
                                 first = payload;
                             }
                         },
                         Qt::DirectConnection);
    }
    std::atomic<int> count{0};
    QByteArray first;
};

TEST_F(EthereumObserverTest, APairOfReadsGoesAsOneBatchAndANodeWithoutBatchesGetsThemOneByOne) {
    using Pending = web3::RequestBalancePending;
    using Latest = web3::RequestBalanceLatest;
    {
        velkor::test::EthereumChain chain;
        const std::string address = chain.Accounts()[0].address.toStdString();
        auto observer = MakeObserver({QUrl(chain.RpcUrl())});
        observer->Start();
        ASSERT_TRUE(WaitFor(
            [&] { return observer->GetConnectionState() == EthereumObserver::ConnectionState::Connected; }, 15000));
        // Attached after the connection stands, so the posts that set it up are not counted.
        PostCounter posts(*observer);
        const auto [pending, latest] = OnWorker([&] {
            return observer->SendPairWithTimeout<Pending, Latest>(-1, std::tuple{address}, std::tuple{address});
        });
        EXPECT_EQ(posts.count, 1);
        // A JSON-RPC batch is an array, so the body starts with a bracket. One post with two calls
        // in it is what sets a batch apart from two reads.
        EXPECT_TRUE(posts.first.startsWith('['));
        EXPECT_EQ(pending, Quantity(chain.Call("eth_getBalance", {QString::fromStdString(address), "pending"})));
        EXPECT_EQ(latest, Quantity(chain.Call("eth_getBalance", {QString::fromStdString(address), "latest"})));
        EXPECT_GT(latest, 0);
        // Both halves of the pair must be gone from the list of waiting requests, not just the one
        // that was answered first.
        EXPECT_EQ(observer->PendingCount(), 0u);
    }
    // A node that answers a batch with no list: the same reads go one by one, this time and after.
    const auto certificates = velkor::test::TestCertificates::Make();
    // This node gives the same single object to any request, a batch included. The result 0x2a is
    // 42, the value expected of both reads below.
    velkor::test::LocalHttpsServer node(certificates, [](const velkor::test::TestHttpRequest&) {
        return velkor::test::TestHttpReply::Of(200, R"({"jsonrpc":"2.0","id":1,"result":"0x2a"})");
    });
    ASSERT_TRUE(node.Start());
    QTemporaryDir folder;
    const QString caFile = folder.filePath("ca.pem");
    ASSERT_TRUE(certificates.WriteCaFile(caFile));
    velkor::config::ServerSettings settings;
    settings.nodes = {QUrl(node.BaseUrl())};
    // The server's certificate comes from an authority made for this test, so the observer has to
    // be given that authority's file to connect at all.
    settings.ca_files = {caFile.toStdString()};
    EthereumObserver observer(kWallet, MakeDatabaseSettings(), settings, &manager_, QStringLiteral("ethereum-holesky"));
    observer.Start();
    ASSERT_TRUE(
        WaitFor([&] { return observer.GetConnectionState() == EthereumObserver::ConnectionState::Connected; }, 15000));
    PostCounter posts(observer);
    // The first pair costs three posts: the batch, which gets no list back, and then the two
    // reads. The second pair costs two, because the observer has learned not to try a batch with
    // this node.
    for (const int expectedPosts : {3, 2}) {
        posts.count = 0;
        const auto values = OnWorker([&] {
            return observer.SendPairWithTimeout<Pending, Latest>(3000, std::tuple{std::string("0x01")},
                                                                 std::tuple{std::string("0x01")});
        });
        EXPECT_EQ(values, std::make_pair(uint256_t(42), uint256_t(42)));
        EXPECT_EQ(posts.count, expectedPosts);
        EXPECT_EQ(observer.PendingCount(), 0u);
    }
}

TEST_F(EthereumObserverTest, KeccakAgreesWithTheNodeAroundTheBlockSize) {
    velkor::test::EthereumChain chain(11155111, 1);
    // Keccak-256 takes in 136 bytes at a time. The sizes sit just below, at and just above one
    // block and two, where the padding changes, along with the empty and the one-byte input.
    for (size_t size : {0, 1, 135, 136, 137, 271, 272, 273}) {
        dev::bytes data(size);
        for (size_t i = 0; i < size; ++i) {
            // The bytes run 5, 18, 31 and so on, wrapping at 256. Neighbours differ, so a byte put
            // in the wrong place changes the hash.
            data[i] = static_cast<uint8_t>(i * 13 + 5);
        }
        const QString node = chain.Call("web3_sha3", {QString::fromStdString("0x" + dev::toHex(data))}).toString();
        EXPECT_EQ(node.toStdString(), "0x" + dev::toHex(dev::sha3(data).AsBytes())) << size;
    }
}

TEST_F(EthereumObserverTest, LostNodeLeadsToReconnectAndTheNextNodeConnects) {
    velkor::test::EthereumChain first(11155111, 1);
    velkor::test::EthereumChain second(11155111, 1);
    auto observer = MakeObserver({QUrl(first.RpcUrl()), QUrl(second.RpcUrl())});
    // Faster than in the product, yet with the reconnect delay longer than the first ping of a
    // fresh connection (1000 ms), as there, so that a working node is found before the next move.
    observer->SetTimings(1000, 2000);
    int disconnects = 0;
    QObject::connect(observer.get(), &EthereumObserver::Disconnected, [&] { ++disconnects; });
    observer->Start();
    ASSERT_TRUE(WaitFor([&] { return observer->GetConnectionState() == EthereumObserver::ConnectionState::Connected; },
                        15000));
    EXPECT_EQ(observer->GetNodeUrl(), QUrl(first.RpcUrl()));

    // SIGKILL cannot be caught, so the node ends without an orderly shutdown and the observer has
    // to find the loss out by itself.
    ASSERT_EQ(::kill(static_cast<pid_t>(first.Process().NodePid()), SIGKILL), 0);
    // The loss must be seen first. The state is still Connected right after the kill, and the next
    // wait would otherwise be met at once by the old connection.
    ASSERT_TRUE(WaitFor([&] { return disconnects > 0; }, 20000));
    ASSERT_TRUE(WaitFor([&] { return observer->GetConnectionState() == EthereumObserver::ConnectionState::Connected; },
                        15000));
    EXPECT_EQ(observer->GetNodeUrl(), QUrl(second.RpcUrl()));
    const auto head = OnWorker([&] {
        return observer->SendRequestWithTimeout<web3::RequestBalanceLatest>(-1, second.Accounts()[0].address.toStdString());
    });
    // Despite its name, this holds a balance. It shows that requests, and not only pings, now
    // reach the second node.
    EXPECT_GT(head, 0);

    // Once stopped, late ping answers leave the observer disconnected.
    observer->Stop();
    // Serves events for 1.5 s, longer than the ping interval of 1 s, so an answer still on its way
    // has time to come in.
    WaitFor([] { return false; }, 1500);
    EXPECT_EQ(observer->GetConnectionState(), EthereumObserver::ConnectionState::Disconnected);
}

// The wallet's chain is Ethereum's (1); the first node serves Sepolia, the second Ethereum's chain
// id. The first is asked its chain and nothing else: a request made before it answered waits and
// ends unanswered, and the observer never reports it connected. The next node, of the right
// chain, is used.
TEST_F(EthereumObserverTest, ANodeOfAnotherChainGetsNoRequestAndTheNextNodeOfTheRightOneIsUsed) {
    velkor::test::EthereumChain sepolia(11155111, 1);
    velkor::test::EthereumChain mainnet(1, 1);
    // The forwarders stand between the observer and the chains and keep the names of the methods
    // asked for, which the checks at the end read.
    velkor::test::EthRpcForwarder wrong(sepolia.RpcUrl());
    velkor::test::EthRpcForwarder right(mainnet.RpcUrl());
    auto observer = MakeObserver({QUrl(wrong.Url()), QUrl(right.Url())});
    // Set before Start, so that the very first node is already held to it.
    observer->SetExpectedChain(1, "Ethereum");
    observer->SetTimings(1000, 2000);
    bool everConnected = false;
    QObject::connect(observer.get(), &EthereumObserver::Connected, [&] { everConnected = observer->GetNodeUrl() == QUrl(wrong.Url()); });
    observer->Start();
    const std::string address = sepolia.Accounts()[0].address.toStdString();
    // The request is never answered: it waits out its 3000 ms and the Error comes back through
    // OnWorker.
    EXPECT_THROW(OnWorker([&] { return observer->SendRequestWithTimeout<web3::RequestBalanceLatest>(3000, address); }),
                 velkor::core::Error);
    // The mismatch is kept as a pair of readable names with their chain ids, so a caller can tell
    // this case from a node that is merely out of reach.
    ASSERT_TRUE(observer->GetNetworkMismatch().has_value());
    EXPECT_EQ(observer->GetNetworkMismatch()->expected, "Ethereum (chain id 1)");
    EXPECT_EQ(observer->GetNetworkMismatch()->found, "Ethereum Sepolia (chain id 11155111)");
    EXPECT_NE(observer->GetConnectionState(), EthereumObserver::ConnectionState::Connected);

    ASSERT_TRUE(WaitFor([&] { return observer->GetConnectionState() == EthereumObserver::ConnectionState::Connected; },
                        30000));
    EXPECT_EQ(observer->GetNodeUrl(), QUrl(right.Url()));
    // Connecting to a node of the right chain clears the mismatch; otherwise an old complaint
    // would stand next to a working connection.
    EXPECT_FALSE(observer->GetNetworkMismatch().has_value());
    const std::string funded = mainnet.Accounts()[0].address.toStdString();
    EXPECT_GT(OnWorker([&] { return observer->SendRequestWithTimeout<web3::RequestBalanceLatest>(-1, funded); }), 0);
    observer->Stop();

    EXPECT_FALSE(everConnected);
    const std::vector<QString> methods = wrong.Methods();
    // Without this check the loop would pass for a node that was not asked at all.
    EXPECT_FALSE(methods.empty());
    for (const QString& method : methods) {
        EXPECT_EQ(method, "eth_chainId");
    }
    const std::vector<QString> used = right.Methods();
    // The balance request did go through the second forwarder, so the recorded names do reflect
    // what the observer sends.
    EXPECT_NE(std::find(used.begin(), used.end(), "eth_getBalance"), used.end());
}

TEST_F(EthereumObserverTest, TheLastNodeUsedIsRememberedAndTheNextRunStartsThere) {
    // Nothing listens on these ports, and the observer is never started: only the choice runs.
    const QUrl a(QStringLiteral("https://127.0.0.1:9/a")), b(QStringLiteral("https://127.0.0.1:9/b")),
        c(QStringLiteral("https://127.0.0.1:9/c"));
    // The first connection reads the store off this thread; the choice is made once it has.
    const auto connectAndChoose = [](EthereumObserver& observer) {
        // The node stays empty until the store has been read, which is also how the wait below
        // knows that the choice is made.
        EXPECT_TRUE(observer.GetNodeUrl().isEmpty());
        observer.Connect();
        EXPECT_TRUE(WaitFor([&] { return !observer.GetNodeUrl().isEmpty(); }, 5000));
        return observer.GetNodeUrl();
    };
    // The choice is written off this thread too.
    const auto stored = [](const QUrl& url) { return WaitFor([&] { return LastNode() == url.toString().toStdString(); }, 5000); };
    auto observer = MakeObserver({a, b, c});
    EXPECT_EQ(connectAndChoose(*observer), a);
    EXPECT_TRUE(stored(a));
    // Once the first choice is made, moving on needs no read of the store, so the new node can be
    // checked at once without waiting.
    observer->Reconnect();
    EXPECT_EQ(observer->GetNodeUrl(), b);
    // This wait matters for the next step too: a new observer that read the store before b was
    // written would start at a.
    EXPECT_TRUE(stored(b));

    // A new run starts at the remembered node and cycles on from there, storing each move.
    observer = MakeObserver({a, b, c});
    EXPECT_EQ(connectAndChoose(*observer), b);
    // From b the order runs on to c, wraps to a and comes back to b, which leaves b as the stored
    // node.
    for (const QUrl& next : {c, a, b}) {
        observer->Reconnect();
        EXPECT_EQ(observer->GetNodeUrl(), next);
        EXPECT_TRUE(stored(next));
    }
    // A remembered node no longer configured: the first node.
    observer = MakeObserver({c, a});
    // The stored b is not in this list, so the choice falls to its first entry, c, and not to a,
    // which followed b in no list.
    EXPECT_EQ(connectAndChoose(*observer), c);
}

// Starting reads the store off this thread: while this thread holds the store's file (a store
// operation of its own would throw here), the start neither waits for it nor fails, and the
// connection goes straight to the remembered node once the file is free.
TEST_F(EthereumObserverTest, StartingNeverWaitsForTheStoreAndGoesStraightToTheRememberedNode) {
    velkor::test::EthereumChain chain(11155111, 1);
    // Nothing answers here, and it stands first in the list. Ending up at the chain's address
    // therefore shows that the remembered node was used.
    const QUrl silent(QStringLiteral("http://127.0.0.1:9"));
    // Written before the lock is taken, since a store operation on this thread would throw while
    // the file is held.
    ASSERT_TRUE(database::sql::MakeVelkorDatabase(MakeDatabaseSettings())
                    ->SetUserData("ethereum-observer::ethereum-sepolia::last-node-url", chain.RpcUrl().toStdString()));
    auto observer = MakeObserver({silent, QUrl(chain.RpcUrl())});
    {
        const database::sql::FileLock held(MakeDatabaseSettings().GetFilePath());
        QElapsedTimer clock;
        clock.start();
        observer->Start();
        // Start has to return at once although the store's file is locked.
        EXPECT_LT(clock.elapsed(), 100);
        WaitFor([] { return false; }, 300);
        // After 300 ms under the lock there is still no node. Falling back to the first in the
        // list would be wrong, as the store may yet name another.
        EXPECT_TRUE(observer->GetNodeUrl().isEmpty());
        EXPECT_NE(observer->GetConnectionState(), EthereumObserver::ConnectionState::Connected);
    }
    // The lock ended with the block above, so the read can now finish and the choice follow.
    ASSERT_TRUE(WaitFor([&] { return !observer->GetNodeUrl().isEmpty(); }, 5000));
    EXPECT_EQ(observer->GetNodeUrl(), QUrl(chain.RpcUrl()));
    ASSERT_TRUE(WaitFor([&] { return observer->GetConnectionState() == EthereumObserver::ConnectionState::Connected; },
                        15000));
    observer->Stop();
}

TEST_F(EthereumObserverTest, ConnectingOpensConnectionsToTheNodeAndTheExplorerInAdvance) {
    const auto certificates = velkor::test::TestCertificates::Make();
    const auto answer = [](const velkor::test::TestHttpRequest&) { return velkor::test::TestHttpReply::Of(200, "{}"); };
    velkor::test::LocalHttpsServer node(certificates, answer);
    velkor::test::LocalHttpsServer explorer(certificates, answer);
    ASSERT_TRUE(node.Start() && explorer.Start());
    QTemporaryDir folder;
    const QString caFile = folder.filePath("ca.pem");
    ASSERT_TRUE(certificates.WriteCaFile(caFile));
    velkor::config::ServerSettings settings;
    settings.nodes = {QUrl(node.BaseUrl())};
    settings.explorer_api_url = QUrl(explorer.BaseUrl());
    settings.ca_files = {caFile.toStdString()};
    EthereumObserver observer(kWallet, MakeDatabaseSettings(), settings, &manager_, QStringLiteral("ethereum-sepolia"));
    // Not started: no ping follows, so any connection is one opened in advance.
    observer.Connect();
    // Both servers have seen a connection, while the checks below find no request on either. So
    // opening in advance sends nothing and only spares a later request the time to connect.
    EXPECT_TRUE(WaitFor([&] { return node.PeakConnections() > 0 && explorer.PeakConnections() > 0; }, 10000));
    EXPECT_TRUE(node.Requests().isEmpty());
    EXPECT_TRUE(explorer.Requests().isEmpty());
}

// The configured explorer address may be the API's own (".../api", as shipped and documented)
// or the explorer's root; either reaches the API path once, and the query reaches the explorer.
TEST_F(EthereumObserverTest, ExplorerRequestsReachTheApiWhetherItsAddressEndsInApiOrNot) {
    const auto certificates = velkor::test::TestCertificates::Make();
    // An explorer stand-in that serves only its API path, as a real one does: anything else is a 404.
    velkor::test::LocalHttpsServer explorer(certificates, [](const velkor::test::TestHttpRequest& request) {
        if (request.path.startsWith("/api?") || request.path.startsWith("/v2/api?")) {
            return velkor::test::TestHttpReply::Of(
                200, R"({"status":"1","message":"OK","result":[{"hash":"0xfeed","value":"42"}]})");
        }
        return velkor::test::TestHttpReply::Of(404, "<html>Not Found</html>");
    });
    ASSERT_TRUE(explorer.Start());
    QTemporaryDir folder;
    const QString caFile = folder.filePath("ca.pem");
    ASSERT_TRUE(certificates.WriteCaFile(caFile));
    // Pairs an ending of the configured address with the start of the path that must arrive. A
    // trailing slash must not double up, "/api" must not be added twice, and a longer path such as
    // "/v2/api" must be kept.
    const struct {
        QString suffix;
        QByteArray path;
    } cases[] = {
        {"/api", "/api?module=account&action=txlist&address=0xabc&"},
        {"/api/", "/api?module=account&action=txlist&address=0xabc&"},
        {"", "/api?module=account&action=txlist&address=0xabc&"},
        {"/", "/api?module=account&action=txlist&address=0xabc&"},
        {"/v2/api", "/v2/api?module=account&action=txlist&address=0xabc&"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix.toStdString());
        // The server is shared by the cases, so its record is cleared to let each one count its
        // own requests.
        explorer.ClearRequests();
        velkor::config::ServerSettings settings;
        settings.explorer_api_url = QUrl(explorer.BaseUrl() + c.suffix);
        settings.api_key = "key";
        settings.ca_files = {caFile.toStdString()};
        // This observer has no node and is not started; explorer requests go out all the same.
        EthereumObserver observer(kWallet, MakeDatabaseSettings(), settings, &manager_,
                                  QStringLiteral("ethereum-sepolia"));
        const auto outcome = OnWorker([&]() -> std::string {
            try {
                const auto rows =
                    observer.SendRequestWithTimeout<etherscan::RequestEthHistoryResult>(5000, "0xabc", 0, 9);
                // Success, a wrong number of rows and an error all become text, so one comparison
                // covers them and its message shows which one happened.
                return rows.size() == 1 ? rows[0].hash + " " + rows[0].value : "rows: " + std::to_string(rows.size());
            } catch (const Error& error) {
                return std::to_string(error.code) + ": " + error.message;
            }
        });
        EXPECT_EQ(outcome, "0xfeed 42");
        const auto requests = explorer.Requests();
        // Exactly one request: the right path is worked out beforehand, not found by trying one
        // after another.
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests[0].path.startsWith(c.path)) << requests[0].path.toStdString();
    }
}

TEST_F(EthereumObserverTest, RequestsWithoutANodeTimeOut) {
    // With an empty list there is no node to send to, so the request can only wait until its 300
    // ms are over.
    auto observer = MakeObserver({});
    observer->Start();
    const auto outcome = OnWorker([&]() -> std::string {
        try {
            observer->SendRequestWithTimeout<web3::RequestGasPriceResult>(300);
            return "answered";
        } catch (const Error& error) {
            return std::to_string(error.code) + ": " + error.message;
        }
    });
    EXPECT_EQ(outcome, "3: timeout");
    // A request that timed out must also leave the waiting list, or entries would pile up for as
    // long as no node answers.
    EXPECT_EQ(observer->PendingCount(), 0u);
}

TEST_F(EthereumObserverTest, TransactionsReceiptsAndContractsAreReadFromTheNode) {
    velkor::test::EthereumChain chain(11155111, 2);
    const auto accounts = chain.Accounts();
    QString creation;
    // The last argument receives the hash of the creating transaction, from which the observer
    // must later find the contract's address by itself.
    const QString forwarder = chain.Deploy(accounts[0], QStringLiteral("Forwarder"), {}, &creation);
    const QString token = chain.DeployToken(accounts[0], 777);
    const QString transfer = chain.Send(accounts[0], accounts[1].address, "4242");
    // Waits until the transfer is mined, so that the reads below find a receipt and a block
    // number.
    const QJsonObject mined = chain.WaitForReceipt(transfer);
    auto observer = MakeObserver({QUrl(chain.RpcUrl())});
    observer->Start();
    ASSERT_TRUE(WaitFor([&] { return observer->GetConnectionState() == EthereumObserver::ConnectionState::Connected; },
                        15000));
    // Well formed, 32 bytes written as 64 digits, but belonging to no transaction on this new
    // chain.
    const std::string unknown = "0x" + std::string(64, '1');
    struct Read {
        std::string contract;
        web3::TransactionReceiptResponse receipt;
        web3::EthGetTransactionByHash transaction;
        uint256_t block, unknownBlock, estimate, call;
        std::string unknownError;
    };
    const Read read = OnWorker([&] {
        Read r;
        r.contract = observer->SendRequestWithTimeout<web3::RequestContractAddressByHash>(-1, creation.toStdString());
        r.receipt = observer->SendRequestWithTimeout<web3::RequestTransactionReceiptByHash>(-1, transfer.toStdString());
        // A hash kept in JSON (as a swap record keeps it) asks the same.
        r.transaction =
            observer->SendRequestWithTimeout<web3::RequestTransactionByHash>(-1, nlohmann::json(transfer.toStdString()));
        r.block = observer->SendRequestWithTimeout<web3::RequestTxBlockNumberByHash>(-1, transfer.toStdString());
        // The same unknown hash is treated in two ways: the block number request answers 0, while
        // the request for the transaction itself throws.
        r.unknownBlock = observer->SendRequestWithTimeout<web3::RequestTxBlockNumberByHash>(-1, unknown);
        try {
            observer->SendRequestWithTimeout<web3::RequestTransactionByHash>(-1, unknown);
        } catch (const Error& error) {
            r.unknownError = std::to_string(error.code) + ": " + error.message;
        }
        // forward(accounts[1]) with a value: a contract call costs more than a plain transfer.
        const std::string forward = "0x101e8952" + std::string(24, '0') + accounts[1].address.mid(2).toStdString();
        r.estimate = observer->SendRequestWithTimeout<web3::RequestEstimateGas>(
            -1, forwarder.toStdString(), accounts[0].address.toStdString(), std::nullopt, std::nullopt,
            std::string("0x10"), forward);
        // balanceOf(accounts[0]): the whole supply.
        r.call = observer->SendRequestWithTimeout<web3::RequestContractMethodCallResult>(
            -1, token.toStdString(), "0x70a08231" + std::string(24, '0') + accounts[0].address.mid(2).toStdString());
        return r;
    });
    // Compared in lower case because the two sides may write the same address with different
    // letter case.
    EXPECT_EQ(QString::fromStdString(read.contract).toLower(), forwarder.toLower());
    EXPECT_EQ(read.receipt.status, "0x1");
    // The receipt keeps the node's text as it came: 0x5208 is 21000, the cost of a plain transfer.
    EXPECT_EQ(read.receipt.gasUsed, "0x5208");
    EXPECT_EQ(read.receipt.to, accounts[1].address.toStdString());
    EXPECT_FALSE(read.receipt.contractAddress);
    // The log list is there but empty, which is not the same as a receipt without one.
    ASSERT_TRUE(read.receipt.logs);
    EXPECT_TRUE(read.receipt.logs->empty());
    EXPECT_EQ(read.receipt.blockNumber, mined["blockNumber"].toString().toStdString());
    EXPECT_EQ(Quantity(QString::fromStdString(read.transaction.value)), 4242);
    EXPECT_EQ(read.transaction.from, accounts[0].address.toStdString());
    EXPECT_EQ(read.transaction.hash, transfer.toStdString());
    EXPECT_EQ(read.block, Quantity(mined["blockNumber"]));
    EXPECT_GT(read.block, 0);
    EXPECT_EQ(read.unknownBlock, 0);
    EXPECT_EQ(read.unknownError, "4: Transaction not found");
    EXPECT_GT(read.estimate, 21000);
    EXPECT_EQ(read.call, 777);
    observer->Stop();
}

TEST_F(EthereumObserverTest, ANodeWithACertificateOfItsOwnIsReachedOnlyWhenTrustedForIt) {
    const auto certificates = velkor::test::TestCertificates::Make();
    velkor::test::LocalHttpsServer node(certificates, [](const velkor::test::TestHttpRequest&) {
        return velkor::test::TestHttpReply::Of(200, R"({"jsonrpc":"2.0","id":"1","result":"node"})");
    });
    ASSERT_TRUE(node.Start());
    QTemporaryDir folder;
    const QString caFile = folder.filePath("ca.pem");
    ASSERT_TRUE(certificates.WriteCaFile(caFile));
    // One digest is written in capitals with colons and the other in plain small letters. The case
    // that connects uses the first, so pins in that notation have to be understood.
    const std::string pin = certificates.server.digest(QCryptographicHash::Sha256).toHex(':').toUpper().toStdString();
    // This is the digest of the authority that issued the node's certificate. Pinning it does not
    // let the node in: a pin has to match the server's own certificate.
    const std::string otherPin = certificates.ca.digest(QCryptographicHash::Sha256).toHex().toStdString();
    struct Case {
        const char* name;
        std::vector<std::string> caFiles;
        std::vector<std::string> pins;
        bool connects;
    };
    const std::vector<Case> cases = {{"untrusted", {}, {}, false},
                                     {"another certificate pinned", {}, {otherPin}, false},
                                     {"its certificate pinned", {}, {pin}, true},
                                     {"its authority trusted", {caFile.toStdString()}, {}, true}};
    // One manager each, so no connection opened for one observer serves another.
    std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
    std::vector<std::unique_ptr<EthereumObserver>> observers;
    // Given its full size at the start. Each lambda below keeps a reference to the vector and its
    // own copy of i, so the errors are counted per case.
    std::vector<int> certificateErrors(cases.size(), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        velkor::config::ServerSettings settings;
        settings.nodes = {QUrl(node.BaseUrl())};
        settings.ca_files = cases[i].caFiles;
        settings.cert_sha256 = cases[i].pins;
        managers.push_back(std::make_unique<QNetworkAccessManager>());
        observers.push_back(std::make_unique<EthereumObserver>(kWallet, MakeDatabaseSettings(), settings,
                                                               managers.back().get(),
                                                               QStringLiteral("ethereum-sepolia")));
        QObject::connect(observers.back().get(), &EthereumObserver::ConnectionNotification,
                         [&certificateErrors, i](velkor::common::NotificationType type, const QString&) {
                             certificateErrors[i] += type == velkor::common::NotificationType::Error ? 1 : 0;
                         });
        observers.back()->Start();
    }
    const auto connected = [&](size_t i) {
        return observers[i]->GetConnectionState() == EthereumObserver::ConnectionState::Connected;
    };
    // Waits for both good connections and for an error from both refused ones. Checking the
    // refused cases without that error could pass merely because they had not got far enough yet.
    ASSERT_TRUE(WaitFor([&] { return connected(2) && connected(3) && certificateErrors[0] > 0 && certificateErrors[1] > 0; },
                        15000));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(connected(i), cases[i].connects) << cases[i].name;
    }
    for (auto& observer : observers) {
        observer->Stop();
    }
}

TEST_F(EthereumObserverTest, ANodeThatGoesAwayIsReconnectedToAndConnectsWhenItReturns) {
    velkor::test::EthereumChain chain(11155111, 1);
    auto observer = MakeObserver({QUrl(chain.RpcUrl())});
    // Pings every second, so three failed pings come within seconds; a reconnection 2 s later.
    observer->SetTimings(1000, 2000);
    int reconnects = 0;
    QObject::connect(observer.get(), &EthereumObserver::ConnectionNotification,
                     [&](velkor::common::NotificationType, const QString& text) {
                         // Other notices come through the same signal, so only texts that end in
                         // "reconnect" are counted.
                         reconnects += text.endsWith("reconnect") ? 1 : 0;
                     });
    observer->Start();
    ASSERT_TRUE(WaitFor([&] { return observer->GetConnectionState() == EthereumObserver::ConnectionState::Connected; },
                        15000));
    chain.StopNode();
    // The notice comes once the observer has given the node up, so the state checked next is
    // already Disconnected.
    ASSERT_TRUE(WaitFor([&] { return reconnects > 0; }, 20000));
    EXPECT_EQ(observer->GetConnectionState(), EthereumObserver::ConnectionState::Disconnected);
    // The observer knows just this one address, so the node has to come back under it, and moving
    // to the next node leads to the same one.
    chain.StartNode();
    ASSERT_TRUE(WaitFor([&] { return observer->GetConnectionState() == EthereumObserver::ConnectionState::Connected; },
                        20000));
    // The returned node answers requests again.
    const auto gasPrice = OnWorker([&] { return observer->SendRequestWithTimeout<web3::RequestGasPriceResult>(-1); });
    EXPECT_GT(gasPrice, 0);
    observer->Stop();
}
