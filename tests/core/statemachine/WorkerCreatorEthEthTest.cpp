// The lock-time rules of the Ethereum/Ethereum swap, on a swap record alone (no wallet: the
// protocol's own lock times, Alice 32400 s, Bob 10800 s, a funding window of 10800 s), with the
// swap clock set.

#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/State.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace velkor::test {
namespace {

using core::statemachine::IState;
using core::statemachine::swaps::coinswap::v1::WorkerCreatorEthEth;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::Role;
using core::swaps::coinswap::SwapClock;

constexpr int64_t kNow = 1'800'000'000;  // seconds

class EthEthLocktimes : public ::testing::Test {
protected:
    void SetUp() override {
        SwapClock::SetClock([this] { return now_ms_; });
        swap_ = std::make_shared<CoinSwap>();
        auto context = std::make_shared<core::statemachine::swaps::coinswap::Context>(nullptr, nullptr, swap_, nullptr);
        machine_ = core::statemachine::swaps::coinswap::v1::Factory().MakeMachine("probe", context);
        state_ = core::statemachine::swaps::coinswap::MakeState("probe", machine_, machine_->GetContext("common"),
                                                                nullptr);
    }
    void TearDown() override { SwapClock::SetClock(nullptr); }

    nlohmann::json& Alice() { return swap_->GetCommunication().data["alice"]; }
    nlohmann::json& Bob() { return swap_->GetCommunication().data["bob"]; }

    int64_t now_ms_ = kNow * 1000;
    std::shared_ptr<CoinSwap> swap_;
    std::shared_ptr<core::statemachine::IStateMachine> machine_;
    std::shared_ptr<IState> state_;
};

TEST_F(EthEthLocktimes, BobAcceptsOnlyTheAgreedLocksAndAnExpiryWithinTheToleranceOfHisClock) {
    const WorkerCreatorEthEth creator;
    struct Case {
        const char* name;
        int64_t locktime1;
        int64_t locktime2;
        int64_t expiration;
        bool valid;
    };
    const Case cases[] = {
        {"agreed, on time", 32400, 10800, kNow + 32400, true},
        {"300 s late", 32400, 10800, kNow + 32400 + 300, true},
        {"301 s late", 32400, 10800, kNow + 32400 + 301, false},
        {"300 s early", 32400, 10800, kNow + 32400 - 300, true},
        {"301 s early", 32400, 10800, kNow + 32400 - 301, false},
        {"Alice's lock one longer", 32401, 10800, kNow + 32401, false},
        {"Bob's lock one shorter", 32400, 10799, kNow + 32400, false},
    };
    for (const Case& c : cases) {
        Alice()["locktime-1"] = c.locktime1;
        Alice()["locktime-2"] = c.locktime2;
        Alice()["locktime-expiration"] = c.expiration;
        EXPECT_EQ(creator.ValidateLocktimes(*state_), c.valid) << c.name;
    }
    // A lock time that is missing, not a number or no 32-bit whole number throws, which the
    // handler turns into the end of the setup; an expiry past 32 bits is never cut to its low bits.
    Alice()["locktime-1"] = 32400;
    Alice()["locktime-2"] = 10800;
    Alice()["locktime-expiration"] = kNow + 32400 + (int64_t(1) << 32);
    EXPECT_THROW(creator.ValidateLocktimes(*state_), std::runtime_error);
    Alice()["locktime-expiration"] = kNow + 32400;
    Alice().erase("locktime-1");
    EXPECT_THROW(creator.ValidateLocktimes(*state_), std::runtime_error);
    Alice()["locktime-1"] = "32400";
    EXPECT_THROW(creator.ValidateLocktimes(*state_), std::runtime_error);
}

TEST_F(EthEthLocktimes, FundingStopsWhenItsWindowClosesAndARefundWaitsForTheContractsExpiry) {
    const WorkerCreatorEthEth creator;
    // Alice's swap-init was an hour after the start; her contract expires 9 h after that.
    const int64_t start = kNow - 2 * 3600;
    const int64_t init = start + 3600;
    swap_->SetCommonData("start-timestamp-ms", start * 1000);
    Alice()["locktime-expiration"] = init + 32400;

    // For Alice the window closes 3 h after the start, for Bob 3 h after Alice's swap-init.
    now_ms_ = (start + 10800 - 1) * 1000;
    EXPECT_FALSE(creator.IsFundTimeoutExpired(*state_, Role::Alice));
    EXPECT_FALSE(creator.IsFundTimeoutExpired(*state_, Role::Bob));
    now_ms_ = (start + 10800) * 1000;
    EXPECT_TRUE(creator.IsFundTimeoutExpired(*state_, Role::Alice));
    EXPECT_FALSE(creator.IsFundTimeoutExpired(*state_, Role::Bob));
    now_ms_ = (init + 10800) * 1000;
    EXPECT_TRUE(creator.IsFundTimeoutExpired(*state_, Role::Bob));

    // Without a start time Alice's window never closes by the start alone.
    CoinSwap bare;
    bare.GetCommunication().data = swap_->GetCommunication().data;
    *swap_ = bare;
    now_ms_ = (start + 10800) * 1000;
    EXPECT_FALSE(creator.IsFundTimeoutExpired(*state_, Role::Alice));

    // A contract may be refunded in the second after its expiry, as its code allows; Bob's, before
    // he made it, counts as expired.
    now_ms_ = (init + 32400) * 1000 + 999;
    EXPECT_FALSE(creator.IsLocktimeExpired(*state_, Role::Alice));
    now_ms_ = (init + 32400 + 1) * 1000;
    EXPECT_TRUE(creator.IsLocktimeExpired(*state_, Role::Alice));
    EXPECT_TRUE(creator.IsLocktimeExpired(*state_, Role::Bob));
    Bob()["locktime-expiration"] = init + 32400 + 60;
    EXPECT_FALSE(creator.IsLocktimeExpired(*state_, Role::Bob));
}

}  // namespace
}  // namespace velkor::test
