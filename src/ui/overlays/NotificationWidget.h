#pragma once

#include "app/notifications/Notification.h"

#include <QWidget>

namespace Ui {
class NotificationWidget;
}

// A small coloured banner showing one notification. It never deletes itself: a left click, or
// 5 s after construction, it emits `clicked` and its owner removes it.
class NotificationWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLifetimeMs = 5000;

    NotificationWidget(const Notification& notification, QWidget* parent = nullptr);
    ~NotificationWidget() override;

Q_SIGNALS:
    // Asks the owner to remove this banner.
    void clicked(NotificationWidget* banner);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Ui::NotificationWidget* ui_;
    int level_;
    QString text_;
    QDateTime time_;
};
