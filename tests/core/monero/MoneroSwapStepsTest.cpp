// The Monero steps of a swap on a regtest monerod with the real monero-wallet-rpc: a lock paid
// to a shared address is judged through a view-only wallet of it, and the shared wallet is swept
// only with the spend key that belongs to the address.

#include "MoneroSwapWalletFixture.h"

#include "app/utils/TextUtils.h"
#include "core/monero/Address.h"
#include "core/monero/MoneroSwapSteps.h"
#include "core/monero/MoneroWallet.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/private/crypto/ec/Ed25519.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <string>

namespace velkor::core::monero {
namespace {

using velkor::test::SpinUntil;
using Check = MoneroSwapSteps::LockCheck;
using Shared = MoneroSwapSteps::SharedWallet;
namespace ed25519 = velkor::core::crypto::ed25519;

std::string Hex(const ed25519::Key& key) {
    return ed25519::KeyToHex(key, false);
}

Shared SharedOf(const Keys& keys, const std::string& name) {
    return Shared{name, "swap-password", keys.address, Hex(keys.view), 0, 60000};
}

TEST(MoneroSwapSteps, SpendKeyMatchesOnlyTheAddressItBelongsTo) {
    const Keys keys = RandomKeys();
    const Keys other = RandomKeys();
    // The group order l: a scalar that is not reduced has no public form here.
    const std::string order = "edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010";
    const struct {
        std::string address;
        std::string spend;
        bool matches;
    } cases[] = {
        {keys.address, Hex(keys.spend), true},
        {keys.address, Hex(other.spend), false},
        {keys.address, Hex(keys.view), false},
        {other.address, Hex(keys.spend), false},
        {keys.address, Hex(keys.spend).substr(0, 62), false},
        {keys.address, Hex(keys.spend) + "00", false},
        {keys.address, "zz" + Hex(keys.spend).substr(2), false},
        {keys.address, order, false},
        {keys.address.substr(0, keys.address.size() - 1), Hex(keys.spend), false},
        {"", Hex(keys.spend), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoneroSwapSteps::SpendKeyMatchesAddress(c.address, c.spend), c.matches)
            << c.address << " " << (&c - cases);
    }
}

TEST(MoneroSwapSteps, SharedAddressIsTheStandardAddressOfTheTwoPublicKeys) {
    const Keys keys = RandomKeys();
    const std::string spend = Hex(ed25519::ScalarToPoint(keys.spend));
    const std::string view = Hex(ed25519::ScalarToPoint(keys.view));
    EXPECT_EQ(MoneroSwapSteps::SharedAddress(spend, view, false), keys.address);
    const std::string testnet = MoneroSwapSteps::SharedAddress(spend, view, true);
    EXPECT_NE(testnet, keys.address);
    const auto parsed = PublicKeysFromAddress(testnet);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(velkor::utils::ToHex(parsed->public_spend_key), spend);
    EXPECT_EQ(velkor::utils::ToHex(parsed->public_view_key), view);
    for (const auto& [s, v] : {std::pair{spend.substr(2), view}, std::pair{spend, view + "00"},
                               std::pair{"zz" + spend.substr(2), view}, std::pair{std::string(), view}}) {
        EXPECT_EQ(MoneroSwapSteps::SharedAddress(s, v, false), "") << s << " " << v;
    }
}

TEST_F(MoneroSwapWallet, LockIsJudgedByItsViewOnlyWalletAndSweptOnlyWithTheRightSpendKey) {
    observer_->Start();
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));
    const WalletId id = TestWalletId();

    // The locking side's coins: one coinbase output, unlocked, with enough ring members around.
    const Keys funder = RandomKeys();
    chain_->Mine(1, QString::fromStdString(funder.address));
    for (int batch = 0; batch < 5; ++batch) {
        chain_->Mine(20);
    }

    const Keys shared = RandomKeys();
    std::string lockTxid;
    uint256_t locked = 0;
    {
        MoneroWallet wallet(id, observer_.get(), 2);
        const std::string name = "11111111-28ae-4d2a-9f15-88095cf4f3c1";
        ASSERT_TRUE(Await(wallet.RestoreFromKeys(name, "swap-password", funder.address, Hex(funder.view),
                                                 Hex(funder.spend), 0, 60000)));
        ASSERT_TRUE(Await(wallet.Open(name, "swap-password", 60000)));
        ASSERT_TRUE(Await(wallet.RefreshWallet(0, 60000)));
        const uint256_t funded = Await(wallet.GetBalance(10000)).confirmed;
        ASSERT_GT(funded, 0);
        lockTxid = Await(wallet.SwapAll(shared.address, 60000));
        ASSERT_EQ(lockTxid.size(), 64u);
        const nlohmann::json sent = Await(wallet.GetTransferByTxid(lockTxid, 10000));
        ASSERT_TRUE(sent.contains("transfer"));
        locked = funded - sent.at("transfer").at("fee").get<uint64_t>();
    }
    chain_->Mine(1);

    const auto check = [&](const Shared& wallet, const std::string& txid, const uint256_t& amount,
                           uint64_t confirmations) {
        return Await(std::async(std::launch::async, [&] {
            MoneroWallet swapWallet(id, observer_.get(), 2);
            return MoneroSwapSteps::CheckLock(swapWallet, wallet, txid, amount, confirmations);
        }));
    };
    const Shared viewOnly = SharedOf(shared, "22222222-28ae-4d2a-9f15-88095cf4f3c1");
    // A loaded machine may need more than one refresh to see the block.
    MoneroSwapSteps::LockStatus seen;
    ASSERT_TRUE(SpinUntil(
        [&] {
            seen = check(viewOnly, lockTxid, locked, 1);
            return seen.check == Check::Confirmed;
        },
        60000));
    EXPECT_EQ(seen.amount, locked);
    EXPECT_EQ(seen.confirmations, 1u);

    const Keys elsewhere = RandomKeys();
    const struct {
        const char* what;
        Shared wallet;
        std::string txid;
        uint256_t amount;
        uint64_t confirmations;
        Check check;
    } cases[] = {
        {"not yet deep enough", viewOnly, lockTxid, locked, 5, Check::Unconfirmed},
        {"one unit more than paid", viewOnly, lockTxid, locked + 1, 1, Check::WrongAmount},
        {"one unit less than paid", viewOnly, lockTxid, locked - 1, 1, Check::WrongAmount},
        {"paid to another address", SharedOf(elsewhere, "33333333-28ae-4d2a-9f15-88095cf4f3c1"), lockTxid, locked, 1,
         Check::NotFound},
        {"another transaction", viewOnly, std::string(64, 'a'), locked, 1, Check::NotFound},
        {"not a transaction id", viewOnly, "../" + lockTxid, locked, 1, Check::NotFound},
    };
    for (const auto& c : cases) {
        const auto status = check(c.wallet, c.txid, c.amount, c.confirmations);
        EXPECT_EQ(status.check, c.check) << c.what;
    }

    // The lock's output unlocks after 10 blocks.
    chain_->Mine(10);
    const Keys destination = RandomKeys();
    const auto sweep = [&](const Shared& wallet, const std::string& spend) {
        return Await(std::async(std::launch::async, [&] {
            MoneroWallet swapWallet(id, observer_.get(), 2);
            return MoneroSwapSteps::Sweep(swapWallet, wallet, spend, destination.address);
        }));
    };
    const Shared full = SharedOf(shared, "44444444-28ae-4d2a-9f15-88095cf4f3c1");
    const QString folder = observer_->GetRpcServer()->GetWalletDir();
    EXPECT_THROW(sweep(full, Hex(RandomKeys().spend)), std::runtime_error);
    EXPECT_THROW(sweep(full, Hex(shared.view)), std::runtime_error);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QString::fromStdString(full.name) + ".keys")));

    // The sweep is built first, kept, then published from what was kept; published again (a
    // restart before its publication was noted) it is the same transaction.
    const auto prepared = Await(std::async(std::launch::async, [&] {
        MoneroWallet swapWallet(id, observer_.get(), 2);
        return MoneroSwapSteps::PrepareSweep(swapWallet, full, Hex(shared.spend), destination.address);
    }));
    ASSERT_EQ(prepared.txid.size(), 64u);
    const auto relay = [&] {
        return Await(std::async(std::launch::async, [&] {
            MoneroWallet swapWallet(id, observer_.get(), 2);
            return MoneroSwapSteps::RelaySweep(swapWallet, full, Hex(shared.spend), prepared.metadata);
        }));
    };
    const std::string sweepTxid = relay();
    EXPECT_EQ(sweepTxid, prepared.txid);
    EXPECT_EQ(relay(), sweepTxid);
    EXPECT_THROW(
        Await(std::async(std::launch::async,
                         [&] {
                             MoneroWallet swapWallet(id, observer_.get(), 2);
                             return MoneroSwapSteps::RelaySweep(swapWallet, full, Hex(RandomKeys().spend),
                                                                prepared.metadata);
                         })),
        std::runtime_error);
    chain_->Mine(1);

    // The destination receives the lock less the sweep's fee.
    MoneroSwapSteps::LockStatus arrived;
    const Shared receiver = SharedOf(destination, "55555555-28ae-4d2a-9f15-88095cf4f3c1");
    ASSERT_TRUE(SpinUntil(
        [&] {
            arrived = check(receiver, sweepTxid, locked, 1);
            return arrived.check != Check::NotFound;
        },
        60000));
    EXPECT_EQ(arrived.check, Check::WrongAmount);
    EXPECT_GT(arrived.amount, 0);
    EXPECT_LT(arrived.amount, locked);
    EXPECT_GT(arrived.amount, locked - locked / 100);
}

}  // namespace
}  // namespace velkor::core::monero
