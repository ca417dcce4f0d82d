#include "chains/MoneroChain.h"

#include "chains/HttpJson.h"

namespace velkor::test {

MoneroChain::MoneroChain() : process_("monero") {}

QString MoneroChain::DaemonAddress() const {
    return process_.Endpoint("daemon_address");
}

QString MoneroChain::RpcUrl() const {
    return process_.Endpoint("rpc");
}

QJsonValue MoneroChain::Call(const QString& method, const QJsonObject& params) const {
    return JsonRpcCall(RpcUrl() + "/json_rpc", method, params);
}

qint64 MoneroChain::Mine(int blocks, const QString& address) {
    QJsonObject params{{"blocks", blocks}};
    if (!address.isEmpty()) {
        params.insert("address", address);
    }
    return process_.Control("mine", params).toInteger();
}

qint64 MoneroChain::Height() const {
    return Call("get_block_count").toObject().value("count").toInteger();
}

}  // namespace velkor::test
