// Swaps of bitcoin against ether whose bitcoin side also runs the ether side's Electrum server: it
// funds its script for real, names in its notice a funding no chain holds, and has the server show
// that funding as well as a server can (a verbose reply paying the script the agreed amount with
// three confirmations, bytes that pay the script, the script's history listing it at a confirmed
// height, a Merkle branch). Both wallets run the program's own handlers, on btcd behind that server
// and on a local geth node. The ether side must wait for the named funding as for a missing one:
// as Bob it never funds its contract, as Alice it never shows her secret, and each side ends with
// its own coins less the fees of its own transactions.

#include "BtcEthSwapNode.h"
#include "BtcOrvSwapFixture.h"
#include "ServerLies.h"
#include "SwapChains.h"
#include "SwapPairRun.h"

#include "app/utils/Log.h"
#include "chains/EthereumChain.h"
#include "common/TempHome.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <QJsonObject>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <boost/multiprecision/cpp_int.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace velkor::test {
namespace {

using boost::multiprecision::cpp_int;
using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;

const char* const kStartWei = "20000000000000000000";  // 20 ETH
constexpr int64_t kStartSats = 5'000'000;
// Alice's lock 60 s, Bob's 16 s, his funding window 32 s.
const nlohmann::json kLieSettings = ShortBtcEthSwapSettings(60, 16, 32);

bool HasChain(const CoinSwap& swap, const std::string& section, const std::string& key) {
    return core::swaps::coinswap::HasSectionKey(swap.GetBlockchainState().data, section, key);
}

struct LieCase {
    const char* name;
    bool victim_is_bob;  // the taker pays bitcoin for the maker's ether, or the maker sells bitcoin for hers
    RawLie raw;
};

void PrintTo(const LieCase& c, std::ostream* out) {
    *out << c.name;
}

class ABitcoinFundingOnlyTheEtherSidesServerShows : public ::testing::TestWithParam<LieCase> {
protected:
    void SetUp() override {
        velkor::SetupLogging(3, (TemporaryHome() + "/logs").toStdString());
        try {
            chains_ = std::make_unique<SwapChains>();
            geth_ = std::make_unique<EthereumChain>();
            geth_->KeepBlocksComing();
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        ShortenSwapPauses(5);
    }
    void TearDown() override {
        maker_.reset();
        taker_.reset();
        if (chains_) {
            chains_->StopMining();
        }
        core::swaps::coinswap::SwapClock::SetTimings({});
        velkor::ResetLogging();
    }

    std::unique_ptr<BtcEthSwapNode> OpenNode(const std::string& address, int phrase) {
        return std::make_unique<BtcEthSwapNode>(SwapRelay::Loopback(network_, address), phrase, chains_->Endpoints(),
                                                geth_->RpcUrl().toStdString(), geth_->ExplorerUrl().toStdString(),
                                                std::map<std::string, std::string>{}, kLieSettings);
    }

    // Both wallets on the relay stand-in, each paid ether for its gas and the side that sells
    // bitcoin paid the bitcoin it locks; blocks on btcd every second from then on.
    void OpenWallets(bool makerSellsBtc) {
        maker_ = OpenNode("maker-node", 0);
        taker_ = OpenNode("taker-node", 1);
        ASSERT_NO_FATAL_FAILURE(StartBoth(*maker_, *taker_));
        for (auto* node : {maker_.get(), taker_.get()}) {
            geth_->WaitForReceipt(geth_->Send(geth_->Accounts().at(0), QString::fromStdString(node->EthAddress()), kStartWei));
        }
        BtcEthSwapNode& payer = makerSellsBtc ? *maker_ : *taker_;
        chains_->Pay(CoinType::Bitcoin, payer.ReceiveAddress(CoinType::Bitcoin), kStartSats);
        chains_->StartMining(1000);
        ASSERT_TRUE(WaitForCondition([&] { return payer.Balance(CoinType::Bitcoin) == kStartSats; },
                                     std::chrono::seconds(60)));
    }

    cpp_int Wei(BtcEthSwapNode& node) {
        return cpp_int(geth_->Balance(QString::fromStdString(node.EthAddress())).toStdString());
    }
    std::string Nonce(BtcEthSwapNode& node) {
        return geth_->Call("eth_getTransactionCount", {QString::fromStdString(node.EthAddress()), "latest"})
            .toString()
            .toStdString();
    }
    cpp_int Gas(const std::string& txid) {
        const QJsonObject receipt = geth_->WaitForReceipt(QString::fromStdString(txid));
        return cpp_int(receipt["gasUsed"].toString().toStdString()) *
               cpp_int(receipt["effectiveGasPrice"].toString().toStdString());
    }

    std::unique_ptr<SwapChains> chains_;
    std::unique_ptr<EthereumChain> geth_;
    LoopbackNetwork network_;
    std::unique_ptr<BtcEthSwapNode> maker_;
    std::unique_ptr<BtcEthSwapNode> taker_;
};

TEST_P(ABitcoinFundingOnlyTheEtherSidesServerShows, IsNeverTakenAndEachSideEndsWithItsOwnCoins) {
    const LieCase c = GetParam();
    const std::string id = std::string("server-lies-") + c.name;
    const std::string liarSection = c.victim_is_bob ? "alice" : "bob";
    const std::string liarAddress = c.victim_is_bob ? "taker-node" : "maker-node";

    // The liar's notice of its funding is held until the server lies, then names the invented one.
    const auto lie = HoldFundingNotice(network_, liarAddress, "btc-fund-send");
    ASSERT_NO_FATAL_FAILURE(OpenWallets(!c.victim_is_bob));
    BtcEthSwapNode& liar = c.victim_is_bob ? *taker_ : *maker_;
    BtcEthSwapNode& victim = c.victim_is_bob ? *maker_ : *taker_;
    const int64_t liarSats = liar.Balance(CoinType::Bitcoin);
    const cpp_int liarWei = Wei(liar);
    const cpp_int victimWei = Wei(victim);
    ASSERT_EQ(liarSats, kStartSats);
    const auto trade = c.victim_is_bob ? MakeBtcEthTrade(id, *maker_, *taker_, "ETH", "0.5", "BTC", "0.01")
                                       : MakeBtcEthTrade(id, *maker_, *taker_, "BTC", "0.01", "ETH", "0.5");
    maker_->GetProcessor().StartNewSwap(trade);
    taker_->GetProcessor().StartNewSwap(trade);

    // The bitcoin side's own funding, confirmed: the model of every lie.
    std::optional<CoinSwap> funded;
    const bool liarFunded = WaitForCondition(
        [&] { return (funded = liar.StoredSwap(id)) && HasChain(*funded, liarSection, "fund-tx-confirmations"); },
        std::chrono::seconds(120));
    if (!liarFunded) {
        PrintStoredSwap(*maker_, id);
        PrintStoredSwap(*taker_, id);
    }
    ASSERT_TRUE(liarFunded);
    const std::string fundTxid = ChainValue(*funded, liarSection, "fund-txid");
    const QByteArray witnessScript = Hex(ChainValue(*funded, liarSection, "fund-script"));
    ASSERT_FALSE(fundTxid.empty());
    ASSERT_FALSE(witnessScript.isEmpty());
    ElectrumChain& btc = chains_->Chain(CoinType::Bitcoin);
    // The ether side's server shows a funding no chain holds confirmed, paying the script.
    std::string invented;
    int vout = -1;
    ASSERT_NO_FATAL_FAILURE(PutUpInventedFunding(btc, fundTxid, witnessScript, c.raw, invented, vout));
    ASSERT_TRUE(SendNoticeNaming(*lie, network_, liarAddress, invented, vout));

    // The liar reads whatever the victim sends through its server: a redeem that shows Alice's
    // secret lets it take her ether contract at once, as a liar would.
    const std::string secret = TalkText(*taker_->StoredSwap(id), "alice", "secret-plain");
    ASSERT_EQ(secret.size(), 64u);
    bool secretShown = false;
    const auto takeWhatShows = [&] {
        if (c.victim_is_bob || secretShown) {
            return;
        }
        const auto alice = victim.StoredSwap(id);
        if (!alice || alice->GetBlockchainState().data.dump().find(secret) == std::string::npos) {
            return;
        }
        secretShown = true;
        try {
            geth_->WaitForReceipt(geth_->Send(geth_->Accounts().at(1),
                                              QString::fromStdString(ChainText(*alice, "alice", "fund-address")), "0",
                                              Hex(secret), 200000));
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the liar's redeem with the shown secret: " << error.what();
        }
    };
    const bool ended = RunBothToEnd(*maker_, *taker_, id, std::chrono::seconds(150), TakingWhatShows(takeWhatShows));
    EXPECT_TRUE(ended);

    const CoinSwap victimSwap = *victim.StoredSwap(id);
    const CoinSwap liarSwap = *liar.StoredSwap(id);
    ExpectInventedFundingNeverTaken(*lie, btc, invented, victimSwap, liarSection);
    EXPECT_FALSE(secretShown) << "a transaction of Alice's showed her secret";

    // The liar took its own script back, and has its bitcoin to the sat less the fees of its own
    // transactions; its ether is untouched.
    const std::string liarRefund = ChainText(liarSwap, liarSection, "refund-txid");
    EXPECT_FALSE(liarRefund.empty()) << "the liar has no refund";
    if (!liarRefund.empty()) {
        EXPECT_EQ(chains_->Transaction(CoinType::Bitcoin, liarRefund).inputs,
                  (std::vector<std::pair<std::string, int>>{{fundTxid, vout}}));
    }
    const int64_t liarHas = liarSats - OwnFees(*chains_, CoinType::Bitcoin, liarSwap, liarSection);
    EXPECT_TRUE(WaitForCondition([&] { return liar.Balance(CoinType::Bitcoin) == liarHas; }, std::chrono::seconds(60)))
        << liar.Balance(CoinType::Bitcoin) << " sat, expected " << liarHas;
    EXPECT_EQ(Wei(liar), liarWei);
    EXPECT_EQ(Nonce(liar), "0x0");
    EXPECT_EQ(victim.Balance(CoinType::Bitcoin), 0);

    if (c.victim_is_bob) {
        // Bob never funded his contract: not a wei of his moved.
        EXPECT_TRUE(ChainText(victimSwap, "bob", "fund-txid").empty()) << "Bob locked his ether";
        EXPECT_EQ(Nonce(victim), "0x0");
        EXPECT_EQ(Wei(victim), victimWei);
    } else {
        // Alice sent no redeem and took her contract back: her ether less the gas of her funding and
        // her refund, her only sends, and the contract is empty.
        EXPECT_TRUE(ChainText(victimSwap, "alice", "redeem-txid").empty()) << "Alice sent a redeem";
        EXPECT_TRUE(TalkText(liarSwap, "alice", "secret-plain").empty());
        const std::string fund = ChainText(victimSwap, "alice", "fund-txid");
        const std::string refund = ChainText(victimSwap, "alice", "refund-txid");
        ASSERT_FALSE(fund.empty());
        EXPECT_FALSE(refund.empty()) << "Alice has no refund";
        EXPECT_EQ(Nonce(victim), "0x2");
        if (!refund.empty()) {
            EXPECT_EQ(geth_->WaitForReceipt(QString::fromStdString(refund))["status"].toString(), "0x1");
            EXPECT_EQ(Wei(victim), victimWei - Gas(fund) - Gas(refund));
        }
        EXPECT_EQ(geth_->Balance(QString::fromStdString(ChainText(victimSwap, "alice", "fund-address"))), "0");
    }
}

INSTANTIATE_TEST_SUITE_P(BtcEthSwapServerLies, ABitcoinFundingOnlyTheEtherSidesServerShows,
                         ::testing::Values(LieCase{"BobCheckingAlicesBitcoinFromItsRealBytes", true,
                                                   RawLie::RealFundingBytes},
                                           LieCase{"AliceCheckingBobsBitcoinFromMadeUpBytes", false,
                                                   RawLie::MadeUpBytes}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkor::test
