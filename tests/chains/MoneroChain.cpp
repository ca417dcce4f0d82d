#include "chains/MoneroChain.h"

#include "chains/HttpJson.h"

#include <algorithm>

namespace velkor::test {

MoneroChain::MoneroChain() : process_("monero") {}

MoneroChain::MoneroChain(const Tls& tls)
    : process_("monero", {"--rpc-ssl-cert", tls.certificate_file, "--rpc-ssl-key", tls.key_file, "--rpc-ssl-ca",
                          tls.ca_file}) {}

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
    // In batches: the launcher gives each daemon call 30 s, which a long generateblocks call
    // outlasts on a loaded machine (a few blocks a second instead of ten).
    constexpr int kBatch = 20;
    qint64 height = 0;
    do {
        QJsonObject params{{"blocks", std::min(blocks, kBatch)}};
        if (!address.isEmpty()) {
            params.insert("address", address);
        }
        height = process_.Control("mine", params).toInteger();
        blocks -= kBatch;
    } while (blocks > 0);
    return height;
}

qint64 MoneroChain::Height() const {
    return Call("get_block_count").toObject().value("count").toInteger();
}

}  // namespace velkor::test
