// Each side's check of the setup data the other proposes for a BTC-like/Ethereum swap, in a
// Wallet with its real (unconnected) BTC and ETH accounts on the test network: the lock times of
// the pair and identities of both chains in the forms the script and the contract can pay.

#include "AccountWalletFixture.h"

#include "app/utils/Float100.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/coins/Coin.h"
#include "core/orders/LimitOrder.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/database/IVelkorDatabase.h"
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

#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velkor::test::btc_eth_setup_test {
namespace {

using core::coins::CoinType;
using core::statemachine::IStateMachine;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::Role;
using core::swaps::coinswap::SwapClock;
using nlohmann::json;

constexpr int64_t kNow = 1'800'000'000;

std::string SegwitAddress(const std::string& hrp, size_t programSize) {
    return core::bitcoin::chain::EncodeSegwitAddress(hrp, 0, core::bitcoin::chain::Bytes(programSize, 0x21));
}

const std::string kEthAddress = "0x" + std::string(40, 'a');

std::vector<std::string> Phrase() {
    std::vector<std::string> words(23, "abandon");
    words.push_back("art");
    return words;
}

std::shared_ptr<AccountWallet> OpenWallet() {
    return std::make_shared<AccountWallet>(Phrase(), json{{"common", {{"net-type", "testnet"}}}});
}

// One side of a swap in which the maker (Bob) gives BTC for the taker's (Alice's) ETH, with the
// other side's setup data stored as it arrived; the swap `id` in the `shared` wallet, or in a
// wallet of its own over the store of the phrase.
struct SetupFixture {
    std::shared_ptr<AccountWallet> wallet;
    std::shared_ptr<CoinSwap> swap;
    std::shared_ptr<IStateMachine> machine;

    explicit SetupFixture(Role role, const std::string& id = "swap", std::shared_ptr<AccountWallet> shared = nullptr)
        : wallet(shared ? std::move(shared) : OpenWallet()) {
        SwapClock::SetClock([] { return kNow * 1000; });
        const auto btc = wallet->Account(CoinType::Bitcoin).GetCoin();
        const auto eth = wallet->Account(CoinType::Ethereum).GetCoin();
        using namespace core::orders;
        const OrderAsset alpha(btc->coin_uid, btc->code, float100_t("0.1"), float100_t("0.1"), float100_t("0.1"));
        const OrderAsset beta(eth->coin_uid, eth->code, float100_t("2"), float100_t("2"), float100_t(0));
        const auto order = [&](OrderOperation operation, const char* address) {
            return std::make_shared<LimitOrder>(operation, address, alpha, beta, float100_t(20),
                                                OrderMaker("client", address), 1700000000000);
        };
        swap = std::make_shared<CoinSwap>(
            std::make_shared<core::trades::Trade>(id, alpha, beta, order(OrderOperation::Sell, "maker"),
                                                  order(OrderOperation::Buy, "taker")),
            1);
        EXPECT_TRUE(swap->ResolveCoins(wallet->GetWallet().GetCoins()));
        swap->SetRole(role);
        const bool bob = role == Role::Bob;
        swap->SetCommonData("from-coin-uid", bob ? btc->coin_uid : eth->coin_uid);
        swap->SetCommonData("to-coin-uid", bob ? eth->coin_uid : btc->coin_uid);
        auto& data = swap->GetCommunication().data;
        data["alice"] = {{"wallet-redeem-identity", SegwitAddress("tb", 20)},
                         {"wallet-refund-identity", kEthAddress},
                         {"locktime-1", 32400},
                         {"locktime-2", 10800},
                         {"locktime-expiration", kNow + 32400},
                         {"secret-hash", std::string(64, 'a')}};
        data["bob"] = {{"wallet-redeem-identity", kEthAddress}, {"wallet-refund-identity", SegwitAddress("tb", 20)}};
        core::statemachine::swaps::coinswap::v1::Factory factory;
        machine = factory.MakeMachine(
            "coin-swap", std::make_shared<core::statemachine::swaps::coinswap::Context>(nullptr, &wallet->GetWallet(),
                                                                                       swap, nullptr));
        EXPECT_TRUE(factory.BuildBtcEthStates(machine));
    }
    ~SetupFixture() { SwapClock::SetClock(nullptr); }

    // Runs the state's handler; the state it ends in.
    std::string Run(const char* name) {
        const auto state = machine->GetState(name);
        machine->SetCurrentState(state);
        state->Execute();
        return machine->GetCurrentState()->GetName();
    }
    // The actions this side sent, with their data.
    std::vector<std::pair<std::string, json>> Sent() const {
        std::vector<std::pair<std::string, json>> out;
        for (const auto& entry : swap->GetSendQueue().messages()) {
            const auto& action = entry.message_data().coin_swap_action();
            out.emplace_back(action.action(), json::parse(action.data()));
        }
        return out;
    }
};

struct Case {
    const char* what;
    const char* key;
    json value;
    const char* refusal;  // null: accepted
};

void Expect(SetupFixture& f, const char* state, const char* accepted, const Case& c) {
    const std::string after = f.Run(state);
    const auto sent = f.Sent();
    if (c.refusal == nullptr) {
        EXPECT_EQ(after, accepted);
        for (const auto& [action, data] : sent) {
            EXPECT_NE(action, "communication-data-error");
        }
        return;
    }
    EXPECT_EQ(after, "setup-communication-data-error");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "communication-data-error");
    EXPECT_EQ(sent[0].second, (json{{"reason", c.refusal}}));
    ASSERT_FALSE(f.swap->GetSwapLogs().empty());
    EXPECT_EQ(f.swap->GetSwapLogs().back().log, c.refusal);
}

TEST(BtcEthSetup, BobAcceptsOnlyThePairsLocksAndIdentitiesHisScriptAndHerContractCanUse) {
    const std::vector<Case> cases = {
        {"as proposed", "locktime-1", 32400, nullptr},
        {"expiry 300 s late", "locktime-expiration", kNow + 32400 + 300, nullptr},
        {"expiry 301 s early", "locktime-expiration", kNow + 32400 - 301, "Locktime check failed"},
        {"the BTC/ORV first lock", "locktime-1", 43200, "Locktime check failed"},
        {"another second lock", "locktime-2", 10799, "Locktime check failed"},
        {"short hash", "secret-hash", std::string(63, 'a'), "Secret hash check failed"},
        {"upper-case prefix refund identity", "wallet-refund-identity", "0X" + std::string(40, 'B'), nullptr},
        {"refund identity a digit short", "wallet-refund-identity", "0x" + std::string(39, 'a'), "Identity check failed"},
        {"refund identity without prefix", "wallet-refund-identity", std::string(40, 'a'), "Identity check failed"},
        {"refund identity not hex", "wallet-refund-identity", "0x" + std::string(39, 'a') + "g", "Identity check failed"},
        {"refund identity on the BTC chain", "wallet-refund-identity", SegwitAddress("tb", 20), "Identity check failed"},
        {"redeem identity on the Ethereum chain", "wallet-redeem-identity", kEthAddress, "Identity check failed"},
        {"redeem identity of the main network", "wallet-redeem-identity", SegwitAddress("bc", 20), "Identity check failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f(Role::Bob);
        f.swap->GetCommunication().data["alice"][c.key] = c.value;
        Expect(f, "communication-data-validate-request", "communication-data-send-response", c);
    }
}

TEST(BtcEthSetup, AliceApprovesOnlyIdentitiesHerContractAndHisScriptCanUse) {
    const std::vector<Case> cases = {
        {"as answered", "wallet-redeem-identity", kEthAddress, nullptr},
        {"redeem identity on the BTC chain", "wallet-redeem-identity", SegwitAddress("tb", 20), "Identity check failed"},
        {"redeem identity with a digit more", "wallet-redeem-identity", kEthAddress + "a", "Identity check failed"},
        {"refund identity on the Ethereum chain", "wallet-refund-identity", kEthAddress, "Identity check failed"},
        {"refund identity of a script", "wallet-refund-identity", SegwitAddress("tb", 32), "Identity check failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupFixture f(Role::Alice);
        f.swap->GetCommunication().data["bob"][c.key] = c.value;
        Expect(f, "communication-data-validate-response", "communication-data-wait-accept", c);
        if (c.refusal == nullptr) {
            EXPECT_EQ(f.Sent(), (std::vector<std::pair<std::string, json>>{
                                    {"communication-data-approve", json{{"state", "approved"}}}}));
        }
    }
}

constexpr const char* kValidate = "communication-data-validate-request";
constexpr const char* kGoesOn = "communication-data-send-response";

// In a second swap with the same Bob, Alice names the secret hash of a swap he took on already
// (with its lock and refund address his contract for her would be the same twice): one secret
// would open both of his contracts while he can take hers only once. Bob refuses it before he
// locks anything, the swap's log says why, and so does a wallet built again over the same store
// once the first swap has finished; the first swap's own check, run again, still passes.
TEST(BtcEthSetup, BobRefusesASecretHashAnotherSwapOfHisWalletHolds) {
    using core::statemachine::swaps::coinswap::kSecretHashHeldElsewhere;
    const std::string hash(64, 'c');
    const Case first{"the first swap", "secret-hash", hash, nullptr};
    {
        SetupFixture one(Role::Bob, "hash-first");
        SetupFixture two(Role::Bob, "hash-second", one.wallet);
        one.swap->GetCommunication().data["alice"]["secret-hash"] = hash;
        two.swap->GetCommunication().data["alice"]["secret-hash"] = std::string(64, 'C');
        Expect(one, kValidate, kGoesOn, first);
        Expect(two, kValidate, kGoesOn, {"the second swap", "secret-hash", {}, kSecretHashHeldElsewhere});
        Expect(one, kValidate, kGoesOn, first);
        one.swap->SetCommonData("state-machine-finished", true);
        ASSERT_TRUE(one.wallet->GetWallet().GetDatabase()->AddOrUpdateCoinSwap(*one.swap));
    }
    SetupFixture three(Role::Bob, "hash-third");
    three.swap->GetCommunication().data["alice"]["secret-hash"] = hash;
    Expect(three, kValidate, kGoesOn, {"after a restart", "secret-hash", {}, kSecretHashHeldElsewhere});
}

// Two setups of one wallet naming the same hash, checked at the same moment: one goes on, the
// other is refused.
TEST(BtcEthSetup, OfTwoSetupsNamingOneHashAtOnceOnlyOneGoesOn) {
    SetupFixture one(Role::Bob, "race-first");
    SetupFixture two(Role::Bob, "race-second", one.wallet);
    for (SetupFixture* f : {&one, &two}) {
        f->swap->GetCommunication().data["alice"]["secret-hash"] = std::string(64, 'd');
    }
    auto a = std::async(std::launch::async, [&one] { return one.Run(kValidate); });
    auto b = std::async(std::launch::async, [&two] { return two.Run(kValidate); });
    const std::multiset<std::string> ends = {a.get(), b.get()};
    EXPECT_EQ(ends, (std::multiset<std::string>{kGoesOn, "setup-communication-data-error"}));
}

}  // namespace
}  // namespace velkor::test::btc_eth_setup_test
