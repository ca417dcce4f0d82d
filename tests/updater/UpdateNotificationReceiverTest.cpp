/*
 * Checks which relay messages an UpdateNotificationReceiver turns into update requests, which it
 * drops, and which dropped ones leave a warning in the log. A case builds a Receiver fixture,
 * delivers payloads through its loopback gateway and compares the listener's count. Nothing waits
 * in between, so the tests rely on a message being handled before Receive returns. Notices are
 * signed with the shared test key; HighS and Der rewrite such a signature into other forms.
 */
#include "UpdateTestSupport.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "updater/IP2pUpdateRequestListener.h"
#include "updater/UpdateNotificationReceiver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using velkor::test::LoopbackGateway;
using velkor::test::LoopbackNetwork;
using velkor::test::NanosFromNow;
using velkor::test::SignForUpdate;
using velkor::test::TestSigningPublicKey;
using velkor::test::UpdateNotice;
using velkor::updater::UpdateNotificationReceiver;

namespace {

struct CountingRequests : velkor::updater::IP2pUpdateRequestListener {
    int calls = 0;
    void OnUpdateRequest() override { ++calls; }
};

// Members are destroyed in reverse order, so the receiver goes before the listener and the gateway
// whose addresses it was given. Keep it declared last.
struct Receiver {
    LoopbackNetwork network;
    LoopbackGateway gateway{network, "wallet"};
    CountingRequests listener;
    UpdateNotificationReceiver receiver;

    explicit Receiver(const std::string& key = TestSigningPublicKey()) : receiver(&gateway, key) {
        receiver.SetListener(&listener);
    }
    // Runs before any member is destroyed, so the network stops while the gateway, listener and
    // receiver still exist.
    ~Receiver() { network.Stop(); }
    // Through the relay stand-in the receiver registered with.
    void Deliver(const std::string& payload, bool direct = false) {
        P2PMessage message{payload, "publisher"};
        message.direct = direct;
        gateway.Receive(message);
    }
};

// The same signature with s replaced by n - s: as valid under plain ECDSA.
std::string HighS(const std::string& signature) {
    static const std::string kOrder = "fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141";
    const auto n = velkor::utils::FromHex(kOrder);
    auto bytes = velkor::utils::FromHex(signature);
    int borrow = 0;
    // Subtracts byte by byte from the low end, big-endian; r in bytes 0 to 31 stays as it is. If
    // the last byte of s is 0x50, 0x41 - 0x50 is -15, stored as 241 with a borrow of 1 for the
    // next byte.
    for (int i = 31; i >= 0; --i) {
        const int d = n[i] - bytes[32 + i] - borrow;
        borrow = d < 0 ? 1 : 0;
        bytes[32 + i] = static_cast<uint8_t>(d + (borrow ? 256 : 0));
    }
    return velkor::utils::ToHex(bytes);
}

// The signature as DER: SEQUENCE of two INTEGERs, each with a 0 byte in front when its top bit is set.
std::string Der(const std::string& signature) {
    const auto raw = velkor::utils::FromHex(signature);
    std::vector<uint8_t> out;
    for (int part = 0; part < 2; ++part) {
        std::vector<uint8_t> value(raw.begin() + part * 32, raw.begin() + part * 32 + 32);
        // DER wants the shortest form, so leading zeros go, except one that keeps the next byte's
        // top bit from reading as a sign. The size check leaves one byte for a value of zero.
        while (value.size() > 1 && value[0] == 0 && value[1] < 0x80) {
            value.erase(value.begin());
        }
        if (value[0] >= 0x80) {
            value.insert(value.begin(), 0);
        }
        // A value has at most 33 bytes, so one length byte is enough.
        out.push_back(0x02);
        out.push_back(static_cast<uint8_t>(value.size()));
        out.insert(out.end(), value.begin(), value.end());
    }
    // The contents are at most 2 * (2 + 33) = 70 bytes, below the 128 from which DER needs a
    // longer length form. The size is taken before the two header bytes go in.
    out.insert(out.begin(), {0x30, static_cast<uint8_t>(out.size())});
    return velkor::utils::ToHex(out);
}

}  // namespace

TEST(UpdateNotificationReceiver, AsksForOneCheckPerFreshCorrectlySignedCheckNotice) {
    // The altered cases share this timestamp, well inside the accepted age, so a refusal comes
    // from the alteration and not from the time.
    const int64_t tenSecondsAgo = NanosFromNow(-10);
    const std::string notice = UpdateNotice(0, tenSecondsAgo);
    const std::string valid = SignForUpdate("0" + std::to_string(tenSecondsAgo));
    const std::string bumped = "0" + std::to_string(tenSecondsAgo + 1);
    const std::string separated = "0:" + std::to_string(tenSecondsAgo);
    // Passed by pointer, because a null pointer would make UpdateNotice sign the notice properly.
    const std::string empty;
    const std::string highS = HighS(valid);
    const std::string der = Der(valid);
    // 126 digits are 63 bytes, one short of r and s.
    const std::string truncated = valid.substr(0, 126);
    const std::string notHex = std::string(127, 'a') + "g";

    struct Case {
        const char* name;
        std::string payload;
        int calls;
    };
    const Case cases[] = {
        {"fresh", notice, 1},
        {"an hour ahead", UpdateNotice(0, NanosFromNow(3600)), 1},
        {"119 s old", UpdateNotice(0, NanosFromNow(-119)), 1},
        {"121 s old", UpdateNotice(0, NanosFromNow(-121)), 0},
        {"unknown type", UpdateNotice(1, tenSecondsAgo), 0},
        {"type 5", UpdateNotice(5, tenSecondsAgo), 0},
        {"timestamp changed after signing", UpdateNotice(0, tenSecondsAgo, &bumped), 0},
        {"signed with a separator", UpdateNotice(0, tenSecondsAgo, &separated), 0},
        {"empty signature", UpdateNotice(0, tenSecondsAgo, nullptr, &empty), 0},
        {"DER signature", UpdateNotice(0, tenSecondsAgo, nullptr, &der), 0},
        {"short signature", UpdateNotice(0, tenSecondsAgo, nullptr, &truncated), 0},
        {"signature not hex", UpdateNotice(0, tenSecondsAgo, nullptr, &notHex), 0},
        {"high s", UpdateNotice(0, tenSecondsAgo, nullptr, &highS), 1},
        {"order-book text", R"({"jsonrpc":"2.0","method":"ping","params":{"orders":[]}})", 0},
        {"garbage", std::string("\x0a\xff\xff\xff", 4), 0},
        {"empty payload", "", 0},  // parses as a notice without a signature
    };
    for (const Case& c : cases) {
        // A new receiver for each case, so a count comes from one payload alone.
        Receiver r;
        r.Deliver(c.payload);
        EXPECT_EQ(r.listener.calls, c.calls) << c.name;
    }

    // Nothing is remembered: the same notice again is a second check.
    Receiver r;
    r.Deliver(notice);
    r.Deliver(notice);
    EXPECT_EQ(r.listener.calls, 2);
}

TEST(UpdateNotificationReceiver, AMalformedKeySettingRejectsEveryNoticeWithoutFailing) {
    const std::string good = TestSigningPublicKey();
    std::string offCurve = good;
    // Picks a digit that differs from the present one in every case. Length and prefix stay right,
    // but the point no longer lies on the curve.
    offCurve.back() = offCurve.back() == '0' ? '1' : '0';
    // A good key is 130 digits: 04, then x and y. These are nothing, the prefix alone, one byte
    // too few, one too many, the right length without hex digits, and a point off the curve.
    const std::string keys[] = {"", "04", good.substr(0, 128), good + "00", "04" + std::string(128, 'z'), offCurve};
    for (const std::string& key : keys) {
        Receiver r(key);
        r.Deliver(UpdateNotice(0, NanosFromNow(-1)));
        EXPECT_EQ(r.listener.calls, 0) << key;
        EXPECT_FALSE(r.receiver.VerifySignature("0", SignForUpdate("0"))) << key;
    }
    // The counter-check: with the good key the same call succeeds, so the refusals above are due
    // to the keys.
    EXPECT_TRUE(Receiver().receiver.VerifySignature("012", SignForUpdate("012")));
}

TEST(UpdateNotificationReceiver, OtherRelayTrafficIsIgnoredQuietlyAndOnlyAForgedNoticeIsWarnedAbout) {
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    velkor::SetupLogging(3, logs.path().toStdString());
    // What two wallets exchange during a swap, to each other's address and, as the relay may also
    // carry it, on the shared topic; and an order-book broadcast.
    using velkor::swaps::coinswap::protocol::GenericP2pMessage;
    GenericP2pMessage action;
    action.set_uuid("5b0c4a8e-1f7d-4c39-9d2e-7a6b5c4d3e2f");
    action.set_type(GenericP2pMessage::CoinSwapAction);
    action.mutable_coin_swap_action()->set_uuid("a1b2");
    action.mutable_coin_swap_action()->set_action("fund-send");
    action.mutable_coin_swap_action()->set_swap_id("HeaxR9W0pyYFTYsSqU3VJUtbE3Dxv6gh");
    action.mutable_coin_swap_action()->set_data(R"({"status":"success"})");
    GenericP2pMessage confirm;
    confirm.set_uuid("5b0c4a8e-1f7d-4c39-9d2e-7a6b5c4d3e30");
    confirm.set_type(GenericP2pMessage::MessageConfirm);
    confirm.mutable_message_confirm();
    const std::string swapMessages[] = {action.SerializeAsString(), confirm.SerializeAsString()};
    {
        // The scope ends the receiver before the log is read.
        Receiver r;
        for (const std::string& payload : swapMessages) {
            r.Deliver(payload, true);
            r.Deliver(payload, false);
        }
        r.Deliver(R"({"jsonrpc":"2.0","method":"ping","params":{"orders":[]}})");
        r.Deliver("");
        // A notice whose signature has the right form but is not the publisher's.
        const int64_t now = NanosFromNow(-1);
        // Made with the right key over a timestamp one nanosecond later, so its form is correct
        // and only the verification can refuse it.
        const std::string forged = SignForUpdate("0" + std::to_string(now + 1));
        r.Deliver(UpdateNotice(0, now, nullptr, &forged));
        // A real notice sent to this node's address is not how the publisher speaks.
        r.Deliver(UpdateNotice(0, now), true);
        EXPECT_EQ(r.listener.calls, 0);
    }
    velkor::ResetLogging();
    QFile file(QDir(logs.path()).filePath("quorvex.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Exactly one: none would mean the forged notice went unreported, more that ordinary traffic,
    // the empty payload or the direct notice was warned about.
    EXPECT_EQ(text.count("invalid signature"), 1) << text.toStdString();
}
