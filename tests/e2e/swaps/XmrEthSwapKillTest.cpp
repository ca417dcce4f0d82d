// Monero/Ethereum swaps (the maker's XMR against the taker's ether in the shared swap contract's
// stand-in) on monerod in regtest and a local geth node, between two wallets that each run in a
// process of their own, killed (SIGKILL) at random states or moments and started again on the
// same files. Every run must still end in the exchange or in refunds with no coins lost: both
// records finished, each lock taken by the counterparty's claim or its own side's refund or never
// made, and each wallet's ether on the chain and XMR in its wallet moved by the traded amounts
// less fees, or by fees only.
//
// VELKOR_SWAP_KILL_RUNS sets the number of runs (default 1, 12 with VELKOR_LONG_TESTS=1),
// VELKOR_SWAP_KILL_PARALLEL how many run at once (default 3), VELKOR_SWAP_KILL_SEED the seed of
// the kill plans (default 23).

#include "SwapKillRun.h"
#include "XmrEthSwapNode.h"
#include "XmrSwapChains.h"
#include "XmrSwapKill.h"

#include "chains/EthereumChain.h"
#include "common/TempHome.h"

#include <nlohmann/json.hpp>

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
const cpp_int kEtherAmount = kWei / 2;  // the taker's 0.5 ETH
const cpp_int kPiconero("1000000000000");
const cpp_int kXmrAmount = 2 * kPiconero;  // the maker's 2 XMR
// More than a wallet pays in gas for all its transactions of a swap on the local chain, and in
// Monero fees for a lock and a sweep.
const cpp_int kFeeLimit = kWei / 100;
const cpp_int kXmrFeeLimit = kPiconero / 100;
// Bob locks until this long after the start, Alice refunds this long after her lock when Bob's
// never came (the contract's first window less its last hour): a wallet that stays down for up
// to a minute still finds the swap where it can go on or take its coins back.
constexpr uint32_t kLockTime = 420;
constexpr auto kRunLimit = std::chrono::seconds(900);

// States each side passes on its way to the exchange: the taker (Alice) locks ether in the
// contract, the maker (Bob) his XMR at the shared address; Bob claims, Alice sweeps.
const std::vector<std::string> kMakerPath = {
    "set-swap-roles", "utc-time-check", "xmr-check-balance", "swap-keys-generate", "swap-init",
    "communication-data-wait-request", "communication-data-send-response", "communication-data-wait-approve",
    "start-swap", "xmr-fund-wait", "xmr-fund-verify", "xmr-fund-send", "xmr-fund-wait-confirm",
    "xmr-fund-wait-verify", "xmr-fund-success", "xmr-set-ready-scan", "xmr-set-ready-verify", "xmr-redeem-send",
    "xmr-redeem-wait-confirm", "xmr-redeem-success", "xmr-end"};
const std::vector<std::string> kTakerPath = {
    "set-swap-roles", "utc-time-check", "xxx-check-balance", "swap-keys-generate", "swap-init",
    "communication-data-send-request", "communication-data-wait-response", "communication-data-wait-accept",
    "start-swap", "xxx-fund", "xxx-fund-create-send", "xxx-fund-create-wait-confirm", "xxx-fund-wait-verify",
    "xxx-fund-wait", "xxx-fund-verify", "xxx-set-ready-send", "xxx-set-ready-wait-confirm", "xxx-redeem-scan",
    "xxx-redeem-wait", "xxx-redeem-send", "xxx-redeem-wait-confirm", "xxx-end"};

// What became of one side's lock by the records: "unfunded", "redeemed" by the counterparty,
// "refunded" to its own side, or "failed" (locked and left) with the reason added to `failure`.
std::string LockOutcome(const std::string& what, const std::string& fund, const std::string& redeem,
                        const std::string& refund, std::string& failure) {
    if (!redeem.empty() && !refund.empty()) {
        failure += what + " both claimed and refunded; ";
        return "failed";
    }
    if (!redeem.empty()) {
        return "redeemed";
    }
    if (!refund.empty()) {
        return "refunded";
    }
    if (!fund.empty()) {
        failure += what + " locked and left; ";
        return "failed";
    }
    return "unfunded";
}

// Makes and pays the wallets of a run and judges how it ended on the chains.
class XmrEthKills {
public:
    XmrEthKills(XmrSwapChains& xmr, EthereumChain& eth, QString contract)
        : xmr_(xmr), eth_(eth), contract_(std::move(contract)) {}

    void Prepare(SwapRun& run, std::mt19937& random);
    // What became of a finished run: "completed" or "refunded"; "failed" with `run.failure`.
    std::string Judge(SwapRun& run);

private:
    cpp_int Wei(const std::string& address) const {
        return cpp_int(eth_.Balance(QString::fromStdString(address)).toStdString());
    }

    XmrSwapChains& xmr_;
    EthereumChain& eth_;
    QString contract_;
    std::map<int, std::pair<std::string, std::string>> addresses_;  // run: maker's and taker's
};

// Both wallets of the run, each with its own wallet-rpc ports: made, asked for their client ids
// and addresses, and paid: ether to both for the gas and the taker's lock, XMR to the maker.
void XmrEthKills::Prepare(SwapRun& run, std::mt19937& random) {
    const QString folder = TemporaryHome() + QStringLiteral("/xmr-eth-kill-%1").arg(run.index);
    nlohmann::json settings = ShortXmrEthSwapSettings(3600 + kLockTime, 300, contract_.toStdString());
    settings["swap-timings"]["fund-timeout-ms"] = uint64_t(kLockTime) * 1000;
    std::map<std::string, nlohmann::json> ready;
    PrepareWallets(run, random, QStringLiteral(VELKOR_SWAP_WALLET_PROGRAM), folder,
                   {{"rpc-url", eth_.RpcUrl().toStdString()},
                    {"explorer-url", eth_.ExplorerUrl().toStdString()},
                    {"settings", settings}},
                   [&](bool maker) { return MoneroSide(xmr_, run, maker); }, ready);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    GiveTrade(run, ready, {{"alpha-code", "XMR"}, {"alpha", "2"}, {"beta-code", "ETH"}, {"beta", "0.5"}});
    const std::string maker = ready["maker"]["address"].get<std::string>();
    const std::string taker = ready["taker"]["address"].get<std::string>();
    addresses_[run.index] = {maker, taker};
    const auto funder = eth_.Accounts().at(0);
    for (const std::string& address : {maker, taker}) {
        eth_.WaitForReceipt(eth_.Send(funder, QString::fromStdString(address), QString::fromStdString(kStartWei.str())));
    }
    PayMaker(xmr_, run, ready["maker"]);
}

std::string XmrEthKills::Judge(SwapRun& run) {
    std::string failure;
    if (!CheckResults(run, failure)) {
        return "failed";
    }
    const nlohmann::json& bob = *run.maker.result;
    const nlohmann::json& alice = *run.taker.result;
    const std::string ether =
        LockOutcome("the taker's ether", ResultChainText(alice, "alice", "fund-create-txid"),
                    ResultChainText(bob, "bob", "redeem-txid"), ResultChainText(alice, "alice", "refund-txid"), failure);
    const std::string xmr =
        LockOutcome("the maker's XMR", ResultChainText(bob, "bob", "fund-txid"),
                    ResultChainText(alice, "alice", "redeem-txid"), ResultChainText(bob, "bob", "refund-txid"), failure);
    const std::string outcome = OutcomeOf(ether, xmr, failure);
    if (outcome != "refunded") {
        failure += ErrorModeRecords(run);
    }
    // The ether by the amount or nothing, less the gas; the XMR by the amount or nothing, less
    // the Monero fees, as each wallet counts it.
    const bool exchanged = outcome == "completed";
    const auto& [maker, taker] = addresses_[run.index];
    const auto piconero = [](const nlohmann::json& result, const char* key) {
        const std::string text = result.value(key, std::string());
        return text.empty() ? cpp_int(-1) : cpp_int(text);
    };
    const cpp_int makerXmrStart = piconero(bob, "xmr-start");
    const cpp_int takerXmrStart = piconero(alice, "xmr-start");
    const cpp_int makerEther = exchanged ? kStartWei + kEtherAmount : kStartWei;
    const cpp_int takerEther = exchanged ? kStartWei - kEtherAmount : kStartWei;
    const cpp_int makerXmr = exchanged ? makerXmrStart - kXmrAmount : makerXmrStart;
    const cpp_int takerXmr = exchanged ? takerXmrStart + kXmrAmount : takerXmrStart;
    if (makerXmrStart <= 0 || takerXmrStart < 0) {
        failure += "no XMR noted before the start; ";
    }
    CheckBalances({{"maker ETH", Wei(maker), makerEther - kFeeLimit, makerEther},
                   {"taker ETH", Wei(taker), takerEther - kFeeLimit, takerEther},
                   {"maker XMR", piconero(bob, "xmr-end"), makerXmr - kXmrFeeLimit, makerXmr},
                   {"taker XMR", piconero(alice, "xmr-end"), takerXmr - kXmrFeeLimit, takerXmr}},
                  failure);
    return Verdict(run, failure, outcome);
}

TEST(XmrEthSwapKill, WalletsKilledAtRandomStatesAndRestartedStillExchangeOrRefundWithoutLosingCoins) {
    std::unique_ptr<XmrSwapChains> xmr;
    std::unique_ptr<EthereumChain> eth;
    QString contract;
    try {
        xmr = std::make_unique<XmrSwapChains>(KillChainPrepaid());
        // The main network's chain id: the wallets run on the main network, where XMR in regtest lives.
        eth = std::make_unique<EthereumChain>(1);
        contract = eth->Deploy(eth->Accounts().at(0), "SharedSwap");
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    xmr->StartMining(1000);
    XmrEthKills pair(*xmr, *eth, contract);
    // A swap takes about a minute from the wallets' start: kills after a delay fall within that.
    SwapKillDriver driver(kMakerPath, kTakerPath, kRunLimit, std::chrono::seconds(60));
    // A lone run kills the maker around his Monero lock: a lock that went out without its record
    // would leave his XMR at the shared address.
    driver.SetLoneRunMakerStates({"xmr-fund-verify", "xmr-fund-send", "xmr-fund-wait-confirm"});
    driver.RunAll("xmr-eth-kill", pair);
    xmr->StopMining();
    // Every run's contract swap was claimed or refunded.
    EXPECT_EQ(eth->Balance(contract), "0");
}

}  // namespace
}  // namespace velkor::test
