#pragma once

// What the accounts, the swap engine and the services need from the wallet they work for: its id,
// its store, its settings, its coin table, its accounts and its thread pool. The Wallet
// composition root implements it; code below the application reaches the wallet only through it,
// so it never depends on the library that builds the Wallet.

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

class IP2PGateway;
class thread_pool;

namespace velkor::config {
class IConfigurator;
}
namespace velkor::core {
struct WalletId;
}
namespace velkor::core::database {
class IVelkorDatabase;
struct DatabaseSettings;
}  // namespace velkor::core::database
namespace velkor::core::coins {
class Coins;
}
namespace velkor::core::accounts {
class IAccount;
}
namespace velkor::core::monero {
class MoneroObserver;
}
namespace velkor::core::swaps::coinswap {
class SwapClaims;
}

namespace velkor::core::wallet {

class Wallet;

class IWalletContext {
public:
    virtual ~IWalletContext() = default;

    virtual const WalletId& GetWalletId() const = 0;
    // A new store object for the wallet's database, for one piece of work on any thread.
    virtual std::shared_ptr<database::IVelkorDatabase> GetDatabase() const = 0;
    virtual const database::DatabaseSettings& GetDatabaseSettings() const = 0;
    // The client UUID of the wallet's document in braces; empty when there is none.
    virtual QString GetClientUuid() const = 0;
    virtual config::IConfigurator* GetConfigurator() const = 0;
    virtual bool IsTestnet() const = 0;
    // The wallet's "blockchain-settings.json"; null JSON when it could not be read.
    virtual const nlohmann::json& GetBlockchainSettings() const = 0;
    virtual const std::shared_ptr<coins::Coins>& GetCoins() const = 0;
    // The accounts, one per coin, in creation order.
    virtual const std::vector<accounts::IAccount*>& GetAccounts() const = 0;
    // The first account whose coin uid is `coinUid`; null when there is none.
    virtual accounts::IAccount* FindAccount(const std::string& coinUid) const = 0;
    // The relay transport; null when the wallet runs without the relay.
    virtual IP2PGateway* GetP2PGateway() const = 0;
    // The pool the accounts run their operations on.
    virtual thread_pool& GetThreadPool() = 0;
    // The observer of the "swaps" monero-wallet-rpc process, where the swaps' shared Monero
    // wallets are made; null when the wallet has no Monero back end.
    virtual monero::MoneroObserver* GetMoneroSwapsObserver() const = 0;
    // What the wallet's swaps have claimed for themselves alone (secret hashes, fundings named by
    // a peer), over every stored swap of the wallet; one per wallet, shared by all its swaps.
    virtual swaps::coinswap::SwapClaims& GetSwapClaims() = 0;

    // The context of `wallet`; null for a null wallet. Constructors that take the Wallet itself
    // reach its context this way.
    static IWalletContext* Of(Wallet* wallet);
    static const IWalletContext* Of(const Wallet* wallet);

    using Conversion = IWalletContext* (*)(Wallet* wallet);

protected:
    // Only the Wallet's own files see the complete class, so the Wallet installs the conversion of
    // its pointer to this base; every Wallet installs the same function before it hands itself out.
    static void InstallConversion(Conversion conversion);
};

}  // namespace velkor::core::wallet
