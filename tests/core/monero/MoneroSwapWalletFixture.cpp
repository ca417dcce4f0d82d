/*
 * Builds the world the swap wallet tests run in: a regtest daemon, a settings object naming it,
 * and an observer that reaches it. SetUp prepares the database first, since the observer is given
 * the same settings; StartChain then makes chain, configurator and observer in that order, each
 * needing the one before. The test itself starts the observer, and TearDown stops it and waits for
 * its wallet process to go.
 */
#include "MoneroSwapWalletFixture.h"

#include "app/utils/FileSystem.h"
#include "app/utils/WalletRunState.h"
#include "chains/LocalPort.h"
#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/monero/Address.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/monero/rpcserver/GetVersionRequest.h"
#include "core/private/crypto/Crypto.h"

#include <QCryptographicHash>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace velkor::core::monero {

using velkor::test::SpinUntil;
using Recipient = MoneroObserver::Recipient;
namespace ed25519 = velkor::core::crypto::ed25519;

WalletId TestWalletId() {
    return WalletId(QUuid::fromString(QStringLiteral("{6f1c2d3e-0000-4000-8000-0000000000aa}")));
}

// Each call gives the same directory, file name and client id, so the observer and a test's own
// handle work on one database.
database::DatabaseSettings MakeDatabaseSettings() {
    database::DatabaseSettings settings;
    settings.SetDirectory(filesystem::GetAppDataPath() + "/observer");
    settings.name = "quorvex-mainnet.db";
    settings.SetClientUuid(QUuid::fromString(QStringLiteral("{3f2a1b0c-9d8e-4f7a-8b6c-5d4e3f2a1b0c}")));
    return settings;
}

namespace {

Keys KeysFrom(const std::vector<uint8_t>& spend, const std::vector<uint8_t>& view) {
    Keys keys;
    keys.spend = ed25519::ReduceScalarFromBytes(spend, false);
    keys.view = ed25519::ReduceScalarFromBytes(view, false);
    // Public points come from the reduced scalars, not the raw bytes, so the address matches the
    // private keys handed out with it.
    const auto spendPoint = ed25519::ScalarToPoint(keys.spend);
    const auto viewPoint = ed25519::ScalarToPoint(keys.view);
    keys.address = PublicAddressFromKeys(0, false, {spendPoint.begin(), spendPoint.end()},
                                         {viewPoint.begin(), viewPoint.end()});
    return keys;
}

std::vector<uint8_t> Sha256(const std::string& text) {
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256);
    return {hash.begin(), hash.end()};
}

}  // namespace

Keys RandomKeys() {
    return KeysFrom(crypto::RandomBytes(32), crypto::RandomBytes(32));
}

Keys FixedKeys(const std::string& label) {
    // The suffixes keep the two secrets apart: "funder" hashes "funder/spend" and "funder/view".
    // Changing either one changes every fixed address.
    return KeysFrom(Sha256(label + "/spend"), Sha256(label + "/view"));
}

Keys FunderKeys() {
    return FixedKeys("funder");
}

Keys ThirdPartyKeys() {
    return FixedKeys("third party");
}

velkor::test::MoneroChain::Start PaidStart() {
    // Mined coins unlock 60 blocks after their own; 80 leave a margin.
    return {{{QString::fromStdString(FunderKeys().address), 1},
             {QString::fromStdString(ThirdPartyKeys().address), kThirdPartyCoins}},
            2 + kThirdPartyCoins + 80};
}

void MoneroSwapWallet::SetUp() {
    velkor::utils::WalletRunState::SetActive(TestWalletId().text, true);
    ASSERT_TRUE(database::sql::MakeVelkorDatabase(MakeDatabaseSettings())->CreateOrUpdate({}));
}

void MoneroSwapWallet::StartChain(const std::optional<velkor::test::MoneroChain::Start>& start) {
    chain_ = start ? std::make_unique<velkor::test::MoneroChain>(*start) : std::make_unique<velkor::test::MoneroChain>();
    const std::string node = ("http://" + chain_->DaemonAddress()).toStdString();
    configurator_ = std::make_unique<velkor::test::FixedConfigurator>(nlohmann::json{
        {"common", {{"net-type", "mainnet"}}},
        {"mainnet", {{"servers", {{"monero", {{"nodes", {"http://127.0.0.1:1", node}}}}}}}}});
    // The observer gets raw pointers to manager_ and configurator_; both are declared before
    // observer_, so they are destroyed after it.
    observer_ = std::make_unique<MoneroObserver>(TestWalletId(), MakeDatabaseSettings(), &manager_, "monero",
                                                 configurator_.get(), velkor::test::UnusedLocalPort());
    // Pings far enough apart that a loaded machine answers in time; reconnections slower than
    // the process manager's own restart, as in the product.
    observer_->SetTimings(3000, 5000);
}

void MoneroSwapWallet::TearDown() {
    if (observer_) {
        observer_->Stop();
        const qint64 pid = observer_->GetRpcServer()->ProcessId();
        // Signal 0 only probes whether the pid exists. Pid 0 is tested first because kill would
        // then address this process's own group, succeed, and use up the 30 seconds.
        SpinUntil([&] { return pid == 0 || ::kill(static_cast<pid_t>(pid), 0) != 0; }, 30000);
    }
}

bool MoneroSwapWallet::Connected() const {
    return observer_->GetConnectionState() == network::INetworkService::ConnectionState::Connected;
}

bool MoneroSwapWallet::RpcAnswers() {
    try {
        // The request blocks its caller, so it runs on a worker while Await serves the loop that
        // brings the answer.
        return Await(std::async(std::launch::async, [this] {
                   return observer_->SendRequestWithTimeout<rpcserver::GetVersionRequest>(Recipient::RpcServer, 5000);
               })).contains("version");
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace velkor::core::monero
