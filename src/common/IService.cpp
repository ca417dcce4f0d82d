#include "common/IService.h"

namespace velkor::common {

void IService::SetServiceState(ServiceState state) {
    if (state == service_state_) {
        return;
    }
    service_state_ = state;
    ServiceStateChanged(state);
    if (state == ServiceState::Started) {
        Started();
    } else if (state == ServiceState::Stopped) {
        Stopped();
    }
}

}  // namespace velkor::common
