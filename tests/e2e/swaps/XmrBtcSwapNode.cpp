#include "XmrBtcSwapNode.h"

#include "app/utils/Float100.h"
#include "chains/SpinUntil.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/MoneroAccount.h"
#include "core/appdata/AppData.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/orders/LimitOrder.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/trades/Trade.h"

#include <stdexcept>

namespace velkor::test {

namespace {

nlohmann::json Config(const XmrSwapChainEndpoints& chains) {
    const char* btcServer = chains.btc_type == core::coins::CoinType::Bitcoin ? "bitcoin" : "orvelle";
    return {{"common", {{"net-type", "mainnet"}}},
            {"mainnet",
             {{"servers",
               {{btcServer, {{"nodes", {chains.btc_url}}, {"tls", {{"ca-files", {chains.btc_ca}}}}}},
                {"monero", chains.monero}}}}}};
}

}  // namespace

nlohmann::json ShortXmrSwapSettings(uint32_t lockUnits) {
    const nlohmann::json once = {{"deploy-confirmations-min", 1},
                                 {"fund-confirmations-min", 1},
                                 {"redeem-confirmations-min", 1},
                                 {"refund-confirmations-min", 1}};
    return {{"swap-timings", {{"xmr-btc", {{"lock-units", lockUnits}}}}},
            {"transaction-confirmations", {{"rick-model", "low"}, {"models", {{"low", {{"Default", once}}}}}}}};
}

XmrBtcSwapNode::XmrBtcSwapNode(SwapRelay relay, int phrase_word, const XmrSwapChainEndpoints& chains,
                               const nlohmann::json& settings)
    : XmrBtcSwapNode(std::move(relay), SwapWalletPhrase(phrase_word), chains, settings) {}

XmrBtcSwapNode::XmrBtcSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const XmrSwapChainEndpoints& chains,
                               const nlohmann::json& settings)
    : btc_type_(chains.btc_type),
      relay_(std::move(relay)),
      address_(relay_.Gateway().GetAddress()),
      wallet_(phrase, Config(chains), settings, &network_) {
    client_uuid_ = core::appdata::AppData::GetOrCreateClientUuid(wallet_.GetWallet().GetWalletId()).value_or(QUuid());
    status_ = std::make_unique<SwapRelayStatus>();
    relay_.Gateway().RegisterNetworkStatusListener(status_.get());
    processor_ = std::make_unique<core::swaps::coinswap::SwapProcessor>(&relay_.Gateway(), &wallet_.GetWallet());
}

XmrBtcSwapNode::~XmrBtcSwapNode() {
    // The program marks the wallet as stopping before its swaps stop: a handler caught in a chain
    // request gives up at once instead of holding the stop for the request's time-out.
    wallet_.BeginStop();
    processor_->Stop();
    relay_.Gateway().UnregisterReceiver(processor_.get());
    // The processor unregisters its status listener from the relay as it goes, so it goes first;
    // the relay still reports to the node's own status listener while it stops.
    processor_.reset();
    relay_.proxy.reset();
    relay_.node.reset();
}

void XmrBtcSwapNode::Start() {
    relay_.Gateway().Start();
    if (btc_type_ == core::coins::CoinType::Bitcoin) {
        GetWallet().GetBitcoinObserver()->Start();
    } else {
        GetWallet().GetOrvelleObserver()->Start();
    }
    // The account counts as synced only while the wallet's height equals the node's, and a block
    // comes every second here: taking in new blocks every 10 s, as for a real chain's pace, the
    // wallet read synced at about one check in seven on a busy machine, and on two loaded cores
    // a swap's first step waited for a ready account until the case's limit. Every second it
    // reads synced nearly always.
    core::accounts::MoneroAccount::Timings timings;
    timings.auto_refresh_period_s = 1;
    Xmr().SetTimings(timings);
    // The observers ping monerod at the program's own pace. Three pings in a row unanswered make
    // an observer reconnect, which stops and starts its wallet-rpc process, and with pings every
    // second a node slow for three seconds on a loaded machine (or a test thread busy mining)
    // restarted all four processes of the two wallets, several times in a case; each restart
    // broke off the lock or the sweep under way and the wallet's reopening loaded the node again.
    GetWallet().GetMoneroObserver()->Start();
    GetWallet().GetMoneroSwapsObserver()->Start();
    processor_->Start();
}

bool XmrBtcSwapNode::WaitConnected(int timeoutMs) {
    return SpinUntil([&] { return status_->connected.load(); }, timeoutMs);
}

core::accounts::BitcoinAccount& XmrBtcSwapNode::Btc() {
    return dynamic_cast<core::accounts::BitcoinAccount&>(wallet_.Account(btc_type_));
}

core::accounts::MoneroAccount& XmrBtcSwapNode::Xmr() {
    return dynamic_cast<core::accounts::MoneroAccount&>(wallet_.Account(core::coins::CoinType::Monero));
}

int64_t XmrBtcSwapNode::BtcBalance() {
    const core::Balance balance = AwaitBalance(Btc());
    return static_cast<int64_t>(balance.confirmed) + static_cast<int64_t>(balance.unconfirmed);
}

uint64_t XmrBtcSwapNode::XmrBalance() {
    const core::Balance balance = AwaitBalance(Xmr(), 120000);
    return static_cast<uint64_t>(balance.confirmed) + static_cast<uint64_t>(balance.unconfirmed);
}

std::string XmrBtcSwapNode::BtcReceiveAddress() {
    std::optional<std::string> address;
    if (!SpinUntil([&] { return (address = Btc().GetCurrentAddress()).has_value() && !address->empty(); }, 60000)) {
        throw std::runtime_error("no receive address");
    }
    return *address;
}

std::string XmrBtcSwapNode::XmrAddress() {
    std::optional<std::string> address;
    if (!SpinUntil([&] { return (address = Xmr().GetCurrentAddress()).has_value() && !address->empty(); },
                    static_cast<int>(core::monero::MoneroWalletRpcServer::kCallWaitMs))) {
        throw std::runtime_error("no monero address");
    }
    return *address;
}

std::optional<core::swaps::coinswap::CoinSwap> XmrBtcSwapNode::StoredSwap(const std::string& swapId) {
    std::optional<core::swaps::coinswap::CoinSwap> swap;
    wallet_.GetWallet().GetDatabase()->GetCoinSwap(swapId, swap, std::nullopt);
    return swap;
}

namespace {

std::shared_ptr<core::trades::ITrade> MakeXmrBtcTrade(const std::string& id, XmrBtcSwapNode& node, const SwapParty& maker,
                                                      const SwapParty& taker, const std::string& xmr, int64_t btc) {
    using namespace core::orders;
    const auto xmrCoin = node.Xmr().GetCoin();
    const auto btcCoin = node.Btc().GetCoin();
    const float100_t alpha(xmr);
    const float100_t beta = float100_t(btc) / float100_t(100'000'000);
    const OrderAsset alphaAsset(xmrCoin->coin_uid, xmrCoin->code, alpha, alpha, alpha);
    const OrderAsset betaAsset(btcCoin->coin_uid, btcCoin->code, beta, beta, float100_t(0));
    const float100_t price = float100_t(beta / alpha);
    const auto makerOrder = std::make_shared<LimitOrder>(OrderOperation::Sell, id + "-maker", alphaAsset, betaAsset,
                                                         price, OrderMaker(maker.client, maker.address), 1700000000000);
    const auto takerOrder = std::make_shared<LimitOrder>(OrderOperation::Buy, id + "-taker", alphaAsset, betaAsset,
                                                         price, OrderMaker(taker.client, taker.address), 1700000000000);
    return std::make_shared<core::trades::Trade>(id, alphaAsset, betaAsset, makerOrder, takerOrder);
}

}  // namespace

std::shared_ptr<core::trades::ITrade> MakeXmrBtcTrade(const std::string& id, XmrBtcSwapNode& maker,
                                                      XmrBtcSwapNode& taker, const std::string& xmr, int64_t btc) {
    const auto party = [](XmrBtcSwapNode& node) {
        return SwapParty{node.GetClientUuid().toString(QUuid::WithBraces).toStdString(), node.GetAddress()};
    };
    return MakeXmrBtcTrade(id, maker, party(maker), party(taker), xmr, btc);
}

std::shared_ptr<core::trades::ITrade> MakeXmrBtcTrade(XmrBtcSwapNode& node, const nlohmann::json& trade) {
    return MakeXmrBtcTrade(trade.at("id"), node, {trade.at("maker-client"), trade.at("maker-address")},
                           {trade.at("taker-client"), trade.at("taker-address")}, trade.at("xmr"),
                           trade.at("btc-sats").get<int64_t>());
}

}  // namespace velkor::test
