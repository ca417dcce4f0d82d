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

#include "chains/ElectrumTestClient.h"
#include "chains/TestKey.h"
#include "chains/TestTransaction.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "support/SwapTestNode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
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

QByteArray Hex(const std::string& text) {
    return QByteArray::fromHex(QByteArray::fromStdString(text));
}

nlohmann::json ToJson(const QJsonObject& object) {
    return nlohmann::json::parse(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
}

// 64 hex digits of a transaction id that no chain holds (checked against the honest server).
std::string InventedTxid() {
    QByteArray bytes(32, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 8);
    return bytes.toHex().toStdString();
}

// What the lying server gives as the bytes of the invented funding.
enum class RawLie {
    // The real funding's bytes: they pay the contract the agreed amount and hash to the real id.
    RealFundingBytes,
    // A transaction made up on the spot that pays the contract the agreed amount from an output
    // that does not exist.
    MadeUpBytes,
};

// The lies of the counterparty's server about `invented`, modelled on the counterparty's real
// funding `fundTxid` of the contract `witnessScript` as the honest endpoint shows it: that funding's
// verbose reply under the invented id, without its bytes and with three confirmations; the bytes
// `raw` says; the invented id added to the contract's history at the real funding's height; and a
// Merkle branch into that block. `vout` gets the contract's output in the real funding.
nlohmann::json LiesAbout(ElectrumChain& chain, const std::string& fundTxid, const QByteArray& witnessScript,
                         const std::string& invented, RawLie raw, int& vout) {
    ElectrumTestClient honest(chain.HonestElectrumUrl(), chain.CaFile());
    const QByteArray outputScript = P2wshScript(witnessScript);
    QByteArray scriptHash = Sha256(outputScript);
    std::reverse(scriptHash.begin(), scriptHash.end());
    const std::string scriptHashHex = scriptHash.toHex().toStdString();
    int64_t height = 0;
    for (const auto& entry :
         honest.Result("blockchain.scripthash.get_history", {QString::fromStdString(scriptHashHex)}).toArray()) {
        if (entry.toObject().value("tx_hash").toString().toStdString() == fundTxid) {
            height = entry.toObject().value("height").toInteger();
        }
    }
    if (height <= 0) {
        throw std::runtime_error("the real funding is not confirmed under the contract's script hash");
    }
    nlohmann::json shown =
        ToJson(honest.Result("blockchain.transaction.get", {QString::fromStdString(fundTxid), true}).toObject());
    vout = -1;
    int64_t amount = 0;
    for (size_t i = 0; i < shown["vout"].size(); ++i) {
        if (shown["vout"][i]["scriptPubKey"]["hex"] == outputScript.toHex().toStdString()) {
            vout = static_cast<int>(i);
            amount = std::llround(shown["vout"][i]["value"].get<double>() * 100'000'000.0);
        }
    }
    if (vout < 0) {
        throw std::runtime_error("the real funding does not pay the contract");
    }
    shown["txid"] = invented;
    shown["hash"] = invented;
    shown.erase("hex");
    shown["confirmations"] = 3;
    std::string bytes;
    if (raw == RawLie::RealFundingBytes) {
        bytes = honest.Result("blockchain.transaction.get", {QString::fromStdString(fundTxid)}).toString().toStdString();
    } else {
        TestTransaction madeUp;
        madeUp.AddInput(QString::fromStdString(InventedTxid()), 0);
        madeUp.AddOutput(amount, outputScript);
        bytes = madeUp.Hex().toStdString();
    }
    return {{"verbose", {{invented, shown}}},
            {"raw", {{invented, bytes}}},
            {"merkle", {{invented, {{"block_height", height}, {"merkle", {fundTxid}}, {"pos", 1}}}}},
            {"history", {{scriptHashHex, {{{"tx_hash", invented}, {"height", height}}}}}}};
}

// What the fees of a side's own transactions of the swap took from its wallet: its funding, its
// refund, and the children that lifted either.
int64_t OwnFees(SwapChains& chains, CoinType coin, const CoinSwap& swap, const std::string& section) {
    int64_t fees = 0;
    for (const char* key : {"fund-txid", "fund-child-txid", "refund-txid", "refund-child-txid"}) {
        const std::string txid = ChainValue(swap, section, key);
        if (!txid.empty()) {
            fees += PaidFee(chains, coin, chains.Transaction(coin, txid));
        }
    }
    return fees;
}

bool LogNames(const CoinSwap& swap, const std::string& txid) {
    return std::any_of(swap.GetSwapLogs().begin(), swap.GetSwapLogs().end(),
                       [&](const auto& entry) { return entry.log.find(txid) != std::string::npos; });
}

struct LieCase {
    const char* name;
    bool victim_is_bob;    // Alice names the invented funding to Bob, or Bob to Alice
    bool maker_sells_btc;  // Bob locks BTC and Alice ORV, or the other way round
    RawLie raw;
};

void PrintTo(const LieCase& c, std::ostream* out) {
    *out << c.name;
}

class AFundingOnlyTheVictimsServerShows : public BtcOrvSwapFixture, public ::testing::WithParamInterface<LieCase> {
protected:
    // The liar's notice of its funding: its first copy is held until the server lies and then sent
    // naming the invented funding instead, as is every later copy. A copy merely dropped would come
    // again only with the liar's next resend, by then too late for the victim to act on it.
    struct NoticeLie {
        std::mutex mutex;
        std::optional<std::string> held;
        std::string to;
        std::optional<std::string> invented;
        int vout = 0;
        int rewritten = 0;
    };
};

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

    auto lie = std::make_shared<NoticeLie>();
    network_.SetFilter([lie, liarAddress](const std::string& from, const std::string& to, std::string& payload) {
        if (from != liarAddress || SwapActionOf(payload) != "xxx-fund-send") {
            return true;
        }
        std::lock_guard lock(lie->mutex);
        if (!lie->invented) {
            if (!lie->held) {
                lie->held = payload;
                lie->to = to;
            }
            return false;
        }
        RewriteAction(payload, "xxx-fund-send", [&](nlohmann::json& data) {
            data["fund-txid"] = *lie->invented;
            data["fund-vout"] = lie->vout;
        });
        ++lie->rewritten;
        return true;
    });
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
    const std::string invented = InventedTxid();
    {
        ElectrumTestClient honest(chain.HonestElectrumUrl(), chain.CaFile());
        ASSERT_TRUE(honest.Call("blockchain.transaction.get", {QString::fromStdString(invented)}).isError);
    }
    int vout = -1;
    nlohmann::json lies;
    try {
        lies = LiesAbout(chain, fundTxid, witnessScript, invented, c.raw, vout);
        chain.SetLies(lies);
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    {
        // The victim's server now shows the invented funding confirmed, paying the contract.
        ElectrumTestClient lying(chain.ElectrumUrl(), chain.CaFile());
        const QJsonObject shown =
            lying.Result("blockchain.transaction.get", {QString::fromStdString(invented), true}).toObject();
        EXPECT_EQ(shown.value("confirmations").toInt(), 3);
        EXPECT_EQ(shown.value("vout").toArray().at(vout).toObject().value("scriptPubKey").toObject().value("hex").toString(),
                  P2wshScript(witnessScript).toHex());
    }
    ASSERT_TRUE(WaitForCondition(
        [&] {
            std::lock_guard lock(lie->mutex);
            return lie->held.has_value();
        },
        std::chrono::seconds(60)));
    std::string held;
    std::string to;
    {
        std::lock_guard lock(lie->mutex);
        lie->vout = vout;
        lie->invented = invented;
        held = *lie->held;
        to = lie->to;
    }
    network_.Send(liarAddress, to, held);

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
    const bool ended = WaitForLastingCondition(
        [&] {
            takeWhatShows();
            const auto a = maker_->StoredSwap(id);
            const auto b = taker_->StoredSwap(id);
            return a && b && a->IsStateMachineFinished() && b->IsStateMachineFinished();
        },
        std::chrono::seconds(180));
    Print(*maker_, id);
    Print(*taker_, id);
    EXPECT_TRUE(ended);
    {
        std::lock_guard lock(lie->mutex);
        EXPECT_GT(lie->rewritten, 0);
    }
    // The server lied to the end.
    EXPECT_TRUE(chain.SetLies(nlohmann::json::object())["verbose"].contains(invented));

    const CoinSwap victimSwap = *victim.StoredSwap(id);
    const CoinSwap liarSwap = *liar.StoredSwap(id);
    // The victim took the notice of the invented funding and never held it as verified.
    EXPECT_TRUE(LogNames(victimSwap, invented));
    EXPECT_FALSE(core::swaps::coinswap::HasSectionKey(victimSwap.GetBlockchainState().data, liarSection,
                                                      "fund-verified"));
    EXPECT_TRUE(ChainValue(victimSwap, liarSection, "fund-txid").empty());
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
