#include "BtcEthSwapNode.h"
#include "EthEthSwapNode.h"

#include "app/utils/Float100.h"
#include "chains/SpinUntil.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/EthereumAccount.h"
#include "core/appdata/AppData.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/orders/LimitOrder.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/trades/Trade.h"

#include <stdexcept>

namespace velkor::test {

namespace {

core::coins::CoinPtr WalletCoin(core::wallet::Wallet& wallet, const std::string& code) {
    for (auto* account : wallet.GetAccounts()) {
        if (account->GetCoin()->code == code) {
            return account->GetCoin();
        }
    }
    throw std::runtime_error("no account of " + code);
}

nlohmann::json ElectrumEntry(const std::string& url, const std::string& ca) {
    return {{"nodes", {url}}, {"tls", {{"ca-files", {ca}}}}};
}

}  // namespace

nlohmann::json ShortBtcEthSwapSettings(uint32_t aliceLock, uint32_t bobLock, uint32_t fundTimeout) {
    const nlohmann::json once = {{"deploy-confirmations-min", 1},
                                 {"fund-confirmations-min", 1},
                                 {"redeem-confirmations-min", 1},
                                 {"refund-confirmations-min", 1}};
    return {{"swap-timings",
             {{"btc-eth", {{"locktime-1", aliceLock}, {"locktime-2", bobLock}, {"fund-timeout", fundTimeout}}}}},
            {"transaction-confirmations", {{"rick-model", "low"}, {"models", {{"low", {{"Default", once}}}}}}}};
}

BtcEthSwapNode::BtcEthSwapNode(SwapRelay relay, int phrase_word, const SwapChainEndpoints& chains,
                               const std::string& rpcUrl, const std::string& explorerUrl,
                               const std::map<std::string, std::string>& tokens, const nlohmann::json& settings)
    : BtcEthSwapNode(std::move(relay), SwapWalletPhrase(phrase_word), chains, rpcUrl, explorerUrl, tokens, settings) {}

BtcEthSwapNode::BtcEthSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const SwapChainEndpoints& chains,
                               const std::string& rpcUrl, const std::string& explorerUrl,
                               const std::map<std::string, std::string>& tokens, const nlohmann::json& settings)
    : relay_(std::move(relay)),
      address_(relay_.Gateway().GetAddress()),
      wallet_(phrase,
              {{"common", {{"net-type", "testnet"}}},
               {"testnet",
                {{"servers",
                  {{"bitcoin", ElectrumEntry(chains.btc_url, chains.btc_ca)},
                   {"orvelle", ElectrumEntry(chains.orv_url, chains.orv_ca)},
                   {"ethereum-sepolia",
                    {{"nodes", {rpcUrl}}, {"block-explorer", {{"be-api-url", explorerUrl}, {"api-key", "test-key"}}}}}}}}}},
              settings, &network_) {
    // The coin table names the public test network's token contracts; here the test tokens on the
    // local chain stand for them.
    for (const auto& [code, contract] : tokens) {
        WalletCoin(GetWallet(), code)->contract_address = contract;
    }
    client_uuid_ = core::appdata::AppData::GetOrCreateClientUuid(GetWallet().GetWalletId()).value_or(QUuid());
    status_ = std::make_unique<SwapRelayStatus>();
    relay_.Gateway().RegisterNetworkStatusListener(status_.get());
    processor_ = std::make_unique<core::swaps::coinswap::SwapProcessor>(&relay_.Gateway(), &GetWallet());
}

BtcEthSwapNode::~BtcEthSwapNode() {
    processor_->Stop();
    relay_.Gateway().UnregisterReceiver(processor_.get());
    relay_.proxy.reset();
    relay_.node.reset();
}

void BtcEthSwapNode::Start() {
    relay_.Gateway().Start();
    GetWallet().GetBitcoinObserver()->Start();
    GetWallet().GetOrvelleObserver()->Start();
    auto* observer = GetWallet().FindEthereumObserver(*WalletCoin(GetWallet(), "ETH"));
    if (observer == nullptr) {
        throw std::runtime_error("no Ethereum observer");
    }
    observer->Start();
    processor_->Start();
}

bool BtcEthSwapNode::WaitConnected(int timeoutMs) {
    return SpinUntil([&] { return status_->connected.load(); }, timeoutMs);
}

core::accounts::BitcoinAccount& BtcEthSwapNode::BtcAccount(core::coins::CoinType type) {
    return dynamic_cast<core::accounts::BitcoinAccount&>(wallet_.Account(type));
}

int64_t BtcEthSwapNode::Balance(core::coins::CoinType type) {
    const core::Balance balance = Await(BtcAccount(type).UpdateBalance());
    return static_cast<int64_t>(balance.confirmed) + static_cast<int64_t>(balance.unconfirmed);
}

std::string BtcEthSwapNode::ReceiveAddress(core::coins::CoinType type) {
    auto& account = BtcAccount(type);
    std::optional<std::string> address;
    if (!SpinUntil([&] { return (address = account.GetCurrentAddress()).has_value() && !address->empty(); }, 60000)) {
        throw std::runtime_error("no receive address");
    }
    return *address;
}

core::accounts::EthereumAccount& BtcEthSwapNode::EthAccount() {
    for (auto* account : GetWallet().GetAccounts()) {
        if (account->GetCoin()->code == "ETH") {
            if (auto* eth = dynamic_cast<core::accounts::EthereumAccount*>(account)) {
                return *eth;
            }
        }
    }
    throw std::runtime_error("no account of ETH");
}

std::string BtcEthSwapNode::EthAddress() {
    auto& eth = EthAccount();
    std::optional<std::string> address;
    if (!SpinUntil([&] { return (address = eth.GetCurrentAddress()).has_value() && !address->empty(); }, 60000)) {
        throw std::runtime_error("no address");
    }
    return *address;
}

std::optional<core::swaps::coinswap::CoinSwap> BtcEthSwapNode::StoredSwap(const std::string& swapId) {
    std::optional<core::swaps::coinswap::CoinSwap> swap;
    GetWallet().GetDatabase()->GetCoinSwap(swapId, swap, std::nullopt);
    return swap;
}

std::shared_ptr<core::trades::ITrade> MakeBtcEthTrade(const std::string& id, BtcEthSwapNode& maker,
                                                      BtcEthSwapNode& taker, const std::string& alphaCode,
                                                      const std::string& alpha, const std::string& betaCode,
                                                      const std::string& beta) {
    const auto party = [](BtcEthSwapNode& node) {
        return SwapParty{node.GetClientUuid().toString(QUuid::WithBraces).toStdString(), node.GetAddress()};
    };
    return MakeEthTrade(id, maker.GetWallet(), party(maker), party(taker), alphaCode, alpha, betaCode, beta);
}

}  // namespace velkor::test
