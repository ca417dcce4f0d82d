#include "ui/exchange/TradePairPanel.h"

#include "ui/widgets/StyleSheetFile.h"

#include "ui_TradePairPanel.h"

TradePairPanel::TradePairPanel(QWidget* parent) : QWidget(parent), ui(new Ui::TradePairPanel) {
    ui->setupUi(this);
    setStyleSheet(velkor::widgets::StyleSheetFile("trade-pair-panel"));
}

TradePairPanel::~TradePairPanel() {
    delete ui;
}
