#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One notification for the user: shown as a banner by Informer and listed by the history page.
// Its text is always shown as plain text, so it may carry text from outside (servers, peers).
struct Notification {
    // 2 information (green banner), 3 warning (amber), any other value (4 is used) error (red).
    int level = 0;
    QString text;
    // When it happened; producers set the current date and time.
    QDateTime time;
};

Q_DECLARE_METATYPE(Notification)
