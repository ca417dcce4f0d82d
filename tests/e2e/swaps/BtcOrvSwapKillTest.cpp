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

#include "common/TempHome.h"
#include "common/TestLength.h"
#include "core/bip/Mnemonic.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace velkor::test {
namespace {

using core::coins::CoinType;
using Clock = std::chrono::steady_clock;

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

int EnvNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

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

// Whether a side in `state` has come to `target` or past it on its way (a swap may pass states
// faster than the driver reads them; states off the way, such as the restores, are neither).
bool Reached(bool maker, const std::string& state, const std::string& target) {
    const auto& path = PathStates(maker);
    const auto at = std::find(path.begin(), path.end(), state);
    return at != path.end() && at >= std::find(path.begin(), path.end(), target);
}

// One kill: of the maker or the taker, once it enters `state` (plus `extra_ms`) or, without a
// state, `delay_ms` after its start; it is started again `pause_ms` later.
struct Kill {
    bool maker = true;
    std::string state;
    int extra_ms = 0;
    int delay_ms = 0;
    int pause_ms = 0;

    std::string Describe() const {
        return std::string(maker ? "maker" : "taker") + "@" +
               (state.empty() ? std::to_string(delay_ms) + "ms" : state + "+" + std::to_string(extra_ms) + "ms") +
               " down " + std::to_string(pause_ms) + "ms";
    }
};

// One wallet's process, started again on the same files after each kill; its output lines are
// read from the file it writes, which outlives every start.
class WalletProcess {
public:
    WalletProcess(const QString& folder, nlohmann::json config) : folder_(folder), config_(std::move(config)) {
        MakeHomeFolders(folder_ + "/home");
        config_["stop-file"] = (folder_ + "/stop").toStdString();
        WriteConfig();
    }
    ~WalletProcess() { Kill(); }

    nlohmann::json& Config() { return config_; }
    void WriteConfig() {
        QFile file(folder_ + "/config.json");
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QByteArray::fromStdString(config_.dump()));
    }

    void Start(const char* mode) {
        process_ = std::make_unique<QProcess>();
        process_->setProcessEnvironment(HomeEnvironment(folder_ + "/home"));
        process_->setStandardOutputFile(folder_ + "/out.log", QIODevice::Append);
        process_->setStandardErrorFile(folder_ + "/err.log", QIODevice::Append);
        process_->start(QStringLiteral(VELKOR_SWAP_WALLET_PROGRAM), {folder_ + "/config.json", QString(mode)});
        process_->waitForStarted(30000);
        started_ = Clock::now();
    }
    bool Running() const { return process_ && process_->state() != QProcess::NotRunning; }
    int ExitCode() const { return process_ ? process_->exitCode() : -1; }
    bool WaitFinished(int ms) { return !process_ || process_->waitForFinished(ms) || !Running(); }
    void Kill() {
        if (Running()) {
            process_->kill();  // SIGKILL: nothing of the wallet gets to run
            process_->waitForFinished(30000);
        }
    }
    void RequestStop() { QFile(folder_ + "/stop").open(QIODevice::WriteOnly); }
    Clock::time_point Started() const { return started_; }

    // The lines written since the last call.
    std::vector<std::string> NewLines() {
        std::vector<std::string> lines;
        QFile file(folder_ + "/out.log");
        if (!file.open(QIODevice::ReadOnly) || !file.seek(offset_)) {
            return lines;
        }
        pending_ += file.readAll().toStdString();
        offset_ = file.pos();
        for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
            lines.push_back(pending_.substr(0, end));
        }
        return lines;
    }
    // The first line of a run that begins with `tag `, its rest parsed as JSON.
    static std::optional<nlohmann::json> Tagged(const std::vector<std::string>& lines, const std::string& tag) {
        for (const auto& line : lines) {
            if (line.rfind(tag + " ", 0) == 0) {
                return nlohmann::json::parse(line.substr(tag.size() + 1), nullptr, false);
            }
        }
        return std::nullopt;
    }
    QString ErrorLog() const {
        QFile file(folder_ + "/err.log");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(6000)) : QString();
    }

private:
    QString folder_;
    nlohmann::json config_;
    std::unique_ptr<QProcess> process_;
    Clock::time_point started_;
    qint64 offset_ = 0;
    std::string pending_;
};

// One side of a run as the driver follows it.
struct Side {
    std::unique_ptr<WalletProcess> process;
    bool maker = true;
    bool finished = false;  // in its current start
    std::string state;      // the last one it reported
    std::optional<Clock::time_point> target_seen;
    std::optional<Clock::time_point> restart_at;
    std::optional<nlohmann::json> result;
};

struct SwapRun {
    int index = 0;
    std::string id;
    std::vector<Kill> plan;
    size_t next = 0;
    std::vector<std::string> kills;  // as they happened: side, target and the state it was in
    Side maker;
    Side taker;
    Clock::time_point launched;
    bool stopping = false;
    bool done = false;
    std::string failure;
};

std::vector<std::string> RandomPhrase(std::mt19937& random) {
    std::vector<uint8_t> entropy(32);
    for (auto& byte : entropy) {
        byte = static_cast<uint8_t>(random());
    }
    return core::bip::MnemonicFromEntropy(entropy);
}

std::vector<Kill> MakePlan(int index, std::mt19937& random) {
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Kill> plan;
    const int kills = 1 + index % 2;
    for (int k = 0; k < kills; ++k) {
        Kill kill;
        // Both wallets get killed across the runs, and in one run both may be.
        kill.maker = (index / 2 + k) % 2 == 0;
        if (between(0, 9) < 6) {
            const auto& states = PathStates(kill.maker);
            kill.state = states[size_t(between(0, int(states.size()) - 1))];
            kill.extra_ms = between(0, 1500);
        } else {
            kill.delay_ms = between(2000, 25000);
        }
        // Now and then the wallet stays down long enough for a lock time to pass meanwhile.
        kill.pause_ms = between(0, 9) < 8 ? between(0, 4000) : between(20000, 60000);
        plan.push_back(kill);
    }
    return plan;
}

// The pay-to-witness-script-hash output script of a contract script (hex in, hex out).
std::string ContractOutputScript(const std::string& scriptHex) {
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromHex(QByteArray::fromStdString(scriptHex)),
                                                     QCryptographicHash::Sha256);
    return "0020" + hash.toHex().toStdString();
}

std::string Key(const nlohmann::json& result, const std::string& section, const std::string& key) {
    const nlohmann::json& chain = result.value("chain", nlohmann::json());
    if (!chain.is_object() || !chain.contains(section) || !chain[section].is_object() ||
        !chain[section].contains(key) || !chain[section][key].is_string()) {
        return std::string();
    }
    return chain[section][key].get<std::string>();
}

// Prepares, follows, kills and restarts the wallets of the runs and judges how each run ended.
class KillDriver {
public:
    explicit KillDriver(SwapChains& chains) : chains_(chains) {}

    void Prepare(SwapRun& run, std::mt19937& random);
    void Step(SwapRun& run);
    // What became of a finished run: "completed" or "refunded"; "failed" with `run.failure`.
    std::string Judge(SwapRun& run);

private:
    void Follow(SwapRun& run, Side& side);
    std::string JudgeContract(const nlohmann::json& funder, const std::string& section, const nlohmann::json& peer,
                              const std::string& peerSection, CoinType coin, int64_t amount, std::string& failure);

    SwapChains& chains_;
};

// Both wallets of the run: made, asked for their client ids and addresses, and paid.
void KillDriver::Prepare(SwapRun& run, std::mt19937& random) {
    const QString folder = TemporaryHome() + QStringLiteral("/kill-%1").arg(run.index);
    const SwapChainEndpoints endpoints = chains_.Endpoints();
    const nlohmann::json chains = {{"btc-url", endpoints.btc_url}, {"btc-ca", endpoints.btc_ca},
                                   {"orv-url", endpoints.orv_url}, {"orv-ca", endpoints.orv_ca}};
    std::map<std::string, nlohmann::json> ready;
    for (Side* side : {&run.maker, &run.taker}) {
        const std::string role = side == &run.maker ? "maker" : "taker";
        side->maker = side == &run.maker;
        nlohmann::json config = {{"role", role},
                                 {"phrase", RandomPhrase(random)},
                                 {"chains", chains},
                                 {"relay-folder", (folder + "/relay").toStdString()},
                                 {"address", run.id + "-" + role},
                                 {"settings", kSettings},
                                 {"start-balance", side->maker ? kStartBtc : kStartOrv}};
        side->process = std::make_unique<WalletProcess>(folder + "/" + QString::fromStdString(role), config);
        side->process->Start("prepare");
        ASSERT_TRUE(side->process->WaitFinished(180000)) << role << " did not prepare";
        const auto line = WalletProcess::Tagged(side->process->NewLines(), "ready");
        ASSERT_TRUE(line && line->is_object()) << role << ": " << side->process->ErrorLog().toStdString();
        ready[role] = *line;
    }
    const nlohmann::json trade = {{"id", run.id},
                                  {"btc", kBtcAmount},
                                  {"orv", kOrvAmount},
                                  {"maker-client", ready["maker"]["client"]},
                                  {"maker-address", run.id + "-maker"},
                                  {"taker-client", ready["taker"]["client"]},
                                  {"taker-address", run.id + "-taker"}};
    for (Side* side : {&run.maker, &run.taker}) {
        side->process->Config()["trade"] = trade;
        side->process->WriteConfig();
    }
    chains_.Pay(CoinType::Bitcoin, ready["maker"]["btc"].get<std::string>(), kStartBtc);
    chains_.Pay(CoinType::Orvelle, ready["taker"]["orv"].get<std::string>(), kStartOrv);
}

// Reads what a side reported and kills it when the run's next kill is due for it.
void KillDriver::Follow(SwapRun& run, Side& side) {
    const auto now = Clock::now();
    if (side.restart_at) {
        if (now < *side.restart_at) {
            return;
        }
        side.restart_at.reset();
        side.finished = false;
        side.target_seen.reset();
        side.process->Start("run");
        return;
    }
    if (!run.stopping && !side.process->Running()) {
        // Only the driver ends a wallet before the stop: one that ended by itself failed.
        run.failure = std::string(side.maker ? "maker" : "taker") + " ended by itself with code " +
                      std::to_string(side.process->ExitCode());
        run.stopping = true;
        run.maker.process->RequestStop();
        run.taker.process->RequestStop();
        return;
    }
    for (const auto& line : side.process->NewLines()) {
        if (line.rfind("state ", 0) == 0 || line.rfind("resumed ", 0) == 0) {
            side.state = line.substr(line.find(' ') + 1);
            if (run.next < run.plan.size() && run.plan[run.next].maker == side.maker && !side.target_seen &&
                line.rfind("state ", 0) == 0 && Reached(side.maker, side.state, run.plan[run.next].state)) {
                side.target_seen = now;
            }
        } else if (line == "finished") {
            side.finished = true;
        } else if (line.rfind("result ", 0) == 0) {
            side.result = nlohmann::json::parse(line.substr(7), nullptr, false);
        }
    }
    if (run.stopping || run.next >= run.plan.size() || run.plan[run.next].maker != side.maker) {
        return;
    }
    const Kill& kill = run.plan[run.next];
    const bool due = kill.state.empty()
                         ? now - side.process->Started() >= std::chrono::milliseconds(kill.delay_ms)
                         : side.target_seen && now - *side.target_seen >= std::chrono::milliseconds(kill.extra_ms);
    if (side.finished) {
        // Nothing left to interrupt on this side: the kill is missed.
        run.kills.push_back(kill.Describe() + " missed (finished)");
        ++run.next;
        return;
    }
    if (!due) {
        return;
    }
    side.process->Kill();
    run.kills.push_back(kill.Describe() + " in " + side.state);
    side.restart_at = now + std::chrono::milliseconds(kill.pause_ms);
    ++run.next;
}

void KillDriver::Step(SwapRun& run) {
    if (run.done) {
        return;
    }
    Follow(run, run.maker);
    Follow(run, run.taker);
    if (!run.stopping) {
        const bool settled = run.maker.finished && run.taker.finished && !run.maker.restart_at && !run.taker.restart_at;
        if (settled || Clock::now() - run.launched > kRunLimit) {
            if (!settled) {
                run.failure = "not finished in time (maker " + run.maker.state + ", taker " + run.taker.state + ")";
            }
            run.stopping = true;
            run.maker.process->RequestStop();
            run.taker.process->RequestStop();
        }
        return;
    }
    for (Side* side : {&run.maker, &run.taker}) {
        if (side->process->Running() && !side->process->WaitFinished(0)) {
            return;
        }
    }
    // Lines written just before the exit.
    Follow(run, run.maker);
    Follow(run, run.taker);
    run.done = true;
}

// Checks one contract: its output funded exactly once with the amount and spent exactly once,
// confirmed, by the peer's redeem ("redeemed") or the funder's refund ("refunded"); "unfunded"
// when the funder never got a fund transaction onto the chain.
std::string KillDriver::JudgeContract(const nlohmann::json& funder, const std::string& section,
                                          const nlohmann::json& peer, const std::string& peerSection, CoinType coin,
                                          int64_t amount, std::string& failure) {
    const std::string fund = Key(funder, section, "fund-txid");
    std::optional<SwapChains::Tx> fundTx;
    try {
        if (!fund.empty()) {
            fundTx = chains_.Transaction(coin, fund);
        }
    } catch (const std::exception&) {
        // Recorded but never out: no coins moved.
    }
    if (!fundTx) {
        if (!Key(funder, section, "refund-txid").empty() || !Key(peer, peerSection, "redeem-txid").empty()) {
            failure += section + " spent a contract it never funded; ";
        }
        return "unfunded";
    }
    const std::string output = ContractOutputScript(Key(funder, section, "fund-script"));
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
    if (history[1] == Key(funder, section, "refund-txid")) {
        return "refunded";
    }
    if (history[1] == Key(peer, peerSection, "redeem-txid")) {
        return "redeemed";
    }
    failure += section + "'s contract was spent by a transaction neither side recorded; ";
    return "failed";
}

std::string KillDriver::Judge(SwapRun& run) {
    if (!run.failure.empty()) {
        return "failed";
    }
    if (!run.maker.result || !run.taker.result || !run.maker.result->is_object() || !run.taker.result->is_object()) {
        run.failure = "no result from a wallet";
        return "failed";
    }
    const nlohmann::json& bob = *run.maker.result;
    const nlohmann::json& alice = *run.taker.result;
    std::string failure;
    if (bob.value("role", 0) != 2 || alice.value("role", 0) != 1) {
        failure += "roles " + std::to_string(bob.value("role", 0)) + "/" + std::to_string(alice.value("role", 0)) + "; ";
    }
    for (const auto* result : {&bob, &alice}) {
        if (!result->value("swap-finished", false) || result->value("error-mode", true)) {
            failure += "a record ended in " + result->value("state", std::string()) +
                       (result->value("error-mode", true) ? " in error mode; " : " unfinished; ");
        }
    }
    const std::string aliceContract = JudgeContract(alice, "alice", bob, "bob", CoinType::Orvelle, kOrvAmount, failure);
    const std::string bobContract = JudgeContract(bob, "bob", alice, "alice", CoinType::Bitcoin, kBtcAmount, failure);
    std::string outcome;
    if (aliceContract == "redeemed" && bobContract == "redeemed") {
        outcome = "completed";
    } else if (aliceContract != "redeemed" && bobContract != "redeemed" && aliceContract != "failed" &&
               bobContract != "failed") {
        outcome = "refunded";
    } else {
        failure += "contracts " + aliceContract + " (alice) and " + bobContract + " (bob); ";
        outcome = "failed";
    }
    // Each wallet's balances: the from-coin less the amount (exchange) or nothing, less fees; the
    // to-coin the amount less the redeem's fee, or nothing.
    struct Expect {
        const char* what;
        int64_t balance;
        int64_t low;
        int64_t high;
    };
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
    for (const Expect& expect : {Expect{"maker BTC", bob.value("btc", int64_t(-1)), bobBtcLow, bobBtcHigh},
                                 Expect{"maker ORV", bob.value("orv", int64_t(-1)), bobOrvLow, bobOrvHigh},
                                 Expect{"taker BTC", alice.value("btc", int64_t(-1)), aliceBtcLow, aliceBtcHigh},
                                 Expect{"taker ORV", alice.value("orv", int64_t(-1)), aliceOrvLow, aliceOrvHigh}}) {
        if (expect.balance < expect.low || expect.balance > expect.high) {
            failure += std::string(expect.what) + " " + std::to_string(expect.balance) + " outside " +
                       std::to_string(expect.low) + ".." + std::to_string(expect.high) + "; ";
        }
    }
    if (!failure.empty()) {
        run.failure = failure;
        return "failed";
    }
    return outcome;
}

TEST(BtcOrvSwapKill, WalletsKilledAtRandomStatesAndRestartedStillExchangeOrRefundWithoutLosingCoins) {
    const int runs = TestCount("VELKOR_SWAP_KILL_RUNS", 3, 12);
    const int parallel = EnvNumber("VELKOR_SWAP_KILL_PARALLEL", 3);
    const int seed = EnvNumber("VELKOR_SWAP_KILL_SEED", 23);
    std::mt19937 random(static_cast<uint32_t>(seed));
    SwapChains chains;
    chains.StartMining(1000);
    KillDriver driver(chains);
    std::map<std::string, int> outcomes;
    int kills = 0;
    for (int first = 0; first < runs; first += parallel) {
        std::vector<std::unique_ptr<SwapRun>> wave;
        for (int index = first; index < std::min(runs, first + parallel); ++index) {
            auto run = std::make_unique<SwapRun>();
            run->index = index;
            run->id = "kill-" + std::to_string(seed) + "-" + std::to_string(index);
            run->plan = MakePlan(index, random);
            driver.Prepare(*run, random);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
            wave.push_back(std::move(run));
        }
        for (auto& run : wave) {
            run->launched = Clock::now();
            run->maker.process->Start("run");
            run->taker.process->Start("run");
        }
        for (bool busy = true; busy;) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            busy = false;
            for (auto& run : wave) {
                driver.Step(*run);
                busy = busy || !run->done;
            }
        }
        for (auto& run : wave) {
            const std::string outcome = driver.Judge(*run);
            ++outcomes[outcome];
            std::string killed;
            for (const auto& kill : run->kills) {
                killed += " " + kill;
                kills += kill.find(" missed") == std::string::npos ? 1 : 0;
            }
            std::printf("[ kill ] run %d: %s, kills:%s%s\n", run->index, outcome.c_str(), killed.c_str(),
                        run->failure.empty() ? "" : (" -- " + run->failure).c_str());
            if (outcome == "failed") {
                std::printf("maker log:\n%s\ntaker log:\n%s\n", run->maker.process->ErrorLog().toStdString().c_str(),
                            run->taker.process->ErrorLog().toStdString().c_str());
            }
            EXPECT_NE(outcome, "failed") << "run " << run->index << ": " << run->failure;
        }
    }
    std::printf("[ kill ] seed %d: %d runs, %d kills; completed %d, refunded %d, failed %d\n", seed, runs, kills,
                outcomes["completed"], outcomes["refunded"], outcomes["failed"]);
    // A kill the swap outran does not count; some must have hit a running swap.
    EXPECT_GT(kills, 0);
}

}  // namespace
}  // namespace velkor::test
