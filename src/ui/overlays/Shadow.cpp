#include "ui/overlays/Shadow.h"

#include "ui_Shadow.h"

Shadow::Shadow(QWidget* parent) : QWidget(parent), ui_(new Ui::Shadow) {
    ui_->setupUi(this);
    hide();
}

Shadow::~Shadow() {
    delete ui_;
}

#include "moc_Shadow.cpp"
