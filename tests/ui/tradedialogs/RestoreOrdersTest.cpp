#include "app/notifications/Informer.h"
#include "app/wallet/Wallet.h"
#include "common/FastWalletKey.h"
#include "core/coins/Coins.h"
#include "core/database/IVelkorDatabase.h"
#include "core/orders/LimitOrder.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "ui/common/StoredWallet.h"
#include "ui/common/TestWallet.h"
#include "ui/common/UiTestHelpers.h"
#include "ui/exchange/ExchangePageWidget.h"
#include "ui/exchange/ExchangeTradePage.h"
#include "ui/models/OrdersTableModel.h"
#include "ui/tradedialogs/RestoreOrders.h"

#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace velkor::test::restore_orders_test {

using velkor::core::orders::OrderPtr;
using velkor::test::WaitUntil;
using velkor::test::WhenModalRuns;
using velkor::widgets::RestoreOrders;

namespace {

[[maybe_unused]] const bool kFastKey = (velkor::test::UseFastWalletKey(), true);

// A test-network wallet with its relay services built and not started: its order service
// exists and refuses to place orders, as while the relay is down.
struct SavedOrders : velkor::test::StoredWallet {
    const std::string& maker = clientId;

    // Saves XMR/BTC sells of this client, created in the order given.
    velkor::core::orders::Orders Save(const std::vector<std::string>& ids) {
        using namespace velkor::core::orders;
        const auto xmr = velkor::test::TestnetCoin(*wallet->GetCoins(), "XMR");
        const auto btc = velkor::test::TestnetCoin(*wallet->GetCoins(), "BTC");
        Orders orders;
        int64_t created = 1700000000000;
        for (const std::string& orderId : ids) {
            orders.push_back(std::make_shared<LimitOrder>(
                OrderOperation::Sell, orderId, OrderAsset(xmr->coin_uid, xmr->code, 1, 1, float100_t("0.5")),
                OrderAsset(btc->coin_uid, btc->code, float100_t("0.005"), float100_t("0.005"), 0),
                float100_t("0.005"), OrderMaker(maker, "04ab"), created++));
        }
        EXPECT_TRUE(wallet->GetDatabase()->AddOrUpdateOrders(orders));
        return orders;
    }

    std::set<std::string> StoredIds() const {
        std::optional<std::vector<OrderPtr>> stored;
        EXPECT_TRUE(wallet->GetDatabase()->GetAllOrders(stored, maker));
        std::set<std::string> ids;
        for (const OrderPtr& order : stored.value_or(std::vector<OrderPtr>{})) {
            ids.insert(order->GetId());
        }
        return ids;
    }
};

// Runs the dialog and presses `button` once it shows; answers whether the dialog deleted itself.
bool RunAndPress(QPointer<RestoreOrders> dialog, const char* button) {
    WhenModalRuns(dialog, [dialog, button] { dialog->findChild<QPushButton*>(button)->click(); });
    dialog->exec();
    return WaitUntil([&] { return dialog.isNull(); }, 10000);
}

}  // namespace

TEST(RestoreOrders, EveryOrderStartsCheckedAndAClickOnAnyCellTogglesItsRow) {
    SavedOrders s;
    const auto orders = s.Save({"a", "b", "c"});
    QPointer<RestoreOrders> dialog = new RestoreOrders(s.wallet.get(), orders, &s.window);
    auto* view = dialog->findChild<QTableView*>("orders_table_view");
    ASSERT_NE(view, nullptr);
    auto* model = dialog->GetModel();
    ASSERT_EQ(model->rowCount(), 3);
    dialog->show();
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(model->IsChecked(model->index(row, 0)));
    }
    velkor::test::GrabForReview(*dialog, "restore-orders");
    // The Amount cell of the second row, then its check-box cell: one toggle each.
    const QModelIndex amount = model->index(1, 4);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(amount).center());
    EXPECT_FALSE(model->IsChecked(amount));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(1, 0)).center());
    EXPECT_TRUE(model->IsChecked(amount));
    EXPECT_TRUE(model->IsChecked(model->index(0, 0)));
    delete dialog;
}

TEST(RestoreOrders, CancelDeletesEverySavedOrderOfTheList) {
    SavedOrders s;
    const auto listed = s.Save({"a", "b"});
    s.Save({"kept"});
    QPointer<RestoreOrders> dialog = new RestoreOrders(s.wallet.get(), listed, &s.window);
    dialog->GetModel()->SetChecked(dialog->GetModel()->index(0, 0), false);
    ASSERT_TRUE(RunAndPress(dialog, "cancel_push_button"));
    EXPECT_EQ(s.StoredIds(), std::set<std::string>{"kept"});
}

TEST(RestoreOrders, OrdersTheServiceDoesNotTakeStaySavedAndUncheckedOnesGo) {
    SavedOrders s;
    ASSERT_NE(s.wallet->GetOrderService(), nullptr);
    ASSERT_FALSE(s.wallet->GetOrderService()->IsConnected());
    const auto listed = s.Save({"a", "b", "c"});
    QPointer<RestoreOrders> dialog = new RestoreOrders(s.wallet.get(), listed, &s.window);
    auto* model = dialog->GetModel();
    // Rows come by creation time: "b" is the second.
    ASSERT_EQ(model->GetOrder(1)->GetId(), "b");
    model->SetChecked(model->index(1, 0), false);
    ASSERT_TRUE(RunAndPress(dialog, "restore_push_button"));
    // The service refused "a" and "c" (the relay is down): their saved copies are the only ones
    // left, so they stay to be offered again; "b" was declined and is gone.
    EXPECT_EQ(s.StoredIds(), (std::set<std::string>{"a", "c"}));
    EXPECT_TRUE(s.wallet->GetOrderService()->GetOrders().empty());

    // Reinstating none still removes the declined ones.
    QPointer<RestoreOrders> second = new RestoreOrders(s.wallet.get(), {listed[0], listed[2]}, &s.window);
    second->GetModel()->SetChecked(second->GetModel()->index(0, 0), false);
    second->GetModel()->SetChecked(second->GetModel()->index(1, 0), false);
    ASSERT_TRUE(RunAndPress(second, "restore_push_button"));
    EXPECT_TRUE(s.StoredIds().empty());
}

TEST(RestoreOrders, TheTradePageOffersTheOrdersItLoadedAndTheAnswerReachesTheStore) {
    SavedOrders s;
    const auto listed = s.Save({"a", "b"});
    ExchangePageWidget container(s.wallet.get(), &s.window);
    ExchangeTradePage* page = container.GetTradePage();
    ASSERT_NE(page, nullptr);
    // Nothing is offered for an empty list.
    Q_EMIT page->OrdersLoaded({});
    QTest::qWait(20);
    EXPECT_TRUE(page->findChildren<RestoreOrders*>().isEmpty());

    // The page's queued slot runs the dialog modally: a timer answers it from inside that run.
    bool offered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, page, [&] {
        for (RestoreOrders* dialog : page->findChildren<RestoreOrders*>()) {
            if (dialog->isVisible()) {
                answer.stop();
                offered = dialog->GetModel()->rowCount() == 2;
                dialog->findChild<QPushButton*>("cancel_push_button")->click();
            }
        }
    });
    answer.start(20);
    Q_EMIT page->OrdersLoaded(listed);
    ASSERT_TRUE(WaitUntil([&] { return offered; }, 10000));
    EXPECT_TRUE(WaitUntil([&] { return s.StoredIds().empty(); }, 10000));
}
}  // namespace velkor::test::restore_orders_test
