#pragma once

// Swaps between two wallets that each run in a process of their own, one of which is killed
// (SIGKILL) at random moments and started again on the same files: at a random state of the swap
// on its way to the exchange, or after a random delay. The driver plans the kills, follows the
// states each wallet reports, kills and restarts it, stops both once both swaps are finished (or
// the run is out of time), and hands each run to the pair's judge.
//
// A pair's wallet program speaks this protocol on its output: "ready {...}" after "prepare";
// during "run" a line "state NAME" for each state the swap enters, "resumed NAME" after a
// restart, "finished" once the swap is finished, and "result {...}" when the stop file appears.

#include "SwapWalletProcess.h"

#include <nlohmann/json.hpp>

#include <boost/multiprecision/cpp_int.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace velkor::test {

using KillClock = std::chrono::steady_clock;

// A fresh 24-word phrase from the run's random source.
std::vector<std::string> RandomPhrase(std::mt19937& random);

// One kill: of the maker or the taker, once it enters `state` (plus `extra_ms`) or, without a
// state, `delay_ms` after its start; it is started again `pause_ms` later.
struct Kill {
    bool maker = true;
    std::string state;
    int extra_ms = 0;
    int delay_ms = 0;
    int pause_ms = 0;

    std::string Describe() const;
};

// One side of a run as the driver follows it.
struct Side {
    std::unique_ptr<WalletProcess> process;
    bool maker = true;
    bool finished = false;  // in its current start
    std::string state;      // the last one it reported
    std::optional<KillClock::time_point> target_seen;
    std::optional<KillClock::time_point> restart_at;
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
    KillClock::time_point launched;
    bool stopping = false;
    bool done = false;
    std::string failure;
};

// Makes the run's two wallets under FOLDER/maker and FOLDER/taker, each running `program` with
// `config` plus its role, a fresh phrase, the run's relay folder, its relay address and what
// `side` gives its side alone; has each prepare and puts its "ready" line into `ready` by role
// ("maker", "taker"). A wallet that does not prepare fails the test.
void PrepareWallets(SwapRun& run, std::mt19937& random, const QString& program, const QString& folder,
                    const nlohmann::json& config, const std::function<nlohmann::json(bool maker)>& side,
                    std::map<std::string, nlohmann::json>& ready);
// Gives both wallets the trade: `terms` with the run's id and each side's client id (from its
// "ready" line) and relay address.
void GiveTrade(SwapRun& run, const std::map<std::string, nlohmann::json>& ready, nlohmann::json terms);

// The text `key` of `section` in the chain facts ("chain") of a wallet's result; empty when
// there is none.
std::string ResultChainText(const nlohmann::json& result, const std::string& section, const std::string& key);

// The first check of a finished run: false (with `run.failure` set) when the run failed already
// or a wallet gave no result; otherwise true, with `failure` given the roles that are not Bob's
// for the maker and Alice's for the taker and each record that is unfinished.
bool CheckResults(SwapRun& run, std::string& failure);
// The records of a run with results that ended in error mode, described for a failure; empty
// when none did.
std::string ErrorModeRecords(const SwapRun& run);

// How a run ended by what became of each side's contract ("redeemed", "refunded", "unfunded" or
// "failed"): "completed" when both were redeemed, "refunded" when neither was and neither
// failed, else "failed" with the reason added to `failure`.
std::string OutcomeOf(const std::string& aliceContract, const std::string& bobContract, std::string& failure);

// One balance a judge checks after a run, and the range (both ends included) it must be in.
struct BalanceRange {
    std::string what;  // e.g. "maker ETH"
    boost::multiprecision::cpp_int balance;
    boost::multiprecision::cpp_int low;
    boost::multiprecision::cpp_int high;
};
// Adds to `failure` each balance outside its range, with the balance and the range.
void CheckBalances(const std::vector<BalanceRange>& balances, std::string& failure);

// The judge's last word on a run: "failed", with `failure` set as the run's failure, when there is
// any; else `outcome`.
std::string Verdict(SwapRun& run, const std::string& failure, const std::string& outcome);

class SwapKillDriver {
public:
    // The states the maker and the taker pass on their way to the exchange (the kill points taken
    // "at a state"), how long a run may take before it counts as stuck, and the longest of the
    // kills taken after a delay from a wallet's start (from 2 s on): about the time a swap of the
    // pair takes, so that such kills hit it rather than a finished swap.
    SwapKillDriver(std::vector<std::string> makerPath, std::vector<std::string> takerPath,
                   std::chrono::seconds runLimit, std::chrono::milliseconds longestDelay = std::chrono::seconds(25));

    // The states of the maker one of which the kill of the maker in a lone run takes (by default
    // any state of its way): the moment of the pair that a short run must not leave out, such as
    // the maker's lock going out. A pair that names them runs one swap by default instead of three.
    // In a run of several, every fourth run (the first among them) kills the maker first at one
    // of them as well, so that the long runs keep that moment too.
    void SetLoneRunMakerStates(std::vector<std::string> states) { lone_run_maker_states_ = std::move(states); }
    // How long a wallet stays down in the kills that keep it down long (one in five): by default
    // 20 to 60 s, so that the shorter windows of a swap pass meanwhile; a pair whose lock times
    // are longer sets a range past them, so that the cancel, the refund or the punishment comes
    // while a wallet is down.
    void SetLongPauses(std::chrono::milliseconds low, std::chrono::milliseconds high) {
        long_pause_low_ = low;
        long_pause_high_ = high;
    }

    // The kills for run `index` of `runs`. In a lone run both wallets are killed, the maker first
    // at one of the lone-run states; otherwise one or two kills, across the runs both wallets get
    // killed, in one run both may be.
    std::vector<Kill> MakePlan(int index, int runs, std::mt19937& random) const;
    // Reads what both sides reported, kills and restarts them as planned, and stops them once the
    // run is over.
    void Step(SwapRun& run);

    // The pair's part: making and paying a run's wallets (their processes in `run`), and what
    // became of a finished run: "completed", "refunded", or "failed" with `run.failure` set.
    struct Pair {
        std::function<void(SwapRun&, std::mt19937&)> prepare;
        std::function<std::string(SwapRun&)> judge;
    };
    // Runs the swaps of the test, named `name`-SEED-INDEX: VELKOR_SWAP_KILL_RUNS of them (1 or 3
    // by default, see SetLoneRunMakerStates; 12 with VELKOR_LONG_TESTS=1), VELKOR_SWAP_KILL_PARALLEL at a time (3), with the
    // kill plans of VELKOR_SWAP_KILL_SEED (23). Every run must end in the exchange or in refunds,
    // and some kill must have hit a running swap.
    void RunAll(const std::string& name, const Pair& pair);
    // The same for a pair given as an object with Prepare(SwapRun&, std::mt19937&) and
    // Judge(SwapRun&).
    template <typename Kills>
    void RunAll(const std::string& name, Kills& kills) {
        RunAll(name, Pair{[&kills](SwapRun& run, std::mt19937& random) { kills.Prepare(run, random); },
                          [&kills](SwapRun& run) { return kills.Judge(run); }});
    }

private:
    const std::vector<std::string>& Path(bool maker) const { return maker ? maker_path_ : taker_path_; }
    bool Reached(bool maker, const std::string& state, const std::string& target) const;
    void Follow(SwapRun& run, Side& side);

    std::vector<std::string> maker_path_;
    std::vector<std::string> taker_path_;
    std::chrono::seconds run_limit_;
    std::chrono::milliseconds longest_delay_;
    std::vector<std::string> lone_run_maker_states_;
    std::chrono::milliseconds long_pause_low_ = std::chrono::seconds(20);
    std::chrono::milliseconds long_pause_high_ = std::chrono::seconds(60);
};

}  // namespace velkor::test
