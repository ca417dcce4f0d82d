// Monero/BTC swaps (the maker's XMR against the taker's bitcoin) on btcd behind the Electrum front
// and a regtest monerod, between two wallets that each run in a process of their own, killed
// (SIGKILL) at random states or moments and started again on the same files. Every run must still
// end in the exchange or in refunds with no coins lost: both records finished, the taker's lock
// paid the amount once and its output spent once, by the maker's redeem or by the cancel; and the
// balances moved by the trade less fees, or by fees only.
//
// VELKOR_SWAP_KILL_RUNS sets the number of runs (default 1, 12 with VELKOR_LONG_TESTS=1),
// VELKOR_SWAP_KILL_PARALLEL how many run at once (default 3), VELKOR_SWAP_KILL_SEED the seed of
// the kill plans (default 23).

#include "SwapChains.h"
#include "SwapKillRun.h"
#include "XmrBtcSwapNode.h"
#include "XmrSwapChains.h"
#include "XmrSwapKill.h"

#include "common/TempHome.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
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
// One lock unit (512 s): a wallet down for up to a minute finds its swap where it can go on, and a
// run that must cancel does so within the run's time.
const nlohmann::json kSettings = ShortXmrSwapSettings(1);
constexpr auto kRunLimit = std::chrono::seconds(1500);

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
    // What became of a finished run: "completed" or "refunded"; "failed" with `run.failure`.
    std::string Judge(SwapRun& run);

private:
    // What became of Alice's lock: "unfunded", "redeemed" (by Bob) or "refunded" (its output
    // cancelled and the cancel's output refunded to her); "failed" with the reason in `failure`.
    std::string JudgeLock(const nlohmann::json& alice, const nlohmann::json& bob, std::string& failure);

    SwapChains& chains_;
    XmrSwapChains& monero_;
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
    PayMaker(monero_, run, ready["maker"]);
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

std::string XmrBtcKills::Judge(SwapRun& run) {
    std::string failure;
    if (!CheckResults(run, failure)) {
        return "failed";
    }
    const nlohmann::json& bob = *run.maker.result;
    const nlohmann::json& alice = *run.taker.result;
    const std::string lock = JudgeLock(alice, bob, failure);
    // Bob's Monero: swept by Alice in the exchange; never locked, or swept back to him, otherwise.
    const bool bobLocked = !ResultChainText(bob, "bob", "fund-txid").empty();
    std::string monero = bobLocked ? "failed" : "unfunded";
    if (!ResultChainText(alice, "alice", "redeem-txid").empty()) {
        monero = "redeemed";
    } else if (!ResultChainText(bob, "bob", "refund-txid").empty()) {
        monero = "refunded";
    } else if (bobLocked) {
        failure += "bob's monero lock was swept by neither side; ";
    }
    const std::string outcome = OutcomeOf(lock, monero, failure);
    failure += ErrorModeRecords(run);
    // The balances move by the trade, or by fees only.
    const bool exchanged = outcome == "completed";
    const int64_t takerSats = alice.value("btc-sats", int64_t(-1));
    const int64_t makerSats = bob.value("btc-sats", int64_t(-1));
    const uint64_t takerXmr = alice.value("xmr-atomic", uint64_t(0));
    const int64_t takerPaid = exchanged ? kTradeSats : 0;
    CheckBalances({{"taker BTC", takerSats, kStartSats - takerPaid - kSatsFees, kStartSats - takerPaid},
                   {"maker BTC", makerSats, exchanged ? kTradeSats - kSatsFees : 0, exchanged ? kTradeSats : 0},
                   {"taker XMR", takerXmr, exchanged ? kPiconero - kPiconero / 100 : 0, exchanged ? kPiconero : 0}},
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
    SwapKillDriver driver(kMakerPath, kTakerPath, kRunLimit, std::chrono::seconds(60));
    // A lone run kills the maker around his Monero lock: a lock that went out without its record
    // would leave his XMR at the shared address.
    driver.SetLoneRunMakerStates({"xmr-fund-verify", "xmr-fund-send", "xmr-fund-wait-confirm"});
    driver.RunAll("xmr-btc-kill", pair);
}

}  // namespace
}  // namespace velkor::test
