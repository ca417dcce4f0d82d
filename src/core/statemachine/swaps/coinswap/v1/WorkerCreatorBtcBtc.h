#pragma once

#include "app/config/Confirmations.h"
#include "app/config/SwapTimings.h"
#include "core/statemachine/swaps/coinswap/WorkerCreator.h"
#include "core/swaps/coinswap/Role.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>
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
namespace velkor::core::bitcoin::chain {
class Script;
}
namespace velkor::core::bitcoin::electrum {
struct TransactionVerbose;
}
namespace velkor::core::transaction {
class BtcBuildParams;
class BtcBuildResult;
}  // namespace velkor::core::transaction

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Handlers and helpers of the swap between two BTC-like coins (BTC and ORV): each side locks its
// from-coin in a hash-time-locked contract on that coin's chain; the other side takes it with the
// secret, or the funder takes it back after the contract's lock time. Alice (the taker) holds the
// secret and the longer lock, so she must redeem Bob's contract, revealing the secret, while Bob
// still has time to redeem hers.
//
// Many handlers and helpers are those every pair runs (WorkerCreatorCommon) or every pair with a
// hash-time-locked contract shares (WorkerCreatorBtcEth), returned unchanged. Like every creator this one holds nothing; make one wherever it is needed.
class WorkerCreatorBtcBtc : public WorkerCreator {
public:
    using Coin = velkor::core::coins::Coin;
    using CoinPtr = std::shared_ptr<Coin>;
    using Bytes = std::vector<uint8_t>;
    using uint256_t = boost::multiprecision::uint256_t;
    using BuildParamsPtr = std::shared_ptr<velkor::core::transaction::BtcBuildParams>;
    using BuildResultPtr = std::shared_ptr<velkor::core::transaction::BtcBuildResult>;

    ~WorkerCreatorBtcBtc() override;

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

    // The road map of the pair: "start", then "fund", then "redeem" or "refund", then "finish".
    virtual std::shared_ptr<velkor::core::swaps::SwapRoadMap> InitSwapProgress() const;
    virtual bool UpdateSwapProgress(IState& state, const std::string& road, const std::string& step) const;

    // Coins, roles and sides, as the BTC-like/Ethereum creator answers them.
    virtual uint32_t GetFromCoinType(IState& state) const;
    virtual uint32_t GetToCoinType(IState& state) const;
    virtual CoinPtr GetFromCoin(IState& state) const;
    virtual CoinPtr GetToCoin(IState& state) const;
    virtual std::string SwapRoleToString(int32_t role) const;
    virtual std::string GetTradeSideName(IState& state, bool counterparty) const;
    virtual int32_t GetSwapRole(IState& state, bool counterparty) const;
    virtual std::string GetSwapRoleName(IState& state, bool counterparty) const;

    // The protocol's lock times in seconds: Alice's lock (12 h), Bob's lock (3 h), the margin of
    // Alice's lock that must remain for a side to fund (6 h) and the margin of Bob's lock that must
    // remain for Alice to redeem (3 h). A wallet run against local test chains may shorten them in
    // its settings; the tests below read the wallet's values (GetTimings).
    virtual uint32_t GetLocktime1() const;
    virtual uint32_t GetLocktime2() const;
    virtual uint32_t GetFundingMargin() const;
    virtual uint32_t GetSpareLocktime() const;
    // Bob's test of Alice's proposal: her "locktime-1" and "locktime-2" are this wallet's lock
    // times and her "locktime-expiration" lies within the tolerance of now plus Alice's lock.
    // Absent or non-numeric lock times throw the JSON library's type error.
    virtual bool IsLocktimeValid(IState& state) const;
    // True once the setup of the swap ran out of time; false without a start time.
    virtual bool IsStartTimeoutExpired(IState& state) const;
    // True once funding is no longer safe: for Alice also when the funding window after the start
    // closed (never without a start time); for both when less than the funding margin of Alice's
    // lock remains.
    virtual bool IsFundsBlockingTimeExpired(IState& state, int32_t role) const;
    // True once now has reached the role's "locktime-expiration" (absent counts as passed).
    virtual bool IsLocktimeExpired(IState& state, int32_t role) const;
    // The same two tests for a role as the swap record stores it.
    bool IsFundsBlockingTimeExpired(IState& state, velkor::core::swaps::coinswap::Role role) const {
        return IsFundsBlockingTimeExpired(state, static_cast<int32_t>(role));
    }
    bool IsLocktimeExpired(IState& state, velkor::core::swaps::coinswap::Role role) const {
        return IsLocktimeExpired(state, static_cast<int32_t>(role));
    }

    virtual std::array<uint8_t, 4> Uint32ToBytes(uint32_t value, bool reverse) const;
    virtual std::vector<uint8_t> Uint32ToByteVector(uint32_t value, bool reverse) const;

    // Contract and swap transactions.
    // The witness program of a bech32 segwit address of the coin's network; nothing when the
    // wallet has no BTC-like account of the coin or the address does not decode for that network.
    virtual std::optional<Bytes> GetAddressWitnessProgram(IState& state, const CoinPtr& coin,
                                                          const std::string& address, bool testnet) const;
    virtual bool IsFromAccountTestnet(IState& state) const;
    virtual velkor::core::orders::OrderAsset GetTradeAmount(IState& state, const CoinPtr& coin) const;
    // The contract funded by this side (false) or by the counterparty (true); throws on failure.
    virtual velkor::core::bitcoin::chain::Script GetHtlcScript(IState& state, bool counterparty) const;
    virtual uint256_t GetRedeemTxVsize(IState& state) const;
    virtual uint256_t GetRefundTxVsize(IState& state) const;
    // Parameters of "fund-tx", "redeem-tx" or (any other name) the refund; the fund parameters
    // are empty when they cannot be made, the others throw.
    virtual BuildParamsPtr GetBuildParams(const std::string& name, IState& state) const;
    // Builds and signs by the parameters' type; every failure becomes a result with its text.
    virtual BuildResultPtr BuildSwapTransaction(const BuildParamsPtr& params, IState& state) const;
    virtual BuildResultPtr BuildFundTransactionXxx(const BuildParamsPtr& params, IState& state) const;
    virtual BuildResultPtr BuildRedeemTransactionXxx(const BuildParamsPtr& params, IState& state,
                                                     const CoinPtr& coin) const;
    virtual BuildResultPtr BuildRefundTransactionXxx(const BuildParamsPtr& params, IState& state,
                                                     const CoinPtr& coin) const;

    // The output index of a side's contract in its funding as recorded for this swap (this side's
    // own, or the one the counterparty announced and this side verified); nothing when it is not
    // a whole number from 0 to 2^32-1. The index verified is the index spent.
    virtual std::optional<uint32_t> GetFundVout(IState& state, bool counterparty) const;
    // An output index as a record or a notice holds it, read as GetFundVout reads it.
    static std::optional<uint32_t> ReadFundVout(const nlohmann::json& value);

    // Redeem helpers the refund and error branches use as well.
    // The secret shown by an input of `tx` that spends output `fundVout` of `fundTxid`: any
    // 32-byte witness item whose SHA-256 is `secretHash`, wherever it sits in the witness (its
    // layout is the spender's choice within what the chain accepts).
    static std::optional<Bytes> FindRedeemSecret(const velkor::core::bitcoin::electrum::TransactionVerbose& tx,
                                                 const std::string& fundTxid, uint32_t fundVout,
                                                 const Bytes& secretHash);
    // The transaction that spends a contract (this side's own, or the counterparty's), confirmed
    // or still in the mempool, found by following its outpoint through the history of the
    // contract's own script on its chain; nothing while the output is unspent. Throws when the
    // contract is not known yet or the server cannot be asked.
    virtual std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> FindContractSpend(
        IState& state, bool counterparty) const;
    // The counterparty's redeem of this side's contract: the spend of the contract's outpoint
    // when it shows the secret; nothing below `minConfirmations` (0 takes one still in the
    // mempool). Throws when the server cannot be asked.
    virtual std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> FindCounterpartyRedeem(
        IState& state, int64_t minConfirmations) const;
    // Records the counterparty's redeem and the secret it shows (saved, logged); false when `tx`
    // shows no secret of this swap.
    virtual bool TakeRedeemSecret(IState& state, const velkor::core::bitcoin::electrum::TransactionVerbose& tx,
                                  const std::string& shownTxid) const;
    // The swap's secret as this side holds it: Alice's own, or the one the counterparty's spend of
    // this side's contract showed on the chain; nothing while no 32 bytes hashing to the swap's
    // hash lock are held.
    virtual std::optional<Bytes> KnownSecret(IState& state) const;
    // Whether the chain showed the counterparty's redeem of this side's contract: its txid is
    // recorded and the secret is held (TakeRedeemSecret records both). A txid an earlier version
    // stored from the counterparty's notice alone comes without the secret and is not taken.
    virtual bool IsCounterpartyRedeemShown(IState& state) const;
    // Whether Bob's lock leaves Alice time to redeem: at least the spare lock time ahead, at most
    // half of Bob's lock.
    virtual bool IsRedeemTimeLeft(IState& state) const;

    // The minimum confirmation counts of the coin under the wallet's settings.
    virtual velkor::config::Confirmations GetCoinConfirmations(IState& state, const CoinPtr& coin) const;

    // The wallet's swap lock times and windows (the protocol's own unless its settings change them).
    velkor::config::SwapTimings GetTimings(IState& state) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
