#pragma once

// A Wallet without services for widget tests, with test accounts added on demand, and the
// notification hub attached to a window of its own so that message boxes and the busy overlay
// can be shown.

#include "app/config/IConfigurator.h"
#include "app/notifications/Informer.h"
#include "app/wallet/Wallet.h"
#include "common/NoNetworkConfig.h"
#include "common/TestAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/identity/DatabaseSettings.h"

#include <QUuid>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace velkor::test {

using TestNetConfig = NoNetworkConfig;

// The testnet coin with `code`: the native segwit one for the Bitcoin family, a token when asked.
inline velkor::core::coins::CoinPtr TestnetCoin(const velkor::core::coins::Coins& coins, const std::string& code,
                                                bool token = false) {
    using namespace velkor::core::coins;
    for (const CoinPtr& coin : coins.testnet_coins) {
        const bool isToken = coin->token_type == TokenType::Token;
        const bool btcLike = coin->coin_type == CoinType::Bitcoin || coin->coin_type == CoinType::Orvelle;
        if (coin->code == code && isToken == token && (!btcLike || coin->purpose_type == PurposeType::BIP84)) {
            return coin;
        }
    }
    return nullptr;
}

inline velkor::core::database::DatabaseSettings RandomWalletSettings() {
    velkor::core::database::DatabaseSettings settings;
    settings.wallet_id = velkor::core::WalletId(QUuid::createUuid());
    return settings;
}

struct TestWallet {
    velkor::core::database::DatabaseSettings settings = RandomWalletSettings();
    velkor::core::hdwallet::HDWallet hdWallet{settings.wallet_id, settings};
    velkor::core::hdwallet::HDWalletWrapper wrapper{&hdWallet, false};
    TestNetConfig config;
    std::unique_ptr<velkor::core::wallet::Wallet> wallet;
    QWidget window;

    // `words` empty: an HD wallet without a phrase.
    explicit TestWallet(const std::vector<std::string>& words = {}) {
        // The Wallet builds its own accounts over an HD wallet that has a phrase; widget tests
        // add test accounts instead, so the phrase (for the pages that show it) comes after.
        wallet = std::make_unique<velkor::core::wallet::Wallet>(settings.wallet_id, settings, nullptr, &wrapper,
                                                                 &config);
        if (!words.empty()) {
            hdWallet.Init(words, true);
        }
        window.resize(1280, 720);
        Informer::Instance().Attach(&window);
        window.installEventFilter(&Informer::Instance());
    }
    ~TestWallet() {
        Informer::Instance().Clear();
        wallet.reset();
    }

    // Adds a test account for the testnet coin `code` to the Wallet (which owns it).
    TestAccount* Add(const std::string& code, bool token = false) {
        auto* account = new TestAccount(wallet.get(), TestnetCoin(*wallet->GetCoins(), code, token),
                                        &wallet->GetThreadPool());
        wallet->AddAccount(account);
        return account;
    }
};

}  // namespace velkor::test
