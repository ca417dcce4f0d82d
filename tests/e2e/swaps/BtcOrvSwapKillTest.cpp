// BTC<->ORV swaps between two wallets that each run in a process of their own, one of which is
// killed (SIGKILL) at random moments and started again on the same files: at a random state of
// the swap, or after a random delay. Every run must still end in the exchange or in refunds, with
// no coins lost: both records finished, each contract output spent once (by the peer's redeem or
// the funder's refund) and confirmed, and each wallet's balances moved by the traded amounts less
// fees, or by fees only.
//
// VELKOR_SWAP_KILL_RUNS sets the number of runs (default 3, 12 with VELKOR_LONG_TESTS=1),
// VELKOR_SWAP_KILL_PARALLEL how many run at once (default 3), VELKOR_SWAP_KILL_SEED the seed of
// the kill plans (default 23).

#include "BtcOrvSwapNode.h"
#include "SwapChains.h"
#include "SwapKillRun.h"

#include "common/TempHome.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::coins::CoinType;

constexpr int64_t kBtcAmount = 1'000'000;
constexpr int64_t kOrvAmount = 50'000'000;
constexpr int64_t kStartBtc = 5'000'000;
constexpr int64_t kStartOrv = 200'000'000;
// More than any one swap transaction pays in fees on the local chains.
constexpr int64_t kFeeLimit = 20'000;
// Alice's lock 150 s, Bob's 40 s; Bob funds only while more than 80 s of Alice's lock remain
// (funding margin 70 = her lock minus twice his, as in the built-in timings: a later fund would
// leave less than his lock between the two expiries, and Alice would refuse it after he paid),
// Alice redeems while 15 s of Bob's remain.
const nlohmann::json kSettings = ShortSwapSettings(150, 40, 70, 15);
constexpr auto kRunLimit = std::chrono::seconds(900);

// States each side passes on its way to the exchange: the kill points taken "at a state".
const std::vector<std::string>& PathStates(bool maker) {
    static const std::vector<std::string> bob = {
        "set-swap-roles", "utc-time-check", "check-balance", "setup-swap", "swap-init",
        "communication-data-wait-request", "communication-data-send-response", "communication-data-wait-approve",
        "start-swap", "xxx-fund", "xxx-fund-wait", "xxx-fund-verify", "xxx-fund-send", "xxx-fund-wait-confirm",
        "xxx-fund-wait-verify", "xxx-fund-success", "xxx-redeem", "xxx-redeem-scan", "xxx-redeem-wait",
        "xxx-redeem-send", "xxx-redeem-wait-confirm", "xxx-redeem-success", "xxx-end"};
    static const std::vector<std::string> alice = {
        "set-swap-roles", "utc-time-check", "check-balance", "setup-swap", "swap-init",
        "communication-data-send-request", "communication-data-wait-response", "communication-data-wait-accept",
        "start-swap", "xxx-fund", "xxx-fund-send", "xxx-fund-wait-confirm", "xxx-fund-wait-verify", "xxx-fund-wait",
        "xxx-fund-verify", "xxx-fund-success", "xxx-redeem", "xxx-redeem-send", "xxx-redeem-wait-confirm",
        "xxx-redeem-success", "xxx-end"};
    return maker ? bob : alice;
}

// The pay-to-witness-script-hash output script of a contract script (hex in, hex out).
std::string ContractOutputScript(const std::string& scriptHex) {
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromHex(QByteArray::fromStdString(scriptHex)),
                                                     QCryptographicHash::Sha256);
    return "0020" + hash.toHex().toStdString();
}

// Makes and pays the wallets of a run and judges how it ended.
class BtcOrvKills {
public:
    explicit BtcOrvKills(SwapChains& chains) : chains_(chains) {}

    void Prepare(SwapRun& run, std::mt19937& random);
    // What became of a finished run: "completed" or "refunded"; "failed" with `run.failure`.
    std::string Judge(SwapRun& run);

private:
    std::string JudgeContract(const nlohmann::json& funder, const std::string& section, const nlohmann::json& peer,
                              const std::string& peerSection, CoinType coin, int64_t amount, std::string& failure);

    SwapChains& chains_;
};

// Both wallets of the run: made, asked for their client ids and addresses, and paid.
void BtcOrvKills::Prepare(SwapRun& run, std::mt19937& random) {
    const QString folder = TemporaryHome() + QStringLiteral("/kill-%1").arg(run.index);
    const SwapChainEndpoints endpoints = chains_.Endpoints();
    const nlohmann::json chains = {{"btc-url", endpoints.btc_url}, {"btc-ca", endpoints.btc_ca},
                                   {"orv-url", endpoints.orv_url}, {"orv-ca", endpoints.orv_ca}};
    std::map<std::string, nlohmann::json> ready;
    PrepareWallets(run, random, QStringLiteral(VELKOR_SWAP_WALLET_PROGRAM), folder,
                   {{"chains", chains}, {"settings", kSettings}},
                   [](bool maker) { return nlohmann::json{{"start-balance", maker ? kStartBtc : kStartOrv}}; }, ready);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    GiveTrade(run, ready, {{"btc", kBtcAmount}, {"orv", kOrvAmount}});
    chains_.Pay(CoinType::Bitcoin, ready["maker"]["btc"].get<std::string>(), kStartBtc);
    chains_.Pay(CoinType::Orvelle, ready["taker"]["orv"].get<std::string>(), kStartOrv);
}

// Checks one contract: its output funded exactly once with the amount and spent exactly once,
// confirmed, by the peer's redeem ("redeemed") or the funder's refund ("refunded"); "unfunded"
// when the funder never got a fund transaction onto the chain.
std::string BtcOrvKills::JudgeContract(const nlohmann::json& funder, const std::string& section,
                                          const nlohmann::json& peer, const std::string& peerSection, CoinType coin,
                                          int64_t amount, std::string& failure) {
    const std::string fund = ResultChainText(funder, section, "fund-txid");
    std::optional<SwapChains::Tx> fundTx;
    try {
        if (!fund.empty()) {
            fundTx = chains_.Transaction(coin, fund);
        }
    } catch (const std::exception&) {
        // Recorded but never out: no coins moved.
    }
    if (!fundTx) {
        if (!ResultChainText(funder, section, "refund-txid").empty() ||
            !ResultChainText(peer, peerSection, "redeem-txid").empty()) {
            failure += section + " spent a contract it never funded; ";
        }
        return "unfunded";
    }
    const std::string output = ContractOutputScript(ResultChainText(funder, section, "fund-script"));
    int paying = 0;
    for (const auto& out : fundTx->outputs) {
        paying += out.script == output && out.value == amount ? 1 : 0;
    }
    if (paying != 1) {
        failure += section + "'s fund pays its recorded contract " + std::to_string(paying) + " times; ";
        return "failed";
    }
    const std::vector<std::string> history = chains_.ScriptHistory(coin, output);
    if (history.size() != 2 || history[0] != fund) {
        failure += section + "'s contract has " + std::to_string(history.size()) + " transactions; ";
        return "failed";
    }
    const auto spend = chains_.Transaction(coin, history[1]);
    if (!spend.confirmed) {
        failure += section + "'s contract spend is unconfirmed; ";
    }
    if (history[1] == ResultChainText(funder, section, "refund-txid")) {
        return "refunded";
    }
    if (history[1] == ResultChainText(peer, peerSection, "redeem-txid")) {
        return "redeemed";
    }
    failure += section + "'s contract was spent by a transaction neither side recorded; ";
    return "failed";
}

std::string BtcOrvKills::Judge(SwapRun& run) {
    std::string failure;
    if (!CheckResults(run, failure)) {
        return "failed";
    }
    const nlohmann::json& bob = *run.maker.result;
    const nlohmann::json& alice = *run.taker.result;
    const std::string aliceContract = JudgeContract(alice, "alice", bob, "bob", CoinType::Orvelle, kOrvAmount, failure);
    const std::string bobContract = JudgeContract(bob, "bob", alice, "alice", CoinType::Bitcoin, kBtcAmount, failure);
    const std::string outcome = OutcomeOf(aliceContract, bobContract, failure);
    failure += ErrorModeRecords(run);
    // Each wallet's balances: the from-coin less the amount (exchange) or nothing, less fees; the
    // to-coin the amount less the redeem's fee, or nothing.
    const bool exchanged = outcome == "completed";
    const auto from = [&](int64_t start, int64_t amount, const std::string& contract) {
        if (exchanged) {
            return std::pair<int64_t, int64_t>{start - amount - kFeeLimit, start - amount - 1};
        }
        return contract == "unfunded" ? std::pair<int64_t, int64_t>{start, start}
                                      : std::pair<int64_t, int64_t>{start - 2 * kFeeLimit, start - 1};
    };
    const auto to = [&](int64_t amount) {
        return exchanged ? std::pair<int64_t, int64_t>{amount - kFeeLimit, amount - 1} : std::pair<int64_t, int64_t>{0, 0};
    };
    const auto [bobBtcLow, bobBtcHigh] = from(kStartBtc, kBtcAmount, bobContract);
    const auto [aliceOrvLow, aliceOrvHigh] = from(kStartOrv, kOrvAmount, aliceContract);
    const auto [bobOrvLow, bobOrvHigh] = to(kOrvAmount);
    const auto [aliceBtcLow, aliceBtcHigh] = to(kBtcAmount);
    CheckBalances({{"maker BTC", bob.value("btc", int64_t(-1)), bobBtcLow, bobBtcHigh},
                   {"maker ORV", bob.value("orv", int64_t(-1)), bobOrvLow, bobOrvHigh},
                   {"taker BTC", alice.value("btc", int64_t(-1)), aliceBtcLow, aliceBtcHigh},
                   {"taker ORV", alice.value("orv", int64_t(-1)), aliceOrvLow, aliceOrvHigh}},
                  failure);
    return Verdict(run, failure, outcome);
}

TEST(BtcOrvSwapKill, WalletsKilledAtRandomStatesAndRestartedStillExchangeOrRefundWithoutLosingCoins) {
    SwapChains chains;
    chains.StartMining(1000);
    BtcOrvKills pair(chains);
    SwapKillDriver driver(PathStates(true), PathStates(false), kRunLimit);
    driver.RunAll("kill", pair);
}

}  // namespace
}  // namespace velkor::test
