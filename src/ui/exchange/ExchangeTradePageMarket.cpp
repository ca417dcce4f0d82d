// The trade page following the market: the pair change, index-rate subscriptions, market
// information, the fair-market-price button, clicks in the order book and the list pages.

#include "ui/exchange/ExchangeTradePage.h"

#include "app/utils/DecimalUtils.h"
#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/CoinIcons.h"
#include "core/currencies/CurrencyPair.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/indexservice/IndexService.h"
#include "core/orders/FloatingOrderPricing.h"
#include "core/orders/IOrder.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "core/quotes/QuotesManager.h"
#include "core/trades/ITrade.h"
#include "ui/exchange/ExchangeTradePageFormSide.h"
#include "ui/models/OrderBookTableModel.h"
#include "ui/models/OrdersTableModel.h"
#include "ui/models/SwapsTableModel.h"
#include "ui/swapfees/SwapFeeEstimator.h"
#include "ui/widgets/CurrencyIconWidget.h"
#include "ui/widgets/FitTableViewHeight.h"
#include "ui/widgets/InputLineEdit.h"

#include "ui_TradeFormsPanel.h"
#include "ui_TradeListsPanel.h"
#include "ui_TradeOrderBookPanel.h"
#include "ui_TradePairPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>

namespace {

// Keeps the trade page in step with the chosen pair and its market. A pair change replaces the
// coins, moves the index-rate subscription, sets the form limits and refreshes prices, forms and
// order book. Index rates and quotes arrive later through slots that store them in the rate maps
// and repeat part of that refresh; a new index rate also reprices the user's floating orders.
// Clicks in the book go the other way, from a table row into the opposite form. The coins must be
// replaced before the old pair is unsubscribed, because that check compares against the current
// selection.
void AskForBalance(velkor::core::wallet::Wallet* wallet, const std::string& coinUid) {
    if (auto* account = wallet->FindAccount(coinUid)) {
        // The answer arrives as BalanceUpdated; the future is not needed here.
        (void)account->UpdateBalance();
    }
}

}  // namespace

// The order is fixed: new coins, release of the old pair's rate, lookup of the new pair, cleared
// forms, limits and labels, then the refresh calls. Without a matching pair the amount and total
// labels stay cleared, the buttons keep their plain captions and nothing is subscribed.
void ExchangeTradePage::OnCurrencyComboBoxChanged() {
    QComboBox* selector = pair_ui->currency_combo_box;
    // An index of -1 leaves both coins as they were, so the rest of the method runs for the
    // previous choice.
    if (selector->currentIndex() >= 0) {
        const QVariant data = selector->currentData(Qt::UserRole);
        // canConvert alone would also accept a type that merely converts to the pair data; the
        // metatype comparison demands the stored type itself. An item holding something else
        // clears both coins, which leaves the page without a pair.
        if (data.canConvert<CurrencyPairData>() && data.metaType() == QMetaType::fromType<CurrencyPairData>()) {
            const auto& pairData = data.value<CurrencyPairData>();
            base_coin = std::get<2>(pairData);
            quote_coin = std::get<3>(pairData);
            pair_ui->currency_icons->SetLeftIcon(velkor::core::coins::GetCoinIconPath(base_coin));
            pair_ui->currency_icons->SetRightIcon(velkor::core::coins::GetCoinIconPath(quote_coin));
        } else {
            base_coin.reset();
            quote_coin.reset();
        }
    }
    // currency_pair still holds the previous pair here while the coins are already new. That lets
    // UnsubscribePairRate drop the old name, yet keep it when the same pair was chosen again.
    if (currency_pair && currency_pair->alpha_asset && currency_pair->beta_asset) {
        UnsubscribePairRate(currency_pair->alpha_asset->coin->code, currency_pair->beta_asset->coin->code);
    }
    currency_pair = GetSelectedCurrencyPair();
    ClearBuyPercent();
    ClearSellPercent();
    for (const FormSide& side : {BuySide(), SellSide()}) {
        side.price->ClearLimitPrice();
        side.price->SetCurrency(QString(), 0, 0);
        side.amount->clear();
        side.total->clear();
    }
    for (QLabel* code : {forms_ui->buy_amount_code_label, forms_ui->sell_amount_code_label, forms_ui->buy_total_code_label,
                         forms_ui->sell_total_code_label}) {
        code->clear();
    }
    forms_ui->buy_push_button->setText(tr("BUY"));
    forms_ui->sell_push_button->setText(tr("SELL"));
    if (base_coin && currency_pair) {
        const QString code = QString::fromStdString(base_coin->code);
        forms_ui->sell_available_balance_code_label->setText(code);
        forms_ui->buy_amount_code_label->setText(code);
        forms_ui->sell_amount_code_label->setText(code);
        const auto& precision = base_coin->coin_value;
        // Any text stands as typed: the form reads it and says why an amount cannot go. A
        // keystroke-by-keystroke filter cut at the pair's lot decimals turned "0.05" XMR into a
        // silent "0.0". The decimals remain what a percentage of the balance is cut to.
        static const QList<QRegularExpression> kAnyText{QRegularExpression(QStringLiteral("^"))};
        for (velkor::widgets::InputLineEdit* edit : {forms_ui->buy_amount_line_edit, forms_ui->sell_amount_line_edit}) {
            // The integer part gets the digits the scale leaves over: 18 precision digits with 8
            // scale digits leave 10. The decimals take the stricter of coin and pair, so scale 8
            // with an amount precision of 3 gives 3.
            edit->SetMaxIntegerDigits(int(precision.precision_digits) - int(precision.scale_digits));
            edit->SetMaxDecimalDigits(std::min(int(precision.scale_digits), currency_pair->amount_precision));
            edit->SetPatterns(1, kAnyText);
        }
        forms_ui->buy_push_button->setText(tr("BUY %1").arg(code));
        forms_ui->sell_push_button->setText(tr("SELL %1").arg(code));
        AskForBalance(wallet, base_coin->coin_uid);
    }
    if (quote_coin && currency_pair) {
        const QString code = QString::fromStdString(quote_coin->code);
        forms_ui->buy_available_balance_code_label->setText(code);
        forms_ui->buy_total_code_label->setText(code);
        forms_ui->sell_total_code_label->setText(code);
        forms_ui->buy_price_edit->SetCurrency(code, 10, currency_pair->price_precision);
        forms_ui->sell_price_edit->SetCurrency(code, 10, currency_pair->price_precision);
        const auto& precision = quote_coin->coin_value;
        for (velkor::widgets::InputLineEdit* edit : {forms_ui->buy_total_line_edit, forms_ui->sell_total_line_edit}) {
            edit->SetMaxIntegerDigits(int(precision.precision_digits) - int(precision.scale_digits));
            edit->SetMaxDecimalDigits(std::min(int(precision.scale_digits), currency_pair->total_precision));
        }
        AskForBalance(wallet, quote_coin->coin_uid);
    }
    // A non-null pair implies both coins, because GetSelectedCurrencyPair returns null without
    // them; the dereferences below rely on that.
    if (currency_pair) {
        SubscribePairRate(base_coin->code, quote_coin->code);
        UpdatePairTexts();
    }
    // A new pair puts both forms back on the market price. FillFormFromBook turns this flag off
    // for one side, and the fair-price button turns it on again for both.
    forms_ui->buy_price_edit->setProperty("use-market-price", true);
    forms_ui->sell_price_edit->setProperty("use-market-price", true);
    UpdateAvailableBalances();
    ResetBuyForm();
    ResetSellForm();
    UpdateMarketPrices();
    ApplyPercentSelection(true);
    UpdateForms();
    UpdateFairMarketPrice();
    UpdateOrderBook();
    RequestMarketInfo(false);
    UpdatePriceGroupLevelComboBox();
    UpdateLotSizeComboBoxes();
}

// Returns true only for a new subscription. The name, such as "XMR/BTC", is made of coin codes and
// uses the same form as the keys of index_rates. A name already held is refused, since emplace
// would ignore the second handle and it could no longer be released.
bool ExchangeTradePage::SubscribePairRate(const std::string& base, const std::string& quote) {
    const std::string name = base + "/" + quote;
    if (index_subscriptions.count(name) != 0) {
        return false;
    }
    const int64_t handle = velkor::core::indexservice::IndexService::Instance()->SubscribeCoinRate(name, {});
    // A negative handle counts as a failure. Nothing is recorded then, so a later call for the
    // same pair can try again.
    if (handle < 0) {
        return false;
    }
    index_subscriptions.emplace(name, handle);
    return true;
}

// Returns false both when the rate is still needed and when there was no subscription; true means
// the handle was released and its entry erased.
bool ExchangeTradePage::UnsubscribePairRate(const std::string& base, const std::string& quote) {
    // The selected pair keeps its rate, whoever asks for the release: the pair change, or
    // OnOrderEvent after the last order of a pair has gone.
    if (base_coin && currency_pair && quote_coin && base == base_coin->code && quote == quote_coin->code) {
        return false;
    }
    // The user's own floating orders are repriced from this rate in UpdateFloatingOrders, so one
    // such order on the pair keeps the subscription alive even when another pair is selected.
    if (const auto* client = wallet->GetOrderService()) {
        for (const auto& order : client->GetOrders()) {
            if (order->GetType() == velkor::core::orders::OrderType::Floating &&
                order->GetAlphaAsset().coin_code == base && order->GetBetaAsset().coin_code == quote) {
                return false;
            }
        }
    }
    const std::string name = base + "/" + quote;
    const auto found = index_subscriptions.find(name);
    if (found == index_subscriptions.end()) {
        return false;
    }
    // The handle is read from the map entry, so the entry may be erased only after this call.
    velkor::core::indexservice::IndexService::Instance()->UnsubscribeCoinRate(name, found->second);
    index_subscriptions.erase(found);
    return true;
}

void ExchangeTradePage::OnIndexServiceUpdated(QString base, QString quote) {
    const std::string name = base.toStdString() + "/" + quote.toStdString();
    const auto record = velkor::core::indexservice::IndexService::Instance()->FindCoinsPairInfo(name);
    // Both the lookup and the record it yields can be empty; the last stored rate then stays in
    // place and nothing is refreshed.
    if (!record || !*record) {
        return;
    }
    index_rates[name] = (*record)->rate;
    UpdateMarketPrices();
    ApplyPercentSelection(true);
    UpdateForms();
    UpdateFairMarketPrice();
    // This runs for the pair that was updated, not just the selected one, because the user may
    // hold floating orders on other pairs. The rate has to be stored first, as GetRate reads it
    // from index_rates.
    UpdateFloatingOrders(base.toStdString(), quote.toStdString());
}

void ExchangeTradePage::UpdateFloatingOrders(const std::string& base, const std::string& quote) {
    VLOG_VERBOSE(velkor::log::Main) << "Updating floating order for currency pair " << base << "/" << quote;
    const auto* client = wallet->GetOrderService();
    const double rate = GetRate(base, quote);
    // GetRate reports a missing or unusable rate as 0, so this test keeps orders from being
    // repriced to nothing.
    if (!wallet->GetCurrencyPairs() || client == nullptr || rate <= 0) {
        return;
    }
    AmendOrders(velkor::core::orders::RepriceFloatingOrders(client->GetOrders(), base, quote, float100_t(rate),
                                                            *wallet->GetCurrencyPairs()));
}

void ExchangeTradePage::RequestMarketInfo(bool from_cache) {
    if (!base_coin || !quote_coin) {
        return;
    }
    auto* quotes = velkor::core::quotes::QuotesManager::Instance();
    // For XMR and BTC these are "XMR/BTC", "XMR/USD" and "BTC/USD". GetRate divides the two dollar
    // prices when the index has no rate for the pair.
    const std::string symbols[] = {base_coin->code + "/" + quote_coin->code, base_coin->code + "/USD",
                                   quote_coin->code + "/USD"};
    for (const std::string& symbol : symbols) {
        if (from_cache) {
            // A cached figure takes the same path as a fresh one, through OnMarketInfoReceived; a
            // symbol missing from the cache is skipped.
            if (auto info = quotes->GetMarketInfo(symbol)) {
                OnMarketInfoReceived(*info);
            }
        } else {
            Q_EMIT quotes->Update(symbol);
        }
    }
}

void ExchangeTradePage::OnMarketInfoReceived(velkor::core::quotes::MarketInfo market_info) {
    // operator[] creates an empty pointer for a new symbol. An existing object is overwritten in
    // place rather than replaced, so the pointer in the map stays the same across updates.
    auto& stored = market_infos[market_info.GetSymbol()];
    if (stored) {
        *stored = market_info;
    } else {
        stored = std::make_shared<velkor::core::quotes::MarketInfo>(market_info);
    }
    UpdateMarketPrices();
    ApplyPercentSelection(true);
    UpdateForms();
    UpdateFairMarketPrice();
}

void ExchangeTradePage::OnQuoteManagerConnected() {
    VLOG_VERBOSE(velkor::log::Main) << "Request market data";
    // Cached figures go first so the page can show them at once, then fresh ones are requested.
    RequestMarketInfo(true);
    RequestMarketInfo(false);
    // The fee estimates price each coin's fee in dollars, so they start once quotes can come.
    swap_fee_estimator->ScheduleStart(velkor::swapfees::SwapFeeEstimator::kFirstRunDelayMs);
}

void ExchangeTradePage::UpdateFairMarketPrice() {
    if (!base_coin || !quote_coin) {
        return;
    }
    const double rate = GetRate(base_coin->code, quote_coin->code);
    // The text stays empty without a rate or a pair, which wipes the price of the previous pair
    // from the button.
    QString text;
    if (rate > 0 && currency_pair) {
        // The clamp comes before the cast: a precision of -1 would otherwise wrap to a huge
        // unsigned digit count.
        const unsigned digits = static_cast<unsigned>(std::max(0, currency_pair->display_price_precision));
        text = QString::fromStdString(velkor::utils::DecimalToString(float100_t(rate), digits, false));
    }
    book_ui->order_book_fair_market_price_push_button->setText(text);
}

void ExchangeTradePage::OnOrderBookFairMarketPricePushButtonClcked() {
    forms_ui->buy_price_edit->setProperty("use-market-price", true);
    forms_ui->sell_price_edit->setProperty("use-market-price", true);
    UpdateMarketPrices();
    UpdateForms();
}

void ExchangeTradePage::FillFormFromBook(const QModelIndex& index, bool fromBuyTable) {
    // An invalid index has no model, so this check also covers a click that hit no row.
    const QAbstractItemModel* model = index.model();
    if (model == nullptr || index.row() < 0) {
        return;
    }
    // Buy table: total, amount, price, arrow; sell table: arrow, price, amount, total.
    const int totalColumn = fromBuyTable ? 0 : 3;
    const int amountColumn = fromBuyTable ? 1 : 2;
    const int priceColumn = fromBuyTable ? 2 : 1;
    const QString total = model->index(index.row(), totalColumn).data().toString();
    const QString amount = model->index(index.row(), amountColumn).data().toString();
    const QString price = model->index(index.row(), priceColumn).data().toString();
    // The texts are read and checked before the form is touched, so an incomplete row, such as an
    // empty level, cannot leave it half filled.
    if (total.isEmpty() || amount.isEmpty() || price.isEmpty()) {
        return;
    }
    // A bid is answered by the sell form, an ask by the buy form.
    const FormSide side = fromBuyTable ? SellSide() : BuySide();
    side.price->SetMode(velkor::widgets::PriceWidget::Fixed);
    // Without this the clicked price would still be marked as following the market, although the
    // mode is now fixed.
    side.price->setProperty("use-market-price", false);
    side.price->SetLimitPriceText(price);
    side.amount->setText(amount);
    side.total->setText(total);
    // The lot size logic runs after the new amount is in place, and UpdateForms comes last to take
    // in the result.
    OnLotSizeComboBoxChanged(side);
    UpdateForms();
}

void ExchangeTradePage::OnOrderBookBuyTableViewClicked(QModelIndex index) {
    FillFormFromBook(index, true);
}

void ExchangeTradePage::OnOrderBookSellTableViewClicked(QModelIndex index) {
    FillFormFromBook(index, false);
}

// Switches between the empty page and the table, and opens an editor in the cancel column of the
// rows, since a delegate's editor shows permanently only when opened as persistent.
void ExchangeTradePage::OnActiveOrdersTableModelDataChanged() {
    const int rows = active_orders_model->rowCount();
    if (rows == 0) {
        if (lists_ui->active_orders_stacked_widget->currentIndex() != 0) {
            lists_ui->active_orders_stacked_widget->setCurrentIndex(0);
            lists_ui->active_orders_table_view->setMinimumHeight(0);
        }
    } else {
        lists_ui->active_orders_stacked_widget->setCurrentIndex(1);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex cell = active_orders_model->index(row, velkor::models::OrdersTableModel::kCancelColumn);
            // The slot runs again on later model changes, so rows whose editor is already open are
            // left alone.
            if (!lists_ui->active_orders_table_view->isPersistentEditorOpen(cell)) {
                lists_ui->active_orders_table_view->openPersistentEditor(cell);
            }
        }
    }
    velkor::widgets::FitTableViewHeight(lists_ui->active_orders_table_view);
}

namespace {
// The list's empty page without rows, its table page with them; switched only when it differs.
// Only the page shown gives the list its height: a stack is otherwise as tall as its tallest page,
// and the empty line stood in a panel as tall as the cards that had gone.
void ShowSwapsPage(QStackedWidget* stack, const QAbstractItemModel* model) {
    const int page = model->rowCount() < 1 ? 0 : 1;
    bool changed = false;
    for (int index = 0; index < stack->count(); ++index) {
        QWidget* widget = stack->widget(index);
        const auto policy = index == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        if (widget->sizePolicy().verticalPolicy() != policy) {
            // setSizePolicy replaces both directions at once, so the horizontal policy is read
            // back and passed through unchanged.
            widget->setSizePolicy(widget->sizePolicy().horizontalPolicy(), policy);
            changed = true;
        }
    }
    if (stack->currentIndex() != page) {
        stack->setCurrentIndex(page);
        changed = true;
    }
    if (changed) {
        // A hidden page's new policy reaches no layout by itself.
        stack->updateGeometry();
    }
}
}  // namespace

void ExchangeTradePage::OnSwapsInProgressTableModelDataChanged() {
    ShowSwapsPage(lists_ui->swaps_in_progress_stacked_widget, swaps_in_progress_model);
}

void ExchangeTradePage::OnRecentSwapsTableModelDataChanged() {
    ShowSwapsPage(lists_ui->recent_swaps_stacked_widget, recent_swaps_model);
}

void ExchangeTradePage::OnOrderBookBuyTableModelDataChanged() {
    velkor::widgets::FitTableViewHeight(book_ui->order_book_buy_table_view);
}

void ExchangeTradePage::OnOrderBookSellTableModelDataChanged() {
    velkor::widgets::FitTableViewHeight(book_ui->order_book_sell_table_view);
}
