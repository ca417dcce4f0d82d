#pragma once

#include "updater/UpdaterSettings.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class IP2PGateway;

namespace velkor::updater {

class IUpdaterListener;

// Knows whether the running version is still supported and whether a newer one exists, from the
// update manifest read when it is built and again on every accepted update notice. Only a manifest
// signed with the update-signing key counts. The reads run on a thread of the updater's own, so
// neither the thread that builds it nor the relay's delivery thread ever waits for a gateway.
class Updater {
public:
    struct Version {
        int32_t major = 0;
        int32_t minor = 0;
        int32_t patch = 0;

        Version() = default;
        // "major.minor.patch"; the patch ends at a line break. A component that does not convert is
        // logged, and it and the ones after it stay 0.
        explicit Version(const std::string& text);
        Version(const std::string& major, const std::string& minor, const std::string& patch);

        auto operator<=>(const Version&) const = default;
    };

    // Registers the notice receiver with the gateway (which must outlive the updater's
    // deliveries) and starts the first manifest read; returns at once. An update address in the
    // settings that is no https address is replaced by the built-in one.
    explicit Updater(IP2PGateway* gateway, UpdaterSettings settings = UpdaterSettings::Defaults());
    // Breaks off a running read (within about a second) and waits for the reader to end.
    ~Updater();
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    // False once a manifest's minimum version is above the running one.
    bool IsVersionSupported() const;
    // True once a manifest's newest version is above the running one.
    bool IsUpdateAvailable() const;
    // Where the update is downloaded; a copy, so a concurrent read cannot change it under the caller.
    std::string GetUpdateUrl() const;
    // Appends the listener unless it is null or already registered.
    void AddListener(IUpdaterListener* listener);
    // Removes the listener; waits for a running notification to end, so once it returns the
    // listener is never called again.
    void RemoveListener(IUpdaterListener* listener);
    // Calls `callback` once the first manifest read has ended, whatever it found: at once on this
    // thread when it already has, else later on the reader's thread (so it must only hand the work
    // on, as a queued call does). One callback at a time; a later one replaces one not yet called.
    // Never called once the updater is being destroyed.
    void OnFirstRead(std::function<void()> callback);
    // How many manifest reads have ended so far, the listeners of a notice-triggered read told.
    size_t ReadsDone() const;

    // The running program's own version.
    static Version OwnVersion();

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace velkor::updater
