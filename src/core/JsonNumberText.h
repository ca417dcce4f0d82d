#pragma once

// JSON whose fractional numbers are amounts. A number such as 0.1 has no exact binary form, so a
// reader that must be exact takes the text the sender wrote instead of the double a parser makes
// of it.

#include <nlohmann/json_fwd.hpp>

namespace velkor::core {

// The value of the JSON text [begin, end) with every number written with a fraction or an
// exponent replaced by a JSON string holding the number's text exactly as written; integers stay
// numbers. The discarded value when the text is not exactly one JSON value or nests more than
// `maxDepth` arrays and objects.
nlohmann::json ParseKeepingNumberText(const char* begin, const char* end, int maxDepth);

}  // namespace velkor::core
