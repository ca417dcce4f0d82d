/*
 * Makes an Electrum endpoint and a swap peer tell the same false story, then checks what the
 * victim stored. The honest endpoint supplies the real funding, LiesAbout reshapes its replies,
 * and PutUpInventedFunding installs them on the chain. HoldFundingNotice keeps the peer's notice
 * in a shared NoticeLie until SendNoticeNaming fills in the invented id, so the hold must be in
 * place before the notice is sent and the lies up before it is released. The Expect functions come
 * last, because reading the lies back also ends them.
 */
#include "ServerLies.h"

#include "chains/ElectrumTestClient.h"
#include "chains/TestKey.h"
#include "chains/TestTransaction.h"
#include "core/swaps/coinswap/SwapLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

namespace velkor::test {

using core::coins::CoinType;
using core::swaps::coinswap::CoinSwap;

QByteArray Hex(const std::string& text) {
    return QByteArray::fromHex(QByteArray::fromStdString(text));
}

nlohmann::json ToJson(const QJsonObject& object) {
    return nlohmann::json::parse(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
}

std::string InventedTxid() {
    QByteArray bytes(32, '\0');
    // Eight 32-bit words fill the 32 bytes exactly; a larger count would write past the buffer.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 8);
    return bytes.toHex().toStdString();
}

nlohmann::json LiesAbout(ElectrumChain& chain, const std::string& fundTxid, const QByteArray& witnessScript,
                         const std::string& invented, RawLie raw, int& vout) {
    ElectrumTestClient honest(chain.HonestElectrumUrl(), chain.CaFile());
    const QByteArray outputScript = P2wshScript(witnessScript);
    QByteArray scriptHash = Sha256(outputScript);
    // Electrum indexes a script by its SHA-256 with the bytes reversed, so the unreversed hash
    // would name a different, empty history.
    std::reverse(scriptHash.begin(), scriptHash.end());
    const std::string scriptHashHex = scriptHash.toHex().toStdString();
    int64_t height = 0;
    for (const auto& entry :
         honest.Result("blockchain.scripthash.get_history", {QString::fromStdString(scriptHashHex)}).toArray()) {
        if (entry.toObject().value("tx_hash").toString().toStdString() == fundTxid) {
            height = entry.toObject().value("height").toInteger();
        }
    }
    // Electrum lists unconfirmed transactions at height 0 or below, and `height` also stays 0 when
    // the funding is not listed, so one test covers both cases.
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
            // The reply gives coins as a floating-point number; rounding, not truncating, recovers
            // the exact amount that the made-up bytes must pay.
            amount = std::llround(shown["vout"][i]["value"].get<double>() * 100'000'000.0);
        }
    }
    if (vout < 0) {
        throw std::runtime_error("the real funding does not pay the contract");
    }
    shown["txid"] = invented;
    shown["hash"] = invented;
    // Without the bytes in the verbose reply, a client that wants them has to ask for the raw
    // transaction, which is where `raw` decides the answer.
    shown.erase("hex");
    shown["confirmations"] = 3;
    std::string bytes;
    if (raw == RawLie::RealFundingBytes) {
        // The same request without the verbose flag returns the transaction's hex alone.
        bytes = honest.Result("blockchain.transaction.get", {QString::fromStdString(fundTxid)}).toString().toStdString();
    } else {
        TestTransaction madeUp;
        // The input spends an output of a second invented id, so the bytes look like a payment to
        // the contract but have no coins behind them.
        madeUp.AddInput(QString::fromStdString(InventedTxid()), 0);
        madeUp.AddOutput(amount, outputScript);
        bytes = madeUp.Hex().toStdString();
    }
    // The four keys answer four different requests and have to agree on id and height. Position 1
    // with a one-hash branch claims a tree of two leaves: the real funding at position 0 and the
    // invented one to its right.
    return {{"verbose", {{invented, shown}}},
            {"raw", {{invented, bytes}}},
            {"merkle", {{invented, {{"block_height", height}, {"merkle", {fundTxid}}, {"pos", 1}}}}},
            {"history", {{scriptHashHex, {{{"tx_hash", invented}, {"height", height}}}}}}};
}

void PutUpInventedFunding(ElectrumChain& chain, const std::string& fundTxid, const QByteArray& witnessScript,
                          RawLie raw, std::string& invented, int& vout) {
    invented = InventedTxid();
    {
        ElectrumTestClient honest(chain.HonestElectrumUrl(), chain.CaFile());
        // An error reply here shows that the random id is unknown to the honest endpoint, without
        // which the later checks would prove nothing.
        ASSERT_TRUE(honest.Call("blockchain.transaction.get", {QString::fromStdString(invented)}).isError);
    }
    // Stays -1 if LiesAbout throws before it finds the contract's output. The exception becomes a
    // test failure below, and FAIL returns before the lying endpoint is queried.
    vout = -1;
    try {
        chain.SetLies(LiesAbout(chain, fundTxid, witnessScript, invented, raw, vout));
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
}

int64_t OwnFees(SwapChains& chains, CoinType coin, const CoinSwap& swap, const std::string& section) {
    int64_t fees = 0;
    // Keys the swap never recorded are skipped: with a funding fee of 500, a child's of 300 and no
    // refund, the result is 800.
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

std::shared_ptr<NoticeLie> HoldFundingNotice(LoopbackNetwork& network, const std::string& liarAddress,
                                             const std::string& action) {
    auto lie = std::make_shared<NoticeLie>();
    // Returning true lets a message pass and false keeps it back. The lambda holds its own shared
    // pointer, so the NoticeLie lives as long as the filter, even if the caller drops its copy.
    network.SetFilter([lie, liarAddress, action](const std::string& from, const std::string& to, std::string& payload) {
        if (from != liarAddress || SwapActionOf(payload) != action) {
            return true;
        }
        std::lock_guard lock(lie->mutex);
        // Until an invented id is set, only the first copy is stored; later resends are dropped,
        // so the peer hears nothing of the real funding.
        if (!lie->invented) {
            if (!lie->held) {
                lie->held = payload;
                lie->to = to;
            }
            return false;
        }
        RewriteAction(payload, action, [&](nlohmann::json& data) {
            data["fund-txid"] = *lie->invented;
            data["fund-vout"] = lie->vout;
        });
        ++lie->rewritten;
        return true;
    });
    return lie;
}

bool SendNoticeNaming(NoticeLie& lie, LoopbackNetwork& network, const std::string& liarAddress,
                      const std::string& invented, int vout) {
    if (!WaitForCondition(
            [&] {
                std::lock_guard lock(lie.mutex);
                return lie.held.has_value();
            },
            std::chrono::seconds(60))) {
        return false;
    }
    std::string held;
    std::string to;
    {
        // Both fields change under one lock, so the filter cannot pair the new id with the old
        // output index.
        std::lock_guard lock(lie.mutex);
        lie.vout = vout;
        lie.invented = invented;
        held = *lie.held;
        to = lie.to;
    }
    // The held payload still names the real funding and relies on the filter to rewrite it on the
    // way. The filter takes the same non-recursive mutex, so the lock has to be released before
    // this call.
    network.Send(liarAddress, to, held);
    return true;
}

SwapWait TakingWhatShows(std::function<void()> each) {
    return [each = std::move(each)](const std::function<bool()>& condition, std::chrono::seconds limit) {
        return WaitForLastingCondition(
            [&] {
                // Runs before the condition, so each look judges the records after the liar has
                // had its chance to act on them.
                each();
                return condition();
            },
            limit);
    };
}

void ExpectInventedFundingNeverTaken(NoticeLie& lie, ElectrumChain& chain, const std::string& invented,
                                     const CoinSwap& victimSwap, const std::string& liarSection) {
    {
        std::lock_guard lock(lie.mutex);
        EXPECT_GT(lie.rewritten, 0);
    }
    // The server lied to the end.
    EXPECT_TRUE(chain.SetLies(nlohmann::json::object())["verbose"].contains(invented));
    // The victim took the notice of the invented funding and never held it as verified.
    EXPECT_TRUE(LogNames(victimSwap, invented));
    // A log entry alone is not acceptance: the liar's section must hold neither the verified mark
    // nor a funding id.
    EXPECT_FALSE(core::swaps::coinswap::HasSectionKey(victimSwap.GetBlockchainState().data, liarSection,
                                                      "fund-verified"));
    EXPECT_TRUE(ChainValue(victimSwap, liarSection, "fund-txid").empty());
}

void ExpectHiddenRedeemFound(ElectrumChain& victim, const CoinSwap& bob, const CoinSwap& alice,
                             const std::string& redeemTxid, const std::string& lyingUrl, const std::string& honestUrl) {
    // The lie held to the end, and Bob found the redeem through the honest server.
    EXPECT_EQ(victim.SetLies(nlohmann::json::object()).value("hide", nlohmann::json()), (nlohmann::json{redeemTxid}));
    EXPECT_TRUE(HasSwapLog(bob, "Server " + lyingUrl + " did not show transaction " + redeemTxid + ", which server " +
                                    honestUrl + " lists"));

    // Bob holds Alice's redeem and the secret it shows, and redeemed her contract with it.
    EXPECT_FALSE(bob.IsErrorMode());
    EXPECT_FALSE(alice.IsErrorMode());
    EXPECT_EQ(ChainText(bob, "alice", "redeem-txid"), redeemTxid);
    const std::string secret = TalkText(alice, "alice", "secret-plain");
    // 64 hex digits are the 32-byte secret. Stopping here keeps two empty texts from passing as
    // equal below.
    ASSERT_EQ(secret.size(), 64u);
    EXPECT_EQ(TalkText(bob, "alice", "secret-plain"), secret);
    EXPECT_TRUE(ChainText(bob, "bob", "refund-txid").empty());
    EXPECT_TRUE(ChainText(alice, "alice", "refund-txid").empty());
}

std::string UrlText(const QUrl& url) {
    return url.toString().toStdString();
}

nlohmann::json BtcLikeServerEntries(SwapChains& chains, CoinType coin, const std::vector<std::string>& urls) {
    // Anything but Bitcoin is treated as Orvelle, so `coin` must be one of these two. All of
    // `urls` share the one CA file of `coin`'s chain.
    const CoinType other = coin == CoinType::Bitcoin ? CoinType::Orvelle : CoinType::Bitcoin;
    ElectrumChain& chain = chains.Chain(coin);
    ElectrumChain& quiet = chains.Chain(other);
    nlohmann::json entries;
    entries[coin == CoinType::Bitcoin ? "bitcoin" : "orvelle"] = ElectrumServerEntry(urls, chain.CaFile().toStdString());
    entries[other == CoinType::Bitcoin ? "bitcoin" : "orvelle"] =
        ElectrumServerEntry({UrlText(quiet.ElectrumUrl())}, quiet.CaFile().toStdString());
    return entries;
}

}  // namespace velkor::test
