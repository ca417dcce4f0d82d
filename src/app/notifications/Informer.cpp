/*
 * Carries messages from the program to widgets on one attached window. Post emits newMessage, a
 * queued connection hands it to ShowNotification on the hub's thread, and a click on the banner
 * leads to OnNotificationClick, which closes the gap it leaves. Attach must come first, since it
 * creates the overlays and makes that connection; Clear undoes both. The widgets are held by
 * QPointer, so the methods test them for null before use. popups_ and stackHeight_ change
 * together, because the next banner's position comes from the height alone.
 */
#include "app/notifications/Informer.h"

#include "ui/overlays/LockScreen.h"
#include "ui/overlays/MessageBoxDialog.h"
#include "ui/overlays/NotificationWidget.h"
#include "ui/overlays/Shadow.h"

#include <QResizeEvent>

#include <algorithm>

Informer& Informer::Instance() {
    static Informer instance;
    return instance;
}

void Informer::Post(int level, const QString& text) {
    Q_EMIT Instance().newMessage(Notification{level, text, QDateTime::currentDateTime()});
}

Informer::Informer() {
    // Notifications cross threads through the queued newMessage connection.
    qRegisterMetaType<Notification>("Notification");
    qRegisterMetaType<NotificationWidget*>("NotificationWidget*");
}

Informer::~Informer() {
    Clear();
}

void Informer::Attach(QWidget* window) {
    if (window_) {
        Clear();
    }
    window_ = window;
    lockScreen_ = new LockScreen(window);
    messageBox_ = new MessageBoxDialog(QString(), QString(), QString(), QString(), window);
    shadow_ = new Shadow(window);
    // Cover the window already now; later sizes arrive through the event filter.
    lockScreen_->resize(window->size());
    shadow_->resize(window->size());
    // Queued, so banners are always built on the hub's (GUI) thread whoever emitted.
    connect(this, &Informer::newMessage, this, &Informer::ShowNotification, Qt::QueuedConnection);
}

void Informer::Clear() {
    // Attach connects newMessage anew each time, so without this a second Attach would show every
    // message twice.
    disconnect(this, nullptr, nullptr, nullptr);
    for (const QPointer<NotificationWidget>& banner : popups_) {
        delete banner.data();
    }
    popups_.clear();
    window_ = nullptr;
    delete lockScreen_.data();
    delete messageBox_.data();
    delete shadow_.data();
    stackHeight_ = 0;
    closing_ = false;
}

bool Informer::ShowMessageBox(const QString& title, const QString& text, const QString& greenText,
                              const QString& redText) {
    if (!messageBox_) {
        return false;
    }
    // A visible lock screen already covers the window, so the shadow is left out then.
    if (shadow_ && !(lockScreen_ && lockScreen_->isVisible())) {
        shadow_->show();
        shadow_->raise();
    }
    messageBox_->SetMessage(title, text, greenText, redText);
    // exec() runs a nested event loop in which the window may be deleted, hence the second test of
    // shadow_ below.
    messageBox_->exec();
    if (shadow_) {
        shadow_->hide();
    }
    // The box may have gone with its window while it ran.
    return messageBox_ && messageBox_->GetResult();
}

bool Informer::ShowBusyOverlay(const QString& text) {
    // exchange() sets the flag and reads its old value in one step, so a second call before
    // HideBusyOverlay gets false and leaves the first text in place.
    if (busy_.exchange(true)) {
        return false;
    }
    if (!lockScreen_) {
        return false;
    }
    lockScreen_->SetStatusText(text);
    lockScreen_->StartAnimation();
    lockScreen_->show();
    lockScreen_->raise();
    return true;
}

bool Informer::HideBusyOverlay() {
    if (!busy_.exchange(false)) {
        return false;
    }
    if (!lockScreen_) {
        return false;
    }
    lockScreen_->hide();
    lockScreen_->StopAnimation();
    return true;
}

bool Informer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        if (shadow_) {
            shadow_->resize(size);
        }
        if (lockScreen_) {
            lockScreen_->resize(size);
        }
    }
    // The base class answers false, so the window still handles the resize itself.
    return QObject::eventFilter(watched, event);
}

void Informer::ShowNotification(const Notification& notification) {
    // A queued message can arrive after the window has gone or closing has begun; it is dropped.
    if (!window_ || closing_) {
        return;
    }
    auto* banner = new NotificationWidget(notification, window_);
    connect(banner, &NotificationWidget::clicked, this, &Informer::OnNotificationClick);
    banner->move(window_->width() - banner->width() - kBannerRightMargin, stackHeight_ + kBannerGap);
    // stackHeight_ is the bottom edge of the lowest banner. With banners 60 high, the first sits
    // at y 16 and leaves 76, the second sits at 92 and leaves 152.
    stackHeight_ += banner->height() + kBannerGap;
    banner->show();
    popups_.emplace_back(banner);
}

void Informer::OnNotificationClick(NotificationWidget* banner) {
    const auto found = std::find(popups_.begin(), popups_.end(), banner);
    if (found == popups_.end()) {
        return;
    }
    // Take the height while the banner is still in use. Clicking the first of two banners 60 high
    // gives a shift of 76: the second moves from y 92 to 16 and stackHeight_ falls from 152 to 76.
    const int shift = banner->height() + kBannerGap;
    // The banner is the sender of the signal being handled, so it must outlive this call.
    banner->deleteLater();
    const auto next = popups_.erase(found);
    stackHeight_ -= shift;
    for (auto it = next; it != popups_.end(); ++it) {
        if (*it) {
            (*it)->move((*it)->x(), (*it)->y() - shift);
        }
    }
}

void Informer::OnAppClosing() {
    closing_ = true;
}

#include "moc_Informer.cpp"
