// The Monero steps of a swap on a regtest monerod with the real monero-wallet-rpc: a lock paid
// to a shared address is judged through a view-only wallet of it, and the shared wallet is swept
// only with the spend key that belongs to the address.

#include "MoneroSwapWalletFixture.h"

#include "app/utils/TextUtils.h"
#include "core/monero/Address.h"
#include "core/monero/MoneroSwapSteps.h"
#include "core/monero/MoneroWallet.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/monero/rpcserver/CloseWalletRequest.h"
#include "core/monero/rpcserver/GetAddressRequest.h"
#include "core/private/crypto/ec/Ed25519.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <future>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The wait the program gives its own wallet-rpc: making and opening wallets costs it a fresh
// RSA key each, minutes on a loaded machine.
static constexpr int64_t kWalletCallMs = velkor::core::monero::MoneroWalletRpcServer::kCallWaitMs;

namespace velkor::core::monero {
namespace {

using velkor::test::SpinUntil;
using Check = MoneroSwapSteps::LockCheck;
using Shared = MoneroSwapSteps::SharedWallet;
namespace ed25519 = velkor::core::crypto::ed25519;

std::string Hex(const ed25519::Key& key) {
    return ed25519::KeyToHex(key, false);
}

// Makes the wallet of `keys` under `name` in `wallet`, opens it and reads the chain into it.
void OpenFromKeys(MoneroWallet& wallet, const std::string& name, const Keys& keys) {
    ASSERT_TRUE(Await(wallet.RestoreFromKeys(name, "swap-password", keys.address, Hex(keys.view), Hex(keys.spend), 0,
                                             kWalletCallMs)));
    ASSERT_TRUE(Await(wallet.Open(name, "swap-password", kWalletCallMs)));
    ASSERT_TRUE(Await(wallet.RefreshWallet(0, kWalletCallMs)));
}

Shared SharedOf(const Keys& keys, const std::string& name) {
    return Shared{name, "swap-password", keys.address, Hex(keys.view), 0};
}

// The address of the wallet the swaps' wallet-rpc has open now; nothing when none is open.
std::optional<std::string> OpenWalletAddress(MoneroObserver& observer) {
    try {
        const nlohmann::json answer = Await(std::async(std::launch::async, [&observer] {
            return observer.SendRequestWithTimeout<rpcserver::GetAddressRequest>(MoneroObserver::Recipient::RpcServer,
                                                                                 10000, 0, nlohmann::json::array({0}));
        }));
        return answer.value("address", std::string());
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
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
    // The locking side's coins: one coinbase output, unlocked, with enough ring members around.
    const Keys funder = FunderKeys();
    StartChain(PaidStart());
    observer_->Start();
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));
    const WalletId id = TestWalletId();

    const Keys shared = RandomKeys();
    std::string lockTxid;
    uint256_t locked = 0;
    {
        MoneroWallet wallet(id, observer_.get(), 2);
        const std::string name = "11111111-28ae-4d2a-9f15-88095cf4f3c1";
        ASSERT_NO_FATAL_FAILURE(OpenFromKeys(wallet, name, funder));
        const uint256_t funded = Await(wallet.GetBalance(kWalletCallMs)).confirmed;
        ASSERT_GT(funded, 0);
        lockTxid = Await(wallet.SwapAll(shared.address, kWalletCallMs));
        ASSERT_EQ(lockTxid.size(), 64u);
        const nlohmann::json sent = Await(wallet.GetTransferByTxid(lockTxid, kWalletCallMs));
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
    // A verdict that is not looked at again closes the wallet.
    EXPECT_EQ(OpenWalletAddress(*observer_), std::nullopt);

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
            return MoneroSwapSteps::Sweep(swapWallet, wallet, spend, destination.address, lockTxid).front();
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
        return MoneroSwapSteps::PrepareSweep(swapWallet, full, Hex(shared.spend), destination.address, lockTxid);
    }));
    ASSERT_EQ(prepared.size(), 1u);
    ASSERT_EQ(prepared.front().txid.size(), 64u);
    const auto relay = [&] {
        return Await(std::async(std::launch::async, [&] {
            MoneroWallet swapWallet(id, observer_.get(), 2);
            return MoneroSwapSteps::RelaySweep(swapWallet, full, Hex(shared.spend), prepared).front();
        }));
    };
    const std::string sweepTxid = relay();
    EXPECT_EQ(sweepTxid, prepared.front().txid);
    EXPECT_EQ(OpenWalletAddress(*observer_), std::nullopt);
    EXPECT_EQ(relay(), sweepTxid);
    EXPECT_THROW(
        Await(std::async(std::launch::async,
                         [&] {
                             MoneroWallet swapWallet(id, observer_.get(), 2);
                             return MoneroSwapSteps::RelaySweep(swapWallet, full, Hex(RandomKeys().spend),
                                                                prepared);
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

// A check that is repeated finds the shared wallet still open and reads it without opening it
// again (so a wrong password passes unnoticed, where an open would be refused); a wallet-rpc that
// no longer has it open, because someone closed it, another swap's wallet was opened or the
// process was restarted, gets it opened again. Once the swap is done with it, the wallet is
// closed before its files go, and they stay gone when the process opens another wallet.
TEST_F(MoneroSwapWallet, ARepeatedCheckReadsTheWalletLeftOpenAndReopensItWhenTheProcessLostIt) {
    StartChain();
    observer_->Start();
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));
    const WalletId id = TestWalletId();
    const Keys keys = RandomKeys();
    const Keys otherKeys = RandomKeys();
    const Shared wallet = SharedOf(keys, "88888888-28ae-4d2a-9f15-88095cf4f3c1");
    const Shared other = SharedOf(otherKeys, "99999999-28ae-4d2a-9f15-88095cf4f3c1");
    Shared wrongPassword = wallet;
    wrongPassword.password = "not-the-swap-password";
    // No such transaction: the check is answered NotFound and would be repeated.
    const auto check = [&](const Shared& shared) {
        return Await(std::async(std::launch::async, [&] {
                   MoneroWallet swapWallet(id, observer_.get(), 2);
                   return MoneroSwapSteps::CheckLock(swapWallet, shared, std::string(64, 'a'), 1, 1);
               })).check;
    };
    const auto reopenedOnlyWithItsPassword = [&](const char* after) {
        EXPECT_THROW(check(wrongPassword), std::runtime_error) << after;
        EXPECT_EQ(check(wallet), Check::NotFound) << after;
        EXPECT_EQ(OpenWalletAddress(*observer_), keys.address) << after;
    };

    EXPECT_EQ(check(wallet), Check::NotFound);
    EXPECT_EQ(OpenWalletAddress(*observer_), keys.address);
    EXPECT_EQ(check(wrongPassword), Check::NotFound);
    EXPECT_EQ(OpenWalletAddress(*observer_), keys.address);

    Await(std::async(std::launch::async, [this] {
        return observer_->SendRequestWithTimeout<rpcserver::CloseWalletRequest>(MoneroObserver::Recipient::RpcServer,
                                                                                10000);
    }));
    reopenedOnlyWithItsPassword("closed by someone else");

    EXPECT_EQ(check(other), Check::NotFound);
    EXPECT_EQ(OpenWalletAddress(*observer_), otherKeys.address);
    reopenedOnlyWithItsPassword("another swap's wallet opened");

    MoneroWalletRpcServer* server = observer_->GetRpcServer();
    const qint64 first = server->ProcessId();
    ::kill(static_cast<pid_t>(first), SIGKILL);
    ASSERT_TRUE(SpinUntil([&] { return server->ProcessId() != 0 && server->ProcessId() != first; }, 30000));
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));
    reopenedOnlyWithItsPassword("process restarted");

    const QDir folder(server->GetWalletDir());
    const auto files = [&](const Shared& shared) {
        return QFile::exists(folder.filePath(QString::fromStdString(shared.name))) ||
               QFile::exists(folder.filePath(QString::fromStdString(shared.name) + ".keys"));
    };
    const auto remove = [&] {
        return Await(std::async(std::launch::async, [&] {
            return MoneroSwapSteps::CloseKept(id, observer_.get(), wallet.name) &&
                   MoneroWallet::RemoveWalletFiles(id, wallet.name, false);
        }));
    };
    ASSERT_TRUE(files(wallet));
    {
        // Another swap holds the swaps' wallet: it cannot be closed now, so nothing is deleted.
        MoneroWallet holder(id, observer_.get(), 1);
        EXPECT_FALSE(remove());
        EXPECT_TRUE(files(wallet));
    }
    EXPECT_EQ(OpenWalletAddress(*observer_), keys.address);
    EXPECT_TRUE(remove());
    EXPECT_EQ(OpenWalletAddress(*observer_), std::nullopt);
    EXPECT_FALSE(files(wallet));
    EXPECT_EQ(check(other), Check::NotFound);
    EXPECT_EQ(check(other), Check::NotFound);
    EXPECT_FALSE(files(wallet));
}

// A wallet a restore has just made is the one the process holds open: OpenKept takes it as
// opened without asking the process (which would refuse the wrong password below), but only
// while nothing else was made or opened since; a restore answered "already exists" makes nothing.
TEST_F(MoneroSwapWallet, AWalletJustMadeIsTakenAsOpenOnlyUntilTheProcessChangesWallets) {
    StartChain();
    observer_->Start();
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));
    const Shared first = SharedOf(RandomKeys(), "aaaaaaaa-28ae-4d2a-9f15-88095cf4f3c1");
    const Shared second = SharedOf(RandomKeys(), "bbbbbbbb-28ae-4d2a-9f15-88095cf4f3c1");
    const std::string wrong = "not-the-swap-password";
    MoneroWallet wallet(TestWalletId(), observer_.get(), 2);
    const auto make = [&](const Shared& shared) {
        return Await(wallet.RestoreFromKeysViewOnly(shared.name, shared.password, shared.address, shared.view_key, 0,
                                                    shared.timeout_ms));
    };
    const auto opens = [&](const Shared& shared, const std::string& password) {
        try {
            return Await(wallet.OpenKept(shared.name, password, shared.timeout_ms));
        } catch (const std::runtime_error&) {
            return false;
        }
    };

    ASSERT_TRUE(make(first));
    EXPECT_TRUE(opens(first, wrong));
    EXPECT_EQ(OpenWalletAddress(*observer_), first.address);

    ASSERT_TRUE(make(second));
    ASSERT_TRUE(make(first));  // already exists: the second stays open
    EXPECT_EQ(OpenWalletAddress(*observer_), second.address);
    EXPECT_FALSE(opens(first, wrong));
    EXPECT_TRUE(opens(first, first.password));
    EXPECT_EQ(OpenWalletAddress(*observer_), first.address);
    EXPECT_FALSE(opens(second, wrong));
}

// More coins at the shared address than one transaction can spend: the sweep takes several
// transactions, each of them is kept and published, a publication stopped part of the way goes on
// without sending any of them twice, and the whole balance reaches the destination less the fees.
TEST_F(MoneroSwapWallet, ASweepOfMoreCoinsThanOneTransactionSpendsPublishesThemAllAndEmptiesTheWallet) {
    // A third party, a miner here, paid the shared address one coin a block; they unlocked 60
    // blocks later, with ring members all around them.
    const Keys shared = ThirdPartyKeys();
    StartChain(PaidStart());
    observer_->Start();
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));
    const WalletId id = TestWalletId();

    // Building and signing a few hundred inputs takes a while on a loaded machine: the default
    // wait for the wallet-rpc covers it.
    const Shared full = SharedOf(shared, "66666666-28ae-4d2a-9f15-88095cf4f3c1");
    const Keys destination = RandomKeys();
    const Shared receiver = SharedOf(destination, "77777777-28ae-4d2a-9f15-88095cf4f3c1");
    const auto onWorker = [&](auto work) {
        return Await(std::async(std::launch::async,
                                [&] {
                                    MoneroWallet swapWallet(id, observer_.get(), 2);
                                    return work(swapWallet);
                                }),
                     600000);
    };
    // What a wallet (full or view-only) holds, unlocked or not, once it is up to the tip.
    const auto total = [&](const Shared& wallet, bool viewOnly) {
        return onWorker([&](MoneroWallet& swapWallet) {
            const bool made = viewOnly ? swapWallet.RestoreFromKeysViewOnly(wallet.name, wallet.password, wallet.address,
                                                                            wallet.view_key, 0, wallet.timeout_ms)
                                             .get()
                                       : swapWallet.RestoreFromKeys(wallet.name, wallet.password, wallet.address,
                                                                    wallet.view_key, Hex(shared.spend), 0,
                                                                    wallet.timeout_ms)
                                             .get();
            if (!made || !swapWallet.Open(wallet.name, wallet.password, wallet.timeout_ms).get() ||
                !swapWallet.RefreshWallet(0, wallet.timeout_ms).get()) {
                throw std::runtime_error("cannot read " + wallet.name);
            }
            const auto balance = swapWallet.GetBalance(wallet.timeout_ms).get();
            return balance.confirmed + uint256_t(balance.unconfirmed);
        });
    };
    uint256_t before = 0;
    ASSERT_TRUE(SpinUntil([&] { return (before = total(full, false)) > 0; }, 120000));

    const auto prepared = onWorker([&](MoneroWallet& swapWallet) {
        return MoneroSwapSteps::PrepareLaterSweep(swapWallet, full, Hex(shared.spend), destination.address);
    });
    ASSERT_GE(prepared.size(), 2u);
    std::vector<std::string> txids;
    for (const auto& transaction : prepared) {
        txids.push_back(transaction.txid);
    }
    // What a record keeps reads back as the same sweep.
    EXPECT_EQ(MoneroSwapSteps::SweepFromJson(MoneroSwapSteps::SweepToJson(prepared), ""), prepared);
    const auto relay = [&](const std::vector<MoneroSwapSteps::PreparedSweep>& sweep) {
        return onWorker([&](MoneroWallet& swapWallet) {
            return MoneroSwapSteps::RelaySweep(swapWallet, full, Hex(shared.spend), sweep);
        });
    };
    // Stopped after the first went out, then published from what was kept: the first goes out as
    // the same transaction, the others follow.
    EXPECT_EQ(relay({prepared.front()}), std::vector<std::string>{txids.front()});
    EXPECT_EQ(relay(prepared), txids);
    chain_->Mine(1);
    // Published again once mined, each is found sent, none made anew.
    EXPECT_EQ(relay(prepared), txids);

    uint256_t fees = 0;
    onWorker([&](MoneroWallet& swapWallet) {
        if (!swapWallet.Open(full.name, full.password, full.timeout_ms).get() ||
            !swapWallet.RefreshWallet(0, full.timeout_ms).get()) {
            throw std::runtime_error("cannot open the shared wallet");
        }
        for (const std::string& txid : txids) {
            const nlohmann::json sent = swapWallet.GetTransferByTxid(txid, kWalletCallMs).get();
            EXPECT_EQ(sent.at("transfer").at("type"), "out") << txid;
            EXPECT_EQ(sent.at("transfer").at("confirmations"), 1) << txid;
            fees += sent.at("transfer").at("fee").get<uint64_t>();
        }
        return true;
    });
    EXPECT_EQ(total(full, false), 0);
    uint256_t arrived = 0;
    EXPECT_TRUE(SpinUntil([&] { return (arrived = total(receiver, true)) + fees == before; }, 60000))
        << "arrived " << arrived << " fees " << fees << " of " << before;
}

// Coins at the shared address that are spendable already (a third party's) must not be swept
// without the swap's lock, which would leave the lock behind; but payments that keep reaching the
// address (a block's coinbase each, locked for 60 blocks) must not hold the sweep either. The
// sweep waits for the lock alone; a later pass sweeps what had arrived before the lock's sweep
// was confirmed as it unlocks, and then ends although payments still come.
TEST_F(MoneroSwapWallet, TheSweepTakesTheLockOnceItUnlocksAndLaterPassesWhatCameBeforeItWasConfirmed) {
    const Keys funder = FunderKeys();
    const Keys shared = ThirdPartyKeys();
    StartChain(PaidStart());
    observer_->Start();
    ASSERT_TRUE(SpinUntil([&] { return Connected() && RpcAnswers(); }, 90000));
    const WalletId id = TestWalletId();
    std::string lockTxid;
    {
        MoneroWallet wallet(id, observer_.get(), 2);
        const std::string name = "88888888-28ae-4d2a-9f15-88095cf4f3c1";
        ASSERT_NO_FATAL_FAILURE(OpenFromKeys(wallet, name, funder));
        lockTxid = Await(wallet.SwapAll(shared.address, kWalletCallMs));
        ASSERT_EQ(lockTxid.size(), 64u);
    }
    // Every block from now on pays the shared address its coinbase.
    const auto drip = [&](int blocks) { chain_->Mine(blocks, QString::fromStdString(shared.address)); };
    drip(1);
    const Shared full = SharedOf(shared, "99999999-28ae-4d2a-9f15-88095cf4f3c1");
    const Keys destination = RandomKeys();
    const auto onWorker = [&](auto work) {
        return Await(std::async(std::launch::async,
                                [&] {
                                    MoneroWallet swapWallet(id, observer_.get(), 2);
                                    return work(swapWallet);
                                }),
                     600000);
    };
    const auto prepare = [&] {
        return onWorker([&](MoneroWallet& wallet) {
            return MoneroSwapSteps::PrepareSweep(wallet, full, Hex(shared.spend), destination.address, lockTxid);
        });
    };
    const auto relay = [&](const std::vector<MoneroSwapSteps::PreparedSweep>& sweep) {
        onWorker([&](MoneroWallet& wallet) { return MoneroSwapSteps::RelaySweep(wallet, full, Hex(shared.spend), sweep); });
    };
    // The lock is not spendable yet: nothing is swept, however much else is.
    EXPECT_THROW(prepare(), std::runtime_error);
    EXPECT_THROW(onWorker([&](MoneroWallet& wallet) {
                     return MoneroSwapSteps::PrepareSweep(wallet, full, Hex(shared.spend), destination.address,
                                                          "../" + lockTxid);
                 }),
                 std::runtime_error);
    // Ten blocks later it is, while the coinbases paid meanwhile are all still locked.
    drip(10);
    const auto first = prepare();
    ASSERT_GE(first.size(), 2u);
    relay(first);
    drip(1);

    // What the full wallet holds: the unspent coins by height, and the fees of its sweeps.
    struct Coins {
        std::vector<std::pair<uint64_t, uint64_t>> unspent;  // height, amount
        uint256_t fees = 0;
        uint256_t received = 0;
    };
    const auto read = [&](const std::vector<std::string>& sweeps) {
        return onWorker([&](MoneroWallet& wallet) {
            Coins coins;
            if (!wallet.OpenKept(full.name, full.password, full.timeout_ms).get() ||
                !wallet.RefreshWallet(0, full.timeout_ms).get()) {
                throw std::runtime_error("cannot read the shared wallet");
            }
            for (const nlohmann::json& coin : wallet.GetIncomingTransfers(full.timeout_ms).get()) {
                coins.received += coin.at("amount").get<uint64_t>();
                if (!coin.at("spent").get<bool>()) {
                    coins.unspent.emplace_back(coin.at("block_height").get<uint64_t>(), coin.at("amount").get<uint64_t>());
                }
            }
            for (const std::string& txid : sweeps) {
                coins.fees += wallet.GetTransferByTxid(txid, kWalletCallMs).get().at("transfer").at("fee").get<uint64_t>();
            }
            return coins;
        });
    };
    std::vector<std::string> sweeps;
    for (const auto& transaction : first) {
        sweeps.push_back(transaction.txid);
    }
    // After the lock's sweep only the coinbases of the blocks since the lock are left, all locked.
    const Coins afterFirst = read(sweeps);
    ASSERT_EQ(afterFirst.unspent.size(), 12u);

    // Later passes: the first look fixes the height up to which arrivals are waited for.
    std::optional<uint64_t> upTo;
    const auto look = [&] {
        return onWorker([&](MoneroWallet& wallet) {
            return MoneroSwapSteps::FindLeftover(wallet, full, Hex(shared.spend), upTo);
        });
    };
    EXPECT_EQ(look(), MoneroSwapSteps::Leftover::Locked);
    ASSERT_TRUE(upTo);
    int passes = 0;
    for (int block = 0; block < 120; ++block) {
        const MoneroSwapSteps::Leftover leftover = look();
        if (leftover == MoneroSwapSteps::Leftover::None) {
            break;
        }
        if (leftover == MoneroSwapSteps::Leftover::Spendable) {
            const auto later = onWorker([&](MoneroWallet& wallet) {
                return MoneroSwapSteps::PrepareLaterSweep(wallet, full, Hex(shared.spend), destination.address);
            });
            relay(later);
            for (const auto& transaction : later) {
                sweeps.push_back(transaction.txid);
            }
            ++passes;
        }
        drip(1);
    }
    EXPECT_EQ(look(), MoneroSwapSteps::Leftover::None);
    EXPECT_GE(passes, 1);
    // Every coin below that height is swept and every later one is left: the payments went on.
    const Coins end = read(sweeps);
    ASSERT_FALSE(end.unspent.empty());
    uint256_t left = 0;
    for (const auto& [height, amount] : end.unspent) {
        EXPECT_GE(height, *upTo);
        left += amount;
    }
    // The destination received everything else less the sweeps' fees.
    const Shared receiver = SharedOf(destination, "77777777-28ae-4d2a-9f15-88095cf4f3c1");
    uint256_t arrived = 0;
    EXPECT_TRUE(SpinUntil(
        [&] {
            arrived = onWorker([&](MoneroWallet& wallet) {
                if (!wallet.RestoreFromKeysViewOnly(receiver.name, receiver.password, receiver.address,
                                                    receiver.view_key, 0, receiver.timeout_ms)
                         .get() ||
                    !wallet.OpenKept(receiver.name, receiver.password, receiver.timeout_ms).get() ||
                    !wallet.RefreshWallet(0, receiver.timeout_ms).get()) {
                    throw std::runtime_error("cannot read the destination");
                }
                const auto balance = wallet.GetBalance(receiver.timeout_ms).get();
                return balance.confirmed + uint256_t(balance.unconfirmed);
            });
            return arrived + end.fees + left == end.received;
        },
        60000))
        << "arrived " << arrived << " fees " << end.fees << " left " << left << " of " << end.received;
}

}  // namespace
}  // namespace velkor::core::monero
