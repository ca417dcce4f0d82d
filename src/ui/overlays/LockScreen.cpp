#include "ui/overlays/LockScreen.h"

#include "ui_LockScreen.h"

LockScreen::LockScreen(QWidget* parent) : QWidget(parent), ui_(new Ui::LockScreen), frameTimer_(this) {
    ui_->setupUi(this);
    hide();
    connect(&frameTimer_, &QTimer::timeout, this, &LockScreen::updateTime);
}

LockScreen::~LockScreen() {
    delete ui_;
}

void LockScreen::SetStatusText(const QString& text) {
    ui_->statusLabel->setText(text);
}

void LockScreen::StartAnimation() {
    ticks_ = 0;
    frame_ = 1;
    ui_->stackedWidget->setCurrentIndex(frame_);
    frameTimer_.start(kFrameIntervalMs);
}

void LockScreen::StopAnimation() {
    frameTimer_.stop();
}

void LockScreen::SetAnimationLimit(int limitMs) {
    limitMs_ = limitMs;
}

QWidget* LockScreen::GetBackgroundWidget() const {
    return ui_->background;
}

void LockScreen::updateTime() {
    if (limitMs_ > 0 && frameTimer_.isActive() && ++ticks_ * kFrameIntervalMs >= limitMs_) {
        // Each frame repaints everything under the translucent overlay: a wait that lasts rests.
        frameTimer_.stop();
        frame_ = 0;
        ui_->stackedWidget->setCurrentIndex(frame_);
        return;
    }
    frame_ = frame_ >= kLastFrame ? 1 : frame_ + 1;
    ui_->stackedWidget->setCurrentIndex(frame_);
}
