#pragma once

// What an account whose server serves another network says to the user: the account is offline,
// and which network was expected and which was found.

#include "core/network/service/NetworkMismatch.h"

#include <QString>

#include <optional>

namespace velkor::core::accounts {
class IAccount;
}

namespace velkor::widgets::other_network {

// The networks expected and found when the account's server serves another network; empty
// otherwise (also for an account without an observer).
std::optional<core::network::NetworkMismatch> Of(const core::accounts::IAccount& account);
// One sentence naming both networks and that nothing is read from that server or sent to it.
QString Explanation(const core::network::NetworkMismatch& mismatch);
// The send dialog's refusal: the account is offline, and why.
QString SendingRefusal(const core::network::NetworkMismatch& mismatch);

}  // namespace velkor::widgets::other_network
