#pragma once

// The names of the swap machines, of their states, of the peer actions their handlers exchange
// and of the roads and points of the progress a swap shows. A state's name is stored in the swap
// record (the current state, the state to restore, the history), an action's name goes on the
// wire and the road map is stored with the swap, so the texts never change: builders and handlers
// refer to them only through these constants. A few actions share their text with a state; they
// stay apart here because they mean different things.

namespace velkor::core::statemachine::swaps::coinswap {

namespace machines {
// The main machine of a swap's coin pair and the sub machine in which both sides compare clocks.
inline constexpr char kCoinSwap[] = "coin-swap-sm";
inline constexpr char kUtcTimeCheck[] = "utc-time-check-sm";
// The state context every handler of a machine shares.
inline constexpr char kCommonContext[] = "common";
}  // namespace machines

namespace states {
// Opening, closing and restoring every pair's main machine.
inline constexpr char kStart[] = "start";
inline constexpr char kEnd[] = "end";
inline constexpr char kSetSwapInfo[] = "set-swap-info";
inline constexpr char kSetSwapRoles[] = "set-swap-roles";
inline constexpr char kUtcTimeCheck[] = "utc-time-check";
inline constexpr char kRestore[] = "restore-[r]";
inline constexpr char kSwapKeysRestore[] = "swap-keys-restore-[r]";
inline constexpr char kStartSwap[] = "start-swap";
inline constexpr char kEndSwap[] = "end-swap";
inline constexpr char kSetErrorState[] = "set-error-state";
inline constexpr char kProcessErrorState[] = "process-error-state";
inline constexpr char kSetFinishedState[] = "set-finished-state";
inline constexpr char kWaitSendMessages[] = "wait-send-messages";

// Balance check.
inline constexpr char kCheckBalance[] = "check-balance";
inline constexpr char kXxxCheckBalance[] = "xxx-check-balance";
inline constexpr char kXxxWaitCheckBalance[] = "xxx-wait-check-balance";
inline constexpr char kCheckBalanceSuccess[] = "check-balance-success";
inline constexpr char kCheckBalanceError[] = "check-balance-error";

// Swap keys and initialisation.
inline constexpr char kSetupSwap[] = "setup-swap";
inline constexpr char kSetupSwapSuccess[] = "setup-swap-success";
inline constexpr char kSetupSwapError[] = "setup-swap-error";
inline constexpr char kSwapKeysGenerate[] = "swap-keys-generate";
inline constexpr char kSwapKeysFree[] = "swap-keys-free";
inline constexpr char kSwapInit[] = "swap-init";

// Exchange of the setup data: Alice requests, Bob answers, Alice approves, Bob accepts.
inline constexpr char kSetupCommunicationData[] = "setup-communication-data";
inline constexpr char kSetupCommunicationDataSuccess[] = "setup-communication-data-success";
inline constexpr char kSetupCommunicationDataError[] = "setup-communication-data-error";
inline constexpr char kCommunicationDataSendRequest[] = "communication-data-send-request";
inline constexpr char kCommunicationDataSendResponse[] = "communication-data-send-response";
inline constexpr char kCommunicationDataWaitRequest[] = "communication-data-wait-request";
inline constexpr char kCommunicationDataWaitResponse[] = "communication-data-wait-response";
inline constexpr char kCommunicationDataValidateRequest[] = "communication-data-validate-request";
inline constexpr char kCommunicationDataValidateResponse[] = "communication-data-validate-response";
inline constexpr char kCommunicationDataWaitAccept[] = "communication-data-wait-accept";
inline constexpr char kCommunicationDataWaitApprove[] = "communication-data-wait-approve";

// The track of the side that locks its coin in a contract ("xxx-").
inline constexpr char kXxxStart[] = "xxx-start";
inline constexpr char kXxxEnd[] = "xxx-end";
inline constexpr char kXxxFund[] = "xxx-fund";
inline constexpr char kXxxFundSend[] = "xxx-fund-send";
inline constexpr char kXxxFundWaitConfirm[] = "xxx-fund-wait-confirm";
inline constexpr char kXxxFundWaitVerify[] = "xxx-fund-wait-verify";
inline constexpr char kXxxFundWait[] = "xxx-fund-wait";
inline constexpr char kXxxFundVerify[] = "xxx-fund-verify";
inline constexpr char kXxxFundSuccess[] = "xxx-fund-success";
inline constexpr char kXxxFundError[] = "xxx-fund-error";
inline constexpr char kXxxRedeem[] = "xxx-redeem";
inline constexpr char kXxxRedeemScan[] = "xxx-redeem-scan";
inline constexpr char kXxxRedeemWait[] = "xxx-redeem-wait";
inline constexpr char kXxxRedeemSend[] = "xxx-redeem-send";
inline constexpr char kXxxRedeemWaitConfirm[] = "xxx-redeem-wait-confirm";
inline constexpr char kXxxRedeemSuccess[] = "xxx-redeem-success";
inline constexpr char kXxxRedeemError[] = "xxx-redeem-error";
inline constexpr char kXxxRefund[] = "xxx-refund";
inline constexpr char kXxxRefundSend[] = "xxx-refund-send";
inline constexpr char kXxxRefundWaitConfirm[] = "xxx-refund-wait-confirm";
inline constexpr char kXxxRefundSuccess[] = "xxx-refund-success";
inline constexpr char kXxxRefundError[] = "xxx-refund-error";

// Ethereum/Ethereum: a side that gives a token first deploys its contract, then funds it.
inline constexpr char kXxxDeploySend[] = "xxx-deploy-send";
inline constexpr char kXxxDeployWaitConfirm[] = "xxx-deploy-wait-confirm";

// Monero/Ethereum pair: the Ethereum side's funding through the swap contract and its readiness,
// and the Monero side's track.
inline constexpr char kXxxFundGetAssetSend[] = "xxx-fund-get-asset-send";
inline constexpr char kXxxFundGetAssetWaitConfirm[] = "xxx-fund-get-asset-wait-confirm";
inline constexpr char kXxxFundErc20Send[] = "xxx-fund-erc20-send";
inline constexpr char kXxxFundErc20WaitConfirm[] = "xxx-fund-erc20-wait-confirm";
inline constexpr char kXxxFundCreateSend[] = "xxx-fund-create-send";
inline constexpr char kXxxFundCreateWaitConfirm[] = "xxx-fund-create-wait-confirm";
inline constexpr char kXxxSetReadySend[] = "xxx-set-ready-send";
inline constexpr char kXxxSetReadyWaitConfirm[] = "xxx-set-ready-wait-confirm";
inline constexpr char kXxxSetReadySuccess[] = "xxx-set-ready-success";
inline constexpr char kXxxSetReadyError[] = "xxx-set-ready-error";
inline constexpr char kXmrCheckBalance[] = "xmr-check-balance";
inline constexpr char kXmrWaitCheckBalance[] = "xmr-wait-check-balance";
inline constexpr char kXmrStart[] = "xmr-start";
inline constexpr char kXmrEnd[] = "xmr-end";
inline constexpr char kXmrFundSend[] = "xmr-fund-send";
inline constexpr char kXmrFundWaitConfirm[] = "xmr-fund-wait-confirm";
inline constexpr char kXmrFundWaitVerify[] = "xmr-fund-wait-verify";
inline constexpr char kXmrFundWait[] = "xmr-fund-wait";
inline constexpr char kXmrFundVerify[] = "xmr-fund-verify";
inline constexpr char kXmrFundSuccess[] = "xmr-fund-success";
inline constexpr char kXmrFundError[] = "xmr-fund-error";
inline constexpr char kXmrSetReadyScan[] = "xmr-set-ready-scan";
inline constexpr char kXmrSetReadyWait[] = "xmr-set-ready-wait";
inline constexpr char kXmrSetReadyVerify[] = "xmr-set-ready-verify";
inline constexpr char kXmrSetReadySuccess[] = "xmr-set-ready-success";
inline constexpr char kXmrSetReadyError[] = "xmr-set-ready-error";
inline constexpr char kXmrRedeemSend[] = "xmr-redeem-send";
inline constexpr char kXmrRedeemWaitConfirm[] = "xmr-redeem-wait-confirm";
inline constexpr char kXmrRedeemSuccess[] = "xmr-redeem-success";
inline constexpr char kXmrRedeemError[] = "xmr-redeem-error";
inline constexpr char kXmrRefundScan[] = "xmr-refund-scan";
inline constexpr char kXmrRefundWait[] = "xmr-refund-wait";
inline constexpr char kXmrRefundSend[] = "xmr-refund-send";
inline constexpr char kXmrRefundWaitConfirm[] = "xmr-refund-wait-confirm";
inline constexpr char kXmrRefundSuccess[] = "xmr-refund-success";
inline constexpr char kXmrRefundError[] = "xmr-refund-error";

// BTC-like/Ethereum pair: the balance check of the side that locks the BTC-like coin, and that
// side's track ("btc-"): it funds the hash-time-locked script, redeems the counterparty's
// Ethereum contract and refunds from its own script.
inline constexpr char kBtcCheckBalance[] = "btc-check-balance";
inline constexpr char kBtcWaitCheckBalance[] = "btc-wait-check-balance";
inline constexpr char kBtcStart[] = "btc-start";
inline constexpr char kBtcEnd[] = "btc-end";
inline constexpr char kBtcFund[] = "btc-fund";
inline constexpr char kBtcFundSend[] = "btc-fund-send";
inline constexpr char kBtcFundWaitConfirm[] = "btc-fund-wait-confirm";
inline constexpr char kBtcFundWaitVerify[] = "btc-fund-wait-verify";
inline constexpr char kBtcFundWait[] = "btc-fund-wait";
inline constexpr char kBtcFundVerify[] = "btc-fund-verify";
inline constexpr char kBtcFundSuccess[] = "btc-fund-success";
inline constexpr char kBtcFundError[] = "btc-fund-error";
inline constexpr char kBtcRedeem[] = "btc-redeem";
inline constexpr char kBtcRedeemScan[] = "btc-redeem-scan";
inline constexpr char kBtcRedeemWait[] = "btc-redeem-wait";
inline constexpr char kBtcRedeemSend[] = "btc-redeem-send";
inline constexpr char kBtcRedeemWaitConfirm[] = "btc-redeem-wait-confirm";
inline constexpr char kBtcRedeemSuccess[] = "btc-redeem-success";
inline constexpr char kBtcRedeemError[] = "btc-redeem-error";
inline constexpr char kBtcRefund[] = "btc-refund";
inline constexpr char kBtcRefundSend[] = "btc-refund-send";
inline constexpr char kBtcRefundWaitConfirm[] = "btc-refund-wait-confirm";
inline constexpr char kBtcRefundSuccess[] = "btc-refund-success";
inline constexpr char kBtcRefundError[] = "btc-refund-error";

// The clock check's sub machine (it starts at kStart as well).
inline constexpr char kSendTimestamp[] = "send-timestamp";
inline constexpr char kWaitTimestamp[] = "wait-timestamp";
inline constexpr char kVerify[] = "verify";
inline constexpr char kSuccess[] = "success";
inline constexpr char kFailed[] = "failed";
inline constexpr char kTimeout[] = "timeout";

// The Monero/BTC-like swap.
namespace xmrbtc {
// The balance check of each side.
inline constexpr char kBtcCheckBalance[] = "btc-check-balance";
inline constexpr char kBtcWaitCheckBalance[] = "btc-wait-check-balance";
inline constexpr char kXmrCheckBalance[] = "xmr-check-balance";
inline constexpr char kXmrWaitCheckBalance[] = "xmr-wait-check-balance";
// Alice's track: she locks the BTC-like coin, hands over her secret and takes the Monero, or
// cancels and refunds.
inline constexpr char kBtcStart[] = "btc-start";
inline constexpr char kBtcEnd[] = "btc-end";
inline constexpr char kBtcInitTxSend[] = "btc-init-tx-send";
inline constexpr char kBtcInitTxWait[] = "btc-init-tx-wait";
inline constexpr char kBtcInitTxVerify[] = "btc-init-tx-verify";
inline constexpr char kBtcInitTxSuccess[] = "btc-init-tx-success";
inline constexpr char kBtcInitTxError[] = "btc-init-tx-error";
inline constexpr char kBtcFundSend[] = "btc-fund-send";
inline constexpr char kBtcFundWaitConfirm[] = "btc-fund-wait-confirm";
inline constexpr char kBtcFundWaitVerify[] = "btc-fund-wait-verify";
inline constexpr char kBtcFundWait[] = "btc-fund-wait";
inline constexpr char kBtcFundVerify[] = "btc-fund-verify";
inline constexpr char kBtcFundSuccess[] = "btc-fund-success";
inline constexpr char kBtcFundError[] = "btc-fund-error";
inline constexpr char kBtcSecretSend[] = "btc-secret-send";
inline constexpr char kBtcSecretWaitVerify[] = "btc-secret-wait-verify";
inline constexpr char kBtcSecretSuccess[] = "btc-secret-success";
inline constexpr char kBtcSecretError[] = "btc-secret-error";
inline constexpr char kBtcRedeemScan[] = "btc-redeem-scan";
inline constexpr char kBtcRedeemWait[] = "btc-redeem-wait";
inline constexpr char kBtcRedeemSend[] = "btc-redeem-send";
inline constexpr char kBtcRedeemWaitConfirm[] = "btc-redeem-wait-confirm";
inline constexpr char kBtcRedeemSuccess[] = "btc-redeem-success";
inline constexpr char kBtcRedeemError[] = "btc-redeem-error";
inline constexpr char kBtcCancelSend[] = "btc-cancel-send";
inline constexpr char kBtcCancelWaitConfirm[] = "btc-cancel-wait-confirm";
inline constexpr char kBtcCancelSuccess[] = "btc-cancel-success";
inline constexpr char kBtcCancelError[] = "btc-cancel-error";
inline constexpr char kBtcRefundSend[] = "btc-refund-send";
inline constexpr char kBtcRefundWaitConfirm[] = "btc-refund-wait-confirm";
inline constexpr char kBtcRefundSuccess[] = "btc-refund-success";
inline constexpr char kBtcRefundError[] = "btc-refund-error";
// Bob's track: he locks the Monero, takes the secret and the BTC-like coin, or cancels and then
// sweeps his Monero back or punishes.
inline constexpr char kXmrStart[] = "xmr-start";
inline constexpr char kXmrEnd[] = "xmr-end";
inline constexpr char kXmrInitTxWait[] = "xmr-init-tx-wait";
inline constexpr char kXmrInitTxVerify[] = "xmr-init-tx-verify";
inline constexpr char kXmrInitTxSend[] = "xmr-init-tx-send";
inline constexpr char kXmrInitTxWaitApprove[] = "xmr-init-tx-wait-approve";
inline constexpr char kXmrInitTxSuccess[] = "xmr-init-tx-success";
inline constexpr char kXmrInitTxError[] = "xmr-init-tx-error";
inline constexpr char kXmrFundSend[] = "xmr-fund-send";
inline constexpr char kXmrFundWaitConfirm[] = "xmr-fund-wait-confirm";
inline constexpr char kXmrFundWaitVerify[] = "xmr-fund-wait-verify";
inline constexpr char kXmrFundWait[] = "xmr-fund-wait";
inline constexpr char kXmrFundVerify[] = "xmr-fund-verify";
inline constexpr char kXmrFundSuccess[] = "xmr-fund-success";
inline constexpr char kXmrFundError[] = "xmr-fund-error";
inline constexpr char kXmrSecretWait[] = "xmr-secret-wait";
inline constexpr char kXmrSecretVerify[] = "xmr-secret-verify";
inline constexpr char kXmrSecretSuccess[] = "xmr-secret-success";
inline constexpr char kXmrSecretError[] = "xmr-secret-error";
inline constexpr char kXmrRedeemSend[] = "xmr-redeem-send";
inline constexpr char kXmrRedeemWaitConfirm[] = "xmr-redeem-wait-confirm";
inline constexpr char kXmrRedeemSuccess[] = "xmr-redeem-success";
inline constexpr char kXmrRedeemError[] = "xmr-redeem-error";
inline constexpr char kXmrCancelSend[] = "xmr-cancel-send";
inline constexpr char kXmrCancelWaitConfirm[] = "xmr-cancel-wait-confirm";
inline constexpr char kXmrCancelSuccess[] = "xmr-cancel-success";
inline constexpr char kXmrCancelError[] = "xmr-cancel-error";
inline constexpr char kXmrRefundScan[] = "xmr-refund-scan";
inline constexpr char kXmrRefundWait[] = "xmr-refund-wait";
inline constexpr char kXmrRefundSend[] = "xmr-refund-send";
inline constexpr char kXmrRefundWaitConfirm[] = "xmr-refund-wait-confirm";
inline constexpr char kXmrRefundSuccess[] = "xmr-refund-success";
inline constexpr char kXmrRefundError[] = "xmr-refund-error";
inline constexpr char kXmrPunishSend[] = "xmr-punish-send";
inline constexpr char kXmrPunishWaitConfirm[] = "xmr-punish-wait-confirm";
inline constexpr char kXmrPunishSuccess[] = "xmr-punish-success";
inline constexpr char kXmrPunishError[] = "xmr-punish-error";
}  // namespace xmrbtc
}  // namespace states

namespace actions {
// The clock check: each side's time.
inline constexpr char kUtcTimestamp[] = "utc-timestamp";
// The balance check's verdict.
inline constexpr char kXxxCheckBalance[] = "xxx-check-balance";
// The setup data: Alice's request, Bob's response, Alice's approval, Bob's acceptance, and the
// refusal either side may send instead.
inline constexpr char kCommunicationDataRequest[] = "communication-data-request";
inline constexpr char kCommunicationDataResponse[] = "communication-data-response";
inline constexpr char kCommunicationDataApprove[] = "communication-data-approve";
inline constexpr char kCommunicationDataAccept[] = "communication-data-accept";
inline constexpr char kCommunicationDataError[] = "communication-data-error";
// Notices about the contracts on the chains: a funding out and confirmed, the verdict on the
// counterparty's funding, a redeem confirmed.
inline constexpr char kXxxFundSend[] = "xxx-fund-send";
inline constexpr char kXxxFundVerify[] = "xxx-fund-verify";
inline constexpr char kXxxRedeemSend[] = "xxx-redeem-send";
// Monero/Ethereum pair: the Monero side's balance verdict, and the notices of a confirmed
// readiness, refund and claim on the swap contract.
inline constexpr char kXmrCheckBalance[] = "xmr-check-balance";
inline constexpr char kXxxSetReadySend[] = "xxx-set-ready-send";
inline constexpr char kXxxRefundSend[] = "xxx-refund-send";
inline constexpr char kXmrRedeemSend[] = "xmr-redeem-send";
// Monero/Ethereum pair: Bob's Monero lock sent and Alice's verdict on it.
inline constexpr char kXmrFundSend[] = "xmr-fund-send";
inline constexpr char kXmrFundVerify[] = "xmr-fund-verify";

// The Monero/BTC-like swap: each side's balance-check outcome, under the name of the state that
// sends it.
namespace xmrbtc {
inline constexpr char kBtcCheckBalance[] = "btc-check-balance";
inline constexpr char kXmrCheckBalance[] = "xmr-check-balance";
}  // namespace xmrbtc

// BTC-like/Ethereum pair: the balance-check verdict of the side that locks the BTC-like coin, and
// the notice of its confirmed funding with the counterparty's verdict on it, and the notice of
// the confirmed redeem of its script.
inline constexpr char kBtcCheckBalance[] = "btc-check-balance";
inline constexpr char kBtcFundSend[] = "btc-fund-send";
inline constexpr char kBtcFundVerify[] = "btc-fund-verify";
inline constexpr char kBtcRedeemSend[] = "btc-redeem-send";
}  // namespace actions

// The road a swap's progress follows, named after the point where it turns off: every side
// starts on the redeem road; a refund, or a Monero/BTC-like punishment, turns off it; a swap given
// up before this side funds takes the no-swap road.
namespace roads {
inline constexpr char kRedeem[] = "redeem";
inline constexpr char kRefund[] = "refund";
inline constexpr char kPunish[] = "punish";
inline constexpr char kNoSwap[] = "no-swap";
}  // namespace roads

// The points of the roads, in the order a swap can pass them; a pair uses those of its own steps.
namespace roadpoints {
inline constexpr char kStart[] = "start";
// Ethereum: a token's contract deployed (BTC-like/Ethereum, Ethereum/Ethereum), or the asset got
// and the token moved to the swap contract (Monero/Ethereum).
inline constexpr char kDeploy[] = "deploy";
inline constexpr char kGetAsset[] = "get-asset";
inline constexpr char kTransferErc20[] = "transfer-erc20";
inline constexpr char kFund[] = "fund";
// Monero/Ethereum: the swap contract set ready for the claim.
inline constexpr char kSetReady[] = "set-ready";
// Monero/BTC-like: the secrets exchanged, or the lock cancelled.
inline constexpr char kSecret[] = "secret";
inline constexpr char kCancel[] = "cancel";
// The points where the roads of the same names turn off.
inline constexpr char kRedeem[] = "redeem";
inline constexpr char kRefund[] = "refund";
inline constexpr char kPunish[] = "punish";
inline constexpr char kFinish[] = "finish";
}  // namespace roadpoints

}  // namespace velkor::core::statemachine::swaps::coinswap
