// The XMR account of a whole Wallet against a regtest monerod and the real monero-wallet-rpc that
// the Wallet's "main" observer starts: first start restores the wallet from the seed, a later one
// opens it; mined coins show as balance; a transfer is built without being published, then sent
// and confirmed.

#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "app/utils/WalletRunState.h"
#include "app/wallet/Wallet.h"
#include "chains/HttpJson.h"
#include "chains/LocalPort.h"
#include "chains/MoneroChain.h"
#include "chains/MoneroDaemonForwarder.h"
#include "common/FixedConfigurator.h"
#include "chains/SpinUntil.h"
#include "common/FastWalletKey.h"
#include "common/TestCertificates.h"
#include "common/QueuedSpy.h"
#include "core/accounts/MoneroAccount.h"
#include "core/accounts/ShownBalance.h"
#include "core/appdata/AppData.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/hdwallet/KeyRequest.h"
#include "core/monero/Address.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/monero/rpcserver/GetAddressRequest.h"
#include "core/monero/rpcserver/GetTransfersResponse.h"
#include "core/orders/OrderAsset.h"
#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/transaction/XmrBuildParams.h"
#include "core/transaction/XmrBuildResult.h"
#include "core/transaction/XmrSendResult.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QFile>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QCryptographicHash>
#include <QSslConfiguration>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <future>
#include <iostream>
#include <map>

namespace velkor::core::accounts {
namespace {

using velkor::core::wallet::Wallet;
using velkor::test::SpinFor;
using velkor::test::SpinUntil;
using velkor::test::UnusedLocalPort;
namespace ed25519 = velkor::core::crypto::ed25519;

[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

const std::vector<std::string> kPhrase = [] {
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    return words;
}();

template <typename T>
T Await(std::future<T> future, int timeout_ms = 120000) {
    SpinUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, timeout_ms);
    return future.get();
}

std::string AddressOf(const std::vector<uint8_t>& spend_bytes, const std::vector<uint8_t>& view_bytes) {
    const auto spendPoint = ed25519::ScalarToPoint(ed25519::ReduceScalarFromBytes(spend_bytes, false));
    const auto viewPoint = ed25519::ScalarToPoint(ed25519::ReduceScalarFromBytes(view_bytes, false));
    return monero::PublicAddressFromKeys(0, false, {spendPoint.begin(), spendPoint.end()},
                                         {viewPoint.begin(), viewPoint.end()});
}

// The primary address of the seed's Monero spend key, computed here from the keys: the view key
// is the spend key's Keccak-256 reduced, as every Monero wallet derives it.
std::string ExpectedAddress(hdwallet::HDWallet& hd, const coins::CoinPtr& coin) {
    hdwallet::KeyRequest request;
    request.SetPath(coin->GetDerivationPath()).SetCoin(coin).SetDeriveOnly(true).SetUpdateFunc(
        [](const hdwallet::KeyData&) { return hdwallet::KeyStore::UpdateResult{true, false, false, false}; });
    const auto key = hd.GetCoinKeyData(request);
    const auto spend = ed25519::ReduceScalarFromBytes(key->private_key, false);
    const auto hash = crypto::Keccak256(spend.data(), spend.size());
    return AddressOf({spend.begin(), spend.end()}, {hash.begin(), hash.end()});
}

// A wallet the account makes or opens costs its wallet-rpc a fresh RSA key: minutes on a loaded
// machine, and the account waits for it as long.
constexpr int kWalletOpenMs = static_cast<int>(monero::MoneroWalletRpcServer::kCallWaitMs);

class MoneroAccountChain : public ::testing::Test {
protected:
    void SetUp() override {
        using velkor::core::appdata::AppData;
        // Errors only, into this case's own folder: the account reports failures there, each
        // retry on a line of its own (no repeat counting), so the retries can be counted.
        velkor::LogLimits limits;
        limits.repeat_window = std::chrono::milliseconds(0);
        velkor::SetupLogging(static_cast<uint8_t>(velkor::log::Severity::Error), LogFolder().toStdString(), limits);
        ASSERT_TRUE(AppData::Create(id_, "password", false));
        ASSERT_TRUE(AppData::Load(id_, "password").first);
        settings_.SetWalletId(id_);
        settings_.SetDirectory(velkor::filesystem::GetAppDataPath() + "/" + QString::fromStdString(id_.text));
        settings_.name = "quorvex-mainnet.db";
        settings_.SetClientUuid(QUuid::fromString(QStringLiteral("{3f2a1b0c-9d8e-4f7a-8b6c-5d4e3f2a1b0c}")));
        hd_ = std::make_unique<hdwallet::HDWallet>(id_, settings_);
        ASSERT_TRUE(hd_->Init(kPhrase, false));
        wrapper_ = std::make_unique<hdwallet::HDWalletWrapper>(hd_.get(), true);
        velkor::utils::WalletRunState::SetActive(id_.text, true);
        StartChain();
    }

    // A chain of blocks that pay nobody the wallet knows: the outputs a payment mixes its inputs
    // with are there from the start (prepared once, not mined per case), so that coins mined to the
    // wallet later need only the blocks after which they unlock.
    virtual void StartChain() {
        chain_ = std::make_unique<velkor::test::MoneroChain>(velkor::test::MoneroChain::Start{{}, 101});
        Configure("http://" + chain_->DaemonAddress().toStdString(), nullptr);
    }

    // The shipped form of the "monero" entry: the daemon node, and the trust set for it when
    // `tls` is not null.
    void Configure(const std::string& node, const nlohmann::json& tls) {
        nlohmann::json monero = {
            {"nodes", {node}},
            {"restore-height", 0},
            {"swap-restore-height", 7},
            {"rpc-server",
             {{"rpc-bind-port-main", UnusedLocalPort()}, {"rpc-bind-port-swaps", UnusedLocalPort()}}}};
        if (!tls.is_null()) {
            monero["tls"] = tls;
        }
        config_ = std::make_unique<velkor::test::FixedConfigurator>(nlohmann::json{
            {"common", {{"net-type", "mainnet"}}},
            {"mainnet", {{"database-name", "quorvex-mainnet.db"}, {"servers", {{"monero", monero}}}}}});
    }

    // A Wallet whose Monero account runs; only the "main" observer is started.
    std::unique_ptr<Wallet> OpenWallet() {
        database::sql::MakeVelkorDatabase(settings_)->CreateOrUpdate({});
        auto wallet = std::make_unique<Wallet>(id_, settings_, &manager_, wrapper_.get(), config_.get());
        MoneroAccount* account = Account(*wallet);
        if (account != nullptr) {
            MoneroAccount::Timings timings;
            timings.retry_ms = 500;
            timings.balance_period_ms = 1000;
            timings.history_retry_ms = 1000;
            account->SetTimings(timings);
        }
        wallet->GetMoneroObserver()->SetTimings(1000, 1000);
        wallet->GetMoneroObserver()->Start();
        return wallet;
    }

    static MoneroAccount* Account(Wallet& wallet) {
        for (IAccount* account : wallet.GetAccounts()) {
            if (auto* monero = dynamic_cast<MoneroAccount*>(account)) {
                return monero;
            }
        }
        return nullptr;
    }

    // As the program does on its way out: waits of running tasks end at once, and the wallet-rpc
    // is asked to store the wallet and exit.
    void Close(std::unique_ptr<Wallet>& wallet) {
        velkor::utils::WalletRunState::SetActive(id_.text, false);
        wallet.reset();
        velkor::utils::WalletRunState::SetActive(id_.text, true);
    }

    void TearDown() override { velkor::ResetLogging(); }

    static QString LogFolder() { return velkor::filesystem::GetAppDataPath() + "/test-logs"; }

    static QByteArray AccountsLog() {
        QFile file(LogFolder() + "/accounts.log");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString KeysFile(Wallet& wallet) const {
        return QDir(wallet.GetMoneroObserver()->GetRpcServer()->GetWalletDir()).filePath("main.keys");
    }

    velkor::core::WalletId id_ = velkor::core::MakeWalletUuid(kPhrase);
    database::DatabaseSettings settings_;
    std::unique_ptr<hdwallet::HDWallet> hd_;
    std::unique_ptr<hdwallet::HDWalletWrapper> wrapper_;
    QNetworkAccessManager manager_;
    std::unique_ptr<velkor::test::MoneroChain> chain_;
    std::unique_ptr<velkor::test::FixedConfigurator> config_;
};

TEST_F(MoneroAccountChain, RestoresOnFirstStartSendsNeverRestoresOverADamagedFileThenOpensAndRescans) {
    QByteArray keys;
    std::string address;
    std::string receiving;
    std::string txid;
    std::string secondTxid;
    QString keysPath;
    {
        auto wallet = OpenWallet();
        const auto close = qScopeGuard([&] { Close(wallet); });
        MoneroAccount* account = Account(*wallet);
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->GetRestoreHeight(), 0u);
        EXPECT_EQ(account->GetSwapRestoreHeight(), 7u);
        velkor::test::QueuedSpy addresses(account, &IAccount::AddressUpdated);
        ASSERT_TRUE(SpinUntil([&] { return account->GetCurrentAddress().has_value(); }, kWalletOpenMs));
        address = *account->GetCurrentAddress();
        EXPECT_TRUE(account->IsConnected());
        EXPECT_EQ(address, ExpectedAddress(*hd_, account->GetCoin()));
        // The announcement follows the address on the pool thread.
        EXPECT_TRUE(SpinUntil([&] { return addresses.count() >= 1; }, 10000));
        keysPath = KeysFile(*wallet);
        keys = [&] {
            QFile file(KeysFile(*wallet));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        EXPECT_FALSE(keys.isEmpty());
        // The wallet's password is derived from the seed, not a built-in or stored text.
        EXPECT_EQ(account->GetWalletPassword().size(), 44u);
        EXPECT_NE(account->GetSwapWalletPassword("a"), account->GetSwapWalletPassword("b"));

        // Two coinbase outputs: each of the two sends below spends one while the other's change waits.
        // Mined coins unlock 60 blocks after their own; three more for a wallet a block behind.
        chain_->Mine(2, QString::fromStdString(address));
        chain_->Mine(63);
        ASSERT_TRUE(SpinUntil(
            [&] {
                const auto balance = account->GetLastBalance();
                return balance && balance->confirmed > 0;
            },
            120000));
        // The wallet catches up with the node by its own refresh.
        EXPECT_TRUE(SpinUntil([&] { return Await(std::async(std::launch::async, [&] { return account->IsSynced(); })); },
                              60000));

        // The fee estimate of a two-output transaction, from the node's rate.
        std::optional<FeeInfo> fee;
        ASSERT_TRUE(SpinUntil(
            [&] {
                try {
                    fee = Await(account->UpdateNetworkFee());
                } catch (const std::exception&) {
                }
                return fee.has_value();
            },
            60000));
        EXPECT_GT(fee->value, 0);
        EXPECT_EQ(account->GetLastNetworkFee(), fee);

        // Built, not published: the node's pool stays empty until the send.
        const std::string destination = AddressOf(std::vector<uint8_t>(32, 0x58), std::vector<uint8_t>(32, 0x66));
        MoneroAccount::SendBuildParams params;
        params.amount = 1000000000000;
        params.address = destination;
        const auto built = Await(account->BuildTransactionForSend(params));
        ASSERT_FALSE(built.error) << built.error_text;
        EXPECT_EQ(built.data.amount, 1000000000000);
        EXPECT_GT(built.data.fee, 0);
        EXPECT_EQ(built.data.total_amount, built.data.amount + built.data.fee);
        EXPECT_EQ(chain_->Call("get_info").toObject().value("tx_pool_size").toInteger(), 0);

        txid = Await(account->SendTransaction(built.data));
        EXPECT_EQ(txid.size(), 64u);
        EXPECT_EQ(chain_->Call("get_info").toObject().value("tx_pool_size").toInteger(), 1);
        chain_->Mine(1);
        ASSERT_TRUE(SpinUntil(
            [&] {
                try {
                    const AddressHistory history = Await(account->UpdateHistory());
                    return std::any_of(history.items.begin(), history.items.end(), [&](const TxHistoryItem& item) {
                        return item.tx_hash == txid && item.direction == 1 && item.mined;
                    });
                } catch (const std::exception&) {
                    return false;
                }
            },
            60000));
        // A payment moved the receive address on to a new subaddress.
        EXPECT_TRUE(SpinUntil([&] { return account->GetCurrentAddress().value_or(address) != address; }, 60000));

        // The generic interface: 2^64 atomic units do not fit the wallet's amounts and are refused
        // instead of wrapping around; another type is not built.
        auto tooLarge = std::make_shared<transaction::XmrBuildParams>("send");
        tooLarge->address = destination;
        tooLarge->amount = uint256_t(1) << 64;
        const auto refused = Await(account->BuildTransaction(tooLarge));
        EXPECT_TRUE(refused->HasError());
        EXPECT_EQ(refused->GetError(), "amount too large");
        auto other = std::make_shared<transaction::XmrBuildParams>("swap");
        EXPECT_EQ(Await(account->BuildTransaction(other))->GetError(), "unsupported tx type");

        auto send = std::make_shared<transaction::XmrBuildParams>("send");
        send->address = destination;
        send->amount = 2000000000000;
        const auto genericBuilt = Await(account->BuildTransaction(send));
        ASSERT_FALSE(genericBuilt->HasError()) << genericBuilt->GetError();
        EXPECT_EQ(genericBuilt->GetValue("send-amount"), "2000000000000");
        const auto sent = Await(account->SendTransaction(genericBuilt));
        ASSERT_FALSE(sent->HasError()) << sent->GetError();
        EXPECT_EQ(sent->GetValue("send-txid")->size(), 64u);
        secondTxid = *sent->GetValue("send-txid");
        ASSERT_TRUE(SpinUntil([&] { return account->GetCurrentAddress().has_value(); }, kWalletOpenMs));
        receiving = *account->GetCurrentAddress();
    }

    // A wallet file that is there but does not open (damaged, or under another password) is
    // reported and tried again later, never replaced by a restore from the seed.
    {
        const QByteArray damaged = "not a wallet";
        ASSERT_TRUE(QFile::rename(keysPath, keysPath + ".kept"));
        {
            QFile file(keysPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
        }
        auto wallet = OpenWallet();
        const auto close = qScopeGuard([&] { Close(wallet); });
        ASSERT_TRUE(SpinUntil([&] { return AccountsLog().count("Failed to open wallet") >= 2; }, kWalletOpenMs));
        EXPECT_FALSE(Account(*wallet)->IsConnected());
        QFile file(keysPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), damaged);
        file.close();
        // Once the file opens again, the next attempt opens it.
        ASSERT_TRUE(QFile::remove(keysPath) && QFile::rename(keysPath + ".kept", keysPath));
        EXPECT_TRUE(SpinUntil([&] { return Account(*wallet)->IsConnected(); }, kWalletOpenMs));
    }

    // The next start opens the stored wallet; a restore would have written new keys.
    auto wallet = OpenWallet();
    const auto close = qScopeGuard([&] { Close(wallet); });
    MoneroAccount* account = Account(*wallet);
    ASSERT_TRUE(SpinUntil([&] { return account->GetCurrentAddress().has_value(); }, kWalletOpenMs));
    // The receive address is still the first unused subaddress.
    EXPECT_EQ(*account->GetCurrentAddress(), receiving);
    QFile file(KeysFile(*wallet));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), keys);

    // A rescan drops the stored subaddresses and transfers and reads the chain again: it ends,
    // and the balance (spent outputs included), the receive address and the history are the same.
    const auto database = wallet->GetDatabase();
    const auto storedSend = [&] {
        std::optional<monero::rpcserver::GetTransfersResponse> stored;
        return database->GetXmrTransfer(txid, stored) && stored && stored->out.size() == 1;
    };
    const auto historyHasSend = [&] {
        try {
            const AddressHistory history = Await(account->UpdateHistory());
            return storedSend() && std::any_of(history.items.begin(), history.items.end(), [&](const TxHistoryItem& item) {
                       return item.tx_hash == txid && item.direction == 1 && item.mined;
                   });
        } catch (const std::exception&) {
            return false;
        }
    };
    ASSERT_TRUE(SpinUntil(historyHasSend, 60000));
    // The second send mined first: the balance counts a payment of the wallet's own at once, and
    // a rescan, which reads only the chain, would not know one still in the pool as its own.
    chain_->Mine(1);
    ASSERT_TRUE(SpinUntil(
        [&] {
            std::optional<TxHistoryItem> row;
            return database->GetTxHistory(secondTxid, row) && row && row->mined;
        },
        120000));
    Balance before;
    ASSERT_TRUE(SpinUntil(
        [&] {
            try {
                before = Await(account->UpdateBalance());
                return ShowBalance(*account->GetCoin(), before).amount > 0;
            } catch (const std::exception&) {
                return false;
            }
        },
        60000));
    velkor::test::QueuedSpy scanning(account, &IAccount::ScanningBlockchainStateChanged);
    account->RescanBlockchain();
    ASSERT_TRUE(SpinUntil([&] { return scanning.count() >= 2; }, 300000));
    EXPECT_TRUE(scanning.at(0).first().toBool());
    EXPECT_FALSE(scanning.at(1).first().toBool());
    EXPECT_FALSE(account->IsScanningBlockchain());
    EXPECT_EQ(Await(account->UpdateBalance()), before);
    ASSERT_TRUE(SpinUntil([&] { return account->GetCurrentAddress().has_value(); }, kWalletOpenMs));
    EXPECT_EQ(*account->GetCurrentAddress(), receiving);
    EXPECT_TRUE(SpinUntil(historyHasSend, 60000));
}

// Closing the wallet as the program does on its way out, with both wallet processes running: each
// stores its wallet and exits on one termination signal, no request waits for a process that is
// going, and the close logs no error. A few rounds: the process aborted only when a second signal
// reached it while it was storing. Opening it, the first time (a restore) and again, logs no
// error either: a fresh process holding no wallet yet is the normal start.
TEST_F(MoneroAccountChain, AnOpenLogsNoErrorAndACloseStoresTheWalletOnceAndLogsNoError) {
    // The sizes of the log files, and what each got past a given size.
    const auto logSizes = [] {
        std::map<QString, qint64> sizes;
        for (const QFileInfo& file : QDir(LogFolder()).entryInfoList(QDir::Files)) {
            sizes[file.fileName()] = file.size();
        }
        return sizes;
    };
    const auto loggedSince = [](const std::map<QString, qint64>& sizes) {
        QByteArray added;
        for (const QFileInfo& file : QDir(LogFolder()).entryInfoList(QDir::Files)) {
            QFile log(file.filePath());
            const auto known = sizes.find(file.fileName());
            if (log.open(QIODevice::ReadOnly) && log.seek(known == sizes.end() ? 0 : known->second)) {
                added += log.readAll();
            }
        }
        return added;
    };
    for (int round = 0; round < 3; ++round) {
        const auto opening = logSizes();
        auto wallet = OpenWallet();
        // The swaps' process runs while something holds it, as a swap's Monero step does.
        wallet->GetMoneroSwapsObserver()->HoldRpcServer();
        wallet->GetMoneroSwapsObserver()->Start();
        MoneroAccount* account = Account(*wallet);
        ASSERT_NE(account, nullptr);
        ASSERT_TRUE(SpinUntil([&] { return account->IsConnected() && account->GetCurrentAddress().has_value(); },
                              120000));
        const QByteArray opened = loggedSince(opening);
        EXPECT_FALSE(opened.contains(" ERROR ")) << "round " << round << ":\n" << opened.toStdString();
        monero::MoneroWalletRpcServer* swaps = wallet->GetMoneroSwapsObserver()->GetRpcServer();
        ASSERT_TRUE(SpinUntil([&] { return swaps->ProcessId() != 0; }, 60000));
        const std::vector<qint64> pids = {wallet->GetMoneroObserver()->GetRpcServer()->ProcessId(), swaps->ProcessId()};
        // Released, it lingers: the close ends it.
        wallet->GetMoneroSwapsObserver()->ReleaseRpcServer();
        const QString walletFile = QDir(wallet->GetMoneroObserver()->GetRpcServer()->GetWalletDir()).filePath("main");
        ASSERT_TRUE(QFile::exists(walletFile));
        // Let the first round's restore-time store and refreshes settle, so that only the close
        // can write the file from here on.
        SpinFor(1500);
        const auto before = logSizes();
        const QDateTime closing = QDateTime::currentDateTime();
        Close(wallet);
        for (const qint64 pid : pids) {
            EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << "wallet process " << pid << " still runs";
        }
        EXPECT_GE(QFileInfo(walletFile).lastModified(), closing.addMSecs(-50)) << "the close did not store the wallet";
        EXPECT_EQ(loggedSince(before).toStdString(), "") << "round " << round;
    }
}

// The wallet's coins already unlocked on the chain it starts on.
class MoneroAccountPaidChain : public MoneroAccountChain {
protected:
    void StartChain() override {
        chain_ = std::make_unique<velkor::test::MoneroChain>(velkor::test::AbandonArtStart());
        Configure("http://" + chain_->DaemonAddress().toStdString(), nullptr);
    }

    // Once the account's wallet is open, a payment of `amount` to a third party, built as soon as
    // the wallet has read coins enough; its error says why when none could be built.
    static MoneroAccount::SendBuildResult BuildThirdPartyPayment(MoneroAccount& account, uint64_t amount) {
        MoneroAccount::SendBuildResult built;
        built.error = true;
        if (!SpinUntil([&] { return account.GetCurrentAddress().has_value(); }, kWalletOpenMs)) {
            built.error_text = "the wallet did not open";
            return built;
        }
        MoneroAccount::SendBuildParams params;
        params.amount = amount;
        params.address = AddressOf(std::vector<uint8_t>(32, 0x58), std::vector<uint8_t>(32, 0x66));
        (void)SpinUntil(
            [&] {
                built = Await(account.BuildTransactionForSend(params));
                return !built.error;
            },
            120000);
        return built;
    }

    // Opens the wallet, closed when the case ends, and builds a payment of `amount` from its
    // account to a third party into `built_`.
    void OpenAndBuild(uint64_t amount) {
        wallet_ = OpenWallet();
        account_ = Account(*wallet_);
        ASSERT_NE(account_, nullptr);
        built_ = BuildThirdPartyPayment(*account_, amount);
        ASSERT_FALSE(built_.error) << built_.error_text;
    }

    void TearDown() override {
        if (wallet_) {
            Close(wallet_);
        }
        MoneroAccountChain::TearDown();
    }

    std::unique_ptr<Wallet> wallet_;
    MoneroAccount* account_ = nullptr;
    MoneroAccount::SendBuildResult built_;
};

// A zero amount is never read as "everything"; a send without an amount may sweep. Only the
// wallet's own "no such subaddress" answer leads to creating one.
TEST_F(MoneroAccountPaidChain, ZeroSweepsAreRefusedAndOnlyAMissingSubaddressIsCreated) {
    auto wallet = OpenWallet();
    const auto close = qScopeGuard([&] { Close(wallet); });
    MoneroAccount* account = Account(*wallet);
    ASSERT_NE(account, nullptr);
    // The chain's coins are this wallet's.
    ASSERT_EQ(ExpectedAddress(*hd_, account->GetCoin()), velkor::test::kAbandonArtAddress);
    ASSERT_TRUE(SpinUntil([&] { return account->GetCurrentAddress().has_value(); }, kWalletOpenMs));
    const std::string destination = AddressOf(std::vector<uint8_t>(32, 0x58), std::vector<uint8_t>(32, 0x66));

    // A sweep with no amount is built once the mined coins unlock in the wallet.
    std::shared_ptr<transaction::IBuildResult> swept;
    ASSERT_TRUE(SpinUntil(
        [&] {
            auto sweep = std::make_shared<transaction::XmrBuildParams>("send");
            sweep->address = destination;
            sweep->sweep = true;
            swept = Await(account->BuildTransaction(sweep));
            return !swept->HasError();
        },
        120000))
        << swept->GetError();
    EXPECT_NE(swept->GetValue("send-amount").value_or("0"), "0");

    struct Case {
        const char* what;
        std::function<std::string()> build;
    };
    const auto generic = [&](const char* type) {
        auto params = std::make_shared<transaction::XmrBuildParams>(type);
        params->address = destination;
        params->sweep = true;
        params->amount = 0;
        const auto built = Await(account->BuildTransaction(params));
        return built->HasError() ? built->GetError() : std::string("built");
    };
    const Case cases[] = {
        {"typed sweep of 0",
         [&] {
             MoneroAccount::SendBuildParams params;
             params.sweep_all = true;
             params.amount = 0;
             params.address = destination;
             const auto built = Await(account->BuildTransactionForSend(params));
             return built.error ? built.error_text : std::string("built");
         }},
        {"send sweep of 0", [&] { return generic("send"); }},
        {"funding sweep of 0", [&] { return generic("fund-tx"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.build(), "amount is zero");
    }

    // The wallet's real answers: an index it has not made, and an account it does not have.
    monero::MoneroObserver* observer = wallet->GetMoneroObserver();
    const auto failure = [&](uint64_t accountIndex, uint64_t addressIndex) {
        return Await(std::async(std::launch::async, [&]() -> std::optional<Error> {
            try {
                observer->SendRequestWithTimeout<monero::rpcserver::GetAddressRequest>(
                    monero::MoneroObserver::Recipient::RpcServer, 60000, accountIndex,
                    nlohmann::json::array({addressIndex}));
            } catch (const Error& error) {
                return error;
            }
            return std::nullopt;
        }));
    };
    const auto missing = failure(0, 100000);
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(monero::rpcserver::GetAddressRequest::IsNoSuchAddress(*missing)) << missing->code << " " << missing->message;
    const auto noAccount = failure(1000, 0);
    ASSERT_TRUE(noAccount.has_value());
    EXPECT_FALSE(monero::rpcserver::GetAddressRequest::IsNoSuchAddress(*noAccount)) << noAccount->code << " " << noAccount->message;
}

// A send whose node stops for a while as the wallet relays it (monerod stopped, as a user's node
// may be): the failure says that the payment may be out, never that it was refused, and once the
// node is back the same send relays that very transaction, which reaches the pool once. A relay
// that the wallet-rpc itself refuses (metadata it cannot read) is told as the refusal it is.
TEST_F(MoneroAccountPaidChain, ASendWithoutAnAnswerMayBeOutAndOnlyARefusalIsRefused) {
    ASSERT_NO_FATAL_FAILURE(OpenAndBuild(1500000000000));
    MoneroAccount* account = account_;
    const MoneroAccount::SendBuildResult& built = built_;
    const auto sendFailure = [&](const MoneroAccount::TransactionData& data) {
        try {
            (void)Await(account->SendTransaction(data), 240000);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("sent");
    };
    const auto unknown = [](const std::string& text) { return text.rfind(MoneroAccount::kOutcomeUnknown, 0) == 0; };

    MoneroAccount::TransactionData garbled = built.data;
    garbled.transfer_response->tx_metadata = "00";
    const std::string refused = sendFailure(garbled);
    EXPECT_NE(refused, "sent");
    EXPECT_FALSE(unknown(refused)) << refused;

    const auto node = static_cast<pid_t>(chain_->Process().NodePid());
    ASSERT_GT(node, 0);
    ASSERT_EQ(::kill(node, SIGSTOP), 0);
    auto resume = qScopeGuard([&] { ::kill(node, SIGCONT); });
    const std::string stopped = sendFailure(built.data);
    EXPECT_TRUE(unknown(stopped)) << stopped;
    std::cout << "refused: \"" << refused << "\"; node stopped: \"" << stopped << "\"" << std::endl;
    ::kill(node, SIGCONT);
    resume.dismiss();

    std::string last;
    ASSERT_TRUE(SpinUntil(
        [&] {
            last = sendFailure(built.data);
            return last == "sent";
        },
        300000))
        << last;
    const QJsonArray pool =
        velkor::test::PostJson(chain_->RpcUrl() + "/get_transaction_pool_hashes", {}).value("tx_hashes").toArray();
    EXPECT_EQ(pool, QJsonArray{QString::fromStdString(built.data.transfer_response->tx_hash)});
}

// The balance the wallet shows drops by a payment's amount and fee as soon as it is out, not once
// its block comes: the wallet's own pool transaction spends its inputs and locks its change.
TEST_F(MoneroAccountPaidChain, TheShownBalanceDropsByAPaymentAndItsFeeBeforeItsBlock) {
    ASSERT_NO_FATAL_FAILURE(OpenAndBuild(1000000000000));
    MoneroAccount* account = account_;
    const auto shown = [&](const Balance& balance) { return ShowBalance(*account->GetCoin(), balance).amount; };
    const uint256_t before = shown(Await(account->UpdateBalance()));
    const std::string txid = Await(account->SendTransaction(built_.data));
    const QJsonArray pool =
        velkor::test::PostJson(chain_->RpcUrl() + "/get_transaction_pool_hashes", {}).value("tx_hashes").toArray();
    ASSERT_EQ(pool, QJsonArray{QString::fromStdString(txid)});
    EXPECT_EQ(shown(Await(account->UpdateBalance())), before - built_.data.total_amount);
    chain_->Mine(1);
    ASSERT_TRUE(SpinUntil(
        [&] {
            const std::optional<TxHistoryItem> row = [&] {
                std::optional<TxHistoryItem> item;
                wallet_->GetDatabase()->GetTxHistory(txid, item);
                return item;
            }();
            return row && row->mined;
        },
        60000));
    EXPECT_EQ(shown(Await(account->UpdateBalance())), before - built_.data.total_amount);
}

// The wallet's node reached through a stand-in that can lose the answer to a broadcast, which
// the node has taken all the same.
class MoneroAccountLostAnswerChain : public MoneroAccountPaidChain {
protected:
    void StartChain() override {
        chain_ = std::make_unique<velkor::test::MoneroChain>(velkor::test::AbandonArtStart());
        forwarder_ = std::make_unique<velkor::test::MoneroDaemonForwarder>(chain_->RpcUrl());
        Configure(forwarder_->Url().toStdString(), nullptr);
    }
    void TearDown() override {
        MoneroAccountPaidChain::TearDown();
        forwarder_.reset();
    }

    std::unique_ptr<velkor::test::MoneroDaemonForwarder> forwarder_;
};

// A send whose relay got no answer: the wallet has no record of it, yet the node took it. It is
// listed as soon as the node's pool holds it, with the recipient and amount the send recorded,
// and keeps that recipient when the wallet later finds it mined without one. Meanwhile the
// wallet process counts the payment's inputs as unspent and its change as a payment from
// someone else, in its balance: the balance shown still drops by the amount and fee at once, with
// nothing pending.
TEST_F(MoneroAccountLostAnswerChain, ASendOfUnknownOutcomeIsListedWithItsRecipientOnceThePoolHoldsIt) {
    ASSERT_NO_FATAL_FAILURE(OpenAndBuild(1200000000000));
    MoneroAccount* account = account_;
    const auto shown = [&] { return ShowBalance(*account->GetCoin(), Await(account->UpdateBalance())); };
    const ShownBalance before = shown();
    ASSERT_EQ(before.pending, 0);
    const std::string recipient = built_.data.transfer_params->destinations.at(0).at("address").get<std::string>();
    const std::string txid = built_.data.transfer_response->tx_hash;
    forwarder_->SetRule([](const QJsonObject&) { return velkor::test::MoneroDaemonForwarder::Verdict::Lose; });
    std::string failure = "sent";
    try {
        (void)Await(account->SendTransaction(built_.data), 240000);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    ASSERT_EQ(forwarder_->Lost(), 1);
    ASSERT_EQ(failure.rfind(MoneroAccount::kOutcomeUnknown, 0), 0u) << failure;
    const auto inPool = [&] {
        const QJsonArray pool =
            velkor::test::PostJson(chain_->RpcUrl() + "/get_transaction_pool_hashes", {}).value("tx_hashes").toArray();
        return pool.contains(QString::fromStdString(txid));
    };
    ASSERT_TRUE(inPool()) << "the node did not take the payment";
    ShownBalance pooled;
    EXPECT_TRUE(SpinUntil(
        [&] {
            pooled = shown();
            return pooled.amount == before.amount - built_.data.total_amount;
        },
        30000))
        << "shown " << pooled.amount << " (pending " << pooled.pending << "), held before " << before.amount;
    EXPECT_EQ(pooled.pending, 0);
    const auto row = [&] {
        std::optional<TxHistoryItem> item;
        EXPECT_TRUE(wallet_->GetDatabase()->GetTxHistory(txid, item));
        return item;
    };
    ASSERT_TRUE(SpinUntil([&] { return row().has_value(); }, 90000)) << "not listed while in the pool";
    EXPECT_TRUE(inPool());
    EXPECT_EQ(row()->direction, 1);
    EXPECT_FALSE(row()->mined);
    EXPECT_EQ(row()->to, std::vector<std::string>{recipient});
    EXPECT_EQ(row()->amount, "1.2");

    chain_->Mine(1);
    ASSERT_TRUE(SpinUntil([&] { return row() && row()->mined; }, 90000));
    EXPECT_EQ(shown().amount, before.amount - built_.data.total_amount);
    // A pass of its own, once the account has its address again (it moves on after a payment).
    ASSERT_TRUE(SpinUntil(
        [&] {
            try {
                (void)Await(account->UpdateHistory());
                return true;
            } catch (const std::exception&) {
                return false;
            }
        },
        60000));
    EXPECT_EQ(row()->to, std::vector<std::string>{recipient});
    EXPECT_EQ(row()->direction, 1);
    EXPECT_EQ(row()->amount, "1.2");
}

// The history pass runs minutes apart: a transfer the wallet sent shows mined once the account
// next reads its wallet after the block, with no pass in between.
TEST_F(MoneroAccountPaidChain, ASentTransfersRowTurnsMinedWithItsBlockBeforeTheNextHistoryPass) {
    ASSERT_NO_FATAL_FAILURE(OpenAndBuild(1000000000000));
    MoneroAccount* account = account_;
    const MoneroAccount::SendBuildResult& built = built_;
    const std::string txid = Await(account->SendTransaction(built.data));
    const auto database = wallet_->GetDatabase();
    const auto row = [&] {
        std::optional<TxHistoryItem> item;
        EXPECT_TRUE(database->GetTxHistory(txid, item));
        return item.value_or(TxHistoryItem{});
    };
    EXPECT_EQ(row().direction, 1);
    EXPECT_FALSE(row().mined);
    EXPECT_EQ(row().timestamp, 0);

    chain_->Mine(1);
    ASSERT_TRUE(SpinUntil([&] { return row().mined; }, 60000));
    EXPECT_GT(row().timestamp, 0);
    EXPECT_EQ(row().amount, "1");
}

// The wallet-rpc holds what it learned of a payment (its recipients, its key) in memory until it
// stores the wallet. A wallet process killed right after a send, as the observer kills one that
// does not stop in time when its node stops answering, must give the payment back with its
// recipient once it is started again and the wallet reopened.
TEST_F(MoneroAccountPaidChain, ASentTransferKeepsItsRecipientWhenTheWalletProcessIsKilledAfterTheSend) {
    ASSERT_NO_FATAL_FAILURE(OpenAndBuild(1000000000000));
    MoneroAccount* account = account_;
    const MoneroAccount::SendBuildResult& built = built_;
    const std::string recipient = built.data.transfer_params->destinations.at(0).at("address").get<std::string>();
    const std::string txid = Await(account->SendTransaction(built.data));

    monero::MoneroWalletRpcServer* server = wallet_->GetMoneroObserver()->GetRpcServer();
    const qint64 killed = server->ProcessId();
    ASSERT_GT(killed, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(killed), SIGKILL), 0);
    nlohmann::json transfer;
    ASSERT_TRUE(SpinUntil(
        [&] {
            if (server->ProcessId() == 0 || server->ProcessId() == killed || !account->IsConnected()) {
                return false;
            }
            try {
                transfer = Await(account->FindTransfer(txid));
            } catch (const std::exception&) {
                return false;
            }
            return !transfer.is_null();
        },
        180000))
        << "the reopened wallet does not know the payment";
    std::vector<std::string> destinations;
    for (const auto& destination : transfer.value("destinations", nlohmann::json::array())) {
        destinations.push_back(destination.value("address", std::string()));
    }
    EXPECT_EQ(destinations, std::vector<std::string>{recipient}) << transfer.dump();
}

// The daemon node as shipped, over https: monerod serves TLS with a certificate of a CA made for
// this run. The wallet's own requests reach it only through the trust the configuration (or the
// system) gives, and the wallet-rpc it starts then follows the daemon through TLS too.
class MoneroAccountTlsChain : public MoneroAccountChain {
protected:
    void StartChain() override {
        ASSERT_TRUE(folder_.isValid());
        made_ = velkor::test::TestCertificates::Make();
        ca_file_ = folder_.filePath("ca.pem");
        const QString certificate = folder_.filePath("daemon.pem");
        const QString key = folder_.filePath("daemon.key");
        ASSERT_TRUE(made_.WriteCaFile(ca_file_) && made_.WriteServerFiles(certificate, key));
        pin_ = made_.server.digest(QCryptographicHash::Sha256).toHex(':').toUpper().toStdString();
        chain_ = std::make_unique<velkor::test::MoneroChain>(velkor::test::MoneroChain::Tls{certificate, key, ca_file_});
        node_ = "https://" + chain_->DaemonAddress().toStdString();
        Configure(node_, nullptr);
    }

    QTemporaryDir folder_;
    velkor::test::TestCertificates made_;
    QString ca_file_;
    std::string pin_;
    std::string node_;
};

TEST_F(MoneroAccountTlsChain, TheWalletReachesTheDaemonOnlyThroughTheConfiguredTrust) {
    struct Case {
        const char* what;
        nlohmann::json tls;
        bool system_trusts_ca;
        bool connects;
    };
    const Case cases[] = {
        {"no trust: the run's CA is no system CA", nullptr, false, false},
        {"the CA file configured", {{"ca-files", {ca_file_.toStdString()}}}, false, true},
        {"the daemon's certificate pinned (upper case, colons)", {{"cert-sha256", {pin_}}}, false, true},
        {"another certificate pinned", {{"cert-sha256", {std::string(64, 'a')}}}, false, false},
        // The shipped entry: a node over https and nothing configured for it.
        {"the run's CA among the system's", nullptr, true, true},
    };
    const QSslConfiguration system = QSslConfiguration::defaultConfiguration();
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(system); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSslConfiguration trust = system;
        if (c.system_trusts_ca) {
            trust.addCaCertificate(made_.ca);
        }
        QSslConfiguration::setDefaultConfiguration(trust);
        // A connection kept from the row before keeps the TLS configuration it was opened with.
        manager_.clearConnectionCache();
        Configure(node_, c.tls);
        auto wallet = OpenWallet();
        const auto close = qScopeGuard([&] { Close(wallet); });
        MoneroAccount* account = Account(*wallet);
        ASSERT_NE(account, nullptr);
        if (!c.connects) {
            SpinFor(8000);
            EXPECT_FALSE(account->GetCurrentAddress().has_value());
            EXPECT_FALSE(account->IsConnected());
            // The wallet process never starts without a node that answers: the account says why.
            EXPECT_NE(account->GetConnectionProblem().find("the Monero node " + node_ + " does not answer"),
                      std::string::npos)
                << account->GetConnectionProblem();
            continue;
        }
        ASSERT_TRUE(SpinUntil([&] { return account->GetCurrentAddress().has_value(); }, kWalletOpenMs));
        const qint64 rpc = wallet->GetMoneroObserver()->GetRpcServer()->ProcessId();
        // The wallet-rpc follows the daemon's new blocks: it reaches the daemon through TLS too.
        chain_->Mine(3);
        EXPECT_TRUE(SpinUntil([&] { return Await(std::async(std::launch::async, [&] { return account->IsSynced(); })); },
                              60000));
        // Pings that find the same certificate leave the wallet-rpc running.
        EXPECT_EQ(wallet->GetMoneroObserver()->GetRpcServer()->ProcessId(), rpc);
    }
}

}  // namespace
}  // namespace velkor::core::accounts
