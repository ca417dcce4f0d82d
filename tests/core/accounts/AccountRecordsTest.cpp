/*
 * Tests the records that accounts pass around and the wallet that owns the accounts: adding and
 * comparing balances, deriving the shown amounts for each kind of coin, printing fees, sending
 * records through queued Qt signals, and deleting accounts with their wallet. FindCoin supplies
 * the coins from one list shared by the tests, and NoConfig lets a wallet be built without
 * configuration. The signal test has to serve the event loop itself, since queued deliveries wait
 * for it.
 */
#include "app/config/IConfigurator.h"
#include "app/wallet/Wallet.h"
#include "common/TestAccount.h"
#include "core/accounts/IAccount.h"
#include "core/accounts/ShownBalance.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/identity/DatabaseSettings.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <nlohmann/json.hpp>

using velkor::core::Balance;
using velkor::core::FeeInfo;
using velkor::core::coins::Coin;
using velkor::core::coins::CoinPtr;
using velkor::core::coins::Coins;

namespace {

// Matches the token flag as well as the code, so a token is not returned where a coin of the same
// code is wanted. The list is built on the first call and kept for the whole process; null means
// that nothing matched.
CoinPtr FindCoin(const std::string& code, bool token) {
    static const Coins coins(true);
    for (const CoinPtr& coin : coins.testnet_coins) {
        if (coin->code == code && (coin->token_type == velkor::core::coins::TokenType::Token) == token) {
            return coin;
        }
    }
    return nullptr;
}

// Answers false to both reads and leaves the output untouched, so a wallet built on it gets no
// configuration.
class NoConfig : public velkor::config::IConfigurator {
public:
    bool GetConfig(nlohmann::json&) override { return false; }
    bool GetBlockchainSettings(nlohmann::json&) override { return false; }
};

}  // namespace

TEST(Balance, AddsFieldByFieldWithTheSignOfTheUnconfirmedPart) {
    const Balance a{1000, -300};
    const Balance b{50, 20};
    const Balance sum = a + b;
    EXPECT_EQ(sum.confirmed, 1050);
    // -300 + 20 = -280: the unconfirmed part is signed, as own spends can outweigh what arrives.
    EXPECT_EQ(sum.unconfirmed, -280);
    EXPECT_EQ(sum, (Balance{1050, -280}));
    EXPECT_NE(sum, (Balance{1050, 280}));
    EXPECT_EQ(Balance{}, (Balance{0, 0}));
}

TEST(Balance, IncomingPartsAddUp) {
    Balance a{1000, 300};
    a.incoming = 200;
    Balance b{50, 20};
    b.incoming = 20;
    EXPECT_EQ((a + b).incoming, 220);
    // The confirmed and unconfirmed parts are the same here, so only `incoming` can make the two
    // differ: equality has to include it.
    EXPECT_NE(a, (Balance{1000, 300}));
}

// What the side bar shows is what the account can spend once its own unmined sends are taken off,
// without what others sent it that is not yet mined, read from each account type's own fields.
TEST(ShownBalance, TakesOffOwnUnminedSendsAndKeepsOthersPaymentsApart) {
    const auto balance = [](uint64_t confirmed, int64_t unconfirmed, uint64_t incoming) {
        Balance b{confirmed, unconfirmed};
        b.incoming = incoming;
        return b;
    };
    // For BTC and ORV the amount is confirmed + unconfirmed - incoming and not below zero: 1000000
    // - 260175 - 250000 = 489825, while 100 - 500 gives 0. For ETH, `unconfirmed` is a whole
    // balance and not a change, so the amount is the smaller of the two, and a surplus counts as
    // pending: 7000 - 5000 = 2000. For XMR the locked rest is part of the amount, 2000 + 3000 =
    // 5000, and is also reported on its own as 3000.
    const struct {
        const char* what;
        const char* code;
        Balance balance;
        uint64_t amount;
        uint64_t locked;
        uint64_t pending;
    } cases[] = {
        // BTC-like: the mempool's change is the own spend (-1000000) with its change (+489825).
        {"btc: nothing unmined", "BTC", balance(1'000'000, 0, 0), 1'000'000, 0, 0},
        {"btc: own send, its change back", "BTC", balance(1'000'000, -510'175, 0), 489'825, 0, 0},
        {"btc: another's payment", "BTC", balance(1'000'000, 250'000, 250'000), 1'000'000, 0, 250'000},
        {"btc: both", "BTC", balance(1'000'000, -260'175, 250'000), 489'825, 0, 250'000},
        {"btc: spent more than the server still counts", "BTC", balance(100, -500, 0), 0, 0, 0},
        {"orv: as BTC", "ORV", balance(70, -20, 5), 45, 0, 5},
        // Ethereum: the latest block's balance and the pending state's.
        {"eth: nothing pending", "ETH", balance(5'000, 5'000, 0), 5'000, 0, 0},
        {"eth: own send pending", "ETH", balance(5'000, 3'900, 0), 3'900, 0, 0},
        {"eth: a payment pending", "ETH", balance(5'000, 7'000, 0), 5'000, 0, 2'000},
        // Monero: unlocked, the locked rest (the change of an own pool payment), the pool's
        // payments to it.
        {"xmr: unlocked only", "XMR", balance(9'000, 0, 0), 9'000, 0, 0},
        {"xmr: own payment in the pool, its change locked", "XMR", balance(2'000, 3'000, 0), 5'000, 3'000, 0},
        {"xmr: another's payment in the pool", "XMR", balance(2'000, 0, 4'000), 2'000, 0, 4'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CoinPtr coin = FindCoin(c.code, false);
        ASSERT_TRUE(coin);
        const velkor::core::accounts::ShownBalance shown = velkor::core::accounts::ShowBalance(*coin, c.balance);
        EXPECT_EQ(shown.amount, c.amount);
        EXPECT_EQ(shown.locked, c.locked);
        EXPECT_EQ(shown.pending, c.pending);
    }
}

TEST(FeeInfo, PrintsInWholeCoinsOfThePayingCoin) {
    const CoinPtr btc = FindCoin("BTC", false);
    const CoinPtr usdt = FindCoin("USDT", true);
    ASSERT_TRUE(btc && usdt && usdt->parent);
    // 12345 sat per 1000 vbytes; BTC has 8 decimals.
    EXPECT_EQ((FeeInfo{btc, 12345}).ToString(), "0.00012345");
    // Limited to two decimals, 0.00012345 has no digits left to show and prints as "0", not
    // "0.00"; trailing zeros are dropped from 1.50 in the same way.
    EXPECT_EQ((FeeInfo{btc, 12345}).ToString(2), "0");
    EXPECT_EQ((FeeInfo{btc, 150000000}).ToString(2), "1.5");
    // A token's gas price is wei of the chain's coin (18 decimals), not the token's 6.
    EXPECT_EQ((FeeInfo{usdt, uint256_t("1000000000")}).ToString(), "0.000000001");
    // Without a coin there are no decimals to scale the number by, so printing has to throw.
    EXPECT_THROW((FeeInfo{nullptr, 1}).ToString(), std::runtime_error);
}

TEST(IAccount, RecordsCrossThreadsInQueuedSignals) {
    thread_pool pool(2);
    velkor::test::TestAccount account(nullptr, FindCoin("BTC", false), &pool);
    EXPECT_TRUE(account.IsTestnet());
    // The receiver lives in the test's thread, so queued signals run their lambdas there, and only
    // while the event loop is served. That is why the lambdas can write the locals without a lock,
    // even for a signal emitted on another thread.
    QObject receiver;
    Balance received;
    QUuid receivedId;
    velkor::core::accounts::IAccount::Addresses receivedList;
    QObject::connect(&account, &velkor::core::accounts::IAccount::BalanceUpdated, &receiver,
                     [&](Balance b) { received = b; }, Qt::QueuedConnection);
    QObject::connect(&account, &velkor::core::accounts::IAccount::ResponseAllAddresses, &receiver,
                     [&](QUuid id, velkor::core::accounts::IAccount::Addresses list) {
                         receivedId = id;
                         receivedList = list;
                     },
                     Qt::QueuedConnection);
    account.SetAllAddresses({"tb1qa", "tb1qb"});
    const QUuid id = QUuid::createUuid();
    // The answer comes back as a signal carrying this id, by which a receiver tells its own
    // request from others.
    account.RequestAllAddresses(id);
    account.EmitBalanceFromPool(Balance{7, -2});
    // Waits for both deliveries, as neither is bound to come first. The list is set in the same
    // lambda as the id, so it is complete once the id matches.
    EXPECT_TRUE(QTest::qWaitFor([&] { return received == Balance{7, -2} && receivedId == id; }, 5000));
    EXPECT_EQ(receivedList, (velkor::core::accounts::IAccount::Addresses{"tb1qa", "tb1qb"}));
    // The account also keeps the balance it emitted, so code that missed the signal can still read
    // it.
    ASSERT_TRUE(account.GetLastBalance().has_value());
    EXPECT_EQ(*account.GetLastBalance(), (Balance{7, -2}));
}

TEST(Wallet, OwnsItsAccountsAndFindsThemByCoinUid) {
    velkor::core::database::DatabaseSettings settings;
    // Declared before the wallet, which is given pointers to the wrapper and the configuration, as
    // the wrapper is to the HD wallet: all of them must outlive it.
    velkor::core::hdwallet::HDWallet hdWallet{settings.wallet_id, settings};
    velkor::core::hdwallet::HDWalletWrapper wrapper{&hdWallet, false};
    NoConfig config;
    // A QPointer turns null when its object is destroyed, so it can be checked after the scope
    // without touching freed memory.
    QPointer<QObject> watch;
    {
        velkor::core::wallet::Wallet wallet(settings.wallet_id, settings, nullptr, &wrapper, &config);
        // Nothing here deletes the accounts: the wallet does so at the end of the scope, which the
        // last check confirms for this one.
        auto* btc = new velkor::test::TestAccount(&wallet, FindCoin("BTC", false), &wallet.GetThreadPool());
        auto* eth = new velkor::test::TestAccount(&wallet, FindCoin("ETH", false), &wallet.GetThreadPool());
        wallet.AddAccount(btc);
        wallet.AddAccount(eth);
        watch = btc;
        ASSERT_EQ(wallet.GetAccounts().size(), 2u);
        EXPECT_EQ(wallet.GetAccounts()[0], btc);
        EXPECT_EQ(wallet.FindAccount(eth->GetCoin()->coin_uid), eth);
        EXPECT_EQ(wallet.FindAccount("no such coin"), nullptr);
    }
    EXPECT_TRUE(watch.isNull());
}
