#include "updater/Updater.h"

#include "app/utils/Log.h"
#include "app/utils/ThreadSafety.h"
#include "core/appdata/AppData.h"
#include "core/orderservice_distributed/Notifier.h"
#include "updater/IUpdaterListener.h"
#include "updater/SimpleIpfsClient.h"
#include "updater/UpdateManifest.h"
#include "updater/UpdateNotificationReceiver.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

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
          url_(UsableAddress(std::move(settings.update_url))) {
        receiver_.SetListener(this);
        reader_ = std::thread([this] { Read(); });
    }

    ~Impl() override {
        // No notice may reach this object while it comes apart.
        receiver_.Detach();
        {
            utils::LockGuard lock(mutex_);
            stopping_ = true;
            first_read_callback_ = nullptr;
        }
        client_.Stop();
        wake_.notify_all();
        reader_.join();
        ClearListeners();
    }

    // On the relay's delivery thread: only hands the read to the reader, so a gateway that hangs
    // never holds the relay's other messages. Notices that arrive while a read waits to start
    // share that read.
    void OnUpdateRequest() override {
        utils::LockGuard lock(mutex_);
        requested_ = true;
        wake_.notify_one();
    }

    void OnFirstRead(std::function<void()> callback) {
        {
            utils::LockGuard lock(mutex_);
            if (!first_read_done_) {
                first_read_callback_ = std::move(callback);
                return;
            }
        }
        if (callback) {
            callback();
        }
    }

    size_t ReadsDone() const {
        utils::LockGuard lock(mutex_);
        return reads_;
    }

    bool IsVersionSupported() const {
        utils::LockGuard lock(mutex_);
        return supported_;
    }
    bool IsUpdateAvailable() const {
        utils::LockGuard lock(mutex_);
        return available_;
    }
    std::string GetUpdateUrl() const {
        utils::LockGuard lock(mutex_);
        return url_;
    }

private:
    static std::string UsableAddress(std::string address) {
        if (UpdateManifest::IsUpdateUrl(address)) {
            return address;
        }
        VLOG_WARN(log::Main) << "Updater: the configured update address is no https address; the built-in one is used";
        return UpdaterSettings::Defaults().update_url;
    }

    // The reader's thread: the first read, then one read per wake-up by notices.
    void Read() {
        last_sequence_ = core::appdata::AppData::GetUpdateManifestSequence();
        FetchData();
        std::function<void()> callback;
        {
            utils::LockGuard lock(mutex_);
            ++reads_;
            first_read_done_ = true;
            callback.swap(first_read_callback_);
            if (stopping_) {
                return;
            }
        }
        if (callback) {
            callback();
        }
        for (;;) {
            {
                utils::UniqueLock lock(mutex_);
                wake_.wait(lock, [this]() REQUIRES(mutex_) { return stopping_ || requested_; });
                if (stopping_) {
                    return;
                }
                requested_ = false;
            }
            FetchData();
            if (!IsVersionSupported()) {
                NotifyListeners([](IUpdaterListener& listener) { listener.OnUpdateRequired(); });
            }
            utils::LockGuard lock(mutex_);
            ++reads_;
        }
    }

    // Reads the manifest; the address and the flags change only when the read succeeded and the
    // manifest carries the publisher's signature.
    void FetchData() {
        const std::string content = client_.Get(path_);
        if (content.empty()) {
            VLOG_WARN(log::Main) << "Updater::Impl::FetchData: IPFS content is empty";
            return;
        }
        VLOG_DEBUG(log::Main) << "Updater::Impl::FetchData: IPFS content: " << content;
        std::string why;
        const std::optional<UpdateManifest> manifest = UpdateManifest::Parse(content, why);
        if (!manifest) {
            VLOG_WARN(log::Main) << "Updater::Impl::FetchData: " << why;
            return;
        }
        // Any gateway, or anyone between it and us, can serve a manifest: only the update key's
        // signature makes it the publisher's.
        if (!receiver_.VerifySignature(manifest->SignedText(), manifest->signature)) {
            VLOG_WARN(log::Main) << "Updater::Impl::FetchData: the manifest's signature does not verify";
            return;
        }
        if (!IsNewest(*manifest)) {
            return;
        }
        const Version min(manifest->min_supported_version);
        const Version current(manifest->current_version);
        const Version own = OwnVersion();
        utils::LockGuard lock(mutex_);
        if (manifest->update_url) {
            url_ = *manifest->update_url;
        }
        supported_ = own >= min;
        available_ = own < current;
    }

    // Whether a signed manifest is at least as new as every one taken before, here or in an earlier
    // run: a signed manifest stays signed forever, so whoever serves the manifest could otherwise
    // serve an old one and turn "Update Required" off again. One without a sequence comes from
    // before sequences existed and counts only until a manifest with one has been taken. A newer
    // sequence is remembered in the wallets index before the manifest counts.
    bool IsNewest(const UpdateManifest& manifest) {
        if (!manifest.sequence) {
            if (last_sequence_) {
                VLOG_WARN(log::Main) << "Updater::Impl::FetchData: a manifest without a sequence after one with "
                                     << *last_sequence_ << " is ignored";
                return false;
            }
            return true;
        }
        if (last_sequence_ && *manifest.sequence < *last_sequence_) {
            VLOG_WARN(log::Main) << "Updater::Impl::FetchData: the manifest's sequence " << *manifest.sequence
                                 << " is older than the " << *last_sequence_ << " taken before; it is ignored";
            return false;
        }
        if (!last_sequence_ || *manifest.sequence > *last_sequence_) {
            last_sequence_ = manifest.sequence;
            if (!core::appdata::AppData::SetUpdateManifestSequence(*manifest.sequence)) {
                VLOG_WARN(log::Main) << "Updater::Impl::FetchData: the manifest's sequence could not be stored";
            }
        }
        return true;
    }

    UpdateNotificationReceiver receiver_;
    SimpleIpfsClient client_;
    const std::string path_;
    // One lock keeps the address and the flags of one read together for GUI-thread readers, and
    // guards the reader's hand-over state.
    mutable utils::Mutex mutex_;
    std::condition_variable wake_;
    std::string url_ GUARDED_BY(mutex_);
    // The newest manifest sequence taken; the reader's thread's alone.
    std::optional<uint64_t> last_sequence_;
    bool supported_ GUARDED_BY(mutex_) = true;
    bool available_ GUARDED_BY(mutex_) = false;
    bool requested_ GUARDED_BY(mutex_) = false;
    bool stopping_ GUARDED_BY(mutex_) = false;
    bool first_read_done_ GUARDED_BY(mutex_) = false;
    std::function<void()> first_read_callback_ GUARDED_BY(mutex_);
    size_t reads_ GUARDED_BY(mutex_) = 0;
    // Last: started once every other member exists.
    std::thread reader_;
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

void Updater::OnFirstRead(std::function<void()> callback) {
    impl_->OnFirstRead(std::move(callback));
}

size_t Updater::ReadsDone() const {
    return impl_->ReadsDone();
}

Updater::Version Updater::OwnVersion() {
    return Version("3", "0", "0");
}

}  // namespace velkor::updater
