// The ETH and ERC-20 accounts against geth in dev mode: balances, sends, token transfers and
// history read through the explorer stand-in that answers from the node's own blocks and traces.

#include "EthAccountSends.h"
#include "EthereumWalletTest.h"
#include "core/database/sql/StoreFixture.h"

#include "app/config/IConfigurator.h"
#include "app/utils/FileSystem.h"
#include "app/utils/WalletRunState.h"
#include "app/wallet/Wallet.h"
#include "chains/EthRpcForwarder.h"
#include "chains/EthereumChain.h"
#include "chains/SpinUntil.h"
#include "protocol/ethereum/SwapContract.h"
#include "common/FastWalletKey.h"
#include "common/HeldPool.h"
#include "common/NoNetworkConfig.h"
#include "core/accounts/EthereumAccount.h"
#include "core/accounts/EthereumErc20Account.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/ethereum/aleth/Address.h"
#include "core/hdwallet/AddressState.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletState.h"
#include "core/hdwallet/KeyData.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/orders/OrderAsset.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"
#include "core/transaction/EthSendResult.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QScopeGuard>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <map>
#include <mutex>

using namespace velkor::core;
using namespace velkor::core::accounts;
using dev::uint256_t;

namespace {

[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

const uint256_t kEther("1000000000000000000");

// The future's value, serving events while the task talks to the observer on this thread.
template <typename T>
T Await(std::future<T> future) {
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return future.get();
}

uint256_t Quantity(const QJsonValue& value) {
    return uint256_t(value.toString().toStdString());
}

class EthereumAccountTest : public velkor::test::EthereumWalletTest {
protected:
    // Sends wei from a pre-funded chain account and waits until it is mined.
    void Fund(const velkor::test::EthereumChain::Account& from, const QString& to, const uint256_t& wei) {
        ASSERT_EQ(chain_.WaitForReceipt(chain_.Send(from, to, QString::fromStdString(wei.str())))["status"].toString(),
                  "0x1");
    }

    uint256_t EthBalance(const QString& address) const { return uint256_t(chain_.Balance(address).toStdString()); }
    uint256_t TokenBalance(const QString& token, const QString& holder) const {
        return uint256_t(chain_.TokenBalance(token, holder).toStdString());
    }
    QJsonObject Receipt(const QString& hash) const { return chain_.WaitForReceipt(hash); }
};

// The send page's parameters for sending `amount` to `to`, the fee taken from the amount.
EthereumAccount::SendBuildParams FeeSubtractingSend(const QString& to, const uint256_t& amount) {
    EthereumAccount::SendBuildParams params;
    params.address = to.toStdString();
    params.amount = amount;
    params.subtract_fee = true;
    return params;
}

std::shared_ptr<transaction::EthBuildParams> SendParams(const std::string& to, uint256_t amount) {
    auto params = std::make_shared<transaction::EthBuildParams>("send");
    params->address = to;
    params->amount = amount;
    return params;
}

}  // namespace

TEST_F(EthereumAccountTest, SendsAreMinedWithTheirValueFeeAndConsecutiveNonces) {
    Connect();
    auto* account = Make<EthereumAccount>(Coin("ETH"));
    const QString own = QString::fromStdString(*account->GetCurrentAddress());
    const auto funders = chain_.Accounts();
    Fund(funders[0], own, 5 * kEther);
    const Balance funded = Await(account->UpdateBalance());
    EXPECT_EQ(funded.confirmed, 5 * kEther);
    EXPECT_EQ(funded.unconfirmed, 5 * kEther);
    EXPECT_EQ(account->GetLastBalance(), funded);

    const QString recipient = funders[1].address;
    const uint256_t recipientBefore = EthBalance(recipient);
    const std::vector<uint256_t> values = {kEther, uint256_t("123456789")};
    std::vector<std::shared_ptr<transaction::EthBuildResult>> builds;
    std::vector<QString> hashes;
    for (const uint256_t& value : values) {
        // Built and sent back to back: the second build must see the first in the pending count.
        auto built = std::dynamic_pointer_cast<transaction::EthBuildResult>(
            Await(account->BuildTransaction(SendParams(recipient.toStdString(), value))));
        ASSERT_TRUE(built);
        ASSERT_FALSE(built->HasError()) << built->GetError();
        const auto sent = Await(account->SendTransaction(built));
        ASSERT_FALSE(sent->HasError()) << sent->GetError();
        builds.push_back(built);
        hashes.push_back(QString::fromStdString(*sent->GetValue("send-txid")));
    }
    uint256_t fees = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const QJsonObject receipt = Receipt(hashes[i]);
        ASSERT_EQ(receipt["status"].toString(), "0x1") << i;
        const QJsonObject tx = chain_.Call("eth_getTransactionByHash", {hashes[i]}).toObject();
        EXPECT_EQ(Quantity(tx["nonce"]), i);
        EXPECT_EQ(Quantity(tx["value"]), values[i]);
        EXPECT_EQ(tx["from"].toString(), own);
        EXPECT_EQ(Quantity(tx["chainId"]), chain_.ChainId());
        const uint256_t fee = Quantity(receipt["gasUsed"]) * Quantity(receipt["effectiveGasPrice"]);
        EXPECT_EQ(*builds[i]->GetValue("send-tx-fee"), fee.str());
        EXPECT_EQ(*builds[i]->GetValue("send-total-amount"), (values[i] + fee).str());
        fees += fee;
    }
    EXPECT_EQ(EthBalance(recipient), recipientBefore + values[0] + values[1]);
    EXPECT_EQ(EthBalance(own), 5 * kEther - values[0] - values[1] - fees);

    // The same transaction again: the node refuses the used nonce, and the account says so.
    const auto again = Await(account->SendTransaction(builds[0]));
    ASSERT_TRUE(again->HasError());
    EXPECT_TRUE(account->IsNonceTooLowError(again->GetError())) << again->GetError();
}

// The send dialog's broadcast of a transaction the node has already (its first answer lost) is
// that transaction's hash; another transaction of the same nonce stays refused, since the node
// has no transaction of its hash.
TEST_F(EthereumAccountTest, ASendRepeatedAfterItWentOutIsItsHashAndAnotherOfItsNonceStaysRefused) {
    Connect();
    auto* account = Make<EthereumAccount>(Coin("ETH"));
    const QString own = QString::fromStdString(*account->GetCurrentAddress());
    const auto funders = chain_.Accounts();
    Fund(funders[0], own, kEther);
    const QString recipient = funders[1].address;
    const uint256_t recipientBefore = EthBalance(recipient);
    // Both built before either is sent: the same nonce, two payments.
    const auto build = [&](const uint256_t& amount) {
        EthereumAccount::SendBuildParams params;
        params.amount = amount;
        params.address = recipient.toStdString();
        const EthereumAccount::SendBuildResult built = Await(account->BuildTransactionForSend(params));
        EXPECT_FALSE(built.has_error) << built.error;
        return built;
    };
    const auto first = build(kEther / 10);
    const auto other = build(kEther / 5);
    ASSERT_EQ(first.transaction.nonce(), other.transaction.nonce());

    const std::string hash = Await(account->SendTransaction(first));
    ASSERT_EQ(Receipt(QString::fromStdString(hash))["status"].toString(), "0x1");
    EXPECT_EQ(Await(account->SendTransaction(first)), hash);
    try {
        Await(account->SendTransaction(other));
        ADD_FAILURE() << "another transaction of a used nonce counted as sent";
    } catch (const std::exception& refusal) {
        EXPECT_TRUE(account->IsNonceTooLowError(refusal.what())) << refusal.what();
    }
    EXPECT_EQ(Quantity(chain_.Call("eth_getTransactionCount", {own, "latest"})), uint256_t(1));
    EXPECT_EQ(EthBalance(recipient), recipientBefore + kEther / 10);
}

TEST_F(EthereumAccountTest, FeeSubtractingSendSendsTheBalanceLessTheFee) {
    Connect();
    auto* account = Make<EthereumAccount>(Coin("ETH"));
    const QString own = QString::fromStdString(*account->GetCurrentAddress());
    const auto funders = chain_.Accounts();
    const uint256_t funds = kEther / 100;
    Fund(funders[0], own, funds);

    EthereumAccount::SendBuildParams params = FeeSubtractingSend(funders[2].address, funds);
    const auto built = Await(account->BuildTransactionForSend(params));
    ASSERT_FALSE(built.has_error) << built.error;
    EXPECT_EQ(built.amount + built.fee, funds);
    EXPECT_EQ(built.total_amount, funds);
    EXPECT_TRUE(built.params.pending_nonce && built.params.latest_nonce && built.params.fee_info);
    const uint256_t recipientBefore = EthBalance(funders[2].address);
    const std::string hash = Await(account->SendTransaction(static_cast<const EthereumAccount::TransactionData&>(built)));
    const QJsonObject receipt = Receipt(QString::fromStdString(hash));
    ASSERT_EQ(receipt["status"].toString(), "0x1");
    EXPECT_EQ(Quantity(receipt["gasUsed"]) * Quantity(receipt["effectiveGasPrice"]), built.fee);
    EXPECT_EQ(EthBalance(funders[2].address), recipientBefore + funds - built.fee);
    EXPECT_EQ(EthBalance(own), 0);

    // Nothing is left to pay a fee with.
    params.amount = 1;
    const auto empty = Await(account->BuildTransactionForSend(params));
    EXPECT_TRUE(empty.has_error);
    EXPECT_EQ(empty.error, "insufficient funds");
}

// A send of the whole balance whose node lowers its price between the attempts that fit the fee
// into the balance: the fee taken from the amount is the fee the signed transaction pays, and the
// account ends empty. Both builds: the send page's and the one of the generic build parameters.
TEST_F(EthereumAccountTest, FeeSubtractingSendPaysTheFeeItTookWhileTheNodesPriceFalls) {
    velkor::test::EthRpcForwarder node(chain_.RpcUrl());
    node.AnswerFallingGasPrice(3'000'000'000, 10'000'000);
    Connect(node.Url());
    auto* account = Make<EthereumAccount>(Coin("ETH"));
    const QString own = QString::fromStdString(*account->GetCurrentAddress());
    const auto funders = chain_.Accounts();
    const uint256_t funds = kEther / 100;
    const auto expectPaidAndEmpty = [&](const std::string& hash, const uint256_t& fee, const char* build) {
        const QJsonObject receipt = Receipt(QString::fromStdString(hash));
        ASSERT_EQ(receipt["status"].toString(), "0x1") << build;
        EXPECT_EQ(Quantity(receipt["gasUsed"]) * Quantity(receipt["effectiveGasPrice"]), fee) << build;
        EXPECT_EQ(EthBalance(own), 0) << build;
    };

    Fund(funders[0], own, funds);
    const auto built = Await(account->BuildTransactionForSend(FeeSubtractingSend(funders[2].address, funds)));
    ASSERT_FALSE(built.has_error) << built.error;
    EXPECT_EQ(built.total_amount, funds);
    expectPaidAndEmpty(Await(account->SendTransaction(static_cast<const EthereumAccount::TransactionData&>(built))),
                       built.fee, "send page");

    Fund(funders[0], own, funds);
    auto generic = SendParams(funders[2].address.toStdString(), funds);
    generic->subtract_fee = true;
    const auto result = std::dynamic_pointer_cast<transaction::EthBuildResult>(Await(account->BuildTransaction(generic)));
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->HasError()) << result->GetError();
    EXPECT_EQ(*result->GetValue("send-total-amount"), funds.str());
    const auto sent = Await(account->SendTransaction(result));
    ASSERT_FALSE(sent->HasError()) << sent->GetError();
    expectPaidAndEmpty(*sent->GetValue("send-txid"), uint256_t(*result->GetValue("send-tx-fee")), "generic");
}

TEST_F(EthereumAccountTest, RefusedBuildsReportTheirReason) {
    Connect();
    auto* eth = Make<EthereumAccount>(Coin("ETH"));
    auto* token = Make<EthereumErc20Account>(Coin("USDT"));
    const auto funders = chain_.Accounts();
    Fund(funders[0], QString::fromStdString(*eth->GetCurrentAddress()), kEther);
    const std::string good = funders[1].address.toStdString();
    const std::string digits = good.substr(2);
    auto typed = std::make_shared<transaction::EthBuildParams>("Send");
    typed->address = good;
    typed->amount = 1;
    auto noAmount = SendParams(good, 1);
    noAmount->amount.reset();
    // A malformed recipient is refused with the address parser's report.
    const std::string invalid = "InvalidAddress";
    const std::vector<std::tuple<std::string, std::shared_ptr<transaction::EthBuildParams>, std::string>> cases = {
        {"zero address", SendParams("0x" + std::string(40, '0'), 1), invalid},
        {"39 digits", SendParams("0x" + digits.substr(1), 1), invalid},
        {"41 digits", SendParams(good + "0", 1), invalid},
        {"bad checksum", SendParams("0x" + digits.substr(0, 39) + (digits[39] == 'f' ? "E" : "F"), 1), invalid},
        {"zero amount", SendParams(good, 0), "amount is zero"},
        {"no amount", noAmount, "invalid amount"},
        {"above balance", SendParams(good, 2 * kEther), "insufficient funds"},
        {"type", typed, "unsupported tx type"},
    };
    for (EthereumAccount* account : {static_cast<EthereumAccount*>(eth), static_cast<EthereumAccount*>(token)}) {
        for (const auto& [name, params, expected] : cases) {
            const auto result = Await(account->BuildTransaction(params));
            EXPECT_TRUE(result->HasError()) << name;
            if (expected == invalid) {
                EXPECT_NE(result->GetError().find(invalid), std::string::npos) << name << ": " << result->GetError();
            } else {
                EXPECT_EQ(result->GetError(), expected) << name;
            }
        }
    }
    EthereumAccount::SendBuildParams zero;
    zero.address = "0x" + std::string(40, '0');
    zero.amount = 1;
    zero.balance = Balance{.confirmed = 10, .unconfirmed = 10};
    EXPECT_NE(Await(eth->BuildTransactionForSend(zero)).error.find("InvalidAddress"), std::string::npos);
    EXPECT_NE(Await(token->BuildTransactionForSend(zero)).error.find("InvalidAddress"), std::string::npos);
}

TEST_F(EthereumAccountTest, TokenTransferMovesTokensAndTheEthPaysTheFee) {
    Connect();
    const auto funders = chain_.Accounts();
    const QString contract = chain_.DeployToken(funders[0], 1000000000);
    auto coin = std::make_shared<coins::Coin>(*Coin("USDT"));
    coin->contract_address = contract.toStdString();
    auto* eth = Make<EthereumAccount>(Coin("ETH"));
    auto* token = Make<EthereumErc20Account>(coin);
    const QString own = QString::fromStdString(*token->GetCurrentAddress());
    EXPECT_EQ(own.toStdString(), *eth->GetCurrentAddress());
    Fund(funders[0], own, kEther);
    chain_.TransferTokens(funders[0], contract, own, 250000000);
    const Balance tokens = Await(token->UpdateBalance());
    EXPECT_EQ(tokens.confirmed, 250000000);
    EXPECT_EQ(tokens.unconfirmed, 250000000);
    EXPECT_EQ(Await(eth->BalanceOfErc20(contract.toStdString(), own.toStdString())).unconfirmed, 250000000);

    const uint256_t ethBefore = EthBalance(own);
    auto built = std::dynamic_pointer_cast<transaction::EthBuildResult>(
        Await(token->BuildTransaction(SendParams(funders[3].address.toStdString(), 1500000))));
    ASSERT_FALSE(built->HasError()) << built->GetError();
    EXPECT_EQ(*built->GetValue("send-amount"), "1500000");
    EXPECT_EQ(*built->GetValue("send-tx-fee-coin-uid"), Coin("ETH")->coin_uid);
    const auto sent = Await(token->SendTransaction(built));
    ASSERT_FALSE(sent->HasError()) << sent->GetError();
    const QJsonObject receipt = Receipt(QString::fromStdString(*sent->GetValue("send-txid")));
    ASSERT_EQ(receipt["status"].toString(), "0x1");
    EXPECT_EQ(TokenBalance(contract, funders[3].address), 1500000);
    EXPECT_EQ(TokenBalance(contract, own), 250000000 - 1500000);
    EXPECT_EQ(EthBalance(own), ethBefore - Quantity(receipt["gasUsed"]) * Quantity(receipt["effectiveGasPrice"]));

    // The send dialog's build estimates the gas of the call; the next send takes the next nonce.
    EthereumAccount::SendBuildParams params;
    params.address = funders[3].address.toStdString();
    params.amount = 500000;
    const auto forSend = Await(token->BuildTransactionForSend(params));
    ASSERT_FALSE(forSend.has_error) << forSend.error;
    EXPECT_EQ(forSend.transaction.nonce(), 1);
    EXPECT_LT(forSend.transaction.gas(), 100000);
    const std::string hash = Await(token->SendTransaction(static_cast<const EthereumAccount::TransactionData&>(forSend)));
    ASSERT_EQ(Receipt(QString::fromStdString(hash))["status"].toString(), "0x1");
    EXPECT_EQ(TokenBalance(contract, funders[3].address), 2000000);
}

TEST_F(EthereumAccountTest, HistoryShowsEveryTransferOnceWithItsDirection) {
    Connect();
    const auto funders = chain_.Accounts();
    const QString contract = chain_.DeployToken(funders[0], 1000000000);
    const QString forwarder = chain_.Deploy(funders[0], QStringLiteral("Forwarder"));
    auto tokenCoin = std::make_shared<coins::Coin>(*Coin("USDT"));
    tokenCoin->contract_address = contract.toStdString();
    auto* eth = Make<EthereumAccount>(Coin("ETH"));
    auto* token = Make<EthereumErc20Account>(tokenCoin);
    const QString own = QString::fromStdString(*eth->GetCurrentAddress());

    const QString received = chain_.Send(funders[0], own, QString::fromStdString((2 * kEther).str()));
    // forward(own) with 0.3 ETH: the value reaches the account only inside the contract call.
    const QByteArray forward = QByteArray::fromHex("101e8952" + own.mid(2).rightJustified(64, '0').toLatin1());
    const QString internal =
        chain_.Send(funders[1], forwarder, QString::fromStdString((3 * kEther / 10).str()), forward, 100000);
    for (const QString& hash : {received, internal}) {
        ASSERT_EQ(Receipt(hash)["status"].toString(), "0x1");
    }
    const QString tokens = chain_.TransferTokens(funders[0], contract, own, 7000000);
    auto built = Await(eth->BuildTransaction(SendParams(funders[2].address.toStdString(), kEther / 2)));
    ASSERT_FALSE(built->HasError()) << built->GetError();
    const auto sent = Await(eth->SendTransaction(built));
    ASSERT_FALSE(sent->HasError()) << sent->GetError();
    const QString outgoing = QString::fromStdString(*sent->GetValue("send-txid"));
    ASSERT_EQ(Receipt(outgoing)["status"].toString(), "0x1");

    // Twice: the second run re-reads from the highest stored block, and nothing may appear twice.
    const AddressHistory ethHistory = Await(eth->UpdateHistory());
    EXPECT_FALSE(Await(eth->UpdateHistory()).items.empty());
    const AddressHistory tokenHistory = Await(token->UpdateHistory());

    std::optional<AddressHistory> stored;
    ASSERT_TRUE(wallet_->GetDatabase()->GetAllTxHistory(stored));
    ASSERT_TRUE(stored);
    std::map<std::string, std::vector<TxHistoryItem>> byHash;
    for (const TxHistoryItem& item : stored->items) {
        byHash[item.tx_hash].push_back(item);
    }
    const auto one = [&](const QString& hash) -> TxHistoryItem {
        const auto& items = byHash[hash.toStdString()];
        EXPECT_EQ(items.size(), 1u) << hash.toStdString();
        return items.empty() ? TxHistoryItem{} : items.front();
    };
    const TxHistoryItem in = one(received);
    EXPECT_EQ(in.direction, 0);
    EXPECT_EQ(in.amount, "2");
    EXPECT_EQ(in.coin_uid, Coin("ETH")->coin_uid);
    EXPECT_EQ(in.from, std::vector<std::string>{funders[0].address.toStdString()});
    const TxHistoryItem viaContract = one(internal);
    EXPECT_EQ(viaContract.direction, 0);
    EXPECT_EQ(viaContract.amount, "0.3");
    EXPECT_EQ(viaContract.from, std::vector<std::string>{forwarder.toLower().toStdString()});
    EXPECT_TRUE(viaContract.mined);
    const TxHistoryItem out = one(outgoing);
    EXPECT_EQ(out.direction, 1);
    EXPECT_EQ(out.amount, "0.5");
    EXPECT_EQ(out.to, std::vector<std::string>{funders[2].address.toStdString()});
    const TxHistoryItem tokenIn = one(tokens);
    EXPECT_EQ(tokenIn.direction, 0);
    EXPECT_EQ(tokenIn.amount, "7");
    EXPECT_EQ(tokenIn.coin_uid, tokenCoin->coin_uid);
    EXPECT_EQ(stored->items.size(), 4u);
    // The account's own passes, one as soon as it connects and one after each change of its
    // balance, may already have stored rows, and a pass reads on from the highest block stored
    // (on a chain this young, without going back): the call lists the rows from there, the last
    // send among them, each once.
    std::set<std::string> listed;
    for (const TxHistoryItem& item : ethHistory.items) {
        EXPECT_TRUE(item.tx_hash == received.toStdString() || item.tx_hash == internal.toStdString() ||
                    item.tx_hash == outgoing.toStdString())
            << item.tx_hash;
        EXPECT_TRUE(listed.insert(item.tx_hash).second) << item.tx_hash;
    }
    EXPECT_EQ(listed.count(outgoing.toStdString()), 1u);
    EXPECT_EQ(tokenHistory.items.size(), 1u);
}

// An explorer that refuses its internal-transfer list ("historical state is not available") fails
// the pass at once with its reason: no row is built without the list, so a payment that reached
// the account inside a contract call is never listed as nothing; the next pass lists it.
TEST_F(EthereumAccountTest, AnExplorerRefusingInternalTransfersFailsThePassAndTheNextOneListsThePayment) {
    Connect();
    const auto funders = chain_.Accounts();
    const QString forwarder = chain_.Deploy(funders[0], QStringLiteral("Forwarder"));
    auto* eth = Make<EthereumAccount>(Coin("ETH"));
    const QString own = QString::fromStdString(*eth->GetCurrentAddress());
    chain_.RefuseInternalList(true);
    auto allow = qScopeGuard([&] { chain_.RefuseInternalList(false); });
    const QByteArray forward = QByteArray::fromHex("101e8952" + own.mid(2).rightJustified(64, '0').toLatin1());
    const QString internal =
        chain_.Send(funders[1], forwarder, QString::fromStdString((3 * kEther / 10).str()), forward, 100000);
    ASSERT_EQ(Receipt(internal)["status"].toString(), "0x1");
    const auto row = [&] {
        std::optional<TxHistoryItem> item;
        EXPECT_TRUE(wallet_->GetDatabase()->GetTxHistory(internal.toStdString(), item));
        return item;
    };

    QElapsedTimer took;
    took.start();
    try {
        (void)Await(eth->UpdateHistory());
        ADD_FAILURE() << "a pass without the internal-transfer list succeeded";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("historical state is not available"), std::string::npos) << e.what();
    }
    EXPECT_LT(took.elapsed(), 10000) << "the refusal was waited out as a time-out";
    EXPECT_FALSE(row().has_value());

    chain_.RefuseInternalList(false);
    allow.dismiss();
    (void)Await(eth->UpdateHistory());
    const std::optional<TxHistoryItem> listed = row();
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->direction, 0);
    EXPECT_EQ(listed->amount, "0.3");
    EXPECT_EQ(listed->from, std::vector<std::string>{forwarder.toLower().toStdString()});
}

// The redeem of a swap's contract is a call that carries no ether and pays the account what the
// contract held. With the explorer refusing its internal transfers, the node's receipt, the
// contract's log and the balances make its row the payment received, once mined; a second redeem
// of the spent contract logs too and moves nothing: it stays the call it is.
TEST_F(EthereumAccountTest, ARedeemItSendsIsListedAsThePaymentItReceivedFromTheNode) {
    Connect();
    const auto funders = chain_.Accounts();
    auto* eth = Make<EthereumAccount>(Coin("ETH"));
    const QString own = QString::fromStdString(*eth->GetCurrentAddress());
    const QString funding = chain_.Send(funders[0], own, QString::fromStdString(kEther.str()));
    ASSERT_EQ(Receipt(funding)["status"].toString(), "0x1");
    chain_.RefuseInternalList(true);
    const auto allow = qScopeGuard([&] { chain_.RefuseInternalList(false); });

    QByteArray secret(32, '\0');
    for (int i = 0; i < secret.size(); ++i) {
        secret[i] = static_cast<char>(i * 7 + 1);
    }
    velkor::protocol::ethereum::SwapContract::Terms terms;
    terms.secretHash = QCryptographicHash::hash(secret, QCryptographicHash::Sha256).toHex().toStdString();
    terms.lockTime = static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch() + 3600);
    terms.redeemAddress = own.toStdString();
    terms.refundAddress = funders[0].address.toStdString();
    const auto code = velkor::protocol::ethereum::SwapContract::NativeCreationCode(terms);
    const QString created = chain_.Send(funders[0], {}, QString::fromStdString((kEther / 4).str()),
                                        QByteArray(reinterpret_cast<const char*>(code.data()), static_cast<qsizetype>(code.size())),
                                        150000);
    const QString contract = Receipt(created)["contractAddress"].toString();
    ASSERT_FALSE(contract.isEmpty());

    const auto redeem = [&] {
        dev::eth::TransactionDraft call;
        call.to = dev::toAddress(contract.toStdString());
        call.value = 0;
        call.data = dev::bytes(secret.begin(), secret.end());
        return velkor::test::SendThroughAccount(*eth, chain_, call);
    };
    const QString redeemed = redeem();
    ASSERT_EQ(Receipt(redeemed)["status"].toString(), "0x1");
    const QString again = redeem();
    ASSERT_EQ(Receipt(again)["status"].toString(), "0x1");

    const auto row = [&](const QString& hash) {
        std::optional<TxHistoryItem> item;
        EXPECT_TRUE(wallet_->GetDatabase()->GetTxHistory(hash.toStdString(), item));
        return item.value_or(TxHistoryItem{});
    };
    ASSERT_TRUE(velkor::test::SpinUntil([&] { return row(redeemed).mined && row(again).mined; }, 45000));
    const TxHistoryItem payment = row(redeemed);
    EXPECT_EQ(payment.direction, 0);
    EXPECT_EQ(payment.amount, "0.25");
    EXPECT_EQ(payment.from, std::vector<std::string>{contract.toLower().toStdString()});
    EXPECT_EQ(payment.to, std::vector<std::string>{own.toLower().toStdString()});
    const TxHistoryItem call = row(again);
    EXPECT_EQ(call.direction, 1);
    EXPECT_EQ(call.amount, "0");
    EXPECT_EQ(call.to, std::vector<std::string>{contract.toLower().toStdString()});
}

// The explorer counts a row as mined only ten blocks deep, and a pass reads on from the highest
// block stored: a payment received and listed sooner would keep its not-mined flag for good. The
// block check that confirms sent rows confirms it, at its block's time.
TEST_F(EthereumAccountTest, AReceivedRowListedBeforeTheExplorerCountsItMinedTurnsMinedWithItsBlock) {
    Connect();
    auto* eth = Make<EthereumAccount>(Coin("ETH"));
    const QString own = QString::fromStdString(*eth->GetCurrentAddress());
    const QString received = chain_.Send(chain_.Accounts()[0], own, QString::fromStdString(kEther.str()));
    const QJsonObject receipt = Receipt(received);
    const auto row = [&] {
        std::optional<TxHistoryItem> item;
        EXPECT_TRUE(wallet_->GetDatabase()->GetTxHistory(received.toStdString(), item));
        return item;
    };
    // Listed by this pass or by one the account ran itself, never as mined by either.
    (void)Await(eth->UpdateHistory());
    ASSERT_TRUE(row().has_value());
    ASSERT_TRUE(velkor::test::SpinUntil([&] { return row() && row()->mined; }, 45000));
    EXPECT_EQ(row()->direction, 0);
    EXPECT_EQ(row()->amount, "1");
    EXPECT_EQ(row()->timestamp, static_cast<int64_t>(Quantity(
        chain_.Call("eth_getBlockByNumber", {receipt["blockNumber"], false}).toObject()["timestamp"])));
}

TEST_F(EthereumAccountTest, ContractCreationsAndCallsItSendsAreListedOnceAndTurnMinedWithTheirBlocks) {
    Connect();
    const auto database = wallet_->GetDatabase();
    const auto rows = [&] {
        std::optional<AddressHistory> stored;
        EXPECT_TRUE(database->GetAllTxHistory(stored));
        std::map<std::string, std::vector<TxHistoryItem>> byHash;
        for (const TxHistoryItem& item : stored ? stored->items : std::vector<TxHistoryItem>{}) {
            byHash[item.tx_hash].push_back(item);
        }
        return byHash;
    };
    // Started as the wallet starts it: the history pass at once, then minutes apart and after each
    // change of the balance; the balance read every few seconds.
    auto* account = Make<EthereumAccount>(Coin("ETH"));
    const QString own = QString::fromStdString(*account->GetCurrentAddress());
    const auto funders = chain_.Accounts();
    const QString funding = chain_.Send(funders[0], own, QString::fromStdString((5 * kEther).str()));
    Receipt(funding);
    const QString forwarder = chain_.Deploy(funders[0], QStringLiteral("Forwarder"));
    // The first pass, due as soon as the account is connected, or the one the funding's balance
    // starts, has run once it lists the funding, or else a few seconds on. The explorer never
    // counts a row of this young chain as mined: only the block check below can.
    velkor::test::SpinUntil([&] { return rows().count(funding.toStdString()) == 1; }, 5000);

    // As a swap sends them: signed with the account's key, broadcast through the account.
    dev::eth::TransactionDraft creation;
    creation.creation = true;
    creation.value = kEther;
    creation.data = {0x60, 0x00, 0x60, 0x00, 0xf3};  // returns empty code, keeps the value
    const QString created = velkor::test::SendThroughAccount(*account, chain_, creation);
    dev::eth::TransactionDraft call;
    call.to = dev::toAddress(forwarder.toStdString());
    call.value = kEther / 5;
    // forward(recipient): the contract passes the value on.
    call.data = dev::fromHex("101e8952" + funders[2].address.mid(2).rightJustified(64, '0').toStdString());
    const QString called = velkor::test::SendThroughAccount(*account, chain_, call);
    const QString contract = Receipt(created)["contractAddress"].toString();
    ASSERT_EQ(Receipt(called)["status"].toString(), "0x1");

    const struct {
        QString hash;
        std::string amount;
        QString counterparty;
    } expected[] = {{created, "1", contract}, {called, "0.2", forwarder}};
    const auto check = [&](const char* when) {
        auto stored = rows();
        for (const auto& row : expected) {
            SCOPED_TRACE(std::string(when) + " " + row.hash.toStdString());
            ASSERT_EQ(stored[row.hash.toStdString()].size(), 1u);
            const TxHistoryItem& item = stored[row.hash.toStdString()].front();
            EXPECT_EQ(item.direction, 1);
            EXPECT_EQ(item.amount, row.amount);
            EXPECT_EQ(item.to, std::vector<std::string>{row.counterparty.toLower().toStdString()});
            EXPECT_TRUE(item.mined);
            EXPECT_EQ(item.timestamp, static_cast<int64_t>(Quantity(
                chain_.Call("eth_getBlockByNumber", {Receipt(row.hash)["blockNumber"], false}).toObject()["timestamp"])));
        }
    };
    // Mined with their blocks, long before the next history pass, without the explorer.
    velkor::test::SpinUntil(
        [&] {
            auto stored = rows();
            return std::all_of(std::begin(expected), std::end(expected), [&](const auto& row) {
                const auto& items = stored[row.hash.toStdString()];
                return !items.empty() && items.front().mined;
            });
        },
        45000);
    check("after their blocks");
    // The explorer lists both under fewer blocks than it counts as mined: still one row each, mined.
    Await(account->UpdateHistory());
    Await(account->UpdateHistory());
    check("after the explorer's passes");
}

TEST_F(EthereumAccountTest, ExplorerRowsAreStoredOnlyOnceTheirHistoryItemsAre) {
    Connect();
    auto* eth = Make<EthereumAccount>(Coin("ETH"));
    const QString own = QString::fromStdString(*eth->GetCurrentAddress());
    const QString received = chain_.Send(chain_.Accounts()[0], own, QString::fromStdString(kEther.str()));
    const QJsonObject receipt = Receipt(received);
    ASSERT_EQ(receipt["status"].toString(), "0x1");
    // The next run starts from the highest stored row: rows kept without their items would leave
    // those items out of the history for good.
    const QString store = settings_.GetFilePath();
    velkor::test::Sqlite(store, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tx_history "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_THROW(Await(eth->UpdateHistory()), std::runtime_error);
    EXPECT_EQ(velkor::test::Sqlite(store, QStringLiteral("SELECT COUNT(*) FROM eth_like_tx_verbose;")), "0");

    velkor::test::Sqlite(store, QStringLiteral("DROP TRIGGER refuse;"));
    const AddressHistory history = Await(eth->UpdateHistory());
    ASSERT_EQ(history.items.size(), 1u);
    EXPECT_EQ(history.items[0].tx_hash, received.toStdString());
    std::optional<std::string> height;
    ASSERT_TRUE(wallet_->GetDatabase()->GetMaxEthBlockHeight(Coin("ETH")->coin_uid, height));
    EXPECT_EQ(height, Quantity(receipt["blockNumber"]).str());
}

TEST_F(EthereumAccountTest, RescanReloadsTheBalanceOneAtATimeAndKeepsTheStoredHistory) {
    Connect();
    auto* account = Make<EthereumAccount>(Coin("ETH"));
    const QString own = QString::fromStdString(*account->GetCurrentAddress());
    Fund(chain_.Accounts()[0], own, 3 * kEther);
    ASSERT_EQ(Await(account->UpdateHistory()).items.size(), 1u);

    std::mutex mutex;
    std::vector<bool> scanning;
    std::vector<Balance> balances;
    QObject::connect(account, &IAccount::ScanningBlockchainStateChanged, account,
                     [&](bool on) {
                         std::lock_guard lock(mutex);
                         scanning.push_back(on);
                     },
                     Qt::DirectConnection);
    QObject::connect(account, &IAccount::BalanceUpdated, account,
                     [&](Balance balance) {
                         std::lock_guard lock(mutex);
                         balances.push_back(balance);
                     },
                     Qt::DirectConnection);
    // Asked for several times at once: a rescan that finds another running does nothing, so the
    // signals alternate and every rescan that started also ended.
    for (int i = 0; i < 4; ++i) {
        account->RescanBlockchain();
    }
    Await(std::async(std::launch::async, [&] { wallet_->GetThreadPool().wait_for_tasks(); }));
    std::unique_lock lock(mutex);
    ASSERT_FALSE(scanning.empty());
    for (size_t i = 0; i < scanning.size(); ++i) {
        EXPECT_EQ(scanning[i], i % 2 == 0) << i;
    }
    EXPECT_EQ(scanning.size() % 2, 0u);
    // Each rescan reads the balance once; the account's periodic balance update may add more.
    ASSERT_GE(balances.size(), scanning.size() / 2);
    EXPECT_EQ(balances.back().confirmed, 3 * kEther);
    EXPECT_TRUE(account->IsReady());
    // Nothing stored is dropped by a rescan.
    std::optional<AddressHistory> stored;
    ASSERT_TRUE(wallet_->GetDatabase()->GetAllTxHistory(stored));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->items.size(), 1u);

    // A rescan whose balance read fails (no node) still ends.
    observer_->Stop();
    scanning.clear();
    lock.unlock();
    account->RescanBlockchain();
    Await(std::async(std::launch::async, [&] { wallet_->GetThreadPool().wait_for_tasks(); }));
    lock.lock();
    EXPECT_EQ(scanning, (std::vector<bool>{true, false}));
}

// A task of the Wallet's pool that waited for another task of the same pool (a build for the
// balance, the gas price or the gas estimate, a rescan for the balance) deadlocked once every
// worker ran such a task: the ones they waited for stayed queued behind them for good.
TEST_F(EthereumAccountTest, BuildsASendAndARescanFinishWhileEveryWorkerOfThePoolRunsAnOperationOfTheAccount) {
    Connect();
    auto* account = Make<EthereumAccount>(Coin("ETH"));
    const QString own = QString::fromStdString(*account->GetCurrentAddress());
    const auto funders = chain_.Accounts();
    Fund(funders[0], own, 3 * kEther);
    const std::string recipient = funders[1].address.toStdString();
    const auto payment = Await(account->BuildTransaction(SendParams(recipient, kEther)));
    ASSERT_FALSE(payment->HasError()) << payment->GetError();

    std::mutex mutex;
    std::vector<bool> scanning;
    QObject::connect(account, &IAccount::ScanningBlockchainStateChanged, account,
                     [&](bool on) {
                         std::lock_guard lock(mutex);
                         scanning.push_back(on);
                     },
                     Qt::DirectConnection);
    velkor::test::HeldPool held(wallet_->GetThreadPool());
    std::vector<std::future<EthereumAccount::SendBuildResult>> forSend;
    std::vector<std::future<std::shared_ptr<transaction::IBuildResult>>> generic;
    // Both build paths, one per worker between them.
    for (uint32_t i = 0; i < held.Workers(); ++i) {
        if (i % 2 == 0) {
            EthereumAccount::SendBuildParams params;
            params.address = recipient;
            params.amount = 1000 + i;
            forSend.push_back(account->BuildTransactionForSend(params));
        } else {
            generic.push_back(account->BuildTransaction(SendParams(recipient, 1000 + i)));
        }
    }
    auto sent = account->SendTransaction(payment);
    account->RescanBlockchain();
    held.Release();

    for (auto& build : forSend) {
        const auto result = Await(std::move(build));
        EXPECT_FALSE(result.has_error) << result.error;
    }
    for (auto& build : generic) {
        const auto result = Await(std::move(build));
        EXPECT_FALSE(result->HasError()) << result->GetError();
    }
    const auto result = Await(std::move(sent));
    ASSERT_FALSE(result->HasError()) << result->GetError();
    EXPECT_EQ(Receipt(QString::fromStdString(*result->GetValue("send-txid")))["status"].toString(), "0x1");
    Await(std::async(std::launch::async, [&] { wallet_->GetThreadPool().wait_for_tasks(); }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(scanning, (std::vector<bool>{true, false}));
}

// An account the Wallet owns (where the swap handlers look for it) is deleted with the Wallet,
// whose pool runs the account's queued work first: the close used to delete the observer before
// the Wallet, and that work read the deleted observer and crashed the test program.
TEST_F(EthereumAccountTest, WorkQueuedByAnAccountOfTheWalletAtTheCloseEndsBeforeTheObserverGoes) {
    Connect();
    const auto coin = Coin("ETH");
    auto* account = new EthereumAccount(wallet_.get(), std::get<0>(*wallet_->FindCoinEntry(*coin)).get(), coin,
                                        observer_.get(), &wallet_->GetThreadPool());
    wallet_->AddAccount(account);
    account->OnEthereumObserverConnected();
    ASSERT_TRUE(velkor::test::SpinUntil([&] { return account->GetCurrentAddress().has_value(); }, 15000));
    std::vector<std::future<Balance>> queued;
    for (int i = 0; i < 50; ++i) {
        queued.push_back(account->UpdateBalance());
    }
    TearDown();
    for (auto& work : queued) {
        EXPECT_EQ(work.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    }
}

TEST_F(EthereumAccountTest, SwapKeyGuardsStayLockedInTheStoreAndAreFoundAgain) {
    // No observer: the key work needs none.
    auto* eth = Make<EthereumAccount>(Coin("ETH"));
    auto guard = Await(eth->GetSwapKeyDataGuard(coins::CategoryIndexType::Receive));
    ASSERT_TRUE(guard && guard->GetKeyData());
    EXPECT_EQ(eth->GetAddressByKey(*guard->GetKeyData()), *eth->GetCurrentAddress());
    const hdwallet::DerivationPath path = guard->GetKeyData()->path;
    guard.reset();
    // Released, the key is still held for its swap in the store.
    const auto state = hdwallet::HDWalletState(settings_).LoadState(Coin("ETH")->coin_uid, path);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->is_swap_locked);
    // A swap resumed after a restart finds the same key by its path.
    const auto found = Await(eth->FindSwapKeyDataGuard(path));
    ASSERT_TRUE(found && found->GetKeyData());
    EXPECT_EQ(eth->GetAddressByKey(*found->GetKeyData()), *eth->GetCurrentAddress());
}
