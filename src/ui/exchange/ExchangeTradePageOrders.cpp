// Placing, cancelling and watching the user's orders on the trade page, and the order book of the
// selected pair.

#include "ui/exchange/ExchangeTradePage.h"

#include "app/notifications/Informer.h"
#include "app/notifications/UpdateNotices.h"
#include "app/utils/DecimalUtils.h"
#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/currencies/CurrencyPair.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/indexservice/IndexService.h"
#include "core/orders/FloatingOrder.h"
#include "core/orders/LimitOrder.h"
#include "core/orders/LotSizes.h"
#include "core/orders/orderbook/OrderBookTable.h"
#include "core/orders/orderbook/OrderBookTablePool.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "core/trades/Trade.h"
#include "ui/tradedialogs/OrderOptimization.h"
#include "ui/tradedialogs/RestoreOrders.h"
#include "ui/exchange/ExchangeTradePageFormSide.h"
#include "ui/models/OrderBookTableModel.h"
#include "ui/models/OrdersTableModel.h"
#include "ui/widgets/InputLineEdit.h"
#include "updater/Updater.h"

#include "ui_TradeFormsPanel.h"
#include "ui_TradeOrderBookPanel.h"
#include "ui_TradePairPanel.h"

#include <QComboBox>
#include <QMetaObject>
#include <QDateTime>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

#include <algorithm>

using velkor::core::orders::ConstOrderPtr;
using velkor::core::orders::IOrder;
using velkor::core::orders::OrderAsset;
using velkor::core::orders::OrderOperation;
using velkor::core::orders::OrderPtr;
using velkor::core::orders::Orders;
using velkor::utils::ParseFloat100;

namespace {

// Carries the user's orders from the form to the order service and handles what comes back. A
// click leads through validation, a funds check on a trial order and a confirmation dialog to one
// request; its reply is matched by request id, while a running timer marks the request as pending.
// Cancelling follows the same scheme with its own id and timer. Order events feed a pool of
// tables, from which a delayed update fills the order book of the selected pair. Another timer
// withdraws orders that the balance no longer covers.
std::string PairKey(const IOrder& order) {
    return order.GetAlphaAsset().coin_uid + "/" + order.GetBetaAsset().coin_uid;
}

// The asset an order gives away: the beta asset of a buy, the alpha asset otherwise.
const OrderAsset& SpentAsset(const IOrder& order) {
    // Checks against a balance go through here. For 2 XMR at 0.005 BTC a buy gives the 0.01 BTC
    // side and a sell the 2 XMR side.
    return order.GetOperation() == OrderOperation::Buy ? order.GetBetaAsset() : order.GetAlphaAsset();
}

// Decimal places of a level text once trailing zeros are dropped ("0.10" gives 1).
int LevelDecimals(const QString& level) {
    const int point = level.indexOf('.');
    // A whole-number level such as "10" has no point and needs no decimals; its trailing zero must
    // not be dropped.
    if (point < 0) {
        return 0;
    }
    QString fraction = level.mid(point + 1);
    // For "0.00" the loop removes both zeros and stops at the empty string, giving 0.
    while (fraction.endsWith('0')) {
        fraction.chop(1);
    }
    return fraction.size();
}

}  // namespace

// ---- Rates and the order book ------------------------------------------------------------------

ExchangeTradePage::CurrencyPairPtr ExchangeTradePage::GetSelectedCurrencyPair() const {
    // A null result means that no pair is selected or that the pair list is not there yet; callers
    // test for it before using the precisions.
    if (!base_coin || !quote_coin || !wallet->GetCurrencyPairs()) {
        return nullptr;
    }
    return wallet->GetCurrencyPairs()->Find(base_coin, quote_coin);
}

// The index rate of the pair comes first; the quotient of two dollar prices is used only when no
// index rate is stored. The result is 0 when there is no usable rate, so callers test for a value
// above 0.
double ExchangeTradePage::GetRate(const std::string& base, const std::string& quote) const {
    if (base.empty() && quote.empty()) {
        return 0;
    }
    double rate = 0;
    if (const auto index = index_rates.find(base + "/" + quote); index != index_rates.end() && index->second) {
        rate = *index->second;
    } else {
        const auto basePrice = market_infos.find(base + "/USD");
        const auto quotePrice = market_infos.find(quote + "/USD");
        if (basePrice != market_infos.end() && quotePrice != market_infos.end() && basePrice->second &&
            quotePrice->second) {
            const auto b = basePrice->second->GetPrice();
            const auto q = quotePrice->second->GetPrice();
            if (b && q) {
                // With 150 dollars for the base and 30000 for the quote, the rate is 150 / 30000 =
                // 0.005 quote coins per base coin.
                rate = *b / *q;
            }
        }
    }
    // A rate that is not finite (a quote price of 0) is no rate: nothing may be priced from it.
    return std::isfinite(rate) && rate > 0 ? rate : 0;
}

// Regroups the pool's tables for the selected pair at the chosen price level and hands them to the
// two models. It returns early, leaving the models as they are, while the pair, the pool, the
// level or the pair list is missing.
void ExchangeTradePage::UpdateOrderBook() {
    // A direct call also covers a pending delayed update, so the timer is stopped to avoid doing
    // the work twice.
    order_book_update_timer->stop();
    if (!currency_pair || !order_book_table_pool) {
        return;
    }
    const QVariant data = pair_ui->currency_combo_box->currentData(Qt::UserRole);
    if (pair_ui->currency_combo_box->currentIndex() < 0 || !data.canConvert<CurrencyPairData>()) {
        return;
    }
    const std::string key = std::get<1>(data.value<CurrencyPairData>());
    QComboBox* levels = book_ui->order_book_price_group_level_combo_box;
    if (levels->currentIndex() < 0 || !wallet->GetCurrencyPairs()) {
        return;
    }
    const QString level = levels->currentText();
    const auto* client = wallet->GetOrderService();
    const Orders ownOrders = client ? client->GetOrders() : Orders{};
    // The level must be set before grouping, and grouping must come before GetTables, which
    // supplies the rows shown below.
    order_book_table_pool->SetPriceGroupLevel(key, level.toStdString());
    try {
        order_book_table_pool->GroupPriceLevels(wallet->GetCurrencyPairs(), key,
                                                velkor::models::OrderBookTableModel::kLevelRows, ownOrders);
    } catch (const std::exception& error) {
        VLOG_ERROR(velkor::log::Main) << "Failed to group the order book of " << key << ": " << error.what();
    }
    // Prices are shown with as many decimals as the group level has, so a level of "0.01" gives
    // two.
    const int decimals = LevelDecimals(level);
    order_book_buy_model->SetPricePrecision(decimals);
    order_book_sell_model->SetPricePrecision(decimals);
    const auto [buy, sell] = order_book_table_pool->GetTables(key);
    if (buy && sell) {
        order_book_buy_model->Update(currency_pair, velkor::core::orders::CopyLevels(*buy));
        order_book_sell_model->Update(currency_pair, velkor::core::orders::CopyLevels(*sell));
    } else {
        // Empty tables are passed instead of skipping the update, so rows of the previous pair do
        // not stay on screen.
        order_book_buy_model->Update(currency_pair, std::make_shared<velkor::core::orders::OrderBookTable>());
        order_book_sell_model->Update(currency_pair, std::make_shared<velkor::core::orders::OrderBookTable>());
    }
}

void ExchangeTradePage::ScheduleOrderBookUpdate() {
    // An active timer is not restarted. A burst of order events thus ends in one update, and a
    // steady stream cannot keep pushing it back.
    if (!order_book_update_timer->isActive()) {
        order_book_update_timer->start();
    }
}

// Files one order event in the pool: kind 0 adds, 1 updates and any other value removes. Events of
// other pairs are filed too, so their books are ready when selected; the view is refreshed only
// for the selected pair.
void ExchangeTradePage::OnOrderEvent(const ConstOrderPtr& constOrder, int kind) {
    if (!base_coin || !quote_coin || !constOrder) {
        return;
    }
    // The pool files rows made from the order; it never changes the order itself.
    const OrderPtr order = std::const_pointer_cast<IOrder>(constOrder);
    // The pool is keyed by coin uids, unlike the rate subscriptions, which are named by coin
    // codes. The two kinds of key must not be mixed.
    const std::string key = PairKey(*order);
    const std::string selected = base_coin->coin_uid + "/" + quote_coin->coin_uid;
    try {
        if (kind == 0) {
            order_book_table_pool->AddOrder(key, order);
        } else if (kind == 1) {
            order_book_table_pool->UpdateOrder(key, order);
        } else {
            order_book_table_pool->RemoveOrder(key, order);
            const auto [buy, sell] = order_book_table_pool->GetTables(key);
            // A pair counts as empty when a table is missing or when neither side has source rows
            // left; one remaining bid or ask keeps its rate subscribed.
            const bool empty = !buy || !sell || (buy->GetSourceData().empty() && sell->GetSourceData().empty());
            if (empty) {
                // pair_coins leads from the uid key back to the coins, whose codes name the
                // subscription. UnsubscribePairRate still refuses for the selected pair and for
                // pairs with the user's floating orders.
                if (const auto coins = pair_coins.find(key); coins != pair_coins.end()) {
                    UnsubscribePairRate(coins->second.first->code, coins->second.second->code);
                }
            }
        }
    } catch (const std::exception& error) {
        VLOG_WARN(velkor::log::Main) << "Order event not filed: " << error.what();
    }
    // This runs even after an exception above, so the view is redrawn from whatever the pool
    // holds.
    if (key == selected) {
        ScheduleOrderBookUpdate();
    }
}

// ---- Placing -------------------------------------------------------------------------------------

void ExchangeTradePage::OnBuyPushButtonClicked() {
    OnActionPushButtonClicked(BuySide());
}

void ExchangeTradePage::OnSellPushButtonClicked() {
    OnActionPushButtonClicked(SellSide());
}

// Shared by both buttons; the side supplies the widgets, operation and lot sizes. Each check
// returns before an order exists, so a refused form has no effect beyond a message.
void ExchangeTradePage::OnActionPushButtonClicked(const FormSide& side) {
    if (!base_coin || !quote_coin) {
        return;
    }
    std::optional<std::string> error;
    if (!ValidateForm(side, error)) {
        // Validation can fail without a text; the click then ends silently.
        if (error) {
            Informer::Post(3, QString::fromStdString(*error));
        }
        return;
    }
    std::string price;
    std::string factor;
    if (!GetPriceAndFactor(side.price, price, factor)) {
        Informer::Post(4, tr("Invalid price or percent"));
        return;
    }
    const auto lot = side.buy ? GetBuyLotSize() : GetSellLotSize();
    if (!lot) {
        Informer::Post(4, tr("Invalid lot"));
        return;
    }
    // The amount as the form read it ("5." goes as "5").
    const auto amount = ReadAmount(side.amount->text());
    if (!amount) {
        return;
    }
    // CreateOrder reads these numbers: 1 makes a limit order, anything else a floating one.
    const int type = side.price->GetMode() == velkor::widgets::PriceWidget::Floating ? 2 : 1;
    PlaceOrders(type, side.operation, price, *amount, side.total->text().toStdString(), *lot, factor, *side.lots);
}

// Works in stages: split the amount into lots, test the funds with a trial order, let the user
// confirm the rows, then build one order per chosen row and send them together. Leaving at any
// stage sends nothing.
void ExchangeTradePage::PlaceOrders(int order_type, int operation, const std::string& price, const std::string& amount,
                                    const std::string& total, const std::string& lot_size, const std::string& percent,
                                    const velkor::core::orders::LotSizes& lot_sizes) {
    const bool optimized = lot_size == "Optimized";
    std::optional<velkor::core::orders::LotSplit> split;
    // The trial order needs a numeric lot size. "Optimized" is not a number, so in that case the
    // multiple found for the amount takes its place.
    std::string probeLot = lot_size;
    try {
        if (optimized) {
            const auto multiple = lot_sizes.IsLotMultiple(amount);
            if (!multiple) {
                Informer::Post(4, tr("Failed to determine lot size"));
                return;
            }
            probeLot = *multiple;
        }
        // If this throws, split stays empty and the method goes on, so that a lack of funds is
        // reported before the lot problem.
        split = lot_sizes.AmountToLots(amount);
    } catch (const std::exception& error) {
        VLOG_WARN(velkor::log::Main) << "Lot sizes refused the amount: " << error.what();
    }
    // The funds check runs for every placement, whatever the lot size: an order the balance
    // cannot pay for would only fail later, in the middle of a swap.
    const OrderPtr probe = CreateOrder(order_type, operation, price, amount, total, probeLot, percent);
    if (!probe) {
        return;
    }
    std::optional<std::string> error;
    if (!CheckPlaceOrderAbility(probe, error)) {
        // No text is set when the account is missing, so that case ends without a message.
        if (error) {
            Informer::Post(3, QString::fromStdString(*error));
        }
        return;
    }
    if (!split) {
        Informer::Post(4, tr("The entered amount cannot be divided into lots"));
        return;
    }
    std::vector<OptimizationRow> rows;
    if (optimized) {
        // The optimized split can hold parts with different lot sizes; each part becomes one row
        // in the dialog and, if chosen, one order.
        for (const auto& part : split->parts) {
            rows.push_back({base_coin->code, base_coin->coin_uid, part.amount, part.lot_size, part.count.str(), "---"});
        }
    } else {
        // The division is rounded up so a remainder counts as a further fill: an amount of 1 with
        // lots of 0.3 gives 3.33, hence 4.
        const float100_t fills = boost::multiprecision::ceil(float100_t(ParseFloat100(amount) / ParseFloat100(lot_size)));
        rows.push_back({base_coin->code, base_coin->coin_uid, amount, lot_size,
                        velkor::utils::DecimalToString(fills, 0, true), "---"});
    }
    auto chosen = ConfirmOrders(operation, rows, amount, total, price, lot_size);
    // No value means the dialog was not accepted and needs no message; an accepted dialog with
    // nothing selected is reported below.
    if (!chosen) {
        return;
    }
    if (chosen->empty()) {
        Informer::Post(3, tr("No orders selected"));
        return;
    }
    // Largest amount first. The orders are created in this sequence, so the largest also gets the
    // earliest creation time.
    std::sort(chosen->begin(), chosen->end(), [](const OptimizationRow& a, const OptimizationRow& b) {
        return ParseFloat100(a.amount) > ParseFloat100(b.amount);
    });
    Orders orders;
    const float100_t priceValue = ParseFloat100(price);
    for (const OptimizationRow& row : *chosen) {
        // The total is worked out again per row, because the form's total belongs to the whole
        // amount. At a price of 0.005, rows of 2 and 1 get 0.01 and 0.005.
        const float100_t rowTotal = priceValue * ParseFloat100(row.amount);
        const std::string totalText =
            velkor::utils::DecimalToString(rowTotal, static_cast<unsigned>(std::max(0, currency_pair->total_precision)), true);
        OrderPtr order = CreateOrder(order_type, operation, price, row.amount, totalText, row.lot_size, percent);
        // One order that cannot be created drops the whole batch; sending comes after the loop, so
        // no part of it has gone out.
        if (!order) {
            return;
        }
        orders.push_back(std::move(order));
        // Creation times order the user's list; keep them distinct.
        QThread::msleep(1);
    }
    if (!orders.empty()) {
        SendOrders(std::move(orders));
    }
}

// Shows the rows for confirmation and returns the chosen ones, or no value when the dialog was not
// accepted. The trial trade built here goes to the dialog alone and is not sent from this method.
std::optional<std::vector<ExchangeTradePage::OptimizationRow>> ExchangeTradePage::ConfirmOrders(
    int operation, const std::vector<OptimizationRow>& rows, const std::string& amount, const std::string& total,
    const std::string& price, const std::string& lot_size) {
    // A trial trade of the whole amount for the fee estimate: the order and its mirror.
    const OrderAsset alpha(base_coin->coin_uid, base_coin->code, ParseFloat100(amount), 0, 0);
    const OrderAsset beta(quote_coin->coin_uid, quote_coin->code, ParseFloat100(total), 0, 0);
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    const auto side = static_cast<OrderOperation>(operation);
    // A trade needs two opposite orders, so the mirror takes the other operation with the same
    // assets and price.
    const auto mirror = side == OrderOperation::Buy ? OrderOperation::Sell : OrderOperation::Buy;
    auto maker = std::make_shared<velkor::core::orders::LimitOrder>(side, std::string(), alpha, beta, ParseFloat100(price),
                                                                   velkor::core::orders::OrderMaker(), now);
    auto taker = std::make_shared<velkor::core::orders::LimitOrder>(mirror, std::string(), alpha, beta,
                                                                   ParseFloat100(price),
                                                                   velkor::core::orders::OrderMaker(), now);
    auto trade = std::make_shared<velkor::core::trades::Trade>(std::string(), alpha, beta, maker, taker);

    Informer::Instance().ShowBusyOverlay(tr("Placing order..."));
    auto* dialog = new velkor::widgets::OrderOptimization(wallet, this);
    dialog->Populate(operation, trade, rows);
    if (lot_size == "Optimized") {
        dialog->SetBreakdownVisible(true);
        dialog->SetText(tr("Send as multiple orders to minimize blockchain fees"));
    } else {
        dialog->SetBreakdownVisible(false);
        dialog->SetText(tr("User defined lot size %1").arg(QString::fromStdString(lot_size)));
    }
    // exec blocks here in its own event loop until the user answers.
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The selection is copied out before StopFeeWorker, since the dialog may delete itself after
    // that call and must not be read any more.
    const auto selected = dialog->GetSelectedOrders();
    // The dialog deletes itself once its fee worker has ended.
    dialog->StopFeeWorker();
    Informer::Instance().HideBusyOverlay();
    if (!accepted) {
        return std::nullopt;
    }
    return selected;
}

// Builds an order from the form's texts without sending it. Exceptions from parsing or from the
// constructors are caught and logged, so callers need to test just for null.
OrderPtr ExchangeTradePage::CreateOrder(int order_type, int operation, const std::string& price,
                                        const std::string& amount, const std::string& total,
                                        const std::string& lot_size, const std::string& percent) const {
    if (!base_coin || !quote_coin) {
        return nullptr;
    }
    try {
        const float100_t amountValue = ParseFloat100(amount);
        const float100_t totalValue = ParseFloat100(total);
        // A new order is unfilled, so the first two amounts of each asset start out equal. The lot
        // size belongs to the base coin; the quote asset gets 0.
        OrderAsset alpha(base_coin->coin_uid, base_coin->code, amountValue, amountValue, ParseFloat100(lot_size));
        OrderAsset beta(quote_coin->coin_uid, quote_coin->code, totalValue, totalValue, 0);
        const auto side = static_cast<OrderOperation>(operation);
        const int64_t now = QDateTime::currentMSecsSinceEpoch();
        if (order_type == 1) {
            return std::make_shared<velkor::core::orders::LimitOrder>(side, std::string(), alpha, beta,
                                                                      ParseFloat100(price),
                                                                      velkor::core::orders::OrderMaker(), now);
        }
        return std::make_shared<velkor::core::orders::FloatingOrder>(side, std::string(), alpha, beta,
                                                                     ParseFloat100(price), ParseFloat100(percent),
                                                                     velkor::core::orders::OrderMaker(), now);
    } catch (const std::exception& error) {
        VLOG_WARN(velkor::log::Main) << "Order not created: " << error.what();
        return nullptr;
    }
}

// Adds up what the order and the user's existing orders spend of the same coin, plus a swap fee
// for a native coin, and compares it with the balance. With a balance of 10 and 6 already tied up,
// an order for 5 needs 11 and is refused.
bool ExchangeTradePage::CheckPlaceOrderAbility(const OrderPtr& order, std::optional<std::string>& error) const {
    error.reset();
    const bool buy = order->GetOperation() == OrderOperation::Buy;
    const CoinPtr& paying = buy ? quote_coin : base_coin;
    float100_t required = SpentAsset(*order).current_amount;
    if (const auto* client = wallet->GetOrderService()) {
        for (const OrderPtr& own : client->GetOrders()) {
            const auto& spent = SpentAsset(*own);
            // Orders on other pairs count too when they spend this coin, and those that merely
            // receive it do not. Coins are compared by uid, not by code.
            if (spent.coin_uid == paying->coin_uid) {
                required += spent.current_amount;
            }
        }
    }
    velkor::core::accounts::IAccount* account = wallet->FindAccount(paying->coin_uid);
    if (account == nullptr) {
        VLOG_ERROR(velkor::log::Main) << "Account not found!";
        return false;
    }
    const auto balance = account->GetLastBalance();
    // An unknown balance is refused with its own text instead of being treated as 0.
    if (!balance) {
        error = tr("The balance of %1 is not known yet").arg(QString::fromStdString(paying->code)).toStdString();
        return false;
    }
    // A native coin also pays the swap's own transactions.
    if (paying->token_type == velkor::core::coins::TokenType::Native) {
        // SwapFeeOfCoin may have no estimate yet; the check then goes on without a fee.
        if (const auto fee = SwapFeeOfCoin(order->GetOperation() == OrderOperation::Buy ? 1 : 2, paying->coin_uid)) {
            required += paying->coin_value.FromSmallestUnits(uint256_t(*fee));
        }
    }
    // The confirmed part is converted to a signed type before adding, so a sum below zero stays
    // negative instead of wrapping.
    const float100_t available =
        paying->coin_value.FromSmallestUnits(int256_t(int256_t(balance->confirmed) + balance->unconfirmed));
    // A comparison with NaN is false, so without this test a NaN requirement would pass as
    // affordable.
    const bool finite = boost::multiprecision::isfinite(required) && boost::multiprecision::isfinite(available);
    if (!finite || required > available) {
        const QString code = QString::fromStdString(paying->code);
        error = tr("Insufficient funds: available - %1 %2, required - %3 %4")
                    .arg(QString::fromStdString(paying->coin_value.ToString(available)), code,
                         QString::fromStdString(paying->coin_value.ToString(required)), code)
                    .toStdString();
        return false;
    }
    return true;
}

void ExchangeTradePage::SendOrders(Orders orders) {
    // The running timer doubles as the mark of a pending request, so a second batch is not sent
    // while one waits for its reply.
    if (wait_order_placing_timer->isActive()) {
        return;
    }
    auto* client = wallet->GetOrderService();
    if (client == nullptr || !client->IsConnected()) {
        Informer::Post(3, tr("Client is not connected"));
        VLOG_WARN(velkor::log::Main) << "Client is not connected";
        return;
    }
    // The batch is kept until the reply, because OnOrderClientReceivedResponse looks at its
    // operations to decide which form to reset.
    placing_orders = std::move(orders);
    Informer::Instance().ShowBusyOverlay(tr("Placing orders..."));
    wait_order_placing_timer->stop();
    wait_order_placing_timer->start();
    const auto [requestId, sent] = client->AddOrders(placing_orders);
    // Overlay, timer and stored batch were set up before the call, so a failed send has to undo
    // all three or the page would stay blocked.
    if (!sent || requestId.empty()) {
        placing_orders.clear();
        wait_order_placing_timer->stop();
        Informer::Instance().HideBusyOverlay();
        Informer::Post(4, tr("Failed to place orders"));
        VLOG_WARN(velkor::log::Main) << "Failed to place orders";
        return;
    }
    placing_request_id = requestId;
}

// Sends changed orders, for example repriced floating ones, without overlay, timer or stored id.
// The user did not ask for this request, so its failure is only logged.
void ExchangeTradePage::AmendOrders(Orders orders) {
    auto* client = wallet->GetOrderService();
    if (client == nullptr || !client->IsConnected()) {
        VLOG_WARN(velkor::log::Main) << "Client is not connected";
        return;
    }
    if (orders.empty()) {
        VLOG_VERBOSE(velkor::log::Main) << "There are no amended orders";
        return;
    }
    const auto [requestId, sent] = client->AmendOrders(std::move(orders));
    if (!sent || requestId.empty()) {
        VLOG_WARN(velkor::log::Main) << "Failed to amend orders";
    }
}

// ---- Own orders ----------------------------------------------------------------------------------

void ExchangeTradePage::OnActiveOrdersButtonClicked(QModelIndex index, bool) {
    // Clicks outside the cancel column are ignored, and so is a click while an earlier
    // cancellation still waits for its reply.
    if (index.column() != velkor::models::OrdersTableModel::kCancelColumn || wait_order_canceling_timer->isActive() ||
        index.row() < 0) {
        return;
    }
    const OrderPtr order = active_orders_model->GetOrder(static_cast<size_t>(index.row()));
    auto* client = wallet->GetOrderService();
    if (!order || client == nullptr) {
        return;
    }
    // The state is read once, before the call, so that showing the overlay and waiting for a reply
    // rest on the same answer.
    const bool connected = client->IsConnected();
    if (connected) {
        Informer::Instance().ShowBusyOverlay(tr("Canceling order..."));
        wait_order_canceling_timer->stop();
        wait_order_canceling_timer->start();
    }
    // The deletion is handed to the client even while it is disconnected, but then no reply is
    // awaited: no timer runs and no id is stored.
    const auto [requestId, sent] = client->DeleteOrders({order->GetId()});
    if (!connected) {
        return;
    }
    if (!sent || requestId.empty()) {
        wait_order_canceling_timer->stop();
        Informer::Instance().HideBusyOverlay();
        Informer::Post(4, tr("Failed to cancel order"));
        VLOG_WARN(velkor::log::Main) << "Failed to cancel order";
        return;
    }
    canceling_request_id = requestId;
}

// Replies are told apart by request id. One that matches neither stored id, such as a late reply
// after the user gave up or the reply to an amendment, is ignored.
void ExchangeTradePage::OnOrderClientReceivedResponse(QString request_id, bool success, QString message) {
    const std::string id = request_id.toStdString();
    // An empty stored id means nothing is pending; the test keeps a reply with an empty id from
    // matching it.
    if (!placing_request_id.empty() && id == placing_request_id) {
        const bool anyBuy = std::any_of(placing_orders.begin(), placing_orders.end(),
                                        [](const OrderPtr& o) { return o->GetOperation() == OrderOperation::Buy; });
        const bool anySell = std::any_of(placing_orders.begin(), placing_orders.end(),
                                         [](const OrderPtr& o) { return o->GetOperation() != OrderOperation::Buy; });
        if (anyBuy) {
            ResetBuyForm();
            forms_ui->buy_amount_line_edit->setFocus();
        }
        if (anySell) {
            ResetSellForm();
            forms_ui->sell_amount_line_edit->setFocus();
        }
        placing_orders.clear();
        placing_request_id.clear();
        Informer::Post(success ? 2 : 4, success ? tr("Orders placed") : message);
        // The overlay is taken down only when the timer still runs, as the two are switched on and
        // off together.
        if (wait_order_placing_timer->isActive()) {
            wait_order_placing_timer->stop();
            Informer::Instance().HideBusyOverlay();
        }
        UpdateForms();
    } else if (!canceling_request_id.empty() && id == canceling_request_id) {
        canceling_request_id.clear();
        Informer::Post(success ? 2 : 4, success ? tr("Orders canceled") : message);
        if (wait_order_canceling_timer->isActive()) {
            wait_order_canceling_timer->stop();
            Informer::Instance().HideBusyOverlay();
        }
    }
}

namespace {

// The prompt of a request that waits too long for its reply: true to keep waiting (the timer runs
// again), false to give up. The timer is stopped while the prompt is open, so no second one comes.
bool KeepWaiting(QTimer* timer, const QString& question) {
    // The prompt has its own event loop in which timers still fire, so the timer has to stop
    // before the box opens.
    timer->stop();
    if (Informer::Instance().ShowMessageBox(QObject::tr("WARNING"), question, QObject::tr("YES"), QObject::tr("NO"))) {
        timer->start();
        return true;
    }
    Informer::Instance().HideBusyOverlay();
    return false;
}

}  // namespace

void ExchangeTradePage::OnWaitOrderPlacingTimerTimeout() {
    // The order of the two tests matters: with the timer stopped nothing is pending, and the user
    // is not asked. KeepWaiting returns false only after stopping the timer and hiding the
    // overlay, so neither is repeated below.
    if (!wait_order_placing_timer->isActive() ||
        KeepWaiting(wait_order_placing_timer, tr("Orders sending timeout exceeded. Continue waiting?"))) {
        return;
    }
    // With the id cleared, a reply that arrives after giving up no longer matches and cannot reset
    // a form the user has started to fill again.
    placing_orders.clear();
    placing_request_id.clear();
    Informer::Post(3, tr("Failed to publish orders"));
    VLOG_WARN(velkor::log::Main) << "Failed to publish orders";
}

void ExchangeTradePage::OnWaitOrderCancelingTimerTimeout() {
    if (!wait_order_canceling_timer->isActive() ||
        KeepWaiting(wait_order_canceling_timer, tr("Order canceling timeout exceeded. Continue waiting?"))) {
        return;
    }
    // Forgetting the id makes a late reply pass unnoticed and leaves the page ready for another
    // cancellation.
    canceling_request_id.clear();
    Informer::Post(3, tr("Failed to cancel order"));
    VLOG_WARN(velkor::log::Main) << "Failed to cancel order";
}

void ExchangeTradePage::OnOrderClientDisconnected() {
    // Orders of the lost connection are dropped by starting with a new pool; the update that
    // follows redraws the book from it.
    order_book_table_pool = std::make_shared<velkor::core::orders::OrderBookTablePool>();
    UpdateOrderBook();
    // Handles are released directly here, since UnsubscribePairRate would refuse the selected pair
    // and pairs with floating orders, and would erase entries during this loop.
    for (const auto& [name, handle] : index_subscriptions) {
        velkor::core::indexservice::IndexService::Instance()->UnsubscribeCoinRate(name, handle);
    }
    // The map must be empty before the selected pair is subscribed again, because
    // SubscribePairRate refuses a name it still finds there.
    index_subscriptions.clear();
    if (base_coin && quote_coin) {
        SubscribePairRate(base_coin->code, quote_coin->code);
    }
}

// Works in two passes: the first groups the user's orders by the coin they spend and notes the
// funds of that coin, the second withdraws what the funds do not cover. A buy of XMR/BTC and a
// sell of BTC/LTC share a group, as both spend BTC.
void ExchangeTradePage::OnAutoDeleteOrdersTimerTimeout() {
    auto* client = wallet->GetOrderService();
    if (client == nullptr) {
        return;
    }
    struct Group {
        std::string code;
        Orders orders;
    };
    std::map<std::string, Group> groups;
    std::map<std::string, float100_t> available;
    for (const OrderPtr& order : client->GetOrders()) {
        const auto& spent = SpentAsset(*order);
        auto [entry, created] = groups.try_emplace(spent.coin_uid);
        // The account and its balance are looked up once per coin, when its first order turns up.
        if (created) {
            entry->second.code = spent.coin_code;
            auto* account = wallet->FindAccount(spent.coin_uid);
            // A missing account ends the pass here; nothing has been withdrawn yet, because
            // deletions start in the second loop.
            if (account == nullptr) {
                VLOG_ERROR(velkor::log::Main) << "Account not found!";
                return;
            }
            // A balance that is unknown or cannot be converted leaves no entry in the map. The
            // second pass then skips the coin instead of treating it as having no funds.
            if (const auto balance = account->GetLastBalance(); balance && account->GetCoin()) {
                try {
                    available[spent.coin_uid] = account->GetCoin()->coin_value.FromSmallestUnits(
                        int256_t(int256_t(balance->confirmed) + balance->unconfirmed));
                } catch (const std::exception&) {
                }
            }
        }
        entry->second.orders.push_back(order);
    }
    for (auto& [uid, group] : groups) {
        const auto funds = available.find(uid);
        if (funds == available.end()) {
            continue;
        }
        const Orders withdrawn = OrdersBeyondBalance(group.orders, funds->second);
        if (withdrawn.empty()) {
            continue;
        }
        std::vector<std::string> ids;
        for (const OrderPtr& order : withdrawn) {
            ids.push_back(order->GetId());
        }
        client->DeleteOrders(ids);
        Informer::Post(3, tr("Some orders with %1 were automatically deleted due to insufficient balance")
                              .arg(QString::fromStdString(group.code)));
    }
}

// Picks the orders to withdraw so that the rest fits the funds, starting with the smallest. For
// spends of 5, 1 and 2 with 6 available, the sum is 8; dropping 1 leaves 7, dropping 2 more leaves
// 5, so the result is 1 and 2 and the 5 stays. The list is a copy, so sorting leaves the caller's
// order alone.
Orders ExchangeTradePage::OrdersBeyondBalance(Orders orders, const float100_t& available) {
    float100_t sum = 0;
    for (const OrderPtr& order : orders) {
        sum += SpentAsset(*order).current_amount;
    }
    if (sum <= available) {
        return {};
    }
    std::sort(orders.begin(), orders.end(), [](const OrderPtr& a, const OrderPtr& b) {
        return SpentAsset(*a).current_amount < SpentAsset(*b).current_amount;
    });
    float100_t walked = 0;
    for (size_t i = 0; i < orders.size(); ++i) {
        walked += SpentAsset(*orders[i]).current_amount;
        // The first i + 1 orders are enough once the remainder fits. If it never does, as with
        // negative funds, the loop runs out and the whole list is returned.
        if (sum - walked <= available) {
            orders.resize(i + 1);
            break;
        }
    }
    return orders;
}

void ExchangeTradePage::OnBalanceUpdated(velkor::core::Balance balance) {
    // The account is known only as the sender of the signal. A direct call from outside a signal
    // has no sender and is ignored.
    auto* account = qobject_cast<velkor::core::accounts::IAccount*>(sender());
    if (account == nullptr || !account->GetCoin()) {
        return;
    }
    // Balances are stored by coin uid before the refresh, since the percentage and form updates
    // that follow should see the new figure.
    balances[account->GetCoin()->coin_uid] = std::make_pair(account->GetCoin(), balance);
    UpdateAvailableBalances();
    UpdateMarketPrices();
    ApplyPercentSelection(true);
    UpdateForms();
}

void ExchangeTradePage::OnRestoreOrders(Orders orders) {
    if (orders.empty()) {
        return;
    }
    // The dialog deletes itself once it has been answered; closed by Escape it stays hidden.
    auto* dialog = new velkor::widgets::RestoreOrders(wallet, std::move(orders), this);
    dialog->setModal(true);
    dialog->exec();
}

void ExchangeTradePage::OnUpdateRequired() {
    // Called on the relay's delivery thread: only a queued call touches the page, and Qt drops it
    // if the page is gone by then.
    QMetaObject::invokeMethod(this, [this] { ShowUpdateRequiredNotice(); }, Qt::QueuedConnection);
}

void ExchangeTradePage::ShowUpdateRequiredNotice() {
    auto* updater = wallet->GetUpdater();
    // Without an updater the box gets an empty address.
    velkor::notifications::ShowUpdateRequiredBox(updater ? QString::fromStdString(updater->GetUpdateUrl()) : QString());
    velkor::notifications::QuitForUpdate(window());
}
