#include "updater/Updater.h"

#include "app/utils/Log.h"
#include "core/orderservice_distributed/Notifier.h"
#include "updater/IUpdaterListener.h"
#include "updater/SimpleIpfsClient.h"
#include "updater/UpdateNotificationReceiver.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace velkor::updater {

namespace {

// Converts one component; false (after logging) when the text does not read as a 32-bit number.
bool Convert(const std::string& text, int32_t& component) {
    try {
        component = std::stoi(text);
        return true;
    } catch (const std::exception& e) {
        VLOG_ERROR(log::Main) << "Updater::Version::Version: exception occured, " << e.what();
        return false;
    }
}

}  // namespace

Updater::Version::Version(const std::string& text) {
    const size_t first = text.find('.');
    const std::string major = text.substr(0, first);
    std::string minor;
    std::string patch;
    if (first != std::string::npos) {
        const size_t second = text.find('.', first + 1);
        minor = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (second != std::string::npos) {
            patch = text.substr(second + 1);
            patch = patch.substr(0, patch.find('\n'));
        }
    }
    *this = Version(major, minor, patch);
}

Updater::Version::Version(const std::string& major, const std::string& minor, const std::string& patch) {
    Convert(major, this->major) && Convert(minor, this->minor) && Convert(patch, this->patch);
}

class Updater::Impl : public orderservice_distributed::Notifier<IUpdaterListener>, public IP2pUpdateRequestListener {
public:
    Impl(IP2PGateway* gateway, UpdaterSettings settings)
        : receiver_(gateway, settings.signing_public_key),
          client_(settings.gateways, settings.ca_file),
          path_("/ipns/" + settings.ipns_name),
          url_(std::move(settings.update_url)) {
        receiver_.SetListener(this);
        FetchData();
    }

    ~Impl() override { ClearListeners(); }

    void OnUpdateRequest() override {
        FetchData();
        if (!IsVersionSupported()) {
            NotifyListeners([](IUpdaterListener& listener) { listener.OnUpdateRequired(); });
        }
    }

    // Reads the manifest; the address and the flags change only when every read succeeded.
    void FetchData() {
        const std::string content = client_.Get(path_);
        if (content.empty()) {
            VLOG_WARN(log::Main) << "Updater::Impl::FetchData: IPFS content is empty";
            return;
        }
        VLOG_DEBUG(log::Main) << "Updater::Impl::FetchData: IPFS content: " << content;
        const nlohmann::json manifest = nlohmann::json::parse(content, nullptr, false);
        if (!manifest.is_object()) {
            VLOG_WARN(log::Main) << "Updater::Impl::FetchData: the manifest is no JSON object";
            return;
        }
        const auto minimum = manifest.find("min_supported_version");
        const auto newest = manifest.find("current_version");
        const auto url = manifest.find("update_url");
        if (minimum == manifest.end() || !minimum->is_string() || newest == manifest.end() || !newest->is_string() ||
            (url != manifest.end() && !url->is_string())) {
            VLOG_WARN(log::Main) << "Updater::Impl::FetchData: the manifest lacks a member or has one of another type";
            return;
        }
        const Version min(minimum->get<std::string>());
        const Version current(newest->get<std::string>());
        const Version own = OwnVersion();
        std::lock_guard lock(mutex_);
        if (url != manifest.end()) {
            url_ = url->get<std::string>();
        }
        supported_ = own >= min;
        available_ = own < current;
    }

    bool IsVersionSupported() const {
        std::lock_guard lock(mutex_);
        return supported_;
    }
    bool IsUpdateAvailable() const {
        std::lock_guard lock(mutex_);
        return available_;
    }
    std::string GetUpdateUrl() const {
        std::lock_guard lock(mutex_);
        return url_;
    }

private:
    UpdateNotificationReceiver receiver_;
    SimpleIpfsClient client_;
    const std::string path_;
    // One lock keeps the address and the flags of one read together for GUI-thread readers.
    mutable std::mutex mutex_;
    std::string url_;
    bool supported_ = true;
    bool available_ = false;
};

Updater::Updater(IP2PGateway* gateway, UpdaterSettings settings)
    : impl_(std::make_unique<Impl>(gateway, std::move(settings))) {}

Updater::~Updater() = default;

bool Updater::IsVersionSupported() const {
    return impl_->IsVersionSupported();
}

bool Updater::IsUpdateAvailable() const {
    return impl_->IsUpdateAvailable();
}

std::string Updater::GetUpdateUrl() const {
    return impl_->GetUpdateUrl();
}

void Updater::AddListener(IUpdaterListener* listener) {
    impl_->RegisterListener(listener);
}

void Updater::RemoveListener(IUpdaterListener* listener) {
    impl_->UnregisterListener(listener);
}

Updater::Version Updater::OwnVersion() {
    return Version("3", "0", "0");
}

}  // namespace velkor::updater
