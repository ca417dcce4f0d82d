/*
 * Builds and drives one test wallet that holds bitcoin and orvelle accounts beside its Ethereum
 * ones. The constructors turn endpoints into server entries, or take ready-made ones, and hand
 * them to EthEthSwapNode, which the rest of the node rests on. Start must run the two extra
 * observers ahead of the base class. Balance and ReceiveAddress both reach their account through
 * BtcAccount and wait for its answer, so they block the caller.
 */
#include "BtcEthSwapNode.h"

#include "chains/SpinUntil.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/orvelle/OrvelleObserver.h"

#include <optional>
#include <stdexcept>

namespace velkor::test {

nlohmann::json ShortBtcEthSwapSettings(uint32_t aliceLock, uint32_t bobLock, uint32_t fundTimeout) {
    return ShortPairSwapSettings("btc-eth", aliceLock, bobLock, fundTimeout);
}

BtcEthSwapNode::BtcEthSwapNode(SwapRelay relay, int phrase_word, const SwapChainEndpoints& chains,
                               const std::string& rpcUrl, const std::string& explorerUrl,
                               const std::map<std::string, std::string>& tokens, const nlohmann::json& settings)
    : BtcEthSwapNode(std::move(relay), SwapWalletPhrase(phrase_word), chains, rpcUrl, explorerUrl, tokens, settings) {}

// Each chain gets a single server here; a run that needs several for one chain, in a chosen order,
// has to use the constructor that takes the entries themselves.
BtcEthSwapNode::BtcEthSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const SwapChainEndpoints& chains,
                               const std::string& rpcUrl, const std::string& explorerUrl,
                               const std::map<std::string, std::string>& tokens, const nlohmann::json& settings)
    : EthEthSwapNode(std::move(relay), phrase,
                     {{"bitcoin", ElectrumServerEntry({chains.btc_url}, chains.btc_ca)},
                      {"orvelle", ElectrumServerEntry({chains.orv_url}, chains.orv_ca)},
                      {"ethereum-sepolia", EthereumServerEntry(rpcUrl, explorerUrl)}},
                     tokens, settings) {}

// The empty braces are the token map, so a wallet built this way knows no test tokens.
BtcEthSwapNode::BtcEthSwapNode(SwapRelay relay, int phrase_word, const nlohmann::json& servers,
                               const nlohmann::json& settings)
    : EthEthSwapNode(std::move(relay), SwapWalletPhrase(phrase_word), servers, {}, settings) {}

void BtcEthSwapNode::Start() {
    GetWallet().GetBitcoinObserver()->Start();
    GetWallet().GetOrvelleObserver()->Start();
    // Comes last because it resumes stored swaps, which may turn to the bitcoin or orvelle chain
    // straight away.
    EthEthSwapNode::Start();
}

core::accounts::BitcoinAccount& BtcEthSwapNode::BtcAccount(core::coins::CoinType type) {
    // The cast is to a reference, so a coin whose account is not a BitcoinAccount throws
    // std::bad_cast.
    return dynamic_cast<core::accounts::BitcoinAccount&>(Accounts().Account(type));
}

int64_t BtcEthSwapNode::Balance(core::coins::CoinType type) {
    const core::Balance balance = AwaitBalance(BtcAccount(type));
    // Each part is made signed before the addition, so the sum is worked out in int64_t.
    return static_cast<int64_t>(balance.confirmed) + static_cast<int64_t>(balance.unconfirmed);
}

std::string BtcEthSwapNode::ReceiveAddress(core::coins::CoinType type) {
    auto& account = BtcAccount(type);
    std::optional<std::string> address;
    // The lambda keeps what it last read in address, so the value returned below is the very one
    // that passed the test; an empty text counts as not ready yet.
    if (!SpinUntil([&] { return (address = account.GetCurrentAddress()).has_value() && !address->empty(); }, 60000)) {
        throw std::runtime_error("no receive address");
    }
    return *address;
}

std::shared_ptr<core::trades::ITrade> MakeBtcEthTrade(const std::string& id, BtcEthSwapNode& maker,
                                                      BtcEthSwapNode& taker, const std::string& alphaCode,
                                                      const std::string& alpha, const std::string& betaCode,
                                                      const std::string& beta) {
    // With "ETH", "0.5", "BTC", "0.01" the maker gives 0.5 ETH and the taker 0.01 BTC.
    return MakeEthTrade(id, maker, taker, alphaCode, alpha, betaCode, beta);
}

}  // namespace velkor::test
