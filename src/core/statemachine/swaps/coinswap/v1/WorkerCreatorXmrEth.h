#pragma once

#include "app/config/Confirmations.h"
#include "app/config/SwapTimings.h"
#include "core/statemachine/swaps/coinswap/WorkerCreator.h"
#include "core/statemachine/swaps/coinswap/v1/SharedSwapContract.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>

namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::swaps {
class SwapRoadMap;
}
namespace velkor::core::swaps::coinswap {
class CoinSwap;
}
namespace velkor::core::accounts {
class EthereumAccount;
}
namespace velkor::core::transaction {
class EthBuildParams;
class IBuildParams;
class IBuildResult;
}  // namespace velkor::core::transaction

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Handlers of the swap between Monero and an Ethereum-chain asset (ETH or an ERC-20 token). Alice
// locks the Ethereum-side asset in the shared swap contract and receives XMR; Bob locks XMR in a
// Monero wallet whose spend key is the sum of both sides' shares and receives the asset. Bob claims
// from the contract with his secret, which lets Alice rebuild the shared spend key and sweep the
// Monero; when Alice refunds from the contract instead, her secret lets Bob sweep his Monero back.
//
// The handlers every pair runs come unchanged from the shared creators. Like every creator this one
// holds nothing; make one wherever it is needed.
class WorkerCreatorXmrEth : public WorkerCreator {
public:
    using CoinPtr = std::shared_ptr<velkor::core::coins::Coin>;
    using uint256_t = boost::multiprecision::uint256_t;

    // A side's key material for one swap, as hex texts under the names the communication data
    // keeps them: one fresh secret serves as the side's key for the swap contract and as its share
    // of the shared Monero wallet's spend key, and the proof binds both public forms to it.
    struct SwapKeyMaterial {
        std::string dleq_proof;
        std::string xxx_prv_key;
        std::string xxx_pub_key;
        std::string xmr_prv_spend_key;
        std::string xmr_prv_view_key;
        std::string xmr_pub_spend_key;
        std::string xmr_pub_view_key;
    };

    // Handlers, one per state, named after the state they serve, in the machine's creation order.
    virtual Handler StartSwap() const;
    virtual Handler EndSwap() const;
    virtual Handler SetSwapRoles() const;
    virtual Handler SetErrorState() const;
    virtual Handler ProcessErrorState() const;
    virtual Handler SetFinishedState() const;
    virtual Handler WaitSendMessages() const;
    virtual Handler CheckBalance() const;
    virtual Handler XxxCheckBalance() const;
    virtual Handler XxxWaitCheckBalance() const;
    virtual Handler XmrCheckBalance() const;
    virtual Handler XmrWaitCheckBalance() const;
    virtual Handler CheckBalanceSuccess() const;
    virtual Handler CheckBalanceError() const;
    virtual Handler Restore() const;
    virtual Handler SwapKeysRestore() const;
    virtual Handler SetupSwap() const;
    virtual Handler SetupSwapSuccess() const;
    virtual Handler SetupSwapError() const;
    virtual Handler SwapKeysGenerate() const;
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
    virtual Handler CommunicationDataWaitAccept() const;
    virtual Handler CommunicationDataWaitApprove() const;
    virtual Handler XxxStart() const;
    virtual Handler XxxEnd() const;
    virtual Handler XxxFund() const;
    virtual Handler XxxFundGetAssetSend() const;
    virtual Handler XxxFundGetAssetWaitConfirm() const;
    virtual Handler XxxFundErc20Send() const;
    virtual Handler XxxFundErc20WaitConfirm() const;
    virtual Handler XxxFundCreateSend() const;
    virtual Handler XxxFundCreateWaitConfirm() const;
    virtual Handler XxxFundWaitVerify() const;
    virtual Handler XxxFundWait() const;
    virtual Handler XxxFundVerify() const;
    virtual Handler XxxFundSuccess() const;
    virtual Handler XxxFundError() const;
    virtual Handler XxxSetReadySend() const;
    virtual Handler XxxSetReadyWaitConfirm() const;
    virtual Handler XxxSetReadySuccess() const;
    virtual Handler XxxSetReadyError() const;
    virtual Handler XxxRedeemScan() const;
    virtual Handler XxxRedeemWait() const;
    virtual Handler XxxRedeemSend() const;
    virtual Handler XxxRedeemWaitConfirm() const;
    virtual Handler XxxRedeemSuccess() const;
    virtual Handler XxxRedeemError() const;
    virtual Handler XxxRefundSend() const;
    virtual Handler XxxRefundWaitConfirm() const;
    virtual Handler XxxRefundSuccess() const;
    virtual Handler XxxRefundError() const;
    virtual Handler XmrStart() const;
    virtual Handler XmrEnd() const;
    virtual Handler XmrFundSend() const;
    virtual Handler XmrFundWaitConfirm() const;
    virtual Handler XmrFundWaitVerify() const;
    virtual Handler XmrFundWait() const;
    virtual Handler XmrFundVerify() const;
    virtual Handler XmrFundSuccess() const;
    virtual Handler XmrFundError() const;
    virtual Handler XmrSetReadyScan() const;
    virtual Handler XmrSetReadyWait() const;
    virtual Handler XmrSetReadyVerify() const;
    virtual Handler XmrSetReadySuccess() const;
    virtual Handler XmrSetReadyError() const;
    virtual Handler XmrRedeemSend() const;
    virtual Handler XmrRedeemWaitConfirm() const;
    virtual Handler XmrRedeemSuccess() const;
    virtual Handler XmrRedeemError() const;
    virtual Handler XmrRefundScan() const;
    virtual Handler XmrRefundWait() const;
    virtual Handler XmrRefundSend() const;
    virtual Handler XmrRefundWaitConfirm() const;
    virtual Handler XmrRefundSuccess() const;
    virtual Handler XmrRefundError() const;

    // Moves with an optional status text (stored, saved and announced first).
    bool SetPrevState(IState& state, const std::string& name,
                      const std::optional<std::string>& status = std::nullopt) const override;
    bool SetNextState(IState& state, const std::string& name,
                      const std::optional<std::string>& status = std::nullopt) const override;

    // The swap card's road map: "start", the token's "get-asset" and "transfer-erc20", "fund",
    // "set-ready", then "redeem" or "refund", then "finish".
    virtual std::shared_ptr<velkor::core::swaps::SwapRoadMap> InitSwapProgress() const;
    // Makes `road` ("redeem", "refund" or "no-swap") the current road with `point` current (passed
    // for "finish") and every point before it passed; "set-ready" leaves a redeem or refund road
    // that comes after it without a successful readiness. False, with nothing changed, for another
    // road, a point not on the road or an Ethereum-side coin that is neither native nor ERC-20.
    virtual bool UpdateSwapProgress(IState& state, const std::string& road, const std::string& point) const;

    // Marks the point of the road on the swap card and moves to `next` with the status text.
    virtual bool TurnTo(IState& state, const char* road, const char* point, const char* next, const char* status) const;
    // Takes the peer's action of the name: true, with its data in `data`, once a readable one came.
    // False while none came, and for one refused as unreadable (logged where it was read), which
    // is waited past as a missing one is: every wait that takes one ends at this side's windows
    // or its funding window, so ignoring it costs nothing.
    virtual bool TakePeerAction(IState& state, const char* action, nlohmann::json& data) const;

    // The Ethereum-side coin of the pair: the alpha coin when it lives on the Ethereum chain (a
    // token by its parent), else the beta coin; and the Monero coin, the other one.
    virtual CoinPtr GetXxxCoin(IState& state) const;
    virtual CoinPtr GetXmrCoin(IState& state) const;
    // "Maker" or "Taker" for this node (or, with `counterparty`, for the other party); empty when
    // this node's relay address is on neither order of the trade.
    virtual std::string GetTradeSideName(IState& state, bool counterparty) const;

    // The swap contract's two windows, as absolute times in seconds under "alice" in the chain
    // data ("fund-swap-timeout-1-sec", "fund-swap-timeout-2-sec"; absent counts as 0): passed when
    // now is at or after the time. The margin is the refund margin of the wallet's swap timings
    // (an hour by default) before the first window ends; GetSwapTimeout2Sec is its default.
    virtual bool IsSwapTimeout1Expired(IState& state) const;
    virtual bool IsSwapTimeout1MarginExpired(IState& state) const;
    virtual bool IsSwapTimeout2Expired(IState& state) const;
    // Bob's claim shows his secret: mined after the second window's end it reverts, and Alice
    // refunds and sweeps the XMR with it. He sends a claim only while a quarter of the second
    // window (from the first window's end to the second's) is left, the margin that
    // ClaimMarginSec gives for the two absolute windows. Passed here by this machine's clock; the
    // claim itself is judged against the chain's newest block.
    static uint256_t ClaimMarginSec(const uint256_t& window1, const uint256_t& window2);
    virtual bool IsClaimMarginExpired(IState& state) const;
    virtual uint32_t GetSwapTimeout1Sec() const;
    virtual uint32_t GetSwapTimeout2Sec() const;

    // Alice's turn while her asset is locked and not yet ready: after the second window to her
    // refund; after the first to watching for Bob's claim; otherwise, with `margin`, to her refund
    // when less than an hour of the first window is left, and with `refused` to her refund at once.
    // Nothing when none applies.
    virtual std::optional<bool> TurnAliceByWindows(IState& state, bool margin, bool refused) const;
    // Bob's turn while his Monero is locked and he waits on Alice: her refund on the contract
    // turns him to the sweep of his Monero back (through the refund scan), whatever the windows
    // and her verdicts say. With `paced` the contract is read at most once a minute; without, now
    // (before a window sends him to his claim). False while the chain cannot tell yet (the caller
    // waits for its next round); nothing when no refund is there.
    virtual std::optional<bool> TurnBobByRefund(IState& state, bool paced) const;

    // Whether Bob may claim without Alice's readiness, between the windows: no claim of his was
    // refused, or the last one refused was mined while the chain's time was still before the first
    // window's end (sent too early by a clock running ahead, as a claim could be before it checked
    // the chain) and the chain's newest block is now past it. False when the chain's time cannot
    // be read.
    virtual bool MayClaimWithoutReadiness(IState& state) const;
    // Whether Alice's refund of this swap is mined, at any depth: the contract then holds nothing
    // of the swap, and Bob locks nothing against it. Nothing when the chain cannot tell now.
    virtual std::optional<bool> IsRefundOnChain(IState& state) const;

    // The Ethereum-side coin's account (the wallet's first account of that coin); throws "invalid
    // account" when the wallet has none or it is not an Ethereum-chain account.
    virtual velkor::core::accounts::EthereumAccount& GetXxxAccount(IState& state) const;
    // The shared swap contract of that account's network, as the wallet's settings name it; throws
    // "no swap contract is configured" when they name none.
    virtual std::string GetSwapContractAddress(IState& state) const;
    // The swap as the contract knows it, from the swap's data: Alice's funding address, Bob's
    // redeem address, both sides' public-key commitments, the windows the contract answered, the
    // asset and its holder (the zero address for ether), the amount in smallest units, the nonce.
    // Throws on missing or malformed data.
    virtual SharedSwapContract::Terms BuildNewSwapArguments(IState& state) const;
    // The parameters of one of the swap's contract transactions by its kind: "fund-get-asset-tx",
    // "fund-erc20-tx", "fund-create-tx", "set-ready-tx", "redeem-tx", anything else a refund.
    // With `request`, a transaction of the kind this side sent before and the node still holds
    // is replaced: its nonce at a raised price. Throws on missing data.
    virtual std::shared_ptr<velkor::core::transaction::EthBuildParams> BuildXxxTransactionParams(
        const std::string& kind, IState& state, bool request) const;
    // Signs the parameters with the account's key. Throws "invalid params", "invalid chain id",
    // "invalid address to", "invalid gas" in that order, and what the signing throws.
    virtual std::shared_ptr<velkor::core::transaction::IBuildResult> BuildXxxTransaction(
        const std::shared_ptr<velkor::core::transaction::IBuildParams>& params, IState& state) const;
    // The node's gas price times 1.15, at most the standard cap or, without `cap`, the high one.
    virtual uint256_t GetXxxGasPrice(IState& state, bool cap) const;
    // The trade's amount of the Ethereum-side coin in its smallest units.
    virtual uint256_t GetXxxAmount(IState& state) const;
    // The trade's amount of XMR in atomic units.
    virtual uint256_t GetXmrAmount(IState& state) const;
    // The shared Monero wallet's address, made from this side's own copy of the shared public
    // keys on the Monero account's network: the address Bob pays and Alice checks, never the one a
    // peer states. Throws when the keys are missing or malformed.
    virtual std::string GetSharedMoneroAddress(IState& state) const;
    // A fresh random nonce for a new contract swap.
    virtual uint256_t GenerateSwapNonce() const;

    // The swap timings of the wallet's settings (the contract windows among them); the defaults
    // without a wallet.
    virtual velkor::config::SwapTimings GetTimings(IState& state) const;
    // The confirmation counts the Ethereum-side coin's transactions wait for.
    virtual velkor::config::Confirmations GetXxxConfirmations(IState& state) const;
    // The confirmation counts the Monero lock and the sweeps of the shared wallet wait for.
    virtual velkor::config::Confirmations GetXmrConfirmations(IState& state) const;
    // A fresh secret with its public keys, view key share and proof; empty when no proof that
    // verifies could be made in 100 attempts.
    virtual std::optional<SwapKeyMaterial> GenerateDleqProof(IState& state) const;
    // Whether the counterparty's proof verifies and binds exactly the secp256k1 and ed25519 public
    // keys it stated. Throws when a value is missing or not text.
    virtual bool VerifyDleqProof(IState& state) const;
    // Whether Alice's stated windows are this wallet's: a counterparty must not shorten the time
    // Bob has to claim, nor lengthen the time his Monero stays locked. Throws when one is missing
    // or not a number.
    virtual bool CheckLocktimes(IState& state) const;

    // The swap contract's asset pool size, asked through the account of the swap's Ethereum-chain
    // coin (the alpha coin when it is one, else the beta coin); throws when the request fails.
    virtual uint256_t GetAssetPoolSize(IState& state) const;
};

// Whether the swap's history shows either side's readiness step succeeded.
bool HasSetReadySucceeded(const IState& state);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
