#include "chains/EthereumChain.h"

#include "chains/HttpJson.h"

#include <QJsonObject>

namespace velkor::test {

EthereumChain::EthereumChain(quint64 chainId, int accounts)
    : chainId_(chainId),
      process_("ethereum", {"--chain-id", QString::number(chainId), "--accounts", QString::number(accounts)}) {}

QString EthereumChain::RpcUrl() const {
    return process_.Endpoint("rpc");
}

QString EthereumChain::ExplorerUrl() const {
    return process_.Endpoint("explorer");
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

}  // namespace velkor::test
