#include "ui/overlays/LockScreen.h"

#include "ui_LockScreen.h"

#include <QStackedWidget>

LockScreen::LockScreen(QWidget* parent) : QWidget(parent), ui_(new Ui::LockScreen), frameTimer_(this) {
    ui_->setupUi(this);
    MakeFrames();
    hide();
    connect(&frameTimer_, &QTimer::timeout, this, &LockScreen::updateTime);
}

void LockScreen::MakeFrames() {
    // Each picture is a page made under the stack: a page built elsewhere and moved there once
    // built would have its picture styled a second time, for every overlay of every window.
    QStackedWidget* stack = ui_->stackedWidget;
    for (int picture = 1; picture <= kLastFrame + 1; ++picture) {
        auto* page = new QWidget(stack);
        page->setObjectName(QStringLiteral("page_%1").arg(picture));
        stack->addWidget(page);
    }
    // A page's picture is made when the page is first shown: styling a picture reads and parses
    // its file, and making and styling all of them for every overlay of a window, most never
    // shown, was a large part of the window's first styling.
    connect(stack, &QStackedWidget::currentChanged, this, &LockScreen::MakePicture);
    // The last picture until the first start.
    stack->setCurrentIndex(kLastFrame);
}

void LockScreen::MakePicture(int page) {
    QWidget* shown = ui_->stackedWidget->widget(page);
    if (shown == nullptr || !shown->children().isEmpty()) {
        return;
    }
    auto* frame = new QWidget(shown);
    frame->setObjectName(QStringLiteral("frame_%1").arg(page + 1));
    frame->setGeometry(QRect(0, 0, 100, 100));
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    frame->setMinimumSize(QSize(100, 100));
    frame->setStyleSheet(
        QStringLiteral("background-color: transparent;\nimage: url(:/res/svg/ui/loader/loader-%1.svg);").arg(page + 1));
    // A child made under a page already shown stays hidden unless shown itself.
    frame->show();
}

LockScreen::~LockScreen() {
    delete ui_;
}

void LockScreen::SetStatusText(const QString& text) {
    ui_->statusLabel->setText(text);
}

void LockScreen::StartAnimation() {
    ticks_ = 0;
    if (stillMs_ > 0) {
        // A wait that ends within the still time costs the overlay one paint, not one a frame,
        // and no picture is made for it.
        still_ = true;
        frameTimer_.start(stillMs_);
        return;
    }
    frame_ = 1;
    ui_->stackedWidget->setCurrentIndex(frame_);
    frameTimer_.start(kFrameIntervalMs);
}

void LockScreen::StopAnimation() {
    frameTimer_.stop();
    still_ = false;
}

void LockScreen::SetAnimationLimit(int limitMs) {
    limitMs_ = limitMs;
}

void LockScreen::SetStillTime(int stillMs) {
    stillMs_ = stillMs;
}

QWidget* LockScreen::GetBackgroundWidget() const {
    return ui_->background;
}

void LockScreen::updateTime() {
    if (still_) {
        still_ = false;
        frame_ = 1;
        ui_->stackedWidget->setCurrentIndex(frame_);
        frameTimer_.start(kFrameIntervalMs);
        return;
    }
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

#include "moc_LockScreen.cpp"
