#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"

#include "app/config/VelkorConfigurator.h"
#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/EthereumAccount.h"
#include "core/IWalletContext.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/coins/Coin.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/ethereum/aleth/Address.h"
#include "core/ethereum/etherscan/EthHistoryElement.h"
#include "core/ethereum/etherscan/RequestEthHistoryResult.h"
#include "core/ethereum/web3/EthGetTransactionByHash.h"
#include "core/ethereum/web3/RequestBlockNumberResult.h"
#include "core/ethereum/web3/RequestContractAddressByHash.h"
#include "core/ethereum/web3/RequestTransactionByHash.h"
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"
#include "core/ethereum/web3/TransactionReceiptResponse.h"
#include "core/orders/OrderAsset.h"
#include "core/private/crypto/Crypto.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/EthContractSteps.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionBuilder.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/SentEthTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/swaps/SwapTxConstants.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"
#include "core/transaction/EthSendResult.h"
#include "protocol/coin-swap-action.pb.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <functional>
#include <optional>
#include <vector>

// The contracts on the chains: deployment, funding and its verification, redeem, refund, and the
// error processing that finishes what this side has under way on a chain.
//
// Each side signs a transaction with the wallet account of the coin it holds on that chain and for
// that chain's id: its deployment, funding and refund with the account of the coin it gives, its
// redeem with the account of the coin it receives.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::EthereumAccount;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;
using velkor::core::transaction::EthBuildParams;

using namespace ethcontract;

namespace {

ethcontract::OwnContract EthEthOwnContract() {
    ethcontract::OwnContract own;
    own.too_late = [](IState& s, Role role) { return WorkerCreatorEthEth().IsFundTimeoutExpired(s, role); };
    own.second_lock_seconds = [](IState& s) -> int64_t { return WorkerCreatorEthEth().GetTimings(s).eth_eth_locktime_2; };
    return own;
}

// Both contracts are on Ethereum chains; the track's states are the pair's only track.
ethcontract::TheirContract EthEthTheirContract() {
    ethcontract::TheirContract their;
    their.verify = states::kXxxFundVerify;
    their.error = states::kXxxFundError;
    their.refund = states::kXxxRefund;
    their.end = states::kXxxEnd;
    their.alice_verified = states::kXxxFundSuccess;
    their.bob_verified = [](IState& s) {
        const WorkerCreatorEthEth creator;
        const bool ownToken = ethcontract::IsToken(creator.GetFromCoin(s));
        creator.UpdateSwapProgress(s, roads::kRedeem, ownToken ? roadpoints::kDeploy : roadpoints::kFund);
        return ethcontract::MoveWithStatus(s, ownToken ? states::kXxxDeploySend : states::kXxxFundSend,
                                           ownToken ? "Deploying" : "Funding");
    };
    their.redeem_send = states::kXxxRedeemSend;
    their.redeem_wait_confirm = states::kXxxRedeemWaitConfirm;
    their.redeem_success = states::kXxxRedeemSuccess;
    their.redeem_error = states::kXxxRedeemError;
    their.too_late = [](IState& s, Role role) { return WorkerCreatorEthEth().IsFundTimeoutExpired(s, role); };
    their.lock_passed = [](IState& s, Role role) { return WorkerCreatorEthEth().IsLocktimeExpired(s, role); };
    their.lock_sound = [](IState& s) {
        // Bob's contract must expire well before Alice's, so that once she shows the secret he
        // still has time to redeem hers, and late enough that she can redeem his first.
        const WorkerCreatorEthEth creator;
        const velkor::config::SwapTimings timings = creator.GetTimings(s);
        const int64_t ownExpiration = GetJsonUInt32(ethcontract::Communication(s), "alice", "locktime-expiration");
        const int64_t theirExpiration = GetJsonUInt32(ethcontract::Communication(s), "bob", "locktime-expiration");
        const int64_t margin = static_cast<int64_t>(timings.eth_eth_locktime_1) -
                               static_cast<int64_t>(timings.eth_eth_fund_timeout) -
                               static_cast<int64_t>(timings.eth_eth_locktime_2);
        const int64_t left = theirExpiration - SwapClock::NowMs() / 1000;
        return ownExpiration - theirExpiration >= std::max<int64_t>(margin, 1) &&
               left >= static_cast<int64_t>(timings.eth_eth_locktime_2) / 2;
    };
    their.redeem_time_left = [](IState& s) {
        return LeavesRedeemTime(s, static_cast<int64_t>(WorkerCreatorEthEth().GetTimings(s).eth_eth_locktime_2));
    };
    // A contract that never shows on this side's node (named on another chain, say) must not hold
    // Alice's coins past her lock, nor Bob past his time to fund.
    their.refund_while_verifying = true;
    return their;
}

}  // namespace

namespace {

// A transaction that may be a redeem of this side's own contract.
struct RedeemCandidate {
    std::string hash;
    std::string to;
    std::string input;
};

// Bob's search for the secret: first in his own contract's "redeemed" logs on his node, which show
// a redeem whoever sent it and through whichever contract; then among the transactions `find`
// gives (asked with the account of the coin he gives, on his contract's chain). The first redeem
// that shows it takes him on to his own redeem, `notice` (if any) saying how it was found. Without
// it he turns to his refund once his lock is over and his contract was not taken, and goes to
// `otherwise` before that.
bool FollowRedeem(IState& state, const std::function<std::vector<RedeemCandidate>(EthereumAccount&)>& find,
                  const char* notice, const char* otherwise) {
    CoinSwap& swap = SwapOf(state);
    EthereumAccount* account = EthEthAccountOf(state, false);
    if (account == nullptr) {
        return state.SetNextState(states::kXxxRedeemError);
    }
    if (TakeSecretFromOwnContractLogs(state)) {
        if (notice != nullptr) {
            AppendLog(swap, SwapLog::kNotice, notice);
        }
        LogSecretFound(state, GetJsonString(Chain(state), WorkerCreatorEthEth().GetSwapRoleName(state, true), "redeem-txid"));
        SaveAndSignal(state, swap);
        return state.SetNextState(states::kXxxRedeemSend);
    }
    try {
        for (const RedeemCandidate& candidate : find(*account)) {
            if (TakeSecretFromRedeem(state, *account, candidate.hash, candidate.to, candidate.input)) {
                if (notice != nullptr) {
                    AppendLog(swap, SwapLog::kNotice, notice);
                }
                LogSecretFound(state, candidate.hash);
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxRedeemSend);
            }
        }
    } catch (...) {
        LogHandlerFailure(state, std::current_exception());
    }
    if (RefundIfLocktimeExpired(state)) {
        return true;
    }
    return state.SetNextState(otherwise);
}

}  // namespace

// Contract code and transactions.

WorkerCreatorEthEth::Bytes WorkerCreatorEthEth::GetSwapContractCode(IState& state, bool counterparty) const {
    const CoinPtr coin = counterparty ? GetToCoin(state) : GetFromCoin(state);
    if (!coin) {
        throw std::runtime_error("invalid coin");
    }
    const WorkerCreatorBtcEth contracts;
    return IsToken(coin) ? contracts.MakeErc20DeployData(state, counterparty, coin)
                         : contracts.MakeEthDeployData(state, counterparty);
}

std::shared_ptr<EthBuildParams> WorkerCreatorEthEth::GetXxxTransactionParams(const std::string& name,
                                                                             IState& state) const {
    const bool redeem = name == "redeem-tx";
    const CoinPtr coin = redeem ? GetToCoin(state) : GetFromCoin(state);
    if (!coin) {
        throw std::runtime_error("invalid coin");
    }
    auto params = std::make_shared<EthBuildParams>(name);
    params->SetChainId(std::stoull(coin->chain_id));
    const nlohmann::json& chain = Chain(state);
    const std::string own = GetSwapRoleName(state, false);
    namespace gas = velkor::core::swaps::ethereum;
    if (name == "deploy-tx") {
        params->SetCreatesContract(1).SetData(GetSwapContractCode(state, false)).SetGasLimit(gas::EthEthDeployGas());
    } else if (name == "fund-tx") {
        const uint256_t amount = coin->coin_value.ToSmallestUnits(GetTradeAmount(state, coin).total_amount);
        params->SetCreatesContract(1)
            .SetValue(amount)
            .SetData(GetSwapContractCode(state, false))
            .SetGasLimit(gas::EthEthFundGas());
    } else if (name == "fund-erc20-tx") {
        const uint256_t amount = coin->coin_value.ToSmallestUnits(GetTradeAmount(state, coin).total_amount);
        const dev::Address contract = dev::toAddress(GetJsonString(chain, own, "deploy-address"));
        params->SetTo(RecipientOf(dev::toAddress(coin->contract_address)))
            .SetData(velkor::core::accounts::Erc20TransferData(contract, amount))
            .SetGasLimit(gas::EthEthFundErc20Gas());
    } else if (redeem) {
        const std::string secret = GetJsonValue(Communication(state), "alice", "secret-plain").get<std::string>();
        const velkor::utils::Bytes bytes = velkor::utils::FromHex(secret);
        if (bytes.size() != 32) {
            throw std::runtime_error("invalid secret");
        }
        params->SetTo(RecipientOf(dev::toAddress(ContractAddressOfSide(state, true))))
            .SetData(bytes)
            .SetGasLimit(gas::EthEthRedeemGas());
    } else {
        params->SetTo(RecipientOf(dev::toAddress(ContractAddressOfSide(state, false)))).SetGasLimit(gas::EthEthRefundGas());
    }
    // A transaction of this kind still pending on the node is replaced: the same nonce at a
    // higher price.
    EthereumAccount* account = EthEthAccountOf(state, redeem);
    if (account == nullptr) {
        throw std::runtime_error("invalid account");
    }
    RequestEthNonceAndGasPrice(own, name == "fund-erc20-tx" ? "fund-tx" : name, *account, SwapOf(state), *params);
    return params;
}

velkor::config::Confirmations WorkerCreatorEthEth::GetXxxConfirmations(IState& state, bool counterparty) const {
    const CoinPtr coin = counterparty ? GetToCoin(state) : GetFromCoin(state);
    const auto* wallet = ContextOf(state).WalletContext();
    if (wallet == nullptr || !coin) {
        return velkor::config::Confirmations();
    }
    return velkor::config::VelkorConfigurator::GetConfirmations(wallet->GetBlockchainSettings(), coin->code,
                                                                IsToken(coin) ? "ERC20" : "");
}

// Funding.

WorkerCreator::Handler WorkerCreatorEthEth::XxxFund() const {
    return [](IState& state) {
        const WorkerCreatorEthEth creator;
        const bool token = IsToken(creator.GetFromCoin(state));
        const bool alice = SwapOf(state).GetRole() == Role::Alice;
        creator.UpdateSwapProgress(state, roads::kRedeem, token ? roadpoints::kDeploy : roadpoints::kFund);
        const char* next = !alice ? states::kXxxFundWait : token ? states::kXxxDeploySend : states::kXxxFundSend;
        return MoveWithStatus(state, next, token ? "Deploying" : "Funding");
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxDeploySend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] { return SendOwnDeploy(state, EthEthOwnContract()); });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxDeployWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string role = creator.GetSwapRoleName(state, false);
            if (!HelperOf(state).CheckInterval(role, "deploy-wait-confirm", kEthEthStepMs, swap)) {
                return false;
            }
            EthereumAccount* account = EthEthAccountOf(state, false);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxFundError);
            }
            EthConfirmed confirmed;
            switch (CheckEthConfirmation(state, "deploy-tx", *account, creator.GetXxxConfirmations(state, false).deploy,
                                         confirmed)) {
            case ConfirmOutcome::Wait:
                return false;
            case ConfirmOutcome::Resend:
                return state.SetNextState(states::kXxxDeploySend);
            case ConfirmOutcome::Failed:
                AppendLog(swap, SwapLog::kFailure, "Deploy transaction failed");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxDeploySend);
            case ConfirmOutcome::Confirmed:
                break;
            }
            const auto address = ContractAddressOf(*account, confirmed.txid);
            if (!address) {
                return false;
            }
            nlohmann::json& chain = Chain(state);
            SetJsonString(chain, role, "deploy-txid", confirmed.txid);
            SetJsonString(chain, role, "deploy-address", *address);
            SetJsonString(chain, role, "deploy-tx-confirmations", CountText(confirmed.confirmations));
            SetJsonInt64(chain, role, "deploy-confirm-timestamp-ms", SwapClock::NowMs());
            AppendLog(swap, SwapLog::kStepReached,
                      Side(state, false) + " " + creator.GetFromCoin(state)->code +
                          " deploy transaction confirmed, confirmations count: " + CountText(confirmed.confirmations),
                      {{"txid", confirmed.txid}, {"contract address", *address}});
            HelperOf(state).UpdateDatabase(swap);
            creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kFund);
            return MoveWithStatus(state, states::kXxxFundSend, "Funding");
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] { return SendOwnFund(state, EthEthOwnContract()); });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string role = creator.GetSwapRoleName(state, false);
            if (!HelperOf(state).CheckInterval(role, "fund-wait-confirm", kEthEthStepMs, swap)) {
                return false;
            }
            EthereumAccount* account = EthEthAccountOf(state, false);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxFundError);
            }
            const bool token = IsToken(creator.GetFromCoin(state));
            EthConfirmed confirmed;
            switch (CheckEthConfirmation(state, "fund-tx", *account, creator.GetXxxConfirmations(state, false).fund,
                                         confirmed)) {
            case ConfirmOutcome::Wait:
                return false;
            case ConfirmOutcome::Resend:
                return MoveOrRunInPlace(state, states::kXxxFundSend);
            case ConfirmOutcome::Failed:
                AppendLog(swap, SwapLog::kFailure, "Fund transaction failed");
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kXxxFundSend);
            case ConfirmOutcome::Confirmed:
                break;
            }
            nlohmann::json& chain = Chain(state);
            std::string address = GetJsonString(chain, role, "deploy-address");
            if (!token) {
                const auto created = ContractAddressOf(*account, confirmed.txid);
                if (!created) {
                    return false;
                }
                address = *created;
                SetJsonString(chain, role, "fund-address", address);
            }
            SetJsonString(chain, role, "fund-txid", confirmed.txid);
            SetJsonString(chain, role, "fund-tx-confirmations", CountText(confirmed.confirmations));
            SetJsonInt64(chain, role, "fund-confirm-timestamp-ms", SwapClock::NowMs());
            SwapLog::MetaData meta{{"txid", confirmed.txid}};
            if (!token) {
                meta.emplace_back("contract address", address);
            }
            AppendLog(swap, SwapLog::kStepReached,
                      Side(state, false) + " " + creator.GetFromCoin(state)->code +
                          " fund transaction confirmed, confirmations count: " + CountText(confirmed.confirmations),
                      meta);
            SaveAndSignal(state, swap);
            // The counterparty learns where to look; it checks everything on the chain itself.
            nlohmann::json notice = {{"status", "success"},
                                     {"fund-txid", confirmed.txid},
                                     {"locktime-expiration", GetJsonUInt32(Communication(state), role, "locktime-expiration")}};
            if (token) {
                notice["deploy-txid"] = GetJsonString(chain, role, "deploy-txid");
                notice["deploy-address"] = address;
            } else {
                notice["fund-address"] = address;
            }
            // Not awaited once this side's swap is over: a counterparty that has not verified the
            // contract by then has nothing left to fund against.
            HelperOf(state).PeerTwoPeerSend(notice, actions::kXxxFundSend, swap, true);
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(states::kXxxFundWaitVerify);
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] { return TakeContractNotice(state, EthEthTheirContract()); });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] { return VerifyTheirContract(state, EthEthTheirContract()); });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundWaitVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            if (creator.IsLocktimeExpired(state, swap.GetRole())) {
                return TurnToRefund(state);
            }
            nlohmann::json data;
            // An unreadable verdict, refused and logged where it was read, is waited past as a
            // missing one is: this side's lock still ends the wait.
            if (TakeAction(state, actions::kXxxFundVerify, data) != Received::Data) {
                return false;
            }
            const std::string prefix = Side(state, false) + " " + creator.GetFromCoin(state)->code;
            if (!JsonEqualsString(FieldOf(data, "status"), "verified")) {
                // The counterparty will not go on with this contract: the coins locked in it come
                // back at this side's lock, as when no verdict comes.
                AppendLog(swap, SwapLog::kFailure, prefix + " fund transaction not verified");
                SaveAndSignal(state, swap);
                return TurnToRefund(state);
            }
            AppendLog(swap, SwapLog::kStepReached, prefix + " fund transaction verified");
            SaveAndSignal(state, swap);
            return state.SetNextState(swap.GetRole() == Role::Alice ? states::kXxxFundWait : states::kXxxFundSuccess);
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundSuccess() const {
    return [](IState& state) {
        const WorkerCreatorEthEth creator;
        CoinSwap& swap = SwapOf(state);
        AppendLog(swap, SwapLog::kStepReached, creator.GetFromCoin(state)->code + " funding completed");
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
        SaveAndSignal(state, swap);
        return MoveWithStatus(state, states::kXxxRedeem, "Redeeming");
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundError() const {
    return [](IState& state) {
        return EndPhase(state, SwapLog::kFailure, false, " funding error", nullptr, states::kSetErrorState);
    };
}

// Redeem.

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeem() const {
    return [](IState& state) {
        return state.SetNextState(SwapOf(state).GetRole() == Role::Alice ? states::kXxxRedeemSend
                                                                         : states::kXxxRedeemScan);
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemScan() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            if (!HelperOf(state).CheckInterval(own, "redeem-scan", kEthEthScanMs, swap)) {
                return false;
            }
            // The secret shows in the redeem of this side's own contract, whoever sent it: the
            // contract's history is followed, not what the counterparty said.
            const auto history = [&state](EthereumAccount& account) {
                const std::string contract = ContractAddressOfSide(state, false);
                velkor::core::ethereum::EthereumObserver& observer = ObserverOf(account);
                const uint256_t head =
                    observer.SendRequestWithTimeout<velkor::core::ethereum::web3::RequestBlockNumberResult>(-1);
                const auto calls = observer.SendRequestWithTimeout<
                    velkor::core::ethereum::etherscan::RequestEthHistoryResult>(-1, contract, uint256_t(0), head);
                std::vector<RedeemCandidate> candidates;
                for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
                    if (Lower(it->to) == Lower(contract) && it->isError != "1") {
                        candidates.push_back({it->hash, it->to, it->input});
                    }
                }
                return candidates;
            };
            return FollowRedeem(state, history,
                                "The blockchain was automatically scanned for the presence of a redeem transaction.",
                                states::kXxxRedeemWait);
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            nlohmann::json data;
            // An unreadable notice, refused and logged where it was read, counts as none: the
            // scans find the redeem on the chain and this side's lock still sends it to its refund.
            const Received received = TakeAction(state, actions::kXxxRedeemSend, data);
            if (received != Received::Data) {
                if (RefundIfLocktimeExpired(state)) {
                    return true;
                }
                return HelperOf(state).CheckInterval(own, "redeem-scan", kEthEthScanAgainMs, swap)
                           ? state.SetNextState(states::kXxxRedeemScan)
                           : false;
            }
            const std::string counterparty = creator.GetSwapRoleName(state, true);
            if (!JsonEqualsString(FieldOf(data, "status"), "success")) {
                AppendLog(swap, SwapLog::kFailure,
                          Side(state, true) + " " + creator.GetFromCoin(state)->code + " redeem transaction failed");
                SaveAndSignal(state, swap);
                return false;
            }
            // The counterparty's word, kept beside what it said: its redeem enters the chain record
            // only once the chain shows it with the secret (KeepRevealedSecret).
            const nlohmann::json txid = FieldOf(data, "redeem-txid");
            SetJsonValue(Communication(state), counterparty, "claimed-redeem-txid", txid);
            HelperOf(state).UpdateDatabase(swap);
            // The notice only says where to look: the transaction is read from the chain.
            const auto announced = [&txid](EthereumAccount& account) {
                const std::string hash = txid.get<std::string>();
                const auto transaction = TransactionOf(account, hash);
                return transaction ? std::vector<RedeemCandidate>{{hash, transaction->to, transaction->input}}
                                   : std::vector<RedeemCandidate>{};
            };
            return FollowRedeem(state, announced, nullptr, states::kXxxRedeemScan);
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&state] { return SendTheirRedeem(state, EthEthTheirContract()); });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&state] { return ConfirmTheirRedeem(state, EthEthTheirContract()); });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemSuccess() const {
    return [](IState& state) {
        return EndPhase(state, SwapLog::kStepReached, true, " redeeming completed", roads::kRedeem,
                        states::kXxxEnd);
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemError() const {
    return [](IState& state) {
        return EndPhase(state, SwapLog::kFailure, true, " redeeming error", nullptr, states::kSetErrorState);
    };
}

// Refund.

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefund() const {
    return [](IState& state) { return state.SetNextState(states::kXxxRefundSend); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRefundError, [&state] {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            // The contract refuses a refund before its lock time; nothing is spent trying. Its
            // check is the block's time, not this machine's clock: the refund waits until the
            // chain has reached the lock.
            if (!creator.IsLocktimeExpired(state, swap.GetRole())) {
                return false;
            }
            EthereumAccount* account = EthEthAccountOf(state, false);
            const int64_t lock = GetJsonInt64(Communication(state), creator.GetSwapRoleName(state, false),
                                              "locktime-expiration");
            if (account == nullptr || !ChainPastLock(*account, lock)) {
                return false;
            }
            // Already emptied by the counterparty's redeem: the secret is on the chain, and the
            // wait-confirm step turns to redeeming with it.
            const std::string own = creator.GetSwapRoleName(state, false);
            if (IsOwnContractTaken(state) && !JsonHasKey(Chain(state), own, "refund-txid")) {
                // The redeem this leads to may find nothing left to take and come back here: each
                // pass reads the node and writes the record, so it is paced like a send.
                if (!HelperOf(state).CheckInterval(own, "refund-taken", kEthEthStepMs, swap)) {
                    return false;
                }
                // Alice holds the secret and never scans her own contract: its redeem is recorded
                // here as the counterparty's, with its transaction, so that her redeem step knows
                // her own contract is gone and no longer turns back to this refund.
                const std::string counterparty = creator.GetSwapRoleName(state, true);
                if (swap.GetRole() == Role::Alice && !JsonHasKey(Chain(state), counterparty, "redeem-txid") &&
                    TakeSecretFromOwnContractLogs(state)) {
                    const std::string taker = GetJsonString(Chain(state), counterparty, "redeem-txid");
                    AppendLog(swap, SwapLog::kFailure,
                              Side(state, true) + " " + creator.GetFromCoin(state)->code +
                                  " redeem transaction broadcast, txid: " + taker,
                              {{"txid", taker}});
                    SaveAndSignal(state, swap);
                }
                if (!JsonHasKey(Chain(state), own, "contract-taken")) {
                    SetJsonValue(Chain(state), own, "contract-taken", true);
                    SaveAndSignal(state, swap);
                }
                return state.SetNextState(states::kXxxRefundWaitConfirm);
            }
            const std::string code = creator.GetFromCoin(state)->code;
            return SendEthTransaction(state, {"refund-send", "refund-tx", "refund", "refund-tx", false,
                                              states::kXxxRefundWaitConfirm, states::kXxxRefundError,
                                              Side(state, false) + " " + code + " refund transaction broadcast, txid: "});
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRefundError, [&state] {
            const ContractSpend refund{"refund", "refund-tx", false, states::kXxxRefundSend, states::kXxxRefundError};
            const std::string own = WorkerCreatorEthEth().GetSwapRoleName(state, false);
            if (JsonHasKey(Chain(state), own, "contract-taken") && !JsonHasKey(Chain(state), own, "refund-txid")) {
                CoinSwap& swap = SwapOf(state);
                AppendLog(swap, SwapLog::kFailure, "Refund transaction failed");
                SaveAndSignal(state, swap);
                WorkerCreatorEthEth().UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
                return MoveWithStatus(state, states::kXxxRedeem, "Redeeming");
            }
            SpendMoves moves;
            moves.paid = [&state](const std::string&) { return state.SetNextState(states::kXxxRefundSuccess); };
            moves.reverted = [&state] { return MoveOrRunInPlace(state, states::kXxxRefundSend); };
            // The counterparty's redeem paid out this side's contract before the refund: it shows
            // the secret, with which this side takes the counterparty's coins.
            moves.taken = [&state] {
                WorkerCreatorEthEth().UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
                return MoveWithStatus(state, states::kXxxRedeem, "Redeeming");
            };
            return ConfirmContractSpend(state, refund, moves);
        });
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundSuccess() const {
    return [](IState& state) {
        return EndPhase(state, SwapLog::kStepReached, false, " refunding completed", roads::kRefund,
                        states::kXxxEnd);
    };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundError() const {
    return [](IState& state) {
        return EndPhase(state, SwapLog::kFailure, false, " refunding error", nullptr, states::kSetErrorState);
    };
}

// Error processing.

WorkerCreator::Handler WorkerCreatorEthEth::ProcessErrorState() const {
    return [](IState& state) {
        IStateMachine* machine = state.GetStateMachine();
        if (machine == nullptr) {
            return false;
        }
        // While locked, the handlers run below record what they learn but cannot move the machine.
        machine->SetLocked(true);
        bool release = false;
        try {
            const WorkerCreatorEthEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            const std::string counterparty = creator.GetSwapRoleName(state, true);
            const nlohmann::json& chain = swap.GetBlockchainState().data;
            const auto has = [&](const std::string& section, const char* key) { return JsonHasKey(chain, section, key); };
            const auto run = [machine](const char* name) {
                if (const auto target = machine->GetState(name)) {
                    target->Execute();
                }
            };
            // A transaction sent and not confirmed may still confirm: the keys stay until it has,
            // or until the node no longer knows it (its wait-confirm step then asks for a resend,
            // which is refused here, and the bookkeeping is empty).
            const auto pending = [&](const char* book) {
                const auto stored = swap.GetTransactionData(SentTxInfoKey);
                return stored && GetLastSentEthTransaction(own, book, *stored).has_value();
            };
            if (has(own, "refund-txid") && !has(own, "refund-tx-confirmations") && pending("refund-tx")) {
                run(states::kXxxRefundWaitConfirm);
            } else if (has(own, "redeem-txid") && !has(own, "redeem-tx-confirmations") && pending("redeem-tx")) {
                run(states::kXxxRedeemWaitConfirm);
            } else if (has(own, "refund-tx-confirmations") || has(own, "redeem-tx-confirmations")) {
                release = true;
            } else if (has(own, "fund-tx-confirmations")) {
                // This side's coins are locked. With the secret known and the counterparty's
                // contract funded, its coins are taken first (before its lock runs out); Bob looks
                // for Alice's redeem of his contract to learn the secret. Otherwise this side's
                // contract is refunded once its lock time has passed.
                const bool theirsFunded = has(counterparty, "fund-verified") &&
                                          !ContractAddressOfSide(state, true).empty();
                if (theirsFunded && swap.GetRole() == Role::Bob &&
                    !JsonHasKey(swap.GetCommunication().data, "alice", "secret-plain")) {
                    run(states::kXxxRedeemScan);
                }
                const bool secretKnown = JsonHasKey(swap.GetCommunication().data, "alice", "secret-plain");
                // A redeem or refund is tried for as long as it takes, paced by its send step: a
                // way back that gave up would leave this side's coins in a contract for good.
                if (theirsFunded && secretKnown && !has(own, "redeem-txid") &&
                    !creator.IsLocktimeExpired(state, swap.GetRole() == Role::Alice ? Role::Bob : Role::Alice)) {
                    run(states::kXxxRedeemSend);
                } else if (creator.IsLocktimeExpired(state, swap.GetRole()) && !IsOwnContractTaken(state)) {
                    run(states::kXxxRefundSend);
                }
            } else if (has(own, "fund-txid") && pending("fund-tx")) {
                run(states::kXxxFundWaitConfirm);
            } else if (has(own, "deploy-txid") && !has(own, "deploy-tx-confirmations") && pending("deploy-tx")) {
                run(states::kXxxDeployWaitConfirm);
            } else {
                // Nothing of this side is locked or on its way to a chain.
                release = true;
            }
        } catch (...) {
            LogHandlerFailure(state, std::current_exception());
        }
        machine->SetLocked(false);
        return release && state.SetNextState(states::kSwapKeysFree);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
