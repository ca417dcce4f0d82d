// The calls of a Monero/Ethereum swap against the local stand-in of the shared swap contract on
// geth in dev mode: the contract takes the calls as they are encoded here, names the swap by the
// id computed here, and lets the asset go only against the secret behind the right commitment.

#include "chains/EthereumChain.h"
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

    const QJsonObject asset = Mined(alice_, SharedSwapContract::GetSwapAssetCall());
    ASSERT_TRUE(Succeeded(asset));
    const QJsonArray logs = asset["logs"].toArray();
    ASSERT_EQ(logs.size(), 1);
    ASSERT_EQ(logs[0].toObject()["topics"].toArray().size(), 2);
    const QString holder = "0x" + logs[0].toObject()["topics"].toArray()[1].toString().mid(26);

    const uint256_t value(1234567);
    ASSERT_TRUE(Succeeded(Mined(alice_, SharedSwapContract::TransferCall(holder.toStdString(), value), "0", token)));
    EXPECT_EQ(chain_.TokenBalance(token, holder), "1234567");

    const QString claimer = FreshAddress();
    SharedSwapContract::Terms terms = EtherTerms(claimer, value);
    terms.asset = token.toStdString();
    terms.asset_holder = holder.toStdString();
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

}  // namespace
}  // namespace velkor::test
