// Frames from an Electrum server: split into lines, matched to the waiting requests by id, and
// read by every request type. The text "{ID}" in an input stands for the id of a waiting request,
// so that replies reach the readers. Nothing may throw out of the dispatch, and a settled
// request holds either its value or a velkor::core::Error.

#include "FuzzSupport.h"

#include "app/utils/TextUtils.h"
#include "core/PendingRequests.h"
#include "core/bitcoin/electrum/GenesisHeaderMessage.h"
#include "core/bitcoin/electrum/RequestBalanceMessage.h"
#include "core/bitcoin/electrum/RequestBlockHeadersMessage.h"
#include "core/bitcoin/electrum/RequestEstimateFeeMessage.h"
#include "core/bitcoin/electrum/RequestHistoryMessage.h"
#include "core/bitcoin/electrum/RequestTipHeightMessage.h"
#include "core/bitcoin/electrum/RequestTransactionVerboseMessage.h"
#include "core/bitcoin/electrum/RequestUnspentMessage.h"
#include "core/bitcoin/electrum/SendTransactionMessage.h"
#include "core/bitcoin/electrum/SubscribeScriptHashMessage.h"

#include <chrono>
#include <functional>
#include <future>
#include <optional>

namespace velkor::fuzz::electrum_replies_fuzz {

using namespace velkor::core;
using namespace velkor::core::bitcoin::electrum;

namespace {

template <typename Message, typename... Arguments>
void Exercise(const QByteArray& input, const Arguments&... arguments) {
    PendingRequests pending;
    auto message = std::make_shared<Message>(arguments...);
    auto future = message->GetFuture();
    pending.Add(message);
    QByteArray frame = input;
    frame.replace("{ID}", message->GetId().toString().toUtf8());
    const auto result = pending.DispatchFrame(frame);
    FUZZ_CHECK(result.notifications.size() <= result.lines);
    message.reset();
    pending.FailAll(Error{9, "end"});
    // Every way out settles the promise: a value, a reply's error, or the final failure.
    FUZZ_CHECK(future.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    try {
        future.get();
    } catch (const Error&) {
    }
}

// Whatever the server answers for the genesis header, the hash told is none or 64 hex digits, and
// the network check takes it for every server section and network type.
void ExerciseGenesis(const QByteArray& input) {
    PendingRequests pending;
    std::optional<std::string> told;
    auto message = std::make_shared<GenesisHeaderMessage>([&](const std::string& hash) { told = hash; });
    pending.Add(message);
    QByteArray frame = input;
    frame.replace("{ID}", message->GetId().toString().toUtf8());
    pending.DispatchFrame(frame);
    if (told) {
        FUZZ_CHECK(told->empty() || (told->size() == 64 && utils::IsPlainHex(*told)));
        for (const char* server : {"bitcoin", "orvelle"}) {
            for (const bool testnet : {false, true}) {
                const auto mismatch = GenesisHeaderMessage::CheckNetwork(server, testnet, *told);
                FUZZ_CHECK(!mismatch || (!mismatch->expected.empty() && !mismatch->found.empty()));
            }
        }
    }
    message.reset();
    pending.FailAll(Error{9, "end"});
}

}  // namespace

VELKOR_FUZZ_TARGET(electrum_replies) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Exercise<RequestBalanceMessage>(input, std::string("ab"));
    Exercise<RequestHistoryMessage>(input, std::string("ab"));
    Exercise<RequestTransactionVerboseMessage>(input, std::string("ab"));
    Exercise<RequestUnspentMessage>(input, std::string("ab"));
    Exercise<RequestEstimateFeeMessage>(input, 3);
    Exercise<SendTransactionMessage>(input, std::string("00"));
    Exercise<SubscribeScriptHashMessage>(input, std::string("ab"));
    Exercise<RequestTipHeightMessage>(input);
    Exercise<RequestBlockHeadersMessage>(input, int64_t(5), int64_t(11));
    Exercise<GenesisHeaderMessage>(input, std::function<void(const std::string&)>());
    ExerciseGenesis(input);
    return 0;
}
}  // namespace velkor::fuzz::electrum_replies_fuzz
