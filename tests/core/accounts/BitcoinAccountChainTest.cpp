// The Bitcoin and Orvelle accounts as the Wallet builds them, against the local chains behind our
// Electrum front: receive addresses, balances, history, fee rates, building, signing and sending.

#include "AccountWalletFixture.h"

#include "app/utils/Float100.h"
#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "chains/TestKey.h"
#include "common/HeldPool.h"
#include "common/QueuedSpy.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/OrvelleAccount.h"
#include "core/accounts/ShownBalance.h"
#include "core/bitcoin/chain/Endorsement.h"
#include "core/bitcoin/chain/PaymentAddress.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/UtxoData.h"
#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/IWalletContext.h"
#include "core/hdwallet/AddressState.h"
#include "core/hdwallet/HDWalletState.h"
#include "core/hdwallet/KeyData.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/hdwallet/KeyRequest.h"
#include "core/orders/OrderAsset.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"
#include "core/transaction/BtcSendResult.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

namespace velkor::core::accounts {
namespace {

using test::Await;
using test::ElectrumChain;
using test::QueuedSpy;
using test::SpinUntil;

const std::vector<std::string> kPhrase = [] {
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    return words;
}();

uint16_t ClosedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const uint16_t port = server.serverPort();
    server.close();
    return port;
}

// A testnet address of a key nobody in the wallet holds.
std::string ForeignAddress(const std::string& hrp) {
    const auto key = test::TestKey::Random();
    const QByteArray hash = key.PubKeyHash();
    return bitcoin::chain::EncodeSegwitAddress(hrp, 0, bitcoin::chain::Bytes(hash.begin(), hash.end()));
}

std::optional<Balance> LastBalance(const QueuedSpy& spy) {
    if (spy.isEmpty()) {
        return std::nullopt;
    }
    return spy.last().first().value<Balance>();
}

bool WaitBalance(BitcoinAccount& account, QueuedSpy& spy, const Balance& expected, int ms = 60000) {
    return test::SpinAskingBalance(account, [&] { return LastBalance(spy) == expected; }, ms);
}

// The history row the store keeps of a transaction.
TxHistoryItem StoredHistory(test::AccountWallet& wallet, const std::string& txid) {
    std::optional<TxHistoryItem> item;
    if (!wallet.GetWallet().GetDatabase()->GetTxHistory(txid, item) || !item) {
        throw std::runtime_error("no history row of " + txid);
    }
    return *item;
}

// The current receive address, once the account has one (it is briefly absent while it moves on).
std::string CurrentAddress(BitcoinAccount& account) {
    std::optional<std::string> address;
    SpinUntil([&] { return (address = account.GetCurrentAddress()).has_value(); }, 30000);
    if (!address) {
        throw std::runtime_error("no current address");
    }
    return *address;
}

class AccountChain : public ::testing::Test {
protected:
    explicit AccountChain(ElectrumChain::Kind kind, ElectrumChain::Server server = ElectrumChain::Server::Front,
                          ElectrumChain::Relay relay = ElectrumChain::Relay::Regtest)
        : kind_(kind), server_(server), relay_(relay) {}

    // Every case gets a new chain, also when the whole program runs in one process: the cases pay
    // the same phrase's addresses and count on the balances and address indexes of a new chain.
    void SetUp() override {
        try {
            chain_ = std::make_unique<ElectrumChain>(kind_, 101, server_, relay_);
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
    }
    void TearDown() override { chain_.reset(); }

    static std::string Url() { return chain_->ElectrumUrl().toString().toStdString(); }
    // Pays a native segwit address of the chain through its output script (the launcher reads
    // only the address forms its node library knows); mines one block after it when mine is set.
    static ElectrumChain::Payment Fund(const std::string& address, const std::string& hrp, qint64 sats,
                                       bool mine = true) {
        const auto program = bitcoin::chain::DecodeSegwitAddress(hrp, address);
        if (!program) {
            throw std::runtime_error("not an address of the chain: " + address);
        }
        const bitcoin::chain::Bytes script =
            bitcoin::chain::Script::PayToWitness(program->version, program->program).GetBytes();
        return chain_->FundScript(QByteArray(reinterpret_cast<const char*>(script.data()),
                                             static_cast<qsizetype>(script.size())),
                                  sats, mine);
    }

    // The Wallet on the test network whose `server` entry lists `nodes`, and its account of `type`
    // with the observer started; waits for the first receive address.
    std::unique_ptr<test::AccountWallet> Open(const std::string& server, const std::vector<std::string>& nodes) {
        auto wallet = std::make_unique<test::AccountWallet>(
            kPhrase, test::ServersConfig("testnet", {{server, nodes}}, chain_->CaFile().toStdString()));
        return wallet;
    }

    // The Wallet on this chain's coin, its account (`account`) connected through the observer
    // (`observer`), started here.
    std::unique_ptr<test::AccountWallet> OpenConnected(BitcoinAccount*& account, bitcoin::BitcoinObserver*& observer) {
        const bool orvelle = kind_ == ElectrumChain::Kind::Orvelle;
        auto wallet = Open(orvelle ? "orvelle" : "bitcoin", {Url()});
        account = &dynamic_cast<BitcoinAccount&>(
            wallet->Account(orvelle ? coins::CoinType::Orvelle : coins::CoinType::Bitcoin));
        observer = orvelle ? wallet->GetWallet().GetOrvelleObserver() : wallet->GetWallet().GetBitcoinObserver();
        observer->Start();
        return wallet;
    }

    static std::unique_ptr<ElectrumChain> chain_;

private:
    const ElectrumChain::Kind kind_;
    const ElectrumChain::Server server_;
    const ElectrumChain::Relay relay_;
};

std::unique_ptr<ElectrumChain> AccountChain::chain_;

class BitcoinAccountChain : public AccountChain {
protected:
    explicit BitcoinAccountChain(ElectrumChain::Server server = ElectrumChain::Server::Front)
        : AccountChain(ElectrumChain::Kind::Bitcoin, server) {}
    // The wallet goes before its chain.
    void TearDown() override {
        balances_.reset();
        wallet_.reset();
        AccountChain::TearDown();
    }

    // Opens the wallet, connects its Bitcoin account and pays its current address each amount
    // (each payment mined and seen in the balance before the next).
    BitcoinAccount& ConnectAndFund(const std::vector<qint64>& payments) {
        wallet_ = Open("bitcoin", {Url()});
        auto& account = dynamic_cast<BitcoinAccount&>(wallet_->Account(coins::CoinType::Bitcoin));
        balances_ = std::make_unique<QueuedSpy>(&account, &IAccount::BalanceUpdated);
        wallet_->GetWallet().GetBitcoinObserver()->Start();
        Balance expected;
        for (const qint64 sats : payments) {
            Fund(CurrentAddress(account), "tb", sats);
            expected.confirmed += sats;
            if (!WaitBalance(account, *balances_, expected)) {
                throw std::runtime_error("payment not seen");
            }
        }
        return account;
    }

    // The one key that holds the coins after ConnectAndFund, with its address and script hash.
    struct FundedKey {
        hdwallet::KeyData key;
        std::string address;
        std::string scriptHash;
    };
    static FundedKey FundedKeyOf(BitcoinAccount& account) {
        const auto entries = Await(account.GetUtxo());
        if (entries.size() != 1 || !entries.front().key) {
            throw std::runtime_error("the coins are not on one key");
        }
        FundedKey funded{*entries.front().key, account.GetAddressByKey(*entries.front().key), {}};
        funded.scriptHash = account.GetAddressScriptHash(funded.address).value_or("");
        if (funded.scriptHash.empty()) {
            throw std::runtime_error("no script hash of " + funded.address);
        }
        return funded;
    }

    std::unique_ptr<test::AccountWallet> wallet_;
    std::unique_ptr<QueuedSpy> balances_;
};

// The cases that need no fault of the server run against our front and against ElectrumX from
// PyPI over the same node: our front and our client could agree on a mistake.
class BitcoinAccountOnServers : public BitcoinAccountChain,
                                public ::testing::WithParamInterface<ElectrumChain::Server> {
protected:
    BitcoinAccountOnServers() : BitcoinAccountChain(GetParam()) {}
};

std::string ServerName(const ::testing::TestParamInfo<ElectrumChain::Server>& info) {
    return info.param == ElectrumChain::Server::Front ? "Front" : "ElectrumX";
}

class OrvelleAccountChain : public AccountChain {
protected:
    OrvelleAccountChain() : AccountChain(ElectrumChain::Kind::Orvelle) {}
};

// Either chain relaying only what a node of the real network relays: btcd refusing non-standard
// transactions, the Orvelle chain refusing dust outputs.
class StandardRelayChain : public AccountChain, public ::testing::WithParamInterface<ElectrumChain::Kind> {
protected:
    StandardRelayChain() : AccountChain(GetParam(), ElectrumChain::Server::Front, ElectrumChain::Relay::Standard) {}
};

// The address is pinned because it is not the standard BIP-84 one: the key path text
// m/84'/0'/0'/0/0 is read with a leading index 0 after "m" (m/0/84'/0'/0'/0/0), which every
// key of existing wallets carries. The standard vector of this phrase is
// bc1qcr8te4kr609gcawutmrza0j4xv80jy8z306fyu; the value below was derived independently with the
// leading index.
TEST(BitcoinAccountKeys, ShowsTheProjectRuleAddressOfTheKnownPhrase) {
    std::vector<std::string> words(11, "abandon");
    words.push_back("about");
    test::AccountWallet wallet(words, {{"common", {{"net-type", "mainnet"}}}});
    auto& account = dynamic_cast<BitcoinAccount&>(wallet.Account(coins::CoinType::Bitcoin));
    ASSERT_FALSE(account.IsTestnet());
    hdwallet::KeyRequest request;
    request.SetCoin(account.GetCoin()).SetDeriveOnly(true).SetPath(hdwallet::DerivationPath::FromString("m/84'/0'/0'/0/0"));
    const auto key = wallet.GetHDWallet().GetCoinKeyData(request);
    ASSERT_TRUE(key);
    EXPECT_EQ(account.GetAddressByKey(*key), "bc1q6rpf2xtps4eqwerj53nshe4y80w7qk5xk60h76");
    // The account's own script hash of that address answers its own key; other forms answer nothing.
    EXPECT_TRUE(account.GetAddressScriptHash("bc1q6rpf2xtps4eqwerj53nshe4y80w7qk5xk60h76"));
    EXPECT_FALSE(account.GetAddressScriptHash("tb1q6rpf2xtps4eqwerj53nshe4y80w7qk5xk60h76"));
    EXPECT_FALSE(account.GetAddressScriptHash("1BvBMSEYstWetqTFn5Au4m4GFg7xJaNVN2"));

    auto& orvelle = dynamic_cast<BitcoinAccount&>(wallet.Account(coins::CoinType::Orvelle));
    EXPECT_EQ(orvelle.GetAddressByKey(*key).rfind("orv1q", 0), 0u);
}

TEST_P(BitcoinAccountOnServers, ShowsPaymentsAlsoThoseMinedWhileDisconnectedAfterMovingPastAClosedPort) {
    chain_->SetFeeRate(0.0002);
    const std::string closed = "wss://127.0.0.1:" + std::to_string(ClosedPort());
    auto wallet = Open("bitcoin", {closed, Url()});
    auto& account = dynamic_cast<BitcoinAccount&>(wallet->Account(coins::CoinType::Bitcoin));
    QueuedSpy addresses(&account, &IAccount::AddressUpdated);
    QueuedSpy balances(&account, &IAccount::BalanceUpdated);
    QueuedSpy histories(&account, &IAccount::HistoryUpdated);
    auto* observer = wallet->GetWallet().GetBitcoinObserver();
    observer->Start();
    // The closed port fails, the observer moves on after its 5 s pause and remembers the node.
    ASSERT_TRUE(SpinUntil([&] { return addresses.count() > 0; }, 40000));
    std::optional<std::string> lastNode;
    wallet->GetWallet().GetDatabase()->GetUserData(observer->ServiceName() + "::last-node-url", lastNode);
    EXPECT_EQ(lastNode.value_or(""), Url());

    const std::string first = addresses.last().first().value<std::string>();
    EXPECT_EQ(first.rfind("tb1q", 0), 0u);
    EXPECT_EQ(CurrentAddress(account), first);
    EXPECT_EQ(Await(account.GetAllAddresses()), std::vector<std::string>{first});

    const auto payment = chain_->Fund(QString::fromStdString(first), 150'000, true);
    // The subscription reports the payment; the balance follows and the address moves on.
    ASSERT_TRUE(WaitBalance(account, balances, Balance{150'000, 0}));
    ASSERT_TRUE(SpinUntil([&] { return account.GetCurrentAddress().value_or(first) != first; }, 30000));
    EXPECT_EQ(account.GetLastBalance(), (Balance{150'000, 0}));

    Await(account.UpdateHistory());
    const TxHistoryItem received = StoredHistory(*wallet, payment.txid.toStdString());
    EXPECT_EQ(received.direction, 0);
    EXPECT_EQ(received.amount, "0.0015");
    EXPECT_EQ(received.to, std::vector<std::string>{first});
    // Paid by the miner, whose address is written as the wallet writes it, read from the inputs.
    const auto miner = bitcoin::chain::DecodeSegwitAddress("bcrt", chain_->MiningAddress().toStdString());
    ASSERT_TRUE(miner);
    const std::string minerAddress = bitcoin::chain::EncodeSegwitAddress("tb", miner->version, miner->program);
    ASSERT_TRUE(received.from.has_value());
    ASSERT_FALSE(received.from->empty());
    for (const auto& sender : *received.from) {
        EXPECT_EQ(sender, minerAddress);
    }
    EXPECT_TRUE(received.mined);
    EXPECT_GT(received.timestamp, 0);
    // A final transaction is not fetched again.
    EXPECT_TRUE(Await(account.UpdateHistory()).items.empty());

    const FeeInfo fee = Await(account.UpdateNetworkFee());
    EXPECT_EQ(fee.value, 20'000);
    EXPECT_EQ(account.GetLastNetworkFee(), fee);

    // Offline: a second payment to the first address is mined; nothing can notify the wallet.
    observer->Stop();
    ASSERT_TRUE(SpinUntil([&] { return !account.IsConnected(); }, 10000));
    const auto second = chain_->Fund(QString::fromStdString(first), 70'000, true);
    observer->Start();
    ASSERT_TRUE(WaitBalance(account, balances, Balance{220'000, 0}));
    ASSERT_TRUE(SpinUntil(
        [&] {
            for (const auto& signal : histories) {
                for (const auto& item : signal.first().value<AddressHistory>().items) {
                    if (item.tx_hash == second.txid.toStdString()) {
                        return true;
                    }
                }
            }
            return false;
        },
        30000));
    observer->Stop();
}

// Every balance the account publishes while payments arrive, in the order the pool emits them.
class BalanceRecorder {
public:
    explicit BalanceRecorder(BitcoinAccount& account) {
        connection_ = QObject::connect(
            &account, &IAccount::BalanceUpdated, &account,
            [this](const Balance& balance) {
                std::lock_guard lock(mutex_);
                sums_.push_back(int256_t(balance.confirmed) + balance.unconfirmed);
            },
            Qt::DirectConnection);
    }
    ~BalanceRecorder() { QObject::disconnect(connection_); }

    std::vector<int256_t> Sums() const {
        std::lock_guard lock(mutex_);
        return sums_;
    }

private:
    QMetaObject::Connection connection_;
    mutable std::mutex mutex_;
    std::vector<int256_t> sums_;
};

// "150000 x3, 220000 x1": each run of equal sums once, with its length.
std::string Describe(const std::vector<int256_t>& sums) {
    std::string text;
    for (size_t i = 0; i < sums.size();) {
        size_t end = i;
        while (end < sums.size() && sums[end] == sums[i]) {
            ++end;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += sums[i].str() + " x" + std::to_string(end - i);
        i = end;
    }
    return text;
}

// Payments only add: whatever the account's own updates race with (the notification of each
// payment, the receive address moving on to a new key, refreshes asked by a page), no published
// balance may fall back to a sum that leaves a paid key out or that an earlier look computed.
TEST_P(BitcoinAccountOnServers, PublishedBalanceNeverFallsBackWhilePaymentsArriveAndTheAddressMoves) {
    BitcoinAccount& account = ConnectAndFund({});
    BalanceRecorder recorder(account);
    std::vector<std::future<Balance>> refreshes;
    // The refreshes before this one have ended.
    size_t ended = 0;
    const auto inFlight = [&] {
        while (ended < refreshes.size() &&
               refreshes[ended].wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            ++ended;
        }
        return refreshes.size() - ended;
    };
    qint64 expected = 0;
    for (const qint64 sats : {150'000, 70'000, 30'000}) {
        const std::string address = CurrentAddress(account);
        Fund(address, "tb", sats);
        expected += sats;
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        ASSERT_TRUE(SpinUntil(
            [&] {
                // A page asking for refreshes all the while, a few at a time. Asked at a fixed
                // rate, they queued faster than a server on two busy cores answered them (over 200
                // waiting after the third payment), and the address move, queued behind them all,
                // could miss its minute.
                if (sinceAsked.elapsed() >= 5 && inFlight() < 4) {
                    for (int i = 0; i < 4; ++i) {
                        refreshes.push_back(account.UpdateBalance());
                    }
                    sinceAsked.restart();
                }
                return LastBalance(*balances_) == Balance{expected, 0} &&
                       account.GetCurrentAddress().value_or(address) != address;
            },
            60000))
            << Describe(recorder.Sums());
    }
    for (auto& refresh : refreshes) {
        Await(std::move(refresh));
    }
    auto& pool = wallet_->GetWallet().GetThreadPool();
    ASSERT_TRUE(SpinUntil([&] { return pool.get_tasks_total() == 0; }, 60000));
    const std::vector<int256_t> sums = recorder.Sums();
    ASSERT_FALSE(sums.empty());
    EXPECT_TRUE(std::is_sorted(sums.begin(), sums.end())) << Describe(sums);
    EXPECT_EQ(sums.back(), expected);
    // What a page reads between updates is the last balance published.
    EXPECT_EQ(account.GetLastBalance(), (Balance{expected, 0}));
    wallet_->GetWallet().GetBitcoinObserver()->Stop();
}

// After a restart without a connection the account knows the paid key from its stored history but
// cannot check the keys after it: it publishes no balance rather than a sum that may leave paid keys
// out, keeps the last one, and publishes the whole balance once it is connected.
TEST_P(BitcoinAccountOnServers, ARestartedWalletPublishesNoBalanceUntilItCanCheckEveryKey) {
    ConnectAndFund({150'000});
    balances_.reset();
    wallet_->Restart();
    auto& account = dynamic_cast<BitcoinAccount&>(wallet_->Account(coins::CoinType::Bitcoin));
    balances_ = std::make_unique<QueuedSpy>(&account, &IAccount::BalanceUpdated);
    BalanceRecorder recorder(account);
    try {
        const Balance offline = Await(account.UpdateBalance());
        ADD_FAILURE() << "a balance of " << (int256_t(offline.confirmed) + offline.unconfirmed).str()
                      << " summed without a connection";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "not every key could be checked");
    }
    EXPECT_TRUE(recorder.Sums().empty()) << Describe(recorder.Sums());
    EXPECT_EQ(account.GetLastBalance(), (Balance{150'000, 0}));

    wallet_->GetWallet().GetBitcoinObserver()->Start();
    ASSERT_TRUE(WaitBalance(account, *balances_, Balance{150'000, 0}));
    const std::vector<int256_t> sums = recorder.Sums();
    EXPECT_TRUE(std::all_of(sums.begin(), sums.end(), [](const int256_t& sum) { return sum == 150'000; }))
        << Describe(sums);
    wallet_->GetWallet().GetBitcoinObserver()->Stop();
}

// One unspent output as "txid:vout value @height"; lists of them are sorted, so the store's and the
// server's lists are equal when they name the same outputs at the same heights.
std::string OutputText(const std::string& txid, int64_t vout, int64_t value, int64_t height) {
    return txid + ":" + std::to_string(vout) + " " + std::to_string(value) + " @" + std::to_string(height);
}

std::vector<std::string> StoredOutputs(test::AccountWallet& wallet, const std::string& coinUid,
                                       const hdwallet::DerivationPath& path) {
    std::optional<bitcoin::UtxoData> stored;
    if (!wallet.GetWallet().GetDatabase()->GetBtcUtxos(coinUid, path, stored)) {
        throw std::runtime_error("the stored outputs could not be read");
    }
    std::vector<std::string> texts;
    if (stored) {
        for (const auto& entry : *stored) {
            for (const auto& utxo : entry.utxos) {
                texts.push_back(OutputText(utxo.tx_hash, utxo.tx_pos, utxo.value, utxo.height));
            }
        }
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::vector<std::string> ServerOutputs(test::ElectrumTestClient& server, const std::string& scriptHash) {
    std::vector<std::string> texts;
    const QJsonArray unspent =
        server.Result("blockchain.scripthash.listunspent", {QString::fromStdString(scriptHash)}).toArray();
    for (const auto& item : unspent) {
        const QJsonObject output = item.toObject();
        texts.push_back(OutputText(output.value("tx_hash").toString().toStdString(),
                                   output.value("tx_pos").toInteger(), output.value("value").toInteger(),
                                   output.value("height").toInteger()));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::string Join(const std::vector<std::string>& texts) {
    std::string joined;
    for (const auto& text : texts) {
        joined += (joined.empty() ? "" : ", ") + text;
    }
    return "[" + joined + "]";
}

// Looks at a key's unspent outputs run side by side (a send's selection, the notification of each
// change, the refreshes after a send, the swap handlers), and their answers may come back in any
// order. Once the store holds what the server says after a payment or a spend, no look asked
// before it may put back what it was told, and when all is quiet the store holds the server's list.
TEST_P(BitcoinAccountOnServers, StoredOutputsOfAKeyNeverFallBackWhileLooksRaceItsPaymentsAndSpends) {
    chain_->SetFeeRate(0.0001);
    BitcoinAccount& account = ConnectAndFund({100'000});
    const FundedKey funded = FundedKeyOf(account);
    const hdwallet::KeyData& key = funded.key;
    const std::string& address = funded.address;
    const std::string& scriptHash = funded.scriptHash;
    const std::string coinUid = account.GetCoin()->coin_uid;
    test::ElectrumTestClient server(chain_->ElectrumUrl(), chain_->CaFile());
    auto& pool = wallet_->GetWallet().GetThreadPool();
    constexpr int kLookers = 6;

    // Runs `change` on a thread of its own while looks of the key's outputs race it; the looks stop
    // once the store has held the server's new list. `mines`: the change mines every transaction
    // waiting, so the server's list is settled only once it names none unconfirmed.
    const auto race = [&](const std::string& name, bool mines, const std::function<void()>& change) {
        std::atomic<bool> stop{false};
        std::atomic<int> running{kLookers};
        std::atomic<int> looks{0};
        std::vector<std::thread> lookers;
        for (int i = 0; i < kLookers; ++i) {
            lookers.emplace_back([&] {
                while (!stop.load()) {
                    try {
                        account.GetUTXOs(key, true);
                    } catch (const std::exception&) {
                        // A failed look (also a request the server did not answer in time under
                        // load) stores nothing; only what is stored is checked.
                    }
                    ++looks;
                    // Looks still overlap every change, but leave the server room for the change's
                    // own requests: back to back, six lookers kept ElectrumX (one thread) so busy on
                    // two loaded cores that the spend's requests waited past their time limit.
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                --running;
            });
        }
        std::future<bitcoin::UtxoData> selection;
        // A send's selection reads the stored outputs, asking the server while a change is pending.
        const auto select = [&] {
            if (!selection.valid() || selection.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                selection = account.GetUtxo();
            }
        };
        SpinUntil([&] { return select(), looks.load() >= 2 * kLookers; }, 30000);
        const std::vector<std::string> before = ServerOutputs(server, scriptHash);
        std::future<void> changed = std::async(std::launch::async, change);
        SpinUntil([&] { return select(), changed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                  60000);
        std::vector<std::string> settled;
        try {
            changed.get();
            // A server that indexes on its own time (ElectrumX polls its node) shows the change a
            // moment later; every change here alters the list. It may also show a payment mined with
            // its block in the mempool first, when its mempool poll came between the two: that
            // list is on its way, not the one the store must end with.
            const auto unconfirmed = [](const std::vector<std::string>& outputs) {
                return std::any_of(outputs.begin(), outputs.end(),
                                   [](const std::string& output) { return output.ends_with(" @0"); });
            };
            SpinUntil(
                [&] {
                    settled = ServerOutputs(server, scriptHash);
                    return settled != before && !(mines && unconfirmed(settled));
                },
                30000);
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
        bool seenFinal = false;
        std::vector<std::string> fallback;
        const auto watch = [&] {
            const std::vector<std::string> stored = StoredOutputs(*wallet_, coinUid, key.path);
            if (stored == settled) {
                seenFinal = true;
            } else if (seenFinal && fallback.empty()) {
                fallback = stored;
            }
            return stored;
        };
        EXPECT_TRUE(SpinUntil([&] { return select(), watch(), seenFinal; }, 60000))
            << name << ": the store never held " << Join(settled);
        stop = true;
        SpinUntil([&] { return watch(), running.load() == 0 && pool.get_tasks_total() == 0; }, 60000);
        for (auto& looker : lookers) {
            looker.join();
        }
        EXPECT_TRUE(fallback.empty()) << name << ": after " << Join(settled) << " the store went back to "
                                      << Join(fallback);
        EXPECT_EQ(watch(), settled) << name;
    };

    for (int round = 1; round <= 3; ++round) {
        const std::string prefix = "round " + std::to_string(round) + ", ";
        race(prefix + "payment", false, [&] { Fund(address, "tb", 30'000, false); });
        race(prefix + "block", true, [&] { chain_->Mine(1); });
        race(prefix + "mined payment", true, [&] { Fund(address, "tb", 20'000); });
        race(prefix + "spend", false, [&] {
            BitcoinAccount::SendBuildParams params;
            params.amount = 40'000;
            params.address = ForeignAddress("tb");
            const auto built = account.BuildTransactionForSend(params).get();
            account.SendTransaction(built.ToTransactionData()).get();
        });
    }
    wallet_->GetWallet().GetBitcoinObserver()->Stop();
}

std::string BalanceText(const std::string& confirmed, const std::string& unconfirmed) {
    return confirmed + "/" + unconfirmed;
}

// The stored balance of a key as "confirmed/unconfirmed" ("none" without a row), and the server's.
std::string StoredBalance(test::AccountWallet& wallet, const std::string& coinUid,
                          const hdwallet::DerivationPath& path) {
    std::optional<bitcoin::electrum::BtcBalance> stored;
    if (!wallet.GetWallet().GetDatabase()->GetBtcBalance(coinUid, path, stored)) {
        throw std::runtime_error("the stored balance could not be read");
    }
    return stored ? BalanceText(stored->confirmed.str(), stored->unconfirmed.str()) : "none";
}

std::string ServerBalance(test::ElectrumTestClient& server, const std::string& scriptHash) {
    const QJsonObject balance =
        server.Result("blockchain.scripthash.get_balance", {QString::fromStdString(scriptHash)}).toObject();
    return BalanceText(std::to_string(balance.value("confirmed").toInteger()),
                       std::to_string(balance.value("unconfirmed").toInteger()));
}

// Whether the server's history of the script hash names txid in a block.
bool MinedIn(test::ElectrumTestClient& server, const std::string& scriptHash, const QString& txid) {
    const QJsonArray history =
        server.Result("blockchain.scripthash.get_history", {QString::fromStdString(scriptHash)}).toArray();
    return std::any_of(history.begin(), history.end(), [&](const QJsonValue& item) {
        return item.toObject().value("tx_hash").toString() == txid && item.toObject().value("height").toInt() > 0;
    });
}

// The receive address of the account's key at `index`, derived without asking the account.
std::string ReceiveAddressAt(test::AccountWallet& wallet, BitcoinAccount& account, uint32_t index) {
    hdwallet::KeyRequest request;
    auto path = account.GetCoin()->GetDerivationPath();
    path.SetAddressIndex(index);
    request.SetCoin(account.GetCoin()).SetDeriveOnly(true).SetPath(path);
    const auto key = wallet.GetHDWallet().GetCoinKeyData(request);
    if (!key) {
        throw std::runtime_error("no key at index " + std::to_string(index));
    }
    return account.GetAddressByKey(*key);
}

// A key paid and mined before the wallet subscribes it (its address handed out ahead by a second
// copy of the wallet, or paid in the moment before the subscription reached the server) gets no
// notification of that payment: nothing changes once the server has the subscription. The answer
// to the subscription tells of it. Here a swap takes that key, which nothing else looks at again
// while the swap holds it: from the answer alone it must count as used, in the balance and history.
TEST_P(BitcoinAccountOnServers, AKeyPaidBeforeItIsSubscribedCountsAsUsedFromTheSubscriptionsAnswer) {
    BitcoinAccount& account = ConnectAndFund({});
    ASSERT_EQ(CurrentAddress(account), ReceiveAddressAt(*wallet_, account, 0));
    const std::string ahead = ReceiveAddressAt(*wallet_, account, 1);
    const auto early = Fund(ahead, "tb", 60'000);
    // Indexed before the wallet subscribes the key, so the server has no change left to tell of.
    test::ElectrumTestClient server(chain_->ElectrumUrl(), chain_->CaFile());
    ASSERT_TRUE(SpinUntil([&] { return MinedIn(server, account.GetAddressScriptHash(ahead).value_or(""), early.txid); },
                          30000));
    const auto swapKey = Await(account.GetSwapKeyDataGuard(coins::CategoryIndexType::Receive));
    ASSERT_TRUE(swapKey);
    ASSERT_EQ(account.GetAddressByKey(*swapKey->GetKeyData()), ahead);
    EXPECT_TRUE(WaitBalance(account, *balances_, Balance{60'000, 0}, 30000))
        << "published " << (LastBalance(*balances_) ? LastBalance(*balances_)->confirmed.str() : "nothing");
    Await(account.UpdateHistory());
    std::optional<TxHistoryItem> received;
    ASSERT_TRUE(wallet_->GetWallet().GetDatabase()->GetTxHistory(early.txid.toStdString(), received));
    ASSERT_TRUE(received) << "the payment is not in the history";
    EXPECT_EQ(received->to, std::vector<std::string>{ahead});
    wallet_->GetWallet().GetBitcoinObserver()->Stop();
}

std::vector<std::string> OutputTexts(const bitcoin::UtxoData& data) {
    std::vector<std::string> texts;
    for (const auto& entry : data) {
        for (const auto& utxo : entry.utxos) {
            texts.push_back(OutputText(utxo.tx_hash, utxo.tx_pos, utxo.value, utxo.height));
        }
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// A payment the wallet hears of while the server refuses the key's balance and outputs (or only
// its outputs) cannot be recorded then; once the server answers again, the wallet's own history run
// must bring the key's stored balance and outputs to the server's, with no new payment or rescan.
// Meanwhile a look at the key's outputs must never take the list from before the payment.
TEST_F(BitcoinAccountChain, AKeyPaidWhileItsBalanceOrOutputsAreRefusedIsRefreshedOnceTheServerAnswers) {
    BitcoinAccount& account = ConnectAndFund({100'000});
    const FundedKey funded = FundedKeyOf(account);
    const hdwallet::KeyData& key = funded.key;
    const std::string& address = funded.address;
    const std::string& scriptHash = funded.scriptHash;
    const std::string coinUid = account.GetCoin()->coin_uid;
    test::ElectrumTestClient server(chain_->ElectrumUrl(), chain_->CaFile());
    auto& pool = wallet_->GetWallet().GetThreadPool();
    const QString balanceMethod = "blockchain.scripthash.get_balance";
    const QString outputsMethod = "blockchain.scripthash.listunspent";
    // The balance and the outputs can also be worked out from the key's history and its
    // transactions: those are refused as well, so that nothing can refresh them.
    const QString transactionMethod = "blockchain.transaction.get";

    struct Case {
        const char* name;
        QStringList refused;
        qint64 sats;
    };
    const Case cases[] = {
        {"balance and outputs refused", {balanceMethod, outputsMethod, transactionMethod}, 30'000},
        {"outputs refused", {outputsMethod, transactionMethod}, 20'000},
    };
    qint64 expected = 100'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = StoredOutputs(*wallet_, coinUid, key.path);
        chain_->RefuseMethods(c.refused);
        const auto payment = Fund(address, "tb", c.sats);
        expected += c.sats;
        const std::string paid = BalanceText(std::to_string(expected), "0");
        // The server names the payment mined; the wallet's own refreshes of the notified key fail
        // now. A history run cannot refresh it either and must not count as done.
        ASSERT_TRUE(SpinUntil([&] { return MinedIn(server, scriptHash, payment.txid); }, 30000));
        ASSERT_TRUE(SpinUntil([&] { return pool.get_tasks_total() == 0; }, 60000));
        EXPECT_ANY_THROW(Await(account.UpdateHistory()));
        if (!c.refused.contains(balanceMethod)) {
            // The balance could be refreshed, the outputs could not: the stored ones are older
            // than the stored balance and must not be handed to a send.
            EXPECT_EQ(StoredBalance(*wallet_, coinUid, key.path), paid);
            ASSERT_EQ(StoredOutputs(*wallet_, coinUid, key.path), before);
            auto look = std::async(std::launch::async, [&] { return account.GetUTXOs(key, false); });
            ASSERT_TRUE(SpinUntil([&] { return look.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                  60000));
            try {
                EXPECT_NE(OutputTexts(look.get()), before) << "a look took the outputs from before the payment";
            } catch (...) {
                // Refused: nothing stale was handed out.
            }
        }

        chain_->RefuseMethods({});
        // The next history run; asked for every few seconds here, as its period is minutes.
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        const bool settled = SpinUntil(
            [&] {
                if (StoredBalance(*wallet_, coinUid, key.path) == ServerBalance(server, scriptHash) &&
                    StoredOutputs(*wallet_, coinUid, key.path) == ServerOutputs(server, scriptHash)) {
                    return true;
                }
                if (sinceAsked.elapsed() > 3000) {
                    account.UpdateHistory();
                    sinceAsked.restart();
                }
                return false;
            },
            60000);
        EXPECT_TRUE(settled) << "stored " << StoredBalance(*wallet_, coinUid, key.path) << " "
                             << Join(StoredOutputs(*wallet_, coinUid, key.path)) << ", server "
                             << ServerBalance(server, scriptHash) << " "
                             << Join(ServerOutputs(server, scriptHash));
        EXPECT_TRUE(WaitBalance(account, *balances_, Balance{static_cast<uint64_t>(expected), 0}));
        EXPECT_EQ(OutputTexts(Await(account.GetUtxo())), ServerOutputs(server, scriptHash));
        std::optional<std::vector<bitcoin::electrum::BtcTransactionHistoryElement>> history;
        ASSERT_TRUE(wallet_->GetWallet().GetDatabase()->GetBtcTxHistory(coinUid, key.path, history));
        ASSERT_TRUE(history);
        EXPECT_TRUE(std::any_of(history->begin(), history->end(), [&](const auto& element) {
            return element.tx_hash == payment.txid.toStdString();
        })) << "the history run that refreshed the key stores its history";
    }
    wallet_->GetWallet().GetBitcoinObserver()->Stop();
}

// The server lists a payment to the wallet in a block that does not hold it: its history names a
// height, its Merkle branch leads nowhere. The account takes the block only from a proof, so the
// payment stays unconfirmed (incoming, not spendable) until a block really holds it; the server's
// word used to make it confirmed at once.
TEST_F(BitcoinAccountChain, APaymentListedInABlockWithoutAProofStaysUnconfirmedUntilItIsMined) {
    BitcoinAccount& account = ConnectAndFund({100'000});
    const std::string address = CurrentAddress(account);
    const std::string scriptHash = account.GetAddressScriptHash(address).value_or("");
    ASSERT_FALSE(scriptHash.empty());
    const ElectrumChain::Payment paid = Fund(address, "tb", 40'000, false);
    ASSERT_TRUE(WaitBalance(account, *balances_, Balance{100'000, 40'000, 40'000}));

    test::ElectrumTestClient honest(chain_->HonestElectrumUrl(), chain_->CaFile());
    const std::string txid = paid.txid.toStdString();
    const std::string raw = honest.Result("blockchain.transaction.get", {paid.txid}).toString().toStdString();
    const int height = chain_->Height();
    nlohmann::json history = nlohmann::json::array();
    for (const auto& entry : honest.Result("blockchain.scripthash.get_history", {QString::fromStdString(scriptHash)})
                                 .toArray()) {
        const std::string listed = entry.toObject().value("tx_hash").toString().toStdString();
        if (listed != txid) {
            history.push_back({{"tx_hash", listed}, {"height", entry.toObject().value("height").toInt()}});
        }
    }
    history.push_back({{"tx_hash", txid}, {"height", height}});
    QJsonObject verbose = honest.Result("blockchain.transaction.get", {paid.txid, true}).toObject();
    verbose["confirmations"] = 1;
    verbose["blockhash"] = QString(64, 'b');
    verbose["time"] = verbose["blocktime"] = 1'700'000'000;
    chain_->SetLies({{"hide", {txid}},
                     {"raw", {{txid, raw}}},
                     {"verbose", {{txid, nlohmann::json::parse(QJsonDocument(verbose).toJson().toStdString())}}},
                     {"history", {{scriptHash, history}}},
                     {"merkle", {{txid, {{"block_height", height}, {"merkle", {std::string(64, 'a')}}, {"pos", 1}}}}}});
    Await(account.UpdateBalance());
    // A block mined without the payment makes the lie's block a real one: still no proof.
    const ElectrumChain::Payment other = Fund(ForeignAddress("tb"), "tb", 10'000, true);
    ASSERT_FALSE(other.txid.isEmpty());
    Await(account.UpdateBalance());
    EXPECT_FALSE(WaitBalance(account, *balances_, Balance{140'000, 0}, 5000));
    // Only the proved coins are confirmed; the payment is pending, or (where the server's own
    // balance answers, which leaves out what it hides) not counted at all.
    const Balance last = LastBalance(*balances_).value_or(Balance{});
    EXPECT_EQ(last.confirmed, 100'000);
    EXPECT_EQ(last.unconfirmed, int256_t(last.incoming));
    const auto utxos = Await(account.GetUtxo());
    for (const auto& entry : utxos) {
        for (const auto& utxo : entry.utxos) {
            if (utxo.tx_hash == txid) {
                EXPECT_EQ(utxo.height, 0) << "an unproved output counts as mined";
            }
        }
    }

    // Once a block holds it and the server tells the truth, its proof makes it confirmed.
    chain_->SetLies({{"clear", true}});
    chain_->Mine(1);
    EXPECT_TRUE(WaitBalance(account, *balances_, Balance{140'000, 0}));
}

// The receive key is paid while the server refuses histories: the notified key cannot be checked,
// and the walk that moves the address finds it neither used nor known to be free. No second
// notification of that payment comes, so once the server answers again the account must move the
// address on and publish the balance by itself, with no new payment and no refresh asked by a page.
TEST_F(BitcoinAccountChain, TheAddressMovesOnFromAKeyPaidWhileItsHistoryWasRefused) {
    BitcoinAccount& account = ConnectAndFund({});
    const std::string address = CurrentAddress(account);
    const std::string scriptHash = account.GetAddressScriptHash(address).value_or("");
    ASSERT_FALSE(scriptHash.empty());
    test::ElectrumTestClient server(chain_->ElectrumUrl(), chain_->CaFile());
    auto& pool = wallet_->GetWallet().GetThreadPool();
    chain_->RefuseMethods({"blockchain.scripthash.get_history"});
    Fund(address, "tb", 40'000);
    ASSERT_TRUE(SpinUntil(
        [&] {
            const QJsonObject balance =
                server.Result("blockchain.scripthash.get_balance", {QString::fromStdString(scriptHash)}).toObject();
            return balance.value("confirmed").toInteger() == 40'000;
        },
        30000));
    // The notification has been handled, and every check of the paid key failed.
    ASSERT_TRUE(SpinUntil([&] { return pool.get_tasks_total() == 0; }, 60000));
    ASSERT_EQ(account.GetCurrentAddress().value_or(address), address);
    chain_->RefuseMethods({});
    EXPECT_TRUE(SpinUntil(
        [&] {
            return account.GetCurrentAddress().value_or(address) != address &&
                   LastBalance(*balances_) == Balance{40'000, 0};
        },
        60000))
        << "address " << account.GetCurrentAddress().value_or("none");
    wallet_->GetWallet().GetBitcoinObserver()->Stop();
}

TEST_P(BitcoinAccountOnServers, SendsAreMinedWithTheirChangeAndAWholeBalanceSendLeavesZero) {
    chain_->SetFeeRate(0.0001);
    BitcoinAccount& account = ConnectAndFund({100'000, 40'000});
    auto& wallet = wallet_;
    auto& balances = *balances_;

    // Generic path: 120 000 needs both outputs, smallest first; the change returns to the wallet.
    const std::string payee = ForeignAddress("tb");
    auto params = std::make_shared<transaction::BtcBuildParams>("send");
    params->amount = 120'000;
    params->address = payee;
    const auto built = std::dynamic_pointer_cast<transaction::BtcBuildResult>(Await(account.BuildTransaction(params)));
    ASSERT_TRUE(built);
    ASSERT_FALSE(built->HasError()) << built->GetError();
    const auto& tx = *built->GetSignedTransaction();
    ASSERT_EQ(tx.inputs.size(), 2u);
    ASSERT_EQ(tx.outputs.size(), 2u);
    const uint64_t fee = static_cast<uint64_t>(*built->GetSendTxFee());
    // The fee assumed in the last attempt: at least what the signed transaction needs, and at most
    // what it needed with the signatures of the attempt before, which may be a byte longer each.
    EXPECT_GE(fee, CalculateTxFee(10'000, GetTxVirtualSize(tx)));
    EXPECT_LE(fee, CalculateTxFee(10'000, GetTxVirtualSize(tx) + tx.inputs.size()));
    EXPECT_EQ(tx.outputs[0].value, 120'000u);
    EXPECT_EQ(tx.outputs[1].value, 140'000u - 120'000u - fee);
    EXPECT_EQ(built->GetValue("send-total-amount"), std::to_string(120'000 + fee));

    const auto sent = Await(account.SendTransaction(built));
    ASSERT_FALSE(sent->HasError()) << sent->GetError();
    EXPECT_EQ(sent->GetValue("send-txid"), bitcoin::chain::HashToHex(tx.Txid()));
    chain_->Mine(1);
    const Balance afterSend{140'000 - 120'000 - fee, 0};
    ASSERT_TRUE(WaitBalance(account, balances, afterSend));
    Await(account.UpdateHistory());
    const TxHistoryItem outgoing = StoredHistory(*wallet, bitcoin::chain::HashToHex(tx.Txid()));
    EXPECT_EQ(outgoing.direction, 1);
    EXPECT_EQ(outgoing.to, std::vector<std::string>{payee});
    EXPECT_EQ(outgoing.amount, "0.0012");

    // The swap workers' search finds the payment at the payee's script hash, newest first, and
    // stops at confirmed transactions older than the given time.
    const auto payeeHash = account.GetAddressScriptHash(payee);
    ASSERT_TRUE(payeeHash);
    const std::string sentId = bitcoin::chain::HashToHex(tx.Txid());
    const auto isSent = [&](const bitcoin::electrum::TransactionVerbose& found) { return found.txid == sentId; };
    const auto found = Await(account.FindTransaction(*payeeHash, isSent, std::nullopt));
    ASSERT_TRUE(found);
    // The payee's script (servers write its address each in their own form).
    const auto payeeProgram = bitcoin::chain::DecodeSegwitAddress("tb", payee);
    ASSERT_TRUE(payeeProgram);
    const bitcoin::chain::Bytes payeeScript =
        bitcoin::chain::Script::PayToWitness(payeeProgram->version, payeeProgram->program).GetBytes();
    EXPECT_EQ(found->vout.at(0).scriptPubKey.hex,
              QByteArray(reinterpret_cast<const char*>(payeeScript.data()), static_cast<qsizetype>(payeeScript.size()))
                  .toHex()
                  .toStdString());
    const int64_t later = (QDateTime::currentSecsSinceEpoch() + 3600) * 1000;
    EXPECT_FALSE(Await(account.FindTransaction(*payeeHash, isSent, later)));

    // Send path: the whole balance with the fee taken out of it.
    BitcoinAccount::SendBuildParams all;
    all.amount = static_cast<uint64_t>(afterSend.confirmed);
    all.address = ForeignAddress("tb");
    all.subtract_fee = true;
    const auto whole = Await(account.BuildTransactionForSend(all));
    EXPECT_EQ(whole.transaction.outputs.size(), 1u);
    EXPECT_EQ(whole.total_amount, static_cast<uint64_t>(afterSend.confirmed));
    EXPECT_EQ(Await(account.SendTransaction(whole.ToTransactionData())), bitcoin::chain::HashToHex(whole.transaction.Txid()));
    chain_->Mine(1);
    ASSERT_TRUE(WaitBalance(account, balances, Balance{0, 0}));
    wallet->GetWallet().GetBitcoinObserver()->Stop();
}

// A swap keeps only its signed lock: the change key's guard is gone long before the broadcast, and
// the account looks at its keys meanwhile, which finds the change key still without history; a
// wallet restarted in between (its swap-locked change key read back locked) finds the same. The
// broadcast must still make the change count: the balance read 0 for good while the chain held it.
TEST_P(BitcoinAccountOnServers, TheChangeOfAPaymentSentWithoutItsKeyGuardCountsInTheBalance) {
    chain_->SetFeeRate(0.0001);
    // Two outputs: the second case has coins to spend also where the first one's change is lost.
    BitcoinAccount* account = &ConnectAndFund({100'000, 40'000});
    uint64_t held = 140'000;
    const auto shown = [&] {
        const auto last = LastBalance(*balances_).value_or(Balance{});
        return " (published " + last.confirmed.str() + " confirmed, " + last.unconfirmed.str() + " unconfirmed)";
    };
    // The restart first: a change key left unused by the other case would be taken again, and
    // its history would then show the payment after the restart.
    for (const bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "restarted before the broadcast" : "guard dropped before the broadcast");
        BitcoinAccount::SendBuildParams params;
        params.amount = 30'000;
        params.address = ForeignAddress("tb");
        BitcoinAccount::TransactionData data = Await(account->BuildTransactionForSend(params)).ToTransactionData();
        ASSERT_EQ(data.transaction.outputs.size(), 2u);
        ASSERT_EQ(data.key_guards.size(), 1u);
        const hdwallet::KeyData changeKey = *data.key_guards.front()->GetKeyData();
        ASSERT_EQ(data.transaction.outputs[1].script,
                  bitcoin::chain::Script::PayToWitnessPublicKeyHash(changeKey.public_key));
        const uint64_t change = data.transaction.outputs[1].value;
        const uint64_t spent = data.transaction.outputs[0].value + change + data.fee;
        if (restart) {
            const hdwallet::HDWalletState states(wallet::IWalletContext::Of(&wallet_->GetWallet())->GetDatabaseSettings());
            ASSERT_TRUE(states.SaveState(account->GetCoin()->coin_uid,
                                         hdwallet::AddressState(*data.key_guards.front()).SetSwapLocked(true)));
        }
        data.key_guards.clear();
        if (restart) {
            balances_.reset();
            wallet_->Restart();
            account = &dynamic_cast<BitcoinAccount&>(wallet_->Account(coins::CoinType::Bitcoin));
            balances_ = std::make_unique<QueuedSpy>(account, &IAccount::BalanceUpdated);
            wallet_->GetWallet().GetBitcoinObserver()->Start();
            ASSERT_TRUE(WaitBalance(*account, *balances_, Balance{held, 0})) << shown();
        }
        EXPECT_EQ(Await(account->UpdateBalance()), (Balance{held, 0}));

        const std::string txid = Await(account->SendTransaction(data));
        EXPECT_EQ(txid, bitcoin::chain::HashToHex(data.transaction.Txid()));
        // While the payment waits in the mempool the spent outputs still count as confirmed and
        // their spend as unconfirmed; the change adds to the unconfirmed part.
        const Balance pending{held, int256_t(change) - int256_t(spent)};
        EXPECT_TRUE(WaitBalance(*account, *balances_, pending, 30000)) << "unconfirmed change not counted" << shown();
        chain_->Mine(1);
        held = held - spent + change;
        EXPECT_TRUE(WaitBalance(*account, *balances_, Balance{held, 0})) << "mined change not counted" << shown();
        const auto outputs = Await(account->GetUtxo());
        EXPECT_TRUE(std::any_of(outputs.begin(), outputs.end(), [&](const bitcoin::KeyUtxos& entry) {
            return entry.key && entry.key->path == changeKey.path && entry.utxos.size() == 1 &&
                   entry.utxos.front().tx_hash == txid && static_cast<uint64_t>(entry.utxos.front().value) == change;
        })) << "the change is not among the outputs a next payment can spend";
    }
    wallet_->GetWallet().GetBitcoinObserver()->Stop();
}

// A task of the Wallet's pool that waited for another task of the same pool (a build for the
// balance, the fee rate or the outputs, a rescan for the balance and the outputs) deadlocked once
// every worker ran such a task: the ones they waited for stayed queued behind them for good.
TEST_F(BitcoinAccountChain, ASendAndARescanFinishWhileEveryWorkerOfThePoolRunsAnOperationOfTheAccount) {
    chain_->SetFeeRate(0.0001);
    BitcoinAccount& account = ConnectAndFund({100'000});

    // Every worker is held until the account's operations are queued behind them; then each takes
    // one of them at once and the queue still holds more.
    test::HeldPool held(wallet_->GetWallet().GetThreadPool());
    std::vector<std::future<BitcoinAccount::SendBuildResult>> builds;
    std::vector<std::future<std::shared_ptr<transaction::IBuildResult>>> genericBuilds;
    // Both build paths of a send, one per worker between them.
    for (uint32_t i = 0; i < held.Workers(); ++i) {
        if (i % 2 == 0) {
            BitcoinAccount::SendBuildParams payment;
            payment.amount = 30'000 + i;
            payment.address = ForeignAddress("tb");
            builds.push_back(account.BuildTransactionForSend(payment));
        } else {
            auto generic = std::make_shared<transaction::BtcBuildParams>("send");
            generic->amount = 20'000 + i;
            generic->address = ForeignAddress("tb");
            genericBuilds.push_back(account.BuildTransaction(generic));
        }
    }
    QueuedSpy scans(&account, &IAccount::ScanningBlockchainStateChanged);
    account.RescanBlockchain();
    held.Release();

    std::vector<BitcoinAccount::SendBuildResult> built;
    for (auto& build : builds) {
        built.push_back(Await(std::move(build), 120000));
        EXPECT_FALSE(built.back().has_error) << built.back().error;
    }
    for (auto& build : genericBuilds) {
        const auto result = Await(std::move(build), 120000);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->HasError()) << result->GetError();
    }
    ASSERT_TRUE(SpinUntil([&] { return scans.count() >= 2; }, 120000)) << "the rescan did not end";
    EXPECT_TRUE(scans.at(0).first().toBool());
    EXPECT_FALSE(scans.last().first().toBool());
    EXPECT_FALSE(account.IsScanningBlockchain());

    // One of the sends built in the full pool goes out and is mined with its change.
    const BitcoinAccount::SendBuildResult& payment = built.front();
    EXPECT_EQ(Await(account.SendTransaction(payment.ToTransactionData())),
              bitcoin::chain::HashToHex(payment.transaction.Txid()));
    chain_->Mine(1);
    const uint64_t spent = payment.amount + payment.fee;
    EXPECT_TRUE(WaitBalance(account, *balances_, Balance{100'000 - spent, 0}));
    wallet_->GetWallet().GetBitcoinObserver()->Stop();
}

TEST_F(BitcoinAccountChain, RefusalsAndImpossibleBuildsAreAnsweredWithTheirTexts) {
    chain_->SetFeeRate(0.0001);
    BitcoinAccount& account = ConnectAndFund({50'000});
    auto& wallet = wallet_;

    const auto build = [&](const std::string& type, std::optional<uint256_t> amount, std::optional<std::string> to,
                           bool subtract = false) {
        auto params = std::make_shared<transaction::BtcBuildParams>(type);
        params->amount = amount;
        params->address = to;
        params->subtract_fee = subtract;
        return Await(account.BuildTransaction(params));
    };
    const std::string payee = ForeignAddress("tb");
    struct Case {
        const char* what;
        std::shared_ptr<transaction::IBuildResult> result;
        const char* error;
    };
    const Case cases[] = {
        {"fund type", build("fund", 1000, payee), "unsupported tx type"},
        {"no address", build("send", 1000, std::nullopt), "invalid address"},
        {"no amount", build("send", std::nullopt, payee), "invalid amount"},
        {"zero", build("send", 0, payee), "amount is zero"},
        {"2^64", build("send", uint256_t(1) << 64, payee), "amount is too large"},
        {"main network address", build("send", 1000, ForeignAddress("bc")), "unsupported address type"},
        {"bad checksum", build("send", 1000, payee.substr(0, payee.size() - 1) + (payee.back() == 'q' ? "p" : "q")),
         "can not decode destination address"},
        {"more than held", build("send", 60'000, payee), "not enought utxos amount"},
        // Subtracting the fee never lets the inputs fall short of the outputs.
        {"more than held, fee subtracted", build("send", 80'000, payee, true), "not enought utxos amount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.result);
        EXPECT_TRUE(c.result->HasError());
        EXPECT_EQ(c.result->GetError(), c.error);
    }

    // Send path with the rate given: a change below the dust limit is left to the fee, so the
    // payment has one output and spends the whole 50 000 (1 in, 1 out: about 110 virtual bytes).
    BitcoinAccount::SendBuildParams nearlyAll;
    nearlyAll.address = payee;
    nearlyAll.amount = 50'000 - 110 - 100;
    nearlyAll.fee_info = FeeInfo{account.GetCoin(), 1000};
    const auto dusty = Await(account.BuildTransactionForSend(nearlyAll));
    EXPECT_EQ(dusty.transaction.outputs.size(), 1u);
    EXPECT_EQ(dusty.total_amount, 50'000u);
    EXPECT_GT(dusty.fee, CalculateTxFee(1000, GetTxVirtualSize(dusty.transaction)));
    nearlyAll.amount = uint256_t(1) << 64;
    try {
        Await(account.BuildTransactionForSend(nearlyAll));
        ADD_FAILURE() << "an amount of 2^64 built";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "amount is too large");
    }

    // The server's refusal text reaches the send result.
    const auto built = build("send", 20'000, payee);
    ASSERT_FALSE(built->HasError()) << built->GetError();
    chain_->SetFaults(true, false);
    const auto refused = Await(account.SendTransaction(built));
    EXPECT_TRUE(refused->HasError());
    EXPECT_EQ(refused->GetError(), "broadcast refused by the test server");
    chain_->SetFaults(false, false);
    EXPECT_FALSE(Await(account.SendTransaction(built))->HasError());
    wallet->GetWallet().GetBitcoinObserver()->Stop();
}

TEST_P(BitcoinAccountOnServers, SwapKeysPassTheCurrentAddressByAndStayLockedAcrossARestart) {
    auto wallet = Open("bitcoin", {Url()});
    std::string current;
    hdwallet::DerivationPath swapPath;
    {
        auto& account = dynamic_cast<BitcoinAccount&>(wallet->Account(coins::CoinType::Bitcoin));
        wallet->GetWallet().GetBitcoinObserver()->Start();
        current = CurrentAddress(account);
        auto guard = Await(account.GetSwapKeyDataGuard(coins::CategoryIndexType::Receive));
        ASSERT_TRUE(guard);
        swapPath = guard->GetKeyData()->path;
        EXPECT_NE(account.GetAddressByKey(*guard->GetKeyData()), current);
        EXPECT_EQ(swapPath.GetAddressIndex(), 1u);
        // Dropping the guard keeps the key locked and its saved state.
        EXPECT_FALSE(guard->GetUnlockOnRelease());
        EXPECT_FALSE(guard->GetRemoveStateOnRelease());
    }
    wallet->Restart();
    auto& account = dynamic_cast<BitcoinAccount&>(wallet->Account(coins::CoinType::Bitcoin));
    wallet->GetWallet().GetBitcoinObserver()->Start();
    EXPECT_EQ(CurrentAddress(account), current);
    // A swap resumed after the restart finds its key, still locked, so no receive address takes it.
    const auto found = Await(account.FindSwapKeyDataGuard(swapPath));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetKeyData()->path, swapPath);
    EXPECT_TRUE(found->GetKeyData()->locked.load());
    const auto next = Await(account.GetSwapKeyDataGuard(coins::CategoryIndexType::Receive));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetKeyData()->path.GetAddressIndex(), 2u);
    wallet->GetWallet().GetBitcoinObserver()->Stop();
}

TEST_P(BitcoinAccountOnServers, ASyncFetchesEachTransactionOnceAndAResyncNoneAgain) {
    // Payments to the first addresses of a wallet that has never synced, three to each of four.
    wallet_ = Open("bitcoin", {Url()});
    auto& account = dynamic_cast<BitcoinAccount&>(wallet_->Account(coins::CoinType::Bitcoin));
    std::set<std::string> paid;
    std::set<std::string> paidKeys;
    uint64_t total = 0;
    for (int i = 0; i < 12; ++i) {
        const std::string address = ReceiveAddressAt(*wallet_, account, i % 4);
        paid.insert(Fund(address, "tb", 20'000 + i, i % 4 == 3).txid.toStdString());
        paidKeys.insert(account.GetAddressScriptHash(address).value_or(""));
        total += 20'000 + i;
    }
    // A server that indexes on its own time (ElectrumX polls its node) has seen the last block.
    test::ElectrumTestClient server(chain_->ElectrumUrl(), chain_->CaFile());
    ASSERT_TRUE(SpinUntil(
        [&] { return server.Result("blockchain.headers.subscribe").toObject().value("height").toInt() == chain_->Height(); },
        30000));
    std::map<std::string, int> fetches;
    // The script hashes whose history is asked for.
    std::set<std::string> histories;
    std::mutex fetchesMutex;
    const auto count = [&](const QString& request) {
        const auto json = nlohmann::json::parse(request.toStdString(), nullptr, false);
        if (json.is_object() && json.value("method", "") == "blockchain.transaction.get") {
            std::lock_guard lock(fetchesMutex);
            ++fetches[json.at("params").at(0).get<std::string>()];
        }
        if (json.is_object() && json.value("method", "") == "blockchain.scripthash.get_history") {
            std::lock_guard lock(fetchesMutex);
            histories.insert(json.at("params").at(0).get<std::string>());
        }
    };
    const auto sync = [&](BitcoinAccount& synced) {
        auto* observer = wallet_->GetWallet().GetBitcoinObserver();
        const auto connection = QObject::connect(observer, &bitcoin::BitcoinObserver::Send, count);
        observer->Start();
        EXPECT_TRUE(SpinUntil([&] { return synced.IsConnected(); }, 30000));
        Await(synced.UpdateHistory(), 120000);
        EXPECT_EQ(Await(synced.UpdateBalance(), 120000).confirmed, total);
        observer->Stop();
        QObject::disconnect(connection);
    };
    sync(account);
    // Each payment once; the miner's key-hash inputs show what they spend, so nothing else.
    std::set<std::string> fetched;
    for (const auto& [txid, times] : fetches) {
        EXPECT_EQ(times, 1) << txid;
        fetched.insert(txid);
    }
    EXPECT_EQ(fetched, paid);
    for (const auto& txid : paid) {
        EXPECT_TRUE(StoredHistory(*wallet_, txid).mined) << txid;
    }

    // A restart syncs again from the store: no transaction is asked for again, nor the history of
    // a paid key, whose stored list has the status its subscription answers.
    fetches.clear();
    histories.clear();
    wallet_->Restart();
    sync(dynamic_cast<BitcoinAccount&>(wallet_->Account(coins::CoinType::Bitcoin)));
    EXPECT_TRUE(fetches.empty());
    for (const auto& scriptHash : paidKeys) {
        EXPECT_EQ(histories.count(scriptHash), 0u) << scriptHash;
    }
}

TEST_P(BitcoinAccountOnServers, AFirstSyncAsksEachKeyOnceAndNoHistoryPastTheKeysTheScanChecks) {
    // One payment to each of the first 30 receive addresses of a wallet that has never synced.
    constexpr int kPaid = 30;
    wallet_ = Open("bitcoin", {Url()});
    auto& account = dynamic_cast<BitcoinAccount&>(wallet_->Account(coins::CoinType::Bitcoin));
    uint64_t total = 0;
    for (int i = 0; i < kPaid; ++i) {
        Fund(ReceiveAddressAt(*wallet_, account, i), "tb", 30'000 + i, i % 10 == 9);
        total += 30'000 + i;
    }
    test::ElectrumTestClient server(chain_->ElectrumUrl(), chain_->CaFile());
    ASSERT_TRUE(SpinUntil(
        [&] { return server.Result("blockchain.headers.subscribe").toObject().value("height").toInt() == chain_->Height(); },
        30000));
    std::map<std::string, int> sent;
    std::mutex sentMutex;
    auto* observer = wallet_->GetWallet().GetBitcoinObserver();
    const auto connection = QObject::connect(observer, &bitcoin::BitcoinObserver::Send, [&](const QString& request) {
        const auto json = nlohmann::json::parse(request.toStdString(), nullptr, false);
        if (json.is_object()) {
            std::lock_guard lock(sentMutex);
            ++sent[json.value("method", "")];
        }
    });
    observer->Start();
    ASSERT_TRUE(SpinUntil([&] { return account.IsConnected(); }, 30000));
    // The pass a caller asks for and the one the connection schedules both run.
    Await(account.UpdateHistory(), 120000);
    QTest::qWait(1500);
    Await(account.UpdateHistory(), 120000);
    EXPECT_EQ(Await(account.UpdateBalance(), 120000).confirmed, total);
    observer->Stop();
    QObject::disconnect(connection);

    std::lock_guard lock(sentMutex);
    std::string counts;
    for (const auto& [method, times] : sent) {
        counts += method + "=" + std::to_string(times) + " ";
    }
    // The scan checks the receive keys up to 10 past the last paid one and the first 20 change
    // keys: no history is asked twice, nor for a key past those, but for the shown address's key,
    // which each move of the address checks again for a payment.
    EXPECT_LE(sent["blockchain.scripthash.get_history"], (kPaid + 9) + 20 + 3) << counts;
    // Each paid key's balance and outputs once, and the current address's.
    EXPECT_LE(sent["blockchain.scripthash.get_balance"], kPaid + 1) << counts;
    EXPECT_LE(sent["blockchain.scripthash.listunspent"], kPaid + 1) << counts;
    EXPECT_EQ(sent["blockchain.transaction.get"], kPaid) << counts;
}

// The script hashes a wallet asks the server about while it lives (or until Stop), by method.
class KeyLooks {
public:
    explicit KeyLooks(bitcoin::BitcoinObserver* observer) {
        connection_ = QObject::connect(observer, &bitcoin::BitcoinObserver::Send, [this](const QString& request) {
            const auto json = nlohmann::json::parse(request.toStdString(), nullptr, false);
            if (!json.is_object() || !json.contains("params") || !json.at("params").is_array() ||
                json.at("params").empty() || !json.at("params").at(0).is_string()) {
                return;
            }
            std::lock_guard lock(mutex_);
            asked_[json.value("method", "")].insert(json.at("params").at(0).get<std::string>());
        });
    }
    ~KeyLooks() { Stop(); }
    void Stop() { QObject::disconnect(connection_); }
    bool Asked(const std::string& method, const std::string& param) const {
        std::lock_guard lock(mutex_);
        const auto found = asked_.find(method);
        return found != asked_.end() && found->second.count(param) != 0;
    }

private:
    QMetaObject::Connection connection_;
    mutable std::mutex mutex_;
    std::map<std::string, std::set<std::string>> asked_;
};

// A sync from a store that holds no balances, outputs or histories (a first sync, a rescan) works
// each key's balance and outputs out from its history and transactions instead of asking for them,
// wherever the status its subscription answered confirms the history. What it stores must be what
// the server answers, also for keys whose outputs are spent in the mempool, which the server counts
// as a negative unconfirmed balance and no longer lists, and for change and payments in the mempool.
TEST_P(BitcoinAccountOnServers, AFirstSyncStoresEachKeysBalanceAndOutputsAsTheServerAnswersThemWithoutAskingForThem) {
    chain_->SetFeeRate(0.0001);
    BitcoinAccount& account = ConnectAndFund({100'000, 50'000, 70'000});
    // In the mempool: a send that needs two of the paid outputs, with its change, and a payment.
    // Any two of them cover it with its fee and none alone does, whatever order the key lists
    // its outputs in (120,000 did not: 50,000 and 70,000 first made a send of three).
    BitcoinAccount::SendBuildParams send;
    send.amount = 110'000;
    send.address = ForeignAddress("tb");
    const auto built = Await(account.BuildTransactionForSend(send));
    ASSERT_EQ(built.transaction.inputs.size(), 2u);
    Await(account.SendTransaction(built.ToTransactionData()));
    Fund(CurrentAddress(account), "tb", 40'000, false);
    const int256_t total = 220'000 - 110'000 - int256_t(built.fee) + 40'000;
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    ASSERT_TRUE(SpinUntil(
        [&] {
            const auto last = LastBalance(*balances_);
            if (last && int256_t(last->confirmed) + last->unconfirmed == total) {
                return true;
            }
            if (sinceAsked.elapsed() > 3000) {
                account.UpdateBalance();
                sinceAsked.restart();
            }
            return false;
        },
        60000));
    auto* observer = wallet_->GetWallet().GetBitcoinObserver();
    observer->Stop();
    ASSERT_TRUE(SpinUntil([&] { return !account.IsConnected(); }, 10000));
    const std::string coinUid = account.GetCoin()->coin_uid;
    auto database = wallet_->GetWallet().GetDatabase();
    ASSERT_TRUE(database->RemoveBtcUtxos(coinUid));
    ASSERT_TRUE(database->RemoveBtcBalance(coinUid));
    ASSERT_TRUE(database->RemoveBtcTxHistory(coinUid));

    balances_.reset();
    wallet_->Restart();
    auto& synced = dynamic_cast<BitcoinAccount&>(wallet_->Account(coins::CoinType::Bitcoin));
    observer = wallet_->GetWallet().GetBitcoinObserver();
    KeyLooks asked(observer);
    observer->Start();
    ASSERT_TRUE(SpinUntil([&] { return synced.IsConnected(); }, 30000));
    Await(synced.UpdateHistory(), 120000);
    const Balance published = Await(synced.UpdateBalance(), 120000);
    EXPECT_EQ(int256_t(published.confirmed) + published.unconfirmed, total);
    asked.Stop();

    test::ElectrumTestClient server(chain_->ElectrumUrl(), chain_->CaFile());
    Balance served;
    int spentInMempool = 0;
    int paidInMempool = 0;
    for (int change = 0; change <= 1; ++change) {
        for (int index = 0; index < 6; ++index) {
            hdwallet::KeyRequest request;
            auto path = synced.GetCoin()->GetDerivationPath();
            path.SetChange(change);
            path.SetAddressIndex(index);
            request.SetCoin(synced.GetCoin()).SetDeriveOnly(true).SetPath(path);
            const auto key = wallet_->GetHDWallet().GetCoinKeyData(request);
            ASSERT_TRUE(key);
            const std::string scriptHash = synced.GetAddressScriptHash(synced.GetAddressByKey(*key)).value_or("");
            SCOPED_TRACE(path.ToString());
            if (server.Result("blockchain.scripthash.get_history", {QString::fromStdString(scriptHash)})
                    .toArray()
                    .isEmpty()) {
                continue;
            }
            const QJsonObject balance =
                server.Result("blockchain.scripthash.get_balance", {QString::fromStdString(scriptHash)}).toObject();
            const Balance keyBalance{static_cast<uint64_t>(balance.value("confirmed").toInteger()),
                                     balance.value("unconfirmed").toInteger()};
            served += keyBalance;
            spentInMempool += keyBalance.unconfirmed < 0 ? 1 : 0;
            paidInMempool += keyBalance.unconfirmed > 0 ? 1 : 0;
            EXPECT_EQ(StoredBalance(*wallet_, coinUid, key->path), ServerBalance(server, scriptHash));
            EXPECT_EQ(StoredOutputs(*wallet_, coinUid, key->path), ServerOutputs(server, scriptHash));
            EXPECT_FALSE(asked.Asked("blockchain.scripthash.get_balance", scriptHash)) << "balance asked";
            EXPECT_FALSE(asked.Asked("blockchain.scripthash.listunspent", scriptHash)) << "outputs asked";
        }
    }
    // Keys whose outputs the send spends, and the change and the payment.
    EXPECT_GE(spentInMempool, 1);
    EXPECT_GE(paidInMempool, 1);
    EXPECT_EQ(published.confirmed, served.confirmed);
    EXPECT_EQ(published.unconfirmed, served.unconfirmed);
    // Of the mempool's outputs to the wallet the send's change is its own; the payment from
    // outside waits apart.
    EXPECT_EQ(published.incoming, 40'000);
    observer->Stop();
}

// Keys paid while the wallet was away are found by the history pass after the reconnection, since
// no notification can tell of them; their balances and outputs are then refreshed all together,
// from the histories just asked where the statuses confirm them, not asked key by key.
TEST_P(BitcoinAccountOnServers, KeysPaidWhileAwayAreRefreshedFromTheirNewHistoriesAfterTheReconnection) {
    BitcoinAccount& account = ConnectAndFund({100'000, 50'000, 70'000});
    const bitcoin::UtxoData before = Await(account.GetUtxo());
    auto* observer = wallet_->GetWallet().GetBitcoinObserver();
    observer->Stop();
    ASSERT_TRUE(SpinUntil([&] { return !account.IsConnected(); }, 10000));
    std::vector<std::pair<hdwallet::KeyData, std::string>> paid;
    qint64 added = 0;
    for (const auto& entry : before) {
        ASSERT_TRUE(entry.key);
        const std::string address = account.GetAddressByKey(*entry.key);
        Fund(address, "tb", 11'000 + added, true);
        added += 11'000 + added;
        paid.emplace_back(*entry.key, account.GetAddressScriptHash(address).value_or(""));
    }
    ASSERT_FALSE(paid.empty());
    // A server that indexes on its own time (ElectrumX polls its node) has seen the last block.
    test::ElectrumTestClient server(chain_->ElectrumUrl(), chain_->CaFile());
    ASSERT_TRUE(SpinUntil(
        [&] { return server.Result("blockchain.headers.subscribe").toObject().value("height").toInt() == chain_->Height(); },
        30000));
    KeyLooks asked(observer);
    observer->Start();
    ASSERT_TRUE(SpinUntil([&] { return account.IsConnected(); }, 30000));
    Await(account.UpdateHistory(), 120000);
    EXPECT_EQ(Await(account.UpdateBalance(), 120000), (Balance{static_cast<uint64_t>(220'000 + added), 0}));
    asked.Stop();
    const std::string coinUid = account.GetCoin()->coin_uid;
    for (const auto& [key, scriptHash] : paid) {
        SCOPED_TRACE(key.path.ToString());
        EXPECT_EQ(StoredBalance(*wallet_, coinUid, key.path), ServerBalance(server, scriptHash));
        EXPECT_EQ(StoredOutputs(*wallet_, coinUid, key.path), ServerOutputs(server, scriptHash));
        EXPECT_FALSE(asked.Asked("blockchain.scripthash.get_balance", scriptHash)) << "balance asked";
        EXPECT_FALSE(asked.Asked("blockchain.scripthash.listunspent", scriptHash)) << "outputs asked";
    }
    observer->Stop();
}

TEST_F(BitcoinAccountChain, ASearchPolledAgainAsksOnlyForWhatItReturnsAndWhatIsNotMined) {
    wallet_ = Open("bitcoin", {Url()});
    auto& account = dynamic_cast<BitcoinAccount&>(wallet_->Account(coins::CoinType::Bitcoin));
    auto* observer = wallet_->GetWallet().GetBitcoinObserver();
    observer->Start();
    ASSERT_TRUE(SpinUntil([&] { return account.IsConnected(); }, 30000));
    // A script of nobody in the wallet, as a swap contract is: paid twice, both mined.
    const std::string address = ForeignAddress("tb");
    const std::string older = Fund(address, "tb", 30'000).txid.toStdString();
    const std::string newer = Fund(address, "tb", 31'000).txid.toStdString();
    const std::string scriptHash = account.GetAddressScriptHash(address).value_or("");
    ASSERT_FALSE(scriptHash.empty());
    std::map<std::string, int> fetches;
    std::mutex fetchesMutex;
    const auto connection = QObject::connect(observer, &bitcoin::BitcoinObserver::Send, [&](const QString& request) {
        const auto json = nlohmann::json::parse(request.toStdString(), nullptr, false);
        if (json.is_object() && json.value("method", "") == "blockchain.transaction.get") {
            std::lock_guard lock(fetchesMutex);
            ++fetches[json.at("params").at(0).get<std::string>()];
        }
    });
    const auto counted = [&] {
        std::lock_guard lock(fetchesMutex);
        auto taken = fetches;
        fetches.clear();
        return taken;
    };
    const auto find = [&](const std::string& txid) {
        return Await(account.FindTransaction(
            scriptHash, [txid](const bitcoin::electrum::TransactionVerbose& tx) { return tx.txid == txid; },
            std::nullopt));
    };

    auto found = find(older);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->confirmations.value_or(0), 2);
    EXPECT_EQ(counted(), (std::map<std::string, int>{{older, 1}, {newer, 1}}));
    // Later looks ask again for the transaction they return, never for the mined one walked past;
    // the count the caller gets moves on with the chain.
    for (int block = 0; block < 2; ++block) {
        found = find(older);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->confirmations.value_or(0), 2 + block);
        EXPECT_EQ(counted(), (std::map<std::string, int>{{older, 1}}));
        chain_->Mine(1);
    }
    // A payment in the mempool is asked for on every look, and its block is seen once mined.
    const std::string pending = Fund(address, "tb", 32'000, false).txid.toStdString();
    ASSERT_TRUE(SpinUntil([&] { return find(pending).has_value(); }, 30000));
    counted();
    for (int look = 0; look < 2; ++look) {
        ASSERT_TRUE(find(newer));
    }
    EXPECT_EQ(counted(), (std::map<std::string, int>{{pending, 2}, {newer, 2}}));
    EXPECT_FALSE(find(pending)->confirmations.value_or(0) >= 1);
    chain_->Mine(1);
    ASSERT_TRUE(SpinUntil([&] { return find(pending)->confirmations.value_or(0) == 1; }, 30000));
    QObject::disconnect(connection);
    observer->Stop();
}

TEST_P(BitcoinAccountOnServers, WithoutAFeeEstimateTheRelayFeeRaisedToTheConfiguredFloorIsTaken) {
    // The node has seen too little to estimate: the server answers -1.
    chain_->SetFeeRate(0);
    struct Case {
        std::optional<uint64_t> floor;
        uint64_t rate;
    };
    // btcd relays from 0.00001 coins per 1000 vbytes: 1000 units.
    for (const Case& c : {Case{std::nullopt, 1000}, Case{3000, 3000}, Case{500, 1000}}) {
        SCOPED_TRACE(c.floor ? std::to_string(*c.floor) : "no floor");
        nlohmann::json config = test::ServersConfig("testnet", {{"bitcoin", {Url()}}}, chain_->CaFile().toStdString());
        if (c.floor) {
            config["testnet"]["servers"]["bitcoin"]["min-fee-rate"] = *c.floor;
        }
        test::AccountWallet wallet(kPhrase, config);
        auto& account = dynamic_cast<BitcoinAccount&>(wallet.Account(coins::CoinType::Bitcoin));
        wallet.GetWallet().GetBitcoinObserver()->Start();
        ASSERT_TRUE(SpinUntil([&] { return account.IsConnected(); }, 30000));
        EXPECT_EQ(Await(account.UpdateNetworkFee()).value, c.rate);
        wallet.GetWallet().GetBitcoinObserver()->Stop();
    }
}

TEST_F(BitcoinAccountChain, WithoutAnEstimateOrARelayFeeTheFloorOrTheBuiltInRateIsTaken) {
    chain_->SetFeeRate(0);
    chain_->RefuseMethods({"blockchain.relayfee"});
    for (const auto& [floor, rate] : std::vector<std::pair<std::optional<uint64_t>, uint64_t>>{{std::nullopt, 1000}, {2500, 2500}}) {
        nlohmann::json config = test::ServersConfig("testnet", {{"bitcoin", {Url()}}}, chain_->CaFile().toStdString());
        if (floor) {
            config["testnet"]["servers"]["bitcoin"]["min-fee-rate"] = *floor;
        }
        test::AccountWallet wallet(kPhrase, config);
        auto& account = dynamic_cast<BitcoinAccount&>(wallet.Account(coins::CoinType::Bitcoin));
        wallet.GetWallet().GetBitcoinObserver()->Start();
        ASSERT_TRUE(SpinUntil([&] { return account.IsConnected(); }, 30000));
        EXPECT_EQ(Await(account.UpdateNetworkFee()).value, rate);
        wallet.GetWallet().GetBitcoinObserver()->Stop();
    }
    chain_->RefuseMethods({});
}

INSTANTIATE_TEST_SUITE_P(Servers, BitcoinAccountOnServers,
                         ::testing::Values(ElectrumChain::Server::Front, ElectrumChain::Server::ElectrumX), ServerName);

TEST_F(OrvelleAccountChain, SpendsWithForkSignaturesAtAFixedFeeOnTheOrvelleChain) {
    auto wallet = Open("orvelle", {Url()});
    auto& account = dynamic_cast<OrvelleAccount&>(wallet->Account(coins::CoinType::Orvelle));
    QueuedSpy addresses(&account, &IAccount::AddressUpdated);
    QueuedSpy balances(&account, &IAccount::BalanceUpdated);
    auto* observer = wallet->GetWallet().GetOrvelleObserver();
    // Disconnected, even the fixed fee is refused.
    try {
        Await(account.UpdateNetworkFee());
        ADD_FAILURE() << "a fee while disconnected";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "fee price update failed for ORV: orvelle observer not connected");
    }
    observer->Start();
    ASSERT_TRUE(SpinUntil([&] { return addresses.count() > 0; }, 30000));
    const std::string address = CurrentAddress(account);
    EXPECT_EQ(address.rfind("torv1q", 0), 0u);

    Fund(address, "torv", 500'000);
    ASSERT_TRUE(WaitBalance(account, balances, Balance{500'000, 0}));

    BitcoinAccount::SendBuildParams send;
    send.amount = 200'000;
    send.address = ForeignAddress("torv");
    const auto built = Await(account.BuildTransactionForSend(send));
    // 1 unit per virtual byte. The fee is the one an earlier candidate of the fee loop needed,
    // whose signature may have been a byte longer.
    EXPECT_GE(built.fee, GetTxVirtualSize(built.transaction));
    EXPECT_LE(built.fee, GetTxVirtualSize(built.transaction) + built.transaction.inputs.size());
    // The endorsement ends with the fork's byte and verifies only over the fork's preimage.
    const auto& witness = built.transaction.inputs.at(0).witness;
    ASSERT_EQ(witness.size(), 2u);
    EXPECT_EQ(witness[0].back(), 0x41);
    const auto parsed = account.ParseEndorsement(witness[0]);
    ASSERT_TRUE(parsed);
    const auto scriptCode = bitcoin::chain::Script::KeyHashScriptCode(witness[1]);
    EXPECT_TRUE(account.CheckSignature(parsed->second, bitcoin::chain::sighash::kAll, witness[1], scriptCode,
                                       built.transaction, 0, bitcoin::chain::ScriptVersion::WitnessV0, 500'000));
    EXPECT_FALSE(bitcoin::chain::CheckSignature(parsed->second, bitcoin::chain::sighash::kAll, witness[1], scriptCode,
                                                built.transaction, 0, bitcoin::chain::ScriptVersion::WitnessV0,
                                                500'000, {}));

    // The same spend signed the Bitcoin way is refused by the Orvelle chain's own check.
    auto bitcoinSigned = built.transaction;
    {
        hdwallet::KeyRequest request;
        request.SetFilter([&](const hdwallet::KeyData& key) { return key.public_key == witness[1]; });
        // The accounts derive on their coin's own copy of the HD wallet.
        const auto entry = wallet->GetWallet().FindCoinEntry(*account.GetCoin());
        ASSERT_TRUE(entry);
        const auto key = std::get<0>(*entry)->Lock()->FindKeyData(request);
        ASSERT_TRUE(key);
        bitcoin::chain::Bytes endorsement;
        ASSERT_TRUE(bitcoin::chain::CreateEndorsement(endorsement, key->private_key, scriptCode, bitcoinSigned, 0,
                                                      bitcoin::chain::sighash::kAll,
                                                      bitcoin::chain::ScriptVersion::WitnessV0, 500'000, {}, {}));
        bitcoinSigned.inputs[0].witness[0] = endorsement;
    }
    BitcoinAccount::TransactionData foreign{bitcoinSigned, built.fee, built.amount, built.total_amount, {}};
    try {
        Await(account.SendTransaction(foreign));
        ADD_FAILURE() << "a Bitcoin signature accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("mandatory-script-verify-flag-failed"), std::string::npos) << e.what();
    }

    const std::string txid = Await(account.SendTransaction(built.ToTransactionData()));
    EXPECT_EQ(txid, bitcoin::chain::HashToHex(built.transaction.Txid()));
    chain_->Mine(1);
    ASSERT_TRUE(WaitBalance(account, balances, Balance{500'000 - 200'000 - built.fee, 0}));

    // Sent again, the mined transaction is out, whatever words the node refuses it with: the chain
    // holds it. Another spend of its input is refused as spending a spent input.
    EXPECT_EQ(Await(account.SendTransaction(built.ToTransactionData())), txid);
    auto doubleSpend = built;
    doubleSpend.transaction.outputs[0].value -= 1000;
    try {
        Await(account.SendTransaction(doubleSpend.ToTransactionData()));
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(account.CheckBroadcastError(true, e.what())) << e.what();
        EXPECT_FALSE(account.CheckBroadcastError(false, e.what())) << e.what();
    }
    EXPECT_TRUE(account.CheckBroadcastError(true, "Missing Inputs"));

    // The fee needs no server: it is answered while the server reads and never answers.
    chain_->SetFaults(false, true);
    EXPECT_EQ(Await(account.UpdateNetworkFee(), 2000).value, 1000);
    observer->Stop();
}


// What a node refuses after SEND is refused before it: the dust limit of a payment is that of its
// recipient's output type, and a payment at that limit is relayed.
TEST_P(StandardRelayChain, APaymentAtItsOutputTypesDustLimitIsRelayedAndOneBelowIsRefusedBeforeItIsSent) {
    const bool orvelle = GetParam() == ElectrumChain::Kind::Orvelle;
    const std::string hrp = orvelle ? "torv" : "tb";
    BitcoinAccount* connected = nullptr;
    bitcoin::BitcoinObserver* observer = nullptr;
    const auto wallet = OpenConnected(connected, observer);
    auto& account = *connected;
    QueuedSpy balances(&account, &IAccount::BalanceUpdated);
    Fund(CurrentAddress(account), hrp, 1'000'000);
    Balance held{1'000'000, 0};
    ASSERT_TRUE(WaitBalance(account, balances, held));

    const auto random = [](size_t size) {
        bitcoin::chain::Bytes bytes(size);
        for (auto& byte : bytes) {
            byte = static_cast<uint8_t>(QRandomGenerator::global()->bounded(256));
        }
        return bytes;
    };
    const auto legacy = [&](uint8_t version) {
        bitcoin::chain::PaymentAddress address;
        address.version = version;
        const auto hash = random(20);
        std::copy(hash.begin(), hash.end(), address.hash.begin());
        return address.ToString();
    };
    struct Case {
        const char* type;
        std::string address;
        uint64_t limit;  // what nodes relay at 3 units per virtual byte of the output and its spend
    };
    const Case cases[] = {
        {"P2PKH", legacy(bitcoin::chain::PaymentAddress::kTestnetKeyHash), 546},
        {"P2SH", legacy(bitcoin::chain::PaymentAddress::kTestnetScriptHash), 540},
        {"P2WPKH", bitcoin::chain::EncodeSegwitAddress(hrp, 0, random(20)), 294},
        {"P2WSH", bitcoin::chain::EncodeSegwitAddress(hrp, 0, random(32)), 330},
        {"P2TR", bitcoin::chain::EncodeSegwitAddress(hrp, 1, random(32)), 330},
    };
    const std::string expectedRefusal = "amount is below the dust limit of ";
    const FeeInfo rate{account.GetCoin(), 2000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(account.GetDustLimit(c.address), c.limit);
        BitcoinAccount::SendBuildParams send;
        send.address = c.address;
        send.fee_info = rate;

        // The node's own rule at these values: one unit below the limit is refused, the limit is
        // taken (the chain's miner pays the output, mined at once).
        const auto script = [&] {
            send.amount = c.limit;
            const auto built = Await(account.BuildTransactionForSend(send));
            return built.transaction.outputs.at(0).script.GetBytes();
        }();
        const QByteArray scriptBytes(reinterpret_cast<const char*>(script.data()), qsizetype(script.size()));
        try {
            chain_->FundScript(scriptBytes, static_cast<qint64>(c.limit - 1), false);
            ADD_FAILURE() << "the node relayed dust";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("dust"), std::string::npos) << e.what();
        }
        chain_->FundScript(scriptBytes, static_cast<qint64>(c.limit), true);

        // The wallet refuses one unit below on both build paths, and a whole balance whose fee,
        // taken out of it, leaves less than the limit.
        send.amount = c.limit - 1;
        try {
            Await(account.BuildTransactionForSend(send));
            ADD_FAILURE() << "dust built";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), expectedRefusal + std::to_string(c.limit));
        }
        auto generic = std::make_shared<transaction::BtcBuildParams>("send");
        generic->amount = c.limit - 1;
        generic->address = c.address;
        const auto refused = Await(account.BuildTransaction(generic));
        EXPECT_TRUE(refused->HasError());
        EXPECT_EQ(refused->GetError(), expectedRefusal + std::to_string(c.limit));
        // 500 less a fee of about 280 at 2 units per virtual byte: below every limit, above zero.
        send.subtract_fee = true;
        send.amount = 500;
        send.balance = Balance{500, 0};
        try {
            const auto built = Await(account.BuildTransactionForSend(send));
            ADD_FAILURE() << "dust built with the fee taken out: " << built.amount;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), expectedRefusal + std::to_string(c.limit));
        }

        // At the limit the payment is built, relayed and mined.
        send.subtract_fee = false;
        send.balance.reset();
        send.amount = c.limit;
        const auto built = Await(account.BuildTransactionForSend(send));
        ASSERT_EQ(built.transaction.outputs.at(0).value, c.limit);
        EXPECT_EQ(Await(account.SendTransaction(built.ToTransactionData())),
                  bitcoin::chain::HashToHex(built.transaction.Txid()));
        chain_->Mine(1);
        held.confirmed -= built.total_amount;
        ASSERT_TRUE(WaitBalance(account, balances, held));
    }
    observer->Stop();
}

// Either chain as regression tests run it.
class RegtestChain : public AccountChain, public ::testing::WithParamInterface<ElectrumChain::Kind> {
protected:
    RegtestChain() : AccountChain(GetParam()) {}
};

// The history pass runs minutes apart: a payment the wallet sent shows mined once its account
// hears of its keys' change, with no pass in between.
TEST_P(RegtestChain, ASentPaymentsRowTurnsMinedWithItsBlockBeforeTheNextHistoryPass) {
    const bool orvelle = GetParam() == ElectrumChain::Kind::Orvelle;
    BitcoinAccount* connected = nullptr;
    bitcoin::BitcoinObserver* observer = nullptr;
    const auto wallet = OpenConnected(connected, observer);
    auto& account = *connected;
    QueuedSpy balances(&account, &IAccount::BalanceUpdated);
    const QString funding = Fund(CurrentAddress(account), orvelle ? "torv" : "tb", 1'000'000).txid;
    ASSERT_TRUE(WaitBalance(account, balances, Balance{1'000'000, 0}));
    // The first pass, due as soon as the account is connected, or the one the funding's balance
    // starts, has run once it lists the funding, or else a few seconds on; from here the periodic
    // one, minutes on, and one after each change of the balance read the histories. A pass reads
    // the sent payment's row as mined only after its block, which the check below waits for.
    SpinUntil(
        [&] {
            std::optional<TxHistoryItem> item;
            return wallet->GetWallet().GetDatabase()->GetTxHistory(funding.toStdString(), item) && item;
        },
        5000);

    BitcoinAccount::SendBuildParams send;
    send.address = ForeignAddress(orvelle ? "torv" : "tb");
    send.amount = 300'000;
    send.fee_info = FeeInfo{account.GetCoin(), 2000};
    const auto built = Await(account.BuildTransactionForSend(send));
    const std::string txid = Await(account.SendTransaction(built.ToTransactionData()));
    const TxHistoryItem sent = StoredHistory(*wallet, txid);
    EXPECT_EQ(sent.direction, 1);
    EXPECT_FALSE(sent.mined);
    EXPECT_EQ(sent.timestamp, 0);

    chain_->Mine(1);
    ASSERT_TRUE(SpinUntil([&] { return StoredHistory(*wallet, txid).mined; }, 60000));
    const TxHistoryItem mined = StoredHistory(*wallet, txid);
    EXPECT_GT(mined.timestamp, 0);
    EXPECT_EQ(mined.amount, "0.003");
    EXPECT_EQ(mined.to, sent.to);
    observer->Stop();
}

// With no block coming, the balance the wallet shows drops at once by the amount and fee of a
// payment it sent, and what another wallet pays it waits apart as pending until its block makes it
// the account's. The received row, listed before its block, turns mined with that block, with no
// periodic pass in between.
TEST_P(RegtestChain, ShownBalanceDropsByOwnUnminedSendsAndOthersPaymentsWaitAsPending) {
    const bool orvelle = GetParam() == ElectrumChain::Kind::Orvelle;
    const std::string hrp = orvelle ? "torv" : "tb";
    BitcoinAccount* connected = nullptr;
    bitcoin::BitcoinObserver* observer = nullptr;
    const auto wallet = OpenConnected(connected, observer);
    auto& account = *connected;
    QueuedSpy balances(&account, &IAccount::BalanceUpdated);
    Fund(CurrentAddress(account), hrp, 1'000'000);
    ASSERT_TRUE(WaitBalance(account, balances, Balance{1'000'000, 0}));
    const auto shown = [&] {
        const auto last = LastBalance(balances);
        return last ? ShowBalance(*account.GetCoin(), *last) : ShownBalance{};
    };
    const auto waitShown = [&](const uint256_t& amount, const uint256_t& pending) {
        return test::SpinAskingBalance(account, [&] {
            const ShownBalance now = shown();
            return now.amount == amount && now.pending == pending;
        });
    };

    BitcoinAccount::SendBuildParams send;
    send.address = ForeignAddress(hrp);
    send.amount = 300'000;
    send.fee_info = FeeInfo{account.GetCoin(), 2000};
    const auto built = Await(account.BuildTransactionForSend(send));
    ASSERT_FALSE(built.has_error) << built.error;
    (void)Await(account.SendTransaction(built.ToTransactionData()));
    const uint256_t left = 1'000'000 - 300'000 - built.fee;
    EXPECT_TRUE(waitShown(left, 0)) << "shown " << shown().amount << " pending " << shown().pending;

    const QString paid = Fund(CurrentAddress(account), hrp, 250'000, false).txid;
    EXPECT_TRUE(waitShown(left, 250'000)) << "shown " << shown().amount << " pending " << shown().pending;
    Await(account.UpdateHistory());
    EXPECT_EQ(StoredHistory(*wallet, paid.toStdString()).direction, 0);
    EXPECT_FALSE(StoredHistory(*wallet, paid.toStdString()).mined);

    chain_->Mine(1);
    EXPECT_TRUE(waitShown(left + 250'000, 0)) << "shown " << shown().amount << " pending " << shown().pending;
    EXPECT_TRUE(SpinUntil([&] { return StoredHistory(*wallet, paid.toStdString()).mined; }, 60000));
    observer->Stop();
}

INSTANTIATE_TEST_SUITE_P(Coins, RegtestChain,
                         ::testing::Values(ElectrumChain::Kind::Bitcoin, ElectrumChain::Kind::Orvelle),
                         [](const auto& info) {
                             return info.param == ElectrumChain::Kind::Bitcoin ? "Bitcoin" : "Orvelle";
                         });

INSTANTIATE_TEST_SUITE_P(Coins, StandardRelayChain,
                         ::testing::Values(ElectrumChain::Kind::Bitcoin, ElectrumChain::Kind::Orvelle),
                         [](const auto& info) {
                             return info.param == ElectrumChain::Kind::Bitcoin ? "Bitcoin" : "Orvelle";
                         });

}  // namespace
}  // namespace velkor::core::accounts
