// The order service's life against relay status changes, which arrive on the relay's own thread
// whenever the connection changes, also while the user stops the service.

#include "WalletStore.h"
#include "common/TempHome.h"

#include "core/orderservice_distributed/OrderService.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/p2p/ScriptedGateway.h"
#include "core/p2p/waku/CreateWakuGateway.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using velkor::orderservice_distributed::OrderService;
using velkor::orderservice_distributed::Ticks;
using velkor::core::network::INetworkService;
using velkor::core::wallet::P2PGatewayProxy;

namespace {

const P2PGatewayProxy::Ticks kHistoryPeriod{1'200'000'000};
const Ticks kRefreshPeriod{1'200'000'000};

// An order service over the wallet's own relay gateway, built as the wallet builds it and never
// started: the status changes come from the test.
struct Service {
    Service()
        : folder(velkor::test::TemporaryHome() + "/wallet"),
          made(QDir().mkpath(folder)),
          gateway(CreateWakuGateway(std::vector<std::string>{}, folder.toStdString())),
          proxy(*gateway, kHistoryPeriod),
          service(std::make_unique<OrderService>(proxy, kRefreshPeriod,
                                                 velkor::test::StoreIn(folder + "/store", 1),
                                                 QUuid::createUuid().toString(QUuid::WithBraces))) {}
    ~Service() { service.reset(); }

    QString folder;
    bool made;
    std::unique_ptr<IP2PGateway> gateway;
    P2PGatewayProxy proxy;
    std::unique_ptr<OrderService> service;
};

// Reports `status` on a thread of its own, as the relay does, and waits up to `limit` for the
// report to be handled; true when it was.
bool ReportFromRelayThread(OrderService& service, P2PNetworkStatus status, std::chrono::milliseconds limit,
                           std::future<void>& report) {
    report = std::async(std::launch::async, [&service, status] { service.NetworkStatusChanged(status); });
    return report.wait_for(limit) == std::future_status::ready;
}

}  // namespace

TEST(OrderService, AStatusChangeStartsOrStopsTheResenderOnlyWhileTheServiceRunsAlsoWhenItComesDuringStop) {
    Service s;
    ASSERT_TRUE(s.made);
    OrderService& service = *s.service;
    std::future<void> report;

    // Not started yet: a connection starts nothing.
    ASSERT_TRUE(ReportFromRelayThread(service, P2PNetworkStatus::Connected, 5s, report));
    EXPECT_FALSE(service.IsAnnouncing());

    // Running: a disconnection stops the re-sender and the next connection starts it again.
    service.Start();
    EXPECT_TRUE(service.IsAnnouncing());
    ASSERT_TRUE(ReportFromRelayThread(service, P2PNetworkStatus::Disconnected, 5s, report));
    EXPECT_FALSE(service.IsAnnouncing());
    ASSERT_TRUE(ReportFromRelayThread(service, P2PNetworkStatus::Disconnected, 5s, report));
    ASSERT_TRUE(ReportFromRelayThread(service, P2PNetworkStatus::Connected, 5s, report));
    EXPECT_TRUE(service.IsAnnouncing());
    ASSERT_TRUE(ReportFromRelayThread(service, P2PNetworkStatus::Disconnected, 5s, report));

    // A connection reported while Stop is under way (Stop tells of the closed connection before
    // it reports itself stopped): once both are done nothing runs.
    bool reportedDuringStop = false;
    const auto connection = QObject::connect(
        &service, &INetworkService::Disconnected, &service,
        [&] {
            reportedDuringStop = true;
            // Left waiting for Stop to finish, the report is not waited for to the end here.
            ReportFromRelayThread(service, P2PNetworkStatus::Connected, 2s, report);
        },
        Qt::DirectConnection);
    service.Stop();
    QObject::disconnect(connection);
    ASSERT_TRUE(reportedDuringStop);
    ASSERT_EQ(report.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(service.GetServiceState(), velkor::common::IService::ServiceState::Stopped);
    EXPECT_FALSE(service.IsAnnouncing());

    // And one after Stop starts nothing either.
    ASSERT_TRUE(ReportFromRelayThread(service, P2PNetworkStatus::Disconnected, 5s, report));
    ASSERT_TRUE(ReportFromRelayThread(service, P2PNetworkStatus::Connected, 5s, report));
    EXPECT_FALSE(service.IsAnnouncing());

    // Started again, it announces again.
    service.Start();
    EXPECT_TRUE(service.IsAnnouncing());
    service.Stop();
    EXPECT_FALSE(service.IsAnnouncing());
}

TEST(OrderService, ANewConnectionIsHandledOnlyOnceTheRelaysHistoryHasReachedEveryListener) {
    const QString folder = velkor::test::TemporaryHome() + "/wallet";
    ASSERT_TRUE(QDir().mkpath(folder));
    velkor::test::ScriptedGateway gateway;
    P2PGatewayProxy proxy(gateway, kHistoryPeriod);
    // A listener that files the replayed message slowly, as a book with many orders may.
    velkor::test::Journal slow;
    slow.delay = 1500ms;
    proxy.RegisterReceiver(&slow);
    OrderService service(proxy, kRefreshPeriod, velkor::test::StoreIn(folder + "/store", 1),
                         QUuid::createUuid().toString(QUuid::WithBraces));
    service.Start();

    gateway.history = {{"an order stored by the relay", "peer"}};
    auto report = std::async(std::launch::async, [&gateway] { gateway.Report(P2PNetworkStatus::Connected); });
    ASSERT_EQ(report.wait_for(30s), std::future_status::ready);
    // The service matched (and returned) only after the replay had reached every listener.
    EXPECT_EQ(slow.Seen(), std::vector<std::string>{"an order stored by the relay"});
    EXPECT_TRUE(service.IsAnnouncing());
    service.Stop();
}

// Status changes that never pause, as from a relay whose peers come and go, while the user stops
// and starts the service: once Stop returns nothing announces, neither then nor after further
// connections. Under ThreadSanitizer (scripts/tsan.sh) this is where a status acted on outside
// Stop's guard shows as a race, which the step-by-step test above cannot show.
TEST(OrderService, StatusesThatNeverPauseReachNothingOfAStoppedServiceWhileItStopsAndStartsAgain) {
    Service s;
    ASSERT_TRUE(s.made);
    OrderService& service = *s.service;
    std::atomic<bool> done{false};
    std::atomic<uint64_t> reports{0};
    std::thread relay([&] {
        while (!done.load()) {
            const uint64_t n = reports.load();
            service.NetworkStatusChanged(n % 2 == 0 ? P2PNetworkStatus::Connected : P2PNetworkStatus::Disconnected);
            reports.store(n + 1);
        }
    });
    // Waits until the relay thread has made `count` more reports; false after the limit.
    const auto more = [&reports](uint64_t count) {
        const uint64_t until = reports.load() + count;
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (reports.load() < until) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    };
    for (int round = 0; round < 30; ++round) {
        service.Start();
        ASSERT_TRUE(more(3)) << "round " << round;
        service.Stop();
        EXPECT_FALSE(service.IsAnnouncing()) << "announcing right after Stop, round " << round;
        ASSERT_TRUE(more(4)) << "round " << round;
        EXPECT_FALSE(service.IsAnnouncing()) << "a status after Stop started the re-sender, round " << round;
        EXPECT_EQ(service.GetServiceState(), velkor::common::IService::ServiceState::Stopped);
    }
    done.store(true);
    relay.join();
}
