/*
 * Builds the widgets of both order forms from the generated form class, styles them and fills in
 * their texts. The constructor runs RetranslateUi once. Nothing here listens for a language
 * change, so the owner has to call it again for a new language and must expect typed amounts and
 * totals to be emptied by it. ShowLotSizeChoice stands apart: it uses no state of the panel and
 * works on the combo box it is given.
 */
#include "ui/exchange/TradeFormsPanel.h"

#include "ui/widgets/StyleSheetFile.h"

#include "ui_TradeFormsPanel.h"

#include <QStyle>

TradeFormsPanel::TradeFormsPanel(QWidget* parent) : QWidget(parent), ui(new Ui::TradeFormsPanel) {
    // The sheet is set before the children exist, so they need no second styling. RetranslateUi
    // has to come after setupUi, which creates the widgets it writes to.
    setStyleSheet(velkor::widgets::StyleSheetFile("trade-forms-panel"));
    ui->setupUi(this);
    RetranslateUi();
}

TradeFormsPanel::~TradeFormsPanel() {
    // Frees only the generated struct of pointers; the widgets are children of the panel and are
    // deleted by the QWidget base.
    delete ui;
}

void TradeFormsPanel::ShowLotSizeChoice(QComboBox* combo) {
    // The property is a snapshot, so this has to be called after each change of the index. Index 0
    // gives true, index 2 gives false, and so does -1, the index of an empty combo box.
    combo->setProperty("optimized", combo->currentIndex() == 0);
    // A dynamic property takes effect in the style sheet only once the widget is polished again.
    combo->style()->unpolish(combo);
    combo->style()->polish(combo);
}

void TradeFormsPanel::RetranslateUi() {
    // The texts belong to the page's translation context, whichever panel shows them.
    ui->label->setText(QCoreApplication::translate("ExchangeTradePage", "Available:"));
    ui->label_9->setText(QCoreApplication::translate("ExchangeTradePage", "Available:"));
    for (QLabel* value : {ui->buy_available_balance_label, ui->buy_available_balance_code_label,
                          ui->sell_available_balance_label, ui->sell_available_balance_code_label,
                          ui->buy_amount_code_label, ui->sell_amount_code_label, ui->buy_total_code_label,
                          ui->sell_total_code_label}) {
        value->setText(QString());
    }
    // The casts give the list a single element type, which the loop needs to deduce it. setText
    // emits textChanged for a field that held text, so slots connected to that signal run during a
    // retranslation.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(ui->buy_amount_line_edit),
                            static_cast<QLineEdit*>(ui->sell_amount_line_edit),
                            static_cast<QLineEdit*>(ui->buy_total_line_edit),
                            static_cast<QLineEdit*>(ui->sell_total_line_edit)}) {
        edit->setText(QString());
    }
    ui->label_7->setText(QCoreApplication::translate("ExchangeTradePage", "Amount"));
    ui->label_11->setText(QCoreApplication::translate("ExchangeTradePage", "Amount"));
    ui->label_8->setText(QCoreApplication::translate("ExchangeTradePage", "Total"));
    ui->label_12->setText(QCoreApplication::translate("ExchangeTradePage", "Total"));
    const QString maxTip = QCoreApplication::translate(
        "ExchangeTradePage", "<html><head/><body><p>Maximum amount is 100% minus on-chain fees</p></body></html>");
    ui->buy_100_percents_push_button->setToolTip(maxTip);
    ui->sell_100_percents_push_button->setToolTip(maxTip);
    ui->buy_advanced_push_button->setText(QCoreApplication::translate("ExchangeTradePage", "Advanced"));
    ui->sell_advanced_push_button->setText(QCoreApplication::translate("ExchangeTradePage", "Advanced"));
    ui->label_5->setText(QCoreApplication::translate("ExchangeTradePage", "Lot Size"));
    ui->label_6->setText(QCoreApplication::translate("ExchangeTradePage", "Lot Size"));
    const QString lotTip = QCoreApplication::translate(
        "ExchangeTradePage",
        "<html><head/><body><p>Determines how your order is divided into multiple orders in the order book. "
        "Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner "
        "fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced "
        "users can customize lot size to fit their specific trading strategy.</p></body></html>");
    ui->buy_lot_size_info_widget->setToolTip(lotTip);
    ui->sell_lot_size_info_widget->setToolTip(lotTip);
    ui->buy_push_button->setText(QCoreApplication::translate("ExchangeTradePage", "BUY"));
    ui->sell_push_button->setText(QCoreApplication::translate("ExchangeTradePage", "SELL"));
}

#include "moc_TradeFormsPanel.cpp"
