/*
 * Stores a service's state and sends its notifications when the state differs from the one before.
 */
#include "common/IService.h"

namespace velkor::common {

void IService::SetServiceState(ServiceState state) {
    // The exchange is atomic, so of two threads setting Started at once only one reports it.
    if (service_state_.exchange(state) == state) {
        return;
    }
    ServiceStateChanged(state);
    if (state == ServiceState::Started) {
        Started();
    } else if (state == ServiceState::Stopped) {
        Stopped();
    }
}

}  // namespace velkor::common
