// The calls of a Monero/Ethereum swap against the local stand-in of the shared swap contract on
// geth in dev mode: the contract takes the calls as they are encoded here, names the swap by the
// id computed here, and lets the asset go only against the secret behind the right commitment.

#include "chains/EthereumChain.h"
#include "core/ethereum/solidity/Address.h"
#include "core/ethereum/solidity/Integer.h"
#include "core/ethereum/solidity/Tuple.h"
#include "core/private/crypto/ec/Ed25519.h"
#include "core/private/crypto/ec/Secp256k1.h"
#include "core/statemachine/swaps/coinswap/v1/SharedSwapContract.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QDateTime>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace velkor::test {
namespace {

using core::statemachine::swaps::coinswap::v1::SharedSwapContract;
using uint256_t = SharedSwapContract::uint256_t;
namespace secp = core::crypto::ec::secp256k1;

// One side's swap secret as the swap keys keep it (little-endian hex) and its public point.
struct Secret {
    std::string hex;
    std::string point;
};

Secret NewSecret() {
    const secp::Scalar scalar = secp::GenerateRandomScalar();
    return {core::crypto::BytesToHex(scalar, false),
            secp::PointToHex(secp::Secp256k1Helper::Multiply(scalar), false)};
}

QByteArray Data(const SharedSwapContract::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

uint256_t Number(const QString& hex) {
    return uint256_t(hex.toStdString());
}

// A fresh address with nothing on it, so that what the contract pays shows in full.
QString FreshAddress() {
    const std::string point = NewSecret().point;
    return QString::fromStdString("0x" + point.substr(26, 40));
}

class SharedSwapContractTest : public ::testing::Test {
protected:
    void SetUp() override {
        alice_ = chain_.Accounts()[0];
        bob_ = chain_.Accounts()[1];
        contract_ = chain_.Deploy(alice_, "SharedSwap");
    }

    QJsonObject Mined(const EthereumChain::Account& from, const SharedSwapContract::Bytes& call,
                      const QString& wei = "0", const QString& to = {}) const {
        return chain_.WaitForReceipt(chain_.Send(from, to.isEmpty() ? contract_ : to, wei, Data(call), 400000));
    }

    static bool Succeeded(const QJsonObject& receipt) { return receipt["status"].toString() == "0x1"; }

    // Makes the swap from Alice's account with the windows given and fills in what the contract
    // decided: the owner and the absolute windows, read back from its one log.
    SharedSwapContract::Terms MakeSwap(SharedSwapContract::Terms terms, uint32_t window1, uint32_t window2,
                                       const QString& wei) const {
        const QJsonObject receipt = Mined(alice_, SharedSwapContract::NewSwapCall(terms, window1, window2), wei);
        EXPECT_TRUE(Succeeded(receipt));
        const QJsonArray logs = receipt["logs"].toArray();
        EXPECT_EQ(logs.size(), 1);
        const QJsonObject log = logs[0].toObject();
        const QString data = log["data"].toString();
        EXPECT_EQ(data.size(), 194);
        EXPECT_EQ(log["topics"].toArray().size(), 2);
        terms.owner = alice_.address.toStdString();
        terms.timeout1 = Number("0x" + data.mid(2 + 64, 64));
        terms.timeout2 = Number("0x" + data.mid(2 + 128, 64));
        EXPECT_EQ(terms.timeout2 - terms.timeout1, window2);
        // The contract names the swap as the wallet computes it from the ten members.
        EXPECT_EQ(log["topics"].toArray()[1].toString().toStdString(), SharedSwapContract::SwapId(terms));
        return terms;
    }

    SharedSwapContract::Terms EtherTerms(const QString& claimer, uint256_t value) const {
        SharedSwapContract::Terms terms;
        terms.claimer = claimer.toStdString();
        terms.claim_commitment = SharedSwapContract::PublicKeyCommitment(bob_secret_.point);
        terms.refund_commitment = SharedSwapContract::PublicKeyCommitment(alice_secret_.point);
        terms.asset = SharedSwapContract::kZeroAddress;
        terms.asset_holder = SharedSwapContract::kZeroAddress;
        terms.value = value;
        terms.nonce = uint256_t("0x1f2e3d4c5b6a79881f2e3d4c5b6a7988");
        return terms;
    }

    // A holder from getSwapAsset, asked for by Alice, with `amount` of her tokens moved into it;
    // empty, with the failure reported, when a step fails.
    QString FillHolder(const QString& token, quint64 amount) const {
        const QJsonObject asset = Mined(alice_, SharedSwapContract::GetSwapAssetCall());
        const QJsonArray logs = asset["logs"].toArray();
        const QJsonArray topics = logs.size() == 1 ? logs[0].toObject()["topics"].toArray() : QJsonArray();
        if (!Succeeded(asset) || topics.size() != 2) {
            ADD_FAILURE() << "getSwapAsset gave no holder in its one log";
            return {};
        }
        const QString holder = "0x" + topics[1].toString().mid(26);
        if (!Succeeded(Mined(alice_, SharedSwapContract::TransferCall(holder.toStdString(), amount), "0", token)) ||
            chain_.TokenBalance(token, holder) != QString::number(amount)) {
            ADD_FAILURE() << "the tokens did not reach the holder";
            return {};
        }
        return holder;
    }

    // A token swap of the holder's tokens to `claimer`, as the wallet asks for it.
    SharedSwapContract::Terms TokenTerms(const QString& claimer, const QString& token, const QString& holder,
                                         uint256_t value) const {
        SharedSwapContract::Terms terms = EtherTerms(claimer, value);
        terms.asset = token.toStdString();
        terms.asset_holder = holder.toStdString();
        return terms;
    }

    // A swap of `amount` of Alice's tokens to `claimer` through a holder she filled, made with
    // hour-long windows: the swap as the contract holds it, and its holder through `holder`
    // (empty when the holder could not be filled).
    SharedSwapContract::Terms MakeTokenSwap(const QString& token, const QString& claimer, quint64 amount,
                                            QString& holder, uint256_t nonce = 1) const {
        holder = FillHolder(token, amount);
        if (holder.isEmpty()) {
            return {};
        }
        auto terms = TokenTerms(claimer, token, holder, amount);
        terms.nonce = nonce;
        return MakeSwap(terms, 3600, 3600, "0");
    }

    static void WaitUntil(const uint256_t& time) {
        while (uint256_t(QDateTime::currentSecsSinceEpoch()) < time + 1) {
            QThread::msleep(200);
        }
    }

    EthereumChain chain_;
    EthereumChain::Account alice_;
    EthereumChain::Account bob_;
    QString contract_;
    Secret alice_secret_ = NewSecret();
    Secret bob_secret_ = NewSecret();
};

TEST(SharedSwapContractCalls, AreTheSelectorsAndWordsOfTheContractsAbi) {
    SharedSwapContract::Terms terms;
    terms.owner = "0x1111111111111111111111111111111111111111";
    terms.claimer = "2222222222222222222222222222222222222222";
    terms.asset = SharedSwapContract::kZeroAddress;
    terms.asset_holder = SharedSwapContract::kZeroAddress;
    terms.timeout1 = 5;
    terms.value = 7;
    const std::string secret = "01" + std::string(60, '0') + "ff";
    // Selectors: the first four bytes of Keccak-256 of the signature texts.
    const auto selector = [](const SharedSwapContract::Bytes& call) {
        char text[9];
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x", call[0], call[1], call[2], call[3]);
        return std::string(text);
    };
    EXPECT_EQ(selector(SharedSwapContract::TransferCall(terms.claimer, 1)), "a9059cbb");
    EXPECT_EQ(SharedSwapContract::GetSwapAssetCall().size(), 4u);
    EXPECT_EQ(SharedSwapContract::NewSwapCall(terms, 14400, 10800).size(), 4u + 9 * 32);
    EXPECT_EQ(SharedSwapContract::SetReadyCall(terms).size(), 4u + 10 * 32);
    const auto claim = SharedSwapContract::ClaimCall(terms, secret);
    ASSERT_EQ(claim.size(), 356u);
    EXPECT_NE(selector(claim), selector(SharedSwapContract::RefundCall(terms, secret)));
    // The swap's words in place: the claimer's address right-aligned in the second word, the
    // first window's number in the fifth, then the secret with its bytes reversed.
    EXPECT_EQ(claim[4 + 32 + 12], 0x22);
    EXPECT_EQ(claim[4 + 4 * 32 + 31], 5);
    EXPECT_EQ(claim[4 + 8 * 32 + 31], 7);
    EXPECT_EQ(claim[4 + 10 * 32], 0xff);
    EXPECT_EQ(claim[4 + 10 * 32 + 31], 0x01);
    EXPECT_EQ(SharedSwapContract::SwapWords(terms).size(), 320u);
    terms.owner += "33";
    EXPECT_THROW(SharedSwapContract::SwapWords(terms), std::runtime_error);
}

TEST_F(SharedSwapContractTest, EtherGoesToTheClaimerOnlyWithBobsSecretOnceReady) {
    const QString claimer = FreshAddress();
    const uint256_t value("1000000000000000000");
    const auto terms = MakeSwap(EtherTerms(claimer, value), 3600, 3600, "1000000000000000000");
    EXPECT_EQ(Number(chain_.Balance(contract_)), value);

    // Before readiness and the first window's end the asset stays, even with the right secret.
    EXPECT_FALSE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(terms, bob_secret_.hex))));
    // Only the owner makes the swap ready.
    EXPECT_FALSE(Succeeded(Mined(bob_, SharedSwapContract::SetReadyCall(terms))));
    const QJsonObject ready = Mined(alice_, SharedSwapContract::SetReadyCall(terms));
    ASSERT_TRUE(Succeeded(ready));
    ASSERT_EQ(ready["logs"].toArray().size(), 1);
    EXPECT_EQ(ready["logs"].toArray()[0].toObject()["topics"].toArray()[1].toString().toStdString(),
              SharedSwapContract::SwapId(terms));
    // Once ready Alice may not take it back, and nobody claims with another secret.
    EXPECT_FALSE(Succeeded(Mined(alice_, SharedSwapContract::RefundCall(terms, alice_secret_.hex))));
    EXPECT_FALSE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(terms, alice_secret_.hex))));
    EXPECT_FALSE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(terms, NewSecret().hex))));
    EXPECT_EQ(Number(chain_.Balance(claimer)), 0);

    const QJsonObject claimed = Mined(bob_, SharedSwapContract::ClaimCall(terms, bob_secret_.hex));
    ASSERT_TRUE(Succeeded(claimed));
    EXPECT_EQ(Number(chain_.Balance(claimer)), value);
    EXPECT_EQ(Number(chain_.Balance(contract_)), 0);
    // The claim's own call data carries the secret, where the owner's scan finds it.
    const QJsonObject sent = chain_.Call("eth_getTransactionByHash", {claimed["transactionHash"]}).toObject();
    EXPECT_EQ(sent["input"].toString().toStdString().substr(2 + 8 + 640),
              core::crypto::ed25519::KeyToHex(core::crypto::ed25519::KeyFromHex(bob_secret_.hex, false), true));
    // A swap pays once.
    EXPECT_FALSE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(terms, bob_secret_.hex))));
    EXPECT_FALSE(Succeeded(Mined(alice_, SharedSwapContract::RefundCall(terms, alice_secret_.hex))));
}

TEST_F(SharedSwapContractTest, AliceTakesEtherBackWithHerSecretBeforeReadinessOrAfterTheSecondWindow) {
    const uint256_t value("250000000000000000");
    const QString before = chain_.Balance(alice_.address);
    auto early = EtherTerms(FreshAddress(), value);
    early = MakeSwap(early, 3600, 3600, "250000000000000000");
    EXPECT_FALSE(Succeeded(Mined(alice_, SharedSwapContract::RefundCall(early, bob_secret_.hex))));
    const QJsonObject refunded = Mined(alice_, SharedSwapContract::RefundCall(early, alice_secret_.hex));
    ASSERT_TRUE(Succeeded(refunded));
    EXPECT_EQ(Number(chain_.Balance(contract_)), 0);

    // With short windows: after the first the claimer may take it without readiness, after the
    // second only Alice may take it back.
    auto late = EtherTerms(FreshAddress(), value);
    late.nonce = 2;
    late = MakeSwap(late, 2, 2, "250000000000000000");
    EXPECT_FALSE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(late, bob_secret_.hex))));
    WaitUntil(late.timeout2);
    EXPECT_FALSE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(late, bob_secret_.hex))));
    EXPECT_FALSE(Succeeded(Mined(alice_, SharedSwapContract::RefundCall(late, bob_secret_.hex))));
    EXPECT_TRUE(Succeeded(Mined(alice_, SharedSwapContract::RefundCall(late, alice_secret_.hex))));
    EXPECT_EQ(Number(chain_.Balance(contract_)), 0);
    EXPECT_LT(Number(chain_.Balance(alice_.address)), Number(before));

    auto window = EtherTerms(FreshAddress(), value);
    window.nonce = 3;
    window = MakeSwap(window, 2, 3600, "250000000000000000");
    WaitUntil(window.timeout1);
    EXPECT_FALSE(Succeeded(Mined(alice_, SharedSwapContract::RefundCall(window, alice_secret_.hex))));
    EXPECT_TRUE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(window, bob_secret_.hex))));
    EXPECT_EQ(Number(chain_.Balance(QString::fromStdString(window.claimer))), value);
}

TEST_F(SharedSwapContractTest, TokensGoThroughAnAssetHolderThatReturnsToThePool) {
    const QString token = chain_.DeployToken(alice_, 1000000000);
    const auto poolSize = [this] {
        const QJsonObject call{{"to", contract_},
                               {"data", QString::fromLatin1("0x" + Data(SharedSwapContract::GetAssetPoolSizeCall()).toHex())}};
        return Number(chain_.Call("eth_call", {call, "latest"}).toString());
    };
    EXPECT_EQ(poolSize(), 0);

    const QString holder = FillHolder(token, 1234567);
    ASSERT_FALSE(holder.isEmpty());

    const uint256_t value(1234567);
    const QString claimer = FreshAddress();
    SharedSwapContract::Terms terms = TokenTerms(claimer, token, holder, value);
    // Ether beside a token swap is refused; the swap itself leaves one log, the tokens unmoved.
    EXPECT_FALSE(Succeeded(Mined(alice_, SharedSwapContract::NewSwapCall(terms, 3600, 3600), "1")));
    terms = MakeSwap(terms, 3600, 3600, "0");
    ASSERT_TRUE(Succeeded(Mined(alice_, SharedSwapContract::SetReadyCall(terms))));
    EXPECT_FALSE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(terms, alice_secret_.hex))));
    ASSERT_TRUE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(terms, bob_secret_.hex))));
    EXPECT_EQ(chain_.TokenBalance(token, claimer), "1234567");
    EXPECT_EQ(chain_.TokenBalance(token, holder), "0");
    EXPECT_EQ(poolSize(), 1);
}

// A token whose transfer returns nothing, as some widely held tokens do: the claim and the refund
// move its tokens like any other token's, instead of reverting and leaving them in the holder.
TEST_F(SharedSwapContractTest, TokensWhoseTransferReturnsNothingGoToTheClaimerAndBackToTheOwner) {
    const QString token = chain_.DeployToken(alice_, 1000000000, "NoReturnToken");
    const QString claimer = FreshAddress();
    QString first;
    const auto claimed = MakeTokenSwap(token, claimer, 700, first);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(Succeeded(Mined(alice_, SharedSwapContract::SetReadyCall(claimed))));
    EXPECT_TRUE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(claimed, bob_secret_.hex))));
    EXPECT_EQ(chain_.TokenBalance(token, claimer), "700");
    EXPECT_EQ(chain_.TokenBalance(token, first), "0");

    // The holder came back to the pool and serves the next swap, which Alice takes back.
    QString second;
    const auto refunded = MakeTokenSwap(token, FreshAddress(), 300, second, 2);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second, first);
    EXPECT_EQ(chain_.TokenBalance(token, alice_.address), "999999000");
    EXPECT_TRUE(Succeeded(Mined(alice_, SharedSwapContract::RefundCall(refunded, alice_secret_.hex))));
    EXPECT_EQ(chain_.TokenBalance(token, alice_.address), "999999300");
    EXPECT_EQ(chain_.TokenBalance(token, second), "0");
}

// A token that answers a transfer with false has paid nothing: the claim is refused as a whole,
// the tokens stay in the holder and the swap stays open for a claim the token does honour.
TEST_F(SharedSwapContractTest, ATokenTransferAnsweredWithFalseIsRefusedAndTheSwapStaysOpen) {
    const QString token = chain_.DeployToken(alice_, 1000000000, "FalseReturnToken");
    const QString claimer = FreshAddress();
    QString holder;
    const auto terms = MakeTokenSwap(token, claimer, 500, holder);
    ASSERT_FALSE(holder.isEmpty());
    ASSERT_TRUE(Succeeded(Mined(alice_, SharedSwapContract::SetReadyCall(terms))));
    namespace sol = core::ethereum::solidity;
    const auto freeze = [&](bool on) {
        const auto call = sol::EncodeCall(
            "freeze", sol::Tuple(sol::Address(holder.toStdString(), true), sol::Integer(on ? 1 : 0)), "address,bool");
        return Mined(alice_, call, "0", token);
    };
    ASSERT_TRUE(Succeeded(freeze(true)));

    EXPECT_FALSE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(terms, bob_secret_.hex))));
    EXPECT_EQ(chain_.TokenBalance(token, claimer), "0");
    EXPECT_EQ(chain_.TokenBalance(token, holder), "500");

    ASSERT_TRUE(Succeeded(freeze(false)));
    EXPECT_TRUE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(terms, bob_secret_.hex))));
    EXPECT_EQ(chain_.TokenBalance(token, claimer), "500");
}

// Tokens in a holder that no swap holds (left by a swap that was never made, or sent to a pooled
// holder by mistake) go back where the contract's owner sends them; a live swap's tokens stay
// until its claim or refund, whoever asks.
TEST_F(SharedSwapContractTest, TheOwnerTakesBackTokensNoSwapHoldsButNeverALiveSwaps) {
    const EthereumChain::Account owner = chain_.Accounts()[2];
    contract_ = chain_.Deploy(owner, "SharedSwap");
    const QString token = chain_.DeployToken(alice_, 1000000000, "NoReturnToken");
    namespace sol = core::ethereum::solidity;
    const auto recover = [&](const EthereumChain::Account& from, const QString& holder, const QString& to) {
        return Mined(from, sol::EncodeCall("recoverTokens",
                                           sol::Tuple(sol::Address(holder.toStdString(), true),
                                                      sol::Address(token.toStdString(), true),
                                                      sol::Address(to.toStdString(), true)),
                                           "address,address,address"));
    };

    // Alice's tokens in a holder whose swap was never made: nobody but the owner moves them.
    const QString abandoned = FillHolder(token, 400);
    ASSERT_FALSE(abandoned.isEmpty());
    EXPECT_FALSE(Succeeded(recover(alice_, abandoned, alice_.address)));
    EXPECT_FALSE(Succeeded(recover(bob_, abandoned, bob_.address)));
    EXPECT_TRUE(Succeeded(recover(owner, abandoned, alice_.address)));
    EXPECT_EQ(chain_.TokenBalance(token, abandoned), "0");
    EXPECT_EQ(chain_.TokenBalance(token, alice_.address), "1000000000");
    // An address that is no holder of this contract has nothing to give back.
    EXPECT_FALSE(Succeeded(recover(owner, FreshAddress(), owner.address)));

    // A live swap's holder, with tokens beyond the swap's value sent to it as well: nothing moves
    // while the swap holds it.
    const QString claimer = FreshAddress();
    QString live;
    const auto terms = MakeTokenSwap(token, claimer, 600, live);
    ASSERT_FALSE(live.isEmpty());
    chain_.TransferTokens(alice_, token, live, 25);
    EXPECT_FALSE(Succeeded(recover(owner, live, owner.address)));
    EXPECT_EQ(chain_.TokenBalance(token, live), "625");
    ASSERT_TRUE(Succeeded(Mined(alice_, SharedSwapContract::SetReadyCall(terms))));
    EXPECT_FALSE(Succeeded(recover(owner, live, owner.address)));
    ASSERT_TRUE(Succeeded(Mined(bob_, SharedSwapContract::ClaimCall(terms, bob_secret_.hex))));
    EXPECT_EQ(chain_.TokenBalance(token, claimer), "600");

    // Back in the pool, what the swap did not take is stray.
    EXPECT_TRUE(Succeeded(recover(owner, live, alice_.address)));
    EXPECT_EQ(chain_.TokenBalance(token, live), "0");
    EXPECT_EQ(chain_.TokenBalance(token, alice_.address), "999999400");
}

}  // namespace
}  // namespace velkor::test
