#pragma once

// A service the wallet starts and stops (observers, the order service, the swap processor). The
// Qt object that carries this interface implements the four notifications as its Qt signals.

#include "common/NotificationType.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <atomic>
#include <string>

namespace velkor::common {

class IService {
public:
    enum class ServiceState : int32_t { Started = 0, Stopped = 1 };

    virtual ~IService() = default;

    // Notifications, implemented as Qt signals by the carrying Qt object.
    virtual void Started() = 0;
    virtual void Stopped() = 0;
    virtual void ServiceStateChanged(velkor::common::IService::ServiceState state) = 0;
    virtual void ServiceNotification(velkor::common::NotificationType type, QString msg) = 0;

    // The service's name for logs and status texts.
    virtual std::string ServiceName() const = 0;
    virtual ServiceState GetServiceState() const { return service_state_.load(); }
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Restart() = 0;
    // Stores a changed state and reports it: ServiceStateChanged, then Started (0) or Stopped (1).
    virtual void SetServiceState(ServiceState state);

private:
    // Written by Start and Stop on the wallet's thread, read on the threads that report relay and
    // server events.
    std::atomic<ServiceState> service_state_{ServiceState::Stopped};
};

}  // namespace velkor::common

Q_DECLARE_METATYPE(velkor::common::IService::ServiceState)
Q_DECLARE_INTERFACE(velkor::common::IService, "common::IService")
