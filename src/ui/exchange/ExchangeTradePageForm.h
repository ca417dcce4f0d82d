/*
 * Keeps the widgets of the page as public raw pointers, null until setupUi has run, so that call
 * comes before retranslateUi or any read of a field. The private builders divide the work by
 * panel, each taking a parent widget and a grid of rows. The class declares no destructor and no
 * slots: destroying it frees no widget, and reacting to input is left to the code that holds it.
 */
#pragma once

// The widget tree of the trade page: pair selector, buy and sell forms, order book and the lists of
// active orders and swaps. Built in code; the object names are the ones the page addresses.

#include <QCoreApplication>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableView;
class QWidget;

namespace velkor::widgets {
class CurrencyIconWidget;
class InputLineEdit;
class PriceWidget;
}  // namespace velkor::widgets

namespace Ui {

class ExchangeTradePageForm {
    // Gives this class, which is no QObject, a tr() that looks texts up under the context
    // "ExchangeTradePage". Changing that name would detach the existing translations.
    Q_DECLARE_TR_FUNCTIONS(ExchangeTradePage)

public:
    // Builds the tree on `page`, sets the texts and shows the first page of every stack.
    void setupUi(QWidget* page);
    // Sets the translated texts again and empties the balance, amount and total fields and the
    // coin-code labels.
    void retranslateUi(QWidget* page);

    QScrollArea* scroll_area = nullptr;
    QWidget* scroll_content = nullptr;

    QWidget* currency_pair_widget = nullptr;
    velkor::widgets::CurrencyIconWidget* currency_icons = nullptr;
    QComboBox* currency_combo_box = nullptr;

    QWidget* input_widgets = nullptr;
    QLabel* label = nullptr;
    QLabel* label_9 = nullptr;
    // Buying spends the pair's quote coin and selling its base coin, so the two balances belong to
    // different coins. retranslateUi empties them, so they must be filled again after it.
    QLabel* buy_available_balance_label = nullptr;
    QLabel* buy_available_balance_code_label = nullptr;
    QLabel* sell_available_balance_label = nullptr;
    QLabel* sell_available_balance_code_label = nullptr;
    // In floating mode the page computes the price as spot * (1 + offset / 100): a spot of 50 with
    // an offset of -2 gives 49.
    velkor::widgets::PriceWidget* buy_price_edit = nullptr;
    velkor::widgets::PriceWidget* sell_price_edit = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* label_11 = nullptr;
    QLabel* label_8 = nullptr;
    QLabel* label_12 = nullptr;
    velkor::widgets::InputLineEdit* buy_amount_line_edit = nullptr;
    velkor::widgets::InputLineEdit* sell_amount_line_edit = nullptr;
    velkor::widgets::InputLineEdit* buy_total_line_edit = nullptr;
    velkor::widgets::InputLineEdit* sell_total_line_edit = nullptr;
    QLabel* buy_amount_code_label = nullptr;
    QLabel* sell_amount_code_label = nullptr;
    QLabel* buy_total_code_label = nullptr;
    QLabel* sell_total_code_label = nullptr;
    // The page's percent handler reads the share from the clicked button's "percents" property and
    // compares its text with "100%" to keep back 1.2 times the swap fee of a native coin: a
    // balance of 10 with a fee of 0.5 leaves 9.4 to spend.
    QPushButton* buy_25_percents_push_button = nullptr;
    QPushButton* buy_50_percents_push_button = nullptr;
    QPushButton* buy_75_percents_push_button = nullptr;
    QPushButton* buy_100_percents_push_button = nullptr;
    QPushButton* sell_25_percents_push_button = nullptr;
    QPushButton* sell_50_percents_push_button = nullptr;
    QPushButton* sell_75_percents_push_button = nullptr;
    QPushButton* sell_100_percents_push_button = nullptr;
    // Code that switches these stacks by index depends on the order in which their pages are
    // added.
    QStackedWidget* buy_advanced_stacked_widget = nullptr;
    QStackedWidget* sell_advanced_stacked_widget = nullptr;
    QPushButton* buy_advanced_push_button = nullptr;
    QPushButton* sell_advanced_push_button = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_6 = nullptr;
    QWidget* buy_lot_size_info_widget = nullptr;
    QWidget* sell_lot_size_info_widget = nullptr;
    // In the page's lot handling, index 0 leaves the amount alone, while a later entry rounds it
    // down to whole lots: 0.57 with a lot of 0.1 becomes 0.5, and an amount below one lot is
    // cleared.
    QComboBox* buy_lot_size_combo_box = nullptr;
    QComboBox* sell_lot_size_combo_box = nullptr;
    QPushButton* buy_lot_size_close_push_button = nullptr;
    QPushButton* sell_lot_size_close_push_button = nullptr;
    QPushButton* buy_push_button = nullptr;
    QPushButton* sell_push_button = nullptr;

    QWidget* order_book_widget = nullptr;
    QLabel* order_book_widget_label = nullptr;
    QWidget* order_book_info_widget = nullptr;
    QLabel* label_13 = nullptr;
    QPushButton* order_book_fair_market_price_push_button = nullptr;
    QComboBox* order_book_price_group_level_combo_box = nullptr;
    QTableView* order_book_buy_table_view = nullptr;
    QTableView* order_book_sell_table_view = nullptr;

    QWidget* tables_widget = nullptr;
    QLabel* label_26 = nullptr;
    QLabel* label_27 = nullptr;
    QLabel* label_28 = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    // Both pages of each list stack have a field, so callers can switch by widget and need not
    // rely on page order.
    QStackedWidget* active_orders_stacked_widget = nullptr;
    QWidget* active_orders_empty_page = nullptr;
    QWidget* active_orders_page = nullptr;
    QTableView* active_orders_table_view = nullptr;
    QStackedWidget* swaps_in_progress_stacked_widget = nullptr;
    QWidget* swaps_in_progress_empty_page = nullptr;
    QWidget* swaps_in_progress_page = nullptr;
    QTableView* swaps_in_progress_table_view = nullptr;
    QStackedWidget* recent_swaps_stacked_widget = nullptr;
    QWidget* recent_swaps_empty_page = nullptr;
    QWidget* recent_swaps_page = nullptr;
    QTableView* recent_swaps_table_view = nullptr;

private:
    void SetupPairPanel(QWidget* parent, QGridLayout* rows);
    void SetupFormsPanel(QWidget* parent, QGridLayout* rows);
    void SetupOrderBookPanel(QWidget* parent, QGridLayout* rows);
    void SetupListsPanel(QWidget* parent, QGridLayout* rows);
    // Takes no grid, unlike the panel builders, and returns the form for the caller to place.
    // `buy` selects the side, so a widget added to both forms needs a buy_ and a sell_ field.
    QWidget* SetupForm(QWidget* parent, bool buy);
};

}  // namespace Ui
