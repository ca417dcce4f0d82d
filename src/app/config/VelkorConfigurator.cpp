#include "app/config/VelkorConfigurator.h"

#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "app/utils/ThreadSafety.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

// The built-in documents are compiled into this static library; a program that links it but never
// names a symbol of the resource object would otherwise lose them at link time.
static void InitBuiltInConfigResources() {
    Q_INIT_RESOURCE(velkor_config);
}

namespace velkor::config {

using json = nlohmann::json;

namespace {

const QString kBuiltInConfig = QStringLiteral(":/config/config.json");
const QString kBuiltInBlockchainSettings = QStringLiteral(":/config/blockchain-settings.json");
const QString kBuiltInOrderbookSettings = QStringLiteral(":/config/orderbook-settings.json");

// ---- file access ----

namespace fs = velkor::filesystem;

// Writes go through the thread's context; a truncating write replaces the file only once every
// byte is on disk, so a crash never leaves a half-written configuration behind.
bool WriteTextFile(const QString& path, const QString& text) {
    return fs::GetContext()->file.WriteTextFile(path, text, QIODevice::WriteOnly);
}

bool CopyFile(const QString& from, const QString& to) {
    const auto bytes = fs::File::ReadBinFile(from);
    return bytes && fs::GetContext()->file.WriteBinFile(to, *bytes, QIODevice::WriteOnly);
}

// ---- documents ----

// Comments are allowed; never throws. A failed parse gives the discarded value.
json Parse(const QString& text) {
    return json::parse(text.toStdString(), nullptr, false, true);
}

bool IsDocument(const json& doc) {
    return !doc.is_discarded() && !doc.is_null();
}

std::optional<QString> ReadBuiltIn(const QString& resource) {
    static std::once_flag once;
    std::call_once(once, InitBuiltInConfigResources);
    return fs::File::ReadResourceTextFile(resource);
}

// The wallet id names a folder inside the application-data folder; an id that is not one plain
// folder name could reach files outside it.
bool IsUsableWalletId(const std::string& walletId) {
    if (walletId.empty() || walletId == "." || walletId == "..") {
        return false;
    }
    return walletId.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

QString WalletFilePath(const std::string& walletId, const QString& name) {
    QString path = fs::GetAppDataPath() + QDir::separator() + QString::fromStdString(walletId);
    if (!name.isEmpty()) {
        path += QDir::separator() + name;
    }
    return QDir::fromNativeSeparators(path);
}

// Documents by the path they were read from: the application-data folder follows the environment,
// and a document read under one folder must never be served for another.
struct Cache {
    utils::Mutex mutex;
    std::map<std::string, std::pair<bool, json>> config GUARDED_BY(mutex);
    std::map<std::string, std::pair<bool, json>> blockchain_settings GUARDED_BY(mutex);
};

Cache& GetCache() {
    static Cache cache;
    return cache;
}

// `documents` names which of the cache's tables holds the kind of document read.
bool LoadCached(std::map<std::string, std::pair<bool, json>> Cache::*documents, const std::string& walletId,
                const QString& path, const json* override, json& out) {
    if (!IsUsableWalletId(walletId)) {
        VLOG_ERROR(log::Main) << "refusing configuration of wallet id '" << walletId << "'";
        return false;
    }
    Cache& cache = GetCache();
    utils::LockGuard lock(cache.mutex);
    if (fs::GetContext() == nullptr) {
        return false;
    }
    auto& entries = cache.*documents;
    const std::string key = path.toStdString();
    auto found = entries.find(key);
    if (found != entries.end()) {
        out = found->second.second;
        return found->second.first;
    }
    auto& entry = entries[key];
    entry = {false, json()};
    const auto text = fs::File::ReadTextFile(path);
    if (!text) {
        return false;
    }
    json doc = Parse(*text);
    if (!IsDocument(doc)) {
        return false;
    }
    if (override != nullptr) {
        doc.merge_patch(*override);
    }
    entry = {true, doc};
    out = std::move(doc);
    return true;
}

// A file that reads fine but holds no JSON object (garbage, an empty file after a crash, a bare
// value) can never be used or upgraded in place.
bool HoldsCorruptDocument(const QString& path) {
    const auto text = fs::File::ReadTextFile(path);
    if (!text) {
        return false;  // unreadable: what it holds is unknown, so it is left alone
    }
    const json doc = Parse(*text);
    return doc.is_discarded() || !doc.is_object();
}

// Keeps the file beside the original under a timestamped name, then writes `replacement` in its
// place; `why` says in the log why it was replaced. When the backup cannot be made the file is
// left alone rather than lost.
void ReplaceKeepingBackup(const QString& path, const QString& replacement, const char* why) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString backup = path + QLatin1Char('.') + stamp + QStringLiteral(".bak");
    for (int n = 1; fs::File::Exists(backup); ++n) {
        backup =
            path + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(n) + QStringLiteral(".bak");
    }
    if (!CopyFile(path, backup)) {
        VLOG_ERROR(log::Main) << "cannot back up configuration " << path.toStdString();
        return;
    }
    VLOG_WARN(log::Main) << "configuration " << path.toStdString() << " " << why << "; kept as "
                         << backup.toStdString() << " and replaced by the built-in copy";
    if (!WriteTextFile(path, replacement)) {
        VLOG_ERROR(log::Main) << "cannot write configuration " << path.toStdString();
    }
}

void ReplaceCorruptFile(const QString& path, const QString& builtInText) {
    ReplaceKeepingBackup(path, builtInText, "cannot be parsed");
}

// Creates a missing wallet file from the built-in text, byte for byte.
void InstallFresh(const QString& path, const QString& resource) {
    fs::EnsureAppDataPath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!fs::Dir::Exists(folder)) {
        fs::GetContext()->dir.MakePath(folder);
    }
    if (const auto text = ReadBuiltIn(resource)) {
        if (!WriteTextFile(path, *text)) {
            VLOG_ERROR(log::Main) << "cannot write configuration " << path.toStdString();
        }
    }
}

// The built-in document and its text; nothing when the resource is missing or unparsable.
std::optional<std::pair<QString, json>> LoadBuiltIn(const QString& resource) {
    auto text = ReadBuiltIn(resource);
    if (!text) {
        return std::nullopt;
    }
    json doc = Parse(*text);
    if (doc.is_discarded()) {
        return std::nullopt;
    }
    return std::make_pair(std::move(*text), std::move(doc));
}

QString Serialise(const json& doc) {
    return QString::fromStdString(doc.dump(4));
}

// ---- path reads ----

// The value at `path` below `doc`, or nullptr when a key is missing or a non-object is in the way.
const json* Find(const json& doc, std::initializer_list<std::string_view> path) {
    const json* node = &doc;
    for (const auto key : path) {
        if (!node->is_object()) {
            return nullptr;
        }
        const auto it = node->find(key);
        if (it == node->end()) {
            return nullptr;
        }
        node = &*it;
    }
    return node;
}

std::optional<std::string> AsText(const json* value) {
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

// Integers (a negative one reinterpreted), unsigned integers and floating-point values truncated
// toward zero; booleans and everything else give no value.
std::optional<uint64_t> AsUnsigned(const json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number_unsigned()) {
        return value->get<uint64_t>();
    }
    if (value->is_number_integer()) {
        return static_cast<uint64_t>(value->get<int64_t>());
    }
    if (value->is_number_float()) {
        const double d = std::trunc(value->get<double>());
        if (d >= 0 && d < 18446744073709551616.0) {
            return static_cast<uint64_t>(d);
        }
        if (d < 0 && d >= -9223372036854775808.0) {
            return static_cast<uint64_t>(static_cast<int64_t>(d));
        }
    }
    return std::nullopt;
}

// An array whose elements are all text; anything else gives no value.
std::optional<std::vector<std::string>> AsTextArray(const json* value) {
    if (value == nullptr || !value->is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> result;
    result.reserve(value->size());
    for (const auto& element : *value) {
        if (!element.is_string()) {
            return std::nullopt;
        }
        result.push_back(element.get<std::string>());
    }
    return result;
}

QUrl ToUrl(const std::string& text) {
    return QUrl(QString::fromStdString(text), QUrl::TolerantMode);
}

// ---- confirmations ----

// A count as a number or a boolean; any other JSON type raises the library's type error.
int32_t ReadCount(const json& value) {
    constexpr int32_t kMin = 1;
    constexpr int32_t kMax = 100;
    if (value.is_number_unsigned()) {
        const uint64_t n = value.get<uint64_t>();
        return n > uint64_t(kMax) ? kMax : n < uint64_t(kMin) ? kMin : static_cast<int32_t>(n);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        return d > kMax ? kMax : d < kMin ? kMin : static_cast<int32_t>(d);
    }
    if (value.is_number_integer()) {
        const int64_t n = value.get<int64_t>();
        return n > kMax ? kMax : n < kMin ? kMin : static_cast<int32_t>(n);
    }
    return std::clamp(value.get<int32_t>(), kMin, kMax);  // boolean, or throws
}

void ReadEntry(const json& entry, const std::string& name, Confirmations& out) {
    out.name = QString::fromStdString(name);
    if (!entry.is_object()) {
        return;
    }
    const std::pair<const char*, int32_t*> counts[] = {
        {"deploy-confirmations-min", &out.deploy},
        {"fund-confirmations-min", &out.fund},
        {"redeem-confirmations-min", &out.redeem},
        {"refund-confirmations-min", &out.refund},
    };
    for (const auto& [key, field] : counts) {
        const auto it = entry.find(key);
        if (it != entry.end()) {
            *field = ReadCount(*it);
        }
    }
}

// Finds `key` in `object` itself, else in the "tokens" objects of its members (in ascending key
// order), where a member named `tokenKey` also matches.
bool Search(const json& object, const std::string& key, const std::string& tokenKey, bool nested,
            Confirmations& out) {
    if (object.is_object()) {
        const auto it = object.find(key);
        if (it != object.end()) {
            ReadEntry(*it, key, out);
            return true;
        }
    }
    // Iterating a non-object that has elements fails in key(), which is the error callers see.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& member = it.key();
        if (nested && member == tokenKey) {
            ReadEntry(it.value(), member, out);
            return true;
        }
        if (it.value().is_object()) {
            const auto tokens = it.value().find("tokens");
            if (tokens != it.value().end() && Search(*tokens, key, tokenKey, true, out)) {
                return true;
            }
        }
    }
    return false;
}

// Creates, repairs or upgrades one wallet file from its built-in copy. `upgrade` answers the
// document to write over a usable wallet document, or nothing to leave the file alone.
//
// `repair` answers the text that replaces a corrupt file, from the corrupt text and the built-in
// document; without it the built-in text is installed as it is.
using RepairFunc = std::function<QString(const QString& corrupt, const std::pair<QString, json>& builtIn)>;

void InstallFile(const std::string& walletId, const QString& path, const QString& resource,
                 bool (VelkorConfigurator::*load)(json&),
                 const std::function<std::optional<json>(const json&, const json&)>& upgrade,
                 const RepairFunc& repair = {}) {
    if (!IsUsableWalletId(walletId) || fs::GetContext() == nullptr) {
        return;
    }
    if (!fs::File::Exists(path)) {
        InstallFresh(path, resource);
        return;
    }
    try {
        json current;
        VelkorConfigurator configurator(walletId);
        const bool loaded = (configurator.*load)(current);
        const auto builtIn = LoadBuiltIn(resource);
        if (!builtIn) {
            return;
        }
        // Upgrading what cannot be read would leave a stub: no network type in a configuration,
        // every confirmation count silently at 1 in the blockchain settings.
        if (!loaded || !current.is_object()) {
            if (HoldsCorruptDocument(path)) {
                const auto corrupt = fs::File::ReadTextFile(path);
                ReplaceCorruptFile(path, repair && corrupt ? repair(*corrupt, *builtIn) : builtIn->first);
            }
            return;
        }
        if (const auto upgraded = upgrade(current, builtIn->second)) {
            if (!WriteTextFile(path, Serialise(*upgraded))) {
                VLOG_ERROR(log::Main) << "cannot write configuration " << path.toStdString();
            }
        }
    } catch (const std::exception& e) {
        // A wallet document of an unexpected shape is left as it is; the unlock goes on.
        VLOG_ERROR(log::Main) << "cannot upgrade " << path.toStdString() << ": " << e.what();
    }
}

// A configuration that can open a wallet: an object naming its network and that network's
// database file.
bool IsUsableConfig(const json& doc) {
    if (!doc.is_object()) {
        return false;
    }
    const auto net = AsText(Find(doc, {"common", "net-type"}));
    return net && (*net == "mainnet" || *net == "testnet") && AsText(Find(doc, {*net, "database-name"}));
}

// The network of a wallet whose configuration is damaged: from what is left of the file, else
// from the newest backup of it that names one, else from the only network whose database the
// wallet's folder holds; nothing when none of them tells.
std::optional<std::string> WalletNetType(const std::string& walletId, const json& damaged,
                                         const QString& damagedText) {
    const auto named = [](const json& doc) -> std::optional<std::string> {
        auto net = doc.is_object() ? AsText(Find(doc, {"common", "net-type"})) : std::nullopt;
        if (net && (*net == "mainnet" || *net == "testnet")) {
            return net;
        }
        return std::nullopt;
    };
    if (auto net = named(damaged)) {
        return net;
    }
    // A text that no longer parses may still name it.
    static const QRegularExpression netType(QStringLiteral("\"net-type\"\\s*:\\s*\"(mainnet|testnet)\""));
    if (const auto match = netType.match(damagedText); match.hasMatch()) {
        return match.captured(1).toStdString();
    }
    const QFileInfo config(VelkorConfigurator::GetConfigPath(walletId));
    QDir folder(config.absolutePath());
    const QStringList backups = folder.entryList({config.fileName() + QStringLiteral(".*.bak")}, QDir::Files,
                                                 QDir::Time);
    for (const QString& name : backups) {
        if (const auto text = fs::File::ReadTextFile(folder.filePath(name))) {
            if (auto net = named(Parse(*text))) {
                return net;
            }
        }
    }
    const bool mainnet = fs::File::Exists(folder.filePath(QStringLiteral("quorvex-mainnet.db")));
    const bool testnet = fs::File::Exists(folder.filePath(QStringLiteral("quorvex-testnet.db")));
    if (mainnet != testnet) {
        return std::string(testnet ? "testnet" : "mainnet");
    }
    return std::nullopt;
}

}  // namespace

VelkorConfigurator::VelkorConfigurator(std::string walletId, const json* override)
    : wallet_id_(std::move(walletId)),
      override_(override != nullptr ? std::make_shared<const json>(*override) : nullptr) {}

VelkorConfigurator::~VelkorConfigurator() = default;

bool VelkorConfigurator::GetConfig(json& out) {
    return LoadCached(&Cache::config, wallet_id_, GetConfigPath(wallet_id_), override_.get(), out);
}

bool VelkorConfigurator::GetBlockchainSettings(json& out) {
    return LoadCached(&Cache::blockchain_settings, wallet_id_, GetBlockchainSettingsPath(wallet_id_),
                      nullptr, out);
}

void VelkorConfigurator::InstallConfig(const std::string& walletId) {
    if (!IsUsableWalletId(walletId) || fs::GetContext() == nullptr) {
        return;
    }
    const QString path = GetConfigPath(walletId);
    if (!fs::File::Exists(path)) {
        InstallFresh(path, kBuiltInConfig);
        return;
    }
    const auto builtIn = LoadBuiltIn(kBuiltInConfig);
    const auto text = fs::File::ReadTextFile(path);
    if (!builtIn || !text) {
        return;  // unreadable: what it holds is unknown, so it is left alone
    }
    try {
        const json current = Parse(*text);
        // The wallet's network outlives any repair or upgrade: a test-network wallet given the
        // built-in main-network choice would open an empty store of the wrong network.
        const auto keepNetwork = [&](const std::optional<std::string>& net) {
            if (!net || GetNetType(builtIn->second, std::nullopt) == net) {
                return builtIn->first;
            }
            json replacement = builtIn->second;
            replacement["common"]["net-type"] = *net;
            return Serialise(replacement);
        };
        if (!IsUsableConfig(current)) {
            // Without its network type or database name the file opens no wallet; left in
            // place it never would again.
            ReplaceKeepingBackup(path, keepNetwork(WalletNetType(walletId, current, *text)),
                                 "is damaged (no network type or database name)");
            return;
        }
        const auto have = ReadUnsigned(current, "common", "config-version");
        const auto want = ReadUnsigned(builtIn->second, "common", "config-version");
        // A file without a version was written by hand and is the user's to keep; an older one
        // is replaced by the built-in copy, and kept beside it with the user's own entries.
        if (have && want && *want > *have) {
            ReplaceKeepingBackup(path, keepNetwork(GetNetType(current, std::nullopt)),
                                 "is older than the built-in copy");
        }
    } catch (const std::exception& e) {
        VLOG_ERROR(log::Main) << "cannot upgrade " << path.toStdString() << ": " << e.what();
    }
}

void VelkorConfigurator::InstallBlockchainSettings(const std::string& walletId) {
    InstallFile(walletId, GetBlockchainSettingsPath(walletId), kBuiltInBlockchainSettings,
                &VelkorConfigurator::GetBlockchainSettings,
                [](const json& current, const json& builtIn) -> std::optional<json> {
                    const auto have = ReadUnsigned(current, "common", "version");
                    const auto want = ReadUnsigned(builtIn, "common", "version");
                    if (have && want && *want <= *have) {
                        return std::nullopt;
                    }
                    // Built-in keys are added; every value the wallet already has wins. Throws
                    // when the wallet's "common" is not an object.
                    json merged = current;
                    merged.merge_patch(builtIn);
                    merged.merge_patch(current);
                    if (want) {
                        merged["common"]["version"] = *want;
                    }
                    return merged;
                });
}

void VelkorConfigurator::InstallOrderbookSettings(const std::string& walletId) {
    if (!IsUsableWalletId(walletId) || fs::GetContext() == nullptr) {
        return;
    }
    const QString path = GetOrderbookSettingsPath(walletId);
    if (!fs::File::Exists(path) && ReadBuiltIn(kBuiltInOrderbookSettings)) {
        InstallFresh(path, kBuiltInOrderbookSettings);
    }
}

void VelkorConfigurator::ClearCache(const std::string& walletId) {
    utils::LockGuard lock(GetCache().mutex);
    GetCache().config.erase(GetConfigPath(walletId).toStdString());
    GetCache().blockchain_settings.erase(GetBlockchainSettingsPath(walletId).toStdString());
}

void VelkorConfigurator::Preload(const std::string& walletId, const json* override) {
    VelkorConfigurator configurator(walletId, override);
    json ignored;
    configurator.GetConfig(ignored);
    configurator.GetBlockchainSettings(ignored);
}

QString VelkorConfigurator::GetWalletFolderPath(const std::string& walletId) {
    return WalletFilePath(walletId, QString());
}

QString VelkorConfigurator::GetConfigPath(const std::string& walletId) {
    return WalletFilePath(walletId, QStringLiteral("config.json"));
}

QString VelkorConfigurator::GetBlockchainSettingsPath(const std::string& walletId) {
    return WalletFilePath(walletId, QStringLiteral("blockchain-settings.json"));
}

QString VelkorConfigurator::GetOrderbookSettingsPath(const std::string& walletId) {
    return WalletFilePath(walletId, QStringLiteral("orderbook-settings.json"));
}

std::optional<uint64_t> VelkorConfigurator::ReadUnsigned(const json& doc, const std::string& section,
                                                         const std::string& key) {
    return AsUnsigned(Find(doc, {section, key}));
}

std::optional<uint64_t> VelkorConfigurator::GetLogLevel(const json& config,
                                                        std::optional<uint64_t> fallback) {
    const auto level = AsUnsigned(Find(config, {"common", "log-level"}));
    return level ? level : fallback;
}

std::optional<std::string> VelkorConfigurator::GetNetType(const json& config,
                                                          std::optional<std::string> fallback) {
    auto netType = AsText(Find(config, {"common", "net-type"}));
    return netType ? netType : fallback;
}

std::optional<std::string> VelkorConfigurator::GetDatabaseName(const json& config,
                                                               std::optional<std::string> fallback) {
    const auto net = GetNetType(config, std::nullopt);
    if (!net) {
        return fallback;
    }
    auto name = AsText(Find(config, {*net, "database-name"}));
    return name ? name : fallback;
}

std::optional<ServerSettings> VelkorConfigurator::GetServerSettings(const json& config,
                                                                    const std::string& server) {
    const auto net = GetNetType(config, std::nullopt);
    if (!net) {
        return std::nullopt;
    }
    ServerSettings settings;
    const json* entry = Find(config, {*net, "servers", server});
    if (entry == nullptr) {
        return settings;
    }
    if (const auto url = AsText(Find(*entry, {"block-explorer", "be-url"}))) {
        settings.explorer_url = ToUrl(*url);
    }
    if (const auto url = AsText(Find(*entry, {"block-explorer", "be-api-url"}))) {
        settings.explorer_api_url = ToUrl(*url);
    }
    if (auto path = AsText(Find(*entry, {"block-explorer", "tx-url"}))) {
        settings.tx_path = std::move(*path);
    }
    if (auto key = AsText(Find(*entry, {"block-explorer", "api-key"}))) {
        settings.api_key = std::move(*key);
    }
    if (const auto nodes = AsTextArray(Find(*entry, {"nodes"}))) {
        for (const auto& node : *nodes) {
            settings.nodes.push_back(ToUrl(node));
        }
    }
    // A value that is no port (0, or above 65535, which would wrap to another port) is left out.
    for (const auto& [name, key] : {std::pair{"main", "rpc-bind-port-main"}, std::pair{"swaps", "rpc-bind-port-swaps"}}) {
        if (const auto port = AsUnsigned(Find(*entry, {"rpc-server", key})); port && *port >= 1 && *port <= 65535) {
            settings.rpc_ports[name] = static_cast<uint16_t>(*port);
        }
    }
    if (auto files = AsTextArray(Find(*entry, {"tls", "ca-files"}))) {
        settings.ca_files = std::move(*files);
    }
    if (auto prints = AsTextArray(Find(*entry, {"tls", "cert-sha256"}))) {
        settings.cert_sha256 = std::move(*prints);
    }
    // A negative rate is no rate (it would read back as an enormous one).
    if (const json* floor = Find(*entry, {"min-fee-rate"}); floor != nullptr && floor->is_number() && *floor >= 0) {
        settings.min_fee_rate = AsUnsigned(floor);
    }
    // A checkpoint is taken only whole: a height without its hash would anchor the chain to
    // whatever block a server shows there.
    const json* height = Find(*entry, {"checkpoint", "height"});
    const json* hash = Find(*entry, {"checkpoint", "hash"});
    if (height != nullptr && height->is_number_integer() && height->get<int64_t>() >= 0 && hash != nullptr &&
        hash->is_string() && hash->get<std::string>().size() == 64 &&
        hash->get<std::string>().find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
        settings.checkpoint = ServerSettings::Checkpoint{height->get<int64_t>(), utils::ToLower(hash->get<std::string>())};
    }
    return settings;
}

std::optional<std::vector<std::string>> VelkorConfigurator::GetBootstrapNodes(
    const json& config, std::optional<std::vector<std::string>> fallback) {
    const auto net = GetNetType(config, std::nullopt);
    if (!net) {
        return fallback;
    }
    auto nodes = AsTextArray(Find(config, {*net, "servers", "order-service", "bootstrap-nodes"}));
    return nodes ? nodes : fallback;
}

MarketDataSettings VelkorConfigurator::GetMarketDataSettings(const json& config) {
    MarketDataSettings settings;
    const json* entry = Find(config, {"market-data"});
    if (entry == nullptr || !entry->is_object()) {
        return settings;
    }
    if (const json* exchanges = Find(*entry, {"exchanges"}); exchanges != nullptr && exchanges->is_object()) {
        for (const auto& [name, url] : exchanges->items()) {
            if (url.is_string()) {
                settings.exchange_urls[name] = url.get<std::string>();
            }
        }
    }
    settings.finance_cookie_url = AsText(Find(*entry, {"finance-cookie-url"})).value_or("");
    settings.finance_api_url = AsText(Find(*entry, {"finance-api-url"})).value_or("");
    settings.nonkyc_api_url = AsText(Find(*entry, {"nonkyc-api-url"})).value_or("");
    settings.ca_file = AsText(Find(*entry, {"ca-file"})).value_or("");
    return settings;
}

updater::UpdaterSettings VelkorConfigurator::GetUpdaterSettings(const json& config) {
    updater::UpdaterSettings settings = updater::UpdaterSettings::Defaults();
    const json* entry = Find(config, {"updater"});
    if (entry == nullptr || !entry->is_object()) {
        return settings;
    }
    settings.ipns_name = AsText(Find(*entry, {"ipns-name"})).value_or(settings.ipns_name);
    if (const json* gateways = Find(*entry, {"gateways"}); gateways != nullptr && gateways->is_array()) {
        std::vector<std::string> list;
        for (const json& gateway : *gateways) {
            if (gateway.is_string()) {
                list.push_back(gateway.get<std::string>());
            }
        }
        settings.gateways = std::move(list);
    }
    settings.update_url = AsText(Find(*entry, {"update-url"})).value_or(settings.update_url);
    settings.signing_public_key = AsText(Find(*entry, {"signing-public-key"})).value_or(settings.signing_public_key);
    settings.ca_file = AsText(Find(*entry, {"ca-file"})).value_or(settings.ca_file);
    return settings;
}

std::optional<std::string> VelkorConfigurator::GetRelaySharedKey(const json& config) {
    const auto net = GetNetType(config, std::nullopt);
    if (!net) {
        return std::nullopt;
    }
    const json* key = Find(config, {*net, "servers", "order-service", "shared-key"});
    if (key == nullptr || !key->is_string()) {
        return std::nullopt;
    }
    std::string text = key->get<std::string>();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool hex = text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    return hex ? std::optional<std::string>(text) : std::nullopt;
}

Confirmations VelkorConfigurator::GetConfirmations(const json& settings, const std::string& coin,
                                                   const std::string& tokenKey) {
    Confirmations result;
    const json* rules = Find(settings, {"transaction-confirmations"});
    if (rules == nullptr || !rules->is_object() || !rules->contains("rick-model")) {
        return result;
    }
    const auto model = rules->at("rick-model").get<std::string>();
    const json* counts = Find(*rules, {"models", model});
    if (counts == nullptr) {
        return result;
    }
    Confirmations found;
    if (Search(*counts, coin, tokenKey, false, found) || Search(*counts, "Default", tokenKey, false, found)) {
        return found;
    }
    return result;
}

std::string VelkorConfigurator::GetSwapContract(const json& settings, bool testnet) {
    const json* value = Find(settings, {"swap-contracts", testnet ? "testnet" : "mainnet"});
    if (value == nullptr || !value->is_string()) {
        return std::string();
    }
    std::string address = value->get<std::string>();
    if (address.size() != 42 || address[0] != '0' || (address[1] != 'x' && address[1] != 'X')) {
        return std::string();
    }
    for (size_t i = 2; i < address.size(); ++i) {
        const char c = address[i];
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::string();
        }
        address[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    address[1] = 'x';
    return address;
}

SwapTimings VelkorConfigurator::GetSwapTimings(const json& settings) {
    SwapTimings timings;
    const json* section = Find(settings, {"swap-timings"});
    if (section == nullptr) {
        return timings;
    }
    // A value replaces its default only when it is a whole number in range: a typo must never
    // become a lock time of zero, which would let a counterparty take its coins back at once.
    // `pair` is empty for the values that all pairs share.
    auto read = [section](std::string_view pair, std::string_view key, uint64_t max) -> std::optional<uint64_t> {
        const json* value = pair.empty() ? Find(*section, {key}) : Find(*section, {pair, key});
        if (value == nullptr || !value->is_number_integer()) {
            return std::nullopt;
        }
        const bool negative = !value->is_number_unsigned() && value->get<int64_t>() < 0;
        const uint64_t n = negative ? 0 : value->get<uint64_t>();
        return n >= 1 && n <= max ? std::optional<uint64_t>(n) : std::nullopt;
    };
    const std::tuple<std::string_view, int64_t*> milliseconds[] = {
        {"start-timeout-ms", &timings.start_timeout_ms},
        {"fund-timeout-ms", &timings.fund_timeout_ms},
        {"resend-interval-ms", &timings.resend_interval_ms},
        {"message-lifetime-ms", &timings.message_lifetime_ms},
        {"utc-check-timeout-ms", &timings.utc_check_timeout_ms},
        {"utc-max-difference-ms", &timings.utc_max_difference_ms},
    };
    for (const auto& [key, field] : milliseconds) {
        if (const auto n = read({}, key, static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
            *field = static_cast<int64_t>(*n);
        }
    }
    const std::tuple<std::string_view, std::string_view, uint32_t*, uint64_t> seconds[] = {
        {"", "locktime-tolerance", &timings.locktime_tolerance, UINT32_MAX},
        {"btc-btc", "locktime-1", &timings.btc_btc_locktime_1, UINT32_MAX},
        {"btc-btc", "locktime-2", &timings.btc_btc_locktime_2, UINT32_MAX},
        {"btc-btc", "funding-margin", &timings.btc_btc_funding_margin, UINT32_MAX},
        {"btc-btc", "spare-locktime", &timings.btc_btc_spare_locktime, UINT32_MAX},
        {"btc-btc", "max-fee-percent", &timings.btc_btc_max_fee_percent, 99},
        {"btc-btc", "fee-bump-after", &timings.btc_btc_fee_bump_after, UINT32_MAX},
        {"btc-eth", "locktime-1", &timings.btc_eth_locktime_1, UINT32_MAX},
        {"btc-eth", "locktime-2", &timings.btc_eth_locktime_2, UINT32_MAX},
        {"btc-eth", "fund-timeout", &timings.btc_eth_fund_timeout, UINT32_MAX},
        {"eth-eth", "locktime-1", &timings.eth_eth_locktime_1, UINT32_MAX},
        {"eth-eth", "locktime-2", &timings.eth_eth_locktime_2, UINT32_MAX},
        {"eth-eth", "fund-timeout", &timings.eth_eth_fund_timeout, UINT32_MAX},
        {"xmr-btc", "lock-units", &timings.xmr_btc_lock_units, 0xFFFF},
        {"xmr-eth", "window-1", &timings.xmr_eth_window_1, UINT32_MAX},
        {"xmr-eth", "window-2", &timings.xmr_eth_window_2, UINT32_MAX},
        {"xmr-eth", "refund-margin", &timings.xmr_eth_refund_margin, UINT32_MAX},
    };
    for (const auto& [pair, key, field, max] : seconds) {
        if (const auto n = read(pair, key, max)) {
            *field = static_cast<uint32_t>(*n);
        }
    }
    return timings;
}

}  // namespace velkor::config
