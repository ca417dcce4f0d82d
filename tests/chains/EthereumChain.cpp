/*
 * Drives a local Ethereum chain for tests: signed transactions, receipts, contract deployment and
 * balances. Endpoints and node control go through process_, chain state through JSON-RPC at
 * RpcUrl(). The transaction helpers build on each other: Deploy, PauseToken and TransferTokens
 * encode their data, pass it through Send and Sign, then block in WaitForReceipt. A background
 * thread, started by KeepBlocksComing and ended by StopBlocks, can keep the newest block young.
 */
#include "chains/EthereumChain.h"

#include "chains/HttpJson.h"

#include "core/ethereum/aleth/TransactionBase.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <chrono>
#include <stdexcept>

namespace velkor::test {

EthereumChain::EthereumChain(quint64 chainId, int accounts)
    : chainId_(chainId),
      process_("ethereum", {"--chain-id", QString::number(chainId), "--accounts", QString::number(accounts),
                            "--prepared", QStringLiteral(VELKOR_ETHEREUM_CHAINS)}) {}

EthereumChain::~EthereumChain() {
    // A std::thread destroyed while joinable ends the program, so the ticker is joined here.
    StopBlocks();
}

void EthereumChain::KeepBlocksComing(int maxAgeSeconds) {
    // Assigning over a joinable std::thread would end the program, so an earlier ticker is stopped
    // first.
    StopBlocks();
    ticking_ = true;
    ticker_ = std::thread([this, url = RpcUrl(), maxAgeSeconds] {
        quint64 index = 0;
        while (ticking_) {
            try {
                const QJsonObject newest =
                    JsonRpcCall(url, "eth_getBlockByNumber", QJsonArray{"latest", false}).toObject();
                const qint64 time = newest.value("timestamp").toString().toLongLong(nullptr, 16);
                // With maxAgeSeconds = 5, a block stamped 100 leads to a new one at time 105, not
                // at 104.
                if (QDateTime::currentSecsSinceEpoch() - time >= maxAgeSeconds) {
                    // A withdrawal of nothing makes the dev node seal a block without a transaction,
                    // so no account's nonces are touched.
                    JsonRpcCall(url, "dev_addWithdrawal",
                                QJsonArray{QJsonObject{{"index", "0x" + QString::number(index++, 16)},
                                                       {"validatorIndex", "0x0"},
                                                       {"address", "0x0000000000000000000000000000000000000001"},
                                                       {"amount", "0x0"}}});
                }
            } catch (...) {
                // A node that is stopped or starting again: tried on the next round.
            }
            // Sleeps in 10 ms slices so that StopBlocks need not wait out the whole pause.
            for (int waited = 0; ticking_ && waited < 250; waited += 10) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    });
}

void EthereumChain::StopBlocks() {
    // The flag goes first, or join() would wait on a loop that does not end. Without a running
    // thread nothing more happens, so repeated calls are fine.
    ticking_ = false;
    if (ticker_.joinable()) {
        ticker_.join();
    }
}

QString EthereumChain::RpcUrl() const {
    return process_.Endpoint("rpc");
}

QString EthereumChain::ExplorerUrl() const {
    return process_.Endpoint("explorer");
}

void EthereumChain::RefuseInternalList(bool refused) const {
    process_.Control("refuse_internal_list", QJsonObject{{"refused", refused}});
}

void EthereumChain::StopNode() const {
    process_.Control("stop_node");
}

void EthereumChain::StartNode() const {
    process_.Control("start_node");
}

QString EthereumChain::Phrase() const {
    return process_.Endpoint("phrase");
}

QList<EthereumChain::Account> EthereumChain::Accounts() const {
    QList<Account> out;
    for (const QJsonValue& v : process_.Endpoints().value("accounts").toArray()) {
        const QJsonObject o = v.toObject();
        out.append(Account{o.value("address").toString(),
                           QByteArray::fromHex(o.value("private_key").toString().toLatin1())});
    }
    return out;
}

QJsonValue EthereumChain::Call(const QString& method, const QJsonArray& params) const {
    return JsonRpcCall(RpcUrl(), method, params);
}

namespace {

dev::uint256_t Quantity(const QJsonValue& value) {
    return dev::uint256_t(value.toString().toStdString());
}

// A 32-byte ABI word of a number, as hex.
QByteArray Word(quint64 value) {
    // Word(6) is 63 zeros and a 6. This is hex text, so callers still turn it into bytes with
    // fromHex.
    return QByteArray::number(value, 16).rightJustified(64, '0');
}

QString HolderWord(const QString& address) {
    return address.mid(2).toLower().rightJustified(64, QLatin1Char('0'));
}

}  // namespace

QString EthereumChain::Send(const Account& from, const QString& to, const QString& wei, const QByteArray& data,
                            quint64 gas) const {
    return Call("eth_sendRawTransaction", {Sign(from, to, wei, data, gas)}).toString();
}

QString EthereumChain::Sign(const Account& from, const QString& to, const QString& wei, const QByteArray& data,
                            quint64 gas) const {
    dev::eth::TransactionDraft draft;
    draft.creation = to.isEmpty();
    if (!to.isEmpty()) {
        draft.to = dev::Address(dev::fromHex(to.toStdString()));
    }
    draft.value = dev::uint256_t(wei.toStdString());
    draft.data = dev::bytes(data.begin(), data.end());
    // Counting at "pending" takes in transactions not yet mined, so several sends in a row get
    // rising nonces. Signing itself reserves nothing: two Sign calls with no send between them
    // yield the same nonce, and the chain can include just one of the two.
    draft.nonce = Quantity(Call("eth_getTransactionCount", {from.address, "pending"}));
    draft.gasPrice = Quantity(Call("eth_gasPrice"));
    draft.gas = gas;
    const dev::eth::TransactionBase tx(draft, dev::Secret(dev::bytes(from.secret.begin(), from.secret.end())),
                                       chainId_);
    return QString::fromStdString("0x" + dev::toHex(tx.rlp()));
}

QJsonObject EthereumChain::WaitForReceipt(const QString& hash, int timeoutMs) const {
    // The body runs at least once, whatever the timeout. The receipt is returned whether the
    // transaction succeeded or not, so callers check its status.
    QDeadlineTimer deadline(timeoutMs);
    do {
        try {
            const QJsonValue receipt = Call("eth_getTransactionReceipt", {hash});
            // geth files the receipt a moment before it moves its head onto the block: a read at
            // "latest" in between sees the chain without the transaction. The caller gets the
            // receipt once the head has reached its block.
            if (receipt.isObject() &&
                Quantity(Call("eth_blockNumber")) >= Quantity(receipt.toObject()["blockNumber"])) {
                return receipt.toObject();
            }
        } catch (const std::runtime_error&) {  // "transaction indexing is in progress"
        }
        // A std::runtime_error from either call is swallowed and tried again, so a lasting failure
        // surfaces as the exception below.
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    throw std::runtime_error("no receipt for " + hash.toStdString());
}

QString EthereumChain::Deploy(const Account& from, const QString& contract, const QByteArray& arguments,
                              QString* hash) const {
    QFile file(QStringLiteral(VELKOR_TEST_CONTRACTS));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("no compiled test contracts: run scripts/build-test-chains.sh");
    }
    const QString code = QJsonDocument::fromJson(file.readAll()).object()[contract].toObject()["bytecode"].toString();
    if (code.isEmpty()) {
        throw std::runtime_error("no test contract " + contract.toStdString());
    }
    // The "0x" goes because fromHex would read its 0 as a digit. The constructor arguments follow
    // straight after the code, as creation data requires.
    const QByteArray data = QByteArray::fromHex(code.mid(2).toLatin1() + arguments.toHex());
    const QString sent = Send(from, {}, "0", data, 3000000);
    // Set before the wait, so the caller has the hash even when the deployment fails and this
    // throws.
    if (hash != nullptr) {
        *hash = sent;
    }
    const QJsonObject receipt = WaitForReceipt(sent);
    // A receipt alone says the transaction was mined; a reverted constructor has one too, with
    // status 0x0.
    if (receipt["status"].toString() != "0x1") {
        throw std::runtime_error("deploying " + contract.toStdString() + " failed");
    }
    return receipt["contractAddress"].toString();
}

QString EthereumChain::DeployToken(const Account& owner, quint64 supply, const QString& contract) const {
    // Two strings (their offsets, then length and padded text each), the decimals and the supply.
    const auto text = [](const QByteArray& s) { return Word(s.size()) + s.toHex().leftJustified(64, '0'); };
    // The head is four words, 4 * 32 = 128 bytes, so the name starts there. The name takes a
    // length word and one text word, 64 bytes, so the symbol starts at 192. "Test Token" is 10
    // bytes: Word(10), then 20 digits padded to 64. A text over 32 bytes would need more words and
    // shift the offsets.
    const QByteArray arguments = Word(128) + Word(192) + Word(6) + Word(supply) + text("Test Token") + text("TTK");
    return Deploy(owner, contract, QByteArray::fromHex(arguments));
}

void EthereumChain::PauseToken(const Account& owner, const QString& token, bool paused) const {
    // setPaused(bool)
    const QByteArray data = QByteArray::fromHex("16c38b3c" + Word(paused ? 1 : 0));
    if (WaitForReceipt(Send(owner, token, "0", data, 100000))["status"].toString() != "0x1") {
        throw std::runtime_error("setting the token's pause failed");
    }
}

QString EthereumChain::TransferTokens(const Account& from, const QString& token, const QString& to,
                                      quint64 amount) const {
    // The selector, then the receiver and the amount as a word each: 4 + 32 + 32 = 68 bytes.
    const QByteArray data = QByteArray::fromHex("a9059cbb" + HolderWord(to).toLatin1() + Word(amount));
    const QString hash = Send(from, token, "0", data, 100000);
    if (WaitForReceipt(hash)["status"].toString() != "0x1") {
        throw std::runtime_error("token transfer failed");
    }
    return hash;
}

QString EthereumChain::TokenBalance(const QString& token, const QString& holder) const {
    // eth_call runs the contract without a transaction. Since WaitForReceipt waits for the head, a
    // balance read after TransferTokens returns includes that transfer.
    const QJsonObject call{{"to", token}, {"data", "0x70a08231" + HolderWord(holder)}};
    return QString::fromStdString(Quantity(Call("eth_call", {call, "latest"})).str());
}

QString EthereumChain::Balance(const QString& address) const {
    return QString::fromStdString(Quantity(Call("eth_getBalance", {address, "latest"})).str());
}

}  // namespace velkor::test
