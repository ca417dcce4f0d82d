/*
 * Checks the protobuf messages of a coin swap from three sides: their schema through descriptors,
 * their exact bytes through hex written by hand, and their registration with Qt, which finds them
 * by name and carries them in a QVariant. The messages nest: a queue array holds entries, an entry
 * holds one envelope, and the envelope holds either an acknowledgement or an action. The tests
 * build their own messages and share only the small helpers for hex and for a sample action. The
 * schema test pins the numbers and types from which the tags in the hex strings follow, so a
 * change to the schema has to be matched in both.
 */
#include "protocol/SwapMessageMetaTypes.h"
#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-confirm.pb.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QVariant>

#include <google/protobuf/descriptor.h>

#include <string>
#include <utility>
#include <vector>

namespace velkor::test::swap_messages_test {

using namespace velkor::swaps::coinswap::protocol;
using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

namespace {

// toHex() writes lower case, so the expected strings have to be lower case too. The length comes
// from the string, so zero bytes are kept.
std::string Hex(const std::string& bytes) {
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

// fromHex() skips characters that are not hex digits instead of failing, so a typing slip in a
// test string gives other bytes, not an error.
std::string Bytes(const std::string& hex) {
    return QByteArray::fromHex(QByteArray::fromStdString(hex)).toStdString();
}

// Gives the same content on each call, so a test can compare against a second call instead of
// keeping a copy. The data field is JSON text, which protobuf treats as a plain string.
CoinSwapAction MakeAction() {
    CoinSwapAction action;
    action.set_uuid("{6f1c2a90-3b4d-4e5f-8a9b-0c1d2e3f4a5b}");
    action.set_action("communication-data-request");
    action.set_swap_id("0123456789abcdef0123456789abcdef");
    action.set_data(R"({"hash":"ab","lock":1700000000})");
    return action;
}

}  // namespace

// A field's tag on the wire is its number shifted left by three, plus the wire type of its kind:
// address in MessageConfirm is number 5 and a string, so 5 * 8 + 2 = 0x2a. Changing a number or
// type here therefore breaks reading by peers that use the old schema, while a new name alone
// leaves the bytes as they were.
TEST(SwapMessageSchema, FieldNumbersTypesAndPackage) {
    struct Field {
        const Descriptor* message;
        const char* name;
        int number;
        FieldDescriptor::Type type;
        bool repeated;
    };
    const std::vector<Field> fields = {
        {CoinSwapAction::descriptor(), "uuid", 1, FieldDescriptor::TYPE_STRING, false},
        {CoinSwapAction::descriptor(), "action", 2, FieldDescriptor::TYPE_STRING, false},
        {CoinSwapAction::descriptor(), "swap_id", 3, FieldDescriptor::TYPE_STRING, false},
        {CoinSwapAction::descriptor(), "data", 4, FieldDescriptor::TYPE_STRING, false},
        {MessageConfirm::descriptor(), "uuid", 1, FieldDescriptor::TYPE_STRING, false},
        {MessageConfirm::descriptor(), "msg_uuid", 2, FieldDescriptor::TYPE_STRING, false},
        {MessageConfirm::descriptor(), "confirmed", 3, FieldDescriptor::TYPE_BOOL, false},
        {MessageConfirm::descriptor(), "timestamp_ms", 4, FieldDescriptor::TYPE_INT64, false},
        {MessageConfirm::descriptor(), "address", 5, FieldDescriptor::TYPE_STRING, false},
        {GenericP2pMessage::descriptor(), "uuid", 1, FieldDescriptor::TYPE_STRING, false},
        {GenericP2pMessage::descriptor(), "type", 2, FieldDescriptor::TYPE_ENUM, false},
        {GenericP2pMessage::descriptor(), "message_confirm", 3, FieldDescriptor::TYPE_MESSAGE, false},
        {GenericP2pMessage::descriptor(), "coin_swap_action", 4, FieldDescriptor::TYPE_MESSAGE, false},
        {GenericP2pMessageArray::descriptor(), "messages", 1, FieldDescriptor::TYPE_MESSAGE, true},
        {MessageQueue::descriptor(), "maybe_skipped", 1, FieldDescriptor::TYPE_BOOL, false},
        {MessageQueue::descriptor(), "create_timestamp_ms", 2, FieldDescriptor::TYPE_INT64, false},
        {MessageQueue::descriptor(), "send_timestamp_ms", 3, FieldDescriptor::TYPE_INT64, false},
        {MessageQueue::descriptor(), "address", 4, FieldDescriptor::TYPE_STRING, false},
        {MessageQueue::descriptor(), "message_data", 5, FieldDescriptor::TYPE_MESSAGE, false},
        {MessageQueueArray::descriptor(), "messages", 1, FieldDescriptor::TYPE_MESSAGE, true},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.message->name() + "." + f.name);
        // The lookup gives null for an unknown name, and the lines below dereference the result,
        // so this has to be an ASSERT.
        const FieldDescriptor* field = f.message->FindFieldByName(f.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->number(), f.number);
        EXPECT_EQ(field->type(), f.type);
        EXPECT_EQ(field->is_repeated(), f.repeated);
        // proto3 implicit presence: nothing is marked optional.
        EXPECT_FALSE(field->has_optional_keyword());
    }
    // The package is part of the full type names but not of the bytes. The proto3 syntax does
    // affect them: zero values are left out and strings must be UTF-8, and the wire tests below
    // count on both.
    for (const Descriptor* message : {CoinSwapAction::descriptor(), MessageConfirm::descriptor(),
                                      GenericP2pMessage::descriptor(), GenericP2pMessageArray::descriptor(),
                                      MessageQueue::descriptor(), MessageQueueArray::descriptor()}) {
        EXPECT_EQ(message->file()->package(), "velkor.swaps.coinswap.protocol");
        EXPECT_EQ(message->file()->syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO3);
    }
    // Field counts: a stray extra field would change what peers see.
    EXPECT_EQ(CoinSwapAction::descriptor()->field_count(), 4);
    EXPECT_EQ(MessageConfirm::descriptor()->field_count(), 5);
    EXPECT_EQ(GenericP2pMessage::descriptor()->field_count(), 4);
    EXPECT_EQ(MessageQueue::descriptor()->field_count(), 5);

    // Setting one member of the oneof clears the other, so an envelope never holds both payloads.
    // The count is asserted first because oneof_decl(0) needs an entry to exist.
    const Descriptor* envelope = GenericP2pMessage::descriptor();
    ASSERT_EQ(envelope->oneof_decl_count(), 1);
    EXPECT_EQ(envelope->oneof_decl(0)->name(), "payload");
    EXPECT_EQ(envelope->FindFieldByName("message_confirm")->containing_oneof(), envelope->oneof_decl(0));
    EXPECT_EQ(envelope->FindFieldByName("coin_swap_action")->containing_oneof(), envelope->oneof_decl(0));
    // Descriptors of generated types exist once per process, so comparing the pointers compares
    // the types.
    EXPECT_EQ(envelope->FindFieldByName("message_confirm")->message_type(), MessageConfirm::descriptor());
    EXPECT_EQ(envelope->FindFieldByName("coin_swap_action")->message_type(), CoinSwapAction::descriptor());
    EXPECT_EQ(MessageQueue::descriptor()->FindFieldByName("message_data")->message_type(), envelope);

    // Value 0 is the proto3 default and is not written, so an envelope that arrives without a type
    // reads as MessageConfirm. Swapping the two numbers would turn the meaning of such envelopes
    // around.
    const auto* type = GenericP2pMessage_Type_descriptor();
    ASSERT_EQ(type->value_count(), 2);
    EXPECT_EQ(type->FindValueByName("MessageConfirm")->number(), 0);
    EXPECT_EQ(type->FindValueByName("CoinSwapAction")->number(), 1);
}

// Both directions are compared with fixed bytes. A round trip alone would still pass if writing
// and reading changed together.
TEST(SwapMessageWire, MatchesHandEncodedBytes) {
    // MessageConfirm: tags 0x0a/0x12/0x2a (length-delimited), 0x18 and 0x20 (varints);
    // 1700000000123 as a varint is fb d0 95 ff bc 31.
    MessageConfirm confirm;
    confirm.set_uuid("a");
    confirm.set_msg_uuid("bc");
    confirm.set_confirmed(true);
    confirm.set_timestamp_ms(1700000000123);
    confirm.set_address("0x");
    // One field per line, in order of field number: 12 02 62 63 is field 2, two bytes long,
    // holding "bc".
    const std::string confirmHex =
        "0a0161"
        "12026263"
        "1801"
        "20fbd095ffbc31"
        "2a023078";
    EXPECT_EQ(Hex(confirm.SerializeAsString()), confirmHex);

    MessageConfirm parsed;
    ASSERT_TRUE(parsed.ParseFromString(Bytes(confirmHex)));
    EXPECT_EQ(parsed.uuid(), "a");
    EXPECT_EQ(parsed.msg_uuid(), "bc");
    EXPECT_TRUE(parsed.confirmed());
    EXPECT_EQ(parsed.timestamp_ms(), 1700000000123);
    EXPECT_EQ(parsed.address(), "0x");

    // Envelope of an action: type 1 (0x10 0x01), action in field 4 (0x22).
    GenericP2pMessage envelope;
    envelope.set_uuid("u");
    // The type is a field of its own: filling the payload does not set it, so the sender has to
    // keep the two in step.
    envelope.set_type(GenericP2pMessage::CoinSwapAction);
    envelope.mutable_coin_swap_action()->set_action("x");
    envelope.mutable_coin_swap_action()->set_data("{}");
    // The action's length is 7: three bytes for 12 01 78 and four for 22 02 7b 7d. Its unset uuid
    // and swap_id take no bytes.
    const std::string envelopeHex =
        "0a0175"
        "1001"
        "2207"
        "120178"
        "22027b7d";
    EXPECT_EQ(Hex(envelope.SerializeAsString()), envelopeHex);

    // Queue entry wrapping an acknowledgement envelope; type 0 and false are not written, and a
    // negative time takes ten varint bytes.
    MessageQueueArray queue;
    MessageQueue* entry = queue.add_messages();
    entry->set_create_timestamp_ms(-1);
    entry->set_send_timestamp_ms(2);
    entry->mutable_message_data()->set_type(GenericP2pMessage::MessageConfirm);
    entry->mutable_message_data()->mutable_message_confirm()->set_confirmed(true);
    // The entry is 0x13 = 19 bytes long: 11 for the tag and ten-byte time, 2 for the send time and
    // 6 for the envelope. Inside the envelope only field 3 is present, with confirmed set to true.
    const std::string queueHex =
        "0a13"
        "10ffffffffffffffffff01"
        "1802"
        "2a04"
        "1a021801";
    EXPECT_EQ(Hex(queue.SerializeAsString()), queueHex);

    MessageQueueArray parsedQueue;
    ASSERT_TRUE(parsedQueue.ParseFromString(Bytes(queueHex)));
    ASSERT_EQ(parsedQueue.messages_size(), 1);
    EXPECT_EQ(parsedQueue.messages(0).create_timestamp_ms(), -1);
    // Presence comes from the oneof, not from the type, which was never on the wire here.
    EXPECT_TRUE(parsedQueue.messages(0).message_data().has_message_confirm());
    EXPECT_TRUE(parsedQueue.messages(0).message_data().message_confirm().confirmed());
}

// Entries 0 and 1 carry actions and entry 2 an acknowledgement; only entry 1 is marked as skipped.
// One array thus covers both payloads and both values of the flag.
TEST(SwapMessageWire, NestedQueueRoundTripsAndDefaultsEncodeEmpty) {
    MessageQueueArray queue;
    for (int i = 0; i < 3; ++i) {
        MessageQueue* entry = queue.add_messages();
        entry->set_maybe_skipped(i == 1);
        entry->set_create_timestamp_ms(1700000000000 + i);
        entry->set_send_timestamp_ms(1700000030000 + i);
        entry->set_address("0x02peer" + std::to_string(i));
        GenericP2pMessage* envelope = entry->mutable_message_data();
        if (i == 2) {
            envelope->set_uuid("{11111111-2222-3333-4444-555555555555}");
            envelope->set_type(GenericP2pMessage::MessageConfirm);
            MessageConfirm* confirm = envelope->mutable_message_confirm();
            confirm->set_uuid("{aaaaaaaa-2222-3333-4444-555555555555}");
            confirm->set_msg_uuid("{bbbbbbbb-2222-3333-4444-555555555555}");
            confirm->set_confirmed(true);
            confirm->set_timestamp_ms(1700000000999);
            confirm->set_address("0x02sender");
        } else {
            *envelope->mutable_coin_swap_action() = MakeAction();
            // The uuid is copied from the action, so the action has to be filled first; before
            // that it would be empty.
            envelope->set_uuid(envelope->coin_swap_action().uuid());
            envelope->set_type(GenericP2pMessage::CoinSwapAction);
        }
    }
    const std::string bytes = queue.SerializeAsString();
    MessageQueueArray back;
    ASSERT_TRUE(back.ParseFromString(bytes));
    // None of these messages has a map field, so equal content gives equal bytes. Unknown fields
    // are kept and written again, though, so this check alone would not show that a value landed
    // in its proper field; the accessors below do that for some of them.
    EXPECT_EQ(back.SerializeAsString(), bytes);
    ASSERT_EQ(back.messages_size(), 3);
    EXPECT_TRUE(back.messages(1).maybe_skipped());
    EXPECT_EQ(back.messages(0).message_data().coin_swap_action().data(), MakeAction().data());
    EXPECT_EQ(back.messages(2).message_data().payload_case(), GenericP2pMessage::kMessageConfirm);
    EXPECT_EQ(back.messages(2).message_data().message_confirm().address(), "0x02sender");

    // A message with only default values encodes to nothing, and empty input parses successfully.
    // A true result from parsing therefore does not show that a peer sent any content.
    EXPECT_EQ(MessageConfirm().ByteSizeLong(), 0u);
    EXPECT_EQ(GenericP2pMessage().SerializeAsString(), "");
    MessageConfirm empty;
    EXPECT_TRUE(empty.ParseFromString(""));
    EXPECT_FALSE(empty.confirmed());
}

TEST(SwapMessageWire, RejectsMalformedInput) {
    // All cases are read as an envelope. In the first, field 1 announces 5 bytes and 3 follow; in
    // the second, c3 starts a two-byte character that 28 cannot finish. In the third, the action
    // claims 5 bytes of the 3 left; 0f is field 1 with wire type 7; and in the last, ff says
    // another varint byte follows, but the input ends.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"length runs past the end", "0a05616263"},
        {"invalid UTF-8 in a proto3 string", "0a02c328"},
        {"nested length runs past the outer one", "2205120178"},
        {"unused wire type 7", "0f"},
        {"truncated varint", "10ff"},
    };
    for (const auto& [what, hex] : cases) {
        GenericP2pMessage message;
        // Only the return value is checked: after a failed parse the message may still hold fields
        // read before the error.
        EXPECT_FALSE(message.ParseFromString(Bytes(hex))) << what;
    }
}

TEST(SwapMessageMetaTypes, CarriedInVariantsUnderTheirNames) {
    // Has to come before the lookups: fromName() finds a custom type only once it is registered,
    // and gives an invalid meta type otherwise.
    RegisterSwapMessageMetaTypes();
    for (const char* name : {"velkor::swaps::coinswap::protocol::CoinSwapAction",
                             "velkor::swaps::coinswap::protocol::GenericP2pMessage"}) {
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;
    }
    const QVariant value = QVariant::fromValue(MakeAction());
    EXPECT_EQ(value.metaType(), QMetaType::fromName("velkor::swaps::coinswap::protocol::CoinSwapAction"));
    // Generated messages have no equality operator, so their bytes are compared. If the variant
    // held another type, value() would give a default message, which encodes to nothing and fails
    // the check.
    EXPECT_EQ(value.value<CoinSwapAction>().SerializeAsString(), MakeAction().SerializeAsString());
}
}  // namespace velkor::test::swap_messages_test
