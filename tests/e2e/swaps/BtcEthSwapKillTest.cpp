// BTC-like/Ethereum swaps (the maker's ether against the taker's bitcoin) on btcd behind the
// Electrum front and a local geth node, between two wallets that each run in a process of their
// own, killed (SIGKILL) at random states or moments and started again on the same files. Every
// run must still end in the exchange or in refunds with no coins lost: both records finished out
// of error mode (a side that comes back too late to rely on its counterparty's lock refuses it,
// and both take their coins back as a refund, not as an error), the taker's script with no
// transactions but its one fund with the amount and one confirmed spend, by the maker's redeem
// or the taker's refund, the maker's contract funded once with the amount and emptied once, the
// ether on the chain moved by the amount less gas, or by gas only, and each wallet's bitcoin by
// the amount less fees, or by fees only.
//
// VELKOR_SWAP_KILL_RUNS sets the number of runs (default 3, 12 with VELKOR_LONG_TESTS=1),
// VELKOR_SWAP_KILL_PARALLEL how many run at once (default 3), VELKOR_SWAP_KILL_SEED the seed of
// the kill plans (default 23).

#include "BtcEthSwapNode.h"
#include "EthContractJudge.h"
#include "SwapChains.h"
#include "SwapKillRun.h"

#include "chains/EthereumChain.h"
#include "common/TempHome.h"

#include <nlohmann/json.hpp>

#include <boost/multiprecision/cpp_int.hpp>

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

using boost::multiprecision::cpp_int;
using core::coins::CoinType;

const cpp_int kWei("1000000000000000000");
const cpp_int kStartWei = 5 * kWei;
const cpp_int kEtherAmount = kWei / 2;  // the maker's 0.5 ETH
constexpr int64_t kStartSats = 5'000'000;
constexpr int64_t kSatsAmount = 1'000'000;  // the taker's 0.01 BTC
// More than a wallet pays in gas for all its transactions of a swap on the local chain.
const cpp_int kFeeLimit = kWei / 100;
// More than any one bitcoin transaction of a swap pays in fees on the local chain.
constexpr int64_t kSatFeeLimit = 20'000;
// Alice's lock 180 s, Bob's 60 s, his funding window 60 s: a wallet that stays down for up to a
// minute still finds the swap where its lock times let it go on or take its coins back.
const nlohmann::json kSettings = ShortBtcEthSwapSettings(180, 60, 60);
constexpr auto kRunLimit = std::chrono::seconds(900);

// States each side passes on its way to the exchange: the maker (Bob) funds an ether contract,
// the taker (Alice) locks her bitcoin in the script first.
const std::vector<std::string> kMakerPath = {
    "set-swap-roles", "utc-time-check", "check-balance", "setup-swap", "swap-init",
    "communication-data-wait-request", "communication-data-send-response", "communication-data-wait-approve",
    "start-swap", "xxx-fund", "xxx-fund-wait", "xxx-fund-verify", "xxx-fund-send", "xxx-fund-wait-confirm",
    "xxx-fund-wait-verify", "xxx-fund-success", "xxx-redeem", "xxx-redeem-scan", "xxx-redeem-wait",
    "xxx-redeem-send", "xxx-redeem-wait-confirm", "xxx-redeem-success", "xxx-end"};
const std::vector<std::string> kTakerPath = {
    "set-swap-roles", "utc-time-check", "check-balance", "setup-swap", "swap-init",
    "communication-data-send-request", "communication-data-wait-response", "communication-data-wait-accept",
    "start-swap", "btc-fund", "btc-fund-send", "btc-fund-wait-confirm", "btc-fund-wait-verify", "btc-fund-wait",
    "btc-fund-verify", "btc-fund-success", "btc-redeem", "btc-redeem-send", "btc-redeem-wait-confirm",
    "btc-redeem-success", "btc-end"};

// Makes and pays the wallets of a run and judges how it ended on the chains.
class BtcEthKills {
public:
    BtcEthKills(SwapChains& chains, EthereumChain& geth) : chains_(chains), geth_(geth), judge_(geth, QString()) {}

    void Prepare(SwapRun& run, std::mt19937& random);
    // What became of a finished run: "completed" or "refunded"; "failed" with `run.failure`.
    std::string Judge(SwapRun& run);

private:
    // What became of Alice's script, read from its whole history on the chain: "unfunded" (the
    // chain never saw it paid), "redeemed" (by Bob) or "refunded" (by her); "failed" with the
    // reason added to `failure`.
    std::string JudgeScript(const nlohmann::json& alice, const nlohmann::json& bob, std::string& failure);

    SwapChains& chains_;
    EthereumChain& geth_;
    EthContractJudge judge_;
    std::map<int, std::pair<std::string, std::string>> addresses_;  // run: maker's and taker's on geth
};

void BtcEthKills::Prepare(SwapRun& run, std::mt19937& random) {
    const QString folder = TemporaryHome() + QStringLiteral("/btc-eth-kill-%1").arg(run.index);
    const SwapChainEndpoints endpoints = chains_.Endpoints();
    std::map<std::string, nlohmann::json> ready;
    PrepareWallets(run, random, QStringLiteral(VELKOR_SWAP_WALLET_PROGRAM), folder,
                   {{"chains",
                     {{"btc-url", endpoints.btc_url},
                      {"btc-ca", endpoints.btc_ca},
                      {"orv-url", endpoints.orv_url},
                      {"orv-ca", endpoints.orv_ca}}},
                    {"rpc-url", geth_.RpcUrl().toStdString()},
                    {"explorer-url", geth_.ExplorerUrl().toStdString()},
                    {"settings", kSettings}},
                   {}, ready);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    GiveTrade(run, ready, {{"alpha-code", "ETH"}, {"alpha", "0.5"}, {"beta-code", "BTC"}, {"beta", "0.01"}});
    const std::string maker = ready["maker"]["address"].get<std::string>();
    const std::string taker = ready["taker"]["address"].get<std::string>();
    addresses_[run.index] = {maker, taker};
    const auto funder = geth_.Accounts().at(0);
    for (const std::string& address : {maker, taker}) {
        geth_.WaitForReceipt(geth_.Send(funder, QString::fromStdString(address), QString::fromStdString(kStartWei.str())));
    }
    chains_.Pay(CoinType::Bitcoin, ready["taker"]["btc-address"].get<std::string>(), kStartSats);
}

std::string BtcEthKills::JudgeScript(const nlohmann::json& alice, const nlohmann::json& bob, std::string& failure) {
    const std::string fundTxid = ResultChainText(alice, "alice", "fund-txid");
    const std::string address = ResultChainText(alice, "alice", "fund-address");
    const std::string redeemTxid = ResultChainText(bob, "bob", "redeem-txid");
    const std::string refundTxid = ResultChainText(alice, "alice", "refund-txid");
    const std::string script = address.empty() ? std::string() : SwapChains::OutputScript(address);
    // Every transaction that paid the script or spent from it, as the chain shows it: one the
    // records do not name (a second fund, a spend by another key) shows here too.
    const std::vector<std::string> history =
        script.empty() ? std::vector<std::string>() : chains_.ScriptHistory(CoinType::Bitcoin, script);
    const std::optional<SwapChains::Tx> fund = chains_.ConfirmedTransaction(CoinType::Bitcoin, fundTxid);
    if (!fund) {
        if (!history.empty()) {
            failure += "alice's script has " + std::to_string(history.size()) +
                       " transactions though her recorded fund never confirmed; ";
            return "failed";
        }
        if (!refundTxid.empty() || !redeemTxid.empty()) {
            failure += "alice's script was spent though she never funded it; ";
        }
        return "unfunded";
    }
    int paying = 0;
    for (const auto& output : fund->outputs) {
        paying += output.script == script && output.value == kSatsAmount ? 1 : 0;
    }
    if (paying != 1) {
        failure += "alice's fund pays its script the amount " + std::to_string(paying) + " times; ";
        return "failed";
    }
    if (history.size() != 2 || history[0] != fundTxid) {
        failure += "alice's script has " + std::to_string(history.size()) + " transactions; ";
        return "failed";
    }
    if (!chains_.ConfirmedTransaction(CoinType::Bitcoin, history[1])) {
        failure += "alice's script spend is unconfirmed; ";
    }
    if (history[1] == redeemTxid) {
        return "redeemed";
    }
    if (history[1] == refundTxid) {
        return "refunded";
    }
    failure += "alice's script was spent by neither side's recorded transaction; ";
    return "failed";
}

std::string BtcEthKills::Judge(SwapRun& run) {
    std::string failure;
    if (!CheckResults(run, failure)) {
        return "failed";
    }
    const nlohmann::json& bob = *run.maker.result;
    const nlohmann::json& alice = *run.taker.result;
    const std::string aliceScript = JudgeScript(alice, bob, failure);
    const std::string bobContract = judge_.Judge(bob, "bob", alice, "alice", false, kEtherAmount, failure);
    const std::string outcome = OutcomeOf(aliceScript, bobContract, failure);
    failure += ErrorModeRecords(run);
    // The ether moves by the amount or not at all, less the gas. The bitcoin likewise: the taker
    // pays the amount and her fund's fee (exchange), the fees of her fund and her refund (refunds)
    // or nothing (her script never funded); the maker gets the amount less his redeem's fee, or
    // nothing.
    const bool exchanged = outcome == "completed";
    const auto& [maker, taker] = addresses_[run.index];
    const cpp_int makerEther = exchanged ? kStartWei - kEtherAmount : kStartWei;
    const cpp_int takerEther = exchanged ? kStartWei + kEtherAmount : kStartWei;
    const int64_t takerSatsHigh = exchanged ? kStartSats - kSatsAmount - 1
                                  : aliceScript == "unfunded" ? kStartSats
                                                              : kStartSats - 1;
    const int64_t takerSatsLow = exchanged ? kStartSats - kSatsAmount - kSatFeeLimit
                                 : aliceScript == "unfunded" ? kStartSats
                                                             : kStartSats - 2 * kSatFeeLimit;
    const int64_t makerSatsHigh = exchanged ? kSatsAmount - 1 : 0;
    const int64_t makerSatsLow = exchanged ? kSatsAmount - kSatFeeLimit : 0;
    CheckBalances({{"maker ETH", judge_.Wei(maker), makerEther - kFeeLimit, makerEther},
                   {"taker ETH", judge_.Wei(taker), takerEther - kFeeLimit, takerEther},
                   {"maker BTC", bob.value("btc", int64_t(-1)), makerSatsLow, makerSatsHigh},
                   {"taker BTC", alice.value("btc", int64_t(-1)), takerSatsLow, takerSatsHigh}},
                  failure);
    return Verdict(run, failure, outcome);
}

TEST(BtcEthSwapKill, WalletsKilledAtRandomStatesAndRestartedStillExchangeOrRefundWithoutLosingCoins) {
    std::unique_ptr<SwapChains> chains;
    std::unique_ptr<EthereumChain> geth;
    try {
        chains = std::make_unique<SwapChains>();
        geth = std::make_unique<EthereumChain>();
        geth->KeepBlocksComing();
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    chains->StartMining(1000);
    BtcEthKills pair(*chains, *geth);
    SwapKillDriver driver(kMakerPath, kTakerPath, kRunLimit);
    driver.RunAll("btc-eth-kill", pair);
}

}  // namespace
}  // namespace velkor::test
