/*
 * Lends out and replaces one owned network manager, kept in a function-local static.
 */
#include "app/NetworkAccess.h"

#include <QNetworkAccessManager>

#include <memory>

namespace velkor {
namespace {

std::unique_ptr<QNetworkAccessManager>& Held() {
    static std::unique_ptr<QNetworkAccessManager> manager;
    return manager;
}

}  // namespace

QNetworkAccessManager* GetNetworkAccessManager() {
    return Held().get();
}

void SetNetworkAccessManager(QNetworkAccessManager* manager) {
    // Passing the pointer already held would delete it and keep it dangling.
    Held().reset(manager);
}

}  // namespace velkor
