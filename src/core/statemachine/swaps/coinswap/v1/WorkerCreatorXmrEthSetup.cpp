/*
 * Supplies the setup handlers of a swap between Monero and an Ethereum-side asset: creating key
 * shares, exchanging them and checking what the other side sent. Both sides first run SwapInit,
 * which fills their own section, "alice" or "bob", of the swap's communication JSON. Alice then
 * sends her request and waits for the response, while Bob waits for the request, validates it and
 * answers. A received part goes into the sender's section, the shared Monero keys are derived from
 * both sections, and a validation state follows before the swap moves on. That JSON is the state
 * the steps share, so key names must match between writer and reader.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include "app/config/VelkorConfigurator.h"
#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/IWalletContext.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/Dleq.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/private/crypto/ec/Secp256k1.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::accounts::IAccount;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
namespace ed25519 = velkor::core::crypto::ed25519;

// What each side tells the other, under the names the other stores them by: Alice's request and
// Bob's response. Secrets and the public view key shares never leave a side.
const std::vector<std::string> kXmrEthRequestKeys = {"wallet-refund-identity", "dleq-proof",        "xxx-pub-key",
                                                     "xmr-prv-view-key",       "xmr-pub-spend-key", "locktime-1-sec",
                                                     "locktime-2-sec"};
// No locktimes here, because CheckLocktimes reads them from Alice's section alone. The one address
// in either list is on the Ethereum side: Alice's refund address in the request, Bob's redeem
// address here. The private view key share is in both lists since XmrEthStoreSharedKeys needs both
// shares to build the shared view key.
const std::vector<std::string> kXmrEthResponseKeys = {"wallet-redeem-identity", "dleq-proof", "xxx-pub-key",
                                                      "xmr-prv-view-key", "xmr-pub-spend-key"};

// Names the JSON section this side writes to. A role other than Alice counts as Bob, and
// XmrEthCounterparty must stay the exact opposite, or a side would read its own data as the
// peer's.
const char* XmrEthSide(const CoinSwap& swap) {
    return swap.GetRole() == Role::Alice ? "alice" : "bob";
}

const char* XmrEthCounterparty(const CoinSwap& swap) {
    return swap.GetRole() == Role::Alice ? "bob" : "alice";
}

// The shared Monero wallet's view keys and public spend key, from both sides' shares, into this
// side's section: both sides reach the same three values.
void XmrEthStoreSharedKeys(CoinSwap& swap) {
    // Needs both sections filled: the own one by SwapInit, the peer's by TakeSetupData.
    nlohmann::json& talk = swap.GetCommunication().data;
    const auto hex = [&talk](const char* section, const char* key) {
        return ed25519::KeyFromHex(GetJsonValue(talk, section, key).get<std::string>(), false);
    };
    const char* own = XmrEthSide(swap);
    // View shares are added as private scalars, so both sides can read the shared wallet. With
    // shares 5 and 9, each side stores 14 and the point 14·G.
    const auto view = ed25519::AddScalars(hex("alice", "xmr-prv-view-key"), hex("bob", "xmr-prv-view-key"));
    SetJsonString(talk, own, "comm-xmr-prv-view-key", ed25519::KeyToHex(view, false));
    // Reads back the private view key stored just above, so these two writes can't be swapped.
    SetJsonString(talk, own, "comm-xmr-pub-view-key",
                  ed25519::KeyToHex(ed25519::ScalarToPoint(hex(own, "comm-xmr-prv-view-key")), false));
    // Spend shares are added as public points: a·G + b·G = (a + b)·G. That yields the shared
    // public spend key without either side learning the other's private share, which is in neither
    // exchange list.
    const auto spend = ed25519::AddPoints(hex("alice", "xmr-pub-spend-key"), hex("bob", "xmr-pub-spend-key"));
    SetJsonString(talk, own, "comm-xmr-pub-spend-key", ed25519::KeyToHex(spend, false));
}

// Takes the counterparty's part once it came (Alice first takes a refusal), stores it and the
// shared Monero keys and moves on.
WorkerCreator::Handler XmrEthWaitPart(const char* action, const std::vector<std::string>* keys, bool refusalFirst,
                                      const char* next) {
    // Captures the pointers, not what they point to, so action, keys and next must outlive the
    // handler. The callers pass constants and namespace-level lists.
    return [action, keys, refusalFirst, next](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&] {
            // Short-circuits: once the start timeout has expired, no refusal is taken and control
            // goes straight on to the setup data.
            if (refusalFirst && !WorkerCreatorCommon().IsStartTimeoutExpired(state) && TakeSetupRefusal(state)) {
                return state.SetNextState(states::kSetupCommunicationDataError);
            }
            CoinSwap& swap = SwapOf(state);
            switch (WorkerCreatorCommon().TakeSetupData(state, XmrEthCounterparty(swap), *keys, action)) {
            case Received::None:
                // Nothing has arrived: returns false without choosing a next state, and nothing is
                // stored.
                return false;
            case Received::Unreadable:
                return state.SetNextState(states::kSetupCommunicationDataError);
            case Received::Data:
                break;
            }
            // Runs before the proof is checked, as both callers pass a validation state as next.
            // Until that state accepts the data, the shared keys rest on unverified shares.
            XmrEthStoreSharedKeys(swap);
            SaveAndSignal(state, swap);
            return state.SetNextState(next);
        });
    };
}

}  // namespace

// Keys: the redeem key on the coin this side receives and the refund key on the coin it gives,
// reserved and found again after a restart as for every pair with a contract.

WorkerCreator::Handler WorkerCreatorXmrEth::SwapKeysGenerate() const {
    return WorkerCreatorBtcEth().SwapKeysGenerate();
}

WorkerCreator::Handler WorkerCreatorXmrEth::SwapKeysRestore() const {
    return WorkerCreatorBtcEth().SwapKeysRestore();
}

// Builds this side's section from its two swap keys and fresh DLEQ material. Accounts, keys,
// addresses and proof are all obtained before the first write to the JSON, so a failure in one of
// them leaves the section untouched.
WorkerCreator::Handler WorkerCreatorXmrEth::SwapInit() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupSwapError, [&state] {
            // A local creator is used instead of capturing this, so the handler doesn't depend on
            // the lifetime of the object that returned it.
            const WorkerCreatorXmrEth creator;
            IAccount* monero = AccountOf(state, creator.GetXmrCoin(state));
            if (monero == nullptr) {
                VLOG_ERROR(velkor::log::Main) << "failed to get monero account";
                return state.SetNextState(states::kSetupSwapError);
            }
            IAccount* ethereum = AccountOf(state, creator.GetXxxCoin(state));
            if (ethereum == nullptr) {
                VLOG_ERROR(velkor::log::Main) << "failed to get ethereum account";
                return state.SetNextState(states::kSetupSwapError);
            }
            CoinSwap& swap = SwapOf(state);
            const auto& keys = swap.GetSwapKeys();
            if (!keys.redeem_key || !keys.refund_key) {
                return state.SetNextState(states::kSetupSwapError);
            }
            // Alice receives Monero and locks the asset; Bob the other way round.
            const bool alice = swap.GetRole() == Role::Alice;
            const std::string redeem = (alice ? monero : ethereum)->GetAddressByKey(*keys.redeem_key->GetKeyData());
            const std::string refund = (alice ? ethereum : monero)->GetAddressByKey(*keys.refund_key->GetKeyData());
            if (redeem.empty() || refund.empty()) {
                return state.SetNextState(states::kSetupSwapError);
            }
            const auto material = creator.GenerateDleqProof(state);
            if (!material) {
                return state.SetNextState(states::kSetupSwapError);
            }
            nlohmann::json& talk = swap.GetCommunication().data;
            const char* side = XmrEthSide(swap);
            SetJsonString(talk, side, "wallet-redeem-identity", redeem);
            SetJsonString(talk, side, "wallet-refund-identity", refund);
            // Alice sets the two windows for both sides; Bob compares them with his own
            // configuration in CheckLocktimes.
            if (alice) {
                const auto timings = creator.GetTimings(state);
                SetJsonUInt(talk, side, "locktime-1-sec", timings.xmr_eth_window_1);
                SetJsonUInt(talk, side, "locktime-2-sec", timings.xmr_eth_window_2);
            }
            SetJsonString(talk, side, "dleq-proof", material->dleq_proof);
            SetJsonString(talk, side, "xxx-prv-key", material->xxx_prv_key);
            SetJsonString(talk, side, "xxx-pub-key", material->xxx_pub_key);
            SetJsonString(talk, side, "xmr-prv-spend-key", material->xmr_prv_spend_key);
            SetJsonString(talk, side, "xmr-prv-view-key", material->xmr_prv_view_key);
            SetJsonString(talk, side, "xmr-pub-spend-key", material->xmr_pub_spend_key);
            SetJsonString(talk, side, "xmr-pub-view-key", material->xmr_pub_view_key);
            // Saves before validity is tested, so the generated keys are stored even when IsValid
            // sends the swap to the error state.
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(swap.IsValid() ? states::kSetupSwapSuccess : states::kSetupSwapError);
        });
    };
}

// Makes one secret scalar serve on two curves, with a proof that both public points come from it.
// Returns nullopt when 100 attempts give no proof that also passes verification; the caller then
// ends in the setup error state.
std::optional<WorkerCreatorXmrEth::SwapKeyMaterial> WorkerCreatorXmrEth::GenerateDleqProof(IState&) const {
    namespace dleq = velkor::core::crypto::dleq;
    std::vector<uint8_t> proof;
    std::vector<uint8_t> secret;
    std::array<uint8_t, 32> edPoint{};
    std::array<uint8_t, 33> secpPoint{};
    bool made = false;
    for (int attempt = 0; attempt < 100 && !made; ++attempt) {
        // The order matters: Verify needs the proof from Prove, and the 32-byte check guards the
        // later copy into the fixed-size key. The two points are just outputs of this self-check;
        // the public keys below are computed from the secret.
        made = dleq::Prove(proof, secret) && secret.size() == 32 && dleq::Verify(proof, edPoint, secpPoint);
    }
    if (!made) {
        return std::nullopt;
    }
    ed25519::Key k{};
    std::copy(secret.begin(), secret.end(), k.begin());
    std::fill(secret.begin(), secret.end(), 0);
    const auto digest = velkor::core::crypto::Keccak256(k.data(), k.size());
    // The view share is derived from the spend share by Keccak-256 and reduction to a valid
    // scalar, so it needs no randomness of its own.
    const ed25519::Key view = ed25519::ReduceScalar(ed25519::Key(digest), false);
    SwapKeyMaterial material;
    material.dleq_proof = velkor::utils::ToHex(proof);
    material.xxx_prv_key = ed25519::KeyToHex(k, false);
    material.xxx_pub_key = velkor::core::crypto::ec::secp256k1::PointToHex(
        velkor::core::crypto::ec::secp256k1::Secp256k1Helper::Multiply(k), false);
    // The same scalar on both curves: whoever learns one side's xxx-prv-key also has that side's
    // Monero spend share.
    material.xmr_prv_spend_key = material.xxx_prv_key;
    material.xmr_prv_view_key = ed25519::KeyToHex(view, false);
    material.xmr_pub_spend_key = ed25519::KeyToHex(ed25519::ScalarToPoint(k), false);
    material.xmr_pub_view_key = ed25519::KeyToHex(ed25519::ScalarToPoint(view), false);
    // Must come after the last use of k, since the hash and both public keys are computed from it.
    std::fill(k.begin(), k.end(), 0);
    return material;
}

// Checks the peer's proof and ties it to the keys the peer announced. Verify fills in the two
// points the proof speaks for; without comparing them, a valid proof for unrelated keys would
// pass.
bool WorkerCreatorXmrEth::VerifyDleqProof(IState& state) const {
    const CoinSwap& swap = SwapOf(state);
    const nlohmann::json& talk = swap.GetCommunication().data;
    const char* peer = XmrEthCounterparty(swap);
    const auto proof = velkor::utils::FromHex(GetJsonValue(talk, peer, "dleq-proof").get<std::string>());
    const auto statedSecp = velkor::utils::FromHex(GetJsonValue(talk, peer, "xxx-pub-key").get<std::string>());
    const auto statedEd = velkor::utils::FromHex(GetJsonValue(talk, peer, "xmr-pub-spend-key").get<std::string>());
    std::array<uint8_t, 32> edPoint{};
    std::array<uint8_t, 33> secpPoint{};
    // The verifier reads a proof of its own size only: a shorter or longer one is refused.
    if (!velkor::core::crypto::dleq::Verify(proof, edPoint, secpPoint)) {
        return false;
    }
    // Sizes are compared first so that std::equal can't read past a short value. The hex must
    // decode to exactly 32 bytes for the Monero key and 33 for the other.
    return statedEd.size() == edPoint.size() && std::equal(edPoint.begin(), edPoint.end(), statedEd.begin()) &&
           statedSecp.size() == secpPoint.size() && std::equal(secpPoint.begin(), secpPoint.end(), statedSecp.begin());
}

// Without a wallet context the default-constructed timings are returned, and both SwapInit and
// CheckLocktimes then work with those.
velkor::config::SwapTimings WorkerCreatorXmrEth::GetTimings(IState& state) const {
    const auto* wallet = ContextOf(state).WalletContext();
    return wallet == nullptr ? velkor::config::SwapTimings()
                             : velkor::config::VelkorConfigurator::GetSwapTimings(wallet->GetBlockchainSettings());
}

velkor::config::Confirmations WorkerCreatorXmrEth::GetXxxConfirmations(IState& state) const {
    const auto* wallet = ContextOf(state).WalletContext();
    const auto coin = GetXxxCoin(state);
    if (wallet == nullptr || !coin) {
        return velkor::config::Confirmations();
    }
    // An ERC20 token is looked up under its own coin code plus the token standard, so its
    // confirmation settings can differ from those of the chain's own coin.
    const bool token = coin->token_standard == velkor::core::coins::TokenStandard::ERC20;
    return velkor::config::VelkorConfigurator::GetConfirmations(wallet->GetBlockchainSettings(), coin->code,
                                                                token ? "ERC20" : "");
}

velkor::config::Confirmations WorkerCreatorXmrEth::GetXmrConfirmations(IState& state) const {
    const auto* wallet = ContextOf(state).WalletContext();
    const auto coin = GetXmrCoin(state);
    if (wallet == nullptr || !coin) {
        return velkor::config::Confirmations();
    }
    return velkor::config::VelkorConfigurator::GetConfirmations(wallet->GetBlockchainSettings(), coin->code, "");
}

// Requires exact equality, with no tolerance: if Bob's first window is 3600 and Alice sent 3601,
// the request is refused. Both sides therefore need the same configured windows.
bool WorkerCreatorXmrEth::CheckLocktimes(IState& state) const {
    const nlohmann::json& talk = SwapOf(state).GetCommunication().data;
    const int64_t first = int64_t(JsonToUInt32(GetJsonValue(talk, "alice", "locktime-1-sec")));
    const int64_t second = int64_t(JsonToUInt32(GetJsonValue(talk, "alice", "locktime-2-sec")));
    const auto timings = GetTimings(state);
    return first == int64_t(timings.xmr_eth_window_1) && second == int64_t(timings.xmr_eth_window_2);
}

// The exchange of the setup data.

WorkerCreator::Handler WorkerCreatorXmrEth::CommunicationDataSendRequest() const {
    return [](IState& state) {
        return WorkerCreatorCommon().SendSetupData(state, "alice", kXmrEthRequestKeys, actions::kCommunicationDataRequest,
                                                   states::kCommunicationDataWaitResponse);
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::CommunicationDataSendResponse() const {
    return [](IState& state) {
        return WorkerCreatorCommon().SendSetupData(state, "bob", kXmrEthResponseKeys, actions::kCommunicationDataResponse,
                                                   states::kCommunicationDataWaitApprove);
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::CommunicationDataWaitRequest() const {
    return XmrEthWaitPart(actions::kCommunicationDataRequest, &kXmrEthRequestKeys, false,
                          states::kCommunicationDataValidateRequest);
}

WorkerCreator::Handler WorkerCreatorXmrEth::CommunicationDataWaitResponse() const {
    // True here because Bob may answer with a refusal from his validation step instead of a
    // response; Bob's own wait passes false.
    return XmrEthWaitPart(actions::kCommunicationDataResponse, &kXmrEthResponseKeys, true,
                          states::kCommunicationDataValidateResponse);
}

WorkerCreator::Handler WorkerCreatorXmrEth::CommunicationDataValidateRequest() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            const WorkerCreatorXmrEth creator;
            // Locktimes are tested first, so when both checks would fail the refusal Alice gets
            // names the locktimes.
            if (!creator.CheckLocktimes(state)) {
                return RefuseSetupData(state, "Locktime check failed");
            }
            if (!creator.VerifyDleqProof(state)) {
                return RefuseSetupData(state, "Invalid DLEQ proof");
            }
            return state.SetNextState(states::kCommunicationDataSendResponse);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::CommunicationDataValidateResponse() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            // No locktime check on this side: the windows are Alice's own, and the response
            // doesn't carry any.
            if (!WorkerCreatorXmrEth().VerifyDleqProof(state)) {
                return RefuseSetupData(state, "Invalid DLEQ proof");
            }
            CoinSwap& swap = SwapOf(state);
            // Tells Bob, who was pointed to the wait-for-approval state after his response, that
            // his proof was accepted. It is sent only after verification succeeds, and the swap is
            // saved before moving on.
            HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"state", "approved"}}, actions::kCommunicationDataApprove, swap);
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(states::kCommunicationDataWaitAccept);
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
