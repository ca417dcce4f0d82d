/*
 * Checks that a swap message in JSON has the fields its action calls for, each of the right kind
 * and range, and words the first misfit as a reason. ChainOf reduces a coin to its chain and
 * PairOf turns two chains into a pair. For that pair Check finds the action's field list through
 * FieldsOf, in the common table and then in the pair's own, and tests each listed field with Fits.
 * The tables are constants and no call leaves state behind. Only the form is judged: whether a
 * key, hash or amount is the agreed one is not decided here.
 */
#include "core/statemachine/swaps/coinswap/SwapMessageValidator.h"

#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <limits>

namespace velkor::core::statemachine::swaps::coinswap {

namespace {

using velkor::core::coins::CoinType;
using Kind = SwapMessageValidator::Kind;
using Presence = SwapMessageValidator::Presence;
using Field = SwapMessageValidator::Field;
using Fields = std::initializer_list<Field>;

constexpr uint64_t kMaxUInt32 = std::numeric_limits<uint32_t>::max();
// Below this a BTC-like absolute lock counts blocks, not seconds.
constexpr uint64_t kFirstLockTimeSeconds = 500'000'000;
// The largest integer a double holds exactly: a peer's clock in milliseconds stays below it for
// some 285,000 years.
constexpr uint64_t kMaxTimestampMs = uint64_t(1) << 53;

// One message type: its action's name and its fields.
struct Message {
    const char* action;
    // Copying an initializer_list copies a view, not the elements. The list put here must
    // therefore be a named constant at namespace scope, whose backing array lasts as long as the
    // program, and it must be defined above the table that uses it.
    Fields fields;
};

// Messages every pair exchanges the same way.
const Field kStatus{"status", Kind::Text, Presence::Optional};
// The status is optional, so an empty object passes, as does any text in it; a null or numeric
// status does not.
const Fields kStatusOnly = {kStatus};
// The time has to be a JSON integer: the same digits sent as text are refused, and so is an empty
// object.
const Fields kClock = {{"timestamp-ms", Kind::TimestampMs, Presence::Required}};
// The key is "state", not "status", so the success test in Check does not see this verdict. A list
// that uses Presence::OnSuccess depends on the "status" key.
const Fields kVerdict = {{"state", Kind::Text, Presence::Optional}};
const Fields kRefusal = {{"reason", Kind::Text, Presence::Optional}};

// The setup data of the pairs that lock coins in a hash-time-locked contract (BTC-like script or
// Ethereum contract): Alice's request, Bob's response.
const Fields kHtlcRequest = {
    {"alice-wallet-redeem-identity", Kind::Text, Presence::Required},
    {"alice-wallet-refund-identity", Kind::Text, Presence::Required},
    {"alice-locktime-1", Kind::Seconds, Presence::Required},
    {"alice-locktime-2", Kind::Seconds, Presence::Required},
    {"alice-locktime-expiration", Kind::LockTime, Presence::Required},
    {"alice-secret-hash", Kind::Text, Presence::Required},
};
// Bob answers with his two identities alone; the lock lengths, the expiry and the secret hash come
// from Alice's request.
const Fields kHtlcResponse = {
    {"bob-wallet-redeem-identity", Kind::Text, Presence::Required},
    {"bob-wallet-refund-identity", Kind::Text, Presence::Required},
};
// A confirmed funding of a BTC-like script: its lock and its output.
const Fields kScriptFunded = {
    kStatus,
    {"locktime-expiration", Kind::LockTime, Presence::OnSuccess},
    {"fund-txid", Kind::Text, Presence::OptionalOrNull},
    {"fund-vout", Kind::Index, Presence::OptionalOrNull},
    {"fund-address", Kind::Text, Presence::OptionalOrNull},
};
// A confirmed funding of an Ethereum contract: its lock and where it is (a token's contract is
// deployed first, then funded).
const Fields kContractFunded = {
    kStatus,
    {"locktime-expiration", Kind::LockTime, Presence::OnSuccess},
    {"fund-txid", Kind::Text, Presence::Optional},
    {"fund-address", Kind::Text, Presence::Optional},
    {"deploy-txid", Kind::Text, Presence::Optional},
    {"deploy-address", Kind::Text, Presence::Optional},
};
// All five pairs use this list, so a field made required here binds every one of them. The
// transaction id may be null or absent even when the status is a success.
const Fields kRedeemed = {kStatus, {"redeem-txid", Kind::Text, Presence::OptionalOrNull}};
const Fields kRefunded = {kStatus, {"refund-txid", Kind::Text, Presence::OptionalOrNull}};

// The Monero pairs: the keys each side shares, and Bob's confirmed Monero lock.
const Fields kXmrLockFunded = {
    kStatus,
    {"fund-txid", Kind::Text, Presence::OptionalOrNull},
    {"fund-address", Kind::Text, Presence::OptionalOrNull},
    {"fund-node-block-height", Kind::Height, Presence::OptionalOrNull},
};

// FieldsOf searches this table first, so an entry here would hide one of the same name in a pair's
// table. The request and the response stay out of it because their fields differ between pairs.
const std::initializer_list<Message> kCommon = {
    {actions::kUtcTimestamp, kClock},
    {actions::kCommunicationDataApprove, kVerdict},
    {actions::kCommunicationDataAccept, kVerdict},
    {actions::kCommunicationDataError, kRefusal},
};

// Action names are not unique across pairs: "xxx-fund-send" announces a script output here but an
// Ethereum contract in the tables of the Ethereum pairs. That is why a lookup needs the pair as
// well as the action.
const std::initializer_list<Message> kBtcBtc = {
    {actions::kXxxCheckBalance, kStatusOnly},
    {actions::kCommunicationDataRequest, kHtlcRequest},
    {actions::kCommunicationDataResponse, kHtlcResponse},
    {actions::kXxxFundSend, kScriptFunded},
    {actions::kXxxFundVerify, kStatusOnly},
    {actions::kXxxRedeemSend, kRedeemed},
};

// Each side's funding has its own action here, one describing a script output and the other a
// contract. Both must carry the lock's expiry once the status is a success.
const std::initializer_list<Message> kBtcEth = {
    {actions::kBtcCheckBalance, kStatusOnly},
    {actions::kXxxCheckBalance, kStatusOnly},
    {actions::kCommunicationDataRequest, kHtlcRequest},
    {actions::kCommunicationDataResponse, kHtlcResponse},
    {actions::kBtcFundSend, kScriptFunded},
    {actions::kBtcFundVerify, kStatusOnly},
    {actions::kXxxFundSend, kContractFunded},
    {actions::kXxxFundVerify, kStatusOnly},
    {actions::kBtcRedeemSend, kRedeemed},
    {actions::kXxxRedeemSend, kRedeemed},
};

const std::initializer_list<Message> kEthEth = {
    {actions::kXxxCheckBalance, kStatusOnly},
    {actions::kCommunicationDataRequest, kHtlcRequest},
    {actions::kCommunicationDataResponse, kHtlcResponse},
    {actions::kXxxFundSend, kContractFunded},
    {actions::kXxxFundVerify, kStatusOnly},
    {actions::kXxxRedeemSend, kRedeemed},
};

// Monero/BTC-like: the key shares, then the spends Alice builds and the signatures both give
// before anything is locked, the locks, the secret, and the notices of the spends.
const Fields kXmrBtcRequest = {
    {"alice-wallet-refund-identity", Kind::Text, Presence::Required},
    {"alice-locktime-1", Kind::RelativeLock, Presence::Required},
    {"alice-locktime-2", Kind::RelativeLock, Presence::Required},
    {"alice-dleq-proof", Kind::Text, Presence::Required},
    {"alice-btc-pub-key", Kind::Text, Presence::Required},
    {"alice-btc-pub-redeem-key", Kind::Text, Presence::Required},
    {"alice-btc-pub-refund-key", Kind::Text, Presence::Required},
    {"alice-xmr-prv-view-key", Kind::Text, Presence::Required},
    {"alice-xmr-pub-spend-key", Kind::Text, Presence::Required},
    {"alice-secret-hash", Kind::Text, Presence::Required},
};
const Fields kXmrBtcResponse = {
    {"bob-wallet-redeem-identity", Kind::Text, Presence::Required},
    {"bob-dleq-proof", Kind::Text, Presence::Required},
    {"bob-btc-pub-key", Kind::Text, Presence::Required},
    {"bob-btc-pub-redeem-key", Kind::Text, Presence::Required},
    {"bob-btc-pub-refund-key", Kind::Text, Presence::Required},
    {"bob-xmr-prv-view-key", Kind::Text, Presence::Required},
    {"bob-xmr-pub-spend-key", Kind::Text, Presence::Required},
};
// Amounts and fees travel as decimal text, and the transactions as text whose encoding is not
// examined. Since every field may be absent, a pass does not show that a transaction is there,
// even with a success status; the reader has to test for it.
const Fields kXmrBtcSpendsBuilt = {
    kStatus,
    {"message", Kind::Text, Presence::Optional},
    {"redeem-tx-fee", Kind::DecimalAmount, Presence::OptionalOrNull},
    {"cancel-tx-fee", Kind::DecimalAmount, Presence::OptionalOrNull},
    {"refund-tx-fee", Kind::DecimalAmount, Presence::OptionalOrNull},
    {"punish-tx-fee", Kind::DecimalAmount, Presence::OptionalOrNull},
    {"btc-fund-tx", Kind::Text, Presence::OptionalOrNull},
    {"btc-cancel-tx", Kind::Text, Presence::OptionalOrNull},
    {"btc-cancel-tx-address", Kind::Text, Presence::OptionalOrNull},
    {"btc-cancel-tx-sig-alice", Kind::Text, Presence::OptionalOrNull},
    {"btc-cancel-tx-amount", Kind::DecimalAmount, Presence::OptionalOrNull},
    {"btc-refund-tx", Kind::Text, Presence::OptionalOrNull},
    {"btc-refund-tx-amount", Kind::DecimalAmount, Presence::OptionalOrNull},
};
const Fields kXmrBtcSpendsSigned = {
    kStatus,
    {"message", Kind::Text, Presence::Optional},
    {"btc-cancel-tx-sig-bob", Kind::Text, Presence::OptionalOrNull},
    {"btc-refund-tx-adaptor-signature-bob", Kind::Text, Presence::OptionalOrNull},
};
const Fields kXmrBtcVerdict = {kStatus, {"message", Kind::Text, Presence::Optional}};
// Unlike kScriptFunded, this notice names the address "fund-tx-address", lists no lock expiry, and
// brings Alice's redeem transaction and her adaptor signature along with the funding.
const Fields kXmrBtcScriptFunded = {
    kStatus,
    {"fund-txid", Kind::Text, Presence::OptionalOrNull},
    {"fund-vout", Kind::Index, Presence::OptionalOrNull},
    {"fund-tx-address", Kind::Text, Presence::OptionalOrNull},
    {"btc-redeem-tx", Kind::Text, Presence::OptionalOrNull},
    {"btc-redeem-tx-adaptor-signature-alice", Kind::Text, Presence::OptionalOrNull},
};
// There is no status to report a failure with: the secret must be present and be text. Comparing
// it with the hash from Alice's request is not done here.
const Fields kXmrBtcSecret = {{"alice-secret-plain", Kind::Text, Presence::Required}};

// The request's two lock lengths are RelativeLock here but Seconds in kHtlcRequest under the same
// keys, so a length of 0 passes for this pair and fails for the hash-time-locked ones.
const std::initializer_list<Message> kXmrBtc = {
    {actions::xmrbtc::kBtcCheckBalance, kStatusOnly},
    {actions::xmrbtc::kXmrCheckBalance, kStatusOnly},
    {actions::kCommunicationDataRequest, kXmrBtcRequest},
    {actions::kCommunicationDataResponse, kXmrBtcResponse},
    {"btc-init-tx-send", kXmrBtcSpendsBuilt},
    {"xmr-init-tx-send", kXmrBtcSpendsSigned},
    {"btc-init-tx-verify", kXmrBtcVerdict},
    {"xmr-init-tx-verify", kXmrBtcVerdict},
    {"btc-fund-send", kXmrBtcScriptFunded},
    {"btc-fund-verify", kStatusOnly},
    {"xmr-fund-send", kXmrLockFunded},
    {"xmr-fund-verify", kStatusOnly},
    {"btc-secret-send", kXmrBtcSecret},
    {"xmr-secret-verify", kStatusOnly},
    {"btc-redeem-send", kRedeemed},
    {"btc-refund-send", kRefunded},
};

// Monero/Ethereum: the key shares and the windows, Alice's funding call on the shared contract,
// Bob's Monero lock, and the notices of the contract's calls.
const Fields kXmrEthRequest = {
    {"alice-wallet-refund-identity", Kind::Text, Presence::Required},
    {"alice-dleq-proof", Kind::Text, Presence::Required},
    {"alice-xxx-pub-key", Kind::Text, Presence::Required},
    {"alice-xmr-prv-view-key", Kind::Text, Presence::Required},
    {"alice-xmr-pub-spend-key", Kind::Text, Presence::Required},
    {"alice-locktime-1-sec", Kind::Seconds, Presence::Required},
    {"alice-locktime-2-sec", Kind::Seconds, Presence::Required},
};
const Fields kXmrEthResponse = {
    {"bob-wallet-redeem-identity", Kind::Text, Presence::Required},
    {"bob-dleq-proof", Kind::Text, Presence::Required},
    {"bob-xxx-pub-key", Kind::Text, Presence::Required},
    {"bob-xmr-prv-view-key", Kind::Text, Presence::Required},
    {"bob-xmr-pub-spend-key", Kind::Text, Presence::Required},
};
// A success must bring five fields. Both timeouts come as decimal text, unlike the integer expiry
// of the other contracts, and the swap id and nonce as full 32-byte hex words. The owner, asset
// and token transfer fields may be null or absent.
const Fields kXmrEthContractFunded = {
    kStatus,
    {"fund-create-txid", Kind::Text, Presence::OnSuccess},
    {"fund-swap-id", Kind::HexWord, Presence::OnSuccess},
    {"fund-swap-timeout-1-sec", Kind::DecimalLockTime, Presence::OnSuccess},
    {"fund-swap-timeout-2-sec", Kind::DecimalLockTime, Presence::OnSuccess},
    {"fund-swap-nonce", Kind::HexWord, Presence::OnSuccess},
    {"fund-wallet-owner-identity", Kind::Text, Presence::OptionalOrNull},
    {"fund-swap-asset-address", Kind::Text, Presence::OptionalOrNull},
    {"fund-erc20-txid", Kind::Text, Presence::OptionalOrNull},
};

const Fields kXmrEthReady = {kStatus, {"set-ready-txid", Kind::Text, Presence::OptionalOrNull}};

const std::initializer_list<Message> kXmrEth = {
    {actions::kXmrCheckBalance, kStatusOnly},
    {actions::kXxxCheckBalance, kStatusOnly},
    {actions::kCommunicationDataRequest, kXmrEthRequest},
    {actions::kCommunicationDataResponse, kXmrEthResponse},
    {actions::kXxxFundSend, kXmrEthContractFunded},
    {actions::kXxxFundVerify, kStatusOnly},
    {actions::kXmrFundSend, kXmrLockFunded},
    {actions::kXmrFundVerify, kStatusOnly},
    {actions::kXxxSetReadySend, kXmrEthReady},
    {actions::kXxxRefundSend, kRefunded},
    {actions::kXmrRedeemSend, kRedeemed},
};

const std::initializer_list<Message>& MessagesOf(SwapPair pair) {
    switch (pair) {
    case SwapPair::BtcBtc:
        return kBtcBtc;
    case SwapPair::BtcEth:
        return kBtcEth;
    case SwapPair::EthEth:
        return kEthEth;
    case SwapPair::XmrBtc:
        return kXmrBtc;
    case SwapPair::XmrEth:
        // Leaves the switch for the return below, which gives the function a value on every path.
        // A pair added to the enum without its own case would get the Monero/Ethereum table too.
        break;
    }
    return kXmrEth;
}

// A JSON integer (never a floating-point number, whose fraction or exponent an honest sender
// never writes) within [least, most].
bool IsWholeIn(const nlohmann::json& value, uint64_t least, uint64_t most) {
    // The JSON parser stores non-negative integers as unsigned, so this is the usual branch; an
    // integer too large for 64 bits is parsed as floating point and falls through to the final
    // false.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        return number >= least && number <= most;
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        // The sign is tested before the casts, since -1 cast to uint64_t becomes
        // 18446744073709551615 and would clear any lower bound.
        return number >= 0 && uint64_t(number) >= least && uint64_t(number) <= most;
    }
    return false;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Decimal digits only (no sign, space or point), of at most 20 digits and within [least, most].
bool IsDecimalIn(const nlohmann::json& value, uint64_t least, uint64_t most) {
    if (!value.is_string()) {
        return false;
    }
    const auto& text = value.get_ref<const std::string&>();
    // The largest 64-bit value, 18446744073709551615, has 20 digits. Leading zeros count towards
    // the length but are otherwise accepted, so "007" reads as 7.
    if (text.empty() || text.size() > 20) {
        return false;
    }
    uint64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const uint64_t digit = uint64_t(c - '0');
        // Tests for overflow before multiplying, as unsigned arithmetic would wrap silently. With
        // 1844674407370955161 read so far, a next digit 5 gives a limit of 1844674407370955161 and
        // passes, while 6 gives 1844674407370955160 and is refused.
        if (number > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            return false;
        }
        number = number * 10 + digit;
    }
    return number >= least && number <= most;
}

bool Fits(const nlohmann::json& value, Kind kind) {
    switch (kind) {
    case Kind::Text:
        return value.is_string();
    case Kind::HexWord: {
        if (!value.is_string()) {
            return false;
        }
        const auto& text = value.get_ref<const std::string&>();
        // Two characters of prefix and 64 digits make 32 bytes. The length comes first so that the
        // prefix is read only from a string long enough to have one.
        if (text.size() != 66 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
            return false;
        }
        for (size_t i = 2; i < text.size(); ++i) {
            if (!IsHexDigit(text[i])) {
                return false;
            }
        }
        return true;
    }
    case Kind::DecimalAmount:
        return IsDecimalIn(value, 0, std::numeric_limits<uint64_t>::max());
    case Kind::LockTime:
        // A block height such as 800000 is refused, because a script would take it as a block
        // count and not as a time.
        return IsWholeIn(value, kFirstLockTimeSeconds, kMaxUInt32);
    case Kind::DecimalLockTime:
        return IsDecimalIn(value, kFirstLockTimeSeconds, kMaxUInt32);
    case Kind::Seconds:
        // A lock of zero seconds is refused, whereas the kinds below start at 0.
        return IsWholeIn(value, 1, kMaxUInt32);
    case Kind::RelativeLock:
    case Kind::Index:
    case Kind::Height:
        return IsWholeIn(value, 0, kMaxUInt32);
    case Kind::TimestampMs:
        return IsWholeIn(value, 0, kMaxTimestampMs);
    }
    // Reached by a Kind that has no case above, so a new kind refuses every value until it gets
    // one.
    return false;
}

// Each text completes the "is not" sentence built in Check. The two lock time kinds share one, so
// the reason does not tell whether a number or digits in text were expected.
const char* KindText(Kind kind) {
    switch (kind) {
    case Kind::Text:
        return "text";
    case Kind::HexWord:
        return "a 32-byte hex word";
    case Kind::DecimalAmount:
        return "a decimal amount of at most 64 bits";
    case Kind::LockTime:
    case Kind::DecimalLockTime:
        return "a lock time in seconds of at most 32 bits";
    case Kind::Seconds:
        return "a lock length in seconds of at most 32 bits";
    case Kind::RelativeLock:
        return "a relative lock of at most 32 bits";
    case Kind::Index:
        return "an output index of at most 32 bits";
    case Kind::Height:
        return "a block height of at most 32 bits";
    case Kind::TimestampMs:
        return "a time in milliseconds";
    }
    return "";
}

}  // namespace

// For two different chains among Monero, Bitcoin, Orvelle and Ethereum the order does not matter:
// Ethereum with Orvelle and Orvelle with Ethereum both give BtcEth.
SwapPair SwapMessageValidator::PairOf(CoinType alphaChain, CoinType betaChain) {
    const auto btcLike = [](CoinType type) { return type == CoinType::Bitcoin || type == CoinType::Orvelle; };
    const CoinType a = alphaChain;
    const CoinType b = betaChain;
    switch (a) {
    case CoinType::Monero:
        return btcLike(b) ? SwapPair::XmrBtc : SwapPair::XmrEth;
    case CoinType::Bitcoin:
        return b == CoinType::Monero ? SwapPair::XmrBtc : b == CoinType::Orvelle ? SwapPair::BtcBtc : SwapPair::BtcEth;
    case CoinType::Orvelle:
        return b == CoinType::Monero ? SwapPair::XmrBtc : b == CoinType::Bitcoin ? SwapPair::BtcBtc : SwapPair::BtcEth;
    case CoinType::Ethereum:
        return b == CoinType::Monero ? SwapPair::XmrEth : btcLike(b) ? SwapPair::BtcEth : SwapPair::EthEth;
    default:
        return b == CoinType::Orvelle ? SwapPair::BtcEth : SwapPair::EthEth;
    }
}

const Fields* SwapMessageValidator::FieldsOf(SwapPair pair, const std::string& action) {
    for (const auto* messages : {&kCommon, &MessagesOf(pair)}) {
        // Bound by reference because the address of its fields is returned; it points into a
        // constant table and stays valid for the whole run.
        for (const Message& message : *messages) {
            if (action == message.action) {
                return &message.fields;
            }
        }
    }
    return nullptr;
}

CoinType SwapMessageValidator::ChainOf(const velkor::core::coins::Coin& coin) {
    // A token counts as its parent's chain, so a token on Ethereum uses the Ethereum tables. A
    // token without a parent falls back to its own coin type.
    if (coin.token_type == velkor::core::coins::TokenType::Token && coin.parent) {
        return coin.parent->coin_type;
    }
    return coin.coin_type;
}

std::optional<std::string> SwapMessageValidator::Check(SwapPair pair, const std::string& action,
                                                       const nlohmann::json& data) {
    const Fields* fields = FieldsOf(pair, action);
    if (fields == nullptr) {
        return std::string("no message of this swap is named ") + action;
    }
    // Without this test an array or a number would look like an object with no keys, and a message
    // whose fields are all optional would pass.
    if (!data.is_object()) {
        return std::string("the message is no object");
    }
    const auto status = data.find("status");
    // The type is tested before get_ref, which throws on anything but a string. A status that is
    // not text thus counts as no success here, and the loop refuses it where the list names the
    // status.
    const bool success = status != data.end() && status->is_string() && status->get_ref<const std::string&>() == "success";
    // Fields are tested in list order and the first misfit is returned. Keys outside the list are
    // ignored.
    for (const Field& field : *fields) {
        const auto found = data.find(field.key);
        if (found == data.end()) {
            // For a script funding, a lone success status gives "locktime-expiration is missing",
            // while any other status text passes without the expiry.
            if (field.presence == Presence::Required || (field.presence == Presence::OnSuccess && success)) {
                return std::string(field.key) + " is missing";
            }
            continue;
        }
        // Null stands for absent only under OptionalOrNull; for the other presences it goes on to
        // Fits, which accepts null for no kind.
        if (found->is_null() && field.presence == Presence::OptionalOrNull) {
            continue;
        }
        // A field that is present is tested whatever the status says, so an OnSuccess field of the
        // wrong kind is refused in a failure notice too.
        if (!Fits(*found, field.kind)) {
            return std::string(field.key) + " is not " + KindText(field.kind);
        }
    }
    return std::nullopt;
}

}  // namespace velkor::core::statemachine::swaps::coinswap
