/*
 * Plays swaps between pairs of wallet processes while killing and restarting them on a plan drawn
 * from one seed. RunAll works in waves: it plans and prepares the wave's runs one after another,
 * launches them together, then calls Step on each until all are done and hands them to the pair's
 * judge. Step lets Follow read each side's output lines and act on them. Both sides share the
 * run's `next` index, so kills happen strictly in plan order, and its `stopping` flag, which turns
 * a wallet's exit from a failure into the expected end. The free functions serve the pair's own
 * prepare and judge steps.
 */
#include "SwapKillRun.h"

#include "common/TestLength.h"
#include "core/bip/Mnemonic.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>

namespace velkor::test {

namespace {

// The environment variable's positive number, else `fallback`.
int EnvNumber(const char* name, int fallback) {
    // An unset variable, a text that is no number, zero and negative numbers all end in the
    // fallback, so 0 cannot be chosen, not even as a seed.
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

}  // namespace

// 32 bytes are 256 bits of entropy; BIP 39 adds 8 checksum bits, and 264 bits at 11 a word make
// the 24 words. Each byte is the low 8 bits of one draw, so a phrase moves the shared generator on
// by 32 draws.
std::vector<std::string> RandomPhrase(std::mt19937& random) {
    std::vector<uint8_t> entropy(32);
    for (auto& byte : entropy) {
        byte = static_cast<uint8_t>(random());
    }
    return core::bip::MnemonicFromEntropy(entropy);
}

// Gives for example "maker@NAME+300ms down 1200ms" for a kill at a state and "taker@5000ms down
// 1200ms" for one after a delay. An empty state is what tells the two kinds apart.
std::string Kill::Describe() const {
    return std::string(maker ? "maker" : "taker") + "@" +
           (state.empty() ? std::to_string(delay_ms) + "ms" : state + "+" + std::to_string(extra_ms) + "ms") +
           " down " + std::to_string(pause_ms) + "ms";
}

// The wallets are prepared one after the other, the maker first, which also fixes the order in
// which their phrases are drawn. A failed ASSERT leaves only this function, with `ready` lacking
// that role, so the caller has to look for a fatal failure before it goes on.
void PrepareWallets(SwapRun& run, std::mt19937& random, const QString& program, const QString& folder,
                    const nlohmann::json& config, const std::function<nlohmann::json(bool maker)>& side,
                    std::map<std::string, nlohmann::json>& ready) {
    for (Side* wallet : {&run.maker, &run.taker}) {
        const std::string role = wallet == &run.maker ? "maker" : "taker";
        wallet->maker = wallet == &run.maker;
        nlohmann::json own = config;
        own["role"] = role;
        own["phrase"] = RandomPhrase(random);
        own["relay-folder"] = (folder + "/relay").toStdString();
        own["address"] = run.id + "-" + role;
        // Merged last, so a key that `side` returns replaces the same key set above, the role and
        // the phrase included.
        if (side) {
            own.update(side(wallet->maker));
        }
        wallet->process = std::make_unique<WalletProcess>(program, folder + "/" + QString::fromStdString(role), own);
        wallet->process->Start("prepare");
        // Up to three minutes for each wallet.
        ASSERT_TRUE(wallet->process->WaitFinished(180000)) << role << " did not prepare";
        const auto line = WalletProcess::Tagged(wallet->process->NewLines(), "ready");
        ASSERT_TRUE(line && line->is_object()) << role << ": " << wallet->process->ErrorLog().toStdString();
        ready[role] = *line;
    }
}

// Needs both "ready" lines: `at` throws when a role is absent from `ready`, or "client" from its
// line. The addresses are built here again by the rule PrepareWallets used, run id, dash, role,
// and the two must stay the same for the peers to find each other.
void GiveTrade(SwapRun& run, const std::map<std::string, nlohmann::json>& ready, nlohmann::json terms) {
    terms["id"] = run.id;
    for (const char* role : {"maker", "taker"}) {
        terms[std::string(role) + "-client"] = ready.at(role).at("client");
        terms[std::string(role) + "-address"] = run.id + "-" + role;
    }
    for (Side* side : {&run.maker, &run.taker}) {
        side->process->Config()["trade"] = terms;
        side->process->WriteConfig();
    }
}

// `result` must be a JSON object, as CheckResults makes sure, because `value` throws on anything
// else.
std::string ResultChainText(const nlohmann::json& result, const std::string& section, const std::string& key) {
    const nlohmann::json& chain = result.value("chain", nlohmann::json());
    // Each level is tested before it is indexed: on a const JSON object, operator[] with an absent
    // key is undefined behaviour.
    if (!chain.is_object() || !chain.contains(section) || !chain[section].is_object() ||
        !chain[section].contains(key) || !chain[section][key].is_string()) {
        return std::string();
    }
    return chain[section][key].get<std::string>();
}

// There are two ways to report here. False means there is nothing to judge and `run.failure`
// already says why; true may still come with text in `failure`, so that a judge can gather further
// findings before it calls Verdict.
bool CheckResults(SwapRun& run, std::string& failure) {
    if (!run.failure.empty()) {
        return false;
    }
    // A result line that could not be parsed is stored as a discarded value, which is not an
    // object and so ends here too.
    if (!run.maker.result || !run.taker.result || !run.maker.result->is_object() || !run.taker.result->is_object()) {
        run.failure = "no result from a wallet";
        return false;
    }
    const nlohmann::json& bob = *run.maker.result;
    const nlohmann::json& alice = *run.taker.result;
    if (bob.value("role", 0) != 2 || alice.value("role", 0) != 1) {
        failure += "roles " + std::to_string(bob.value("role", 0)) + "/" + std::to_string(alice.value("role", 0)) + "; ";
    }
    for (const auto* result : {&bob, &alice}) {
        // A record without the flag counts as unfinished.
        if (!result->value("swap-finished", false)) {
            failure += "a record ended in " + result->value("state", std::string()) + " unfinished; ";
        }
    }
    return true;
}

std::string ErrorModeRecords(const SwapRun& run) {
    std::string records;
    for (const Side* side : {&run.maker, &run.taker}) {
        // A record without the flag counts as being in error mode. A side with no result is passed
        // over, since CheckResults reports that.
        if (side->result && side->result->value("error-mode", true)) {
            records += std::string(side->maker ? "the maker's" : "the taker's") + " record ended in " +
                       side->result->value("state", std::string()) + " in error mode; ";
        }
    }
    return records;
}

// The second test only rules out "redeemed" and "failed", so "refunded" with "unfunded" is a
// refund as well. One side redeemed and the other refunded, a swap that went only half through,
// falls to the end and fails.
std::string OutcomeOf(const std::string& aliceContract, const std::string& bobContract, std::string& failure) {
    if (aliceContract == "redeemed" && bobContract == "redeemed") {
        return "completed";
    }
    if (aliceContract != "redeemed" && bobContract != "redeemed" && aliceContract != "failed" &&
        bobContract != "failed") {
        return "refunded";
    }
    failure += "contracts " + aliceContract + " (alice) and " + bobContract + " (bob); ";
    return "failed";
}

void CheckBalances(const std::vector<BalanceRange>& balances, std::string& failure) {
    for (const BalanceRange& range : balances) {
        if (range.balance < range.low || range.balance > range.high) {
            failure += range.what + " " + range.balance.str() + " outside " + range.low.str() + ".." +
                       range.high.str() + "; ";
        }
    }
}

// Any text in `failure` overrides the outcome, so a swap that completed with a balance out of
// range is still "failed".
std::string Verdict(SwapRun& run, const std::string& failure, const std::string& outcome) {
    if (!failure.empty()) {
        run.failure = failure;
        return "failed";
    }
    return outcome;
}

SwapKillDriver::SwapKillDriver(std::vector<std::string> makerPath, std::vector<std::string> takerPath,
                               std::chrono::seconds runLimit, std::chrono::milliseconds longestDelay)
    : maker_path_(std::move(makerPath)),
      taker_path_(std::move(takerPath)),
      run_limit_(runLimit),
      longest_delay_(longestDelay) {}

// Whether a side in `state` has come to `target` or past it on its way (a swap may pass states
// faster than the driver reads them; states off the way, such as the restores, are neither).
bool SwapKillDriver::Reached(bool maker, const std::string& state, const std::string& target) const {
    // With a path A, B, C and target B, the states B and C count and A does not. A target that is
    // not on the path is never reached, as its search gives the end, which lies past every found
    // state.
    const auto& path = Path(maker);
    const auto at = std::find(path.begin(), path.end(), state);
    return at != path.end() && at >= std::find(path.begin(), path.end(), target);
}

std::vector<Kill> SwapKillDriver::MakePlan(int index, int runs, std::mt19937& random) const {
    // Both bounds are included, hence the `size - 1` where a state is picked; the list picked from
    // must not be empty.
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Kill> plan;
    // A lone run is all a short run has: it kills both wallets, the maker at the moment the pair
    // names. Several runs share the kills out: both wallets get killed across them, and in one run
    // both may be; every fourth of them kills the maker at the named moment first.
    const bool lone = runs == 1;
    // Runs 0, 4, 8 and so on have an even `index / 2` and a single kill, so that kill is the
    // maker's and can take the named state.
    const bool namedRun = lone || index % 4 == 0;
    const int kills = lone ? 2 : 1 + index % 2;
    for (int k = 0; k < kills; ++k) {
        Kill kill;
        // For several runs this gives run 0 the maker, run 1 maker then taker, run 2 the taker,
        // run 3 taker then maker, and then the same again from run 4.
        kill.maker = lone ? k == 0 : (index / 2 + k) % 2 == 0;
        const bool named = namedRun && k == 0 && kill.maker && !lone_run_maker_states_.empty();
        // A named kill skips the draw on the right. Otherwise six in ten kills wait for a state
        // and the rest for a delay.
        if (named || between(0, 9) < 6) {
            const auto& states = named ? lone_run_maker_states_ : Path(kill.maker);
            kill.state = states[size_t(between(0, int(states.size()) - 1))];
            kill.extra_ms = between(0, 1500);
        } else {
            // The inner maximum keeps the range valid when the longest delay is under 2 s: 1500 ms
            // gives 2000 to 2000.
            kill.delay_ms = between(2000, std::max(2000, int(longest_delay_.count())));
        }
        // Now and then the wallet stays down long enough for a lock time to pass meanwhile.
        kill.pause_ms = between(0, 9) < 8 ? between(0, 4000)
                                          : between(int(long_pause_low_.count()), int(long_pause_high_.count()));
        plan.push_back(kill);
    }
    return plan;
}

// Reads what a side reported and kills it when the run's next kill is due for it.
void SwapKillDriver::Follow(SwapRun& run, Side& side) {
    const auto now = KillClock::now();
    // A side that is down must leave here, before the check for a running process, or the driver's
    // own kill would be taken for a wallet that ended by itself.
    if (side.restart_at) {
        if (now < *side.restart_at) {
            return;
        }
        // What was seen belongs to the start that was killed. The restarted wallet has to report
        // "finished" again, and a further kill at a state needs a new "state" line.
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
        // Both wallets are asked to stop, the healthy one too, and Step then waits for their exit
        // as at a normal end.
        run.stopping = true;
        run.maker.process->RequestStop();
        run.taker.process->RequestStop();
        return;
    }
    for (const auto& line : side.process->NewLines()) {
        if (line.rfind("state ", 0) == 0 || line.rfind("resumed ", 0) == 0) {
            side.state = line.substr(line.find(' ') + 1);
            // Only a "state" line starts the clock for a kill, not "resumed", which merely repeats
            // where the wallet was. The first hit is kept, so `extra_ms` counts from there even
            // when later states follow.
            if (run.next < run.plan.size() && run.plan[run.next].maker == side.maker && !side.target_seen &&
                line.rfind("state ", 0) == 0 && Reached(side.maker, side.state, run.plan[run.next].state)) {
                side.target_seen = now;
            }
        } else if (line == "finished") {
            side.finished = true;
        } else if (line.rfind("result ", 0) == 0) {
            // Parsing without exceptions turns broken text into a discarded value instead of
            // throwing out of the driver.
            side.result = nlohmann::json::parse(line.substr(7), nullptr, false);
        }
    }
    if (run.stopping || run.next >= run.plan.size() || run.plan[run.next].maker != side.maker) {
        return;
    }
    const Kill& kill = run.plan[run.next];
    // A delay counts from the wallet's start, not from the kill before it: a taker kill at 5000 ms
    // that only comes up after 8 s is due at once.
    const bool due = kill.state.empty()
                         ? now - side.process->Started() >= std::chrono::milliseconds(kill.delay_ms)
                         : side.target_seen && now - *side.target_seen >= std::chrono::milliseconds(kill.extra_ms);
    // Tested before `due`, so a finished side gives up its kill straight away and the next kill in
    // the plan, maybe the other side's, is not held up.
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
    // Marks the side as down; Follow starts it again on the first step after this time.
    side.restart_at = now + std::chrono::milliseconds(kill.pause_ms);
    ++run.next;
}

void SwapKillDriver::Step(SwapRun& run) {
    if (run.done) {
        return;
    }
    Follow(run, run.maker);
    Follow(run, run.taker);
    if (!run.stopping) {
        const bool settled = run.maker.finished && run.taker.finished && !run.maker.restart_at && !run.taker.restart_at;
        // The limit runs from the launch and includes the time wallets spend down.
        if (settled || KillClock::now() - run.launched > run_limit_) {
            if (!settled) {
                run.failure = "not finished in time (maker " + run.maker.state + ", taker " + run.taker.state + ")";
            }
            // Settled runs are stopped as well, because a wallet prints its result only when asked
            // to stop.
            run.stopping = true;
            run.maker.process->RequestStop();
            run.taker.process->RequestStop();
        }
        return;
    }
    for (Side* side : {&run.maker, &run.taker}) {
        // A wait of 0 ms only polls, so one slow exit does not hold up the other runs of the wave;
        // the next step looks again.
        if (side->process->Running() && !side->process->WaitFinished(0)) {
            return;
        }
    }
    // Lines written just before the exit.
    Follow(run, run.maker);
    Follow(run, run.taker);
    run.done = true;
}

void SwapKillDriver::RunAll(const std::string& name, const Pair& pair) {
    // A pair that names its maker's lock runs one swap by default, the others three.
    const int runs = TestCount("VELKOR_SWAP_KILL_RUNS", lone_run_maker_states_.empty() ? 3 : 1, 12);
    const int parallel = EnvNumber("VELKOR_SWAP_KILL_PARALLEL", 3);
    const int seed = EnvNumber("VELKOR_SWAP_KILL_SEED", 23);
    // One generator serves all runs in index order, whatever the wave size. A run's plan therefore
    // depends on the runs before it, and repeating one means repeating those with the same seed
    // and number of runs.
    std::mt19937 random(static_cast<uint32_t>(seed));
    std::map<std::string, int> outcomes;
    int kills = 0;
    // With 12 runs and 5 at a time the waves are 0 to 4, 5 to 9, and 10 to 11.
    for (int first = 0; first < runs; first += parallel) {
        std::vector<std::unique_ptr<SwapRun>> wave;
        for (int index = first; index < std::min(runs, first + parallel); ++index) {
            auto run = std::make_unique<SwapRun>();
            run->index = index;
            run->id = name + "-" + std::to_string(seed) + "-" + std::to_string(index);
            run->plan = MakePlan(index, runs, random);
            pair.prepare(*run, random);
            // An ASSERT that fails inside `prepare` returns only from there, so it is looked up
            // here before a half-made run is launched.
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
            wave.push_back(std::move(run));
        }
        // Launched only when the whole wave is prepared, as preparing blocks and would otherwise
        // eat into the time limit of the earlier runs.
        for (auto& run : wave) {
            run->launched = KillClock::now();
            run->maker.process->Start("run");
            run->taker.process->Start("run");
        }
        for (bool busy = true; busy;) {
            // Gives Qt its events, since this loop holds the thread. With the sleep below, kills
            // and restarts are timed to about a tenth of a second at best.
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            busy = false;
            for (auto& run : wave) {
                Step(*run);
                busy = busy || !run->done;
            }
        }
        for (auto& run : wave) {
            const std::string outcome = pair.judge(*run);
            ++outcomes[outcome];
            std::string killed;
            for (const auto& kill : run->kills) {
                killed += " " + kill;
                // Relies on the word Follow adds to a kill that came too late.
                kills += kill.find(" missed") == std::string::npos ? 1 : 0;
            }
            std::printf("[ kill ] run %d: %s, kills:%s%s\n", run->index, outcome.c_str(), killed.c_str(),
                        run->failure.empty() ? "" : (" -- " + run->failure).c_str());
            if (outcome == "failed") {
                std::printf("maker log:\n%s\ntaker log:\n%s\n", run->maker.process->ErrorLog().toStdString().c_str(),
                            run->taker.process->ErrorLog().toStdString().c_str());
            }
            // An EXPECT rather than an ASSERT, so the other runs and the tally still come.
            EXPECT_NE(outcome, "failed") << "run " << run->index << ": " << run->failure;
        }
    }
    std::string tally;
    for (const auto& [outcome, count] : outcomes) {
        tally += (tally.empty() ? "" : ", ") + outcome + " " + std::to_string(count);
    }
    std::printf("[ kill ] seed %d: %d runs, %d kills; %s\n", seed, runs, kills, tally.c_str());
    // A kill the swap outran does not count; some must have hit a running swap.
    EXPECT_GT(kills, 0);
}

}  // namespace velkor::test
