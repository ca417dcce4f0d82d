/*
 * Builds test wallets that swap coins over a local Ethereum chain, together with the settings and
 * trades they run on. The public constructors narrow down to one protected constructor, which
 * opens the wallet, points its tokens at the test contracts and wires the relay's status listener
 * and the swap processor to it. Nothing runs until Start, which brings up relay, chain observer
 * and processor in that order; the destructor takes them down with the processor first.
 * MakeEthTrade then supplies the trade that both processors are given, and StoredSwap reads back
 * from the database how far a swap has got.
 */
#include "EthEthSwapNode.h"

#include "app/utils/Float100.h"
#include "chains/SpinUntil.h"
#include "core/accounts/EthereumAccount.h"
#include "core/appdata/AppData.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/database/IVelkorDatabase.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/orders/LimitOrder.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/trades/Trade.h"

#include <stdexcept>

namespace velkor::test {

namespace {

// Returns the coin pointer the account itself holds, so a write through it changes the wallet's
// own coin; the constructor relies on this to replace contract addresses. A code without an
// account throws, so callers need no null check.
core::coins::CoinPtr WalletCoin(core::wallet::Wallet& wallet, const std::string& code) {
    for (auto* account : wallet.GetAccounts()) {
        if (account->GetCoin()->code == code) {
            return account->GetCoin();
        }
    }
    throw std::runtime_error("no account of " + code);
}

}  // namespace

// The three times are in seconds and go in unchanged: 300, 90, 120 gives locktime-1 300,
// locktime-2 90 and fund-timeout 120. Alice's lock should outlast the funding window plus Bob's
// lock, here by 300 - 120 - 90 = 90 s.
nlohmann::json ShortPairSwapSettings(const std::string& pair, uint32_t aliceLock, uint32_t bobLock,
                                     uint32_t fundTimeout) {
    const nlohmann::json once = {{"deploy-confirmations-min", 1},
                                 {"fund-confirmations-min", 1},
                                 {"redeem-confirmations-min", 1},
                                 {"refund-confirmations-min", 1}};
    // The outer key must be the swap pair's own name, as timings are filed per pair. "low" appears
    // twice on purpose: once as the chosen model and once as the key that defines it.
    return {{"swap-timings",
             {{pair, {{"locktime-1", aliceLock}, {"locktime-2", bobLock}, {"fund-timeout", fundTimeout}}}}},
            {"transaction-confirmations", {{"rick-model", "low"}, {"models", {{"low", {{"Default", once}}}}}}}};
}

nlohmann::json ShortEthSwapSettings(uint32_t aliceLock, uint32_t bobLock, uint32_t fundTimeout) {
    return ShortPairSwapSettings("eth-eth", aliceLock, bobLock, fundTimeout);
}

void StartGethWithTwoTokens(std::unique_ptr<EthereumChain>& chain, QString& usdt, QString& usdc, quint64 supply) {
    chain = std::make_unique<EthereumChain>();
    chain->KeepBlocksComing();
    // Both supplies land on this one account, so tests must pay tokens to the wallets from
    // Accounts().at(0).
    const auto funder = chain->Accounts().at(0);
    usdt = chain->DeployToken(funder, supply);
    usdc = chain->DeployToken(funder, supply);
}

nlohmann::json EthereumServerEntry(const std::string& rpcUrl, const std::string& explorerUrl) {
    return {{"nodes", {rpcUrl}}, {"block-explorer", {{"be-api-url", explorerUrl}, {"api-key", "test-key"}}}};
}

EthEthSwapNode::EthEthSwapNode(SwapRelay relay, int phrase_word, const std::string& rpcUrl,
                               const std::string& explorerUrl, const std::map<std::string, std::string>& tokens,
                               const nlohmann::json& settings)
    : EthEthSwapNode(std::move(relay), SwapWalletPhrase(phrase_word), rpcUrl, explorerUrl, tokens, settings) {}

EthEthSwapNode::EthEthSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const std::string& rpcUrl,
                               const std::string& explorerUrl, const std::map<std::string, std::string>& tokens,
                               const nlohmann::json& settings)
    : EthEthSwapNode(std::move(relay), phrase, {{"ethereum-sepolia", EthereumServerEntry(rpcUrl, explorerUrl)}}, tokens,
                     settings) {}

// Members are built in the order the header declares them: network_ must precede wallet_, which
// takes its address, and relay_ must precede address_. The address is read from the member relay_
// because the parameter has been moved from when `relay` is hidden behind it.
EthEthSwapNode::EthEthSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const nlohmann::json& servers,
                               const std::map<std::string, std::string>& tokens, const nlohmann::json& settings)
    : relay_(std::move(relay)),
      address_(relay_.Gateway().GetAddress()),
      wallet_(phrase, {{"common", {{"net-type", "testnet"}}}, {"testnet", {{"servers", servers}}}}, settings, &network_) {
    // The coin table names the public test network's token contracts; here the test tokens on the
    // local chain stand for them.
    for (const auto& [code, contract] : tokens) {
        // A code in `tokens` that the wallet has no account for throws out of the constructor.
        WalletCoin(GetWallet(), code)->contract_address = contract;
    }
    client_uuid_ = core::appdata::AppData::GetOrCreateClientUuid(GetWallet().GetWalletId()).value_or(QUuid());
    status_ = std::make_unique<SwapRelayStatus>();
    // Registered before Start so that the first connection report is not missed. The relay gets a
    // raw pointer, so status_ has to outlive the relay node.
    relay_.Gateway().RegisterNetworkStatusListener(status_.get());
    processor_ = std::make_unique<core::swaps::coinswap::SwapProcessor>(&relay_.Gateway(), &GetWallet());
}

EthEthSwapNode::~EthEthSwapNode() {
    // The program marks the wallet as stopping before its swaps stop: a handler caught in a chain
    // request gives up at once instead of holding the stop for the request's time-out.
    wallet_.BeginStop();
    processor_->Stop();
    // Done while the processor still exists, so the relay is not left with a pointer to a
    // destroyed receiver.
    relay_.Gateway().UnregisterReceiver(processor_.get());
    // The processor unregisters its status listener from the relay as it goes, so it goes first;
    // the relay still reports to the node's own status listener while it stops.
    processor_.reset();
    relay_.proxy.reset();
    relay_.node.reset();
}

bool EthEthSwapNode::WaitConnected(int timeoutMs) {
    return SpinUntil([&] { return status_->connected.load(); }, timeoutMs);
}

void EthEthSwapNode::Start() {
    relay_.Gateway().Start();
    // The observer is looked up by the ETH coin, also for a swap of two tokens.
    auto* observer = GetWallet().FindEthereumObserver(*WalletCoin(GetWallet(), "ETH"));
    if (observer == nullptr) {
        throw std::runtime_error("no Ethereum observer");
    }
    observer->Start();
    // Last, because swaps resumed from the store may at once need the relay and the observer.
    processor_->Start();
}

// Throws for an unknown code, and std::bad_cast when the account found is not an Ethereum one.
core::accounts::EthereumAccount& EthEthSwapNode::Account(const std::string& code) {
    for (auto* account : GetWallet().GetAccounts()) {
        if (account->GetCoin()->code == code) {
            return dynamic_cast<core::accounts::EthereumAccount&>(*account);
        }
    }
    throw std::runtime_error("no account of " + code);
}

std::string EthEthSwapNode::Address() {
    auto& account = Account("ETH");
    std::optional<std::string> address;
    // The condition stores each reading in `address` before testing it, so on success the value
    // returned below is the one that passed. An empty text counts as not ready; after 60 s the
    // wait ends in an exception.
    if (!SpinUntil([&] { return (address = account.GetCurrentAddress()).has_value() && !address->empty(); }, 60000)) {
        throw std::runtime_error("no address");
    }
    return *address;
}

// Each call queries the database again, so tests can poll it for progress. The result stays empty
// if the query fills nothing in.
std::optional<core::swaps::coinswap::CoinSwap> EthEthSwapNode::StoredSwap(const std::string& swapId) {
    std::optional<core::swaps::coinswap::CoinSwap> swap;
    GetWallet().GetDatabase()->GetCoinSwap(swapId, swap, std::nullopt);
    return swap;
}

std::shared_ptr<core::trades::ITrade> MakeEthTrade(const std::string& id, EthEthSwapNode& maker,
                                                   EthEthSwapNode& taker, const std::string& alphaCode,
                                                   const std::string& alpha, const std::string& betaCode,
                                                   const std::string& beta) {
    const auto party = [](EthEthSwapNode& node) {
        return SwapParty{node.GetClientUuid().toString(QUuid::WithBraces).toStdString(), node.GetAddress()};
    };
    // The coins come from the maker's wallet alone; the taker contributes just its client id and
    // relay address.
    return MakeEthTrade(id, maker.GetWallet(), party(maker), party(taker), alphaCode, alpha, betaCode, beta);
}

std::shared_ptr<core::trades::ITrade> MakeEthTrade(const std::string& id, core::wallet::Wallet& wallet,
                                                   const SwapParty& maker, const SwapParty& taker,
                                                   const std::string& alphaCode, const std::string& alpha,
                                                   const std::string& betaCode, const std::string& beta) {
    using namespace core::orders;
    const auto alphaCoin = WalletCoin(wallet, alphaCode);
    const auto betaCoin = WalletCoin(wallet, betaCode);
    const OrderAsset alphaAsset(alphaCoin->coin_uid, alphaCode, float100_t(alpha), float100_t(alpha), float100_t(alpha));
    const OrderAsset betaAsset(betaCoin->coin_uid, betaCode, float100_t(beta), float100_t(beta), float100_t(0));
    // Price is beta per alpha: 0.5 ETH for 100 USDT gives 100 / 0.5 = 200. Alpha is the divisor
    // and must not be zero.
    const float100_t price = float100_t(beta) / float100_t(alpha);
    // Both orders share assets and price, so they cross exactly; they differ in operation, id
    // suffix and owner.
    const auto makerOrder = std::make_shared<LimitOrder>(OrderOperation::Sell, id + "-maker", alphaAsset, betaAsset,
                                                         price, OrderMaker(maker.client, maker.address), 1700000000000);
    const auto takerOrder = std::make_shared<LimitOrder>(OrderOperation::Buy, id + "-taker", alphaAsset, betaAsset,
                                                         price, OrderMaker(taker.client, taker.address), 1700000000000);
    return std::make_shared<core::trades::Trade>(id, alphaAsset, betaAsset, makerOrder, takerOrder);
}

// A missing key throws, and so does an amount given as a JSON number: write "0.5", not 0.5.
std::shared_ptr<core::trades::ITrade> MakeEthTrade(core::wallet::Wallet& wallet, const nlohmann::json& trade) {
    return MakeEthTrade(trade.at("id"), wallet, {trade.at("maker-client"), trade.at("maker-address")},
                        {trade.at("taker-client"), trade.at("taker-address")}, trade.at("alpha-code"), trade.at("alpha"),
                        trade.at("beta-code"), trade.at("beta"));
}

}  // namespace velkor::test
