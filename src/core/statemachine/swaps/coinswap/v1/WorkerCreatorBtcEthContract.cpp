/*
 * Turns the state of one swap into what its Ethereum transactions need. Contract terms are read
 * from the exchanged communication data, checked for width and turned into creation code;
 * GetEthBuildParams places that code, a token transfer or the secret into parameters chosen by
 * kind, and can then request nonce and gas price. BuildTransactionEth takes such parameters with
 * the account of the same coin. Contract addresses come from the recorded blockchain state, so a
 * token's deployment must be recorded before its funding, and a side's funding or deployment
 * before a redeem or refund that calls its contract.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"

#include "app/config/Confirmations.h"
#include "app/config/VelkorConfigurator.h"
#include "app/utils/TextUtils.h"
#include "core/IWalletContext.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/coins/Coin.h"
#include "core/ethereum/aleth/Address.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionBuilder.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"
#include "protocol/ethereum/SwapContract.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

// The Ethereum side of the BTC-like/Ethereum swap: the creation code of the contract that holds
// the Ethereum-side coin for one swap, and the parameters and signing of the transactions that
// create, fund, redeem and refund it.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::coins::CoinType;
using velkor::core::coins::TokenStandard;
using velkor::core::transaction::EthBuildParams;
using velkor::protocol::ethereum::SwapContract;

namespace {

// Shared by the token contract's deployment, the token transfer into it, redeem and refund.
constexpr uint64_t kGasLimit = 200000;
// A native contract's creation carries the funds, and needs less than a call that pays out a token.
constexpr uint64_t kNativeFundGasLimit = 150000;

// Whether `text` is `digits` hex digits, after one leading "0x"/"0X".
bool IsHexOfWidth(const std::string& text, size_t digits) {
    // The size test comes first so that short text is never indexed past its end. For 40 digits,
    // both a bare 40-character address and a 42-character one starting with "0x" pass.
    const bool prefixed = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string bare = prefixed ? text.substr(2) : text;
    return bare.size() == digits && velkor::utils::IsPlainHex(bare);
}

// The terms of the contract funded by `funder`, redeemed by `other`. The addresses and the hash
// go into the code as they are, so a term of another width would shift the code: a contract
// whose pay-outs could not reach their addresses must never be funded.
SwapContract::Terms ContractTerms(IState& state, const std::string& funder, const std::string& other) {
    const nlohmann::json& data = SwapOf(state).GetCommunication().data;
    SwapContract::Terms terms;
    // The hash comes from Alice's section whichever side funds, because one secret opens both
    // contracts. The lock time and refund address are the funder's own, and the redeem address is
    // the other side's.
    terms.secretHash = GetJsonString(data, "alice", "secret-hash");
    terms.lockTime = GetJsonUInt32(data, funder, "locktime-expiration");
    terms.redeemAddress = GetJsonString(data, other, "wallet-redeem-identity");
    terms.refundAddress = GetJsonString(data, funder, "wallet-refund-identity");
    if (!IsHexOfWidth(terms.secretHash, 64) || !IsHexOfWidth(terms.redeemAddress, 40) ||
        !IsHexOfWidth(terms.refundAddress, 40)) {
        throw std::runtime_error("invalid contract terms");
    }
    return terms;
}

// Reads decimal digits from the start of the text. Empty text, a leading sign or space, and a
// value beyond 64 bits all throw, so none of them turns into chain 0.
uint64_t ParseChainId(const std::string& text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        throw std::runtime_error("invalid chain id");
    }
    return value;
}

// Copies as many bytes as the recipient array holds, so that array must not be longer than the
// 20-byte address.
EthBuildParams::Recipient ToRecipient(const std::string& text) {
    const dev::Address address = dev::toAddress(text);
    EthBuildParams::Recipient recipient{};
    std::copy(address.data(), address.data() + recipient.size(), recipient.begin());
    return recipient;
}

// The coin type can't decide this, since a token carries the type of its chain.
bool IsToken(const velkor::core::coins::Coin& coin) {
    return coin.token_standard == TokenStandard::ERC20;
}

// The contract a side funded: a token's deployed contract, or the native one its funding created.
std::string ContractAddressOf(IState& state, const velkor::core::coins::Coin& coin, const std::string& section) {
    return GetJsonString(SwapOf(state).GetBlockchainState().data, section,
                         IsToken(coin) ? "deploy-address" : "fund-address");
}

// Returns null when the wallet has no account for the coin; callers have to handle that.
velkor::core::accounts::EthereumAccount* XxxAccountOf(IState& state, const velkor::core::coins::Coin& coin) {
    velkor::core::accounts::EthereumAccount* account = nullptr;
    return FindEthereumAccount(ContextOf(state).wallet, coin.coin_uid, account) ? account : nullptr;
}

}  // namespace

// With `counterparty` false this is the code of this side's own contract; with true the two roles
// trade places and it is the code of the contract the other side funds. For Alice, false makes
// Alice the funder and Bob the redeemer.
std::vector<uint8_t> WorkerCreatorBtcEth::MakeEthDeployData(IState& state, bool counterparty) const {
    return SwapContract::NativeCreationCode(
        ContractTerms(state, GetSwapRoleName(state, counterparty), GetSwapRoleName(state, !counterparty)));
}

std::vector<uint8_t> WorkerCreatorBtcEth::MakeErc20DeployData(IState& state, bool counterparty) const {
    return MakeErc20DeployData(state, counterparty, GetXxxCoin(state));
}

std::vector<uint8_t> WorkerCreatorBtcEth::MakeErc20DeployData(IState& state, bool counterparty,
                                                              const std::shared_ptr<velkor::core::coins::Coin>& coin) const {
    const SwapContract::Terms terms =
        ContractTerms(state, GetSwapRoleName(state, counterparty), GetSwapRoleName(state, !counterparty));
    // The token's address goes into the creation code too, so it must meet the same width rule as
    // the terms.
    if (!coin || !IsHexOfWidth(coin->contract_address, 40)) {
        throw std::runtime_error("invalid contract terms");
    }
    // The amount is part of a token contract's code, while a native contract receives it as the
    // value of its creation transaction.
    const uint256_t amount = coin->coin_value.ToSmallestUnits(GetTradeAmount(state, coin).total_amount);
    return SwapContract::Erc20CreationCode(terms, amount, coin->contract_address);
}

// Any kind not named in a branch is built as a refund, so a new kind needs a branch of its own.
// With `request` false no account is looked up and nonce and gas price are not requested here.
std::shared_ptr<EthBuildParams> WorkerCreatorBtcEth::GetEthBuildParams(const std::string& kind, IState& state,
                                                                       bool request) const {
    const auto coin = GetXxxCoin(state);
    if (!coin) {
        throw std::runtime_error("invalid coin");
    }
    auto params = std::make_shared<EthBuildParams>(kind);
    params->SetChainId(ParseChainId(coin->chain_id));
    const uint256_t amount = coin->coin_value.ToSmallestUnits(GetTradeAmount(state, coin).total_amount);
    const std::string own = GetSwapRoleName(state, false);
    // No value is set: the token contract starts empty and is filled by the later "fund-erc20-tx".
    if (kind == "deploy-tx") {
        params->SetCreatesContract(1).SetData(MakeErc20DeployData(state, false)).SetGasLimit(kGasLimit);
    } else if (kind == "fund-tx") {
        params->SetCreatesContract(1)
            .SetValue(amount)
            .SetData(MakeEthDeployData(state, false))
            .SetGasLimit(kNativeFundGasLimit);
    } else if (kind == "fund-erc20-tx") {
        // Sent to the token's contract, not to the swap contract, which appears only inside the
        // data as the receiver of the transfer.
        const std::string contract = GetJsonString(SwapOf(state).GetBlockchainState().data, own, "deploy-address");
        params->SetTo(ToRecipient(coin->contract_address))
            .SetData(velkor::core::accounts::Erc20TransferData(dev::toAddress(contract), amount))
            .SetGasLimit(kGasLimit);
    } else if (kind == "redeem-tx") {
        // Fetched as raw JSON so that a missing or non-string secret is caught by the type test
        // before it is converted.
        const nlohmann::json secret = GetJsonValue(SwapOf(state).GetCommunication().data, "alice", "secret-plain");
        // The contract takes exactly 32 bytes; anything else is a refused call that costs gas.
        if (!secret.is_string() || !IsHexOfWidth(secret.get<std::string>(), 64)) {
            throw std::runtime_error("invalid secret");
        }
        // Redeeming calls the contract the counterparty funded. The call data is the bare secret,
        // 64 hex digits becoming 32 bytes.
        params->SetTo(ToRecipient(ContractAddressOf(state, *coin, GetSwapRoleName(state, true))))
            .SetData(velkor::utils::FromHex(secret.get<std::string>()))
            .SetGasLimit(kGasLimit);
    } else {
        // A refund calls this side's own contract and carries no data, whereas a redeem carries
        // the secret.
        params->SetTo(ToRecipient(ContractAddressOf(state, *coin, own))).SetGasLimit(kGasLimit);
    }
    if (request) {
        auto* account = XxxAccountOf(state, *coin);
        if (account == nullptr) {
            throw std::runtime_error("invalid account");
        }
        // The track follows the coin this side gives, not the chain of the transaction: a side
        // that gives the BTC-like coin redeems on Ethereum under "btc".
        const std::string track = GetFromCoinType(state) == static_cast<uint32_t>(CoinType::Ethereum) ? "xxx" : "btc";
        // Both kinds of funding are recorded as "fund-tx", so a token transfer replaces the
        // earlier one instead of paying twice.
        RequestEthNonceAndGasPrice(track, kind == "fund-erc20-tx" ? "fund-tx" : kind, *account, SwapOf(state), *params);
    }
    return params;
}

// The `v1::` qualifier is needed because this member hides the free function of the same name. A
// missing coin or account reaches that function as a null account.
std::shared_ptr<velkor::core::transaction::EthBuildResult> WorkerCreatorBtcEth::BuildTransactionEth(
    const std::shared_ptr<velkor::core::transaction::IBuildParams>& params, IState& state) const {
    const auto coin = GetXxxCoin(state);
    return v1::BuildTransactionEth(coin ? XxxAccountOf(state, *coin) : nullptr, params);
}

// Without a wallet context or coin the result is a default-constructed Confirmations, not an
// error.
velkor::config::Confirmations WorkerCreatorBtcEth::GetBtcMinConfirmations(IState& state) const {
    const auto* wallet = ContextOf(state).WalletContext();
    const auto coin = GetBtcCoin(state);
    if (wallet == nullptr || !coin) {
        return velkor::config::Confirmations();
    }
    return velkor::config::VelkorConfigurator::GetConfirmations(wallet->GetBlockchainSettings(), coin->code, "");
}

velkor::config::Confirmations WorkerCreatorBtcEth::GetXxxMinConfirmations(IState& state) const {
    const auto* wallet = ContextOf(state).WalletContext();
    const auto coin = GetXxxCoin(state);
    if (wallet == nullptr || !coin) {
        return velkor::config::Confirmations();
    }
    // A token is looked up by its code together with its standard; a native coin passes an empty
    // standard.
    return velkor::config::VelkorConfigurator::GetConfirmations(wallet->GetBlockchainSettings(), coin->code,
                                                                IsToken(*coin) ? "ERC20" : "");
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
