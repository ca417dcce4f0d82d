#pragma once

// The base of every network service: a Qt object with a service state and a connection state,
// both reported through Qt signals.

#include "common/IService.h"

#include <QObject>
#include <QString>

#include <atomic>

namespace velkor::core::network {

class INetworkService : public QObject, public velkor::common::IService {
    Q_OBJECT
    Q_INTERFACES(velkor::common::IService)

public:
    enum class ConnectionState : int32_t { Connected = 0, Disconnected = 1 };
    Q_ENUM(ConnectionState)

    explicit INetworkService(QObject* parent = nullptr);

    // Open, close and re-open the service's connection.
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual void Reconnect() = 0;
    virtual ConnectionState GetConnectionState() const { return connection_state_; }
    // Stores a changed state and reports it: ConnectionStateChanged, then Connected (0) or
    // Disconnected (1).
    virtual void SetConnectionState(ConnectionState state);

    // "<service name> service: <word>".
    QString MakeStatusText(const QString& word) const;

Q_SIGNALS:
    void Started() override;
    void Stopped() override;
    void ServiceStateChanged(velkor::common::IService::ServiceState state) override;
    void ServiceNotification(velkor::common::NotificationType type, QString msg) override;
    void Connected();
    void Disconnected();
    void ConnectionStateChanged(velkor::core::network::INetworkService::ConnectionState state);
    void ConnectionNotification(velkor::common::NotificationType type, QString msg);

private:
    // Written on the service's thread, read by the worker threads that send requests through it.
    std::atomic<ConnectionState> connection_state_{ConnectionState::Disconnected};
};

}  // namespace velkor::core::network
