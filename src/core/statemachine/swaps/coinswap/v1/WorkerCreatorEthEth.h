#pragma once

#include "app/config/Confirmations.h"
#include "app/config/SwapTimings.h"
#include "core/statemachine/swaps/coinswap/WorkerCreator.h"
#include "core/swaps/coinswap/Role.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::orders {
struct OrderAsset;
}
namespace velkor::core::swaps {
class SwapRoadMap;
}
namespace velkor::core::transaction {
class EthBuildParams;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Handlers and helpers of the swap between two Ethereum-chain assets (ether or an ERC-20 token on
// any of the Ethereum chains, at least one of them a token): each side locks the asset it gives in
// a hash-time-locked contract of its own on that asset's chain. Alice (the taker) makes the secret
// and the longer lock and funds first; Bob verifies her contract and funds his; Alice redeems his
// contract with the secret, which shows it on his chain, and Bob redeems hers with it. One track of
// "xxx-" states serves both sides, each handler choosing its next state by the side's role.
//
// The handlers every pair runs and those every pair with a hash-time-locked contract shares come
// unchanged from WorkerCreatorBtcEth. Like every creator this one holds nothing; make one wherever
// it is needed.
class WorkerCreatorEthEth : public WorkerCreator {
public:
    using Coin = velkor::core::coins::Coin;
    using CoinPtr = std::shared_ptr<Coin>;
    using Bytes = std::vector<uint8_t>;

    ~WorkerCreatorEthEth() override;

    // Handlers, one per state of the machine, named after the state they serve.
    virtual Handler StartSwap() const;
    virtual Handler EndSwap() const;
    virtual Handler SetSwapRoles() const;
    virtual Handler SetErrorState() const;
    virtual Handler ProcessErrorState() const;
    virtual Handler SetFinishedState() const;
    virtual Handler WaitSendMessages() const;
    virtual Handler Restore() const;
    virtual Handler CheckBalance() const;
    virtual Handler XxxCheckBalance() const;
    virtual Handler XxxWaitCheckBalance() const;
    virtual Handler CheckBalanceSuccess() const;
    virtual Handler CheckBalanceError() const;
    virtual Handler SetupSwap() const;
    virtual Handler SetupSwapSuccess() const;
    virtual Handler SetupSwapError() const;
    virtual Handler SwapKeysGenerate() const;
    virtual Handler SwapKeysRestore() const;
    virtual Handler SwapKeysFree() const;
    virtual Handler SwapInit() const;
    virtual Handler SetupCommunicationData() const;
    virtual Handler SetupCommunicationDataSuccess() const;
    virtual Handler SetupCommunicationDataError() const;
    virtual Handler CommunicationDataSendRequest() const;
    virtual Handler CommunicationDataSendResponse() const;
    virtual Handler CommunicationDataWaitRequest() const;
    virtual Handler CommunicationDataWaitResponse() const;
    virtual Handler CommunicationDataValidateRequest() const;
    virtual Handler CommunicationDataValidateResponse() const;
    virtual Handler CommunicationDataWaitApprove() const;
    virtual Handler CommunicationDataWaitAccept() const;
    virtual Handler XxxStart() const;
    virtual Handler XxxEnd() const;
    virtual Handler XxxFund() const;
    virtual Handler XxxDeploySend() const;
    virtual Handler XxxDeployWaitConfirm() const;
    virtual Handler XxxFundSend() const;
    virtual Handler XxxFundWaitConfirm() const;
    virtual Handler XxxFundWaitVerify() const;
    virtual Handler XxxFundWait() const;
    virtual Handler XxxFundVerify() const;
    virtual Handler XxxFundSuccess() const;
    virtual Handler XxxFundError() const;
    virtual Handler XxxRedeem() const;
    virtual Handler XxxRedeemScan() const;
    virtual Handler XxxRedeemWait() const;
    virtual Handler XxxRedeemSend() const;
    virtual Handler XxxRedeemWaitConfirm() const;
    virtual Handler XxxRedeemSuccess() const;
    virtual Handler XxxRedeemError() const;
    virtual Handler XxxRefund() const;
    virtual Handler XxxRefundSend() const;
    virtual Handler XxxRefundWaitConfirm() const;
    virtual Handler XxxRefundSuccess() const;
    virtual Handler XxxRefundError() const;

    // Moves with an optional status text (stored, saved and announced first).
    bool SetPrevState(IState& state, const std::string& name,
                      const std::optional<std::string>& status = std::nullopt) const override;
    bool SetNextState(IState& state, const std::string& name,
                      const std::optional<std::string>& status = std::nullopt) const override;

    // The road map: "start", "deploy" (a token given), "fund", then "redeem" or "refund", then
    // "finish", as the BTC-like/Ethereum creator draws it.
    virtual std::shared_ptr<velkor::core::swaps::SwapRoadMap> InitSwapProgress() const;
    virtual bool UpdateSwapProgress(IState& state, const std::string& road, const std::string& point) const;

    // Coins, roles and sides, as the BTC-like/Ethereum creator answers them.
    virtual CoinPtr GetFromCoin(IState& state) const;
    virtual CoinPtr GetToCoin(IState& state) const;
    virtual std::string SwapRoleToString(int32_t role) const;
    virtual std::string GetTradeSideName(IState& state, bool counterparty) const;
    virtual std::string GetSwapRoleName(IState& state, bool counterparty) const;
    virtual velkor::core::orders::OrderAsset GetTradeAmount(IState& state, const CoinPtr& coin) const;

    // The protocol's lock times in seconds: Alice's lock (9 h), Bob's lock (3 h), and the funding
    // window after the swap's start (3 h). A wallet run against local test chains may change them
    // in its "swap-timings" settings ("eth-eth"); the handlers read the wallet's values
    // (GetTimings).
    virtual uint32_t GetLocktime1() const;
    virtual uint32_t GetLocktime2() const;
    virtual uint32_t GetFundTimeout() const;
    // Bob's test of Alice's proposal: her "locktime-1" and "locktime-2" are this wallet's lock
    // times, Bob's own lock is shorter than hers, and her "locktime-expiration" lies within the
    // tolerance of now plus her lock. Absent or non-numeric lock times throw the JSON library's
    // type error.
    virtual bool ValidateLocktimes(IState& state) const;
    // True once the setup of the swap ran out of time; false without a start time.
    virtual bool IsStartTimeoutExpired(IState& state) const;
    // True once the role may no longer fund: its funding window after the swap's start has closed,
    // or less of Alice's lock is left than Bob's lock plus the funding window (then Bob's contract
    // could outlive what Alice has left to redeem it before hers runs out).
    virtual bool IsFundTimeoutExpired(IState& state, int32_t role) const;
    // True once now is past the role's "locktime-expiration" (absent counts as passed), as the
    // contract's refund requires.
    virtual bool IsLocktimeExpired(IState& state, int32_t role) const;
    bool IsFundTimeoutExpired(IState& state, velkor::core::swaps::coinswap::Role role) const {
        return IsFundTimeoutExpired(state, static_cast<int32_t>(role));
    }
    bool IsLocktimeExpired(IState& state, velkor::core::swaps::coinswap::Role role) const {
        return IsLocktimeExpired(state, static_cast<int32_t>(role));
    }

    // The creation code of this side's contract (false) or of the counterparty's (true), from the
    // agreed terms: the ETH contract or, for a token, the token contract holding the trade amount.
    // Both sides build the same bytes from the same terms; the counterparty's is compared with the
    // input of the transaction that created it. Throws when the coin is not resolved.
    virtual Bytes GetSwapContractCode(IState& state, bool counterparty) const;
    // The build parameters of "deploy-tx", "fund-tx", "fund-erc20-tx", "redeem-tx" or (any other
    // name) the refund, for the chain of the coin whose account signs it: the coin received for the
    // redeem, the coin given otherwise. A transaction of that kind still pending on the node is
    // replaced (its nonce, a higher price). Throws when a part is missing or malformed.
    virtual std::shared_ptr<velkor::core::transaction::EthBuildParams> GetXxxTransactionParams(const std::string& name,
                                                                                             IState& state) const;
    // The minimum confirmation counts of the coin given (false) or received (true).
    virtual velkor::config::Confirmations GetXxxConfirmations(IState& state, bool counterparty) const;

    // The wallet's swap lock times and windows (the protocol's own unless its settings change them).
    velkor::config::SwapTimings GetTimings(IState& state) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
