// Swap peer messages as they arrive from the relay: every wire message type parsed from the same
// bytes; whatever parses serialises to bytes that parse to the same message again.

#include "FuzzSupport.h"

#include "core/statemachine/swaps/coinswap/SwapMessageValidator.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"

#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-confirm.pb.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <nlohmann/json.hpp>

namespace velkor::fuzz::swap_messages_fuzz {

using namespace velkor::swaps::coinswap::protocol;
using velkor::core::statemachine::swaps::coinswap::SwapMessageValidator;
using velkor::core::statemachine::swaps::coinswap::SwapPair;

namespace {

// The actions whose tables hold numbers.
const char* const kNumberedActions[] = {"utc-timestamp", "communication-data-request", "xxx-fund-send",
                                        "btc-fund-send",  "xmr-fund-send",              "btc-init-tx-send"};

// A peer message's data as the arrival check takes it, in every pair: the check never throws, and
// whatever it lets through holds each of its 32-bit numbers whole, read one way by every handler.
void CheckArrival(const std::string& action, const nlohmann::json& data) {
    for (const SwapPair pair : {SwapPair::BtcBtc, SwapPair::BtcEth, SwapPair::EthEth, SwapPair::XmrBtc, SwapPair::XmrEth}) {
        if (SwapMessageValidator::Check(pair, action, data)) {
            continue;
        }
        FUZZ_CHECK(data.is_object());
        using Kind = SwapMessageValidator::Kind;
        for (const SwapMessageValidator::Field& field : *SwapMessageValidator::FieldsOf(pair, action)) {
            const bool thirtyTwoBits = field.kind == Kind::LockTime || field.kind == Kind::Seconds ||
                                       field.kind == Kind::RelativeLock || field.kind == Kind::Index ||
                                       field.kind == Kind::Height;
            const auto found = data.find(field.key);
            if (thirtyTwoBits && found != data.end() && !found->is_null()) {
                bool whole = true;
                try {
                    velkor::core::statemachine::swaps::coinswap::v1::JsonToUInt32(*found);
                } catch (const std::runtime_error&) {
                    whole = false;
                }
                FUZZ_CHECK(whole);
            }
        }
    }
}

template <typename Message>
void CheckRoundTrip(const uint8_t* data, size_t size) {
    Message message;
    if (!message.ParseFromArray(data, static_cast<int>(size))) {
        return;
    }
    const std::string bytes = message.SerializeAsString();
    FUZZ_CHECK(bytes.size() == message.ByteSizeLong());
    Message back;
    FUZZ_CHECK(back.ParseFromString(bytes));
    FUZZ_CHECK(back.SerializeAsString() == bytes);
}

// The action's data is the JSON text the swap steps read; a message with a payload of either kind
// also reads as that payload alone.
void CheckPayloads(const uint8_t* data, size_t size) {
    GenericP2pMessage message;
    if (!message.ParseFromArray(data, static_cast<int>(size))) {
        return;
    }
    if (message.has_coin_swap_action()) {
        FUZZ_CHECK(message.payload_case() == GenericP2pMessage::kCoinSwapAction);
        const std::string& text = message.coin_swap_action().data();
        const auto parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) {
            FUZZ_CHECK(nlohmann::json::parse(parsed.dump()) == parsed);
            CheckArrival(message.coin_swap_action().action(), parsed);
        }
        CoinSwapAction copy;
        FUZZ_CHECK(copy.ParseFromString(message.coin_swap_action().SerializeAsString()));
        FUZZ_CHECK(copy.data() == text);
    }
    if (message.has_message_confirm()) {
        FUZZ_CHECK(message.payload_case() == GenericP2pMessage::kMessageConfirm);
    }
}

}  // namespace

VELKOR_FUZZ_TARGET(swap_messages) {
    velkor::fuzz::SilenceProtobufLogs();
    CheckRoundTrip<GenericP2pMessage>(data, size);
    CheckRoundTrip<GenericP2pMessageArray>(data, size);
    CheckRoundTrip<CoinSwapAction>(data, size);
    CheckRoundTrip<MessageConfirm>(data, size);
    CheckRoundTrip<MessageQueue>(data, size);
    CheckRoundTrip<MessageQueueArray>(data, size);
    CheckPayloads(data, size);
    // The bytes as a message's JSON data itself, under each name whose table holds numbers.
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!json.is_discarded()) {
        for (const char* action : kNumberedActions) {
            CheckArrival(action, json);
        }
    }
    return 0;
}
}  // namespace velkor::fuzz::swap_messages_fuzz
