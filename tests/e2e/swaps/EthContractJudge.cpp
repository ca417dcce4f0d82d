/*
 * Decides how one swap contract ended by checking the transaction ids and contract address in the
 * wallets' results against the node. Judge keeps just the transactions that Succeeded finds mined
 * without a revert, then checks the funding, the emptied balance and lastly who emptied it. The
 * later checks rely on the earlier ones: they need a fund receipt and a contract address. Reasons
 * are appended to `failure`, so one string can collect those of both contracts of a swap.
 */
#include "EthContractJudge.h"

#include "SwapKillRun.h"

#include <QJsonArray>
#include <QJsonValue>

namespace velkor::test {

namespace {

using boost::multiprecision::cpp_int;

// The topic of an ERC-20 Transfer event.
const QString kTransferTopic = QStringLiteral("0xddf252ad1be2c89b69c2b068fc378daa952ba7f163c4a11628f55a4df523b3ef");

// A 32-byte topic of an address.
QString AddressTopic(const std::string& address) {
    // Drops the 0x and pads the 40 hex digits of an address with 24 zeros on the left, to the 64
    // digits of a topic.
    return "0x" + QString::fromStdString(address).mid(2).toLower().rightJustified(64, QLatin1Char('0'));
}

}  // namespace

// Goes through a string because wei outgrow 64 bits at about 18.4 ether.
cpp_int EthContractJudge::Wei(const std::string& address) const {
    return cpp_int(chain_.Balance(QString::fromStdString(address)).toStdString());
}

cpp_int EthContractJudge::Tokens(const std::string& address) const {
    return cpp_int(chain_.TokenBalance(token_, QString::fromStdString(address)).toStdString());
}

QJsonObject EthContractJudge::Succeeded(const std::string& txid) const {
    if (txid.empty()) {
        return {};
    }
    const QJsonValue receipt = chain_.Call("eth_getTransactionReceipt", {QString::fromStdString(txid)});
    // A pending or unknown transaction has a null receipt; a reverted one has a receipt with
    // status 0x0.
    if (!receipt.isObject() || receipt["status"].toString() != "0x1") {
        return {};
    }
    return receipt.toObject();
}

std::string EthContractJudge::Judge(const nlohmann::json& funder, const std::string& section,
                                   const nlohmann::json& peer, const std::string& peerSection, bool token,
                                   const cpp_int& amount, std::string& failure) const {
    // A token contract is deployed first and funded later, while an ether contract is created by
    // its funding transaction. Lower case lets the address match whatever case the node answers
    // in.
    const std::string contract =
        QString::fromStdString(ResultChainText(funder, section, token ? "deploy-address" : "fund-address")).toLower().toStdString();
    const QJsonObject fund = Succeeded(ResultChainText(funder, section, "fund-txid"));
    const QJsonObject redeem = Succeeded(ResultChainText(peer, peerSection, "redeem-txid"));
    const QJsonObject refund = Succeeded(ResultChainText(funder, section, "refund-txid"));
    if (fund.isEmpty()) {
        // Recorded but never mined, or never sent: nothing was locked, so nothing may come out.
        if (!redeem.isEmpty() || !refund.isEmpty()) {
            failure += section + " spent a contract it never funded; ";
            return "failed";
        }
        if (!contract.empty() && (token ? Tokens(contract) : Wei(contract)) != 0) {
            failure += section + "'s unfunded contract holds coins; ";
            return "failed";
        }
        return "unfunded";
    }
    if (contract.empty()) {
        failure += section + " funded without a recorded contract; ";
        return "failed";
    }
    // Funded once with the amount: the ether of the contract's creation, or the one token transfer
    // the contract ever received.
    if (token) {
        // The null topic matches any sender, and the range covers the whole chain, so a second
        // transfer to the contract shows up too.
        const QJsonObject filter{{"fromBlock", "0x0"},
                                 {"toBlock", "latest"},
                                 {"address", token_},
                                 {"topics", QJsonArray{kTransferTopic, QJsonValue(), AddressTopic(contract)}}};
        const QJsonArray transfers = chain_.Call("eth_getLogs", {filter}).toArray();
        // The size is tested first, so an empty list is never indexed. A reported count of 1 means
        // that the hash or the amount differed.
        if (transfers.size() != 1 || transfers[0]["transactionHash"].toString().toStdString() !=
                                         ResultChainText(funder, section, "fund-txid") ||
            cpp_int(transfers[0]["data"].toString().toStdString()) != amount) {
            failure += section + "'s contract received " + std::to_string(transfers.size()) + " token transfers; ";
            return "failed";
        }
    } else {
        // The receipt has no value field, so the amount is read from the transaction.
        const QJsonValue tx = chain_.Call("eth_getTransactionByHash", {fund["transactionHash"]});
        if (fund["contractAddress"].toString().toLower().toStdString() != contract ||
            cpp_int(tx["value"].toString().toStdString()) != amount) {
            failure += section + "'s fund did not make its recorded contract with the amount; ";
            return "failed";
        }
    }
    if ((token ? Tokens(contract) : Wei(contract)) != 0) {
        failure += section + "'s contract still holds coins; ";
        return "failed";
    }
    // A successful transaction sent to another address doesn't count.
    const bool redeemed = !redeem.isEmpty() && redeem["to"].toString().toLower().toStdString() == contract;
    const bool refunded = !refund.isEmpty() && refund["to"].toString().toLower().toStdString() == contract;
    if (redeemed == refunded) {
        failure += section + "'s contract was emptied by " + (redeemed ? "both a redeem and a refund" : "neither side") +
                   "; ";
        return "failed";
    }
    return redeemed ? "redeemed" : "refunded";
}

}  // namespace velkor::test
