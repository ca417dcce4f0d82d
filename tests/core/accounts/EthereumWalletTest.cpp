#include "EthereumWalletTest.h"

#include "app/utils/FileSystem.h"
#include "app/utils/WalletRunState.h"
#include "chains/SpinUntil.h"
#include "common/FastWalletKey.h"
#include "core/accounts/EthereumAccount.h"
#include "core/coins/Coins.h"
#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/MakeVelkorDatabase.h"

namespace velkor::test {

void EthereumWalletTest::SetUp() {
    UseFastWalletKey();
    settings_.SetDirectory(filesystem::GetAppDataPath() + "/eth");
    settings_.name = "quorvex-testnet.db";
    settings_.wallet_id = core::WalletId(QUuid::createUuid());
    settings_.SetClientUuid(QUuid::createUuid());
    ASSERT_TRUE(core::database::sql::MakeVelkorDatabase(settings_)->CreateOrUpdate({}));
    hd_wallet_ = std::make_unique<core::hdwallet::HDWallet>(settings_.wallet_id, settings_);
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    ASSERT_TRUE(hd_wallet_->Init(words, true));
    wrapper_ = std::make_unique<core::hdwallet::HDWalletWrapper>(hd_wallet_.get(), false);
    wallet_ = std::make_unique<core::wallet::Wallet>(settings_.wallet_id, settings_, nullptr, wrapper_.get(), &config_);
    utils::WalletRunState::SetActive(WalletText(), true);
}

void EthereumWalletTest::TearDown() {
    utils::WalletRunState::SetActive(WalletText(), false);
    // Accounts the Wallet owns run their work on its pool and read the observer there until the
    // Wallet has gone: the observer must outlive them. Stopped first, it turns the work still
    // queued away at once, and its replies to requests already out are served meanwhile.
    if (observer_ && wallet_) {
        observer_->Stop();
        SpinUntil([&] { return wallet_->GetThreadPool().get_tasks_total() == 0; }, 15000);
    }
    accounts_.clear();
    wallet_.reset();
    observer_.reset();
}

core::coins::CoinPtr EthereumWalletTest::Coin(const std::string& code) const {
    for (const core::coins::CoinPtr& coin : wallet_->GetCoins()->testnet_coins) {
        if (coin->code == code) {
            return coin;
        }
    }
    return nullptr;
}

void EthereumWalletTest::Connect(const QString& nodeUrl) {
    config::ServerSettings servers;
    servers.nodes = {QUrl(nodeUrl.isEmpty() ? chain_.RpcUrl() : nodeUrl)};
    servers.explorer_api_url = QUrl(chain_.ExplorerUrl());
    servers.api_key = "test-key";
    observer_ = std::make_unique<core::ethereum::EthereumObserver>(WalletText(), settings_, servers, &manager_,
                                                                   QStringLiteral("ethereum-sepolia"));
    observer_->Start();
    ASSERT_TRUE(SpinUntil(
        [&] { return observer_->GetConnectionState() == core::ethereum::EthereumObserver::ConnectionState::Connected; },
        15000));
}

core::accounts::EthereumAccount* EthereumWalletTest::AddToWallet(const core::coins::CoinPtr& coin) {
    auto entry = wallet_->FindCoinEntry(*coin);
    auto* account = new core::accounts::EthereumAccount(wallet_.get(), std::get<0>(*entry).get(), coin, observer_.get(),
                                                        &wallet_->GetThreadPool());
    wallet_->AddAccount(account);
    account->OnEthereumObserverConnected();
    return WaitForAddress(*account) ? account : nullptr;
}

bool EthereumWalletTest::WaitForAddress(const core::accounts::IAccount& account) {
    return SpinUntil([&] { return account.GetCurrentAddress().has_value(); }, 15000);
}

}  // namespace velkor::test
