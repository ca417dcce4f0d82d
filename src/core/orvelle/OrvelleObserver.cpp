/*
 * Sets the inherited client apart by a service name that includes the server name, and by its own
 * log channel.
 */
#include "core/orvelle/OrvelleObserver.h"

#include "app/utils/Log.h"

namespace velkor::core::orvelle {

std::string OrvelleObserver::ServiceName() const {
    return "orvelle-observer::" + GetServerName();
}

int OrvelleObserver::NodeListLogChannel() const {
    return log::OrvelleObserver;
}

}  // namespace velkor::core::orvelle

#include "moc_OrvelleObserver.cpp"
