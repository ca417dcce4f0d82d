/*
 * Drives the coin swap state machine through failing handlers and checks two results: the state it
 * moves to and the cause left in the main log. The machine is built over an empty context, so the
 * failures need no network or wallet setup. The fixture sends the log to a temporary folder, and
 * reading it back ends logging, so each test does its logging first and reads once. The second
 * test hands exceptions straight to the logging function instead of processing a state.
 */
#include "app/utils/Log.h"
#include "core/Error.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

namespace velkor::test {
namespace {

using core::statemachine::IStateMachine;
using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::LogHandlerFailure;
using core::statemachine::swaps::coinswap::v1::Factory;
namespace states = core::statemachine::swaps::coinswap::states;

// The BTC-like pair's machine over a context without a swap: every handler that reads the swap
// record fails with "invalid swap".
std::shared_ptr<IStateMachine> MachineWithoutSwap() {
    Factory factory;
    auto machine = factory.MakeMachine("coin-swap", std::make_shared<Context>(nullptr, nullptr, nullptr, nullptr));
    // EXPECT_TRUE records a failure but doesn't leave the function, so a null machine can still be
    // returned; the callers' ASSERT_TRUE stops the test then.
    EXPECT_TRUE(machine && factory.BuildBtcBtcStates(machine));
    return machine;
}

// The main channel's log written while the test ran.
class SwapHandlerFailure : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        velkor::SetupLogging(6, folder_.path().toStdString());
    }
    void TearDown() override { velkor::ResetLogging(); }

    std::string MainLog() {
        // Logging is shut down before the file is read, so call this after the last action to be
        // logged. TearDown resets it again, so ResetLogging has to accept a second call.
        velkor::ResetLogging();
        QFile file(folder_.path() + "/quorvex.log");
        // An unreadable file gives an empty string, which makes the searches in the tests fail
        // rather than pass unnoticed.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

private:
    // Removed with the fixture object, which gtest destroys after TearDown has reset logging.
    QTemporaryDir folder_;
};

TEST_F(SwapHandlerFailure, MovesWhereItsHandlerGoesOnFailureAndLogsTheStateAndTheCause) {
    const auto machine = MachineWithoutSwap();
    ASSERT_TRUE(machine);
    struct Case {
        const char* state;
        const char* next;
    };
    const Case cases[] = {
        {states::kSetSwapRoles, states::kSetErrorState},
        {states::kCommunicationDataWaitResponse, states::kSetupCommunicationDataError},
        {states::kXxxFundSend, states::kXxxFundError},
        {states::kXxxFundWaitConfirm, states::kXxxFundError},
        {states::kXxxFundWaitVerify, states::kXxxFundError},
        {states::kXxxFundWait, states::kXxxFundError},
        {states::kXxxFundVerify, states::kXxxFundError},
        {states::kXxxRedeemSend, states::kXxxRedeemError},
        {states::kXxxRedeemWaitConfirm, states::kXxxRedeemError},
        {states::kXxxRedeemScan, states::kXxxRedeemError},
        {states::kXxxRedeemWait, states::kXxxRedeemError},
        {states::kXxxRefundSend, states::kXxxRefundError},
        {states::kXxxRefundWaitConfirm, states::kXxxRefundError},
        // An ending swap goes on ending, whatever fails.
        {states::kSetErrorState, states::kProcessErrorState},
        {states::kSwapKeysFree, states::kSetFinishedState},
        {states::kSetFinishedState, states::kWaitSendMessages},
    };
    // Each row sets its own starting state, so it doesn't depend on where the row before it ended.
    for (const Case& c : cases) {
        ASSERT_TRUE(machine->SetCurrentState(machine->GetState(c.state))) << c.state;
        // Process() is expected to return true even though the handler fails: the failure shows up
        // as a transition.
        EXPECT_TRUE(machine->Process()) << c.state;
        EXPECT_EQ(machine->GetCurrentState()->GetName(), c.next) << c.state;
    }
    const std::string log = MainLog();
    for (const Case& c : cases) {
        EXPECT_NE(log.find(std::string("swap state ") + c.state + " failed: invalid swap"), std::string::npos)
            << c.state << " left no cause in:\n"
            << log;
    }
}

TEST_F(SwapHandlerFailure, KeepsTheMessageAndCodeOfARequestsErrorAndNamesAnUnknownOne) {
    const auto machine = MachineWithoutSwap();
    ASSERT_TRUE(machine);
    const auto& state = *machine->GetState(states::kXxxRedeemScan);
    // make_exception_ptr supplies the exception without a throw. The Error should give "timeout
    // (code 3)", while the plain int 42 has no message to take and should give "unknown
    // exception".
    LogHandlerFailure(state, std::make_exception_ptr(core::Error{3, "timeout"}));
    LogHandlerFailure(state, std::make_exception_ptr(42));
    const std::string log = MainLog();
    EXPECT_NE(log.find("swap state xxx-redeem-scan failed: timeout (code 3)"), std::string::npos) << log;
    EXPECT_NE(log.find("swap state xxx-redeem-scan failed: unknown exception"), std::string::npos) << log;
}

}  // namespace
}  // namespace velkor::test
