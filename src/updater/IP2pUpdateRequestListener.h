#pragma once

namespace velkor::updater {

// Told by the update notice receiver that a signed, fresh notice asks for an update check.
class IP2pUpdateRequestListener {
public:
    // Called synchronously on the relay's delivery thread.
    virtual void OnUpdateRequest() = 0;

protected:
    ~IP2pUpdateRequestListener() = default;
};

}  // namespace velkor::updater
