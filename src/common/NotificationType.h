#pragma once

#include <QMetaType>

#include <cstdint>

namespace velkor::common {

// Kind of a service or wallet notification; the notification hub maps 1, 2 and 6 to its normal
// level, 3 to a warning and 4 and 5 to an error, and shows nothing for 0. The network services
// send 2 when a connection is made, 3 when it is lost and 4 on a socket or TLS error.
enum NotificationType : int32_t {
    None = 0,
    Information = 1,
    Connected = 2,
    Disconnected = 3,
    Error = 4,
    Critical = 5,
    Notice = 6,
};

}  // namespace velkor::common

Q_DECLARE_METATYPE(velkor::common::NotificationType)
