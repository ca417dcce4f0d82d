// Monero/BTC swaps (the maker's XMR against the taker's bitcoin) on btcd behind the Electrum front
// and a regtest monerod, between two wallets that each run in a process of their own, killed
// (SIGKILL) at random states or moments and started again on the same files. Every run must still
// end in the exchange, in refunds, or in the maker's punishment of a taker who stayed away past
// both lock times, with no coins lost: both records finished, the taker's lock paid the amount
// once and its output spent once, by the maker's redeem or by the cancel, which her refund or his
// punishment spends; the shared Monero address, read from the chain with the whole key both sides'
// shares make, received the maker's lock at most once and holds nothing at the end (his lock
// alone after a punishment); and the balances, the maker's XMR read once his wallet has caught up
// with the node, moved by the trade less fees, or by fees only.
//
// VELKOR_SWAP_KILL_RUNS sets the number of runs (default 1, 12 with VELKOR_LONG_TESTS=1),
// VELKOR_SWAP_KILL_PARALLEL how many run at once (default 3), VELKOR_SWAP_KILL_SEED the seed of
// the kill plans (default 23). The long runs also keep some wallets down past the lock times.

#include "SwapChains.h"
#include "SwapKillRun.h"
#include "XmrBtcSwapNode.h"
#include "XmrSwapChains.h"
#include "XmrSwapKill.h"

#include "common/TempHome.h"
#include "common/TestLength.h"
#include "core/monero/MoneroSwapSteps.h"
#include "core/private/crypto/ec/Ed25519.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <random>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::coins::CoinType;

constexpr int64_t kStartSats = 1'000'000;
constexpr int64_t kTradeSats = 100'000;  // the taker's 0.001 BTC
constexpr int64_t kSatsFees = 10'000;     // more than the taker's lock, cancel and refund cost
constexpr uint64_t kPiconero = 1'000'000'000'000;  // the maker's 1 XMR
constexpr uint64_t kXmrFees = kPiconero / 100;      // more than his lock and a sweep cost
// One lock unit (512 s): a wallet down for up to a minute finds its swap where it can go on, and a
// run that must cancel does so within the run's time.
const nlohmann::json kSettings = ShortXmrSwapSettings(1);
constexpr auto kRunLimit = std::chrono::seconds(1500);
// The long runs keep a wallet down now and then for 10 to 25 minutes: past the first lock time
// (from the taker's lock) the maker cancels or the taker does, and past both (from the cancel) the
// maker punishes a taker still away. Such a run takes the pause and both lock times longer.
constexpr auto kLongPauseLow = std::chrono::minutes(10);
constexpr auto kLongPauseHigh = std::chrono::minutes(25);
constexpr auto kLongRunLimit = std::chrono::seconds(3600);

// States each side passes on its way to the exchange: the taker (Alice) locks her bitcoin first,
// the maker (Bob) then locks his Monero at the shared address.
const std::vector<std::string> kMakerPath = {
    "set-swap-roles", "utc-time-check", "check-balance", "xmr-check-balance", "xmr-wait-check-balance",
    "setup-swap", "swap-keys-generate", "swap-init", "communication-data-wait-request",
    "communication-data-send-response", "communication-data-wait-approve", "start-swap", "xmr-init-tx-wait",
    "xmr-init-tx-verify", "xmr-init-tx-send", "xmr-init-tx-wait-approve", "xmr-fund-wait", "xmr-fund-verify",
    "xmr-fund-send", "xmr-fund-wait-confirm", "xmr-fund-wait-verify", "xmr-secret-wait", "xmr-secret-verify",
    "xmr-redeem-send", "xmr-redeem-wait-confirm", "xmr-end"};
const std::vector<std::string> kTakerPath = {
    "set-swap-roles", "utc-time-check", "check-balance", "btc-check-balance", "btc-wait-check-balance",
    "setup-swap", "swap-keys-generate", "swap-init", "communication-data-send-request",
    "communication-data-wait-response", "communication-data-wait-accept", "start-swap", "btc-init-tx-send",
    "btc-init-tx-wait", "btc-init-tx-verify", "btc-fund-send", "btc-fund-wait-confirm", "btc-fund-wait-verify",
    "btc-fund-wait", "btc-fund-verify", "btc-secret-send", "btc-secret-wait-verify", "btc-redeem-scan",
    "btc-redeem-send", "btc-redeem-wait-confirm", "btc-end"};

// Makes and pays the wallets of a run and judges how it ended on the chains.
class XmrBtcKills {
public:
    XmrBtcKills(SwapChains& chains, XmrSwapChains& monero) : chains_(chains), monero_(monero) {}

    void Prepare(SwapRun& run, std::mt19937& random);
    // What became of a finished run: "completed", "refunded" or "punished"; "failed" with
    // `run.failure`.
    std::string Judge(SwapRun& run);

private:
    // What became of Alice's lock: "unfunded", "redeemed" (by Bob), "refunded" (its output
    // cancelled and the cancel's output refunded to her) or "punished" (the cancel's output taken
    // by Bob's punishment); "failed" with the reason in `failure`.
    std::string JudgeLock(const nlohmann::json& alice, const nlohmann::json& bob, std::string& failure);
    // What the shared Monero address of the run received and holds unspent, read from the chain
    // by the taker's program with the whole key both shares make; nothing when the sides never
    // agreed on its keys, and then no lock can have reached it. A failure is added to `failure`.
    std::optional<std::pair<uint64_t, uint64_t>> SharedCoins(SwapRun& run, std::string& failure);

    SwapChains& chains_;
    XmrSwapChains& monero_;
    std::map<int, uint64_t> maker_xmr_;  // by run: what the maker was paid before the swap
};

void XmrBtcKills::Prepare(SwapRun& run, std::mt19937& random) {
    const QString folder = TemporaryHome() + QStringLiteral("/xmr-btc-kill-%1").arg(run.index);
    const SwapChainEndpoints endpoints = chains_.Endpoints();
    std::map<std::string, nlohmann::json> ready;
    // Each wallet runs its own monero-wallet-rpc processes, on ports of its own.
    PrepareWallets(run, random, QStringLiteral(VELKOR_SWAP_WALLET_PROGRAM), folder,
                   {{"btc-url", endpoints.btc_url}, {"btc-ca", endpoints.btc_ca}, {"settings", kSettings}},
                   [&](bool maker) { return MoneroSide(monero_, run, maker); }, ready);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    GiveTrade(run, ready, {{"xmr", "1"}, {"btc-sats", kTradeSats}});
    chains_.Pay(CoinType::Bitcoin, ready["taker"]["btc-address"].get<std::string>(), kStartSats);
    maker_xmr_[run.index] = PayMaker(monero_, run, ready["maker"]);
}

std::string XmrBtcKills::JudgeLock(const nlohmann::json& alice, const nlohmann::json& bob, std::string& failure) {
    const std::string fundTxid = ResultChainText(alice, "alice", "fund-txid");
    const std::string address = ResultChainText(alice, "alice", "fund-address");
    const std::optional<SwapChains::Tx> fund = chains_.ConfirmedTransaction(CoinType::Bitcoin, fundTxid);
    if (!fund) {
        return "unfunded";
    }
    if (address.empty() || fund->outputs.empty() || fund->outputs[0].script != SwapChains::OutputScript(address) ||
        fund->outputs[0].value != kTradeSats) {
        failure += "alice's lock does not pay its script the amount; ";
        return "failed";
    }
    const std::vector<std::string> spends =
        chains_.ConfirmedSpends(CoinType::Bitcoin, fundTxid, 0, SwapChains::OutputScript(address));
    if (spends.size() != 1) {
        failure += "alice's lock was spent " + std::to_string(spends.size()) + " times; ";
        return "failed";
    }
    if (spends[0] == ResultChainText(bob, "bob", "redeem-txid")) {
        return "redeemed";
    }
    const std::string refundTxid = ResultChainText(alice, "alice", "refund-txid");
    const std::optional<SwapChains::Tx> punish =
        chains_.ConfirmedTransaction(CoinType::Bitcoin, ResultChainText(bob, "bob", "punish-txid"));
    if (punish && !punish->inputs.empty() && punish->inputs[0].first == spends[0]) {
        return "punished";
    }
    if (refundTxid.empty()) {
        failure += "alice's lock was spent by " + spends[0] + " but she has no refund; ";
        return "failed";
    }
    const SwapChains::Tx refund = chains_.Transaction(CoinType::Bitcoin, refundTxid);
    if (!refund.confirmed || refund.inputs.empty() || refund.inputs[0].first != spends[0]) {
        failure += "alice's refund does not spend the cancel of her lock; ";
        return "failed";
    }
    return "refunded";
}

std::optional<std::pair<uint64_t, uint64_t>> XmrBtcKills::SharedCoins(SwapRun& run, std::string& failure) {
    namespace ed25519 = core::crypto::ed25519;
    const nlohmann::json bob = run.maker.result->value("xmr-keys", nlohmann::json::object());
    const nlohmann::json alice = run.taker.result->value("xmr-keys", nlohmann::json::object());
    const auto text = [](const nlohmann::json& keys, const char* key) {
        return keys.contains(key) && keys[key].is_string() ? keys[key].get<std::string>() : std::string();
    };
    const std::string publicSpend = text(bob, "comm-xmr-pub-spend-key");
    if (publicSpend.empty()) {
        return std::nullopt;
    }
    std::string spend;
    try {
        spend = ed25519::KeyToHex(ed25519::AddScalars(ed25519::KeyFromHex(text(alice, "xmr-prv-spend-key"), false),
                                                      ed25519::KeyFromHex(text(bob, "xmr-prv-spend-key"), false)),
                                  false);
    } catch (const std::exception& error) {
        failure += std::string("the sides' shares of the shared key do not read: ") + error.what() + "; ";
        return std::nullopt;
    }
    const std::string address =
        core::monero::MoneroSwapSteps::SharedAddress(publicSpend, text(bob, "comm-xmr-pub-view-key"), false);
    if (address.empty() || !core::monero::MoneroSwapSteps::SpendKeyMatchesAddress(address, spend)) {
        failure += "the sides' shares do not make the shared address's key; ";
        return std::nullopt;
    }
    WalletProcess& reader = *run.taker.process;
    reader.Config()["shared"] = {{"address", address}, {"view", text(bob, "comm-xmr-prv-view-key")}, {"spend", spend}};
    reader.WriteConfig();
    reader.Start("shared");
    const bool done = reader.WaitFinished(900000);
    const auto line = WalletProcess::Tagged(reader.NewLines(), "shared");
    if (!done || !line || !line->is_object()) {
        failure += "the shared address could not be read: " + reader.ErrorLog().toStdString() + "; ";
        return std::nullopt;
    }
    return std::pair{line->value("received", uint64_t(0)), line->value("unspent", uint64_t(0))};
}

std::string XmrBtcKills::Judge(SwapRun& run) {
    std::string failure;
    if (!CheckResults(run, failure)) {
        return "failed";
    }
    const nlohmann::json& bob = *run.maker.result;
    const nlohmann::json& alice = *run.taker.result;
    const std::string lock = JudgeLock(alice, bob, failure);
    // Bob's Monero by the chain: never at the shared address, or his lock there once and swept
    // (to Alice in the exchange, back to him otherwise); left there only after his punishment,
    // which neither side can sweep.
    const auto shared = SharedCoins(run, failure);
    const uint64_t received = shared ? shared->first : 0;
    const uint64_t unspent = shared ? shared->second : 0;
    const bool bobRecorded = !ResultChainText(bob, "bob", "fund-txid").empty();
    std::string monero = "failed";
    if (received == 0) {
        monero = "unfunded";
        if (bobRecorded) {
            failure += "bob's recorded lock is not at the shared address; ";
        }
    } else if (received != kPiconero) {
        failure += "the shared address received " + std::to_string(received) + ", not bob's one lock; ";
    } else if (!bobRecorded) {
        failure += "a lock reached the shared address that bob's record does not hold; ";
    } else if (unspent == received && lock == "punished") {
        monero = "left";
    } else if (unspent != 0) {
        failure += "the shared address still holds " + std::to_string(unspent) + "; ";
    } else if (!ResultChainText(alice, "alice", "redeem-txid").empty()) {
        monero = "redeemed";
    } else if (!ResultChainText(bob, "bob", "refund-txid").empty()) {
        monero = "refunded";
    } else {
        failure += "bob's monero lock was swept by neither record; ";
    }
    const bool punished = lock == "punished" && monero == "left";
    const std::string outcome = punished ? "punished" : OutcomeOf(lock, monero, failure);
    failure += ErrorModeRecords(run);
    // The balances move by the trade, or by fees only; a punished taker loses her bitcoin and the
    // maker his Monero, which stays at the shared address.
    const bool exchanged = outcome == "completed";
    const bool btcMoved = exchanged || punished;
    const bool xmrMoved = exchanged || punished;
    const int64_t takerSats = alice.value("btc-sats", int64_t(-1));
    const int64_t makerSats = bob.value("btc-sats", int64_t(-1));
    const uint64_t takerXmr = alice.value("xmr-atomic", uint64_t(0));
    const uint64_t makerXmr = bob.value("xmr-atomic", uint64_t(0));
    const boost::multiprecision::cpp_int makerStart = maker_xmr_[run.index];
    const int64_t takerPaid = btcMoved ? kTradeSats : 0;
    const uint64_t makerPaid = xmrMoved ? kPiconero : 0;
    CheckBalances({{"taker BTC", takerSats, kStartSats - takerPaid - kSatsFees, kStartSats - takerPaid},
                   {"maker BTC", makerSats, btcMoved ? kTradeSats - kSatsFees : 0, btcMoved ? kTradeSats : 0},
                   {"taker XMR", takerXmr, exchanged ? kPiconero - kXmrFees : 0, exchanged ? kPiconero : 0},
                   {"maker XMR", makerXmr, makerStart - makerPaid - kXmrFees, makerStart - makerPaid}},
                  failure);
    return Verdict(run, failure, outcome);
}

TEST(XmrBtcSwapKill, WalletsKilledAtRandomStatesAndRestartedStillExchangeOrRefundWithoutLosingCoins) {
    std::unique_ptr<SwapChains> chains;
    std::unique_ptr<XmrSwapChains> monero;
    try {
        chains = std::make_unique<SwapChains>();
        monero = std::make_unique<XmrSwapChains>(KillChainPrepaid());
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    chains->StartMining(1000);
    monero->StartMining(1000);
    XmrBtcKills pair(*chains, *monero);
    const bool longRuns = LongTestsAsked();
    SwapKillDriver driver(kMakerPath, kTakerPath, longRuns ? kLongRunLimit : kRunLimit, std::chrono::seconds(60));
    // A lone run, and every fourth of the long runs, kills the maker around his Monero lock: a
    // lock that went out without its record would leave his XMR at the shared address.
    driver.SetLoneRunMakerStates({"xmr-fund-verify", "xmr-fund-send", "xmr-fund-wait-confirm"});
    if (longRuns) {
        driver.SetLongPauses(kLongPauseLow, kLongPauseHigh);
    }
    driver.RunAll("xmr-btc-kill", pair);
}

}  // namespace
}  // namespace velkor::test
