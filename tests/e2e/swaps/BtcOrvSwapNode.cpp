/*
 * Builds and drives one side of a BTC/ORV swap in the end-to-end tests, and supplies the trades,
 * relay messages and state checks that the tests use around it. A SwapRelay is made first and
 * moved into a BtcOrvSwapNode, which opens a wallet on a test phrase and puts a swap processor on
 * top of both. Start() then brings up the relay, the chain observers and the processor, and the
 * destructor takes them down in a fixed order, because they hold pointers to one another. The free
 * functions at the end work on serialized relay payloads and on stored swaps, so they need no
 * running node.
 */
#include "BtcOrvSwapNode.h"

#include "app/utils/Float100.h"
#include "common/TempHome.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/appdata/AppData.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/database/IVelkorDatabase.h"
#include "core/orders/LimitOrder.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/p2p/IP2PNetworkStatusListener.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/identity/WalletId.h"
#include "core/p2p/waku/RelayNetwork.h"
#include "core/p2p/waku/WalletGateway.h"
#include "core/trades/Trade.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <QDir>
#include <QUuid>

#include <atomic>

#include <sstream>
#include <stdexcept>

namespace velkor::test {

namespace {

// Published 24-word test phrases (all-zero, all-one, 0x7f and 0x80 entropy).
constexpr const char* kPhrases[] = {
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
    "abandon abandon abandon abandon abandon abandon abandon abandon abandon art",
    "zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo vote",
    "legal winner thank year wave sausage worth useful legal winner thank year wave sausage worth useful legal winner "
    "thank year wave sausage worth title",
    "letter advice cage absurd amount doctor acoustic avoid letter advice cage absurd amount doctor acoustic avoid "
    "letter advice cage absurd amount doctor acoustic bless",
};

// Both operands become float100_t before the division, so fractions of a coin survive: 150'000'000
// sats gives 1.5, where integer division would give 1.
float100_t Coins(int64_t sats) {
    return float100_t(sats) / float100_t(100'000'000);
}

// Takes the coin from the first account of the type and throws when there is none, so a wallet
// without the coin stops the trade from being built instead of passing on a null pointer.
core::coins::CoinPtr WalletCoin(core::wallet::Wallet& wallet, core::coins::CoinType type) {
    for (auto* account : wallet.GetAccounts()) {
        if (account->GetCoin()->coin_type == type) {
            return account->GetCoin();
        }
    }
    throw std::runtime_error("no account of that coin");
}

}  // namespace

nlohmann::json ElectrumServerEntry(const std::vector<std::string>& urls, const std::string& ca) {
    return {{"nodes", urls}, {"tls", {{"ca-files", {ca}}}}};
}

std::vector<std::string> SwapWalletPhrase(int phrase_word) {
    // The modulo keeps the index inside the table of four: 5 picks phrase 1, and 4 picks phrase 0
    // again. Two nodes of one swap therefore need values that differ modulo four, or they share a
    // wallet.
    std::istringstream text(kPhrases[size_t(phrase_word) % std::size(kPhrases)]);
    std::vector<std::string> words;
    for (std::string word; text >> word;) {
        words.push_back(word);
    }
    return words;
}

// Depends on the phrase alone and opens no wallet. That lets a caller get the id for
// SwapRelay::Waku, whose relay has to exist before the node that opens the wallet.
std::string SwapWalletId(int phrase_word) {
    return core::MakeWalletUuid(SwapWalletPhrase(phrase_word)).text;
}

nlohmann::json ShortSwapSettings(uint32_t aliceLock, uint32_t bobLock, uint32_t fundingMargin, uint32_t spareLock) {
    const nlohmann::json once = {{"deploy-confirmations-min", 1},
                                 {"fund-confirmations-min", 1},
                                 {"redeem-confirmations-min", 1},
                                 {"refund-confirmations-min", 1}};
    // TwoConfirmations() in the reorganisation test writes through the path
    // transaction-confirmations, models, low, Default. Indexing a JSON object by a missing key
    // creates it, so renaming a level here would leave that override in a place of its own without
    // an error.
    return {{"swap-timings",
             {{"btc-btc",
               {{"locktime-1", aliceLock},
                {"locktime-2", bobLock},
                {"funding-margin", fundingMargin},
                {"spare-locktime", spareLock}}}}},
            {"transaction-confirmations", {{"rick-model", "low"}, {"models", {{"low", {{"Default", once}}}}}}}};
}

// Defined here and not in the header, where P2PGatewayProxy is only forward-declared: the
// unique_ptr member needs the complete type to destroy it.
SwapRelay::SwapRelay() = default;
// Moving hands over both pointers while the node object stays at its place on the heap, so a proxy
// built over it remains usable. The emptied source has nothing left to reset when it is destroyed.
SwapRelay::SwapRelay(SwapRelay&&) noexcept = default;

SwapRelay::~SwapRelay() {
    // The proxy stops its node and drains its deliveries before the node goes.
    proxy.reset();
    node.reset();
}

SwapRelay SwapRelay::Loopback(LoopbackNetwork& network, const std::string& address) {
    SwapRelay relay;
    relay.node = std::make_unique<LoopbackGateway>(network, address);
    return relay;
}

SwapRelay SwapRelay::Waku(const std::string& walletId, const std::string& bootstrapEnr) {
    SwapRelay relay;
    relay.node = MakeWalletGateway(walletId, std::vector{bootstrapEnr});
    // The node has to exist first, because the proxy is built over it.
    relay.proxy = std::make_unique<core::wallet::P2PGatewayProxy>(*relay.node,
                                                                  core::wallet::P2PGatewayProxy::Ticks(1'200'000'000));
    return relay;
}

// The ports are fixed, so only one such bootstrap node can run on a machine at a time. The program
// object is returned even when the start failed, so the caller has to check that `enr` is not
// empty, and must keep the object for as long as the node is needed.
std::unique_ptr<WakuNodeProgram> StartRelayBootstrap(std::string& enr) {
    const QString folder = TemporaryHome() + "/relay-bootstrap";
    QDir().mkpath(folder);
    auto program = std::make_unique<WakuNodeProgram>("127.0.0.1", 60000, 9000, folder.toStdString());
    enr = program->Start();
    return program;
}

IP2PGateway& SwapRelay::Gateway() {
    // The proxy goes first when there is one, so callers don't bypass its delivery thread. The
    // cast gives both branches the same type. A default-constructed or moved-from relay has
    // neither pointer, and must not be asked for its gateway.
    return proxy ? static_cast<IP2PGateway&>(*proxy) : *node;
}

BtcOrvSwapNode::BtcOrvSwapNode(SwapRelay relay, int phrase_word, const SwapChainEndpoints& chains,
                               const nlohmann::json& settings)
    : BtcOrvSwapNode(std::move(relay), SwapWalletPhrase(phrase_word), chains, settings) {}

// Turns each endpoint into a list of one server, then joins the path of the constructors that take
// server entries.
BtcOrvSwapNode::BtcOrvSwapNode(SwapRelay relay, const std::vector<std::string>& phrase,
                               const SwapChainEndpoints& chains, const nlohmann::json& settings)
    : BtcOrvSwapNode(std::move(relay), phrase,
                     nlohmann::json{{"bitcoin", ElectrumServerEntry({chains.btc_url}, chains.btc_ca)},
                                    {"orvelle", ElectrumServerEntry({chains.orv_url}, chains.orv_ca)}},
                     settings) {}

BtcOrvSwapNode::BtcOrvSwapNode(SwapRelay relay, int phrase_word, const nlohmann::json& servers,
                               const nlohmann::json& settings)
    : BtcOrvSwapNode(std::move(relay), SwapWalletPhrase(phrase_word), servers, settings) {}

// All other constructors end here. The initializers run in the order of the member declarations,
// so `relay_` is already filled when `address_` asks it for the address; the parameter `relay` is
// empty by then.
BtcOrvSwapNode::BtcOrvSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const nlohmann::json& servers,
                               const nlohmann::json& settings)
    : relay_(std::move(relay)),
      address_(relay_.Gateway().GetAddress()),
      wallet_(phrase, {{"common", {{"net-type", "testnet"}}}, {"testnet", {{"servers", servers}}}}, settings) {
    // Without a client id from the app data the node goes on with a null QUuid instead of
    // throwing.
    client_uuid_ = core::appdata::AppData::GetOrCreateClientUuid(wallet_.GetWallet().GetWalletId()).value_or(QUuid());
    status_ = std::make_unique<SwapRelayStatus>();
    // Registered before Start(), so the first connection report is not missed. The relay gets a
    // raw pointer, so `status_` has to outlive the relay's node and proxy.
    relay_.Gateway().RegisterNetworkStatusListener(status_.get());
    processor_ = std::make_unique<core::swaps::coinswap::SwapProcessor>(&relay_.Gateway(), &wallet_.GetWallet());
}

BtcOrvSwapNode::~BtcOrvSwapNode() {
    // The program marks the wallet as stopping before its swaps stop: a handler caught in a chain
    // request gives up at once instead of holding the stop for the request's time-out.
    wallet_.BeginStop();
    // Stopping comes first, then the relay drops its pointer to the processor, and only then is
    // the processor freed.
    processor_->Stop();
    relay_.Gateway().UnregisterReceiver(processor_.get());
    // The processor unregisters its status listener from the relay as it goes, so it goes first;
    // the relay still reports to the node's own status listener while it stops.
    processor_.reset();
    // Done by hand because members are destroyed in reverse order of declaration: `status_` would
    // be freed before `relay_`, which may still report to it while stopping. The proxy goes before
    // the node it was built over.
    relay_.proxy.reset();
    relay_.node.reset();
}

// The processor starts last, since the stored swaps it resumes need the relay and both chain
// observers.
void BtcOrvSwapNode::Start() {
    relay_.Gateway().Start();
    GetWallet().GetBitcoinObserver()->Start();
    GetWallet().GetOrvelleObserver()->Start();
    processor_->Start();
}

bool BtcOrvSwapNode::WaitConnected(int timeoutMs) {
    // The flag follows the latest report and falls back to false on any other status, so true
    // means connected at the moment of the check, not for good.
    return SpinUntil([&] { return status_->connected.load(); }, timeoutMs);
}

core::accounts::BitcoinAccount& BtcOrvSwapNode::Account(core::coins::CoinType type) {
    // The ORV account goes through the same cast, as it is BTC-like too. An account of another
    // class makes the reference cast throw std::bad_cast.
    return dynamic_cast<core::accounts::BitcoinAccount&>(wallet_.Account(type));
}

int64_t BtcOrvSwapNode::Balance(core::coins::CoinType type) {
    const core::Balance balance = AwaitBalance(Account(type));
    // Unconfirmed coins count in full: 70'000 confirmed and 30'000 unconfirmed give 100'000, so a
    // payment shows before its block is mined.
    return static_cast<int64_t>(balance.confirmed) + static_cast<int64_t>(balance.unconfirmed);
}

std::string BtcOrvSwapNode::ReceiveAddress(core::coins::CoinType type) {
    auto& account = Account(type);
    std::optional<std::string> address;
    // The predicate stores every try in `address`, so the value that ended the wait is the one
    // returned. An empty string counts as not there yet, and after 60 seconds the call throws.
    if (!SpinUntil([&] { return (address = account.GetCurrentAddress()).has_value() && !address->empty(); }, 60000)) {
        throw std::runtime_error("no receive address");
    }
    return *address;
}

std::optional<core::swaps::coinswap::CoinSwap> BtcOrvSwapNode::StoredSwap(const std::string& swapId) {
    std::optional<core::swaps::coinswap::CoinSwap> swap;
    // `swap` starts out empty, so a lookup that doesn't fill it gives the caller nullopt.
    wallet_.GetWallet().GetDatabase()->GetCoinSwap(swapId, swap, std::nullopt);
    return swap;
}

std::shared_ptr<core::trades::ITrade> MakeBtcOrvTrade(const std::string& id, const BtcOrvSwapNode& maker,
                                                      const BtcOrvSwapNode& taker, int64_t btc, int64_t orv,
                                                      bool makerSellsBtc) {
    const auto party = [](const BtcOrvSwapNode& node) {
        return SwapParty{node.GetClientUuid().toString(QUuid::WithBraces).toStdString(), node.GetAddress()};
    };
    // GetWallet() has no const form, hence the cast; the wallet is only used to look up the two
    // coins.
    return MakeBtcOrvTrade(id, const_cast<BtcOrvSwapNode&>(maker).GetWallet(), party(maker), party(taker), btc, orv,
                           makerSellsBtc);
}

// BTC is the alpha asset and ORV the beta asset whichever way the trade goes; `makerSellsBtc` only
// swaps the sides of the two orders. The order ids derive from the trade id, "t1" giving
// "t1-maker" and "t1-taker", so two processes that pass the same arguments get matching orders.
std::shared_ptr<core::trades::ITrade> MakeBtcOrvTrade(const std::string& id, core::wallet::Wallet& wallet,
                                                      const SwapParty& maker, const SwapParty& taker, int64_t btc,
                                                      int64_t orv, bool makerSellsBtc) {
    using namespace core::orders;
    const auto btcCoin = WalletCoin(wallet, core::coins::CoinType::Bitcoin);
    const auto orvCoin = WalletCoin(wallet, core::coins::CoinType::Orvelle);
    const OrderAsset alpha(btcCoin->coin_uid, btcCoin->code, Coins(btc), Coins(btc), Coins(btc));
    const OrderAsset beta(orvCoin->coin_uid, orvCoin->code, Coins(orv), Coins(orv), float100_t(0));
    // The price is ORV per BTC: 250'000'000 sats ORV for 100'000'000 sats BTC gives 2.5. `btc` is
    // the divisor and must not be zero.
    const float100_t price = Coins(orv) / Coins(btc);
    const OrderOperation makerSide = makerSellsBtc ? OrderOperation::Sell : OrderOperation::Buy;
    const OrderOperation takerSide = makerSellsBtc ? OrderOperation::Buy : OrderOperation::Sell;
    const auto makerOrder = std::make_shared<LimitOrder>(makerSide, id + "-maker", alpha, beta, price,
                                                         OrderMaker(maker.client, maker.address), 1700000000000);
    const auto takerOrder = std::make_shared<LimitOrder>(takerSide, id + "-taker", alpha, beta, price,
                                                         OrderMaker(taker.client, taker.address), 1700000000000);
    return std::make_shared<core::trades::Trade>(id, alpha, beta, makerOrder, takerOrder);
}

std::string SwapActionOf(const std::string& payload) {
    velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
    if (!envelope.ParseFromString(payload) || !envelope.has_coin_swap_action()) {
        return {};
    }
    return envelope.coin_swap_action().action();
}

// Envelope and body each get a fresh id, so two calls with the same arguments give different
// payloads. The type field and the body are set separately, as filling the body does not set the
// type.
std::string ActionPayload(const std::string& swapId, const std::string& action, const nlohmann::json& data) {
    velkor::swaps::coinswap::protocol::GenericP2pMessage message;
    message.set_uuid(QUuid::createUuid().toString(QUuid::WithBraces).toStdString());
    message.set_type(velkor::swaps::coinswap::protocol::GenericP2pMessage::CoinSwapAction);
    auto* body = message.mutable_coin_swap_action();
    body->set_uuid(QUuid::createUuid().toString(QUuid::WithBraces).toStdString());
    body->set_action(action);
    body->set_swap_id(swapId);
    body->set_data(data.dump());
    return message.SerializeAsString();
}

void RewriteAction(std::string& payload, const std::string& action, const std::function<void(nlohmann::json&)>& change) {
    velkor::swaps::coinswap::protocol::GenericP2pMessage envelope;
    if (!envelope.ParseFromString(payload) || !envelope.has_coin_swap_action() ||
        envelope.coin_swap_action().action() != action) {
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so the check below covers it too.
    nlohmann::json data = nlohmann::json::parse(envelope.coin_swap_action().data(), nullptr, false);
    if (!data.is_object()) {
        return;
    }
    change(data);
    envelope.mutable_coin_swap_action()->set_data(data.dump());
    // `payload` is assigned only here, so each early return leaves it byte for byte as it was. The
    // message keeps its ids; only the data text is new.
    payload = envelope.SerializeAsString();
}

bool PassedState(const core::swaps::coinswap::CoinSwap& swap, const std::string& name) {
    // The current state is compared first, so it counts even when the history does not list it. An
    // empty `name` matches a swap with no saved state, because SavedState() returns an empty
    // string then.
    if (SavedState(swap) == name) {
        return true;
    }
    const auto history = swap.GetStatesData("state-machine-history");
    if (!history) {
        return false;
    }
    for (const auto& entry : *history) {
        // The type check comes before get(), which throws on an entry that is not a string.
        if (entry.is_string() && entry.get<std::string>() == name) {
            return true;
        }
    }
    return false;
}

std::string SavedState(const core::swaps::coinswap::CoinSwap& swap) {
    const auto current = swap.GetCommonData("state-machine-current-state");
    return current && current->is_string() ? current->get<std::string>() : std::string();
}

std::string DescribeSwap(const core::swaps::coinswap::CoinSwap& swap) {
    std::ostringstream out;
    // Each entry with the seconds since the first, to show where a slow run spent its time.
    const int64_t first = swap.GetSwapLogs().empty() ? 0 : swap.GetSwapLogs().front().timestamp;
    for (const auto& entry : swap.GetSwapLogs()) {
        // Timestamps are in milliseconds and the division drops the remainder: entries at 5'000
        // and 12'900 print +0s and +7s.
        out << "  log[" << entry.state << " +" << (entry.timestamp - first) / 1000 << "s] " << entry.log << "\n";
    }
    if (const auto history = swap.GetStatesData("state-machine-history")) {
        out << "  states:";
        for (const auto& name : *history) {
            out << " " << name.get<std::string>();
        }
        out << "\n";
    }
    // A copy, because a key is erased below and the swap itself must keep it. The checks before
    // the erase matter, as indexing with a missing "alice" would add an empty entry to the output.
    nlohmann::json communication = swap.GetCommunication().data;
    if (communication.is_object() && communication.contains("alice") && communication["alice"].is_object()) {
        communication["alice"].erase("secret-plain");
    }
    out << "  communication " << communication.dump() << "\n";
    out << "  chain " << swap.GetBlockchainState().data.dump() << "\n";
    out << "  unacknowledged:";
    // Lists what is still in the send queue by action name, in queue order; nothing after the
    // colon means that the queue is empty.
    for (const auto& entry : swap.GetSendQueue().messages()) {
        out << " " << entry.message_data().coin_swap_action().action();
    }
    out << "\n";
    return out.str();
}

}  // namespace velkor::test
