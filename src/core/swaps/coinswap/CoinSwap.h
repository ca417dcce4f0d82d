#pragma once

// The record of one swap: the trade it runs, this side's role and keys, what both sides
// exchanged, chain facts, state-machine bookkeeping, the step log, the unacknowledged peer
// messages and the road map. Its JSON object is the stored form of a swap.
//
// Copies copy every value and JSON part but share the trade, the coins, the key guards and the
// road map's points table. A worker thread owns a running record; a copy handed to another
// thread should carry GetRoadMap().Clone() so later point-state changes stay apart.

#include "core/swaps/coinswap/ISwap.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapKeys.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/swaps/coinswap/SwapRoadMap.h"

#include <QMetaType>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::coins {
struct Coin;
class Coins;
}  // namespace velkor::core::coins

namespace velkor::core::trades {
class ITrade;
}

namespace velkor::swaps::coinswap::protocol {
class MessageQueueArray;
}

namespace velkor::core::swaps::coinswap {

struct DataPart;

class CoinSwap : public ISwap {
public:
    using TradePtr = std::shared_ptr<trades::ITrade>;
    using CoinPtr = std::shared_ptr<coins::Coin>;
    using MessageQueueArray = velkor::swaps::coinswap::protocol::MessageQueueArray;

    static constexpr int32_t kSwapType = 1;

    // An empty record.
    CoinSwap();
    // A record for `trade` made at `creation_timestamp` (ms); the swap id is the trade's id.
    CoinSwap(TradePtr trade, int64_t creation_timestamp);
    CoinSwap(const CoinSwap& other);
    CoinSwap& operator=(const CoinSwap& other);
    // A moved-from record may only be assigned to or destroyed.
    CoinSwap(CoinSwap&& other) noexcept;
    CoinSwap& operator=(CoinSwap&& other) noexcept;
    ~CoinSwap() override;

    std::unique_ptr<ISwap> CreateFromJson(const nlohmann::json& json) const override;
    std::unique_ptr<ISwap> Clone() const override;
    int64_t GetCreationTimestamp() const override;
    int32_t GetSwapType() const override { return kSwapType; }
    bool IsEqual(const ISwap& other) const override;
    void ToJson(nlohmann::json& json) const override;
    void FromJson(const nlohmann::json& json) override;

    const std::string& GetSwapId() const;
    const TradePtr& GetTrade() const;
    Role GetRole() const;
    void SetRole(Role role);
    bool IsErrorMode() const;
    void SetErrorMode(bool error_mode);
    SwapKeys& GetSwapKeys();
    const SwapKeys& GetSwapKeys() const;
    DataPart& GetCommunication();
    const DataPart& GetCommunication() const;
    DataPart& GetBlockchainState();
    const DataPart& GetBlockchainState() const;
    const std::vector<SwapLog>& GetSwapLogs() const;
    // Appends a copy of `entry`; returns this record.
    CoinSwap& AddSwapLog(const SwapLog& entry);
    MessageQueueArray& GetSendQueue();
    const MessageQueueArray& GetSendQueue() const;
    CoinPtr& GetAlphaCoin();
    const CoinPtr& GetAlphaCoin() const;
    CoinPtr& GetBetaCoin();
    const CoinPtr& GetBetaCoin() const;
    SwapRoadMap& GetRoadMap();
    const SwapRoadMap& GetRoadMap() const;

    // The whole JSON parts, for the store and the views.
    const nlohmann::json& GetStateData() const;
    const nlohmann::json& GetPermissionsData() const;
    nlohmann::json& GetPermissionsData();
    const nlohmann::json& GetScanData() const;
    nlohmann::json& GetScanData();

    // state_data["common"][key]: a copy, or nothing when absent.
    std::optional<nlohmann::json> GetCommonData(const std::string& key) const;
    // Stores a copy, creating "common"; writing into a part of another JSON kind throws.
    void SetCommonData(const std::string& key, const nlohmann::json& value);
    // The elements of state_data["states"][name], or nothing when absent; a non-array throws.
    std::optional<std::vector<nlohmann::json>> GetStatesData(const std::string& name) const;
    // Appends to state_data["states"][name], creating each level.
    void SetStatesData(const std::string& name, const nlohmann::json& value);
    // state_data["sub-sm-states"][machine]["common"][key]
    std::optional<nlohmann::json> GetSubStateMachineData(const std::string& machine,
                                                         const std::string& key) const;
    void SetSubStateMachineData(const std::string& machine, const std::string& key,
                                const nlohmann::json& value);
    // Appends to state_data["sub-sm-states"][machine]["states"][name].
    void SetSubStateMachineStates(const std::string& machine, const std::string& name,
                                  const nlohmann::json& value);

    // "common" key "swap-status-text"; a stored value that is not text throws.
    std::optional<std::string> GetSwapStatusText() const;
    void SetSwapStatusText(const std::string& text);
    // "common" keys "swap-is-finished" / "state-machine-finished": false when absent; a stored
    // value that is not a bool throws.
    bool IsSwapFinished() const;
    bool IsStateMachineFinished() const;

    // transaction_data[key]: nothing unless transaction_data is an object holding the key.
    std::optional<nlohmann::json> GetTransactionData(const std::string& key) const;
    // Stores a copy, turning a null transaction_data into an object.
    void SetTransactionData(const std::string& key, const nlohmann::json& value);

    // Finds the coins of the trade's alpha and beta assets by coin uid. False, with both coins
    // unchanged, without coin lists or trade, or when either coin is unknown.
    bool ResolveCoins(const std::shared_ptr<coins::Coins>& coins);

    // Coins, swap id, trade with both orders, a role and both key guards are all present.
    bool IsValid() const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

// Both record kinds of the JSON library's free conversions: to_json starts from an empty object.
void to_json(nlohmann::json& json, const CoinSwap& swap);
void from_json(const nlohmann::json& json, CoinSwap& swap);

// Registers CoinSwap, lists of them and SwapRoadMap under their qualified names.
void RegisterCoinSwapMetaTypes();

}  // namespace velkor::core::swaps::coinswap

Q_DECLARE_METATYPE(velkor::core::swaps::coinswap::CoinSwap)
Q_DECLARE_METATYPE(std::vector<velkor::core::swaps::coinswap::CoinSwap>)
