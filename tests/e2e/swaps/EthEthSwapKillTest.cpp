// Ethereum/Ethereum swaps (the maker's ether against the taker's test token standing for USDT) on
// a local geth node between two wallets that each run in a process of their own, killed
// (SIGKILL) at random states or moments and started again on the same files. Every run must
// still end in the exchange or in refunds with no coins lost: both records finished out of error
// mode, each funded contract funded once with the amount and emptied once, by the counterparty's
// redeem or its funder's refund, and each wallet's balances on the chain moved by the traded
// amounts less fees, or by fees only.
//
// VELKOR_SWAP_KILL_RUNS sets the number of runs (default 3, 12 with VELKOR_LONG_TESTS=1),
// VELKOR_SWAP_KILL_PARALLEL how many run at once (default 3), VELKOR_SWAP_KILL_SEED the seed of
// the kill plans (default 23).

#include "EthContractJudge.h"
#include "EthEthSwapNode.h"
#include "SwapKillRun.h"

#include "chains/EthereumChain.h"
#include "common/TempHome.h"

#include <nlohmann/json.hpp>

#include <QJsonArray>
#include <QJsonObject>

#include <boost/multiprecision/cpp_int.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using boost::multiprecision::cpp_int;

const cpp_int kWei("1000000000000000000");
const cpp_int kStartWei = 5 * kWei;
const cpp_int kEtherAmount = kWei / 2;          // the maker's 0.5 ETH
constexpr quint64 kStartTokens = 1'000'000'000;  // 1000 units of a 6-decimal token
constexpr quint64 kTokenAmount = 100'000'000;    // the taker's 100 USDT
// More than a wallet pays in gas for all its transactions of a swap on the local chain.
const cpp_int kFeeLimit = kWei / 100;
// Alice's lock 180 s, Bob's 60 s, a funding window of 60 s: a wallet that stays down for up to
// a minute still finds the swap where its lock times let it go on or take its coins back.
const nlohmann::json kSettings = ShortEthSwapSettings(180, 60, 60);
constexpr auto kRunLimit = std::chrono::seconds(900);

// States each side passes on its way to the exchange: the maker (Bob) locks ether, the taker
// (Alice) deploys a token contract and funds it.
const std::vector<std::string> kMakerPath = {
    "set-swap-roles", "utc-time-check", "check-balance", "setup-swap", "swap-init",
    "communication-data-wait-request", "communication-data-send-response", "communication-data-wait-approve",
    "start-swap", "xxx-fund", "xxx-fund-wait", "xxx-fund-verify", "xxx-fund-send", "xxx-fund-wait-confirm",
    "xxx-fund-wait-verify", "xxx-fund-success", "xxx-redeem", "xxx-redeem-scan", "xxx-redeem-wait",
    "xxx-redeem-send", "xxx-redeem-wait-confirm", "xxx-redeem-success", "xxx-end"};
const std::vector<std::string> kTakerPath = {
    "set-swap-roles", "utc-time-check", "check-balance", "setup-swap", "swap-init",
    "communication-data-send-request", "communication-data-wait-response", "communication-data-wait-accept",
    "start-swap", "xxx-fund", "xxx-deploy-send", "xxx-deploy-wait-confirm", "xxx-fund-send",
    "xxx-fund-wait-confirm", "xxx-fund-wait-verify", "xxx-fund-wait", "xxx-fund-verify", "xxx-fund-success",
    "xxx-redeem", "xxx-redeem-send", "xxx-redeem-wait-confirm", "xxx-redeem-success", "xxx-end"};


// Makes and pays the wallets of a run and judges how it ended on the chain.
class EthEthKills {
public:
    explicit EthEthKills(EthereumChain& chain, QString token) : chain_(chain), token_(token), judge_(chain, token) {}

    void Prepare(SwapRun& run, std::mt19937& random);
    // What became of a finished run: "completed" or "refunded"; "failed" with `run.failure`.
    std::string Judge(SwapRun& run);

private:
    cpp_int Wei(const std::string& address) const { return judge_.Wei(address); }
    cpp_int Tokens(const std::string& address) const { return judge_.Tokens(address); }

    EthereumChain& chain_;
    QString token_;
    EthContractJudge judge_;
    std::map<int, std::pair<std::string, std::string>> addresses_;  // run: maker's and taker's
};

// Both wallets of the run: made, asked for their client ids and addresses, and paid: ether to
// both for the gas and the maker's lock, the tokens to the taker.
void EthEthKills::Prepare(SwapRun& run, std::mt19937& random) {
    const QString folder = TemporaryHome() + QStringLiteral("/eth-kill-%1").arg(run.index);
    std::map<std::string, nlohmann::json> ready;
    PrepareWallets(run, random, QStringLiteral(VELKOR_SWAP_WALLET_PROGRAM), folder,
                   {{"rpc-url", chain_.RpcUrl().toStdString()},
                    {"explorer-url", chain_.ExplorerUrl().toStdString()},
                    {"tokens", {{"USDT", token_.toStdString()}}},
                    {"settings", kSettings}},
                   {}, ready);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    GiveTrade(run, ready, {{"alpha-code", "ETH"}, {"alpha", "0.5"}, {"beta-code", "USDT"}, {"beta", "100"}});
    const std::string maker = ready["maker"]["address"].get<std::string>();
    const std::string taker = ready["taker"]["address"].get<std::string>();
    addresses_[run.index] = {maker, taker};
    const auto funder = chain_.Accounts().at(0);
    for (const std::string& address : {maker, taker}) {
        chain_.WaitForReceipt(
            chain_.Send(funder, QString::fromStdString(address), QString::fromStdString(kStartWei.str())));
    }
    chain_.TransferTokens(funder, token_, QString::fromStdString(taker), kStartTokens);
}

std::string EthEthKills::Judge(SwapRun& run) {
    std::string failure;
    if (!CheckResults(run, failure)) {
        return "failed";
    }
    const nlohmann::json& bob = *run.maker.result;
    const nlohmann::json& alice = *run.taker.result;
    const std::string aliceContract = judge_.Judge(alice, "alice", bob, "bob", true, kTokenAmount, failure);
    const std::string bobContract = judge_.Judge(bob, "bob", alice, "alice", false, kEtherAmount, failure);
    const std::string outcome = OutcomeOf(aliceContract, bobContract, failure);
    // A side that refuses the counterparty's contract (Alice, when too little of Bob's lock is
    // left after she was down) takes its coins back as a refund, not as an error.
    failure += ErrorModeRecords(run);
    // The tokens move whole or not at all; the ether by the amount or nothing, less the gas.
    const bool exchanged = outcome == "completed";
    const auto& [maker, taker] = addresses_[run.index];
    const cpp_int makerEther = exchanged ? kStartWei - kEtherAmount : kStartWei;
    const cpp_int takerEther = exchanged ? kStartWei + kEtherAmount : kStartWei;
    const cpp_int makerTokens = exchanged ? cpp_int(kTokenAmount) : cpp_int(0);
    const cpp_int takerTokens = exchanged ? cpp_int(kStartTokens - kTokenAmount) : cpp_int(kStartTokens);
    CheckBalances({{"maker ETH", Wei(maker), makerEther - kFeeLimit, makerEther},
                   {"taker ETH", Wei(taker), takerEther - kFeeLimit, takerEther},
                   {"maker USDT", Tokens(maker), makerTokens, makerTokens},
                   {"taker USDT", Tokens(taker), takerTokens, takerTokens}},
                  failure);
    return Verdict(run, failure, outcome);
}

TEST(EthEthSwapKill, WalletsKilledAtRandomStatesAndRestartedStillExchangeOrRefundWithoutLosingCoins) {
    std::unique_ptr<EthereumChain> chain;
    QString token;
    try {
        chain = std::make_unique<EthereumChain>();
        chain->KeepBlocksComing();
        token = chain->DeployToken(chain->Accounts().at(0), 100 * kStartTokens);
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    EthEthKills pair(*chain, token);
    // A swap takes about 10 s on the local chain: kills after a delay fall within that.
    SwapKillDriver driver(kMakerPath, kTakerPath, kRunLimit, std::chrono::seconds(10));
    driver.RunAll("eth-kill", pair);
}

}  // namespace
}  // namespace velkor::test
