#pragma once

#include "core/statemachine/swaps/coinswap/WorkerCreator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkor::config {
struct Confirmations;
struct SwapTimings;
}  // namespace velkor::config
namespace velkor::core::transaction {
class EthBuildParams;
class EthBuildResult;
class IBuildParams;
}  // namespace velkor::core::transaction
namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::orders {
struct OrderAsset;
}
namespace velkor::core::swaps {
class SwapRoadMap;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Handlers of the BTC-like/Ethereum swap and the helpers every pair with a hash-time-locked
// contract shares: which coin this side gives and receives, its role and side, the road map
// marks, the swap keys and the frame of a funding track.
class WorkerCreatorBtcEth : public WorkerCreator {
public:
    // Handlers every pair runs, taken unchanged from WorkerCreatorCommon.
    virtual Handler SetErrorState() const;
    virtual Handler SetFinishedState() const;
    virtual Handler WaitSendMessages() const;
    virtual Handler Restore() const;
    virtual Handler CheckBalanceSuccess() const;
    virtual Handler CheckBalanceError() const;
    virtual Handler SetupSwap() const;
    virtual Handler SetupSwapSuccess() const;
    virtual Handler SetupSwapError() const;
    virtual Handler SwapKeysFree() const;
    virtual Handler SetupCommunicationData() const;
    virtual Handler SetupCommunicationDataSuccess() const;
    virtual Handler SetupCommunicationDataError() const;
    virtual Handler CommunicationDataWaitApprove() const;
    virtual Handler CommunicationDataWaitAccept() const;

    // "swap-keys-generate": reserves a redeem key on the account of the coin received and a refund
    // key on the account of the coin given, stores both and goes to "swap-init".
    virtual Handler SwapKeysGenerate() const;
    // "swap-keys-restore-[r]": takes the stored keys back by path and resumes the saved state.
    virtual Handler SwapKeysRestore() const;
    // "xxx-start" goes to "xxx-fund"; "xxx-end" to "end-swap".
    virtual Handler XxxStart() const;
    virtual Handler XxxEnd() const;

    // The frame of the pair: roles and coins, the start of the swap proper on the track of the
    // coin this side locks ("btc-" for the BTC-like coin, "xxx-" for the Ethereum-side one), the
    // end of the swap and the error mode.
    virtual Handler SetSwapRoles() const;
    virtual Handler StartSwap() const;
    virtual Handler EndSwap() const;
    virtual Handler ProcessErrorState() const;
    // "btc-start" goes to "btc-fund"; "btc-end" is the handler of "xxx-end".
    virtual Handler BtcStart() const;
    virtual Handler BtcEnd() const;

    // The balance check: each side checks the coin it locks, tells the counterparty and waits for
    // its verdict.
    virtual Handler CheckBalance() const;
    virtual Handler BtcCheckBalance() const;
    virtual Handler BtcWaitCheckBalance() const;
    virtual Handler XxxCheckBalance() const;
    virtual Handler XxxWaitCheckBalance() const;

    // Swap parameters and the exchange of the setup data.
    virtual Handler SwapInit() const;
    virtual Handler CommunicationDataSendRequest() const;
    virtual Handler CommunicationDataSendResponse() const;
    virtual Handler CommunicationDataWaitRequest() const;
    virtual Handler CommunicationDataWaitResponse() const;
    virtual Handler CommunicationDataValidateRequest() const;
    virtual Handler CommunicationDataValidateResponse() const;

    // The track of the side that locks the BTC-like coin in the hash-time-locked script and
    // redeems the counterparty's Ethereum contract.
    virtual Handler BtcFund() const;
    virtual Handler BtcFundSend() const;
    virtual Handler BtcFundWaitConfirm() const;
    virtual Handler BtcFundWaitVerify() const;
    virtual Handler BtcFundWait() const;
    virtual Handler BtcFundVerify() const;
    virtual Handler BtcFundSuccess() const;
    virtual Handler BtcFundError() const;
    virtual Handler BtcRedeem() const;
    virtual Handler BtcRedeemScan() const;
    virtual Handler BtcRedeemWait() const;
    virtual Handler BtcRedeemSend() const;
    virtual Handler BtcRedeemWaitConfirm() const;
    virtual Handler BtcRedeemSuccess() const;
    virtual Handler BtcRedeemError() const;
    virtual Handler BtcRefund() const;
    virtual Handler BtcRefundSend() const;
    virtual Handler BtcRefundWaitConfirm() const;
    virtual Handler BtcRefundSuccess() const;
    virtual Handler BtcRefundError() const;

    // The track of the side that locks the Ethereum-side coin in a contract of its own (deployed
    // first for a token) and redeems the counterparty's script.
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

    // Lock times of the pair, from the wallet's "swap-timings" "btc-eth" settings: Alice's lock
    // length, Bob's, and the funding window after Alice's initialisation.
    virtual velkor::config::SwapTimings GetTimings(IState& state) const;
    virtual uint32_t GetLocktime1(IState& state) const;
    virtual uint32_t GetLocktime2(IState& state) const;
    virtual uint32_t GetFundTimeout(IState& state) const;
    // Bob's check of Alice's declared locks: her lock lengths equal this side's and her expiry
    // lies within the tolerance of now plus her lock length. A missing or non-numeric lock length
    // throws.
    virtual bool ValidateLocktimes(IState& state) const;
    // Whether the time for `role` to fund has passed: for Alice also the funding window after the
    // swap's start; for both, Alice's expiry less her lock length plus the funding window. A
    // missing expiry counts as passed.
    virtual bool IsFundTimeoutExpired(IState& state, int32_t role) const;
    // Whether the lock of `role` has passed (its section's "locktime-expiration"; missing counts
    // as passed).
    virtual bool IsLocktimeExpired(IState& state, int32_t role) const;

    // The creation code of the swap contract for native ETH and for an ERC-20 token: this side's
    // own contract, or with `counterparty` the one the counterparty must have created. Built from
    // the agreed terms (Alice's hash lock, the funder's expiry and refund identity, the other
    // side's redeem identity; for a token also the trade amount and the token contract). Throws
    // "invalid contract terms" when a term is not of its width, so that no contract whose
    // addresses could not be paid is ever funded.
    virtual std::vector<uint8_t> MakeEthDeployData(IState& state, bool counterparty) const;
    virtual std::vector<uint8_t> MakeErc20DeployData(IState& state, bool counterparty) const;
    // The same for the token `coin`, where both coins of a swap may be tokens.
    virtual std::vector<uint8_t> MakeErc20DeployData(IState& state, bool counterparty,
                                                     const std::shared_ptr<velkor::core::coins::Coin>& coin) const;
    // The parameters of a swap transaction of the Ethereum side: "deploy-tx" (a token's contract),
    // "fund-tx" (the native contract, created with the trade amount), "fund-erc20-tx" (the token
    // transfer to the own contract), "redeem-tx" (the secret to the counterparty's contract) and
    // any other kind the refund (no data to the own contract). With `request`, the nonce and a
    // raised price of this track's recorded send of that kind while the node still holds it, so
    // that the new one replaces it. Throws on an unusable chain id, contract address or secret,
    // and "failed to request nonce and gas price".
    virtual std::shared_ptr<velkor::core::transaction::EthBuildParams> GetEthBuildParams(const std::string& kind,
                                                                                       IState& state,
                                                                                       bool request) const;
    // Signs the parameters with the key of the wallet's account of the Ethereum-side coin; never
    // throws: a failure comes back as a result with the error flag and its text.
    virtual std::shared_ptr<velkor::core::transaction::EthBuildResult> BuildTransactionEth(
        const std::shared_ptr<velkor::core::transaction::IBuildParams>& params, IState& state) const;
    // The confirmation counts the settings require of the BTC-like and of the Ethereum-side coin.
    virtual velkor::config::Confirmations GetBtcMinConfirmations(IState& state) const;
    virtual velkor::config::Confirmations GetXxxMinConfirmations(IState& state) const;

    // How many transactions with a new nonce a send step of the Ethereum side may make.
    static constexpr int64_t kEthSendAttempts = 5;

    // The BTC-like coin of the pair (alpha when its type is BTC or ORV, else beta) and the
    // Ethereum-side one (alpha when its chain is Ethereum, else beta); empty before the coins are
    // resolved.
    virtual std::shared_ptr<velkor::core::coins::Coin> GetBtcCoin(IState& state) const;
    virtual std::shared_ptr<velkor::core::coins::Coin> GetXxxCoin(IState& state) const;
    // The initial road map of the pair: start, deploy (a token only), fund, then redeem or refund,
    // and finish.
    virtual std::shared_ptr<velkor::core::swaps::SwapRoadMap> InitSwapProgress() const;

    // Marks `point` on the road `road` ("redeem", "refund" or "no-swap") of the swap's road map:
    // the points before it Previous, it Current ("finish": Previous). False, with nothing
    // changed, for another road or a point not on the road.
    virtual bool UpdateSwapProgress(IState& state, const std::string& road, const std::string& point) const;

    // The swap coin whose uid equals the common value "from-coin-uid" (the alpha coin first);
    // empty when the value is absent or matches neither coin.
    virtual std::shared_ptr<velkor::core::coins::Coin> GetFromCoin(IState& state) const;
    // The same with "to-coin-uid".
    virtual std::shared_ptr<velkor::core::coins::Coin> GetToCoin(IState& state) const;
    // SLIP-44 coin types of those coins; throw "invalid coin" when the coin is not resolved.
    virtual uint32_t GetFromCoinType(IState& state) const;
    virtual uint32_t GetToCoinType(IState& state) const;

    // "alice" for role 1, "bob" for any other value.
    virtual std::string SwapRoleToString(int32_t role) const;
    // "Maker" or "Taker" for this node (or, with `counterparty`, for the other party); empty when
    // this node's relay address is on neither order of the trade.
    virtual std::string GetTradeSideName(IState& state, bool counterparty) const;
    // 2 for the maker's side, 1 for the taker's, 0 when this node is neither.
    virtual int32_t GetSwapRole(IState& state, bool counterparty) const;
    // The section name of that role in the communication and chain data.
    virtual std::string GetSwapRoleName(IState& state, bool counterparty) const;

    // True from 24 hours (the configured setup time) after "start-timestamp-ms"; false without it.
    virtual bool IsStartTimeoutExpired(IState& state) const;

    // The four bytes of the value, least significant first unless `reverse`.
    virtual std::array<uint8_t, 4> Uint32ToBytes(uint32_t value, bool reverse) const;
    virtual std::vector<uint8_t> Uint32ToByteVector(uint32_t value, bool reverse) const;

    // Whether the wallet's account of the coin given is a test-network account; throws
    // "invalid account" when the wallet has none.
    virtual bool IsFromAccountTestnet(IState& state) const;
    // The trade's alpha asset when `coin` is the swap's alpha coin, otherwise its beta asset.
    virtual velkor::core::orders::OrderAsset GetTradeAmount(IState& state,
                                                             const std::shared_ptr<velkor::core::coins::Coin>& coin) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
