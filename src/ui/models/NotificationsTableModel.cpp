/*
 * Lists the notifications that Informer emits as a table with the newest on top. The signal
 * reaches OnInformerNewMessage through a queued connection, which puts the notification at the
 * head of notifications_, the one list that rowCount and data read. For a cell, data first settles
 * what its column decides for itself and leaves the look it shares with other cells to the helpers
 * below. Rows are added and not removed here, so each arrival moves the older rows down by one.
 */
#include "ui/models/NotificationsTableModel.h"

#include "app/notifications/Informer.h"
#include "ui/models/TableFont.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QSize>

namespace velkor::models {

namespace {

// The numbers 4, 2 and 3 are matched here, in NotificationLevelColor and in
// NotificationLevelArrow, so a new level needs a case in all three. Any other number falls back to
// the plain text, colour and arrow.
QString NotificationLevelText(int level) {
    switch (level) {
        case 4:
            return NotificationsTableModel::tr("Error");
        case 2:
            return NotificationsTableModel::tr("Info");
        case 3:
            return NotificationsTableModel::tr("Warning");
        default:
            return NotificationsTableModel::tr("Text");
    }
}

QColor NotificationLevelColor(int level) {
    switch (level) {
        case 4:
            return {232, 50, 50};
        case 2:
            return {126, 211, 33};
        case 3:
            return {239, 173, 13};
        default:
            return {255, 255, 255};
    }
}

QString NotificationLevelArrow(int level) {
    switch (level) {
        case 4:
            return QStringLiteral(":/res/svg/ui/right-arrow-red.svg");
        case 2:
            return QStringLiteral(":/res/svg/ui/right-arrow-green.svg");
        case 3:
            return QStringLiteral(":/res/svg/ui/right-arrow-yellow.svg");
        default:
            return QStringLiteral(":/res/svg/ui/right-arrow-normal.svg");
    }
}

// The style every cell shares; none for the other roles.
QVariant NotificationStyleData(int row, int role) {
    switch (role) {
        case Qt::FontRole:
            return TableFont(400);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // Even rows get a grey band; odd rows answer an invalid variant, which leaves the
            // background to the view. The band follows the position: a notification is banded at
            // row 0 and loses the band when the next one pushes it to row 1.
            return row % 2 == 0 ? QVariant(QBrush(QColor(57, 60, 67), Qt::SolidPattern)) : QVariant();
        case Qt::ForegroundRole:
            return QBrush(QColor(255, 255, 255), Qt::SolidPattern);
        default:
            return {};
    }
}

}  // namespace

NotificationsTableModel::NotificationsTableModel(QObject* parent) : QAbstractTableModel(parent) {
    // A queued call carries a copy of its argument made through Qt's meta-type system, so the type
    // is registered before the connection is made.
    qRegisterMetaType<Notification>("Notification");
    // Queued: notifications come from any thread, and the rows change only on this one.
    connect(&Informer::Instance(), &Informer::newMessage, this, &NotificationsTableModel::OnInformerNewMessage,
            Qt::QueuedConnection);
}

int NotificationsTableModel::rowCount(const QModelIndex& parent) const {
    // A table: cells have no children of their own.
    return parent.isValid() ? 0 : static_cast<int>(notifications_.size());
}

int NotificationsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

void NotificationsTableModel::OnInformerNewMessage(Notification notification) {
    // The prepend has to stand between the two insert calls, so that views shift their selection
    // and stored indexes down by one together with the list.
    beginInsertRows(QModelIndex(), 0, 0);
    notifications_.prepend(std::move(notification));
    endInsertRows();
    // An empty role list means that all roles may have changed. A listener connected to
    // dataChanged alone thus hears of the new row too.
    Q_EMIT dataChanged(index(0, 0), index(0, kColumnCount - 1), {});
}

QVariant NotificationsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount) {
        return {};
    }
    const Notification& notification = notifications_.at(index.row());
    const int column = index.column();
    // Handled before the shared style, which would answer ForegroundRole with white and hide the
    // level's colour.
    if (column == kTypeColumn) {
        if (role == Qt::DisplayRole) {
            return NotificationLevelText(notification.level);
        }
        if (role == Qt::ForegroundRole) {
            return QBrush(NotificationLevelColor(notification.level), Qt::SolidPattern);
        }
        return NotificationStyleData(index.row(), role);
    }
    // Roles the shared style answers end here. The background of an odd row comes back invalid,
    // goes on to the switch and ends as an empty value there.
    if (const QVariant style = NotificationStyleData(index.row(), role); style.isValid()) {
        return style;
    }
    switch (column) {
        case kTimeColumn:
            return role == Qt::DisplayRole ? QVariant(notification.time.toString("dd.MM.yyyy hh:mm:ss.zzz")) : QVariant();
        case kArrowColumn:
            if (role == Qt::DecorationRole) {
                return QIcon(NotificationLevelArrow(notification.level));
            }
            return role == Qt::SizeHintRole ? QVariant(QSize(20, 15)) : QVariant();
        case kMessageColumn:
            // The tooltip keeps the line breaks that the cell text below loses.
            if (role == Qt::ToolTipRole) {
                return notification.text;
            }
            if (role == Qt::DisplayRole) {
                QString line = notification.text;
                // The two-character break goes first, so "a\r\nb" becomes "a b"; replacing '\n'
                // first would leave the '\r' in the text.
                return line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace('\n', ' ');
            }
            return {};
        default:
            return {};
    }
}

QVariant NotificationsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    switch (role) {
        case Qt::FontRole:
            return TableFont(500, 10);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return QBrush(QColor(178, 178, 192), Qt::SolidPattern);
        case Qt::DisplayRole:
            switch (section) {
                case kTypeColumn:
                    return QObject::tr("Type:");
                case kTimeColumn:
                    return QObject::tr("When:");
                case kMessageColumn:
                    return QObject::tr("Message:");
                // The arrow column has no heading.
                default:
                    return {};
            }
        default:
            return {};
    }
}

}  // namespace velkor::models

#include "moc_NotificationsTableModel.cpp"
