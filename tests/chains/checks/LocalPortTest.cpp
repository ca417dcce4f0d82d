#include "chains/LocalPort.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>

#include <set>

namespace velkor::test {
namespace {

// Every port the tests hand to a wallet-rpc or a node must differ from the others: a repeat made
// a wallet's main and swaps wallet processes share one port. Drawn this many times in a row, bare
// probes of port 0 repeat almost surely (a few tens of thousands of ports to pick from).
TEST(LocalPortTest, PortsAskedInARowNeverRepeatAndAreFree) {
    std::set<quint16> seen;
    for (int draw = 0; draw < 2000; ++draw) {
        const quint16 port = UnusedLocalPort();
        ASSERT_NE(port, 0);
        ASSERT_TRUE(seen.insert(port).second) << "port " << port << " given twice, at draw " << draw;
    }
    QTcpServer last;
    EXPECT_TRUE(last.listen(QHostAddress::LocalHost, UnusedLocalPort())) << last.errorString().toStdString();
}

}  // namespace
}  // namespace velkor::test
