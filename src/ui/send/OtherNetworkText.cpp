/*
 * Turns the network mismatch held by an account's observer into user text, with SendingRefusal
 * wrapping Explanation so both give the same reason.
 */
#include "ui/send/OtherNetworkText.h"

#include "core/accounts/IAccount.h"
#include "core/network/service/ICoinNetworkObserver.h"

#include <QObject>

namespace velkor::widgets::other_network {

std::optional<core::network::NetworkMismatch> Of(const core::accounts::IAccount& account) {
    const core::network::ICoinNetworkObserver* observer = account.GetNetworkObserver();
    return observer != nullptr ? observer->GetNetworkMismatch() : std::nullopt;
}

QString Explanation(const core::network::NetworkMismatch& mismatch) {
    // Both names go into one arg call, which replaces the markers in a single pass, so a "%2"
    // inside a name is not expanded.
    return QObject::tr("Its server is on %1, not on %2: nothing is read from that server or sent to it.")
        .arg(QString::fromStdString(mismatch.found), QString::fromStdString(mismatch.expected));
}

QString SendingRefusal(const core::network::NetworkMismatch& mismatch) {
    return QObject::tr("This account is offline. %1").arg(Explanation(mismatch));
}

}  // namespace velkor::widgets::other_network
