#pragma once

namespace velkor::core::statemachine {

// The handlers' way to the peer, the store and the views; the operations are the concrete
// helper's own.
class IStateContextHelper {
public:
    virtual ~IStateContextHelper() = default;
};

}  // namespace velkor::core::statemachine
