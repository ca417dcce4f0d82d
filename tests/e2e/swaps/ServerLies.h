#pragma once

// What the swap cases share whose counterparty also runs an Electrum server the other side reaches
// a chain through: the lies that server tells (a funding no chain holds, shown confirmed; a redeem
// it hides), the counterparty's hold on its own funding notice, and the reads of the stored swaps
// those cases check.

#include "BtcOrvSwapFixture.h"
#include "SwapChains.h"
#include "SwapPairRun.h"

#include "chains/ElectrumChain.h"
#include "core/coins/CoinEnums.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <QByteArray>
#include <QJsonObject>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velkor::test {

// Returns the bytes the hex digits of `text` stand for (other characters are skipped); never throws.
QByteArray Hex(const std::string& text);

// Returns the object as nlohmann JSON; never throws.
nlohmann::json ToJson(const QJsonObject& object);

// Returns 64 random hex digits, the id of a transaction no chain holds (the cases check it against the honest server); never throws.
std::string InventedTxid();

// What the lying server gives as the bytes of the invented funding.
enum class RawLie {
    // The real funding's bytes: they pay the contract the agreed amount and hash to the real id.
    RealFundingBytes,
    // A transaction made up on the spot that pays the contract the agreed amount from an output
    // that does not exist.
    MadeUpBytes,
};

// Returns the lies of the counterparty's server about `invented`, modelled on the counterparty's
// real funding `fundTxid` of the contract `witnessScript` as the honest endpoint shows it: that
// funding's verbose reply under the invented id, without its bytes and with three confirmations;
// the bytes `raw` says; the invented id added to the contract's history at the real funding's
// height; and a Merkle branch into that block. `vout` gets the contract's output in the real
// funding. Throws std::runtime_error when the honest endpoint does not list the funding confirmed
// under the contract's script hash, when it does not pay the contract, or when a request fails.
nlohmann::json LiesAbout(ElectrumChain& chain, const std::string& fundTxid, const QByteArray& witnessScript,
                         const std::string& invented, RawLie raw, int& vout);

// Puts up on `chain`'s lying endpoint the lies LiesAbout makes of a funding invented here and
// checks both endpoints (the honest one does not hold it, the lying one shows it confirmed, paying
// the contract); `invented` and `vout` get the invented id and the contract's output. Returns
// nothing: a failure is the case's, so call it under ASSERT_NO_FATAL_FAILURE. Throws
// std::runtime_error when an endpoint cannot be reached (a failure of LiesAbout fails the case).
void PutUpInventedFunding(ElectrumChain& chain, const std::string& fundTxid, const QByteArray& witnessScript,
                          RawLie raw, std::string& invented, int& vout);

// Returns what the fees of a side's own transactions of the swap took from its wallet of `coin`:
// its funding, its refund, and the children that lifted either. Throws std::runtime_error when the
// chain does not give one of those transactions or one it spends.
int64_t OwnFees(SwapChains& chains, core::coins::CoinType coin, const core::swaps::coinswap::CoinSwap& swap,
                const std::string& section);

// Returns whether an entry of the swap's log names `txid`; never throws.
bool LogNames(const core::swaps::coinswap::CoinSwap& swap, const std::string& txid);

// The liar's notice of its funding: its first copy is held until the server lies and then sent
// naming the invented funding instead, as is every later copy. A copy merely dropped would come
// again only with the liar's next resend, by then too late for the victim to act on it.
struct NoticeLie {
    std::mutex mutex;
    std::optional<std::string> held;
    std::string to;
    std::optional<std::string> invented;
    int vout = 0;
    int rewritten = 0;
};

// Returns the hold on the notices of swap action `action` (the funding notice) that `liarAddress`
// sends, put on `network` as its filter (in place of any other): the first copy is held, and once
// SendNoticeNaming has run every copy names its funding instead; never throws.
std::shared_ptr<NoticeLie> HoldFundingNotice(LoopbackNetwork& network, const std::string& liarAddress,
                                             const std::string& action);

// Returns whether the liar's first notice was held within 60 s; when it was, that copy and every
// later one name `invented` and `vout` from now on, and the held copy goes on to its peer. Throws
// nothing.
bool SendNoticeNaming(NoticeLie& lie, LoopbackNetwork& network, const std::string& liarAddress,
                      const std::string& invented, int vout);

// Returns a wait for RunBothToEnd that runs `each` before every look at the records (a liar acting
// on what they show), holding out as WaitForLastingCondition does; throws what `each` throws.
SwapWait TakingWhatShows(std::function<void()> each);

// Checks, once both machines ended, that the lie held to the end and was never taken: the liar's
// notice was rewritten, `chain` still lied about `invented`, and the victim's record `victimSwap`
// names the invented funding in its log but holds no funding of `liarSection` as verified or
// found. Returns nothing (failures are the case's); throws std::runtime_error when the chain fails
// to answer.
void ExpectInventedFundingNeverTaken(NoticeLie& lie, ElectrumChain& chain, const std::string& invented,
                                     const core::swaps::coinswap::CoinSwap& victimSwap,
                                     const std::string& liarSection);

// Returns the URL as text; never throws.
std::string UrlText(const QUrl& url);

// Returns the Electrum server entries of a wallet's config.json for both BTC-like chains of
// `chains`: `coin`'s chain through `urls`, tried in that order, and the other chain through its
// one endpoint; never throws.
nlohmann::json BtcLikeServerEntries(SwapChains& chains, core::coins::CoinType coin,
                                    const std::vector<std::string>& urls);

// Checks, once Bob's machine ended, that `victim` hid Alice's redeem `redeemTxid` to the end, that
// Bob's record `bob` names the server at `lyingUrl` that did not show it beside the one at
// `honestUrl` that lists it, and that Bob took her redeem and the secret it shows and nobody
// refunded. Returns nothing: a failure is the case's, so call it under ASSERT_NO_FATAL_FAILURE.
// Throws std::runtime_error when the chain fails to answer.
void ExpectHiddenRedeemFound(ElectrumChain& victim, const core::swaps::coinswap::CoinSwap& bob,
                             const core::swaps::coinswap::CoinSwap& alice, const std::string& redeemTxid,
                             const std::string& lyingUrl, const std::string& honestUrl);

// Returns whether Alice's stored swap `id` recorded her signed redeem within `limit`. The moment
// the record shows it, inside the check, `victim` hides that redeem, so that Bob's wallet (served
// by the caller's event loop) hears nothing in between; `redeemTxid` gets its id and `lies` what
// SetLies returned. Throws std::runtime_error when the chain fails to take the lie.
template <typename Node>
bool HideRedeemOnceRecorded(Node& alice, const std::string& id, ElectrumChain& victim, std::chrono::seconds limit,
                            std::string& redeemTxid, nlohmann::json& lies) {
    return WaitForCondition(
        [&] {
            const auto swap = alice.StoredSwap(id);
            if (!swap) {
                return false;
            }
            redeemTxid = ChainText(*swap, "alice", "redeem-txid");
            if (redeemTxid.empty()) {
                return false;
            }
            lies = victim.SetLies({{"hide", {redeemTxid}}});
            return true;
        },
        limit);
}

// Returns whether, within `limit` and lastingly, Bob's machine of swap `id` ended and Alice's
// redeem of his contract is confirmed in her record; throws only what reading a stored swap throws.
template <typename Node>
bool WaitBobEndedAndAliceRedeemConfirmed(Node& bob, Node& alice, const std::string& id, std::chrono::seconds limit) {
    return WaitForLastingCondition(
        [&] {
            const auto b = bob.StoredSwap(id);
            const auto a = alice.StoredSwap(id);
            return b && b->IsStateMachineFinished() && a &&
                   core::swaps::coinswap::HasSectionKey(a->GetBlockchainState().data, "alice",
                                                        "redeem-tx-confirmations");
        },
        limit);
}

}  // namespace velkor::test
