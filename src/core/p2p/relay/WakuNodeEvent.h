#pragma once

#include "core/p2p/relay/ConnectionStatus.h"
#include "core/p2p/relay/WakuMessage.h"

#include <variant>

// A node event: a relay message received, or a peer connection change.
using WakuNodeEvent = std::variant<WakuMessage, ConnectionStatus>;
