/*
 * Registers the signal argument types with Qt, turns changes of the atomic connection state into
 * signals, and builds status texts.
 */
#include "core/network/service/INetworkService.h"

namespace velkor::core::network {

INetworkService::INetworkService(QObject* parent) : QObject(parent) {
    // Queued connections copy their arguments through the registered types, so registration comes
    // before a signal can cross threads.
    qRegisterMetaType<velkor::common::NotificationType>("velkor::common::NotificationType");
    qRegisterMetaType<velkor::common::IService::ServiceState>("velkor::common::IService::ServiceState");
    qRegisterMetaType<ConnectionState>("velkor::core::network::INetworkService::ConnectionState");
}

void INetworkService::SetConnectionState(ConnectionState state) {
    // exchange stores and returns the old state in one step, so two threads setting the same new
    // state emit once.
    if (connection_state_.exchange(state) == state) {
        return;
    }
    Q_EMIT ConnectionStateChanged(state);
    if (state == ConnectionState::Connected) {
        Q_EMIT Connected();
    } else if (state == ConnectionState::Disconnected) {
        Q_EMIT Disconnected();
    }
}

QString INetworkService::MakeStatusText(const QString& word) const {
    return QString("%1 service: %2").arg(QString::fromStdString(ServiceName()), word);
}

}  // namespace velkor::core::network

#include "moc_INetworkService.cpp"
