/*
 * Creates the pair selector's widgets from the generated form and styles them; it sets no texts of
 * its own.
 */
#include "ui/exchange/TradePairPanel.h"

#include "ui/widgets/StyleSheetFile.h"

#include "ui_TradePairPanel.h"

TradePairPanel::TradePairPanel(QWidget* parent) : QWidget(parent), ui(new Ui::TradePairPanel) {
    setStyleSheet(velkor::widgets::StyleSheetFile("trade-pair-panel"));
    ui->setupUi(this);
}

TradePairPanel::~TradePairPanel() {
    delete ui;
}

#include "moc_TradePairPanel.cpp"
