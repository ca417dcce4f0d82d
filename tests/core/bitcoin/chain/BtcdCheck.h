#pragma once

// The independent checker of the Bitcoin primitives: btcd's wire and script packages in a small
// program (built from txcheck/ at VELKOR_TXCHECK) read a transaction and run its inputs' scripts.

#include "app/utils/TextUtils.h"
#include "core/bitcoin/chain/Transaction.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace velkor::core::bitcoin::chain::test {

// btcd's findings on the transaction spending `prevouts` (one per input, in order): txid, wtxid,
// weight, vsize, the script engine's verdict per input (empty when accepted) and the signature
// hashes asked for; an empty object when the checker gave no answer.
inline nlohmann::json RunBtcd(const Transaction& tx, const std::vector<Output>& prevouts,
                              const nlohmann::json& sighashes = nlohmann::json::array()) {
    nlohmann::json request{{"tx", tx.ToHex()}, {"prevouts", nlohmann::json::array()}, {"sighashes", sighashes}};
    for (const auto& prevout : prevouts) {
        request["prevouts"].push_back(
            {{"value", prevout.value}, {"script", velkor::utils::ToHex(prevout.script.GetBytes())}});
    }
    QProcess process;
    process.start(QStringLiteral(VELKOR_TXCHECK), {});
    EXPECT_TRUE(process.waitForStarted(10000));
    process.write(QByteArray::fromStdString(request.dump()));
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    const auto reply = nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
    EXPECT_TRUE(reply.is_object()) << process.readAllStandardError().toStdString();
    return reply.is_object() ? reply : nlohmann::json::object();
}

}  // namespace velkor::core::bitcoin::chain::test
