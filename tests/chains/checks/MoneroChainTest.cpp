#include "chains/ChainProcess.h"
#include "chains/MoneroChain.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace velkor::test {
namespace {

TEST(MoneroChain, RegtestDaemonMinesOnRequestAndStopsLeavingNoProcess) {
    MoneroChain chain;
    const QJsonObject info = chain.Call("get_info").toObject();
    EXPECT_EQ(info.value("status").toString(), "OK");
    EXPECT_TRUE(info.value("offline").toBool());
    EXPECT_TRUE(chain.DaemonAddress().startsWith("127.0.0.1:"));

    const qint64 start = chain.Height();
    chain.Mine(10);
    EXPECT_EQ(chain.Height(), start + 10);
    const QJsonObject last = chain.Call("get_last_block_header").toObject().value("block_header").toObject();
    EXPECT_EQ(last.value("height").toInteger(), start + 9);
    // The blocks above paid the launcher's own address; the daemon refuses one that is not valid.
    EXPECT_THROW(chain.Mine(1, "not-an-address"), std::runtime_error);

    const qint64 node = chain.Process().NodePid();
    ASSERT_TRUE(ProcessAlive(node));
    EXPECT_TRUE(chain.Stop());
    EXPECT_FALSE(ProcessAlive(node));
}

}  // namespace
}  // namespace velkor::test
