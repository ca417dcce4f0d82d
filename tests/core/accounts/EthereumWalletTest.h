#pragma once

// A test fixture with a Wallet of the all-"abandon" test phrase over its own store, geth in dev
// mode with its explorer stand-in, and Ethereum-chain accounts made on an observer of that node.

#include "app/wallet/Wallet.h"
#include "chains/EthereumChain.h"
#include "common/NoNetworkConfig.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/identity/DatabaseSettings.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velkor::core::accounts {
class EthereumAccount;
}

namespace velkor::test {

class EthereumWalletTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string WalletText() const { return settings_.wallet_id.text; }
    // The testnet coin of the code; null when there is none.
    core::coins::CoinPtr Coin(const std::string& code) const;
    // The observer of the chain's node and explorer, started and connected; with `nodeUrl` it
    // reaches the node there (a relay in front of it) instead of at the node's own address.
    void Connect(const QString& nodeUrl = QString());
    // An account of the coin on the observer (none before Connect), told that it is connected and
    // with its address.
    template <typename Account>
    Account* Make(core::coins::CoinPtr coin) {
        auto entry = wallet_->FindCoinEntry(*coin);
        auto account = std::make_unique<Account>(wallet_.get(), std::get<0>(*entry).get(), coin, observer_.get(),
                                                 &wallet_->GetThreadPool());
        Account* raw = account.get();
        accounts_.push_back(std::move(account));
        raw->OnEthereumObserverConnected();
        EXPECT_TRUE(WaitForAddress(*raw));
        return raw;
    }

    // The ETH account of the coin on the observer, owned by the Wallet, where the swap handlers
    // look for it; told that it is connected and with its address (null, the test failed,
    // without one).
    core::accounts::EthereumAccount* AddToWallet(const core::coins::CoinPtr& coin);

    NoNetworkConfig config_;
    core::database::DatabaseSettings settings_;
    std::unique_ptr<core::hdwallet::HDWallet> hd_wallet_;
    std::unique_ptr<core::hdwallet::HDWalletWrapper> wrapper_;
    std::unique_ptr<core::wallet::Wallet> wallet_;
    QNetworkAccessManager manager_;
    EthereumChain chain_;
    std::unique_ptr<core::ethereum::EthereumObserver> observer_;
    std::vector<std::unique_ptr<core::accounts::IAccount>> accounts_;

private:
    static bool WaitForAddress(const core::accounts::IAccount& account);
};

}  // namespace velkor::test
