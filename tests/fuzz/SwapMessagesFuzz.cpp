// Swap peer messages as they arrive from the relay: every wire message type parsed from the same
// bytes; whatever parses serialises to bytes that parse to the same message again.

#include "FuzzSupport.h"

#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-confirm.pb.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <nlohmann/json.hpp>

using namespace velkor::swaps::coinswap::protocol;

namespace {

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velkor::fuzz::SilenceProtobufLogs();
    CheckRoundTrip<GenericP2pMessage>(data, size);
    CheckRoundTrip<GenericP2pMessageArray>(data, size);
    CheckRoundTrip<CoinSwapAction>(data, size);
    CheckRoundTrip<MessageConfirm>(data, size);
    CheckRoundTrip<MessageQueue>(data, size);
    CheckRoundTrip<MessageQueueArray>(data, size);
    CheckPayloads(data, size);
    return 0;
}
