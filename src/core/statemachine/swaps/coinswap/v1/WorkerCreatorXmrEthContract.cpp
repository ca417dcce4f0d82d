/*
 * Turns the swap's saved data into signed transactions for the shared swap contract, without
 * broadcasting them. The params builder picks the call by its kind name and adds target, gas limit
 * and, for an ether lock, the amount; the signing step then uses the account of the Ethereum-side
 * coin. Inputs come from two JSON records of the swap: what this side noted about the chain, and
 * what the two parties told each other. Order matters: readiness, claim and refund need the nonce,
 * owner and windows recorded while the swap was being created on the contract, and building them
 * earlier throws.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include "app/config/VelkorConfigurator.h"
#include "app/utils/TextUtils.h"
#include "core/IWalletContext.h"
#include "core/accounts/EthereumAccount.h"
#include "core/coins/Coin.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/private/crypto/Crypto.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionBuilder.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/FeeCalculator.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/trades/ITrade.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::transaction::EthBuildParams;

// The gas each contract transaction may use.
constexpr uint32_t kXmrEthGetAssetGas = 380000;
constexpr uint32_t kXmrEthTransferGas = 200000;
constexpr uint32_t kXmrEthNewSwapGas = 100000;
constexpr uint32_t kXmrEthSetReadyGas = 100000;
// Also the limit the params builder starts from, so a kind that sets no limit of its own runs with
// it.
constexpr uint32_t kXmrEthClaimOrRefundGas = 200000;

// A number text of the swap's data, decimal or hexadecimal after "0x".
boost::multiprecision::uint256_t XmrEthNumberOf(const nlohmann::json& data, const char* section, const char* key) {
    const std::string text = GetJsonString(data, section, key);
    // Boost reads an empty text as 0, so without this check an absent window or nonce would pass
    // as a real value and describe another swap.
    if (text.empty()) {
        throw std::runtime_error(std::string("missing ") + key);
    }
    // Boost takes the base from the prefix: "10" gives 10 and "0x10" gives 16. The windows are
    // saved in decimal and the nonce with "0x", so both forms arrive here.
    return boost::multiprecision::uint256_t(text);
}

// An address is exactly 20 bytes, 40 hex digits. The length is checked before the copy, because a
// shorter text would leave zeros at the end and a longer one would be copied past the recipient's
// end.
EthBuildParams::Recipient XmrEthRecipientOf(const std::string& hex) {
    const auto bytes = velkor::utils::FromHex(hex);
    if (bytes.size() != 20) {
        throw std::runtime_error("invalid address");
    }
    EthBuildParams::Recipient to{};
    std::copy(bytes.begin(), bytes.end(), to.begin());
    return to;
}

bool XmrEthIsToken(const velkor::core::coins::Coin& coin) {
    return coin.token_standard == velkor::core::coins::TokenStandard::ERC20;
}

}  // namespace

velkor::core::accounts::EthereumAccount& WorkerCreatorXmrEth::GetXxxAccount(IState& state) const {
    const auto coin = GetXxxCoin(state);
    velkor::core::accounts::EthereumAccount* account = nullptr;
    // The account comes back through the pointer, so both the result and the pointer are checked
    // before it is dereferenced. The wallet keeps the account; callers only borrow the reference.
    if (!coin || !FindEthereumAccount(ContextOf(state).wallet, coin->coin_uid, account) || account == nullptr) {
        throw std::runtime_error("invalid account");
    }
    return *account;
}

std::string WorkerCreatorXmrEth::GetSwapContractAddress(IState& state) const {
    // The one the asset pool is asked at: the wallet sets it from its settings when it opens.
    const std::string address = velkor::core::swaps::GetAssetPoolContract(GetXxxAccount(state).IsTestnet());
    if (address.empty()) {
        throw std::runtime_error("no swap contract is configured");
    }
    return address;
}

WorkerCreatorXmrEth::uint256_t WorkerCreatorXmrEth::GetXxxAmount(IState& state) const {
    const auto coin = GetXxxCoin(state);
    const auto& trade = SwapOf(state).GetTrade();
    if (!coin || !trade) {
        throw std::runtime_error("invalid coin");
    }
    const auto& asset = trade->GetAlphaAsset().coin_uid == coin->coin_uid ? trade->GetAlphaAsset() : trade->GetBetaAsset();
    // With 18 decimals an amount of 1.5 becomes 1500000000000000000. The same number goes into the
    // lock and into the terms of each later call, so it has to come out the same every time.
    return coin->coin_value.ToSmallestUnits(asset.total_amount);
}

WorkerCreatorXmrEth::uint256_t WorkerCreatorXmrEth::GenerateSwapNonce() const {
    const auto bytes = velkor::core::crypto::RandomBytes(32);
    WorkerCreatorXmrEth::uint256_t nonce = 0;
    for (const uint8_t byte : bytes) {
        // The first byte ends up highest: 0x01 then 0x02 gives 0x0102, or 258. Thirty-two bytes
        // fill the 256 bits exactly, so nothing is shifted out.
        nonce = (nonce << 8) | byte;
    }
    return nonce;
}

SharedSwapContract::Terms WorkerCreatorXmrEth::BuildNewSwapArguments(IState& state) const {
    const CoinSwap& swap = SwapOf(state);
    const nlohmann::json& chain = swap.GetBlockchainState().data;
    const nlohmann::json& talk = swap.GetCommunication().data;
    const auto coin = GetXxxCoin(state);
    if (!coin) {
        throw std::runtime_error("invalid coin");
    }
    SharedSwapContract::Terms terms;
    terms.owner = GetJsonString(chain, "alice", "fund-wallet-owner-identity");
    terms.claimer = GetJsonString(talk, "bob", "wallet-redeem-identity");
    // Bob's key guards the claim and Alice's the refund, matching the private keys that the claim
    // and refund calls reveal. Exchanged, neither secret would fit its commitment.
    terms.claim_commitment = SharedSwapContract::PublicKeyCommitment(GetJsonString(talk, "bob", "xxx-pub-key"));
    terms.refund_commitment = SharedSwapContract::PublicKeyCommitment(GetJsonString(talk, "alice", "xxx-pub-key"));
    // These are the times read from the creation receipt, not the wallet's configured windows, so
    // no terms can be built before that receipt has been recorded.
    terms.timeout1 = XmrEthNumberOf(chain, "alice", "fund-swap-timeout-1-sec");
    terms.timeout2 = XmrEthNumberOf(chain, "alice", "fund-swap-timeout-2-sec");
    const bool token = XmrEthIsToken(*coin);
    terms.asset = token ? coin->contract_address : SharedSwapContract::kZeroAddress;
    terms.asset_holder = token ? GetJsonString(chain, "alice", "fund-swap-asset-address") : SharedSwapContract::kZeroAddress;
    terms.value = GetXxxAmount(state);
    // Unlike the creation call there is no random fallback here: a fresh nonce would name a swap
    // the contract does not hold.
    terms.nonce = XmrEthNumberOf(chain, "alice", "fund-swap-nonce");
    return terms;
}

std::shared_ptr<EthBuildParams> WorkerCreatorXmrEth::BuildXxxTransactionParams(const std::string& kind, IState& state,
                                                                                 bool request) const {
    const CoinSwap& swap = SwapOf(state);
    const nlohmann::json& chain = swap.GetBlockchainState().data;
    const nlohmann::json& talk = swap.GetCommunication().data;
    const auto coin = GetXxxCoin(state);
    if (!coin) {
        throw std::runtime_error("invalid coin");
    }
    // Looked up for the token transfer too, although that kind replaces it below, so no tokens
    // move to a holder while no swap contract is configured.
    std::string to = GetSwapContractAddress(state);
    SharedSwapContract::Bytes data;
    uint32_t gas = kXmrEthClaimOrRefundGas;
    std::optional<WorkerCreatorXmrEth::uint256_t> value;
    if (kind == "fund-get-asset-tx") {
        data = SharedSwapContract::GetSwapAssetCall();
        gas = kXmrEthGetAssetGas;
    } else if (kind == "fund-erc20-tx") {
        data = SharedSwapContract::TransferCall(GetJsonString(chain, "alice", "fund-swap-asset-address"),
                                                GetXxxAmount(state));
        // A token transfer is a call on the token's own contract; the asset holder is only an
        // argument in its data.
        to = coin->contract_address;
        gas = kXmrEthTransferGas;
    } else if (kind == "fund-create-tx") {
        const bool token = XmrEthIsToken(*coin);
        // Owner and both times stay unset: the owner is noted from the signed transaction before
        // it is sent, and the times are read from the receipt.
        SharedSwapContract::Terms terms;
        terms.claimer = GetJsonString(talk, "bob", "wallet-redeem-identity");
        terms.claim_commitment = SharedSwapContract::PublicKeyCommitment(GetJsonString(talk, "bob", "xxx-pub-key"));
        terms.refund_commitment = SharedSwapContract::PublicKeyCommitment(GetJsonString(talk, "alice", "xxx-pub-key"));
        terms.asset = token ? coin->contract_address : SharedSwapContract::kZeroAddress;
        terms.asset_holder =
            token ? GetJsonString(chain, "alice", "fund-swap-asset-address") : SharedSwapContract::kZeroAddress;
        terms.value = GetXxxAmount(state);
        // A resent swap keeps its nonce, so that it stays the same swap.
        terms.nonce = JsonHasKey(chain, "alice", "fund-swap-nonce") ? XmrEthNumberOf(chain, "alice", "fund-swap-nonce")
                                                                      : GenerateSwapNonce();
        const auto timings = GetTimings(state);
        data = SharedSwapContract::NewSwapCall(terms, timings.xmr_eth_window_1, timings.xmr_eth_window_2);
        gas = kXmrEthNewSwapGas;
        // Ether travels with this call, while tokens already sit in their holder from the earlier
        // transfer, so only ether sets a value.
        if (!token) {
            value = terms.value;
        }
    } else if (kind == "set-ready-tx") {
        data = SharedSwapContract::SetReadyCall(BuildNewSwapArguments(state));
        gas = kXmrEthSetReadyGas;
    } else if (kind == "redeem-tx") {
        // This puts Bob's secret into the call data. The check before his broadcast builds the
        // same call for a simulation, after its time checks have passed.
        data = SharedSwapContract::ClaimCall(BuildNewSwapArguments(state), GetJsonValue(talk, "bob", "xxx-prv-key").get<std::string>());
    } else {
        data = SharedSwapContract::RefundCall(BuildNewSwapArguments(state),
                                              GetJsonValue(talk, "alice", "xxx-prv-key").get<std::string>());
    }
    auto params = std::make_shared<EthBuildParams>(kind);
    params->SetChainId(std::stoull(coin->chain_id)).SetTo(XmrEthRecipientOf(to)).SetData(data).SetGasLimit(gas);
    // Without a request the nonce and gas price are left unset, which is enough for a simulated
    // call. Sent transactions are recorded per side, so the role chooses where an earlier one is
    // looked up.
    if (request) {
        const std::string section = swap.GetRole() == velkor::core::swaps::coinswap::Role::Alice ? "alice" : "bob";
        RequestEthNonceAndGasPrice(section, kind, GetXxxAccount(state), swap, *params);
    }
    if (value) {
        params->SetValue(*value);
    }
    return params;
}

std::shared_ptr<velkor::core::transaction::IBuildResult> WorkerCreatorXmrEth::BuildXxxTransaction(
    const std::shared_ptr<velkor::core::transaction::IBuildParams>& params, IState& state) const {
    auto& account = GetXxxAccount(state);
    // The cast yields null for a null pointer as well as for another chain's parameters, so one
    // check covers both.
    const auto eth = std::dynamic_pointer_cast<EthBuildParams>(params);
    if (!eth) {
        throw std::runtime_error("invalid params");
    }
    // The chain id is part of what an Ethereum signature covers, binding the transaction to one
    // network.
    if (!eth->chain_id) {
        throw std::runtime_error("invalid chain id");
    }
    if (!eth->to) {
        throw std::runtime_error("invalid address to");
    }
    // The result is signed but not sent: the send step records its hash first, so that a broadcast
    // whose answer is lost can still be found.
    return BuildEthSwapTransaction(&account, eth);
}

WorkerCreatorXmrEth::uint256_t WorkerCreatorXmrEth::GetXxxGasPrice(IState& state, bool cap) const {
    return GetEthGasPrice(GetXxxAccount(state), cap);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
