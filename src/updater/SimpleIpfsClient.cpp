/*
 * Downloads a path by trying the gateways in list order over one reused curl handle and returns
 * the first acceptable body. Append collects the data of an attempt and Progress watches the stop
 * flag, which Stop may set from another thread. Nothing clears that flag, so a stopped client
 * stays stopped.
 */
#include "updater/SimpleIpfsClient.h"

#include <curl/curl.h>

#include <memory>

namespace velkor::updater {

namespace {

struct Body {
    std::string data;
    bool overflow = false;
};

// curl hands over the body in blocks, and returning fewer bytes than it offered makes it fail the
// transfer. A body of exactly 1048576 bytes still passes; one byte more is refused before it is
// stored.
size_t Append(char* block, size_t size, size_t count, void* target) {
    auto* body = static_cast<Body*>(target);
    const size_t length = size * count;
    if (body->data.size() + length > SimpleIpfsClient::kMaxBodySize) {
        body->overflow = true;
        return 0;  // ends the transfer with a write error
    }
    body->data.append(block, length);
    return length;
}

// libcurl calls this about once a second even while nothing arrives; non-zero aborts the transfer.
int Progress(void* stopped, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopped)->load() ? 1 : 0;
}

}  // namespace

SimpleIpfsClient::SimpleIpfsClient(std::vector<std::string> gateways, std::string caFile)
    : gateways_(std::move(gateways)), caFile_(std::move(caFile)) {}

std::string SimpleIpfsClient::Get(const std::string& path) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) {
        return {};
    }
    for (const std::string& gateway : gateways_) {
        if (stopped_) {
            return {};
        }
        // Fresh for each gateway, so that part of a failed answer never ends up in front of the
        // next one.
        Body body;
        // Plain joining: the slash between the two must come from the gateway or the path.
        const std::string url = gateway + path;
        CURL* curl = handle.get();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        // Applies to each gateway separately: three silent ones can hold the caller for about 30
        // seconds.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
        // A redirect may only lead to another web address, never to a file or another protocol.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // curl calls the progress function only when progress is switched on, and Stop depends on
        // that function to break off a transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopped_);
        if (!caFile_.empty()) {
            curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.c_str());
        }
        long status = 0;
        // An HTTP error such as 404 still counts as a successful transfer for curl, so the status
        // is checked on its own. The last test drops an answer that was completed just as Stop was
        // called.
        if (curl_easy_perform(curl) == CURLE_OK && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
            status == 200 && !body.overflow && !stopped_) {
            return std::move(body.data);
        }
    }
    return {};
}

void SimpleIpfsClient::Stop() {
    stopped_ = true;
}

}  // namespace velkor::updater
