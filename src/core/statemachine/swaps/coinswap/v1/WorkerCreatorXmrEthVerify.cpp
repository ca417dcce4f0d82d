#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include "app/utils/TextUtils.h"
#include "core/accounts/Balance.h"
#include "core/accounts/EthereumAccount.h"
#include "core/coins/Coin.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/ethereum/web3/RequestTransactionByHash.h"
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/PeerClaim.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClaims.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/EthBuildParams.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>

// Bob takes Alice's word that she funded the swap contract, then checks it on the chain before he
// locks any Monero: the transaction is the call of the agreed terms to the configured contract,
// carried the amount, succeeded, and the contract's swap is the one he computes himself.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClaims;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;
namespace web3 = velkor::core::ethereum::web3;

bool XmrEthIsTokenSwap(IState& state) {
    const auto coin = WorkerCreatorXmrEth().GetXxxCoin(state);
    return coin && coin->token_standard == velkor::core::coins::TokenStandard::ERC20;
}

// "Taker ETH": the counterparty's side and the Ethereum-side coin, as Bob's logs of Alice's
// transactions begin.
std::string XmrEthPeerAndCoin(IState& state) {
    const WorkerCreatorXmrEth creator;
    const auto coin = creator.GetXxxCoin(state);
    return creator.GetTradeSideName(state, true) + " " + (coin ? coin->code : std::string());
}

std::string XmrEthLower(const std::string& text) {
    return velkor::utils::ToLower(text);
}

// The newSwap call and its one log as the agreed terms make them.
bool XmrEthCreateMatches(IState& state, const web3::EthGetTransactionByHash& sent,
                         const web3::TransactionReceiptResponse& receipt, bool token) {
    const WorkerCreatorXmrEth creator;
    const nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    const auto params = creator.BuildXxxTransactionParams("fund-create-tx", state, false);
    if (!receipt.status || *receipt.status != "0x1") {
        return false;
    }
    // The selector and the first eight words as agreed, then the nonce Alice drew.
    std::vector<uint8_t> expected = params->data.value_or(std::vector<uint8_t>());
    expected.resize(260, 0);
    const auto nonce = velkor::utils::FromHex(GetJsonValue(chain, "alice", "fund-swap-nonce").get<std::string>());
    expected.insert(expected.end(), nonce.begin(), nonce.end());
    if (velkor::utils::FromHex(sent.input) != expected) {
        return false;
    }
    if (XmrEthLower(sent.to) != XmrEthLower(creator.GetSwapContractAddress(state))) {
        return false;
    }
    if (token ? sent.value != "0x0" : uint256_t(sent.value) != params->value.value_or(uint256_t(0))) {
        return false;
    }
    if (!receipt.logs || receipt.logs->size() != 1) {
        return false;
    }
    const auto& log = (*receipt.logs)[0];
    if (!log.data || log.data->size() != 194 || !log.topics || log.topics->size() != 2) {
        return false;
    }
    const std::string words = log.data->substr(2);
    const std::string holder =
        token ? GetJsonValue(chain, "alice", "fund-swap-asset-address").get<std::string>() : SharedSwapContract::kZeroAddress;
    if (XmrEthLower("0x" + words.substr(24, 40)) != XmrEthLower(holder)) {
        return false;
    }
    const auto window = [&chain](const char* key) {
        return uint256_t(GetJsonValue(chain, "alice", key).get<std::string>());
    };
    if (uint256_t("0x" + words.substr(64, 64)) != window("fund-swap-timeout-1-sec") ||
        uint256_t("0x" + words.substr(128, 64)) != window("fund-swap-timeout-2-sec")) {
        return false;
    }
    const std::string id = XmrEthLower((*log.topics)[1]);
    return id == XmrEthLower(GetJsonValue(chain, "alice", "fund-swap-id").get<std::string>()) &&
           id == XmrEthLower(SharedSwapContract::SwapId(creator.BuildNewSwapArguments(state)));
}

// The token transfer into the asset holder as agreed, and the tokens there.
bool XmrEthTransferMatches(IState& state, velkor::core::accounts::EthereumAccount& account,
                           const web3::EthGetTransactionByHash& sent, const web3::TransactionReceiptResponse& receipt) {
    const WorkerCreatorXmrEth creator;
    const auto params = creator.BuildXxxTransactionParams("fund-erc20-tx", state, false);
    if (!receipt.status || *receipt.status != "0x1") {
        return false;
    }
    const auto to = velkor::utils::FromHex(sent.to);
    if (!params->to || !std::equal(to.begin(), to.end(), params->to->begin(), params->to->end()) ||
        velkor::utils::FromHex(sent.input) != params->data.value_or(std::vector<uint8_t>())) {
        return false;
    }
    const auto coin = creator.GetXxxCoin(state);
    const std::string holder =
        GetJsonValue(SwapOf(state).GetBlockchainState().data, "alice", "fund-swap-asset-address").get<std::string>();
    // The holder's tokens at the chain's pending state, which the account reports as unconfirmed.
    const velkor::core::Balance held = account.BalanceOfErc20(coin->contract_address, holder).get();
    return held.unconfirmed >= 0 && uint256_t(held.unconfirmed) >= creator.GetXxxAmount(state);
}

// Bob's wait for Alice's funding ends with the funding window: he has locked nothing, so the swap
// ends as one that did not happen, without the error path. Whatever she locked is hers to take
// back; nothing of his answers it.
bool XmrEthEndNothingLocked(IState& state, const std::string& why) {
    CoinSwap& swap = SwapOf(state);
    AppendSwapLog(swap, SwapLog::kFailure, why);
    WorkerCreatorXmrEth().UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
    SaveAndSignal(state, swap);
    return state.SetNextState(states::kXmrEnd);
}

// What Alice's notice names of her funding call: her claim until Bob's check finds the call on
// the chain as the agreed terms make it.
PeerClaim XmrEthFundingClaim() {
    return PeerClaim("alice", {"fund-create-txid", "fund-swap-id", "fund-swap-timeout-1-sec", "fund-swap-timeout-2-sec",
                               "fund-swap-nonce", "fund-wallet-owner-identity", "fund-swap-asset-address",
                               "fund-erc20-txid"});
}

std::optional<bool> XmrEthFundingWindowOver(IState& state) {
    if (!WorkerCreatorXmrBtc().IsFundTimeoutExpired(state)) {
        return std::nullopt;
    }
    return XmrEthEndNothingLocked(state, "Funds blocking time has expired");
}

}  // namespace

WorkerCreator::Handler WorkerCreatorXmrEth::XmrFundWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXmrFundError, [&state] {
            CoinSwap& swap = SwapOf(state);
            if (const auto ended = XmrEthFundingWindowOver(state)) {
                return *ended;
            }
            nlohmann::json data;
            if (!WorkerCreatorXmrEth().TakePeerAction(state, actions::kXxxFundSend, data)) {
                return false;
            }
            if (!data.is_object() || !JsonEqualsString(data.value("status", nlohmann::json()), "success")) {
                AppendSwapLog(swap, SwapLog::kFailure, XmrEthPeerAndCoin(state) + " fund transaction failed");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXmrFundError);
            }
            const bool token = XmrEthIsTokenSwap(state);
            std::vector<const char*> keys = {"fund-create-txid",        "fund-swap-id",    "fund-swap-timeout-1-sec",
                                             "fund-swap-timeout-2-sec", "fund-swap-nonce", "fund-wallet-owner-identity"};
            if (token) {
                keys.push_back("fund-swap-asset-address");
                keys.push_back("fund-erc20-txid");
            }
            nlohmann::json named = nlohmann::json::object();
            for (const char* key : keys) {
                named[key] = data.contains(key) ? data[key] : nlohmann::json();
            }
            XmrEthFundingClaim().Keep(swap.GetCommunication().data, named);
            const std::string create = data.at("fund-create-txid").get<std::string>();
            swap.AddSwapLog(SwapLog(SwapLog::kStepReached,
                                    XmrEthPeerAndCoin(state) + " fund create transaction broadcast, txid: " + create,
                                    {{"txid", create}, {"contract swap id", data.at("fund-swap-id").get<std::string>()}},
                                    SwapClock::NowMs()));
            if (token) {
                const std::string transfer = data.at("fund-erc20-txid").get<std::string>();
                swap.AddSwapLog(SwapLog(SwapLog::kStepReached,
                                        XmrEthPeerAndCoin(state) + " fund ERC20 transaction broadcast, txid: " + transfer,
                                        {{"txid", transfer}}, SwapClock::NowMs()));
            }
            SaveAndSignal(state, swap);
            return state.SetNextState(states::kXmrFundVerify);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrFundVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXmrFundError, [&state] {
            const WorkerCreatorXmrEth creator;
            CoinSwap& swap = SwapOf(state);
            // A funding call reported but never confirmed holds Bob no longer than a funding call
            // never reported.
            if (const auto ended = XmrEthFundingWindowOver(state)) {
                return *ended;
            }
            if (!HelperOf(state).CheckInterval("bob", "fund-verify", 10000, swap)) {
                return false;
            }
            auto& account = creator.GetXxxAccount(state);
            const bool token = XmrEthIsTokenSwap(state);
            nlohmann::json& chain = swap.GetBlockchainState().data;
            nlohmann::json& talk = swap.GetCommunication().data;
            const PeerClaim claim = XmrEthFundingClaim();
            claim.TakeOverOld(talk, chain);
            const std::string create = claim.Claimed(talk, "fund-create-txid").get<std::string>();
            const nlohmann::json claimedTransfer = claim.Claimed(talk, "fund-erc20-txid");
            const std::string transfer =
                token && claimedTransfer.is_string() ? claimedTransfer.get<std::string>() : std::string();
            const int32_t needed = creator.GetXxxConfirmations(state).fund;
            web3::EthGetTransactionByHash createTx;
            web3::TransactionReceiptResponse createReceipt;
            web3::EthGetTransactionByHash transferTx;
            web3::TransactionReceiptResponse transferReceipt;
            try {
                for (const std::string& txid : token ? std::vector<std::string>{create, transfer}
                                                     : std::vector<std::string>{create}) {
                    const auto count = GetEthTransactionConfirmations(account, txid);
                    if (!count || *count < uint256_t(needed)) {
                        return false;
                    }
                }
                auto* observer = account.GetObserver();
                createTx = observer->SendRequestWithTimeout<web3::RequestTransactionByHash>(-1, create);
                createReceipt = observer->SendRequestWithTimeout<web3::RequestTransactionReceiptByHash>(-1, create);
                if (token) {
                    transferTx = observer->SendRequestWithTimeout<web3::RequestTransactionByHash>(-1, transfer);
                    transferReceipt = observer->SendRequestWithTimeout<web3::RequestTransactionReceiptByHash>(-1, transfer);
                }
            } catch (...) {
                return false;
            }
            // Her terms stand in the chain record while the call is compared with them (the
            // builders of the call read them from there), and stay only once it is found as
            // agreed: every other way out of the check takes them out again.
            claim.Confirm(chain, talk);
            const auto notYet = [&] {
                claim.Forget(chain);
                return false;
            };
            bool verified = XmrEthCreateMatches(state, createTx, createReceipt, token);
            if (verified && token) {
                try {
                    verified = XmrEthTransferMatches(state, account, transferTx, transferReceipt);
                } catch (...) {
                    return notYet();
                }
            }
            // A swap Alice already refunded (while Bob was away) holds nothing any more: he locks
            // nothing against it, and her refund is her way back.
            if (verified) {
                const auto refunded = creator.IsRefundOnChain(state);
                if (!refunded) {
                    return notYet();
                }
                if (*refunded) {
                    return XmrEthEndNothingLocked(state, kLockAlreadySpent);
                }
            }
            // The swap of the shared contract, and a token swap's holder of the tokens, are this
            // swap's alone: named by another swap of the wallet too, they would be taken as payment
            // twice.
            if (verified) {
                std::vector<std::string> fundings = {SwapClaims::Funding(GetJsonString(chain, "alice", "fund-swap-id"))};
                if (token) {
                    fundings.push_back(SwapClaims::Funding(GetJsonString(chain, "alice", "fund-swap-asset-address")));
                }
                if (!ClaimForSwap(state, fundings)) {
                    AppendSwapLog(swap, SwapLog::kFailure, kFundingHeldElsewhere);
                    verified = false;
                }
            }
            if (!verified) {
                claim.Forget(chain);
            }
            HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", verified ? "verified" : "failed"}},
                                            actions::kXxxFundVerify, swap);
            AppendSwapLog(swap, verified ? SwapLog::kStepReached : SwapLog::kFailure,
                          XmrEthPeerAndCoin(state) + (verified ? " fund transaction verified" : " fund transaction not verified"));
            SaveAndSignal(state, swap);
            return state.SetNextState(verified ? states::kXmrFundSend : states::kXmrFundError);
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
