#pragma once

// The trading page of the exchange: pair selector, buy and sell forms, the order book of the
// selected pair, the user's active orders and the swap lists. It places and cancels orders through
// the wallet's order service and keeps its order-book tables current from the service's order
// events. Lives on the GUI thread; its one background task (loading saved orders) runs on its own
// one-thread pool.

#include "app/utils/ThreadPool.h"
#include "core/accounts/Balance.h"
#include "core/orders/IOrder.h"
#include "core/quotes/MarketInfo.h"
#include "ui/tradedialogs/OptimizationRow.h"
#include "ui/widgets/PriceWidget.h"
#include "updater/IUpdaterListener.h"

#include <QModelIndex>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class LockScreen;
class QComboBox;
class TradeFormsPanel;
class TradeListsPanel;
class TradeOrderBookPanel;
class QLineEdit;
class QTimer;

namespace Ui {
class ExchangeTradePage;
class TradePairPanel;
class TradeFormsPanel;
class TradeOrderBookPanel;
class TradeListsPanel;
}  // namespace Ui
namespace velkor::core::wallet {
class Wallet;
}
namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::currencies {
struct CurrencyPair;
}
namespace velkor::core::orders {
class OrderBookTablePool;
class LotSizes;
}  // namespace velkor::core::orders
namespace velkor::models {
class OrderBookTableModel;
class OrdersTableModel;
class SwapsTableModel;
}  // namespace velkor::models
namespace velkor::swapfees {
class SwapFeeEstimator;
}

class ExchangeTradePage : public QWidget, public velkor::updater::IUpdaterListener {
    Q_OBJECT

public:
    using CoinPtr = std::shared_ptr<velkor::core::coins::Coin>;
    using CurrencyPairPtr = std::shared_ptr<velkor::core::currencies::CurrencyPair>;
    // Item data of a pair-selector entry: display name ("XMR/USDT"), pair key (base uid "/" quote
    // uid), base coin, quote coin.
    using CurrencyPairData = std::tuple<std::string, std::string, CoinPtr, CoinPtr>;

    // The 16 display names the selector may list, in their order.
    static const std::vector<std::string>& PairList();
    // How long the page waits for the relay before it says what is wrong.
    static constexpr int kRelayWaitExplainedAfterMs = 20000;
    // The relay wait's loader turns only once the wait has lasted this long: the relay usually
    // connects within it, and the window's first moments are not spent on its frames.
    static constexpr int kRelayWaitStillMs = 1000;

    // `wallet` is not owned and outlives the page.
    ExchangeTradePage(velkor::core::wallet::Wallet* wallet, QWidget* parent);
    ~ExchangeTradePage() override;

    // Shows the "Update Required" box on the page's thread; any thread.
    void OnUpdateRequired() override;

    // Price and floating factor of the widget's entry: the limit price and 0 when fixed, the spot
    // price times (1 + offset/100) and that factor when floating; false when the entry is not
    // valid or gives no finite positive price.
    bool GetPriceAndFactor(const velkor::widgets::PriceWidget* widget, std::string& price, std::string& factor) const;
    // Checks the buy (sell) form; false with the reason, or without one when no pair is selected.
    bool ValidateBuyForm(std::optional<std::string>& error) const;
    bool ValidateSellForm(std::optional<std::string>& error) const;
    // The rate of the pair from the index, else from the two dollar quotes; 0 when unknown or not
    // finite.
    double GetRate(const std::string& base, const std::string& quote) const;
    // The orders to withdraw so that the rest of them fit into `available` of the coin they spend:
    // the smallest first, as many as needed; none when all fit.
    static velkor::core::orders::Orders OrdersBeyondBalance(velkor::core::orders::Orders orders,
                                                           const float100_t& available);

Q_SIGNALS:
    void OrdersLoaded(velkor::core::orders::Orders orders);

public Q_SLOTS:
    // Market data and pair change.
    void OnQuoteManagerConnected();
    void OnCurrencyComboBoxChanged();
    void OnMarketInfoReceived(velkor::core::quotes::MarketInfo market_info);
    void OnIndexServiceUpdated(QString base, QString quote);

    // Own orders.
    void OnRestoreOrders(velkor::core::orders::Orders orders);
    void OnBalanceUpdated(velkor::core::Balance balance);
    void OnOrderClientReceivedResponse(QString request_id, bool success, QString message);
    void OnActiveOrdersButtonClicked(QModelIndex index, bool checked);
    void OnOrderClientDisconnected();
    void OnWaitOrderPlacingTimerTimeout();
    void OnWaitOrderCancelingTimerTimeout();
    void OnAutoDeleteOrdersTimerTimeout();

    // Tables.
    void OnActiveOrdersTableModelDataChanged();
    void OnSwapsInProgressTableModelDataChanged();
    void OnRecentSwapsTableModelDataChanged();
    void OnOrderBookBuyTableModelDataChanged();
    void OnOrderBookSellTableModelDataChanged();
    void OnOrderBookFairMarketPricePushButtonClcked();
    void OnOrderBookBuyTableViewClicked(QModelIndex index);
    void OnOrderBookSellTableViewClicked(QModelIndex index);

    // Forms.
    void OnBuyPriceTextChanged(QString text);
    void OnBuyPriceTextEdited(QString text);
    void OnBuyAmountLineEditTextChanged(QString text);
    void OnBuyAmountLineEditTextEdited(QString text);
    void OnSellPriceTextChanged(QString text);
    void OnSellPriceTextEdited(QString text);
    void OnSellAmountLineEditTextChanged(QString text);
    void OnSellAmountLineEditTextEdited(QString text);
    void OnBuyPriceModeSwitched(velkor::widgets::PriceWidget::Mode mode);
    void OnSellPriceModeSwitched(velkor::widgets::PriceWidget::Mode mode);
    void OnBuyPercentPushButtonClicked();
    void OnBuyAdvancedPushButtonClicked();
    void OnBuyLotSizeClosePushButtonClicked();
    void OnBuyLotSizeComboBoxChanged();
    void OnSellPercentPushButtonClicked();
    void OnSellAdvancedPushButtonClicked();
    void OnSellLotSizeClosePushButtonClicked();
    void OnSellLotSizeComboBoxChanged();

    // Placing.
    void OnBuyPushButtonClicked();
    void OnSellPushButtonClicked();

    void OnCurrencyMarketInfoTimerTimeout();
    void OnPriceGroupLevelComboBoxChanged();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One form's widgets and state, so the buy and sell code is written once.
    struct FormSide;
    using OptimizationRow = velkor::widgets::OptimizationRow;

    // The modal "Update Required" box; when it closes the program ends through the main window's
    // close, which warns first of orders and swaps that closing would take off or freeze.
    void ShowUpdateRequiredNotice();

    FormSide BuySide() const;
    FormSide SellSide() const;

    // Frame.
    void SetupTables();
    // The scroll area's content: the pair, forms, order book and lists panels.
    void MakePanels();
    void SetupTimers();
    void SetupConnects();
    void SetupCurrencyComboBox();
    void UpdatePriceGroupLevelComboBox();
    void UpdateLotSizeComboBoxes();
    void ShowRelayStatus();
    // The wait for the relay covers this page only (it alone needs the relay: the side bar,
    // deposits and settings stay usable) and, once it has lasted kRelayWaitExplainedAfterMs, says
    // what is wrong.
    void ShowRelayWait();
    void HideRelayWait();
    void ShowRelayWaitText();

    // Forms.
    // `amount_refused`, when given, tells whether the reason is about the amount typed.
    bool ValidateForm(const FormSide& side, std::optional<std::string>& error, bool* amount_refused = nullptr) const;
    // The typed amount read strictly: digits with at most one point ("5." reads as "5"); nothing
    // for any other text, which is refused with a reason rather than guessed at.
    static std::optional<std::string> ReadAmount(const QString& text);
    // Shows a form's refusal under its amount, and marks the amount when the reason is about it.
    void ShowFormReason(const FormSide& side, const QString& reason, bool amount_refused);
    void UpdateForms();
    void ApplyPercentSelection(bool snap_to_lot);
    bool ApplyPercentToForm(const FormSide& side, bool snap_to_lot);
    void UpdateMarketPrices();
    void UpdateAvailableBalances();
    void UpdatePairTexts();
    void ResetForm(const FormSide& side);
    void ResetBuyForm();
    void ResetSellForm();
    void ClearBuyPercent();
    void ClearSellPercent();
    void ClearPercent(const FormSide& side);
    void OnPercentPushButtonClicked(const FormSide& side);
    void OnLotSizeComboBoxChanged(const FormSide& side);
    void SelectDividingLotSize(QLineEdit* amount, QComboBox* combo, const velkor::core::orders::LotSizes& lots);
    // True when the pair's swap fee is known (the 100% amounts keep it back); otherwise tells the
    // user why not, naming a server of the pair that cannot be reached, without waiting.
    bool CheckSwapFeeKnown();
    std::optional<std::string> GetBuyLotSize() const;
    std::optional<std::string> GetSellLotSize() const;
    // What an order of the coin can spend now, in smallest units: the balance the side bar shows
    // (this wallet's unmined sends and locks taken off, others' unmined payments left out) less
    // its locked part; empty without a balance.
    std::optional<uint256_t> SpendableUnits(const std::string& coinUid) const;
    // SpendableUnits in coin units as text; empty without a balance.
    std::optional<std::string> AvailableText(const std::string& coinUid) const;

    // Placing.
    void OnActionPushButtonClicked(const FormSide& side);
    void PlaceOrders(int order_type, int operation, const std::string& price, const std::string& amount,
                     const std::string& total, const std::string& lot_size, const std::string& percent,
                     const velkor::core::orders::LotSizes& lot_sizes);
    velkor::core::orders::OrderPtr CreateOrder(int order_type, int operation, const std::string& price,
                                               const std::string& amount, const std::string& total,
                                               const std::string& lot_size, const std::string& percent) const;
    bool CheckPlaceOrderAbility(const velkor::core::orders::OrderPtr& order, std::optional<std::string>& error) const;
    // Lets the user confirm the rows; the rows chosen, or nothing when the user declines.
    std::optional<std::vector<OptimizationRow>> ConfirmOrders(int operation, const std::vector<OptimizationRow>& rows,
                                                               const std::string& amount, const std::string& total,
                                                               const std::string& price, const std::string& lot_size);
    void SendOrders(velkor::core::orders::Orders orders);
    void AmendOrders(velkor::core::orders::Orders orders);

    // Rates and order book.
    CurrencyPairPtr GetSelectedCurrencyPair() const;
    void UpdateOrderBook();
    // Rebuilds the order book once the current burst of order events has been handled.
    void ScheduleOrderBookUpdate();
    void OnOrderEvent(const velkor::core::orders::ConstOrderPtr& order, int kind);

    // Market data.
    bool SubscribePairRate(const std::string& base, const std::string& quote);
    bool UnsubscribePairRate(const std::string& base, const std::string& quote);
    void RequestMarketInfo(bool from_cache);
    // Re-prices the user's floating orders of the pair at its current rate.
    void UpdateFloatingOrders(const std::string& base, const std::string& quote);
    void UpdateFairMarketPrice();
    void FillFormFromBook(const QModelIndex& index, bool fromBuyTable);

    // Swap-fee estimates.
    // True when the fee estimate of the selected pair is known.
    bool HasSwapFeeCache() const;
    // The estimated fee of one swap paid in `coinUid` by the `operation` side of the selected pair,
    // in smallest units as decimal text; empty when not known.
    std::optional<std::string> SwapFeeOfCoin(int operation, const std::string& coinUid) const;

    thread_pool task_pool{1};
    // The page's frame (scroll area and panels) and the child widgets of each panel, owned by the
    // panels.
    Ui::ExchangeTradePage* ui;
    TradeFormsPanel* forms_panel = nullptr;
    TradeOrderBookPanel* book_panel = nullptr;
    TradeListsPanel* lists_panel = nullptr;
    Ui::TradePairPanel* pair_ui = nullptr;
    Ui::TradeFormsPanel* forms_ui = nullptr;
    Ui::TradeOrderBookPanel* book_ui = nullptr;
    Ui::TradeListsPanel* lists_ui = nullptr;
    velkor::core::wallet::Wallet* wallet;
    QTimer* wait_order_placing_timer;
    QTimer* wait_order_canceling_timer;
    QTimer* currency_market_info_timer;
    QTimer* auto_delete_orders_timer;
    QTimer* order_book_update_timer;
    LockScreen* relay_wait_overlay = nullptr;
    QTimer* relay_wait_timer = nullptr;
    std::vector<CoinPtr> coins;
    std::map<std::string, std::pair<CoinPtr, CoinPtr>> pair_coins;
    std::vector<CurrencyPairPtr> currency_pairs;
    CoinPtr base_coin;
    CoinPtr quote_coin;
    CurrencyPairPtr currency_pair;
    std::map<std::string, std::pair<CoinPtr, velkor::core::Balance>> balances;
    std::map<std::string, std::shared_ptr<velkor::core::quotes::MarketInfo>> market_infos;
    std::map<std::string, std::optional<double>> index_rates;
    std::shared_ptr<velkor::core::orders::OrderBookTablePool> order_book_table_pool;
    std::map<std::string, int64_t> index_subscriptions;
    std::unique_ptr<velkor::core::orders::LotSizes> buy_lot_sizes;
    std::unique_ptr<velkor::core::orders::LotSizes> sell_lot_sizes;
    // Estimates the swap fees of the selector's pairs in the background.
    velkor::swapfees::SwapFeeEstimator* swap_fee_estimator = nullptr;
    velkor::models::OrderBookTableModel* order_book_buy_model = nullptr;
    velkor::models::OrderBookTableModel* order_book_sell_model = nullptr;
    velkor::models::OrdersTableModel* active_orders_model = nullptr;
    velkor::models::SwapsTableModel* swaps_in_progress_model = nullptr;
    velkor::models::SwapsTableModel* recent_swaps_model = nullptr;
    std::optional<std::pair<std::string, double>> buy_percent;
    std::optional<std::pair<std::string, double>> sell_percent;
    velkor::core::orders::Orders placing_orders;
    std::string placing_request_id;
    std::string canceling_request_id;
    bool orders_restore_scheduled = false;
};

Q_DECLARE_METATYPE(ExchangeTradePage::CurrencyPairData)
