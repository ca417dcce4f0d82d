// Swaps of BTC against ORV whose counterparty also runs the honest side's Electrum server: it funds
// its contract for real, names in its notice a funding no chain holds, and has the server show that
// funding as well as a server can (a verbose reply paying the contract the agreed amount with three
// confirmations, bytes that pay the contract, the contract's history listing it at a confirmed
// height, a Merkle branch). Both wallets run the program's own handlers and reach the chains
// through that server. The side that checks the named funding must wait for it as for a missing
// one: Bob never locks, Alice never shows her secret, and each side ends with its own coins less
// the fees of its own transactions.

#include "BtcOrvSwapFixture.h"
#include "ScriptRedeemByHand.h"
#include "ServerLies.h"
#include "SwapPairRun.h"

#include "chains/TestTransaction.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "support/SwapTestNode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace velkor::test {
namespace {

using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;

// Alice's lock 120 s, Bob's 40 s; Bob funds within 40 s of Alice's lock start, so that her lock
// ends a whole lock of his after his; Alice redeems while 20 s of his lock remain.
const nlohmann::json kLieSettings = ShortSwapSettings(120, 40, 40, 20);

struct LieCase {
    const char* name;
    bool victim_is_bob;    // Alice names the invented funding to Bob, or Bob to Alice
    bool maker_sells_btc;  // Bob locks BTC and Alice ORV, or the other way round
    RawLie raw;
};

void PrintTo(const LieCase& c, std::ostream* out) {
    *out << c.name;
}

class AFundingOnlyTheVictimsServerShows : public BtcOrvSwapFixture, public ::testing::WithParamInterface<LieCase> {};

TEST_P(AFundingOnlyTheVictimsServerShows, IsNeverTakenAndEachSideEndsWithItsOwnCoins) {
    const LieCase c = GetParam();
    const std::string id = std::string("server-lies-") + c.name;
    const CoinType bobCoin = c.maker_sells_btc ? CoinType::Bitcoin : CoinType::Orvelle;
    const CoinType aliceCoin = c.maker_sells_btc ? CoinType::Orvelle : CoinType::Bitcoin;
    const CoinType liarCoin = c.victim_is_bob ? aliceCoin : bobCoin;
    const CoinType victimCoin = c.victim_is_bob ? bobCoin : aliceCoin;
    const std::string liarSection = c.victim_is_bob ? "alice" : "bob";
    const std::string victimSection = c.victim_is_bob ? "bob" : "alice";
    const std::string liarAddress = c.victim_is_bob ? "taker-node" : "maker-node";

    // The liar's notice of its funding is held until the server lies, then names the invented one.
    const auto lie = HoldFundingNotice(network_, liarAddress, "xxx-fund-send");
    ASSERT_NO_FATAL_FAILURE(OpenWallets(kLieSettings, 0, c.maker_sells_btc));
    BtcOrvSwapNode& liar = c.victim_is_bob ? *taker_ : *maker_;
    BtcOrvSwapNode& victim = c.victim_is_bob ? *maker_ : *taker_;
    StartTrade(id, c.maker_sells_btc);

    // The liar's own funding, confirmed: the model of every lie.
    std::optional<CoinSwap> funded;
    ASSERT_TRUE(WaitSwap(liar, id,
                         [&](const CoinSwap& swap) {
                             funded = swap;
                             return core::swaps::coinswap::HasSectionKey(swap.GetBlockchainState().data, liarSection,
                                                                         "fund-tx-confirmations");
                         },
                         std::chrono::seconds(120)));
    const std::string fundTxid = ChainValue(*funded, liarSection, "fund-txid");
    const QByteArray witnessScript = Hex(ChainValue(*funded, liarSection, "fund-script"));
    ASSERT_FALSE(fundTxid.empty());
    ASSERT_FALSE(witnessScript.isEmpty());
    ElectrumChain& chain = chains_->Chain(liarCoin);
    // The victim's server shows a funding no chain holds confirmed, paying the contract.
    std::string invented;
    int vout = -1;
    ASSERT_NO_FATAL_FAILURE(PutUpInventedFunding(chain, fundTxid, witnessScript, c.raw, invented, vout));
    ASSERT_TRUE(SendNoticeNaming(*lie, network_, liarAddress, invented, vout));

    // The liar reads whatever the victim sends through its server: a redeem that shows Alice's
    // secret lets it take her contract at once, as a liar would.
    const std::string secret = SectionValue(taker_->StoredSwap(id)->GetCommunication().data, "alice", "secret-plain");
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
        const auto bob = liar.StoredSwap(id);
        try {
            const SwapRedeemKey key = RedeemKeyOf(liar.Account(aliceCoin), *bob);
            const TestTransaction redeem = ScriptRedeem(
                aliceCoin, QString::fromStdString(ChainValue(*alice, "alice", "fund-txid")), 0, Amount(aliceCoin),
                Hex(ChainValue(*alice, "alice", "fund-script")), key.key, Hex(secret),
                Hex(SwapChains::OutputScript(liar.ReceiveAddress(aliceCoin))), 2'000);
            chains_->Broadcast(aliceCoin, redeem.Hex().toStdString());
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the liar's redeem with the shown secret: " << error.what();
        }
    };
    const bool ended = RunBothToEnd(*maker_, *taker_, id, std::chrono::seconds(180), TakingWhatShows(takeWhatShows));
    EXPECT_TRUE(ended);

    const CoinSwap victimSwap = *victim.StoredSwap(id);
    const CoinSwap liarSwap = *liar.StoredSwap(id);
    ExpectInventedFundingNeverTaken(*lie, chain, invented, victimSwap, liarSection);
    EXPECT_FALSE(secretShown) << "a transaction of Alice's showed her secret";
    if (c.victim_is_bob) {
        EXPECT_TRUE(ChainValue(victimSwap, "bob", "fund-txid").empty()) << "Bob locked his coins";
    } else {
        EXPECT_TRUE(ChainValue(victimSwap, "alice", "redeem-txid").empty()) << "Alice sent a redeem";
        EXPECT_TRUE(SectionValue(liarSwap.GetCommunication().data, "alice", "secret-plain").empty());
    }

    // The liar took its own contract back.
    const std::string liarRefund = ChainValue(liarSwap, liarSection, "refund-txid");
    EXPECT_FALSE(liarRefund.empty()) << "the liar has no refund";
    if (!liarRefund.empty()) {
        EXPECT_EQ(chains_->Transaction(liarCoin, liarRefund).inputs,
                  (std::vector<std::pair<std::string, int>>{{fundTxid, vout}}));
    }
    // To the unit: each side has what it started with less the fees of its own transactions (Bob,
    // who never locked, sent none).
    const int64_t victimHas = StartAmount(victimCoin) - OwnFees(*chains_, victimCoin, victimSwap, victimSection);
    const int64_t liarHas = StartAmount(liarCoin) - OwnFees(*chains_, liarCoin, liarSwap, liarSection);
    if (!c.victim_is_bob) {
        const std::string victimRefund = ChainValue(victimSwap, "alice", "refund-txid");
        EXPECT_FALSE(victimRefund.empty()) << "Alice has no refund";
        if (!victimRefund.empty()) {
            EXPECT_EQ(chains_->Transaction(victimCoin, victimRefund).inputs,
                      (std::vector<std::pair<std::string, int>>{{ChainValue(victimSwap, "alice", "fund-txid"), 0}}));
        }
    }
    EXPECT_TRUE(WaitForCondition(
        [&] {
            return victim.Balance(victimCoin) == victimHas && victim.Balance(liarCoin) == 0 &&
                   liar.Balance(liarCoin) == liarHas && liar.Balance(victimCoin) == 0;
        },
        std::chrono::seconds(60)))
        << "victim " << victim.Balance(victimCoin) << " of " << victimHas << " (and " << victim.Balance(liarCoin)
        << " of the liar's coin), liar " << liar.Balance(liarCoin) << " of " << liarHas << " (and "
        << liar.Balance(victimCoin) << " of the victim's coin)";
}

INSTANTIATE_TEST_SUITE_P(
    BtcOrvSwapServerLies, AFundingOnlyTheVictimsServerShows,
    ::testing::Values(LieCase{"BobCheckingAlicesOrvelleFromItsRealBytes", true, true, RawLie::RealFundingBytes},
                      LieCase{"BobCheckingAlicesBitcoinFromMadeUpBytes", true, false, RawLie::MadeUpBytes},
                      LieCase{"AliceCheckingBobsBitcoinFromMadeUpBytes", false, true, RawLie::MadeUpBytes},
                      LieCase{"AliceCheckingBobsOrvelleFromItsRealBytes", false, false, RawLie::RealFundingBytes}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkor::test
