#pragma once

namespace velkor::orderservice_distributed {

// One listener, not owned, set once while the pipeline is wired and before it runs; every call
// site skips the call while it is unset.
template <typename Listener>
class SingleNotifier {
public:
    virtual ~SingleNotifier() = default;

    void SetListener(Listener* listener) { listener_ = listener; }
    Listener* GetListener() const { return listener_; }

private:
    Listener* listener_ = nullptr;
};

}  // namespace velkor::orderservice_distributed
