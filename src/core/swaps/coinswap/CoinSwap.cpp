/*
 * Holds the record of one swap behind a private struct and converts it to JSON and back. ToJson
 * writes the whole record as one object, while FromJson lays the keys it finds over the current
 * values, which lets CreateFromJson start from a copy. State-machine bookkeeping is free-form JSON
 * in state_data, a tree of "common", "states" and "sub-sm-states" that the keyed getters and
 * setters walk; the status text and the finished flags are entries of "common". The coins come
 * from ResolveCoins or from JSON, and IsValid tells whether coins, trade, role and keys are in
 * place. Nothing here locks.
 */
#include "core/swaps/coinswap/CoinSwap.h"

#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/orders/IOrder.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/JsonNumbers.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/trades/Trade.h"

#include <QByteArray>
#include <nlohmann/json.hpp>

#include <utility>

namespace velkor::core::swaps::coinswap {

using json = nlohmann::json;

// The copy constructor and copy assignment rely on this struct's memberwise copy: the JSON parts
// and logs are duplicated, the trade and coins only gain another owner. A new field also needs its
// line in IsEqual, ToJson and FromJson, or it is ignored in comparisons and lost when stored.
struct CoinSwap::Data {
    int64_t creation_timestamp = 0;
    std::string swap_id;
    TradePtr trade;
    Role role = Role::None;
    bool error_mode = false;
    SwapKeys swap_keys;
    DataPart communication;
    DataPart blockchain_state;
    // These four parts start as JSON null, not as empty objects; the first keyed write turns them
    // into objects.
    json state_data;
    json permissions_data;
    json transaction_data;
    json scan_data;
    std::vector<SwapLog> swap_logs;
    MessageQueueArray send_queue;
    CoinPtr alpha_coin;
    CoinPtr beta_coin;
    SwapRoadMap road_map;
};

namespace {

// These keys are part of the stored form, so changing one makes the data of existing records
// unreachable. "common" and "states" occur again inside each machine's entry under
// "sub-sm-states".
constexpr const char* kCommon = "common";
constexpr const char* kStates = "states";
constexpr const char* kSubStates = "sub-sm-states";

// The value under `key` when `value` is an object holding it; nullptr
// otherwise.
const json* Member(const json& value, const std::string& key) {
    if (!value.is_object()) {
        return nullptr;
    }
    const auto found = value.find(key);
    // The pointer leads into `value` and must not outlive it or a change to it. A key that holds
    // JSON null counts as found.
    return found == value.end() ? nullptr : &*found;
}

// Detaches a Member result from the record. A stored JSON null gives an optional that holds null,
// so it stays distinct from an absent key.
std::optional<json> CopyOf(const json* value) {
    return value ? std::optional<json>(*value) : std::nullopt;
}

// The inner braces form one key-value pair, so the result is an object; null `data` still leaves
// the key in place.
json DataObject(const json& data) {
    return json{{"data", data}};
}

// The only trade kind is 1, "Trade"; any other kind is written "None".
std::string TradeTypeName(const trades::ITrade& trade) {
    return trade.GetType() == 1 ? "Trade" : "None";
}

// Serialised messages are arbitrary bytes, which a JSON string cannot carry, hence the Base64
// text.
json SendQueueToJson(const CoinSwap::MessageQueueArray& queue) {
    const std::string bytes = queue.SerializeAsString();
    const QByteArray base64 = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64();
    return json{{"queue", base64.toStdString()}};
}

// Characters outside the Base64 alphabet are skipped; bytes that do not parse
// give an empty queue.
CoinSwap::MessageQueueArray SendQueueFromJson(const json& value) {
    CoinSwap::MessageQueueArray queue;
    // Without a "queue" key the queue stays empty; a "queue" that is not text throws.
    const json* text = Member(value, "queue");
    if (!text) {
        return queue;
    }
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(text->get<std::string>()));
    if (!queue.ParseFromArray(bytes.constData(), static_cast<int>(bytes.size()))) {
        // A failed parse can leave the messages read before the fault, so they are dropped rather
        // than kept as half a queue.
        queue.Clear();
    }
    return queue;
}

// ToJson writes a missing trade as {"data": null} without "type"; that form gives an empty pointer
// here, so a record without a trade reads back the same way.
CoinSwap::TradePtr TradeFromJson(const json& value) {
    const json* data = Member(value, "data");
    if (!data || !data->is_object() || !Member(value, "type")) {
        return nullptr;
    }
    auto trade = std::make_shared<trades::Trade>();
    trade->FromJson(*data);
    return trade;
}

// A new coin when "data" holds an object; an empty pointer otherwise.
CoinSwap::CoinPtr CoinFromJson(const json& value) {
    CoinSwap::CoinPtr coin;
    coins::CoinPtrFromJson(value, coin);
    return coin;
}

json CoinToJson(const CoinSwap::CoinPtr& coin) {
    json out;
    coins::CoinPtrToJson(out, coin);
    return out;
}

}  // namespace

CoinSwap::CoinSwap() : d_(std::make_unique<Data>()) {}

// The id must be read before the trade is moved into the record, because the move empties the
// parameter. Without a trade the swap id stays empty and IsValid is false.
CoinSwap::CoinSwap(TradePtr trade, int64_t creation_timestamp) : d_(std::make_unique<Data>()) {
    d_->creation_timestamp = creation_timestamp;
    if (trade) {
        d_->swap_id = trade->GetId();
    }
    d_->trade = std::move(trade);
}

CoinSwap::CoinSwap(const CoinSwap& other) : ISwap(other), d_(std::make_unique<Data>(*other.d_)) {}

CoinSwap& CoinSwap::operator=(const CoinSwap& other) {
    if (this != &other) {
        // The new data is complete before the old is released, so a copy that throws leaves this
        // record as it was.
        d_ = std::make_unique<Data>(*other.d_);
    }
    return *this;
}

// Defaulted here rather than in the header because deleting Data needs its full definition. A move
// hands over only the pointer, leaving the source with a null d_ that nearly every other method
// would dereference.
CoinSwap::CoinSwap(CoinSwap&& other) noexcept = default;
CoinSwap& CoinSwap::operator=(CoinSwap&& other) noexcept = default;
CoinSwap::~CoinSwap() = default;

// Keys absent from `value` keep this record's values. FromJson puts new trade and coin objects in
// place of the shared ones instead of altering them, so this record keeps its own.
std::unique_ptr<ISwap> CoinSwap::CreateFromJson(const json& value) const {
    auto copy = std::make_unique<CoinSwap>(*this);
    copy->FromJson(value);
    return copy;
}

std::unique_ptr<ISwap> CoinSwap::Clone() const {
    return std::make_unique<CoinSwap>(*this);
}

int64_t CoinSwap::GetCreationTimestamp() const {
    return d_->creation_timestamp;
}

bool CoinSwap::IsEqual(const ISwap& other_swap) const {
    const auto* other = dynamic_cast<const CoinSwap*>(&other_swap);
    if (!other) {
        return false;
    }
    const Data& a = *d_;
    const Data& b = *other->d_;
    // Plain fields are compared first, so records that differ there never reach the serialising of
    // both send queues.
    return a.creation_timestamp == b.creation_timestamp && a.swap_id == b.swap_id &&
           trades::TradesEqual(a.trade, b.trade) && a.role == b.role && a.error_mode == b.error_mode &&
           a.swap_keys == b.swap_keys && a.communication == b.communication &&
           a.blockchain_state == b.blockchain_state && a.state_data == b.state_data &&
           a.permissions_data == b.permissions_data && a.transaction_data == b.transaction_data &&
           a.scan_data == b.scan_data && a.swap_logs == b.swap_logs &&
           SendQueuesEqual(a.send_queue, b.send_queue) && coins::CoinPtrEqual(a.alpha_coin, b.alpha_coin) &&
           coins::CoinPtrEqual(a.beta_coin, b.beta_coin) && a.road_map == b.road_map;
}

void CoinSwap::ToJson(json& out) const {
    const Data& d = *d_;
    // Kept when there is no trade; TradeFromJson turns it back into an empty pointer.
    json trade = DataObject(nullptr);
    if (d.trade) {
        json data;
        d.trade->ToJson(data);
        trade = json{{"data", std::move(data)}, {"type", TradeTypeName(*d.trade)}};
    }
    json logs = json::array();
    for (const SwapLog& entry : d.swap_logs) {
        // emplace_back appends a null element and returns a reference to it, which is then filled
        // in place.
        SwapLogToJson(logs.emplace_back(), entry);
    }
    json road_map;
    d.road_map.ToJson(road_map);

    out = json::object();
    out["alpha_coin"] = CoinToJson(d.alpha_coin);
    out["beta_coin"] = CoinToJson(d.beta_coin);
    // The two DataPart members are wrapped in a "data" object that FromJson unwraps; the plain
    // JSON parts are written bare.
    out["blockchain_state"] = DataObject(d.blockchain_state.data);
    out["communication"] = DataObject(d.communication.data);
    out["creation_timestamp"] = d.creation_timestamp;
    out["error_mode"] = d.error_mode;
    out["permissions_data"] = d.permissions_data;
    out["road_map"] = std::move(road_map);
    out["role"] = RoleToString(d.role);
    out["scan_data"] = d.scan_data;
    out["send_queue"] = SendQueueToJson(d.send_queue);
    out["state_data"] = d.state_data;
    out["swap_id"] = d.swap_id;
    // Only the derivation paths are stored. The redeem and refund keys are not, so a new record
    // read from this object needs them set separately before IsValid can hold.
    out["swap_keys"] = json{{"htlc_redeem_path", d.swap_keys.htlc_redeem_path.ToString()},
                            {"htlc_refund_path", d.swap_keys.htlc_refund_path.ToString()}};
    out["swap_logs"] = std::move(logs);
    out["trade"] = std::move(trade);
    out["transaction_data"] = d.transaction_data;
}

// Merges rather than resets: reading {"role": "Bob"} changes the role and nothing else.
void CoinSwap::FromJson(const json& in) {
    if (!in.is_object()) {
        return;
    }
    Data& d = *d_;
    // Keys are applied one by one: a key that fails leaves the earlier ones read.
    if (const json* v = Member(in, "creation_timestamp")) {
        // Floating-point timestamps are accepted too: 1500.0 reads as 1500.
        d.creation_timestamp = JsonToInt64(*v);
    }
    if (const json* v = Member(in, "swap_id")) {
        d.swap_id = v->get<std::string>();
    }
    if (const json* v = Member(in, "trade")) {
        d.trade = TradeFromJson(*v);
    }
    if (const json* v = Member(in, "role")) {
        // Unlike the text and bool fields, a role never throws: a number or unknown text becomes
        // None, and IsValid then fails.
        d.role = v->is_string() ? RoleFromString(v->get<std::string>()) : Role::None;
    }
    if (const json* v = Member(in, "error_mode")) {
        d.error_mode = v->get<bool>();
    }
    if (const json* v = Member(in, "swap_keys")) {
        // Both paths are read into locals first, so one that is not text throws while the old keys
        // and paths are still in place. The entry is replaced as a whole: a missing path becomes a
        // default one instead of keeping the old.
        hdwallet::DerivationPath redeem;
        hdwallet::DerivationPath refund;
        if (const json* path = Member(*v, "htlc_redeem_path")) {
            redeem = hdwallet::DerivationPath::FromString(path->get<std::string>());
        }
        if (const json* path = Member(*v, "htlc_refund_path")) {
            refund = hdwallet::DerivationPath::FromString(path->get<std::string>());
        }
        d.swap_keys.Release();
        d.swap_keys.htlc_redeem_path = std::move(redeem);
        d.swap_keys.htlc_refund_path = std::move(refund);
    }
    if (const json* v = Member(in, "communication")) {
        // A part without "data" becomes null, as in a new record, instead of keeping its old
        // content.
        d.communication.data = CopyOf(Member(*v, "data")).value_or(nullptr);
    }
    if (const json* v = Member(in, "blockchain_state")) {
        d.blockchain_state.data = CopyOf(Member(*v, "data")).value_or(nullptr);
    }
    if (const json* v = Member(in, "state_data")) {
        d.state_data = *v;
    }
    if (const json* v = Member(in, "permissions_data")) {
        d.permissions_data = *v;
    }
    if (const json* v = Member(in, "transaction_data")) {
        d.transaction_data = *v;
    }
    if (const json* v = Member(in, "scan_data")) {
        d.scan_data = *v;
    }
    if (const json* v = Member(in, "swap_logs")) {
        // Collected aside, so an entry that fails to read, or a value that is not an array, leaves
        // the old log list whole.
        std::vector<SwapLog> logs;
        for (const json& entry : v->get_ref<const json::array_t&>()) {
            logs.push_back(SwapLogFromJson(entry));
        }
        d.swap_logs = std::move(logs);
    }
    if (const json* v = Member(in, "send_queue")) {
        d.send_queue = SendQueueFromJson(*v);
    }
    if (const json* v = Member(in, "alpha_coin")) {
        d.alpha_coin = CoinFromJson(*v);
    }
    if (const json* v = Member(in, "beta_coin")) {
        d.beta_coin = CoinFromJson(*v);
    }
    if (const json* v = Member(in, "road_map")) {
        // Filling a fresh map keeps the old one when reading throws, and avoids writing into a
        // points table that copies of this record share.
        SwapRoadMap road_map;
        road_map.FromJson(*v);
        d.road_map = std::move(road_map);
    }
}

// References returned by this and the getters below lead into d_, which assigning another record
// replaces; do not hold one across an assignment.
const std::string& CoinSwap::GetSwapId() const {
    return d_->swap_id;
}
const CoinSwap::TradePtr& CoinSwap::GetTrade() const {
    return d_->trade;
}
Role CoinSwap::GetRole() const {
    return d_->role;
}
void CoinSwap::SetRole(Role role) {
    d_->role = role;
}
bool CoinSwap::IsErrorMode() const {
    return d_->error_mode;
}
void CoinSwap::SetErrorMode(bool error_mode) {
    d_->error_mode = error_mode;
}
SwapKeys& CoinSwap::GetSwapKeys() {
    return d_->swap_keys;
}
const SwapKeys& CoinSwap::GetSwapKeys() const {
    return d_->swap_keys;
}
DataPart& CoinSwap::GetCommunication() {
    return d_->communication;
}
const DataPart& CoinSwap::GetCommunication() const {
    return d_->communication;
}
DataPart& CoinSwap::GetBlockchainState() {
    return d_->blockchain_state;
}
const DataPart& CoinSwap::GetBlockchainState() const {
    return d_->blockchain_state;
}
const std::vector<SwapLog>& CoinSwap::GetSwapLogs() const {
    return d_->swap_logs;
}

CoinSwap& CoinSwap::AddSwapLog(const SwapLog& entry) {
    d_->swap_logs.push_back(entry);
    return *this;
}

CoinSwap::MessageQueueArray& CoinSwap::GetSendQueue() {
    return d_->send_queue;
}
const CoinSwap::MessageQueueArray& CoinSwap::GetSendQueue() const {
    return d_->send_queue;
}
// Replacing the pointer affects this record only, but changing the coin it points to shows in
// every copy that shares it.
CoinSwap::CoinPtr& CoinSwap::GetAlphaCoin() {
    return d_->alpha_coin;
}
const CoinSwap::CoinPtr& CoinSwap::GetAlphaCoin() const {
    return d_->alpha_coin;
}
CoinSwap::CoinPtr& CoinSwap::GetBetaCoin() {
    return d_->beta_coin;
}
const CoinSwap::CoinPtr& CoinSwap::GetBetaCoin() const {
    return d_->beta_coin;
}
SwapRoadMap& CoinSwap::GetRoadMap() {
    return d_->road_map;
}
const SwapRoadMap& CoinSwap::GetRoadMap() const {
    return d_->road_map;
}
const json& CoinSwap::GetStateData() const {
    return d_->state_data;
}
const json& CoinSwap::GetPermissionsData() const {
    return d_->permissions_data;
}
json& CoinSwap::GetPermissionsData() {
    return d_->permissions_data;
}
const json& CoinSwap::GetScanData() const {
    return d_->scan_data;
}
json& CoinSwap::GetScanData() {
    return d_->scan_data;
}

// Reads go through Member, so asking for an absent key never creates it, and a "common" that is
// not an object counts as absent.
std::optional<json> CoinSwap::GetCommonData(const std::string& key) const {
    const json* common = Member(d_->state_data, kCommon);
    return CopyOf(common ? Member(*common, key) : nullptr);
}

void CoinSwap::SetCommonData(const std::string& key, const json& value) {
    // operator[] creates missing levels: in a new record, key "a" with value 1 gives {"common":
    // {"a": 1}}.
    d_->state_data[kCommon][key] = value;
}

std::optional<std::vector<json>> CoinSwap::GetStatesData(const std::string& name) const {
    const json* states = Member(d_->state_data, kStates);
    const json* list = states ? Member(*states, name) : nullptr;
    if (!list) {
        return std::nullopt;
    }
    // get_ref throws unless the value is an array; the return then copies the whole list, so later
    // appends do not show in it.
    return list->get_ref<const json::array_t&>();
}

void CoinSwap::SetStatesData(const std::string& name, const json& value) {
    // push_back turns a missing list into an array: appending 1 and then 2 under "s" gives
    // {"states": {"s": [1, 2]}}. An array passed as `value` becomes one element and is not spliced
    // in.
    d_->state_data[kStates][name].push_back(value);
}

std::optional<json> CoinSwap::GetSubStateMachineData(const std::string& machine,
                                                     const std::string& key) const {
    // The walk ends with nothing at the first absent level, be it the machine, its "common" or the
    // key.
    const json* all = Member(d_->state_data, kSubStates);
    const json* sub = all ? Member(*all, machine) : nullptr;
    const json* common = sub ? Member(*sub, kCommon) : nullptr;
    return CopyOf(common ? Member(*common, key) : nullptr);
}

void CoinSwap::SetSubStateMachineData(const std::string& machine, const std::string& key, const json& value) {
    // Each machine has its own "common", so the same key in two machines, or in the main one, does
    // not collide.
    d_->state_data[kSubStates][machine][kCommon][key] = value;
}

void CoinSwap::SetSubStateMachineStates(const std::string& machine, const std::string& name,
                                        const json& value) {
    d_->state_data[kSubStates][machine][kStates][name].push_back(value);
}

std::optional<std::string> CoinSwap::GetSwapStatusText() const {
    const std::optional<json> text = GetCommonData("swap-status-text");
    return text ? std::optional<std::string>(text->get<std::string>()) : std::nullopt;
}

void CoinSwap::SetSwapStatusText(const std::string& text) {
    SetCommonData("swap-status-text", text);
}

bool CoinSwap::IsSwapFinished() const {
    const std::optional<json> flag = GetCommonData("swap-is-finished");
    // get<bool> does not convert: a stored 1 throws instead of counting as true.
    return flag && flag->get<bool>();
}

bool CoinSwap::IsStateMachineFinished() const {
    const std::optional<json> flag = GetCommonData("state-machine-finished");
    return flag && flag->get<bool>();
}

std::optional<json> CoinSwap::GetTransactionData(const std::string& key) const {
    return CopyOf(Member(d_->transaction_data, key));
}

void CoinSwap::SetTransactionData(const std::string& key, const json& value) {
    // The value replaces what the key held; nothing is appended, unlike the states lists.
    d_->transaction_data[key] = value;
}

bool CoinSwap::ResolveCoins(const std::shared_ptr<coins::Coins>& coins) {
    if (!coins || !d_->trade) {
        return false;
    }
    CoinPtr alpha = coins->FindByUid(d_->trade->GetAlphaAsset().coin_uid);
    if (!alpha) {
        return false;
    }
    CoinPtr beta = coins->FindByUid(d_->trade->GetBetaAsset().coin_uid);
    if (!beta) {
        return false;
    }
    // Stored only after both lookups succeed, so a new alpha coin never stands beside a beta coin
    // of an earlier lookup.
    d_->alpha_coin = std::move(alpha);
    d_->beta_coin = std::move(beta);
    return true;
}

bool CoinSwap::IsValid() const {
    const Data& d = *d_;
    // The trade is tested before its orders are asked for; moving those calls ahead would
    // dereference an empty pointer.
    return d.alpha_coin && d.beta_coin && !d.swap_id.empty() && d.trade && d.role != Role::None &&
           d.trade->GetMakerOrder() && d.trade->GetTakerOrder() && d.swap_keys.redeem_key &&
           d.swap_keys.refund_key;
}

// The JSON library finds this pair by argument-dependent lookup, so both must stay in CoinSwap's
// namespace.
void to_json(json& out, const CoinSwap& swap) {
    out = json::object();
    swap.ToJson(out);
}

// Merges like FromJson, so keys missing from `in` survive in a `swap` that was already filled.
void from_json(const json& in, CoinSwap& swap) {
    swap.FromJson(in);
}

// String-based queued connections look up argument types by name, so this must run before such a
// connection delivers these types.
void RegisterCoinSwapMetaTypes() {
    qRegisterMetaType<CoinSwap>("velkor::core::swaps::coinswap::CoinSwap");
    qRegisterMetaType<std::vector<CoinSwap>>("std::vector<velkor::core::swaps::coinswap::CoinSwap>");
    qRegisterMetaType<SwapRoadMap>("velkor::core::swaps::SwapRoadMap");
}

}  // namespace velkor::core::swaps::coinswap
