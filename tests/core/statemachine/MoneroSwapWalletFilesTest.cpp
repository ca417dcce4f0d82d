// The removal of Monero swap wallets' files with real files in the test's own home: which names
// reach the wallet folder at all, and which files a finished swap may lose at a start.

#include "app/utils/FileSystem.h"
#include "core/coins/Coin.h"
#include "core/identity/WalletId.h"
#include "core/monero/MoneroWallet.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroSwapWalletFiles.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/trades/Trade.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::coins::CoinType;
using core::monero::MoneroWallet;
using core::statemachine::swaps::coinswap::v1::MoneroSwapWalletFiles;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::Role;

const core::WalletId kWallet(QUuid::fromString(QStringLiteral("{7a1d9e20-5b3c-4e8f-9a6d-2c4b8e0f1a37}")));
// As the order book draws them: 32 letters and digits.
constexpr char kSwapId[] = "Qm7Rk2Xp9TzL4vB8nW1cY6hJ3sD5fG0a";
constexpr char kOtherSwapId[] = "Hs3Kd8Lq1Zx6Vn2Bm9Pw4Rt7Yc0Fj5Ge";

QString Folder(const core::WalletId& id = kWallet) {
    return filesystem::GetWalletsPath(id.text, false) + "/monero";
}

// The three files a wallet-rpc keeps of wallet `name`, as the path `name` leads to.
void MakeWallet(const QString& name, const core::WalletId& id = kWallet) {
    QDir().mkpath(Folder(id));
    for (const char* suffix : {"", ".keys", ".address.txt"}) {
        QFile file(Folder(id) + "/" + name + suffix);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
        file.write("wallet");
    }
}

int FilesLeft(const QString& name) {
    int left = 0;
    for (const char* suffix : {"", ".keys", ".address.txt"}) {
        left += QFile::exists(Folder() + "/" + name + suffix) ? 1 : 0;
    }
    return left;
}

// Only the names the swaps give their wallets reach the folder: the 32-character swap id, and a
// UUID as the program writes one. Anything else, however close, leaves every file where it is.
TEST(MoneroSwapWalletFiles, OnlyTheProgramsOwnWalletNamesAreRemoved) {
    QDir().mkpath(Folder() + "/inner");
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {kSwapId, true},
        {"3c8e1516-28ae-4d2a-9f15-88095cf4f3c1", true},
        {"main", false},
        {"{3c8e1516-28ae-4d2a-9f15-88095cf4f3c1}", false},
        {"3C8E1516-28AE-4D2A-9F15-88095CF4F3C1", false},
        {"Qm7Rk2Xp9TzL4vB8nW1cY6hJ3sD5fG0", false},
        {"Qm7Rk2Xp9TzL4vB8nW1cY6hJ3sD5fG0aZ", false},
        {"Qm7Rk2Xp9TzL4vB8nW1cY6hJ3sD5f-0a", false},
        {"Qm7Rk2Xp9TzL4vB8nW1cY6hJ3sD5fG.a", false},
        {"inner/Qm7Rk2Xp9TzL4vB8nW1cY6hJ3s", false},
        {"../monero/Qm7Rk2Xp9TzL4vB8nW1cY6", false},
        {"..", false},
        {"xmr-btc-happy", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        if (name != "..") {
            MakeWallet(name);
        }
        EXPECT_EQ(MoneroWallet::IsSwapWalletName(c.name), c.removed);
        EXPECT_EQ(MoneroWallet::RemoveWalletFiles(kWallet, c.name, false), c.removed);
        if (name != "..") {
            EXPECT_EQ(FilesLeft(name), c.removed ? 0 : 3);
        }
    }
    EXPECT_TRUE(QDir(Folder()).exists());
    // Removing what is gone already is no failure.
    EXPECT_TRUE(MoneroWallet::RemoveWalletFiles(kWallet, kSwapId, false));
}

std::shared_ptr<core::coins::Coin> CoinOf(CoinType type, const char* code) {
    auto coin = std::make_shared<core::coins::Coin>();
    coin->coin_type = type;
    coin->code = code;
    return coin;
}

CoinSwap SwapOf(const char* id, CoinType alpha, CoinType beta, Role role, bool finished, const nlohmann::json& chain) {
    CoinSwap swap(std::make_shared<core::trades::Trade>(id, core::orders::OrderAsset(), core::orders::OrderAsset(),
                                                        nullptr, nullptr),
                  0);
    swap.GetAlphaCoin() = CoinOf(alpha, "A");
    swap.GetBetaCoin() = CoinOf(beta, "B");
    swap.SetRole(role);
    swap.GetBlockchainState().data = chain;
    if (finished) {
        swap.SetCommonData("state-machine-finished", true);
    }
    return swap;
}

// At a start, a finished Monero swap loses the view-only wallet of its lock check, and its full
// shared wallet only once this side's own sweep of it was found deep enough: Alice sweeps as her
// redeem, Bob as his refund. A running swap keeps everything, as does a swap of no Monero pair.
TEST(MoneroSwapWalletFiles, AStartRemovesTheWalletsOfFinishedSwapsOnlyOnceTheirSweepIsConfirmed) {
    const nlohmann::json stamp = 1'800'000'000'000;
    const nlohmann::json aliceSwept = {{"alice", {{"redeem-confirm-timestamp-ms", stamp}}}};
    const nlohmann::json bobSwept = {{"bob", {{"refund-confirm-timestamp-ms", stamp}}}};
    // Bob's redeem (of the other coin) and Alice's refund are no sweep of the shared wallet.
    const nlohmann::json bobRedeemed = {{"bob", {{"redeem-confirm-timestamp-ms", stamp}}}};
    const nlohmann::json aliceRefunded = {{"alice", {{"refund-confirm-timestamp-ms", stamp}}}};
    enum Pair { XmrBtc, BtcXmr, XmrEth, XmrOrv, BtcOrv };
    const struct {
        const char* what;
        Pair pair;
        Role role;
        bool finished;
        nlohmann::json chain;
        bool viewOnlyGoes;
        bool fullGoes;
    } cases[] = {
        {"XMR/BTC Alice swept", XmrBtc, Role::Alice, true, aliceSwept, true, true},
        {"BTC/XMR Alice swept", BtcXmr, Role::Alice, true, aliceSwept, true, true},
        {"XMR/ORV Bob swept his refund", XmrOrv, Role::Bob, true, bobSwept, true, true},
        {"XMR/BTC Alice finished unswept", XmrBtc, Role::Alice, true, aliceRefunded, true, false},
        {"XMR/BTC Bob finished after his redeem", XmrBtc, Role::Bob, true, bobRedeemed, true, false},
        {"XMR/BTC Alice swept, swap still running", XmrBtc, Role::Alice, false, aliceSwept, false, false},
        {"XMR/ETH Alice swept", XmrEth, Role::Alice, true, aliceSwept, true, true},
        {"XMR/ETH Bob swept his refund", XmrEth, Role::Bob, true, bobSwept, true, true},
        {"XMR/ETH Bob finished after his claim", XmrEth, Role::Bob, true, bobRedeemed, true, false},
        {"XMR/ETH Alice swept, swap still running", XmrEth, Role::Alice, false, aliceSwept, false, false},
        {"BTC/ORV finished", BtcOrv, Role::Alice, true, aliceSwept, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<Pair, std::pair<CoinType, CoinType>> coins = {
            {XmrBtc, {CoinType::Monero, CoinType::Bitcoin}},  {BtcXmr, {CoinType::Bitcoin, CoinType::Monero}},
            {XmrEth, {CoinType::Monero, CoinType::Ethereum}}, {XmrOrv, {CoinType::Monero, CoinType::Orvelle}},
            {BtcOrv, {CoinType::Bitcoin, CoinType::Orvelle}},
        };
        const CoinSwap swap = SwapOf(kSwapId, coins.at(c.pair).first, coins.at(c.pair).second, c.role, c.finished, c.chain);
        // Another swap's wallets, running, beside it.
        const CoinSwap running = SwapOf(kOtherSwapId, CoinType::Monero, CoinType::Bitcoin, Role::Alice, false, aliceSwept);
        const bool xmrEth = c.pair == XmrEth;
        const QString full = QString::fromStdString(xmrEth ? MoneroSwapWalletFiles::XmrEthName(swap, false) : kSwapId);
        const QString viewOnly = QString::fromStdString(xmrEth ? MoneroSwapWalletFiles::XmrEthName(swap, true)
                                                               : MoneroSwapWalletFiles::XmrBtcLockCheckName(swap));
        const QString otherLockCheck = QString::fromStdString(MoneroSwapWalletFiles::XmrBtcLockCheckName(running));
        for (const QString& name : {full, viewOnly, QString::fromLatin1(kOtherSwapId), otherLockCheck}) {
            MakeWallet(name);
        }
        MoneroSwapWalletFiles::RemoveLeftovers(kWallet, false, {swap, running});
        EXPECT_EQ(FilesLeft(full), c.fullGoes ? 0 : 3);
        EXPECT_EQ(FilesLeft(viewOnly), c.viewOnlyGoes ? 0 : 3);
        EXPECT_EQ(FilesLeft(QString::fromLatin1(kOtherSwapId)), 3);
        EXPECT_EQ(FilesLeft(otherLockCheck), 3);
        for (const QString& name : {full, viewOnly}) {
            MoneroWallet::RemoveWalletFiles(kWallet, name.toStdString(), false);
        }
    }
}

// Every lock check has a wallet of its own: one name for all of them made a second swap's check
// open the first's view-only wallet, where its lock is never found. The one name they all had is
// removed at a start.
TEST(MoneroSwapWalletFiles, EachLockCheckHasAWalletOfItsOwnAndTheOnceSharedOneGoesAtAStart) {
    const CoinSwap first = SwapOf(kSwapId, CoinType::Monero, CoinType::Bitcoin, Role::Alice, false, {});
    const CoinSwap second = SwapOf(kOtherSwapId, CoinType::Monero, CoinType::Bitcoin, Role::Alice, false, {});
    const std::string name = MoneroSwapWalletFiles::XmrBtcLockCheckName(first);
    EXPECT_NE(name, MoneroSwapWalletFiles::XmrBtcLockCheckName(second));
    EXPECT_EQ(name, MoneroSwapWalletFiles::XmrBtcLockCheckName(first));
    EXPECT_TRUE(MoneroWallet::IsSwapWalletName(name));

    const QString shared = QStringLiteral("9de6d87e-845a-546e-ba84-93b16ab3598a");
    // A start reads the finished swaps only when a swap wallet's file is there.
    const core::WalletId fresh(QUuid::fromString(QStringLiteral("{c41e6b2a-8d07-4f95-b3a1-6e2d9c0f4b58}")));
    EXPECT_FALSE(MoneroSwapWalletFiles::AnyLeft(fresh, false));
    MakeWallet("main", fresh);
    MakeWallet("xmr-btc-happy", fresh);
    EXPECT_FALSE(MoneroSwapWalletFiles::AnyLeft(fresh, false));
    MakeWallet(shared, fresh);
    EXPECT_TRUE(MoneroSwapWalletFiles::AnyLeft(fresh, false));
    MakeWallet(shared);
    MakeWallet(QString::fromStdString(name));
    MoneroSwapWalletFiles::RemoveLeftovers(kWallet, false, {first, second});
    EXPECT_EQ(FilesLeft(shared), 0);
    EXPECT_EQ(FilesLeft(QString::fromStdString(name)), 3);
}

}  // namespace
}  // namespace velkor::test
