#pragma once

#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/WorkerCreator.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// The handlers every pair's main machine runs the same way, and the status-text moves every
// creator forwards to. The pairs' creators return these handlers as their own; a new pair's
// builder takes them from here.
class WorkerCreatorCommon : public WorkerCreator {
public:
    // Opening: "start", "set-swap-info", "utc-time-check"; closing: "end".
    virtual Handler Start() const;
    virtual Handler End() const;
    virtual Handler SetSwapInfo() const;
    virtual Handler UtcTimeCheck() const;
    // Error and finish, the end of the wait for the last peer messages, restore, and the release
    // of the swap keys.
    virtual Handler SetErrorState() const;
    virtual Handler SetFinishedState() const;
    virtual Handler WaitSendMessages() const;
    virtual Handler Restore() const;
    virtual Handler SwapKeysFree() const;
    // The outcome of the balance check, the swap setup and the approval of the exchanged setup
    // data.
    virtual Handler CheckBalanceSuccess() const;
    virtual Handler CheckBalanceError() const;
    virtual Handler SetupSwap() const;
    virtual Handler SetupSwapSuccess() const;
    virtual Handler SetupSwapError() const;
    virtual Handler SetupCommunicationData() const;
    virtual Handler SetupCommunicationDataSuccess() const;
    virtual Handler SetupCommunicationDataError() const;
    virtual Handler CommunicationDataWaitApprove() const;
    virtual Handler CommunicationDataWaitAccept() const;

    // The balance check of this side: the validator for the swap's role, asked again every 5 s
    // while a back end fails; the peer is told the outcome ("success" or "failed") under
    // `action`, then the move is to `wait`, or to "check-balance-error" when this side cannot pay.
    virtual Handler CheckOwnBalance(const char* action, const char* wait) const;
    // The wait for the peer's outcome under `action`: "check-balance-success" when it is
    // "success"; "check-balance-error" for any other outcome (logged as the other side's lack of
    // funds), for unreadable data and once the setup ran out of time.
    virtual Handler WaitPeerBalance(const char* action) const;

    // The exchange of the setup data, as every pair's handlers take it.
    // Sends the own section's values of the keys, each under the key with the section's prefix,
    // as the action, saves and moves to `next`; a failure moves to the setup data's error state.
    bool SendSetupData(IState& state, const std::string& section, const std::vector<std::string>& keys,
                       const char* action, const char* next) const;
    // Takes the peer's action (unreadable once the setup ran out of time) and stores its values of
    // the keys (null when absent) in the peer's section; data that is not an object throws.
    Received TakeSetupData(IState& state, const std::string& section, const std::vector<std::string>& keys,
                           const char* action) const;

    // "Maker" or "Taker" for this side (counterparty false) or the other side: this side is the
    // one whose order carries this node's relay address, the maker order looked at first; empty
    // when neither order does.
    virtual std::string GetTradeSideName(IState& state, bool counterparty) const;

    // True once the setup of the swap ran out of time: now is at or after the swap's start plus
    // the setup time; false without a start time.
    virtual bool IsStartTimeoutExpired(IState& state) const;

    bool SetPrevState(IState& state, const std::string& name,
                      const std::optional<std::string>& status = std::nullopt) const override;
    bool SetNextState(IState& state, const std::string& name,
                      const std::optional<std::string>& status = std::nullopt) const override;

private:
    void StoreStatus(IState& state, const std::optional<std::string>& status) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
