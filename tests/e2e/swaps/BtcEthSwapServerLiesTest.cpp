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
#include "SwapChains.h"
#include "SwapPairRun.h"

#include "app/utils/Log.h"
#include "chains/ElectrumTestClient.h"
#include "chains/EthereumChain.h"
#include "chains/TestKey.h"
#include "chains/TestTransaction.h"
#include "common/TempHome.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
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

using boost::multiprecision::cpp_int;
using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;

const char* const kStartWei = "20000000000000000000";  // 20 ETH
constexpr int64_t kStartSats = 5'000'000;
// Alice's lock 60 s, Bob's 16 s, his funding window 32 s.
const nlohmann::json kLieSettings = ShortBtcEthSwapSettings(60, 16, 32);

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
    // The real funding's bytes: they pay the script the agreed amount and hash to the real id.
    RealFundingBytes,
    // A transaction made up on the spot that pays the script the agreed amount from an output that
    // does not exist.
    MadeUpBytes,
};

// The lies of the bitcoin side's server about `invented`, modelled on its real funding `fundTxid`
// of the script `witnessScript` as the honest endpoint shows it: that funding's verbose reply under
// the invented id, without its bytes and with three confirmations; the bytes `raw` says; the
// invented id added to the script's history at the real funding's height; and a Merkle branch into
// that block. `vout` gets the script's output in the real funding.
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
        throw std::runtime_error("the real funding is not confirmed under the script's hash");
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
        throw std::runtime_error("the real funding does not pay the script");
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

bool LogNames(const CoinSwap& swap, const std::string& txid) {
    return std::any_of(swap.GetSwapLogs().begin(), swap.GetSwapLogs().end(),
                       [&](const auto& entry) { return entry.log.find(txid) != std::string::npos; });
}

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
    // What the fees of the bitcoin side's own transactions of the swap took from its wallet: its
    // funding, its refund, and the children that lifted either.
    int64_t OwnFees(const CoinSwap& swap, const std::string& section) {
        int64_t fees = 0;
        for (const char* key : {"fund-txid", "fund-child-txid", "refund-txid", "refund-child-txid"}) {
            const std::string txid = ChainValue(swap, section, key);
            if (!txid.empty()) {
                fees += PaidFee(*chains_, CoinType::Bitcoin, chains_->Transaction(CoinType::Bitcoin, txid));
            }
        }
        return fees;
    }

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

    auto lie = std::make_shared<NoticeLie>();
    network_.SetFilter([lie, liarAddress](const std::string& from, const std::string& to, std::string& payload) {
        if (from != liarAddress || SwapActionOf(payload) != "btc-fund-send") {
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
        RewriteAction(payload, "btc-fund-send", [&](nlohmann::json& data) {
            data["fund-txid"] = *lie->invented;
            data["fund-vout"] = lie->vout;
        });
        ++lie->rewritten;
        return true;
    });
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
    const std::string invented = InventedTxid();
    {
        ElectrumTestClient honest(btc.HonestElectrumUrl(), btc.CaFile());
        ASSERT_TRUE(honest.Call("blockchain.transaction.get", {QString::fromStdString(invented)}).isError);
    }
    int vout = -1;
    try {
        btc.SetLies(LiesAbout(btc, fundTxid, witnessScript, invented, c.raw, vout));
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    {
        // The ether side's server now shows the invented funding confirmed, paying the script.
        ElectrumTestClient lying(btc.ElectrumUrl(), btc.CaFile());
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
    const bool ended = WaitForLastingCondition(
        [&] {
            takeWhatShows();
            const auto a = maker_->StoredSwap(id);
            const auto b = taker_->StoredSwap(id);
            return a && b && a->IsStateMachineFinished() && b->IsStateMachineFinished();
        },
        std::chrono::seconds(150));
    PrintStoredSwap(*maker_, id);
    PrintStoredSwap(*taker_, id);
    EXPECT_TRUE(ended);
    {
        std::lock_guard lock(lie->mutex);
        EXPECT_GT(lie->rewritten, 0);
    }
    // The server lied to the end.
    EXPECT_TRUE(btc.SetLies(nlohmann::json::object())["verbose"].contains(invented));

    const CoinSwap victimSwap = *victim.StoredSwap(id);
    const CoinSwap liarSwap = *liar.StoredSwap(id);
    // The victim took the notice of the invented funding and never held it as verified.
    EXPECT_TRUE(LogNames(victimSwap, invented));
    EXPECT_FALSE(HasChain(victimSwap, liarSection, "fund-verified"));
    EXPECT_TRUE(ChainText(victimSwap, liarSection, "fund-txid").empty());
    EXPECT_FALSE(secretShown) << "a transaction of Alice's showed her secret";

    // The liar took its own script back, and has its bitcoin to the sat less the fees of its own
    // transactions; its ether is untouched.
    const std::string liarRefund = ChainText(liarSwap, liarSection, "refund-txid");
    EXPECT_FALSE(liarRefund.empty()) << "the liar has no refund";
    if (!liarRefund.empty()) {
        EXPECT_EQ(chains_->Transaction(CoinType::Bitcoin, liarRefund).inputs,
                  (std::vector<std::pair<std::string, int>>{{fundTxid, vout}}));
    }
    const int64_t liarHas = liarSats - OwnFees(liarSwap, liarSection);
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
