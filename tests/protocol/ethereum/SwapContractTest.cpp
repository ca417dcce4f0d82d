// The per-swap Ethereum contract: both peers must get the same bytes from the same terms, and the
// contract built from them must pay the secret's holder, refuse a wrong secret and refuse a refund
// before its lock time, on a real chain (geth in dev mode).

#include "protocol/ethereum/SwapContract.h"

#include "chains/EthereumChain.h"
#include "chains/HttpJson.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using velkor::protocol::ethereum::SwapContract;
using velkor::protocol::ethereum::uint256_t;
using velkor::test::EthereumChain;

namespace {

// The gas limits the swap's own transactions carry: a creation with value, a token contract's
// creation, and each call of the contract.
constexpr quint64 kNativeCreateGas = 150000;
constexpr quint64 kTokenCreateGas = 200000;
constexpr quint64 kCallGas = 200000;

QByteArray RandomBytes(int size) {
    QByteArray bytes(size, '\0');
    for (char& b : bytes) {
        b = char(QRandomGenerator::system()->bounded(256));
    }
    return bytes;
}

// A fresh address that holds nothing, so that every wei or token unit it has came from the contract.
QString FreshAddress() {
    return "0x" + QString::fromLatin1(RandomBytes(20).toHex());
}

QByteArray Sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// An ASCII word padded with zero bytes to 32 bytes, as hex with 0x, the way the contract's log
// topics and revert data carry it.
QString Word(const char* text) {
    return "0x" + QString::fromLatin1(QByteArray(text).leftJustified(32, '\0').toHex());
}

QByteArray ToQBytes(const SwapContract::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

qint64 LatestBlockTime(const EthereumChain& chain) {
    const QJsonObject block = chain.Call("eth_getBlockByNumber", {"latest", false}).toObject();
    return block["timestamp"].toString().toLongLong(nullptr, 16);
}

// The revert data of a call of `contract` with `data` at the chain's head: empty when it succeeds.
QString RevertData(const EthereumChain& chain, const QString& from, const QString& contract, const QByteArray& data) {
    const QJsonObject call{{"from", from}, {"to", contract}, {"data", "0x" + QString::fromLatin1(data.toHex())},
                           {"gas", "0x30d40"}};
    const QJsonObject reply = velkor::test::PostJson(
        chain.RpcUrl(), {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "eth_call"}, {"params", QJsonArray{call, "latest"}}});
    return reply["error"].toObject()["data"].toString();
}

// The log the contract itself wrote in a receipt (a token contract's transfer log may follow it).
QJsonObject ContractLog(const QJsonObject& receipt, const QString& contract) {
    for (const QJsonValue& log : receipt["logs"].toArray()) {
        if (log.toObject()["address"].toString().compare(contract, Qt::CaseInsensitive) == 0) {
            return log.toObject();
        }
    }
    return {};
}

SwapContract::Terms MakeTerms(const QByteArray& secret, quint32 lockTime) {
    SwapContract::Terms terms;
    terms.secretHash = Sha256(secret).toHex().toStdString();
    terms.lockTime = lockTime;
    terms.redeemAddress = FreshAddress().toStdString();
    terms.refundAddress = FreshAddress().toStdString();
    return terms;
}

// One variant of the contract on the chain: how it is created and funded, and how much of the
// asset an address holds.
struct Variant {
    const char* name;
    std::function<QString(const SwapContract::Terms&)> createAndFund;  // the contract's address
    std::function<QString(const QString&)> holding;
};

}  // namespace

class SwapContractChain : public ::testing::Test {
protected:
    static void SetUpTestSuite() { chain_ = new EthereumChain(); }
    static void TearDownTestSuite() {
        delete chain_;
        chain_ = nullptr;
    }

    const EthereumChain& chain() const { return *chain_; }
    EthereumChain::Account funder() const { return chain_->Accounts().at(0); }
    EthereumChain::Account caller() const { return chain_->Accounts().at(1); }

    // Sends a call of the contract from the caller and waits for it to be mined; its status.
    QString CallContract(const QString& contract, const QByteArray& data) const {
        const QString hash = chain().Send(caller(), contract, "0", data, kCallGas);
        return chain().WaitForReceipt(hash)["status"].toString();
    }

    QString Create(const SwapContract::Bytes& code, const QString& wei, quint64 gas) const {
        const QString hash = chain().Send(funder(), {}, wei, ToQBytes(code), gas);
        const QJsonObject receipt = chain().WaitForReceipt(hash);
        EXPECT_EQ(receipt["status"].toString(), "0x1");
        return receipt["contractAddress"].toString();
    }

    std::vector<Variant> Variants(const QString& token) const {
        return {
            {"native",
             [this](const SwapContract::Terms& terms) {
                 return Create(SwapContract::NativeCreationCode(terms), QString::number(kAmount), kNativeCreateGas);
             },
             [this](const QString& address) { return chain().Balance(address); }},
            {"token",
             [this, token](const SwapContract::Terms& terms) {
                 const QString contract =
                     Create(SwapContract::Erc20CreationCode(terms, kAmount, token.toStdString()), "0", kTokenCreateGas);
                 chain().TransferTokens(funder(), token, contract, kAmount);
                 return contract;
             },
             [this, token](const QString& address) { return chain().TokenBalance(token, address); }},
        };
    }

    static constexpr quint64 kAmount = 123456789;
    static inline EthereumChain* chain_ = nullptr;
};

TEST(SwapContract, SameTermsGiveTheSameCodeWhateverTheAddressSpelling) {
    const QByteArray secret = RandomBytes(32);
    SwapContract::Terms terms = MakeTerms(secret, 0x01020304);
    const uint256_t amount("0x0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20");
    const std::string token = "0xAbCdEf0123456789aBcDeF0123456789ABCDEF01";

    const auto native = SwapContract::NativeCreationCode(terms);
    const auto erc20 = SwapContract::Erc20CreationCode(terms, amount, token);
    ASSERT_EQ(native.size(), SwapContract::kLoaderSize + SwapContract::kNativeRuntimeSize);
    ASSERT_EQ(native.size(), 311u);
    ASSERT_EQ(erc20.size(), SwapContract::kLoaderSize + SwapContract::kErc20RuntimeSize);
    ASSERT_EQ(erc20.size(), 411u);

    // The terms appear in the code as the peer would write them: the hash and the addresses as
    // they are, the lock time and the amount big-endian, the token address in lower case.
    const QByteArray nativeBytes = ToQBytes(native);
    const QByteArray erc20Bytes = ToQBytes(erc20);
    for (const QByteArray& code : {nativeBytes, erc20Bytes}) {
        EXPECT_TRUE(code.contains(Sha256(secret)));
        EXPECT_TRUE(code.contains(QByteArray::fromHex("6301020304")));  // PUSH4 lock time
        EXPECT_TRUE(code.contains(QByteArray::fromHex(QByteArray("73") + terms.redeemAddress.substr(2).c_str())));
        EXPECT_TRUE(code.contains(QByteArray::fromHex(QByteArray("73") + terms.refundAddress.substr(2).c_str())));
    }
    EXPECT_TRUE(erc20Bytes.contains(QByteArray::fromHex("7f0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20")));
    EXPECT_TRUE(erc20Bytes.contains(QByteArray::fromHex("73abcdef0123456789abcdef0123456789abcdef01")));

    // Either peer may hold the addresses with "0x", "0X" or no prefix, and the token in any case.
    SwapContract::Terms respelled = terms;
    respelled.redeemAddress = "0X" + terms.redeemAddress.substr(2);
    respelled.refundAddress = terms.refundAddress.substr(2);
    EXPECT_EQ(SwapContract::NativeCreationCode(respelled), native);
    EXPECT_EQ(SwapContract::Erc20CreationCode(respelled, amount, "abcdef0123456789abcdef0123456789abcdef01"), erc20);

    // Every term changes the code, so a peer that agreed to other terms gets other bytes.
    struct Change {
        const char* name;
        std::function<void(SwapContract::Terms&)> apply;
    };
    const std::vector<Change> changes = {
        {"hash", [](SwapContract::Terms& t) { t.secretHash = Sha256("other").toHex().toStdString(); }},
        {"lock time", [](SwapContract::Terms& t) { t.lockTime += 1; }},
        {"redeem address", [](SwapContract::Terms& t) { t.redeemAddress = FreshAddress().toStdString(); }},
        {"refund address", [](SwapContract::Terms& t) { t.refundAddress = FreshAddress().toStdString(); }},
    };
    for (const Change& change : changes) {
        SwapContract::Terms other = terms;
        change.apply(other);
        EXPECT_NE(SwapContract::NativeCreationCode(other), native) << change.name;
        EXPECT_NE(SwapContract::Erc20CreationCode(other, amount, token), erc20) << change.name;
    }
    EXPECT_NE(SwapContract::Erc20CreationCode(terms, amount + 1, token), erc20);
    EXPECT_NE(SwapContract::Erc20CreationCode(terms, amount, FreshAddress().toStdString()), erc20);
}

TEST_F(SwapContractChain, PaysTheSecretHolderOnlyAndRefusesAnEarlyRefund) {
    const QString token = chain().DeployToken(funder(), 10 * kAmount);
    for (const Variant& variant : Variants(token)) {
        SCOPED_TRACE(variant.name);
        const QByteArray secret = RandomBytes(32);
        // Far enough ahead that no block of this test reaches it.
        const SwapContract::Terms terms = MakeTerms(secret, quint32(LatestBlockTime(chain()) + 3600));
        const QString contract = variant.createAndFund(terms);
        const QString redeemAddress = QString::fromStdString(terms.redeemAddress);
        const QString refundAddress = QString::fromStdString(terms.refundAddress);
        ASSERT_EQ(variant.holding(contract), QString::number(kAmount));

        // Calls that must revert, with the word the contract reverts with.
        struct Refused {
            const char* name;
            QByteArray data;
            QString reason;
        };
        QByteArray flipped = secret;
        flipped[0] = char(flipped[0] ^ 1);
        const std::vector<Refused> refused = {
            {"wrong secret", RandomBytes(32), Word("invalidSecret")},
            {"secret with one bit changed", flipped, Word("invalidSecret")},
            {"secret one byte short", secret.left(31), Word("invalidSecret")},
            {"secret with a byte more", secret + '\0', Word("invalidSecret")},
            {"hash instead of secret", Sha256(secret), Word("invalidSecret")},
            {"refund before the lock time", QByteArray(), Word("tooEarly")},
        };
        for (const Refused& call : refused) {
            EXPECT_EQ(RevertData(chain(), caller().address, contract, call.data), call.reason) << call.name;
        }
        // Sent for real, a wrong secret and an early refund are mined as failed and move nothing.
        EXPECT_EQ(CallContract(contract, RandomBytes(32)), "0x0");
        EXPECT_EQ(CallContract(contract, QByteArray()), "0x0");
        EXPECT_EQ(variant.holding(contract), QString::number(kAmount));
        EXPECT_EQ(variant.holding(redeemAddress), "0");
        EXPECT_EQ(variant.holding(refundAddress), "0");

        // The secret moves exactly the funded amount to the redeem address and logs the secret.
        const QString hash = chain().Send(caller(), contract, "0", secret, kCallGas);
        const QJsonObject receipt = chain().WaitForReceipt(hash);
        ASSERT_EQ(receipt["status"].toString(), "0x1");
        EXPECT_EQ(variant.holding(redeemAddress), QString::number(kAmount));
        EXPECT_EQ(variant.holding(contract), "0");
        EXPECT_EQ(variant.holding(refundAddress), "0");
        const QJsonObject log = ContractLog(receipt, contract);
        EXPECT_EQ(log["topics"].toArray(), QJsonArray{Word("redeemed")});
        EXPECT_EQ(log["data"].toString(), "0x" + QString::fromLatin1(secret.toHex()));
    }
}

TEST_F(SwapContractChain, RefundsToTheFunderOnlyAfterTheLockTime) {
    const QString token = chain().DeployToken(funder(), 10 * kAmount);
    struct Funded {
        const Variant* variant;
        SwapContract::Terms terms;
        QString contract;
    };
    const auto variants = Variants(token);
    std::vector<Funded> funded;
    const qint64 lockTime = QDateTime::currentSecsSinceEpoch() + 12;
    for (const Variant& variant : variants) {
        const SwapContract::Terms terms = MakeTerms(RandomBytes(32), quint32(lockTime));
        funded.push_back({&variant, terms, variant.createAndFund(terms)});
    }
    for (const Funded& f : funded) {
        SCOPED_TRACE(f.variant->name);
        ASSERT_LE(LatestBlockTime(chain()), lockTime);
        EXPECT_EQ(CallContract(f.contract, QByteArray()), "0x0");
        EXPECT_EQ(f.variant->holding(f.contract), QString::number(kAmount));
    }
    // Blocks carry the wall-clock time, so a block mined after the lock time lies past it.
    while (QDateTime::currentSecsSinceEpoch() <= lockTime + 1) {
        QThread::msleep(200);
    }
    for (const Funded& f : funded) {
        SCOPED_TRACE(f.variant->name);
        const QString refundAddress = QString::fromStdString(f.terms.refundAddress);
        const QString hash = chain().Send(caller(), f.contract, "0", QByteArray(), kCallGas);
        const QJsonObject receipt = chain().WaitForReceipt(hash);
        ASSERT_EQ(receipt["status"].toString(), "0x1");
        EXPECT_EQ(f.variant->holding(refundAddress), QString::number(kAmount));
        EXPECT_EQ(f.variant->holding(QString::fromStdString(f.terms.redeemAddress)), "0");
        EXPECT_EQ(f.variant->holding(f.contract), "0");
        const QJsonObject log = ContractLog(receipt, f.contract);
        EXPECT_EQ(log["topics"].toArray(), QJsonArray{Word("refunded")});
        EXPECT_EQ(log["data"].toString(), "0x");
    }
}
