/*
 * Builds the trading page and connects it to the wallet, the order service, the quotes and the
 * index service. The constructor goes from coins to tables and pair list, then to the fee
 * estimator, the timers and the connections, and each step uses what the earlier ones made. While
 * the P2P relay is reported as disconnected an overlay covers the page; the first connection
 * starts one background read of the stored orders, whose result returns to the page's own thread
 * as a signal. BuySide and SellSide bundle the widgets and state of one order form each.
 */
#include "ui/exchange/ExchangeTradePage.h"

#include "app/notifications/Informer.h"
#include "app/utils/Log.h"
#include "app/wallet/Wallet.h"
#include "core/accounts/IAccount.h"
#include "core/assets/Assets.h"
#include "core/coins/Coin.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/currencies/PairDefinitions.h"
#include "core/database/IVelkorDatabase.h"
#include "core/indexservice/IndexService.h"
#include "core/orders/IOrder.h"
#include "core/orders/LotSizes.h"
#include "core/orders/orderbook/OrderBookTablePool.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "core/quotes/QuotesManager.h"
#include "ui/delegates/ButtonStyledItemDelegate.h"
#include "ui/delegates/OrderBookTableDataDelegate.h"
#include "ui/exchange/ExchangeTradePageFormSide.h"
#include "ui/exchange/TradeFormsPanel.h"
#include "ui/exchange/TradeListsPanel.h"
#include "ui/exchange/TradeOrderBookPanel.h"
#include "ui/exchange/TradePairPanel.h"
#include "ui/models/OrderBookTableModel.h"
#include "ui/models/OrdersTableModel.h"
#include "ui/models/SwapsTableModel.h"
#include "ui/views/SwapsTableView.h"
#include "ui/overlays/LockScreen.h"
#include "ui/swapfees/SwapFeeEstimator.h"
#include "ui/widgets/InputLineEdit.h"
#include "ui/widgets/StyleSheetFile.h"
#include "updater/Updater.h"

#include "ui_ExchangeTradePage.h"
#include "ui_TradeFormsPanel.h"
#include "ui_TradeListsPanel.h"
#include "ui_TradeOrderBookPanel.h"
#include "ui_TradePairPanel.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

using velkor::core::orders::ConstOrderPtr;
using velkor::core::orders::Orders;

namespace {

// Shared by the timers that wait for an order to be placed and for one to be cancelled.
constexpr int kWaitTimeoutMs = 10000;
constexpr int kMarketInfoIntervalMs = 10000;
constexpr int kAutoDeleteDelayMs = 30000;
constexpr int kAutoDeleteIntervalMs = 15000;
constexpr int kOrderBookRebuildMs = 50;

// A queued connection copies its arguments into an event, for which Qt has to know their types.
// The constructor therefore calls this before it makes its first connection.
void RegisterPageMetaTypes() {
    qRegisterMetaType<ExchangeTradePage::CurrencyPairData>("ExchangeTradePage::CurrencyPairData");
    qRegisterMetaType<velkor::core::Balance>("velkor::core::Balance");
    qRegisterMetaType<velkor::core::quotes::MarketInfo>("velkor::core::quotes::MarketInfo");
    velkor::core::orders::RegisterOrderMetaTypes();
}

}  // namespace

// Decides both which pairs the page can offer and their order in the combo box:
// SetupCurrencyComboBox drops a pair whose name is not listed here and adds the others in this
// order.
const std::vector<std::string>& ExchangeTradePage::PairList() {
    static const std::vector<std::string> kPairs = {
        "BTC/USDT", "BTC/USDC", "BTC/DAI",  "ETH/USDT",  "ETH/USDC", "ETH/BTC", "ETH/DAI",  "XMR/USDT",
        "XMR/BTC",  "XMR/ETH",  "XMR/DAI",  "USDC/USDT", "ORV/USDT", "ORV/DAI", "USDT/DAI", "USDC/DAI"};
    return kPairs;
}

ExchangeTradePage::ExchangeTradePage(velkor::core::wallet::Wallet* wallet, QWidget* parent)
    : QWidget(parent),
      ui(new Ui::ExchangeTradePage),
      wallet(wallet),
      wait_order_placing_timer(new QTimer(this)),
      wait_order_canceling_timer(new QTimer(this)),
      currency_market_info_timer(new QTimer(this)),
      auto_delete_orders_timer(new QTimer(this)),
      order_book_update_timer(new QTimer(this)),
      relay_wait_overlay(new LockScreen(this)),
      relay_wait_timer(new QTimer(this)),
      order_book_table_pool(std::make_shared<velkor::core::orders::OrderBookTablePool>()),
      buy_lot_sizes(std::make_unique<velkor::core::orders::LotSizes>()),
      sell_lot_sizes(std::make_unique<velkor::core::orders::LotSizes>()) {
    RegisterPageMetaTypes();
    relay_wait_overlay->SetStillTime(kRelayWaitStillMs);
    for (velkor::core::accounts::IAccount* account : wallet->GetAccounts()) {
        coins.push_back(account->GetCoin());
        // Queued, so the slot runs from the event loop in the page's thread, whichever thread the
        // account emits from, and not before the constructor has returned.
        connect(account, &velkor::core::accounts::IAccount::BalanceUpdated, this, &ExchangeTradePage::OnBalanceUpdated,
                Qt::QueuedConnection);
    }
    // Needs `coins` complete, because it ends in SetupCurrencyComboBox, which combines them into
    // pairs. That call also fills currency_pairs, which the estimator on the next line is given,
    // so these two lines cannot change places.
    SetupTables();
    swap_fee_estimator = new velkor::swapfees::SwapFeeEstimator(wallet, currency_pairs, this);
    SetupTimers();
    SetupConnects();
    // The zero delay puts the first requests off until the event loop runs, after construction.
    // Later ones come from currency_market_info_timer, with false as the argument.
    QTimer::singleShot(0, this, [this] {
        RequestMarketInfo(true);
        RequestMarketInfo(false);
    });
}

ExchangeTradePage::~ExchangeTradePage() {
    // The updater outlives the page; once this returns no notice reaches it.
    if (auto* updater = wallet->GetUpdater()) {
        updater->RemoveListener(this);
    }
    // The estimator's run ends at its next check and is waited for.
    delete swap_fee_estimator;
    swap_fee_estimator = nullptr;
    // A task may still be reading the stored orders, and it uses `this` and the wallet. The pool
    // has to be empty before the members it touches are destroyed.
    task_pool.wait_for_tasks();
    // This frees only the struct of widget pointers. The widgets are children of the page and go
    // later, in the base class's destructor.
    delete ui;
}

// Runs after setupUi, which creates the scroll area, and before anything that uses pair_ui,
// forms_ui, book_ui or lists_ui, since those pointers are set at its end.
void ExchangeTradePage::MakePanels() {
    // Made under the viewport, where the scroll area keeps it: a content built elsewhere and moved
    // there once built would have every styled child of the four panels styled a second time.
    auto* content = new QWidget(ui->scroll_area->viewport());
    content->setObjectName("scroll_content");
    content->setGeometry(QRect(0, 0, 930, 880));
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    auto* grid = new QGridLayout(content);
    grid->setObjectName("gridLayout_24");
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(10, 10, 10, 10);
    auto* pair = new TradePairPanel(content);
    pair->setObjectName("currency_pair_widget");
    forms_panel = new TradeFormsPanel(content);
    forms_panel->setObjectName("input_widgets");
    book_panel = new TradeOrderBookPanel(content);
    book_panel->setObjectName("order_book_widget");
    lists_panel = new TradeListsPanel(content);
    lists_panel->setObjectName("tables_widget");
    int row = 0;
    // The list's type is spelled out because the four panels have different classes. They take
    // rows 0 to 3, which leaves `row` at 4 for the stretch below.
    for (QWidget* panel : std::initializer_list<QWidget*>{pair, forms_panel, book_panel, lists_panel}) {
        grid->addWidget(panel, row++, 0);
    }
    // An empty last row takes the height left over, so the panels keep their own.
    grid->setRowStretch(row, 1);
    // The scroll area takes ownership of the content here, and with it of the four panels.
    ui->scroll_area->setWidget(content);
    pair_ui = pair->Form();
    forms_ui = forms_panel->Form();
    book_ui = book_panel->Form();
    lists_ui = lists_panel->Form();
}

// Works in a fixed order: style sheet, widgets, models, connections, and the pair list last.
// Choosing a pair runs OnCurrencyComboBoxChanged, so by then the models and the form fields have
// to exist.
void ExchangeTradePage::SetupTables() {
    // Before the children: setting it afterwards styles every child made so far once more.
    setStyleSheet(velkor::widgets::StyleSheetFile("exchange-trade-page"));
    ui->setupUi(this);
    MakePanels();
    QWidget::setTabOrder(pair_ui->currency_combo_box, ui->scroll_area);

    using velkor::delegates::OrderBookTableDataDelegate;
    using velkor::models::OrderBookTableModel;
    // 1 stands for buying and 2 for selling, as in the `operation` field that BuySide and SellSide
    // fill. The view is handed over because OrderBookTableDataDelegate looks for it as the model's
    // parent and paints nothing without it.
    order_book_buy_model = new OrderBookTableModel(wallet, 1, book_ui->order_book_buy_table_view);
    connect(order_book_buy_model, &QAbstractItemModel::dataChanged, this,
            &ExchangeTradePage::OnOrderBookBuyTableModelDataChanged);
    order_book_sell_model = new OrderBookTableModel(wallet, 2, book_ui->order_book_sell_table_view);
    connect(order_book_sell_model, &QAbstractItemModel::dataChanged, this,
            &ExchangeTradePage::OnOrderBookSellTableModelDataChanged);
    const std::pair<QTableView*, OrderBookTableModel*> books[] = {{book_ui->order_book_buy_table_view, order_book_buy_model},
                                                                  {book_ui->order_book_sell_table_view, order_book_sell_model}};
    for (const auto& [view, model] : books) {
        // A view does not own its delegate; making the view the parent is what gets the delegate
        // freed.
        view->setItemDelegate(new OrderBookTableDataDelegate(view));
        // Has to come before the header calls below: until the view has a model its header has no
        // sections whose mode or width could be set.
        view->setModel(model);
        view->setFocusPolicy(Qt::NoFocus);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::NoSelection);
        const bool buy = model == order_book_buy_model;
        // Of the four columns the arrow is number 3 in the buy table and number 0 in the sell
        // table. The other three share the remaining width.
        for (int section = 0; section < 4; ++section) {
            const bool arrow = buy ? section == 3 : section == 0;
            // The arrow column has no text to size it by: it keeps room for the icon.
            view->horizontalHeader()->setSectionResizeMode(section, arrow ? QHeaderView::Fixed : QHeaderView::Stretch);
            if (arrow) {
                view->horizontalHeader()->resizeSection(section, 20);
            }
        }
    }
    connect(book_ui->order_book_buy_table_view, &QTableView::clicked, this,
            &ExchangeTradePage::OnOrderBookBuyTableViewClicked);
    connect(book_ui->order_book_sell_table_view, &QTableView::clicked, this,
            &ExchangeTradePage::OnOrderBookSellTableViewClicked);

    active_orders_model = new velkor::models::OrdersTableModel(wallet, 0, 0, this);
    connect(active_orders_model, &QAbstractItemModel::dataChanged, this,
            &ExchangeTradePage::OnActiveOrdersTableModelDataChanged);
    // Rows removed or added change which page of the list shows too.
    connect(active_orders_model, &QAbstractItemModel::rowsRemoved, this,
            &ExchangeTradePage::OnActiveOrdersTableModelDataChanged);
    auto* cancelDelegate = new velkor::delegates::ButtonStyledItemDelegate(
        Qt::Alignment(5), QMargins(40, 0, 0, 0), this);
    // Queued, so the slot runs after the button has finished delivering its click. A change to the
    // rows made there cannot take the button away in the middle of its own signal.
    connect(cancelDelegate, &velkor::delegates::ButtonStyledItemDelegate::Clicked, this,
            &ExchangeTradePage::OnActiveOrdersButtonClicked, Qt::QueuedConnection);
    QTableView* active = lists_ui->active_orders_table_view;
    active->setModel(active_orders_model);
    active->setFocusPolicy(Qt::NoFocus);
    active->setItemDelegateForColumn(velkor::models::OrdersTableModel::kCancelColumn, cancelDelegate);
    active->horizontalHeader()->setMinimumSectionSize(80);
    // Columns 0 to 6 are as wide as their contents, with 80 pixels as the least, and column 7
    // takes the rest of the width.
    for (int section = 0; section < 7; ++section) {
        active->horizontalHeader()->setSectionResizeMode(section, QHeaderView::ResizeToContents);
    }
    active->horizontalHeader()->setSectionResizeMode(7, QHeaderView::Stretch);

    // Sets up both swap lists in the same way; `changed` is the page's slot for the list in
    // question. It returns the model because the page keeps a pointer to it beside the view that
    // owns it.
    const auto setupSwaps = [this](velkor::views::SwapsTableView* view, int kind,
                                   void (ExchangeTradePage::*changed)()) {
        // The view owns the model it shows.
        auto* model = new velkor::models::SwapsTableModel(wallet, kind);
        // The view hears the model first: it takes away the card of a swap that ended while its
        // page is still shown, and a shown page passes its new height up. Shrunk after the page
        // had made way for the empty one, the list kept the height of the card that was open.
        view->SetModel(model);
        // Rows come and go without a change of data.
        connect(model, &QAbstractItemModel::dataChanged, this, changed);
        connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
        view->SetMinimumColumnWidths({100, 100, 100, 100});
        return model;
    };
    swaps_in_progress_model = setupSwaps(lists_ui->swaps_in_progress_table_view,
                                         velkor::models::SwapsTableModel::kSwapsInProgress,
                                         &ExchangeTradePage::OnSwapsInProgressTableModelDataChanged);
    recent_swaps_model = setupSwaps(lists_ui->recent_swaps_table_view, velkor::models::SwapsTableModel::kFinishedSwaps,
                                    &ExchangeTradePage::OnRecentSwapsTableModelDataChanged);
    // The models were made before their signals were connected, so both slots are run once by hand
    // for the state the lists start in.
    OnSwapsInProgressTableModelDataChanged();
    OnRecentSwapsTableModelDataChanged();

    const std::pair<QPushButton*, double> percents[] = {
        {forms_ui->buy_25_percents_push_button, 0.25},  {forms_ui->sell_25_percents_push_button, 0.25},
        {forms_ui->buy_50_percents_push_button, 0.5},   {forms_ui->sell_50_percents_push_button, 0.5},
        {forms_ui->buy_75_percents_push_button, 0.75},  {forms_ui->sell_75_percents_push_button, 0.75},
        {forms_ui->buy_100_percents_push_button, 1.0},  {forms_ui->sell_100_percents_push_button, 1.0}};
    for (const auto& [button, fraction] : percents) {
        // The four buttons of a side share one slot, so the share each stands for travels with the
        // button as a property.
        button->setProperty("percents", fraction);
    }
    forms_ui->buy_price_edit->setProperty("use-market-price", true);
    forms_ui->sell_price_edit->setProperty("use-market-price", true);
    forms_ui->buy_price_edit->SetOffsetSign(true);
    forms_ui->sell_price_edit->SetOffsetSign(false);

    // BuySide reads its widgets through forms_ui, so it can be used only once MakePanels has run.
    for (QPushButton* button : BuySide().percents) {
        connect(button, &QPushButton::clicked, this, &ExchangeTradePage::OnBuyPercentPushButtonClicked);
    }
    for (QPushButton* button : SellSide().percents) {
        connect(button, &QPushButton::clicked, this, &ExchangeTradePage::OnSellPercentPushButtonClicked);
    }
    using velkor::widgets::PriceWidget;
    connect(forms_ui->buy_price_edit, &PriceWidget::modeSwitched, this, &ExchangeTradePage::OnBuyPriceModeSwitched);
    connect(forms_ui->buy_price_edit, &PriceWidget::textChanged, this, &ExchangeTradePage::OnBuyPriceTextChanged);
    connect(forms_ui->buy_price_edit, &PriceWidget::textEdited, this, &ExchangeTradePage::OnBuyPriceTextEdited);
    // QLineEdit sends textChanged for any change, including one made by setText, but textEdited
    // only for the user's own editing. The two slots can so tell a typed amount from one the
    // program filled in.
    connect(forms_ui->buy_amount_line_edit, &QLineEdit::textChanged, this, &ExchangeTradePage::OnBuyAmountLineEditTextChanged);
    connect(forms_ui->buy_amount_line_edit, &QLineEdit::textEdited, this, &ExchangeTradePage::OnBuyAmountLineEditTextEdited);
    connect(forms_ui->sell_price_edit, &PriceWidget::modeSwitched, this, &ExchangeTradePage::OnSellPriceModeSwitched);
    connect(forms_ui->sell_price_edit, &PriceWidget::textChanged, this, &ExchangeTradePage::OnSellPriceTextChanged);
    connect(forms_ui->sell_price_edit, &PriceWidget::textEdited, this, &ExchangeTradePage::OnSellPriceTextEdited);
    connect(forms_ui->sell_amount_line_edit, &QLineEdit::textChanged, this,
            &ExchangeTradePage::OnSellAmountLineEditTextChanged);
    connect(forms_ui->sell_amount_line_edit, &QLineEdit::textEdited, this,
            &ExchangeTradePage::OnSellAmountLineEditTextEdited);
    connect(forms_ui->buy_push_button, &QPushButton::clicked, this, &ExchangeTradePage::OnBuyPushButtonClicked);
    connect(forms_ui->sell_push_button, &QPushButton::clicked, this, &ExchangeTradePage::OnSellPushButtonClicked);
    connect(book_ui->order_book_fair_market_price_push_button, &QPushButton::clicked, this,
            &ExchangeTradePage::OnOrderBookFairMarketPricePushButtonClcked);
    connect(forms_ui->buy_advanced_push_button, &QPushButton::clicked, this,
            &ExchangeTradePage::OnBuyAdvancedPushButtonClicked);
    connect(forms_ui->buy_lot_size_close_push_button, &QPushButton::clicked, this,
            &ExchangeTradePage::OnBuyLotSizeClosePushButtonClicked);
    connect(forms_ui->sell_advanced_push_button, &QPushButton::clicked, this,
            &ExchangeTradePage::OnSellAdvancedPushButtonClicked);
    connect(forms_ui->sell_lot_size_close_push_button, &QPushButton::clicked, this,
            &ExchangeTradePage::OnSellLotSizeClosePushButtonClicked);
    SetupCurrencyComboBox();
}

void ExchangeTradePage::SetupTimers() {
    // The two wait timers only get their interval and slot here and are not running yet, unlike
    // the market info timer below, which starts at once.
    wait_order_placing_timer->setInterval(kWaitTimeoutMs);
    connect(wait_order_placing_timer, &QTimer::timeout, this, &ExchangeTradePage::OnWaitOrderPlacingTimerTimeout);
    wait_order_canceling_timer->setInterval(kWaitTimeoutMs);
    connect(wait_order_canceling_timer, &QTimer::timeout, this, &ExchangeTradePage::OnWaitOrderCancelingTimerTimeout);
    connect(currency_market_info_timer, &QTimer::timeout, this, &ExchangeTradePage::OnCurrencyMarketInfoTimerTimeout);
    currency_market_info_timer->start(kMarketInfoIntervalMs);
    connect(auto_delete_orders_timer, &QTimer::timeout, this, &ExchangeTradePage::OnAutoDeleteOrdersTimerTimeout);
    // The repeating timer starts after the delay and then needs a full interval of its own, so the
    // first timeout comes 30000 + 15000 = 45000 ms after set-up.
    QTimer::singleShot(kAutoDeleteDelayMs, this, [this] { auto_delete_orders_timer->start(kAutoDeleteIntervalMs); });
    // Order events come in bursts (peers re-announcing their books, a reconnect replaying the
    // relay's history); the book is rebuilt at most once per 50 ms however many events come.
    relay_wait_timer->setSingleShot(true);
    connect(relay_wait_timer, &QTimer::timeout, this, &ExchangeTradePage::ShowRelayWaitText);
    order_book_update_timer->setSingleShot(true);
    order_book_update_timer->setInterval(kOrderBookRebuildMs);
    connect(order_book_update_timer, &QTimer::timeout, this, &ExchangeTradePage::UpdateOrderBook);
}

void ExchangeTradePage::SetupConnects() {
    connect(wallet, &velkor::core::wallet::Wallet::P2pConnectionStatusChanged, this,
            &ExchangeTradePage::ShowRelayStatus);
    // A relay that could not start is told at once, also when a later start succeeds.
    connect(wallet, &velkor::core::wallet::Wallet::RelayStartFinished, this, [this] {
        // Writes the text only while the overlay is up; when it is hidden, ShowRelayWait will
        // choose the text at the next showing.
        if (!relay_wait_overlay->isHidden()) {
            ShowRelayWaitText();
        }
    });
    // The wallet may have no updater. When it has one, the page registers itself by plain pointer,
    // which is why the destructor takes it off the list first.
    if (auto* updater = wallet->GetUpdater()) {
        updater->AddListener(this);
    }
    if (auto* client = wallet->GetOrderService()) {
        using velkor::core::orderservice::IOrderServiceClient;
        connect(client, &IOrderServiceClient::ReceivedResponse, this,
                &ExchangeTradePage::OnOrderClientReceivedResponse);
        // The three order signals share OnOrderEvent, and the number tells them apart: 0 added, 1
        // updated, 2 deleted. With `this` as the context, the queued call runs in the page's
        // thread and is dropped if the page is destroyed before it is delivered.
        connect(client, &IOrderServiceClient::OrderAdded, this,
                [this](const ConstOrderPtr& order) { OnOrderEvent(order, 0); }, Qt::QueuedConnection);
        connect(client, &IOrderServiceClient::OrderUpdated, this,
                [this](const ConstOrderPtr& order) { OnOrderEvent(order, 1); }, Qt::QueuedConnection);
        connect(client, &IOrderServiceClient::OrderDeleted, this,
                [this](const ConstOrderPtr& order) { OnOrderEvent(order, 2); }, Qt::QueuedConnection);
        connect(client, &velkor::core::network::INetworkService::Disconnected, this,
                &ExchangeTradePage::OnOrderClientDisconnected);
    }
    using velkor::core::quotes::QuotesManager;
    connect(QuotesManager::Instance(), &QuotesManager::Connected, this, &ExchangeTradePage::OnQuoteManagerConnected,
            Qt::QueuedConnection);
    connect(QuotesManager::Instance(), &QuotesManager::QuotesRequestComplete, this,
            &ExchangeTradePage::OnMarketInfoReceived, Qt::QueuedConnection);
    using velkor::core::indexservice::IndexService;
    connect(IndexService::Instance(), &IndexService::CoinsPairUpdated, this, &ExchangeTradePage::OnIndexServiceUpdated,
            Qt::QueuedConnection);
    // The page listens to its own signal because OrdersLoaded is emitted on a pool thread. The
    // queued connection carries the orders over to the page's thread, where widgets may be
    // touched.
    connect(this, &ExchangeTradePage::OrdersLoaded, this, &ExchangeTradePage::OnRestoreOrders, Qt::QueuedConnection);
}

// Works in two passes. The first tries the wallet's coins against each other and collects the
// pairs that have a definition and a listed name; the second walks PairList, so the box follows
// that order and not the order of the accounts. Without assets or currency pairs it returns early
// and the box stays empty.
void ExchangeTradePage::SetupCurrencyComboBox() {
    const auto& pairList = PairList();
    connect(pair_ui->currency_combo_box, &QComboBox::currentIndexChanged, this,
            &ExchangeTradePage::OnCurrencyComboBoxChanged);
    const auto& assets = wallet->GetAssets();
    if (!assets) {
        return;
    }
    pair_coins.clear();
    std::vector<CurrencyPairData> candidates;
    for (const CoinPtr& p : coins) {
        for (const CoinPtr& q : coins) {
            if (velkor::core::coins::CoinPtrEqual(p, q) || !p || !q) {
                continue;
            }
            const auto pAsset = assets->FindByCoinUid(p->coin_uid);
            const auto qAsset = assets->FindByCoinUid(q->coin_uid);
            // Both assets must be known and have spare_flag_1 set. Two different coins can share a
            // code, and such a couple is no pair.
            if (!pAsset || !qAsset || !pAsset->spare_flag_1 || !qAsset->spare_flag_1 || p->code == q->code) {
                continue;
            }
            const auto roles = velkor::core::currencies::FindPairDefinition(p->code, q->code);
            if (!roles) {
                continue;
            }
            // A first role of 0 means that p is the base. With p = USDT, q = BTC and BTC defined
            // as the base, the first role is not 0, so base becomes q and the name reads BTC/USDT.
            const CoinPtr& base = roles->first == 0 ? p : q;
            const CoinPtr& quote = roles->first == 0 ? q : p;
            const std::string name = base->code + "/" + quote->code;
            const std::string key = base->coin_uid + "/" + quote->coin_uid;
            // The loops meet the same two coins twice, as (p, q) and as (q, p). When both give the
            // same base and quote they give the same key, and the second is dropped here.
            if (std::find(pairList.begin(), pairList.end(), name) == pairList.end() || pair_coins.count(key) != 0) {
                continue;
            }
            candidates.emplace_back(name, key, base, quote);
            pair_coins.emplace(key, std::make_pair(base, quote));
        }
    }
    const auto& pairs = wallet->GetCurrencyPairs();
    if (!pairs) {
        return;
    }
    for (const std::string& name : pairList) {
        // Names are built from codes but keys from coin_uid, so several candidates can bear one
        // name. The first of them, in the order of `coins`, is taken.
        const auto found = std::find_if(candidates.begin(), candidates.end(),
                                        [&](const CurrencyPairData& c) { return std::get<0>(c) == name; });
        if (found == candidates.end()) {
            continue;
        }
        auto pair = pairs->Find(std::get<2>(*found), std::get<3>(*found));
        if (!pair) {
            continue;
        }
        // Added together with the combo box item, so entry i of currency_pairs belongs to item i
        // of the box.
        currency_pairs.push_back(pair);
        pair_ui->currency_combo_box->addItem(QIcon(), QString::fromStdString(name), QVariant::fromValue(*found));
    }
    if (pair_ui->currency_combo_box->count() > 0) {
        pair_ui->currency_combo_box->setCurrentIndex(0);
    }
    // Called by hand because the signal cannot be relied on here: the first addItem already makes
    // index 0 current, so setCurrentIndex(0) changes nothing, and an empty box sends nothing at
    // all.
    OnCurrencyComboBoxChanged();
}

// Refills both lot size boxes for the current base coin. The early returns all stand before the
// disconnects, so leaving early never costs the boxes their connections.
void ExchangeTradePage::UpdateLotSizeComboBoxes() {
    if (!base_coin || !quote_coin || !wallet->GetAssets()) {
        return;
    }
    const auto asset = wallet->GetAssets()->FindByCoinUid(base_coin->coin_uid);
    if (!asset) {
        return;
    }
    // Clearing and filling a box changes its current index several times, and each change would
    // call the slot with a half-filled list. This form of disconnect removes every connection from
    // the box to the page, so whatever the page needs from it has to be connected again below.
    disconnect(forms_ui->buy_lot_size_combo_box, nullptr, this, nullptr);
    disconnect(forms_ui->sell_lot_size_combo_box, nullptr, this, nullptr);
    // A lot size that is refused must not throw out of this function, since the boxes are
    // disconnected at this point and would stay so.
    try {
        buy_lot_sizes->SetLotSizes(asset->lot_sizes);
        sell_lot_sizes->SetLotSizes(asset->lot_sizes);
    } catch (const std::exception& error) {
        VLOG_ERROR(velkor::log::Main) << "Bad lot sizes of " << base_coin->code << ": " << error.what();
    }
    for (QComboBox* combo : {forms_ui->buy_lot_size_combo_box, forms_ui->sell_lot_size_combo_box}) {
        combo->clear();
        // The fixed entry takes index 0, so the lot sizes are shifted by one: asset->lot_sizes[0]
        // is item 1 of the box.
        combo->addItem("Optimized");
        combo->setItemData(0, QBrush(QColor(11, 191, 83)), Qt::ForegroundRole);
    }
    for (const std::string& lot : asset->lot_sizes) {
        forms_ui->buy_lot_size_combo_box->addItem(QString::fromStdString(lot));
        forms_ui->sell_lot_size_combo_box->addItem(QString::fromStdString(lot));
    }
    forms_ui->buy_lot_size_combo_box->setCurrentIndex(0);
    forms_ui->sell_lot_size_combo_box->setCurrentIndex(0);
    connect(forms_ui->buy_lot_size_combo_box, &QComboBox::currentIndexChanged, this,
            &ExchangeTradePage::OnBuyLotSizeComboBoxChanged);
    connect(forms_ui->sell_lot_size_combo_box, &QComboBox::currentIndexChanged, this,
            &ExchangeTradePage::OnSellLotSizeComboBoxChanged);
    // The indexes were set while the boxes were disconnected, so the slots are run by hand to take
    // over the new selection.
    OnBuyLotSizeComboBoxChanged();
    OnSellLotSizeComboBoxChanged();
}

void ExchangeTradePage::UpdatePriceGroupLevelComboBox() {
    if (!base_coin || !quote_coin || !wallet->GetCurrencyPairs()) {
        return;
    }
    const auto pair = wallet->GetCurrencyPairs()->Find(base_coin, quote_coin);
    if (!pair) {
        return;
    }
    QComboBox* combo = book_ui->order_book_price_group_level_combo_box;
    // The same pattern as for the lot size boxes: disconnected while it is refilled, connected
    // again afterwards, and the effect of the new selection applied by a direct call, here
    // UpdateOrderBook.
    disconnect(combo, nullptr, this, nullptr);
    combo->clear();
    for (const std::string& level : pair->price_group_levels) {
        combo->addItem(QString::fromStdString(level));
    }
    if (combo->count() > 0) {
        combo->setCurrentIndex(0);
    }
    connect(combo, &QComboBox::currentIndexChanged, this, &ExchangeTradePage::OnPriceGroupLevelComboBoxChanged);
    UpdateOrderBook();
}

void ExchangeTradePage::OnCurrencyMarketInfoTimerTimeout() {
    RequestMarketInfo(false);
}

void ExchangeTradePage::OnPriceGroupLevelComboBoxChanged() {
    UpdateOrderBook();
}

// Asks the wallet for the present state, so it does not depend on what the signal carried. Initial
// leaves the overlay as it is, shown or hidden.
void ExchangeTradePage::ShowRelayStatus() {
    switch (wallet->GetP2PNetworkStatus()) {
        case P2PNetworkStatus::Disconnected:
            ShowRelayWait();
            break;
        case P2PNetworkStatus::Connected:
            HideRelayWait();
            Informer::Post(2, tr("Connected to P2P mesh"));
            // The flag is set before the delay begins, so a relay that drops and returns within
            // the 1500 ms does not start a second read. Later connections only hide the overlay
            // and post the notice.
            if (!orders_restore_scheduled) {
                orders_restore_scheduled = true;
                QTimer::singleShot(1500, this, [this] {
                    // The database is read on a pool thread to keep the page responsive. Nothing
                    // in the task may touch a widget; its result leaves through OrdersLoaded
                    // alone, and the destructor waits for the task, so `this` stays valid.
                    task_pool.submit([this] {
                        auto database = wallet->GetDatabase();
                        if (!database) {
                            VLOG_ERROR(velkor::log::Database) << "Error creating database instance";
                            return;
                        }
                        std::optional<Orders> orders;
                        if (!database->GetAllOrders(orders, wallet->GetClientUuid().toStdString())) {
                            VLOG_ERROR(velkor::log::Database) << "Failed to get all orders";
                        }
                        // An absent or empty list sends no signal, so OnRestoreOrders is not run
                        // for it.
                        if (orders && !orders->empty()) {
                            Q_EMIT OrdersLoaded(*orders);
                        }
                    });
                });
            }
            break;
        case P2PNetworkStatus::Initial:
            break;
    }
}

void ExchangeTradePage::ShowRelayWait() {
    // Shown already, also while another page hides this one.
    if (!relay_wait_overlay->isHidden()) {
        return;
    }
    // The overlay is in no layout, so its size is set by hand here and followed up in resizeEvent.
    relay_wait_overlay->setGeometry(rect());
    relay_wait_overlay->StartAnimation();
    relay_wait_overlay->show();
    // The overlay was created before the panels, and Qt stacks later siblings above earlier ones,
    // so without this the page's content would lie over it.
    relay_wait_overlay->raise();
    // Started before the text is chosen, because ShowRelayWaitText takes a running timer as the
    // sign that the wait is still short. The other way round, the explanation would appear at
    // once.
    relay_wait_timer->start(kRelayWaitExplainedAfterMs);
    ShowRelayWaitText();
}

void ExchangeTradePage::HideRelayWait() {
    // Stopped first, so the timer does not fire later and write a text for a wait that is over.
    relay_wait_timer->stop();
    relay_wait_overlay->hide();
    relay_wait_overlay->StopAnimation();
}

// Chooses the text from the present state and not from who called, so ShowRelayWait, the timer, a
// finished relay start and a language change can all use it. A failed start comes before the other
// two cases, even while the timer still runs.
void ExchangeTradePage::ShowRelayWaitText() {
    // The relay's own node did not start (its ports or its store): no network fault to look for.
    if (const QString failure = wallet->GetRelayStartFailure(); !failure.isEmpty()) {
        relay_wait_overlay->SetStatusText(
            tr("The P2P relay of this program could not start: %1\n"
               "It tries again by itself. Trading waits for it; deposits, balances and settings can be used "
               "meanwhile.")
                .arg(failure));
        return;
    }
    // The timer is single-shot and already inactive when its timeout arrives, so the call it makes
    // passes this check and reaches the explanation below.
    if (relay_wait_timer->isActive()) {
        relay_wait_overlay->SetStatusText(tr("Connecting to P2P mesh..."));
        return;
    }
    // The relay stays Disconnected while fewer peers than it needs answer; it keeps trying.
    relay_wait_overlay->SetStatusText(
        tr("The P2P network cannot be reached: too few of its nodes answer.\n"
           "Trading waits for the network; deposits, balances and settings can be used meanwhile.\n"
           "Check the internet connection and the bootstrap nodes (\"bootstrap-nodes\" in config.json)."));
}

void ExchangeTradePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relay_wait_overlay->setGeometry(rect());
}

bool ExchangeTradePage::event(QEvent* event) {
    // For a language change QWidget::event first calls changeEvent and then passes the event on to
    // the children, so both are done when this returns.
    const bool handled = QWidget::event(event);
    // A language change reaches the page before its children, and the children's own
    // re-translation empties fields too (the price widget its limit price): the values are shown
    // again once every child has had the change. Without this the available balances and the
    // market price stayed blank until the next balance or rate came.
    if (event->type() == QEvent::LanguageChange) {
        UpdatePairTexts();
        UpdateMarketPrices();
        UpdateAvailableBalances();
        UpdateForms();
    }
    return handled;
}

void ExchangeTradePage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        forms_panel->RetranslateUi();
        book_panel->RetranslateUi();
        lists_panel->RetranslateUi();
        // The overlay's text was put together with tr when it was shown, so retranslateUi does not
        // reach it and it has to be composed again.
        if (!relay_wait_overlay->isHidden()) {
            ShowRelayWaitText();
        }
        // Comes after the retranslateUi calls, since those write the fixed texts of the forms
        // again, and texts that depend on the pair have to be set on top of them.
        UpdatePairTexts();
    }
    QWidget::changeEvent(event);
}

// Returns by value a bundle of pointers the page keeps owning, so it is valid only while the page
// lives and after MakePanels has set forms_ui. The const_cast lets a const method hand out
// writable state: a caller that writes through `percent` changes the page's own buy_percent.
ExchangeTradePage::FormSide ExchangeTradePage::BuySide() const {
    auto* self = const_cast<ExchangeTradePage*>(this);
    FormSide side;
    side.buy = true;
    side.operation = 1;
    side.price = forms_ui->buy_price_edit;
    side.amount = forms_ui->buy_amount_line_edit;
    side.total = forms_ui->buy_total_line_edit;
    // Ordered from 25 to 100 percent, the same order as in SellSide.
    side.percents = {forms_ui->buy_25_percents_push_button, forms_ui->buy_50_percents_push_button,
                     forms_ui->buy_75_percents_push_button, forms_ui->buy_100_percents_push_button};
    side.advanced = forms_ui->buy_advanced_stacked_widget;
    side.lot_combo = forms_ui->buy_lot_size_combo_box;
    side.action = forms_ui->buy_push_button;
    side.available = forms_ui->buy_available_balance_label;
    side.reason = forms_ui->buy_reason_label;
    side.lots = self->buy_lot_sizes.get();
    side.percent = &self->buy_percent;
    return side;
}

// The counterpart of BuySide over the sell widgets, with operation 2. Both fill the same fields,
// so a field added to FormSide has to be set in both, or code that takes either side will meet one
// that was never filled.
ExchangeTradePage::FormSide ExchangeTradePage::SellSide() const {
    auto* self = const_cast<ExchangeTradePage*>(this);
    FormSide side;
    side.buy = false;
    side.operation = 2;
    side.price = forms_ui->sell_price_edit;
    side.amount = forms_ui->sell_amount_line_edit;
    side.total = forms_ui->sell_total_line_edit;
    side.percents = {forms_ui->sell_25_percents_push_button, forms_ui->sell_50_percents_push_button,
                     forms_ui->sell_75_percents_push_button, forms_ui->sell_100_percents_push_button};
    side.advanced = forms_ui->sell_advanced_stacked_widget;
    side.lot_combo = forms_ui->sell_lot_size_combo_box;
    side.action = forms_ui->sell_push_button;
    side.available = forms_ui->sell_available_balance_label;
    side.reason = forms_ui->sell_reason_label;
    side.lots = self->sell_lot_sizes.get();
    side.percent = &self->sell_percent;
    return side;
}

#include "moc_ExchangeTradePage.cpp"
