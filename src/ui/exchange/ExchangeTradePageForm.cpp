/*
 * Builds the widget tree of a trading page: a currency pair selector, mirrored buy and sell forms,
 * an order book and three order and swap lists, stacked in one vertically scrolling area. setupUi
 * drives the work: each panel method creates its widgets, stores the ones needed later in form
 * members and places its panel in a fixed row of the shared grid. The texts come last, because
 * retranslateUi writes through those members and needs them all to be set. Widgets are owned
 * through Qt parents, so the stored pointers are plain references that die with the page. The
 * file-local helpers hold the styling, grid and table setup that the panels share.
 */
#include "ui/exchange/ExchangeTradePageForm.h"

#include "ui/widgets/CurrencyIconWidget.h"
#include "ui/widgets/InputLineEdit.h"
#include "ui/widgets/PriceWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTableView>

namespace Ui {

namespace {

// Set on the page itself, so the QWidget rule cascades to every descendant, whatever its class. A
// child that should look different, or let its parent's colour through, has to say so in its own
// sheet.
const char* const kPageStyle =
    "QWidget { background: #2E3136; }"
    "QToolTip { color: rgba(255, 255, 255, 255); background: #2e3136; border: 1px solid rgba(255, 255, 255, 100);"
    " font: 400 12px \"Roboto Mono\"; }";
// Zero-sized line buttons leave just the track and handle. The 20px minimum keeps the handle large
// enough to grab when the content is much taller than the viewport.
const char* const kScrollStyle =
    "QScrollBar:vertical { width: 10px; background: #000000; margin: 0; }"
    "QScrollBar::handle:vertical { background: #EFAD0D; min-height: 20px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { width: 0px; height: 0px; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"
    "QScrollBar:horizontal { height: 0px; }";
const char* const kPairComboStyle =
    "QComboBox { color: white; font: 500 14px \"Montserrat\"; padding: 0; background: #2e3136;"
    " border: 1px solid transparent; border-radius: 3px; }"
    "QComboBox::drop-down { border: none; background: #2e3136; }"
    "QComboBox::down-arrow { image: url(:/res/svg/ui/yellow-combobox-arrow.svg); }"
    "QComboBox QAbstractItemView { min-width: 150px; color: white; selection-background-color: #272a2d;"
    " border: 1px solid white; }";
const char* const kSelectorStyle =
    "QComboBox { color: white; font: 400 12px \"Roboto Mono\"; padding: 0 8px; background: #2B2B2F;"
    " border: 1px solid transparent; border-radius: 3px; }"
    "QComboBox::drop-down { border: none; background: #2B2B2F; border-radius: 2px; }"
    "QComboBox::down-arrow { image: url(:/res/svg/ui/grey-combobox-arrow.svg); }"
    "QComboBox QAbstractItemView { min-width: 110px; color: white; selection-background-color: #272a2d;"
    " border: 1px solid white; border-radius: 2px; }";
// A template: %1 takes the object name of the box, so the grey background lands on that one
// widget. The label and line edit rules have no name and reach the children, which would otherwise
// paint the page background over the box.
const char* const kBoxStyle =
    "QWidget#%1 { background: #393C43; border-radius: 2px; }"
    "QLabel { background: transparent; }"
    "QLineEdit { background: transparent; border: none; color: #FFFFFF; font: 500 12px \"Roboto Mono\"; }";
const char* const kCaptionStyle = "font: 700 10px \"Roboto Mono\"; color: #8C8C8C;";
const char* const kValueStyle = "font: 500 12px \"Roboto Mono\"; color: #FFFFFF;";
// The hover rule leaves out pressed and checked buttons, so a selected percentage stays yellow
// while the mouse is over it.
const char* const kPercentStyle =
    "QPushButton { font: 400 10px \"Roboto Mono\"; color: #B2B2C0; background: #363A42; border: none;"
    " border-radius: 2px; }"
    "QPushButton:hover:!pressed:!checked { background: #535A65; }"
    "QPushButton:pressed, QPushButton:checked { color: #2E3136; background: #FBCC00; }";
const char* const kAdvancedStyle =
    "QPushButton { background: none; border: none; font: 12px \"Roboto\"; color: #909091;"
    " text-decoration: underline; text-align: left; }"
    "QPushButton:hover { color: #A0A0A1; }";
const char* const kBuyButtonStyle =
    "QPushButton { font: 700 12px \"Roboto Mono\"; color: white; border-radius: 2px; border: none;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #07BC46, stop:1 #098735); }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #08CE4A, stop:1 #098735); }"
    "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #08CE4A, stop:1 #006D22); }"
    "QPushButton:disabled { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #aeaeae, stop:1 #5e5e5e); }";
const char* const kSellButtonStyle =
    "QPushButton { font: 700 12px \"Roboto Mono\"; color: white; border-radius: 2px; border: none;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F24747, stop:1 #E12222); }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FF5959, stop:1 #E12222); }"
    "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FF5959, stop:1 #C40B0B); }"
    "QPushButton:disabled { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #aeaeae, stop:1 #5e5e5e); }";
const char* const kHeaderStyle =
    "QHeaderView::section { background: #2D3136; border: none; margin: 0; padding-left: 3px; padding-right: 3px; }";
const char* const kSectionTitleStyle = "margin: 5px; font: 700 14px \"Roboto Mono\"; color: #EFAD0D;";
const char* const kEmptyPageStyle =
    "QWidget { background: #393C43; } QLabel { font: 400 12px \"Roboto Mono\"; color: #929292; }";
const char* const kInfoIconStyle = "image: url(:/res/svg/ui/info-helper.svg);";

// The label is created without text; retranslateUi fills it in where there is something to show.
// Styles passed here are bare declarations without a selector, which Qt applies to the label
// itself. The parent owns the result.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* style) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(style);
    return label;
}

// Giving the parent to the constructor also installs the grid as that widget's layout, so call
// this once per widget: Qt refuses a second layout. Margins are zeroed here because Qt would
// otherwise use the platform defaults; callers that want some set them again on the returned grid.
QGridLayout* MakeGrid(QWidget* parent, const char* name, int hSpacing, int vSpacing) {
    auto* grid = new QGridLayout(parent);
    grid->setObjectName(name);
    grid->setHorizontalSpacing(hSpacing);
    grid->setVerticalSpacing(vSpacing);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

// Turns a table into a plain price list: no editing, selection, grid lines, row headers or scroll
// bars. Both order book sides go through here, so a change keeps them alike.
void SetupBookView(QTableView* view) {
    view->setMinimumHeight(50);
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the size hint follow the rows and columns in the view, so the layout is asked for room
    // to show them rather than for a fixed default size.
    view->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    view->setAutoScroll(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The property is set by name, and the name has to match exactly: setProperty with a misspelt
    // name would merely add a dynamic property and leave the drop indicator on.
    view->setProperty("showDropIndicator", false);
    view->setDragDropOverwriteMode(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    // Without a minimum of 0, the style's own minimum width would stop columns from being made
    // very narrow.
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->horizontalHeader()->setDefaultSectionSize(12);
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->setVisible(false);
    // Minimum and default are both 22, so rows start at that height and cannot be made lower.
    view->verticalHeader()->setMinimumSectionSize(22);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->verticalHeader()->setHighlightSections(false);
    view->setStyleSheet(kHeaderStyle);
}

// A titled list with an empty page (index 0) and a table page (index 1).
QStackedWidget* MakeListStack(QWidget* parent, const char* stackName, const char* emptyName, const char* emptyLabel,
                              const char* pageName, QTableView* view, QWidget** emptyPage, QWidget** page,
                              QLabel** label) {
    // The caller's three output pointers are filled along the way, so the form members behind them
    // are valid once this returns. Both pages start without a parent and pass to the stack when
    // they are added to it.
    auto* stack = new QStackedWidget(parent);
    stack->setObjectName(stackName);
    *emptyPage = new QWidget();
    (*emptyPage)->setObjectName(emptyName);
    (*emptyPage)->setMinimumHeight(50);
    (*emptyPage)->setStyleSheet(kEmptyPageStyle);
    auto* emptyGrid = MakeGrid(*emptyPage, "emptyGrid", 0, 0);
    *label = new QLabel(*emptyPage);
    (*label)->setObjectName(emptyLabel);
    (*label)->setAlignment(Qt::AlignCenter);
    emptyGrid->addWidget(*label, 0, 0);
    *page = new QWidget();
    (*page)->setObjectName(pageName);
    auto* pageGrid = MakeGrid(*page, "pageGrid", 0, 0);
    // The view arrives without a parent; from here on the page owns it and deletes it.
    view->setParent(*page);
    pageGrid->addWidget(view, 0, 0);
    // Insertion order decides the page indexes. Swapping these two calls would make code that
    // selects a page by index show the wrong one.
    stack->addWidget(*emptyPage);
    stack->addWidget(*page);
    stack->setCurrentIndex(0);
    return stack;
}

}  // namespace

// Meant to run once for a page: a second run would overwrite the member pointers and try to
// install another layout on the same widget. The steps depend on each other: the panels create the
// widgets, then the content goes into the scroll area, then the tab order and texts are set on
// widgets that exist.
void ExchangeTradePageForm::setupUi(QWidget* page) {
    // A name given by the caller is kept; the default is used just when there is none.
    if (page->objectName().isEmpty()) {
        page->setObjectName("ExchangeTradePage");
    }
    page->resize(940, 880);
    page->setWindowTitle("Form");
    page->setStyleSheet(kPageStyle);
    auto* top = MakeGrid(page, "gridLayout_21", 0, 0);
    scroll_area = new QScrollArea(page);
    scroll_area->setObjectName("scroll_area");
    scroll_area->setFrameShape(QFrame::NoFrame);
    scroll_area->setLineWidth(0);
    // A bar that is always visible keeps the viewport width constant, so the panels do not shift
    // sideways when the content grows past the visible height.
    scroll_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_area->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The content widget is resized along with the viewport, which makes the geometry given to it
    // below no more than a starting size: 930 wide plus the 10px scroll bar equals the page's 940.
    scroll_area->setWidgetResizable(true);
    scroll_area->setStyleSheet(kScrollStyle);
    scroll_content = new QWidget();
    scroll_content->setObjectName("scroll_content");
    scroll_content->setGeometry(0, 0, 930, 880);
    // With the horizontal policy ignored, wide children cannot push the content beyond the
    // viewport. That matters because the horizontal scroll bar is off and the overflow could not
    // be reached with it.
    scroll_content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    auto* rows = MakeGrid(scroll_content, "gridLayout_24", 0, 10);
    rows->setContentsMargins(10, 10, 10, 10);
    SetupPairPanel(scroll_content, rows);
    SetupFormsPanel(scroll_content, rows);
    SetupOrderBookPanel(scroll_content, rows);
    SetupListsPanel(scroll_content, rows);
    // The panels occupy rows 0 to 3. The empty row 4 is the only one with a stretch factor, so
    // spare height collects below the lists instead of pulling the panels apart. A panel added in
    // row 4 would need this moved down.
    rows->setRowStretch(4, 1);
    scroll_area->setWidget(scroll_content);
    top->addWidget(scroll_area, 0, 0);
    // Has to follow setWidget. Qt links two widgets in the tab order only if they share a window,
    // and until then scroll_content has no parent and counts as a window of its own.
    QWidget::setTabOrder(currency_combo_box, scroll_area);
    retranslateUi(page);
    // Both forms open on the page with the "Advanced" button; index 1 is the lot size page.
    buy_advanced_stacked_widget->setCurrentIndex(0);
    sell_advanced_stacked_widget->setCurrentIndex(0);
}

// Fills row 0 of the page. The icons and combo box share column 0, and the expanding spacer in
// column 1 takes the remaining width, which keeps them at the left edge.
void ExchangeTradePageForm::SetupPairPanel(QWidget* parent, QGridLayout* rows) {
    currency_pair_widget = new QWidget(parent);
    currency_pair_widget->setObjectName("currency_pair_widget");
    auto* grid = MakeGrid(currency_pair_widget, "gridLayout_3", 10, 10);
    auto* line = new QHBoxLayout();
    line->setObjectName("horizontal_layout");
    line->setSpacing(10);
    currency_icons = new velkor::widgets::CurrencyIconWidget(currency_pair_widget);
    currency_icons->setObjectName("currency_icons");
    currency_icons->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    currency_icons->setMinimumSize(45, 25);
    currency_icons->setBaseSize(24, 24);
    currency_icons->setLayoutDirection(Qt::LeftToRight);
    currency_combo_box = new QComboBox(currency_pair_widget);
    currency_combo_box->setObjectName("currency_combo_box");
    currency_combo_box->setMinimumSize(120, 30);
    // The width is worked out from the items present when the box is first shown. Longer items
    // added afterwards do not widen it; the minimum of 120 covers an empty list.
    currency_combo_box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    currency_combo_box->setStyleSheet(kPairComboStyle);
    line->addWidget(currency_icons);
    line->addWidget(currency_combo_box);
    grid->addLayout(line, 0, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    rows->addWidget(currency_pair_widget, 0, 0);
}

// Fills row 1 with the buy form on the left and the sell form on the right, 20 pixels apart. Both
// come from SetupForm and differ just by the flag.
void ExchangeTradePageForm::SetupFormsPanel(QWidget* parent, QGridLayout* rows) {
    input_widgets = new QWidget(parent);
    input_widgets->setObjectName("input_widgets");
    auto* grid = MakeGrid(input_widgets, "gridLayout_23", 20, 0);
    grid->setContentsMargins(0, 10, 0, 15);
    grid->addWidget(SetupForm(input_widgets, true), 0, 0);
    grid->addWidget(SetupForm(input_widgets, false), 0, 1);
    rows->addWidget(input_widgets, 1, 0);
}

// One body builds both sides. The flag selects the object names and the members to fill, so a
// change here affects buying and selling together. Rows are filled in the order 0, 1, 2, 4, 3, 5:
// the row number decides where a widget appears, while the order of creation gives Qt's default
// tab chain. The caller places the returned form in a layout; its parent owns it.
QWidget* ExchangeTradePageForm::SetupForm(QWidget* parent, bool buy) {
    auto* form = new QWidget(parent);
    form->setObjectName(buy ? "buy_input_widget" : "sell_input_widget");
    auto* grid = MakeGrid(form, buy ? "gridLayout_20" : "gridLayout_22", 0, 10);

    // Row 0: available balance.
    auto* balanceLine = new QHBoxLayout();
    balanceLine->setObjectName(buy ? "horizontalLayout_3" : "horizontalLayout_4");
    balanceLine->setSpacing(6);
    // Binds a reference to the member of the chosen side, so the assignment that follows stores
    // the widget in the form itself. With a plain pointer copy the member would stay unset and
    // retranslateUi would use an invalid pointer. The same pattern recurs throughout this method.
    QLabel*& caption = buy ? label : label_9;
    caption = MakeLabel(form, buy ? "label" : "label_9", "font: 400 12px \"Roboto Mono\"; color: #B2B2C0;");
    QLabel*& amountLabel = buy ? buy_available_balance_label : sell_available_balance_label;
    amountLabel = MakeLabel(form, buy ? "buy_available_balance_label" : "sell_available_balance_label",
                            "font: 400 12px \"Roboto Mono\"; color: #5FFB51;");
    QLabel*& codeLabel = buy ? buy_available_balance_code_label : sell_available_balance_code_label;
    codeLabel = MakeLabel(form, buy ? "buy_available_balance_code_label" : "sell_available_balance_code_label",
                          "font: 400 12px \"Roboto Mono\"; color: #5FFB51;");
    balanceLine->addWidget(caption);
    balanceLine->addWidget(amountLabel);
    // The stretch of 1 gives all spare width to the currency code label, so caption, amount and
    // code stay together at the left.
    balanceLine->addWidget(codeLabel, 1);
    grid->addLayout(balanceLine, 0, 0);

    // Row 1: price.
    auto*& price = buy ? buy_price_edit : sell_price_edit;
    price = new velkor::widgets::PriceWidget(form);
    price->setObjectName(buy ? "buy_price_edit" : "sell_price_edit");
    grid->addWidget(price, 1, 0);

    // Rows 2 and 4: amount and total boxes.
    auto makeBox = [&](const char* boxName, const char* gridName, const char* captionName, QLabel*& boxCaption,
                       const char* editName, velkor::widgets::InputLineEdit*& edit, const char* codeName,
                       QLabel*& code, bool readOnly) {
        // The caption, edit and code parameters are references to member pointers, so each call
        // fills three members of the form and returns the finished box for the caller to place.
        auto* box = new QWidget(form);
        box->setObjectName(boxName);
        box->setMinimumHeight(30);
        // The argument must equal the object name set above, or the background rule matches
        // nothing. For "widget_2" the sheet begins with "QWidget#widget_2".
        box->setStyleSheet(QString(kBoxStyle).arg(boxName));
        auto* boxGrid = MakeGrid(box, gridName, 10, 0);
        boxGrid->setContentsMargins(10, 0, 10, 0);
        boxCaption = MakeLabel(box, captionName, kCaptionStyle);
        edit = new velkor::widgets::InputLineEdit(box);
        edit->setObjectName(editName);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // True for the total boxes and false for the amount boxes. Read-only blocks typing, but
        // setText from code still works.
        edit->setReadOnly(readOnly);
        code = MakeLabel(box, codeName, kValueStyle);
        boxGrid->addWidget(boxCaption, 0, 0);
        boxGrid->addWidget(edit, 0, 1);
        boxGrid->addWidget(code, 0, 2);
        boxGrid->setColumnStretch(1, 1);
        return box;
    };
    // Amount goes to row 2 and total to row 4, leaving row 3 for the percent buttons built further
    // down.
    if (buy) {
        grid->addWidget(makeBox("widget_2", "gridLayout_12", "label_7", label_7, "buy_amount_line_edit",
                                buy_amount_line_edit, "buy_amount_code_label", buy_amount_code_label, false),
                        2, 0);
        grid->addWidget(makeBox("widget_3", "gridLayout_13", "label_8", label_8, "buy_total_line_edit",
                                buy_total_line_edit, "buy_total_code_label", buy_total_code_label, true),
                        4, 0);
    } else {
        grid->addWidget(makeBox("widget_5", "gridLayout_17", "label_11", label_11, "sell_amount_line_edit",
                                sell_amount_line_edit, "sell_amount_code_label", sell_amount_code_label, false),
                        2, 0);
        grid->addWidget(makeBox("widget_6", "gridLayout_18", "label_12", label_12, "sell_total_line_edit",
                                sell_total_line_edit, "sell_total_code_label", sell_total_code_label, true),
                        4, 0);
    }

    // Row 3: percent buttons and the advanced lot-size choice.
    auto* middle = new QHBoxLayout();
    middle->setObjectName(buy ? "horizontalLayout_5" : "horizontalLayout_6");
    middle->setSpacing(15);
    auto* percents = new QWidget(form);
    percents->setObjectName(buy ? "buy_percents_widget" : "sell_percents_widget");
    // Four buttons of at least 40 pixels and three gaps of 9 need 187 pixels, so a minimum of 200
    // fits them all.
    percents->setMinimumSize(200, 24);
    auto* percentGrid = MakeGrid(percents, buy ? "gridLayout_2" : "gridLayout_15", 9, 0);
    // Holds the addresses of the member pointers so that the loop can fill them. Entry i has to
    // match texts[i]: a different order would, for example, show "50%" on the button stored as the
    // 25 percent one.
    QPushButton** buttons[] = {buy ? &buy_25_percents_push_button : &sell_25_percents_push_button,
                               buy ? &buy_50_percents_push_button : &sell_50_percents_push_button,
                               buy ? &buy_75_percents_push_button : &sell_75_percents_push_button,
                               buy ? &buy_100_percents_push_button : &sell_100_percents_push_button};
    const char* texts[] = {"25%", "50%", "75%", "100%"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(texts[i], percents);
        // chopped(1) drops the percent sign: for the buy side, "25%" becomes "25" and the name
        // "buy_25_percents_push_button", the same as the member's name.
        button->setObjectName(QString("%1_%2_percents_push_button").arg(buy ? "buy" : "sell", QString(texts[i]).chopped(1)));
        // Each button toggles by itself. No button group is set up here, so checking one does not
        // uncheck the others.
        button->setCheckable(true);
        button->setMinimumSize(40, 24);
        button->setStyleSheet(kPercentStyle);
        percentGrid->addWidget(button, 0, i);
        *buttons[i] = button;
    }
    auto*& advancedStack = buy ? buy_advanced_stacked_widget : sell_advanced_stacked_widget;
    advancedStack = new QStackedWidget(form);
    advancedStack->setObjectName(buy ? "buy_advanced_stacked_widget" : "sell_advanced_stacked_widget");
    auto* advancedPage = new QWidget();
    advancedPage->setObjectName(buy ? "buy_advanced_page" : "sell_advanced_page");
    auto* advancedGrid = MakeGrid(advancedPage, buy ? "gridLayout_14" : "gridLayout_19", 0, 0);
    advancedGrid->setContentsMargins(5, 0, 0, 0);
    auto*& advancedButton = buy ? buy_advanced_push_button : sell_advanced_push_button;
    advancedButton = new QPushButton(advancedPage);
    advancedButton->setObjectName(buy ? "buy_advanced_push_button" : "sell_advanced_push_button");
    advancedButton->setMinimumHeight(25);
    advancedButton->setCursor(Qt::PointingHandCursor);
    advancedButton->setStyleSheet(kAdvancedStyle);
    advancedGrid->addWidget(advancedButton, 0, 0);
    // The widths 148 and 128 are just preferred sizes. The spacer expands in both forms and keeps
    // the button at the left.
    advancedGrid->addItem(new QSpacerItem(buy ? 148 : 128, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    auto* lotPage = new QWidget();
    lotPage->setObjectName(buy ? "buy_lot_size_page" : "sell_lot_size_page");
    auto* lotGrid = MakeGrid(lotPage, buy ? "gridLayout_4" : "gridLayout_11", 7, 0);
    lotGrid->setContentsMargins(5, 0, 0, 0);
    QLabel*& lotLabel = buy ? label_5 : label_6;
    lotLabel = MakeLabel(lotPage, buy ? "label_5" : "label_6", "font: 400 12px \"Roboto Mono\"; color: #B2B2C0;");
    lotLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QWidget*& lotInfo = buy ? buy_lot_size_info_widget : sell_lot_size_info_widget;
    lotInfo = new QWidget(lotPage);
    lotInfo->setObjectName(buy ? "buy_lot_size_info_widget" : "sell_lot_size_info_widget");
    lotInfo->setMinimumSize(14, 14);
    lotInfo->setMaximumSize(14, 14);
    lotInfo->setStyleSheet(kInfoIconStyle);
    QComboBox*& lotCombo = buy ? buy_lot_size_combo_box : sell_lot_size_combo_box;
    lotCombo = new QComboBox(lotPage);
    lotCombo->setObjectName(buy ? "buy_lot_size_combo_box" : "sell_lot_size_combo_box");
    lotCombo->setMinimumSize(98, 26);
    lotCombo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    lotCombo->setStyleSheet(kSelectorStyle);
    QPushButton*& close = buy ? buy_lot_size_close_push_button : sell_lot_size_close_push_button;
    close = new QPushButton(lotPage);
    close->setObjectName(buy ? "buy_lot_size_close_push_button" : "sell_lot_size_close_push_button");
    close->setIcon(QIcon(":/res/svg/ui/close-white.svg"));
    close->setStyleSheet("background: none; border: none;");
    lotGrid->addWidget(lotLabel, 0, 0);
    lotGrid->addWidget(lotInfo, 0, 1);
    lotGrid->addWidget(lotCombo, 0, 2);
    lotGrid->addWidget(close, 0, 3);
    // The caption column takes the spare width and its text is right-aligned, so caption, info
    // icon, combo box and close button sit together at the right edge.
    lotGrid->setColumnStretch(0, 1);
    // The page added first gets index 0, which setupUi selects at the end; the lot size page
    // becomes index 1.
    advancedStack->addWidget(advancedPage);
    advancedStack->addWidget(lotPage);
    // Equal stretch factors split the row in half between the percent buttons and the advanced
    // area, as far as their minimum sizes allow.
    middle->addWidget(percents, 50);
    middle->addWidget(advancedStack, 50);
    grid->addLayout(middle, 3, 0);

    // Row 5: the order button.
    QPushButton*& action = buy ? buy_push_button : sell_push_button;
    action = new QPushButton(form);
    action->setObjectName(buy ? "buy_push_button" : "sell_push_button");
    action->setMinimumHeight(30);
    action->setStyleSheet(buy ? kBuyButtonStyle : kSellButtonStyle);
    grid->addWidget(action, 5, 0);
    return form;
}

// Fills row 2 of the page. The header line spans both grid columns, with the buy table below it on
// the left and the sell table on the right.
void ExchangeTradePageForm::SetupOrderBookPanel(QWidget* parent, QGridLayout* rows) {
    order_book_widget = new QWidget(parent);
    order_book_widget->setObjectName("order_book_widget");
    auto* grid = MakeGrid(order_book_widget, "gridLayout_16", 10, 15);
    auto* header = new QHBoxLayout();
    header->setObjectName("horizontalLayout_2");
    header->setSpacing(0);
    order_book_widget_label = MakeLabel(order_book_widget, "order_book_widget_label", kSectionTitleStyle);
    // Replaces the sheet that MakeLabel has just set. Qt swaps the whole string rather than
    // merging it, so the 5px margin of the section title style no longer applies in this header.
    order_book_widget_label->setStyleSheet("font: 700 14px \"Roboto Mono\"; color: #EFAD0D;");
    header->addWidget(order_book_widget_label);
    header->addItem(new QSpacerItem(20, 13, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* legend = new QHBoxLayout();
    legend->setObjectName("horizontalLayout");
    legend->setSpacing(1);
    // Each pair gives an object name and a fill colour. The swatches are not stored in members, so
    // other code can reach them only by looking up these names.
    const std::pair<const char*, const char*> swatches[] = {{"total_info_widget", "rgba(90, 92, 112, 255)"},
                                                            {"buy_info_widget", "rgba(0, 157, 63, 255)"},
                                                            {"sell_info_widget", "rgba(184, 57, 57, 255)"}};
    for (const auto& [name, colour] : swatches) {
        auto* swatch = new QWidget(order_book_widget);
        swatch->setObjectName(name);
        swatch->setFixedSize(14, 14);
        swatch->setStyleSheet(QString("background: %1; border-radius: 2px;").arg(colour));
        legend->addWidget(swatch);
    }
    legend->addItem(new QSpacerItem(13, 13, QSizePolicy::Fixed, QSizePolicy::Minimum));
    order_book_info_widget = new QWidget(order_book_widget);
    order_book_info_widget->setObjectName("order_book_info_widget");
    order_book_info_widget->setFixedSize(14, 14);
    order_book_info_widget->setStyleSheet(kInfoIconStyle);
    legend->addWidget(order_book_info_widget);
    header->addLayout(legend);
    // This expanding spacer and the one after the price button share the free width equally, which
    // keeps the market price between the legend and the grouping box.
    header->addItem(new QSpacerItem(40, 13, QSizePolicy::Expanding, QSizePolicy::Minimum));
    label_13 = MakeLabel(order_book_widget, "label_13",
                         "font: 500 12px \"Roboto Mono\"; color: white; margin: 0; padding-bottom: 2px;");
    label_13->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(label_13);
    // The starting text is set here and not in retranslateUi, so applying the texts again leaves a
    // price already on display untouched.
    order_book_fair_market_price_push_button = new QPushButton("0.00000000", order_book_widget);
    order_book_fair_market_price_push_button->setObjectName("order_book_fair_market_price_push_button");
    order_book_fair_market_price_push_button->setCursor(Qt::PointingHandCursor);
    order_book_fair_market_price_push_button->setStyleSheet(
        "font: 700 14px \"Roboto Mono\"; color: #0BBF53; text-align: left; border: none; margin: 0; padding: 0;");
    header->addWidget(order_book_fair_market_price_push_button);
    header->addItem(new QSpacerItem(40, 13, QSizePolicy::Expanding, QSizePolicy::Minimum));
    order_book_price_group_level_combo_box = new QComboBox(order_book_widget);
    order_book_price_group_level_combo_box->setObjectName("order_book_price_group_level_combo_box");
    order_book_price_group_level_combo_box->setMinimumSize(120, 26);
    order_book_price_group_level_combo_box->setStyleSheet(kSelectorStyle);
    header->addWidget(order_book_price_group_level_combo_box);
    grid->addLayout(header, 0, 0, 1, 2);
    order_book_buy_table_view = new QTableView(order_book_widget);
    order_book_buy_table_view->setObjectName("order_book_buy_table_view");
    order_book_sell_table_view = new QTableView(order_book_widget);
    order_book_sell_table_view->setObjectName("order_book_sell_table_view");
    SetupBookView(order_book_buy_table_view);
    SetupBookView(order_book_sell_table_view);
    grid->addWidget(order_book_buy_table_view, 1, 0);
    grid->addWidget(order_book_sell_table_view, 1, 1);
    rows->addWidget(order_book_widget, 2, 0);
}

// Fills row 3 of the page with three titled lists. The tables are created first, without a parent,
// because MakeListStack places each one on its page and hands over ownership. Titles and stacks
// then alternate in one column.
void ExchangeTradePageForm::SetupListsPanel(QWidget* parent, QGridLayout* rows) {
    tables_widget = new QWidget(parent);
    tables_widget->setObjectName("tables_widget");
    auto* grid = MakeGrid(tables_widget, "gridLayout", 0, 0);
    label_26 = MakeLabel(tables_widget, "label_26", kSectionTitleStyle);
    label_27 = MakeLabel(tables_widget, "label_27", kSectionTitleStyle);
    label_28 = MakeLabel(tables_widget, "label_28", kSectionTitleStyle);
    for (QLabel* title : {label_26, label_27, label_28}) {
        title->setMinimumHeight(50);
    }
    active_orders_table_view = new QTableView();
    active_orders_table_view->setObjectName("active_orders_table_view");
    active_orders_table_view->setMinimumHeight(60);
    active_orders_table_view->setFrameShape(QFrame::NoFrame);
    active_orders_table_view->setFrameShadow(QFrame::Plain);
    active_orders_table_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    active_orders_table_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    active_orders_table_view->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    active_orders_table_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next widget instead of stepping from cell to cell.
    active_orders_table_view->setTabKeyNavigation(false);
    active_orders_table_view->setProperty("showDropIndicator", false);
    active_orders_table_view->setDragDropOverwriteMode(false);
    active_orders_table_view->setSelectionMode(QAbstractItemView::NoSelection);
    active_orders_table_view->setShowGrid(false);
    active_orders_table_view->horizontalHeader()->setHighlightSections(false);
    active_orders_table_view->verticalHeader()->setVisible(false);
    // Both parts go into one string because a second setStyleSheet call would discard the first.
    active_orders_table_view->setStyleSheet(QString(kHeaderStyle) +
                                            "QTableView::item { padding-left: 6px; padding-right: 6px; margin: 0; }");
    // These rules address menus, not the tables. They take effect for a QMenu that has the table
    // as its parent, since style sheets pass down to children.
    const char* kSwapsStyle =
        "QMenu { color: white; background: #494C53; border: 1px solid #272A2D; }"
        "QMenu::item { background: transparent; }"
        "QMenu::item:selected { background: rgba(255, 255, 255, 50); }";
    swaps_in_progress_table_view = new QTableView();
    swaps_in_progress_table_view->setObjectName("swaps_in_progress_table_view");
    swaps_in_progress_table_view->setStyleSheet(kSwapsStyle);
    recent_swaps_table_view = new QTableView();
    recent_swaps_table_view->setObjectName("recent_swaps_table_view");
    recent_swaps_table_view->setStyleSheet(kSwapsStyle);
    // The addresses of the members are passed so that the helper can store the pages and the
    // empty-list label in the form. label_3 has to be set this way before retranslateUi writes to
    // it.
    active_orders_stacked_widget =
        MakeListStack(tables_widget, "active_orders_stacked_widget", "active_orders_empty_page", "label_3",
                      "active_orders_page", active_orders_table_view, &active_orders_empty_page,
                      &active_orders_page, &label_3);
    swaps_in_progress_stacked_widget =
        MakeListStack(tables_widget, "swaps_in_progress_stacked_widget", "swaps_in_progress_empty_page", "label_2",
                      "swaps_in_progress_page", swaps_in_progress_table_view, &swaps_in_progress_empty_page,
                      &swaps_in_progress_page, &label_2);
    recent_swaps_stacked_widget =
        MakeListStack(tables_widget, "recent_swaps_stacked_widget", "recent_swaps_empty_page", "label_4",
                      "recent_swaps_page", recent_swaps_table_view, &recent_swaps_empty_page, &recent_swaps_page,
                      &label_4);
    grid->addWidget(label_26, 0, 0);
    grid->addWidget(active_orders_stacked_widget, 1, 0);
    grid->addWidget(label_27, 2, 0);
    grid->addWidget(swaps_in_progress_stacked_widget, 3, 0);
    // Rows 4 and 5 stay empty. With a vertical spacing of 0 they take no height, so no gap appears
    // above this title.
    grid->addWidget(label_28, 6, 0);
    grid->addWidget(recent_swaps_stacked_widget, 7, 0);
    rows->addWidget(tables_widget, 3, 0);
}

// Writes the page's translatable texts and tooltips, and can be called again after a language
// change. It also blanks the balances, currency codes, amounts and totals, so whoever calls it
// again has to fill those in afterwards. Every widget member it uses must already exist.
void ExchangeTradePageForm::retranslateUi(QWidget*) {
    label->setText(tr("Available:"));
    label_9->setText(tr("Available:"));
    for (QLabel* value : {buy_available_balance_label, buy_available_balance_code_label, sell_available_balance_label,
                          sell_available_balance_code_label, buy_amount_code_label, sell_amount_code_label,
                          buy_total_code_label, sell_total_code_label}) {
        value->setText(QString());
    }
    // The casts give the list a single base type, so one loop clears all four fields. The totals
    // are read-only for the user, yet setText still empties them.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(buy_amount_line_edit), static_cast<QLineEdit*>(sell_amount_line_edit),
                            static_cast<QLineEdit*>(buy_total_line_edit), static_cast<QLineEdit*>(sell_total_line_edit)}) {
        edit->setText(QString());
    }
    label_7->setText(tr("Amount"));
    label_11->setText(tr("Amount"));
    label_8->setText(tr("Total"));
    label_12->setText(tr("Total"));
    // Both sides share one translated string; only the 100% buttons carry the hint, as fees matter
    // when the full balance is used.
    const QString maxTip = tr("<html><head/><body><p>Maximum amount is 100% minus on-chain fees</p></body></html>");
    buy_100_percents_push_button->setToolTip(maxTip);
    sell_100_percents_push_button->setToolTip(maxTip);
    buy_advanced_push_button->setText(tr("Advanced"));
    sell_advanced_push_button->setText(tr("Advanced"));
    label_5->setText(tr("Lot Size"));
    label_6->setText(tr("Lot Size"));
    // The compiler joins the adjacent literals into one source string, which is also the key for
    // the translation lookup. Changing even one word or space makes existing translations miss,
    // and the English text is shown instead.
    const QString lotTip = tr(
        "<html><head/><body><p>Determines how your order is divided into multiple orders in the order book. "
        "Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner "
        "fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced "
        "users can customize lot size to fit their specific trading strategy.</p></body></html>");
    buy_lot_size_info_widget->setToolTip(lotTip);
    sell_lot_size_info_widget->setToolTip(lotTip);
    buy_push_button->setText(tr("BUY"));
    sell_push_button->setText(tr("SELL"));
    order_book_widget_label->setText(tr("ORDER BOOK"));
    // The legend pictures are loaded from the application resources by path, so renaming one of
    // those files means changing the path here and in the translations of this text.
    order_book_info_widget->setToolTip(tr(
        "<html><head/><body><p><img src=\":/res/svg/ui/orderbook-legend-green.svg\"/> - buy orders with potential to "
        "match your sell order.</p><p><img src=\":/res/svg/ui/orderbook-legend-red.svg\"/> - sell orders with "
        "potential to match your buy order.</p><p><img src=\":/res/svg/ui/orderbook-legend-grey.svg\"/> - orders "
        "that can not match with your order due to lot size restrictions.</p></body></html>"));
    // The dash and the trailing space separate the caption from the price button that follows it,
    // because the header layout has a spacing of 0.
    label_13->setText(tr("Market Price - "));
    label_26->setText(tr("ACTIVE ORDERS"));
    // The numbers of the empty-list labels do not follow the order on screen: label_3 belongs to
    // active orders, label_2 to swaps in progress and label_4 to recent swaps.
    label_3->setText(tr("No active orders yet"));
    label_27->setText(tr("SWAPS IN PROGRESS"));
    label_2->setText(tr("No swaps in progress yet"));
    label_28->setText(tr("RECENT SWAPS"));
    label_4->setText(tr("No recent swaps yet"));
}

}  // namespace Ui
