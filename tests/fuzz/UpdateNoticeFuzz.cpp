// Relay payloads as the update notice receiver gets them: any message of the relay, parsed as an
// update notice and checked against the publisher's key. Only a notice signed with the key can
// ask for an update check: the seeds hold the only notices ever signed with the test key, so a
// check asked for by anything but the one fresh CHECK_FOR_UPDATE among them is a forgery; and
// that notice, with its signature in either of its two equivalent forms, is never refused.

#include "FuzzSupport.h"

#include "protocol/private/dev_request.pb.h"
#include "updater/IP2pUpdateRequestListener.h"
#include "updater/UpdateNotificationReceiver.h"

#include <string>

namespace velkor::fuzz::update_notice_fuzz {

namespace {

// The public half of the key the seeds were signed with (a key that exists only for tests).
const std::string kTestPublicKey =
    "04dd5f88187e4761311df296ed740a31f967a62429542ec04fec0bf06e0d8467701aa91ca08a0ba9e5823c537268a045aabbbade5ce48f62"
    "dae174f43443aefed4";

// The fresh notice of the seeds: CHECK_FOR_UPDATE issued at 2100-01-01 00:00 UTC, and its
// signature with the low and with the high s.
constexpr int64_t kFreshTimestamp = 4102444800000000000;
const std::string kFreshSignature =
    "c6e847e80c4562faaa490d7b0ecd0a82f5fb95ec2c383907dbcee70fa4fcd5bf7933bef1316b1d68e73f43a0989255da83ad1177af9ffff"
    "752fe71a3c793f3a9";
const std::string kFreshSignatureHighS =
    "c6e847e80c4562faaa490d7b0ecd0a82f5fb95ec2c383907dbcee70fa4fcd5bf86cc410ece94e29718c0bc5f676daa243701cb6effa8a0"
    "446cd3ece908a24d98";

class CountingListener : public velkor::updater::IP2pUpdateRequestListener {
public:
    void OnUpdateRequest() override { ++calls; }
    int calls = 0;
};

}  // namespace

VELKOR_FUZZ_TARGET(update_notice) {
    velkor::fuzz::SilenceProtobufLogs();
    static velkor::updater::UpdateNotificationReceiver receiver(nullptr, kTestPublicKey);
    CountingListener listener;
    receiver.SetListener(&listener);
    receiver.OnP2PMessage(P2PMessage{velkor::fuzz::ToText(data, size), "fuzz", false});
    receiver.SetListener(nullptr);
    FUZZ_CHECK(listener.calls <= 1);

    DevRequest notice;
    const bool parsed = notice.ParseFromArray(data, static_cast<int>(size));
    const bool theFreshNotice = parsed && notice.type() == CHECK_FOR_UPDATE && notice.timestamp() == kFreshTimestamp;
    if (listener.calls == 1) {
        FUZZ_CHECK(theFreshNotice);
    }
    if (theFreshNotice && (notice.signature() == kFreshSignature || notice.signature() == kFreshSignatureHighS)) {
        FUZZ_CHECK(listener.calls == 1);
    }
    return 0;
}
}  // namespace velkor::fuzz::update_notice_fuzz
