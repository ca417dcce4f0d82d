#pragma once

#include "core/statemachine/IState.h"
#include "core/statemachine/IStateContext.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"

#include <memory>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// What ends a state's wait on the peer or on a chain, and the state it moves to then (one of the
// states it may move to). Every row of a pair's table says it, or says that the state does not
// wait: a row that says nothing is refused by the tables' test, so a new state forces the choice.
struct StateDeadline {
    enum class Kind {
        // Nothing said.
        Undeclared,
        // No wait: the state moves on, or ends the machine, from what it already has.
        None,
        // A lock time of the swap, or a window of its contract.
        LockTime,
        // The funding window after the swap's start.
        FundingWindow,
        // A number of blocks: the confirmations of a transaction this side sent, which it sends
        // again or replaces until the chain takes it.
        Blocks,
        // A time-out this side keeps: the setup's, the clock check's, a message's lifetime.
        OwnTimeout,
    };
    Kind kind = Kind::Undeclared;
    // Which deadline, in words.
    const char* which = "";
    // Where the state goes once it has passed.
    const char* then = nullptr;

    static StateDeadline NoWait() { return {Kind::None, "", nullptr}; }
    static StateDeadline LockTime(const char* which, const char* then) { return {Kind::LockTime, which, then}; }
    static StateDeadline FundingWindow(const char* which, const char* then) {
        return {Kind::FundingWindow, which, then};
    }
    static StateDeadline Blocks(const char* which, const char* then) { return {Kind::Blocks, which, then}; }
    static StateDeadline OwnTimeout(const char* which, const char* then) { return {Kind::OwnTimeout, which, then}; }
};

// One state of a machine: its name, its handler, the states it may move to and what ends its wait.
struct StateRow {
    const char* name;
    IState::Handler handler;
    std::vector<const char*> next;
    StateDeadline deadline{};
};

// The rows every pair shares from the setup of the swap's keys to the exchange of the setup data,
// with the pair's own handlers.
template <typename Pair>
std::vector<StateRow> SetupRows(const Pair& pair) {
    using D = StateDeadline;
    return {
        {states::kSetupSwap, pair.SetupSwap(),
         {states::kSwapKeysGenerate, states::kSwapInit, states::kSetupSwapError},
         D::NoWait()},
        {states::kSetupSwapSuccess, pair.SetupSwapSuccess(),
         {states::kSetupCommunicationData, states::kSetupSwapError},
         D::NoWait()},
        {states::kSetupSwapError, pair.SetupSwapError(), {states::kSetErrorState}, D::NoWait()},
        {states::kSwapKeysGenerate, pair.SwapKeysGenerate(), {states::kSwapInit, states::kSetupSwapError},
         D::NoWait()},
        {states::kSwapKeysFree, pair.SwapKeysFree(), {states::kSetFinishedState}, D::NoWait()},
        {states::kSwapInit, pair.SwapInit(), {states::kSetupSwapSuccess, states::kSetupSwapError},
         D::NoWait()},
        {states::kSetupCommunicationData, pair.SetupCommunicationData(),
         {states::kCommunicationDataSendRequest, states::kCommunicationDataWaitRequest,
          states::kSetupCommunicationDataError},
         D::NoWait()},
        {states::kSetupCommunicationDataSuccess, pair.SetupCommunicationDataSuccess(), {states::kStartSwap},
         D::NoWait()},
        {states::kSetupCommunicationDataError, pair.SetupCommunicationDataError(), {states::kSetErrorState},
         D::NoWait()},
        {states::kCommunicationDataSendRequest, pair.CommunicationDataSendRequest(),
         {states::kCommunicationDataWaitResponse, states::kSetupCommunicationDataError},
         D::NoWait()},
        {states::kCommunicationDataSendResponse, pair.CommunicationDataSendResponse(),
         {states::kCommunicationDataWaitApprove, states::kSetupCommunicationDataError},
         D::NoWait()},
        {states::kCommunicationDataWaitRequest, pair.CommunicationDataWaitRequest(),
         {states::kCommunicationDataValidateRequest, states::kSetupCommunicationDataError},
         D::OwnTimeout("the setup time-out (a day)", states::kSetupCommunicationDataError)},
        {states::kCommunicationDataWaitResponse, pair.CommunicationDataWaitResponse(),
         {states::kCommunicationDataValidateResponse, states::kSetupCommunicationDataError},
         D::OwnTimeout("the setup time-out (a day)", states::kSetupCommunicationDataError)},
        {states::kCommunicationDataValidateRequest, pair.CommunicationDataValidateRequest(),
         {states::kCommunicationDataSendResponse, states::kSetupCommunicationDataError},
         D::NoWait()},
        {states::kCommunicationDataValidateResponse, pair.CommunicationDataValidateResponse(),
         {states::kCommunicationDataWaitAccept, states::kSetupCommunicationDataError},
         D::NoWait()},
        {states::kCommunicationDataWaitAccept, pair.CommunicationDataWaitAccept(),
         {states::kSetupCommunicationDataSuccess, states::kSetupCommunicationDataError},
         D::OwnTimeout("the setup time-out (a day)", states::kSetupCommunicationDataError)},
        {states::kCommunicationDataWaitApprove, pair.CommunicationDataWaitApprove(),
         {states::kSetupCommunicationDataSuccess, states::kSetupCommunicationDataError},
         D::OwnTimeout("the setup time-out (a day)", states::kSetupCommunicationDataError)},
    };
}

// Adds the states in row order, then their moves, then lets each restore state move to every
// state; the machine starts at "start". False at the first refusal.
bool BuildStates(const std::shared_ptr<IStateMachine>& machine, const std::shared_ptr<IStateContext>& common,
                 const std::vector<StateRow>& rows, const std::vector<const char*>& restoreStates);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
