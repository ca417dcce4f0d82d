#pragma once

// The notifications posted to the notification hub while the model lives, newest first: the
// NOTIFICATIONS log of the history page. Each row shows the level as a coloured word, the time,
// a coloured arrow and the text on one line. Nothing is stored; the log covers one window's run.

#include "app/notifications/Notification.h"

#include <QAbstractTableModel>
#include <QList>

namespace velkor::models {

class NotificationsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 4;
    static constexpr int kTypeColumn = 0;
    static constexpr int kTimeColumn = 1;
    static constexpr int kArrowColumn = 2;
    static constexpr int kMessageColumn = 3;

    // Follows the hub from now on; earlier notifications are not listed.
    explicit NotificationsTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Texts of the columns 0, 1 and 3 ("Type:", "When:", "Message:"), with their font and colour.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public Q_SLOTS:
    // Adds `notification` as row 0.
    void OnInformerNewMessage(Notification notification);

private:
    QList<Notification> notifications_;
};

}  // namespace velkor::models
