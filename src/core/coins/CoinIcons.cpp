#include "core/coins/CoinIcons.h"

#include "core/coins/Coin.h"

#include <QtGlobal>

#include <mutex>

// The icons are compiled into this static library; registering them explicitly keeps the linker
// from dropping the resource data when nothing else refers to it. Q_INIT_RESOURCE must be used
// outside any namespace.
static void RegisterCoinIconResources() {
    Q_INIT_RESOURCE(coin_icons);
}

namespace velkor::core::coins {

namespace {
struct IconRow {
    const char* code;
    const char* ethereum;  // also every non-Ethereum-chain code, on any network
    const char* arbitrum;
    const char* optimism;
    bool any_network;
};

constexpr IconRow kIcons[] = {
    {"XMR", "XMR.svg", "XMR.svg", "XMR.svg", true},
    {"BTC", "BTC.svg", "BTC.svg", "BTC.svg", true},
    {"ORV", "ORV.svg", "ORV.svg", "ORV.svg", true},
    {"ETH", "ETH.svg", "ARB.svg", "OP.svg", false},
    {"USDT", "USDT.svg", "ARB-USDT.svg", "OP-USDT.svg", false},
    {"USDC", "USDC.svg", "ARB-USDC.svg", "OP-USDC.svg", false},
    {"DAI", "DAI.svg", "ARB-DAI.svg", "OP-DAI.svg", false},
};

const char* FileFor(const IconRow& row, const std::string& network) {
    if (row.any_network || network == "Ethereum" || network == "Ethereum Sepolia") {
        return row.ethereum;
    }
    if (network == "Arbitrum One" || network == "Arbitrum Sepolia") {
        return row.arbitrum;
    }
    if (network == "OP Mainnet" || network == "OP Sepolia") {
        return row.optimism;
    }
    return nullptr;
}
}  // namespace

std::string GetCoinIconPath(const CoinPtr& coin) {
    static std::once_flag registered;
    std::call_once(registered, RegisterCoinIconResources);
    for (const IconRow& row : kIcons) {
        if (coin->code == row.code) {
            const char* file = FileFor(row, coin->network_name);
            return file ? std::string(":/res/svg/currencies/") + file : std::string();
        }
    }
    return {};
}

std::string GetCoinIconStyleSheet(const CoinPtr& coin) {
    return "background-color: rgba(0, 0, 0, 0); image: url(" + GetCoinIconPath(coin) + ");";
}

}  // namespace velkor::core::coins
