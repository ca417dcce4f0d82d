#pragma once

#include "core/statemachine/swaps/coinswap/WorkerCreator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::bitcoin::chain {
class Script;
}
namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::transaction {
class BtcBuildParams;
class BtcBuildResult;
}  // namespace velkor::core::transaction
namespace velkor::core::swaps {
class SwapRoadMap;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// Handlers of the swap between Monero and a BTC-like coin (BTC or ORV). Alice, whose own order
// buys the Monero, locks the BTC-like coin and runs the "btc-" states; Bob locks the Monero and
// runs the "xmr-" states. The handlers every pair's machine runs (error and finish, restore, the
// release of the keys, the balance-check outcome, the setup and the approval of the setup data)
// are those of WorkerCreatorCommon, returned unchanged. Like every creator this one holds
// nothing; make one wherever it is needed.
class WorkerCreatorXmrBtc : public WorkerCreator {
public:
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
    virtual Handler BtcCheckBalance() const;
    virtual Handler BtcWaitCheckBalance() const;
    virtual Handler XmrCheckBalance() const;
    virtual Handler XmrWaitCheckBalance() const;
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
    virtual Handler BtcStart() const;
    virtual Handler BtcEnd() const;
    virtual Handler BtcInitTxSend() const;
    virtual Handler BtcInitTxWait() const;
    virtual Handler BtcInitTxVerify() const;
    virtual Handler BtcInitTxSuccess() const;
    virtual Handler BtcInitTxError() const;
    virtual Handler BtcFundSend() const;
    virtual Handler BtcFundWaitConfirm() const;
    virtual Handler BtcFundWaitVerify() const;
    virtual Handler BtcFundWait() const;
    virtual Handler BtcFundVerify() const;
    virtual Handler BtcFundSuccess() const;
    virtual Handler BtcFundError() const;
    virtual Handler BtcSecretSend() const;
    virtual Handler BtcSecretWaitVerify() const;
    virtual Handler BtcSecretSuccess() const;
    virtual Handler BtcSecretError() const;
    virtual Handler BtcRedeemScan() const;
    virtual Handler BtcRedeemWait() const;
    virtual Handler BtcRedeemSend() const;
    virtual Handler BtcRedeemWaitConfirm() const;
    virtual Handler BtcRedeemSuccess() const;
    virtual Handler BtcRedeemError() const;
    virtual Handler BtcCancelSend() const;
    virtual Handler BtcCancelWaitConfirm() const;
    virtual Handler BtcCancelSuccess() const;
    virtual Handler BtcCancelError() const;
    virtual Handler BtcRefundSend() const;
    virtual Handler BtcRefundWaitConfirm() const;
    virtual Handler BtcRefundSuccess() const;
    virtual Handler BtcRefundError() const;
    virtual Handler XmrStart() const;
    virtual Handler XmrEnd() const;
    virtual Handler XmrInitTxWait() const;
    virtual Handler XmrInitTxVerify() const;
    virtual Handler XmrInitTxSend() const;
    virtual Handler XmrInitTxWaitApprove() const;
    virtual Handler XmrInitTxSuccess() const;
    virtual Handler XmrInitTxError() const;
    virtual Handler XmrFundSend() const;
    virtual Handler XmrFundWaitConfirm() const;
    virtual Handler XmrFundWaitVerify() const;
    virtual Handler XmrFundWait() const;
    virtual Handler XmrFundVerify() const;
    virtual Handler XmrFundSuccess() const;
    virtual Handler XmrFundError() const;
    virtual Handler XmrSecretWait() const;
    virtual Handler XmrSecretVerify() const;
    virtual Handler XmrSecretSuccess() const;
    virtual Handler XmrSecretError() const;
    virtual Handler XmrRedeemSend() const;
    virtual Handler XmrRedeemWaitConfirm() const;
    virtual Handler XmrRedeemSuccess() const;
    virtual Handler XmrRedeemError() const;
    virtual Handler XmrCancelSend() const;
    virtual Handler XmrCancelWaitConfirm() const;
    virtual Handler XmrCancelSuccess() const;
    virtual Handler XmrCancelError() const;
    virtual Handler XmrRefundScan() const;
    virtual Handler XmrRefundWait() const;
    virtual Handler XmrRefundSend() const;
    virtual Handler XmrRefundWaitConfirm() const;
    virtual Handler XmrRefundSuccess() const;
    virtual Handler XmrRefundError() const;
    virtual Handler XmrPunishSend() const;
    virtual Handler XmrPunishWaitConfirm() const;
    virtual Handler XmrPunishSuccess() const;
    virtual Handler XmrPunishError() const;

    bool SetNextState(IState& state, const std::string& name,
                      const std::optional<std::string>& status = std::nullopt) const override;

    // The road map: "start", "fund", "secret", then "redeem", or "cancel" and "refund" or
    // "punish", then "finish". UpdateSwapProgress marks `point` on the road "redeem", "refund",
    // "punish" or "no-swap" (in memory; the caller saves); false, with nothing changed, for an
    // unknown road or a point off it.
    virtual std::shared_ptr<velkor::core::swaps::SwapRoadMap> InitSwapProgress() const;
    virtual bool UpdateSwapProgress(IState& state, const std::string& road, const std::string& point) const;

    // The swap's BTC-like coin and its Monero coin.
    virtual std::shared_ptr<velkor::core::coins::Coin> GetBtcCoin(IState& state) const;
    virtual std::shared_ptr<velkor::core::coins::Coin> GetXmrCoin(IState& state) const;
    // As WorkerCreatorCommon answers it.
    virtual std::string GetTradeSideName(IState& state, bool counterparty) const;
    // 1 (Alice) when this side's own order buys the Monero, else 2 (Bob); the own order is the
    // one carrying this node's relay address, the taker order when neither does.
    virtual int32_t GetSwapRole(IState& state) const;
    // "alice" for role 1, "bob" otherwise: the section of each side's data.
    virtual std::string GetSwapRoleName(IState& state) const;

    // A relative lock as an input's sequence and the script's check take it: the low 16 bits of
    // `count`, in units of 512 seconds unless `heightBased`.
    virtual uint32_t MakeRelativeLocktime(uint32_t count, bool heightBased) const;
    // Both relative locks of the BTC-like contract: the wallet's "xmr-btc/lock-units" (42 by
    // default) in units of 512 seconds.
    virtual uint32_t GetLocktime1(IState& state) const;
    virtual uint32_t GetLocktime2(IState& state) const;
    // As WorkerCreatorCommon answers it.
    virtual bool IsStartTimeoutExpired(IState& state) const;
    // Bob's test of Alice's proposal: her "locktime-1" equals this wallet's lock and her
    // "locktime-2" equals her "locktime-1". A value that is absent or no number throws.
    virtual bool CheckRelativeLocktimes(IState& state) const;

    // A side's share of the Monero keys and the proof that binds its spend share to a secp256k1
    // key: lower-case hex of the proof, of the secret (secp256k1 private key and Monero spend
    // share at once), of its secp256k1 and ed25519 points, and of the view share (the reduced
    // Keccak-256 of the spend share) and its point.
    struct SwapKeyMaterial {
        std::string dleq_proof;
        std::string btc_prv_key;
        std::string btc_pub_key;
        std::string xmr_prv_spend_key;
        std::string xmr_prv_view_key;
        std::string xmr_pub_spend_key;
        std::string xmr_pub_view_key;
    };
    // Fresh key material whose proof passed its own check; nothing when no such proof could be
    // made. The private values are secret.
    virtual std::optional<SwapKeyMaterial> GenerateSwapKeys(IState& state) const;
    // Whether the counterparty's proof is valid and binds exactly its published "btc-pub-key" and
    // "xmr-pub-spend-key". A key that is absent or no text throws.
    virtual bool VerifyDleqProof(IState& state) const;
    // Whether every key and address the counterparty sent is usable: its secp256k1 keys are
    // points of the curve, its view share a canonical scalar, its address on the BTC-like chain
    // one that the transactions can pay and, from Alice, her secret hash 32 bytes. The refusal
    // text when one is not.
    virtual std::optional<std::string> CheckPeerSetupData(IState& state) const;

    // The three low bytes of a relative lock, least significant first unless `reversed`.
    virtual std::vector<uint8_t> LocktimeToBytes(uint32_t value, bool reversed) const;
    // The scripts that hold Alice's BTC-like coins, built alike on both sides from the agreed keys,
    // Alice's secret hash and her lock times: the lock script of the fund output and the cancel
    // script of the cancel output. A value that is absent or unusable throws, a missing lock time
    // included: a script without its wait would let the time-locked branch be taken at once.
    virtual velkor::core::bitcoin::chain::Script BuildLockScriptBtc(IState& state) const;
    virtual velkor::core::bitcoin::chain::Script BuildCancelScriptBtc(IState& state) const;

    // The transactions of the BTC-like side. The parameters of "fund-tx" (the lock), "redeem-tx",
    // "cancel-tx", "refund-tx" or (any other name) "punish-tx" from the agreed values of the
    // record; empty when the wallet has no BTC-like account of the swap's coin or an address
    // cannot be formed. A value absent from the record throws.
    virtual std::shared_ptr<velkor::core::transaction::BtcBuildParams> BuildTransactionParams(
        IState& state, const std::string& name) const;
    // Builds the transaction of the parameters: the lock through the account, a spend with its
    // placeholder witness and this side's signature of it. Never throws: a failure is a result with
    // its text.
    virtual std::shared_ptr<velkor::core::transaction::BtcBuildResult> BuildTransaction(
        const std::shared_ptr<velkor::core::transaction::BtcBuildParams>& params, IState& state) const;
    // A spend of one script output at the agreed fee, signed over the script by the key of input 0
    // (stored least significant byte first; secret). Throws with the failure's text.
    virtual std::shared_ptr<velkor::core::transaction::BtcBuildResult> BuildSpendTransactionBtc(
        const std::shared_ptr<velkor::core::transaction::BtcBuildParams>& params, IState& state) const;

    // The refusal of the four spend fees of the record ("redeem-tx-fee", "cancel-tx-fee",
    // "refund-tx-fee", "punish-tx-fee") when one is no amount or lies outside the bounds of
    // XmrBtcFeeBounds for the agreed lock and this side's own fee estimate `ownRate` (per 1000
    // virtual bytes); nothing when all four lie within. Both sides ask it before anything is
    // locked: Alice of the fees she names, Bob of those she named to him. A record without the
    // agreed lock throws.
    virtual std::optional<std::string> CheckSpendFees(IState& state, uint64_t ownRate) const;

    // The checks of the peer's signatures before anything is locked, each of input 0 of the
    // transaction stored under `txKey` spending `value` held by `script`. Whether the endorsement
    // (hex) is a signature by the public key (hex) carrying the coin's own ALL byte, as this
    // side's witness will hold it; whether the adaptor signature (hex) completes, with the secret
    // of the encryption key (hex), to a signature by the public key. Anything malformed, or a
    // wallet without the swap's BTC-like account, is false.
    virtual bool CheckSpendSignature(IState& state, const std::string& endorsement, const std::string& publicKey,
                                     const std::string& txKey, const velkor::core::bitcoin::chain::Script& script,
                                     uint64_t value) const;
    virtual bool CheckSpendAdaptorSignature(IState& state, const std::string& adaptorSignature,
                                            const std::string& publicKey, const std::string& encryptionKey,
                                            const std::string& txKey, const velkor::core::bitcoin::chain::Script& script,
                                            uint64_t value) const;

    // True once the funding window after the swap's start closed; false without a start time.
    virtual bool IsFundTimeoutExpired(IState& state) const;
    // True once Alice's lock may be cancelled: now is at least the start of the first lock (the
    // median time past of the block before the one that holds her lock, "fund-lock-start") plus the
    // units of "locktime-1". The start is read again, at a pace, should that block change. An
    // absent start counts as 0; an absent lock time throws.
    virtual bool IsLocktime1Expired(IState& state) const;
    // True once Bob may no longer send a redeem: less than a quarter of "locktime-1" is left
    // before it passes, too little for the redeem to be mined surely ahead of Alice's cancel.
    // Absent values as above.
    virtual bool IsRedeemMarginReached(IState& state) const;
    // True once Alice's refund, sent and still unconfirmed, is to be lifted: less than a quarter of
    // "locktime-2" is left before Bob may punish, counted from the start of the second lock
    // (the cancel's, "cancel-lock-start" of the own section); false while that start is not
    // recorded. An absent lock time throws.
    virtual bool IsRefundMarginReached(IState& state) const;
    // True once Bob may punish: now is at least the second lock's start (own section) plus the
    // units of "locktime-2". Absent values as above.
    virtual bool IsLocktime2Expired(IState& state) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
