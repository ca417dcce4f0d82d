#pragma once

// The failures of preparing and broadcasting a payment in the user's words: the account and the
// server speak in terms of outputs, observers and fee subtraction, the user needs to know what
// went wrong and what to do.

#include <QString>

#include <string>

namespace velkor::widgets::send_error {

// The field a failure of preparing a payment belongs next to.
enum class Field { Address, Amount };

// Address for failures that concern the destination, Amount for all others.
Field FieldOf(const std::string& error);
// The failure told for a user of the coin `code` in one sentence of their language; an unknown
// failure gets a general one. Never any part of the raw text: it may hold a source path, an
// exception type or an RPC error code.
QString UserText(const std::string& error, const QString& code);

}  // namespace velkor::widgets::send_error
