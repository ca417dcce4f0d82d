// Bob's check of the setup data Alice proposes for a BTC-like/BTC-like swap, in a Wallet with its
// real (unconnected) BTC and ORV accounts on the test network.

#include "AccountWalletFixture.h"

#include "app/utils/Float100.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/coins/Coin.h"
#include "core/orders/LimitOrder.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/trades/Trade.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace velkor::test::btc_btc_setup_test {
namespace {

using core::coins::CoinType;
using core::statemachine::IStateMachine;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::SwapClock;
using nlohmann::json;

// In seconds, like the lock times. The clock below reports milliseconds, so it returns this value
// times 1000, which needs 64 bits.
constexpr int64_t kNow = 1'800'000'000;

// Encodes a version 0 witness program made of one repeated byte. The prefix picks the chain and
// network, and the size picks the kind: 20 bytes is a key hash, 32 bytes a script hash. The cases
// below use both to build addresses that are well formed but unusable for the swap.
std::string Address(const std::string& hrp, size_t programSize) {
    return core::bitcoin::chain::EncodeSegwitAddress(hrp, 0, core::bitcoin::chain::Bytes(programSize, 0x21));
}

// A 24-word BIP 39 phrase. The last word carries the checksum, so it cannot simply repeat the
// other 23.
std::vector<std::string> Phrase() {
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    return words;
}

// Bob (the maker, giving BTC for ORV) with Alice's request stored as it arrived.
struct ValidationFixture {
    // Declared before the swap and the machine so that it is destroyed after them: the machine's
    // context holds a plain pointer to this wallet.
    AccountWallet wallet{Phrase(), {{"common", {{"net-type", "testnet"}}}}};
    std::shared_ptr<CoinSwap> swap;
    std::shared_ptr<IStateMachine> machine;

    ValidationFixture() {
        // Set before any check runs, so that "now" is fixed and the limits of the expiry window
        // can be tested to the second.
        SwapClock::SetClock([] { return kNow * 1000; });
        Open("swap");
    }

    // Bob's swap `id` of the fixture's wallet, with Alice's request as it arrived, as the case's
    // swap.
    void Open(const std::string& id) {
        const auto btc = wallet.Account(CoinType::Bitcoin).GetCoin();
        const auto orv = wallet.Account(CoinType::Orvelle).GetCoin();
        using namespace core::orders;
        const OrderAsset alpha(btc->coin_uid, btc->code, float100_t("0.1"), float100_t("0.1"), float100_t("0.1"));
        // The amounts agree with the 50 given in both orders: 0.1 of the first coin times 50 is 5
        // of the second.
        const OrderAsset beta(orv->coin_uid, orv->code, float100_t("5"), float100_t("5"), float100_t(0));
        const auto order = [&](OrderOperation operation, const char* address) {
            return std::make_shared<LimitOrder>(operation, address, alpha, beta, float100_t(50),
                                                OrderMaker("client", address), 1700000000000);
        };
        // Opening again replaces the fixture's swap and machine but keeps the wallet, which lets a
        // test put two swaps into one wallet.
        swap = std::make_shared<CoinSwap>(
            std::make_shared<core::trades::Trade>(id, alpha, beta, order(OrderOperation::Sell, "maker"),
                                                  order(OrderOperation::Buy, "taker")),
            1);
        EXPECT_TRUE(swap->ResolveCoins(wallet.GetWallet().GetCoins()));
        swap->SetRole(core::swaps::coinswap::Role::Bob);
        swap->SetCommonData("from-coin-uid", btc->coin_uid);
        swap->SetCommonData("to-coin-uid", orv->coin_uid);
        // Alice redeems Bob's BTC and gets her own ORV back on a refund, so her redeem identity is
        // a "tb" address and her refund identity a "torv" one. The expiration is the current time
        // plus the first lock: 1,800,000,000 + 43,200 = 1,800,043,200.
        swap->GetCommunication().data["alice"] = {
            {"wallet-redeem-identity", Address("tb", 20)}, {"wallet-refund-identity", Address("torv", 20)},
            {"locktime-1", 43200},   {"locktime-2", 10800},
            {"locktime-expiration", kNow + 43200},
            {"secret-hash", std::string(64, 'a')}};
        core::statemachine::swaps::coinswap::v1::Factory factory;
        // Only the wallet and the swap are given to the context, so the check under test has to
        // work without the other two members.
        machine = factory.MakeMachine(
            "coin-swap", std::make_shared<core::statemachine::swaps::coinswap::Context>(nullptr, &wallet.GetWallet(),
                                                                                       swap, nullptr));
        EXPECT_TRUE(factory.BuildBtcBtcStates(machine));
    }
    // The clock is static state shared by the whole process, so the fixed time must not outlive
    // the fixture.
    ~ValidationFixture() { SwapClock::SetClock(nullptr); }

    // Runs Bob's check; the state it ends in.
    std::string Validate() {
        const auto state = machine->GetState("communication-data-validate-request");
        // The machine is put straight into the validating state instead of being walked there from
        // start. Execute then runs the handler, and the state it moved the machine to is the
        // verdict. Without a move the validating state's own name would come back, which no test
        // here expects.
        machine->SetCurrentState(state);
        state->Execute();
        return machine->GetCurrentState()->GetName();
    }
    // The reasons Bob sent Alice.
    std::vector<std::string> Refusals() const {
        std::vector<std::string> reasons;
        for (const auto& entry : swap->GetSendQueue().messages()) {
            const auto& action = entry.message_data().coin_swap_action();
            // Other queued messages are skipped, so an accepted setup gives an empty list even if
            // something else was sent. A refusal whose data has no "reason" makes at() throw and
            // fails the test.
            if (action.action() == "communication-data-error") {
                reasons.push_back(json::parse(action.data()).at("reason").get<std::string>());
            }
        }
        return reasons;
    }
};

TEST(BtcBtcSetup, BobAcceptsOnlyALockHashAndIdentitiesHisContractCanUse) {
    struct Case {
        const char* what;
        const char* key;
        // Held as JSON so that a case can also supply a value of the wrong type, such as a number
        // for the hash or an array for an identity.
        json value;
        const char* refusal;  // null: accepted
    };
    // A case replaces one field of a valid request, so a refusal can only come from that field.
    // The expiry may differ from now plus the first lock by up to 300 seconds either way:
    // 1,800,043,500 passes and 1,800,043,501 is refused. The two lock lengths have no such
    // tolerance, and one second off is enough to fail.
    const std::vector<Case> cases = {
        {"as proposed", "locktime-1", 43200, nullptr},
        {"expiry 300 s late", "locktime-expiration", kNow + 43200 + 300, nullptr},
        {"expiry 300 s early", "locktime-expiration", kNow + 43200 - 300, nullptr},
        {"expiry 301 s late", "locktime-expiration", kNow + 43200 + 301, "Locktime check failed"},
        {"expiry 301 s early", "locktime-expiration", kNow + 43200 - 301, "Locktime check failed"},
        {"another first lock", "locktime-1", 43201, "Locktime check failed"},
        {"another second lock", "locktime-2", 10799, "Locktime check failed"},
        {"short hash", "secret-hash", std::string(63, 'a'), "Secret hash check failed"},
        {"hash not hex", "secret-hash", std::string(63, 'a') + "g", "Secret hash check failed"},
        {"hash as a number", "secret-hash", 7, "Secret hash check failed"},
        {"redeem identity of the main network", "wallet-redeem-identity", Address("bc", 20), "Identity check failed"},
        {"redeem identity of the other coin", "wallet-redeem-identity", Address("torv", 20), "Identity check failed"},
        {"redeem identity of a script", "wallet-redeem-identity", Address("tb", 32), "Identity check failed"},
        {"refund identity of the other coin", "wallet-refund-identity", Address("tb", 20), "Identity check failed"},
        {"refund identity not text", "wallet-refund-identity", json::array(), "Identity check failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case gives an empty send queue and log, so reasons from an
        // earlier case cannot be counted.
        ValidationFixture f;
        f.swap->GetCommunication().data["alice"][c.key] = c.value;
        if (c.refusal == nullptr) {
            EXPECT_EQ(f.Validate(), "communication-data-send-response");
            EXPECT_TRUE(f.Refusals().empty());
            continue;
        }
        EXPECT_EQ(f.Validate(), "setup-communication-data-error");
        // Comparing the whole list also requires that the reason was sent once and that no second
        // one followed.
        EXPECT_EQ(f.Refusals(), std::vector<std::string>{c.refusal});
        // Must be an ASSERT, because back() on an empty log is undefined.
        ASSERT_FALSE(f.swap->GetSwapLogs().empty());
        EXPECT_EQ(f.swap->GetSwapLogs().back().log, c.refusal);
        EXPECT_EQ(f.swap->GetSwapLogs().back().state, core::swaps::coinswap::SwapLog::kFailure);
    }
}

// A missing field is treated differently from a wrong one. With a first lock of 43201 Alice is
// told the reason and it is logged; with the field absent the setup reaches the same error state,
// but nothing is sent or logged.
TEST(BtcBtcSetup, ARequestWithoutItsFirstLockEndsTheSetupWithoutAWordToAlice) {
    ValidationFixture f;
    f.swap->GetCommunication().data["alice"].erase("locktime-1");
    EXPECT_EQ(f.Validate(), "setup-communication-data-error");
    EXPECT_TRUE(f.Refusals().empty());
    EXPECT_TRUE(f.swap->GetSwapLogs().empty());
}

// Alice names in a second swap with the same wallet the secret hash of the first, which Bob has
// accepted: one secret would open both of his contracts while he could take only one of hers. The
// second setup is refused and its log says why; another hash is taken.
TEST(BtcBtcSetup, ASecondSwapNamingTheFirstSwapsSecretHashIsRefused) {
    using core::statemachine::swaps::coinswap::kSecretHashHeldElsewhere;
    for (const bool sameHash : {true, false}) {
        SCOPED_TRACE(sameHash ? "the first swap's hash" : "another hash");
        ValidationFixture f;
        // The first swap has to be accepted before the second is opened, otherwise there would be
        // no held hash to collide with.
        ASSERT_EQ(f.Validate(), "communication-data-send-response");
        // The fixture drops its own hold on the first swap here, so the refusal depends on what
        // was kept outside the fixture's swap and machine. The new request carries the same
        // default hash, which is why only the other variant edits it.
        f.Open("swap-2");
        // The control case: a different hash passes in the same wallet, which shows that the
        // refusal is due to the hash and not to there being a second swap.
        if (!sameHash) {
            f.swap->GetCommunication().data["alice"]["secret-hash"] = std::string(64, 'b');
            EXPECT_EQ(f.Validate(), "communication-data-send-response");
            EXPECT_TRUE(f.Refusals().empty());
            continue;
        }
        EXPECT_EQ(f.Validate(), "setup-communication-data-error");
        EXPECT_EQ(f.Refusals(), std::vector<std::string>{kSecretHashHeldElsewhere});
        ASSERT_FALSE(f.swap->GetSwapLogs().empty());
        EXPECT_EQ(f.swap->GetSwapLogs().back().log, kSecretHashHeldElsewhere);
    }
}

}  // namespace
}  // namespace velkor::test::btc_btc_setup_test
