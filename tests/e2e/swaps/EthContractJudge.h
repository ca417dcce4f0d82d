#pragma once

// What became of a side's swap contract on the test's geth node, read from the chain after a run:
// never funded, redeemed by the counterparty or refunded by its funder, each funded once with the
// amount and emptied once; anything else is a failure, with the reason.

#include "chains/EthereumChain.h"

#include <nlohmann/json.hpp>

#include <boost/multiprecision/cpp_int.hpp>

#include <QJsonObject>
#include <QString>

#include <string>

namespace velkor::test {

class EthContractJudge {
public:
    // `token`: the test token's contract, for contracts that hold the token.
    EthContractJudge(EthereumChain& chain, QString token) : chain_(chain), token_(std::move(token)) {}

    // "unfunded", "redeemed" (by the peer) or "refunded" (by the funder) for the contract whose
    // funder's result is `funder` (section `section`) and whose counterparty's is `peer`; a token
    // contract (`token`) or an ether one, funded with `amount`; "failed" with the reason added to
    // `failure`.
    std::string Judge(const nlohmann::json& funder, const std::string& section, const nlohmann::json& peer,
                      const std::string& peerSection, bool token, const boost::multiprecision::cpp_int& amount,
                      std::string& failure) const;

    boost::multiprecision::cpp_int Wei(const std::string& address) const;
    boost::multiprecision::cpp_int Tokens(const std::string& address) const;

private:
    // The receipt of a transaction that succeeded; empty for an unknown, pending or failed one.
    QJsonObject Succeeded(const std::string& txid) const;

    EthereumChain& chain_;
    QString token_;
};

}  // namespace velkor::test
