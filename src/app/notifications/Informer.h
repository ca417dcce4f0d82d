#pragma once

#include "app/notifications/Notification.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <vector>

class LockScreen;
class MessageBoxDialog;
class NotificationWidget;
class Shadow;

// The process-wide hub through which the program speaks to the user outside its pages, on the
// current top-level window: banners stacked at the window's top right, one modal message box over
// a dimming shadow, and a busy overlay. Without an attached window everything degrades quietly.
// Every operation except emitting newMessage runs on the GUI thread.
class Informer : public QObject {
    Q_OBJECT

public:
    // Gap between banners, and between the first banner and the window's top edge.
    static constexpr int kBannerGap = 16;
    // Distance of the banners from the window's right edge.
    static constexpr int kBannerRightMargin = 17;

    // The hub, created on first use (on the GUI thread) and living until the program exits.
    static Informer& Instance();
    // Emits newMessage on the hub with `level`, `text` and the current time; any thread.
    static void Post(int level, const QString& text);

    ~Informer() override;

    // Attaches to `window` (clearing any earlier attachment) and creates the lock screen, the
    // message box and the shadow as its children. The caller also installs the hub as the
    // window's event filter, so the overlays follow the window's size.
    void Attach(QWidget* window);
    // Disconnects every receiver of newMessage, deletes every banner and overlay and detaches.
    void Clear();
    // Shows the box modally with a title (plain text), a rich-text message and the two button
    // texts (an empty text hides that button). Text from outside the program must be escaped
    // (QString::toHtmlEscaped) before it is put into `text`. True only when the green button
    // closed the box; false at once when no window is attached.
    bool ShowMessageBox(const QString& title, const QString& text, const QString& greenText,
                        const QString& redText);
    // Shows the busy overlay with `text` under the loader; false when it is already shown or no
    // window is attached (the busy flag then stays set until HideBusyOverlay).
    bool ShowBusyOverlay(const QString& text);
    // Hides the busy overlay; false when it was not shown or no window is attached.
    bool HideBusyOverlay();
    // True between a ShowBusyOverlay that took effect and its HideBusyOverlay.
    bool IsBusy() const { return busy_.load(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // Shows `notification` as a banner; may be emitted from any thread.
    void newMessage(Notification notification);

private Q_SLOTS:
    void OnNotificationClick(NotificationWidget* banner);
    void OnAppClosing();

private:
    Informer();
    void ShowNotification(const Notification& notification);

    QPointer<QWidget> window_;
    std::atomic<bool> busy_{false};
    // Children of the window: the pointers go null by themselves if the window is deleted first.
    QPointer<LockScreen> lockScreen_;
    QPointer<MessageBoxDialog> messageBox_;
    QPointer<Shadow> shadow_;
    std::vector<QPointer<NotificationWidget>> popups_;
    int stackHeight_ = 0;
    bool closing_ = false;
};
