#include "chains/MoneroChain.h"

#include "chains/HttpJson.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace velkor::test {

MoneroChain::MoneroChain() : process_("monero") {}

MoneroChain::MoneroChain(const Tls& tls)
    : process_("monero", {"--rpc-ssl-cert", tls.certificate_file, "--rpc-ssl-key", tls.key_file, "--rpc-ssl-ca",
                          tls.ca_file}),
      tls_(true) {}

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
    // In small batches: the launcher gives each daemon call 30 s, and on a loaded machine monerod
    // makes a block a second or slower instead of ten (the first call also builds its proof-of-work
    // cache). A call it still outlasts is waited out below.
    constexpr int kBatch = 5;
    constexpr int kTimeouts = 3;
    QJsonObject params;
    if (!address.isEmpty()) {
        params.insert("address", address);
    }
    qint64 height = tls_ ? 0 : Height();
    int timeouts = 0;
    for (int left = std::max(blocks, 1); left > 0;) {
        const int batch = std::min(left, kBatch);
        params.insert("blocks", batch);
        try {
            // The launcher answers the index of the last block, one less than the count Height gives.
            height = process_.Control("mine", params).toInteger() + 1;
            left -= batch;
        } catch (const std::runtime_error& error) {
            if (std::string(error.what()).find("deadline exceeded") == std::string::npos || ++timeouts == kTimeouts) {
                throw;
            }
            if (!tls_) {
                // The daemon goes on with a call the launcher gave up on: count what it made once it
                // is done, so that the caller gets the number of blocks asked for, not a batch more.
                const qint64 before = height;
                height = SettledHeight(before + batch);
                left -= static_cast<int>(std::clamp<qint64>(height - before, 0, batch));
            }
        }
    }
    return height;
}

qint64 MoneroChain::SettledHeight(qint64 target) const {
    qint64 height = Height();
    QDeadlineTimer idle(30000);
    while (height < target && !idle.hasExpired()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const qint64 now = Height();
        if (now != height) {
            idle.setRemainingTime(30000);
        }
        height = now;
    }
    return height;
}

qint64 MoneroChain::Height() const {
    return Call("get_block_count").toObject().value("count").toInteger();
}

}  // namespace velkor::test
