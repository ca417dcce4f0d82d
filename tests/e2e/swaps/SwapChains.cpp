/*
 * Runs a Bitcoin and an Orvelle test chain side by side and reads them back through their Electrum
 * fronts. One background thread mines both, steered by atomic flags that the test's thread sets.
 * The queries build on each other: ConfirmedSpends walks ScriptHistory and loads each entry with
 * Transaction, which opens a fresh client per call. Amounts become whole satoshis and scripts stay
 * hex, so results can be compared directly.
 */
#include "SwapChains.h"

#include "chains/ElectrumTestClient.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace velkor::test {

namespace {

// Rounds because most decimal amounts have no exact double: 0.29 times 100,000,000 comes out just
// under 29,000,000, and truncation would lose one satoshi.
int64_t Sats(double coins) {
    return std::llround(coins * 100'000'000.0);
}

}  // namespace

SwapChains::SwapChains(double feeRate)
    : btc_(std::make_unique<ElectrumChain>(ElectrumChain::Kind::Bitcoin)),
      orv_(std::make_unique<ElectrumChain>(ElectrumChain::Kind::Orvelle)) {
    // The Orvelle chain's fee is fixed by the chain itself.
    btc_->SetFeeRate(feeRate);
}

SwapChains::~SwapChains() {
    // The miner uses both chains through raw pointers, so it must be joined before the members are
    // destroyed.
    StopMining();
}

SwapChainEndpoints SwapChains::Endpoints() const {
    return {btc_->ElectrumUrl().toString().toStdString(), btc_->CaFile().toStdString(),
            orv_->ElectrumUrl().toString().toStdString(), orv_->CaFile().toStdString()};
}

ElectrumChain& SwapChains::Chain(core::coins::CoinType type) {
    return type == core::coins::CoinType::Orvelle ? *orv_ : *btc_;
}

void SwapChains::StartMining(int periodMs) {
    // Assigning to a thread that is still joinable terminates the program, so an earlier miner is
    // joined first. The flag is then set before the new thread starts, or its loop could end at
    // once.
    StopMining();
    mining_ = true;
    miner_ = std::thread([this, periodMs] {
        while (mining_) {
            for (ElectrumChain* chain : {btc_.get(), orv_.get()}) {
                // The flag is read once per chain and round, so a block already being mined when
                // HoldBlocks is called can still appear.
                if ((chain == btc_.get() && hold_btc_) || (chain == orv_.get() && hold_orv_)) {
                    continue;
                }
                // An exception leaving the thread's function would terminate the whole test
                // process.
                try {
                    chain->Mine(1);
                } catch (...) {
                    // A chain that is stopping; the test notices through its own checks.
                }
            }
            // Sleeps in 10 ms slices so that StopMining need not wait out the period: with 5000
            // ms, the pause ends about 10 ms after the flag clears.
            for (int waited = 0; mining_ && waited < periodMs; waited += 10) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    });
}

void SwapChains::StopMining() {
    mining_ = false;
    // Makes repeated calls harmless, as when a test stops the miner and the destructor does so
    // again.
    if (miner_.joinable()) {
        miner_.join();
    }
}

void SwapChains::HoldBlocks(core::coins::CoinType type, bool hold) {
    (type == core::coins::CoinType::Orvelle ? hold_orv_ : hold_btc_) = hold;
}

std::string SwapChains::OutputScript(const std::string& address) {
    // The last '1' separates prefix from data, since the data part's alphabet has no '1';
    // "bc1q..." gives the prefix "bc". Text without a '1' takes the same error path as a failed
    // decoding.
    const size_t separator = address.rfind('1');
    const auto program = separator == std::string::npos
                             ? std::nullopt
                             : core::bitcoin::chain::DecodeSegwitAddress(address.substr(0, separator), address);
    if (!program) {
        throw std::runtime_error("not a segwit address: " + address);
    }
    const auto script = core::bitcoin::chain::Script::PayToWitness(program->version, program->program).GetBytes();
    return QByteArray(reinterpret_cast<const char*>(script.data()), qsizetype(script.size())).toHex().toStdString();
}

void SwapChains::Pay(core::coins::CoinType type, const std::string& address, int64_t sats) {
    Chain(type).FundScript(QByteArray::fromHex(QByteArray::fromStdString(OutputScript(address))), sats, true);
}

std::string SwapChains::Broadcast(core::coins::CoinType type, const std::string& hex) {
    ElectrumChain& chain = Chain(type);
    ElectrumTestClient client(chain.ElectrumUrl(), chain.CaFile());
    return client.Result("blockchain.transaction.broadcast", {QString::fromStdString(hex)}).toString().toStdString();
}

SwapChains::Tx SwapChains::Transaction(core::coins::CoinType type, const std::string& txid) {
    ElectrumChain& chain = Chain(type);
    ElectrumTestClient client(chain.ElectrumUrl(), chain.CaFile());
    const QJsonObject tx =
        client.Result("blockchain.transaction.get", {QString::fromStdString(txid), true}).toObject();
    Tx result;
    result.txid = tx.value("txid").toString().toStdString();
    // A missing confirmations field reads as 0, so a transaction still in the mempool counts as
    // unconfirmed.
    result.confirmed = tx.value("confirmations").toInt() > 0;
    for (const auto& in : tx.value("vin").toArray()) {
        const QJsonObject input = in.toObject();
        result.inputs.emplace_back(input.value("txid").toString().toStdString(), input.value("vout").toInt());
    }
    for (const auto& out : tx.value("vout").toArray()) {
        const QJsonObject output = out.toObject();
        result.outputs.push_back({Sats(output.value("value").toDouble()),
                                  output.value("scriptPubKey").toObject().value("hex").toString().toStdString()});
    }
    return result;
}

std::vector<std::string> SwapChains::ScriptHistory(core::coins::CoinType type, const std::string& scriptHex) {
    ElectrumChain& chain = Chain(type);
    ElectrumTestClient client(chain.ElectrumUrl(), chain.CaFile());
    QByteArray hash = QCryptographicHash::hash(QByteArray::fromHex(QByteArray::fromStdString(scriptHex)),
                                               QCryptographicHash::Sha256);
    // Electrum expects the script's hash in reversed byte order.
    std::reverse(hash.begin(), hash.end());
    std::vector<std::string> txids;
    for (const auto& entry :
         client.Result("blockchain.scripthash.get_history", {QString::fromLatin1(hash.toHex())}).toArray()) {
        txids.push_back(entry.toObject().value("tx_hash").toString().toStdString());
    }
    return txids;
}

std::optional<SwapChains::Tx> SwapChains::ConfirmedTransaction(core::coins::CoinType type, const std::string& txid) {
    if (txid.empty()) {
        return std::nullopt;
    }
    // Any standard exception from the lookup, whatever its cause, reads as "not confirmed", so
    // callers can poll without handling errors.
    try {
        Tx tx = Transaction(type, txid);
        if (tx.confirmed) {
            return tx;
        }
    } catch (const std::exception&) {
        // Unknown to the chain.
    }
    return std::nullopt;
}

std::vector<std::string> SwapChains::ConfirmedSpends(core::coins::CoinType type, const std::string& txid, int vout,
                                                     const std::string& scriptHex) {
    std::vector<std::string> spends;
    // `scriptHex` must be the script of the output being spent, or its spenders will not be in
    // this history. The history also lists the payments to the script, so each entry's inputs are
    // matched on both txid and index.
    for (const std::string& seen : ScriptHistory(type, scriptHex)) {
        const Tx tx = Transaction(type, seen);
        for (const auto& [spent, index] : tx.inputs) {
            if (spent == txid && index == vout && tx.confirmed) {
                spends.push_back(seen);
            }
        }
    }
    return spends;
}

}  // namespace velkor::test
