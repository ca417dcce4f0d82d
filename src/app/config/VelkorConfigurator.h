#pragma once

#include "app/config/Confirmations.h"
#include "app/config/SwapTimings.h"
#include "app/config/IConfigurator.h"
#include "app/config/MarketDataSettings.h"
#include "app/config/ServerSettings.h"
#include "updater/UpdaterSettings.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::config {

// A wallet's configuration documents ("config.json" and "blockchain-settings.json" in the
// wallet's folder), loaded once per process into caches shared by every configurator of the
// wallet, plus the installers that create and upgrade those files from the built-in copies and the
// typed readers over the documents.
//
// Loads and readers may run on any thread; the installers run during the wallet-unlock sequence,
// which clears the caches after them (ClearCache).
class VelkorConfigurator : public IConfigurator {
public:
    // `walletId` is the wallet UUID text; `override`, when given, is applied to the loaded
    // "config.json" as a JSON merge patch.
    explicit VelkorConfigurator(std::string walletId, const nlohmann::json* override = nullptr);
    ~VelkorConfigurator() override;

    // The cached or freshly loaded "config.json" (with the override applied); false when the file
    // is missing, unreadable or not JSON, and that failure stays cached until ClearCache.
    bool GetConfig(nlohmann::json& out) override;
    // The cached or freshly loaded "blockchain-settings.json"; fails and caches as GetConfig.
    bool GetBlockchainSettings(nlohmann::json& out) override;

    // Creates the wallet's "config.json" from the built-in copy, or replaces it whole when its
    // "common"/"config-version" is older than the built-in one. A file that cannot be parsed is
    // kept as a timestamped backup and the built-in copy is installed. Never throws.
    static void InstallConfig(const std::string& walletId);
    // Creates the wallet's "blockchain-settings.json" from the built-in copy, or, when its
    // "common"/"version" is missing or older, merges the built-in keys under the wallet's own
    // values. An unparsable file is backed up and replaced as above. Never throws.
    static void InstallBlockchainSettings(const std::string& walletId);
    // Creates "orderbook-settings.json" from a built-in copy when one exists (none ships).
    static void InstallOrderbookSettings(const std::string& walletId);
    // Forgets both cached documents of the wallet so that the next load reads the files again.
    static void ClearCache(const std::string& walletId);
    // Loads both documents of the wallet into the caches; results are dropped.
    static void Preload(const std::string& walletId, const nlohmann::json* override = nullptr);

    // Paths in the wallet's folder, with "/" separators.
    static QString GetWalletFolderPath(const std::string& walletId);
    static QString GetConfigPath(const std::string& walletId);
    static QString GetBlockchainSettingsPath(const std::string& walletId);
    static QString GetOrderbookSettingsPath(const std::string& walletId);

    // Typed readers. Each returns no value (or its fallback) when the path is missing or holds the
    // wrong type; none of them throws except GetConfirmations, as noted there.

    // document[section][key] as an unsigned number (integers, unsigned and floating-point values).
    static std::optional<uint64_t> ReadUnsigned(const nlohmann::json& doc, const std::string& section,
                                                const std::string& key);
    // "common"/"log-level", else `fallback`.
    static std::optional<uint64_t> GetLogLevel(const nlohmann::json& config,
                                               std::optional<uint64_t> fallback);
    // "common"/"net-type", else `fallback`.
    static std::optional<std::string> GetNetType(const nlohmann::json& config,
                                                 std::optional<std::string> fallback);
    // The selected network's "database-name", else `fallback`.
    static std::optional<std::string> GetDatabaseName(const nlohmann::json& config,
                                                      std::optional<std::string> fallback);
    // The selected network's server entry `server`; no value only when "net-type" is missing, an
    // empty record when the entry does not exist.
    static std::optional<ServerSettings> GetServerSettings(const nlohmann::json& config,
                                                           const std::string& server);
    // The relay bootstrap records of the selected network, else `fallback`.
    static std::optional<std::vector<std::string>> GetBootstrapNodes(
        const nlohmann::json& config, std::optional<std::vector<std::string>> fallback);
    // The "market-data" entry; empty fields where it or a member is missing or not text.
    static MarketDataSettings GetMarketDataSettings(const nlohmann::json& config);
    // The configuration's "updater" entry over the built-in values: "ipns-name", "gateways" (a
    // list of base addresses), "update-url", "signing-public-key" and "ca-file".
    static updater::UpdaterSettings GetUpdaterSettings(const nlohmann::json& config);
    // The relay's broadcast key of the selected network ("shared-key" beside the bootstrap
    // records): 64 hex digits in lower case; nothing when it is missing or malformed.
    static std::optional<std::string> GetRelaySharedKey(const nlohmann::json& config);
    // The confirmation counts for `coin` under the model in force, else the "Default" entry of that
    // model, else {"Default", 1, 1, 1, 1}; counts are clamped to 1..100. Throws the JSON library's
    // error when "rick-model" is not text, a count is not a number or "tokens" is malformed.
    static Confirmations GetConfirmations(const nlohmann::json& settings, const std::string& coin,
                                          const std::string& tokenKey);
    // The "swap-timings" section; each value that is missing, not a whole number or out of range
    // (zero included) keeps its default, the protocols' own value.
    static SwapTimings GetSwapTimings(const nlohmann::json& settings);
    // The shared swap contract that Monero/Ethereum swaps lock their Ethereum-side asset in, on
    // the main network or the test network ("swap-contracts" "mainnet" or "testnet"): "0x" and 40
    // hex digits in lower case. Empty when it is missing or not such an address: no contract is
    // known then, and such swaps cannot run.
    static std::string GetSwapContract(const nlohmann::json& settings, bool testnet);

private:
    std::string wallet_id_;
    std::shared_ptr<const nlohmann::json> override_;
};

}  // namespace velkor::config
