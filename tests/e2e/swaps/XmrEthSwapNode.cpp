/*
 * Runs one side of a Monero/Ethereum swap inside a test: a wallet, its relay gateway and a swap
 * processor held together, pointed at the test's own node, block explorer and Monero endpoints.
 * The constructor wires these parts without starting them; Start() then brings up the relay, the
 * chain observers and at last the processor, and the destructor takes them down in a fixed order.
 * The accessors find accounts in the wallet and wait, within a time limit, for what the account
 * does not have yet. The free functions build the settings that a node is constructed with, and
 * the trade that two nodes swap on.
 */
#include "XmrEthSwapNode.h"

#include "app/utils/Float100.h"
#include "chains/SpinUntil.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/MoneroAccount.h"
#include "core/appdata/AppData.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/monero/MoneroObserver.h"
#include "core/orders/LimitOrder.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/trades/Trade.h"

#include <stdexcept>

namespace velkor::test {

namespace {

// Returns the coin object the account itself holds, so a change made through the pointer is seen
// by that account; the constructor relies on this to set token contracts. The first account with
// the code wins, and an unknown code throws.
core::coins::CoinPtr WalletCoin(core::wallet::Wallet& wallet, const std::string& code) {
    for (auto* account : wallet.GetAccounts()) {
        if (account->GetCoin()->code == code) {
            return account->GetCoin();
        }
    }
    throw std::runtime_error("no account of " + code);
}

}  // namespace

// The windows go in as given: the kill test passes 3600 + 420 and 300, so "window-1" becomes 4020
// and "window-2" 300.
nlohmann::json ShortXmrEthSwapSettings(uint32_t window1, uint32_t window2, const std::string& contract,
                                       int xmrConfirmations) {
    const nlohmann::json once = {{"deploy-confirmations-min", 1},
                                 {"fund-confirmations-min", 1},
                                 {"redeem-confirmations-min", 1},
                                 {"refund-confirmations-min", 1}};
    const nlohmann::json monero = {{"deploy-confirmations-min", xmrConfirmations},
                                   {"fund-confirmations-min", xmrConfirmations},
                                   {"redeem-confirmations-min", xmrConfirmations},
                                   {"refund-confirmations-min", xmrConfirmations}};
    // "rick-model" picks its entry of "models" by name, so the two "low" strings must stay equal.
    // XMR has an entry of its own there, which lets its confirmations differ from the single one
    // under "Default".
    return {{"swap-timings", {{"xmr-eth", {{"window-1", window1}, {"window-2", window2}}}}},
            {"swap-contracts", {{"mainnet", contract}}},
            {"transaction-confirmations",
             {{"rick-model", "low"}, {"models", {{"low", {{"Default", once}, {"XMR", monero}}}}}}}};
}

// Differs from the other constructor only in taking a word number, from which the phrase is made;
// all the set-up happens there.
XmrEthSwapNode::XmrEthSwapNode(SwapRelay relay, int phrase_word, const std::string& rpcUrl,
                               const std::string& explorerUrl, const nlohmann::json& monero,
                               const std::map<std::string, std::string>& tokens, const nlohmann::json& settings)
    : XmrEthSwapNode(std::move(relay), SwapWalletPhrase(phrase_word), rpcUrl, explorerUrl, monero, tokens, settings) {}

// The relay parameter is moved from at once, so the address is read through the relay_ member.
// Members are initialised in the order the class declares them, so relay_ has to stay declared
// before address_.
XmrEthSwapNode::XmrEthSwapNode(SwapRelay relay, const std::vector<std::string>& phrase, const std::string& rpcUrl,
                               const std::string& explorerUrl, const nlohmann::json& monero,
                               const std::map<std::string, std::string>& tokens, const nlohmann::json& settings)
    : relay_(std::move(relay)),
      address_(relay_.Gateway().GetAddress()),
      wallet_(phrase,
              {{"common", {{"net-type", "mainnet"}}},
               {"mainnet",
                {{"servers",
                  {{"ethereum",
                    {{"nodes", {rpcUrl}}, {"block-explorer", {{"be-api-url", explorerUrl}, {"api-key", "test-key"}}}}},
                   {"monero", monero}}}}}},
              settings, &network_) {
    // The coin table names the main network's token contracts; here the test tokens on the local
    // chain stand for them.
    for (const auto& [code, contract] : tokens) {
        // A token code without an account in the wallet throws here, and the node is not made.
        WalletCoin(GetWallet(), code)->contract_address = contract;
    }
    // A failure to get the id leaves a null UUID instead of stopping the construction; it would
    // then show up in the orders built from GetClientUuid().
    client_uuid_ = core::appdata::AppData::GetOrCreateClientUuid(GetWallet().GetWalletId()).value_or(QUuid());
    status_ = std::make_unique<SwapRelayStatus>();
    // Registered before Start() runs the gateway, so that the first connection report is not
    // missed. The gateway gets a bare pointer, so status_ has to live until the relay is gone.
    relay_.Gateway().RegisterNetworkStatusListener(status_.get());
    processor_ = std::make_unique<core::swaps::coinswap::SwapProcessor>(&relay_.Gateway(), &GetWallet());
}

XmrEthSwapNode::~XmrEthSwapNode() {
    // The program marks the wallet as stopping before its swaps stop: a handler caught in a chain
    // request gives up at once instead of holding the stop for the request's time-out.
    wallet_.BeginStop();
    processor_->Stop();
    // Needs the processor's pointer while the object still exists, so it comes before the reset.
    relay_.Gateway().UnregisterReceiver(processor_.get());
    // The processor unregisters its status listener from the relay as it goes, so it goes first;
    // the relay still reports to the node's own status listener while it stops.
    processor_.reset();
    // Released by hand while status_ and the wallet still exist, instead of leaving it to the
    // order of the members' destruction. Resetting an empty pointer does nothing, so a relay
    // without a proxy passes here as well.
    relay_.proxy.reset();
    relay_.node.reset();
}

// The processor starts last, once the relay and all three observers it may need are running. A
// missing observer throws before any observer starts, though the relay is already up by then; the
// destructor stops it.
void XmrEthSwapNode::Start() {
    relay_.Gateway().Start();
    auto* observer = GetWallet().FindEthereumObserver(*WalletCoin(GetWallet(), "ETH"));
    if (observer == nullptr || GetWallet().GetMoneroObserver() == nullptr ||
        GetWallet().GetMoneroSwapsObserver() == nullptr) {
        throw std::runtime_error("no Ethereum or Monero observer");
    }
    observer->Start();
    // A block comes every second here: the wallet takes in a lock or a sweep and its new balance
    // within a few of them instead of the tens of seconds a real chain's pace allows.
    core::accounts::MoneroAccount::Timings timings;
    timings.auto_refresh_period_s = 2;
    timings.balance_period_ms = 2000;
    // Set ahead of the observers' start, so the short periods are in place from the beginning. The
    // two fields differ in unit: 2 seconds and 2000 milliseconds are the same interval.
    Monero().SetTimings(timings);
    GetWallet().GetMoneroObserver()->Start();
    GetWallet().GetMoneroSwapsObserver()->Start();
    processor_->Start();
}

// Polls the flag that the registered status listener keeps; false means the time ran out without a
// connection.
bool XmrEthSwapNode::WaitConnected(int timeoutMs) {
    return SpinUntil([&] { return status_->connected.load(); }, timeoutMs);
}

// An account that has the code but is not an Ethereum one, such as "XMR", makes the reference cast
// throw std::bad_cast, not the error below.
core::accounts::EthereumAccount& XmrEthSwapNode::Account(const std::string& code) {
    for (auto* account : GetWallet().GetAccounts()) {
        if (account->GetCoin()->code == code) {
            return dynamic_cast<core::accounts::EthereumAccount&>(*account);
        }
    }
    throw std::runtime_error("no account of " + code);
}

// Searches by account type, not by coin code, and takes the first match.
core::accounts::MoneroAccount& XmrEthSwapNode::Monero() {
    for (auto* account : GetWallet().GetAccounts()) {
        if (auto* monero = dynamic_cast<core::accounts::MoneroAccount*>(account)) {
            return *monero;
        }
    }
    throw std::runtime_error("no XMR account");
}

std::string XmrEthSwapNode::Address() {
    auto& account = Account("ETH");
    std::optional<std::string> address;
    // Each poll stores what it read and then tests it, so after success the optional holds a
    // non-empty address. An empty string counts as not ready yet.
    if (!SpinUntil([&] { return (address = account.GetCurrentAddress()).has_value() && !address->empty(); }, 60000)) {
        throw std::runtime_error("no address");
    }
    return *address;
}

std::string XmrEthSwapNode::MoneroAddress() {
    auto& account = Monero();
    std::optional<std::string> address;
    // Same polling as in Address(), with three minutes in place of one.
    if (!SpinUntil([&] { return (address = account.GetCurrentAddress()).has_value() && !address->empty(); },
                   180000)) {
        throw std::runtime_error("no Monero address");
    }
    return *address;
}

// The confirmed part comes first in the pair, the unconfirmed part second.
std::pair<uint64_t, uint64_t> XmrEthSwapNode::MoneroBalance(int timeoutMs) {
    const auto balance = AwaitBalance(Monero(), timeoutMs);
    return {uint64_t(balance.confirmed), uint64_t(balance.unconfirmed)};
}

// The result stays empty unless the database fills it in, which is how a caller tells that no swap
// is stored under the id.
std::optional<core::swaps::coinswap::CoinSwap> XmrEthSwapNode::StoredSwap(const std::string& swapId) {
    std::optional<core::swaps::coinswap::CoinSwap> swap;
    GetWallet().GetDatabase()->GetCoinSwap(swapId, swap, std::nullopt);
    return swap;
}

// The maker sells XMR and the taker buys it for the coin named by the code. Both coins are looked
// up in the maker's wallet only, so a code missing there throws, while the taker's accounts are
// not checked.
std::shared_ptr<core::trades::ITrade> MakeXmrEthTrade(const std::string& id, XmrEthSwapNode& maker,
                                                      XmrEthSwapNode& taker, const std::string& xmr,
                                                      const std::string& code, const std::string& amount) {
    using namespace core::orders;
    const auto alphaCoin = WalletCoin(maker.GetWallet(), "XMR");
    const auto betaCoin = WalletCoin(maker.GetWallet(), code);
    const OrderAsset alphaAsset(alphaCoin->coin_uid, "XMR", float100_t(xmr), float100_t(xmr), float100_t(xmr));
    const OrderAsset betaAsset(betaCoin->coin_uid, code, float100_t(amount), float100_t(amount), float100_t(0));
    // Price of one XMR in the other coin: 0.5 ETH for 2 XMR gives 0.25. The XMR amount must not be
    // zero.
    const float100_t price = float100_t(amount) / float100_t(xmr);
    const auto party = [](XmrEthSwapNode& node) {
        return OrderMaker(node.GetClientUuid().toString(QUuid::WithBraces).toStdString(), node.GetAddress());
    };
    // The two orders share assets and price and differ in operation, party and id: trade "t1" gets
    // orders "t1-maker" and "t1-taker".
    const auto makerOrder = std::make_shared<LimitOrder>(OrderOperation::Sell, id + "-maker", alphaAsset, betaAsset,
                                                         price, party(maker), 1700000000000);
    const auto takerOrder = std::make_shared<LimitOrder>(OrderOperation::Buy, id + "-taker", alphaAsset, betaAsset,
                                                         price, party(taker), 1700000000000);
    return std::make_shared<core::trades::Trade>(id, alphaAsset, betaAsset, makerOrder, takerOrder);
}

}  // namespace velkor::test
