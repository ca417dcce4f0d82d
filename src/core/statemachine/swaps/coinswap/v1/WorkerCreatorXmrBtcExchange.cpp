/*
 * Prepares the two sides of a swap for one another: own keys are generated into the "alice" or
 * "bob" section of the communication data, and the named values of that section are then traded.
 * SwapInit comes first on both sides. Alice's request goes out, Bob stores it under her section,
 * checks it and answers, and Alice does the same with his answer before she sends her approval.
 * The steps share nothing but the swap behind the state, so a check reads what an earlier step
 * stored. The shared Monero keys are summed as soon as the peer's section is in, which needs the
 * own section to be filled already.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/accounts/MoneroAccount.h"
#include "core/coins/Coin.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/orders/IOrder.h"
#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/Dleq.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/private/crypto/ec/Secp256k1.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapKeys.h"
#include "core/trades/ITrade.h"

#include <nlohmann/json.hpp>

// Swap initialisation (each side's keys, Monero key shares and their proof, Alice's secret and
// lock times) and the exchange and validation of the setup data.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;

namespace ed25519 = velkor::core::crypto::ed25519;
namespace secp256k1 = velkor::core::crypto::ec::secp256k1;

namespace xmrbtc {
namespace {

// Upper bound for the loop in GenerateSwapKeys: a proof that does not pass its own verification is
// dropped and made again, and after 100 failures in a row setup ends in error instead of looping
// on.
constexpr int kProofAttempts = 100;
// In bytes, so secret-plain is stored as 64 hex digits. The SHA-256 hash of it is 32 bytes too,
// which is the length CheckPeerSetupData demands of secret-hash.
constexpr size_t kSecretSize = 32;

// The values each side sends, without the section's prefix: Alice's request, Bob's response.
const std::vector<std::string> kAliceRequestKeys = {
    "wallet-refund-identity", "locktime-1",        "locktime-2",      "dleq-proof",        "btc-pub-key",
    "btc-pub-redeem-key",     "btc-pub-refund-key", "xmr-prv-view-key", "xmr-pub-spend-key", "secret-hash"};
// Bob sends no lock times and no secret hash, since those are Alice's to set. The same list drives
// the sending and the taking of the answer, so a change here changes both ends. The view share is
// the one private key in the lists, because both sides need the sum of the two shares. The spend
// secret, the private BTC-like keys and secret-plain must stay out of them.
const std::vector<std::string> kBobResponseKeys = {"wallet-redeem-identity", "dleq-proof",        "btc-pub-key",
                                                   "btc-pub-redeem-key",     "btc-pub-refund-key", "xmr-prv-view-key",
                                                   "xmr-pub-spend-key"};

std::string Hex(const std::array<uint8_t, 32>& bytes) {
    return velkor::utils::ToHex(velkor::utils::Bytes(bytes.begin(), bytes.end()));
}

// A role other than Alice counts as Bob here and in OwnSection. The two must stay mirror images,
// or a side would check its own values in place of the peer's.
std::string PeerSection(const CoinSwap& swap) {
    return swap.GetRole() == Role::Alice ? "bob" : "alice";
}

std::string OwnSection(const CoinSwap& swap) {
    return swap.GetRole() == Role::Alice ? "alice" : "bob";
}

// The text of a key of a section; absent or not a text throws.
std::string Text(const nlohmann::json& data, const std::string& section, const std::string& key) {
    return GetJsonValue(data, section, key).get<std::string>();
}

// Whether the value is exactly `digits` hex digits.
bool IsHexOfSize(const nlohmann::json& value, size_t digits) {
    // The type is tested first because get_ref throws on a value that is not a string. Two digits
    // make a byte: 64 stand for a 32-byte key or hash, 66 for a 33-byte compressed point.
    return value.is_string() && value.get_ref<const std::string&>().size() == digits &&
           velkor::utils::IsPlainHex(value.get_ref<const std::string&>());
}

bool IsCurvePoint(const nlohmann::json& value) {
    if (!IsHexOfSize(value, 66)) {
        return false;
    }
    // Parsing and building the point report a bad value by exception. It becomes false here, so
    // that the caller can refuse with a reason instead of leaving through the error path.
    try {
        secp256k1::Secp256k1Helper point(secp256k1::PointFromHex(value.get<std::string>(), false));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The shared Monero view key (the sum of both view shares) with its point, and the shared public
// spend key (the sum of both spend points), stored in the own section. A share that is no key
// throws.
void StoreSharedMoneroKeys(CoinSwap& swap) {
    // Both sections must be filled. Addition gives the same result in either order, so the two
    // sides reach equal keys without sending them. With small numbers: view shares 5 and 7 give
    // the view key 12, and its point is 12 times the base point.
    nlohmann::json& data = swap.GetCommunication().data;
    const ed25519::Key view = ed25519::AddScalars(ed25519::KeyFromHex(Text(data, "alice", "xmr-prv-view-key"), false),
                                                  ed25519::KeyFromHex(Text(data, "bob", "xmr-prv-view-key"), false));
    // Here points are added, not scalars, because neither side knows the other's private spend
    // share. Shares 5 and 7 appear as 5G and 7G and give 12G, yet spending needs the scalar 12,
    // which takes both private shares.
    const ed25519::Key spend = ed25519::AddPoints(ed25519::KeyFromHex(Text(data, "alice", "xmr-pub-spend-key"), false),
                                                  ed25519::KeyFromHex(Text(data, "bob", "xmr-pub-spend-key"), false));
    const std::string own = OwnSection(swap);
    SetJsonString(data, own, "comm-xmr-prv-view-key", ed25519::KeyToHex(view, false));
    SetJsonString(data, own, "comm-xmr-pub-view-key", ed25519::KeyToHex(ed25519::ScalarToPoint(view), false));
    SetJsonString(data, own, "comm-xmr-pub-spend-key", ed25519::KeyToHex(spend, false));
}

// Takes the peer's setup data into its section, derives the shared Monero keys and moves to
// `next`; stays while nothing came.
bool TakePeerSetupData(IState& state, const std::vector<std::string>& keys, const char* action, const char* next) {
    // The peer's section is chosen from the own role, so one function serves Bob taking the
    // request and Alice taking the answer. Returning false leaves the state as it is, and the
    // handler looks again on its next run.
    CoinSwap& swap = SwapOf(state);
    switch (WorkerCreatorCommon().TakeSetupData(state, PeerSection(swap), keys, action)) {
    case Received::None:
        return false;
    case Received::Unreadable:
        return state.SetNextState(states::kSetupCommunicationDataError);
    case Received::Data:
        break;
    }
    // Saved before the shares are combined, so a record that ends in error keeps what came.
    SaveAndSignal(state, swap);
    // This runs before the validate step has judged the shares, so the sums are provisional until
    // CheckPeerSetupData has accepted them. A throw from here goes up to the calling handler,
    // which names the error state to go to.
    StoreSharedMoneroKeys(swap);
    SaveAndSignal(state, swap);
    return state.SetNextState(next);
}

}  // namespace
}  // namespace xmrbtc

using xmrbtc::Hex;
using xmrbtc::IsCurvePoint;
using xmrbtc::IsHexOfSize;
using xmrbtc::PeerSection;
using xmrbtc::TakePeerSetupData;
using xmrbtc::Text;

// Bob's check of Alice's request. Both values must equal the lock time his own side works out: if
// that is 72, then 72 and 72 pass, while 72 and 71 are refused. SwapInit fills locktime-2 from
// GetLocktime2, so the two getters have to agree for a swap to get past this point.
bool WorkerCreatorXmrBtc::CheckRelativeLocktimes(IState& state) const {
    const nlohmann::json& data = SwapOf(state).GetCommunication().data;
    const auto locktime1 = JsonToUInt32(GetJsonValue(data, "alice", "locktime-1"));
    const auto locktime2 = JsonToUInt32(GetJsonValue(data, "alice", "locktime-2"));
    return locktime1 == GetLocktime1(state) && locktime2 == locktime1;
}

// One secret from the proof serves both curves, as the Ed25519 spend share and as the secp256k1
// private key. The proof shows the peer that the two public keys belong together without showing
// the secret. The result is empty when no attempt verifies.
std::optional<WorkerCreatorXmrBtc::SwapKeyMaterial> WorkerCreatorXmrBtc::GenerateSwapKeys(IState&) const {
    std::vector<uint8_t> proof;
    std::vector<uint8_t> secret;
    std::array<uint8_t, 32> edPoint{};
    std::array<uint8_t, 33> secPoint{};
    bool proven = false;
    for (int attempt = 0; attempt < xmrbtc::kProofAttempts && !proven; ++attempt) {
        proven = velkor::core::crypto::dleq::Prove(proof, secret) &&
                 velkor::core::crypto::dleq::Verify(proof, edPoint, secPoint);
    }
    // The size matters for the copy into btcKey below, which is a fixed 32-byte array: a longer
    // secret would be written past its end.
    if (!proven || secret.size() != 32) {
        return std::nullopt;
    }
    const ed25519::Key spend = ed25519::KeyFromBytes(secret, false);
    const auto viewDigest = velkor::core::crypto::Keccak256(secret.data(), secret.size());
    // A Keccak digest has 256 bits while the Ed25519 group order is a little above 2^252, so the
    // digest is usually too large for a scalar. Without the reduction the peer's
    // CheckPeerSetupData would refuse the share.
    const ed25519::Key view = ed25519::ReduceScalar(ed25519::Key(viewDigest), false);
    secp256k1::Scalar btcKey{};
    // The same bytes in the same order as the spend share. VerifyDleqProof on the other side
    // compares both public keys with the points of one proof, so a key from other bytes would fail
    // there.
    std::copy(secret.begin(), secret.end(), btcKey.begin());
    SwapKeyMaterial material;
    material.dleq_proof = velkor::utils::ToHex(proof);
    material.btc_prv_key = Hex(btcKey);
    material.btc_pub_key = secp256k1::PointToHex(secp256k1::Secp256k1Helper::Multiply(btcKey), false);
    material.xmr_prv_spend_key = ed25519::KeyToHex(spend, false);
    material.xmr_pub_spend_key = ed25519::KeyToHex(ed25519::ScalarToPoint(spend), false);
    material.xmr_prv_view_key = ed25519::KeyToHex(view, false);
    material.xmr_pub_view_key = ed25519::KeyToHex(ed25519::ScalarToPoint(view), false);
    // Cleared only after the last use of both buffers. The material still carries the secret as
    // hex, because SwapInit has to store it for the later steps.
    std::fill(secret.begin(), secret.end(), uint8_t(0));
    btcKey.fill(0);
    return material;
}

// A proof that verifies is not enough: it could speak of some other secret than the one behind the
// keys the peer sent. Verify therefore hands back the two points the proof is about, and these
// must equal the peer's btc-pub-key and xmr-pub-spend-key.
bool WorkerCreatorXmrBtc::VerifyDleqProof(IState& state) const {
    const CoinSwap& swap = SwapOf(state);
    const nlohmann::json& data = swap.GetCommunication().data;
    const std::string section = PeerSection(swap);
    const std::string proofText = Text(data, section, "dleq-proof");
    // A missing or unparsable key throws here instead of giving false, so callers must be ready
    // for both outcomes. The validate handlers run this inside OrGoTo.
    const secp256k1::Point btcKey = secp256k1::PointFromHex(Text(data, section, "btc-pub-key"), false);
    const ed25519::Key spendKey = ed25519::KeyFromHex(Text(data, section, "xmr-pub-spend-key"), false);
    // FromHex should see nothing but whole bytes, so an odd number of digits or a character that
    // is not hex counts as a failed proof.
    if (proofText.size() % 2 != 0 || !velkor::utils::IsPlainHex(proofText)) {
        return false;
    }
    std::array<uint8_t, 32> edPoint{};
    std::array<uint8_t, 33> secPoint{};
    if (!velkor::core::crypto::dleq::Verify(velkor::utils::FromHex(proofText), edPoint, secPoint)) {
        return false;
    }
    return !ed25519::KeysDiffer(edPoint, spendKey) && !secp256k1::PointsDiffer(secPoint, btcKey);
}

// The result has the opposite sense of the bool checks: empty means accepted, and a text is the
// reason to send back. It changes nothing in the swap and stops at the first value that does not
// hold.
std::optional<std::string> WorkerCreatorXmrBtc::CheckPeerSetupData(IState& state) const {
    const CoinSwap& swap = SwapOf(state);
    const nlohmann::json& data = swap.GetCommunication().data;
    const std::string section = PeerSection(swap);
    // Every transaction of the BTC-like side is signed against these keys: one that is no point
    // would lock coins that no signature can move.
    for (const char* key : {"btc-pub-key", "btc-pub-redeem-key", "btc-pub-refund-key"}) {
        if (!IsCurvePoint(GetJsonValue(data, section, key))) {
            return std::string("Invalid public key");
        }
    }
    // The view share makes the shared view key: one above the group order would watch another
    // wallet than the one funded.
    const nlohmann::json view = GetJsonValue(data, section, "xmr-prv-view-key");
    // The shape is settled before the view share is parsed below. For the spend key this is a test
    // of form alone; that it belongs to the proven secret is shown by VerifyDleqProof.
    if (!IsHexOfSize(view, 64) || !IsHexOfSize(GetJsonValue(data, section, "xmr-pub-spend-key"), 64)) {
        return std::string("Invalid Monero key");
    }
    const ed25519::Key share = ed25519::KeyFromHex(view.get<std::string>(), false);
    // Reducing a scalar already below the group order L changes nothing, so a difference gives
    // away one that is too large. A share of 5 stays 5 and passes; L + 5 becomes 5, differs from
    // what was sent and is refused.
    if (ed25519::KeysDiffer(ed25519::ReduceScalar(share, false), share)) {
        return std::string("Invalid Monero key");
    }
    // Only Bob gets here, as Alice is the one who sends a hash. He can test no more than its form,
    // because the secret behind it has not been sent to him.
    if (section == "alice" && !IsHexOfSize(GetJsonValue(data, "alice", "secret-hash"), 64)) {
        return std::string("Secret hash check failed");
    }
    // The peer's payout on the BTC-like chain: Alice's refund, Bob's redeem.
    const auto coin = GetBtcCoin(state);
    const auto* account = AccountOf(state, coin);
    const nlohmann::json identity =
        GetJsonValue(data, section, section == "alice" ? "wallet-refund-identity" : "wallet-redeem-identity");
    // A missing account and an identity that is not a text both end as no program, and so in the
    // refusal below. The address is read for the network of the own account, test or main.
    const auto program = account != nullptr && identity.is_string()
                             ? WorkerCreatorBtcBtc().GetAddressWitnessProgram(state, coin, identity.get<std::string>(),
                                                                              account->IsTestnet())
                             : std::nullopt;
    // A version 0 witness program of 20 bytes is a public key hash. A script hash program has 32
    // bytes and is refused, even though its address is well formed.
    if (!program || program->size() != 20) {
        return std::string("Identity check failed");
    }
    return std::nullopt;
}

// Accounts, wallet keys, addresses and the proof are all obtained before the first value is
// written, so a failure among them leaves the section untouched.
WorkerCreator::Handler WorkerCreatorXmrBtc::SwapInit() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupSwapError, [&state] {
            // The returned handler captures nothing of the object that made it and may outlive it,
            // so the key generation and the lock times are asked of a local one.
            const WorkerCreatorXmrBtc creator;
            CoinSwap& swap = SwapOf(state);
            const auto* wallet = ContextOf(state).wallet;
            velkor::core::accounts::MoneroAccount* xmr = nullptr;
            // The order of the test matters: the trade is dereferenced right after it is found
            // present, and again for the beta asset below. The alpha asset has to be the Monero
            // side and the beta asset the BTC-like one.
            if (!swap.GetTrade() || !FindMoneroAccount(wallet, swap.GetTrade()->GetAlphaAsset().coin_uid, xmr)) {
                VLOG_ERROR(velkor::log::Main) << "failed to get monero account";
                return state.SetNextState(states::kSetupSwapError);
            }
            velkor::core::accounts::BitcoinAccount* btc = nullptr;
            if (!FindBitcoinAccount(wallet, swap.GetTrade()->GetBetaAsset().coin_uid, btc)) {
                VLOG_ERROR(velkor::log::Main) << "failed to get bitcoin account";
                return state.SetNextState(states::kSetupSwapError);
            }
            const auto& keys = swap.GetSwapKeys();
            // Both keys are dereferenced for the addresses below, whatever the role, so one of
            // them alone is not enough to go on.
            if (!keys.redeem_key || !keys.refund_key) {
                return state.SetNextState(states::kSetupSwapError);
            }
            const bool alice = swap.GetRole() == Role::Alice;
            // Alice receives the Monero and takes back BTC-like coins; Bob the other way round.
            const velkor::core::accounts::IAccount& redeemAccount = alice ? static_cast<velkor::core::accounts::IAccount&>(*xmr) : *btc;
            // The cast on one branch gives the conditional a common base type, which the two
            // account classes do not offer by themselves. The references bind to the wallet's
            // accounts, not to copies.
            const velkor::core::accounts::IAccount& refundAccount = alice ? static_cast<velkor::core::accounts::IAccount&>(*btc) : *xmr;
            const std::string redeemIdentity = redeemAccount.GetAddressByKey(*keys.redeem_key->GetKeyData());
            const std::string refundIdentity = refundAccount.GetAddressByKey(*keys.refund_key->GetKeyData());
            if (redeemIdentity.empty() || refundIdentity.empty()) {
                return state.SetNextState(states::kSetupSwapError);
            }
            const auto material = creator.GenerateSwapKeys(state);
            if (!material) {
                return state.SetNextState(states::kSetupSwapError);
            }
            const std::string section = alice ? "alice" : "bob";
            nlohmann::json& data = swap.GetCommunication().data;
            SetJsonString(data, section, "wallet-redeem-identity", redeemIdentity);
            SetJsonString(data, section, "wallet-refund-identity", refundIdentity);
            if (alice) {
                // Lock times stand in Alice's section alone, and both sides read them from there.
                // Bob's section never gets any, so a reader must not look them up by its own role.
                SetJsonUInt(data, section, "locktime-1", creator.GetLocktime1(state));
                SetJsonUInt(data, section, "locktime-2", creator.GetLocktime2(state));
            }
            // Makes two fresh key pairs apart from the proven one; "redeem" gives
            // btc-prv-redeem-key and btc-pub-redeem-key. The roles must not be mixed up later:
            // Alice's adaptor signature of the redeem is signed with her redeem key but encrypted
            // to Bob's proven btc-pub-key.
            for (const char* kind : {"redeem", "refund"}) {
                secp256k1::Scalar key = secp256k1::GenerateRandomScalar();
                SetJsonString(data, section, std::string("btc-prv-") + kind + "-key", Hex(key));
                SetJsonString(data, section, std::string("btc-pub-") + kind + "-key",
                              secp256k1::PointToHex(secp256k1::Secp256k1Helper::Multiply(key), false));
                key.fill(0);
            }
            SetJsonString(data, section, "dleq-proof", material->dleq_proof);
            // This key and xmr-prv-spend-key below hold the same secret, and neither is named in a
            // send list. A peer who learned it could add it to his own share and spend the shared
            // Monero output alone.
            SetJsonString(data, section, "btc-prv-key", material->btc_prv_key);
            SetJsonString(data, section, "btc-pub-key", material->btc_pub_key);
            SetJsonString(data, section, "xmr-prv-spend-key", material->xmr_prv_spend_key);
            SetJsonString(data, section, "xmr-pub-spend-key", material->xmr_pub_spend_key);
            SetJsonString(data, section, "xmr-prv-view-key", material->xmr_prv_view_key);
            SetJsonString(data, section, "xmr-pub-view-key", material->xmr_pub_view_key);
            if (alice) {
                // Alice alone makes the swap's secret. Bob gets its hash with the request, while
                // secret-plain stays in her own data for the later secret exchange.
                auto secret = velkor::core::crypto::RandomBytes(xmrbtc::kSecretSize);
                const auto hash = velkor::core::crypto::Sha256(secret);
                SetJsonString(data, section, "secret-plain", velkor::utils::ToHex(secret));
                SetJsonString(data, section, "secret-hash", Hex(hash));
                std::fill(secret.begin(), secret.end(), uint8_t(0));
                // A fresh hash is no other swap's; held so that no peer can name it in another one.
                if (!ClaimSecretHash(state)) {
                    return state.SetNextState(states::kSetupSwapError);
                }
            }
            // Stored before the state moves on and before a value is sent. The keys are random, so
            // a second run would make others than those the peer had been given.
            HelperOf(state).UpdateDatabase(swap);
            // The validity test comes after the save, so a swap that ends in error here still
            // keeps its keys on record.
            return state.SetNextState(swap.IsValid() ? states::kSetupSwapSuccess : states::kSetupSwapError);
        });
    };
}

// Alice opens the exchange. Just the listed names of her section are handed over for sending, so a
// value added to the section stays private until it is listed as well.
WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataSendRequest() const {
    return [](IState& state) {
        return WorkerCreatorCommon().SendSetupData(state, "alice", xmrbtc::kAliceRequestKeys, actions::kCommunicationDataRequest,
                                                   states::kCommunicationDataWaitResponse);
    };
}

// Bob's counterpart to the request, using Alice's own list of names. Taking and judging are
// separate states: what came is stored first, and the next handler works from the record.
WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataWaitRequest() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            return TakePeerSetupData(state, xmrbtc::kAliceRequestKeys, actions::kCommunicationDataRequest,
                                     states::kCommunicationDataValidateRequest);
        });
    };
}

// Bob judges what is stored under Alice's section. A failed check goes through RefuseSetupData
// with its reason, and Alice looks for such a refusal while she waits for his answer.
WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataValidateRequest() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            const WorkerCreatorXmrBtc creator;
            if (!creator.CheckRelativeLocktimes(state)) {
                return RefuseSetupData(state, "Relative locktime check failed");
            }
            if (!creator.VerifyDleqProof(state)) {
                return RefuseSetupData(state, "Invalid DLEQ proof");
            }
            if (const auto refusal = creator.CheckPeerSetupData(state)) {
                return RefuseSetupData(state, *refusal);
            }
            // Last, so that only a setup Bob goes on with holds the hash.
            if (!ClaimSecretHash(state)) {
                return RefuseSetupData(state, kSecretHashHeldElsewhere);
            }
            return state.SetNextState(states::kCommunicationDataSendResponse);
        });
    };
}

// Bob's values have existed since his SwapInit, but the validate step leads here only once Alice's
// data has passed, so a refused request is not answered with his keys.
WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataSendResponse() const {
    return [](IState& state) {
        return WorkerCreatorCommon().SendSetupData(state, "bob", xmrbtc::kBobResponseKeys, actions::kCommunicationDataResponse,
                                                   states::kCommunicationDataWaitApprove);
    };
}

// With neither a refusal nor an answer, the handler returns false and Alice keeps waiting in this
// state.
WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataWaitResponse() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            // Bob's refusal comes before any answer he might also have sent.
            if (TakeSetupRefusal(state)) {
                return state.SetNextState(states::kSetupCommunicationDataError);
            }
            return TakePeerSetupData(state, xmrbtc::kBobResponseKeys, actions::kCommunicationDataResponse,
                                     states::kCommunicationDataValidateResponse);
        });
    };
}

// Shorter than Bob's check because the lock times are Alice's own and she claimed the secret hash
// in SwapInit. The proof and the keys are judged by the same functions, which here read Bob's
// section.
WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataValidateResponse() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            const WorkerCreatorXmrBtc creator;
            if (!creator.VerifyDleqProof(state)) {
                return RefuseSetupData(state, "Invalid DLEQ proof");
            }
            if (const auto refusal = creator.CheckPeerSetupData(state)) {
                return RefuseSetupData(state, *refusal);
            }
            CoinSwap& swap = SwapOf(state);
            // The approval goes out only after both checks have held. Bob waits for it in the
            // state his response led to, and Alice in turn goes on to wait for his acceptance.
            SendSetupMessage(state, nlohmann::json{{"state", "approved"}}, actions::kCommunicationDataApprove);
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(states::kCommunicationDataWaitAccept);
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
