// Wallets over the real relay: go-waku's node program as bootstrap node and a node of our library
// per wallet, each on a loopback address of its own. Two trade pages trade with each other, and
// orders reinstated from the restore dialog reach a peer's page.

#include "ui/common/StoredWallet.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"

#include "common/FastWalletKey.h"
#include "core/database/IVelkorDatabase.h"
#include "core/orders/LimitOrder.h"
#include "ui/models/OrdersTableModel.h"
#include "ui/tradedialogs/RestoreOrders.h"

#include "core/orderservice_distributed/OrderService.h"
#include "core/orders/IOrder.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/p2p/waku/RelayNetwork.h"
#include "core/p2p/waku/WalletGateway.h"
#include "core/p2p/waku/WakuGateway.h"
#include "ui/exchange/ExchangePageWidget.h"
#include "ui/exchange/ExchangeTradePage.h"
#include "ui/widgets/InputLineEdit.h"
#include "ui/widgets/PriceWidget.h"

#include "core/orderservice_distributed/WalletStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <set>

using namespace std::chrono_literals;
using velkor::core::Balance;
using velkor::core::wallet::P2PGatewayProxy;
using velkor::orderservice_distributed::OrderService;
using velkor::test::TestAccount;
using velkor::test::TestWallet;
using velkor::test::WaitUntil;
using velkor::widgets::InputLineEdit;
using velkor::widgets::PriceWidget;

using velkor::widgets::RestoreOrders;

namespace {

[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

const P2PGatewayProxy::Ticks kHistoryPeriod{1'200'000'000};
const velkor::orderservice_distributed::Ticks kRefreshPeriod{600'000'000};

// Presses SEND in the order dialog that the next modal loop shows.
void ConfirmNextBox(QObject* context) {
    velkor::test::WhenModalRuns(context, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        auto* send = box->findChild<QPushButton*>("send_push_button");
        ASSERT_NE(send, nullptr);
        send->click();
    });
}

// A relay node of our library with an order service over it, handed to a wallet.
struct RelayUser {
    // The node of the wallet named after `folder`, built from that wallet's own configuration.
    RelayUser(const std::string& enr, const QString& folder)
        : owned(MakeWalletGateway("wallet-" + QFileInfo(folder).fileName().toStdString(), std::vector{enr})),
          gateway(AsWaku(*owned)),
          proxy(gateway, kHistoryPeriod) {
        proxy.RegisterNetworkStatusListener(&status);
    }
    // The wallet gets an order service over this node that stores its orders in `store` under
    // `clientId`; service and node start.
    void Join(velkor::core::wallet::Wallet& wallet, const velkor::core::database::DatabaseSettings& store,
              const QString& clientId) {
        auto owned = std::make_unique<OrderService>(proxy, kRefreshPeriod, store, clientId);
        service = owned.get();
        EXPECT_TRUE(wallet.UseOrderService(std::move(owned)));
        service->Start();
        gateway.Start();
    }
    bool Connected(velkor::core::wallet::Wallet& wallet) {
        if (!status.WaitFor([](const Recorder& r) { return r.LastStatus() == P2PNetworkStatus::Connected; }, 60s)) {
            return false;
        }
        wallet.NetworkStatusChanged(P2PNetworkStatus::Connected);
        return WaitUntil([&] { return service->IsConnected(); }, 30000);
    }

    Recorder status;
    std::unique_ptr<IP2PGateway> owned;
    WakuGateway& gateway;
    P2PGatewayProxy proxy;
    OrderService* service = nullptr;
};

// One user: a relay node, the order service over it, a wallet with XMR and BTC accounts and the
// exchange page on that wallet.
struct User : RelayUser {
    User(const std::string& enr, const QString& folder, const velkor::core::database::DatabaseSettings& store)
        : RelayUser(enr, folder) {
        notices = std::make_unique<QSignalSpy>(w.wallet.get(), &velkor::core::wallet::Wallet::WalletNotification);
        Join(*w.wallet, store, store.client_uuid.toString(QUuid::WithBraces));
        container = std::make_unique<ExchangePageWidget>(w.wallet.get(), &w.window);
        container->resize(1000, 1400);
        container->show();
        page = container->GetTradePage();
    }
    ~User() { container.reset(); }

    bool Connected() { return RelayUser::Connected(*w.wallet); }
    template <typename T>
    T* Child(const char* name) const {
        T* child = page->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Select(const QString& pair) {
        auto* pairs = Child<QComboBox>("currency_combo_box");
        pairs->setCurrentIndex(pairs->findText(pair));
    }
    // Fills one form by hand and sends it, confirming the placement.
    void Place(bool buy, const QString& price, const QString& amount) {
        const char* side = buy ? "buy" : "sell";
        Child<PriceWidget>((std::string(side) + "_price_edit").c_str())->SetLimitPriceText(price);
        Child<InputLineEdit>((std::string(side) + "_amount_line_edit").c_str())->setText(amount);
        Send(buy);
    }
    void Send(bool buy) {
        auto* action = Child<QPushButton>(buy ? "buy_push_button" : "sell_push_button");
        ASSERT_TRUE(action->isEnabled());
        const int before = service->GetOrders().size();
        ConfirmNextBox(page);
        action->click();
        ASSERT_TRUE(WaitUntil([&] { return int(service->GetOrders().size()) > before; }, 30000));
        // The reply ends the placement and empties the form; only then may the next one start.
        auto* amount = Child<InputLineEdit>(buy ? "buy_amount_line_edit" : "sell_amount_line_edit");
        ASSERT_TRUE(WaitUntil([&] { return amount->text().isEmpty(); }, 30000));
    }
    int ActiveOrdersPage() const { return Child<QStackedWidget>("active_orders_stacked_widget")->currentIndex(); }
    QString BookText(const char* view, int row, int column) const {
        return Child<QTableView>(view)->model()->index(row, column).data().toString();
    }
    bool TradeAnnounced() const {
        for (const auto& notice : *notices) {
            if (notice.at(1).toString().startsWith("New swap XMR/BTC: ")) {
                return true;
            }
        }
        return false;
    }

    TestWallet w;
    TestAccount* xmr = w.Add("XMR");
    TestAccount* btc = w.Add("BTC");
    std::unique_ptr<QSignalSpy> notices;
    std::unique_ptr<ExchangePageWidget> container;
    ExchangeTradePage* page = nullptr;
};

// go-waku's node program as the bootstrap node, and the folders of the nodes, in one temporary
// folder.
struct Network {
    QTemporaryDir dir;
    WakuNodeProgram program{"127.0.0.1", 60000, 9000, Folder("program").toStdString()};
    std::string enr = program.Start();

    QString Folder(const char* name) const {
        QDir(dir.path()).mkpath(name);
        return QDir(dir.path()).filePath(name);
    }
};

}  // namespace

TEST(TradePageOverTheRelay, AnOrderPlacedOnOnePageIsFilledFromTheOtherPagesOrderBook) {
    Network net;
    ASSERT_FALSE(net.enr.empty()) << "the node program did not start" << net.program.Report();

    User a(net.enr, net.Folder("a"), velkor::test::StoreIn(net.Folder("a-store"), 1));
    User b(net.enr, net.Folder("b"), velkor::test::StoreIn(net.Folder("b-store"), 2));
    ASSERT_TRUE(a.Connected());
    ASSERT_TRUE(b.Connected());
    for (User* user : {&a, &b}) {
        user->Select("XMR/BTC");
        user->xmr->EmitBalanceFromPool(Balance{5'000'000'000'000ULL, 0});  // 5 XMR
        user->btc->EmitBalanceFromPool(Balance{10'000'000, 0});             // 0.1 BTC
        ASSERT_TRUE(WaitUntil([&] { return user->Child<QLabel>("sell_available_balance_label")->text() == "5.00000000" &&
                                           user->Child<QLabel>("buy_available_balance_label")->text() == "0.10000000"; },
                              10000));
    }

    // A asks twice, B bids once below the asks: B's book shows both sides.
    a.Place(false, "0.005", "1");
    a.Place(false, "0.0052", "2");
    b.Place(true, "0.0045", "0.5");
    EXPECT_EQ(a.ActiveOrdersPage(), 1);

    // A cannot offer more XMR than the balance holds beside its open orders: 1 + 2 + 2.5 > 5. The
    // placement stops before the confirmation (a box shown by mistake is declined).
    QSignalSpy banners(&Informer::Instance(), &Informer::newMessage);
    QTimer decline;
    decline.setSingleShot(true);
    QObject::connect(&decline, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->findChild<QPushButton*>("cancel_push_button")->click();
        }
    });
    decline.start(0);
    a.Child<PriceWidget>("sell_price_edit")->SetLimitPriceText("0.006");
    a.Child<InputLineEdit>("sell_amount_line_edit")->setText("2.5");
    a.Child<QPushButton>("sell_push_button")->click();
    decline.stop();
    ASSERT_GE(banners.count(), 1);
    EXPECT_EQ(banners.last().at(0).value<Notification>().text,
              "Insufficient funds: available - 5 XMR, required - 5.5 XMR");
    EXPECT_EQ(a.service->GetOrders().size(), 2u);

    ASSERT_TRUE(WaitUntil([&] { return !b.BookText("order_book_sell_table_view", 1, 1).isEmpty(); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return !b.BookText("order_book_buy_table_view", 0, 2).isEmpty(); }, 30000));
    EXPECT_EQ(b.BookText("order_book_sell_table_view", 0, 1).toDouble(), 0.005);
    EXPECT_EQ(b.BookText("order_book_sell_table_view", 0, 2).toDouble(), 1.0);
    EXPECT_EQ(b.BookText("order_book_sell_table_view", 1, 2).toDouble(), 2.0);
    velkor::test::GrabForReview(*b.container, "trade-page-order-book");

    // B takes the best ask from its book: the click fills the buy form, BUY sends it.
    QTableView* asks = b.Child<QTableView>("order_book_sell_table_view");
    const QRect cell = asks->visualRect(asks->model()->index(0, 1));
    QTest::mouseClick(asks->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(b.Child<PriceWidget>("buy_price_edit")->GetLimitPriceText().toDouble(), 0.005);
    EXPECT_EQ(b.Child<InputLineEdit>("buy_amount_line_edit")->text().toDouble(), 1.0);
    EXPECT_EQ(b.Child<InputLineEdit>("buy_total_line_edit")->text().toDouble(), 0.005);
    std::optional<std::string> error;
    EXPECT_TRUE(b.page->ValidateBuyForm(error)) << error.value_or("");
    ConfirmNextBox(b.page);
    b.Child<QPushButton>("buy_push_button")->click();

    // Both wallets agree on the trade; the filled ask leaves both books and A's active orders.
    ASSERT_TRUE(WaitUntil([&] { return a.TradeAnnounced() && b.TradeAnnounced(); }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return a.service->GetOrders().size() == 1 && b.service->GetOrders().size() == 1; },
                          30000));
    ASSERT_TRUE(WaitUntil([&] { return b.BookText("order_book_sell_table_view", 1, 1).isEmpty(); }, 30000));
    EXPECT_EQ(b.BookText("order_book_sell_table_view", 0, 1).toDouble(), 0.0052);
    ASSERT_TRUE(WaitUntil([&] { return a.Child<QTableView>("active_orders_table_view")->model()->rowCount() == 1; },
                          30000));
    EXPECT_EQ(a.ActiveOrdersPage(), 1);
    velkor::test::GrabForReview(*a.container, "trade-page-after-trade");

    // B cancels its bid with the row's button; the list goes back to its empty page.
    QTableView* bOrders = b.Child<QTableView>("active_orders_table_view");
    ASSERT_TRUE(WaitUntil([&] { return bOrders->model()->rowCount() == 1; }, 30000));
    QPushButton* cancel = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (cancel = bOrders->viewport()->findChild<QPushButton*>("button")); }, 5000));
    cancel->click();
    ASSERT_TRUE(WaitUntil([&] { return b.service->GetOrders().empty() && b.ActiveOrdersPage() == 0; }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return a.BookText("order_book_buy_table_view", 0, 2).isEmpty(); }, 30000));

    // A's XMR shrinks below its open ask: the next check withdraws it and says so.
    a.xmr->EmitBalanceFromPool(Balance{1'000'000'000'000ULL, 0});  // 1 XMR against an ask of 2
    ASSERT_TRUE(WaitUntil([&] { return a.xmr->GetLastBalance() && a.xmr->GetLastBalance()->confirmed == 1'000'000'000'000ULL; }, 5000));
    QSignalSpy warnings(&Informer::Instance(), &Informer::newMessage);
    a.page->OnAutoDeleteOrdersTimerTimeout();
    ASSERT_GE(warnings.count(), 1);
    EXPECT_EQ(warnings.at(0).at(0).value<Notification>().text,
              "Some orders with XMR were automatically deleted due to insufficient balance");
    ASSERT_TRUE(WaitUntil([&] { return a.service->GetOrders().empty() && a.ActiveOrdersPage() == 0; }, 30000));
}

TEST(TradePageOverTheRelay, ReinstatedOrdersReachThePeersBookAndTheirSavedCopiesGoOnlyThen) {
    Network net;
    ASSERT_FALSE(net.enr.empty()) << "the node program did not start" << net.program.Report();
    // A: a wallet with its own store and app data, and an order service over a relay node of its
    // own; no page, only the dialog. The node outlives the wallet that holds the service.
    RelayUser aNode(net.enr, net.Folder("a"));
    velkor::test::StoredWallet a(nlohmann::json{{"common", nlohmann::json::object()}});
    aNode.Join(*a.wallet, a.settings, QString::fromStdString(a.clientId));
    User b(net.enr, net.Folder("b"), velkor::test::StoreIn(net.Folder("b-store"), 2));
    ASSERT_TRUE(aNode.Connected(*a.wallet));
    ASSERT_TRUE(b.Connected());
    b.Select("XMR/BTC");

    // Three asks A saved in an earlier run, oldest first; the user declines the second.
    using namespace velkor::core::orders;
    const auto xmr = velkor::test::TestnetCoin(*a.wallet->GetCoins(), "XMR");
    const auto btc = velkor::test::TestnetCoin(*a.wallet->GetCoins(), "BTC");
    Orders saved;
    const std::pair<const char*, const char*> asks[] = {{"saved-a", "0.005"}, {"saved-b", "0.006"}, {"saved-c", "0.007"}};
    int64_t created = 1700000000000;
    for (const auto& [id, price] : asks) {
        const float100_t total = float100_t(price);
        saved.push_back(std::make_shared<LimitOrder>(
            OrderOperation::Sell, id, OrderAsset(xmr->coin_uid, xmr->code, 1, 1, float100_t("0.5")),
            OrderAsset(btc->coin_uid, btc->code, total, total, 0), float100_t(price), OrderMaker(a.clientId, "04ab"),
            created++));
    }
    auto database = a.wallet->GetDatabase();
    ASSERT_TRUE(database->AddOrUpdateOrders(saved));
    const auto storedIds = [&] {
        std::optional<std::vector<OrderPtr>> stored;
        EXPECT_TRUE(database->GetAllOrders(stored, a.clientId));
        std::set<std::string> ids;
        for (const OrderPtr& order : stored.value_or(std::vector<OrderPtr>{})) {
            ids.insert(order->GetId());
        }
        return ids;
    };

    QPointer<RestoreOrders> dialog = new RestoreOrders(a.wallet.get(), saved, &a.window);
    ASSERT_EQ(dialog->GetModel()->GetOrder(1)->GetId(), "saved-b");
    dialog->GetModel()->SetChecked(dialog->GetModel()->index(1, 0), false);
    velkor::test::WhenModalRuns(dialog, [dialog] { dialog->findChild<QPushButton*>("restore_push_button")->click(); });
    dialog->exec();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isNull(); }, 30000));

    // The service took the two checked asks under ids of its own, and B's book shows them.
    const Orders placed = aNode.service->GetOrders();
    ASSERT_EQ(placed.size(), 2u);
    std::set<std::string> placedIds;
    for (const OrderPtr& order : placed) {
        placedIds.insert(order->GetId());
        EXPECT_EQ(order->GetId().size(), 32u);
    }
    ASSERT_TRUE(WaitUntil([&] { return !b.BookText("order_book_sell_table_view", 1, 1).isEmpty(); }, 30000));
    EXPECT_EQ(b.BookText("order_book_sell_table_view", 0, 1).toDouble(), 0.005);
    EXPECT_EQ(b.BookText("order_book_sell_table_view", 1, 1).toDouble(), 0.007);
    EXPECT_TRUE(b.BookText("order_book_sell_table_view", 2, 1).isEmpty());

    // A's store holds the placed copies only: the reinstated rows went once the service had them,
    // the declined one went too.
    EXPECT_TRUE(WaitUntil([&] { return storedIds() == placedIds; }, 10000));
    for (const auto& [id, price] : asks) {
        EXPECT_EQ(storedIds().count(id), 0u) << id;
    }
}
