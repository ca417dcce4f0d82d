/*
 * Rebuilds the lock and cancel scripts from what the two sides agreed, kept in the swap's
 * communication data. Both builders gather the same five hex values and add one of Alice's two
 * lock times, then leave the script layout to SwapLockScripts. Nothing is cached, so a changed
 * value there gives a different script on the next call.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "app/utils/TextUtils.h"
#include "core/bitcoin/chain/Script.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "protocol/bitcoin/SwapLockScripts.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

// The scripts that hold the BTC-like side of the swap.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::protocol::bitcoin::SwapLockScripts;

namespace xmrbtc {
namespace {

// The bytes of a hex key of a section; absent, not a text or not hex throws.
SwapLockScripts::Bytes ScriptKey(const nlohmann::json& data, const char* section, const char* key) {
    const std::string text = GetJsonValue(data, section, key).get<std::string>();
    // Two hex digits make one byte, so a text of three digits such as "0a1" is refused here before
    // decoding.
    if (text.size() % 2 != 0 || !velkor::utils::IsPlainHex(text)) {
        throw std::runtime_error("invalid script key");
    }
    return velkor::utils::FromHex(text);
}

// The order is positional: Alice's secret hash, both redeem keys, both refund keys, Alice's before
// Bob's. The initializers share one type, so a swapped pair would still compile but yield another
// script.
SwapLockScripts::Keys ScriptKeys(const nlohmann::json& data) {
    return {ScriptKey(data, "alice", "secret-hash"), ScriptKey(data, "alice", "btc-pub-redeem-key"),
            ScriptKey(data, "bob", "btc-pub-redeem-key"), ScriptKey(data, "alice", "btc-pub-refund-key"),
            ScriptKey(data, "bob", "btc-pub-refund-key")};
}

// Alice's lock time of that name; absent or no number throws.
uint32_t ScriptLock(const nlohmann::json& data, const char* key) {
    return GetJsonValue(data, "alice", key).get<uint32_t>();
}

}  // namespace
}  // namespace xmrbtc

std::vector<uint8_t> WorkerCreatorXmrBtc::LocktimeToBytes(uint32_t value, bool reversed) const {
    return SwapLockScripts::LocktimeToBytes(value, reversed);
}

// SignedCancel puts these bytes last in the cancel's witness, so they must equal the script the
// lock output was made with.
velkor::core::bitcoin::chain::Script WorkerCreatorXmrBtc::BuildLockScriptBtc(IState& state) const {
    const nlohmann::json& data = SwapOf(state).GetCommunication().data;
    return velkor::core::bitcoin::chain::Script(
        SwapLockScripts::Lock(xmrbtc::ScriptKeys(data), xmrbtc::ScriptLock(data, "locktime-1")));
}

// Differs from the lock in taking the second lock time, which counts from the cancel's block.
velkor::core::bitcoin::chain::Script WorkerCreatorXmrBtc::BuildCancelScriptBtc(IState& state) const {
    const nlohmann::json& data = SwapOf(state).GetCommunication().data;
    return velkor::core::bitcoin::chain::Script(
        SwapLockScripts::Cancel(xmrbtc::ScriptKeys(data), xmrbtc::ScriptLock(data, "locktime-2")));
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
